#include "post/clinput.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

#include "base/heap.h"
#include "base/lists.h"
#include "base/numtext.h"
#include "base/paths.h"
#include "base/text.h"
#include "core/messages.h"
#include "lang/env.h"
#include "lang/eval.h"
#include "lang/interp.h"
#include "lang/parser.h"

namespace zel::post {

namespace {

constexpr size_t kMaxLine = 1u << 20;
constexpr int kMsgLineTooLong = 52;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Upper(std::string s) {
    for (char& c : s) c = Up(c);
    return s;
}

bool Same(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Up(a[i]) != Up(b[i])) return false;
    return true;
}

std::string Trim(const std::string& s, size_t from = 0, size_t to = std::string::npos) {
    if (to > s.size()) to = s.size();
    while (from < to && IsBlank(s[from])) ++from;
    while (to > from && IsBlank(s[to - 1])) --to;
    return s.substr(from, to - from);
}

// Letters, '_', '@' and bytes above 127 (texts keep their bytes).
bool WordStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '@' || static_cast<unsigned char>(c) >= 0x80;
}
bool WordChar(char c) {
    return WordStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '#' || c == '+';
}

// A whole text that is one C-locale number.
bool Number(const std::string& s, double& d) {
    if (s.empty()) return false;
    size_t n = ParseReal(s.c_str(), d);
    return n > 0 && n == s.size();
}

// No control byte (tab allowed), quote or '$' in s.
bool Plain(std::string_view s) {
    static const auto kSpecial = [] {
        std::array<bool, 256> t{};
        for (int c = 0; c < 0x20; ++c) t[static_cast<size_t>(c)] = c != '\t';
        t[0x7f] = t['\''] = t['"'] = t['$'] = true;
        return t;
    }();
    for (unsigned char c : s)
        if (kSpecial[c]) return false;
    return true;
}

// Control bytes that no text input holds (tab allowed).
bool HasBinary(std::string_view s) {
    for (unsigned char c : s)
        if ((c < 0x20 && c != '\t') || c == 0x7f) return true;
    return false;
}

struct Param {
    int kind;
    double d;
    std::string text;
};

ZelStatement* Make(const std::string& major, const std::string& text, const std::vector<Param>& ps, int lineNo) {
    ZelStatement* s = NewRecord<ZelStatement>();
    try {
        s->text = TextDup(text);
        s->major = TextDup(major);
        s->lineNo = lineNo;
        if (!ps.empty()) {
            s->params = static_cast<ZelParam*>(std::calloc(ps.size(), sizeof(ZelParam)));
            if (!s->params) throw std::bad_alloc();
            s->nparams = static_cast<int>(ps.size());
            for (size_t k = 0; k < ps.size(); ++k) {
                s->params[k].kind = ps[k].kind;
                s->params[k].d = ps[k].d;
                s->params[k].text = TextDup(ps[k].text);
            }
        }
    } catch (...) {
        lang::FreeStatement(s);
        throw;
    }
    return s;
}

