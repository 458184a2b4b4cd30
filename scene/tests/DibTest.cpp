/*
 * Exercises the bitmap functions by assembling files in memory, writing them to a temporary
 * directory and loading them again through OpenDIB. BmpFile and Header build both the sound and
 * the damaged files, and Bits reaches the pixel rows of a DIB. The fixture's recorder collects
 * message boxes, so sound files must leave it empty and each damaged one must leave exactly one
 * box. The later tests create DIBs directly in memory to check sizes, conversions, stretching and
 * mask arithmetic. DIBs are global memory handles, which the tests release through FreeDIB.
 */
#include "vexel/Dib.h"

#include <cstring>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "fw/Reporter.h"

namespace {

// Appends the raw bytes of v, so the type decides the width in the file: Put<WORD> gives 2 bytes
// where a plain literal would give an int's 4.
template <class T> void Put(std::string& s, T v) { s.append(reinterpret_cast<const char*>(&v), sizeof v); }

// A bitmap file: optional file header, 40-byte header, table and rows as given.
std::string BmpFile(const BITMAPINFOHEADER& h, const std::string& table, const std::string& rows,
                    bool fileHeader = true, DWORD bitsOffset = 0)
{
    std::string s;
    if (fileHeader) {
        Put<WORD>(s, DIB_FILE_TYPE);
        Put<DWORD>(s, static_cast<DWORD>(14 + 40 + table.size() + rows.size()));
        Put<DWORD>(s, 0);
        // Zero asks for the true offset, 54 plus the table; any other value is written as given,
        // so a case can point past the end.
        Put<DWORD>(s, bitsOffset ? bitsOffset : static_cast<DWORD>(14 + 40 + table.size()));
    }
    Put(s, h);
    return s + table + rows;
}

BITMAPINFOHEADER Header(LONG w, LONG h, WORD bits, DWORD compression = BI_RGB)
{
    BITMAPINFOHEADER hd{};
    hd.biSize = 40;
    hd.biWidth = w;
    hd.biHeight = h;
    hd.biPlanes = 1;
    hd.biBitCount = bits;
    hd.biCompression = compression;
    return hd;
}

// A failed split is only recorded, not fatal, and the caller then gets a null pointer.
BYTE* Bits(HGLOBAL dib)
{
    BYTE* bits = nullptr;
    EXPECT_EQ(SplitDIB(dib, nullptr, nullptr, &bits), 1);
    return bits;
}

class DibTest : public TempDirTest {
protected:
    fw::RecordingReporter reporter;
};

} // namespace

TEST_F(DibTest, WrittenBitmapReadsBackByteForByte)
{
    HGLOBAL dib = CreateEmptyDIB(3, 2, 24, BI_RGB);
    ASSERT_NE(dib, nullptr);
    BYTE* bits = Bits(dib);
    // Sets the first 16 of the 24 row bytes (3 pixels take 9 bytes, padded to 12, times two rows)
    // to distinct values 1, 8, 15 up to 106, so shifted bytes show up.
    for (int i = 0; i < 16; ++i)
        bits[i] = static_cast<BYTE>(i * 7 + 1);
    const std::string path = Path("view.bmp");
    ASSERT_EQ(WriteDIBToFile(path.c_str(), dib), 1);

    const std::string file = ReadBytes(path);
    ASSERT_EQ(file.size(), 14 + GlobalSize(dib));
    EXPECT_EQ(file.substr(0, 2), "BM");
    DWORD size, offset;
    // Copied with memcpy because the fields at 2 and 10 are not aligned for a DWORD.
    std::memcpy(&size, file.data() + 2, 4);
    std::memcpy(&offset, file.data() + 10, 4);
    EXPECT_EQ(size, file.size());
    // 14 bytes of file header plus 40 of bitmap header; 24 bits need no colour table.
    EXPECT_EQ(offset, 54u);

    HGLOBAL back = OpenDIB(path.c_str());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(GlobalSize(back), GlobalSize(dib));
    EXPECT_EQ(std::memcmp(GlobalLock(back), GlobalLock(dib), GlobalSize(dib)), 0);
    GlobalUnlock(back);
    GlobalUnlock(dib);
    EXPECT_TRUE(reporter.Boxes().empty());
    FreeDIB(back);
    FreeDIB(dib);
}

