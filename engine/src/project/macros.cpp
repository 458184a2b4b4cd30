#include "project/macros.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "base/heap.h"
#include "base/lists.h"
#include "base/text.h"
#include "lang/interp.h"
#include "project/heads.h"
#include "project/provider.h"

namespace zel::project {

namespace {

// Leaves no pointer of the context's records at m.
void forget(GlVar ctx, const ZelMacro* m) {
    ZelProject* prj = ctx->prj;
    if (prj->work == m) prj->work = nullptr;
    if (prj->tmp == m) prj->tmp = nullptr;
    if (ctx->run && ctx->run->curMacro == m) {
        ctx->run->curMacro = nullptr;
        ctx->run->curLine = nullptr;
    }
    auto* lists = static_cast<ContextImpl*>(ctx->impl) ? &Part<MacroLists>(ctx) : nullptr;
    if (lists && lists->building == m) lists->building = nullptr;
}

// True while m runs in one of the context's call frames: its lines and compiled form are in use.
bool running(GlVar ctx, const ZelMacro* m) {
    for (const ZelFrame* f = ctx->frames ? ctx->frames->top : nullptr; f; f = f->down)
        if (f->macro == m) return true;
    return ctx->run && ctx->run->curMacro == m;
}

// A loaded line and its text may be arena blocks, of two arenas: texts and records each go to a
// batch of their own, which then counts them off in runs.
void freeLine(ZelLine* l, HeapFreeBatch& texts, HeapFreeBatch& records) {
    texts.Free(l->text);
    texts.Free(l->bkCond);
    if (l->stmt) FreeStatement(l->stmt);
    records.Free(l);
}

void freeLine(ZelLine* l) {
    HeapFreeBatch batch;
    freeLine(l, batch, batch);
}

// The lines from first on: a loaded macro's records lie side by side, and so do their texts.
// Breakpoint conditions and parsed forms are mostly absent.
void freeLines(ZelLine* first) {
    HeapFreeRun texts, records;
    for (ZelLine* l = first; l;) {
        ZelLine* next = l->next;
        texts.Free(l->text);
        if (l->bkCond) [[unlikely]]
            HeapFree(l->bkCond);
        if (l->stmt) FreeStatement(l->stmt);
        records.Free(l);
        l = next;
    }
}

ZelStrNode*& listField(GlVar ctx, MacroTextList which) {
    ZelProject* prj = ctx->prj;
    switch (which) {
        case MacroTextList::WatchPost: return prj->watchPost;
        case MacroTextList::WatchTape: return prj->watchTape;
        case MacroTextList::Ignore: break;
    }
    return prj->ignoreMacros;
}

bool ofMode(const ZelMacro* m, bool emulator) {
    return (m->flags & (emulator ? ZM_EMU : ZM_POST)) != 0;
}

// "RETURN" as the statement word of a source line (blanks before it, "(" or the end after it).
bool returnWord(const char* text) {
    while (IsBlank(*text)) ++text;
    static const char kWord[] = "RETURN";
    for (size_t k = 0; k < sizeof kWord - 1; ++k)
        if (AsciiUpper(text[k]) != kWord[k]) return false;
    char c = text[sizeof kWord - 1];
    return c == 0 || IsBlank(c) || c == '(' || c == '\r' || c == '\n';
}

} // namespace

namespace {

// The length of a head "NAME/items" without blanks or quotes and with items, the place of its
// '/' and the count of its items: ParseHead then only upper-cases it and splits the items at
// commas. 0 for any other head.
size_t simpleHead(std::string_view head, size_t& slash, int& items) {
    // The bytes below 64 that a simple head's scan looks at: NUL, blanks, line ends, quotes, '/', ','.
    constexpr uint64_t kSpecial = (1ull << 0) | (1ull << ' ') | (1ull << '\t') | (1ull << '\r') | (1ull << '\n') |
                                  (1ull << '\'') | (1ull << '"') | (1ull << '/') | (1ull << ',');
    size_t n = 0;
    slash = SIZE_MAX;
    items = 1;
    for (; n < head.size(); ++n) {
        auto c = static_cast<unsigned char>(head[n]);
        if (c >= 64 || !((kSpecial >> c) & 1)) [[likely]]
            continue;
        if (c == 0) break;
        if (c == '/') {
            if (slash == SIZE_MAX) slash = n;
        } else if (c == ',') {
            items += slash != SIZE_MAX;
        } else {
            return 0;
        }
    }
    return slash == SIZE_MAX || slash + 1 == n ? 0 : n;
}

// AsciiUpper of the eight bytes at p, written at t: a byte's top bit is set in a + 0x1f from 'a'
// on and in a + 0x05 past 'z' (a the bytes without their top bits: no carry leaves a byte), and
// bytes with their own top bit set stay as they are.
[[gnu::always_inline]] inline void UpperEight(char* t, const char* p) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kTops = 0x8080808080808080ull;
    uint64_t x;
    std::memcpy(&x, p, sizeof x);
    uint64_t a = x & ~kTops;
    uint64_t lower = ((a + 0x1f * kOnes) & ~(a + 0x05 * kOnes)) & ~x & kTops;
    x -= lower >> 2;
    std::memcpy(t, &x, sizeof x);
}

// The blocks of a head statement: from the arenas when given (the record and its parameter array
// from records, its texts from texts), else from the heap.
struct HeadBlocks {
    Arena* records;
    Arena* texts;
    ZelStatement* record() const { return records ? records->Record<ZelStatement>() : NewRecord<ZelStatement>(); }
    ZelParam* params(size_t n) const {
        if (records) return records->Array<ZelParam>(n);
        auto* p = static_cast<ZelParam*>(std::calloc(n, sizeof(ZelParam)));
        if (!p) throw std::bad_alloc();
        return p;
    }
    char* upper(const char* p, size_t n) const {
        char* t = static_cast<char*>(texts ? texts->Allocate(n + 1, 1) : std::malloc(n + 1));
        if (!t) throw std::bad_alloc();
        if (n >= 8) {
            // Eight bytes at a time, the last eight overlapping those before.
            for (size_t k = 0; k + 8 <= n; k += 8) UpperEight(t + k, p + k);
            UpperEight(t + n - 8, p + n - 8);
        } else {
            for (size_t k = 0; k < n; ++k) t[k] = AsciiUpper(p[k]);
        }
        t[n] = '\0';
        return t;
    }
    // A copy of n bytes at p that are upper case already.
    char* copy(const char* p, size_t n) const {
        char* t = static_cast<char*>(texts ? texts->Allocate(n + 1, 1) : std::malloc(n + 1));
        if (!t) throw std::bad_alloc();
        if (n <= 32) CopyShortBytes(t, p, n);
        else std::memcpy(t, p, n);
        t[n] = '\0';
        return t;
    }
    char* text(std::string_view s) const { return texts ? texts->Text(s) : TextDup(s); }
};

}  // namespace

