/*
 * Builds wx menus and menu bars from entry descriptions kept in a table by numeric id, with
 * labels, prompts and small images taken from a command registry when one is given. Resources must
 * be registered before they are looked up; an unknown id gives null. Menus are handed out as new
 * objects for the caller to own or attach. Apart from that, a small filter tells a right click
 * from a right drag, and a helper joins a label and a description into one tooltip.
 */
#include "ui/Menus.h"

#include "ui/Commands.h"
#include "ui/ImageStore.h"
#include "ui/WindowControls.h"

#include <wx/menu.h>
#include <wx/window.h>

#include <cstdlib>
#include <map>

namespace {

// The command's small image from the registry's strip, when it has one.
void SetRegistryImage(wxMenuItem* item, UINT id, const CCommandRegistry* registry) {
    const CCommandInfo* info = registry ? registry->Find(id) : nullptr;
    // No registry entry, a negative image index or a strip id of 0 each mean no image.
    if (!info || info->smallImage < 0 || !registry->GetSmallImageStrip()) return;
    const std::vector<wxImage> cells = CImageStore::Instance().GetStrip(registry->GetSmallImageStrip(), 16, 16);
    // The index counts 16-pixel cells from the left of the strip. A strip that fails to load has
    // no cells, so the item simply stays without a picture.
    if (static_cast<size_t>(info->smallImage) < cells.size())
        item->SetBitmap(wxBitmap(cells[static_cast<size_t>(info->smallImage)]));
}

void Fill(wxMenu* menu, const std::vector<CMenuEntry>& entries, const CCommandRegistry* registry) {
    for (const CMenuEntry& e : entries) {
        // The entry's own text takes precedence; the registry label fills in only when that text
        // is empty.
        const CString text = !e.text.IsEmpty() || !registry ? e.text : registry->GetLabel(e.id);
        const wxString help = registry ? ToWxString(registry->GetPrompt(e.id)) : wxString();
        switch (e.kind) {
        case CMenuEntry::Separator:
            menu->AppendSeparator();
            break;
        case CMenuEntry::Popup: {
            auto* sub = new wxMenu;
            // Recursion handles submenus of any depth; AppendSubMenu then gives the parent menu
            // ownership of sub.
            Fill(sub, e.items, registry);
            menu->AppendSubMenu(sub, ToWxString(text));
            break;
        }
        case CMenuEntry::Check:
            menu->AppendCheckItem(WxCommandId(e.id), ToWxString(text), help);
            break;
        case CMenuEntry::Radio:
            menu->AppendRadioItem(WxCommandId(e.id), ToWxString(text), help);
            break;
        case CMenuEntry::Command: {
            wxMenuItem* item = new wxMenuItem(menu, WxCommandId(e.id), ToWxString(text), help);
            // The bitmap is set before Append, because some wx ports ignore one set afterwards.
            SetRegistryImage(item, e.id, registry);
            menu->Append(item);
            break;
        }
        }
    }
}

} // namespace

wxMenu* BuildMenu(const std::vector<CMenuEntry>& entries, const CCommandRegistry* registry) {
    auto* menu = new wxMenu;
    Fill(menu, entries, registry);
    return menu;
}

namespace {
std::map<UINT, std::vector<CMenuEntry>>& MenuResources() {
    // Created on first call, so registration also works from the initialisers of static objects.
    static std::map<UINT, std::vector<CMenuEntry>> menus;
    return menus;
}
} // namespace

// Registering an id again replaces its entries, and pointers obtained earlier into the old ones
// become invalid. Adding other ids does not disturb them, as map nodes stay in place.
void RegisterMenuResource(UINT id, std::vector<CMenuEntry> entries) { MenuResources()[id] = std::move(entries); }

const std::vector<CMenuEntry>* FindMenuResource(UINT id) {
    auto it = MenuResources().find(id);
    return it == MenuResources().end() ? nullptr : &it->second;
}

const std::vector<CMenuEntry>* FindMenuResourcePopup(UINT id, int index) {
    const std::vector<CMenuEntry>* menu = FindMenuResource(id);
    if (!menu || index < 0) return nullptr;
    // The index counts popups only, as it drops by one at each popup passed. For a command, popup
    // A, a separator and popup B, index 1 becomes 0 at A and matches B.
    for (const CMenuEntry& entry : *menu)
        if (entry.kind == CMenuEntry::Popup && index-- == 0) return &entry.items;
    return nullptr;
}

wxMenu* LoadPopupMenu(UINT id, int index, const CCommandRegistry* registry) {
    const std::vector<CMenuEntry>* items = FindMenuResourcePopup(id, index);
    return items ? BuildMenu(*items, registry) : nullptr;
}

wxMenuBar* LoadMenuBar(UINT id, const CCommandRegistry* registry) {
    const std::vector<CMenuEntry>* menu = FindMenuResource(id);
    if (!menu) return nullptr;
    auto* bar = new wxMenuBar;
    for (const CMenuEntry& entry : *menu)
        if (entry.kind == CMenuEntry::Popup) bar->Append(BuildMenu(entry.items, registry), ToWxString(entry.text));
    return bar;
}

void CRightClickFilter::OnRightDown(CPoint point) {
    m_down = true;
    m_dragged = false;
    m_start = point;
}

void CRightClickFilter::OnMouseMove(CPoint point) {
    if (m_down &&
        (std::abs(point.x - m_start.x) > m_tolerance || std::abs(point.y - m_start.y) > m_tolerance))
        m_dragged = true;
}

bool CRightClickFilter::OnRightUp(CPoint point) {
    // The release point is checked as well, in case the pointer moved without a move event in
    // between. A release with no press before it is not a click.
    OnMouseMove(point);
    const bool click = m_down && !m_dragged;
    m_down = false;
    m_dragged = false;
    return click;
}

void SetDescribedToolTip(wxWindow* window, const CString& label, const CString& description) {
    if (description.IsEmpty())
        window->SetToolTip(ToWxString(label));
    else if (label.IsEmpty())
        window->SetToolTip(ToWxString(description));
    else
        window->SetToolTip(ToWxString(label) + "\n" + ToWxString(description));
}
