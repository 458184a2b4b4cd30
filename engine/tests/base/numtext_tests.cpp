#include "base/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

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
    // The padded reading, with digits in the padding past the NUL, takes the same.
    std::string padded = text + '\0' + "7777777";
    double wide = -12345.0;
    ASSERT_EQ(zel::ParseRealPadded(padded.c_str(), wide), n) << text;
    if (n) {
        EXPECT_EQ(std::memcmp(&wide, &want, sizeof wide), 0) << text << ": " << wide << " vs " << want;
    }
}

TEST(ParseReal, ValuesAndLengthsAsStrtod) {
    const char* cases[] = {
        "0", "-0", "+0", "1", "-1", "0.1", "0.30000000000000004", "0.3333333333333333", "123456789012345",
        "1234567890123456", "12345678901234567890", "9007199254740993", "1e22", "1e23", "123456789012345e22",
        "1e-22", "1e-23", "4.9406564584124654e-324", "1e-400", "1e400", "1.7976931348623157e308", "5.", ".5",
        "000000000000000000001.5", "0.000000000000000000000000001", "1e", "1e+", "2E-3x", "1.5.5", "12,5",
        "1e99999999999", "1e-99999999999", "0e99999999", "3.14159265358979", "100000000000000000000000",
        "-0.000", "999999999999999", "99999999999999.9", "9999999999999999", "0.0000000000000000000001",
        "0.00000000000000000000001", "0.000000000000000000000123", "1.5E3", "1.5e", "7.25,", "-.125$",
        "1234567\xfa" "9", "0.12345678\xff", "12345678.87654321/", "0.1234567:", "0.123456789012345678 1",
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
    // Fixed decimals as CAM systems write coordinates, over every split of up to 15 digits.
    char buf[64];
    for (int decimals = 0; decimals <= 15; ++decimals)
        for (int k = 0; k < 4000; ++k) {
            double v = static_cast<double>(rng() % 100000000000000ull) / std::pow(10.0, rng() % 15);
            std::snprintf(buf, sizeof buf, "%.*f", decimals, (k & 1) ? -v : v);
            ExpectAsStrtod(buf);
        }
}

// 16 to 19 significant digits, the "%.17g" texts the project files hold, round to nearest even.
TEST(ParseReal, LongMantissasAsStrtod) {
    const char* cases[] = {
        "9999999999999999999", "0.9999999999999999999", "9007199254740993", "9007199254740995",
        "18014398509481989", "1844674407370955161", "1844674407370955161e19", "1.844674407370955161e-19",
        "0.43333333333333335", "1.7976931348623157", "2.2250738585072014e-19", "4503599627370497.5",
        "1000000000000000000e-19", "0.1000000000000000055511151231257827", "123456789012345678e19",
    };
    for (const char* c : cases) ExpectAsStrtod(c);
    char buf[64];
    // Around powers of two, where the spacing below is half the spacing above, and near the
    // midpoints to their neighbours.
    for (int e = -62; e <= 63; ++e) {
        double p = std::ldexp(1.0, e);
        double below = std::nextafter(p, 0.0);
        double near[] = {p, below, std::nextafter(below, 0.0), std::nextafter(p, 1e300)};
        for (double v : near)
            for (int digits = 16; digits <= 19; ++digits) {
                std::snprintf(buf, sizeof buf, "%.*g", digits, v);
                ExpectAsStrtod(buf);
            }
        for (double v : {below, near[3]}) {
            long double mid = (static_cast<long double>(p) + v) / 2;
            for (int digits = 17; digits <= 19; ++digits) {
                std::snprintf(buf, sizeof buf, "%.*Lg", digits, mid);
                ExpectAsStrtod(buf);
            }
        }
    }
    std::mt19937_64 rng(31);
    for (int k = 0; k < 300000; ++k) {
        // Saved doubles of every magnitude, and raw digit strings with a point or an exponent.
        double d = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 140) - 120);
        std::snprintf(buf, sizeof buf, "%.17g", (rng() & 1) ? -d : d);
        ExpectAsStrtod(buf);
        std::string digits = std::to_string(rng() % 10000000000000000000ull);
        int scale = static_cast<int>(rng() % 41) - 20;
        ExpectAsStrtod(digits + "e" + std::to_string(scale));
        size_t point = static_cast<size_t>(rng() % (digits.size() + 1));
        ExpectAsStrtod(digits.substr(0, point) + "." + digits.substr(point));
    }
}

