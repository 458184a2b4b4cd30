// The manipulate table of controller emulation: MANIPULATE statements keep origin shifts, scaling,
// mirroring, rotations and skews in the context's 400 slots (the examine tools list them), and the
// active ones carry the positions the emulation writes over into the part.
#pragma once

#include <string>
#include <vector>

#include "lang/interp.h"
#include "zelrec.h"

namespace zel::post {

bool ManipulateStatement(GlVar ctx, int code, const ZelStatement* stmt,
                         const std::vector<lang::StmtArg>& args, lang::EvalError& err);

// A GOTO or CIRCLE statement of the emulation's APT through the active slots (unchanged when none
// is on or the statement is another).
std::string Manipulated(GlVar ctx, const std::string& statement);

// GET_MANIPULATE(name): 1 while the slot of that name is on, else 0; GET_MANIPULATE(name, axis): its
// value of the axis (ORIGIN shift, SCALE factor, MIRROR centre; ROTATE: 'ANGLE'), 0 when none.
bool GetManipulateFn(GlVar ctx, const std::string& name, const std::vector<lang::Value>& args,
                     lang::Value& out, lang::EvalError& err);

// Drops the table (a new emulator run).
void ClearManipulate(GlVar ctx);

} // namespace zel::post
