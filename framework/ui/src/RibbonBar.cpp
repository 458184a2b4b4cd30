/*
 * Shows a CRibbonModel as a wxRibbonBar below a top row with the application button, the
 * quick-access buttons, an options button and a caption button. Data runs from the model to the
 * controls: a listener call leads to a deferred rebuild that destroys and recreates the pages.
 * User input runs the other way: clicks, check boxes and spin edits go through SendCommand as
 * wxEVT_MENU events that climb to the parent windows. Controls do not survive a rebuild, so check
 * and spin values live in m_checks and m_spins and are put back into the new controls.
 */
#include "ui/RibbonBar.h"

#include "ui/Commands.h"
#include "ui/WindowControls.h"

#include "fw/NumText.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxBitmap BlankBitmap(int size) {
    wxImage image(size, size);
    image.InitAlpha();
    // InitAlpha starts out fully opaque, so the alpha bytes are cleared to get an invisible
    // placeholder that still takes up its space.
    std::fill(image.GetAlpha(), image.GetAlpha() + size * size, static_cast<unsigned char>(0));
    return wxBitmap(image);
}

// Menu text of a recent file: its number and the path, "&" doubled so it is not a mnemonic.
wxString RecentFileText(int index, const CString& path) {
    wxString text = ToWxString(path);
    text.Replace("&", "&&");
    // The number counts from 1 and carries the mnemonic: index 0 with the path D:/R&D/a.txt gives
    // "&1 D:/R&&D/a.txt".
    return wxString::Format("&%d %s", index + 1, text);
}

} // namespace

CRibbonFrameBar::CRibbonFrameBar(wxWindow* parent, CRibbonModel& model, CQuickAccessList& quickAccess,
                                 CApplicationMenu& appMenu, wxWindowID id)
    : wxPanel(parent, id), m_model(model), m_quickAccess(quickAccess), m_appMenu(appMenu) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(BuildTopRow(), 0, wxEXPAND);
    m_bar = new wxRibbonBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxRIBBON_BAR_FLOW_HORIZONTAL | wxRIBBON_BAR_SHOW_PAGE_LABELS);
    sizer->Add(m_bar, 0, wxEXPAND);
    SetSizer(sizer);

    // The handlers sit on m_bar and not on single controls: command events climb from child to
    // parent, so these bindings keep working when a rebuild replaces the controls.
    m_bar->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, &CRibbonFrameBar::OnButtonClicked, this);
    m_bar->Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, &CRibbonFrameBar::OnDropDownClicked, this);
    m_bar->Bind(wxEVT_RIBBONBAR_PAGE_CHANGED, &CRibbonFrameBar::OnPageChanged, this);
    m_bar->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        // Stored before the command goes out, so that a handler calling GetCheck already sees the
        // new state.
        m_checks[CommandIdFromWx(e.GetId())] = e.IsChecked();
        SendCommand(CommandIdFromWx(e.GetId()), e.IsChecked() ? 1 : 0);
    });
    m_bar->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& e) {
        m_spins[CommandIdFromWx(e.GetId())] = e.GetPosition();
        SendCommand(CommandIdFromWx(e.GetId()), e.GetPosition());
    });
    // Enter in a spin edit sends the typed value. The event arrives only because RebuildPages
    // creates the spin controls with wxTE_PROCESS_ENTER; the cast ignores other text controls.
    m_bar->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent& e) {
        const UINT cmd = CommandIdFromWx(e.GetId());
        if (auto* spin = dynamic_cast<wxSpinCtrl*>(FindWindow(e.GetId()))) {
            m_spins[cmd] = spin->GetValue();
            SendCommand(cmd, spin->GetValue());
        }
    });
    // Recent files and the quick-access context commands are answered here.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& e) {
            // OpenRecent treats an empty callback like a failed open and drops the entry, so
            // without a callback the event is passed on to the parent instead.
            if (!m_openRecent) {
                e.Skip();
                return;
            }
            m_appMenu.OpenRecent(CommandIdFromWx(e.GetId()), m_openRecent);
        },
        WxCommandId(ID_FILE_MRU_FILE1), WxCommandId(ID_FILE_MRU_FILE1 + 15));

    m_model.SetListener([this] { ModelChanged(); });
    m_quickAccess.SetListener([this] {
        // Deferred because the change can come from the right-click handler of a quick-access
        // button, and RebuildQuickAccess destroys those buttons. During a rebuild the row is being
        // filled anyway.
        if (!m_building) CallAfter([this] { RebuildQuickAccess(); });
    });
    RebuildNow();
}

