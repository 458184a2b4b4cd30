#include "project/controller.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "base/heap.h"
#include "base/lists.h"
#include "base/text.h"
#include "core/context.h"
#include "project/cldef.h"
#include "project/names.h"
#include "project/store.h"

namespace zel::project {

namespace {

ZelProject* Prj(GlVar ctx) {
    StoreState::Of(ctx);
    return ctx->prj;
}

void Touch(GlVar ctx) {
    ctx->prj->modified = 1;
    NamesChanged();
}

ZelFormat* DefaultFormat() {
    ZelFormat* f = NewRecord<ZelFormat>();
    try {
        f->unitOut = TextDup("INCH");
        f->unitIn = TextDup("UNIT");
    } catch (...) {
        FreeFormats(f);
        throw;
    }
    f->intDigits = 3;
    f->decDigits = 4;
    f->number = 3.4;
    f->decPoint = 'Y';
    f->lead = f->trail = f->sign = f->incr = f->limitMin = f->limitMax = 'N';
    f->minimum = -999.9999;
    f->maximum = 999.9999;
    f->decChar = '.';
    f->intDec = 'F';
    return f;
}

// Drops the entries naming reg (by record or by name) from a use list.
void DropFromUse(ZelUseEntry*& head, const ZelRegister* reg) {
    ZelUseEntry** link = &head;
    while (*link) {
        ZelUseEntry* u = *link;
        if (u->reg == reg || (u->name && SameName(u->name, reg->name))) {
            *link = u->next;
            u->next = nullptr;
            FreeUseList(u);
        } else {
            link = &u->next;
        }
    }
}

void ForgetRegisters(ZelProject* p) {
    for (ZelFunction* f = p->functions; f; f = f->next)
        for (ZelUseEntry* l : {f->use, f->use1})
            for (ZelUseEntry* u = l; u; u = u->next) u->reg = nullptr;
}

void ClearTableLinks(ZelProject* p, const ZelCtlTable* t) {
    for (ZelRegister* r = p->registers; r; r = r->next)
        if (r->table && (!t || r->table->table == t)) {
            std::free(r->table);
            r->table = nullptr;
        }
}

// Removes f from every member and clears the members' run-time state that may point at it.
void UnbindEverywhere(ZelProject* p, ZelFunction* f) {
    for (ZelModeGroup* g = p->groups; g; g = g->next)
        for (ZelMember* m = g->first; m; m = m->next) UnbindFunction(m, f);
    f->group = nullptr;
    f->member = f->member2 = nullptr;
}

void Bind(ZelMember* m, ZelFunction* f) {
    for (int k = 0; k < m->nfuncs; ++k)
        if (m->funcs[k] == f) return;
    auto* funcs = static_cast<ZelFunction**>(std::realloc(m->funcs, sizeof(ZelFunction*) * (m->nfuncs + 1)));
    if (!funcs) throw std::bad_alloc();
    m->funcs = funcs;
    m->funcs[m->nfuncs++] = f;
}

struct ModePath {
    std::string group, member, code;
    int parts = 0;
};

bool ParsePath(const char* path, ModePath& out) {
    if (!path) return false;
    std::string_view s(path);
    std::vector<std::string> p;
    size_t start = 0;
    for (int k = 0; k < 2; ++k) {
        size_t dot = s.find('.', start);
        if (dot == std::string_view::npos) break;
        p.push_back(TrimBlanks(s.substr(start, dot - start)));
        start = dot + 1;
    }
    p.push_back(TrimBlanks(s.substr(start)));
    out.parts = static_cast<int>(p.size());
    out.group = p[0];
    if (p.size() > 1) out.member = p[1];
    if (p.size() > 2) out.code = p[2];
    if (out.group.empty()) return false;
    if (out.parts >= 2 && out.member.empty()) return false;
    return true;
}

template <class T>
T* FindByName(T* head, const char* name) {
    if (!name) return nullptr;
    for (T* r = ZelListHead(head); r; r = r->next)
        if (r->name && SameName(r->name, name)) return r;
    return nullptr;
}

}  // namespace

// ---- registers ----

ZelRegister* FindRegister(GlVar ctx, const char* name) { return FindByName(Prj(ctx)->registers, name); }

ZelRegister* AddRegister(GlVar ctx, const char* name) {
    std::string n = TrimBlanks(name ? name : "");
    if (n.empty()) return nullptr;
    if (ZelRegister* r = FindRegister(ctx, n.c_str())) return r;
    ZelProject* p = ctx->prj;
    ZelRegister* r = NewRecord<ZelRegister>();
    try {
        r->name = TextDup(n);
        r->format = DefaultFormat();
    } catch (...) {
        FreeRegister(r);
        throw;
    }
    r->modal = 1;
    if (p->registers) ZelListAppend(p->registers, r);
    else p->registers = r;
    Touch(ctx);
    return r;
}

bool DeleteRegister(GlVar ctx, const char* name) {
    ZelProject* p = Prj(ctx);
    ZelRegister* r = FindRegister(ctx, name);
    if (!r) return false;
    p->registers = ZelListHead(p->registers);
    for (ZelFunction* f = ZelListHead(p->functions); f; f = f->next) {
        DropFromUse(f->use, r);
        DropFromUse(f->use1, r);
    }
    ZelListUnlink(p->registers, r);
    FreeRegister(r);
    Touch(ctx);
    return true;
}

void ReplaceRegisters(GlVar ctx, ZelRegister* list) {
    ZelProject* p = Prj(ctx);
    list = ZelListHead(list);
    ZelRegister* old = ZelListHead(p->registers);
    if (list == old) return;
    ForgetRegisters(p);
    for (ZelRegister* r = old; r;) {
        ZelRegister* next = r->next;
        FreeRegister(r);
        r = next;
    }
    p->registers = list;
    Touch(ctx);
}

ZelTableLink* NewTableLink(ZelRegister* reg) {
    ZelTableLink* link = NewRecord<ZelTableLink>();
    std::free(reg->table);
    reg->table = link;
    return link;
}

// ---- controller tables ----

ZelCtlTable* FindTable(GlVar ctx, const char* name) {
    if (!name) return nullptr;
    std::string n(name);
    n = TrimBlanks(n.substr(0, n.find('[')));
    return FindByName(Prj(ctx)->tables, n.c_str());
}

int AddTables(GlVar ctx, const char* names) {
    ZelProject* p = Prj(ctx);
    int added = 0;
    for (const std::string& raw : SplitAt(names ? names : "", ", \t")) {
        std::string n = Upper(raw);
        if (n.empty() || FindByName(p->tables, n.c_str())) continue;
        ZelCtlTable* t = NewRecord<ZelCtlTable>();
        try {
            t->name = TextDup(n);
        } catch (...) {
            FreeTable(t);
            throw;
        }
        if (p->tables) ZelListAppend(p->tables, t);
        else p->tables = t;
        ++added;
    }
    if (added) Touch(ctx);
    return added;
}

int DeleteTables(GlVar ctx, const char* names) {
    ZelProject* p = Prj(ctx);
    int deleted = 0;
    for (const std::string& raw : SplitAt(names ? names : "", ", \t")) {
        ZelCtlTable* t = FindByName(p->tables, Upper(raw).c_str());
        if (!t) continue;
        ClearTableLinks(p, t);
        p->tables = ZelListHead(p->tables);
        ZelListUnlink(p->tables, t);
        FreeTable(t);
        ++deleted;
    }
    if (deleted) Touch(ctx);
    return deleted;
}

ZelCtlTableEntry* AddTableEntry(ZelCtlTable* t, int index, const double* values, int n) {
    int columns = std::max(t->columns, n);
    // Every entry holds as many values as the table has columns.
    if (columns > t->columns) {
        for (ZelCtlTableEntry* e = t->first; e; e = e->next) {
            auto* v = static_cast<double*>(HeapResize(e->values, sizeof(double) * t->columns, sizeof(double) * columns));
            if (!v) throw std::bad_alloc();
            std::fill(v + t->columns, v + columns, 0.0);
            e->values = v;
        }
        t->columns = columns;
    }
    ZelCtlTableEntry* e = NewRecord<ZelCtlTableEntry>();
    e->values = static_cast<double*>(std::calloc(columns ? columns : 1, sizeof(double)));
    if (!e->values) {
        std::free(e);
        throw std::bad_alloc();
    }
    if (n > 0) std::memcpy(e->values, values, sizeof(double) * n);
    e->index = index;
    if (!t->first) t->first = e;
    else ZelListAppend(t->last ? t->last : t->first, e);
    t->last = e;
    return e;
}

// ---- function codes ----

ZelFunction* FindFunction(GlVar ctx, const char* code) {
    if (!code) return nullptr;
    // Exact text first: codes differing only in case stay apart.
    ZelFunction* head = ZelListHead(Prj(ctx)->functions);
    for (ZelFunction* f = head; f; f = f->next)
        if (f->name && std::strcmp(f->name, code) == 0) return f;
    return FindByName(head, code);
}

ZelFunction* CreateFunction(GlVar ctx, const char* code, int modal, const int options[4], int output,
                            int technology) {
    if (!code || !*code) return nullptr;
    if (ZelFunction* f = FindFunction(ctx, code)) return f;
    ZelProject* p = ctx->prj;
    ZelFunction* f = NewRecord<ZelFunction>();
    try {
        f->name = TextDup(code);
        f->value = NewRecord<ZelValue>();
        f->value->kind = ZV_TEXT;
        f->value->u.s = TextDup(code);
    } catch (...) {
        FreeFunction(f);
        throw;
    }
    f->modal = modal;
    for (int k = 0; k < 4; ++k)
        if (options[k]) f->options |= 1u << k;
    f->output = output;
    f->technology = technology;
    if (p->functions) ZelListAppend(p->functions, f);
    else p->functions = f;
    Touch(ctx);
    return f;
}

bool DeleteFunction(GlVar ctx, ZelFunction* f) {
    ZelProject* p = Prj(ctx);
    ZelFunction* head = ZelListHead(p->functions);
    ZelFunction* r = head;
    while (r && r != f) r = r->next;
    if (!r) return false;
    UnbindEverywhere(p, f);
    p->functions = head;
    ZelListUnlink(p->functions, f);
    FreeFunction(f);
    Touch(ctx);
    return true;
}

void ReplaceFunctions(GlVar ctx, ZelFunction* list) {
    ZelProject* p = Prj(ctx);
    list = ZelListHead(list);
    ZelFunction* old = ZelListHead(p->functions);
    if (list == old) return;
    for (ZelModeGroup* g = p->groups; g; g = g->next)
        for (ZelMember* m = g->first; m; m = m->next) {
            std::free(m->funcs);
            m->funcs = nullptr;
            m->nfuncs = 0;
        }
    for (ZelFunction* f = old; f;) {
        ZelFunction* next = f->next;
        FreeFunction(f);
        f = next;
    }
    p->functions = list;
    Touch(ctx);
}

void RelinkFunctions(GlVar ctx) {
    for (ZelFunction* f = ZelListHead(Prj(ctx)->functions); f; f = f->next) ResolveUseLists(ctx, f);
}

int GMCodeLetter(const char* text) {
    if (!text) return 0;
    char letter = AsciiUpper(text[0]);
    if (letter != 'G' && letter != 'M') return 0;
    const char* s = text + 1;
    int digits = 0, points = 0;
    bool digitAfterPoint = false;
    for (; *s; ++s) {
        if (*s >= '0' && *s <= '9') {
            ++digits;
            if (points) digitAfterPoint = true;
        } else if (*s == '.' && digits && !points) {
            ++points;
        } else {
            return 0;
        }
    }
    if (!digits || (points && !digitAfterPoint)) return 0;
    return letter;
}

// ---- mode groups ----

ZelModeGroup* FindGroup(GlVar ctx, const char* name) { return FindByName(Prj(ctx)->groups, name); }

ZelMember* FindMember(ZelModeGroup* g, const char* name) { return g ? FindByName(g->first, name) : nullptr; }

bool AddMode(GlVar ctx, const char* path) {
    ModePath mp;
    if (!ParsePath(path, mp)) return false;
    ZelProject* p = Prj(ctx);
    ZelModeGroup* g = FindGroup(ctx, mp.group.c_str());
    if (!g) {
        g = NewRecord<ZelModeGroup>();
        try {
            g->name = TextDup(mp.group);
        } catch (...) {
            FreeGroup(g);
            throw;
        }
        if (p->groups) ZelListAppend(p->groups, g);
        else p->groups = g;
    }
    Touch(ctx);
    if (mp.parts < 2) return true;
    ZelMember* m = FindMember(g, mp.member.c_str());
    if (!m) {
        m = NewRecord<ZelMember>();
        try {
            m->name = TextDup(mp.member);
        } catch (...) {
            FreeMember(m);
            throw;
        }
        if (g->first) ZelListAppend(g->first, m);
        else g->first = m;
    }
    if (mp.parts < 3 || mp.code.empty()) return true;
    const int none[4] = {0, 0, 0, 0};
    ZelFunction* f = CreateFunction(ctx, mp.code.c_str(), 1, none, 1, 1);
    if (!f) return false;
    if (f->member != m) {
        UnbindEverywhere(p, f);
    }
    Bind(m, f);
    f->group = g;
    f->member = m;
    return true;
}

bool DeleteMode(GlVar ctx, const char* path) {
    ModePath mp;
    if (!ParsePath(path, mp)) return false;
    ZelProject* p = Prj(ctx);
    ZelModeGroup* g = FindGroup(ctx, mp.group.c_str());
    if (!g) return false;
    if (mp.parts < 2) {
        for (ZelFunction* f = ZelListHead(p->functions); f; f = f->next)
            if (f->group == g) f->group = nullptr, f->member = f->member2 = nullptr;
        p->groups = ZelListHead(p->groups);
        ZelListUnlink(p->groups, g);
        FreeGroup(g);
        Touch(ctx);
        return true;
    }
    ZelMember* m = FindMember(g, mp.member.c_str());
    if (!m) return false;
    for (ZelFunction* f = ZelListHead(p->functions); f; f = f->next) {
        if (f->member2 == m) f->member2 = nullptr;
        if (f->member == m) f->member = nullptr, f->group = nullptr;
    }
    for (ZelMember** slot : {&g->initial, &g->current, &g->lastOut})
        if (*slot == m) *slot = nullptr;
    g->first = ZelListHead(g->first);
    ZelListUnlink(g->first, m);
    FreeMember(m);
    Touch(ctx);
    return true;
}

bool SetInitialMode(GlVar ctx, const char* path) {
    ModePath mp;
    if (!ParsePath(path, mp) || mp.parts != 2) return false;
    ZelMember* m = FindMember(FindGroup(ctx, mp.group.c_str()), mp.member.c_str());
    if (!m) return false;
    FindGroup(ctx, mp.group.c_str())->initial = m;
    Touch(ctx);
    return true;
}

bool UnbindFunction(ZelMember* m, ZelFunction* f) {
    for (int k = 0; k < m->nfuncs; ++k) {
        if (m->funcs[k] != f) continue;
        std::memmove(m->funcs + k, m->funcs + k + 1, sizeof(ZelFunction*) * (m->nfuncs - k - 1));
        if (--m->nfuncs == 0) {
            std::free(m->funcs);
            m->funcs = nullptr;
        }
        if (f->member == m) f->member = nullptr, f->group = nullptr;
        if (f->member2 == m) f->member2 = nullptr;
        return true;
    }
    return false;
}

// ---- use and activation lists ----

void SetUseList(GlVar ctx, ZelFunction* f, const char* names) {
    ZelUseEntry* head = nullptr;
    ZelUseEntry* last = nullptr;
    try {
        for (const std::string& n : SplitAt(names ? names : "", ",")) {
            if (n.empty() || SameName(n, "None")) continue;
            ZelUseEntry* u = NewRecord<ZelUseEntry>();
            if (last) last->next = u;
            else head = u;
            last = u;
            u->name = TextDup(n);
        }
    } catch (...) {
        FreeUseList(head);
        throw;
    }
    FreeUseList(f->use);
    f->use = head;
    Touch(ctx);
}

void SetUseAxes(ZelFunction* f, const char* flags) {
    std::vector<std::string> v = SplitAt(flags ? flags : "", ",");
    size_t k = 0;
    for (ZelUseEntry* u = f->use; u; u = u->next, ++k) {
        bool axis = k < v.size() && !v[k].empty() && v[k] != "0";
        if (axis) u->flags |= 0x2;
        else u->flags &= ~0x2u;
    }
}

int ResolveUseLists(GlVar ctx, ZelFunction* f) {
    int open = 0;
    for (ZelUseEntry* l : {f->use, f->use1})
        for (ZelUseEntry* u = l; u; u = u->next) {
            u->reg = FindRegister(ctx, u->name);
            bool named = u->name && u->name[0] != '\'' && u->name[0] != '"' &&
                         !SameName(std::string_view(u->name).substr(0, 5), "MODE.");
            if (!u->reg && named) ++open;
        }
    return open;
}

bool SetActivates(GlVar ctx, const char* code, const char* modes) {
    ZelFunction* f = FindFunction(ctx, code);
    if (!f) return false;
    ZelStrNode* list = nullptr;
    try {
        for (const std::string& n : SplitAt(modes ? modes : "", ","))
            if (!n.empty()) list = StrListAppend(list, n.c_str());
    } catch (...) {
        StrListFree(list);
        throw;
    }
    StrListFree(f->activates);
    f->activates = ZelListHead(list);
    Touch(ctx);
    return true;
}

// ---- APT statements ----

ZelFuncApt* SetFunctionApt(GlVar ctx, ZelFunction* f, const char* data, const char* condition, bool append) {
    std::string cond = TrimBlanks(condition ? condition : "");
    ZelFuncApt* a = nullptr;
    if (data || !cond.empty()) {
        a = NewRecord<ZelFuncApt>();
        try {
            if (data) a->stmt = ParseFormal(data);
            if (!cond.empty()) a->condition = TextDup(cond);
        } catch (...) {
            FreeAptList(a);
            throw;
        }
    }
    if (!append) {
        FreeAptList(f->apt);
        f->apt = a;
    } else if (a) {
        ZelFuncApt** link = &f->apt;
        while (*link) link = &(*link)->next;
        *link = a;
    }
    Touch(ctx);
    return a;
}

bool BuildModeApt(GlVar ctx, ZelFunction* f) {
    if (!f->member || !f->group) return false;
    std::string data = std::string(f->group->name) + "/" + f->member->name;
    for (ZelUseEntry* u = f->use; u; u = u->next) {
        ZelRegister* r = u->reg ? u->reg : FindRegister(ctx, u->name);
        if (r) data += std::string(",\x01REGISTER.") + r->name + ".VALUE\x01";
    }
    ZelFuncApt* a = NewRecord<ZelFuncApt>();
    try {
        a->stmt = ParseFormal(data.c_str());
    } catch (...) {
        FreeAptList(a);
        throw;
    }
    FreeAptList(f->apt);
    f->apt = a;
    return true;
}

// ---- user settings ----

void AddUserSetting(GlVar ctx, const char* line) {
    ZelProject* p = Prj(ctx);
    std::string text = TrimBlanks(line);
    std::string left = TrimBlanks(std::string_view(text).substr(0, text.find('=')));
    for (ZelStrNode* n = ZelListHead(p->userSettings); n; n = n->next) {
        std::string_view other(n->text);
        if (SameName(TrimBlanks(other.substr(0, other.find('='))), left)) {
            char* t = TextDup(text);
            std::free(n->text);
            n->text = t;
            Touch(ctx);
            return;
        }
    }
    ZelStrNode* n = StrListAppend(p->userSettings, text.c_str());
    if (!p->userSettings) p->userSettings = ZelListHead(n);
    Touch(ctx);
}

}  // namespace zel::project
