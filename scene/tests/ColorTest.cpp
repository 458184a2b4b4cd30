#include "vexel/3dColor.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "TestFiles.h"
#include "fw/ItemList.h"
#include "fw/Reporter.h"
#include "vexel/DefinitionText.h"
#include "vexel/Vexel.h"

namespace {

class ColorFiles : public TempDirTest {
protected:
    fw::RecordingReporter reporter;
};

std::vector<std::string> Names(C3dColorList& list)
{
    std::vector<std::string> names;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        names.push_back(list.GetNext(pos)->m_strName.str());
    return names;
}

TEST(Color, ComparisonsAndScaling)
{
    C3dColor a, b;
    a.SetColor4f(0.2f, 0.4f, 1.0f, 0.5f);
    b.SetColor4f(0.2f, 0.4f, 1.0f, 0.5f);
    EXPECT_EQ(a.Compare(&b), 1);
    EXPECT_EQ(a.Compare(0.2f, 0.4f, 1.0f, 0.5f, 0.0f), 1); // inclusive
    EXPECT_EQ(a.Compare(&b, 0.0f), 0);                     // strict
    EXPECT_EQ(a.Compare(0.25f, 0.4f, 1.0f, 0.5f, 0.01f), 0);

    float out[4];
    a.Compliment(out);
    EXPECT_FLOAT_EQ(out[0], 0.8f);
    EXPECT_FLOAT_EQ(out[1], 0.6f);
    EXPECT_FLOAT_EQ(out[2], 0.0f);
    EXPECT_FLOAT_EQ(out[3], 0.5f);

    C3dColor w;
    w.ScaleColor(2);
    EXPECT_EQ(w.m_fRed, 1);
    w.ScaleColor(0.5f);
    EXPECT_EQ(w.m_fAlpha, 0.5f);

    C3dColor named;
    named.m_strName = "Keep";
    named.SetColor4fv(&a);
    EXPECT_EQ(named.m_strName, "Keep");
    named.SetColor(&a);
    EXPECT_EQ(named.m_strName, "<none>");
}

TEST(ColorArray, ResizeRemoveAndIndex)
{
    C3dColorArray arr;
    EXPECT_EQ(arr.Add(1, 0, 0, 1), 0);
    arr.Add(0, 1, 0, 1);
    arr.Add(0, 0, 1, 1);
    EXPECT_EQ(arr.Remove(arr.GetAt(1)), 1);
    ASSERT_EQ(arr.GetCount(), 2);
    EXPECT_EQ(arr.GetAt(1)->m_fBlue, 1);
    C3dColor outside;
    EXPECT_EQ(arr.Remove(&outside), -1);
    EXPECT_EQ(arr.GetIndex(&outside), -1);

    ASSERT_EQ(arr.SetArraySize(5), 1);
    EXPECT_EQ(arr.GetAt(0)->m_fRed, 1);
    EXPECT_EQ(arr.GetAt(4)->m_strName, "<none>");
    EXPECT_EQ(arr.GetAt(4)->m_fGreen, 1);
    EXPECT_EQ(arr.SetArraySize(-1), 0);
    EXPECT_EQ(arr.GetCount(), 5);

    C3dColorArray copy;
    ASSERT_EQ(arr.Copy(&copy), 1);
    EXPECT_EQ(copy.GetCount(), 5);
    EXPECT_EQ(copy.GetAt(1)->m_fBlue, 1);
    EXPECT_NE(copy.Find(0, 0, 1, 1, 0.0f), nullptr);

    ASSERT_EQ(arr.Create(0), 1);
    EXPECT_EQ(arr.GetCount(), 0);
}

TEST_F(ColorFiles, ColourBlockClampsOnWriting)
{
    C3dColor c;
    c.SetColor4f(1.5f, -0.2f, 0.5f, 1.0f);
    CString colorLine;
    StoreThenLoad(
        Path("c.txt"), [&](CArchive& ar) { c.Serialize(ar, 330); },
        [&](CArchive& ar) {
            CDefinitionFile f(ar);
            CString line;
            ASSERT_TRUE(ReadDefinitionLine(ar, line));
            EXPECT_EQ(line, "C3dColor {");
            ReadDefinitionLine(ar, line);
            ReadDefinitionLine(ar, colorLine);
        });
    EXPECT_EQ(colorLine, "Color   < 1.000000 0.000000 0.500000 1.000000 > // RGBA");
    EXPECT_EQ(c.m_fRed, 1.0f);
    EXPECT_EQ(c.m_fGreen, 0.0f);
}

// Each value clamped into 0..1 on its own, bit for bit: a NaN and a negative zero stay as they are.
TEST_F(ColorFiles, ClampKeepsNaNAndSignedZeroAndCutsTheRest)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float in[][4] = {{nan, -0.0f, inf, -inf},
                           {std::nextafter(1.0f, 2.0f), -std::numeric_limits<float>::denorm_min(), 1.0f, 0.0f}};
    const float out[][4] = {{nan, -0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f, 0.0f}};
    for (int row = 0; row < 2; ++row) {
        C3dColor c;
        c.SetColor4f(in[row][0], in[row][1], in[row][2], in[row][3]);
        StoreThenLoad(
            Path("clamp.txt"), [&](CArchive& ar) { c.Serialize(ar, 330); }, [](CArchive&) {});
        const float got[4] = {c.m_fRed, c.m_fGreen, c.m_fBlue, c.m_fAlpha};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got[i]), std::bit_cast<std::uint32_t>(out[row][i]))
                << row << " " << i;
    }
}

