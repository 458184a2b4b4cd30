// The macro store as the interpreter sees it: macros for input statements and CALL, function macros.
#pragma once

#include "zelrec.h"

namespace zel::project {

// Makes the store the context's macro provider (once; later calls change nothing).
void InstallMacroProvider(GlVar ctx);

} // namespace zel::project
