// Statement breakpoints of the macros, kept in the engine's line records: set, toggle and clear one
// line's breakpoint, set it on every macro a statement text names, and clear them all.
#pragma once

#include "zelapi.h"

namespace quintar {

inline constexpr unsigned IDS_ILLEGAL_BREAK = 34002; // "Illegal statement for break"

// kind 1 enabled, 2 disabled, negative toggles, 0 clears; `line` is 1-based (1 the head line; 2 the
// first statement after the head and its comments). A line past the end lands on the RETURN line.
void SetStatementBreakpoint(ZelMacro* macro, int line, int kind, const char* condition, int oneShot);
// The same on every macro of the current mode whose head matches the statement text; a null text
// means the work macro of the active project.
void SetMacroBreakpointByName(const char* statementText, int line, int kind, const char* condition,
                              int oneShot);
void ClearAllStatementBreakpoints();

// The number of lines of kind above 0, stored back as the macro's breakpoint count.
int RecountBreakpoints(ZelMacro* macro);

// The line record of a 1-based line number as SetStatementBreakpoint walks to it (null without lines).
ZelLine* BreakpointLine(GlVar context, ZelMacro* macro, int line, bool* pastEnd = nullptr);

} // namespace quintar
