/*
 * Turns the command-line words into one compare run: words that are not options are collected as
 * names, an option picks the report format, and exactly three names are needed before Compare is
 * called. The answer is an exit code: 0 for success or help, 1 when the compare fails, 2 for bad
 * usage.
 */
#include "compare/CompareCommandLine.h"

#include <cctype>
#include <cstdio>

#include "compare/TamrelOptions.h"

namespace tamrel {

std::string CompareUsageText() {
    return "Usage: tamrel LIB1 LIB2 REPORT [/F:TEXT|/F:HTML]\n"
           "  LIB1, LIB2  the two projects to compare (.lib, .prj or .ce)\n"
           "  REPORT      the difference report to write\n"
           "  /F:         report format, TEXT or HTML (default HTML)\n"
           "  /?          show this text\n";
}

namespace {

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A path may itself begin with "/", so a colon at index 2 is what marks an option: "/F:TEXT" is
// one, "/home/a.lib" is a name.
bool IsOption(const std::string& token) {
    return token.size() >= 2 && token[0] == '/' && (token == "/?" || (token.size() >= 3 && token[2] == ':'));
}

int Usage(int code) {
    std::fputs(CompareUsageText().c_str(), code == 0 ? stdout : stderr);
    return code;
}

} // namespace

int RunCompareCommandLine(const std::vector<std::string>& args) {
    TamrelOptions options;
    std::vector<std::string> names;
    for (const std::string& token : args) {
        if (!IsOption(token)) {
            names.push_back(token);
            continue;
        }
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(token[1])));
        // "/F:" has an empty value, matches neither format and ends as an unknown option.
        std::string value = token.size() > 3 ? token.substr(3) : std::string();
        if (letter == '?' || letter == 'H') return Usage(0);
        if (letter == 'F' && (Upper(value) == "TEXT" || Upper(value) == "HTML")) {
            options.outputFormat = Upper(value) == "TEXT" ? 1 : 0;
            continue;
        }
        std::fprintf(stderr, "tamrel: unknown option %s\n", token.c_str());
        return Usage(2);
    }
    if (names.size() != 3) return Usage(2);
    options.lib1 = names[0];
    options.lib2 = names[1];
    options.report = names[2];
    // A command-line run neither opens the report nor writes macro text files, whatever start
    // values the boxes have.
    options.SetChecked(IDC_OPEN_RESULT, false);
    options.SetChecked(IDC_CREATE_MACRO_TEXT, false);
    return options.Compare() ? 0 : 1;
}

} // namespace tamrel
