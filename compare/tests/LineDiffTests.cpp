#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "compare/LineDiff.h"

namespace tamrel {
namespace {

using Lines = std::vector<std::string>;

struct Row {
    std::string status, lib1, lib2;
};

// Every line of each text is in exactly one row, in text order; a row's kind fits its texts.
void ExpectComplete(const std::vector<Merged_Line>& rows, const Lines& lib1, const Lines& lib2) {
    Lines seen1, seen2;
    for (const Merged_Line& r : rows) {
        if (r.hasLib1) seen1.push_back(r.lib1Text);
        if (r.hasLib2) seen2.push_back(r.lib2Text);
        if (r.status == kRowUnchanged) {
            EXPECT_EQ(r.lib1Text, r.lib2Text);
        } else if (r.status == kRowChanged) {
            EXPECT_TRUE(r.hasLib1 && r.hasLib2);
        } else if (r.status == kRowNew) {
            EXPECT_NE(r.hasLib1, r.hasLib2);
        }
    }
    Lines trimmed1, trimmed2;
    for (const auto& l : lib1)
        trimmed1.push_back(NormaliseLine(l, 0));
    for (const auto& l : lib2)
        trimmed2.push_back(NormaliseLine(l, 0));
    EXPECT_EQ(seen1, trimmed1);
    EXPECT_EQ(seen2, trimmed2);
}

struct DiffCase {
    const char* name;
    Lines lib1, lib2;
    bool ignoreComments, ignoreSpaces;
    bool differ;
    std::vector<Row> rows; // checked when the texts differ
};

class LineDiffCases : public ::testing::TestWithParam<DiffCase> {};

TEST_P(LineDiffCases, RowsAndDecision) {
    const DiffCase& c = GetParam();
    LineDifference diff(c.lib1, c.lib2, c.ignoreComments, c.ignoreSpaces);
    ASSERT_EQ(diff.HasTextDifference(), c.differ);
    std::vector<Merged_Line> rows = diff.BuildMergedLines();
    ExpectComplete(rows, c.lib1, c.lib2);
    if (!c.differ) return;
    std::vector<Row> got;
    for (const auto& r : rows)
        got.push_back({r.status, r.lib1Text, r.lib2Text});
    ASSERT_EQ(got.size(), c.rows.size());
    for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].status, c.rows[k].status) << "row " << k;
        EXPECT_EQ(got[k].lib1, c.rows[k].lib1) << "row " << k;
        EXPECT_EQ(got[k].lib2, c.rows[k].lib2) << "row " << k;
    }
}

const char* U = kRowUnchanged;
const char* C = kRowChanged;
const char* N = kRowNew;