CRibbonFrameBar::~CRibbonFrameBar() {
    // Model and list are held by reference and may outlive the bar, so they must not keep
    // callbacks that captured this.
    m_model.SetListener(nullptr);
    m_quickAccess.SetListener(nullptr);
}

void CRibbonFrameBar::SetImageStrip(UINT resourceId, const wxBitmap& strip, int imageWidth) {
    // Only stores the strip: bitmaps are cut out while buttons are built, so existing buttons keep
    // theirs until the next rebuild. A width of zero or less becomes 16, which keeps the steps in
    // Image positive.
    m_strips[resourceId] = Strip{strip, imageWidth > 0 ? imageWidth : 16};
}

// Cuts one square image out of a horizontal strip. With 16-pixel images, index 3 starts at x = 48
// and needs a strip at least 64 wide. A negative index, an unknown strip or one that is too short
// gives a blank bitmap; size applies only to that blank, while a found image keeps the strip's own
// size.
wxBitmap CRibbonFrameBar::Image(UINT strip, int index, int size) const {
    auto it = m_strips.find(strip);
    if (index < 0 || it == m_strips.end() || !it->second.bitmap.IsOk()) return BlankBitmap(FromDIP(size));
    const Strip& s = it->second;
    const int x = index * s.imageWidth;
    if (x + s.imageWidth > s.bitmap.GetWidth()) return BlankBitmap(FromDIP(size));
    return s.bitmap.GetSubBitmap(wxRect(x, 0, s.imageWidth, std::min(s.bitmap.GetHeight(), s.imageWidth)));
}

wxSizer* CRibbonFrameBar::BuildTopRow() {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_appButton = new wxButton(
        this, wxID_ANY, ToWxString(m_appMenu.buttonText.IsEmpty() ? CString("File") : m_appMenu.buttonText),
        wxDefaultPosition, FromDIP(wxSize(45, 45)));
    // The menu is built anew for each click, so it reflects the current recent files and modes.
    // PopupMenu returns only after the menu has closed, so the unique_ptr can free it at the end
    // of the handler.
    m_appButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        std::unique_ptr<wxMenu> menu(BuildApplicationMenu());
        m_appButton->PopupMenu(menu.get(), 0, m_appButton->GetSize().y);
    });
    row->Add(m_appButton, 0, wxALL, FromDIP(2));
    m_qat = new wxPanel(this, wxID_ANY);
    m_qat->SetSizer(new wxBoxSizer(wxHORIZONTAL));
    row->Add(m_qat, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(6));
    row->AddStretchSpacer(1);
    m_options = new wxButton(this, wxID_ANY, "Options", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_options->Hide();
    m_options->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        std::unique_ptr<wxMenu> menu(BuildDropDownMenu(m_optionItems));
        m_options->PopupMenu(menu.get(), 0, m_options->GetSize().y);
    });
    row->Add(m_options, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
    m_caption = new wxBitmapButton(this, wxID_ANY, BlankBitmap(FromDIP(16)));
    m_caption->Hide();
    m_caption->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // An id of 0 stands for no command.
        if (m_captionId != 0) SendCommand(m_captionId);
    });
    row->Add(m_caption, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
    return row;
}

void CRibbonFrameBar::SetApplicationButtonBitmap(const wxBitmap& bitmap) {
    m_appButton->SetBitmap(bitmap);
    m_appButton->SetBitmapPosition(wxTOP);
    Layout();
}

void CRibbonFrameBar::SetOptionsMenu(const wxString& label, std::vector<CRibbonElement> items) {
    // Kept as elements and not as a finished menu, so each click builds the menu with the modes in
    // force at that moment.
    m_optionItems = std::move(items);
    m_options->SetLabel(label);
    m_options->Show();
    Layout();
}

void CRibbonFrameBar::SetCaptionButton(UINT id, const wxString& toolTip, const wxBitmap& bitmap) {
    // An invalid bitmap leaves the button's present image in place.
    if (bitmap.IsOk()) m_caption->SetBitmap(bitmap);
    m_caption->SetToolTip(toolTip);
    m_captionId = id;
    m_caption->Show();
    Layout();
}

