// User dialogs of the project and their entities.
#pragma once

#include "zelrec.h"

namespace zel::project {

ZelUserDialog* AddDialog(GlVar ctx, const char* name);
ZelDlgEntity* AddEntity(ZelUserDialog* d, int id, int type, int row, int column, int size, const char* macro,
                        const char* variable, int varType, const char* value, const char* label);
bool DeleteDialog(GlVar ctx, ZelUserDialog* d);
// Frees a detached dialog list (any node of it).
void FreeDialogs(ZelUserDialog* list);
// Frees the context's dialog list.
void FreeContextDialogs(GlVar ctx);

}  // namespace zel::project
