#include "vexel/DefinitionText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "vexel/3dBoundingBox.h"

namespace {

struct ExtractCase {
    const char* line;
    const char* first;  // ExtractStr
    const char* right;  // ExtractStrFromRight
};

class Extract : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(Extract, ValueBetweenBrackets)
{
    CString a, b;
    ExtractStr(GetParam().line, a);
    ExtractStrFromRight(GetParam().line, b);
    EXPECT_EQ(a, GetParam().first);
    EXPECT_EQ(b, GetParam().right);
}

INSTANTIATE_TEST_SUITE_P(Table, Extract,
                         ::testing::Values(ExtractCase{"Name    < Cyan >", "Cyan", " Cyan"},
                                           ExtractCase{"Name    <  >", "", ""},
                                           ExtractCase{"Name < a>b >", "a", " a>b"},
                                           ExtractCase{"no brackets", "", ""},
                                           ExtractCase{"> before <", "", ""}));

// From the first '<' to the last '>', blanks and tabs at the ends dropped; out holds only that.
TEST(DefinitionText, ExtractToLastBracket)
{
    struct Case {
        const char* line;
        bool found;
        const char* value;
    };
    const Case cases[] = {
        {"Name    < Cyan >", true, "Cyan"},
        {"Name\t<\t a b \t>", true, "a b"},
        {"Name < a>b >", true, "a>b"},
        {"<<>>", true, "<>"},
        {"Name < \t >", true, ""},
        {"Name < x", false, "kept"},
        {"> before <", false, "kept"},
        // The first "<" before, at and after the 16th byte of a longer line.
        {"ColorName      < a <b> >", true, "a <b>"},
        {"ColorNameLonger < x >  ", true, "x"},
        {"ColorNameLongerKey < y <z> > ", true, "y <z>"},
        {"Translate_X_Expr < 0.0 > // and more", true, "0.0"},
        {"Object's Pair Compare Index Num    < 2 >", true, "2"},
        {"a text of more than sixteen bytes", false, "kept"},
        {"> a text of more than sixteen bytes <", false, "kept"},
    };
    for (const Case& c : cases) {
        CString out = "kept, a text longer than any value of the table";
        if (c.found)
            out = "kept";
        EXPECT_EQ(ExtractStrToLast(c.line, out), c.found) << c.line;
        EXPECT_EQ(out, c.found ? c.value : "kept, a text longer than any value of the table") << c.line;
    }
    CString same = "File  <  a long path / with blanks inside  >";
    EXPECT_TRUE(ExtractStrToLast(same, same));
    EXPECT_EQ(same, "a long path / with blanks inside");
}

TEST(DefinitionText, VersionOfFirstLine)
{
    EXPECT_EQ(DefinitionFileVersion("// Version: 1.25", 102), 125);
    EXPECT_EQ(DefinitionFileVersion("// Version: 1.02", 100), 102);
    EXPECT_EQ(DefinitionFileVersion("// Version: 1.0", 102), 102);
    EXPECT_EQ(DefinitionFileVersion("garbage", 100), 100);
    for (const char* refused :
         {"// Version: 1e30", "// Version: -1e30", "// Version: 1e6", "// Version: -1e6"})
        EXPECT_EQ(DefinitionFileVersion(refused, 100), kBadDefinitionVersion) << refused;
    EXPECT_EQ(DefinitionFileVersion("// Version: 9999.5", 100), 999950);
    EXPECT_EQ(DefinitionFileVersion("// Version: -999999", 100), 100);
}

// The key scanner must give exactly what fw::ScanC gives: the count and every field, bit for bit.
struct KeyScanCase {
    const char* text;
    const char* keyTemplate;
};

class KeyScanMatchesScanC : public ::testing::TestWithParam<KeyScanCase> {};

TEST_P(KeyScanMatchesScanC, FloatsDoublesAndInts)
{
    const auto& c = GetParam();
    float fa[4] = {-1, -1, -1, -1}, fb[4] = {-1, -1, -1, -1};
    const int nf = fw::ScanC(c.text, c.keyTemplate, &fa[0], &fa[1], &fa[2], &fa[3]);
    EXPECT_EQ(ScanDefinitionKey(c.text, c.keyTemplate, &fb[0], &fb[1], &fb[2], &fb[3]), nf);
    double da[4] = {-1, -1, -1, -1}, db[4] = {-1, -1, -1, -1};
    const int nd = fw::ScanC(c.text, c.keyTemplate, &da[0], &da[1], &da[2], &da[3]);
    EXPECT_EQ(ScanDefinitionKey(c.text, c.keyTemplate, &db[0], &db[1], &db[2], &db[3]), nd);
    int ia[4] = {-1, -1, -1, -1}, ib[4] = {-1, -1, -1, -1};
    const int ni = fw::ScanC(c.text, c.keyTemplate, &ia[0], &ia[1], &ia[2], &ia[3]);
    EXPECT_EQ(ScanDefinitionKey(c.text, c.keyTemplate, &ib[0], &ib[1], &ib[2], &ib[3]), ni);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(fa[i]), std::bit_cast<std::uint32_t>(fb[i])) << "float " << i;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(da[i]), std::bit_cast<std::uint64_t>(db[i])) << "double " << i;
        EXPECT_EQ(ia[i], ib[i]) << "int " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyScanMatchesScanC,
    ::testing::Values(
        KeyScanCase{"Color   < 0.505155 1.000000 0.000000 1.000000 > // RGBA", "Color   < %f %f %f %f >"},
        KeyScanCase{"Color< 1 2 3 4>", "Color   < %f %f %f %f >"},
        KeyScanCase{"Color   < 0.1 0.2 >", "Color   < %f %f %f %f >"},
        KeyScanCase{"Colour  < 0.1 0.2 0.3 0.4 >", "Color   < %f %f %f %f >"},
        KeyScanCase{"", "Color   < %f %f %f %f >"},
        KeyScanCase{"Color", "Color   < %f %f %f %f >"},
        KeyScanCase{"< +1.5, -2e3, .25, 7. >", "< %f, %f, %f, %f >"},
        KeyScanCase{"< 1e, 2E+, 3e-2x, -0 >", "< %f, %f, %f, %f >"},
        KeyScanCase{"< 1e-50, 1e50, 1e-400, 1e400 >", "< %lf, %lf, %lf, %lf >"},
        KeyScanCase{"Origin        < 1.000000 -0.500000 12.000000 0.000000 >", "Origin        < %lf %lf %lf %lf >"},
        KeyScanCase{"< inf, -Infinity, nan, NAN >", "< %f, %f, %f, %f >"},
        KeyScanCase{"< 0x1p3, 12abc, +, - >", "< %f, %f, %f, %f >"},
        KeyScanCase{"< 123456789012345678901234567890 1.17549435e-38 3.4028236e38 2.5e-45 >",
                    "< %lf %f %f %f >"},
        KeyScanCase{"< 5 -7 +3 2147483648 >", "< %d %d %d %d >"},
        KeyScanCase{"< -2147483649 99999999999999999999 0010 1.5 >", "< %d %d %d %d >"},
        KeyScanCase{"< 12 >", "< %ld >"},
        KeyScanCase{"< 12 % >", "< %d %% >"},
        KeyScanCase{"< abc 1 >", "< %*s %d >"},
        KeyScanCase{"< 1 2 >", "< %3d %d >"},
        KeyScanCase{"Num Lines < 3 >", "Num Lines < %d >"},
        KeyScanCase{"\t Density \v\f < 0.25\t>", " Density < %lf >"},
        KeyScanCase{"Color \t <\t0.5   0.25 0.125 1 >  ", "Color < %f %f %f %f >"},
        KeyScanCase{"< 9.999999 -0.000001 +5.000000 0.1234567 >", "< %f %f %f %f >"},
        KeyScanCase{"< 1,234567 1.234567e2 1.234567. 1.23456 >", "< %f %f %f %f >"},
        KeyScanCase{"< 12.345678 1.2345x7 1.234567E-1 1.000000>", "< %f %f %f %f>"},
        KeyScanCase{"Col", "Color   < %f %f %f %f >"},
        KeyScanCase{"< 1 2 >", "< %d %d > "},
        KeyScanCase{"NumberOfWheels <3>", "NumberOfWheels <%d>"},
        KeyScanCase{"NumberOfWheelz <3>", "NumberOfWheels <%d>"},
        KeyScanCase{"NumberOf", "NumberOfWheels <%d>"},
        KeyScanCase{"<1 2>x", "<%d %d>y"},
        KeyScanCase{"a b c d e f g h i j k l m n o p q r s t u v w x y z < 4 >",
                    "a b c d e f g h i j k l m n o p q r s t u v w x y z < %d >"},
        KeyScanCase{"Extremely long key name that no definition file of the library ever writes, longer than "
                    "most < 5 6 >",
                    "Extremely long key name that no definition file of the library ever writes, longer than "
                    "most < %d %d >"},
        KeyScanCase{"Color   <  \t0.505155  1.000000\t0.000000 -1.000000 >", "Color   < %f %f %f %f >"},
        KeyScanCase{"Color   < ", "Color   < %f %f %f %f >"},
        KeyScanCase{"Color\t  < 0.505155 1.000000 0.000000 1.000000 >", "Color   < %f %f %f %f >"},
        KeyScanCase{"< -0.500000 - 0.500000 +0.500000 >", "< %f %f %f %f >"},
        KeyScanCase{"<  0.505155 1.000000 0.000000 1.000000 > // RGBA", "< %f %f %f %f >"},
        KeyScanCase{"< 0.505155 1.000000 0.000000 1.0000007 > // RGBA", "< %f %f %f %f >"},
        KeyScanCase{"< 0.505155 1.000000 0.000000 1.000000e5 > // RGBA", "< %f %f %f %f >"},
        KeyScanCase{"< 0.505155 1/000000 0.000000 1.000000 > // RGBA", "< %f %f %f %f >"},
        KeyScanCase{"< 0.505155 1.000000  0.000000 1.000000 > // RGBA", "< %f %f %f %f >"},
        KeyScanCase{"< 0.505155 1.000000 -0.000000 1.000000 > // RGBA", "< %f %f %f %f >"},
        KeyScanCase{"< 0.505155 1.000000 0.0000x0 1.000000 > // RGBA", "< %f %f %f %f >"},
        KeyScanCase{"< 9.999999 0.000001 5.000000 0.123456 0.5 > // RGBA and more", "< %f %f %f %f %f >"},
        KeyScanCase{"< 0.505155 1.000000 0.000000 1.000000 ] // RGBA", "< %f %f %f %f >"},
        KeyScanCase{"< 0.505155 1.000000 0.000000 1.000000 x7 >", "< %f %f %f %f %d >"},
        KeyScanCase{"Color   < 0.505155 1.000000 0.000000 1.000000", "Color   < %f %f %f %f >"},
        KeyScanCase{"Color   > 0.505155 1.000000 0.000000 1.000000 >", "Color   < %f %f %f %f >"},
        KeyScanCase{"Color   <0.505155 1.000000 0.000000 1.000000 >", "Color   < %f %f %f %f >"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A template rebuilt in the same storage is scanned as the new text, not as the one seen there before.
TEST(KeyScan, TemplateRewrittenInPlaceIsReadAnew)
{
    char keyTemplate[32];
    int a = 0;
    std::strcpy(keyTemplate, "Alpha < %d >");
    EXPECT_EQ(ScanDefinitionKey("Alpha < 5 >", keyTemplate, &a), 1);
    std::strcpy(keyTemplate, "Beta < %d >");
    EXPECT_EQ(ScanDefinitionKey("Alpha < 6 >", keyTemplate, &a), 0);
    EXPECT_EQ(ScanDefinitionKey("Beta < 7 >", keyTemplate, &a), 1);
    EXPECT_EQ(a, 7);
}

// Numbers of every length and precision the writers produce and hand edits may hold, both signs.
TEST(KeyScan, NumbersAreRoundedAsScanCRoundsThem)
{
    std::mt19937_64 random(77);
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 20);
        std::string number = random() % 2 ? "-" : "";
        for (int d = 0; d < digits; ++d)
            number.push_back(static_cast<char>('0' + random() % 10));
        const int point = static_cast<int>(random() % (digits + 1));
        if (point < digits)
            number.insert(number.size() - static_cast<std::size_t>(point), ".");
        const std::string text = "< " + number + " " + number + " >";
        float fa = 0, fb = 0;
        double da = 0, db = 0;
        ASSERT_EQ(fw::ScanC(text.c_str(), "< %f %lf >", &fa, &da), 2) << text;
        ASSERT_EQ(ScanDefinitionKey(text.c_str(), "< %f %lf >", &fb, &db), 2) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(fa), std::bit_cast<std::uint32_t>(fb)) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(da), std::bit_cast<std::uint64_t>(db)) << text;
    }
}

