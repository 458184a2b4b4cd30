/*
 * Checks that scrambled definition lines read back as their text through the several decoders, and
 * that the first line settles whether a file is plain or scrambled. Most tests scramble a text,
 * decode it with a read state and compare. The decoders are also checked against each other: the
 * one given a length is the measure for the one that finds line ends itself, and that one in turn
 * for the calls that pass one-byte lines. A read state carries the decision from line to line, so
 * the order of calls on one state matters; the overloads without a state share one for the whole
 * library.
 */
#include "zel/defcodec.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <string>
#include <vector>

namespace {

std::string Scrambled(std::string s)
{
    ScrambleDefinitionLine(s);
    return s;
}

// The state is taken by reference, so a decision made on one line holds for the next call with the
// same state.
std::string Decoded(std::string s, DefinitionLineReadState& state)
{
    UnscrambleDefinitionLine(s, state);
    return s;
}

// A state that has already decided "scrambled file".
DefinitionLineReadState ScrambledState()
{
    DefinitionLineReadState st;
    // With the first-line decision behind it, the state has even a line that looks plain decoded
    // as a stored one.
    st.firstLinePending = false;
    return st;
}

// expected differs from text only where scrambling changes the text itself, as with tabs. name
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct RoundTripCase {
    const char* name;
    std::string text;
    std::string expected;
};

class DefCodecRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(DefCodecRoundTrip, ReadsBackWhatWasWritten)
{
    const auto& c = GetParam();
    std::string stored = Scrambled(c.text);
    // An assertion rather than an expectation, because the loop below indexes up to stored[8].
    ASSERT_GE(stored.size(), 10u);
    // A stored line is a prefix of 10 bytes plus the text after tab expansion. The case with two
    // tabs grows to 24 characters and is stored in 34.
    EXPECT_EQ(stored.size(), 10u + c.expected.size());
    // Readers find the end of a stored line by its line feed, so a break inside the stored bytes
    // would cut the line in two.
    EXPECT_EQ(stored.find('\n'), std::string::npos);
    EXPECT_EQ(stored.find('\r'), std::string::npos);
    EXPECT_EQ(stored.find('\t'), std::string::npos);
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(stored[i] >= '0' && stored[i] <= '9') << "prefix position " << i;
    auto st = ScrambledState();
    EXPECT_EQ(Decoded(stored, st), c.expected);
}

std::string HighBytes()
{
    std::string s;
    // The counter is an int because a signed char could not reach 128, nor an unsigned one the end
    // value 256.
    for (int c = 128; c < 256; ++c)
        s.push_back(static_cast<char>(c));
    return s;
}

// The control-byte literals are written in pieces because a hex escape takes in every hex digit
// that follows: "\x01b" would be one escape, not a control byte and a 'b'.
INSTANTIATE_TEST_SUITE_P(
    Lines, DefCodecRoundTrip,
    ::testing::Values(
        RoundTripCase{"Empty", "", ""},
        RoundTripCase{"Opener", "C3dObjectMesh {", "C3dObjectMesh {"},
        RoundTripCase{"TabsBecomeBlanks", "\t\tName    < Cyan >", "        Name    < Cyan >"},
        RoundTripCase{"Printable", " !\"#~}|{ 0123456789 <> az AZ", " !\"#~}|{ 0123456789 <> az AZ"},
        RoundTripCase{"HighBytes", HighBytes(), HighBytes()},
        RoundTripCase{"ControlBytesStay", std::string("a\x01" "b\x7f" "c\x1f"), std::string("a\x01" "b\x7f" "c\x1f")},
        // The checksum of this line exceeds five digits; the key field must stay in place.
        RoundTripCase{"LongLine", std::string(2000, 'z'), std::string(2000, 'z')}),
    [](const auto& info) { return std::string(info.param.name); });

// Many keys, every byte class and lengths across the decoder's blocks of 16 and its position tables.
TEST(DefCodec, RandomLinesOfEveryLengthReadBack)
{
    // The fixed seed gives the same texts on every run with the same standard library, so a
    // failing length can be repeated.
    std::mt19937 random(12345);
    auto st = ScrambledState();
    // Any bytes, and printable ones only (whose pieces take the decoder's shorter path).
    for (const auto& [low, high] : {std::pair{1, 255}, std::pair{32, 126}}) {
        for (int length : {1, 5, 6, 7, 15, 16, 17, 31, 33, 100, 1614, 1615, 1616, 2175, 2176, 2177, 5000}) {
            // The distribution runs over int since the standard does not allow character types
            // here; the cast to char follows below.
            std::uniform_int_distribution<int> byte(low, high);
            for (int repeat = 0; repeat < 40; ++repeat) {
                std::string text;
                for (int i = 0; i < length; ++i) {
                    const int c = byte(random);
                    // A tab would come back as four blanks and fail the comparison with text, and
                    // line ends cannot be part of a line.
                    text.push_back(static_cast<char>(c == '\t' || c == '\n' || c == '\r' ? 'x' : c));
                }
                std::string stored = Scrambled(text);
                ASSERT_EQ(Decoded(stored, st), text) << "length " << length;
                std::string apart(stored.size() + 16, '\0');
                // Decoding into other storage must come before the in-place call below, which
                // overwrites stored. Only the first m bytes are compared; what lies behind them is
                // left open.
                const std::size_t m = UnscrambleDefinitionLine(stored.data(), stored.size(), apart.data(), st);
                ASSERT_EQ(apart.substr(0, m), text) << "length " << length << " (into other storage)";
                const std::size_t n = UnscrambleDefinitionLine(stored.data(), stored.size(), st);
                ASSERT_EQ(stored.substr(0, n), text) << "length " << length;
            }
        }
    }
}

TEST(DefCodec, ChecksumOfFortyA)
{
    const std::string stored = Scrambled(std::string(40, 'A'));
    // The checksum adds up the character codes: 40 x 65 = 2600, padded with zeros to the five
    // digits at positions 1 to 5.
    EXPECT_EQ(stored.substr(1, 5), "02600");
}

TEST(DefCodec, ChecksumAboveFiveDigitsIsKeptModulo)
{
    // 2000 x 'z' (122) = 244000
    const std::string stored = Scrambled(std::string(2000, 'z'));
    // 244000 modulo 100000 leaves 44000, so the field keeps its width and the bytes after it stay
    // in place.
    EXPECT_EQ(stored.substr(1, 5), "44000");
}

TEST(DefCodec, SameLineTwiceGivesDifferentStoredLinesWithSameText)
{
    const std::string a = Scrambled("\tColor   < 1.000000 0.000000 0.500000 1.000000 > // RGBA");
    const std::string b = Scrambled("\tColor   < 1.000000 0.000000 0.500000 1.000000 > // RGBA");
    // Equal text does not give equal stored bytes, so a test cannot compare a whole stored line
    // with a fixed string.
    EXPECT_NE(a, b);
    auto st = ScrambledState();
    // Compared with each other and not with the source, whose tab has become four blanks.
    EXPECT_EQ(Decoded(a, st), Decoded(b, st));
}

TEST(DefCodec, EqualCharactersDifferByPosition)
{
    const std::string stored = Scrambled(std::string(20, 'x'));
    const std::string body = stored.substr(10);
    // The ten prefix bytes are cut off first. A body of one repeated byte would mean that the
    // position has no influence on the scrambling.
    EXPECT_NE(body, std::string(20, body[0]));
}

TEST(DefCodec, PlainFileIsReadUnchanged)
{
    DefinitionLineReadState st;
    const std::string looksStored = Scrambled("C3dColor {");
    EXPECT_EQ(Decoded("// Version: 1.25", st), "// Version: 1.25");
    EXPECT_TRUE(st.plainFile);
    // Once the file counts as plain, even a line that is properly scrambled passes through
    // untouched, prefix included.
    EXPECT_EQ(Decoded(looksStored, st), looksStored);
    EXPECT_EQ(Decoded("C3dColor {", st), "C3dColor {");
}

TEST(DefCodec, FirstLineDecidesForTheFile)
{
    DefinitionLineReadState st;
    const std::string version = Scrambled("// Version: 1.25");
    EXPECT_EQ(Decoded(version, st), "// Version: 1.25");
    EXPECT_FALSE(st.plainFile);
    // A later plain-looking line is not taken as plain any more.
    EXPECT_NE(Decoded("// Version: 1.25 and more", st), "// Version: 1.25 and more");
}

TEST(DefCodec, ShortStoredLineIsEmpty)
{
    auto st = ScrambledState();
    // Ten bytes are just a prefix with no text behind it; the second line is shorter than the
    // prefix itself.
    EXPECT_EQ(Decoded("0123456789", st), "");
    EXPECT_EQ(Decoded("x", st), "");
}

TEST(DefCodec, ForeignLineDecodesWithoutHarm)
{
    auto st = ScrambledState();
    const std::string out = Decoded("!12345ab" "c!hand-edited text", st);
    // The prefix has letters where the scrambler writes digits, so the decoded characters are left
    // open. Only the length is fixed: 26 stored bytes less 10 give 16.
    EXPECT_EQ(out.size(), std::string("hand-edited text").size());
}

TEST(DefCodec, LibraryWideStateAndReset)
{
    // The library-wide state outlives a single test, so it is reset before use and again at the
    // end for whichever test runs next.
    ResetDefinitionLineCodec();
    std::string line = "// Version: 1.25";
    UnscrambleDefinitionLine(line);
    EXPECT_EQ(IsPlainDefinitionFile(), 1);

    ResetDefinitionLineCodec();
    EXPECT_EQ(IsPlainDefinitionFile(), 0);
    std::string stored = Scrambled("C3dFog {");
    UnscrambleDefinitionLine(stored);
    EXPECT_EQ(stored, "C3dFog {");
    // Still 0 after a decoded line: the value turns 1 for a plain file only, not as soon as any
    // line has been read.
    EXPECT_EQ(IsPlainDefinitionFile(), 0);
    ResetDefinitionLineCodec();
}

TEST(DefCodec, OwnStateLeavesLibraryStateAlone)
{
    ResetDefinitionLineCodec();
    DefinitionLineReadState own;
    Decoded("// Version: 3.30", own);
    EXPECT_TRUE(own.plainFile);
    // The reset at the top makes 0 the known starting value, so a 1 here could only come from the
    // call with its own state.
    EXPECT_EQ(IsPlainDefinitionFile(), 0);
}

} // namespace

