// The 3D text object without a context: names, the text block, layout sizes and bounds.
#include <gtest/gtest.h>

#include <memory>

#include "LightTestFiles.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dText.h"

namespace {

// Reads and writes text blocks in a temporary directory. The library is reset before each test,
// because a new text takes its default name from a running number that other tests would have
// moved on.
class TextTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // The first text of a test must be "Text 0" and the second "Text 1", which holds only if
        // the count starts afresh here.
        vexel::ResetLibraryState();
    }
    // Reads one text block in one of two ways. With into null, the keyword line picks the class
    // through IsShapeClass and the new object is returned. With into set, the block is read into
    // the caller's object and the result is null, so values preset in that object can be looked at
    // afterwards. A failed assertion inside the lambda leaves only the lambda, so callers check
    // the result themselves.
    std::unique_ptr<C3dObject> ReadText(const std::string& file, std::string* rest = nullptr,
                                        CString* failure = nullptr, C3dObjectTTF* into = nullptr) {
        std::unique_ptr<C3dObject> object;
        CString f = lighttest::ReadDefinition(
            Path(file.c_str()),
            [&](CArchive& ar) {
                CString line;
                // Empty lines before the keyword are skipped. At the end of the file the assertion
                // fails and returns from the lambda, so the loop can't run on without input.
                do
                    ASSERT_TRUE(ReadDefinitionLine(ar, line));
                while (line.IsEmpty());
                if (into) {
                    ASSERT_EQ(line, "C3dObjectTTF {");
                    into->Serialize(ar, 330, nullptr);
                    return;
                }
                object.reset(C3dObject::IsShapeClass(line));
                ASSERT_NE(object, nullptr) << line.GetString();
                ASSERT_TRUE(object->IsKindOf(C3dObjectTTF::GetThisClass()));
                object->Serialize(ar, 330, nullptr);
            },
            rest);
        if (failure) *failure = f;
        return object;
    }
    // Metrics of a character whose ink is w x h and whose advance is w.
    static void SetGlyph(C3dObjectTTF& t, char c, float w, float h) {
        // A plain char may be signed; without the cast a code above 127 would become a negative
        // index in front of the table.
        CGlyphMetricsFloat& m = t.GlyphMetrics[static_cast<unsigned char>(c)];
        m.gmfBlackBoxX = w;
        m.gmfBlackBoxY = h;
        m.gmfCellIncX = w;
    }
};

} // namespace

TEST_F(TextTest, NewTextsAreNumberedAndStandUp) {
    C3dObjectTTF a, b;
    EXPECT_EQ(a.Name, "Text 0");
    EXPECT_EQ(b.Name, "Text 1");
    EXPECT_EQ(b.Text, "Text 1");
    EXPECT_EQ(a.ObjectType, 0);
    EXPECT_STREQ(a.Font.lfFaceName, "Times New Roman");
    EXPECT_EQ(a.Font.lfHeight, -11);
    EXPECT_EQ(a.Font.lfOutPrecision, OUT_TT_ONLY_PRECIS);
    EXPECT_FLOAT_EQ(a.Extrusion, 0.2f);
    EXPECT_FLOAT_EQ(a.ChordDeviation, 0.025f);
    // 90 degrees about x, in the matrix and in the stored angles alike.
    EXPECT_NEAR(a.RotationMatrix[6], -1, 1e-12);
    // Elements 6 and 9 hold the sine terms of a turn about x: -sin 90 = -1 and sin 90 = 1.
    EXPECT_NEAR(a.RotationMatrix[9], 1, 1e-12);
    EXPECT_NEAR(a.Rotation[0], 90, 1e-9);
}

TEST(TextLine, EncodesAndDecodes) {
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {"AB\r\nC", "\"AB\",\"C\""},
        {"a, b", "\"a, b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"x]y[z", "\"x]y[z\""},
        {"", "\"\""},
        {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7", "\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EncodeTextLine(c.text), c.line);
        // The decoder gets the closing bracket of the block as its end mark. The case x]y[z shows
        // that a bracket inside quotes is text and doesn't end the line, and "a, b" shows the same
        // for a comma.
        EXPECT_EQ(DecodeTextLine(CString(c.line) + "]"), c.text);
    }
    // Lines of older files read as they always did.
    EXPECT_EQ(DecodeTextLine("\"AB\",\"C\"]"), "AB\r\nC");
    // Quotes inside the text aren't doubled here, so each one just switches quoting on or off and
    // is lost from the result.
    EXPECT_EQ(DecodeTextLine("\"say \"hi\"\"]"), "say hi");
    // Without quotes a comma still parts the lines, and what follows the bracket is ignored.
    EXPECT_EQ(DecodeTextLine("AB,C] tail"), "AB\r\nC");
}

