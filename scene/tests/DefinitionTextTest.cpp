#include "vexel/DefinitionText.h"

#include <gtest/gtest.h>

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

TEST(DefinitionText, VersionOfFirstLine)
{
    EXPECT_EQ(DefinitionFileVersion("// Version: 1.25", 102), 125);
    EXPECT_EQ(DefinitionFileVersion("// Version: 1.02", 100), 102);
    EXPECT_EQ(DefinitionFileVersion("// Version: 1.0", 102), 102);
    EXPECT_EQ(DefinitionFileVersion("garbage", 100), 100);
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
