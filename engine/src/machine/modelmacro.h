// Model macros of the scene library and the builder: defined line by line, put first in the
// context's macro list, run with the context's axes as MACHINE.name; their motion reaches the
// builder as motion records.
#pragma once

#include <vector>

#include "lang/interp.h"
#include "zelrec.h"

namespace zel::machine {

// code 1: a new macro with line as its head, put first in the list (emulator and model flags);
// 0: appends a line to it; 2: appends its last line and ends it. 0 when no macro is being defined.
int createModelMacro(GlVar ctx, int code, const char* line);

// Runs the model macro answering callText ("ZEL_MACHINE@NAME/args"; the prefix is optional) with
// the statement's parameters. 1 when it ran to its end; 0 when no model macro answers (message 26),
// when a run or another call is in progress on the context (message 65), or when it failed.
int callModelMacro(GlVar ctx, const char* callText);

// Kind of the last model macro's RETURN(expr) value: 1 real, 2 int (value points at storage of the
// context, valid until the next call), 0 none.
int modelMacroReturn(GlVar ctx, void** value);

// MIMIC(kind, ...) statements: one motion record each, in model-macro calls and in runs.
bool MimicStatement(GlVar ctx, int code, const ZelStatement* stmt, const std::vector<lang::StmtArg>& args,
                    lang::EvalError& err);

} // namespace zel::machine