TEST_F(ColorFiles, ColourArrayLinesRoundTrip)
{
    C3dColorArray a, b;
    a.Add(0.1f, 0.2f, 0.3f, 0.4f);
    a.Add(1, 0.5f, 0, 1);
    b.Create(2);
    StoreThenLoad(
        Path("arr.txt"), [&](CArchive& ar) { a.Serialize(ar, 330, 0); },
        [&](CArchive& ar) {
            CDefinitionFile f(ar);
            b.Serialize(ar, 330, 0);
            EXPECT_FALSE(f.HasFailed()) << f.Failure().GetString();
        });
    EXPECT_FLOAT_EQ(b.GetAt(0)->m_fAlpha, 0.4f);
    EXPECT_FLOAT_EQ(b.GetAt(1)->m_fGreen, 0.5f);
}

TEST_F(ColorFiles, SaveAndLoadKeepsNamesOrderAndValues)
{
    C3dColorList list;
    list.Append(C3dColor::Create("Cyan", 0, 0.7f, 0.7f, 1));
    list.Append(C3dColor::Create("Deep Sky Blue", 0, 0.75f, 1, 0.5f));
    list.Append(C3dColor::Create("", 0.25f, 0.25f, 0.25f, 1));
    list.Append(C3dColor::Create("a>b", 1, 1, 0, 1));
    list.Append(C3dColor::Create("Grün", 0, 1, 0, 1));
    list.SaveColors(Path("colors.clr"));

    const std::string bytes = ReadBytes(Path("colors.clr"));
    EXPECT_EQ(bytes.rfind("// Version: 3.30\r\n// Brantico Color Definition File\r\n", 0), 0u);
    EXPECT_EQ(bytes.find("Cyan"), std::string::npos); // blocks are scrambled

    C3dColorList back;
    back.LoadColors(Path("colors.clr"));
    EXPECT_EQ(Names(back), Names(list));
    EXPECT_FLOAT_EQ(back.Find("Deep Sky Blue")->m_fAlpha, 0.5f);
    EXPECT_TRUE(reporter.Boxes().empty()) << reporter.LastText().GetString();

    back.LoadColors(Path("colors.clr"));
    EXPECT_EQ(back.GetCount(), 5);
}

TEST_F(ColorFiles, DuplicateNamesKeepTheFirst)
{
    C3dColorList list;
    list.Append(C3dColor::Create("Red", 1, 0, 0, 1));
    list.Append(C3dColor::Create("Red", 0.5f, 0, 0, 1));
    list.SaveColors(Path("dup.clr"));
    C3dColorList back;
    back.LoadColors(Path("dup.clr"));
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.GetColor(0)->m_fRed, 1);
}

TEST_F(ColorFiles, FileWithoutHeaderKeepsItsFirstColour)
{
    std::string bytes;
    for (const char* line : {"C3dColor {", "\tName    < First >", "\tColor   < 1 0 0 1 > // RGBA", "}",
                             "C3dColor {", "\tName    < Second >", "\tColor   < 0 1 0 1 > // RGBA", "}"}) {
        std::string s = line;
        ScrambleDefinitionLine(s);
        bytes += s + "\r\n";
    }
    WriteBytes(Path("nohead.clr"), bytes);
    C3dColorList back;
    back.LoadColors(Path("nohead.clr"));
    EXPECT_EQ(Names(back), (std::vector<std::string>{"First", "Second"}));
}

TEST_F(ColorFiles, ReadsAfterAPlainFileLeftTheSharedCodecPlain)
{
    C3dColorList list;
    list.Append(C3dColor::Create("Orange", 1, 0.5f, 0.25f, 1));
    list.SaveColors(Path("o.clr"));

    ResetDefinitionLineCodec();
    std::string plainFirst = "// Version: 1.25";
    UnscrambleDefinitionLine(plainFirst); // a plain world file was read before
    ASSERT_EQ(IsPlainDefinitionFile(), 1);

    C3dColorList back;
    back.LoadColors(Path("o.clr"));
    EXPECT_EQ(Names(back), (std::vector<std::string>{"Orange"}));
    ResetDefinitionLineCodec();
}

