// String tables: numeric id -> text, one catalogue per language. The programs register their
// catalogues at start-up; CString::LoadString looks texts up here (the table installs itself as the
// string loader when it is first used). A text missing from the current language's catalogue comes
// from the base catalogue (language 0, the program's own texts), as the program's resources stand
// behind a language library.
#pragma once

#include <initializer_list>
#include <map>
#include <mutex>
#include <utility>

#include "fw/String.h"
#include "fw/Types.h"

// Framework string ids.
inline constexpr UINT AFX_IDS_APP_TITLE = 57344;   // the program's title, registered by each program
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 57345; // "Ready"
// Texts of the dialog data exchange ("%1", "%2" stand for the limits).
inline constexpr UINT AFX_IDP_PARSE_INT = 61712;
inline constexpr UINT AFX_IDP_PARSE_REAL = 61713;
inline constexpr UINT AFX_IDP_PARSE_INT_RANGE = 61714;
inline constexpr UINT AFX_IDP_PARSE_REAL_RANGE = 61715;
inline constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 61716;
inline constexpr UINT AFX_IDP_PARSE_UINT = 61717;

// The n-th (from 0) field of the text split at sep; false (and an empty result) when there is none.
BOOL AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, char chSep = '\n');

namespace fw {

// Four-part product version (major.minor.build.revision).
struct ProductVersion {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned build = 0;
    unsigned revision = 0;

    // "8.3.0.9" (missing trailing parts are 0); false for anything else.
    static bool Parse(const char* text, ProductVersion& version);
    CString ToString() const;
    // A language catalogue fits a program when major, minor and build are equal.
    bool SameRelease(const ProductVersion& other) const {
        return major == other.major && minor == other.minor && build == other.build;
    }
    friend bool operator==(const ProductVersion&, const ProductVersion&) = default;
};

// Version data of this build of the suite.
ProductVersion GetProductVersion();
// Build date in the "Mmm dd yyyy" form of the compiler.
const char* GetBuildDate();

// One language's texts, with the version of the release it was made for.
class StringCatalogue {
public:
    StringCatalogue() = default;
    StringCatalogue(int language, const ProductVersion& version) : m_language(language), m_version(version) {}

    int GetLanguage() const { return m_language; }
    const ProductVersion& GetVersion() const { return m_version; }
    void SetVersion(const ProductVersion& version) { m_version = version; }

    void Add(UINT id, const char* text) { m_texts[id] = CString(text); }
    void Add(std::initializer_list<std::pair<UINT, const char*>> entries);
    bool Find(UINT id, CString& text) const;
    size_t GetCount() const { return m_texts.size(); }

private:
    int m_language = 0;
    ProductVersion m_version;
    std::map<UINT, CString> m_texts;
};

class StringTable {
public:
    // The process's table; the first call registers the framework's own texts in language 0 and
    // installs the loader of CString::LoadString.
    static StringTable& Instance();

    // Adds the texts to the catalogue of that language (made with the suite's version when new);
    // an id already present takes the new text.
    void Register(int language, std::initializer_list<std::pair<UINT, const char*>> entries);
    void Register(const StringCatalogue& catalogue);
    // The catalogue of that language, or null. The copy is taken under the table's lock.
    bool GetCatalogue(int language, StringCatalogue& catalogue) const;
    bool HasCatalogue(int language) const;

    // The language whose texts are looked up first; false (language unchanged) when no catalogue of it
    // is registered. Language 0 is always accepted.
    bool SetLanguage(int language);
    int GetLanguage() const;

    // The text of the current language, else of language 0; false when neither has the id.
    bool Lookup(UINT id, CString& text) const;
    // Lookup, or an empty text.
    CString Load(UINT id) const;

private:
    StringTable();

    mutable std::mutex m_mutex;
    std::map<int, StringCatalogue> m_catalogues;
    int m_language = 0;
};

// A command's string "prompt\ntooltip": the status-bar prompt before the line break, the tooltip
// after it. A text without a line break is all prompt.
void SplitCommandString(const CString& text, CString& prompt, CString& tooltip);
// Loads the string of the command id and splits it; false when the id has no text.
bool LoadCommandStrings(UINT id, CString& prompt, CString& tooltip);

} // namespace fw
