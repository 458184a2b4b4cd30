#include "base/numtext.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace zel {

namespace {
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
}

size_t ParseReal(const char* text, double& value) {
    if (!text) return 0;
    const char* p = text;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    size_t nd = 0, fraction = 0;
    while (*p >= '0' && *p <= '9') { ++p; ++nd; }
    const char* point = p;
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') { ++p; ++fraction; }
        nd += fraction;
    }
    if (nd == 0) return 0;
    const char* mantissaEnd = p;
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
        uint64_t w = 0;
        for (const char* q = digits; q < mantissaEnd; ++q)
            if (q != point) w = w * 10 + static_cast<unsigned>(*q - '0');
        v = scale >= 0 ? static_cast<double>(w) * kPow10[scale] : static_cast<double>(w) / kPow10[-scale];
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
