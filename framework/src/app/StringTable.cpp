/*
 * Holds the program's texts by number, in one catalogue per language, with language 0 as the
 * fallback that the constructor fills with built-in English texts. A lookup tries the current
 * language first and then language 0, separately for each id. One mutex guards the catalogues and
 * the language choice. The table also installs itself as the string loader when first used.
 * Helpers cut texts into parts, split command texts into prompt and tooltip, and parse version
 * numbers.
 */
#include "fw/StringTable.h"

#include <cstdio>
#include <cstdlib>

#ifndef ZEL_VERSION_MAJOR
#define ZEL_VERSION_MAJOR 1
#endif
#ifndef ZEL_VERSION_MINOR
#define ZEL_VERSION_MINOR 0
#endif
#ifndef ZEL_VERSION_BUILD
#define ZEL_VERSION_BUILD 0
#endif
#ifndef ZEL_VERSION_REVISION
#define ZEL_VERSION_REVISION 0
#endif

// Parts count from zero, and an empty part is still a part: in "a,b," split at ',' part 2 is empty
// and returns TRUE, while part 3 returns FALSE. rString is emptied first, so a failed call leaves
// no old text in it.
BOOL AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, char chSep) {
    rString.Empty();
    if (!lpszFullString || iSubString < 0) return FALSE;
    const char* p = lpszFullString;
    for (int i = 0; i < iSubString; ++i) {
        while (*p && *p != chSep)
            ++p;
        if (!*p) return FALSE;
        ++p;
    }
    const char* end = p;
    while (*end && *end != chSep)
        ++end;
    rString = CString(p, static_cast<int>(end - p));
    return TRUE;
}

namespace fw {

// Takes one to four numbers separated by dots; missing ones become 0, so "1.2" gives 1.2.0.0. A
// trailing dot, a fifth number or any other character fails, and version then stays unchanged.
bool ProductVersion::Parse(const char* text, ProductVersion& version) {
    if (!text || !*text) return false;
    unsigned parts[4] = {0, 0, 0, 0};
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        if (*p < '0' || *p > '9') return false;
        unsigned long value = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + static_cast<unsigned long>(*p++ - '0');
            // Each number is limited to 65535. Testing after every digit keeps long input from
            // overflowing.
            if (value > 0xFFFFu) return false;
        }
        parts[i] = static_cast<unsigned>(value);
        if (*p == '\0') break;
        if (*p != '.' || i == 3) return false;
        ++p;
    }
    version = ProductVersion{parts[0], parts[1], parts[2], parts[3]};
    return true;
}

CString ProductVersion::ToString() const {
    return CString(FormatC("%u.%u.%u.%u", major, minor, build, revision));
}

ProductVersion GetProductVersion() {
    return ProductVersion{ZEL_VERSION_MAJOR, ZEL_VERSION_MINOR, ZEL_VERSION_BUILD, ZEL_VERSION_REVISION};
}

const char* GetBuildDate() {
    // The day this source file was compiled; rebuilding others alone does not change it.
    return __DATE__;
}

void StringCatalogue::Add(std::initializer_list<std::pair<UINT, const char*>> entries) {
    for (const auto& [id, text] : entries)
        Add(id, text);
}

bool StringCatalogue::Find(UINT id, CString& text) const {
    auto it = m_texts.find(id);
    if (it == m_texts.end()) return false;
    text = it->second;
    return true;
}

namespace {
bool LoadFromTable(UINT id, CString& text) {
    return StringTable::Instance().Lookup(id, text);
}
} // namespace

StringTable::StringTable() {
    StringCatalogue base(0, GetProductVersion());
    base.Add({
        {AFX_IDS_IDLEMESSAGE, "Ready"},
        {AFX_IDP_PARSE_INT, "Please enter an integer."},
        {AFX_IDP_PARSE_REAL, "Please enter a number."},
        {AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
        {AFX_IDP_PARSE_REAL_RANGE, "Please enter a number between %1 and %2."},
        {AFX_IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
        {AFX_IDP_PARSE_UINT, "Please enter a positive integer."},
    });
    m_catalogues.emplace(0, std::move(base));
}

StringTable& StringTable::Instance() {
    // The outer static runs the lambda once, even with several threads, so the loader is set
    // before any caller receives the table.
    static StringTable* table = [] {
        static StringTable t;
        SetStringLoader(&LoadFromTable);
        return &t;
    }();
    return *table;
}

// Adds to an existing catalogue, or starts one marked with this program's version.
void StringTable::Register(int language, std::initializer_list<std::pair<UINT, const char*>> entries) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_catalogues.find(language);
    if (it == m_catalogues.end())
        it = m_catalogues.emplace(language, StringCatalogue(language, GetProductVersion())).first;
    it->second.Add(entries);
}

void StringTable::Register(const StringCatalogue& catalogue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces the language's catalogue as a whole, unlike the overload above. For language 0 that
    // includes the built-in texts.
    m_catalogues[catalogue.GetLanguage()] = catalogue;
}

bool StringTable::GetCatalogue(int language, StringCatalogue& catalogue) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_catalogues.find(language);
    if (it == m_catalogues.end()) return false;
    // Hands out a copy, which the caller can use after the lock is released.
    catalogue = it->second;
    return true;
}

bool StringTable::HasCatalogue(int language) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_catalogues.count(language) != 0;
}

bool StringTable::SetLanguage(int language) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Language 0 needs no check, as the constructor registers it. A refused language leaves the
    // current one in force.
    if (language != 0 && m_catalogues.count(language) == 0) return false;
    m_language = language;
    return true;
}

int StringTable::GetLanguage() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_language;
}

bool StringTable::Lookup(UINT id, CString& text) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto current = m_catalogues.find(m_language);
    if (current != m_catalogues.end() && current->second.Find(id, text)) return true;
    // Reached for each id the current language lacks, so a partial translation still shows a text.
    auto base = m_catalogues.find(0);
    return base != m_catalogues.end() && base->second.Find(id, text);
}

CString StringTable::Load(UINT id) const {
    CString text;
    // The result is dropped: an unknown id gives an empty string. Use Lookup to tell that from an
    // empty text.
    Lookup(id, text);
    return text;
}

// "Open a file\nOpen" gives the prompt "Open a file" and the tooltip "Open". Without a line break
// the tooltip is empty.
void SplitCommandString(const CString& text, CString& prompt, CString& tooltip) {
    AfxExtractSubString(prompt, text, 0, '\n');
    AfxExtractSubString(tooltip, text, 1, '\n');
}

bool LoadCommandStrings(UINT id, CString& prompt, CString& tooltip) {
    CString text;
    if (!StringTable::Instance().Lookup(id, text)) {
        prompt.Empty();
        tooltip.Empty();
        return false;
    }
    SplitCommandString(text, prompt, tooltip);
    return true;
}

// Installed as soon as the framework's application layer is linked in.
namespace {
// Its initialiser builds the table and installs the loader during static initialisation, so no
// explicit call is needed.
[[maybe_unused]] const bool g_tableInstalled = (StringTable::Instance(), true);
}

} // namespace fw
