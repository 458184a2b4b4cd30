#include "base/numtext.h"

#include <charconv>
#include <cmath>

namespace zel {

size_t ParseReal(const char* text, double& value) {
    if (!text) return 0;
    const char* p = text;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    size_t nd = 0;
    while (*p >= '0' && *p <= '9') { ++p; ++nd; }
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') { ++p; ++nd; }
    }
    if (nd == 0) return 0;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-') ++e;
        if (*e >= '0' && *e <= '9') {
            while (*e >= '0' && *e <= '9') ++e;
            p = e;
        }
    }
    // from_chars takes no leading '+'; the sign is applied here.
    double v = 0.0;
    auto r = std::from_chars(digits, p, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Overflow gives infinity, underflow zero, as strtod does.
        const char* ex = digits;
        while (ex < p && *ex != 'e' && *ex != 'E') ++ex;
        v = (ex < p && ex[1] == '-') ? 0.0 : HUGE_VAL;
    } else if (r.ec != std::errc()) {
        return 0;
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