std::string FormatNumber(double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

// Names of a conversion's argument expressions: the input statement's lists.
class StatementResolver final : public lang::Resolver {
public:
    StatementResolver(GlVar ctx, const ZelStatement* s) : ctx_(ctx), s_(s) {}
    bool get(const std::string& name, lang::Value& out, lang::EvalError& err) override {
        size_t dot = name.find('.');
        std::string prefix = name.substr(0, dot);
        if (prefix == "GLOBAL" || prefix == "SYSTEM") {
            if (lang::GetVar(lang::GlobalEnv(ctx_), name, out)) return true;
        } else if ((prefix == "CLDATAN" || prefix == "CLDATAM" || prefix == "CLDATA") && dot != std::string::npos) {
            std::string idx = name.substr(dot + 1);
            char* end = nullptr;
            long k = std::strtol(idx.c_str(), &end, 10);
            if (!idx.empty() && end && *end == 0 && k >= 0) {
                int kind = prefix == "CLDATAN" ? 1 : prefix == "CLDATAM" ? 4 : 0;
                int seen = 0;
                for (int i = 0; i < s_->nparams; ++i) {
                    const ZelParam& p = s_->params[i];
                    if (kind && p.kind != kind) continue;
                    if (++seen == k) {
                        out = p.kind == 1 && kind == 1 ? lang::Value::real(p.d) : lang::Value::text(p.text ? p.text : "");
                        return true;
                    }
                }
                if (k == 0) {
                    out = lang::Value::integer(seen);
                    return true;
                }
                err = {lang::kMsgIndexRange, name};
                return false;
            }
        }
        err = {lang::kMsgUndefined, name};
        return false;
    }

private:
    GlVar ctx_;
    const ZelStatement* s_;
};

std::string FormMajor(const char* text) {
    std::string t = text ? text : "";
    return Upper(Trim(t, 0, t.find('/')));
}

bool MatchesForm(const ZelFormal* f, const ZelStatement* s) {
    if (f->nparams != s->nparams) return false;
    for (int k = 0; k < f->nparams; ++k) {
        const ZelParam& p = s->params[k];
        int kind = f->kinds[k];
        if (kind == 3) {
            if (p.kind != 1) return false;
        } else if (kind == 4) {
            if (p.kind != 4) return false;
        } else {
            std::string fixed = Trim(f->fixed && f->fixed[k] ? f->fixed[k] : "");
            double d = 0;
            if (p.kind == 4) {
                if (!Same(fixed, p.text ? p.text : "")) return false;
            } else if (p.kind == 1) {
                if (!Number(fixed, d) || d != p.d) return false;
            } else {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CL-data input definition

ClDefinition::ClDefinition(GlVar ctx) {
    ZelProject* prj = ctx ? ctx->prj : nullptr;
    if (!prj) return;
    for (const ZelAptWord* w = prj->aptWords; w; w = w->next) {
        if (!w->name) continue;
        Pair p{Upper(Trim(w->name)), Upper(Trim(w->repl ? w->repl : ""))};
        if (w->kind == 'J') majors_.push_back(p);
        else if (w->kind == 'I') minors_.push_back(p);
        else if (w->kind == 'S') strings_.push_back(p);
    }
    for (const ZelAptConv* c = ZelListHead(prj->aptConvs); c; c = c->next)
        if (c->in && c->out && c->in->text && c->out->text) convs_.push_back(c);
    bare_ = majors_.empty() && strings_.empty();
}

std::string_view ClDefinition::Replaced(const std::vector<Pair>& pairs, std::string_view word) {
    for (const Pair& p : pairs)
        if (p.name == word && !p.repl.empty()) return p.repl;
    return word;
}

std::string_view ClDefinition::Minor(std::string_view word) const { return Replaced(minors_, word); }

char ClDefinition::TextKindOf(std::string_view major) const {
    for (const Pair& p : strings_)
        if (p.name == major) return p.repl == "WOARD" ? 'W' : 'S';
    if (major == "PPRINT" || major == "PARTNO" || major == "DISPLY" || major == "INSERT") return 'S';
    return 0;
}

ZelStatement* ClDefinition::Convert(GlVar ctx, ZelStatement* s) const {
    for (const ZelAptConv* c : convs_) {
        if (FormMajor(c->in->text) != (s->major ? s->major : "") || !MatchesForm(c->in, s)) continue;
        const ZelFormal* out = c->out;
        StatementResolver res(ctx, s);
        lang::Evaluator ev(&res);
        const ZelStrNode* e = ZelListHead(out->exprs);
        std::string major = FormMajor(out->text);
        std::vector<Param> ps;
        int numbers = 0, words = 0;
        for (int k = 0; k < out->nparams; ++k) {
            int kind = out->kinds[k];
            if (kind != 3 && kind != 4) {
                std::string fixed = Upper(Trim(out->fixed && out->fixed[k] ? out->fixed[k] : ""));
                double d = 0;
                if (Number(fixed, d)) ps.push_back({1, d, fixed});
                else ps.push_back({4, 0, fixed});
                continue;
            }
            std::string expr = e && e->text ? e->text : "";
            if (e) e = e->next;
            int ordinal = kind == 3 ? ++numbers : ++words;
            lang::Value v;
            if (!expr.empty()) {
                lang::ParseError perr;
                lang::ExprPtr tree = lang::parseExpression(expr, ctx->settings->leftToRight != 0, perr);
                lang::EvalError err;
                if (!tree) {
                    Raise(ctx, 30, {});
                    return s;
                }
                if (!ev.eval(*tree, v, err)) {
                    if (err.message) Raise(ctx, err.message, {err.text});
                    return s;
                }
            } else {
                std::string name = std::string(kind == 3 ? "CLDATAN." : "CLDATAM.") + std::to_string(ordinal);
                lang::EvalError err;
                if (!res.get(name, v, err)) {
                    Raise(ctx, err.message, {err.text});
                    return s;
                }
            }
            if (kind == 3) {
                double d = 0;
                if (v.isNumber()) d = v.number();
                else if (!(v.kind == ZV_TEXT && lang::readNumber(v.s, d))) {
                    Raise(ctx, lang::kMsgNumberExpected, {lang::textForm(v)});
                    return s;
                }
                ps.push_back({1, d, FormatNumber(d)});
            } else {
                ps.push_back({4, 0, Upper(lang::textForm(v))});
            }
        }
        std::string text = major;
        if (!ps.empty() || (out->text && std::strchr(out->text, '/'))) text += '/';
        for (size_t k = 0; k < ps.size(); ++k) text += (k ? "," : "") + ps[k].text;
        ZelStatement* n = Make(major, text, ps, s->lineNo);
        n->lines = s->lines;
        s->lines = nullptr;
        lang::FreeStatement(s);
        return n;
    }
    return s;
}

// ---------------------------------------------------------------------------------------------
// Statement records from their parts

namespace {

using lang::PutText;

// A parsed statement before it becomes a record: parameter texts are ranges of texts.
struct Parsed {
    struct Item {
        int kind;
        double d;
        size_t at, len;
    };
    std::string major, canonical, texts;
    std::vector<Item> items;
    void Clear() {
        major.clear();
        canonical.clear();
        texts.clear();
        items.clear();
    }
    void Add(int kind, double d, std::string_view text) {
        items.push_back({kind, d, texts.size(), text.size()});
        texts.append(text);
    }
};

ZelStatement* Build(const Parsed& ps, int lineNo, StatementPool* pool) {
    ZelStatement* s = pool ? pool->TakeRecord() : nullptr;
    if (!s) s = NewRecord<ZelStatement>();
    try {
        s->lineNo = lineNo;
        PutText(s->text, ps.canonical);
        PutText(s->major, ps.major);
        if (!ps.items.empty()) {
            size_t n = ps.items.size();
            s->params = pool ? pool->TakeParams(n) : static_cast<ZelParam*>(std::calloc(n, sizeof(ZelParam)));
            if (!s->params) throw std::bad_alloc();
            s->nparams = static_cast<int>(n);
            for (size_t k = 0; k < n; ++k) {
                const Parsed::Item& it = ps.items[k];
                ZelParam& p = s->params[k];
                p.kind = it.kind;
                p.d = it.d;
                p.text = pool ? pool->TakeText() : nullptr;
                PutText(p.text, std::string_view(ps.texts).substr(it.at, it.len));
            }
        }
    } catch (...) {
        lang::FreeStatement(s);
        throw;
    }
    return s;
}

std::string_view TrimView(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// The upper-case form of v into out.
void UpperInto(std::string& out, std::string_view v) {
    out.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) out[i] = Up(v[i]);
}

bool IsWordView(std::string_view s) {
    if (s.empty() || !WordStart(s[0])) return false;
    for (char c : s)
        if (!WordChar(c)) return false;
    return true;
}

// A whole text that is one C-locale number; s is followed in its buffer by a byte no number
// takes (a blank, a comma, a quote or the end), so the number is read in place.
bool NumberInPlace(std::string_view s, double& d) {
    if (s.empty()) return false;
    size_t n = ParseReal(s.data(), d);
    return n > 0 && n == s.size();
}

// The NUL-ended text a reads w (w holds no NUL).
bool SameText(const char* a, std::string_view w) {
    size_t k = 0;
    for (; k < w.size(); ++k)
        if (a[k] != w[k]) return false;
    return a[k] == '\0';
}

// The room of the smallest heap block (one asked for one byte): every text buffer has at least as
// much, so a shorter text fits without asking the allocator.
const size_t kLeastBlock = [] {
    void* p = std::malloc(1);
    size_t n = p ? malloc_usable_size(p) : 0;
    std::free(p);
    return n;
}();

// PutText for the short texts of a statement: a buffer that holds v takes it without a call to
// copy; anything else is PutText's.
inline void PutShort(char*& t, std::string_view v) {
    size_t n = v.size();
    if (!t || n > 32 || (n >= kLeastBlock && malloc_usable_size(t) <= n)) {
        PutText(t, v);
        return;
    }
    char* d = t;  // kept: the bytes written could alias t itself
    CopyShortBytes(d, v.data(), n);
    d[n] = '\0';
}

// Bytes kept readable after the NUL that ends the bytes read into a file buffer: a text that starts
// before that NUL can be read sixteen bytes at a time.
constexpr size_t kReadPad = 16;
// Bytes read into the file buffer at a time.
constexpr size_t kReadBuffer = 1u << 16;

// Texts shorter than this fit any text buffer with sixteen bytes to spare for a whole-block copy
// (0 when the smallest heap block is smaller, as a checking allocator's is).
const size_t kPaddedBelow = kLeastBlock >= 16 ? 16 : 0;

// PutShort of the n bytes at v, of which sixteen can be read: a short one is one block copy.
inline void PutPadded(char*& t, const char* v, size_t n) {
    if (t && n < kPaddedBelow) [[likely]] {
        char* d = t;
        std::memcpy(d, v, 16);
        d[n] = '\0';
        return;
    }
    PutShort(t, std::string_view(v, n));
}

// The NUL-ended text a reads the n bytes at w, w followed by eight readable bytes.
inline bool SamePadded(const char* a, const char* w, size_t n) {
    if (std::endian::native == std::endian::little && n < 8 && kPaddedBelow) {
        // a's buffer holds sixteen bytes: its first eight against w's n and a NUL.
        uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, w, 8);
        uint64_t keep = (uint64_t{1} << (8 * n)) - 1;
        uint64_t mask = (keep << 8) | 0xff;
        return ((x ^ (y & keep)) & mask) == 0;
    }
    return SameText(a, std::string_view(w, n));
}

// A parameter of a record written over loses its option word.
[[gnu::noinline]] void DropKey(ZelParam& p) {
    std::free(p.key);
    p.key = nullptr;
}

// BuildNumbers over a whole record of n parameters given back: its parameter array and texts are
// written over.
ZelStatement* RefillNumbers(ZelStatement* s, std::string_view text, size_t b, std::string_view major,
                            const size_t* at, const size_t* len, const double* ds, size_t n, int lineNo) {
    try {
        s->code = 0;
        s->flags = 0;
        s->lines = nullptr;
        s->lineNo = lineNo;
        s->nparams = static_cast<int>(n);
        PutShort(s->text, std::string_view(text.data() + b, text.size() - b));
        if (!s->major || !SameText(s->major, major)) PutText(s->major, major);
        for (size_t k = 0; k < n; ++k) {
            ZelParam& p = s->params[k];
            p.kind = 1;
            p.d = ds[k];
            if (p.key) DropKey(p);
            PutShort(p.text, std::string_view(text.data() + at[k], len[k]));
        }
    } catch (...) {
        lang::FreeStatement(s);
        throw;
    }
    return s;
}

// The whole record r given back holds n numbers' room: n parameters, and an array only with some.
inline bool Holds(const ZelStatement* r, size_t n) {
    return static_cast<size_t>(r->params ? r->nparams : 0) == n && (n > 0) == (r->params != nullptr);
}

// The record of a statement whose canonical text is text from b: major word major, the numbers ds
// with their texts at at[k], len[k] in text (b and the ranges lie within text). A spare record of
// another count waits in other (when given) for a statement of its count; the one waiting there
// before is taken when it has n numbers' room.
ZelStatement* BuildNumbers(std::string_view text, size_t b, std::string_view major, const size_t* at,
                           const size_t* len, const double* ds, size_t n, int lineNo, StatementPool* pool,
                           ZelStatement** spare, ZelStatement** other = nullptr) {
    if (spare && *spare) {
        ZelStatement* r = *spare;
        *spare = nullptr;
        if (Holds(r, n)) return RefillNumbers(r, text, b, major, at, len, ds, n, lineNo);
        if (other) {
            std::swap(r, *other);
            if (r && Holds(r, n)) return RefillNumbers(r, text, b, major, at, len, ds, n, lineNo);
        }
        if (r && pool)
            pool->Give(r);
        else
            lang::FreeStatement(r);
    }
    ZelStatement* s = pool ? pool->TakeRecord() : nullptr;
    if (!s) s = NewRecord<ZelStatement>();
    try {
        s->lineNo = lineNo;
        PutShort(s->text, std::string_view(text.data() + b, text.size() - b));
        // A record given back mostly held the same major word.
        if (!s->major || !SameText(s->major, major)) PutText(s->major, major);
        if (n) {
            s->params = pool ? pool->TakeParams(n) : static_cast<ZelParam*>(std::calloc(n, sizeof(ZelParam)));
            if (!s->params) throw std::bad_alloc();
            s->nparams = static_cast<int>(n);
            for (size_t k = 0; k < n; ++k) {
                ZelParam& p = s->params[k];
                p.kind = 1;
                p.d = ds[k];
                p.text = pool ? pool->TakeText() : nullptr;
                PutShort(p.text, std::string_view(text.data() + at[k], len[k]));
            }
        }
    } catch (...) {
        lang::FreeStatement(s);
        throw;
    }
    return s;
}

// The bytes of an upper-case ASCII major word after its first letter.
constexpr std::array<bool, 256> kUpperWord = [] {
    std::array<bool, 256> t{};
    for (int k = 0; k < 256; ++k) {
        char c = static_cast<char>(k);
        t[static_cast<size_t>(k)] = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '@' ||
                                    c == '.' || c == '-' || c == '#' || c == '+';
    }
    return t;
}();

bool UpperWordChar(char c) { return kUpperWord[static_cast<unsigned char>(c)]; }

constexpr size_t kSimpleItems = 32;

constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Digits at p into w, three a step (a byte is read only after the one before it was a digit); the
// first byte that is no digit is returned.
inline const char* Digits(const char* p, uint64_t& w) {
    for (;;) {
        unsigned d0 = static_cast<unsigned char>(p[0]) - unsigned('0');
        if (d0 >= 10) return p;
        unsigned d1 = static_cast<unsigned char>(p[1]) - unsigned('0');
        if (d1 >= 10) {
            w = w * 10 + d0;
            return p + 1;
        }
        unsigned d2 = static_cast<unsigned char>(p[2]) - unsigned('0');
        if (d2 >= 10) {
            w = w * 100 + (d0 * 10 + d1);
            return p + 2;
        }
        w = w * 1000 + (d0 * 100 + d1 * 10 + d2);
        p += 3;
    }
}

// The usual number of a CL line ("-12.375": a sign, at most 15 digits with or without a point, no
// exponent) read as ParseReal reads it: its digits over the power of ten of its fraction, both exact
// doubles, so the one division rounds the same. 0 for any other form, which ParseReal reads.
// padded: four bytes can be read from the byte after the point, and the caller takes the number
// only when a ',' or the line's end follows it (so an exponent after it is refused there).
template <bool padded = false>
[[gnu::always_inline]] inline size_t ShortDecimal(const char* text, double& value) {
    const char* p = text;
    if (*p == '-' || *p == '+') ++p;
    const char* digits = p;
    uint64_t w = 0;
    p = Digits(p, w);
    size_t nd = static_cast<size_t>(p - digits), fraction = 0;
    if (*p == '.') {
        const char* f = ++p;
        uint32_t u = 0, t = 0;
        if constexpr (padded && std::endian::native == std::endian::little) {
            std::memcpy(&u, p, 4);
            t = u - 0x30303030u;
        }
        // Mostly three digits: read with the byte after them as one word, a byte's top bit set
        // there when it is no digit (the first such byte is told right, whatever follows it).
        if (padded && (((t + 0x76767676u) | t) & 0x80808080u) == 0x80000000u) {
            // Three digits after the point: the rest is known, so it is done here.
            if (nd > 12) return 0;
            w = w * 1000 + ((t & 0xFF) * 100 + ((t >> 8) & 0xFF) * 10 + ((t >> 16) & 0xFF));
            p += 3;
            double v = static_cast<double>(static_cast<int64_t>(w));
            if (*text == '-') v = -v;
            value = v / kTens[3];
            if (p == text) __builtin_unreachable();
            return static_cast<size_t>(p - text);
        } else {
            p = Digits(p, w);
        }
        fraction = static_cast<size_t>(p - f);
        nd += fraction;
    }
    if (nd == 0 || nd > 15) return 0;
    if (!padded && (*p | 0x20) == 'e') return 0;
    // w < 10^15: its signed conversion is the same exact double, without the unsigned one's test.
    // The sign goes on before the division (-0 stays -0), which then rounds the same.
    double v = static_cast<double>(static_cast<int64_t>(w));
    if (*text == '-') v = -v;
    value = v / kTens[fraction];
    if (p == text) __builtin_unreachable();  // a digit at least was read
    return static_cast<size_t>(p - text);
}

// Most statements are an upper-case major word alone or followed by '/' and numbers, without
// blanks, quotes or empty items ("GOTO/1.5,-2,0.25"). Their record is made straight from the text,
// which is then their canonical text too. Null (nothing raised, nothing taken) for any other form,
// which the general parse reads. terminated: the byte after text takes no part in a number.
ZelStatement* ParseSimple(std::string_view text, const ClDefinition& def, int lineNo, StatementPool* pool,
                          bool terminated, ZelStatement** spare = nullptr) {
    size_t n = text.size(), b = 0;
    while (b < n && IsBlank(text[b])) ++b;
    if (b == n || !(text[b] >= 'A' && text[b] <= 'Z')) return nullptr;
    size_t e = b + 1;
    while (e < n && UpperWordChar(text[e])) ++e;
    if (e < n && (text[e] != '/' || e + 1 == n)) return nullptr;
    std::string_view major = text.substr(b, e - b);
    if (!def.Plain(major)) return nullptr;
    size_t at[kSimpleItems], len[kSimpleItems];  // not cleared: only the first count are set
    double ds[kSimpleItems];
    size_t count = 0;
    for (size_t p = e + 1; p < n + 1 && e < n;) {
        if (count == kSimpleItems) return nullptr;
        size_t q = p;
        if (terminated) {
            // The number ends the item: a ',' or the end must follow.
            size_t used = ShortDecimal(text.data() + p, ds[count]);
            if (!used) used = ParseReal(text.data() + p, ds[count]);
            q = p + used;
            if (q == p || (q < n && text[q] != ',')) return nullptr;
            at[count] = p;
            len[count++] = q - p;
            p = q + 1;
            continue;
        }
        while (q < n && text[q] != ',') ++q;
        if (q == p) return nullptr;
        std::string_view item = text.substr(p, q - p);
        size_t used = 0;
        if (q < n) {
            used = ParseReal(item.data(), ds[count]);
        } else {
            char last[64];
            if (item.size() >= sizeof last) return nullptr;
            std::memcpy(last, item.data(), item.size());
            last[item.size()] = '\0';
            used = ParseReal(last, ds[count]);
        }
        if (used != item.size()) return nullptr;
        at[count] = p;
        len[count++] = item.size();
        p = q + 1;
    }
    return BuildNumbers(text, b, major, at, len, ds, count, lineNo, pool, spare);
}

// The upper-case major word of the line at start, after its blanks; empty when the line has none.
[[gnu::always_inline]] inline std::string_view LineMajor(const char* start) {
    const char* b = start;
    while (IsBlank(*b)) ++b;
    if (!(*b >= 'A' && *b <= 'Z')) return {};
    const char* e = b + 1;
    while (UpperWordChar(*e)) ++e;
    return std::string_view(b, static_cast<size_t>(e - b));
}

// The length, with its '\n', of the line at start whose statement of major word major ends at end:
// blanks and one '\r' may follow it before the '\n', and the word is neither replaced nor a text
// statement's. 0 for any other line. The line lies in the file buffer, whose bytes read end in a NUL
// that every scan stops at: a '\n' found lies before it, and the line is no longer than the buffer.
[[gnu::always_inline]] inline size_t SimpleLineEnd(const char* start, const char* end, const ClDefinition& def,
                                                   std::string_view major) {
    static_assert(kReadBuffer <= kMaxLine);
    const char* x = end;
    if (*x != '\n') [[unlikely]] {
        while (IsBlank(*x)) ++x;
        if (*x == '\r') ++x;
        if (*x != '\n') return 0;
    }
    if (!def.Plain(major)) return 0;
    return static_cast<size_t>(x - start) + 1;
}

// ParseSimple of the line at start in the file buffer: the line, up to its '\n' (blanks and one '\r'
// before it dropped), is found in the same scan. Null for any line that ParseSimple would not take or
// that does not end before the buffer's NUL; else taken is the line's length with its '\n'.
ZelStatement* ParseSimpleLine(const char* start, const ClDefinition& def, int lineNo,
                              StatementPool* pool, ZelStatement** spare, ZelStatement** other, size_t& taken) {
    std::string_view major = LineMajor(start);
    if (major.empty()) return nullptr;
    const char* b = major.data();
    const char* e = b + major.size();
    size_t at[kSimpleItems], len[kSimpleItems];  // not cleared: only the first count are set
    double ds[kSimpleItems];
    size_t count = 0;
    const char* end = e;  // past the statement's last byte
    if (*e == '/') {
        const char* p = e + 1;
        for (;;) {
            if (count == kSimpleItems) return nullptr;
            size_t used = ShortDecimal<true>(p, ds[count]);
            if (!used) used = ParseReal(p, ds[count]);
            if (!used) return nullptr;
            at[count] = static_cast<size_t>(p - b);
            len[count++] = used;
            p += used;
            if (*p != ',') break;
            ++p;
        }
        end = p;
    }
    if (!(taken = SimpleLineEnd(start, end, def, major))) return nullptr;
    return BuildNumbers(std::string_view(b, static_cast<size_t>(end - b)), 0, major, at, len, ds, count, lineNo, pool,
                        spare, other);
}

// What RefillLine made of a line: r taken, the count of numbers not r's (ParseSimpleLine reads the
// line), or a line ParseSimpleLine would not take either.
enum class Refill { Taken, Count, None };

// ParseSimpleLine over the record r given back whole, for a line of as many numbers as r holds
// (the usual case: the run gives back records of the same statements it reads): each number and
// its text go into r as they are read. Unless Taken, r is still a whole record, whatever it holds.
// r holds no lines (as every record given back whole); its line number is the caller's to set.
// gotoWord: r Taken has the major word "GOTO" (false tells nothing).
Refill RefillLine(const char* start, const ClDefinition& def, ZelStatement* r,
                  ClMajorSeen& seen, size_t& taken, bool& gotoWord) {
    if (r->params ? r->nparams <= 0 || static_cast<size_t>(r->nparams) > kSimpleItems : r->nparams != 0)
        return Refill::Count;
    const size_t room = r->params ? static_cast<size_t>(r->nparams) : 0;
    ZelParam* const params = r->params;  // kept: the texts written could alias r's fields
    // Lines mostly begin with the major word of the line before: its bytes at once, then the byte
    // after it (the buffer has eight bytes to read from any byte up to its NUL).
    std::string_view major;
    uint64_t head;
    std::memcpy(&head, start, 8);
    bool asSeen = false;  // major is seen's word
    if (std::endian::native == std::endian::little && seen.len && (head & seen.mask) == seen.word &&
        !UpperWordChar(start[seen.len])) [[likely]] {
        major = std::string_view(start, seen.len);
        asSeen = true;
    } else {
        major = LineMajor(start);
        if (major.empty()) return Refill::None;
        if (major.data() == start && major.size() < 8) {
            seen.len = static_cast<uint32_t>(major.size());
            seen.mask = (uint64_t{1} << (8 * seen.len)) - 1;
            seen.word = head & seen.mask;
            seen.ended = (seen.mask << 8) | 0xff;
            seen.move = major == "GOTO";
        }
    }
    const char* b = major.data();
    const char* e = b + major.size();
    ZelParam* q = params;  // the next parameter written
    ZelParam* const last = params + room;
    const char* end = e;  // past the statement's last byte
    if (*e == '/') {
        const char* p = e + 1;
        for (;;) {
            if (q == last) [[unlikely]]
                return Refill::Count;
            size_t used = ShortDecimal<true>(p, q->d);
            if (!used) [[unlikely]] {
                used = ParseReal(p, q->d);
                if (!used) return Refill::None;
            }
            q->kind = 1;
            if (q->key) [[unlikely]]
                DropKey(*q);
            PutPadded(q->text, p, used);
            ++q;
            p += used;
            if (*p != ',') break;
            ++p;
        }
        end = p;
    }
    if (q != last) [[unlikely]]
        return Refill::Count;
    if (!(taken = SimpleLineEnd(start, end, def, major))) [[unlikely]]
        return Refill::None;
    r->code = 0;
    r->flags = 0;
    PutPadded(r->text, b, static_cast<size_t>(end - b));
    // A major word seen before is its word and NUL against the first eight bytes of r's.
    bool same;
    if (asSeen && kPaddedBelow && r->major) [[likely]] {
        uint64_t x;
        std::memcpy(&x, r->major, 8);
        same = ((x ^ seen.word) & seen.ended) == 0;
    } else {
        same = r->major && SamePadded(r->major, major.data(), major.size());
    }
    if (!same) [[unlikely]]
        PutText(r->major, major);
    gotoWord = asSeen && seen.move;
    return Refill::Taken;
}

ZelStatement* ParseText(std::string_view text, const ClDefinition& def, int lineNo, std::string& problem,
                             StatementPool* pool, bool terminated) {
    if (ZelStatement* s = ParseSimple(text, def, lineNo, pool, terminated)) return s;
    // The statement is parsed in buffers kept from statement to statement. The text itself is read
    // in place: unless terminated, a number at its very end is first copied to end in a NUL.
    thread_local Parsed ps;
    thread_local std::string raw, word, number;
    ps.Clear();
    size_t n = text.size();
    size_t b = 0;
    while (b < n && IsBlank(text[b])) ++b;
    size_t e = b;
    while (e < n && text[e] != '/' && text[e] != ',' && !IsBlank(text[e])) ++e;
    UpperInto(raw, text.substr(b, e - b));
    if (!IsWordView(raw)) {
        problem = raw.empty() ? "statement without a major word" : "bad major word " + raw;
        return nullptr;
    }
    size_t p = e;
    while (p < n && IsBlank(text[p])) ++p;
    // A major word of several words before its '/' ("TOOL PATH/...", as CAM systems write it) keeps
    // one blank between them; texts ("PPRINT A B") are not joined.
    if (p < n && WordStart(text[p]) && !def.TextKind(def.Major(raw)) && !def.TextKind(raw)) {
        std::string& joined = ps.major;  // free until the major word is set below
        joined = raw;
        size_t q = p;
        while (q < n && WordStart(text[q])) {
            size_t w = q;
            while (w < n && text[w] != '/' && text[w] != ',' && !IsBlank(text[w])) ++w;
            UpperInto(word, text.substr(q, w - q));
            if (!IsWordView(word)) break;
            joined += ' ';
            joined += word;
            while (w < n && IsBlank(text[w])) ++w;
            q = w;
        }
        if (q < n && text[q] == '/') {
            raw.swap(joined);
            p = q;
        }
        ps.major.clear();
    }
    ps.major.assign(def.Major(raw));
    const std::string& major = ps.major;
    char tk = def.TextKind(major);
    if (!tk && major != raw) tk = def.TextKind(raw);
    if (tk) {
        if (p < n && text[p] == '/') ++p;
        std::string_view rest = TrimView(text.substr(std::min(p, n)));
        std::string_view value = rest;
        if (rest.size() >= 2 && (rest[0] == '\'' || rest[0] == '"') && rest.back() == rest[0])
            value = rest.substr(1, rest.size() - 2);
        if (tk == 'W') {
            UpperInto(word, value);
            ps.Add(4, 0, def.Minor(word));
        } else {
            ps.Add(3, 0, value);
        }
        ps.canonical = major;
        if (!rest.empty()) {
            ps.canonical += '/';
            ps.canonical.append(rest);
        }
        return Build(ps, lineNo, pool);
    }
    if (p == n) {
        ps.canonical = major;
        return Build(ps, lineNo, pool);
    }
    if (text[p] != '/') {
        problem = "'/' expected after " + raw;
        return nullptr;
    }
    ++p;
    ps.canonical = major;
    ps.canonical += '/';
    bool first = true;
    while (p <= n) {
        size_t q = p;
        char quote = 0;
        while (q < n && (quote || text[q] != ',')) {
            if (quote) {
                if (text[q] == quote) quote = 0;
            } else if (text[q] == '\'' || text[q] == '"') {
                quote = text[q];
            }
            ++q;
        }
        if (quote) {
            problem = "unterminated text";
            return nullptr;
        }
        std::string_view item = TrimView(text.substr(p, q - p));
        p = q + 1;
        if (item.empty()) continue;
        std::string_view shown = item;  // as the canonical text has it
        double d = 0;
        bool atEnd = item.data() + item.size() == text.data() + n;
        if ((item[0] == '\'' || item[0] == '"') && item.size() >= 2 && item.back() == item[0]) {
            ps.Add(3, 0, item.substr(1, item.size() - 2));
        } else if (atEnd && !terminated ? (number.assign(item), NumberInPlace(number, d)) : NumberInPlace(item, d)) {
            ps.Add(1, d, item);
        } else if (IsWordView(item)) {
            UpperInto(word, item);
            std::string_view minor = def.Minor(word);
            size_t at = ps.texts.size();
            ps.Add(4, 0, minor);
            shown = std::string_view(ps.texts).substr(at, minor.size());
        } else if (WordStart(item[0]) && item.find_first_of("'\"()") == std::string_view::npos) {
            // Several words without quotes ("T1 End Mill D 10", as CAM systems name tools and
            // operations): one text, as written.
            ps.Add(3, 0, item);
        } else {
            problem = "bad parameter " + std::string(item);
            return nullptr;
        }
        if (!first) ps.canonical += ',';
        ps.canonical.append(shown);
        first = false;
    }
    return Build(ps, lineNo, pool);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Statement text

ZelStatement* ParseClStatement(std::string_view text, const ClDefinition& def, int lineNo, std::string& problem,
                               StatementPool* pool) {
    return ParseText(text, def, lineNo, problem, pool, false);
}

// ---------------------------------------------------------------------------------------------
// Reader

ClReader::ClReader(GlVar ctx) : ctx_(ctx), def_(ctx) { SetSlow(); }

ClReader::~ClReader() {
    if (file_) std::fclose(file_);
    lang::FreeStatement(spare_);
    lang::FreeStatement(other_);
}

bool ClReader::OpenFile(const char* path) {
    if (!path || !*path) return false;
    file_ = std::fopen(ResolveExisting(path).c_str(), "rb");
    if (!file_) return false;
    buf_.resize(kReadBuffer + 1 + kReadPad);  // and a NUL after the bytes read
    return true;
}

void ClReader::OpenList(const ZelStrNode* any) {
    fromList_ = true;
    SetSlow();
    node_ = any ? ZelListHead(const_cast<ZelStrNode*>(any)) : nullptr;
}

bool ClReader::ReadLine(std::string_view& view) {
    if (fromList_) {
        if (!node_) return false;
        const char* text = node_->text ? node_->text : "";
        node_ = node_->next;
        ++lineNo_;
        view = text;
        if (view.size() > kMaxLine) {
            Raise(ctx_, kMsgLineTooLong, {std::to_string(lineNo_)});
            view = {};
        }
        return true;
    }
    if (!file_) return false;
    // A line that lies whole in the buffer is handed out where it lies.
    if (bufPos_ < bufLen_) {
        const char* start = buf_.data() + bufPos_;
        if (const void* nl = std::memchr(start, '\n', bufLen_ - bufPos_)) {
            size_t take = static_cast<size_t>(static_cast<const char*>(nl) - start);
            if (take <= kMaxLine) {
                bufPos_ += take + 1;
                ++lineNo_;
                if (take > 0 && start[take - 1] == '\r') --take;
                view = std::string_view(start, take);
                return true;
            }
        }
    }
    std::string& line = line_;
    line.clear();
    bool any = false, tooLong = false;
    for (;;) {
        if (bufPos_ == bufLen_) {
            if (eof_) break;
            bufLen_ = std::fread(buf_.data(), 1, buf_.size() - 1 - kReadPad, file_);
            buf_[bufLen_] = '\0';
            bufPos_ = 0;
            if (bufLen_ == 0) {
                eof_ = true;
                break;
            }
        }
        any = true;
        const char* start = buf_.data() + bufPos_;
        const void* nl = std::memchr(start, '\n', bufLen_ - bufPos_);
        size_t take = nl ? static_cast<size_t>(static_cast<const char*>(nl) - start) : bufLen_ - bufPos_;
        if (!tooLong) {
            if (line.size() + take > kMaxLine) {
                tooLong = true;
                line.clear();
            } else {
                line.append(start, take);
            }
        }
        bufPos_ += take;
        if (nl) {
            ++bufPos_;
            break;
        }
    }
    if (!any) return false;
    ++lineNo_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (tooLong) {
        Raise(ctx_, kMsgLineTooLong, {std::to_string(lineNo_)});
        line.clear();
    }
    view = line;
    return true;
}

bool ClReader::Damaged(int line, const std::string& problem) {
    failed_ = true;
    SetSlow();
    problemLine_ = line;
    problem_ = problem;
    return false;
}

namespace {

// A line that ends in one '$' (not a run of them, which CAM systems write as banners) continues.
bool EndsInContinuation(std::string_view line, size_t from, size_t end) {
    return end > from && line[end - 1] == '$' && (end - 1 == from || line[end - 2] != '$');
}

}  // namespace

bool ClReader::TextStatementLine(std::string_view line, size_t b, size_t end) {
    size_t e = b;
    while (e < end && line[e] != '/' && line[e] != ',' && !IsBlank(line[e])) ++e;
    // Lines mostly repeat the major word of the line before: its answer is kept.
    std::string_view raw = line.substr(b, e - b);
    if (raw != lastWord_) {
        lastWord_.assign(raw);
        UpperInto(word_, raw);
        lastWordText_ = IsWordView(word_) && (def_.TextKind(def_.Major(word_)) || def_.TextKind(word_));
    }
    if (!lastWordText_) return false;
    while (e < end && IsBlank(line[e])) ++e;
    if (e < end && line[e] == '/') ++e;
    while (e < end && IsBlank(line[e])) ++e;
    // A quoted text ends at its quote; what follows may be a comment or a continuation.
    return e == end || (line[e] != '\'' && line[e] != '"');
}

ClReader::Result ClReader::Finished(ZelStatement* s, ZelStatement*& out) {
    // Most statements keep no lines and meet no conversion: they go out as they are.
    if (physical_.empty() && !def_.HasConversions()) [[likely]] {
        out = s;
        return Result::Statement;
    }
    return FinishedWithLines(s, out);
}

ClReader::Result ClReader::FinishedWithLines(ZelStatement* s, ZelStatement*& out) {
    for (const std::string& l : physical_) {
        ZelStrNode* node = StrListAppend(s->lines, l.c_str());
        if (!s->lines) s->lines = node;
    }
    if (def_.HasConversions()) s = def_.Convert(ctx_, s);
    out = s;
    return Result::Statement;
}

ClReader::Read ClReader::Take() {
    // Most statements are one line of an upper-case word and numbers (see below) lying whole in the
    // file buffer, with no lines to keep and no conversion: read where it lies, the line taken only
    // when it is one.
    if (!slow_ && bufPos_ < bufLen_) [[likely]] {
        const char* start = buf_.data() + bufPos_;
        size_t got = 0;
        bool gotoWord = false;
        Refill refill = spare_ ? RefillLine(start, def_, spare_, majorSeen_, got, gotoWord) : Refill::Count;
        readGoto_ = gotoWord;
        if (refill == Refill::Taken) [[likely]] {
            ZelStatement* s = spare_;
            spare_ = nullptr;
            bufPos_ += got;
            stmtLine_ = ++lineNo_;
            s->lineNo = lineNo_;
            return {s, Result::Statement};
        }
        if (refill == Refill::Count) {
            size_t taken = 0;
            if (ZelStatement* s = ParseSimpleLine(start, def_, lineNo_ + 1, &pool_, &spare_, &other_, taken)) {
                bufPos_ += taken;
                stmtLine_ = ++lineNo_;
                return {s, Result::Statement};
            }
        }
        // A line lying whole in the buffer that is no simple statement needs no second try.
        const void* nl = std::memchr(start, '\n', bufLen_ - bufPos_);
        ZelStatement* out = nullptr;
        Result r = NextRead(out, nl && static_cast<size_t>(static_cast<const char*>(nl) - start) <= kMaxLine);
        return {out, r};
    }
    readGoto_ = false;
    if (failed_) return {nullptr, Result::Damaged};
    ZelStatement* out = nullptr;
    Result r = NextRead(out, false);
    return {out, r};
}

ClReader::Result ClReader::NextRead(ZelStatement*& out, bool tried) {
    text_.clear();
    physical_.clear();
    bool open = false;      // a continuation is waiting for its next line
    bool textOpen = false;  // ... of an unquoted text
    int first = 0;
    std::string_view line;
    while (ReadLine(line)) {
        if (tried) {
            tried = false;  // the line just read is the one tried above
        } else if (!open && !inComment_) {
            // Most lines are one statement of an upper-case word and numbers, which holds no
            // control byte, quote, '$' or text statement word.
            size_t end = line.size();
            while (end > 0 && IsBlank(line[end - 1])) --end;
            if (ZelStatement* s = ParseSimple(line.substr(0, end), def_, lineNo_, &pool_, true, &spare_)) {
                stmtLine_ = lineNo_;
                if (keepLines_) physical_.emplace_back(line);
                return Finished(s, out);
            }
        }
        // Most lines hold no control byte, quote or '$': such a line needs no further scan.
        bool plain = Plain(line);
        if (!plain && HasBinary(line)) {
            Damaged(lineNo_, "binary data");
            return Result::Damaged;
        }
        size_t end = line.size();
        while (end > 0 && IsBlank(line[end - 1])) --end;
        size_t b = 0;
        while (b < end && IsBlank(line[b])) ++b;
        // The lines of a continued "$$" comment are the comment's; blank lines do not end it.
        if (inComment_) {
            if (b < end) {
                inComment_ = EndsInContinuation(line, b, end);
                SetSlow();
            }
            continue;
        }
        if (b == end) continue;  // blank line
        bool more = false;
        if (textOpen || (!open && TextStatementLine(line, b, end))) {
            // An unquoted text is its line as it stands, "$$" and all; a blank and a '$' at its
            // end continue it, as long texts are written.
            if (!open) first = lineNo_;
            more = end - b >= 2 && line[end - 1] == '$' && IsBlank(line[end - 2]);
            if (more) --end;
            textOpen = more;
        } else {
            // Content up to a "$$" comment outside quotes; a "$" at its end continues the statement.
            size_t content = end;
            char quote = 0;
            for (size_t i = plain ? end : b; i < end; ++i) {
                char c = line[i];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '\'' || c == '"') {
                    quote = c;
                } else if (c == '$' && i + 1 < end && line[i + 1] == '$') {
                    content = i;
                    inComment_ = EndsInContinuation(line, i + 2, end);
                    SetSlow();
                    break;
                }
            }
            end = content;
            while (end > b && IsBlank(line[end - 1])) --end;
            if (b == end) continue;  // comment line
            more = line[end - 1] == '$';
            if (more) --end;
            if (!open) first = lineNo_;
        }
        if (keepLines_) physical_.emplace_back(line);
        // A statement of one line is read where the line lies; the byte after its text (line end,
        // blank, '$' or NUL) takes no part in a number.
        std::string_view stmt = line.substr(b, end - b);
        if (open || more) {
            text_.append(stmt);
            open = more;
            if (open) continue;
            stmt = text_;
        }
        stmtLine_ = first;
        std::string problem;
        ZelStatement* s = ParseText(stmt, def_, first, problem, &pool_, true);
        if (!s) {
            Damaged(first, problem);
            return Result::Damaged;
        }
        return Finished(s, out);
    }
    if (open) {
        Damaged(first, "continuation without a next line");
        return Result::Damaged;
    }
    return Result::End;
}

}  // namespace zel::post
