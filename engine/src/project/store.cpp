#include "project/store.h"

#include <cstdlib>
#include <utility>

#include "base/heap.h"
#include "base/lists.h"
#include "project/macros.h"

namespace zel::project {

namespace {

template <class T, class F>
void FreeChain(T*& head, F free) {
    for (T* r = head; r;) {
        T* next = r->next;
        free(r);
        r = next;
    }
    head = nullptr;
}

// Lists whose holder may point at any node.
template <class T, class F>
void FreeAnyNode(T*& any, F free) {
    T* first = ZelListHead(any);
    any = nullptr;
    FreeChain(first, free);
}

void FreeTexts(char** texts, int n) {
    if (!texts) return;
    for (int k = 0; k < n; ++k) HeapFree(texts[k]);
    HeapFree(texts);
}

}  // namespace

namespace {

// The frees of records that may be arena blocks, counted off a batch (see HeapFreeBatch).
void FreeValueIn(ZelValue*& v, HeapFreeBatch& b) {
    if (!v) return;
    if (v->kind == ZV_TEXT) b.Free(v->u.s);
    b.Free(v);
    v = nullptr;
}

void FreeFormatsIn(ZelFormat* first, HeapFreeBatch& b) {
    FreeChain(first, [&b](ZelFormat* f) {
        for (char* t : {f->unitOut, f->unitIn, f->zero, f->formula}) b.Free(t);
        b.Free(f);
    });
}

unsigned long long g_registersFreed = 0;

void FreeRegisterIn(ZelRegister* r, HeapFreeBatch& b) {
    if (!r) return;
    ++g_registersFreed;
    NamesChanged();
    for (char* t : {r->name, r->before, r->after, r->lastOut, r->gramMacro}) b.Free(t);
    b.Free(r->table);
    FreeValueIn(r->incrName, b);
    FreeValueIn(r->value, b);
    FreeFormatsIn(r->format, b);
    b.Free(r);
}

}  // namespace

void FreeValue(ZelValue*& v) {
    HeapFreeBatch b;
    FreeValueIn(v, b);
}

void FreeFormats(ZelFormat* first) {
    HeapFreeBatch b;
    FreeFormatsIn(first, b);
}

unsigned long long RegistersFreed() { return g_registersFreed; }

void FreeRegister(ZelRegister* r) {
    HeapFreeBatch b;
    FreeRegisterIn(r, b);
}

void FreeUseList(ZelUseEntry* first) {
    FreeChain(first, [](ZelUseEntry* u) {
        HeapFree(u->name);
        HeapFree(u);
    });
}

void FreeFormal(ZelFormal* f) {
    if (!f) return;
    HeapFree(f->text);
    HeapFree(f->kinds);
    StrListFree(f->exprs);
    FreeTexts(f->fixed, f->nparams);
    HeapFree(f);
}

void FreeAptList(ZelFuncApt* first) {
    FreeChain(first, [](ZelFuncApt* a) {
        FreeFormal(a->stmt);
        HeapFree(a->condition);
        HeapFree(a);
    });
}

namespace {

void FreeFunctionIn(ZelFunction* f, HeapFreeBatch& b) {
    if (!f) return;
    for (char* t : {f->name, f->component, f->gramMacro, f->gramVariable, f->gramValue}) b.Free(t);
    FreeUseList(f->use);
    FreeUseList(f->use1);
    FreeValueIn(f->value, b);
    StrListFree(f->activates);
    FreeAptList(f->apt);
    b.Free(f);
}

void FreeMemberIn(ZelMember* m, HeapFreeBatch& b) {
    if (!m) return;
    NamesChanged();
    b.Free(m->name);
    b.Free(m->component);
    b.Free(m->funcs);
    b.Free(m);
}

unsigned long long g_groupsFreed = 0;

void FreeGroupIn(ZelModeGroup* g, HeapFreeBatch& b) {
    if (!g) return;
    ++g_groupsFreed;
    NamesChanged();
    b.Free(g->name);
    FreeChain(g->first, [&b](ZelMember* m) { FreeMemberIn(m, b); });
    b.Free(g);
}

}  // namespace

void FreeFunction(ZelFunction* f) {
    HeapFreeBatch b;
    FreeFunctionIn(f, b);
}

void FreeMember(ZelMember* m) {
    HeapFreeBatch b;
    FreeMemberIn(m, b);
}

unsigned long long GroupsFreed() { return g_groupsFreed; }

void FreeGroup(ZelModeGroup* g) {
    HeapFreeBatch b;
    FreeGroupIn(g, b);
}

void FreeTableEntries(ZelCtlTable* t) {
    // Loaded entries and their values are blocks of two arenas: a batch for each sees them in runs.
    HeapFreeBatch values, entries;
    FreeChain(t->first, [&values, &entries](ZelCtlTableEntry* e) {
        values.Free(e->values);
        entries.Free(e);
    });
    t->last = nullptr;
}

void FreeTable(ZelCtlTable* t) {
    if (!t) return;
    FreeTableEntries(t);
    HeapFree(t->name);
    HeapFree(t);
}

void FreeTape(ZelTape* t) {
    if (!t) return;
    for (char* s : {t->blockStart, t->blockEnd, t->endOfBlock, t->startOfFile, t->endOfFile,
                    t->continuation, t->text1, t->text2})
        HeapFree(s);
    HeapFree(t);
}

void FreeGramSym(ZelGramSym* s) {
    if (!s) return;
    for (char* t : {s->sysSymbol, s->sysSyntax, s->ctlSymbol, s->ctlSyntax, s->macro}) HeapFree(t);
    HeapFree(s);
}

void FreeVarDims(ZelVarDim* dims, int n) {
    if (!dims) return;
    for (int k = 0; k < n; ++k) FreeTexts(dims[k].items, dims[k].nitems);
    HeapFree(dims);
}

void FreeVarDef(ZelVarDef* d) {
    if (!d) return;
    HeapFree(d->name);
    HeapFree(d->macro);
    FreeVarDims(d->dims, d->ndims);
    FreeValue(d->initial);
    HeapFree(d);
}

void FreeFreeVar(ZelFreeVar* v) {
    if (!v) return;
    for (char* t : {v->startChars, v->endChars, v->allowed, v->mustStart, v->mustEnd, v->checkMacro,
                    v->activeMacro})
        HeapFree(t);
    HeapFree(v);
}

void FreeCeError(ZelCeError* e) {
    if (!e) return;
    for (char* t : {e->name, e->driven, e->condition, e->message, e->macro}) HeapFree(t);
    HeapFree(e);
}

void FreeDialog(ZelUserDialog* d) {
    if (!d) return;
    HeapFree(d->name);
    HeapFree(d->title);
    FreeChain(d->first, [](ZelDlgEntity* e) {
        for (char* t : {e->label, e->macro, e->variable, e->value}) HeapFree(t);
        HeapFree(e);
    });
    HeapFree(d);
}

void FreeDialogList(ZelUserDialog* any) { FreeAnyNode(any, FreeDialog); }

void FreeMacDesc(ZelMacDesc* d) {
    if (!d) return;
    HeapFree(d->name);
    StrListFree(d->text);
    HeapFree(d);
}

void FreeHistory(ZelHistory* h) {
    if (!h) return;
    StrListFree(h->text);
    HeapFree(h);
}

void FreeDescription(ZelDescription* d) {
    if (!d) return;
    FreeAnyNode(d->macros, FreeMacDesc);
    FreeAnyNode(d->history, FreeHistory);
    StrListFree(d->isoCode);
    StrListFree(d->user);
    HeapFree(d);
}

void FreeCeTool(ZelCeTool* t) {
    if (!t) return;
    HeapFree(t->name);
    HeapFree(t);
}

void FreeCeOrigin(ZelCeOrigin* o) {
    if (!o) return;
    HeapFree(o->name);
    FreeTexts(o->axes, o->count);
    HeapFree(o->values);
    HeapFree(o);
}

void FreeListBlock(ZelListBlock* b) {
    if (!b) return;
    HeapFree(b->title);
    HeapFree(b->variable);
    HeapFree(b);
}

void FreeReportTable(ZelRptTable* t) {
    if (!t) return;
    HeapFree(t->name);
    FreeChain(t->first, [](ZelRptColumn* c) {
        StrListFree(c->title);
        HeapFree(c->variable);
        HeapFree(c);
    });
    for (ZelStrNode* l : {t->header, t->footer, t->pageHeader, t->pageFooter, t->rows}) StrListFree(l);
    HeapFree(t);
}

void FreeMessage(ZelMessage* m) {
    if (!m) return;
    HeapFree(m->text);
    HeapFree(m);
}

void FreeImpEntry(ZelImpEntry* e) {
    if (!e) return;
    HeapFree(e->name);
    FreeMacro(e->macro);
    HeapFree(e);
}

void FreeStoreRecords(ZelProject* p) {
    {
        HeapFreeBatch b;  // loaded records are arena blocks
        FreeAnyNode(p->registers, [&b](ZelRegister* r) { FreeRegisterIn(r, b); });
        FreeAnyNode(p->functions, [&b](ZelFunction* f) { FreeFunctionIn(f, b); });
        FreeAnyNode(p->groups, [&b](ZelModeGroup* g) { FreeGroupIn(g, b); });
    }
    FreeAnyNode(p->tables, FreeTable);
    FreeTape(p->tape);
    p->tape = nullptr;
    FreeAnyNode(p->grammar, FreeGramSym);
    FreeAnyNode(p->varDefs, FreeVarDef);
    FreeChain(p->freeVars, FreeFreeVar);
    FreeAnyNode(p->ceErrors, FreeCeError);
    FreeAnyNode(p->dialogs, FreeDialog);
    p->curDialog = nullptr;
    FreeChain(p->aptWords, [](ZelAptWord* w) {
        HeapFree(w->name);
        HeapFree(w->repl);
        HeapFree(w);
    });
    FreeAnyNode(p->aptConvs, [](ZelAptConv* c) {
        FreeFormal(c->in);
        FreeFormal(c->out);
        HeapFree(c);
    });
    FreeAnyNode(p->messages, FreeMessage);
    FreeAnyNode(p->listBlocks, FreeListBlock);
    for (ZelStrNode** l : {&p->ptHead, &p->ptFoot, &p->ptpHead, &p->ptpFoot, &p->userSettings,
                           &p->viewMac, &p->viewDes}) {
        StrListFree(*l);
        *l = nullptr;
    }
    FreeAnyNode(p->reports.first, FreeReportTable);
    p->reports.lineCursor = 0;
    FreeDescription(p->descr);
    p->descr = nullptr;
    FreeChain(p->ceTools, FreeCeTool);
    FreeAnyNode(p->ceOrigins, FreeCeOrigin);
    FreeAnyNode(p->imports, FreeImpEntry);
    if (p->msp) {
        HeapFree(p->msp->file);
        HeapFree(p->msp->replacement);
        HeapFree(p->msp);
        p->msp = nullptr;
    }
    p->prCols = p->prPage = 0;
}

void FreeStoreMacros(ZelProject* p) {
    for (ZelMacro** head : {&p->macros, &p->functionMacros}) FreeAnyNode(*head, FreeMacro);
}

StoreState& StoreState::Of(GlVar ctx) { return Part<StoreState>(ctx); }

void StoreState::OnInitial() {
    if (ctx && ctx->prj) FreeStoreRecords(ctx->prj);
    kind.clear();
    foreignKeys.clear();
    foreignSections.clear();
}

StoreState::~StoreState() { OnInitial(); }

void ReplaceStore(GlVar ctx, ZelProject& fresh) {
    StoreState::Of(ctx);
    MacroLists::Of(ctx).building = nullptr;
    ZelProject* p = ctx->prj;
    if (ctx->run) {
        ctx->run->curMacro = nullptr;
        ctx->run->curLine = nullptr;
    }
    // Scratch pointers and the debugger's lists stay with the context; the pointers die with the
    // records they point at.
    p->work = p->tmp = nullptr;
    p->curStmt = nullptr;
    p->curDialog = nullptr;
    fresh.work = fresh.tmp = nullptr;
    fresh.curStmt = nullptr;
    fresh.curDialog = nullptr;
    std::swap(fresh.watchPost, p->watchPost);
    std::swap(fresh.watchTape, p->watchTape);
    std::swap(fresh.ignoreMacros, p->ignoreMacros);
    std::swap(fresh.dialogTest, p->dialogTest);
    std::swap(*p, fresh);
    p->modified = 0;
    NamesChanged();
    FreeStoreRecords(&fresh);
    FreeStoreMacros(&fresh);
}

ZelDescription* Description(GlVar ctx) {
    StoreState::Of(ctx);
    if (!ctx->prj->descr) ctx->prj->descr = NewRecord<ZelDescription>();
    return ctx->prj->descr;
}

ZelTape* Tape(GlVar ctx) {
    StoreState::Of(ctx);
    if (!ctx->prj->tape) ctx->prj->tape = NewRecord<ZelTape>();
    return ctx->prj->tape;
}

}  // namespace zel::project