// Colour lines as the writers put them, and the same with one byte changed anywhere in their numbers.
TEST(KeyScan, ColourLinesWithOneByteChangedReadAsScanCReadsThem)
{
    std::mt19937_64 random(31);
    const char kBytes[] = "0123456789.-+ eE/x\t";
    for (int i = 0; i < 20000; ++i) {
        std::string text = "Color   <";
        for (int f = 0; f < 4; ++f) {
            text += ' ';
            text += static_cast<char>('0' + random() % 10);
            text += '.';
            for (int d = 0; d < 6; ++d)
                text += static_cast<char>('0' + random() % 10);
        }
        text += " > // RGBA";
        if (i % 4 != 0)
            text[9 + random() % 37] = kBytes[random() % (sizeof kBytes - 1)];
        float fa[4] = {-1, -1, -1, -1}, fb[4] = {-1, -1, -1, -1};
        const char* keyTemplate = "Color   < %f %f %f %f >";
        ASSERT_EQ(ScanDefinitionKey(text.c_str(), keyTemplate, &fb[0], &fb[1], &fb[2], &fb[3]),
                  fw::ScanC(text.c_str(), keyTemplate, &fa[0], &fa[1], &fa[2], &fa[3]))
            << text;
        for (int f = 0; f < 4; ++f)
            ASSERT_EQ(std::bit_cast<std::uint32_t>(fa[f]), std::bit_cast<std::uint32_t>(fb[f])) << text;
    }
}

