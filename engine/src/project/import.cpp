/*
 * Reads a project file into a scratch context and moves the requested parts from it into the
 * caller's project. Macros go in two stages: ListEntries copies them into import entries, and
 * Commit moves the macros of marked entries into the macro list. Controller lists are swapped and
 * dialogs are detached and appended, so what was taken no longer hangs on the scratch project when
 * Import deletes it. After a controller swap RelinkStore brings the cross pointers between the
 * lists back in line.
 */
#include "project/import.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "base/heap.h"
#include "base/lists.h"
#include "core/context.h"
#include "core/messages.h"
#include "machine/machine.h"
#include "project/controller.h"
#include "project/macros.h"
#include "project/msp.h"
#include "project/store.h"

namespace zel::project {

namespace {

struct ScratchDeleter {
    // Runs on each way out of Import once the file is read, exceptions included. By then the
    // scratch project may hold the caller's old controller lists, left there by the swap.
    void operator()(ZelContext* c) const { DeleteContext(c); }
};
using Scratch = std::unique_ptr<ZelContext, ScratchDeleter>;

ZelMacro* CopyMacro(const ZelMacro* m) {
    ZelMacro* n = NewMacro(m->first->text);
    try {
        // NewMacro is given the first line's text, so copying goes on from the second. m->first
        // must not be null, which ListEntries checks.
        for (ZelLine* l = m->first->next; l; l = l->next) {
            ZelLine* copy = AppendLine(n, l->text, l->kind);
            if (l == m->last) n->last = copy;
        }
        if (m->includeName) n->includeName = TextDup(m->includeName);
        for (ZelStrNode* s = ZelListHead(m->syntaxText); s; s = s->next) {
            ZelStrNode* added = StrListAppend(n->syntaxText, s->text);
            if (!n->syntaxText) n->syntaxText = ZelListHead(added);
        }
    } catch (...) {
        FreeMacro(n);
        throw;
    }
    n->flags = m->flags;
    n->mode = m->mode;
    return n;
}

ZelImpEntry* Marked(ZelProject* p) {
    for (ZelImpEntry* e = ZelListHead(p->imports); e; e = e->next)
        if (e->mark) return e;
    return nullptr;
}

void ListEntries(GlVar ctx, ZelProject* from) {
    ZelImpEntry* head = nullptr;
    try {
        for (ZelMacro* m = ZelListHead(from->macros); m; m = m->next) {
            if (!m->first || (m->flags & ZM_MODEL)) continue;
            ZelImpEntry* e = NewRecord<ZelImpEntry>();
            if (head) ZelListAppend(head, e);
            else head = e;
            e->name = TextDup(m->first->text);
            e->macro = CopyMacro(m);
        }
    } catch (...) {
        for (ZelImpEntry* e = head; e;) {
            ZelImpEntry* next = e->next;
            FreeImpEntry(e);
            e = next;
        }
        throw;
    }
    // The old entries go after the new list is complete, so a failed copy leaves them in place.
    FreeImportEntries(ctx);
    ctx->prj->imports = head;
}

void FillViews(GlVar ctx, ZelProject* from) {
    ZelProject* p = ctx->prj;
    // With no marked entry both views end up empty; with several, the first one is shown.
    ZelImpEntry* e = Marked(p);
    ZelStrNode* mac = nullptr;
    ZelStrNode* des = nullptr;
    try {
        if (e && e->macro)
            for (ZelLine* l = e->macro->first; l; l = l->next) mac = StrListAppend(mac, l->text);
        ZelDescription* d = from->descr;
        if (e && d)
            for (ZelMacDesc* md = ZelListHead(d->macros); md; md = md->next)
                if (md->name && std::strcmp(md->name, e->name) == 0) {
                    for (ZelStrNode* s = ZelListHead(md->text); s; s = s->next) des = StrListAppend(des, s->text);
                    break;
                }
    } catch (...) {
        StrListFree(mac);
        StrListFree(des);
        throw;
    }
    FreeImportViews(ctx);
    p->viewMac = ZelListTail(mac);
    p->viewDes = ZelListTail(des);
}

// Start-up and closing macros may repeat: the studio unloads the one an import replaces.
bool Repeatable(const char* head) {
    // The slash is part of each prefix, so INIT/ does not cover heads that start with INIT_CFG/.
    for (const char* p : {"INIT/", "FINAL/", "INIT_CFG/", "FINI_CFG/", "TBLKINIT/", "TBLKFINI/"})
        if (std::strncmp(head, p, std::strlen(p)) == 0) return true;
    return false;
}

// Marked entries join the project; a macro of the same head and mode gives way.
void Commit(GlVar ctx) {
    ZelProject* p = ctx->prj;
    MacroLists::Of(ctx);
    for (ZelImpEntry* e = ZelListHead(p->imports); e; e = e->next) {
        if (!e->mark || !e->macro) continue;
        ZelMacro* m = e->macro;
        unsigned mode = m->flags & (ZM_POST | ZM_EMU);
        // A macro of the same head but with other ZM_POST or ZM_EMU bits stays. Of two marked
        // entries with the same non-repeatable head and mode, the later replaces the earlier,
        // which is in the project's list by then.
        for (ZelMacro* old = Repeatable(m->first->text) ? nullptr : ZelListHead(p->macros); old; old = old->next)
            if (old->first && std::strcmp(old->first->text, m->first->text) == 0 &&
                (old->flags & (ZM_POST | ZM_EMU)) == mode) {
                UnloadMacro(ctx, old);
                break;
            }
        // The project holds the macro from here on; clearing the pointer detaches it from the
        // entry and makes a second commit skip that entry.
        e->macro = nullptr;
        if (p->macros) ZelListAppend(p->macros, m);
        else p->macros = m;
        p->modified = 1;
    }
}

template <class T>
void SwapList(T*& a, T*& b) {
    // The lists are exchanged by their first nodes, wherever in the list the two fields pointed
    // before.
    a = ZelListHead(a);
    b = ZelListHead(b);
    std::swap(a, b);
}

void TakeController(GlVar ctx, ZelProject* from) {
    ZelProject* p = ctx->prj;
    SwapList(p->registers, from->registers);
    SwapList(p->functions, from->functions);
    SwapList(p->groups, from->groups);
    SwapList(p->tables, from->tables);
    std::swap(p->tape, from->tape);
    SwapList(p->grammar, from->grammar);
    SwapList(p->varDefs, from->varDefs);
    std::swap(p->freeVars, from->freeVars);
    SwapList(p->ceErrors, from->ceErrors);
    p->modified = 1;
}

void TakeDialogs(GlVar ctx, ZelProject* from) {
    ZelProject* p = ctx->prj;
    ZelUserDialog* list = ZelListHead(from->dialogs);
    // Detached so that deleting the scratch context does not reach dialogs the project now holds.
    from->dialogs = nullptr;
    if (from->curDialog) from->curDialog = nullptr;
    if (!list) return;
    ZelUserDialog* tail = ZelListTail(ZelListHead(p->dialogs));
    if (tail) {
        tail->next = list;
        list->prev = tail;
    } else {
        p->dialogs = list;
    }
}

}  // namespace

bool Import(GlVar ctx, const char* file, const ImportParts& parts) {
    StoreState::Of(ctx);
    // A file that gives no scratch context ends the import before any part is taken over.
    Scratch scratch(ReadScratch(file));
    if (!scratch) return false;
    ZelProject* from = scratch->prj;
    if (parts.machine) machine::SwapMachines(ctx, scratch.get());
    if (parts.macros) ListEntries(ctx, from);
    if (parts.view) FillViews(ctx, from);
    // Commit works on the entries in the project, which hold their own macro copies and so may
    // stem from an earlier call.
    if (parts.commit) Commit(ctx);
    if (parts.controller) {
        TakeController(ctx, from);
        RelinkStore(ctx);
    }
    if (parts.dialogs) TakeDialogs(ctx, from);
    return true;
}

void FreeImportEntries(GlVar ctx) {
    ZelProject* p = ctx->prj;
    for (ZelImpEntry* e = ZelListHead(p->imports); e;) {
        ZelImpEntry* next = e->next;
        FreeImpEntry(e);
        e = next;
    }
    p->imports = nullptr;
}

void FreeImportViews(GlVar ctx) {
    ZelProject* p = ctx->prj;
    StrListFree(p->viewMac);
    StrListFree(p->viewDes);
    p->viewMac = p->viewDes = nullptr;
}

// Group, member and table pointers are looked up by address in the project's lists and followed
// after they are found, so one that leads elsewhere is dropped unread. The member arrays are
// emptied first; otherwise a second run would enter each function twice.
void RelinkStore(GlVar ctx) {
    StoreState::Of(ctx);
    ZelProject* p = ctx->prj;
    // Members hold exactly the functions that name them.
    for (ZelModeGroup* g = ZelListHead(p->groups); g; g = g->next)
        for (ZelMember* m = g->first; m; m = m->next) {
            std::free(m->funcs);
            m->funcs = nullptr;
            m->nfuncs = 0;
        }
    for (ZelFunction* f = ZelListHead(p->functions); f; f = f->next) {
        ZelModeGroup* g = ZelListHead(p->groups);
        while (g && g != f->group) g = g->next;
        ZelMember* m = g ? g->first : nullptr;
        while (m && m != f->member) m = m->next;
        if (!g || !m) {
            f->group = nullptr;
            f->member = f->member2 = nullptr;
            continue;
        }
        // For a member's first function funcs is null and realloc allocates afresh. The result
        // goes into the member after the check, so a failure leaves the old array in place.
        auto* funcs = static_cast<ZelFunction**>(std::realloc(m->funcs, sizeof(ZelFunction*) * (m->nfuncs + 1)));
        if (!funcs) throw std::bad_alloc();
        m->funcs = funcs;
        m->funcs[m->nfuncs++] = f;
        // The second member is searched in the same group and becomes null when it is not there.
        ZelMember* m2 = g->first;
        while (m2 && m2 != f->member2) m2 = m2->next;
        f->member2 = m2;
    }
    // Table links only to tables of the project.
    for (ZelRegister* r = ZelListHead(p->registers); r; r = r->next) {
        if (!r->table) continue;
        ZelCtlTable* t = ZelListHead(p->tables);
        while (t && t != r->table->table) t = t->next;
        if (!t) {
            // What is freed is the register's own link record, not the table it names.
            std::free(r->table);
            r->table = nullptr;
        }
    }
    RelinkFunctions(ctx);
}

}  // namespace zel::project