// Lines walked in one piece of stored text, each found by its line end, read as the length-given
// decoder reads them: short, foreign and long lines, "\r\n" and "\n" ends, the last lines close to
// the piece's end.
TEST(DefCodec, LinesFoundByTheirEndsReadAsWhenGivenTheirLength)
{
    std::mt19937 random(777);
    std::uniform_int_distribution<int> byte(1, 255);
    // The last entry ends in a carriage return of its own. With "\n" added, that return counts as
    // part of the line end and 4 bytes remain; with "\r\n" only the added one is dropped and 5
    // remain.
    std::vector<std::string> stored = {"", "x", "0123456789", "!12345ab" "c!hand-edited text", "!123\r"};
    bool takenAny = false;
    for (int length : {0, 1, 5, 6, 7, 15, 16, 17, 22, 31, 32, 33, 47, 63, 64, 65, 79, 80, 81, 100, 1598, 1599, 1600, 1615,
                       1616, 2000}) {
        for (int repeat = 0; repeat < 3; ++repeat) {
            std::string text;
            for (int i = 0; i < length; ++i) {
                // The first round runs through the printable characters 32 to 126 and starts again
                // at i = 95; the other rounds use random bytes.
                const int c = repeat == 0 ? 32 + i % 95 : byte(random);
                text.push_back(static_cast<char>(c == '\t' || c == '\n' ? 'x' : c));
            }
            stored.push_back(Scrambled(text));
        }
    }
    for (const char* ending : {"\r\n", "\n"}) {
        for (const bool plain : {false, true}) {
            // The version line in front turns both states plain, so the same stored lines are then
            // expected back unchanged. Without it the piece opens with an empty line, which must
            // not make the file plain.
            std::string piece = plain ? "// Version: 3.30\r\n" : "";
            for (const std::string& line : stored)
                piece += line + ending;
            std::string out(piece.size() + 16, '\0');
            // Two states, so that each way of reading settles the kind of file for itself and
            // neither leans on the other's decision.
            DefinitionLineReadState found, given;
            const char* end = piece.data() + piece.size();
            const char* next = piece.data();
            std::size_t from = 0;
            while (next != end) {
                const std::size_t nl = piece.find('\n', from);
                std::size_t length = nl - from;
                // The length test keeps an empty line from looking at the byte before its own
                // start. One carriage return at most is removed.
                if (length > 0 && piece[nl - 1] == '\r')
                    --length;
                std::string expected(length + 16, '\0');
                expected.resize(UnscrambleDefinitionLine(piece.data() + from, length, expected.data(), given));
                // The inline common-line decoder reads what it takes as the decoder does.
                std::string common(out.size(), '\0');
                const char* commonNext = next;
                std::size_t commonLength = 0;
                const bool taken =
                    UnscrambleCommonDefinitionLine(next, end, common.data(), commonNext, found, commonLength);
                // The common-line decoder may decline a line, and then only its unmoved pointer is
                // checked. This flag ensures that at least one line really went through it.
                takenAny = takenAny || taken;
                if (taken) {
                    ASSERT_EQ(commonNext, piece.data() + nl + 1) << "line at " << from;
                    ASSERT_EQ(common.substr(0, commonLength), expected) << "line at " << from;
                } else {
                    ASSERT_EQ(commonNext, next) << "line at " << from;
                }
                // Runs after the checks on commonNext, since it moves next from the start of this
                // line to the start of the following one.
                const std::size_t n = UnscrambleDefinitionLine(next, end, out.data(), next, found);
                ASSERT_EQ(next, piece.data() + nl + 1) << "line at " << from;
                ASSERT_EQ(out.substr(0, n), expected) << "line at " << from << (plain ? " (plain file)" : "");
                from = nl + 1;
            }
            EXPECT_EQ(found.plainFile, plain);
        }
    }
    EXPECT_TRUE(takenAny);
}

