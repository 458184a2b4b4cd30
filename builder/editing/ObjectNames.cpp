/*
 * Checks a proposed name and builds a usable one; both share the Forbidden test, so a name from
 * NameFromFileName passes CheckObjectName.
 */
#include "editing/ObjectNames.h"

#include <string>

namespace dravik {
namespace {

bool Forbidden(char c) { return c == '\r' || c == '\n' || c == '<' || c == '>'; }

} // namespace

CString CheckObjectName(const CString& name) {
    const std::string text = name.GetString();
    if (text.find_first_not_of(" \t") == std::string::npos) return "An object name must not be empty";
    for (char c : text)
        if (Forbidden(c)) return "An object name must not hold a line break, \"<\" or \">\"";
    return "";
}

CString NameFromFileName(const CString& base) {
    std::string text = base.GetString();
    for (char& c : text)
        if (Forbidden(c)) c = '_';
    // Runs after the replacement, so "<>" stays "__" and only a blank name becomes "object".
    if (text.find_first_not_of(" \t") == std::string::npos) text = "object";
    return CString(text.c_str());
}

} // namespace dravik
