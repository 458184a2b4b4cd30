#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/3dColor.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dWorld.h"
#include "vexel/CAutoCADDXF.h"

namespace {

using P = std::array<double, 3>;

// One 3DFACE entity; layer null: no layer code; colour < -1000: no colour code.
std::string Face(const char* layer, P a, P b, P c, P d, int colour = -10000)
{
    std::string s = "0\n3DFACE\n";
    if (layer)
        s += std::string("8\n") + layer + "\n";
    const P corners[4] = {a, b, c, d};
    for (int k = 0; k < 4; ++k)
        for (int axis = 0; axis < 3; ++axis)
            s += std::to_string(10 * (axis + 1) + k) + "\n" + std::to_string(corners[k][axis]) + "\n";
    if (colour > -1000)
        s += "62\n" + std::to_string(colour) + "\n";
    return s;
}

std::string File(const std::string& entities)
{
    return "999\ncomment\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

std::vector<unsigned> GroupList(C3dTriangleGroup* g)
{
    std::vector<unsigned> out;
    for (unsigned i = 0; g && i < g->m_NumTriangles; ++i)
        out.push_back(g->m_TriangleIndices[static_cast<int>(i)]);
    return out;
}

class DXFTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        world.m_ColorList.DeleteAll();
        for (int i = 0; i < 12; ++i)
            world.m_ColorList.Append(C3dColor::Create("c", i / 16.0f, 0.5f, 0.25f, 1));
    }
    std::unique_ptr<C3dObjectMesh> Read(const std::string& text)
    {
        WriteBytes(Path("part.dxf"), text);
        return std::unique_ptr<C3dObjectMesh>(reader.ReadDXFFile(&world, Path("part.dxf").c_str()));
    }
    C3dWorld world;
    CAutoCADDXF reader;
    fw::RecordingReporter reporter;
};

TEST_F(DXFTest, FourthCornerDecidesTheSecondTriangle)
{
    struct Case {
        P fourth;
        int vertices;
        std::vector<std::array<unsigned, 3>> triangles;
    } cases[] = {
        {{1, 1, 0}, 3, {{0, 1, 2}}},
        {{0, 1, 0}, 4, {{0, 1, 2}, {0, 2, 3}}},
        {{1, 2, 0}, 4, {{0, 1, 2}, {0, 2, 3}}}, // differences that add up to zero
    };
    for (const Case& c : cases) {
        auto mesh = Read(File(Face("L", {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, c.fourth)));
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->Vertices->GetCount(), c.vertices);
        ASSERT_EQ(mesh->m_Triangles->GetCount(), static_cast<int>(c.triangles.size()));
        for (size_t i = 0; i < c.triangles.size(); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(mesh->m_Triangles->m_TriangleData[i].m_VertexIndices[k], c.triangles[i][k]);
        EXPECT_STREQ(mesh->Name, "part");
    }
}

TEST_F(DXFTest, LayersGroupsAndColours)
{
    const P a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0};
    auto mesh = Read(File(Face(nullptr, a, b, c, c, 3) + Face("Wall", a, b, c, c, 1) + Face("My Roof", a, b, c, c, 256) +
                          Face("WALL", a, b, c, c) + Face("My Roof", a, b, c, c, -1) +
                          "0\nLINE\n8\nWall\n10\n5\n20\n0\n30\n0\n11\n6\n21\n0\n31\n0\n"));
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->m_Groups.GetCount(), 3);
    EXPECT_STREQ(mesh->FindGroup(0)->m_Name, "0");
    EXPECT_STREQ(mesh->FindGroup(1)->m_Name, "Wall");
    EXPECT_STREQ(mesh->FindGroup(2)->m_Name, "My Roof");
    EXPECT_EQ(GroupList(mesh->FindGroup(0)), (std::vector<unsigned>{0}));
    EXPECT_EQ(GroupList(mesh->FindGroup(1)), (std::vector<unsigned>{1, 3}));
    EXPECT_EQ(GroupList(mesh->FindGroup(2)), (std::vector<unsigned>{2, 4}));
    // The line's two corners are stored like face corners.
    EXPECT_EQ(mesh->Vertices->GetCount(), 5 * 3 + 2);
    // Code 3 -> list index 3, code 1 -> index 2; 256 and -1 leave the colour.
    EXPECT_FLOAT_EQ(mesh->FindGroup(0)->m_Color.m_fRed, 3 / 16.0f);
    EXPECT_FLOAT_EQ(mesh->FindGroup(1)->m_Color.m_fRed, 2 / 16.0f);
    EXPECT_FLOAT_EQ(mesh->FindGroup(2)->m_Color.m_fRed, 1.0f);
    EXPECT_TRUE(reporter.Boxes().empty());
}

TEST_F(DXFTest, FilesWithoutFacesGiveNoMesh)
{
    EXPECT_FALSE(Read(File("0\nLINE\n10\n1\n20\n2\n30\n3\n")));
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_STREQ(reporter.Boxes()[0].request.caption, "AutoCAD Import Error");
    EXPECT_EQ(reporter.Boxes()[0].request.Icon(), MB_ICONWARNING);
    EXPECT_STREQ(reporter.LastText(), "Incorrect file type.  The file did not\ncontain 3d vertice data. Import aborted.");

    for (const std::string& path : {Path("missing.dxf"), m_dir.string()}) {
        reporter.Clear();
        EXPECT_EQ(reader.ReadDXFFile(&world, path.c_str()), nullptr);
        EXPECT_STREQ(reporter.LastText(), "Could not open DXF file.");
    }
}

