/*
 * Builds small image files byte by byte and feeds them to CLuminance, checking the decoded pixels
 * or the refusal. The helpers assemble a 512-byte header and, for run-length files, the row tables
 * and packed rows, and their optional arguments let a test state a false offset or length. The
 * fixture records message boxes, so each test can also tell a silent refusal from a reported one.
 * The last test leaves images aside and checks the settings as definition text, both read back and
 * line by line.
 */
#include "vexel/Luminance.h"

#include <cstring>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/DefinitionText.h"

namespace {

// The high byte goes first whatever the machine's own order: 474 is 0x01DA and is stored as 01 DA.
void Put16(std::string& s, unsigned v)
{
    s += static_cast<char>(v >> 8);
    s += static_cast<char>(v & 0xFF);
}
void Put32(std::string& s, unsigned v)
{
    Put16(s, v >> 16);
    Put16(s, v & 0xFFFF);
}

// Storage 0 means plain rows and 1 means run-length rows. The fields fill the first 12 bytes and
// zeros pad the header to 512, where the rows or the tables begin.
std::string Header(int storage, unsigned x, unsigned y, unsigned z, unsigned magic = 474)
{
    std::string s;
    Put16(s, magic);
    s += static_cast<char>(storage);
    s += '\x01';
    Put16(s, 2);
    Put16(s, x);
    Put16(s, y);
    Put16(s, z);
    s.resize(512, '\0');
    return s;
}

// A run-length file of one channel: the tables, then the rows; starts and lengths as given
// (kept or replaced by the caller to damage the file).
std::string RleFile(unsigned x, const std::vector<std::string>& rows, std::vector<unsigned> starts = {},
                    std::vector<unsigned> lengths = {})
{
    const unsigned y = static_cast<unsigned>(rows.size());
    std::string s = Header(1, x, y, 1);
    // Each row has a 4-byte start and a 4-byte length, so the rows begin after 8 * y bytes of
    // tables. With two rows of 7 and 2 bytes the starts are 528 and 535.
    unsigned at = 512 + 8 * y;
    for (unsigned i = 0; i < y; ++i) {
        // An entry passed by the caller is kept as it is, and only the missing ones get their true
        // value. That is how a test falsifies one table and leaves the other correct.
        if (starts.size() <= i)
            starts.push_back(at);
        if (lengths.size() <= i)
            lengths.push_back(static_cast<unsigned>(rows[i].size()));
        // The position advances by the real size of the row, so a false length in the table does
        // not shift the rows after it.
        at += static_cast<unsigned>(rows[i].size());
    }
    // All starts come first and all lengths follow; the two are not interleaved.
    for (unsigned v : starts)
        Put32(s, v);
    for (unsigned v : lengths)
        Put32(s, v);
    for (const auto& r : rows)
        s += r;
    return s;
}

class LuminanceTest : public TempDirTest {
protected:
    fw::RecordingReporter reporter;
};

} // namespace

TEST_F(LuminanceTest, VerbatimFileLoadsRowsInFileOrder)
{
    std::string file = Header(0, 64, 32, 1, 0xBEEF); // any magic is accepted
    // Row y is filled with y + 1, so each row can be recognised by its value.
    for (int y = 0; y < 32; ++y)
        file += std::string(64, static_cast<char>(y + 1));
    WriteBytes(Path("flare.bw"), file);
    CLuminance image;
    ASSERT_EQ(image.ReadImageFile(Path("flare.bw").c_str()), 1);
    EXPECT_EQ(image.m_nWidth, 64);
    EXPECT_EQ(image.m_nHeight, 32);
    EXPECT_EQ(image.GetBytesPerPixel(), 1u);
    EXPECT_EQ(image.m_enTextureType, 0x1909);
    EXPECT_EQ(image.m_bNeedsUpload, 1);
    EXPECT_EQ(image.m_strFileName, Path("flare.bw").c_str());
    // The last pixel of each row is read, which checks the row order and the width together: index
    // 127 ends row 1 and must hold 2.
    for (int y = 0; y < 32; ++y)
        EXPECT_EQ(image.m_pBits[y * 64 + 63], y + 1);
    EXPECT_TRUE(reporter.Boxes().empty());
}

TEST_F(LuminanceTest, RunLengthRowsDecode)
{
    // A row without its closing 0 code loads when its runs filled it.
    WriteBytes(Path("rle.bw"),
               RleFile(5, {std::string("\x83\x0A\x14\x1E\x02\x63\x00", 7), std::string("\x05\x07", 2)}));
    CLuminance image;
    ASSERT_EQ(image.ReadImageFile(Path("rle.bw").c_str()), 1);
    // A code with the high bit set copies that many bytes, so 0x83 takes 10, 20, 30. Without the
    // bit the next byte is repeated: 02 63 gives 99 twice, and 05 07 fills the second row with
    // five sevens.
    EXPECT_EQ(std::vector<int>(image.m_pBits, image.m_pBits + 10),
              (std::vector<int>{10, 20, 30, 99, 99, 7, 7, 7, 7, 7}));
}