// Exact decimal ties and the divisions by up to 10^27 that long mantissas with small exponents take.
TEST(ParseReal, TiesSubnormalsAndDeepScalesAsStrtod) {
    const char* cases[] = {
        // 2^53 + 1 and 2^53 + 3 are ties between neighbours, written with a point and zeros.
        "9007199254740993.0", "9007199254740993.00", "900719925474099.30", "9007199254740995.000",
        "90071992547409930e-1", "9007199254740992", "9007199254740992.0", "9007199254740994.5",
        // 2^54 + 2: a tie, and the tie plus a little.
        "18014398509481986.0", "18014398509481986.00001", "0.18014398509481986e17",
        "1.2345678901234567e-10", "9.999999999999999999e-8", "1234567890123456789e-27", "1e-27",
        "0.000000000000000000000000001234567890123456", "4.9406564584124654e-324", "2.2250738585072009e-308",
        "2.2250738585072014e-308", "1e-310", "-3.5e-320", "2.4703282292062327e-324", "2.4703282292062328e-324",
        // Long fractions without an exponent: zero, and up to 19 digits over 10^27.
        "-0.000000000000000000000000", "0.000000000000000000000000000", "0.123456789012345678",
        "-0.000000001234567890123456789", "0.000000009999999999999999999", "12345678901234567.8",
    };
    for (const char* c : cases) ExpectAsStrtod(c);
    char buf[64];
    std::mt19937_64 rng(53);
    for (int k = 0; k < 300000; ++k) {
        double d = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 200) - 160);
        for (const char* form : {"%.16g", "%.17g", "%.18g"}) {
            std::snprintf(buf, sizeof buf, form, (k & 1) ? -d : d);
            ExpectAsStrtod(buf);
        }
        // Subnormals.
        std::snprintf(buf, sizeof buf, "%.17g", std::ldexp(static_cast<double>(rng() >> 12), -1074));
        ExpectAsStrtod(buf);
    }
    // Odd integers between 2^53 and 2^54 lie halfway between two doubles: written with one to
    // three decimal zeros they are exact ties reached by division.
    for (int k = 0; k < 20000; ++k) {
        uint64_t mid = ((uint64_t(1) << 53) + (rng() >> 12)) | 1;
        for (int shift = 1; shift <= 3; ++shift) {
            std::string t = std::to_string(mid) + std::string(static_cast<size_t>(shift), '0');
            t.insert(t.size() - static_cast<size_t>(shift), ".");
            ExpectAsStrtod(t);
        }
    }
}

// Digit strings over 10^1 to 10^27, with a point and with an exponent, alone and in a list: random
// ones of every length, 17 digits, exact ties between two doubles and their neighbours one unit off,
// and the limits of 2^53 and of 64 bits.
TEST(ParseReal, DivisionsByPowersOfTenAsStrtod) {
    struct Form {
        uint64_t w;
        int k;
    };
    std::vector<Form> forms;
    std::mt19937_64 rng(61);
    for (int k = 1; k <= 27; ++k) {
        for (int i = 0; i < 600; ++i) {
            forms.push_back({rng() >> (rng() % 64), k});
            forms.push_back({10000000000000000ull + rng() % 90000000000000000ull, k});
        }
        const uint64_t limits[] = {(uint64_t(1) << 53) - 1, uint64_t(1) << 53, (uint64_t(1) << 53) + 1, ~uint64_t(0),
                                   ~uint64_t(0) - 1, 9999999999999999999ull, 1000000000000000000ull, 1};
        for (uint64_t w : limits) forms.push_back({w, k});
    }
    // m * 2^t halfway between two doubles (m odd, 2^53 < m < 2^54) times 10^z: for t < 0 that is
    // m * 5^-t * 10^(z + t) with a fraction of z + t digits.
    for (int i = 0; i < 3000; ++i) {
        uint64_t m = ((uint64_t(1) << 53) + (rng() >> 11)) | 1;
        int t = static_cast<int>(rng() % 8) - 3;
        uint64_t w = t < 0 ? m * (t == -1 ? 5 : t == -2 ? 25 : 125) : m << t;
        int k = t < 0 ? -t : 0;
        while (w <= 1844674407370955161ull && (k == 0 || rng() % 3)) w *= 10, ++k;
        if (k == 0) continue;
        for (uint64_t near : {w, w - 1, w + 1}) forms.push_back({near, k});
    }
    for (const Form& f : forms) {
        std::string digits = std::to_string(f.w);
        auto k = static_cast<size_t>(f.k);
        std::string point = digits.size() > k ? digits.substr(0, digits.size() - k) + "." + digits.substr(digits.size() - k)
                                              : "0." + std::string(k - digits.size(), '0') + digits;
        for (const std::string& text : {point, digits + "e-" + std::to_string(k), "-" + point}) {
            ExpectAsStrtod(text);
            std::string list = "1, " + text + ", " + text;
            std::string buffer = list + '\0' + "777777777777777";
            double got[3] = {};
            ASSERT_TRUE(zel::ParseRealListPadded(buffer.data(), buffer.data() + list.size(), got, 3)) << list;
            double want = std::strtod(text.c_str(), nullptr);
            EXPECT_EQ(std::memcmp(&got[1], &want, sizeof want), 0) << list;
            EXPECT_EQ(std::memcmp(&got[2], &want, sizeof want), 0) << list;
        }
    }
}