// The caller owns the returned menu; submenus belong to their parent menu. The method calls itself
// for nested drop-downs, and a drop-down without sub-items is treated as a plain command.
wxMenu* CRibbonFrameBar::BuildDropDownMenu(const std::vector<CRibbonElement>& items) const {
    auto* menu = new wxMenu;
    for (const CRibbonElement& e : items) {
        if (e.kind == RibbonElementKind::Separator) {
            // A separator is added only after some item, so the menu never starts with a line.
            if (menu->GetMenuItemCount() > 0) menu->AppendSeparator();
        } else if (e.kind == RibbonElementKind::DropDown && !e.subItems.empty())
            menu->AppendSubMenu(BuildDropDownMenu(e.subItems), LabelOf(e));
        else if (e.id != 0 && RibbonModesShow(e.modes, m_model.GetModes()))
            menu->Append(WxCommandId(e.id), LabelOf(e), TipOf(e));
    }
    return menu;
}

wxMenu* CRibbonFrameBar::BuildApplicationMenu() const {
    wxMenu* menu = BuildDropDownMenu(m_appMenu.items);
    const auto recent = m_appMenu.GetRecentEntries();
    if (!m_appMenu.recentLabel.IsEmpty() || !recent.empty()) {
        menu->AppendSeparator();
        if (!m_appMenu.recentLabel.IsEmpty())
            menu->Append(wxID_ANY, ToWxString(m_appMenu.recentLabel))->Enable(false);
        // The printed number is the position in this list, while the id keeps the slot in the
        // recent list. If slots 0 and 2 are filled, the items read 1 and 2 but carry
        // ID_FILE_MRU_FILE1 and ID_FILE_MRU_FILE1 + 2, which OpenRecent needs to find the right
        // path.
        for (size_t i = 0; i < recent.size(); ++i)
            menu->Append(WxCommandId(recent[i].first), RecentFileText(static_cast<int>(i), recent[i].second),
                         ToWxString(recent[i].second));
    }
    if (m_appMenu.bottomButton.id != 0) {
        menu->AppendSeparator();
        menu->Append(WxCommandId(m_appMenu.bottomButton.id), LabelOf(m_appMenu.bottomButton));
    }
    return menu;
}

wxString CRibbonFrameBar::LabelOf(const CRibbonElement& e) const {
    // The registry is asked only when the element has no label of its own, so an explicit label
    // wins.
    if (e.label.IsEmpty() && m_registry && m_registry->Find(e.id))
        return ToWxString(m_registry->GetLabel(e.id));
    return ToWxString(e.GetDisplayLabel());
}

wxString CRibbonFrameBar::TipOf(const CRibbonElement& e) const {
    // Here the order is the reverse of LabelOf: a non-empty registry tooltip wins over the
    // element's own text.
    if (m_registry && m_registry->Find(e.id)) {
        const CString tip = m_registry->GetTooltip(e.id);
        if (!tip.IsEmpty()) return ToWxString(tip);
    }
    return ToWxString(e.GetToolTip());
}

// Single way out for commands from the ribbon. The value travels in the event's int: 1 or 0 for a
// check box, the number for a spin edit and the default for plain buttons.
void CRibbonFrameBar::SendCommand(UINT id, int value) {
    wxCommandEvent event(wxEVT_MENU, WxCommandId(id));
    event.SetInt(value);
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void CRibbonFrameBar::ModelChanged() {
    // The revision tells the two kinds of change apart: SetActiveCategory leaves it alone, while
    // SetModes and SetSubItems raise it. An equal revision therefore needs no rebuild, only a page
    // switch.
    if (m_model.GetRevision() == m_builtRevision) {
        // Only the active category moved.
        const auto& pages = m_pageCategories;
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i] == m_model.GetActiveCategory()) m_bar->SetActivePage(i);
        return;
    }
    // Several model changes in a row share one queued rebuild, which reads the model's state at
    // the time it runs.
    if (m_rebuildPending) return;
    m_rebuildPending = true;
    CallAfter([this] {
        // RebuildNow clears the flag, so a queued call does nothing if a direct rebuild got there
        // first.
        if (m_rebuildPending) RebuildNow();
    });
}

