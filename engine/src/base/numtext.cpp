#include "base/numtext.h"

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

// The double nearest to m * 2^e (ties to even), m > 0; above says the true value lies a little
// above m (a remainder was dropped below m's last bit, which then is not in the top 53). The
// caller keeps the result a normal number.
double RoundToDouble(uint64_t m, int e, bool above) {
    int shift = (64 - __builtin_clzll(m)) - 53;
    uint64_t mant;
    if (shift <= 0) {
        mant = m << -shift;  // exact
    } else {
        mant = m >> shift;
        uint64_t rest = m & ((uint64_t(1) << shift) - 1);
        uint64_t half = uint64_t(1) << (shift - 1);
        if (rest > half || (rest == half && (above || (mant & 1)))) {
            if (++mant == (uint64_t(1) << 53)) {
                mant >>= 1;
                ++shift;
            }
        }
    }
    e += shift;
    // mant has its top bit at 2^52: the value is mant * 2^e.
    uint64_t bits = (static_cast<uint64_t>(e + 52 + 1023) << 52) | (mant & ((uint64_t(1) << 52) - 1));
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The sign of w / d - n * 2^f, by exact integers (callers keep both sides below 2^126).
int CompareQuotient(uint64_t w, uint64_t d, uint64_t n, int f) {
    u128 a = w, b = u128(n) * d;
    if (f >= 0) b <<= f; else a <<= -f;
    return a < b ? -1 : (a > b ? 1 : 0);
}

// w / d correctly rounded (ties to even): w > 0, d = 10^k with 1 <= k <= 19. The quotient of the
// two doubles (d is exact) lies within two units of the last place; the integer comparisons with
// the midpoints to its neighbours move it to the right one.
double DivideExact(uint64_t w, uint64_t d) {
    double c = static_cast<double>(w) / static_cast<double>(d);
    uint64_t bits;
    std::memcpy(&bits, &c, sizeof bits);
    for (int step = 0; step < 8; ++step) {
        int e = static_cast<int>(bits >> 52) - 1075;
        uint64_t m = (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
        int up = CompareQuotient(w, d, 2 * m + 1, e - 1);
        if (up > 0 || (up == 0 && (m & 1))) {
            ++bits;
            continue;
        }
        // Below the smallest mantissa the spacing halves.
        int down = m == (uint64_t(1) << 52) ? CompareQuotient(w, d, 4 * m - 1, e - 2)
                                            : CompareQuotient(w, d, 2 * m - 1, e - 1);
        if (down < 0 || (down == 0 && (m & 1))) {
            --bits;
            continue;
        }
        std::memcpy(&c, &bits, sizeof c);
        return c;
    }
    return -1.0;  // not reached: the caller's full conversion takes over
}

// w * 10^scale correctly rounded, by exact integer arithmetic: w < 2^64, |scale| <= 19.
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
    return DivideExact(w, kPow10Int[-scale]);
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
    } else if (!(nd <= 19 && scale >= -kMaxIntPow && scale <= kMaxIntPow && (v = ScaledExact(w, scale)) >= 0)) {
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

}  // namespace

size_t ParseReal(const char* text, double& value) {
    if (!text) return 0;
    const char* p = text;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    // w holds the digits while there are at most 19 of them (nd counts them all).
    uint64_t w = 0;
    unsigned d;
    while ((d = static_cast<unsigned char>(*p) - unsigned('0')) < 10) {
        w = w * 10 + d;
        ++p;
    }
    size_t nd = static_cast<size_t>(p - digits), fraction = 0;
    if (*p == '.') {
        const char* f = ++p;
        while ((d = static_cast<unsigned char>(*p) - unsigned('0')) < 10) {
            w = w * 10 + d;
            ++p;
        }
        fraction = static_cast<size_t>(p - f);
        nd += fraction;
    }
    if (nd == 0) return 0;
    if (nd <= 15 && fraction <= 22 && (*p | 0x20) != 'e') [[likely]] {
        // The usual CL number: at most 15 digits, no exponent. The digits and the power of ten are
        // exact doubles, so one division rounds as a full conversion does.
        double v = static_cast<double>(w) / kPow10[fraction];
        value = (*text == '-') ? -v : v;
        return static_cast<size_t>(p - text);
    }
    return ParseRealRest(text, p, digits, w, nd, fraction, value);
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
