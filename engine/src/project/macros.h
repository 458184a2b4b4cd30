// Macro and line records of a project: creation from source lines, building, editing, sorting,
// lookup by head text and by statement, unloading and disposal.
#pragma once

#include "core/context.h"
#include "lang/interp.h"
#include "zelrec.h"

namespace zel::project {

// The command statement of a head line "NAME/pattern": major word and pattern items upper-cased;
// a head without "/" is "NAME/*". With arenas, the record and its parameter array come from records
// and its texts from texts (FreeStatement frees such a statement too).
ZelStatement* NewHeadStatement(const char* head, Arena* records = nullptr, Arena* texts = nullptr);
// The same for a head that may be no NUL-ended text (it ends at a NUL all the same).
ZelStatement* NewHeadStatement(std::string_view head, Arena* records = nullptr, Arena* texts = nullptr);
using lang::FreeStatement;

// A new macro whose line 1 is head: name statement, head pattern "NAME/items" and the number of
// items from it.
ZelMacro* NewMacro(const char* head);
// Appends a source line; returns it.
ZelLine* AppendLine(ZelMacro* m, const char* text, int kind);
// Frees the macro with its lines, texts and compiled form (it must be unlinked).
void FreeMacro(ZelMacro* m);
// Macros freed so far (all contexts): unchanged means every macro seen earlier still exists.
// FreeMacro is its only writer.
extern unsigned long long g_macrosFreed;
inline unsigned long long MacrosFreed() { return g_macrosFreed; }
// Releases the compiled form, which points into the lines; the next run compiles again.
void DropCompiled(ZelMacro* m);

// The context's macro state: the macro being built line by line, and the watch and ignore lists.
// Frees the macro lists and those text lists when the context is deleted or initialised again; a
// module that puts macros into a context makes sure the part exists (MacroLists::Of).
struct MacroLists : ContextPart {
    static MacroLists& Of(GlVar ctx);
    void OnInitial() override;
    ~MacroLists() override;
    ZelMacro* building = nullptr;  // MacAddStat: the macro whose closing line has not come yet
};

// Removes m from the context's macro lists and frees it; false when m is in none of them or is
// running (a callback of the run cannot pull its lines away).
bool UnloadMacro(GlVar ctx, ZelMacro* m);
// True when m is a macro of the context's lists.
bool HoldsMacro(GlVar ctx, const ZelMacro* m);
// The macro of the context whose lines hold line, or null.
ZelMacro* OwnerOf(GlVar ctx, const ZelLine* line);

// Mode flag of macros created next (ZM_POST or ZM_EMU, from the context's SetMacType).
unsigned NewMacroMode(GlVar ctx);

// place 1: a new macro headed by text, appended in the mode of new macros; 0: a body line of the
// macro being built; 2: its closing line, which ends it. Null when no macro is being built or place
// is none of these.
ZelLine* AddStatement(GlVar ctx, const char* text, int kind, int place);
// Head plus "RETURN", appended in the mode of new macros; it becomes the work macro.
ZelMacro* NewWorkMacro(GlVar ctx, const char* head);
// A new line after line.
ZelLine* InsertLineAfter(ZelLine* line, const char* text);
// Deletes a body line of one of the context's macros; false for a line of none of them, for the
// head and closing lines, which the macro cannot lose, and for a macro that is running.
bool DeleteLine(GlVar ctx, ZelLine* line);

// Stable order: model macros first, then post before emulator macros, major word (bytes), more
// fixed head items first.
void SortMacros(GlVar ctx);

// Walks from first: the first macro of the mode whose head text equals text (n > 0: the first n
// characters, ASCII case ignored).
ZelMacro* FindByHead(ZelMacro* first, const char* text, int n, bool emulator);
// The macro of the mode answering stmt: the one with the most fixed head items, the first in list
// order on a tie. Only macros carrying every flag of require are considered.
ZelMacro* MatchMacro(GlVar ctx, const ZelStatement* stmt, bool emulator, unsigned require = 0);
// The function macro of the mode whose major word is name (ASCII case ignored).
ZelMacro* FindFunction(GlVar ctx, const char* name, bool emulator);

// True for the text of a macro's closing line; for a text that is no line of the context, true
// when its statement word is RETURN.
bool IsClosingText(GlVar ctx, const char* text);
// True when the statement word of text is RETURN.
bool IsReturnText(const char* text);
// Complete (closing line present), named, of the mode, not a model macro.
bool IsUsable(const ZelMacro* m, bool emulator);

// Text lists of the context's debugger: watch expressions per mode, undefined macros not asked about.
enum class MacroTextList { WatchPost, WatchTape, Ignore };
void SetMacroList(GlVar ctx, MacroTextList which, ZelStrNode* any);
ZelStrNode* GetMacroList(GlVar ctx, MacroTextList which);

} // namespace zel::project
