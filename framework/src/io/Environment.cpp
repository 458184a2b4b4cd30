/*
 * Reads environment variables and converts between argument arrays and one command line text.
 * Double quotes only group words; there is no escape for a quote inside an argument.
 */
#include "fw/Environment.h"

#include <cstdlib>
#include <string>

CString fw::GetEnv(const char* name) {
    const char* value = name ? std::getenv(name) : nullptr;
    // An unset variable and an empty one give the same result.
    return CString(value ? value : "");
}

CString fw::CommandLineText(int argc, const char* const* argv) {
    std::string text;
    // Starts at 1 to leave out the program name.
    for (int i = 1; i < argc && argv && argv[i]; ++i) {
        const std::string arg = argv[i];
        if (!text.empty()) text += ' ';
        if (arg.find_first_of(" \t\n") != std::string::npos)
            text += '"' + arg + '"';
        else
            text += arg;
    }
    return CString(std::move(text));
}

CString fw::RemoveQuotes(const char* text) {
    CString s(text);
    s.Remove('"');
    return s;
}

std::vector<CString> fw::SplitCommandLine(const char* text) {
    std::vector<CString> tokens;
    std::string cur;
    bool quoted = false;
    auto flush = [&] {
        if (!cur.empty()) tokens.emplace_back(cur);
        cur.clear();
    };
    for (const char* p = text ? text : ""; *p; ++p) {
        const char c = *p;
        if (c == '"') {
            quoted = !quoted;
            // A quote also ends the current token: a"b c"d gives a, b c and d, and an empty pair
            // of quotes gives no token.
            flush();
        } else if (c == ' ' && quoted) {
            cur.push_back(c);
        } else if (c == ' ' || c == '\t' || c == '\n') {
            flush();
        } else {
            cur.push_back(c);
        }
    }
    flush();
    return tokens;
}
