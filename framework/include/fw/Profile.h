// The application profile: the program's sections and entries kept in the settings store below
// "Software\<registry key>\<program title>", and the recent-file list of the standard profile.
// A program's application object derives from (or holds) one CAppProfile; while it lives it is the
// process's profile (fw::GetAppProfile), which library code reaches without knowing the program.
#pragma once

#include <memory>
#include <vector>

#include "fw/Settings.h"
#include "fw/String.h"
#include "fw/Types.h"

class CAppProfile;

// The most recently used files, most recent first, in the profile section "Recent File List" as
// "File1".."FileN". The list is written back whenever it changes.
class CRecentFileList {
public:
    CRecentFileList(CAppProfile& profile, int nSize);

    // Capacity of the list (4 for the standard profile).
    int GetSize() const { return static_cast<int>(m_files.size()); }
    // Entry nIndex, empty where the list is not filled; empty outside the list.
    const CString& operator[](int nIndex) const;

    // Puts the path at the top; an entry naming the same file (letters compared without regard to
    // case, either separator) moves up instead of being repeated. An empty path is ignored.
    void Add(LPCTSTR lpszPathName);
    // Removes entry nIndex; the entries below it move up.
    void Remove(int nIndex);

    void ReadList();
    void WriteList();

private:
    CAppProfile& m_profile;
    std::vector<CString> m_files;
};

class CAppProfile {
public:
    // The title defaults to string AFX_IDS_APP_TITLE. With no store given, the profile uses the
    // program's store and names the program's settings file after the title.
    explicit CAppProfile(LPCTSTR lpszAppName = nullptr, fw::SettingsStore* store = nullptr);
    virtual ~CAppProfile();
    CAppProfile(const CAppProfile&) = delete;
    CAppProfile& operator=(const CAppProfile&) = delete;

    const CString& GetAppName() const { return m_appName; }
    const CString& GetRegistryKey() const { return m_registryKey; }

    // Sections lie below "Software\<company>\<title>" from now on ("Software\<title>" before).
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    // Reads the recent-file list with nMaxMRU entries (0: no list).
    void LoadStdProfileSettings(UINT nMaxMRU = 4);

    // The key path of a section: "Software\Zelcorp 83\Dravik\<section>".
    CString GetSectionKey(LPCTSTR lpszSection) const;

    // The text entry, or the default (empty when null) when it is missing or not a text.
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    // Writes at once; FALSE when the section or entry is null or the store refuses.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    // The DWORD entry, or the default.
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);

    // Adds to the recent-file list (nothing without one).
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    // Null until LoadStdProfileSettings made one.
    CRecentFileList* GetRecentFileList() { return m_recent.get(); }
    // Appends every entry of the list, most recent first (empty where not filled), and returns the
    // list's size; 0 without a list.
    int CopyRecentFiles(CStringArray& files) const;

    fw::SettingsStore& Store() const;

private:
    CString m_appName;
    CString m_registryKey;
    fw::SettingsStore* m_store;
    std::unique_ptr<CRecentFileList> m_recent;
};

namespace fw {
// The process's application profile, or null when no application object exists.
CAppProfile* GetAppProfile();
} // namespace fw
