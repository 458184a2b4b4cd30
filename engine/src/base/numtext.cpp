#include "base/numtext.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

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

int BitLength(u128 x) {
    auto hi = static_cast<uint64_t>(x >> 64);
    if (hi) return 128 - __builtin_clzll(hi);
    auto lo = static_cast<uint64_t>(x);
    return lo ? 64 - __builtin_clzll(lo) : 0;
}

// The double nearest to m * 2^e (ties to even), m > 0; above says the true value lies a little
// above m (a remainder was dropped below m's last bit). The caller keeps the result a normal
// number.
double RoundToDouble(u128 m, int e, bool above) {
    int shift = BitLength(m) - 53;
    uint64_t mant;
    if (shift <= 0) {
        // Only reached without a remainder: m is exact in 53 bits.
        mant = static_cast<uint64_t>(m) << -shift;
        e += shift;
    } else {
        mant = static_cast<uint64_t>(m >> shift);
        u128 rest = m & ((u128(1) << shift) - 1);
        u128 half = u128(1) << (shift - 1);
        if (rest > half || (rest == half && (above || (mant & 1)))) {
            if (++mant == (uint64_t(1) << 53)) {
                mant >>= 1;
                ++shift;
            }
        }
        e += shift;
    }
    // mant has its top bit at 2^52: the value is mant * 2^e.
    uint64_t bits = (static_cast<uint64_t>(e + 52 + 1023) << 52) | (mant & ((uint64_t(1) << 52) - 1));
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// w * 10^scale correctly rounded, by exact integer arithmetic: w < 2^64, |scale| <= 19.
double ScaledExact(uint64_t w, long scale) {
    if (w == 0) return 0.0;
    if (scale >= 0) return RoundToDouble(u128(w) * kPow10Int[scale], 0, false);
    // w / 10^k: the quotient is taken with at least 55 bits, the remainder decides the last one.
    uint64_t d = kPow10Int[-scale];
    int s = 55 + (64 - __builtin_clzll(d)) - (64 - __builtin_clzll(w));
    if (s < 0) s = 0;
    u128 n = u128(w) << s;
    u128 q = n / d;
    bool rest = static_cast<uint64_t>(n - q * d) != 0;
    return RoundToDouble(q, -s, rest);
}

// Eight decimal digits at p as a number, or false when one of the bytes is no digit.
inline bool EightDigits(const char* p, uint64_t& out) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    if ((((v & 0xF0F0F0F0F0F0F0F0ull) | (((v + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4))) !=
        0x3333333333333333ull)
        return false;
    if constexpr (std::endian::native != std::endian::little) {
        uint64_t n = 0;
        for (int k = 0; k < 8; ++k) n = n * 10 + static_cast<unsigned>(p[k] - '0');
        out = n;
        return true;
    }
    v -= 0x3030303030303030ull;
    v = (v * 10) + (v >> 8);
    v = (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
         (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
        32;
    out = v;
    return true;
}

// The parser for a C text (Bounded false: end is not used) or for [text, end).
template <bool Bounded>
size_t Parse(const char* text, const char* end, double& value) {
    auto at = [end](const char* q) -> char { return (Bounded && q >= end) ? '\0' : *q; };
    auto digit = [&at](const char* q) { char c = at(q); return c >= '0' && c <= '9'; };
    const char* p = text;
    if (at(p) == '+' || at(p) == '-') ++p;
    const char* digits = p;
    // w holds the digits while there are at most 19 of them (nd counts them all).
    uint64_t w = 0;
    size_t nd = 0, fraction = 0;
    auto run = [&](size_t& count) {
        uint64_t eight;
        if constexpr (Bounded)
            while (end - p >= 8 && EightDigits(p, eight)) {
                w = w * 100000000u + eight;
                p += 8;
                count += 8;
            }
        while (digit(p)) {
            w = w * 10 + static_cast<unsigned>(*p - '0');
            ++p;
            ++count;
        }
    };
    run(nd);
    if (at(p) == '.') {
        ++p;
        run(fraction);
        nd += fraction;
    }
    if (nd == 0) return 0;
    long exponent = 0;
    if (at(p) == 'e' || at(p) == 'E') {
        const char* e = p + 1;
        bool negative = at(e) == '-';
        if (at(e) == '+' || at(e) == '-') ++e;
        if (digit(e)) {
            while (digit(e)) {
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
    } else if (nd <= 19 && scale >= -kMaxIntPow && scale <= kMaxIntPow) {
        // Up to 19 digits (the "%.17g" texts of the files): exact in 64 bits, scaled exactly.
        v = ScaledExact(w, scale);
    } else {
        // from_chars takes no leading '+'; the sign is applied here.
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

}  // namespace

size_t ParseReal(const char* text, double& value) {
    if (!text) return 0;
    return Parse<false>(text, nullptr, value);
}

size_t ParseReal(const char* text, size_t length, double& value) {
    if (!text || !length) return 0;
    return Parse<true>(text, text + length, value);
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
