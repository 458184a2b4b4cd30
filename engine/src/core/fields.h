// Fields of a context that callers store and read back before the modules that act on them run:
// run file names and switches, the test-line and report text lists, the list report's page size and
// sections, the user-dialog list heads and the macro library setting.
#pragma once

#include "zelrec.h"

namespace zel {

// Run file names of ZelCtxSettings. Setters copy (null clears); getters answer "" when no name is
// held, so callers can open, compare or format the answer as it comes.
enum class RunName { Cl, Tape, List, Inter, UserInter };
void SetRunName(GlVar ctx, RunName which, const char* name);
const char* GetRunName(GlVar ctx, RunName which);

// Text lists the context holds by their first entry. Setters take any entry of a list and keep
// its head; they never free the list they replace: the callers dispose of it themselves, before
// or after the call, and some take the list over.
enum class TextList { Global, Templates, ReportVars, ProgHeader, ProgFooter, PageHeader, PageFooter };
void SetTextList(GlVar ctx, TextList which, ZelStrNode* any);
ZelStrNode* GetTextList(GlVar ctx, TextList which);

// List report page size; values below 1 are refused (false, the old value stays).
bool SetPageColumns(GlVar ctx, int columns);
bool SetPageLines(GlVar ctx, int lines);

// Macro library setting. The flag word packs the switches as ZelMsp documents; false when a kind
// is outside 0..2.
bool LibraryFlags(int protect, int hide, int save, int pathKind, int flag6, int init, int initCfg,
                  int finiCfg, unsigned* flags);
// Replaces the setting (the old one is freed) and returns it. A null file becomes "", a null
// replacement the default "MSP@".
ZelMsp* SetLibrary(GlVar ctx, const char* file, const char* replacement, unsigned flags);
void FreeLibrary(GlVar ctx);

// Frees what the context holds through these fields and the project store does not: the list
// report sections and the macro library setting. Called when the context is deleted.
void FreeStoredFields(GlVar ctx);

}  // namespace zel
