// ZelAPI_POST_ValtOut: every format field alone and combined; FillValStr and GetAssName.
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "core/messages.h"
#include "output_fixture.h"
#include "post/valtout.h"
#include "project/controller.h"
#include "zelapi.h"

namespace {

using outtest::OutputFixture;

// One row of the table: tweak is applied to a fresh BaseFormat(), value is formatted with the
// result, and the text must equal expected to the character. Rows that leave warning out get 0,
// which makes the test demand an empty error list.
struct FormatCase {
    const char* name;
    double value;
    std::function<void(ZelFormat&)> tweak;
    const char* expected;
    int warning = 0;  // message number raised, 0 none
};

// A neutral starting format: millimetres in and out, up to four integer digits and three decimals,
// a written point, no padding, no sign. The value initialisation leaves formula and zero null, so
// neither takes part until a tweak sets it. The text fields point at string literals through
// const_cast, so they may be replaced but must not be written into.
ZelFormat BaseFormat() {
    ZelFormat f{};
    f.unitIn = const_cast<char*>("MM");
    f.unitOut = const_cast<char*>("MM");
    f.intDigits = 4;
    f.decDigits = 3;
    f.decPoint = 'Y';
    f.lead = f.trail = 'N';
    f.sign = f.incr = f.limitMin = f.limitMax = 'N';
    f.minimum = -9999;
    f.maximum = 9999;
    f.decChar = '.';
    f.intDec = 'F';
    return f;
}

// The rows are used twice: FormatFieldsAloneAndCombined checks the literal texts, and
// WordTextsAgreeWithTheGeneralWay takes the same tweaks and values to compare two ways of
// formatting. A new row therefore has to hold for both.
const FormatCase kCases[] = {
    {"plain", 12.5, [](ZelFormat&) {}, "12.5"},
    {"integral follows format", 12, [](ZelFormat&) {}, "12."},
    {"integral without point", 12, [](ZelFormat& f) { f.intDec = 'N'; }, "12"},
    {"integral with point keeps no decimals", 12, [](ZelFormat& f) { f.intDec = 'Y'; f.trail = 'Y'; }, "12."},
    {"integral follows trailing zeros", 12, [](ZelFormat& f) { f.trail = 'Y'; }, "12.000"},
    {"trailing zeros kept", 12.5, [](ZelFormat& f) { f.trail = 'Y'; }, "12.500"},
    {"trailing zeros to a digit", 12.5, [](ZelFormat& f) { f.trail = '2'; }, "12.50"},
    {"leading zeros to the digits", 1.5, [](ZelFormat& f) { f.lead = 'Y'; }, "0001.5"},
    {"leading zeros to a digit", 1.5, [](ZelFormat& f) { f.lead = '2'; }, "01.5"},
    {"implied point", 1.5, [](ZelFormat& f) { f.decPoint = 'N'; f.trail = 'Y'; }, "1500"},
    {"implied point trailing suppressed", 1.5, [](ZelFormat& f) { f.decPoint = 'N'; f.lead = 'Y'; }, "00015"},
    {"implied point zero", 0, [](ZelFormat& f) { f.decPoint = 'N'; }, "0"},
    {"implied point negative", -0.25, [](ZelFormat& f) { f.decPoint = 'N'; f.trail = 'Y'; }, "-250"},
    {"negative", -3.25, [](ZelFormat&) {}, "-3.25"},
    {"no sign for a rounded zero", -0.0004, [](ZelFormat& f) { f.sign = 'Y'; }, "0."},
    {"plus sign", 3.2, [](ZelFormat& f) { f.sign = 'Y'; }, "+3.2"},
    {"half away from zero", 2.0005, [](ZelFormat&) {}, "2.001"},
    {"half away from zero negative", -2.0005, [](ZelFormat&) {}, "-2.001"},
    {"tie below in binary", 2.675, [](ZelFormat& f) { f.decDigits = 2; }, "2.68"},
    {"no decimals", 3.6, [](ZelFormat& f) { f.decDigits = 0; }, "4."},
    {"zero text", 0.0002, [](ZelFormat& f) { f.zero = const_cast<char*>("ZERO"); }, "ZERO"},
    {"blank zero text is none", 0, [](ZelFormat& f) { f.zero = const_cast<char*>("  "); }, "0."},
    {"inch to mm", 1, [](ZelFormat& f) { f.unitIn = const_cast<char*>("INCH"); }, "25.4"},
    {"mm to inch", 25.4, [](ZelFormat& f) { f.unitOut = const_cast<char*>("INCH"); }, "1."},
    {"degrees unchanged", 90, [](ZelFormat& f) { f.unitIn = f.unitOut = const_cast<char*>("DEG"); }, "90."},
    {"formula", 1.25, [](ZelFormat& f) { f.formula = const_cast<char*>("?*2"); }, "2.5"},
    {"formula failing", 1.25, [](ZelFormat& f) { f.formula = const_cast<char*>("?*"); }, "1.25", 56},
    {"clamped to the maximum", 12, [](ZelFormat& f) { f.maximum = 10; f.limitMax = 'Y'; }, "10.", 58},
    {"clamped to the minimum", -12, [](ZelFormat& f) { f.minimum = -10; f.limitMin = 'Y'; }, "-10.", 58},
    {"out of range not clamped", 12, [](ZelFormat& f) { f.maximum = 10; }, "12.", 58},
    {"too many integer digits", 123.4, [](ZelFormat& f) { f.intDigits = 2; }, "123.4", 59},
    {"decimal character", 1.5, [](ZelFormat& f) { f.decChar = ','; }, "1,5"},
    {"combined", 0.5, [](ZelFormat& f) { f.unitIn = const_cast<char*>("INCH"); f.lead = 'Y'; f.trail = 'Y';
                                           // Fixes the order of the steps: the formula works on
                                           // the input unit and the conversion follows, (0.5 + 1)
                                           // * 25.4 = 38.1. Converting first would give 12.7 + 1 =
                                           // 13.7. Padding to four integer digits, three kept
                                           // decimals, the sign and the comma then make +0038,100.
                                           f.sign = 'Y'; f.decChar = ','; f.formula = const_cast<char*>("?+1"); },
     "+0038,100"},
};

// Drives the public entry point for one number at a time; ctx, errors() and Reg() come from the
// base fixture.
class ValtOutTest : public OutputFixture {
protected:
    // Takes the format by value, so a test can go on changing its own copy between calls. A null
    // result becomes the text "<null>", which shows up in a failed comparison instead of crashing
    // the string constructor.
    std::string Format(double value, ZelFormat f, ZelTableLink* link = nullptr, ZelRegister* reg = nullptr,
                       int flags = 0) {
        // The entry point takes an array of format pointers; a single number needs just the one
        // element.
        ZelFormat* formats[1] = {&f};
        ZelValue* v = ZelAPI_POST_EnvBuildReal(value);
        char* text = ZelAPI_POST_ValtOut(ctx, v, formats, link, flags, reg);
        ZelAPI_POST_EnvDisposItm(v);
        // The text is copied into a std::string before it is released, since the pointer may not
        // be read after the free. The value was disposed even earlier, so the text has to stand on
        // its own.
        std::string s = text ? text : "<null>";
        ZelAPI_POST_Free(reinterpret_cast<void**>(&text));
        return s;
    }
};

TEST_F(ValtOutTest, FormatFieldsAloneAndCombined) {
    for (const FormatCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, so that the count checked below belongs to this row alone.
        errors().clear();
        ZelFormat f = BaseFormat();
        c.tweak(f);
        EXPECT_EQ(Format(c.value, f), c.expected);
        // The count is asserted, not just expected, because errors()[0] is read next and an empty
        // list would make that access invalid.
        if (c.warning)
            ASSERT_EQ(errors().size(), 1u) << c.name;
        else
            EXPECT_TRUE(errors().empty());
        if (c.warning) {
            std::string text = zel::MessageText(ctx, c.warning);
            // The message text is a pattern, so just the part before its first '%' can be compared
            // with the raised message. In a text without '%', find gives npos and substr takes the
            // whole of both strings.
            EXPECT_EQ(errors()[0].substr(0, text.find('%')), text.substr(0, text.find('%')));
        }
    }
}

// The digits agree with the C library's fixed notation wherever the value is no tie (ties round
// half away from zero here, to the nearest even binary value there).
TEST_F(ValtOutTest, DigitsMatchFixedNotation) {
    // Fractions, values that carry into a new digit such as 99.99951, and magnitudes up to 2.5e20,
    // where a double has no fraction left.
    const double values[] = {0.3, 1.0, 7.123457, 12.0391, 99.99951, 123.456789, 1999.5004, 65535.25,
                             123456.789012, 0.000123, 987654321.123, 4.0e12, 1.0e17, 2.5e20};
    for (double magnitude : values)
        for (double v : {magnitude, -magnitude})
            for (int d = 0; d <= 9; ++d) {
                double scaled = std::fabs(v) * std::pow(10.0, d);
                // Leaves out values whose digit to be dropped is a five or nearly so: at d = 3 a
                // value of 2.0005 scales to 2000.5, and the two roundings may differ. From 1e15 up
                // a double has at most three bits of fraction, so the closeness test is not
                // applied there.
                if (scaled < 1e15 && std::fabs(scaled - std::floor(scaled) - 0.5) < 2e-3) continue;
                char buf[512];
                std::snprintf(buf, sizeof buf, "%.*f", d, v);
                std::string fixed = buf;
                // The C library keeps the minus of a negative value that rounds to zero, as
                // "-0.000" for -0.000123 at three decimals, while the formatter drops it, so the
                // texts cannot be compared.
                if (fixed.find_first_not_of("-0.") == std::string::npos) continue;  // rounds to zero
                SCOPED_TRACE(fixed);
                ZelFormat f = BaseFormat();
                f.decDigits = d;
                f.trail = 'Y';
                f.intDigits = 0;
                // The limits cannot alter the text here in any case, since limitMin and limitMax
                // stay 'N' and a value is then not clamped.
                f.minimum = f.maximum = 0;
                // Without decimals the C library writes "4" where this format writes "4.", because
                // intDec 'F' follows the format and the point is written.
                EXPECT_EQ(Format(v, f), d ? fixed : fixed + ".");
                f.decPoint = 'N';
                std::string implied = fixed;
                implied.erase(std::remove(implied.begin(), implied.end(), '.'), implied.end());
                // With an implied point the digits have no leading zeros, so they are stripped
                // behind the minus: "-0.300" becomes "-0300" and then "-300". The loop stops at
                // the last digit, so the text never runs empty.
                size_t lead = implied[0] == '-' ? 1 : 0;
                while (lead + 1 < implied.size() && implied[lead] == '0') implied.erase(lead, 1);
                EXPECT_EQ(Format(v, f), implied);
            }
}

// Leading zeros to a width and a sign in front give what the C library's padded, signed fixed
// notation gives, carries into a new digit included.
TEST_F(ValtOutTest, PaddedSignedDigitsMatchFixedNotation) {
    const double values[] = {0.3, 1.0, 9.9996, 99.99951, 0.99995001, 123.456789, 4095.9999, 65535.25, 7.0e9};
    for (double magnitude : values)
        for (double v : {magnitude, -magnitude})
            for (int width = 1; width <= 6; ++width)
                for (int d = 0; d <= 6; ++d) {
                    double scaled = std::fabs(v) * std::pow(10.0, d);
                    if (std::fabs(scaled - std::floor(scaled) - 0.5) < 2e-3) continue;
                    char buf[512];
                    // The printf width counts the whole text: one for the sign, the integer
                    // digits, and with decimals also the point and the decimals. Width 4 with
                    // three decimals gives 4 + 5 = 9, as in "+0012.500"; without decimals it is
                    // width + 1.
                    std::snprintf(buf, sizeof buf, "%+0*.*f", width + (d ? d + 2 : 1), d, v);
                    std::string fixed = buf;
                    if (fixed.find_first_not_of("+-0.") == std::string::npos) continue;  // rounds to zero: no sign
                    SCOPED_TRACE(fixed);
                    ZelFormat f = BaseFormat();
                    f.decDigits = d;
                    f.trail = 'Y';
                    f.sign = 'Y';
                    f.lead = 'Y';
                    f.intDigits = width;
                    f.minimum = f.maximum = 0;
                    // Values with more integer digits than width, such as 123.456789 at width 1,
                    // can raise warnings. This test looks at the text alone and drops them.
                    errors().clear();
                    EXPECT_EQ(Format(v, f), d ? fixed : fixed + ".");
                    // A digit in lead names the padding width directly and must give the same text
                    // as 'Y' with intDigits set to it. One character holds a single digit, so
                    // width must stay below 10.
                    f.lead = static_cast<char>('0' + width);
                    EXPECT_EQ(Format(v, f), d ? fixed : fixed + ".");
                }
}

// The quick digits give what the long way gives, text, zero and warning alike, over values with ties,
// carries and many magnitudes, every decimal count and the layout fields in combination; the common
// formats' own way gives what the general steps give.
TEST_F(ValtOutTest, QuickDigitsAgreeWithTheLongWay) {
    std::vector<double> values = {0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.05, 0.005, 0.0005, 9.9995, 99.995, 999.9996,
                                  0.9999999, 9999.5, 99999.49999, 1e-16, 4.35, 2.675, 1.0005, 1.00049999,
                                  123456.5, 4503599627370495.5, 8.9e14, 8.99999999e15, 9e15, 1.2e16, 1e300};
    // A fixed seed makes every run test the same values. The multiplication is meant to overflow:
    // unsigned arithmetic wraps modulo 2^64.
    unsigned long long seed = 777;
    for (int k = 0; k < 160; ++k) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The upper 53 bits divided by 2^53 give a fraction from 0 up to but not including 1,
        // without rounding. The power below spreads it over exponents -6 to 15.
        double mantissa = static_cast<double>(seed >> 11) / 9007199254740992.0;
        double v = mantissa * std::pow(10.0, static_cast<int>(seed % 22) - 6);
        // Even k keep the raw value. Odd k are rounded to three decimals, and every second one of
        // those gets 0.0005 added, which puts it at a tie for d = 3.
        if (k % 2) v = std::round(v * 1000) / 1000 + (k % 4 == 1 ? 0.0005 : 0);  // near ties of 3 decimals
        values.push_back(seed & 4 ? -v : v);
    }
    const char leads[] = {'N', 'Y', '3'}, trails[] = {'N', 'Y', '2'}, intDecs[] = {'F', 'Y', 'N'};
    for (double v : values)
        for (int d = 0; d <= 16; ++d)
            for (char lead : leads)
                for (char trail : trails)
                    for (char intDec : intDecs)
                        for (int layout = 0; layout < 8; ++layout) {
                            ZelFormat f = BaseFormat();
                            f.minimum = f.maximum = 0;
                            if (layout & 4) {  // limits, one of them kept to, and few integer digits: warnings
                                f.minimum = -50;
                                f.maximum = 5000;
                                f.limitMax = 'Y';
                                f.intDigits = 3;
                            }
                            f.decDigits = d;
                            f.lead = lead;
                            f.trail = trail;
                            f.intDec = intDec;
                            // The layout number is read as bits: 1 for the implied point, 2 for
                            // the sign, 4 for limits and few integer digits. The zero text and the
                            // comma hang on combinations of the lower two bits, so they are
                            // covered without more loops.
                            f.decPoint = layout & 1 ? 'N' : 'Y';
                            f.sign = layout & 2 ? 'Y' : 'N';
                            if ((layout & 3) == 3) f.zero = const_cast<char*>("Z");
                            if ((layout & 3) == 2) f.decChar = ',';
                            std::string quick, general, slow;
                            int flags = zel::post::kQuiet | zel::post::kNoLastValue;
                            // The same value and format go through three times, and the flags
                            // alone choose the way: a takes whatever the formatter picks, g the
                            // general steps, b the long digits. The long result is the yardstick
                            // for the other two.
                            auto a = zel::post::FormatNumber(ctx, v, &f, nullptr, nullptr, flags, nullptr, quick);
                            auto g = zel::post::FormatNumber(ctx, v, &f, nullptr, nullptr,
                                                             flags | zel::post::kGeneralWay, nullptr, general);
                            auto b = zel::post::FormatNumber(ctx, v, &f, nullptr, nullptr,
                                                             flags | zel::post::kLongDigits, nullptr, slow);
                            // A plain comparison instead of EXPECT macros, since the loops make
                            // well over half a million combinations. The first mismatch is
                            // reported with all its settings and ends the test.
                            if (quick != slow || general != slow || a.zero != b.zero || g.zero != b.zero ||
                                a.warned != b.warned || g.warned != b.warned || a.absolute != g.absolute) {
                                char where[128];
                                // Seventeen significant digits identify a double exactly, so the
                                // failing value can be typed back in.
                                std::snprintf(where, sizeof where, "%.17g d=%d lead=%c trail=%c intDec=%c layout=%d",
                                              v, d, lead, trail, intDec, layout);
                                ADD_FAILURE() << where << ": " << quick << " / " << general << " / " << slow;
                                return;
                            }
                        }
    // Leading zeros beyond what the quick text holds take the long way.
    ZelFormat wide = BaseFormat();
    wide.lead = 'Y';
    wide.intDigits = 200;
    // 200 integer digits are asked for and 12 has two, hence 198 zeros in front.
    EXPECT_EQ(Format(12.5, wide), std::string(198, '0') + "12.5");
}

