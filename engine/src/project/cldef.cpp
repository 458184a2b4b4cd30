/*
 * Keeps a project's word replacements and statement conversions: reads them from a definition
 * file, edits them one at a time, and turns conversion forms to and from text. A form's text goes
 * through Parse into a temporary Form, from which Build makes the heap record; FromFormal goes the
 * other way, so a record is changed by rebuilding it. LoadDefinitionFile gathers lists of its own
 * and hands them to ctx->prj only once the last line has passed, so a damaged file leaves the
 * project's lists as they were. The editing functions work on those same two lists and set
 * modified, which the load leaves alone.
 */
#include "project/cldef.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "base/heap.h"
#include "base/lists.h"
#include "base/paths.h"
#include "base/text.h"
#include "core/context.h"
#include "core/messages.h"
#include "core/settings.h"
#include "project/store.h"

namespace zel::project {

namespace {

// Stands on both sides of an expression inside a form's text, so that commas and quotes in the
// expression don't split or quote anything.
constexpr char kExpr = '\x01';
constexpr size_t kMaxLine = 1u << 20;
constexpr long kMaxRecords = 1000000;
constexpr std::streamoff kMaxFile = 256LL << 20;

// One item between commas after the slash. For an argument (kind 3 or 4) text stays empty; hasExpr
// is separate from expr because an expression may be present and empty.
struct Piece {
    int kind = 0;          // 3 "#", 4 "@", 0 fixed
    std::string text;      // fixed item
    bool hasExpr = false;
    std::string expr;
};

// A form taken apart at its first slash. slash keeps "A" and "A/" distinct: the first has no
// pieces, the second one empty fixed piece.
struct Form {
    std::string major;
    bool slash = false;
    std::vector<Piece> pieces;
};

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Splits at commas outside quotes and outside kExpr pairs, then sorts each trimmed item into
// argument or fixed text. "A/#,@,5" gives kinds 3, 4, 0. Null text gives an empty form.
Form Parse(const char* text) {
    Form f;
    std::string t = text ? text : "";
    size_t slash = t.find('/');
    f.major = Trim(t.substr(0, slash));
    if (slash == std::string::npos) return f;
    f.slash = true;
    std::vector<std::string> raw;
    std::string cur;
    bool quote = false, expr = false;
    for (char c : t.substr(slash + 1)) {
        // Each delimiter is ignored while the other kind is open, so a quote inside an expression
        // can't swallow the commas after it. The delimiters themselves stay in cur, since the
        // sorting below looks for them.
        if (c == kExpr && !quote) expr = !expr;
        else if (c == '"' && !expr) quote = !quote;
        else if (c == ',' && !quote && !expr) {
            raw.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    // The last item has no comma after it, so it is stored here, even when empty.
    raw.push_back(cur);
    for (const std::string& r : raw) {
        std::string p = Trim(r);
        Piece piece;
        bool minor = !p.empty() && p[0] == '@';
        std::string body = minor ? Trim(p.substr(1)) : p;
        if (p == "#") {
            piece.kind = 3;
        } else if (p == "@") {
            // Two bytes at least, so that a lone kExpr isn't taken as both ends of an expression;
            // it falls through to fixed text.
            piece.kind = 4;
        } else if (body.size() >= 2 && body.front() == kExpr && body.back() == kExpr) {
            piece.kind = minor ? 4 : 3;
            piece.hasExpr = true;
            piece.expr = body.substr(1, body.size() - 2);
        } else {
            piece.text = p;
        }
        f.pieces.push_back(piece);
    }
    return f;
}

// The inverse of Parse, apart from blanks trimmed around items. Without withExpr an argument
// shrinks to its bare "#" or "@", the form in which a record keeps its text.
std::string Render(const Form& f, bool withExpr) {
    std::string out = f.major;
    if (!f.slash) return out;
    out += '/';
    for (size_t k = 0; k < f.pieces.size(); ++k) {
        const Piece& p = f.pieces[k];
        if (k) out += ',';
        if (p.kind == 0) out += p.text;
        else if (withExpr && p.hasExpr) out += (p.kind == 4 ? "@" : "") + std::string(1, kExpr) + p.expr + kExpr;
        else out += p.kind == 3 ? '#' : '@';
    }
    return out;
}

// The caller owns the result. kinds and fixed run parallel to the pieces; both stay null when
// there are none, as calloc(0) may return null and would pass for a failed allocation.
ZelFormal* Build(const Form& form) {
    ZelFormal* f = NewRecord<ZelFormal>();
    try {
        f->text = TextDup(Render(form, false));
        int n = static_cast<int>(form.pieces.size());
        if (n > 0) {
            f->kinds = static_cast<int*>(std::calloc(n, sizeof(int)));
            f->fixed = static_cast<char**>(std::calloc(n, sizeof(char*)));
            if (!f->kinds || !f->fixed) throw std::bad_alloc();
            f->nparams = n;
        }
        // With one expression present, each argument gets a node, an empty one where it has none:
        // FromFormal pairs nodes and arguments by position alone. For "#,5,@" with an expression
        // on "@" the list is "", expr. Without expressions there is no list and flag bit 1 is set.
        bool anyExpr = false;
        for (const Piece& p : form.pieces) anyExpr = anyExpr || p.hasExpr;
        ZelStrNode* exprs = nullptr;
        for (int k = 0; k < n; ++k) {
            const Piece& p = form.pieces[k];
            f->kinds[k] = p.kind;
            if (p.kind == 0) f->fixed[k] = TextDup(p.text);
            else if (anyExpr) f->exprs = ZelListHead(exprs = StrListAppend(exprs, p.expr.c_str()));
        }
        if (!anyExpr) f->flags |= 1u;
    } catch (...) {
        FreeFormal(f);
        throw;
    }
    return f;
}

// Takes the pieces from the bare text and puts the expressions back by walking the list in step
// with the arguments, fixed items using no node. An empty node counts as no expression.
Form FromFormal(const ZelFormal* f) {
    Form form = Parse(f->text);
    const ZelStrNode* e = ZelListHead(f->exprs);
    for (Piece& p : form.pieces) {
        if (p.kind == 0 || !e) continue;
        p.hasExpr = !(f->flags & 1u) && e->text && *e->text;
        p.expr = e->text ? e->text : "";
        e = e->next;
    }
    return form;
}

bool SameAscii(const std::string& a, const char* b) {
    if (!b || a.size() != std::strlen(b)) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (AsciiUpper(a[k]) != AsciiUpper(b[k])) return false;
    return true;
}

void FreeWord(ZelAptWord* w) {
    std::free(w->name);
    std::free(w->repl);
    std::free(w);
}

void FreeWords(ZelAptWord* w) {
    while (w) {
        ZelAptWord* n = w->next;
        FreeWord(w);
        w = n;
    }
}

// Goes to the head first, so any node of the list will do. The two forms of a conversion belong to
// it and go with it.
void FreeConvs(ZelAptConv* c) {
    c = ZelListHead(c);
    while (c) {
        ZelAptConv* n = c->next;
        FreeFormal(c->in);
        FreeFormal(c->out);
        std::free(c);
        c = n;
    }
}

ZelAptWord* NewWord(char kind, const std::string& name, const std::string& repl) {
    ZelAptWord* w = NewRecord<ZelAptWord>();
    w->kind = kind;
    try {
        w->name = TextDup(name);
        w->repl = TextDup(repl);
    } catch (...) {
        FreeWord(w);
        throw;
    }
    return w;
}

struct Damaged {
    int line;
    std::string what;
};

// Sets the expression of the n-th argument of kind in f.
void SetArgument(ZelFormal* f, int kind, long n, const std::string& expr, int line) {
    Form form = FromFormal(f);
    // Counting starts at 1 and skips the other kind: in "A/#,@,#" argument 2 of kind 3 is the
    // third item. For n = 0 nothing matches, which ends in the throw below.
    long seen = 0;
    bool done = false;
    for (Piece& p : form.pieces)
        if (p.kind == kind && ++seen == n) {
            p.hasExpr = true;
            p.expr = expr;
            done = true;
            break;
        }
    if (!done) throw Damaged{line, "argument number out of range"};
    // Built before f is touched, so a failed allocation leaves f as it was. Expressions set
    // earlier come along through FromFormal.
    ZelFormal* fresh = Build(form);
    // swap contents so the caller's pointer stays valid
    std::swap(*f, *fresh);
    FreeFormal(fresh);
}

}  // namespace

ZelFormal* ParseFormal(const char* text) { return Build(Parse(text)); }

// Mode 0 gives the stored text with bare markers, any other mode puts the expressions in.
std::string FormalText(const ZelFormal* f, int mode) {
    if (!f) return {};
    if (mode == 0) return f->text ? f->text : "";
    return Render(FromFormal(f), true);
}

// Unlike FormalText, once a form has expressions, arguments without one are written as an empty
// kExpr pair instead of "#" or "@".
std::string FormalData(const ZelFormal* f) {
    if (!f) return {};
    Form form = FromFormal(f);
    if (!(f->flags & 1u) && f->exprs)
        for (Piece& p : form.pieces)
            if (p.kind) p.hasExpr = true;
    return Render(form, true);
}

// k counts from 1 among the arguments of the marker's kind; a null marker means "#". Expressions
// already in the text are kept, so calls can be chained. Without a k-th argument the text comes
// back unchanged.
std::string FormWithExpression(const char* form, int k, const char* expr, const char* marker) {
    Form f = Parse(form);
    int kind = marker && marker[0] == '@' ? 4 : 3;
    int seen = 0;
    for (Piece& p : f.pieces)
        if (p.kind == kind && ++seen == k) {
            p.hasExpr = true;
            p.expr = expr ? expr : "";
            return Render(f, true);
        }
    return form ? form : "";
}

// The new conversion takes over in and out, which FreeConvs later frees with it. If this throws
// before the record exists, they still belong to the caller.
ZelAptConv* AppendConversion(GlVar ctx, ZelFormal* in, ZelFormal* out) {
    StoreState::Of(ctx);
    ZelAptConv* c = NewRecord<ZelAptConv>();
    c->in = in;
    c->out = out;
    ctx->prj->aptConvs = ZelListHead(ZelListAppend(ctx->prj->aptConvs, c));
    ctx->prj->modified = 1;
    return c;
}

// A word is identified by kind and exact name, case included: a known one gets a new replacement
// in its place, an unknown one goes to the end. Null for any other kind.
ZelAptWord* EnterWord(GlVar ctx, const char* name, const char* replacement, int kind) {
    if (kind != 'J' && kind != 'I' && kind != 'S') return nullptr;
    StoreState::Of(ctx);
    std::string n = name ? name : "", r = replacement ? replacement : "";
    ZelAptWord** link = &ctx->prj->aptWords;
    for (; *link; link = &(*link)->next) {
        ZelAptWord* w = *link;
        if (w->kind == kind && w->name && n == w->name) {
            // Copied before the old text is freed, so a failed allocation leaves the word whole.
            char* fresh = TextDup(r);
            std::free(w->repl);
            w->repl = fresh;
            ctx->prj->modified = 1;
            return w;
        }
    }
    *link = NewWord(static_cast<char>(kind), n, r);
    ctx->prj->modified = 1;
    return *link;
}

// Only kinds 'J' (1) and 'I' (2) can be dropped; other values of which do nothing, so 'S' words
// stay.
void DropWords(GlVar ctx, int which) {
    char kind = which == 1 ? 'J' : which == 2 ? 'I' : 0;
    if (!kind) return;
    for (ZelAptWord** link = &ctx->prj->aptWords; *link;) {
        ZelAptWord* w = *link;
        if (w->kind == kind) {
            *link = w->next;
            FreeWord(w);
            ctx->prj->modified = 1;
        } else {
            // Moves on only past a kept word: after a removal link already points at the next one.
            link = &w->next;
        }
    }
}

// Type 7 gives "cldata07.def", type 123 "cldata123.def". Without a directory the bare name is
// returned.
std::string DefinitionPath(int cldataType) {
    const char* dir = Mfg().DefDirectory;
    std::string folder = dir ? dir : "";
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    char name[32];
    std::snprintf(name, sizeof name, "cldata%02d.def", cldataType);
    return folder + name;
}

namespace {
struct DefinitionName : ContextPart {
    std::string path;
};
}  // namespace

// The text lives in the context, so the pointer holds only until the next call for the same
// context.
const char* DefinitionPathText(GlVar ctx, int cldataType) {
    DefinitionName& n = Part<DefinitionName>(ctx);
    n.path = DefinitionPath(cldataType);
    return n.path.c_str();
}

// A file that can't be opened sets failbit but not badbit and so counts as an empty one: both
// lists end up empty and the result is true.
bool LoadDefinitionFile(GlVar ctx, const std::string& path) {
    StoreState::Of(ctx);
    std::string resolved = ResolveExisting(path.c_str());
    std::ifstream in(resolved, std::ios::binary);
    ZelAptWord* words = nullptr;
    ZelAptWord** tail = &words;
    ZelAptConv* convs = nullptr;  // head; conversions are prepended
    ZelFormal* formIn = nullptr;
    ZelFormal* formOut = nullptr;
    int lineNo = 0;
    try {
        if (in) {
            in.seekg(0, std::ios::end);
            if (in.tellg() > kMaxFile) throw Damaged{0, "file too large"};
            in.seekg(0);
        }
        std::string line;
        long records = 0;
        while (in && std::getline(in, line)) {
            ++lineNo;
            if (line.size() > kMaxLine) throw Damaged{lineNo, "line too long"};
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Blank lines and those starting with '*' are skipped but still counted in lineNo, so
            // messages name the real line.
            if (Trim(line).empty() || line[0] == '*') continue;
            if (++records > kMaxRecords) throw Damaged{lineNo, "too many records"};
            size_t comma = line.find(',');
            if (comma == std::string::npos) throw Damaged{lineNo, "no record code"};
            std::string code = Trim(line.substr(0, comma)), rest = line.substr(comma + 1);
            if (code == "1" || code == "2" || code == "8") {
                size_t c2 = rest.find(',');
                if (c2 == std::string::npos) throw Damaged{lineNo, "word record without replacement"};
                // Only the first comma divides, and nothing is trimmed: "1,AB,C,D" replaces "AB"
                // by "C,D".
                std::string name = rest.substr(0, c2), repl = rest.substr(c2 + 1);
                char kind = code == "1" ? 'J' : code == "2" ? 'I' : 'S';
                if (kind == 'S' && !SameAscii(repl, "STRING") && !SameAscii(repl, "WOARD"))
                    throw Damaged{lineNo, "string word neither STRING nor WOARD"};
                *tail = NewWord(kind, name, repl);
                tail = &(*tail)->next;
            } else if (code == "3") {
                // formIn and formOut hold the state of a conversion: record 3 sets the first, 4
                // the second, 5 and 5.1 fill in formOut's expressions, 6 closes. Each record
                // checks that the ones before it have come.
                if (formIn) throw Damaged{lineNo, "conversion not ended"};
                formIn = ParseFormal(rest.c_str());
            } else if (code == "4") {
                if (!formIn || formOut) throw Damaged{lineNo, "output form out of place"};
                formOut = ParseFormal(rest.c_str());
            } else if (code == "5" || code == "5.1") {
                if (!formOut) throw Damaged{lineNo, "argument before the output form"};
                size_t c2 = rest.find(',');
                std::string n = c2 == std::string::npos ? rest : rest.substr(0, c2);
                // At most 7 digits keep the number within a long for atol.
                if (c2 == std::string::npos || !IsUnsignedInt(n.c_str()) || Trim(n).size() > 7)
                    throw Damaged{lineNo, "bad argument number"};
                SetArgument(formOut, code == "5" ? 3 : 4, std::atol(n.c_str()), rest.substr(c2 + 1), lineNo);
            } else if (code == "6") {
                if (!formIn || !formOut || !SameAscii(Trim(rest), "END")) throw Damaged{lineNo, "conversion end out of place"};
                ZelAptConv* c = NewRecord<ZelAptConv>();
                c->in = formIn;
                c->out = formOut;
                // The conversion owns both forms now; cleared, they aren't freed twice by the
                // handlers below, and the next record 3 is accepted.
                formIn = formOut = nullptr;
                // Put in front, so the list runs in reverse order of the file.
                c->next = convs;
                if (convs) convs->prev = c;
                convs = c;
            } else {
                throw Damaged{lineNo, "unknown record code " + code};
            }
        }
        // The end of the file sets only eofbit and failbit, so badbit here means that reading
        // broke off.
        if (in.bad()) throw Damaged{lineNo, "read error"};
        if (formIn) throw Damaged{lineNo, "conversion not ended"};
    } catch (const Damaged& d) {
        FreeWords(words);
        FreeConvs(convs);
        FreeFormal(formIn);
        FreeFormal(formOut);
        Raise(ctx, kMsgFileDamaged, {path + " line " + std::to_string(d.line) + ": " + d.what});
        return false;
    } catch (...) {
        FreeWords(words);
        FreeConvs(convs);
        FreeFormal(formIn);
        FreeFormal(formOut);
        throw;
    }
    // Nothing can fail any more, so the old lists are replaced whole. Pointers to their words and
    // conversions, such as EnterWord returned, end here.
    FreeWords(ctx->prj->aptWords);
    FreeConvs(ctx->prj->aptConvs);
    ctx->prj->aptWords = words;
    ctx->prj->aptConvs = convs;
    return true;
}

}  // namespace zel::project
