#include "base/numtext.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zel {

namespace {
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

using u128 = unsigned __int128;

constexpr uint64_t kPow10Int[] = {1ull,
                                  10ull,
                                  100ull,
                                  1000ull,
                                  10000ull,
                                  100000ull,
                                  1000000ull,
                                  10000000ull,
                                  100000000ull,
                                  1000000000ull,
                                  10000000000ull,
                                  100000000000ull,
                                  1000000000000ull,
                                  10000000000000ull,
                                  100000000000000ull,
                                  1000000000000000ull,
                                  10000000000000000ull,
                                  100000000000000000ull,
                                  1000000000000000000ull,
                                  10000000000000000000ull};
constexpr int kMaxIntPow = 19;

// The double nearest to m * 2^e (ties to even), m > 0; above says the true value lies a little
// above m (a remainder was dropped below m's last bit, which then is not in the top 53). The
// caller keeps the result a normal number.
[[gnu::always_inline]] inline double RoundToDouble(uint64_t m, int e, bool above) {
    int shift = (64 - __builtin_clzll(m)) - 53;
    uint64_t mant;
    if (shift <= 0) {
        mant = m << -shift;  // exact
    } else {
        mant = m >> shift;
        uint64_t rest = m & ((uint64_t(1) << shift) - 1);
        uint64_t half = uint64_t(1) << (shift - 1);
        if (rest > half || (rest == half && (above || (mant & 1)))) ++mant;
    }
    e += shift;
    // mant lies in [2^52, 2^53]: the value is mant * 2^e. Its top bit is added into the exponent
    // field, which is written one less; a mant rounded up to 2^53 so carries into the exponent.
    uint64_t bits = (static_cast<uint64_t>(e + 52 + 1022) << 52) + mant;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

constexpr int kMaxDivPow = 27;  // 5^27 < 2^63

constexpr auto kPow5 = [] {
    std::array<uint64_t, kMaxDivPow + 1> t{};
    t[0] = 1;
    for (int k = 1; k <= kMaxDivPow; ++k) t[static_cast<size_t>(k)] = t[static_cast<size_t>(k - 1)] * 5;
    return t;
}();

// s with 2^s <= 5^k < 2^(s+1), by k.
constexpr auto kPow5Bits = [] {
    std::array<uint8_t, kMaxDivPow + 1> t{};
    for (size_t k = 0; k < t.size(); ++k) t[k] = static_cast<uint8_t>(63 - std::countl_zero(kPow5[k]));
    return t;
}();

// RoundToDouble of m in [2^62, 2^64): 10 or 11 bits dropped, told by its top bit alone.
[[gnu::always_inline]] inline double RoundTopToDouble(uint64_t m, int e, bool above) {
    const int shift = 10 + static_cast<int>(m >> 63);
    uint64_t mant = m >> shift;
    uint64_t rest = m & ((uint64_t(1) << shift) - 1);
    uint64_t half = uint64_t(1) << (shift - 1);
    if (rest > half || (rest == half && (above || (mant & 1)))) ++mant;
    uint64_t bits = (static_cast<uint64_t>(e + shift + 52 + 1022) << 52) + mant;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// w / 10^k correctly rounded (ties to even): w > 0, 1 <= k <= kMaxDivPow. w / 10^k is
// (w * 2^s / 5^k) * 2^-(s + k): with w shifted up to its top bit and 2^s <= 5^k < 2^(s+1), the
// integer quotient lies in [2^62, 2^64) and its remainder says whether anything was dropped.
[[gnu::always_inline]] inline double DivideExact(uint64_t w, int k) {
    uint64_t d = kPow5[static_cast<size_t>(k)];
    int lz = __builtin_clzll(w);
    int s = kPow5Bits[static_cast<size_t>(k)];
    uint64_t top = w << lz;
    // The high word top >> (64 - s) is below 2^s <= d: one 128 by 64 bit division.
    uint64_t hi = top >> (64 - s), lo = top << s;
    uint64_t q, r;
#if defined(__x86_64__)
    __asm__("divq %4" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), "r"(d) : "cc");
#else
    u128 num = (u128(hi) << 64) | lo;
    q = static_cast<uint64_t>(num / d);
    r = static_cast<uint64_t>(num % d);
#endif
    return RoundTopToDouble(q, -(lz + s + k), r != 0);
}

// DivideExact out of line, for the rare quotients DivideByPow10 cannot round.
[[gnu::noinline]] double DivideExactOutOfLine(uint64_t w, int k) { return DivideExact(w, k); }

// 2^(63 + s) / 5^k rounded up, with 2^s <= 5^k < 2^(s+1), by k (1 to kMaxDivPow).
constexpr auto kReciprocal5 = [] {
    std::array<uint64_t, kMaxDivPow + 1> t{};
    for (size_t k = 1; k < t.size(); ++k) {
        u128 num = u128(1) << (63 + kPow5Bits[k]);
        t[k] = static_cast<uint64_t>((num + kPow5[k] - 1) / kPow5[k]);
    }
    return t;
}();

// The biased exponent field of 2^(1 - s - k), by k.
constexpr auto kReciprocal5Exponent = [] {
    std::array<int32_t, kMaxDivPow + 1> t{};
    for (size_t k = 1; k < t.size(); ++k) t[k] = 1023 + 1 - kPow5Bits[k] - static_cast<int32_t>(k);
    return t;
}();

// DivideExact by one multiplication: the top word h of (w << lz) times the reciprocal lies less
// than one below or above q = (w << lz) * 2^(s-1) / 5^k, in [2^61, 2^63), so h rounds to 53 bits
// as q does unless h is a midpoint of two doubles (an odd multiple of 2^8 below 2^62, of 2^9 above).
[[gnu::always_inline]] inline double DivideByPow10(uint64_t w, int k) {
    int lz = __builtin_clzll(w);
    auto h = static_cast<uint64_t>((u128(w << lz) * kReciprocal5[static_cast<size_t>(k)]) >> 64);
    if ((h & 0xFF) == 0) [[unlikely]] {
        uint64_t half = uint64_t(1) << (8 + (h >> 62));
        if ((h & (2 * half - 1)) == half) return DivideExactOutOfLine(w, k);
    }
    uint64_t bits = static_cast<uint64_t>(kReciprocal5Exponent[static_cast<size_t>(k)] - lz) << 52;
    double scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return static_cast<double>(static_cast<int64_t>(h)) * scale;
}

// w * 10^scale correctly rounded, by exact integer arithmetic: w < 2^64, -kMaxDivPow <= scale <= 19.
double ScaledExact(uint64_t w, long scale) {
    if (w == 0) return 0.0;
    if (scale >= 0) {
        u128 m = u128(w) * kPow10Int[scale];
        auto hi = static_cast<uint64_t>(m >> 64);
        if (!hi) return RoundToDouble(static_cast<uint64_t>(m), 0, false);
        // Down to 64 bits; what is dropped lies below the rounding bit.
        int k = 64 - __builtin_clzll(hi);
        auto low = static_cast<uint64_t>(m);
        bool dropped = (low & ((uint64_t(1) << k) - 1)) != 0;
        return RoundToDouble(static_cast<uint64_t>(m >> k), k, dropped);
    }
    return DivideByPow10(w, static_cast<int>(-scale));
}

// ParseReal past the digits (at p; w, nd and fraction as it counted them): the exponent, then the
// conversions for long digit runs and large scales. Out of line, so the usual numbers need no
// registers saved.
[[gnu::noinline]] size_t ParseRealRest(const char* text, const char* p, const char* digits, uint64_t w, size_t nd,
                                       size_t fraction, double& value) {
    long exponent = 0;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        bool negative = *e == '-';
        if (*e == '+' || *e == '-') ++e;
        if (*e >= '0' && *e <= '9') {
            while (*e >= '0' && *e <= '9') {
                if (exponent < 100000) exponent = exponent * 10 + (*e - '0');
                ++e;
            }
            if (negative) exponent = -exponent;
            p = e;
        }
    }
    double v = 0.0;
    long scale = exponent - static_cast<long>(fraction);
    if (nd <= 15 && scale >= -22 && scale <= 22) {
        // At most 15 digits and a power of ten up to 1e22 are exact doubles: one multiplication or
        // division rounds as a full conversion does.
        v = scale >= 0 ? static_cast<double>(w) * kPow10[scale] : static_cast<double>(w) / kPow10[-scale];
    } else if (!(nd <= 19 && scale >= -kMaxDivPow && scale <= kMaxIntPow && (v = ScaledExact(w, scale)) >= 0)) {
        // Up to 19 digits (the "%.17g" texts of the files) are exact in 64 bits and scaled exactly
        // above; longer ones and larger scales take the full conversion. from_chars takes no leading '+'; the sign is applied here.
        auto r = std::from_chars(digits, p, v, std::chars_format::general);
        if (r.ec == std::errc::result_out_of_range) {
            // Overflow gives infinity, underflow zero, as strtod does.
            const char* ex = digits;
            while (ex < p && *ex != 'e' && *ex != 'E') ++ex;
            v = (ex < p && ex[1] == '-') ? 0.0 : HUGE_VAL;
        } else if (r.ec != std::errc()) {
            return 0;
        }
    }
    value = (*text == '-') ? -v : v;
    return static_cast<size_t>(p - text);
}

// ParseReal of up to 19 digits with 1 to kMaxDivPow of them after the point, not all zero, and no
// exponent (the "%.17g" texts of the files): w / 10^fraction, as ParseRealRest scales it.
[[gnu::noinline]] size_t ParseRealFraction(const char* text, const char* p, uint64_t w, size_t fraction,
                                           double& value) {
    double v = DivideByPow10(w, static_cast<int>(fraction));
    value = (*text == '-') ? -v : v;
    return static_cast<size_t>(p - text);
}

}  // namespace

