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
    for (int k = 0; k < n; ++k) std::free(texts[k]);
    std::free(texts);
}

}  // namespace

void FreeValue(ZelValue*& v) {
    if (!v) return;
    if (v->kind == ZV_TEXT) std::free(v->u.s);
    std::free(v);
    v = nullptr;
}

void FreeFormats(ZelFormat* first) {
    FreeChain(first, [](ZelFormat* f) {
        std::free(f->unitOut);
        std::free(f->unitIn);
        std::free(f->zero);
        std::free(f->formula);
        std::free(f);
    });
}

namespace {
unsigned long long g_registersFreed = 0;
}

unsigned long long RegistersFreed() { return g_registersFreed; }

void FreeRegister(ZelRegister* r) {
    if (!r) return;
    ++g_registersFreed;
    for (char* t : {r->name, r->before, r->after, r->lastOut, r->gramMacro}) std::free(t);
    std::free(r->table);
    FreeValue(r->incrName);
    FreeValue(r->value);
    FreeFormats(r->format);
    std::free(r);
}

void FreeUseList(ZelUseEntry* first) {
    FreeChain(first, [](ZelUseEntry* u) {
        std::free(u->name);
        std::free(u);
    });
}

void FreeFormal(ZelFormal* f) {
    if (!f) return;
    std::free(f->text);
    std::free(f->kinds);
    StrListFree(f->exprs);
    FreeTexts(f->fixed, f->nparams);
    std::free(f);
}

void FreeAptList(ZelFuncApt* first) {
    FreeChain(first, [](ZelFuncApt* a) {
        FreeFormal(a->stmt);
        std::free(a->condition);
        std::free(a);
    });
}

void FreeFunction(ZelFunction* f) {
    if (!f) return;
    for (char* t : {f->name, f->component, f->gramMacro, f->gramVariable, f->gramValue}) std::free(t);
    FreeUseList(f->use);
    FreeUseList(f->use1);
    FreeValue(f->value);
    StrListFree(f->activates);
    FreeAptList(f->apt);
    std::free(f);
}

void FreeMember(ZelMember* m) {
    if (!m) return;
    std::free(m->name);
    std::free(m->component);
    std::free(m->funcs);
    std::free(m);
}

namespace {
unsigned long long g_groupsFreed = 0;
}

unsigned long long GroupsFreed() { return g_groupsFreed; }

void FreeGroup(ZelModeGroup* g) {
    if (!g) return;
    ++g_groupsFreed;
    std::free(g->name);
    FreeChain(g->first, FreeMember);
    std::free(g);
}

void FreeTableEntries(ZelCtlTable* t) {
    HeapFreeBatch batch;  // loaded entries are arena blocks
    FreeChain(t->first, [&batch](ZelCtlTableEntry* e) {
        batch.Free(e->values);
        batch.Free(e);
    });
    t->last = nullptr;
}

void FreeTable(ZelCtlTable* t) {
    if (!t) return;
    FreeTableEntries(t);
    std::free(t->name);
    std::free(t);
}

void FreeTape(ZelTape* t) {
    if (!t) return;
    for (char* s : {t->blockStart, t->blockEnd, t->endOfBlock, t->startOfFile, t->endOfFile,
                    t->continuation, t->text1, t->text2})
        std::free(s);
    std::free(t);
}

void FreeGramSym(ZelGramSym* s) {
    if (!s) return;
    for (char* t : {s->sysSymbol, s->sysSyntax, s->ctlSymbol, s->ctlSyntax, s->macro}) std::free(t);
    std::free(s);
}

void FreeVarDims(ZelVarDim* dims, int n) {
    if (!dims) return;
    for (int k = 0; k < n; ++k) FreeTexts(dims[k].items, dims[k].nitems);
    std::free(dims);
}

void FreeVarDef(ZelVarDef* d) {
    if (!d) return;
    std::free(d->name);
    std::free(d->macro);
    FreeVarDims(d->dims, d->ndims);
    FreeValue(d->initial);
    std::free(d);
}

void FreeFreeVar(ZelFreeVar* v) {
    if (!v) return;
    for (char* t : {v->startChars, v->endChars, v->allowed, v->mustStart, v->mustEnd, v->checkMacro,
                    v->activeMacro})
        std::free(t);
    std::free(v);
}

void FreeCeError(ZelCeError* e) {
    if (!e) return;
    for (char* t : {e->name, e->driven, e->condition, e->message, e->macro}) std::free(t);
    std::free(e);
}

void FreeDialog(ZelUserDialog* d) {
    if (!d) return;
    std::free(d->name);
    std::free(d->title);
    FreeChain(d->first, [](ZelDlgEntity* e) {
        for (char* t : {e->label, e->macro, e->variable, e->value}) std::free(t);
        std::free(e);
    });
    std::free(d);
}

void FreeDialogList(ZelUserDialog* any) { FreeAnyNode(any, FreeDialog); }

void FreeMacDesc(ZelMacDesc* d) {
    if (!d) return;
    std::free(d->name);
    StrListFree(d->text);
    std::free(d);
}

void FreeHistory(ZelHistory* h) {
    if (!h) return;
    StrListFree(h->text);
    std::free(h);
}

void FreeDescription(ZelDescription* d) {
    if (!d) return;
    FreeAnyNode(d->macros, FreeMacDesc);
    FreeAnyNode(d->history, FreeHistory);
    StrListFree(d->isoCode);
    StrListFree(d->user);
    std::free(d);
}

void FreeCeTool(ZelCeTool* t) {
    if (!t) return;
    std::free(t->name);
    std::free(t);
}

void FreeCeOrigin(ZelCeOrigin* o) {
    if (!o) return;
    std::free(o->name);
    FreeTexts(o->axes, o->count);
    std::free(o->values);
    std::free(o);
}

void FreeListBlock(ZelListBlock* b) {
    if (!b) return;
    std::free(b->title);
    std::free(b->variable);
    std::free(b);
}

void FreeReportTable(ZelRptTable* t) {
    if (!t) return;
    std::free(t->name);
    FreeChain(t->first, [](ZelRptColumn* c) {
        StrListFree(c->title);
        std::free(c->variable);
        std::free(c);
    });
    for (ZelStrNode* l : {t->header, t->footer, t->pageHeader, t->pageFooter, t->rows}) StrListFree(l);
    std::free(t);
}

void FreeMessage(ZelMessage* m) {
    if (!m) return;
    std::free(m->text);
    std::free(m);
}

void FreeImpEntry(ZelImpEntry* e) {
    if (!e) return;
    std::free(e->name);
    FreeMacro(e->macro);
    std::free(e);
}

void FreeStoreRecords(ZelProject* p) {
    FreeAnyNode(p->registers, FreeRegister);
    FreeAnyNode(p->functions, FreeFunction);
    FreeAnyNode(p->groups, FreeGroup);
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
        std::free(w->name);
        std::free(w->repl);
        std::free(w);
    });
    FreeAnyNode(p->aptConvs, [](ZelAptConv* c) {
        FreeFormal(c->in);
        FreeFormal(c->out);
        std::free(c);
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
        std::free(p->msp->file);
        std::free(p->msp->replacement);
        std::free(p->msp);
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
