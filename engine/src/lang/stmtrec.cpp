// Statement records (ZelStatement) for the statement lists of macro calls.
#include <malloc.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/heap.h"
#include "base/lists.h"
#include "lang/interp.h"

namespace zel::lang {

namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

struct Item {
    int kind;
    double d;
    std::string text;
    std::string canonical;
};

ZelStatement* Make(const std::string& major, const std::vector<Item>& items, bool slash) {
    ZelStatement* s = NewRecord<ZelStatement>();
    try {
        std::string text = major;
        if (slash || !items.empty()) text += '/';
        for (size_t k = 0; k < items.size(); ++k) text += (k ? "," : "") + items[k].canonical;
        s->text = TextDup(text);
        s->major = TextDup(major);
        if (!items.empty()) {
            s->params = static_cast<ZelParam*>(std::calloc(items.size(), sizeof(ZelParam)));
            if (!s->params) throw std::bad_alloc();
            s->nparams = static_cast<int>(items.size());
            for (size_t k = 0; k < items.size(); ++k) {
                s->params[k].kind = items[k].kind;
                s->params[k].d = items[k].d;
                s->params[k].text = TextDup(items[k].text);
            }
        }
    } catch (...) {
        FreeStatement(s);
        throw;
    }
    return s;
}

// "%.15g" of a normal value whose shortest round-trip form has at most 15 digits: rounded to 15
// digits it is that form (a double is closer to it than half a unit of the 15th digit), so the
// digits are laid out as %g lays them out. Written to o (room for kShortRoom characters); its
// length, or 0 for other values.
constexpr size_t kShortRoom = 48;
size_t ShortNumberTextAll(double d, char* o);

// The fixed-notation form of ShortNumberTextAll's first way (its digits written here, without a
// call), or 0 when that way does not take d.
[[gnu::always_inline]] inline size_t ShortFixedText(double d, char* o) {
    static constexpr double kTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    const double a = std::fabs(d);
    if (!(a >= 1e-4 && a < 1e15)) return 0;
    for (int k = 0; k <= 6; ++k) {
        const double m = a * kTen[k];
        if (m >= 1e15) return 0;
        const auto whole = static_cast<long long>(m);
        if (m != static_cast<double>(whole)) continue;
        // The digits end at digits + 16: a fixed 16-byte copy from any of them stays inside.
        char digits[32];
        char* const e = digits + 16;
        char* p = e;
        auto u = static_cast<unsigned long long>(whole);
        do {
            *--p = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u);
        size_t n = static_cast<size_t>(e - p), frac = static_cast<size_t>(k);
        while (frac > 0 && n > 1 && p[n - 1] == '0') {
            --n;
            --frac;
        }
        // Fixed-size copies (o has room for them: at most 1 + 15 + 1 + 16 bytes are written); the
        // bytes past the text are scratch.
        char* w = o;
        if (d < 0) *w++ = '-';
        if (n <= frac) {
            *w++ = '0';
            *w++ = '.';
            std::memcpy(w, "00000000", 8);  // at most 6 zeros
            w += frac - n;
            std::memcpy(w, p, 16);
            w += n;
        } else {
            std::memcpy(w, p, 16);
            w += n - frac;
            if (frac) {
                *w++ = '.';
                std::memcpy(w, p + n - frac, 16);
                w += frac;
            }
        }
        return static_cast<size_t>(w - o);
    }
    return 0;
}

[[gnu::always_inline]] inline size_t ShortNumberText(double d, char* o) {
    if (size_t n = ShortFixedText(d, o)) return n;
    return ShortNumberTextAll(d, o);
}

size_t ShortNumberTextAll(double d, char* o) {
    if (!std::isfinite(d) || std::fabs(d) < DBL_MIN) return 0;
    char buf[64];
    char* w = o;
    // A value of few decimals (as CL files write them): d * 10^k rounds to a whole M below 1e15 for
    // a k up to 6; d is then closer to M / 10^k than half a unit of the 15th digit, and %g writes it
    // in fixed notation from 1e-4 on.
    static constexpr double kTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    if (double a = std::fabs(d); a >= 1e-4 && a < 1e15) {
        for (int k = 0; k <= 6; ++k) {
            double m = a * kTen[k];
            if (m >= 1e15) break;
            const auto whole = static_cast<long long>(m);  // m is below 1e15: exact for its whole part
            if (m != static_cast<double>(whole)) continue;
            auto r = std::to_chars(buf, buf + sizeof buf, whole);
            size_t n = static_cast<size_t>(r.ptr - buf), frac = static_cast<size_t>(k);
            while (frac > 0 && n > 1 && buf[n - 1] == '0') {  // a product may come whole a digit late
                --n;
                --frac;
            }
            if (d < 0) *w++ = '-';
            if (n <= frac) {
                *w++ = '0';
                *w++ = '.';
                for (size_t z = n; z < frac; ++z) *w++ = '0';
                std::memcpy(w, buf, n);
                w += n;
            } else {
                std::memcpy(w, buf, n - frac);
                w += n - frac;
                if (frac) {
                    *w++ = '.';
                    std::memcpy(w, buf + n - frac, frac);
                    w += frac;
                }
            }
            return static_cast<size_t>(w - o);
        }
    }
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    if (r.ec != std::errc()) return 0;
    const char* p = buf;
    bool negative = *p == '-';
    if (negative) ++p;
    char digits[24];
    size_t n = 0;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.') {
            if (n == sizeof digits) return 0;
            digits[n++] = *p;
        }
    if (n == 0 || n > 15 || p == r.ptr) return 0;
    int exponent = 0;
    auto e = std::from_chars(p + 1 + (p[1] == '+'), r.ptr, exponent);
    if (e.ec != std::errc() || e.ptr != r.ptr) return 0;
    if (negative) *w++ = '-';
    if (exponent < -4 || exponent >= 15) {
        *w++ = digits[0];
        if (n > 1) {
            *w++ = '.';
            std::memcpy(w, digits + 1, n - 1);
            w += n - 1;
        }
        *w++ = 'e';
        *w++ = exponent < 0 ? '-' : '+';
        int a = exponent < 0 ? -exponent : exponent;
        if (a < 10) *w++ = '0';
        w = std::to_chars(w, o + kShortRoom, a).ptr;
    } else if (exponent < 0) {
        *w++ = '0';
        *w++ = '.';
        for (int z = 1; z < -exponent; ++z) *w++ = '0';
        std::memcpy(w, digits, n);
        w += n;
    } else {
        size_t whole = static_cast<size_t>(exponent) + 1;
        if (n <= whole) {
            std::memcpy(w, digits, n);
            w += n;
            for (size_t z = n; z < whole; ++z) *w++ = '0';
        } else {
            std::memcpy(w, digits, whole);
            w += whole;
            *w++ = '.';
            std::memcpy(w, digits + whole, n - whole);
            w += n - whole;
        }
    }
    return static_cast<size_t>(w - o);
}

