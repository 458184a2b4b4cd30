// Menu-generated blocks of the start-up and command macros: marker lines, the start-up variables
// assigned in them, and the generated statements the settings dialogs read and replace.
#pragma once

#include <string>

#include "zelrec.h"

namespace zel::project {

extern const char* const kMenuStart;  // "* Menu-generated code start (do not remove this line)"
extern const char* const kMenuEnd;

// 1 for a start marker of kind ("MENU", "MENU_0" ...), 2 for an end marker, 0 otherwise: the text
// after "* " up to the first sep, compared ASCII case-insensitively.
int MarkerKind(const char* line, const char* kind, const char* sep);

// The value source when text assigns name (ASCII case ignored, "!" prefix allowed), trimmed.
bool AssignedValue(const char* text, const std::string& name, std::string* value);

// The start-up macro: selector 0 the first post macro "INIT/*", 1 the first emulator macro
// "INIT_REVPOST/*".
ZelMacro* StartupMacro(GlVar ctx, int selector);

// Initial value text of name (one pair of quotes removed): from the enclosing block, else from the
// first top-level assignment. False when unset.
bool GetInitialValue(GlVar ctx, const char* name, int selector, std::string& value);
// 0 refused, 1 an assignment replaced, 2 a new assignment put into the block.
int SetInitialValue(GlVar ctx, const char* name, const char* source, int selector);

// The first line of head's block of kind whose statement word is keyword; args gets the text
// inside its parentheses (after open up to the matching ")"). Null when none.
ZelLine* FindBlockStatement(GlVar ctx, const char* head, const char* keyword, const char* open,
                            const char* kind, const char* sep, bool emulator, std::string& args);
// Replaces the block line whose statement word is key (how "(") or that assigns key (how "="); when
// none, add: appends line before the block's end (making the block, and the macro, when missing).
// 0 when line does not compile, or (add false) when there is nothing to replace.
int SetBlockLine(GlVar ctx, const char* head, const char* key, const char* line, const char* how,
                 const char* kind, const char* sep, bool add);
// The constant value that head's block assigns to name, as text (texts without quotes).
bool BlockConstant(GlVar ctx, const char* head, const char* name, std::string& value);

// The start-up macros' assignments to GLOBAL. and SYSTEM. paths (menu blocks and top level)
// evaluated into a scratch global environment that stands in for the context's until the matching
// EndSystemValues; calls nest.
void BeginSystemValues(GlVar ctx);
void EndSystemValues(GlVar ctx);

// For a subscripted name ("SYSTEM.BREAK_LINE_MUL[1]"): the start-up macro that assigns it and the
// name as that line writes it (the record is the context's, valid until the next call). Null when
// name has no subscript or no start-up macro assigns it.
ZelTableVar* FindTableVariable(GlVar ctx, const char* name);

}  // namespace zel::project