TEST_F(TextTest, BlockRoundTripsPlainAndScrambled) {
    C3dObjectTTF text;
    // Seven lines that hold the characters with a meaning in the encoded form: quotes, commas and
    // both brackets, one of them at the very end.
    text.Text = "Part \"A\", rev [2]\r\nline 2\r\n3\r\n4\r\n5\r\n6\r\nsix, seven]";
    text.Orientation = 0;
    text.XJustify = 2;
    text.YJustify = 3;
    text.Size = 2.5f;
    text.Spacing = 1.25f;
    // The name is longer than the 31 characters that lfFaceName can hold beside its ending zero,
    // so only "DejaVuSansMonoWithAVeryLongFace" is expected back.
    text.SetFaceName("DejaVuSansMonoWithAVeryLongFaceNameIndeed");
    text.Font.lfWeight = 700;
    text.Font.lfItalic = 1;
    text.Font.lfStrikeOut = 1;
    text.Extrusion = 0.5f;
    text.ChordDeviation = 0.01f;
    text.Name = "Label, front";
    lighttest::WriteDefinition(Path("text.txt"), [&](CArchive& ar) {
        text.Serialize(ar, 330, nullptr);
        // A line after the block shows that reading stops exactly at the block's end; it must turn
        // up untouched in rest.
        WriteDefinitionLine(ar, "After < 1 >\r\n");
    });
    const std::string plain = lighttest::PlainCopy(Path("text.txt"));
    WriteBytes(Path("plain.txt"), plain);
    // The height -11 is written as an unsigned number, 4294967296 - 11 = 4294967285, and must come
    // back as -11.
    EXPECT_NE(plain.find("FontHeight    < 4294967285 >"), std::string::npos);
    EXPECT_NE(plain.find("Cord Deviation< 0.010000 >"), std::string::npos);

    // Both forms of the same content must give the same object.
    for (const char* file : {"text.txt", "plain.txt"}) {
        SCOPED_TRACE(file);
        std::string rest;
        CString failure;
        auto object = ReadText(file, &rest, &failure);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(failure, "");
        EXPECT_EQ(rest, "After < 1 >\n");
        auto* back = static_cast<C3dObjectTTF*>(object.get());
        EXPECT_EQ(back->Text, text.Text);
        EXPECT_EQ(back->Name, "Label, front");
        EXPECT_EQ(back->Orientation, 0);
        EXPECT_EQ(back->XJustify, 2);
        EXPECT_EQ(back->YJustify, 3);
        EXPECT_FLOAT_EQ(back->Size, 2.5f);
        EXPECT_FLOAT_EQ(back->Spacing, 1.25f);
        EXPECT_STREQ(back->Font.lfFaceName, "DejaVuSansMonoWithAVeryLongFace");
        EXPECT_EQ(back->Font.lfHeight, -11);
        EXPECT_EQ(back->Font.lfWeight, 700);
        EXPECT_EQ(back->Font.lfItalic, 1);
        EXPECT_EQ(back->Font.lfUnderline, 0);
        EXPECT_EQ(back->Font.lfStrikeOut, 1);
        EXPECT_FLOAT_EQ(back->Extrusion, 0.5f);
        EXPECT_FLOAT_EQ(back->ChordDeviation, 0.01f);
        EXPECT_NEAR(back->RotationMatrix[9], 1, 1e-12);
    }
}

