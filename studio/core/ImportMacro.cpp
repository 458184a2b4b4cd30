/*
 * Moves macros and user dialogs read from another file into a project, working on the engine's
 * doubly linked lists. For macros, the entries listed by ImportEntries are picked by the caller,
 * and CommitMacroImport turns the picks into marks before it calls the engine's import. Dialogs
 * take another path: TakeUserDialogs unlinks the records themselves and hangs them on the
 * project's own list, so ownership moves with the pointer.
 */
#include "core/ImportMacro.h"

#include "core/Services.h"
#include "core/StudioStrings.h"

#include "zelrec.h"

#include <cstring>

namespace quintar {

namespace {

constexpr UINT IDS_MACRO_ALREADY_USED = 33257;

// Rewinds to the head first, so a node from the middle gives the whole text too. A null text
// counts as an empty line: "a", null, "b" become "a\r\n\r\nb", with no break after the last line.
CString JoinLines(ZelStrNode* node) {
    if (!node) return {};
    while (node->prev) node = node->prev;
    CString text;
    for (ZelStrNode* n = node; n; n = n->next) {
        if (n != node) text += "\r\n";
        text += n->text ? n->text : "";
    }
    return text;
}

CString LoadEngineStringText(UINT id, const char* fallback) {
    char* text = LoadEngineString(id);
    CString out = text && *text ? CString(text) : CString(fallback);
    // The engine's string is released here even when it is empty, so the copy has to be made
    // first.
    if (text) ZelAPI_POST_Free(reinterpret_cast<void**>(&text));
    return out;
}

} // namespace

std::vector<ZelImpEntry*> ImportEntries(GlVar context) {
    std::vector<ZelImpEntry*> entries;
    ZelImpEntry* e = context ? ZelAPI_POST_GetImpMac(context) : nullptr;
    while (e && e->prev) e = e->prev;
    for (; e; e = e->next) entries.push_back(e);
    return entries;
}

// The match is case-sensitive and includes the slash: "INIT/abc" matches, "INIT" and "init/abc" do
// not. A null name matches nothing.
bool UnloadsBeforeImport(const char* name) {
    for (const char* prefix : {"INIT/", "FINAL/", "INIT_CFG/", "FINI_CFG/", "TBLKINIT/", "TBLKFINI/"})
        if (name && std::strncmp(name, prefix, std::strlen(prefix)) == 0) return true;
    return false;
}

ZelMacro* ProjectMacroNamed(GlVar context, const char* name, int emulatorMode) {
    const unsigned modeBit = emulatorMode ? ZM_EMU : ZM_POST;
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(context); m; m = m->next) {
        if (!(m->flags & modeBit) || !m->first || !m->first->text) continue;
        if (name && std::strcmp(m->first->text, name) == 0) return m;
    }
    return nullptr;
}

bool CommitMacroImport(GlVar context, const char* file, const std::vector<ZelImpEntry*>& chosen, bool verify,
                       int emulatorMode, const std::function<bool(const CString& question)>& ask) {
    bool taken = false;
    for (ZelImpEntry* entry : chosen) {
        if (!entry) continue;
        // The mark starts at 1 and goes back to 0 on a No. A missing `ask` counts as No, so an
        // existing macro is not replaced without an answer.
        entry->mark = 1;
        if (verify) {
            if (ZelMacro* same = ProjectMacroNamed(context, entry->name, emulatorMode)) {
                const CString question = CString(entry->name) + "\n" + LoadStudioString(IDS_MACRO_ALREADY_USED);
                if (!ask || !ask(question))
                    entry->mark = 0;
                else if (UnloadsBeforeImport(entry->name))
                    ZelAPI_POST_MacUnld(context, same);
            }
        }
        if (entry->mark == 1) taken = true;
    }
    ZelAPI_POST_Import(context, file, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0);
    ZelAPI_POST_Import(context, file, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0);
    // The entries are gone after this call, so the pointers in `chosen` must not be used once the
    // function has returned.
    ZelAPI_POST_DispImpMac(context);
    return taken;
}

void ViewImportMacro(GlVar context, const char* file, ZelImpEntry* entry, CString& text, CString& description) {
    text.Empty();
    description.Empty();
    if (!entry) return;
    entry->mark = 1;
    ZelAPI_POST_Import(context, file, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0);
    ZelAPI_POST_Import(context, file, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0);
    // Clears the mark again, so that looking at a macro does not leave it picked for a later
    // commit.
    entry->mark = 0;
    text = JoinLines(ZelAPI_POST_GetViewImpMac(context));
    description = JoinLines(ZelAPI_POST_GetViewImpDes(context));
    ZelAPI_POST_DispViewImpMac(context);
}

std::vector<ZelUserDialog*> ImportableUserDialogs(GlVar context, int emulatorMode) {
    std::vector<ZelUserDialog*> shown;
    ZelUserDialog* d = context ? ZelAPI_POST_GetfDlgSt(context) : nullptr;
    while (d && d->prev) d = d->prev;
    for (; d; d = d->next) {
        // Mode 0 is left out under the emulator and mode 1 under the post-processor; a record with
        // another mode value shows in both.
        if ((d->mode == 0 && emulatorMode) || (d->mode == 1 && !emulatorMode)) continue;
        shown.push_back(d);
    }
    return shown;
}

namespace {

// Does not know the list heads, so a caller whose head is `d` must move it on first. Both links
// are cleared, so `next` has to be read before the call.
void Unlink(ZelUserDialog* d) {
    if (d->prev) d->prev->next = d->next;
    if (d->next) d->next->prev = d->prev;
    d->next = d->prev = nullptr;
}

} // namespace

ZelUserDialog* TakeUserDialogs(GlVar context, ZelUserDialog* own, const std::vector<ZelUserDialog*>& chosen,
                               bool verify, const std::function<bool(const CString& question)>& ask, int& taken) {
    taken = 0;
    while (own && own->prev) own = own->prev;
    for (ZelUserDialog* record : chosen) {
        if (!record) continue;
        bool take = true;
        if (verify) {
            // Runs through the whole list, including dialogs taken earlier in this call, so two
            // chosen ones of the same name also raise the question. One No is enough to leave the
            // record out.
            for (ZelUserDialog* e = own; e;) {
                ZelUserDialog* next = e->next;
                if (e->name && record->name && std::strcmp(e->name, record->name) == 0) {
                    const CString question = LoadEngineStringText(33999, "User dialog") + " (" + record->name + ") " +
                                             LoadStudioString(IDS_OVERWRITE);
                    if (!ask || !ask(question)) {
                        take = false;
                    } else {
                        if (e == own) own = next;
                        Unlink(e);
                        ZelAPI_POST_DelAllNode(e);
                    }
                }
                e = next;
            }
        }
        if (!take) continue;
        ++taken;
        ZelUserDialog* engineFirst = ZelAPI_POST_GetfDlgSt(context);
        while (engineFirst && engineFirst->prev) engineFirst = engineFirst->prev;
        // The engine's head moves on before Unlink clears record->next; if the record was the sole
        // one, the engine's list becomes empty.
        if (record == engineFirst) ZelAPI_POST_SetfDlgSt(context, record->next);
        Unlink(record);
        if (!own) {
            own = record;
        } else {
            ZelUserDialog* last = own;
            while (last->next) last = last->next;
            last->next = record;
            record->prev = last;
        }
    }
    return own;
}

} // namespace quintar
