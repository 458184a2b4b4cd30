/*
 * Keeps the text a debug run reads and writes as rows for two listing views, and maps input rows
 * to breakpoints. Load replaces the input rows, ShowCurrent records where the engine stands, and
 * Icon combines that row with the document's break lines. The breakpoints live in the document, so
 * reloading the rows leaves them alone.
 */
#include "debugger/Listings.h"

#include "debugger/ExamInterpreter.h"

#include "core/QuintarDoc.h"

#include <fstream>

namespace quintar {

const char* InputListingCaption(bool emulator) {
    return emulator ? "ISO (Code) View" : "APT/CL View";
}

const char* OutputListingCaption(bool emulator) {
    return emulator ? "APT/CL View" : "ISO (Code) View";
}

void InputListing::Load(GlVar ctx, bool fromList, bool emulator) {
    lines.clear();
    if (fromList) {
        int count = 0;
        ZelStrNode* first = nullptr;
        ZelAPI_POST_cnttlist(&count, &first, ZelAPI_POST_GetGlobList(ctx));
        // Both the count and a null link end the walk. A node without text still adds an empty
        // row, so rows keep their list positions.
        for (ZelStrNode* n = first; n && count-- > 0; n = n->next)
            lines.push_back(n->text ? n->text : "");
        return;
    }
    const char* name = emulator ? ZelAPI_POST_GetTapeName(ctx) : ctx->settings->clName;
    std::ifstream in(name ? name : "", std::ios::binary);
    if (!in) return;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode leaves the '\r' of a CRLF ending on the line, where it would hide a trailing
        // '$' from ToggleTarget.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
}

void InputListing::ShowCurrent(GlVar ctx, bool emulator) {
    // Emulator runs count their blocks the same way through the input line index.
    (void)emulator;
    // The engine counts from 1: index 5 marks row 4, and index 0 gives -1, which Icon shows on row
    // 0.
    current = ZelAPI_GetAptLineIndex(ctx) - 1;
}

int InputListing::Icon(const CQuintarDoc& doc, int row, bool currentRead) const {
    if (row < 0 || row >= static_cast<int>(lines.size())) return -1;
    const int k = current < 0 ? 0 : current;
    const bool breakpoint = doc.IsAptBreakLine(row) != 0;
    if (row == k) return breakpoint ? 4 : currentRead ? 1 : 0;
    return breakpoint ? 2 : -1;
}

int InputListing::ToggleTarget(int row) const {
    const int count = static_cast<int>(lines.size());
    if (row < 0 || row >= count) return -1;
    while (row < count) {
        std::string text = lines[static_cast<size_t>(row)];
        const size_t end = text.find_last_not_of(" \t");
        text = end == std::string::npos ? "" : text.substr(0, end + 1);
        // With rows "GOTO/1, $" and "2,3", a toggle on row 0 moves to row 1, the end of the
        // continued statement.
        if (!text.empty() && text.back() != '$') break;
        ++row;
    }
    return row < count ? row : -1;
}

bool InputListing::ToggleBreakpoint(CQuintarDoc& doc, int row) const {
    // Index 0 takes a breakpoint too: the first input line can be broken on.
    const int target = ToggleTarget(row);
    if (target < 0) return false;
    if (doc.IsAptBreakLine(target))
        doc.RemoveAptBreakLine(target);
    else
        doc.AddAptBreakLine(target);
    return true;
}

bool InputListing::ClearBreakpoints(CQuintarDoc& doc) {
    const std::vector<int> lines = doc.AptBreakLines();
    for (int line : lines)
        doc.RemoveAptBreakLine(line);
    return !lines.empty();
}

void OutputListing::Refresh(GlVar ctx) {
    if (ctx->run->incremental) {
        if (ctx->tapeLine && ctx->tapeLine->newLinePending) {
            lines.push_back(ctx->tapeLine->text ? ctx->tapeLine->text : "");
            // Clearing the flag keeps a second refresh from appending the same tape line again.
            ctx->tapeLine->newLinePending = 0;
        }
        return;
    }
    lines = OutputBlockTexts(ctx);
}

} // namespace quintar