void CRibbonFrameBar::RebuildNow() {
    m_rebuildPending = false;
    // While this is set, OnPageChanged does not write to the model, so page events caused by
    // tearing down and refilling the bar cannot change the active category.
    m_building = true;
    RebuildQuickAccess();
    RebuildPages();
    m_building = false;
    Layout();
    if (GetParent()) GetParent()->Layout();
}

void CRibbonFrameBar::RebuildQuickAccess() {
    // Destroys the buttons, so this must not run inside a handler of one of them.
    m_qat->DestroyChildren();
    wxSizer* sizer = m_qat->GetSizer();
    sizer->Clear();
    for (UINT id : m_quickAccess.GetCommands()) {
        const CRibbonElement* e = m_model.FindElement(id);
        // Commands that are not on the ribbon are looked up among the top-level items of the
        // application menu; the first match wins.
        for (const CRibbonElement& item : m_appMenu.items)
            if (!e && item.id == id) e = &item;
        wxBitmap bitmap = BlankBitmap(FromDIP(16));
        // Fallback for an id found in neither place: the button stays, with a blank image and its
        // number as the tip.
        wxString tip = wxString::Format("%u", id);
        if (e) {
            auto strips = m_buttonStrips.find(id);
            // Uses the small strip of the category the command was built in. Ids not recorded by
            // RebuildPages fall back to the application menu's small images.
            const UINT strip = strips != m_buttonStrips.end() ? strips->second.first : m_appMenu.smallImages;
            bitmap = Image(strip, e->image, 16);
            tip = TipOf(*e);
        }
        auto* button = new wxBitmapButton(m_qat, WxCommandId(id), bitmap, wxDefaultPosition, wxDefaultSize,
                                          wxBORDER_NONE);
        button->SetToolTip(tip);
        button->SetMinSize(FromDIP(wxSize(22, 22)));
        // The lambdas capture the id and not the element pointer, which may not outlast a change
        // to the model.
        button->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { SendCommand(id); });
        button->Bind(wxEVT_RIGHT_UP, [this, id](wxMouseEvent&) { ShowQuickAccessMenu(id); });
        sizer->Add(button, 0, wxRIGHT, FromDIP(1));
    }
    m_qat->Layout();
    m_qat->GetSizer()->SetSizeHints(m_qat);
    Layout();
}

void CRibbonFrameBar::ShowQuickAccessMenu(UINT id) {
    wxMenu menu;
    const bool present = m_quickAccess.Contains(id);
    enum { ID_QAT_ADD = 1, ID_QAT_REMOVE };
    menu.Append(present ? ID_QAT_REMOVE : ID_QAT_ADD,
                present ? "Remove from Quick Access Toolbar" : "Add to Quick Access Toolbar");
    // Returns the chosen id directly instead of sending a menu event, so the small local ids
    // cannot clash with real commands. Closing the menu without a choice matches neither branch.
    const int chosen = GetPopupMenuSelectionFromUser(menu);
    if (chosen == ID_QAT_ADD)
        m_quickAccess.Add(id);
    else if (chosen == ID_QAT_REMOVE)
        m_quickAccess.Remove(id);
}

