/*
 * Writes macros out as text files and reads the syntax file back. Both writers start with
 * MacroFileHeader, frame each macro with BlockHead and skip macros without lines. ImportSyntaxText
 * goes through the text line by line, gathers one block's CHECK and SYNTAX lines and hands them to
 * ApplySyntaxText once the next MACRO line or the end of the text closes the block. Unknown macros
 * and keys are kept in the result for DescribeSyntaxImport.
 */
#include "macros/MacroFiles.h"

#include "macros/MacroTools.h"

#include "debugger/EngineInterface.h"

#include <cstring>

namespace quintar {

namespace {

const std::string kLongStars(61, '*');
const std::string kShortStars(26, '*');

// Needs a macro with a first line, which both callers check.
std::string BlockHead(const ZelMacro* m) {
    const std::string head = m->first->text ? m->first->text : "";
    return "\r\n\r\n" + kShortStars + "\r\n***   " + head + "\r\n" + kShortStars + "\r\n";
}

} // namespace

std::string MacroFileHeader(const char* projectName, std::time_t when) {
    char stamp[128] = "";
    std::tm local{};
    localtime_r(&when, &local);
    std::strftime(stamp, sizeof stamp, "%A, %B %d, %Y  (%H:%M)", &local);
    return kLongStars + "\r\nProject Name :  " + (projectName ? projectName : "") +
           "\r\nExport Date/Time : " + stamp + "\r\n" + kLongStars + "\r\n";
}

std::string MacroExportText(const char* projectName, const std::vector<ZelMacro*>& macros, std::time_t when) {
    std::string text = MacroFileHeader(projectName, when);
    for (const ZelMacro* m : macros) {
        if (!m || !m->first) continue;
        text += BlockHead(m);
        for (const ZelLine* l = m->first; l; l = l->next) {
            text += std::string(l->text ? l->text : "") + "\r\n";
            // The macro ends at last even if the chain of lines goes on.
            if (l == m->last) break;
        }
    }
    return text;
}

std::string MacroSyntaxText(const char* projectName, const std::vector<ZelMacro*>& macros, std::time_t when) {
    std::string text = MacroFileHeader(projectName, when);
    for (const ZelMacro* m : macros) {
        // A block is whole or absent: SYNTAX= lines without their MACRO= line would go to the
        // block before them when read back.
        if (!m || !m->first) continue;
        text += BlockHead(m);
        text += "MACRO=" + std::string(m->first->text ? m->first->text : "") + "\r\n";
        text += std::string("CHECK=") + ((m->flags & ZM_SYNTAX) ? "1" : "0") + "\r\n";
        for (const ZelStrNode* n = m->syntaxText; n; n = n->next)
            text += "SYNTAX=" + std::string(n->text ? n->text : "") + "\r\n";
        text += "\r\n";
    }
    return text;
}

SyntaxImportResult ImportSyntaxText(GlVar context, const std::string& text) {
    SyntaxImportResult result;
    if (!context) return result;
    ZelMacro* selected = nullptr;
    bool check = false;
    std::string pending;
    auto apply = [&] {
        // selected is null before the first MACRO line and under an unknown name, so those lines
        // are dropped.
        if (!selected) return;
        ApplySyntaxText(context, selected, pending, check, false);
        ++result.macros;
    };
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(start, nl - start);
        start = nl + 1;
        // Counted before blank lines are skipped, so the numbers match those a text editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (ZelAPI_POST_EmptyBuf(line.c_str())) continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue; // header and frame lines
        // Only the first "=" splits, so SYNTAX=A=B keeps A=B as its value.
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "MACRO") {
            apply();
            pending.clear();
            selected = value.empty() ? nullptr : FindMacroOfMode(context, value.c_str());
            if (!selected && !value.empty()) result.unknown.push_back(value);
            // A block without a CHECK line keeps the macro's present setting.
            check = selected && (selected->flags & ZM_SYNTAX);
        } else if (key == "CHECK") {
            // Anything but 0 switches the check on, an empty value included.
            check = value != "0";
        } else if (key == "SYNTAX") {
            pending += value + "\r\n";
        } else if (line.compare(0, 3, "***") != 0) {
            // A frame line whose macro head contains "=" gets as far as the "***" test, which
            // keeps it out of the report.
            result.ignoredLines.push_back(number);
        }
    }
    // No MACRO line follows the last block, so it is applied here.
    apply();
    return result;
}

std::string DescribeSyntaxImport(const SyntaxImportResult& r) {
    std::string text;
    if (!r.unknown.empty()) {
        text += "Macros not in the project, left out:";
        for (const std::string& u : r.unknown)
            text += " " + u;
        text += "\n";
    }
    if (!r.ignoredLines.empty()) {
        text += "Lines not read (unknown key):";
        for (int n : r.ignoredLines)
            text += " " + std::to_string(n);
        text += "\n";
    }
    return text;
}

} // namespace quintar
