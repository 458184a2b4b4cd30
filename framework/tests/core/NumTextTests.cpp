#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <string>

#include "fw/NumText.h"

namespace {

// Sets a German locale process-wide for the lifetime of the fixture; skips when it is not installed.
class GermanLocale : public ::testing::Test {
protected:
    void SetUp() override {
        m_old = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 0.5);
        ASSERT_STREQ(probe, "0,5");
    }
    void TearDown() override { std::setlocale(LC_ALL, m_old.c_str()); }

private:
    std::string m_old;
};

TEST_F(GermanLocale, DefinitionLineRoundTrip) {
    const double values[] = {0.0, -1.5, 1.0 / 3.0, 123456.789, 1e-7, -2.5e12, 0.1};
    for (double v : values) {
        const CString text = fw::FormatC("\tDepth         < %lf >\r\n", v);
        EXPECT_EQ(text.Find(','), -1) << text.GetString();
        double back = -99.0;
        ASSERT_EQ(fw::ScanC(text, " Depth < %lf >", &back), 1) << text.GetString();
        EXPECT_NEAR(back, v, 1e-6 + std::fabs(v) * 1e-12);

        const CString exact = fw::DoubleToText(v);
        double parsed = 0.0;
        ASSERT_TRUE(fw::ParseDouble(exact, parsed)) << exact.GetString();
        EXPECT_NEAR(parsed, v, std::fabs(v) * 1e-14) << exact.GetString();
        EXPECT_EQ(fw::AtoF(exact), parsed);
    }
    float f = 0.0f;
    ASSERT_EQ(fw::ScanC("// Version: 1.25", "// Version: %f", &f), 1);
    EXPECT_EQ(f, 1.25f);
    EXPECT_STREQ(fw::FloatToText(0.1f), "0.1");
    EXPECT_STREQ(fw::DoubleToText(0.1), "0.1");
    EXPECT_STREQ(fw::DoubleToText(1.0 / 3.0), "0.333333333333333");
    EXPECT_STREQ(fw::FloatToText(1.0f / 3.0f), "0.333333");
    EXPECT_EQ(fw::AtoF("2,5"), 2.0); // a comma is never a decimal point
}

struct ScanCase {
    const char* text;
    const char* format;
    int expected; // return value
    int i;        // first int field after the scan
    double d;     // double field after the scan
};

class ScanFields : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanFields, CountsMatchedFieldsAndKeepsTheRest) {
    const ScanCase& c = GetParam();
    int i = -7;
    double d = -7.0;
    EXPECT_EQ(fw::ScanC(c.text, c.format, &i, &d), c.expected)
        << '"' << c.text << "\" / \"" << c.format << '"';
    EXPECT_EQ(i, c.i) << c.text;
    EXPECT_EQ(d, c.d) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Templates, ScanFields,
    ::testing::Values(
        // A blank matches any run of white space, also none; a leading tab matches a missing indentation.
        ScanCase{"Unit < 2 > < 1.5 >", "Unit < %d > < %lf >", 2, 2, 1.5},
        ScanCase{"Unit<2><1.5>", "Unit < %d > < %lf >", 2, 2, 1.5},
        ScanCase{"Unit \t <  2\t>   <\r\n-1e3 >", "Unit < %d > < %lf >", 2, 2, -1000.0},
        ScanCase{"Unit < 2 >", "\tUnit < %d > < %lf >\r\n", 1, 2, -7.0},
        // Key words and "<" must match exactly; the scan stops at the first mismatch.
        ScanCase{"unit < 2 > < 1.5 >", "Unit < %d > < %lf >", 0, -7, -7.0},
        ScanCase{"Unit < 2 > [ 1.5 ]", "Unit < %d > < %lf >", 1, 2, -7.0},
        ScanCase{"Unit < x > < 1.5 >", "Unit < %d > < %lf >", 0, -7, -7.0},
        ScanCase{"Unit < 3 > < abc >", "Unit < %d > < %lf >", 1, 3, -7.0},
        // The text ending before the first conversion is -1 (EOF), as sscanf.
        ScanCase{"", "%d %lf", -1, -7, -7.0}, ScanCase{"   ", "%d %lf", -1, -7, -7.0},
        ScanCase{"Unit", "Unit < %d > < %lf >", -1, -7, -7.0}, ScanCase{"12", "%d %lf", 1, 12, -7.0},
        // Number prefixes: "1e3" for %d reads 1 and leaves "e3" unmatched for %lf.
        ScanCase{"1e3", "%d%lf", 1, 1, -7.0}, ScanCase{"-0x1A 2.", "%x %lf", 2, -26, 2.0},
        ScanCase{"017 .5", "%i %lf", 2, 15, 0.5}, ScanCase{"+5 -.25e-1", "%u %lf", 2, 5, -0.025},
        ScanCase{"99999999999 1", "%d %lf", 2, INT_MAX, 1.0}, ScanCase{"4 e5", "%d %lf", 1, 4, -7.0},
        ScanCase{"4 5e", "%d %lf", 2, 4, 5.0}, ScanCase{"7 8", "%*d %d %lf", 1, 8, -7.0},
        ScanCase{"50% 1", "%d%% %lf", 2, 50, 1.0}));

