#include "post/valtout.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "base/text.h"
#include "core/messages.h"
#include "lang/compiled.h"
#include "lang/exec.h"
#include "lang/parser.h"
#include "lang/state.h"

namespace zel::post {

namespace {

enum : int { kMsgFormula = 56, kMsgNoEntry = 57, kMsgRange = 58, kMsgDigits = 59 };

std::string Number15(double v) { return NumberText(v); }

bool IsDigit(char c) { return c >= '1' && c <= '9'; }

constexpr double kPow10[16] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr unsigned long long kPow10u[16] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull,
                                            100000000ull, 1000000000ull, 10000000000ull, 100000000000ull,
                                            1000000000000ull, 10000000000000ull, 100000000000000ull,
                                            1000000000000000ull};

// Below this a value scaled to its decimals rounds exactly in a 64-bit integer.
constexpr double kQuickLimit = 9e15;

// A value scaled to its decimals (below kQuickLimit) rounded half away from zero. A tie that binary
// representation put just below .5 still rounds up; the allowance stays far below a unit of the last
// digit, so that it never changes a digit of a long value.
// (The sum is positive and below 2^63: truncation is the floor.)
inline unsigned long long RoundScaled(double scaled) {
    double allowance = std::min(scaled * 1e-12, 1e-3);
    return static_cast<unsigned long long>(static_cast<long long>(scaled + 0.5 + allowance));
}

constexpr char kPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

// 10^k up to 10^19, then a bound no 64-bit value reaches.
constexpr struct PowersTable {
    unsigned long long at[32];
    constexpr PowersTable() : at() {
        unsigned long long p = 1;
        for (int k = 0; k < 32; ++k) {
            at[k] = k < 20 ? p : ~0ull;
            if (k < 19) p *= 10;
        }
    }
} kPowers;

// How many decimal digits r has (1 for 0): those of the power of two at or below it, or one more.
constexpr struct TwoPowerDigits {
    unsigned char at[64] = {};
    constexpr TwoPowerDigits() {
        for (int k = 0; k < 64; ++k) {
            unsigned long long p = 1ull << k;
            for (at[k] = 1; p >= 10; p /= 10) ++at[k];
        }
    }
} kTwoPowerDigits;
inline size_t DigitCount(unsigned long long r) {
    size_t n = kTwoPowerDigits.at[63 - __builtin_clzll(r | 1)];
    return n + (r >= kPowers.at[n]);
}

// The last count decimal digits of r, zeros in front, written to end backwards; returns r without
// them.
inline unsigned long long WriteLastDigits(unsigned long long r, size_t count, char* end) {
    for (; count >= 2; count -= 2) {
        end -= 2;
        std::memcpy(end, kPairs + 2 * (r % 100), 2);
        r /= 100;
    }
    if (count) {
        *--end = static_cast<char>('0' + r % 10);
        r /= 10;
    }
    return r;
}

// The decimal digits of r, written to end backwards; returns where they begin.
inline char* WriteDigits(unsigned long long r, char* end) {
    char* p = end;
    while (r >= 100) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * (r % 100), 2);
        r /= 100;
    }
    if (r >= 10) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * r, 2);
    } else {
        *--p = static_cast<char>('0' + r);
    }
    return p;
}

// |v| rounded half away from zero to d decimals, as its decimal digits with at least d + 1 of them,
// into buf (kDigitsSize characters); returns how many.
constexpr size_t kDigitsSize = 512;

size_t RoundedDigits(double a, int d, char* buf) {
    double scaled = a * kPow10[d];
    if (scaled < kQuickLimit) {
        char tmp[32];
        char* end = tmp + sizeof tmp;
        char* p = WriteDigits(RoundScaled(scaled), end);
        size_t n = static_cast<size_t>(end - p);
        size_t zeros = n < static_cast<size_t>(d) + 1 ? static_cast<size_t>(d) + 1 - n : 0;
        std::memset(buf, '0', zeros);
        std::memcpy(buf + zeros, p, n);
        return zeros + n;
    }
    int len = std::snprintf(buf, kDigitsSize, "%.*f", d, a);
    size_t n = len < 0 ? 0 : std::min(static_cast<size_t>(len), kDigitsSize - 1);
    if (char* point = static_cast<char*>(std::memchr(buf, '.', n))) {
        std::memmove(point, point + 1, static_cast<size_t>(buf + n - point - 1));
        --n;
    }
    return n;
}