TEST_F(LuminanceTest, ColourFilesAndMissingFiles)
{
    // The 12 bytes are exactly 2 * 2 pixels of 3 channels, so the file is complete and is turned
    // down for its channel count alone, without a message.
    std::string three = Header(0, 2, 2, 3) + std::string(12, 'x');
    WriteBytes(Path("colour.bw"), three);
    CLuminance image;
    EXPECT_EQ(image.ReadImageFile(Path("colour.bw").c_str()), 0);
    EXPECT_TRUE(reporter.Boxes().empty());

    EXPECT_EQ(image.ReadImageFile(Path("missing.bw").c_str()), 0);
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_EQ(reporter.LastText(), "No such file or directory");
    EXPECT_EQ(reporter.Boxes()[0].request.Icon(), MB_ICONERROR);
}

TEST_F(LuminanceTest, HostileFilesAreRefusedWithoutOverrun)
{
    // This row is valid for a width of five: five literal bytes and the closing 0. Most cases
    // below keep it and falsify one thing around it.
    const std::string row("\x85\x01\x02\x03\x04\x05\x00", 7);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // In the case with length 70, the single row starts at 520 and really ends at 527, so the
    // stated length points past the file. In the one with a fill after a literal, three of five
    // pixels are set and 0x7F asks for 127 more.
    const std::vector<Case> cases = {
        {"row longer than the row buffer", RleFile(1, {row}, {}, {300})},
        {"row start past the end", RleFile(5, {row}, {100000})},
        {"row running past the end", RleFile(5, {row}, {}, {70})},
        {"literal run longer than the row", RleFile(4, {row})},
        {"fill run longer than the row", RleFile(5, {std::string("\x06\x01\x00", 3)})},
        {"fill run longer than the row after a literal", RleFile(5, {std::string("\x83\x01\x02\x03\x7F\x09", 6)})},
        {"literal run past the row data", RleFile(5, {std::string("\x85\x01\x02", 3)})},
        {"fill run without its value", RleFile(5, {std::string("\x05", 1)})},
        {"tables past the end", Header(1, 4, 60000, 1)},
        {"verbatim rows past the end", Header(0, 64, 64, 1) + std::string(100, 'x')},
        {"zero width", Header(0, 0, 4, 1)},
        {"short header", std::string("\x01\xDA\x00\x01", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder is shared by all cases, so it is emptied to let each one be held to exactly
        // one box.
        reporter.Clear();
        WriteBytes(Path("bad.bw"), c.bytes);
        CLuminance image;
        EXPECT_EQ(image.ReadImageFile(Path("bad.bw").c_str()), 0);
        // No partly decoded picture may remain after a refusal.
        EXPECT_EQ(image.m_pBits, nullptr);
        ASSERT_EQ(reporter.Boxes().size(), 1u);
        EXPECT_NE(reporter.LastText().Find("is damaged"), -1) << reporter.LastText().GetString();
    }
}

TEST_F(LuminanceTest, WrittenTextReadsBack)
{
    CLuminance written;
    written.m_enTextureMode = 0x1E01;
    written.m_bTransparent = 1;
    written.m_TransparentColor.SetColor4f(0.5f, 0.25f, 1, 1);
    written.m_fVariance = 0.2f;
    CLuminance read;
    StoreThenLoad(
        Path("lum.txt"), [&](CArchive& ar) { written.Serialize(ar, 100); },
        [&](CArchive& ar) {
            CDefinitionFile file(ar);
            read.Serialize(ar, 100);
            EXPECT_FALSE(file.HasFailed()) << file.Failure().GetString();
            CString line;
            ASSERT_TRUE(ReadDefinitionLine(ar, line));
            EXPECT_EQ(line, "}"); // the closing line of the outer block is the caller's
        });
    // Head line, the CTexture block one level deeper, the closing line at the head's level.
    CFile f;
    ASSERT_TRUE(f.Open(Path("lum.txt").c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile file(ar);
    std::vector<CString> lines;
    // This reads the lines with their indentation kept, which the checks below measure.
    for (CString line; ReadDefinitionLineAsIs(ar, line);)
        lines.push_back(line);
    // Eleven lines are the two openers, seven settings and the two closers. The count is asserted
    // because the indexes below go up to 10.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "CLuminance {");
    // Indentation as the line codec stores a tab.
    const auto indent = [](const CString& l) { return std::string(l.GetString()).find_first_not_of(" \t"); };
    // One level of indentation is measured from the file and not assumed, and the deeper lines are
    // compared with multiples of it.
    const size_t one = indent(lines[1]);
    // Without this check an indentation of 0 would pass the comparisons below, since twice 0 is
    // still 0.
    EXPECT_GT(one, 0u);
    EXPECT_EQ(std::string(lines[1].GetString()).substr(one), "CTexture {");
    EXPECT_EQ(indent(lines[2]), 2 * one);
    EXPECT_EQ(std::string(lines[9].GetString()).substr(one), "}");
    EXPECT_EQ(indent(lines[9]), one);
    EXPECT_EQ(lines[10], "}");
    EXPECT_EQ(read.m_enTextureMode, 0x1E01);
    EXPECT_EQ(read.m_bTransparent, 1);
    EXPECT_FLOAT_EQ(read.m_TransparentColor.m_fGreen, 0.25f);
    EXPECT_FLOAT_EQ(read.m_fVariance, 0.2f);
}
