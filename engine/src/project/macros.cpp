#include "project/macros.h"

#include <string>
#include <vector>

#include "base/heap.h"
#include "base/lists.h"

namespace zel::project {

namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// ASCII upper case outside quoted literals.
std::string upperWords(const std::string& s) {
    std::string r = s;
    char q = 0;
    for (char& c : r) {
        if (q) {
            if (c == q) q = 0;
        } else if (c == '\'' || c == '"') {
            q = c;
        } else if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return r;
}

// Pattern items separated by commas (outside quotes), trimmed.
std::vector<std::string> items(const std::string& pattern) {
    std::vector<std::string> out;
    std::string cur;
    char q = 0;
    for (char c : pattern) {
        if (q) {
            if (c == q) q = 0;
        } else if (c == '\'' || c == '"') {
            q = c;
        } else if (c == ',') {
            out.push_back(trim(cur));
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!trim(cur).empty() || !out.empty()) out.push_back(trim(cur));
    return out;
}

} // namespace

ZelStatement* NewHeadStatement(const char* head) {
    std::string h = trim(head ? head : "");
    size_t slash = h.find('/');
    std::string major = upperWords(trim(h.substr(0, slash)));
    std::vector<std::string> pat;
    if (slash != std::string::npos) pat = items(upperWords(h.substr(slash + 1)));
    std::string text = major;
    if (slash != std::string::npos) {
        text += '/';
        for (size_t k = 0; k < pat.size(); ++k)
            text += (k ? "," : "") + pat[k];
    }
    ZelStatement* s = NewRecord<ZelStatement>();
    try {
        s->text = TextDup(text);
        s->major = TextDup(major);
        s->nparams = static_cast<int>(pat.size());
        if (!pat.empty()) {
            s->params = static_cast<ZelParam*>(std::calloc(pat.size(), sizeof(ZelParam)));
            if (!s->params) throw std::bad_alloc();
            for (size_t k = 0; k < pat.size(); ++k) {
                s->params[k].kind = 4;
                s->params[k].text = TextDup(pat[k]);
            }
        }
        s->lineNo = 1;
    } catch (...) {
        FreeStatement(s);
        throw;
    }
    return s;
}

void FreeStatement(ZelStatement* s) {
    if (!s) return;
    for (int k = 0; s->params && k < s->nparams; ++k) {
        std::free(s->params[k].text);
        std::free(s->params[k].key);
    }
    std::free(s->params);
    std::free(s->text);
    std::free(s->major);
    StrListFree(s->lines);
    std::free(s);
}

ZelMacro* NewMacro(const char* head) {
    ZelMacro* m = NewRecord<ZelMacro>();
    try {
        m->name = NewHeadStatement(head);
        std::string h = trim(head ? head : "");
        size_t slash = h.find('/');
        std::string pattern;
        if (slash != std::string::npos)
            pattern = m->name->text + (std::char_traits<char>::length(m->name->major) + 1);
        m->headPattern = TextDup(pattern);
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
    return l;
}

void FreeMacro(ZelMacro* m) {
    if (!m) return;
    for (ZelLine* l = m->first; l;) {
        ZelLine* next = l->next;
        std::free(l->text);
        std::free(l->bkCond);
        FreeStatement(l->stmt);
        std::free(l);
        l = next;
    }
    FreeStatement(m->name);
    std::free(m->headPattern);
    std::free(m->includeName);
    StrListFree(m->syntaxText);
    std::free(m);
}

void MacroLists::Of(GlVar ctx) {
    Part<MacroLists>(ctx);
}

void MacroLists::OnInitial() {
    ZelProject* prj = ctx ? ctx->prj : nullptr;
    if (!prj) return;
    for (ZelMacro** head : {&prj->macros, &prj->functionMacros}) {
        for (ZelMacro* m = *head; m;) {
            ZelMacro* next = m->next;
            if (prj->work == m) prj->work = nullptr;
            if (prj->tmp == m) prj->tmp = nullptr;
            if (ctx->run && ctx->run->curMacro == m) ctx->run->curMacro = nullptr;
            FreeMacro(m);
            m = next;
        }
        *head = nullptr;
    }
}

MacroLists::~MacroLists() {
    OnInitial();
}

bool UnloadMacro(GlVar ctx, ZelMacro* m) {
    ZelProject* prj = ctx->prj;
    if (!prj || !m) return false;
    ZelMacro** lists[] = {&prj->macros, &prj->functionMacros};
    for (ZelMacro** head : lists) {
        for (ZelMacro* x = *head; x; x = x->next) {
            if (x != m) continue;
            ZelListUnlink(*head, m);
            if (prj->work == m) prj->work = nullptr;
            if (prj->tmp == m) prj->tmp = nullptr;
            if (ctx->run && ctx->run->curMacro == m) ctx->run->curMacro = nullptr;
            FreeMacro(m);
            prj->modified = 1;
            return true;
        }
    }
    return false;
}

} // namespace zel::project
