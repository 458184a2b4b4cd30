#include "base/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// strtod is the reference: same value bit for bit and the same length taken.
void ExpectAsStrtod(const std::string& text) {
    double got = -12345.0;
    size_t n = zel::ParseReal(text.c_str(), got);
    char* end = nullptr;
    double want = std::strtod(text.c_str(), &end);
    ASSERT_EQ(n, static_cast<size_t>(end - text.c_str())) << text;
    if (n) {
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text << ": " << got << " vs " << want;
    }
}

TEST(ParseReal, ValuesAndLengthsAsStrtod) {
    const char* cases[] = {
        "0", "-0", "+0", "1", "-1", "0.1", "0.30000000000000004", "0.3333333333333333", "123456789012345",
        "1234567890123456", "12345678901234567890", "9007199254740993", "1e22", "1e23", "123456789012345e22",
        "1e-22", "1e-23", "4.9406564584124654e-324", "1e-400", "1e400", "1.7976931348623157e308", "5.", ".5",
        "000000000000000000001.5", "0.000000000000000000000000001", "1e", "1e+", "2E-3x", "1.5.5", "12,5",
        "1e99999999999", "1e-99999999999", "0e99999999", "3.14159265358979", "100000000000000000000000",
    };
    for (const char* c : cases) ExpectAsStrtod(c);
    // Random short decimals, the file's usual kind, with and without exponents.
    std::mt19937_64 rng(27);
    for (int k = 0; k < 200000; ++k) {
        std::string d = std::to_string(rng() % 1000000000ull);
        size_t point = static_cast<size_t>(rng() % (d.size() + 1));
        std::string s = ((rng() & 1) ? "-" : "") + (point ? d.substr(0, point) : "0") + "." + d.substr(point);
        if (rng() % 4 == 0) s += "e" + std::to_string(static_cast<int>(rng() % 61) - 30);
        ExpectAsStrtod(s);
    }
}

TEST(ParseReal, NothingWithoutDigits) {
    for (const char* c : {"", "-", "+", ".", "e5", "-.e1", "x1"}) {
        double v = 7;
        EXPECT_EQ(zel::ParseReal(c, v), 0u) << c;
        EXPECT_EQ(v, 7) << c;
    }
}

} // namespace