TEST_F(TextTest, ReadingFlagsLeavesOtherFontSettings) {
    C3dObjectTTF text;
    text.Font.lfItalic = 1;
    text.Font.lfStrikeOut = 1;
    text.SetFaceName(std::string(40, 'F').c_str());
    lighttest::WriteDefinition(Path("text.txt"), [&](CArchive& ar) { text.Serialize(ar, 330, nullptr); });
    std::string plain = lighttest::PlainCopy(Path("text.txt"));
    const std::string stored = "< " + std::string(31, 'F') + " >";
    ASSERT_NE(plain.find(stored), std::string::npos);
    // SetFaceName has already cut the forty F to 31 in the file. Putting forty G there makes the
    // reader meet a name that is too long, so it has to cut the name itself.
    plain.replace(plain.find(stored), stored.size(), "< " + std::string(40, 'G') + " >");
    WriteBytes(Path("plain.txt"), plain);
    C3dObjectTTF back;
    // These two differ from what the block could supply. They must survive the read, which shows
    // that it sets single font fields and doesn't clear the whole font first.
    back.Font.lfCharSet = 77;
    back.Font.lfOutPrecision = 3;
    ReadText("plain.txt", nullptr, nullptr, &back);
    EXPECT_EQ(back.Font.lfItalic, 1);
    EXPECT_EQ(back.Font.lfUnderline, 0);
    EXPECT_EQ(back.Font.lfStrikeOut, 1);
    EXPECT_EQ(back.Font.lfCharSet, 77);
    EXPECT_EQ(back.Font.lfOutPrecision, 3);
    EXPECT_EQ(std::string(back.Font.lfFaceName), std::string(31, 'G'));
}

TEST_F(TextTest, LayoutSizes) {
    C3dObjectTTF t;
    SetGlyph(t, 'A', 1.0f, 1.0f);
    SetGlyph(t, 'b', 0.5f, 0.8f);
    struct Case {
        const char* text;
        int orientation;
        float spacing;
        float width, height;
        // Counts the line breaks, not the lines: "Ab" has 0, and LineHeights therefore has one
        // entry more than this.
        int lines;
    } cases[] = {
        {"AA\r\nb", 1, 1, 2.0f, 1.0f + 0.8f + 0.2f, 1},
        {"Ab", 1, 2, 3.0f, 1.0f, 0},
        {"AA\r\nb", 0, 1, 1.0f + 0.5f + 0.2f, 2 * (1.0f + 0.1f), 1},
        // More lines than any fixed table would hold.
        {"A\r\nA\r\nA\r\nA\r\nA\r\nA\r\nA\r\nA", 1, 1, 1.0f, 8.0f + 0.2f * 28, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        t.Text = c.text;
        t.Orientation = c.orientation;
        t.Spacing = c.spacing;
        // With orientation 1 the lines are stacked: "AA" over "b" is max(2, 0.5) = 2 wide and 1 +
        // 0.8 + 0.2 = 2 high. With orientation 0 the characters run downwards and the lines stand
        // side by side, so the width is 1 + 0.5 + 0.2 and the height 2 * (1 + 0.1). Spacing
        // multiplies the advance: (1 + 0.5) * 2 = 3. In the eight-line case 28 is 1 + 2 + ... + 7,
        // so each further line adds 0.2 times its number.
        t.CalculateStringExt();
        EXPECT_EQ(t.LineCount, c.lines);
        EXPECT_FLOAT_EQ(t.BlockWidth, c.width);
        EXPECT_FLOAT_EQ(t.BlockHeight, c.height);
        EXPECT_EQ(t.LineHeights.size(), static_cast<size_t>(c.lines + 1));
    }
}

TEST_F(TextTest, ShapeBounds) {
    struct Case {
        // For the block of 4 x 2, x justification 0 starts at the origin, 2 centres (-2 to 2) and
        // 3 ends there (-4 to 0); y uses 1, 2 and 3 in the same way. The depth runs from minus the
        // default extrusion, -0.2, to 0.
        int x, y;
        bool result;
        double lo[3], hi[3];
    } cases[] = {
        {2, 3, true, {-2, -2, -0.2f}, {2, 0, 0}},
        {0, 1, true, {0, 0, -0.2f}, {4, 2, 0}},
        {3, 2, true, {-4, -1, -0.2f}, {0, 1, 0}},
        {5, 0, false, {9, 0, -0.2f}, {9, 2, 0}},
    };
    C3dObjectTTF t;
    // The block size is set by hand, so the bounds are tested without glyph metrics or
    // CalculateStringExt.
    t.BlockWidth = 4;
    t.BlockHeight = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x * 10 + c.y);
        t.XJustify = c.x;
        t.YJustify = c.y;
        C3dBoundingBox box;
        // A mark to show whether x was written. For the unknown justification 5 the call returns
        // false and x keeps its 9, while y and z are still filled in.
        box.m_dMin[0] = box.m_dMax[0] = 9;
        EXPECT_EQ(t.GetShapeBounds(&box), c.result);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(box.m_dMin[k], c.lo[k]);
            EXPECT_FLOAT_EQ(box.m_dMax[k], c.hi[k]);
        }
    }
}