// A word's text, which the common formats make their own way, is what the general steps give:
// text, zero, warned, value and the warnings raised, quiet or not, named by the register, a name or
// the value; over the table's formats, at values past their limits and digits, the quick way's
// magnitude and no finite number, into a word that held a long text.
TEST_F(ValtOutTest, WordTextsAgreeWithTheGeneralWay) {
    ZelRegister* x = Reg("X");
    // Both zeros, a value that rounds to zero, values beyond some rows' limits and digits, numbers
    // on each side of 9e15, and the non-finite ones.
    const double extra[] = {0, -0.0, -0.0004, 12, -12, 123.4, 99999.5, 8.99e15, 9e15, 1e16, std::nan(""), HUGE_VAL, -HUGE_VAL};
    for (const FormatCase& c : kCases)
        for (int e = -1; e < static_cast<int>(std::size(extra)); ++e)
            for (int quiet = 0; quiet < 2; ++quiet)
                for (int who = 0; who < 3; ++who) {
                    // Index -1 stands for the row's own value; the others run through extra.
                    double v = e < 0 ? c.value : extra[e];
                    ZelFormat f = BaseFormat();
                    c.tweak(f);
                    int flags = zel::post::kNoLastValue | (quiet ? zel::post::kQuiet : 0);
                    // who 0 passes the register, 1 a name, and 2 neither, so that a warning has to
                    // name the value itself.
                    ZelRegister* reg = who == 0 ? x : nullptr;
                    const char* name = who == 1 ? "N" : nullptr;
                    errors().clear();
                    zel::post::ValueText word;
                    // The old content is longer than the usual results, so leftover characters or
                    // a missing end mark would be noticed.
                    word = std::string(40, 'w');
                    auto a = zel::post::FormatNumber(ctx, v, &f, nullptr, reg, flags, name, word);
                    // Copied, because the list is cleared for the second call and both sets of
                    // warnings are compared afterwards.
                    std::vector<std::string> wordErrors = errors();
                    errors().clear();
                    std::string general;
                    auto b = zel::post::FormatNumber(ctx, v, &f, nullptr, reg, flags | zel::post::kGeneralWay, name,
                                                     general);
                    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(v) + (quiet ? " quiet" : "") +
                                 " named " + std::to_string(who));
                    EXPECT_EQ(word.view(), general);
                    EXPECT_EQ(word.c_str()[word.size()], 0);
                    EXPECT_EQ(a.zero, b.zero);
                    EXPECT_EQ(a.warned, b.warned);
                    // NaN is unequal to itself, so two NaN results need their own test.
                    EXPECT_TRUE(a.absolute == b.absolute || (std::isnan(a.absolute) && std::isnan(b.absolute)));
                    EXPECT_EQ(wordErrors, errors());
                    // The entry for a caller that has checked the format gives the same where it may be taken.
                    bool sameUnits = !f.unitIn || !f.unitOut || std::toupper(f.unitIn[0]) == std::toupper(f.unitOut[0]);
                    // FormatCheckedWord takes neither flags nor a name, so it is compared only
                    // with the quiet call that named the register, and only for formats without
                    // formula, increment or unit conversion.
                    if (quiet && who == 0 && !f.formula && f.incr != 'Y' && sameUnits) {
                        zel::post::ValueText checked;
                        checked = std::string(40, 'w');
                        EXPECT_EQ(zel::post::FormatCheckedWord(ctx, v, &f, reg, checked), b.warned);
                        EXPECT_EQ(checked.view(), general);
                        EXPECT_EQ(checked.c_str()[checked.size()], 0);
                        // This entry hands back no absolute value, so the caller has to use v
                        // itself. That holds for clamped rows too: 12 against a maximum of 10
                        // still has to report 12.
                        EXPECT_TRUE(v == b.absolute || (std::isnan(v) && std::isnan(b.absolute)));
                    }
                    // Stops at the first failing combination, as one fault would otherwise be
                    // repeated through all the loops.
                    if (HasFailure()) return;
                }
}

