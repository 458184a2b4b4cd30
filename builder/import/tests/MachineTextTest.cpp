// The line reader, the quote-aware tokenizer and the number reader of machine files.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "ImportTestFiles.h"
#include "MachineText.h"

using namespace machimport;

namespace {

// Puts the text through a temporary file, because MachineLineReader reads from a FILE*, and
// collects tokens until NextToken yields nothing. The rewind is needed: after fputs the position
// stands at the end. Just the first line that is not blank is split.
std::vector<std::string> Tokens(const std::string& line, const char* delimiters) {
    std::FILE* f = std::tmpfile();
    std::fputs(line.c_str(), f);
    std::rewind(f);
    MachineLineReader reader(f);
    std::vector<std::string> out;
    if (reader.ReadLine())
        while (auto t = reader.NextToken(delimiters))
            out.push_back(*t);
    std::fclose(f);
    return out;
}

} // namespace

// A quote groups words only when it stands right where the next token starts. With one blank after
// COMPONENT that holds, and "Base Plate" comes out whole without its marks; with two blanks the
// quote is ordinary text and the name splits in two. Empty delimiters take the rest of the line
// without its outer blanks. A tab is dropped, so "a\tb" gives "ab", and an unclosed quote keeps
// its mark and runs to the end.
TEST(MachineText, TokenizerHonoursQuotesOnlyAtTheCursor) {
    struct Case {
        const char* line;
        const char* delimiters;
        std::vector<std::string> tokens;
    } cases[] = {
        {"COMPONENT \"Base Plate\" {", " ", {"COMPONENT", "Base Plate", "{"}},
        {"COMPONENT  \"Base Plate\" {", " ", {"COMPONENT", "\"Base", "Plate\"", "{"}},
        {"  COMPTYPE \"Translation\"  ", "", {"COMPTYPE \"Translation\""}},
        {"\"quoted rest\"", "", {"quoted rest"}},
        {"a\tb c", " ", {"ab", "c"}},
        {"\"unclosed run", " ", {"\"unclosed run"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.line, c.delimiters), c.tokens) << c.line;
}

// The result counts the slots present in the text, readable or not: "(1,x,3)" gives 3 although the
// middle slot is not stored, and "(4)" gives 1.
TEST(MachineText, ParseNumbersCountsSlotsAndKeepsUnreadOnes) {
    struct Case {
        const char* text;
        int n, used;
        std::vector<double> values;
    } cases[] = {
        {"(0,0,100)", 3, 3, {0, 0, 100}}, {"(1,x,3)", 3, 3, {1, 7, 3}}, {"1.5 2 3", 3, 3, {1.5, 2, 3}},
        {"1.5, 2, 3", 3, 3, {1.5, 2, 3}}, {"(4)", 3, 1, {4, 7, 7}},     {"(1,nan,inf)", 3, 3, {1, 7, 7}},
        {"(1,2,3,4)", 2, 2, {1, 2, 7}},
    };
    for (const Case& c : cases) {
        // 7 marks a slot that was not written. It shows that nan and inf are not stored, and that
        // "(1,2,3,4)" with n = 2 leaves v[2] alone.
        double v[3] = {7, 7, 7};
        EXPECT_EQ(ParseNumbers(c.text, v, c.n), c.used) << c.text;
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(v[i], c.values[i]) << c.text << " slot " << i;
    }
    EXPECT_EQ(ParseNumbers(nullptr, nullptr, 3), 0);
}

TEST(MachineText, LinesAreReadWholeAndBlankLinesSkipped) {
    std::FILE* f = std::tmpfile();
    // The line is 610 characters long and must come back in one piece.
    const std::string longLine = "MIN_LIMIT " + std::string(600, '9');
    std::fputs((" \t \r\n\nCOMPONENT \"a\" {\r\n" + longLine + "\n}").c_str(), f);
    std::rewind(f);
    MachineLineReader reader(f);
    int brace = 0;
    ASSERT_NE(reader.ReadLine(&brace), nullptr);
    EXPECT_EQ(*reader.Current(), "COMPONENT \"a\" {");
    EXPECT_EQ(brace, 1);
    EXPECT_EQ(reader.LineNumber(), 3);
    ASSERT_NE(reader.ReadLine(&brace), nullptr);
    EXPECT_EQ(*reader.Current(), longLine);
    // The brace value belongs to the line just read and is not a running sum: 1 for the opening
    // line, 0 here, -1 for the closing one.
    EXPECT_EQ(brace, 0);
    ASSERT_NE(reader.ReadLine(&brace), nullptr);
    EXPECT_EQ(brace, -1);
    EXPECT_EQ(reader.ReadLine(), nullptr);
    EXPECT_EQ(reader.Current(), nullptr);
    std::fclose(f);
}

TEST(MachineText, SmallTextHelpers) {
    // A line that begins with "$$" keeps its text and gets a slash after the mark; further on,
    // "$$" cuts the line from there. A single "$" stays, but blanks after a final one go.
    struct Dollar {
        const char* in;
        const char* out;
    } dollars[] = {{"$$ note", "$$/ note"},
                   {"GOTO/1 $$ c", "GOTO/1 "},
                   {"FEDRAT/10 $   ", "FEDRAT/10 $"},
                   {"A $ B", "A $ B"},
                   {"plain", "plain"}};
    for (const Dollar& d : dollars) {
        std::string s = d.in;
        CutDollarMarks(s);
        EXPECT_EQ(s, d.out) << d.in;
    }
    std::string s = "  a \"b c\"\t d";
    StripControlCharsAndBlanks(s);
    EXPECT_EQ(s, "a\"b c\"d");
    s = "   ";
    TrimLeadingBlanks(s);
    EXPECT_EQ(s, "");
    EXPECT_DOUBLE_EQ(ParseDecimalText(" 1 2.5"), 12.5);
    EXPECT_DOUBLE_EQ(ParseDecimalText("3-"), -3);
    EXPECT_EQ(ParseDecimalText(nullptr), -999999.9999);
    // 0 means the whole text is a number, a positive value is the length of the number at its
    // start ("+1.5" in "+1.5.2" is 4), and -1 means there is none. Test for 0 before using the
    // result as a length.
    struct Prefix {
        const char* text;
        int length;
    } prefixes[] = {{"-12.5", 0}, {"12mm", 2}, {"+1.5.2", 4}, {"x1", -1}, {"-", -1}};
    for (const Prefix& p : prefixes)
        EXPECT_EQ(NumericPrefixLength(p.text), p.length) << p.text;
    EXPECT_EQ(NumericPrefixLength(nullptr), -1);
    EXPECT_EQ(CompareTextNoCase("Radius", "RADIUS"), 0);
    EXPECT_EQ(CompareTextNoCase("a", "b"), 'a' - 'b');
    EXPECT_EQ(CompareTextNoCase(nullptr, "b"), 1);
    EXPECT_EQ(CompareTextNoCaseN("abc", "ABD", 2), 0);
    EXPECT_EQ(CompareTextNoCaseN("ab", "abc", 3), -1);
    double v[3] = {0, 0, 0};
    // The text holds four numbers but v has room for three, so the count stops at 3.
    EXPECT_EQ(ParseNumberList("1.5\t2e2  3E1 4", v, 3), 3);
    EXPECT_EQ(v[1], 200);
    EXPECT_EQ(v[2], 30);
    double a[3] = {1, 2, 3}, out[3];
    const double b[3] = {1, 1, 1};
    AddVector3(out, a, b);
    EXPECT_EQ(out[2], 4);
    SubtractVector3(out, a, b);
    EXPECT_EQ(a[2], 3);
}
