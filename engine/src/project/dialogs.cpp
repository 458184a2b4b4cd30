#include "project/dialogs.h"

#include "base/heap.h"
#include "base/lists.h"
#include "project/store.h"

namespace zel::project {

namespace {

char* TextOrNull(const char* s) { return s ? TextDup(s) : nullptr; }

}  // namespace

ZelUserDialog* AddDialog(GlVar ctx, const char* name) {
    StoreState::Of(ctx);
    ZelUserDialog* d = NewRecord<ZelUserDialog>();
    try {
        d->name = TextDup(name);
    } catch (...) {
        FreeDialog(d);
        throw;
    }
    ZelProject* p = ctx->prj;
    p->dialogs = ZelListHead(p->dialogs);
    if (p->dialogs) ZelListAppend(p->dialogs, d);
    else p->dialogs = d;
    p->modified = 1;
    return d;
}

ZelDlgEntity* AddEntity(ZelUserDialog* d, int id, int type, int row, int column, int size, const char* macro,
                        const char* variable, int varType, const char* value, const char* label) {
    ZelDlgEntity* e = NewRecord<ZelDlgEntity>();
    try {
        e->macro = TextOrNull(macro);
        e->variable = TextOrNull(variable);
        e->value = TextOrNull(value);
        e->label = TextOrNull(label);
    } catch (...) {
        for (char* t : {e->label, e->macro, e->variable, e->value}) std::free(t);
        std::free(e);
        throw;
    }
    e->id = id;
    e->type = type;
    e->row = row;
    e->column = column;
    e->size = size;
    e->varType = varType;
    ZelDlgEntity** link = &d->first;
    while (*link) link = &(*link)->next;
    *link = e;
    return e;
}

bool DeleteDialog(GlVar ctx, ZelUserDialog* d) {
    StoreState::Of(ctx);
    ZelProject* p = ctx->prj;
    ZelUserDialog* head = ZelListHead(p->dialogs);
    ZelUserDialog* r = head;
    while (r && r != d) r = r->next;
    if (!r) return false;
    p->dialogs = head;
    ZelListUnlink(p->dialogs, d);
    if (p->curDialog == d) p->curDialog = nullptr;
    FreeDialog(d);
    p->modified = 1;
    return true;
}

void FreeDialogs(ZelUserDialog* list) { FreeDialogList(list); }

void FreeContextDialogs(GlVar ctx) {
    StoreState::Of(ctx);
    ZelProject* p = ctx->prj;
    for (ZelUserDialog* d = ZelListHead(p->dialogs); d; d = d->next)
        if (p->curDialog == d) p->curDialog = nullptr;
    FreeDialogList(p->dialogs);
    p->dialogs = nullptr;
}

}  // namespace zel::project
