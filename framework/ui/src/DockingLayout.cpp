/*
 * Stores docking layouts in a settings store, one key per layout name below a base key. Each key
 * holds the AUI arrangement string and a compact text for the tab groups, which GroupsText writes
 * and ParseGroups reads back, so the two must change together. Save and Load refuse to work
 * without a base key or with a name that would open a deeper key.
 */
#include "ui/DockingLayout.h"

#include "fw/NumText.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

// Languages without a case, 5 among them, share the default base name.
CString DockingLayoutBaseForLanguage(int language) {
    switch (language) {
    case 1:
        return "DockingLayout_French";
    case 2:
        return "DockingLayout_Japanese";
    case 3:
        return "DockingLayout_Russian";
    case 4:
        return "DockingLayout_German";
    case 6:
        return "DockingLayout_Chinese";
    default:
        return "DockingLayout";
    }
}

int CDockingTabGroup::IndexOf(int paneId) const {
    auto it = std::find(panes.begin(), panes.end(), paneId);
    return it == panes.end() ? -1 : static_cast<int>(it - panes.begin());
}

// A null base path becomes an empty one, which Save, Load and Clear turn down.
CDockingLayoutStore::CDockingLayoutStore(fw::SettingsStore& store, const char* baseKeyPath)
    : m_store(store), m_base(baseKeyPath ? baseKeyPath : "") {}

CString CDockingLayoutStore::BaseKeyOf(const CAppProfile& profile, const char* base) {
    return profile.GetSectionKey(base);
}

namespace {

// A slash or backslash in the name would address a nested key instead of a direct child of the
// base.
bool ValidName(const char* name) {
    return name && *name && std::string(name).find_first_of("\\/") == std::string::npos;
}

// "group:active:pane,pane;group:..." of the tab groups.
std::string GroupsText(const std::vector<CDockingTabGroup>& groups) {
    std::string out;
    for (const CDockingTabGroup& g : groups) {
        if (!out.empty()) out += ';';
        out += std::to_string(g.id) + ':' + std::to_string(g.activeTab) + ':';
        for (size_t i = 0; i < g.panes.size(); ++i)
            out += (i ? "," : "") + std::to_string(g.panes[i]);
    }
    return out;
}

// For example "7:1:3,4,-5" gives group 7, active tab 1 and panes 3, 4 and -5. Empty text is valid
// and gives no groups, while an item with fewer than two colons fails the whole parse.
bool ParseGroups(const std::string& text, std::vector<CDockingTabGroup>& groups) {
    groups.clear();
    std::stringstream all(text);
    std::string item;
    while (std::getline(all, item, ';')) {
        CDockingTabGroup g;
        const size_t a = item.find(':');
        const size_t b = a == std::string::npos ? a : item.find(':', a + 1);
        if (b == std::string::npos || !fw::ParseInt(item.substr(0, a).c_str(), g.id) ||
            !fw::ParseInt(item.substr(a + 1, b - a - 1).c_str(), g.activeTab))
            return false;
        std::stringstream panes(item.substr(b + 1));
        std::string pane;
        while (std::getline(panes, pane, ',')) {
            int id = 0;
            if (!fw::ParseInt(pane.c_str(), id)) return false;
            g.panes.push_back(id);
        }
        // An active tab outside the list falls back to 0: "7:5:3,4" has two panes, so 5 becomes 0.
        // An empty list accepts only 0.
        if (g.activeTab < 0 || g.activeTab >= static_cast<int>(std::max<size_t>(1, g.panes.size())))
            g.activeTab = 0;
        groups.push_back(std::move(g));
    }
    return true;
}

} // namespace

bool CDockingLayoutStore::Save(const char* name, const CDockingLayout& layout) {
    if (!ValidName(name) || m_base.IsEmpty()) return false;
    const CString key = m_base + "\\" + name;
    const bool ok = m_store.SetString(key, "Arrangement", layout.arrangement) &&
                    m_store.SetString(key, "TabGroups", GroupsText(layout.groups).c_str());
    // Flush comes first in the expression so that it runs even when a write failed.
    return m_store.Flush() && ok;
}

bool CDockingLayoutStore::Load(const char* name, CDockingLayout& layout) const {
    if (!ValidName(name) || m_base.IsEmpty()) return false;
    const CString key = m_base + "\\" + name;
    // Filled on the side, so the caller's layout stays as it was on any failure.
    CDockingLayout read;
    CString groups;
    if (!m_store.QueryString(key, "Arrangement", read.arrangement)) return false;
    // The result is ignored on purpose: just the arrangement is required.
    m_store.QueryString(key, "TabGroups", groups);
    if (!ParseGroups(groups.str(), read.groups)) return false;
    layout = std::move(read);
    return true;
}

// Tests the one value Load requires; the tab groups aren't parsed here.
bool CDockingLayoutStore::Exists(const char* name) const {
    CString text;
    return ValidName(name) && m_store.QueryString(m_base + "\\" + name, "Arrangement", text);
}

// Removes the base key with every layout below it.
bool CDockingLayoutStore::Clear() {
    return !m_base.IsEmpty() && m_store.DeleteKeyTree(m_base);
}