// Rebuilds the pages from the model's visible categories, panels and elements. Called from
// RebuildNow, which sets m_building around it.
void CRibbonFrameBar::RebuildPages() {
    m_bar->Freeze();
    m_bar->ClearPages();
    // These maps describe the controls just destroyed, and m_dropDowns points into the model, so
    // they are emptied before being refilled.
    m_dropDowns.clear();
    m_buttonStrips.clear();
    m_pageCategories.clear();
    // Stays 0, the first page, if the active category is hidden in the current modes.
    int activePage = 0;
    for (int ci : m_model.GetVisibleCategories()) {
        const CRibbonCategory& category = m_model.GetCategory(ci);
        if (ci == m_model.GetActiveCategory()) activePage = static_cast<int>(m_pageCategories.size());
        // Maps page positions to category indices, which differ once a category is hidden: with
        // categories 0, 2 and 3 visible, page 1 stands for category 2.
        m_pageCategories.push_back(ci);
        auto* page = new wxRibbonPage(m_bar, wxID_ANY, ToWxString(category.name));
        for (const CRibbonPanel& panelModel : category.panels) {
            if (!m_model.IsPanelVisible(panelModel)) continue;
            const auto elements = m_model.GetVisibleElements(panelModel);
            // A panel whose elements are all hidden would leave an empty frame, so it is not
            // created.
            if (elements.empty()) continue;
            auto* panel =
                new wxRibbonPanel(page, wxID_ANY, ToWxString(panelModel.title), wxNullBitmap,
                                  wxDefaultPosition, wxDefaultSize, wxRIBBON_PANEL_NO_AUTO_MINIMISE);
            auto* sizer = new wxBoxSizer(wxHORIZONTAL);
            // Neighbouring buttons share one button bar. Every other kind resets this to null, so
            // the next button opens a new bar further right: Button, Button, Separator, Button
            // gives two bars with a line between them.
            wxRibbonButtonBar* bar = nullptr;
            for (const CRibbonElement* e : elements) {
                switch (e->kind) {
                case RibbonElementKind::Button:
                case RibbonElementKind::DropDown: {
                    if (!bar) {
                        bar = new wxRibbonButtonBar(panel, wxID_ANY);
                        bar->Bind(wxEVT_RIGHT_UP, &CRibbonFrameBar::OnButtonBarRightUp, this);
                        sizer->Add(bar, 0, wxALIGN_TOP);
                    }
                    const wxBitmap large = Image(category.largeImages, e->image, 32);
                    const wxBitmap small = Image(category.smallImages, e->image, 16);
                    const auto kind = e->kind == RibbonElementKind::DropDown ? wxRIBBON_BUTTON_DROPDOWN
                                                                             : wxRIBBON_BUTTON_NORMAL;
                    const int id = WxCommandId(e->id);
                    bar->AddButton(id, LabelOf(*e), e->large ? large : small, small, wxNullBitmap,
                                   wxNullBitmap, kind, TipOf(*e));
                    // The size classes limit how the bar may lay a button out: large elements
                    // never shrink below large, the rest never grow beyond medium.
                    if (e->large)
                        bar->SetButtonMinSizeClass(id, wxRIBBON_BUTTONBAR_BUTTON_LARGE);
                    else
                        bar->SetButtonMaxSizeClass(id, wxRIBBON_BUTTONBAR_BUTTON_MEDIUM);
                    // Points at the element inside the model, so OnDropDownClicked sees sub-items
                    // replaced through SetSubItems even before the rebuild.
                    if (e->kind == RibbonElementKind::DropDown) m_dropDowns[e->id] = e;
                    // emplace keeps the first entry, so a command present in several categories
                    // uses the strips of the first one built.
                    m_buttonStrips.emplace(e->id, std::make_pair(category.smallImages, category.largeImages));
                    break;
                }
                case RibbonElementKind::Separator:
                    bar = nullptr;
                    sizer->Add(
                        new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0,
                        wxEXPAND | wxLEFT | wxRIGHT, FromDIP(3));
                    break;
                case RibbonElementKind::CheckBox: {
                    bar = nullptr;
                    auto* box = new wxCheckBox(panel, WxCommandId(e->id), LabelOf(*e));
                    // Restores the state from before the rebuild; an id seen for the first time
                    // gets an entry with false.
                    box->SetValue(m_checks[e->id]);
                    box->SetToolTip(TipOf(*e));
                    sizer->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
                    break;
                }
                case RibbonElementKind::SpinEdit: {
                    bar = nullptr;
                    auto* line = new wxBoxSizer(wxHORIZONTAL);
                    line->Add(new wxStaticText(panel, wxID_ANY, LabelOf(*e)), 0, wxALIGN_CENTER_VERTICAL);
                    auto it = m_spins.find(e->id);
                    // A remembered value wins over the element's initial text, which counts only
                    // the first time the spin edit is built.
                    const int value = it != m_spins.end() ? it->second : fw::AtoI(e->text);
                    auto* spin = new wxSpinCtrl(panel, WxCommandId(e->id), wxEmptyString, wxDefaultPosition,
                                                wxDefaultSize, wxSP_ARROW_KEYS | wxTE_PROCESS_ENTER,
                                                e->spinMin, e->spinMax, value);
                    // The width is that of the text area, so room for the arrows is added to it.
                    // Zero or less means the default of 72.
                    spin->SetMinSize(spin->GetSizeFromTextSize(FromDIP(e->width > 0 ? e->width : 72)));
                    m_spins[e->id] = value;
                    line->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(2));
                    sizer->Add(line, 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
                    break;
                }
                case RibbonElementKind::Label:
                    bar = nullptr;
                    sizer->Add(new wxStaticText(panel, wxID_ANY, ToWxString(e->label)), 0,
                               wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
                    break;
                }
            }
            panel->SetSizer(sizer);
        }
    }
    // Recorded so that ModelChanged can tell whether these pages still match the model.
    m_builtRevision = m_model.GetRevision();
    m_bar->Realize();
    if (!m_pageCategories.empty()) m_bar->SetActivePage(static_cast<size_t>(activePage));
    m_bar->Thaw();
    RebuildQuickAccess(); // the strips of the commands are known now
}

// Ribbon buttons are not windows, so FindWindow cannot find them. This walks the window tree below
// m_bar with its own stack and compares the item ids of each button bar; null means no bar has the
// command.
wxRibbonButtonBar* CRibbonFrameBar::FindButtonBar(UINT id) const {
    std::vector<wxWindow*> stack{m_bar};
    while (!stack.empty()) {
        wxWindow* w = stack.back();
        stack.pop_back();
        if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(w)) {
            for (size_t i = 0; i < bar->GetButtonCount(); ++i)
                if (bar->GetItemId(bar->GetItem(i)) == WxCommandId(id)) return bar;
        }
        for (wxWindow* child : w->GetChildren())
            stack.push_back(child);
    }
    return nullptr;
}

