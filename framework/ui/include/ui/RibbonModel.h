#pragma once
// The ribbon as data: categories, panels and elements, each with mode bits, the current mode word,
// the quick-access command list and the application (File) menu with its recent files. The wx bar
// (RibbonBar.h) shows this model and rebuilds itself whenever the model says it changed.

#include "fw/Profile.h"
#include "fw/Settings.h"
#include "fw/String.h"
#include "fw/Types.h"

#include <functional>
#include <vector>

enum class RibbonElementKind {
    Button,    // plain command button, small or large image
    DropDown,  // menu button: a click only opens the sub-items
    Separator, // splits the panel's button rows
    CheckBox,  // hosted check box ("Show Line Numbers")
    SpinEdit,  // hosted edit with spin buttons ("Go to Line ")
    Label,     // static text; a blank one spaces the elements around it
};

struct CRibbonElement {
    RibbonElementKind kind = RibbonElementKind::Button;
    UINT id = 0;
    CString label;
    int image = -1; // index into the category's strip, -1 = none
    bool large = false;
    DWORD modes = 0; // 0: always shown
    std::vector<CRibbonElement> subItems;
    // Spin edit only.
    int width = 0; // pixels at normal DPI
    int spinMin = 0;
    int spinMax = 0;
    CString text;

    static CRibbonElement Button(UINT id, const char* label, int image = -1, bool large = false,
                                 DWORD modes = 0);
    static CRibbonElement DropDown(UINT id, const char* label, std::vector<CRibbonElement> items,
                                   int image = -1, bool large = false, DWORD modes = 0);
    static CRibbonElement Separator(DWORD modes = 0);
    static CRibbonElement CheckBox(UINT id, const char* label, DWORD modes = 0);
    static CRibbonElement SpinEdit(UINT id, const char* label, int width, int spinMin, int spinMax,
                                   const char* text, DWORD modes = 0);
    static CRibbonElement Label(const char* text, DWORD modes = 0);

    // The label, or the tooltip part of the command's string when no label was given.
    CString GetDisplayLabel() const;
    // The tooltip part of the command's string ("prompt\ntooltip"), else the label.
    CString GetToolTip() const;
};

struct CRibbonPanel {
    CString title; // empty: panel without title
    DWORD modes = 0;
    std::vector<CRibbonElement> elements;

    CRibbonPanel& Add(CRibbonElement element) {
        elements.push_back(std::move(element));
        return *this;
    }
};

struct CRibbonCategory {
    CString name;
    DWORD modes = 0;
    UINT smallImages = 0; // resource ids of the 16x16 and 32x32 strips
    UINT largeImages = 0;
    std::vector<CRibbonPanel> panels;

    CRibbonPanel& AddPanel(const char* title, DWORD modes = 0);
};

// True when something carrying `itemModes` is shown under the mode word `current`.
inline bool RibbonModesShow(DWORD itemModes, DWORD current) {
    return itemModes == 0 || (itemModes & current) != 0;
}

class CRibbonModel {
public:
    CRibbonCategory& AddCategory(const char* name, UINT smallImages = 0, UINT largeImages = 0,
                                 DWORD modes = 0);
    int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
    const CRibbonCategory& GetCategory(int index) const {
        return m_categories.at(static_cast<size_t>(index));
    }
    CRibbonCategory& GetCategory(int index) { return m_categories.at(static_cast<size_t>(index)); }

    DWORD GetModes() const { return m_modes; }
    // Each answers true (and tells the listener) only when the mode word changed.
    bool SetModes(DWORD modes);
    bool AddModes(DWORD bits) { return SetModes(m_modes | bits); }
    bool RemoveModes(DWORD bits) { return SetModes(m_modes & ~bits); }

    // What the bar shows under the current modes: category indexes, and a panel's elements with the
    // hidden ones left out and the separators that no longer stand between two elements dropped.
    std::vector<int> GetVisibleCategories() const;
    bool IsPanelVisible(const CRibbonPanel& panel) const { return RibbonModesShow(panel.modes, m_modes); }
    std::vector<const CRibbonElement*> GetVisibleElements(const CRibbonPanel& panel) const;

    // Category made active (its index in the category list); the bar shows it when it is visible.
    int GetActiveCategory() const { return m_activeCategory; }
    void SetActiveCategory(int index);

    // The first element (sub-items included) with that command id, or null.
    const CRibbonElement* FindElement(UINT id) const;
    // Replaces the sub-items of every drop-down with that id; false when there is none.
    bool SetSubItems(UINT id, const std::vector<CRibbonElement>& items);
    // Every command id of the categories, in order, each once (separators and labels left out).
    std::vector<UINT> GetCommandIds() const;

    // Grows with every change of what the bar shows (modes, drop-down items); not with the active category.
    int GetRevision() const { return m_revision; }
    // Called after the modes, the active category or a drop-down changed.
    void SetListener(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    void Changed();

    std::vector<CRibbonCategory> m_categories;
    DWORD m_modes = 0;
    int m_activeCategory = 0;
    int m_revision = 0;
    std::function<void()> m_listener;
};

// The quick-access toolbar: an ordered list of commands, each visible or hidden.
class CQuickAccessList {
public:
    struct Entry {
        UINT id = 0;
        bool visible = true;
    };

    // The default state: the saved ids when there are any (all visible), else the given defaults.
    void SetDefaultState(const std::vector<UINT>& saved, const std::vector<Entry>& defaults);
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    // The ids of the visible entries, in order: what the strip shows and what is saved.
    std::vector<UINT> GetCommands() const;
    bool Contains(UINT id) const;
    // Appends the command (or shows it when it is hidden); false when it was already shown.
    bool Add(UINT id);
    // False when the command is not on the list.
    bool Remove(UINT id);

    void SetListener(std::function<void()> listener) { m_listener = std::move(listener); }

    // Values "QAT_1".."QAT_99" of the key, up to the first missing or zero one; a missing key gives none.
    static std::vector<UINT> Load(fw::SettingsStore& store, const char* keyPath);
    // Writes "QAT_1".."QAT_n" and 0 as "QAT_(n+1)", creating the key; false when the store refuses.
    static bool Save(fw::SettingsStore& store, const char* keyPath, const std::vector<UINT>& ids);

private:
    std::vector<Entry> m_entries;
    std::function<void()> m_listener;
};

// Command ids of the recent-file entries.
inline constexpr UINT ID_FILE_MRU_FILE1 = 57616;

// The application button's File menu: command items, the recent-file list and the bottom button.
class CApplicationMenu {
public:
    CString buttonText;   // "File"
    UINT buttonImage = 0; // resource of the 45x45 button
    UINT smallImages = 0; // strips of the File category
    UINT largeImages = 0;
    std::vector<CRibbonElement> items; // buttons and separators
    CString recentLabel;               // "Recent Projects"
    int recentWidth = 300;
    CRibbonElement bottomButton; // "E&xit"

    void SetRecentFiles(CRecentFileList* list) { m_recent = list; }
    CRecentFileList* GetRecentFiles() const { return m_recent; }
    // Filled entries of the list as (command id, path), most recent first.
    std::vector<std::pair<UINT, CString>> GetRecentEntries() const;
    // Opens the entry of the command id with `open`; an entry that fails to open leaves the list.
    // False when the id is no filled entry or the file did not open.
    bool OpenRecent(UINT id, const std::function<bool(const CString&)>& open);

private:
    CRecentFileList* m_recent = nullptr;
};
