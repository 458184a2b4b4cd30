/*
 * Checks how textures are chosen by file extension, loaded, scaled, keyed by colour, written and
 * owned. The tests write small image files to a temporary directory and load them through
 * CTexture::Create, which either returns a new texture or replaces the one in a slot and returns
 * success. A recording reporter catches the messages, so a refusal with a message can be told from
 * a silent one. Replacing a slot deletes the old texture unless a texture list holds it.
 */
#include "vexel/Texture.h"

#include <cstring>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/Luminance.h"
#include "vexel/Vexel.h"

namespace {

// Republishes the scaling rule under public access, so it can be called without an object.
struct Probe : CTexture {
    using CTexture::Scale_down_to_power_of_2;
};

// A 24-bit bitmap file of w x h pixels whose blue byte is the column and green byte the row.
void WriteBmp(const std::string& path, long w, long h)
{
    HGLOBAL dib = CreateEmptyDIB(w, h, 24, BI_RGB);
    BYTE* bits = nullptr;
    SplitDIB(dib, nullptr, nullptr, &bits);
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x) {
            // Rows are stepped by DIBRowLength because DIB rows are padded to four bytes. A byte
            // holds the column modulo 256, so column 298 is stored as 298 - 256 = 42.
            bits[y * DIBRowLength(w, 24) + x * 3] = static_cast<BYTE>(x);
            bits[y * DIBRowLength(w, 24) + x * 3 + 1] = static_cast<BYTE>(y);
        }
    ASSERT_EQ(WriteDIBToFile(path.c_str(), dib), 1);
    FreeDIB(dib);
}

void WriteBw(const std::string& path)
{
    std::string s(512, '\0');
    // The sizes are two-byte numbers with the high byte first, so only the low bytes need setting
    // in the zeroed header.
    s[1] = 1, s[7] = 2, s[9] = 2, s[11] = 1; // 2 x 2, one channel, verbatim
    // One byte for each of the four pixels follows the 512-byte header. Binary mode keeps the
    // bytes from being changed as line ends.
    std::ofstream(path, std::ios::binary) << s << "abcd";
}

class TextureTest : public TempDirTest {
protected:
    // Keeps the reported messages, so tests can read the last one or see that there was none.
    fw::RecordingReporter reporter;
};

} // namespace

// The bw extension is known in all lower or all upper case only. The file flare.Bw does exist, so
// its null comes from the name and not from a failed read.
TEST_F(TextureTest, FactoryChoosesTheKindByExtension)
{
    WriteBw(Path("flare.bw"));
    WriteBw(Path("flare.BW"));
    WriteBw(Path("flare.Bw"));
    WriteBmp(Path("wood.bmp"), 300, 5);
    struct Case {
        const char* name;
        const CRuntimeClass* kind; // null: no texture
    };
    const std::vector<Case> cases = {
        {"flare.bw", RUNTIME_CLASS(CLuminance)}, {"flare.BW", RUNTIME_CLASS(CLuminance)},
        {"flare.Bw", nullptr},                   {"photo.jpeg", nullptr},
        {"movie.avi", nullptr},                  {"image.dib", nullptr},
        {"noextension", nullptr},                {"wood.bmp", RUNTIME_CLASS(CTextureImage)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTexture* t = CTexture::Create(Path(c.name).c_str());
        if (!c.kind) {
            EXPECT_EQ(t, nullptr);
            continue;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->IsKindOf(c.kind));
        EXPECT_EQ(t->m_bNeedsUpload, 1);
        delete t;
    }
    // Unknown extensions give null without a message, unlike the known but unsupported kinds
    // tested further down.
    EXPECT_TRUE(reporter.Boxes().empty());
    EXPECT_EQ(CTexture::Create(nullptr), nullptr);
}

TEST_F(TextureTest, BitmapTexturesScaleToPowersOfTwo)
{
    WriteBmp(Path("wood.bmp"), 300, 5);
    CTexture* t = CTexture::Create(Path("wood.bmp").c_str());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_nWidth, 256);
    EXPECT_EQ(t->m_nHeight, 4);
    // The pixels are widened to four bytes though the file has 24 bits, which is why column 255
    // starts at byte 255 * 4.
    EXPECT_EQ(t->GetBytesPerPixel(), 4u);
    EXPECT_EQ(t->m_nSourceBitCount, 24);
    EXPECT_EQ(t->m_strFileName, Path("wood.bmp").c_str());
    // Nearest pixel: destination column 255 samples source column 255 * 300 / 256 = 298.
    EXPECT_EQ(t->m_pBits[255 * 4], 298 & 0xFF);
    delete t;

    // Above the maximum texture size: a message and the clamp.
    const int saved = Vexel.m_nMaxTextureSize;
    Vexel.m_nMaxTextureSize = 64;
    t = CTexture::Create(Path("wood.bmp").c_str());
    // Put back before the assertion below, which would leave the test on failure and let the small
    // limit reach later tests.
    Vexel.m_nMaxTextureSize = saved;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_nWidth, 64);
    EXPECT_NE(reporter.LastText().Find("maximum capablewidth of 64"), -1);
    delete t;
}

