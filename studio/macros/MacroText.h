// A macro's text as the editors show it and how an edited text goes back into the engine: the
// lines from the head line to the closing RETURN joined by "\r\n", the save that rebuilds the lines
// and keeps breakpoints with their lines, comment and uncomment, and auto indent.
#pragma once

#include "fw/String.h"
#include "fw/Types.h"

#include "zelapi.h"

#include <string>
#include <vector>

namespace quintar {

// Texts of the line records from the head line to the closing line, joined by "\r\n".
CString MacroTextOf(const ZelMacro* macro);
// The lines of an editor text, split at "\r\n" (a lone "\n" too); an empty text is one empty line.
std::vector<std::string> SplitEditorText(const std::string& text);
std::string JoinEditorText(const std::vector<std::string>& lines);

// A breakpoint marker of an editor row: data 1 enabled, 0 disabled or not yet saved.
struct EditorBreakpoint {
    int row = 0;
    DWORD data = 1;
};

struct MacroSyntaxError {
    int line = 0;
    std::string text;
};

enum class SaveStatus { NotFound, NotOpen, Saved };

struct SaveResult {
    SaveStatus status = SaveStatus::NotFound;
    bool compiled = false;
    std::vector<MacroSyntaxError> errors;
};

// Writes an editor text into the macro of the current mode with that command text: every line
// after the head becomes a line record (upper case but comment lines, empty lines kept); the last
// non-empty line, when it is the closing statement, replaces the closing line's text, while an
// earlier RETURN stays an ordinary line. Breakpoint markers become the lines' breakpoints: a line
// that had one keeps its kind, condition and one-shot flag; a new one is enabled. The count is taken
// from the lines. A macro that held compiled code is compiled again in syntax-check mode.
SaveResult SaveMacroText(GlVar context, const char* commandText, const std::string& text,
                         const std::vector<EditorBreakpoint>& markers);

// The same for a given macro, open or not (the modal editor's save).
SaveResult SaveMacroLines(GlVar context, ZelMacro* macro, const std::string& text,
                          const std::vector<EditorBreakpoint>& markers);

// The macro's breakpoints as editor markers (row = line - 1).
std::vector<EditorBreakpoint> MacroBreakpointMarkers(const ZelMacro* macro);

// Comment ("*" in front) or uncomment (a leading "*" removed) rows first..last; row 0 is never
// changed. Every line is normalised as the engine cleans source lines.
std::string CommentRows(const std::string& text, int firstRow, int lastRow, bool comment);

// Rewrites the indentation of rows first..last (every row when `all`) by the statement words'
// reserved-word numbers; three blanks a level.
std::string AutoIndentRows(GlVar context, const std::string& text, int firstRow, int lastRow, bool all);

} // namespace quintar