// A warning of the formatting, naming the register, else the name, else the value.
void RaiseFormatWarning(GlVar ctx, int number, const ZelRegister* reg, const char* name, double original) {
    if (reg && reg->name)
        RaiseOne(ctx, number, reg->name);
    else if (name)
        RaiseOne(ctx, number, name);
    else
        RaiseOne(ctx, number, Number15(original).c_str());
}

bool AllZeros(const char* p, size_t n) {
    for (size_t k = 0; k < n; ++k)
        if (p[k] != '0') return false;
    return true;
}

// Case-blind test of a unit name against an upper-case word.
bool IsUnit(const char* name, const char* word) {
    if (!name) return false;
    for (; *word; ++name, ++word)
        if (AsciiUpper(*name) != *word) return false;
    return *name == 0;
}

}  // namespace

std::string NumberText(double v) {
    char buf[64];
    if (!std::isfinite(v)) {  // nan, inf and their signs as the C library writes them
        std::snprintf(buf, sizeof buf, "%.15g", v);
        return buf;
    }
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}

double ConvertOtherUnits(const ZelFormat* f, double v) {
    if (IsUnit(f->unitIn, "INCH") && IsUnit(f->unitOut, "MM")) return v * 25.4;
    if (IsUnit(f->unitIn, "MM") && IsUnit(f->unitOut, "INCH")) return v / 25.4;
    return v;
}

bool EvaluateText(GlVar ctx, const std::string& text, lang::Value& out, lang::EvalError& err) {
    lang::ParseError pe;
    lang::ExprPtr e = lang::parseExpression(text, ctx->settings->leftToRight != 0, pe);
    if (!e) {
        err = {30, text};
        return false;
    }
    lang::NodePtr n = lang::CompileExpr(*e, nullptr);
    lang::LangState& st = lang::State(ctx);
    lang::Exec ex(ctx, st.frames.empty() ? nullptr : st.frames.back(), ctx->run->displayEval != 0);
    return ex.Eval(*n, out, err);
}

std::optional<Formatted> FormatValue(GlVar ctx, const lang::Value& value, const ZelFormat* f,
                                     const ZelTableLink* link, ZelRegister* reg, int flags, const char* name) {
    Formatted res;
    if (value.kind == ZV_TEXT) {
        res.text = value.s;
        return res;
    }
    if (!value.isNumber()) return std::nullopt;
    NumberForm n = FormatNumber(ctx, value.number(), f, link, reg, flags, name, res.text);
    res.absolute = n.absolute;
    res.zero = n.zero;
    res.warned = n.warned;
    return res;
}