namespace {

// Digits at p into w, four at a time where four follow (each byte is only read when the one before
// it is a digit, so no byte past the number's end is touched); the first byte that is no digit is
// returned.
inline const char* TakeDigits(const char* p, uint64_t& w) {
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
        unsigned d3 = static_cast<unsigned char>(p[3]) - unsigned('0');
        if (d3 >= 10) {
            w = w * 1000 + (d0 * 100 + d1 * 10 + d2);
            return p + 3;
        }
        w = w * 10000 + (d0 * 1000 + d1 * 100 + d2 * 10 + d3);
        p += 4;
    }
}

}  // namespace

namespace {

// The digits among the eight bytes of x (from its lowest), up to the first other byte.
[[gnu::always_inline]] inline size_t DigitsOfEight(uint64_t x) {
    constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull, kZeros = 0x3030303030303030ull;
    // A byte is nonzero here when it is no digit (a carry of "+ 6" starts at a byte that is none,
    // so the bytes before the first such byte are told right).
    uint64_t other = ((x & kHigh) ^ kZeros) | (((x + 0x0606060606060606ull) & kHigh) ^ kZeros);
    return other ? static_cast<size_t>(__builtin_ctzll(other)) / 8 : 8;
}

// The value of the first n digits of x (1 <= n <= 8): those at the word's top, zeros before them,
// then eight digits' value.
[[gnu::always_inline]] inline uint64_t ValueOfDigits(uint64_t x, size_t n) {
    uint64_t f = (x - 0x3030303030303030ull) << (8 * (8 - n));
    f = f * 10 + (f >> 8);
    return (((f & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
            (((f >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >> 32;
}

// Digits at p into w as TakeDigits takes them, for text of which eight bytes may be read from any
// digit on and from the first byte past them: one digit alone, longer runs eight bytes at
// a time.
[[gnu::always_inline]] inline const char* TakeDigitsWide(const char* p, uint64_t& w) {
    for (;;) {
        unsigned d0 = static_cast<unsigned char>(p[0]) - unsigned('0');
        if (d0 >= 10) return p;
        unsigned d1 = static_cast<unsigned char>(p[1]) - unsigned('0');
        if (d1 >= 10) {
            w = w * 10 + d0;
            return p + 1;
        }
        uint64_t x;
        std::memcpy(&x, p, sizeof x);
        size_t n = DigitsOfEight(x);
        w = w * kPow10Int[n] + ValueOfDigits(x, n);
        p += n;
        if (n < 8) return p;
    }
}

// ParseReal with the fraction's digits taken by take (the integer part's, mostly a few, by
// TakeDigits).
template <const char* (*take)(const char*, uint64_t&)>
[[gnu::always_inline]] inline size_t ParseRealWith(const char* text, double& value) {
    if (!text) return 0;
    const char* p = text;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    // w holds the digits while there are at most 19 of them (nd counts them all).
    uint64_t w = 0;
    p = TakeDigits(p, w);
    size_t nd = static_cast<size_t>(p - digits), fraction = 0;
    if (*p == '.') {
        const char* f = ++p;
        p = take(p, w);
        fraction = static_cast<size_t>(p - f);
        nd += fraction;
    }
    if (nd == 0) return 0;
    if ((nd <= 15 || (nd <= 19 && w <= (uint64_t(1) << 53))) && fraction <= 22 && (*p | 0x20) != 'e') [[likely]] {
        // The usual CL number: digits that are an exact double (at most 15, or up to 2^53), no
        // exponent. The digits and the power of ten are exact doubles, so one division rounds as
        // a full conversion does.
        double v = static_cast<double>(w) / kPow10[fraction];
        value = (*text == '-') ? -v : v;
        return static_cast<size_t>(p - text);
    }
    if (nd <= 19 && w != 0 && fraction - 1 < size_t(kMaxDivPow) && (*p | 0x20) != 'e')
        return ParseRealFraction(text, p, w, fraction, value);
    return ParseRealRest(text, p, digits, w, nd, fraction, value);
}

[[gnu::always_inline]] inline size_t ParseRealWide(const char* text, double& value) {
    return ParseRealWith<TakeDigitsWide>(text, value);
}

}  // namespace

size_t ParseReal(const char* text, double& value) { return ParseRealWith<TakeDigits>(text, value); }

namespace {

[[gnu::noinline]] size_t ParseRealWideOutOfLine(const char* text, double& value) { return ParseRealWide(text, value); }

}  // namespace

size_t ParseRealPadded(const char* text, double& value) {
    // The usual field number, up to 15 digits with none or 1 to 7 after the point and no exponent,
    // is read here as ParseRealWide's usual path reads it (its fraction eight bytes at once);
    // anything else by that.
    if (text) {
        const char* p = text + (*text == '+' || *text == '-');
        uint64_t w = 0;
        const char* q = TakeDigits(p, w);
        auto nd = static_cast<size_t>(q - p);
        double v;
        if (*q == '.') {
            uint64_t x;
            std::memcpy(&x, q + 1, sizeof x);
            size_t n = DigitsOfEight(x);
            if (n - 1 >= 7 || nd + n > 15 || (q[1 + n] | 0x20) == 'e') return ParseRealWideOutOfLine(text, value);
            v = static_cast<double>(static_cast<int64_t>(w * kPow10Int[n] + ValueOfDigits(x, n))) / kPow10[n];
            q += 1 + n;
        } else {
            if (nd - 1 >= 15 || (*q | 0x20) == 'e') return ParseRealWideOutOfLine(text, value);
            v = static_cast<double>(static_cast<int64_t>(w));
        }
        value = (*text == '-') ? -v : v;
        return static_cast<size_t>(q - text);
    }
    return 0;
}

namespace {

#ifdef __SSE2__
// The number of digits among the sixteen bytes at p, up to the first other byte (16 when all are).
[[gnu::always_inline]] inline size_t DigitsOfSixteen(const char* p, __m128i& d) {
    d = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('0'));
    const __m128i nine = _mm_set1_epi8(9);
    auto digit = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(d, nine), nine)));
    return static_cast<size_t>(__builtin_ctz(~digit));
}

// x / 5^k for x a multiple of 5^k (k <= 8): x times the inverse of 5^k modulo 2^32.
constexpr auto kInverse5 = [] {
    std::array<uint32_t, 9> t{};
    uint32_t p = 1;
    for (size_t k = 0; k < t.size(); ++k, p *= 5) {
        uint32_t x = p;  // Newton steps double the correct low bits: 3, 6, 12, 24, 48
        for (int i = 0; i < 4; ++i) x *= 2 - p * x;
        t[k] = x;
    }
    return t;
}();

// The value of the n digits of d (their bytes less '0', 8 <= n <= 16).
[[gnu::always_inline]] inline uint64_t DigitsValue(__m128i d, size_t n) {
    alignas(16) static constexpr unsigned char kFirst[32] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                                              0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    d = _mm_and_si128(d, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFirst + 16 - n)));
    const __m128i zero = _mm_setzero_si128();
    __m128i two = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(d, zero), _mm_set1_epi32(0x0001000a)),
                                  _mm_madd_epi16(_mm_unpackhi_epi8(d, zero), _mm_set1_epi32(0x0001000a)));
    __m128i four = _mm_madd_epi16(two, _mm_set1_epi32(0x00010064));
    __m128i eight = _mm_madd_epi16(_mm_packs_epi32(four, four), _mm_set1_epi32(0x00012710));
    auto high = static_cast<uint32_t>(_mm_cvtsi128_si32(eight));
    // The last 16 - n digits of the second eight are the zeros of the mask: dropped exactly.
    auto low = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eight, 4)));
    const size_t zeros = 16 - n;
    return uint64_t(high) * kPow10Int[n - 8] + static_cast<uint32_t>((low >> zeros) * kInverse5[zeros]);
}