// A word's text at every length the quick magnitude gives, every decimal count and layout: what the
// general steps give, its end 0, whatever the word held before.
TEST_F(ValtOutTest, WordTextsOfEveryLength) {
    std::vector<unsigned long long> rounded;
    unsigned long long nines = 0, one = 1;
    for (int k = 1; k <= 16; ++k, one *= 10) {
        nines = nines * 10 + 9;
        // Per digit count k: all nines, the smallest number and its successor, the tail of a mixed
        // digit string, and one more pattern. For k = 2 that is 99, 10, 11, 56 and 120. Numbers
        // from 9e15 up are left out, so each one is exact as a double.
        for (unsigned long long r : {nines, one, one + 1, 1234567890123456ull % (one * 10), one * 7 + 50})
            if (r < 9000000000000000ull) rounded.push_back(r);
    }
    const char* before[] = {"", "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwww", "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"};
    for (unsigned long long r : rounded)
        for (int d = 0; d <= 15; ++d)
            for (int layout = 0; layout < 12; ++layout) {
                // Dividing by 10^d puts the chosen digits where d decimals will show them: 1234 at
                // d = 2 becomes 12.34. Bit 1 of layout makes it negative.
                double v = static_cast<double>(r) / std::pow(10.0, d) * (layout & 1 ? -1 : 1);
                ZelFormat f = BaseFormat();
                f.minimum = f.maximum = 0;
                f.intDigits = 0;
                f.decDigits = d;
                f.decPoint = layout & 2 ? 'N' : 'Y';
                // Bits 1 and 2 of layout are used up by sign and point, so the shift leaves 0 to 2
                // as the index; layout must stay below 12.
                f.intDec = "FNY"[layout >> 2];
                int flags = zel::post::kNoLastValue | zel::post::kQuiet;
                zel::post::ValueText word;
                // Adding d changes the old content from one decimal count to the next, so empty,
                // medium and long words all get overwritten.
                word = before[(r + static_cast<unsigned>(d)) % 3];
                zel::post::FormatNumber(ctx, v, &f, nullptr, nullptr, flags, nullptr, word);
                std::string general;
                zel::post::FormatNumber(ctx, v, &f, nullptr, nullptr, flags | zel::post::kGeneralWay, nullptr, general);
                ASSERT_EQ(word.view(), general) << r << " d=" << d << " layout=" << layout;
                ASSERT_EQ(word.c_str()[word.size()], 0);
            }
}