namespace {

// The sign before a number's body: '-' when negative, '+' when the format asks for it; none for
// zero. Its length.
inline size_t PutSign(char* out, bool negative, bool isZero, char sign) {
    if (isZero || (!negative && sign != 'Y')) return 0;
    out[0] = negative ? '-' : '+';
    return 1;
}

// Raises a warning of the formatting (unless quiet) and marks the result as warned.
// v within the format's limits where it keeps to them (an empty range means none), warned when
// outside; 0 for a value that is no finite number.
template <class Warn>
[[gnu::always_inline]] inline double Limited(const ZelFormat* f, double v, const Warn& warn) {
    if (f->minimum < f->maximum) {
        if (v < f->minimum) {
            warn(kMsgRange);
            if (f->limitMin == 'Y') v = f->minimum;
        } else if (v > f->maximum) {
            warn(kMsgRange);
            if (f->limitMax == 'Y') v = f->maximum;
        }
    }
    return std::isfinite(v) ? v : 0;
}

struct Warner {
    GlVar ctx;
    const ZelRegister* reg;
    const char* name;
    double original;
    int flags;
    NumberForm& res;
    void operator()(int number) const {
        res.warned = true;
        if (!(flags & kQuiet)) RaiseFormatWarning(ctx, number, reg, name, original);
    }
};

// The formula with ? standing for v, evaluated into v; false when it gives no finite number.
[[gnu::noinline]] bool ApplyFormula(GlVar ctx, const char* formula, double& v) {
    std::string expr;
    char num[64];
    std::snprintf(num, sizeof num, "(%.17g)", v);
    for (const char* p = formula; *p; ++p) {
        if (*p == '?')
            expr += num;
        else
            expr += *p;
    }
    lang::Value r;
    lang::EvalError err;
    if (!ctx || !EvaluateText(ctx, expr, r, err) || !r.isNumber() || !std::isfinite(r.number())) return false;
    v = r.number();
    return true;
}

// Step 9: the integer width a format fills with leading zeros.
int LeadWidth(const ZelFormat* f) { return f->lead == 'Y' ? f->intDigits : IsDigit(f->lead) ? f->lead - '0' : 0; }

// Step 11 without a decimal point: unless leading zeros are kept, the body (from bodyStart to n)
// loses its leading zeros, one digit staying.
void DropBodyZeros(const ZelFormat* f, char* out, size_t bodyStart, size_t& n) {
    if (f->lead == 'Y' || IsDigit(f->lead)) return;
    size_t z = bodyStart;
    while (z + 1 < n && out[z] == '0') ++z;
    if (z == bodyStart) return;  // no leading zero
    std::memmove(out + bodyStart, out + z, n - z);
    n -= z - bodyStart;
}

// Steps 6 to 13 the long way, for any magnitude and width.
[[gnu::noinline]] void LongForm(const ZelFormat* f, double v, int d, bool negative, const Warner& warn,
                                NumberForm& res, std::string& text) {
    char digits[kDigitsSize];
    size_t count = RoundedDigits(std::fabs(v), d, digits);
    size_t intBegin = 0, intEnd = count - static_cast<size_t>(d);
    while (intBegin + 1 < intEnd && digits[intBegin] == '0') ++intBegin;
    const char* intPart = digits + intBegin;
    size_t intSize = intEnd - intBegin;
    const char* decPart = digits + intEnd;
    size_t decSize = static_cast<size_t>(d);
    bool intZero = intSize == 1 && intPart[0] == '0';
    bool integral = AllZeros(decPart, decSize);
    bool isZero = intZero && integral;
    res.zero = isZero;
    // 7. zero text
    if (isZero && f->zero && !EmptyBuf(f->zero)) {
        text = f->zero;
        return;
    }
    // 8. integer digits
    size_t intCount = intZero ? 0 : intSize;
    if (f->intDigits > 0 && intCount > static_cast<size_t>(f->intDigits)) warn(kMsgDigits);
    // 9. leading zeros
    int width = LeadWidth(f);
    size_t pad = width > 0 && intSize < static_cast<size_t>(width) ? static_cast<size_t>(width) - intSize : 0;
    int keep = f->trail == 'Y' ? d : IsDigit(f->trail) ? std::min(d, f->trail - '0') : 0;
    char decChar = f->decChar ? f->decChar : '.';
    // 10. trailing zeros: at most d - keep of the decimals go
    size_t decKept = decSize;
    for (int removable = d - keep; removable > 0 && decKept > 0 && decPart[decKept - 1] == '0'; --removable) --decKept;
    // 13. sign, in front of what the steps below give; the text is put together in out
    char small[2 * kDigitsSize];
    std::string large;  // for a width beyond what small holds
    char* out = small;
    if (size_t total = 2 + pad + intSize + decKept; total > sizeof small) {
        large.resize(total);
        out = large.data();
    }
    size_t n = PutSign(out, negative, isZero, f->sign);
    size_t bodyStart = n;
    if (pad) std::memset(out + n, '0', pad);
    n += pad;
    for (size_t k = 0; k < intSize; ++k) out[n + k] = intPart[k];
    n += intSize;
    if (f->decPoint == 'N') {
        // 11. implied decimal point: the digits of v x 10^d
        std::memcpy(out + n, decPart, decKept);
        n += decKept;
        DropBodyZeros(f, out, bodyStart, n);
    } else if (!(integral && f->intDec == 'N')) {
        // 12. integral values: "12." or "12"
        out[n++] = decChar;
        if (!(integral && f->intDec == 'Y')) {
            for (size_t k = 0; k < decKept; ++k) out[n + k] = decPart[k];
            n += decKept;
        }
    }
    text.assign(out, n);
}

// FormatNumber at any format, table link and flags.
[[gnu::noinline]] NumberForm GeneralNumber(GlVar ctx, double v, const ZelFormat* f, const ZelTableLink* link,
                                           ZelRegister* reg, int flags, const char* name, std::string& text) {
    NumberForm res;
    const double original = v;
    // The Warner's work, made only on the long way (a record of six fields on every call is not).
    auto warn = [&](int number) {
        res.warned = true;
        if (!(flags & kQuiet)) RaiseFormatWarning(ctx, number, reg, name, original);
    };
    if (!f) {
        res.absolute = v;
        res.zero = v == 0;
        text = Number15(v);
        return res;
    }
    // 1. table link
    if (link && link->table) {
        const ZelCtlTable* t = link->table;
        const ZelCtlTableEntry* hit = nullptr;
        for (const ZelCtlTableEntry* e = t->first; e && !hit; e = e->next)
            if (std::fabs(e->index - v) <= 1e-9) hit = e;
        if (hit && hit->values && link->column >= 0 && link->column < t->columns)
            v = hit->values[link->column];
        else
            warn(kMsgNoEntry);
    }
    // 2. formula, ? standing for the value
    if (f->formula && !EmptyBuf(f->formula) && !ApplyFormula(ctx, f->formula, v)) warn(kMsgFormula);
    // 3. units
    v = ConvertUnits(f, v);
    res.absolute = v;
    // 4. incremental output
    if (f->incr == 'Y' && reg) {
        v -= reg->lastValue;
        if (!(flags & kNoLastValue)) reg->lastValue = res.absolute;
    }
    // 5. limits
    v = Limited(f, v, warn);
    // 6. rounding
    int d = f->decDigits < 0 ? 0 : f->decDigits > 15 ? 15 : f->decDigits;
    bool negative = v < 0;
    if (double scaled = std::fabs(v) * kPow10[d]; scaled < kQuickLimit && !(flags & kLongDigits)) {
        // The steps below on the integer of the rounded digits, into a text of bounded length.
        unsigned long long r = RoundScaled(scaled);
        unsigned long long intValue = r / kPow10u[d];
        unsigned long long frac = r - intValue * kPow10u[d];
        size_t intSize = DigitCount(intValue);
        bool intZero = intValue == 0;
        bool integral = frac == 0;
        bool isZero = r == 0;
        int width = LeadWidth(f);
        size_t pad = width > 0 && intSize < static_cast<size_t>(width) ? static_cast<size_t>(width) - intSize : 0;
        constexpr size_t kQuickPad = 64;
        if (pad <= kQuickPad) {
            res.zero = isZero;
            if (isZero && f->zero && !EmptyBuf(f->zero)) {
                text = f->zero;
                return res;
            }
            size_t intCount = intZero ? 0 : intSize;
            if (f->intDigits > 0 && intCount > static_cast<size_t>(f->intDigits)) warn(kMsgDigits);
            int keep = f->trail == 'Y' ? d : IsDigit(f->trail) ? std::min(d, f->trail - '0') : 0;
            size_t decKept = static_cast<size_t>(d);
            if (integral)
                decKept = static_cast<size_t>(keep);  // all zeros: d - keep of them go
            else {
                int removable = d - keep;
                for (; removable >= 2 && frac % 100 == 0; removable -= 2) {  // two zeros a step
                    frac /= 100;
                    decKept -= 2;
                }
                if (removable > 0 && frac % 10 == 0) {
                    frac /= 10;
                    --decKept;
                }
            }
            char out[kQuickPad + 48];
            size_t n = PutSign(out, negative, isZero, f->sign);
            size_t bodyStart = n;
            for (size_t k = 0; k < pad; ++k) out[n++] = '0';
            n += intSize;
            WriteDigits(intValue, out + n);
            auto decimals = [&] {
                n += decKept;
                WriteLastDigits(frac, decKept, out + n);
            };
            if (f->decPoint == 'N') {
                decimals();
                DropBodyZeros(f, out, bodyStart, n);
            } else if (!(integral && f->intDec == 'N')) {
                out[n++] = f->decChar ? f->decChar : '.';
                if (!(integral && f->intDec == 'Y')) decimals();
            }
            text.clear();
            text.append(out, n);
            return res;
        }
    }
    LongForm(f, v, d, negative, Warner{ctx, reg, name, original, flags, res}, res, text);
    return res;
}

// The lead and trail fields that keep no zeros: any but 'Y' and '1' to '9'.
constexpr struct NoZerosTable {
    bool at[256];
    constexpr NoZerosTable() : at() {
        for (int c = 0; c < 256; ++c) at[c] = c != 'Y' && !(c >= '1' && c <= '9');
    }
} kNoZeros;

// The common formats: no table, formula, incremental output, zero text or sign, no leading or
// kept trailing zeros.
inline bool PlainFormat(const ZelFormat* f, const ZelTableLink* link, int flags) {
    return !(flags & (kLongDigits | kGeneralWay)) && !(link && link->table) && f->incr != 'Y' && f->sign != 'Y' &&
           (kNoZeros.at[static_cast<unsigned char>(f->lead)] & kNoZeros.at[static_cast<unsigned char>(f->trail)]) &&
           (!f->formula || EmptyBuf(f->formula)) && (!f->zero || EmptyBuf(f->zero));
}

inline void PutText(std::string& text, const char* p, size_t n) {
    text.clear();
    text.append(p, n);
}
inline void PutText(ValueText& text, const char* p, size_t n) { text.AssignRun(p, n); }

// LongForm into a word's text.
[[gnu::noinline]] void LongForm(const ZelFormat* f, double v, int d, bool negative, const Warner& warn,
                                NumberForm& res, ValueText& text) {
    std::string s;
    LongForm(f, v, d, negative, warn, res, s);
    text = s;
}

// Whether a plain format warns of the integer digits of r / 10^d (r below 10^16, d up to 15).
[[gnu::always_inline]] inline bool TooManyDigits(const ZelFormat* f, unsigned long long r, int d) {
    unsigned k = static_cast<unsigned>(f->intDigits);
    return k - 1 < 15 && r >= kPowers.at[k + static_cast<unsigned>(d)];
}

// A text written from its end backwards, p where it begins so far.
struct BackBytes {
    char* p;
    void Char(char c) { *--p = c; }
};

// The decimal digits of r.
[[gnu::always_inline]] inline void PutDigits(BackBytes& s, unsigned long long r) { s.p = WriteDigits(r, s.p); }

// The last count decimal digits of r, zeros in front; returns r without them.
[[gnu::always_inline]] inline unsigned long long PutLastDigits(BackBytes& s, unsigned long long r, size_t count) {
    r = WriteLastDigits(r, count, s.p);
    s.p -= count;
    return r;
}

// For d up to 15: 5^-d modulo 2^64 and (2^64 - 1) / 10^d, which tell by one multiplication
// whether 10^d divides a number.
constexpr struct TenDivisors {
    unsigned long long inverse5[16] = {};
    unsigned long long most[16] = {};
    constexpr TenDivisors() {
        unsigned long long five = 1, ten = 1;
        for (int d = 0; d < 16; ++d, five *= 5, ten *= 10) {
            unsigned long long x = five;  // right to 3 bits; each step doubles them
            for (int k = 0; k < 5; ++k) x *= 2 - five * x;
            inverse5[d] = x;
            most[d] = ~0ull / ten;
        }
    }
    constexpr bool Inverses() const {
        unsigned long long five = 1;
        for (int d = 0; d < 16; ++d, five *= 5)
            if (inverse5[d] * five != 1) return false;
        return true;
    }
} kTens;
static_assert(kTens.Inverses());

// The decimal character of a format.
inline char DecimalChar(const ZelFormat* f) { return f->decChar ? f->decChar : '.'; }

// For d of 1 to 3: r / 10^d as the high half of r x mul[d] (exact for r below 2^64 / 10^d), and
// the decimals of each fraction below 10^d: its digits without trailing zeros, zero bytes after them
// and their count in the top byte, at 10^d + the fraction.
constexpr struct ShortDecimals {
    unsigned long long mul[4] = {};
    uint32_t at[2000] = {};
    constexpr ShortDecimals() {
        for (int d = 1; d <= 3; ++d) {
            unsigned ten = d == 1 ? 10 : d == 2 ? 100 : 1000;
            mul[d] = ~0ull / ten + 1;  // 2^64 / 10^d rounded up
            for (unsigned frac = 1; frac < ten; ++frac) {
                unsigned digits[3] = {}, kept = static_cast<unsigned>(d), rest = frac;
                for (int k = d - 1; k >= 0; --k, rest /= 10) digits[k] = rest % 10;
                while (digits[kept - 1] == 0) --kept;
                uint32_t text = kept << 24;
                for (unsigned k = 0; k < kept; ++k) text |= static_cast<uint32_t>('0' + digits[k]) << (8 * k);
                at[ten + frac] = text;
            }
        }
    }
} kShortDecimals;

// The digits of each number below 1000 without leading zeros, zero bytes after them and their count
// in the top byte.
constexpr struct SmallIntegers {
    uint32_t at[1000] = {};
    constexpr SmallIntegers() {
        for (unsigned q = 0; q < 1000; ++q) {
            unsigned count = q >= 100 ? 3 : q >= 10 ? 2 : 1, rest = q;
            uint32_t text = count << 24;
            for (unsigned k = count; k-- > 0; rest /= 10) text |= static_cast<uint32_t>('0' + rest % 10) << (8 * k);
            at[q] = text;
        }
    }
} kSmallIntegers;

// The three digits of each number below 1000, leading zeros written.
constexpr struct ThreeDigits {
    uint32_t at[1000] = {};
    constexpr ThreeDigits() {
        for (unsigned q = 0; q < 1000; ++q)
            at[q] = ('0' + q / 100) | ('0' + q / 10 % 10) << 8 | ('0' + q % 10) << 16;
    }
} kThreeDigits;

// The text of a plain format for r, |v| x 10^d rounded (below kQuickLimit): at most a sign, 16
// digits and a point. Its length is told first, and a word's text written where it stays.
template <class Text>
[[gnu::always_inline]] inline void PlainText(const ZelFormat* f, unsigned long long r, int d, bool negative,
                                             Text& text) {
    static_assert(ValueText::kInline > 18);  // a sign, 16 digits and a point: a word's short text
    size_t minus = negative && r != 0;
    alignas(8) char scratch[48];
    // The end of the place of a text of n bytes.
    auto place = [&](size_t n) {
        if constexpr (std::is_same_v<Text, ValueText>)
            return text.ShortPlace(n) + n;
        else
            return scratch + n;
    };
    char* end;
    BackBytes s;
    // No decimals: "12." or "12".
    auto integral = [&](unsigned long long q) {
        bool point = f->decPoint != 'N' && f->intDec != 'N';
        s.p = end = place(DigitCount(q) + point + minus);
        if (point) s.Char(DecimalChar(f));
        PutDigits(s, q);
    };
    unsigned long long q = r;
    if (d == 0 || (static_cast<unsigned>(d) - 1 < 3 && f->decPoint != 'N')) {
        // No decimals, or one to three and a point: the quotient by 10^d (r is below 9 x 10^15) and
        // the kept decimals.
        uint32_t decimals = 0;
        if (d) {
            unsigned long long ten = kPow10u[d];
            q = static_cast<unsigned long long>((static_cast<unsigned __int128>(r) * kShortDecimals.mul[d]) >> 64);
            decimals = kShortDecimals.at[ten + (r - q * ten)];  // none (0) for a whole number
        }
        if (q < 1000) {
            // At most eight bytes, made in one word and stored as one from the text's start: the
            // sign, the integer digits, the point and the decimals; the zero bytes past them fall
            // on the text's end and after it.
            bool point = decimals || (f->decPoint != 'N' && f->intDec != 'N');
            uint32_t digits = kSmallIntegers.at[q];
            size_t count = digits >> 24, n = count + point + (decimals >> 24);
            uint64_t word = point ? (static_cast<uint64_t>(decimals & 0xffffff) << 8) |
                                        static_cast<unsigned char>(DecimalChar(f))
                                  : 0;
            word = (word << (8 * count)) | (digits & 0xffffff);
            word = (word << (8 * minus)) | (minus ? '-' : 0);
            n += minus;
            std::memcpy(place(n) - n, &word, 8);
            if constexpr (!std::is_same_v<Text, ValueText>) PutText(text, scratch, n);
            return;
        } else if (!decimals && q < 1000000) {
            // A whole number of four to six digits the same way: the sign, the digits and the point.
            uint32_t high = kSmallIntegers.at[q / 1000];
            size_t count = (high >> 24) + 3;
            bool point = f->decPoint != 'N' && f->intDec != 'N';
            uint64_t word = point ? static_cast<unsigned char>(DecimalChar(f)) : 0;
            word = (word << 24) | kThreeDigits.at[q % 1000];
            word = (word << (8 * (count - 3))) | (high & 0xffffff);
            word = (word << (8 * minus)) | (minus ? '-' : 0);
            size_t n = count + point + minus;
            std::memcpy(place(n) - n, &word, 8);
            if constexpr (!std::is_same_v<Text, ValueText>) PutText(text, scratch, n);
            return;
        } else if (decimals) {
            // The kept decimals written as one four-byte run, its zero bytes on the text's end and past it.
            size_t kept = decimals >> 24;
            s.p = end = place(DigitCount(q) + 1 + kept + minus);
            s.p -= kept;
            uint32_t run = decimals & 0xffffff;
            std::memcpy(s.p, &run, 4);
            s.Char(DecimalChar(f));
            PutDigits(s, q);
        } else {
            integral(q);
        }
    } else if ((q = std::rotr(r * kTens.inverse5[d], d)) <= kTens.most[d]) {
        // r x 5^-d rotated by d is r / 10^d for a multiple of 10^d, and above (2^64 - 1) / 10^d otherwise.
        integral(q);
    } else {
        // Fewer than d trailing zeros: they go.
        size_t kept = static_cast<size_t>(d);
        for (; r % 100 == 0; kept -= 2) r /= 100;
        if (r % 10 == 0) {
            r /= 10;
            --kept;
        }
        size_t digits = DigitCount(r);
        if (f->decPoint == 'N') {
            // Integer and kept decimal digits as one number: the body without its leading zeros.
            s.p = end = place(digits + minus);
            PutDigits(s, r);
        } else {
            s.p = end = place(std::max(digits, kept + 1) + 1 + minus);
            r = PutLastDigits(s, r, kept);
            s.Char(DecimalChar(f));
            PutDigits(s, r);
        }
    }
    if (minus) s.Char('-');
    if constexpr (!std::is_same_v<Text, ValueText>) PutText(text, scratch, static_cast<size_t>(end - scratch));
}

// PlainNumber's steps after the units, for original converted to v.
template <class Text>
[[gnu::always_inline]] inline NumberForm PlainNumberFrom(GlVar ctx, double original, double v, const ZelFormat* f,
                                                         ZelRegister* reg, int flags, const char* name, Text& text) {
    NumberForm res;
    auto warn = [&](int number) {
        res.warned = true;
        if (flags & kQuiet) return;
        // RaiseFormatWarning's usual cases without its call.
        if (reg && reg->name)
            RaiseOne(ctx, number, reg->name);
        else if (name)
            RaiseOne(ctx, number, name);
        else
            RaiseFormatWarning(ctx, number, reg, name, original);
    };
    res.absolute = v;
    v = Limited(f, v, warn);
    int d = f->decDigits;
    if (static_cast<unsigned>(d) > 15) d = d < 0 ? 0 : 15;
    bool negative = v < 0;
    double scaled = std::fabs(v) * kPow10[d];
    if (!(scaled < kQuickLimit)) {
        LongForm(f, v, d, negative, Warner{ctx, reg, name, original, flags, res}, res, text);
        return res;
    }
    unsigned long long r = RoundScaled(scaled);
    res.zero = r == 0;
    if (TooManyDigits(f, r, d)) warn(kMsgDigits);
    PlainText(f, r, d, negative, text);
    return res;
}

// GeneralNumber's steps at a plain format: no leading zeros, every trailing zero of the decimals
// dropped.
template <class Text>
inline NumberForm PlainNumber(GlVar ctx, double v, const ZelFormat* f, ZelRegister* reg, int flags,
                              const char* name, Text& text) {
    return PlainNumberFrom(ctx, v, ConvertUnits(f, v), f, reg, flags, name, text);
}

// No leading or kept trailing zeros, sign or incremental output: mostly all four 'N', told at once.
[[gnu::always_inline]] inline bool PlainLayout(const ZelFormat* f) {
    static_assert(offsetof(ZelFormat, trail) == offsetof(ZelFormat, lead) + 1 &&
                  offsetof(ZelFormat, sign) == offsetof(ZelFormat, lead) + 2 &&
                  offsetof(ZelFormat, incr) == offsetof(ZelFormat, lead) + 3);
    uint32_t fields, none;
    std::memcpy(&fields, &f->lead, 4);
    std::memcpy(&none, "NNNN", 4);
    if (fields == none) return true;
    return f->incr != 'Y' && f->sign != 'Y' &&
           (kNoZeros.at[static_cast<unsigned char>(f->lead)] & kNoZeros.at[static_cast<unsigned char>(f->trail)]);
}

// PlainNumberFrom into a word's text.
[[gnu::noinline]] NumberForm PlainWordNumber(GlVar ctx, double original, double v, const ZelFormat* f,
                                             ZelRegister* reg, int flags, const char* name, ValueText& text) {
    return PlainNumberFrom(ctx, original, v, f, reg, flags, name, text);
}

// FormatNumber into a word's text, every format and case.
[[gnu::noinline]] NumberForm WordNumber(GlVar ctx, double v, const ZelFormat* f, const ZelTableLink* link,
                                        ZelRegister* reg, int flags, const char* name, ValueText& text);

}  // namespace