#endif

// The end of the number ParseRealPadded reads at text, nullptr when there is none.
[[gnu::noinline]] const char* WideEnd(const char* text, double& value) {
    size_t used = ParseRealWide(text, value);
    return used ? text + used : nullptr;
}

// An integer part of one to four digits at p into w; nullptr for none or more (each byte is only
// read when the one before it is a digit).
[[gnu::always_inline]] inline const char* TakeShortInteger(const char* p, uint64_t& w) {
    unsigned d0 = static_cast<unsigned char>(p[0]) - unsigned('0');
    if (d0 >= 10) return nullptr;
    unsigned d1 = static_cast<unsigned char>(p[1]) - unsigned('0');
    if (d1 >= 10) {
        w = d0;
        return p + 1;
    }
    unsigned d2 = static_cast<unsigned char>(p[2]) - unsigned('0');
    if (d2 >= 10) {
        w = d0 * 10 + d1;
        return p + 2;
    }
    unsigned d3 = static_cast<unsigned char>(p[3]) - unsigned('0');
    if (d3 >= 10) {
        w = d0 * 100 + d1 * 10 + d2;
        return p + 3;
    }
    if (static_cast<unsigned char>(p[4]) - unsigned('0') < 10) return nullptr;
    w = d0 * 1000 + d1 * 100 + d2 * 10 + d3;
    return p + 4;
}