// As "%.15g" gives it; finite values without the printf machinery.
std::string NumberText(double d) {
    char buf[64];
    if (std::isfinite(d)) {
        if (size_t n = ShortNumberText(d, buf)) return std::string(buf, n);
        auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
        return std::string(buf, r.ptr);
    }
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

} // namespace

ZelStatement* ParseStatement(const char* text) {
    std::string t = text ? text : "";
    size_t slash = t.find('/');
    std::string major = Upper(Trim(t.substr(0, slash)));
    std::vector<Item> items;
    if (slash != std::string::npos) {
        std::string rest = t.substr(slash + 1), cur;
        std::vector<std::string> pieces;
        char q = 0;
        for (char c : rest) {
            if (q) {
                if (c == q) q = 0;
            } else if (c == '\'' || c == '"') {
                q = c;
            } else if (c == ',') {
                pieces.push_back(cur);
                cur.clear();
                continue;
            }
            cur += c;
        }
        pieces.push_back(cur);
        for (const std::string& p0 : pieces) {
            std::string p = Trim(p0);
            if (p.empty()) continue; // ",," drops the empty parameter
            Item it{};
            double d = 0;
            if ((p[0] == '\'' || p[0] == '"') && p.size() >= 2 && p.back() == p[0]) {
                it.kind = 3;
                it.text = p.substr(1, p.size() - 2);
                it.canonical = p;
            } else if (readNumber(p, d)) {
                it.kind = 1;
                it.d = d;
                it.text = p;
                it.canonical = p;
            } else {
                it.kind = 4;
                it.text = Upper(p);
                it.canonical = it.text;
            }
            items.push_back(std::move(it));
        }
    }
    return Make(major, items, slash != std::string::npos);
}