NumberForm FormatNumber(GlVar ctx, double v, const ZelFormat* f, const ZelTableLink* link, ZelRegister* reg,
                        int flags, const char* name, std::string& text) {
    if (f && PlainFormat(f, link, flags)) return PlainNumber(ctx, v, f, reg, flags, name, text);
    return GeneralNumber(ctx, v, f, link, reg, flags, name, text);
}

namespace {

// GeneralNumber into a word's text.
[[gnu::noinline]] NumberForm GeneralNumberInto(GlVar ctx, double v, const ZelFormat* f, const ZelTableLink* link,
                                               ZelRegister* reg, int flags, const char* name, ValueText& text) {
    std::string s;
    NumberForm res = GeneralNumber(ctx, v, f, link, reg, flags, name, s);
    text = s;
    return res;
}

}  // namespace

namespace {

// FormatNumber into a word's text. checked: the caller has found f set, without formula, increments
// or units to convert, link null and flags kNoLastValue | kQuiet; those tests are left out.
template <bool checked>
[[gnu::always_inline]] inline NumberForm WordText(GlVar ctx, double v, const ZelFormat* f, const ZelTableLink* link,
                                                  ZelRegister* reg, int flags, const char* name, ValueText& text) {
    if constexpr (checked) {
        link = nullptr;
        flags = kNoLastValue | kQuiet;
        name = nullptr;
    }
    // PlainNumber's common case without a call: a plain format with neither formula nor zero text,
    // no unit conversion, no warning (quiet or not) and a value of the quick magnitude. Everything
    // else goes the full way from the start: nothing before it has had an effect (a warning's steps
    // from the limits on, as the format holds nothing else for them).
    if (checked ? f->zero || !PlainLayout(f)
                : !f || (flags & (kLongDigits | kGeneralWay)) || (link && link->table) ||
                      (reinterpret_cast<uintptr_t>(f->formula) | reinterpret_cast<uintptr_t>(f->zero)) ||
                      !PlainLayout(f)) [[unlikely]]
        return WordNumber(ctx, v, f, link, reg, flags, name, text);
    if (!checked && f->unitIn && f->unitOut) {
        char in = f->unitIn[0], out = f->unitOut[0];
        if (in != out && AsciiUpper(in) != AsciiUpper(out)) [[unlikely]] return WordNumber(ctx, v, f, nullptr, reg, flags, name, text);
    }
    if ((v < f->minimum || v > f->maximum) && f->minimum < f->maximum) [[unlikely]]  // in range mostly: two tests
        return PlainWordNumber(ctx, v, v, f, reg, flags, name, text);
    int d = f->decDigits;
    if (static_cast<unsigned>(d) > 15) d = d < 0 ? 0 : 15;
    // A value that is no finite number is not below the limit either.
    double scaled = std::fabs(v) * kPow10[d];
    if (!(scaled < kQuickLimit)) [[unlikely]] return WordNumber(ctx, v, f, nullptr, reg, flags, name, text);
    unsigned long long r = RoundScaled(scaled);
    if (TooManyDigits(f, r, d)) [[unlikely]] return PlainWordNumber(ctx, v, v, f, reg, flags, name, text);
    NumberForm res;
    res.absolute = v;
    res.zero = r == 0;
    PlainText(f, r, d, std::signbit(v), text);  // -0 rounds to 0, which has no sign
    return res;
}

}  // namespace