// ParseRealPadded for a number of a list, where sixteen bytes may be read from the byte after an
// integer part on. Up to four integer digits with no exponent are read here: alone, with a
// fraction of up to 7 digits (one exact division, as ParseReal's usual path), or with one of 8 to
// 19 digits (the "%.17g" texts of table values), its first sixteen read at once, divided exactly;
// every path rounds as the others do. Anything else as ParseRealPadded reads it.
[[gnu::always_inline]] inline const char* ParseRealInList(const char* text, double& value) {
#ifdef __SSE2__
    const char* p = text + (*text == '+' || *text == '-');
    uint64_t w;
    const char* q = TakeShortInteger(p, w);
    if (q) {
        double v;
        if (*q != '.') {
            if ((*q | 0x20) == 'e') return WideEnd(text, value);
            v = static_cast<double>(static_cast<int64_t>(w));  // w < 10^4
        } else {
            __m128i d;
            size_t n = DigitsOfSixteen(q + 1, d);
            const char* r = q + 1 + n;
            if (n == 0) return WideEnd(text, value);
            if (n < 8) {
                uint64_t x;
                std::memcpy(&x, q + 1, sizeof x);
                v = static_cast<double>(static_cast<int64_t>(w * kPow10Int[n] + ValueOfDigits(x, n))) / kPow10[n];
            } else {
                if (w > 1843) return WideEnd(text, value);
                // w * 10^n + f < 2^64 for w <= 1843: the number is that over 10^n, or with up to
                // three more digits over 10^19, while it stays below 2^64.
                uint64_t all = w * kPow10Int[n] + DigitsValue(d, n);
                int k = static_cast<int>(n);
                if (n == 16)
                    for (unsigned c; (c = static_cast<unsigned char>(*r) - unsigned('0')) < 10; ++r, ++k)
                        if (k == 19 || __builtin_mul_overflow(all, 10u, &all) || __builtin_add_overflow(all, c, &all))
                            return WideEnd(text, value);
                // Up to 2^53 the digits are an exact double: one division rounds as DivideExact does.
                v = all <= (uint64_t(1) << 53) ? static_cast<double>(all) / kPow10[k] : DivideByPow10(all, k);
            }
            if ((*r | 0x20) == 'e') return WideEnd(text, value);
            q = r;
        }
        value = (*text == '-') ? -v : v;
        return q;
    }
#endif
    return WideEnd(text, value);
}

}  // namespace

