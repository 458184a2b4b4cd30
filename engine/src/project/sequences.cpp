#include "project/sequences.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/heap.h"
#include "base/lists.h"
#include "project/macros.h"
#include "project/names.h"
#include "project/store.h"

namespace zel::project {

namespace {

const char kHead[] = "SEQUENCE/*";

struct Item {
    std::string key;    // empty for a plain word
    std::string value;
    bool none = false;  // "~": no value
};

std::string Quoted(const char* s) {
    std::string out = "\"";
    for (const char* p = s; *p; ++p) {
        if (*p == '"' || *p == '\\') out += '\\';
        out += *p;
    }
    return out + "\"";
}

bool Plain(const char* s) {
    if (!*s) return false;
    for (const char* p = s; *p; ++p)
        if (!(std::isalnum(static_cast<unsigned char>(*p)) || *p == '_' || *p == '@' || *p == '.')) return false;
    return true;
}

// Items of "SEQUENCE(...)"; false when the text is no such statement.
bool ParseStatement(const std::string& line, std::vector<Item>& items) {
    std::string t = TrimBlanks(line);
    if (t.size() < 10 || !SameName(t.substr(0, 8), "SEQUENCE")) return false;
    size_t open = t.find_first_not_of(' ', 8);
    if (open == std::string::npos || t[open] != '(' || t.back() != ')') return false;
    std::string body = t.substr(open + 1, t.size() - open - 2);
    size_t k = 0;
    while (k < body.size()) {
        while (k < body.size() && body[k] == ' ') ++k;
        Item it;
        std::string token;
        auto readValue = [&](std::string& out) -> bool {
            if (k < body.size() && body[k] == '"') {
                for (++k; k < body.size() && body[k] != '"'; ++k) {
                    if (body[k] == '\\' && k + 1 < body.size() && (body[k + 1] == '"' || body[k + 1] == '\\')) ++k;
                    out += body[k];
                }
                if (k >= body.size()) return false;
                ++k;
                return true;
            }
            while (k < body.size() && body[k] != ',' && body[k] != '=') out += body[k++];
            out = TrimBlanks(out);
            return true;
        };
        if (!readValue(token)) return false;
        while (k < body.size() && body[k] == ' ') ++k;
        if (k < body.size() && body[k] == '=') {
            ++k;
            while (k < body.size() && body[k] == ' ') ++k;
            it.key = Upper(token);
            if (!readValue(it.value)) return false;
            it.none = it.value == "~";
        } else {
            it.value = token;
        }
        items.push_back(std::move(it));
        while (k < body.size() && body[k] == ' ') ++k;
        if (k < body.size()) {
            if (body[k] != ',') return false;
            ++k;
        }
    }
    return true;
}

char* Text(const Item& it) { return it.none ? nullptr : TextDup(it.value); }

void Put(std::string& out, const char* key, const char* value) {
    if (value) out += std::string(", ") + key + "=" + Quoted(value);
}

ZelSequence* FindSeq(ZelSequence* first, const std::string& name) {
    for (ZelSequence* s = first; s; s = s->next)
        if (s->name && name == s->name) return s;
    return nullptr;
}

void FreeWords(ZelSeqWord* w) {
    while (w) {
        ZelSeqWord* next = w->next;
        for (char* t : {w->name, w->value, w->force, w->condition}) std::free(t);
        std::free(w);
        w = next;
    }
}

void FreeLine(ZelSeqLine* l) {
    FreeWords(l->first);
    for (char* t : {l->seqno, l->force, l->condition, l->macro, l->mp, l->wplane, l->rtcp, l->tool, l->hook,
                    l->report})
        std::free(t);
    std::free(l);
}

ZelMacro* SequenceMacro(GlVar ctx) {
    for (ZelMacro* m = ZelListHead(ctx->prj->macros); m; m = m->next)
        if (m->first && SameName(TrimBlanks(m->first->text), kHead)) return m;
    return nullptr;
}

}  // namespace

void FreeSequences(ZelSequence* any) {
    for (ZelSequence* s = ZelListHead(any); s;) {
        ZelSequence* next = s->next;
        for (ZelSeqLine* l = s->first; l;) {
            ZelSeqLine* n = l->next;
            FreeLine(l);
            l = n;
        }
        for (char* t : {s->name, s->forceAll, s->seqnoAll, s->conditionAll, s->active}) std::free(t);
        std::free(s);
        s = next;
    }
}

ZelSequence* ReadSequences(GlVar ctx) {
    StoreState::Of(ctx);
    ZelMacro* m = SequenceMacro(ctx);
    if (!m) return nullptr;
    ZelSequence* first = nullptr;
    try {
        for (ZelLine* l = m->first->next; l; l = l->next) {
            std::vector<Item> items;
            if (!ParseStatement(l->text, items) || items.empty() || items[0].key != "NAME") continue;
            const std::string& name = items[0].value;
            ZelSequence* s = FindSeq(first, name);
            if (!s) {
                s = NewRecord<ZelSequence>();
                if (first) ZelListAppend(first, s);
                else first = s;
                s->name = TextDup(name);
            }
            bool isLine = false;
            for (const Item& it : items)
                if (it.key == "LINE") isLine = true;
            if (!isLine) {
                for (const Item& it : items) {
                    char** slot = it.key == "ACTIVE"          ? &s->active
                                  : it.key == "FORCE_ALL"     ? &s->forceAll
                                  : it.key == "SEQNO_ALL"     ? &s->seqnoAll
                                  : it.key == "CONDITION_ALL" ? &s->conditionAll
                                                              : nullptr;
                    if (slot) {
                        std::free(*slot);
                        *slot = Text(it);
                    }
                }
                continue;
            }
            ZelSeqLine* line = NewRecord<ZelSeqLine>();
            if (s->first) ZelListAppend(s->last, line);
            else s->first = line;
            s->last = line;
            line->number = line->prev ? line->prev->number + 1 : 1;
            ZelSeqWord* word = nullptr;
            for (size_t k = 1; k < items.size(); ++k) {
                const Item& it = items[k];
                if (it.key.empty()) {
                    ZelSeqWord* w = NewRecord<ZelSeqWord>();
                    if (line->first) ZelListAppend(line->last, w);
                    else line->first = w;
                    line->last = w;
                    w->name = TextDup(it.value);
                    word = w;
                    continue;
                }
                char** slot = nullptr;
                if (it.key == "VALUE" && word) slot = &word->value;
                else if (it.key == "WFORCE" && word) slot = &word->force;
                else if (it.key == "WCONDITION" && word) slot = &word->condition;
                else if (it.key == "SEQNO") slot = &line->seqno;
                else if (it.key == "FORCE") slot = &line->force;
                else if (it.key == "CONDITION") slot = &line->condition;
                else if (it.key == "MACRO") slot = &line->macro;
                else if (it.key == "MP") slot = &line->mp;
                else if (it.key == "WPLANE") slot = &line->wplane;
                else if (it.key == "RTCP") slot = &line->rtcp;
                else if (it.key == "TOOL") slot = &line->tool;
                else if (it.key == "HOOK") slot = &line->hook;
                else if (it.key == "REPORT") slot = &line->report;
                if (slot) {
                    std::free(*slot);
                    *slot = Text(it);
                }
            }
        }
    } catch (...) {
        FreeSequences(first);
        throw;
    }
    return first;
}

void WriteSequences(GlVar ctx, ZelSequence* first) {
    StoreState::Of(ctx);
    MacroLists::Of(ctx);
    std::vector<std::string> lines;
    for (ZelSequence* s = ZelListHead(first); s; s = s->next) {
        const char* name = s->name ? s->name : "";
        std::string head = "SEQUENCE(NAME=" + Quoted(name);
        Put(head, "ACTIVE", s->active);
        Put(head, "FORCE_ALL", s->forceAll);
        Put(head, "SEQNO_ALL", s->seqnoAll);
        Put(head, "CONDITION_ALL", s->conditionAll);
        lines.push_back("   " + head + ")");
        int number = 0;
        for (ZelSeqLine* l = s->first; l; l = l->next) {
            std::string t = "SEQUENCE(NAME=" + Quoted(name) + ", LINE=" + std::to_string(++number);
            Put(t, "SEQNO", l->seqno);
            Put(t, "FORCE", l->force);
            Put(t, "CONDITION", l->condition);
            Put(t, "MACRO", l->macro);
            Put(t, "MP", l->mp);
            Put(t, "WPLANE", l->wplane);
            Put(t, "RTCP", l->rtcp);
            Put(t, "TOOL", l->tool);
            Put(t, "HOOK", l->hook);
            Put(t, "REPORT", l->report);
            for (ZelSeqWord* w = l->first; w; w = w->next) {
                const char* wn = w->name ? w->name : "";
                t += ", " + (Plain(wn) ? std::string(wn) : Quoted(wn));
                Put(t, "VALUE", w->value);
                Put(t, "WFORCE", w->force);
                Put(t, "WCONDITION", w->condition);
            }
            lines.push_back("   " + t + ")");
        }
    }
    ZelMacro* fresh = nullptr;
    if (!lines.empty()) {
        fresh = NewMacro(kHead);
        try {
            for (const std::string& l : lines) AppendLine(fresh, l.c_str(), 0);
            fresh->last = AppendLine(fresh, "RETURN", 2);
        } catch (...) {
            FreeMacro(fresh);
            throw;
        }
        fresh->flags = NewMacroMode(ctx);
        fresh->mode = fresh->flags == ZM_EMU ? 2 : 1;
    }
    if (ZelMacro* old = SequenceMacro(ctx)) {
        if (!UnloadMacro(ctx, old)) {
            FreeMacro(fresh);
            throw std::runtime_error("SEQUENCE/* is running");
        }
    }
    if (fresh) {
        ZelProject* p = ctx->prj;
        if (p->macros) ZelListAppend(p->macros, fresh);
        else p->macros = fresh;
    }
    ctx->prj->modified = 1;
}

}  // namespace zel::project
