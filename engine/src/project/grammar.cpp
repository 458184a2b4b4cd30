/*
 * Fills and empties the project's lists of grammar symbols, variable definitions, free variables
 * and error conditions. A new record gets its texts first and is linked afterwards, so a failed
 * text copy leaves the lists as they were; each change also sets the project's modified flag.
 * Three of the lists have their field reset to the head before an append, while free variables
 * form a chain that is walked forward from its first node. LoadVariableDef works from a text
 * record, which it splits into key and value pairs before interpreting them.
 */
#include "project/grammar.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/heap.h"
#include "base/lists.h"
#include "base/numtext.h"
#include "project/names.h"
#include "project/store.h"

namespace zel::project {

namespace {

ZelProject* Prj(GlVar ctx) {
    StoreState::Of(ctx);
    return ctx->prj;
}

// An empty text is stored as null, so absent and empty texts look the same in the record.
char* TextOrNull(const char* s) { return s && *s ? TextDup(s) : nullptr; }

template <class T>
void Append(T*& head, T* node) {
    if (head) ZelListAppend(head, node);
    else head = node;
}

bool ToNumber(const std::string& s, double& v) {
    std::string t = TrimBlanks(s);
    // The parse must use up the whole trimmed text: 12.5 passes, 12x and an all-blank text do not.
    return !t.empty() && ParseReal(t.c_str(), v) == t.size();
}

}  // namespace

ZelGramSym* AddGramSymbol(GlVar ctx, const char* sysSym, const char* sysSyn, const char* ctlSym,
                          const char* ctlSyn, const char* macro, unsigned flags1, int instruction, int motion,
                          unsigned flags2) {
    ZelGramSym* s = NewRecord<ZelGramSym>();
    try {
        s->sysSymbol = TextOrNull(sysSym);
        s->sysSyntax = TextOrNull(sysSyn);
        s->ctlSymbol = TextOrNull(ctlSym);
        s->ctlSyntax = TextOrNull(ctlSyn);
        s->macro = TextOrNull(macro);
    } catch (...) {
        FreeGramSym(s);
        throw;
    }
    s->flags1 = flags1;
    s->flags2 = flags2;
    s->instruction = instruction;
    s->motion = motion;
    ZelProject* p = Prj(ctx);
    p->grammar = ZelListHead(p->grammar);
    Append(p->grammar, s);
    p->modified = 1;
    return s;
}

void FreeGrammar(GlVar ctx) {
    ZelProject* p = Prj(ctx);
    for (ZelGramSym* s = ZelListHead(p->grammar); s;) {
        ZelGramSym* next = s->next;
        FreeGramSym(s);
        s = next;
    }
    p->grammar = nullptr;
    p->modified = 1;
}

// Bits are added to word and none are cleared. A leading ? adds 0x4000 and a pair adds 0x400, so
// () with word 1 gives 0x401.
unsigned SymbolFlags(const char* symbol, unsigned word) {
    if (!symbol) return word;
    std::string s = TrimBlanks(symbol);
    if (!s.empty() && s[0] == '?') word |= 0x4000;
    // A start/end pair: two characters that open and close (brackets, or one quote twice).
    static const char* const kPairs[] = {"()", "[]", "{}", "<>", "\"\"", "''"};
    for (const char* pair : kPairs)
        if (s == pair) word |= 0x400;
    return word;
}

// buf needs room for 128 bytes, the terminator included, and holds an empty string when the result
// is false. The controller symbol is preferred, and the system symbol stands in when there is
// none.
bool SymbolUserName(const ZelGramToken* token, char* buf) {
    buf[0] = 0;
    const ZelGramSym* s = token->def;
    if (!s) return false;
    const char* name = s->ctlSymbol ? s->ctlSymbol : s->sysSymbol;
    if (!name) return false;
    size_t n = std::min<size_t>(std::strlen(name), 127);
    std::memcpy(buf, name, n);
    buf[n] = 0;
    return true;
}

namespace {

const char* const kVarKeys[] = {"NAME", "LIST", "FROM", "TO", "LOCAL", "INITIAL", "EXIST",
                                "CONDITION", "VACANCY", "MACRO", "STRING", "SHARE"};

// Length of "KEY =" at r[at] (blanks allowed around the key), 0 when no known key starts there.
size_t KeyAt(const std::string& r, size_t at, std::string& key) {
    // The result counts from at, leading blanks included, so the caller can add it to at and land
    // behind the equals sign. For " TO =5" at 0 the sign is at 4 and the result is 5.
    size_t k = at;
    while (k < r.size() && r[k] == ' ') ++k;
    for (const char* name : kVarKeys) {
        size_t n = std::strlen(name);
        if (r.compare(k, n, name) != 0) continue;
        size_t eq = k + n;
        while (eq < r.size() && r[eq] == ' ') ++eq;
        if (eq < r.size() && r[eq] == '=') {
            key = name;
            return eq + 1 - at;
        }
    }
    return 0;
}

}  // namespace

// Works in two passes, splitting first and interpreting second, and allocates the definition after
// the last format check. That is why a malformed record can return null with nothing to undo.
ZelVarDef* LoadVariableDef(GlVar ctx, const char* record) {
    std::string r = TrimBlanks(record);
    // Values run to the next ",KEY="; a quoted value may hold anything but its quote.
    std::vector<std::pair<std::string, std::string>> fields;
    size_t at = 0;
    while (at <= r.size()) {
        std::string key, probe;
        size_t n = KeyAt(r, at, key);
        if (!n) return nullptr;
        size_t v = at + n;
        while (v < r.size() && r[v] == ' ') ++v;
        size_t end;
        std::string value;
        if (v < r.size() && (r[v] == '"' || r[v] == '\'')) {
            size_t q = r.find(r[v], v + 1);
            if (q == std::string::npos) return nullptr;
            value = r.substr(v + 1, q - v - 1);
            end = q + 1;
            while (end < r.size() && r[end] == ' ') ++end;
            // After the closing quote nothing but blanks may come before the next comma or the
            // end.
            if (end < r.size() && r[end] != ',') return nullptr;
        } else {
            // A comma ends an unquoted value when a known key follows it, so NAME=A,B,TO=5 gives
            // NAME the value A,B and TO the value 5.
            end = v;
            while (end < r.size() && !(r[end] == ',' && KeyAt(r, end + 1, probe))) ++end;
            value = TrimBlanks(r.substr(v, end - v));
        }
        fields.emplace_back(key, value);
        if (end >= r.size()) break;
        at = end + 1;
    }
    if (fields.empty()) return nullptr;
    std::string name, macro;
    bool list = false, hasFrom = false, hasTo = false;
    double from = 0, to = 0, initial = 0, notExist = 0, cond = 0;
    std::string initialText;
    unsigned char flags = 0;
    std::vector<std::string> seen;
    for (const auto& [k, v] : fields) {
        for (const std::string& s : seen)
            if (s == k) return nullptr;
        seen.push_back(k);
        // Switch keys take effect with exactly 1; another value is accepted and leaves them off.
        const bool set = v == "1";
        auto on = [set] { return set; };
        if (k == "NAME") name = v;
        else if (k == "LIST") { if (on()) list = true; }
        else if (k == "FROM") { if (!ToNumber(v, from)) return nullptr; hasFrom = true; }
        else if (k == "TO") { if (!ToNumber(v, to)) return nullptr; hasTo = true; }
        else if (k == "LOCAL") { if (on()) flags |= 0x2; }
        else if (k == "INITIAL") { initialText = v; flags |= 0x8; }
        else if (k == "EXIST") { if (!ToNumber(v, notExist)) return nullptr; flags |= 0x10; }
        else if (k == "CONDITION") { if (!ToNumber(v, cond)) return nullptr; flags |= 0x20; }
        else if (k == "VACANCY") { if (on()) flags |= 0x1; }
        else if (k == "MACRO") macro = v;
        else if (k == "STRING") { if (on()) flags |= 0x40; }
        else if (k == "SHARE") { if (on()) flags |= 0x80; }
    }
    if (name.empty()) return nullptr;
    if (list) flags |= 0x4;
    // The bounds are checked after the loop because the keys may come in any order.
    if (list && (!hasFrom || !hasTo)) return nullptr;
    // INITIAL is converted here and not in the loop, since STRING may follow it and decides
    // whether the value has to be a number.
    if ((flags & 0x8) && !(flags & 0x40) && !ToNumber(initialText, initial)) return nullptr;

    ZelVarDef* d = NewRecord<ZelVarDef>();
    try {
        d->name = TextDup(name);
        d->macro = TextOrNull(macro.c_str());
        if (flags & 0x8) {
            d->initial = NewRecord<ZelValue>();
            if (flags & 0x40) {
                d->initial->kind = ZV_TEXT;
                d->initial->u.s = TextDup(initialText);
            } else {
                d->initial->kind = ZV_REAL;
                d->initial->u.d = initial;
            }
        }
        if (list) {
            d->dims = static_cast<ZelVarDim*>(std::calloc(1, sizeof(ZelVarDim)));
            if (!d->dims) throw std::bad_alloc();
            d->ndims = 1;
            // A fractional bound loses its fraction: FROM=2.7 is stored as 2.
            d->dims[0].from = static_cast<int>(from);
            d->dims[0].to = static_cast<int>(to);
            d->dims[0].list = 1;
        }
    } catch (...) {
        FreeVarDef(d);
        throw;
    }
    d->flags = flags;
    d->notExist = notExist;
    d->notExistCond = cond;
    ZelProject* p = Prj(ctx);
    p->varDefs = ZelListHead(p->varDefs);
    Append(p->varDefs, d);
    p->modified = 1;
    return d;
}

void FreeVariableDefs(GlVar ctx) {
    ZelProject* p = Prj(ctx);
    for (ZelVarDef* d = ZelListHead(p->varDefs); d;) {
        ZelVarDef* next = d->next;
        FreeVarDef(d);
        d = next;
    }
    p->varDefs = nullptr;
    p->modified = 1;
}

ZelFreeVar* AddFreeVariable(GlVar ctx, const FreeVarTexts& t, int minLen, int maxLen, int from, int to,
                            double notExist, double notExistCond, double initial, unsigned options) {
    ZelFreeVar* v = NewRecord<ZelFreeVar>();
    try {
        v->startChars = TextOrNull(t.startChars);
        v->endChars = TextOrNull(t.endChars);
        v->allowed = TextOrNull(t.allowed);
        v->mustStart = TextOrNull(t.mustStart);
        v->mustEnd = TextOrNull(t.mustEnd);
        v->checkMacro = TextOrNull(t.checkMacro);
        v->activeMacro = TextOrNull(t.activeMacro);
    } catch (...) {
        FreeFreeVar(v);
        throw;
    }
    v->minLen = minLen;
    v->maxLen = maxLen;
    v->from = from;
    v->to = to;
    v->notExist = notExist;
    v->notExistCond = notExistCond;
    v->initial = initial;
    v->options = options;
    ZelProject* p = Prj(ctx);
    // link is the address of the pointer to change, so an empty chain and a filled one take the
    // same path.
    ZelFreeVar** link = &p->freeVars;
    while (*link) link = &(*link)->next;
    *link = v;
    p->modified = 1;
    return v;
}

// v is compared by address until it is found, so a pointer that is not in the chain is refused
// without being read.
bool DeleteFreeVariable(GlVar ctx, ZelFreeVar* v) {
    ZelProject* p = Prj(ctx);
    for (ZelFreeVar** link = &p->freeVars; *link; link = &(*link)->next)
        if (*link == v) {
            *link = v->next;
            FreeFreeVar(v);
            p->modified = 1;
            return true;
        }
    return false;
}

ZelCeError* AppendCeError(GlVar ctx, int id, char* name, char* driven, char* condition, char* message,
                          char* macro, unsigned flags) {
    // If this allocation throws, the texts still belong to the caller; ownership passes once they
    // are stored in the record.
    ZelCeError* e = NewRecord<ZelCeError>();
    e->id = id;
    e->name = name;
    e->driven = driven;
    e->condition = condition;
    e->message = message;
    e->macro = macro;
    e->flags = flags;
    ZelProject* p = Prj(ctx);
    p->ceErrors = ZelListHead(p->ceErrors);
    Append(p->ceErrors, e);
    p->modified = 1;
    return e;
}

// Takes ownership of list, which may be given by any of its nodes; null empties the project's
// conditions.
void ReplaceCeErrors(GlVar ctx, ZelCeError* list) {
    ZelProject* p = Prj(ctx);
    list = ZelListHead(list);
    ZelCeError* old = ZelListHead(p->ceErrors);
    // Passing the project's own list back must stop here, or the loop would free the nodes that
    // are about to be stored.
    if (list == old) return;
    for (ZelCeError* e = old; e;) {
        ZelCeError* next = e->next;
        FreeCeError(e);
        e = next;
    }
    p->ceErrors = list;
    p->modified = 1;
}

}  // namespace zel::project