TEST_F(TextureTest, OtherImageKindsAreReportedAsNotSupported)
{
    for (const char* name : {"photo.jpg", "photo.png", "scan.TGA"}) {
        SCOPED_TRACE(name);
        // Without this the message for an earlier name could satisfy the check for this one.
        reporter.Clear();
        // The file has to exist, so that the message can't be about a missing one.
        WriteBytes(Path(name), "not an image");
        EXPECT_EQ(CTexture::Create(Path(name).c_str()), nullptr);
        EXPECT_NE(reporter.LastText().Find("not supported"), -1);
    }
}

TEST_F(TextureTest, ViewImageIsWrittenAsBitmap)
{
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, 3, 2, 1, 24, BI_RGB, 24, 2952, 2952, 0, 0};
    std::vector<BYTE> rows(24); // two rows of 3 x 3 bytes, padded to 12
    // The values 1 to 24 fill the padding bytes too, so the comparison below covers the whole rows
    // and not just the pixels.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<BYTE>(i + 1);
    CTextureImage writer;
    ASSERT_EQ(writer.WriteImageFile(Path("view.bmp").c_str(), &info, rows.data()), 1);
    HGLOBAL dib = OpenDIB(Path("view.bmp").c_str());
    ASSERT_NE(dib, nullptr);
    BYTE* bits = nullptr;
    SplitDIB(dib, nullptr, nullptr, &bits);
    EXPECT_EQ(std::memcmp(bits, rows.data(), rows.size()), 0);
    FreeDIB(dib);

    // Kinds without an encoder: a message, and an existing file stays as it was.
    WriteBytes(Path("view.png"), "old");
    EXPECT_EQ(writer.WriteImageFile(Path("view.png").c_str(), &info, rows.data()), 0);
    EXPECT_NE(reporter.LastText().Find("only .bmp files are supported"), -1);
    EXPECT_EQ(ReadBytes(Path("view.png")), "old");
}