// Every fraction at one to three decimals after a short and a long integer part, and every integer
// part up to 1000 and some up to 10^6 at no to three decimals, with either sign, each point setting
// and decimal character: word and plain texts are what the general steps give.
TEST_F(ValtOutTest, TextsOfShortNumbers) {
    // Stands for whole + frac / 10^d, kept as integers so that the value is built in one place
    // below.
    struct Row {
        int d;
        unsigned long long whole, frac;
    };
    std::vector<Row> rows;
    for (unsigned long long ten = 10, d = 1; d <= 3; ++d, ten *= 10) {
        for (unsigned long long whole : {0ull, 7ull, 12345678901ull})
            for (unsigned long long frac = 0; frac < ten; ++frac) rows.push_back({static_cast<int>(d), whole, frac});
    }
    std::vector<unsigned long long> wholes;
    for (unsigned long long whole = 0; whole <= 1000; ++whole) wholes.push_back(whole);
    // Grows about threefold each step, 1001, 3010, 9037 and so on, to sample the larger numbers;
    // the list after it adds the places where the digit count changes.
    for (unsigned long long whole = 1001; whole <= 1000000; whole = whole * 3 + 7) wholes.push_back(whole);
    for (unsigned long long whole : {9999ull, 10000ull, 99999ull, 100000ull, 100045ull, 999999ull, 1000000ull})
        wholes.push_back(whole);
    for (unsigned long long ten = 1, d = 0; d <= 3; ++d, ten *= 10)
        for (unsigned long long whole : wholes)
            for (unsigned long long frac : {0ull, ten - 1}) rows.push_back({static_cast<int>(d), whole, frac});
    for (const Row& row : rows)
        for (int layout = 0; layout < 24; ++layout) {
            double scale = std::pow(10.0, row.d);
            // The number is built as one integer and divided once: 7 and 5 at two decimals give
            // 705 / 100. Adding 7 and 0.05 would round twice and could miss the nearest double.
            double v = static_cast<double>(row.whole * static_cast<unsigned long long>(scale) + row.frac) / scale;
            ZelFormat f = BaseFormat();
            f.minimum = f.maximum = 0;
            f.intDigits = 0;
            f.decDigits = row.d;
            // layout is taken apart as 3 * 2 * 2 * 2 = 24 settings: intDec, decimal character,
            // point, and the sign for the upper twelve. Negating the zero row also yields -0.0.
            f.intDec = "FNY"[layout % 3];
            f.decChar = layout / 3 % 2 ? ',' : '\0';
            f.decPoint = layout / 6 % 2 ? 'N' : 'Y';
            if (layout >= 12) v = -v;
            int flags = zel::post::kNoLastValue | zel::post::kQuiet;
            zel::post::ValueText word;
            word = "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwww";
            zel::post::FormatNumber(ctx, v, &f, nullptr, nullptr, flags, nullptr, word);
            std::string plain, general;
            // The output into a std::string is checked separately from the one into a ValueText,
            // both against the general steps.
            zel::post::FormatNumber(ctx, v, &f, nullptr, nullptr, flags, nullptr, plain);
            zel::post::FormatNumber(ctx, v, &f, nullptr, nullptr, flags | zel::post::kGeneralWay, nullptr, general);
            ASSERT_EQ(word.view(), general) << row.whole << " " << row.frac << " d=" << row.d << " layout=" << layout;
            ASSERT_EQ(word.c_str()[word.size()], 0);
            ASSERT_EQ(plain, general) << row.whole << " " << row.frac << " d=" << row.d << " layout=" << layout;
        }
}

