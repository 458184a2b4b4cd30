/*
 * Holds the ribbon as plain data, with categories, panels and elements, plus the quick-access list
 * and the application menu's recent files, all without touching a control. Elements carry a mode
 * mask, and the visibility queries filter by the current modes. Changes are reported through a
 * listener, and the revision counter tells a change of content from a mere switch of category. The
 * quick-access list is stored as numbered values that end at the first missing or zero one.
 */
#include "ui/RibbonModel.h"

#include "fw/StringTable.h"

#include <algorithm>
#include <cstdio>

CRibbonElement CRibbonElement::Button(UINT id, const char* label, int image, bool large, DWORD modes) {
    CRibbonElement e;
    e.kind = RibbonElementKind::Button;
    e.id = id;
    // A null label becomes an empty one, which GetDisplayLabel later replaces with the command's
    // string.
    e.label = label ? label : "";
    e.image = image;
    e.large = large;
    e.modes = modes;
    return e;
}

CRibbonElement CRibbonElement::DropDown(UINT id, const char* label, std::vector<CRibbonElement> items,
                                        int image, bool large, DWORD modes) {
    // Starts as a button and then changes kind, so both share the same handling of label, image
    // and modes.
    CRibbonElement e = Button(id, label, image, large, modes);
    e.kind = RibbonElementKind::DropDown;
    e.subItems = std::move(items);
    return e;
}

CRibbonElement CRibbonElement::Separator(DWORD modes) {
    CRibbonElement e;
    e.kind = RibbonElementKind::Separator;
    e.modes = modes;
    return e;
}

CRibbonElement CRibbonElement::CheckBox(UINT id, const char* label, DWORD modes) {
    // Image -1 means no picture; CRibbonFrameBar::Image answers a negative index with a blank
    // bitmap.
    CRibbonElement e = Button(id, label, -1, false, modes);
    e.kind = RibbonElementKind::CheckBox;
    return e;
}

CRibbonElement CRibbonElement::SpinEdit(UINT id, const char* label, int width, int spinMin, int spinMax,
                                        const char* text, DWORD modes) {
    CRibbonElement e = Button(id, label, -1, false, modes);
    e.kind = RibbonElementKind::SpinEdit;
    e.width = width;
    e.spinMin = spinMin;
    e.spinMax = spinMax;
    e.text = text ? text : "";
    return e;
}

CRibbonElement CRibbonElement::Label(const char* text, DWORD modes) {
    CRibbonElement e;
    e.kind = RibbonElementKind::Label;
    e.label = text ? text : "";
    e.modes = modes;
    return e;
}

CString CRibbonElement::GetDisplayLabel() const {
    // An explicit label wins, and without an id there is no string to look up. Otherwise the tip
    // part of the command strings serves as the label.
    if (!label.IsEmpty() || id == 0) return label;
    CString prompt, tip;
    fw::LoadCommandStrings(id, prompt, tip);
    return tip;
}

CString CRibbonElement::GetToolTip() const {
    CString prompt, tip;
    // The label is the fallback when there is no id, the strings cannot be loaded or the tip is
    // empty.
    if (id != 0 && fw::LoadCommandStrings(id, prompt, tip) && !tip.IsEmpty()) return tip;
    return label;
}

CRibbonPanel& CRibbonCategory::AddPanel(const char* title, DWORD modes) {
    CRibbonPanel panel;
    panel.title = title ? title : "";
    panel.modes = modes;
    panels.push_back(std::move(panel));
    return panels.back();
}

CRibbonCategory& CRibbonModel::AddCategory(const char* name, UINT smallImages, UINT largeImages,
                                           DWORD modes) {
    CRibbonCategory category;
    category.name = name ? name : "";
    category.smallImages = smallImages;
    category.largeImages = largeImages;
    category.modes = modes;
    m_categories.push_back(std::move(category));
    return m_categories.back();
}

bool CRibbonModel::SetModes(DWORD modes) {
    // Setting the same modes again must not raise the revision, as that would cost a full rebuild
    // of the bar.
    if (modes == m_modes) return false;
    m_modes = modes;
    // Raised before Changed, because the listener compares revisions: in the other order it would
    // see only a category switch and skip the rebuild.
    ++m_revision;
    Changed();
    return true;
}