TEST(TextureRules, ExtensionsAndPowersOfTwo)
{
    // TGAX passes although it is longer than tga, but bwx doesn't pass for bw. Upper case is
    // accepted.
    const std::vector<std::pair<const char*, int>> imports = {{"jpeg", 0}, {"TGAX", 1}, {"bwx", 0},
                                                              {"BW", 1},   {"dib", 1},  {"gif", 0}};
    for (const auto& [ext, supported] : imports)
        EXPECT_EQ(CTexture::IsImportExtensionSupported(ext), supported) << ext;
    EXPECT_EQ(CTexture::IsExportExtensionSupported("PNG"), 1);
    EXPECT_EQ(CTexture::IsExportExtensionSupported("tga"), 0);
    // Values between powers go down, 300 to 256, and 32768 is the ceiling. A negative number also
    // ends at the ceiling, while 0 stays 0.
    const std::vector<std::pair<long, int>> powers = {{0, 0},          {1, 1},         {300, 256},
                                                      {65535, 32768}, {100000, 32768}, {-5, 32768}};
    for (const auto& [n, p] : powers)
        EXPECT_EQ(Probe::Scale_down_to_power_of_2(n), p) << n;
    // The filter texts: pairs of zero-ended texts, the whole ended by a second zero.
    const char* f = CTexture::GetExportFilter();
    std::vector<std::string> parts;
    // Steps over each text and its ending zero; the empty text at the end stops the loop. Ten
    // parts are five pairs of a label and a pattern, so parts[1] is the first pattern.
    for (; *f; f += std::strlen(f) + 1)
        parts.emplace_back(f);
    EXPECT_EQ(parts.size(), 10u);
    EXPECT_EQ(parts[1], "*.bmp;*.jpg;*.png;*.avi");
}

TEST(TextureRules, ColourKeying)
{
    CTextureImage t;
    // Bytes are blue, green, red, alpha, so the red key colour is (0, 0, 255). The variance 0.1
    // gives 0.1 * 255 = 25.5, cut to 25. The first pixel is off by 10, 20 and 25, and passes
    // because each channel is compared on its own. The starting alpha 7 is neither result, so both
    // must have been written.
    std::vector<BYTE> pixels = {10, 20, 230, 7, 26, 0, 255, 7};
    t.m_pBits = pixels.data();
    t.m_nWidth = 2;
    t.m_nHeight = 1;
    t.m_bTransparent = 1;
    t.m_TransparentColor.SetColor4f(1, 0, 0, 1);
    t.m_fVariance = 0.1f;
    t.ApplyTransparency();
    EXPECT_EQ(pixels[3], 0);   // within 25 of (0, 0, 255)
    EXPECT_EQ(pixels[7], 255); // blue 26 is one too far
    // With keying off, every pixel becomes opaque again, including one that was keyed out before.
    t.m_bTransparent = 0;
    t.ApplyTransparency();
    EXPECT_EQ(pixels[3], 255);
    // The pixels belong to the vector, so t must not reach its destructor still pointing at them.
    t.m_pBits = nullptr;
}

TEST_F(TextureTest, ListHeldTexturesSurviveSlotsAndMaps)
{
    WriteBw(Path("a.bw"));
    WriteBw(Path("b.bw"));
    CTextureArray list;
    CTexture* held = CTexture::Create(Path("a.bw").c_str());
    ASSERT_NE(held, nullptr);
    list.Append(held);
    list.Append(held); // once only
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(held->m_bHeldByList, 1);
    EXPECT_EQ(list.Find(CString(Path("a.bw").c_str())), held);

    // Replacing the slot's texture leaves the list's texture alone (ASan sees a double delete).
    CTexture* slot = held;
    // The slot form puts the new texture in place of the old one; held is in the list and must
    // live on, as the read of its width shows.
    ASSERT_EQ(CTexture::Create(Path("b.bw").c_str(), &slot), 1);
    EXPECT_NE(slot, held);
    EXPECT_EQ(held->m_nWidth, 2);
    // A texture of no list is the slot's own: replacing it deletes it (ASan sees a leak otherwise).
    EXPECT_EQ(CTexture::Create(Path("missing.bw").c_str(), &slot), 0);
    // A failed load still empties the slot: the old texture is gone and the pointer is null, not
    // left dangling.
    EXPECT_EQ(slot, nullptr);

    CTexture* taken = CTexture::Create(Path("b.bw").c_str());
    list.Append(taken);
    // Removing hands the texture back to the caller, who then has to delete it. A second removal
    // finds nothing and returns 0.
    EXPECT_EQ(list.Remove(taken), 1);
    EXPECT_EQ(taken->m_bHeldByList, 0);
    EXPECT_EQ(list.Remove(taken), 0);
    delete taken;
}