TEST(ScanC, WordsAreOneWordAndBounded) {
    char name[8] = "old";
    EXPECT_EQ(fw::ScanC("Name < Tool Holder >", "Name < %s >", name), 1);
    EXPECT_STREQ(name, "Tool"); // ends at the first blank; " >" then fails against "Holder"
    EXPECT_EQ(fw::ScanC("Name < VeryLongName >", "Name < %s >", name), 1);
    EXPECT_STREQ(name, "VeryLon"); // cut to the buffer, never past it

    CString word;
    std::string other;
    EXPECT_EQ(fw::ScanC("  alpha\tbeta", "%s %s", &word, &other), 2);
    EXPECT_STREQ(word, "alpha");
    EXPECT_EQ(other, "beta");

    char big[64];
    EXPECT_EQ(fw::ScanC("abcdef", "%3s%s", fw::ScanBuffer{big, 4}, &word), 2);
    EXPECT_STREQ(big, "abc");
    EXPECT_STREQ(word, "def");

    char c = '?';
    int n = 0;
    EXPECT_EQ(fw::ScanC(" x", "%c%n", &c, &n), 1);
    EXPECT_EQ(c, ' '); // %c does not skip white space
    EXPECT_EQ(n, 1);
}

TEST(ScanC, FieldTypeDecidesWhatIsStored) {
    double d[4] = {};
    EXPECT_EQ(fw::ScanC("0.5 1 2 3", "%f %f %f %f", &d[0], &d[1], &d[2], &d[3]), 4);
    EXPECT_EQ(d[0], 0.5);
    EXPECT_EQ(d[3], 3.0);
    float f = 0.0f;
    EXPECT_EQ(fw::ScanC("0.1", "%lf", &f), 1);
    EXPECT_EQ(f, 0.1f);
    long l = 0;
    unsigned u = 0;
    EXPECT_EQ(fw::ScanC("-3 4000000000", "%ld %u", &l, &u), 2);
    EXPECT_EQ(l, -3);
    EXPECT_EQ(u, 4000000000u);
    // A text field for a number conversion stops the scan.
    CString s;
    int i = 0;
    EXPECT_EQ(fw::ScanC("5 6", "%d %d", &s, &i), 0);
    // More conversions than fields stops at the first one without a field.
    EXPECT_EQ(fw::ScanC("5 6", "%d %d", &i), 1);
    EXPECT_EQ(fw::ScanC(nullptr, "%d", &i), -1);
}

TEST(NumText, AtofAtolSemantics) {
    struct Case {
        const char* text;
        double f;
        long l;
    } cases[] = {
        {"1e3", 1000.0, 1},
        {"  -2.5mm", -2.5, -2},
        {"abc", 0.0, 0},
        {"", 0.0, 0},
        {".5", 0.5, 0},
        {"+7", 7.0, 7},
        {"1e", 1.0, 1},
        {"1.5e+2x", 150.0, 1},
        {"- 3", 0.0, 0},
        {"\t42\n", 42.0, 42},
        {"99999999999", 99999999999.0, LONG_MAX},
        {"-99999999999", -99999999999.0, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fw::AtoF(c.text), c.f) << '"' << c.text << '"';
        EXPECT_EQ(fw::AtoL(c.text), c.l == LONG_MAX ? INT_MAX : c.l) << '"' << c.text << '"';
    }
    EXPECT_EQ(fw::AtoF(nullptr), 0.0);
    EXPECT_EQ(fw::AtoI(nullptr), 0);
}

TEST(NumText, WholeTextParsingAndTruncation) {
    double d = -1.0;
    int i = -1;
    EXPECT_TRUE(fw::ParseDouble("  12.5 ", d));
    EXPECT_EQ(d, 12.5);
    EXPECT_FALSE(fw::ParseDouble("12.5x", d));
    EXPECT_FALSE(fw::ParseDouble("", d));
    EXPECT_FALSE(fw::ParseDouble("1,5", d));
    EXPECT_EQ(d, 12.5);
    EXPECT_TRUE(fw::ParseInt(" -42", i));
    EXPECT_EQ(i, -42);
    EXPECT_FALSE(fw::ParseInt("4.2", i));
    EXPECT_EQ(i, -42);

    EXPECT_EQ(fw::TruncToInt(2.99), 2);
    EXPECT_EQ(fw::TruncToInt(-2.99), -2);
    EXPECT_EQ(fw::TruncToInt(1e300), INT_MAX);
    EXPECT_EQ(fw::TruncToInt(-1e300), INT_MIN);
    EXPECT_EQ(fw::TruncToInt(std::nan("")), 0);
}

} // namespace