TEST(ParseReal, NothingWithoutDigits) {
    for (const char* c : {"", "-", "+", ".", "e5", "-.e1", "x1"}) {
        double v = 7;
        EXPECT_EQ(zel::ParseReal(c, v), 0u) << c;
        EXPECT_EQ(v, 7) << c;
    }
}

// Comma lists as the project reader's table rows hold them: the whole text, blanks allowed around
// each number, exactly n numbers.
TEST(ParseReal, PaddedListsTakeTheWholeTextOrNothing) {
    struct Case {
        const char* text;
        size_t n;
        bool ok;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"1, 0.3333333333333333, -2.5e3", 3, true, {1, 0.3333333333333333, -2500}},
        {"1,2,3", 3, true, {1, 2, 3}},
        {"1 ,\t 2  ,3", 3, true, {1, 2, 3}},
        {"1,  2, \t3", 3, true, {1, 2, 3}},
        {"1,  , 3", 3, false, {}},
        {"7", 1, true, {7}},
        {"", 0, true, {}},
        {"1, 2", 3, false, {}},
        {"1, 2, 3", 2, false, {}},
        {"1, , 3", 3, false, {}},
        {"1, x, 3", 3, false, {}},
        {"1 2, 3", 2, false, {}},
        {"1, 2,", 2, false, {}},
        {"1, 2,", 3, false, {}},
    };
    for (const Case& c : cases) {
        // The text, then blanks and the NUL that end a line, then digits where the padding lies.
        std::string buffer = std::string(c.text) + "  " + '\0' + "7777777777777777";
        std::vector<double> out(c.n + 1, -1.0);
        const char* end = buffer.data() + std::strlen(c.text);
        EXPECT_EQ(zel::ParseRealListPadded(buffer.data(), end, out.data(), c.n), c.ok) << c.text;
        if (c.ok) {
            for (size_t k = 0; k < c.n; ++k) EXPECT_EQ(out[k], c.values[k]) << c.text << " #" << k;
        }
    }
}

// Numbers in lists read as strtod reads them: short ones, integers, exponents and long fractions
// (the "%.17g" texts of table values), at the limits of the integer part and of the fraction's
// length too.
TEST(ParseReal, PaddedListsReadNumbersAsStrtod) {
    std::vector<std::string> numbers = {
        "19.933333333333334", "-0.33333333333333331", "1843.9999999999999", "1844.12345678", "1843.12345678",
        "0.00000000", "-0.000000000000000", "0.000000001", "-5.12345678e3", "5.12345678E-3", "12345.123456789",
        "1.1234567890123456", "1.12345678901234567", "0012.123456789", "+7.123456789", "9.99999999999999999",
        "1.2345678", ".123456789012", "197", "-0", "+3", "19.6", "-0.1234567", "9999.9999999", "1.5e3", "2E-3",
        "12345", "12345.5", "5.", "7.e2", "0.0", "1.3333333333333333", "0.43333333333333335", "1.66666666666666674",
        "0.1234567890123456789", "0.12345678901234567890", "1843.1234567890123456", "1.12345678901234567e2",
        "-0.0000000000000000001", "18.446744073709551615", "18.446744073709551616",
    };
    std::mt19937_64 rng(31);
    char buf[64];
    for (int k = 0; k < 20000; ++k) {
        double v = static_cast<double>(rng() % 2000000) / static_cast<double>(1 + rng() % 1000);
        if (k & 1) std::snprintf(buf, sizeof buf, "%.17g", -v);
        else std::snprintf(buf, sizeof buf, "%.*f", 8 + static_cast<int>(rng() % 12), v);
        numbers.emplace_back(buf);
    }
    for (size_t at = 0; at < numbers.size(); at += 3) {
        std::string text;
        std::vector<double> want;
        for (size_t k = at; k < numbers.size() && k < at + 3; ++k) {
            text += (text.empty() ? "" : ", ") + numbers[k];
            want.push_back(std::strtod(numbers[k].c_str(), nullptr));
        }
        std::string buffer = text + '\0' + "777777777777777";
        std::vector<double> got(want.size(), -1.0);
        ASSERT_TRUE(zel::ParseRealListPadded(buffer.data(), buffer.data() + text.size(), got.data(), got.size())) << text;
        for (size_t k = 0; k < want.size(); ++k)
            EXPECT_EQ(std::memcmp(&got[k], &want[k], sizeof got[k]), 0) << text << " #" << k;
    }
}

} // namespace