bool CRibbonFrameBar::GetCheck(UINT id) const {
    auto it = m_checks.find(id);
    return it != m_checks.end() && it->second;
}

void CRibbonFrameBar::SetCheck(UINT id, bool check) {
    // Remembered even if no such box exists at present, so the next rebuild that creates it shows
    // this state. Setting the control sends no command.
    m_checks[id] = check;
    if (auto* box = dynamic_cast<wxCheckBox*>(m_bar->FindWindow(WxCommandId(id)))) box->SetValue(check);
}

int CRibbonFrameBar::GetSpinValue(UINT id) const {
    // The live control comes first, as it may hold a value not yet stored in m_spins. Without a
    // control the remembered value is used, or 0 for an unknown id.
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(m_bar->FindWindow(WxCommandId(id)))) return spin->GetValue();
    auto it = m_spins.find(id);
    return it != m_spins.end() ? it->second : 0;
}

void CRibbonFrameBar::SetSpinValue(UINT id, int value) {
    // As with SetCheck, the value is kept for controls that do not exist yet, and no command is
    // sent.
    m_spins[id] = value;
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(m_bar->FindWindow(WxCommandId(id)))) spin->SetValue(value);
}

void CRibbonFrameBar::OnButtonClicked(wxRibbonButtonBarEvent& event) {
    SendCommand(CommandIdFromWx(event.GetId()));
}

void CRibbonFrameBar::OnDropDownClicked(wxRibbonButtonBarEvent& event) {
    auto it = m_dropDowns.find(CommandIdFromWx(event.GetId()));
    if (it == m_dropDowns.end()) return;
    std::unique_ptr<wxMenu> menu(BuildDropDownMenu(it->second->subItems));
    // Blocks until the menu closes, so the unique_ptr keeps the menu alive long enough.
    event.PopupMenu(menu.get());
}

void CRibbonFrameBar::OnButtonBarRightUp(wxMouseEvent& event) {
    auto* bar = dynamic_cast<wxRibbonButtonBar*>(event.GetEventObject());
    wxRibbonButtonBarButtonBase* item = bar ? bar->GetHoveredItem() : nullptr;
    if (!item) return;
    const UINT id = CommandIdFromWx(bar->GetItemId(item));
    // The menu opens after the mouse event has finished. Only the id is carried over, because a
    // rebuild in between may delete the button item.
    CallAfter([this, id] { ShowQuickAccessMenu(id); });
}

void CRibbonFrameBar::OnPageChanged(wxCommandEvent& event) {
    event.Skip();
    const int page = m_bar->GetActivePage();
    // The range check covers events that arrive while the page list is empty or shorter than the
    // bar. The model then calls back into ModelChanged, which selects the page that is already
    // active.
    if (page >= 0 && page < static_cast<int>(m_pageCategories.size()) && !m_building)
        m_model.SetActiveCategory(m_pageCategories[static_cast<size_t>(page)]);
}