TEST_F(ColorFiles, TruncatedFileKeepsWhatWasReadAndSaysWhere)
{
    C3dColorList list;
    list.Append(C3dColor::Create("One", 1, 0, 0, 1));
    list.Append(C3dColor::Create("Two", 0, 1, 0, 0.5f));
    list.SaveColors(Path("t.clr"));
    std::string bytes = ReadBytes(Path("t.clr"));
    // cut after the "Name" line of the second block
    std::size_t cut = 0;
    for (int lines = 0; lines < 6 + 4 + 2; ++lines)
        cut = bytes.find("\r\n", cut) + 2;
    WriteBytes(Path("t.clr"), bytes.substr(0, cut));

    C3dColorList back;
    back.LoadColors(Path("t.clr"));
    EXPECT_EQ(Names(back), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(back.GetColor(1)->m_fAlpha, 1.0f); // not read: default
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_NE(reporter.LastText().Find("line 12"), -1) << reporter.LastText().GetString();
}

TEST_F(ColorFiles, UnclosedBlockDoesNotSwallowTheNextOne)
{
    const std::string text = "// Version: 1.25\r\nC3dColor {\r\n\tName    < A >\r\n\tColor   < 1 0 0 1 >\r\n"
                             "C3dColor {\r\n\tName    < B >\r\n\tColor   < 0 0 1 1 >\r\n}\r\n";
    WriteBytes(Path("plain.txt"), text);
    CFile f;
    ASSERT_TRUE(f.Open(Path("plain.txt").c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    C3dColorList list;
    list.Serialize(ar, 125);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(def.IsPlain());
    EXPECT_EQ(def.Failure(), "line 5: a C3dColor block is not closed by \"}\"");
}

TEST_F(ColorFiles, FileEndingBeforeTheClosingLineIsReported)
{
    WriteBytes(Path("cut.txt"), "// Version: 1.25\r\nC3dColor {\r\n\tName    < A >\r\n\tColor   < 1 0 0 1 >\r\n");
    CFile f;
    ASSERT_TRUE(f.Open(Path("cut.txt").c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    C3dColorList list;
    list.Serialize(ar, 125);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A"}));
    EXPECT_EQ(def.Failure(), "line 4: the file ends inside a C3dColor block");
}

TEST_F(ColorFiles, OpenFailures)
{
    C3dColorList list;
    list.LoadColors(Path("missing.clr"));
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_EQ(reporter.LastText(), CString("C3dColorList::LoadColors - Color file read error.  Could not open file: '") +
                                       Path("missing.clr").c_str() + "'. ");
    list.LoadColors("");
    EXPECT_EQ(reporter.Boxes().size(), 1u);
    list.SaveColors(Path("no/such/folder/x.clr"));
    EXPECT_EQ(reporter.LastText(),
              CString("Could not open color file '") + Path("no/such/folder/x.clr").c_str() + "'!\n");
}

TEST_F(ColorFiles, ReaderErrorsStayQuietWhileTheContextHidesThem)
{
    C3dColorList list;
    Vexel.m_bShowErrors = 0;
    list.LoadColors(Path("missing.clr"));
    Vexel.m_bShowErrors = 1;
    EXPECT_TRUE(reporter.Boxes().empty());
}

TEST(ColorList, FindsIndexesAndFillsBoxes)
{
    C3dColorList list;
    list.Append(C3dColor::Create("Red", 1, 0, 0, 1));
    list.Append(C3dColor::Create("Blue", 0, 0, 1, 1));
    C3dColor probe;
    probe.m_strName = "Red";
    probe.SetColor4f(0, 0, 0, 1);
    EXPECT_EQ(list.Find(&probe), list.GetColor(0));
    C3dColor blueish;
    blueish.SetColor4f(0, 0, 1, 0.2f);
    EXPECT_EQ(list.GetIndex(&blueish), 1);
    EXPECT_EQ(list.GetColor(2), nullptr);
    EXPECT_EQ(list.GetColor(-1), nullptr);

    fw::MemoryItemList box;
    C3dColor current;
    current.m_strName = "blue";
    EXPECT_EQ(list.LoadComboBox(&box, &current), list.GetColor(1));
    ASSERT_EQ(box.GetCount(), 3);
    EXPECT_EQ(box.GetText(0), "<None>");
    EXPECT_EQ(box.GetItemDataPtr(0), nullptr);
    EXPECT_EQ(box.GetCurSel(), 2);

    C3dColorList empty;
    EXPECT_EQ(empty.LoadComboBox(&box, nullptr), nullptr);
    EXPECT_EQ(box.GetCount(), 1);
    EXPECT_EQ(box.GetCurSel(), 0);
}

} // namespace