// Returns indices and not references, so a caller can relate a page to its category even when
// others are hidden.
std::vector<int> CRibbonModel::GetVisibleCategories() const {
    std::vector<int> result;
    for (int i = 0; i < GetCategoryCount(); ++i)
        if (RibbonModesShow(m_categories[static_cast<size_t>(i)].modes, m_modes)) result.push_back(i);
    return result;
}

// Returns pointers into panel.elements, valid only while that vector is unchanged.
std::vector<const CRibbonElement*> CRibbonModel::GetVisibleElements(const CRibbonPanel& panel) const {
    std::vector<const CRibbonElement*> result;
    for (const CRibbonElement& e : panel.elements) {
        if (!RibbonModesShow(e.modes, m_modes)) continue;
        // Hidden elements can leave separators at the start or side by side, so those are dropped
        // here and a trailing one after the loop. Separator, A, Separator, hidden B, Separator, C,
        // Separator comes out as A, Separator, C.
        if (e.kind == RibbonElementKind::Separator && (result.empty() || result.back()->kind == e.kind))
            continue;
        result.push_back(&e);
    }
    if (!result.empty() && result.back()->kind == RibbonElementKind::Separator) result.pop_back();
    return result;
}

void CRibbonModel::SetActiveCategory(int index) {
    if (index < 0 || index >= GetCategoryCount()) return;
    m_activeCategory = index;
    // The revision stays as it is, which tells the listener that only the active category moved.
    // An index out of range is ignored without a call.
    Changed();
}

namespace {

// Searches depth first, testing an element before its sub-items. Separators and labels are passed
// over because they are not commands, even if their id matches.
const CRibbonElement* FindIn(const std::vector<CRibbonElement>& elements, UINT id) {
    for (const CRibbonElement& e : elements) {
        if (e.id == id && e.kind != RibbonElementKind::Separator && e.kind != RibbonElementKind::Label)
            return &e;
        if (const CRibbonElement* sub = FindIn(e.subItems, id)) return sub;
    }
    return nullptr;
}

bool ReplaceIn(std::vector<CRibbonElement>& elements, UINT id, const std::vector<CRibbonElement>& items) {
    bool found = false;
    for (CRibbonElement& e : elements) {
        // A replaced drop-down is not searched any further. Otherwise new items containing a
        // drop-down with the same id would be filled again without end.
        if (e.kind == RibbonElementKind::DropDown && e.id == id) {
            e.subItems = items;
            found = true;
        } else if (ReplaceIn(e.subItems, id, items))
            found = true;
    }
    return found;
}

void CollectIds(const std::vector<CRibbonElement>& elements, std::vector<UINT>& ids) {
    for (const CRibbonElement& e : elements) {
        // Keeps the order of first appearance and lists a command once, however often it is used.
        if (e.id != 0 && std::find(ids.begin(), ids.end(), e.id) == ids.end()) ids.push_back(e.id);
        CollectIds(e.subItems, ids);
    }
}

} // namespace

const CRibbonElement* CRibbonModel::FindElement(UINT id) const {
    for (const CRibbonCategory& c : m_categories)
        for (const CRibbonPanel& p : c.panels)
            if (const CRibbonElement* e = FindIn(p.elements, id)) return e;
    return nullptr;
}

bool CRibbonModel::SetSubItems(UINT id, const std::vector<CRibbonElement>& items) {
    // ReplaceIn stands to the left of the || below, so it still runs for the remaining panels
    // after a first hit and each drop-down with this id is updated.
    bool found = false;
    for (CRibbonCategory& c : m_categories)
        for (CRibbonPanel& p : c.panels)
            found = ReplaceIn(p.elements, id, items) || found;
    if (found) {
        // As in SetModes, the revision goes up before the listener is told.
        ++m_revision;
        Changed();
    }
    return found;
}

std::vector<UINT> CRibbonModel::GetCommandIds() const {
    std::vector<UINT> ids;
    for (const CRibbonCategory& c : m_categories)
        for (const CRibbonPanel& p : c.panels)
            CollectIds(p.elements, ids);
    return ids;
}

void CRibbonModel::Changed() {
    if (m_listener) m_listener();
}