ZelStatement* NewHeadStatement(const char* head, Arena* records, Arena* texts) {
    return NewHeadStatement(std::string_view(head ? head : ""), records, texts);
}

ZelStatement* NewHeadStatement(std::string_view head, Arena* records, Arena* texts) {
    const HeadBlocks b{records, texts};
    size_t slash = 0;
    int items = 1;
    if (size_t n = simpleHead(head, slash, items)) {
        ZelStatement* s = b.record();
        try {
            // The word and the items are parts of the upper-cased text.
            const char* text = s->text = b.upper(head.data(), n);
            s->major = b.copy(text, slash);
            s->nparams = items;
            s->params = b.params(static_cast<size_t>(items));
            size_t from = slash + 1;
            for (int k = 0; k < items; ++k) {
                size_t to = from;
                while (to < n && text[to] != ',') ++to;
                s->params[k].kind = 4;
                s->params[k].text = b.copy(text + from, to - from);
                from = to + 1;
            }
            s->lineNo = 1;
        } catch (...) {
            FreeStatement(s);
            throw;
        }
        return s;
    }
    Head h = ParseHead(std::string(head).c_str());
    std::string text = h.text();
    ZelStatement* s = b.record();
    try {
        s->text = b.text(text);
        s->major = b.text(h.major);
        s->nparams = static_cast<int>(h.items.size());
        s->params = b.params(h.items.size());
        for (size_t k = 0; k < h.items.size(); ++k) {
            s->params[k].kind = 4;
            s->params[k].text = b.text(h.items[k]);
        }
        s->lineNo = 1;
    } catch (...) {
        FreeStatement(s);
        throw;
    }
    return s;
}