INSTANTIATE_TEST_SUITE_P(
    Texts, LineDiffCases,
    ::testing::Values(
        DiffCase{"Equal", {"a", "b", "c"}, {"a", " b ", "c\t"}, false, false, false, {}},
        DiffCase{"OneChanged",
                 {"a", "b", "c"},
                 {"a", "x", "c"},
                 false,
                 false,
                 true,
                 {{U, "a", "a"}, {C, "b", "x"}, {U, "c", "c"}}},
        DiffCase{"Lib1AddsAtStart",
                 {"x", "a", "b"},
                 {"a", "b"},
                 false,
                 false,
                 true,
                 {{N, "x", ""}, {U, "a", "a"}, {U, "b", "b"}}},
        DiffCase{"Lib1AddsInMiddle",
                 {"a", "x", "b"},
                 {"a", "b"},
                 false,
                 false,
                 true,
                 {{U, "a", "a"}, {N, "x", ""}, {U, "b", "b"}}},
        DiffCase{"Lib1AddsAtEnd",
                 {"a", "b", "x"},
                 {"a", "b"},
                 false,
                 false,
                 true,
                 {{U, "a", "a"}, {U, "b", "b"}, {N, "x", ""}}},
        DiffCase{"Lib2AddsAtStart",
                 {"a", "b"},
                 {"x", "a", "b"},
                 false,
                 false,
                 true,
                 {{N, "", "x"}, {U, "a", "a"}, {U, "b", "b"}}},
        DiffCase{"Lib2AddsInMiddle",
                 {"a", "b"},
                 {"a", "x", "y", "b"},
                 false,
                 false,
                 true,
                 {{U, "a", "a"}, {N, "", "x"}, {N, "", "y"}, {U, "b", "b"}}},
        DiffCase{"Lib2AddsAtEnd",
                 {"a", "b"},
                 {"a", "b", "c"},
                 false,
                 false,
                 true,
                 {{U, "a", "a"}, {U, "b", "b"}, {N, "", "c"}}},
        DiffCase{"ChangedThenNew",
                 {"a", "b", "x", "y"},
                 {"a", "b", "z"},
                 false,
                 false,
                 true,
                 {{U, "a", "a"}, {U, "b", "b"}, {C, "x", "z"}, {N, "y", ""}}},
        DiffCase{"LastLineOnce", {"a", "x"}, {"a", "b"}, false, false, true, {{U, "a", "a"}, {C, "x", "b"}}},
        DiffCase{"SwappedLines",
                 {"a", "b", "c"},
                 {"a", "c", "b"},
                 false,
                 false,
                 true,
                 {{U, "a", "a"}, {N, "b", ""}, {U, "c", "c"}, {N, "", "b"}}},
        DiffCase{"MovedBlock",
                 {"a", "b", "c", "d", "e", "f"},
                 {"a", "e", "f", "b", "c", "d"},
                 false,
                 false,
                 true,
                 {{U, "a", "a"},
                  {N, "", "e"},
                  {N, "", "f"},
                  {U, "b", "b"},
                  {U, "c", "c"},
                  {U, "d", "d"},
                  {N, "e", ""},
                  {N, "f", ""}}},
        DiffCase{"BothEmpty", {}, {}, false, false, false, {}},
        DiffCase{"Lib1Empty", {}, {"a"}, false, false, true, {{N, "", "a"}}},
        DiffCase{"Lib2Empty", {"a", ""}, {}, false, false, true, {{N, "a", ""}, {N, "", ""}}},
        DiffCase{"RepeatedLinesEqual", {"x", "x", "x"}, {"x", "x", "x"}, false, false, false, {}},
        DiffCase{"RepeatedLineAdded",
                 {"x", "x"},
                 {"x", "x", "x"},
                 false,
                 false,
                 true,
                 {{U, "x", "x"}, {U, "x", "x"}, {N, "", "x"}}},
        DiffCase{"BlankLinesMatch", {"a", "", "  "}, {"a", "\t", ""}, false, false, false, {}},
        DiffCase{"HighBytes",
                 {"\xc3\xa9t\xc3\xa9", "b"},
                 {"\xc3\xa9t\xc3\xa9", "c"},
                 false,
                 false,
                 true,
                 {{U, "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"}, {C, "b", "c"}}},
        // Blanks
        DiffCase{"OnlyBlanksDiffer", {"A = 1", "B"}, {"A=1", "B"}, false, true, false, {}},
        DiffCase{"BlanksCountWithoutOption", {"A = 1"}, {"A=1"}, false, false, true, {{C, "A = 1", "A=1"}}},
        DiffCase{"IgnoreSpacesRow",
                 {"A = 1", "B"},
                 {"A=1", "C"},
                 false,
                 true,
                 true,
                 {{kRowIgnoreSpaces, "A = 1", "A=1"}, {C, "B", "C"}}},
        DiffCase{"QuotedBlanksKept", {"X='A B'"}, {"X='AB'"}, false, true, true, {{C, "X='A B'", "X='AB'"}}},
        DiffCase{"SecondQuotedPartKept",
                 {"X = 'A' + \"B C\""},
                 {"X='A'+\"BC\""},
                 false,
                 true,
                 true,
                 {{C, "X = 'A' + \"B C\"", "X='A'+\"BC\""}}},
        // Comments
        DiffCase{"CommentOnOneSide", {"a", "* note", "b"}, {"a", "b"}, true, false, false, {}},
        DiffCase{"CommentRows",
                 {"a", "* one", "b", "x"},
                 {"a", "* two", "b", "y"},
                 true,
                 false,
                 true,
                 {{U, "a", "a"}, {kRowIgnoreComments, "* one", "* two"}, {U, "b", "b"}, {C, "x", "y"}}},
        DiffCase{"CommentCountsWithoutOption",
                 {"a", "* one"},
                 {"a"},
                 false,
                 false,
                 true,
                 {{U, "a", "a"}, {N, "* one", ""}}},
        // States the walk of old could not leave.
        DiffCase{"CommentBeforeLastPair",
                 {"a", "* c", "b", "n"},
                 {"a", "b"},
                 true,
                 false,
                 true,
                 {{U, "a", "a"}, {kRowIgnoreComments, "* c", ""}, {U, "b", "b"}, {N, "n", ""}}},
        DiffCase{"NewAtLastLine",
                 {"b", "a", "x"},
                 {"a", "b"},
                 false,
                 false,
                 true,
                 {{N, "b", ""}, {U, "a", "a"}, {C, "x", "b"}}}),
    [](const ::testing::TestParamInfo<DiffCase>& info) { return std::string(info.param.name); });

