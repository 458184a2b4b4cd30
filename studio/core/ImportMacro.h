// Taking chosen macros from another project or library into the open one: the import entries the
// engine read from the file, the overwrite question and the commit.
#pragma once

#include "fw/String.h"

#include "zelapi.h"

#include <functional>
#include <vector>

namespace quintar {

// The engine's import entries, first to last.
std::vector<ZelImpEntry*> ImportEntries(GlVar context);

// Macros the project must unload before one of the same name is imported over them.
bool UnloadsBeforeImport(const char* name);

// The project's macro of the mode whose head line is exactly `name`, or null.
ZelMacro* ProjectMacroNamed(GlVar context, const char* name, int emulatorMode);

// Marks the chosen entries and brings them in. With `verify`, a macro the project already has is
// asked about (`ask` answers true for Yes); No leaves it out. Answers whether anything was taken.
// The import entries are released.
bool CommitMacroImport(GlVar context, const char* file, const std::vector<ZelImpEntry*>& chosen, bool verify,
                       int emulatorMode, const std::function<bool(const CString& question)>& ask);

// The macro's text and description for the viewer ("\r\n" between lines).
void ViewImportMacro(GlVar context, const char* file, ZelImpEntry* entry, CString& text, CString& description);

// The engine's user dialogs read from the file that the mode shows (mode 0 post-processor,
// 1 controller emulator).
std::vector<ZelUserDialog*> ImportableUserDialogs(GlVar context, int emulatorMode);

// Moves the chosen dialogs from the engine's list to the end of `own` and answers the new own
// list. With `verify`, every own dialog of the same name (exact) is asked about: Yes releases it,
// No leaves the chosen one in the engine's list. `taken` counts the dialogs moved.
ZelUserDialog* TakeUserDialogs(GlVar context, ZelUserDialog* own, const std::vector<ZelUserDialog*>& chosen,
                               bool verify, const std::function<bool(const CString& question)>& ask, int& taken);

} // namespace quintar