ZelMacro* NewMacro(const char* head) {
    ZelMacro* m = NewRecord<ZelMacro>();
    try {
        m->name = NewHeadStatement(head);
        m->headPattern = TextDup(m->name->text);
        m->patternCount = m->name->nparams;
        AppendLine(m, head ? head : "", 1);
    } catch (...) {
        FreeMacro(m);
        throw;
    }
    return m;
}

ZelLine* AppendLine(ZelMacro* m, const char* text, int kind) {
    char* t = TextDup(text ? text : "");
    ZelLine* l = nullptr;
    try {
        l = NewRecord<ZelLine>();
    } catch (...) {
        std::free(t);
        throw;
    }
    l->text = t;
    l->kind = kind;
    if (!m->first)
        m->first = l;
    else
        ZelListAppend(m->first, l);
    DropCompiled(m);
    return l;
}

void DropCompiled(ZelMacro* m) {
    if (m && m->compiled) lang::FreeCompiled(m);
}

unsigned long long g_macrosFreed = 0;

void FreeMacro(ZelMacro* m) {
    if (!m) return;
    ++g_macrosFreed;
    DropCompiled(m);
    if (m->syntaxForm) lang::FreeSyntaxForms(m);
    freeLines(m->first);
    HeapFreeBatch batch, texts;
    FreeStatement(m->name, batch, texts);
    texts.Free(m->headPattern);  // a loaded macro's record, head statement and head pattern are arena blocks
    std::free(m->includeName);
    StrListFree(m->syntaxText);
    batch.Free(m);
}

MacroLists& MacroLists::Of(GlVar ctx) {
    MacroLists& lists = Part<MacroLists>(ctx);
    InstallMacroProvider(ctx);
    return lists;
}

void MacroLists::OnInitial() {
    building = nullptr;
    ZelProject* prj = ctx ? ctx->prj : nullptr;
    if (!prj) return;
    for (ZelMacro** head : {&prj->macros, &prj->functionMacros}) {
        for (ZelMacro* m = *head; m;) {
            ZelMacro* next = m->next;
            if (ctx->run && ctx->run->curMacro == m) {
                ctx->run->curMacro = nullptr;
                ctx->run->curLine = nullptr;
            }
            FreeMacro(m);
            m = next;
        }
        *head = nullptr;
    }
    prj->work = prj->tmp = nullptr;
    for (ZelStrNode** list : {&prj->watchPost, &prj->watchTape, &prj->ignoreMacros}) {
        StrListFree(*list);
        *list = nullptr;
    }
}

MacroLists::~MacroLists() {
    OnInitial();
}

bool HoldsMacro(GlVar ctx, const ZelMacro* m) {
    ZelProject* prj = ctx->prj;
    if (!prj || !m) return false;
    for (ZelMacro* head : {prj->macros, prj->functionMacros})
        for (ZelMacro* x = head; x; x = x->next)
            if (x == m) return true;
    return false;
}