TEST_F(DXFTest, WindowsLinesAndPaddedCodes)
{
    std::string text = File(Face("L", {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 1));
    std::string windows;
    bool codeLine = true;
    for (char ch : text) {
        if (codeLine && (windows.empty() || windows.back() == '\n'))
            windows += "  ";
        if (ch == '\n') {
            windows += "\r\n";
            codeLine = !codeLine;
        } else {
            windows += ch;
        }
    }
    auto mesh = Read(windows);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->m_Triangles->GetCount(), 2);
    EXPECT_STREQ(mesh->FindGroup(0)->m_Name, "L");
    EXPECT_FLOAT_EQ(mesh->FindGroup(0)->m_Color.m_fRed, 2 / 16.0f);
}

TEST_F(DXFTest, DamagedFacesMakeNoBadIndices)
{
    // Corners without x codes, a third corner before the first ones, a code that is no number.
    auto mesh = Read(File("0\n3DFACE\n32\n1\n30\n2\n31\n3\nxx\n4\n32\n5\n33\n6\n" +
                          Face("L", {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0})));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->ValidateIndices(), CString());
    EXPECT_EQ(mesh->m_Triangles->GetCount(), static_cast<int>(GroupList(mesh->FindGroup(0)).size() +
                                                               GroupList(mesh->FindGroup(1)).size()));
}

TEST_F(DXFTest, ColourNumbersFollowTheTable)
{
    const int expected[12] = {0, 0, 1, 3, 5, 2, 0, 0, 4, 6, 8, 9};
    for (int index = 0; index < 12; ++index) {
        C3dColor* colour = world.m_ColorList.GetColor(index);
        EXPECT_EQ(CAutoCADDXF::ColorNumber(&world, *colour), expected[index]) << index;
    }
    C3dColor other;
    other.SetColor3f(0.9f, 0.9f, 0.9f);
    EXPECT_EQ(CAutoCADDXF::ColorNumber(&world, other), 0);
}

TEST_F(DXFTest, WriteAndReadBack)
{
    const P a{0, 0, 0}, b{2, 0, 0}, c{2, 2, 0}, d{0, 2, 0};
    auto mesh = Read(File(Face("Wall", a, b, c, d, 3) + Face("Roof", a, b, c, c)));
    ASSERT_TRUE(mesh);
    mesh->FindGroup(1)->m_Color.SetColor3f(0.9f, 0.9f, 0.9f);
    mesh->SetOrigin(10, 0, 0, 1, 0);

    ASSERT_EQ(reader.WriteDXFFile(&world, mesh.get(), Path("out.dxf").c_str(), 0), 0);
    const std::string text = ReadBytes(Path("out.dxf"));
    EXPECT_EQ(text.rfind("999\nDXF File generated from Brantico, by Merrowind\n0\nSECTION\n2\nHEADER\n", 0), 0u);
    EXPECT_NE(text.find("9\n$EXTMIN\n10\n9.000000\n20\n-1.000000\n30\n0.000000\n"), std::string::npos);
    EXPECT_NE(text.find("9\n$EXTMAX\n10\n11.000000\n20\n1.000000\n"), std::string::npos);
    EXPECT_NE(text.find("70\n   153\n0\nLAYER\n2\nWall\n70\n0\n62\n15\n6\nCONTINUOUS\n"), std::string::npos);
    // Faces keep the mesh's own coordinates; the third corner is repeated; colour 3 stays 3.
    EXPECT_NE(text.find("0\n3DFACE\n8\nWall\n10\n-1.000000\n20\n-1.000000\n30\n0.000000\n11\n1.000000\n"),
              std::string::npos);
    EXPECT_NE(text.find("12\n1.000000\n22\n1.000000\n32\n0.000000\n13\n1.000000\n23\n1.000000\n33\n0.000000\n62\n3\n"),
              std::string::npos);
    EXPECT_NE(text.find("8\nRoof\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("62\n0\n0\nENDSEC\n0\nEOF\n"));

    CAutoCADDXF again;
    std::unique_ptr<C3dObjectMesh> back(again.ReadDXFFile(&world, Path("out.dxf").c_str()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_Triangles->GetCount(), 3);
    EXPECT_EQ(GroupList(back->FindGroup("Wall")).size(), 2u);
    EXPECT_FLOAT_EQ(back->FindGroup("Wall")->m_Color.m_fRed, 3 / 16.0f);

    EXPECT_EQ(reader.WriteDXFFile(&world, mesh.get(), Path("no/such/x.dxf").c_str(), 0), -1);
    C3dObjectMesh empty;
    EXPECT_EQ(reader.WriteDXFFile(&world, &empty, Path("empty.dxf").c_str(), 0), -1);
    EXPECT_FALSE(std::filesystem::exists(Path("empty.dxf")));
}

} // namespace
