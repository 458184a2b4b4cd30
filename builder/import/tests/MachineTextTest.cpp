// The line reader, the quote-aware tokenizer and the number reader of machine files.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "ImportTestFiles.h"
#include "MachineText.h"

using namespace machimport;

namespace {

std::vector<std::string> Tokens(const std::string& line, const char* delimiters)
{
    std::FILE* f = std::tmpfile();
    std::fputs(line.c_str(), f);
    std::rewind(f);
    MachineLineReader reader(f);
    std::vector<std::string> out;
    if (reader.ReadLine())
        while (auto t = reader.NextToken(delimiters)) out.push_back(*t);
    std::fclose(f);
    return out;
}

} // namespace

TEST(MachineText, TokenizerHonoursQuotesOnlyAtTheCursor)
{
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
    for (const Case& c : cases) EXPECT_EQ(Tokens(c.line, c.delimiters), c.tokens) << c.line;
}

TEST(MachineText, ParseNumbersCountsSlotsAndKeepsUnreadOnes)
{
    struct Case {
        const char* text;
        int n, used;
        std::vector<double> values;
    } cases[] = {
        {"(0,0,100)", 3, 3, {0, 0, 100}},
        {"(1,x,3)", 3, 3, {1, 7, 3}},
        {"1.5 2 3", 3, 3, {1.5, 2, 3}},
        {"1.5, 2, 3", 3, 3, {1.5, 2, 3}},
        {"(4)", 3, 1, {4, 7, 7}},
        {"(1,nan,inf)", 3, 3, {1, 7, 7}},
        {"(1,2,3,4)", 2, 2, {1, 2, 7}},
    };
    for (const Case& c : cases) {
        double v[3] = {7, 7, 7};
        EXPECT_EQ(ParseNumbers(c.text, v, c.n), c.used) << c.text;
        for (size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(v[i], c.values[i]) << c.text << " slot " << i;
    }
    EXPECT_EQ(ParseNumbers(nullptr, nullptr, 3), 0);
}

TEST(MachineText, LinesAreReadWholeAndBlankLinesSkipped)
{
    std::FILE* f = std::tmpfile();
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
    EXPECT_EQ(brace, 0);
    ASSERT_NE(reader.ReadLine(&brace), nullptr);
    EXPECT_EQ(brace, -1);
    EXPECT_EQ(reader.ReadLine(), nullptr);
    EXPECT_EQ(reader.Current(), nullptr);
    std::fclose(f);
}
