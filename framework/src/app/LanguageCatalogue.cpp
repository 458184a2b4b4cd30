#include "fw/LanguageCatalogue.h"

#include "fw/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

namespace fw {
namespace {

constexpr const char* kSuffixes[] = {nullptr, "FRA", "JPN", "RUS", "DEU", "ITA", "CHS"};
constexpr std::streamoff kMaxCatalogueBytes = 8 << 20;
constexpr size_t kMaxLineBytes = 64 << 10;

std::string Trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// A quoted text with its escapes; false when it is not one.
bool Unquote(const std::string& s, std::string& text) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
    text.clear();
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        char c = s[i];
        if (c == '"') return false;
        if (c == '\\') {
            if (i + 2 >= s.size()) return false;
            switch (s[++i]) {
            case '\\':
                c = '\\';
                break;
            case '"':
                c = '"';
                break;
            case 'n':
                c = '\n';
                break;
            case 't':
                c = '\t';
                break;
            default:
                return false;
            }
        }
        text.push_back(c);
    }
    return true;
}

bool SplitEntry(const std::string& line, std::string& key, std::string& value) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    key = Trimmed(line.substr(0, eq));
    value = Trimmed(line.substr(eq + 1));
    return !key.empty();
}

bool ParseId(const std::string& key, UINT& id) {
    if (key.empty() || key.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    const unsigned long long n = std::strtoull(key.c_str(), nullptr, 10);
    if (errno != 0 || n > 0xFFFFFFFFull) return false;
    id = static_cast<UINT>(n);
    return true;
}

} // namespace

const char* LanguageSuffix(int language) {
    return language >= kFrench && language <= kChinese ? kSuffixes[language] : nullptr;
}

CString LanguageCatalogueName(const char* product, int language) {
    const char* suffix = LanguageSuffix(language);
    return suffix ? CString(product) + "Resource" + suffix + ".strings" : CString();
}

CatalogueResult ReadLanguageCatalogue(const char* path, int language, StringCatalogue& catalogue,
                                      CString& error) {
    error.Empty();
    const CString native = ResolveExistingPath(path);
    if (!CanOpenForReading(native.GetString())) return CatalogueResult::Unreadable;
    std::ifstream in(native.GetString(), std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (!in || size > kMaxCatalogueBytes) {
        error.Format("%s is larger than a language catalogue can be.", native.GetString());
        return CatalogueResult::Damaged;
    }

    StringCatalogue result(language, ProductVersion());
    bool haveVersion = false;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        auto damaged = [&](const char* why) {
            error.Format("%s, line %d: %s", native.GetString(), lineNumber, why);
            return CatalogueResult::Damaged;
        };
        if (line.size() > kMaxLineBytes) {
            if (!haveVersion) return CatalogueResult::Unreadable;
            return damaged("the line is too long");
        }
        const std::string t = Trimmed(line);
        if (t.empty() || t[0] == '#') continue;
        std::string key, value;
        const bool entry = SplitEntry(t, key, value);
        if (!haveVersion) {
            // Without a version in front the file is no catalogue.
            ProductVersion version;
            if (!entry || key != "version" || !ProductVersion::Parse(value.c_str(), version))
                return CatalogueResult::Unreadable;
            result.SetVersion(version);
            haveVersion = true;
            continue;
        }
        UINT id = 0;
        std::string text;
        if (!entry || !ParseId(key, id)) return damaged("a string number is expected");
        if (!Unquote(value, text)) return damaged("a quoted text is expected");
        result.Add(id, text.c_str());
    }
    if (!haveVersion) return CatalogueResult::Unreadable;
    catalogue = result;
    return CatalogueResult::Loaded;
}

} // namespace fw