// A one-byte line is passed exactly where the decoder would read it as that byte alone: every
// printable byte under many keys, with either line end, and lines that must be left to the decoder.
TEST(DefCodec, OneByteLinePassedOnlyWhereItDecodesToThatByte)
{
    const std::string tail(32, 'x'); // the next lines, so that the common path applies
    std::vector<std::string> lines;
    for (int c = 32; c < 127; ++c)
        for (int repeat = 0; repeat < 4; ++repeat)
            lines.push_back(Scrambled(std::string(1, static_cast<char>(c))));
    // Lines that must be told apart from a single printable byte: two bytes, no text, a leading
    // blank, and single bytes outside the printable range.
    for (const char* text : {"}}", "", " }", "\xfd", "\x7f"})
        lines.push_back(Scrambled(text));
    lines.push_back("0123456789}");
    lines.push_back("!12345ab" "c!}");
    for (const std::string& line : lines) {
        for (const char* ending : {"\r\n", "\n", "\r\r\n"}) {
            const std::string piece = line + ending + tail;
            const char* end = piece.data() + piece.size();
            DefinitionLineReadState state = ScrambledState();
            std::string out(piece.size() + 16, '\0');
            const char* afterDecode = nullptr;
            // The full decoder is the measure: its length, first byte and end position decide what
            // both passing calls below have to answer.
            const std::size_t n = UnscrambleDefinitionLine(piece.data(), end, out.data(), afterDecode, state);
            for (const char wanted : {'}', 'x', ' '}) {
                const char* next = piece.data();
                const bool passed = PassOneByteDefinitionLine(piece.data(), end, wanted, next, state);
                // Checked in both directions: the call must pass the line when it decodes to the
                // wanted byte alone, and must refuse it in every other case.
                EXPECT_EQ(passed, n == 1 && out[0] == wanted) << line << " " << wanted;
                // A refusal leaves next at the start of the line, so the caller can still hand the
                // line to the full decoder.
                EXPECT_EQ(next, passed ? afterDecode : piece.data());
                const char* commonNext = piece.data();
                EXPECT_EQ(PassCommonOneByteDefinitionLine(piece.data(), end, wanted, commonNext, state), passed)
                    << line << " " << wanted;
                EXPECT_EQ(commonNext, next);
            }
        }
    }
    // Not while the file's kind is undecided or plain, nor near the end of what is taken.
    const std::string close = Scrambled("}") + "\r\n";
    const std::string piece = close + tail;
    const char* next = piece.data();
    DefinitionLineReadState first, plain = ScrambledState(), scrambled = ScrambledState();
    plain.plainFile = true;
    EXPECT_FALSE(PassOneByteDefinitionLine(piece.data(), piece.data() + piece.size(), '}', next, first));
    EXPECT_FALSE(PassOneByteDefinitionLine(piece.data(), piece.data() + piece.size(), '}', next, plain));
    // The line is whole and the state is right, but nothing follows it. This near the end of the
    // piece it is refused; the same line with the 32-byte tail passes below.
    EXPECT_FALSE(PassOneByteDefinitionLine(close.data(), close.data() + close.size(), '}', next, scrambled));
    EXPECT_EQ(next, piece.data());
    EXPECT_FALSE(PassCommonOneByteDefinitionLine(piece.data(), piece.data() + piece.size(), '}', next, first));
    EXPECT_FALSE(PassCommonOneByteDefinitionLine(piece.data(), piece.data() + piece.size(), '}', next, plain));
    EXPECT_FALSE(PassCommonOneByteDefinitionLine(close.data(), close.data() + close.size(), '}', next, scrambled));
    EXPECT_EQ(next, piece.data());
    // The counterpart to the refusals above, showing that they came from the state or the missing
    // tail and not from the line. It stands last because it moves next.
    EXPECT_TRUE(PassOneByteDefinitionLine(piece.data(), piece.data() + piece.size(), '}', next, scrambled));
    EXPECT_EQ(next, piece.data() + close.size());
}
