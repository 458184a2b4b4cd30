// The project's macro library: loading its macros into the project and taking them out again.
#pragma once

#include <string>

#include "zelrec.h"

namespace zel::project {

// The library file the setting names; empty (message 53 raised) when it cannot be accepted.
std::string LibraryFile(GlVar ctx);
// Appends the library's macros (flag ZM_LIBRARY, ZM_HIDDEN when hidden, heads prefixed by the
// replacement text) after taking out those of an earlier load; the number loaded, -1 on failure.
int LoadLibraryMacros(GlVar ctx);
// Removes every library macro; the number removed.
int UnloadLibraryMacros(GlVar ctx);
// Reads a project file into a scratch context of its own (null when it is no sound project file);
// the caller deletes it with ZelAPI_DeleteGlobalVar.
GlVar ReadScratch(const char* path);

}  // namespace zel::project
