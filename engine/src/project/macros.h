// Macro and line records of a project: creation from source lines, unloading and disposal.
#pragma once

#include "core/context.h"
#include "zelrec.h"

namespace zel::project {

// The command statement of a head line "NAME/pattern": major word and pattern items upper-cased.
ZelStatement* NewHeadStatement(const char* head);
void FreeStatement(ZelStatement* s);

// A new macro whose line 1 is head (name, pattern and pattern count from it).
ZelMacro* NewMacro(const char* head);
// Appends a source line; returns it.
ZelLine* AppendLine(ZelMacro* m, const char* text, int kind);
// Frees the macro with its lines and texts (it must be unlinked).
void FreeMacro(ZelMacro* m);

// Frees the context's macro lists when the context is deleted or initialised again; a module that
// puts macros into a context makes sure the part exists (MacroLists::Of).
struct MacroLists : ContextPart {
    static void Of(GlVar ctx);
    void OnInitial() override;
    ~MacroLists() override;
};

// Removes m from the context's macro lists and frees it; false when m is in none of them.
bool UnloadMacro(GlVar ctx, ZelMacro* m);

} // namespace zel::project