class DefinitionFiles : public TempDirTest {};

TEST_F(DefinitionFiles, UnknownBlocksAreSkippedByTheirBraces)
{
    WriteBytes(Path("u.txt"), "// Version: 1.25\nC3dUnknown {\n\tKey < 1 >\n\tC3dNested {\n\t\tX < 2 >\n\t}\n}\n"
                              "\tAfter < 3 >\n");
    CFile f;
    ASSERT_TRUE(f.Open(Path("u.txt").c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    CString line;
    ReadDefinitionLine(ar, line);
    ReadDefinitionLine(ar, line);
    ASSERT_TRUE(IsDefinitionBlockOpener(line));
    ASSERT_TRUE(SkipDefinitionBlock(ar));
    int after = 0;
    EXPECT_TRUE(ReadDefinitionKey(ar, "After < %d >", &after));
    EXPECT_EQ(after, 3);
    EXPECT_FALSE(ReadDefinitionLine(ar, line));
    EXPECT_FALSE(SkipDefinitionBlock(ar));
    EXPECT_EQ(def.Failure(), "line 8: the file ends inside a block");
}

// A file takes the archive's buffered lines ahead of its reads: a second file on the same archive,
// a stored-line read and a read of the archive after the file has closed each go on from the line
// where the reads before them stopped.
TEST_F(DefinitionFiles, ReadsOfTheArchiveGoOnWhereTheFileStopped)
{
    WriteBytes(Path("p.txt"), "// Version: 3.30\r\na\r\nb\nc\r\nd\r\ne\r\nf\r\n");
    CFile f;
    ASSERT_TRUE(f.Open(Path("p.txt").c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CString line;
    {
        CDefinitionFile outer(ar);
        ASSERT_TRUE(ReadDefinitionLineAsIs(ar, line));
        EXPECT_EQ(line, "// Version: 3.30");
        ASSERT_TRUE(ReadDefinitionLineAsIs(ar, line));
        EXPECT_EQ(line, "a");
        {
            CDefinitionFile inner(ar);
            ASSERT_TRUE(inner.ReadStoredLine(line));
            EXPECT_EQ(line, "b");
        }
        ASSERT_TRUE(ReadDefinitionLineAsIs(ar, line));
        EXPECT_EQ(line, "c");
        ASSERT_TRUE(outer.ReadStoredLine(line));
        EXPECT_EQ(line, "d");
        ASSERT_TRUE(ReadDefinitionLineAsIs(ar, line));
        EXPECT_EQ(line, "e");
        EXPECT_EQ(outer.LineNumber(), 5);
    }
    ASSERT_TRUE(ar.ReadString(line));
    EXPECT_EQ(line, "f");
    EXPECT_FALSE(ar.ReadString(line));
}

// A text line's key of every length is matched whole, then followed by the line's end, a blank, a
// tab or "<"; a line that differs in any byte of it, or holds a longer word, is no line of that key.
TEST_F(DefinitionFiles, TextKeysMatchWholeWords)
{
    struct Case {
        const char* key;
        const char* line;
        const char* value; // null: no match
    };
    const Case cases[] = {
        {"N", "N < a >", "a"},
        {"N", "M < a >", nullptr},
        {"Id", "Id<b>", "b"},
        {"Name", "Name < c d >", "c d"},
        {"Name", "Name\t<e>", "e"},
        {"Name", "Names < f >", nullptr},
        {"Name", "Nam", nullptr},
        {"Name", "Namf < g >", nullptr},
        {"Dir Path", "Dir Path < /a b >", "/a b"},
        {"Dir Path", "Dir Pith < h >", nullptr},
        {"Dir Path", "Dir Path", nullptr},
        {"Material Name", "Material Name < i >", "i"},
        {"Material Name", "Material Nbme < j >", nullptr},
        {"Material Name", "Xaterial Name < k >", nullptr},
        {"Abcdefghijklmnopq", "Abcdefghijklmnopq < l >", "l"},
        {"Abcdefghijklmnopq", "Abcdefghijklmnopr < m >", nullptr},
    };
    std::string text = "// Version: 1.25\n";
    for (const Case& c : cases)
        text += std::string("\t") + c.line + "\n";
    WriteBytes(Path("k.txt"), text);
    CFile f;
    ASSERT_TRUE(f.Open(Path("k.txt").c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    CString line;
    ASSERT_TRUE(ReadDefinitionLine(ar, line));
    for (const Case& c : cases) {
        CString value = "kept";
        EXPECT_EQ(ReadDefinitionText(ar, c.key, value), c.value != nullptr) << c.key << " / " << c.line;
        EXPECT_EQ(value, c.value ? c.value : "kept") << c.key << " / " << c.line;
    }
    EXPECT_EQ(def.Failure(), "line 3: \"M < a >\" is not a \"N\" line");
}

// A value line is read as ExtractStrToLast reads it; a line without brackets and the file's end
// record the reader's own messages, and leave the value as it was.
TEST_F(DefinitionFiles, ValueLinesKeepTheReadersMessages)
{
    WriteBytes(Path("v.txt"), "// Version: 1.25\n\tOrigin_X_Expr < a > b >\n\tNo value\n\tNo value either\n");
    CFile f;
    ASSERT_TRUE(f.Open(Path("v.txt").c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    CString line;
    ASSERT_TRUE(ReadDefinitionLine(ar, line));
    CString value = "kept";
    EXPECT_TRUE(ReadDefinitionValue(ar, value, "ended", "no value"));
    EXPECT_EQ(value, "a > b");
    value = "kept";
    EXPECT_FALSE(ReadDefinitionValue(ar, value, "ended", nullptr));
    EXPECT_FALSE(def.HasFailed());
    EXPECT_FALSE(ReadDefinitionValue(ar, value, "ended", "no value"));
    EXPECT_EQ(def.Failure(), "line 4: no value");
    EXPECT_FALSE(ReadDefinitionValue(ar, value, "ended", "no value"));
    EXPECT_EQ(value, "kept");
}

TEST_F(DefinitionFiles, WrittenLinesAreScrambledWithCrLfAndIndented)
{
    StoreThenLoad(
        Path("w.txt"),
        [](CArchive& ar) {
            CDefinitionIndent nested("\t\t");
            WriteDefinitionLine(ar, "%s\tValue < %f >\r\n}\r\n\r\n", DefinitionIndent.GetString(), 0.5);
        },
        [](CArchive& ar) {
            CDefinitionFile def(ar);
            CString line;
            ASSERT_TRUE(ReadDefinitionLineAsIs(ar, line));
            EXPECT_EQ(line, "            Value < 0.500000 >");
            ASSERT_TRUE(ReadDefinitionLineAsIs(ar, line));
            EXPECT_EQ(line, "}");
            ASSERT_TRUE(ReadDefinitionLineAsIs(ar, line));
            EXPECT_EQ(line, "");
            EXPECT_FALSE(ReadDefinitionLineAsIs(ar, line));
            EXPECT_FALSE(def.IsPlain());
        });
    EXPECT_EQ(DefinitionIndent, "");
    const std::string bytes = ReadBytes(Path("w.txt"));
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

// Lines are taken from the archive's buffer a buffer at a time; those near the end of what is taken,
// the first line of a file and a pushed-back line are read the general way. Every buffer size reads
// the same blocks, values, failure and line count.
TEST_F(DefinitionFiles, BlocksReadAlikeAtEveryBufferBoundary)
{
    // No header (the first line is scrambled), names of many lengths, and one block left unclosed.
    constexpr int kBlocks = 40, kUnclosed = 17;
    auto name = [](int i) { return std::string(i % 23, 'n') + std::to_string(i); };
    std::string bytes;
    for (int i = 0; i < kBlocks; ++i) {
        std::vector<std::string> lines = {"C3dColor {", "\tName    < " + name(i) + " >",
                                          "\tColor   < 0.250000 0.500000 0.750000 " + std::to_string(i) +
                                              ".000000 > // RGBA"};
        if (i != kUnclosed)
            lines.push_back("}");
        for (std::string& s : lines) {
            ScrambleDefinitionLine(s);
            bytes += s + "\r\n";
        }
    }
    WriteBytes(Path("b.txt"), bytes);
    for (int size = 64; size <= 400; size += 3) {
        CFile f;
        ASSERT_TRUE(f.Open(Path("b.txt").c_str(), CFile::modeRead));
        CArchive ar(&f, CArchive::load, size);
        CDefinitionFile def(ar);
        CString line, value;
        int blocks = 0;
        while (ReadDefinitionLineAsIs(ar, line)) {
            ASSERT_EQ(line, "C3dColor {") << size;
            ASSERT_TRUE(ReadDefinitionText(ar, "Name", value)) << size;
            EXPECT_EQ(value, name(blocks).c_str()) << size;
            float c[4] = {};
            ASSERT_TRUE(ReadDefinitionKey(ar, "Color   < %f %f %f %f >", &c[0], &c[1], &c[2], &c[3])) << size;
            EXPECT_EQ(c[1], 0.5f);
            EXPECT_EQ(c[3], static_cast<float>(blocks)) << size;
            EXPECT_EQ(ReadDefinitionBlockClose(ar, "ended", "not closed"), blocks != kUnclosed) << size;
            ++blocks;
        }
        EXPECT_EQ(blocks, kBlocks) << size;
        EXPECT_EQ(def.LineNumber(), 4 * kBlocks - 1) << size;
        EXPECT_EQ(def.Failure(), "line 72: not closed") << size;
    }
}

// A read line loses the leading white space TrimLeft removes, for runs of blanks of every length
// around eight, before tabs and other white space, in lines shorter and longer than eight bytes.
TEST_F(DefinitionFiles, LeadingWhiteSpaceIsRemovedAsTrimLeftRemovesIt)
{
    std::vector<std::string> lines;
    for (int blanks = 0; blanks <= 13; ++blanks)
        for (const char* rest : {"", "x", "}", "abcdef", "Name < v >", "\v\f y", " \t z"})
            lines.push_back(std::string(blanks, ' ') + rest);
    std::string bytes = "// Version: 3.30\n";
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    WriteBytes(Path("t.txt"), bytes);
    CFile f;
    ASSERT_TRUE(f.Open(Path("t.txt").c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    CString line;
    ASSERT_TRUE(ReadDefinitionLine(ar, line));
    for (const std::string& text : lines) {
        ASSERT_TRUE(ReadDefinitionLine(ar, line));
        CString expected(text.c_str());
        EXPECT_EQ(line, expected.TrimLeft()) << "\"" << text << "\"";
    }
    EXPECT_FALSE(ReadDefinitionLine(ar, line));
}

TEST(BoundingBox, MergeTransformCentreAndOverlap)
{
    C3dBoundingBox box;
    EXPECT_TRUE(box.IsEmpty());
    const double p[3] = {1, 2, 3};
    box.SetMinMax(p);
    EXPECT_EQ(box.m_dMin[1], 2);
    EXPECT_EQ(box.m_dMax[1], 2);
    const double a[3] = {1, 5, 0}, b[3] = {3, 2, -1};
    box.SetMinMax(a, b);
    EXPECT_EQ(box.m_dMin[1], 2);
    EXPECT_EQ(box.m_dMax[1], 5);
    EXPECT_EQ(box.m_dMin[2], -1);

    C3dBoundingBox r;
    const double lo[3] = {0, 0, 0}, hi[3] = {2, 1, 1};
    r.SetMinMax(lo, hi);
    const double rotZ90[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    r.TransformBounds(rotZ90);
    EXPECT_EQ(r.m_dMin[0], -1);
    EXPECT_EQ(r.m_dMax[0], 0);
    EXPECT_EQ(r.m_dMax[1], 2);

    C3dBoundingBox empty;
    empty.TransformBounds(rotZ90);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.IntersectionTest(&r), 0);

    C3dBoundingBox u, v;
    const double z[3] = {0, 0, 0}, one[3] = {1, 1, 1}, two[3] = {2, 2, 2};
    u.SetMinMax(z, one);
    v.SetMinMax(one, two);
    EXPECT_EQ(u.IntersectionTest(&v), 1);

    C3dBoundingBox c;
    const double c2[3] = {2, 2, 2}, c4[3] = {4, 4, 4};
    c.SetMinMax(c2, c4);
    double centre[3];
    c.Center(centre);
    EXPECT_EQ(centre[0], 3);
    EXPECT_EQ(c.m_dMin[0], -1);
    EXPECT_EQ(c.m_dMax[0], 1);

    double out[4] = {9, 9, 9, 9};
    EXPECT_EQ(c.FindClosestCornerToEye(nullptr, nullptr, out), -1);
    EXPECT_EQ(out[0], 9);
}

} // namespace