// A format changed between two outputs of the same value writes the new text.
TEST_F(ValtOutTest, FormatChangedBetweenOutputs) {
    ZelFormat f = BaseFormat();
    EXPECT_EQ(Format(2.5, f), "2.5");
    f.trail = 'Y';
    EXPECT_EQ(Format(2.5, f), "2.500");
    f.decDigits = 1;
    f.lead = 'Y';
    EXPECT_EQ(Format(2.5, f), "0002.5");
    f.decPoint = 'N';
    // Four padded integer digits and one decimal without the point: "0002" and "5".
    EXPECT_EQ(Format(2.5, f), "00025");
}

TEST_F(ValtOutTest, TableLinkLooksTheValueUp) {
    ASSERT_EQ(ZelAPI_POST_AddTabl(ctx, "TOOLS"), 1);
    ZelCtlTable* t = zel::project::FindTable(ctx, "TOOLS");
    const double row[2] = {10.5, 75};
    zel::project::AddTableEntry(t, 3, row, 2);
    // The link's index counts from 0, so 1 selects 75 from the row stored under key 3.
    ZelTableLink link{t, 1};
    EXPECT_EQ(Format(3, BaseFormat(), &link), "75.");
    EXPECT_TRUE(errors().empty());
    // A key missing from the table is written as it stands, with one warning; the list was empty
    // before, so the count of 1 belongs to this call.
    EXPECT_EQ(Format(7, BaseFormat(), &link), "7.");
    EXPECT_EQ(errors().size(), 1u);  // 57: no entry
}

