// Import of project parts from another project or library file, and the re-linking after a load.
#pragma once

#include "zelrec.h"

namespace zel::project {

struct ImportParts {
    bool controller = false, machine = false, macros = false, commit = false, view = false, dialogs = false;
};

// Reads file into a scratch store and applies the parts asked for; false when the file cannot be
// read or a part cannot be imported (the context is unchanged then).
bool Import(GlVar ctx, const char* file, const ImportParts& parts);
void FreeImportEntries(GlVar ctx);
void FreeImportViews(GlVar ctx);
// Re-links references between records: functions and members, register table links, use lists.
void RelinkStore(GlVar ctx);

}  // namespace zel::project