bool ParseRealListPadded(const char* p, const char* end, double* out, size_t n) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // Blanks stop at the NUL at the latest: only blanks lie past the end, so a number found lies
    // before it, and a NUL reads as none.
    if (n) {
        while (blank(*p)) ++p;
        for (size_t left = n;; ++out) {
            const char* after = ParseRealInList(p, *out);
            if (!after) [[unlikely]] {
                // No number reads at a blank: more blanks than the one taken after a comma.
                if (!blank(*p)) return false;
                while (blank(*p)) ++p;
                after = ParseRealInList(p, *out);
                if (!after) return false;
            }
            p = after;
            if (--left == 0) break;
            // Most numbers are followed by a comma and one blank (the two bytes lie before the NUL's
            // padding ends). A comma lies before the end (the NUL is none).
            uint16_t two;
            std::memcpy(&two, p, sizeof two);
            if (two == (' ' << 8 | ',')) [[likely]] {
                p += 2;
                continue;
            }
            while (blank(*p)) ++p;
            if (*p != ',') return false;
            ++p;
            while (blank(*p)) ++p;
        }
    }
    while (p < end && blank(*p)) ++p;
    return p == end;
}

std::string FormatReal(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string FormatFixed(double v, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 30) decimals = 30;
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return FormatReal(v);
    return std::string(buf, r.ptr);
}

}  // namespace zel
