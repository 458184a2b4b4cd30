/*
 * Checks the text helpers of the API: splitting, number reading, in-place edits, counting and
 * joining. Most cases sit in tables that parameterized tests run one by one, so a new case is
 * usually one more row. Strings that the API allocates are handed back through `ZelAPI_POST_Free`,
 * which takes the address of the pointer and sets it to null.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zelapi.h"

namespace {

// Runs Split to the end; each token as text, "|<delim>" after it when one ended it.
std::vector<std::string> Walk(int mode, const char* text, const char* delims) {
    std::vector<std::string> out;
    // `pos` carries the place in the text from one call to the next. `len` and `more` start with
    // values that Split has to overwrite.
    int pos = 0, len = -1;
    char more = 'x';
    // The bound turns a Split that never ends into a failure instead of a hang.
    for (int guard = 0; guard < 100; ++guard) {
        char* t = ZelAPI_POST_Split(mode, 0, 0, text, delims, &pos, &len, &more);
        if (!t) {
            EXPECT_EQ(more, 0);
            EXPECT_EQ(len, 0);
            return out;
        }
        EXPECT_EQ(static_cast<int>(std::string(t).size()), len);
        std::string s = t;
        // `more` holds the delimiter that ended the token, or 0 when the text ended it; `len` does
        // not count the delimiter.
        if (more) s += std::string("|") + more;
        out.push_back(s);
        void* p = t;
        ZelAPI_POST_Free(&p);
    }
    ADD_FAILURE() << "Split did not end";
    return out;
}

struct SplitCase {
    int mode;
    const char* text;
    const char* delims;
    std::vector<std::string> tokens;
};

class SplitWalk : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitWalk, TokensDelimitersAndEnd) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(Walk(c.mode, c.text, c.delims), c.tokens) << "mode " << c.mode << " text '" << c.text << "'";
}

// Mode 1 keeps empty tokens: the six commas of ",,A,,B,," give seven tokens, the last one empty.
// Mode 0 skips runs of delimiters, so after GOTO ends at its blank, the slash and the next blank
// vanish before 1. An empty text gives one empty token in mode 1 and none in mode 0.
INSTANTIATE_TEST_SUITE_P(
    Base, SplitWalk,
    testing::Values(
        SplitCase{0, "A,B;C", ",;", {"A|,", "B|;", "C"}},
        SplitCase{0, ",,A,,B,,", ",", {"A|,", "B|,"}},          // mode 0 skips empty and trailing
        SplitCase{1, ",,A,,B,,", ",", {"|,", "|,", "A|,", "|,", "B|,", "|,", ""}},
        SplitCase{1, "A,", ",", {"A|,", ""}},                      // trailing delimiter: one empty token
        SplitCase{0, "A,", ",", {"A|,"}},
        SplitCase{0, "  GOTO / 1 ", " /", {"GOTO| ", "1| "}},
        SplitCase{0, "rest of it", "", {"rest of it"}},            // empty delimiter set: the rest
        SplitCase{1, "", ",", {""}},
        SplitCase{0, "", ",", {}},
        SplitCase{0, "A\"B C\"", "\"", {"A|\"", "B C|\""}}));

TEST(Split, ResumesFromPositionAndRefusesNull) {
    // Position 2 is the B in "A,B,C". The token ends at the comma at 3, and `pos` moves past it to
    // 4, where C starts.
    int pos = 2, len = 0;
    char more = 0;
    char* t = ZelAPI_POST_Split(0, 0, 0, "A,B,C", ",", &pos, &len, &more);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t, "B");
    EXPECT_EQ(pos, 4);
    ZelAPI_POST_Free(reinterpret_cast<void**>(&t));
    EXPECT_EQ(ZelAPI_POST_Split(0, 0, 0, nullptr, ",", &pos, &len, &more), nullptr);
    // Mode 1 gives an empty token at the very end of the text, but a position beyond the end gives
    // null.
    pos = 99;
    EXPECT_EQ(ZelAPI_POST_Split(1, 0, 0, "A", ",", &pos, &len, &more), nullptr);
}

// `isReal` judges the whole text, `value` only the number it begins with: "12abc" is no real but
// reads as 12.
struct NumberCase {
    const char* text;
    bool isReal;
    double value;
};

class Numbers : public testing::TestWithParam<NumberCase> {};

TEST_P(Numbers, InRealAndGetRel) {
    const NumberCase& c = GetParam();
    // InReal returns 0 for a valid number, so the sense is turned round here.
    EXPECT_EQ(ZelAPI_POST_InReal(c.text) == 0, c.isReal) << "'" << c.text << "'";
    EXPECT_DOUBLE_EQ(ZelAPI_POST_GetRel(c.text), c.value) << "'" << c.text << "'";
}

// Blanks around a number are allowed. An exponent without digits is left out of the value, so "1e"
// reads as 1, and "0x10" stops after its 0 because hexadecimal is not read.
INSTANTIATE_TEST_SUITE_P(Base, Numbers,
                         testing::Values(NumberCase{"1e3", true, 1000.0}, NumberCase{"-.5", true, -0.5},
                                         NumberCase{"1,5", false, 1.0}, NumberCase{"", false, 0.0},
                                         NumberCase{"abc", false, 0.0}, NumberCase{" 1", true, 1.0},
                                         NumberCase{"+2.5E-1 ", true, 0.25}, NumberCase{"1.", true, 1.0},
                                         NumberCase{".", false, 0.0}, NumberCase{"1e", false, 1.0},
                                         NumberCase{"1.2.3", false, 1.2}, NumberCase{"inf", false, 0.0},
                                         NumberCase{"0x10", false, 0.0}, NumberCase{"12abc", false, 12.0}));

TEST(Numbers, NullTextIsNoNumber) {
    EXPECT_NE(ZelAPI_POST_InReal(nullptr), 0);
    EXPECT_EQ(ZelAPI_POST_GetRel(nullptr), 0.0);
    // 0 means yes here as well, and leading zeros are accepted.
    EXPECT_EQ(ZelAPI_POST_InUnInt("043"), 0);
    for (const char* t : std::vector<const char*>{"", "-1", "1.5", "4 3", nullptr}) EXPECT_NE(ZelAPI_POST_InUnInt(t), 0) << (t ? t : "null");
}

TEST(Numbers, CLocaleWhateverTheProcessLocale) {
    const char* old = setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later `setlocale` call may overwrite the string it returned.
    std::string saved = old ? old : "C";
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
    // The German locale has a decimal comma, so a reader that followed it would stop at the point
    // and give 1.
    EXPECT_DOUBLE_EQ(ZelAPI_POST_GetRel("1.5"), 1.5);
    EXPECT_NE(ZelAPI_POST_InReal("1,5"), 0);
    // The locale is shared by the whole process, so later tests would inherit it.
    setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Heap, FreeAcceptsNullAndPointerToNull) {
    ZelAPI_POST_Free(nullptr);
    void* p = nullptr;
    ZelAPI_POST_Free(&p);
    EXPECT_EQ(p, nullptr);
    p = ZelAPI_POST_GetCharMalloc(0);  // sizes below 1 still give a block
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(static_cast<char*>(p)[0], '\0');
    ZelAPI_POST_Free(&p);
    EXPECT_EQ(p, nullptr);
    ZelAPI_POST_Free(&p);  // twice is harmless once the pointer is null
}

struct EditCase {
    const char* fn;
    const char* in;
    const char* out;
};

class InPlaceEdits : public testing::TestWithParam<EditCase> {};

TEST_P(InPlaceEdits, Result) {
    const EditCase& c = GetParam();
    // The edits write into the text, so they get a copy and not the string literal.
    std::string buf = c.in;
    char* s = buf.data();
    std::string fn = c.fn;
    // Any name not matched above the last branch, "Ucase0" among them, runs StrUcase with 0.
    char* r = fn == "ChopSpace" ? ZelAPI_POST_ChopSpace(s)
              : fn == "ChopStart" ? ZelAPI_POST_ChopStart(s)
              : fn == "CleanStr"  ? ZelAPI_POST_CleanStr(s)
              : fn == "Ucase1"    ? ZelAPI_POST_StrUcase(1, s, 0, 0)
                                  : ZelAPI_POST_StrUcase(0, s, 0, 0);
    // The same pointer must come back even when leading blanks go, so the text moves to the front
    // of the buffer.
    EXPECT_EQ(r, s) << "edits in place";
    EXPECT_STREQ(s, c.out) << c.fn << " '" << c.in << "'";
}

// ChopSpace trims both ends and ChopStart only the front. CleanStr turns the tab into a blank and
// drops the control characters and blanks at the end. StrUcase with 1 leaves quoted text alone,
// and the byte `\xe9` stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Base, InPlaceEdits,
    testing::Values(EditCase{"ChopSpace", " \t a b \t", "a b"}, EditCase{"ChopSpace", "   ", ""},
                    EditCase{"ChopStart", "  a b ", "a b "},
                    EditCase{"CleanStr", "\tGOTO/1\r\x01  ", " GOTO/1"},
                    EditCase{"Ucase1", "print 'ab' x \"cd\" \xe9", "PRINT 'ab' X \"cd\" \xe9"},
                    EditCase{"Ucase0", "print 'ab'", "PRINT 'AB'"}));

TEST(TextHelpers, CountsComparesJoins) {
    // One point joins the marks around it, two points part them: "###.##" and "#" are one field
    // each and "##..#" is two, 4 in all.
    EXPECT_EQ(ZelAPI_POST_FldCount("X ###.## Y # Z ##..#"), 4);
    EXPECT_EQ(ZelAPI_POST_FldCount("no fields"), 0);
    // The empty place between the two commas is not counted.
    EXPECT_EQ(ZelAPI_POST_VarCount("A, B,,C"), 3);
    EXPECT_EQ(ZelAPI_POST_VarCount(""), 0);
    EXPECT_EQ(ZelAPI_POST_OstrCmp(nullptr, nullptr), 0);
    EXPECT_NE(ZelAPI_POST_OstrCmp("a", nullptr), 0);
    EXPECT_NE(ZelAPI_POST_EmptyBuf(" \t"), 0);
    EXPECT_NE(ZelAPI_POST_EmptyBuf(nullptr), 0);
    EXPECT_EQ(ZelAPI_POST_EmptyBuf(" x"), 0);
    // A null second part adds nothing, and the result is still a block the caller must free.
    char* j = ZelAPI_POST_Addstr("AB", nullptr);
    EXPECT_STREQ(j, "AB");
    ZelAPI_POST_Free(reinterpret_cast<void**>(&j));
}

}  // namespace
