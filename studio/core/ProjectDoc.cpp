/*
 * Builds the documentation of a project as plain text and writes it to a file. ProjectDocDefaults
 * turns the project's CL input type into a list entry; ApplyProjectDoc turns the chosen entry back
 * into engine settings, then has ProjectDocumentation assemble the text from the description data.
 * The shared CL data list in Preferences supplies both translations and the printed name.
 */
#include "core/ProjectDoc.h"

#include "core/Description.h"
#include "core/Preferences.h"

#include "fw/File.h"

#include "zelrec.h"

#include <cstdio>
#include <string>

namespace quintar {

namespace {

// Splits at line feeds, drops a carriage return before them and adds four blanks: "a\r\nb" becomes
// two indented lines. A last line without a line feed is kept, a final line feed adds no blank
// line, and an empty text adds nothing.
void Indented(std::string& out, const CString& text) {
    const std::string s = text.GetString();
    size_t start = 0;
    while (start < s.size()) {
        size_t end = s.find('\n', start);
        if (end == std::string::npos) end = s.size();
        std::string line = s.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out += "    " + line + "\n";
        start = end + 1;
    }
}

std::string Number(double v) {
    char text[64];
    // %g gives up to six significant digits without trailing zeros, so 2.50 prints as 2.5.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

} // namespace

ProjectDocValues ProjectDocDefaults(GlVar ctx) {
    ProjectDocValues v;
    // Without a context the entry stays at its initial 6.
    if (ctx) v.inputEntry = CldataEntryOfCode(ZelAPI_POST_GetCldataInp(ctx), ZelAPI_POST_GetCldataInpNci(ctx));
    return v;
}

CString ProjectDocumentation(GlVar ctx, const ProjectDocValues& values) {
    std::string out;
    const char* name = ctx && ctx->settings ? ctx->settings->projName : nullptr;
    // A null pointer must not be appended to a std::string, so a missing name prints as empty.
    out += std::string("Project: ") + (name ? name : "") + "\n";
    DescriptionEdit d(ctx, 0);
    out += std::string("Controller: ") + d.controller.GetString() + "\n";
    out += std::string("Machine: ") + d.machine.GetString() + "\n";
    out += "Project version: " + Number(d.projectVersion) + "\n";
    out += "Post version: " + Number(d.postVersion) + "\n";
    out += "User version: " + Number(d.userVersion) + "\n";
    if (const ZelDescription* r = ZelAPI_POST_GetPostDescr(ctx)) {
        out += std::string("Created: ") + FormatHistoryDate(r->created).GetString() + "\n";
        out += std::string("Modified: ") + FormatHistoryDate(r->modified).GetString() + "\n";
        out += std::string("Frozen: ") + FormatHistoryDate(r->frozen).GetString() + "\n";
    }
    const char* input = CldataEntryText(CldataDialog::Documentation, values.inputEntry);
    out += std::string("Input type: ") + (input ? input : "") + "\n";
    if (!values.syntaxFile.IsEmpty()) out += std::string("Apt syntax file: ") + values.syntaxFile.GetString() + "\n";
    out += "\nDescription\n";
    Indented(out, d.user);
    out += "\nHistory\n";
    for (const auto& h : d.history) {
        out += std::string("  ") + FormatHistoryDate(h.date).GetString() + "\n";
        Indented(out, h.text);
    }
    // Custom takes the same path as Full; the test singles out Minimum.
    if (values.level != kDocMinimum) {
        out += "\nMacros\n";
        for (const auto& m : d.macros) {
            out += std::string("  ") + m.name.GetString() + "\n";
            Indented(out, m.text);
        }
        out += "\nISO code\n";
        Indented(out, d.iso);
    }
    return out.c_str();
}

bool ApplyProjectDoc(GlVar ctx, const ProjectDocValues& values, CString& problem) {
    // This false leaves problem as the caller passed it; a failed write fills it.
    if (!ctx) return false;
    int code = 0, nci = -1;
    if (CldataCodeOfEntry(values.inputEntry, code, nci)) {
        // The type is set before the file is tried, so it stays changed when the write fails.
        ZelAPI_POST_SetCldataInp(ctx, code);
        if (nci >= 0) ZelAPI_POST_SetCldataInpNci(ctx, nci);
    }
    // Without a file name, setting the input type is the whole job and counts as success.
    if (values.docFile.IsEmpty()) return true;
    const CString text = ProjectDocumentation(ctx, values);
    CFileException error;
    if (!fw::WriteFileAtomically(values.docFile, text.GetString(), &error)) {
        problem = "The documentation file " + values.docFile + " could not be written.";
        return false;
    }
    return true;
}

} // namespace quintar