bool UnloadMacro(GlVar ctx, ZelMacro* m) {
    ZelProject* prj = ctx->prj;
    if (!prj || !m) return false;
    for (ZelMacro** head : {&prj->macros, &prj->functionMacros}) {
        for (ZelMacro* x = *head; x; x = x->next) {
            if (x != m) continue;
            if (running(ctx, m)) return false;
            ZelListUnlink(*head, m);
            forget(ctx, m);
            FreeMacro(m);
            prj->modified = 1;
            return true;
        }
    }
    return false;
}

ZelMacro* OwnerOf(GlVar ctx, const ZelLine* line) {
    if (!line || !ctx->prj) return nullptr;
    const ZelLine* head = line;
    while (head->prev) head = head->prev;
    for (ZelMacro* list : {ctx->prj->macros, ctx->prj->functionMacros})
        for (ZelMacro* m = list; m; m = m->next)
            if (m->first == head) return m;
    return nullptr;
}

unsigned NewMacroMode(GlVar ctx) {
    return ctx->settings->macType == 2 ? ZM_EMU : ZM_POST;
}

namespace {

ZelMacro* appendMacro(GlVar ctx, const char* head, int kind) {
    ZelProject* prj = ctx->prj;
    ZelMacro* m = NewMacro(head);
    m->first->kind = kind;
    m->flags = NewMacroMode(ctx);
    m->mode = m->flags == ZM_EMU ? 2 : 1;
    if (!prj->macros)
        prj->macros = m;
    else
        ZelListAppend(prj->macros, m);
    prj->modified = 1;
    return m;
}

} // namespace

ZelLine* AddStatement(GlVar ctx, const char* text, int kind, int place) {
    MacroLists& lists = MacroLists::Of(ctx);
    if (place == 1) {
        if (ZelMacro* prev = lists.building) // an unfinished macro ends where it stopped
            prev->last = ZelListTail(prev->first);
        lists.building = appendMacro(ctx, text, kind);
        return lists.building->first;
    }
    if (place != 0 && place != 2) return nullptr;
    ZelMacro* m = lists.building;
    if (!m) return nullptr;
    ZelLine* l = AppendLine(m, text, kind);
    if (place == 2) {
        m->last = l;
        lists.building = nullptr;
    }
    ctx->prj->modified = 1;
    return l;
}

ZelMacro* NewWorkMacro(GlVar ctx, const char* head) {
    MacroLists::Of(ctx);
    ZelMacro* m = appendMacro(ctx, head, 1);
    try {
        m->last = AppendLine(m, "RETURN", 2);
    } catch (...) {
        UnloadMacro(ctx, m);
        throw;
    }
    ctx->prj->work = m;
    return m;
}

ZelLine* InsertLineAfter(ZelLine* line, const char* text) {
    char* t = TextDup(text);
    ZelLine* l = nullptr;
    try {
        l = NewRecord<ZelLine>();
    } catch (...) {
        std::free(t);
        throw;
    }
    l->text = t;
    l->prev = line;
    l->next = line->next;
    if (line->next) line->next->prev = l;
    line->next = l;
    return l;
}

bool DeleteLine(GlVar ctx, ZelLine* line) {
    ZelMacro* m = OwnerOf(ctx, line);
    if (!m || line == m->first || line == m->last || running(ctx, m)) return false;
    DropCompiled(m);
    if (line->bkKind > 0 && m->bkCount > 0) --m->bkCount;
    if (ctx->run->curLine == line) ctx->run->curLine = nullptr;
    line->prev->next = line->next;
    if (line->next) line->next->prev = line->prev;
    freeLine(line);
    ctx->prj->modified = 1;
    return true;
}

