/*
 * Gives an application its named settings and its recent file list, both kept in a settings store
 * under a key built from the registry key and application name. The profile constructed last is
 * the one GetAppProfile returns. The recent file list reads and writes through its profile, so it
 * shares that store and key. Call SetRegistryKey before LoadStdProfileSettings, or the list is
 * read from a different key than later writes use.
 */
#include "fw/Profile.h"

#include <atomic>

#include "fw/Paths.h"
#include "fw/StringTable.h"

namespace {
std::atomic<CAppProfile*> g_profile{nullptr};

constexpr const char* kRecentSection = "Recent File List";
} // namespace

CAppProfile* fw::GetAppProfile() {
    return g_profile.load();
}

// CRecentFileList

CRecentFileList::CRecentFileList(CAppProfile& profile, int nSize)
    : m_profile(profile), m_files(static_cast<size_t>(nSize > 0 ? nSize : 0)) {}

const CString& CRecentFileList::operator[](int nIndex) const {
    static const CString empty;
    if (nIndex < 0 || nIndex >= GetSize()) return empty;
    return m_files[static_cast<size_t>(nIndex)];
}

void CRecentFileList::Add(LPCTSTR lpszPathName) {
    if (!lpszPathName || !*lpszPathName || m_files.empty()) return;
    // Copied before the shift below, because the argument may point into an entry of m_files that
    // the shift overwrites.
    CString path = lpszPathName;
    size_t found = m_files.size() - 1; // the last entry drops out when the file is new
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (!m_files[i].IsEmpty() && fw::IsSamePath(m_files[i], path)) {
            found = i;
            break;
        }
    }
    // Moves the entries before found down by one. With A, B, C, adding B has found = 1 and gives
    // B, A, C; adding D has found = 2 and gives D, A, B.
    for (size_t i = found; i > 0; --i)
        m_files[i] = m_files[i - 1];
    m_files[0] = path;
    WriteList();
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex < 0 || nIndex >= GetSize()) return;
    m_files.erase(m_files.begin() + nIndex);
    // Refills the end so that the number of slots stays fixed.
    m_files.emplace_back();
    WriteList();
}

void CRecentFileList::ReadList() {
    // Empty entries are skipped, so that a list edited by hand closes its gaps.
    std::vector<CString> read;
    for (int i = 0; i < GetSize(); ++i) {
        CString entry = m_profile.GetProfileString(kRecentSection, fw::FormatC("File%d", i + 1).c_str());
        if (!entry.IsEmpty()) read.push_back(entry);
    }
    // Pads with empty entries back to the full number of slots, since skipped ones made the list
    // shorter.
    read.resize(m_files.size());
    m_files = read;
}

void CRecentFileList::WriteList() {
    fw::SettingsStore& store = m_profile.Store();
    CString key = m_profile.GetSectionKey(kRecentSection);
    // Empty slots are written too, so that a removed file's old entry is overwritten.
    for (int i = 0; i < GetSize(); ++i) {
        std::string name = fw::FormatC("File%d", i + 1);
        store.SetString(key, name.c_str(), m_files[static_cast<size_t>(i)]);
    }
    store.Flush();
}

// CAppProfile

CAppProfile::CAppProfile(LPCTSTR lpszAppName, fw::SettingsStore* store) : m_store(store) {
    // The name must be settled before the shared store is told of it. With a store of its own, the
    // profile leaves the shared program name alone.
    m_appName = lpszAppName ? CString(lpszAppName) : fw::StringTable::Instance().Load(AFX_IDS_APP_TITLE);
    if (m_appName.IsEmpty()) m_appName = fw::GetSettingsProgramName();
    if (!m_store) fw::SetSettingsProgramName(m_appName);
    g_profile.store(this);
}

CAppProfile::~CAppProfile() {
    CAppProfile* self = this;
    // Clears the pointer if it still names this profile; a profile constructed later keeps its
    // place. The local is needed because a failed exchange overwrites it.
    g_profile.compare_exchange_strong(self, nullptr);
}

fw::SettingsStore& CAppProfile::Store() const {
    return m_store ? *m_store : fw::Settings();
}

void CAppProfile::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    m_registryKey = lpszRegistryKey ? lpszRegistryKey : "";
}

void CAppProfile::LoadStdProfileSettings(UINT nMaxMRU) {
    if (nMaxMRU == 0) {
        m_recent.reset();
        return;
    }
    m_recent = std::make_unique<CRecentFileList>(*this, static_cast<int>(nMaxMRU));
    m_recent->ReadList();
}

CString CAppProfile::GetSectionKey(LPCTSTR lpszSection) const {
    // With registry key "Suite", application "Edit" and section "View" this gives
    // "Software\Suite\Edit\View"; an empty registry key or section drops its part.
    CString key = "Software\\";
    if (!m_registryKey.IsEmpty()) key += m_registryKey + "\\";
    key += m_appName;
    if (lpszSection && *lpszSection) key += CString("\\") + lpszSection;
    return key;
}

CString CAppProfile::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
    CString value;
    if (lpszSection && lpszEntry && Store().QueryString(GetSectionKey(lpszSection), lpszEntry, value))
        return value;
    return CString(lpszDefault);
}

BOOL CAppProfile::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
    if (!lpszSection || !lpszEntry) return FALSE;
    if (!Store().SetString(GetSectionKey(lpszSection), lpszEntry, lpszValue ? lpszValue : "")) return FALSE;
    return Store().Flush() ? TRUE : FALSE;
}

UINT CAppProfile::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
    DWORD value = 0;
    if (lpszSection && lpszEntry && Store().QueryDWORD(GetSectionKey(lpszSection), lpszEntry, value))
        return static_cast<UINT>(value);
    return static_cast<UINT>(nDefault);
}

BOOL CAppProfile::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    if (!lpszSection || !lpszEntry) return FALSE;
    // A negative number is stored as its 32-bit pattern: -1 becomes 0xFFFFFFFF, and casting
    // GetProfileInt's result to int gives -1 back.
    if (!Store().SetDWORD(GetSectionKey(lpszSection), lpszEntry, static_cast<DWORD>(nValue))) return FALSE;
    return Store().Flush() ? TRUE : FALSE;
}

void CAppProfile::AddToRecentFileList(LPCTSTR lpszPathName) {
    if (m_recent) m_recent->Add(lpszPathName);
}

int CAppProfile::CopyRecentFiles(CStringArray& files) const {
    if (!m_recent) return 0;
    // Appends to files without clearing it, empty slots included, so the result counts slots and
    // not files.
    for (int i = 0; i < m_recent->GetSize(); ++i)
        files.Add((*m_recent)[i]);
    return m_recent->GetSize();
}