// Quick-access list ---------------------------------------------------------------------------------

void CQuickAccessList::SetDefaultState(const std::vector<UINT>& saved, const std::vector<Entry>& defaults) {
    m_entries.clear();
    // A saved list replaces the defaults completely, and all its entries are visible. An empty one
    // counts as nothing saved, and the defaults keep their own visible flags.
    if (saved.empty())
        m_entries = defaults;
    else
        for (UINT id : saved)
            m_entries.push_back({id, true});
    if (m_listener) m_listener();
}

std::vector<UINT> CQuickAccessList::GetCommands() const {
    std::vector<UINT> ids;
    for (const Entry& e : m_entries)
        if (e.visible) ids.push_back(e.id);
    return ids;
}

bool CQuickAccessList::Contains(UINT id) const {
    // A hidden entry counts as absent, so it can still be added.
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [id](const Entry& e) { return e.id == id && e.visible; });
}

bool CQuickAccessList::Add(UINT id) {
    if (id == 0 || Contains(id)) return false;
    // A hidden entry is made visible where it stands and so keeps its place in the order; only
    // unknown ids go to the end.
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
    if (it != m_entries.end())
        it->visible = true;
    else
        m_entries.push_back({id, true});
    if (m_listener) m_listener();
    return true;
}

bool CQuickAccessList::Remove(UINT id) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
    if (it == m_entries.end()) return false;
    // The entry is erased and not hidden, so adding the command again puts it at the end.
    m_entries.erase(it);
    if (m_listener) m_listener();
    return true;
}

std::vector<UINT> CQuickAccessList::Load(fw::SettingsStore& store, const char* keyPath) {
    std::vector<UINT> ids;
    for (int i = 1; i <= 99; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "QAT_%d", i);
        DWORD value = 0;
        // The first gap or zero ends the list, which is how Save marks its end. The loop reads at
        // most QAT_1 to QAT_99.
        if (!store.QueryDWORD(keyPath, name, value) || value == 0) break;
        ids.push_back(static_cast<UINT>(value));
    }
    return ids;
}

bool CQuickAccessList::Save(fw::SettingsStore& store, const char* keyPath, const std::vector<UINT>& ids) {
    if (!store.CreateKey(keyPath)) return false;
    bool ok = true;
    int n = 0;
    for (UINT id : ids) {
        char name[16];
        std::snprintf(name, sizeof name, "QAT_%d", ++n);
        // The write stands before the && so that one failure does not stop the remaining ids from
        // being written.
        ok = store.SetDWORD(keyPath, name, id) && ok;
    }
    char name[16];
    std::snprintf(name, sizeof name, "QAT_%d", n + 1);
    // The closing zero hides leftovers of a longer list. If five ids were stored and now three
    // are, QAT_4 becomes 0 and Load never reaches the old QAT_5.
    ok = store.SetDWORD(keyPath, name, 0) && ok;
    // Flush comes first in the condition, so it runs even after a failed write.
    return store.Flush() && ok;
}

// Application menu ----------------------------------------------------------------------------------

std::vector<std::pair<UINT, CString>> CApplicationMenu::GetRecentEntries() const {
    std::vector<std::pair<UINT, CString>> entries;
    if (!m_recent) return entries;
    // Empty slots are skipped, but each id is made from the slot number, so OpenRecent can turn it
    // back into the same index.
    for (int i = 0; i < m_recent->GetSize(); ++i)
        if (!(*m_recent)[i].IsEmpty())
            entries.emplace_back(ID_FILE_MRU_FILE1 + static_cast<UINT>(i), (*m_recent)[i]);
    return entries;
}

bool CApplicationMenu::OpenRecent(UINT id, const std::function<bool(const CString&)>& open) {
    // The lower bound is checked before subtracting, because UINT arithmetic would wrap a smaller
    // id to a huge number.
    if (!m_recent || id < ID_FILE_MRU_FILE1) return false;
    const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
    if (index >= m_recent->GetSize() || (*m_recent)[index].IsEmpty()) return false;
    // Copied because the callback may change the recent list while it opens the file.
    const CString path = (*m_recent)[index];
    if (open && open(path)) return true;
    // A path that could not be opened is dropped from the list.
    m_recent->Remove(index);
    return false;
}