TEST_F(DibTest, FileWithoutFileHeaderAndCoreHeaderFiles)
{
    // No 14-byte file header: read from the start.
    std::string rows(16, '\0');
    rows[0] = 'A';
    WriteBytes(Path("bare.bmp"), BmpFile(Header(2, 2, 24), "", rows, false));
    HGLOBAL bare = OpenDIB(Path("bare.bmp").c_str());
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(Bits(bare)[0], 'A');
    FreeDIB(bare);

    // A core header of 4 bits: a 40-byte header, 16 colours, 4-byte entries ending in 0.
    std::string core;
    Put<WORD>(core, DIB_FILE_TYPE);
    Put<DWORD>(core, 0);
    Put<DWORD>(core, 0);
    // The rows start after the 12-byte core header and 16 colours of 3 bytes each.
    Put<DWORD>(core, 14 + 12 + 48);
    Put(core, BITMAPCOREHEADER{12, 3, 1, 1, 4});
    // Entry i holds i, i + 1, i + 2, so a wrong stride or a swapped channel gives a different
    // number in the widened table.
    for (int i = 0; i < 16; ++i)
        core += std::string{static_cast<char>(i), static_cast<char>(i + 1), static_cast<char>(i + 2)};
    // Three 4-bit pixels take 2 bytes, padded to 4. The explicit length keeps the zero bytes in
    // the string.
    core += std::string("\x12\x30\x00\x00", 4);
    WriteBytes(Path("core.bmp"), core);
    HGLOBAL dib = OpenDIB(Path("core.bmp").c_str());
    ASSERT_NE(dib, nullptr);
    BITMAPINFOHEADER* h;
    BYTE* table;
    ASSERT_EQ(SplitDIB(dib, &h, &table, nullptr), 1);
    EXPECT_EQ(h->biSize, 40u);
    EXPECT_EQ(h->biClrUsed, 16u);
    EXPECT_EQ(GetDIBColorTableSize(h), 64);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(table[i * 4], i);
        EXPECT_EQ(table[i * 4 + 2], i + 2);
        EXPECT_EQ(table[i * 4 + 3], 0);
    }
    EXPECT_EQ(Bits(dib)[0], 0x12);
    FreeDIB(dib);
    EXPECT_TRUE(reporter.Boxes().empty());
}

// One damaged file: what names it in the trace, bytes is the whole file.
struct DamagedCase {
    const char* what;
    std::string bytes;
    const char* reason; // a word of the message
};

