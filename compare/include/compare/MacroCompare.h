// Macro existence and syntax compare: the macros of both projects matched by head line, once for
// postprocessor and once for controller-emulation macros; one-sided macros and one-sided syntax
// settings go into the existence table, differing texts into the result list.
#pragma once

#include <string>

#include "compare/CompareDriver.h"
#include "compare/ReportTables.h"
#include "compare/TextCompare.h"
#include "zelrec.h"

namespace tamrel {

inline constexpr const char* kMacroExistenceTitle = "Macro Existence and Syntax Differences";

void CompareMacros(const CategoryArgs& args);

// The head line text of a macro ("" when it has none).
std::string MacroHeadLine(const ZelMacro* macro);
// The first macro of the kind (0 postprocessor, 1 controller emulation) from this one on, or the
// next one after it.
const ZelMacro* FirstMacroOfKind(const ZelMacro* macro, int kind);
const ZelMacro* NextMacroOfKind(const ZelMacro* macro, int kind);

// Compares the whole texts of two macros; the node that took the rows, or null when they are equal.
Compare_Info_Struct* CompareMacroText(const ZelLine* first1, const ZelLine* first2, bool ignoreComments,
                                      bool ignoreSpaces, CompareResultList& results);
// Existence rows for one-sided syntax settings and texts; the node of a syntax-text difference.
Compare_Info_Struct* CompareMacroSyntax(const ZelMacro* macro1, const ZelMacro* macro2, bool ignoreComments,
                                        bool ignoreSpaces, CompareResultList& results,
                                        ReportTable& existence);

} // namespace tamrel