namespace {

// The NUL-ended text a reads w, without measuring a first.
inline bool SameText(const char* a, std::string_view w) {
    for (size_t k = 0; k < w.size(); ++k) {
        if (a[k] != w[k]) return false;
        if (!a[k]) return false;  // w holds a NUL: longer than a
    }
    return a[w.size()] == '\0';
}

// A statement built from values before it becomes a record: parameter texts are ranges of texts.
struct Built {
    struct Item {
        int kind;
        double d;
        size_t at, len;
    };
    std::string canonical, texts, scratch;
    std::vector<Item> items;
    void Start(const std::string& major) {
        canonical = major;
        canonical += '/';
        texts.clear();
        items.clear();
    }
    // Numbers as they are written, words upper case, texts quoted in the statement's text.
    void Add(const Value& v, bool word) {
        Item it{0, 0, texts.size(), 0};
        if (v.isNumber()) {
            it.kind = 1;
            it.d = v.number();
            char buf[kShortRoom];
            size_t len = 0;
            if (v.kind == ZV_INT)
                len = static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, v.i).ptr - buf);
            else
                len = ShortNumberText(v.d, buf);
            if (len) {
                // The text goes to both strings from the buffer.
                texts.append(buf, len);
                it.len = len;
                if (!items.empty()) canonical += ',';
                canonical.append(buf, len);
                items.push_back(it);
                return;
            }
            texts += NumberText(v.d);
        } else if (word) {
            it.kind = 4;
            scratch = textForm(v);
            for (char& c : scratch)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            texts += scratch;
        } else {
            it.kind = 3;
            texts += textForm(v);
        }
        it.len = texts.size() - it.at;
        if (!items.empty()) canonical += ',';
        if (it.kind == 3) canonical += '\'';
        canonical.append(texts, it.at, it.len);
        if (it.kind == 3) canonical += '\'';
        items.push_back(it);
    }
    ZelStatement* Make(const std::string& major, StatementPool* pool) const {
        ZelStatement* s = pool ? pool->TakeRecord() : nullptr;
        if (!s) s = NewRecord<ZelStatement>();
        try {
            PutText(s->text, canonical);
            if (!s->major || !SameText(s->major, major)) PutText(s->major, major);  // a kept record often has it
            if (!items.empty()) {
                size_t n = items.size();
                s->params = pool ? pool->TakeParams(n) : static_cast<ZelParam*>(std::calloc(n, sizeof(ZelParam)));
                if (!s->params) throw std::bad_alloc();
                s->nparams = static_cast<int>(n);
                for (size_t k = 0; k < n; ++k) {
                    ZelParam& p = s->params[k];
                    p.kind = items[k].kind;
                    p.d = items[k].d;
                    p.text = pool ? pool->TakeText() : nullptr;
                    PutText(p.text, std::string_view(texts).substr(items[k].at, items[k].len));
                }
            }
        } catch (...) {
            FreeStatement(s);
            throw;
        }
        return s;
    }
};

} // namespace