TEST(NormaliseLine, TrimsAndRemovesBlanksOutsideQuotes) {
    struct {
        const char* in;
        int mode;
        const char* out;
    } cases[] = {
        {"  \tA = 1 \r\n", 0, "A = 1"},
        {"  A = 1 ", 1, "A=1"},
        {"X = 'A B' ", 1, "X='A B'"},
        {"X = \"it's a\" + 1", 1, "X=\"it's a\"+1"},
        {"X = 'open ended", 1, "X='open ended"},
        {"A\t= 1", 1, "A\t=1"},
        {"", 1, ""},
        {" \t ", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormaliseLine(c.in, c.mode), c.out) << c.in;
}

TEST(LineDiff, ShuffledTenThousandLinesEndAndAreComplete) {
    Lines lib1;
    for (int k = 0; k < 10000; ++k)
        lib1.push_back("LINE " + std::to_string(k));
    Lines lib2 = lib1;
    std::mt19937 rng(7);
    std::shuffle(lib2.begin(), lib2.end(), rng);
    auto rows = CompareTexts(lib1, lib2, false, false);
    ASSERT_TRUE(rows.has_value());
    ExpectComplete(*rows, lib1, lib2);
}

TEST(LineDiff, AlignmentIsShortestOnSmallTexts) {
    // Kept symbols form a common subsequence of the longest length.
    std::mt19937 rng(3);
    for (int round = 0; round < 200; ++round) {
        std::vector<int> a(rng() % 12), b(rng() % 12);
        for (int& x : a)
            x = static_cast<int>(rng() % 4);
        for (int& x : b)
            x = static_cast<int>(rng() % 4);
        LineAlignment al = AlignSequences(a, b);
        std::vector<int> ka, kb;
        for (size_t k = 0; k < a.size(); ++k)
            if (al.kept1[k]) ka.push_back(a[k]);
        for (size_t k = 0; k < b.size(); ++k)
            if (al.kept2[k]) kb.push_back(b[k]);
        ASSERT_EQ(ka, kb);
        std::vector<std::vector<int>> lcs(a.size() + 1, std::vector<int>(b.size() + 1, 0));
        for (size_t i = 1; i <= a.size(); ++i)
            for (size_t j = 1; j <= b.size(); ++j)
                lcs[i][j] =
                    a[i - 1] == b[j - 1] ? lcs[i - 1][j - 1] + 1 : std::max(lcs[i - 1][j], lcs[i][j - 1]);
        EXPECT_EQ(static_cast<int>(ka.size()), lcs[a.size()][b.size()]);
    }
}

} // namespace
} // namespace tamrel
