// Model macros of the scene library and the builder: defined line by line, put first in the
// context's macro list, unloaded after their call.
#pragma once

#include "zelrec.h"

namespace zel::machine {

// code 1: a new macro with line as its head, put first in the list (emulator and model flags);
// 0: appends a line to it; 2: appends its last line and ends it. 0 when no macro is being defined.
int createModelMacro(GlVar ctx, int code, const char* line);

} // namespace zel::machine