ZelStatement* BuildStatement(const std::string& major, const std::vector<Value>& args, const std::vector<bool>& words,
                             StatementPool* pool) {
    thread_local Built b;
    b.Start(major);
    for (size_t k = 0; k < args.size(); ++k)
        b.Add(args[k], k < words.size() && words[k]);
    return b.Make(major, pool);
}

// The statement of a CALL whose arguments are all finite numbers (the usual one), as
// Built makes it, written straight into the pool's parts; null for any other (Built makes those).
struct NumberStatement {
    static ZelStatement* Build(const std::string& major, const std::vector<StmtArg>& args,
                               StatementPool& pool);
    // Build over the record written last, kept whole (null when an argument is not a number).
    [[gnu::always_inline]] static ZelStatement* QuickBuild(const std::string& major, const std::vector<StmtArg>& args,
                                    StatementPool& pool);
    // The record written last is kept whole with n parameters and room for the numbers in place.
    [[gnu::always_inline]] static bool Quick(size_t majorLen, size_t n, const StatementPool& pool);
};

// Room of a record's text for QuickBuild: the major word, its slash and n numbers of up to
// kShortRoom bytes written in place with their commas, and the end.
static size_t QuickTextRoom(size_t majorLen, size_t n) {
    return majorLen + 2 + n * (kShortRoom + 1);
}

inline bool NumberStatement::Quick(size_t majorLen, size_t n, const StatementPool& pool) {
    const ZelStatement* k = pool.whole_;
    return k && k == pool.roomsOf_ && k->text == pool.textAt_ && static_cast<size_t>(k->nparams) == n &&
           pool.textRoom_ >= QuickTextRoom(majorLen, n);
}

namespace {

// BuildStatement of a statement NumberStatement does not take.
[[gnu::noinline]] ZelStatement* BuildAnyStatement(const std::string& major, const std::vector<StmtArg>& args,
                                                 StatementPool* pool) {
    thread_local Built b;
    thread_local Value word;
    b.Start(major);
    for (const StmtArg& a : args) {
        if (a.word.empty()) {
            b.Add(a.value, false);
        } else {
            word.kind = ZV_TEXT;
            word.s = a.word;
            b.Add(word, true);
        }
    }
    return b.Make(major, pool);
}

} // namespace

ZelStatement* BuildStatement(const std::string& major, const std::vector<StmtArg>& args, StatementPool* pool) {
    if (pool) {
        // QuickBuild takes what Build takes.
        if (NumberStatement::Quick(major.size(), args.size(), *pool)) {
            if (ZelStatement* s = NumberStatement::QuickBuild(major, args, *pool)) return s;
        } else if (ZelStatement* s = NumberStatement::Build(major, args, *pool)) {
            return s;
        }
    }
    return BuildAnyStatement(major, args, pool);
}

// ---------------------------------------------------------------------------------------------
// Records from the parts of records given back