NumberForm FormatNumber(GlVar ctx, double v, const ZelFormat* f, const ZelTableLink* link, ZelRegister* reg,
                        int flags, const char* name, ValueText& text) {
    return WordText<false>(ctx, v, f, link, reg, flags, name, text);
}

bool FormatCheckedWord(GlVar ctx, double v, const ZelFormat* f, ZelRegister* reg, ValueText& text) {
    return WordText<true>(ctx, v, f, nullptr, reg, kNoLastValue | kQuiet, nullptr, text).warned;
}

namespace {

NumberForm WordNumber(GlVar ctx, double v, const ZelFormat* f, const ZelTableLink* link, ZelRegister* reg, int flags,
                      const char* name, ValueText& text) {
    if (f && PlainFormat(f, link, flags)) return PlainNumber(ctx, v, f, reg, flags, name, text);
    return GeneralNumberInto(ctx, v, f, link, reg, flags, name, text);
}

}  // namespace

std::string FillValue(int space, const char* before, const char* after, const char* text) {
    size_t nb = before ? std::strlen(before) : 0, nt = text ? std::strlen(text) : 0, na = after ? std::strlen(after) : 0;
    std::string s(static_cast<size_t>(space ? 1 : 0) + nb + nt + na, ' ');
    char* p = s.data() + (space ? 1 : 0);
    std::memcpy(p, before ? before : "", nb);
    std::memcpy(p + nb, text ? text : "", nt);
    std::memcpy(p + nb + nt, after ? after : "", na);
    return s;
}

std::string AddressName(const char* name) {
    if (!name || name[0] == '@') return {};
    const char* end = name;
    while (*end && *end != '#') ++end;
    return std::string(name, end);
}

}  // namespace zel::post
