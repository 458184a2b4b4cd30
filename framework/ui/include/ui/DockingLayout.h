#pragma once
// Named docking layouts kept in the settings store, below the workspace base of the program's
// profile ("DockingLayout", or the base of the interface language), and the tabbed pane groups whose
// active tab a layout remembers. The wx docking manager (DockingManager.h) makes and reads the
// layout texts.

#include "fw/Profile.h"
#include "fw/Settings.h"
#include "fw/String.h"

#include <vector>

// "DockingLayout", or the language's own base ("DockingLayout_French" for 1, Japanese 2, Russian 3,
// German 4, Chinese 6); English, Italian and unknown languages keep the plain base.
CString DockingLayoutBaseForLanguage(int language);

// A tabbed group: its panes in tab order and the active one.
struct CDockingTabGroup {
    int id = 0;
    std::vector<int> panes;
    int activeTab = 0;

    // Tab index of the pane, -1 when it is not in the group.
    int IndexOf(int paneId) const;
};

struct CDockingLayout {
    CString arrangement; // the docking manager's text of pane places and sizes
    std::vector<CDockingTabGroup> groups;
};

class CDockingLayoutStore {
public:
    // Layouts below "<base key>\<name>" of the store.
    CDockingLayoutStore(fw::SettingsStore& store, const char* baseKeyPath);
    // The base below the profile's section key: "Software\Zelcorp 83\<title>\<base>".
    static CString BaseKeyOf(const CAppProfile& profile, const char* base);

    const CString& GetBaseKey() const { return m_base; }
    // False when the name is empty, would leave the base ('\\' in it) or the store refuses.
    bool Save(const char* name, const CDockingLayout& layout);
    // False (layout unchanged) when there is no such layout or it is damaged.
    bool Load(const char* name, CDockingLayout& layout) const;
    bool Exists(const char* name) const;
    // Forgets every layout (a language change: the next start builds them anew).
    bool Clear();

private:
    fw::SettingsStore& m_store;
    CString m_base;
};