TEST_F(ValtOutTest, IncrementalOutputKeepsTheLastValue) {
    ZelRegister* x = Reg("X");
    x->lastValue = 10;
    ZelFormat f = BaseFormat();
    // The text is the difference from the register's lastValue: 12.5 - 10 = 2.5. A normal call
    // then stores 12.5, so the next one writes 11 - 12.5 = -1.5.
    f.incr = 'Y';
    EXPECT_EQ(Format(12.5, f, nullptr, x, 1), "2.5");  // preview: last value kept
    EXPECT_EQ(x->lastValue, 10);
    EXPECT_EQ(Format(12.5, f, nullptr, x), "2.5");
    EXPECT_EQ(x->lastValue, 12.5);
    EXPECT_EQ(Format(11, f, nullptr, x), "-1.5");
}

// A text value passes through unchanged by the number format. A value of kind ZV_NONE and a null
// context both give null, so callers have to test the result before using it.
TEST_F(ValtOutTest, TextsAndOtherKinds) {
    ZelFormat f = BaseFormat();
    ZelFormat* formats[1] = {&f};
    ZelValue* t = ZelAPI_POST_EnvBuildStr("ABC");
    char* s = ZelAPI_POST_ValtOut(ctx, t, formats, nullptr, 0, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "ABC");
    ZelAPI_POST_Free(reinterpret_cast<void**>(&s));
    ZelAPI_POST_EnvDisposItm(t);
    ZelValue none{};
    none.kind = ZV_NONE;
    EXPECT_EQ(ZelAPI_POST_ValtOut(ctx, &none, formats, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(ZelAPI_POST_ValtOut(nullptr, &none, formats, nullptr, 0, nullptr), nullptr);
}

// Numbers without a format read as the C library's "%.15g" writes them: both notations, the change
// between them, roundings at the 15th digit, signs, the extremes.
TEST(ValueTexts, NumberTextIsTheShortestFifteenDigitForm) {
    // Includes both places where "%.15g" changes notation: 0.0001 and 999999999999999 are written
    // out, while 1e-5 and 1e15 get an exponent.
    std::vector<double> values = {0.0, -0.0, 1, -1, 0.1, 1.0 / 3, 2.5, 1e-4, 9.99999999999999e-5, 1e-5, 123456.75,
                                  1e14, 999999999999999.0, 1e15, 9999999999999995.0, 1e16, 123456789012345678.0,
                                  0.1234567890123455, 0.30000000000000004, 1e21, 5e-324, DBL_MIN, DBL_MAX,
                                  std::nan(""), -std::nan(""), HUGE_VAL, -HUGE_VAL};
    unsigned long long seed = 12345;
    for (int k = 0; k < 3000; ++k) {  // values over many magnitudes, both signs
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        double mantissa = static_cast<double>(seed >> 11) / 9007199254740992.0;
        // The lowest bit picks the sign, and the remainder by 41 gives exponents from -20 to 20,
        // on both sides of the changes in notation.
        values.push_back((seed & 1 ? -1 : 1) * mantissa * std::pow(10.0, static_cast<int>(seed % 41) - 20));
    }
    for (double v : values) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", v);
        EXPECT_EQ(zel::post::NumberText(v), buf);
    }
}

TEST(ValueTexts, FillValStrAndGetAssName) {
    // A third argument of 1 puts a blank before the prefix; null prefix and suffix add nothing.
    EXPECT_STREQ(ZelAPI_POST_FillValStr("[", "]", 1, "12."), " [12.]");
    EXPECT_STREQ(ZelAPI_POST_FillValStr(nullptr, nullptr, 0, "12."), "12.");
    const struct {
        const char* in;
        const char* out;
    } names[] = {{"X", "X"}, {"@SEQ", ""}, {"X#2", "X"}, {"#", ""}, {"", ""}};
    // The name ends at '#', so "X#2" gives "X", and one starting with '@' gives an empty text, not
    // null. Each input is copied into a 16-byte buffer, so new entries may have at most 15
    // characters.
    for (const auto& n : names) {
        char buf[16];
        std::strcpy(buf, n.in);
        EXPECT_STREQ(ZelAPI_POST_GetAssName(buf), n.out) << n.in;
    }
    EXPECT_EQ(ZelAPI_POST_GetAssName(nullptr), nullptr);
}

}  // namespace