void SortMacros(GlVar ctx) {
    ZelProject* prj = ctx->prj;
    if (!prj->macros) return;
    struct Key {
        ZelMacro* m;
        int group;  // 0 model, 1 post, 2 emulator
        std::string major;
        int fixed;
    };
    std::vector<Key> keys;
    for (ZelMacro* m = prj->macros; m; m = m->next) {
        Head h = ParseHead(m->name ? m->name->text : "");
        int group = (m->flags & ZM_MODEL) ? 0 : (m->flags & ZM_POST) ? 1 : 2;
        keys.push_back({m, group, m->name && m->name->major ? m->name->major : "", h.fixedCount()});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.group == 0) return false; // model macros keep their order
        int c = std::strcmp(a.major.c_str(), b.major.c_str());
        if (c != 0) return c < 0;
        return a.fixed > b.fixed;
    });
    for (size_t k = 0; k < keys.size(); ++k) {
        keys[k].m->prev = k ? keys[k - 1].m : nullptr;
        keys[k].m->next = k + 1 < keys.size() ? keys[k + 1].m : nullptr;
    }
    prj->macros = keys.front().m;
}

ZelMacro* FindByHead(ZelMacro* first, const char* text, int n, bool emulator) {
    if (!text) return nullptr;
    std::string whole = n > 0 ? std::string() : ParseHead(text).text();
    for (ZelMacro* m = first; m; m = m->next) {
        if (!ofMode(m, emulator) || !m->name || !m->name->text) continue;
        const char* h = m->name->text;
        if (n > 0) {
            int k = 0;
            while (k < n && text[k] && h[k] && AsciiUpper(text[k]) == AsciiUpper(h[k])) ++k;
            if (k == n || (text[k] == 0 && h[k] == 0)) return m;
        } else if (whole == h) {
            return m;
        }
    }
    return nullptr;
}

ZelMacro* MatchMacro(GlVar ctx, const ZelStatement* stmt, bool emulator, unsigned require) {
    if (!stmt || !ctx->prj) return nullptr;
    ZelMacro* best = nullptr;
    int bestFixed = -1;
    for (ZelMacro* m = ctx->prj->macros; m; m = m->next) {
        if (!ofMode(m, emulator) || (m->flags & require) != require || !m->name) continue;
        Head h = ParseHead(m->name->text);
        if (!MatchStatement(h, stmt)) continue;
        int fixed = h.fixedCount();
        if (fixed > bestFixed) {
            best = m;
            bestFixed = fixed;
        }
    }
    return best;
}

ZelMacro* FindFunction(GlVar ctx, const char* name, bool emulator) {
    if (!name || !ctx->prj) return nullptr;
    for (ZelMacro* m = ctx->prj->macros; m; m = m->next)
        if ((m->flags & ZM_FUNCTION) && ofMode(m, emulator) && m->name && m->name->major &&
            SameWord(m->name->major, name))
            return m;
    return nullptr;
}

bool IsReturnText(const char* text) { return text && returnWord(text); }

bool IsClosingText(GlVar ctx, const char* text) {
    if (!text) return false;
    ZelProject* prj = ctx->prj;
    for (ZelMacro* list : {prj->macros, prj->functionMacros})
        for (ZelMacro* m = list; m; m = m->next)
            if (m->last && m->last->text == text) return true;
    if (!returnWord(text)) return false;
    // A RETURN line of a macro that is not its closing line (an early RETURN inside IF).
    for (ZelMacro* list : {prj->macros, prj->functionMacros})
        for (ZelMacro* m = list; m; m = m->next)
            for (ZelLine* l = m->first; l; l = l->next)
                if (l->text == text) return false;
    return true;
}

bool IsUsable(const ZelMacro* m, bool emulator) {
    return m && m->name && m->name->major && m->name->major[0] && m->first && m->last && ofMode(m, emulator) &&
           !(m->flags & ZM_MODEL);
}

void SetMacroList(GlVar ctx, MacroTextList which, ZelStrNode* any) {
    MacroLists::Of(ctx);
    listField(ctx, which) = ZelListHead(any);
}

ZelStrNode* GetMacroList(GlVar ctx, MacroTextList which) {
    return listField(ctx, which);
}

} // namespace zel::project