namespace {

// The bytes of v to t: short texts (numbers, words) by two overlapping fixed-size copies each.
inline void CopyShort(char* t, std::string_view v) {
    const char* s = v.data();
    const size_t n = v.size();
    if (n >= 8 && n <= 16) {
        std::memcpy(t, s, 8);
        std::memcpy(t + n - 8, s + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(t, s, 4);
        std::memcpy(t + n - 4, s + n - 4, 4);
    } else if (n > 0 && n < 4) {
        t[0] = s[0];
        t[n / 2] = s[n / 2];
        t[n - 1] = s[n - 1];
    } else if (n > 16) {
        std::memcpy(t, s, n);
    }
}

// t made new with room bytes, its old storage let go first (t is null while none is held); the room.
inline size_t RenewText(char*& t, size_t room) {
    char* old = t;
    t = nullptr;
    std::free(old);
    t = static_cast<char*>(std::malloc(room));
    if (!t) throw std::bad_alloc();
    return room;
}

// t holds v (and its end) when it has room for it, else is made new with that room; the room it has.
[[gnu::always_inline]] inline size_t PutTextIn(char*& t, size_t room, std::string_view v) {
    if (room <= v.size()) [[unlikely]]
        room = RenewText(t, v.size() + 1);
    CopyShort(t, v);
    t[v.size()] = '\0';
    return room;
}

// PutText in line.
[[gnu::always_inline]] inline void PutTextHere(char*& t, std::string_view v) {
    PutTextIn(t, t ? malloc_usable_size(t) : 0, v);
}

} // namespace

void PutText(char*& t, std::string_view v) {
    PutTextHere(t, v);
}

namespace {

constexpr size_t kQuickArgs = StatementPool::kQuickNumbers;  // arguments NumberStatement takes

// NumberText of a finite d that ShortNumberText does not take, written at w (kShortRoom bytes of
// room): its length, 0 for other values.
[[gnu::noinline]] size_t OtherNumberText(double d, char* w) {
    if (!std::isfinite(d)) return 0;
    auto r = std::to_chars(w, w + kShortRoom, d, std::chars_format::general, 15);
    return r.ec == std::errc() ? static_cast<size_t>(r.ptr - w) : 0;
}

// The text of a number argument written at w (kShortRoom bytes of room): its length, 0 for a word
// or a number that is not finite.
[[gnu::always_inline]] inline size_t ShortArgText(const StmtArg& a, char* w) {
    if (!a.word.empty()) return 0;
    const Value& v = a.value;
    if (v.kind == ZV_INT) return static_cast<size_t>(std::to_chars(w, w + kShortRoom, v.i).ptr - w);
    if (v.kind == ZV_REAL) {
        if (size_t len = ShortNumberText(v.d, w)) return len;
        return OtherNumberText(v.d, w);
    }
    return 0;
}

// The n bytes at a and at b are the same (n up to 16 by two overlapping fixed-size loads each).
inline bool SameShort(const char* a, const char* b, size_t n) {
    if (n >= 8 && n <= 16) {
        uint64_t x0, x1, y0, y1;
        std::memcpy(&x0, a, 8);
        std::memcpy(&y0, b, 8);
        std::memcpy(&x1, a + n - 8, 8);
        std::memcpy(&y1, b + n - 8, 8);
        return ((x0 ^ y0) | (x1 ^ y1)) == 0;
    }
    if (n >= 4 && n < 8) {
        uint32_t x0, x1, y0, y1;
        std::memcpy(&x0, a, 4);
        std::memcpy(&y0, b, 4);
        std::memcpy(&x1, a + n - 4, 4);
        std::memcpy(&y1, b + n - 4, 4);
        return ((x0 ^ y0) | (x1 ^ y1)) == 0;
    }
    return std::memcmp(a, b, n) == 0;
}

} // namespace

inline ZelStatement* NumberStatement::QuickBuild(const std::string& major, const std::vector<StmtArg>& args,
                                          StatementPool& pool) {
    ZelStatement* s = pool.whole_;
    const size_t n = args.size();
    const size_t ml = major.size();
    char* const t = s->text;
    // The numbers go straight into the text after "MAJOR/"; the parameter texts are copied from there.
    char* w = t + ml + 1;
    const char* at[kQuickArgs];
    size_t lens[kQuickArgs];
    for (size_t k = 0; k < n; ++k) {
        const size_t len = ShortArgText(args[k], w);
        if (!len) return nullptr;
        at[k] = w;
        lens[k] = len;
        w += len;
        *w++ = ',';
    }
    w[-1] = '\0';
    CopyShort(t, major);
    t[ml] = '/';
    pool.whole_ = nullptr;
    pool.roomsOf_ = nullptr;
    s->code = 0;
    s->flags = 0;
    s->lineNo = 0;
    try {
        if (!(pool.majorLen_ == ml && SameShort(s->major, major.data(), ml))) PutText(s->major, major);
        for (size_t k = 0; k < n; ++k) {
            ZelParam& p = s->params[k];
            p.d = args[k].value.number();
            pool.paramRoom_[k] = PutTextIn(p.text, pool.paramRoom_[k], std::string_view(at[k], lens[k]));
        }
    } catch (...) {
        FreeStatement(s);
        throw;
    }
    pool.textAt_ = t;
    pool.majorLen_ = ml;
    pool.roomsOf_ = s;
    return s;
}

ZelStatement* NumberStatement::Build(const std::string& major, const std::vector<StmtArg>& args,
                                     StatementPool& pool) {
    const size_t n = args.size();
    if (n > kQuickArgs) return nullptr;
    char texts[kQuickArgs][kShortRoom];
    size_t lens[kQuickArgs];
    size_t total = major.size() + 1;
    for (size_t k = 0; k < n; ++k) {
        const size_t len = ShortArgText(args[k], texts[k]);
        if (!len) return nullptr;
        lens[k] = len;
        total += len + (k ? 1 : 0);
    }
    ZelStatement* whole = pool.TakeNumbers(n);
    // The record kept whole is the one written last here: the rooms of its texts are known.
    const bool known = whole && whole == pool.roomsOf_ && whole->text == pool.textAt_;
    pool.roomsOf_ = nullptr;
    ZelStatement* s = whole ? whole : pool.TakeRecord();
    if (!s) s = NewRecord<ZelStatement>();
    if (whole) {
        s->code = 0;
        s->flags = 0;
        s->lineNo = 0;
    }
    try {
        char*& t = s->text;
        const size_t room = known ? pool.textRoom_ : t ? malloc_usable_size(t) : 0;
        // New room takes the numbers in place next time (QuickBuild).
        const size_t quick = QuickTextRoom(major.size(), n);
        const size_t textRoom = room <= total || room < quick ? RenewText(t, std::max(total + 1, quick)) : room;
        char* w = t;
        CopyShort(w, major);
        w += major.size();
        *w++ = '/';
        for (size_t k = 0; k < n; ++k) {
            if (k) *w++ = ',';
            CopyShort(w, std::string_view(texts[k], lens[k]));
            w += lens[k];
        }
        *w = '\0';
        // A known major word of the same length ends where the new one does.
        const size_t ml = major.size();
        const bool sameMajor = known ? pool.majorLen_ == ml && SameShort(s->major, major.data(), ml)
                                     : s->major && SameText(s->major, major);
        if (!sameMajor) PutText(s->major, major);
        if (whole) {
            for (size_t k = 0; k < n; ++k) {
                ZelParam& p = s->params[k];
                p.d = args[k].value.number();
                const std::string_view v(texts[k], lens[k]);
                const size_t had = known ? pool.paramRoom_[k] : malloc_usable_size(p.text);
                pool.paramRoom_[k] = PutTextIn(p.text, had, v);
            }
        } else if (n) {
            s->params = pool.TakeParams(n);
            s->nparams = static_cast<int>(n);
            for (size_t k = 0; k < n; ++k) {
                ZelParam& p = s->params[k];
                p.kind = 1;
                p.d = args[k].value.number();
                p.text = pool.TakeText();
                const std::string_view v(texts[k], lens[k]);
                pool.paramRoom_[k] = PutTextIn(p.text, p.text ? malloc_usable_size(p.text) : 0, v);
            }
        }
        pool.textRoom_ = textRoom;
        pool.textAt_ = t;
        pool.majorLen_ = ml;
        pool.roomsOf_ = s;
    } catch (...) {
        FreeStatement(s);
        throw;
    }
    return s;
}

StatementPool::~StatementPool() {
    FreeStatement(whole_);
    FreeStatement(record_);
    std::free(params_);
    for (char* t : texts_) std::free(t);
}

namespace {

constexpr size_t kPooledTexts = 64;      // parameter texts kept
constexpr size_t kPooledTextRoom = 256;  // ... of at most this room

} // namespace

void StatementPool::Give(ZelStatement* s) {
    if (!s) return;
    if (s == roomsOf_) roomsOf_ = nullptr;
    StrListFree(s->lines);
    s->lines = nullptr;
    auto keep = [this](char*& t) {
        if (!t) return;
        if (texts_.size() < kPooledTexts && malloc_usable_size(t) <= kPooledTextRoom)
            texts_.push_back(t);
        else
            std::free(t);
        t = nullptr;
    };
    if (ZelParam* p = s->params)
        for (int k = 0, n = s->nparams; k < n; ++k) {
            keep(p[k].text);
            keep(p[k].key);
        }
    if (s->params) {
        if (params_ && malloc_usable_size(params_) >= malloc_usable_size(s->params)) {
            std::free(s->params);
        } else {
            std::free(params_);
            params_ = s->params;
        }
        s->params = nullptr;
    }
    s->nparams = 0;
    if (record_) {
        FreeStatement(s);
        return;
    }
    record_ = s;
}

void StatementPool::Keep(ZelStatement* s) {
    if (!s) return;
    // The record NumberStatement wrote last and nobody gave back since holds its numbers as it
    // wrote them: plain without a look at each.
    if (s == roomsOf_ && s->text == textAt_ && s->nparams > 0 && !whole_ && !s->lines) {
        whole_ = s;
        return;
    }
    bool plain = !whole_ && !s->lines && s->params && s->nparams > 0 &&
                 static_cast<size_t>(s->nparams) <= kQuickNumbers;
    for (int k = 0; plain && k < s->nparams; ++k) {
        const ZelParam& p = s->params[k];
        plain = p.kind == 1 && p.text && !p.key;
    }
    if (plain)
        whole_ = s;
    else
        Give(s);
}

ZelStatement* StatementPool::TakeNumbers(size_t n) {
    if (!whole_ || static_cast<size_t>(whole_->nparams) != n) return nullptr;
    ZelStatement* s = whole_;
    whole_ = nullptr;
    return s;
}

void StatementPool::Spread() {
    ZelStatement* s = whole_;
    whole_ = nullptr;
    Give(s);
}

ZelStatement* StatementPool::TakeRecord() {
    if (!record_ && whole_) Spread();
    ZelStatement* s = record_;
    record_ = nullptr;
    if (!s) return nullptr;
    char* text = s->text;
    char* major = s->major;
    std::memset(s, 0, sizeof *s);
    s->text = text;
    s->major = major;
    return s;
}

ZelParam* StatementPool::TakeParams(size_t n) {
    if (!params_ && whole_) Spread();
    if (params_ && malloc_usable_size(params_) >= n * sizeof(ZelParam)) {
        ZelParam* p = params_;
        params_ = nullptr;
        std::memset(p, 0, n * sizeof(ZelParam));
        return p;
    }
    auto* p = static_cast<ZelParam*>(std::calloc(n, sizeof(ZelParam)));
    if (!p) throw std::bad_alloc();
    return p;
}

char* StatementPool::TakeText() {
    if (texts_.empty() && whole_) Spread();
    if (texts_.empty()) return nullptr;
    char* t = texts_.back();
    texts_.pop_back();
    return t;
}

void FreeStatement(ZelStatement* s, HeapFreeBatch& records, HeapFreeBatch& texts) {
    if (!s) return;
    for (int k = 0; s->params && k < s->nparams; ++k) {
        texts.Free(s->params[k].text);
        texts.Free(s->params[k].key);
    }
    records.Free(s->params);
    texts.Free(s->text);
    texts.Free(s->major);
    StrListFree(s->lines);
    records.Free(s);
}

void FreeStatement(ZelStatement* s) {
    if (!s) return;
    if (InArena(s)) [[unlikely]] {
        HeapFreeBatch batch;
        FreeStatement(s, batch, batch);
        return;
    }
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

} // namespace zel::lang