TEST_F(DibTest, DamagedHeadersAreRefusedWithAMessage)
{
    const std::string rows6(16, 'x'); // two rows of 2 x 24 bits, 8 bytes each
    BITMAPINFOHEADER v4 = Header(2, 2, 24);
    v4.biSize = 108;
    BITMAPINFOHEADER manyColours = Header(2, 2, 8);
    manyColours.biClrUsed = 300;
    BITMAPINFOHEADER smallImage = Header(2, 2, 24);
    smallImage.biSizeImage = 4;
    BITMAPINFOHEADER hugeColours = Header(2, 2, 24);
    // At 4 bytes an entry this is 2 to the power 32, which wraps to 0 in 32 bits; the size must be
    // checked without that wrap, or the table would seem empty.
    hugeColours.biClrUsed = 0x40000000;
    BITMAPINFOHEADER rle = Header(2, 2, 24, BI_RLE8);
    // Each case breaks one thing and keeps the rest plausible, so the expected word identifies the
    // check that fired. For example, the 300 colours come with all their 1200 bytes, leaving only
    // the count above 256 to complain about, while the 8-bit case has 100 of the 1024 table bytes
    // it needs.
    const std::vector<DamagedCase> cases = {
        {"header of 108 bytes", BmpFile(v4, "", rows6), "size"},
        {"zero width", BmpFile(Header(0, 2, 24), "", rows6), "positive"},
        {"top-down rows", BmpFile(Header(2, -2, 24), "", rows6), "top-down"},
        {"bit count 7", BmpFile(Header(2, 2, 7), "", rows6), "bit count"},
        {"run-length 24 bits", BmpFile(rle, "", rows6), "compression"},
        {"300 colours for 8 bits", BmpFile(manyColours, std::string(1200, '\0'), rows6), "colours"},
        {"image size below the rows", BmpFile(smallImage, "", rows6), "image size"},
        {"colour table past the end", BmpFile(Header(2, 2, 8), std::string(100, '\0'), ""), "colour table"},
        {"colours used past the end", BmpFile(hugeColours, "", rows6), "colour table"},
        {"rows past the end", BmpFile(Header(2, 3, 24), "", rows6), "shorter"},
        {"huge width and height", BmpFile(Header(0x7FFFFFFF, 0x7FFFFFFF, 32), "", rows6), "width and height"},
        {"pixel offset past the end", BmpFile(Header(2, 2, 24), "", rows6, true, 100000), "offset"},
        {"short header", std::string("BM\0\0\0\0\0\0\0\0\0\0\0\0\x28\0\0\0", 18), "too short"},
        {"empty file", "", "too short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the boxes of earlier cases would add up and the count of one below would
        // fail.
        reporter.Clear();
        WriteBytes(Path("bad.bmp"), c.bytes);
        EXPECT_EQ(OpenDIB(Path("bad.bmp").c_str()), nullptr);
        ASSERT_EQ(reporter.Boxes().size(), 1u);
        EXPECT_EQ(reporter.Boxes()[0].request.caption, "OpenDIB File Error!");
        EXPECT_TRUE(reporter.LastText().Find("Error reading file '") == 0);
        EXPECT_NE(reporter.LastText().Find(c.reason), -1) << reporter.LastText().GetString();
    }
    reporter.Clear();
    EXPECT_EQ(OpenDIB(Path("missing.bmp").c_str()), nullptr);
    EXPECT_NE(reporter.LastText().Find("No such file"), -1);
}

TEST_F(DibTest, EmptyDibSizes)
{
    HGLOBAL d16 = CreateEmptyDIB(3, 2, 16, BI_RGB);
    ASSERT_NE(d16, nullptr);
    // 3 pixels of 16 bits are 6 bytes, padded to 8, for two rows.
    EXPECT_EQ(GlobalSize(d16), 40u + 16u);
    HGLOBAL d8 = CreateEmptyDIB(3, 2, 8, BI_RGB);
    ASSERT_NE(d8, nullptr);
    // Rows of 3 bytes are padded to 4, and an 8-bit DIB gets a full table of 256 entries of 4
    // bytes.
    EXPECT_EQ(GlobalSize(d8), 40u + 8u + 1024u);
    BITMAPINFOHEADER h;
    ASSERT_EQ(CompleteDIBHeader(d8, &h), 1);
    EXPECT_EQ(h.biSizeImage, 8u);
    EXPECT_EQ(h.biClrUsed, 256u);
    for (int bits : {1, 4})
        EXPECT_EQ(CreateEmptyDIB(3, 2, bits, BI_RGB), nullptr);
    for (DWORD compression : {BI_RLE8, BI_RLE4})
        EXPECT_EQ(CreateEmptyDIB(3, 2, 8, compression), nullptr);
    FreeDIB(d16);
    FreeDIB(d8);
}

TEST_F(DibTest, ConversionsKeepColours)
{
    // An 8-bit DIB with two colours becomes 32 and 16 bits through its table.
    std::string table(8, '\0');
    table[0] = 10, table[1] = 20, table[2] = (char)230; // entry 0: blue 10, green 20, red 230
    table[6] = (char)255;                               // entry 1: red 255
    BITMAPINFOHEADER h = Header(2, 1, 8);
    h.biClrUsed = 2;
    // Pixel 0 uses entry 0, pixel 1 uses entry 1; two bytes pad the row.
    WriteBytes(Path("pal.bmp"), BmpFile(h, table, std::string("\x00\x01\x00\x00", 4)));
    HGLOBAL dib = OpenDIB(Path("pal.bmp").c_str());
    ASSERT_NE(dib, nullptr);
    // A duplicate is converted because dib itself is needed unchanged for the save below.
    HGLOBAL copy = DuplicateDIB(dib);
    HGLOBAL wide = ConvertDIBFormat(copy, 32, BI_RGB);
    ASSERT_NE(wide, nullptr);
    const BYTE* p = Bits(wide);
    EXPECT_EQ(std::vector<int>(p, p + 8), (std::vector<int>{10, 20, 230, 0, 0, 0, 255, 0}));

    HGLOBAL again = ConvertDIBFormat(wide, 16, BI_BITFIELDS);
    ASSERT_NE(again, nullptr);
    WORD px;
    // The second pixel starts at byte 2. Red 255 becomes 31 in the top five bits: 31 << 11 is
    // 0xF800.
    std::memcpy(&px, Bits(again) + 2, 2);
    EXPECT_EQ(px, 0xF800);

    // Not allowed or needing a palette: null, the input left intact.
    EXPECT_EQ(ConvertDIBFormat(again, 24, BI_BITFIELDS), nullptr);
    EXPECT_EQ(ConvertDIBFormat(again, 8, BI_RGB), nullptr);
    EXPECT_EQ(GetDIBBitCount(again), 16);

    const std::string saved = Path("saved.bmp");
    ASSERT_EQ(SaveDIBInFormat(saved.c_str(), dib, 24, BI_RGB), 1);
    HGLOBAL read = OpenDIB(saved.c_str());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(GetDIBBitCount(read), 24);
    // Byte 5 is the red of the second pixel: 3 bytes for the first, then blue and green.
    EXPECT_EQ(Bits(read)[5], 255);
    EXPECT_EQ(GetDIBBitCount(dib), 8); // the given DIB is not changed
    for (HGLOBAL d : {dib, again, read})
        FreeDIB(d);
}

TEST_F(DibTest, StretchDrawPicksTheNearestPixel)
{
    HGLOBAL src = CreateEmptyDIB(2, 2, 24, BI_RGB);
    BYTE* s = Bits(src);
    // Bottom row: pixels 1 and 2; top row (at offset 8): 3 and 4 (blue byte).
    s[0] = 1, s[3] = 2, s[8] = 3, s[11] = 4;
    HGLOBAL dst = CreateEmptyDIB(4, 4, 32, BI_RGB);
    // The result is the number of rows drawn. Each source pixel fills a 2 x 2 block, and the rows
    // stay bottom-up in memory.
    EXPECT_EQ(StretchDrawDIB(dst, 0, 0, 4, 4, src, 0, 0, 2, 2, SRCCOPY), 4);
    const BYTE* d = Bits(dst);
    std::vector<int> blue;
    for (int i = 0; i < 16; ++i)
        blue.push_back(d[i * 4]);
    EXPECT_EQ(blue, (std::vector<int>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));

    // From (2, 2) only 2 x 2 of the asked 8 x 8 pixels lie inside the target, hence 2 rows.
    // WHITENESS reads no source, so null is accepted.
    EXPECT_EQ(StretchDrawDIB(dst, 2, 2, 8, 8, nullptr, 0, 0, 0, 0, WHITENESS), 2);
    EXPECT_EQ(Bits(dst)[8], 0xFF); // bottom row, third pixel: inside the clipped rectangle
    EXPECT_EQ(Bits(dst)[0], 1);    // bottom-left pixel: outside it
    EXPECT_EQ(StretchDrawDIB(dst, 0, 0, 4, 4, src, 0, 0, 2, 2, 0x00EE0086), 0);
    FreeDIB(src);
    FreeDIB(dst);
}

TEST(DibMasks, Bits)
{
    EXPECT_EQ(IsMaskContiguous(0x07E0), 1);
    EXPECT_EQ(IsMaskContiguous(0x0F0F), 0);
    // With all 32 bits set, adding 1 wraps to 0, an edge for mask arithmetic.
    EXPECT_EQ(IsMaskContiguous(0xFFFFFFFF), 1);
    // 255 stands for "no bit set", as it can't be a bit position in a 32-bit mask.
    EXPECT_EQ(HighestMaskBit(0), 255);
    EXPECT_EQ(LowestMaskBit(0), 255);
    EXPECT_EQ(HighestMaskBit(0xF800), 15);
    EXPECT_EQ(LowestMaskBit(0xF800), 11);
    EXPECT_EQ(CountMaskBits(0xF800), 5);
}
