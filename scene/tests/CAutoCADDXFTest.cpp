/*
 * Writes small DXF texts to a temporary folder, reads them back through the importer and checks
 * the resulting mesh, its groups, their colours and the messages reported. Text builders produce
 * single faces, a wrapped entities section or a whole cube, and the fixture turns such a text into
 * a mesh that the test then owns. World, reader and reporter live as long as one test, so reads
 * within a test share them, and the left-out count and status text refer to the latest read. The
 * last tests go the other way: they map colours to numbers, write a mesh out and import the result
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "MeshMeasure.h"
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
    // The group code carries both axis and corner: tens are axis + 1, units the corner. Axis 1 (y)
    // of corner 2 gives 10 * 2 + 2 = 22, and the last code written is 33.
    for (int k = 0; k < 4; ++k)
        for (int axis = 0; axis < 3; ++axis)
            s += std::to_string(10 * (axis + 1) + k) + "\n" + std::to_string(corners[k][axis]) + "\n";
    // The limit lies far below zero so that -1 can still be written as a real colour value.
    if (colour > -1000)
        s += "62\n" + std::to_string(colour) + "\n";
    return s;
}

// Wraps entities in a minimal file: a comment pair, one ENTITIES section and the end marker. The
// entities must end in a newline, since the closing code follows directly.
std::string File(const std::string& entities)
{
    return "999\ncomment\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// Copies a group's triangle numbers. A null group gives an empty list, so a caller may ask for a
// group that might not exist.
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
        // Sixteenths are exact in a float and differ for each entry, so the red value alone tells
        // which list index a group's colour came from. The highest is 11/16, which leaves 0.9 and
        // 1.0 free to mean a colour outside the list.
        for (int i = 0; i < 12; ++i)
            world.m_ColorList.Append(C3dColor::Create("c", i / 16.0f, 0.5f, 0.25f, 1));
    }
    // Overwrites the same part.dxf each time, which is why imported meshes are named "part". The
    // caller owns the mesh; a failed import gives an empty pointer, so tests assert it before use.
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
        // The second triangle reuses corners 0 and 2, so a quad needs four vertices, not six. When
        // the fourth corner equals the third there is no second triangle and no fourth vertex.
        for (size_t i = 0; i < c.triangles.size(); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(mesh->m_Triangles->m_TriangleData[i].m_VertexIndices[k], c.triangles[i][k]);
        EXPECT_STREQ(mesh->Name, "part");
    }
}

TEST_F(DXFTest, LayersGroupsAndColours)
{
    const P a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0};
    // A face without a layer goes to group "0". Layer names match regardless of case: "WALL" joins
    // "Wall", which keeps its first spelling and so holds triangles 1 and 3. The faces have equal
    // coordinates yet share no vertices with each other.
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
    // The line makes no vertices and no group; it is counted as left out.
    EXPECT_EQ(mesh->Vertices->GetCount(), 5 * 3);
    EXPECT_EQ(reader.m_LeftOutEntities, 1u);
    // Code 3 -> list index 3, code 1 -> index 2; 256 and -1 leave the colour.
    EXPECT_FLOAT_EQ(mesh->FindGroup(0)->m_Color.m_fRed, 3 / 16.0f);
    EXPECT_FLOAT_EQ(mesh->FindGroup(1)->m_Color.m_fRed, 2 / 16.0f);
    // No list entry has a red of 1, so this value shows that neither 256 nor -1 picked a colour
    // from the list.
    EXPECT_FLOAT_EQ(mesh->FindGroup(2)->m_Color.m_fRed, 1.0f);
    // Left-out entities alone must not raise a message box.
    EXPECT_TRUE(reporter.Boxes().empty());
}

TEST_F(DXFTest, FilesWithoutFacesGiveNoMesh)
{
    EXPECT_FALSE(Read(File("0\nLINE\n10\n1\n20\n2\n30\n3\n")));
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_STREQ(reporter.Boxes()[0].request.caption, "AutoCAD Import Error");
    EXPECT_EQ(reporter.Boxes()[0].request.Icon(), MB_ICONWARNING);
    EXPECT_STREQ(reporter.LastText(), "Incorrect file type.  The file did not\ncontain 3d vertice data. Import aborted.");

    // A folder in place of a file must be reported just like a missing file. Clearing first makes
    // sure the text comes from this round.
    for (const std::string& path : {Path("missing.dxf"), m_dir.string()}) {
        reporter.Clear();
        EXPECT_EQ(reader.ReadDXFFile(&world, path.c_str()), nullptr);
        EXPECT_STREQ(reporter.LastText(), "Could not open DXF file.");
    }
}

// The six faces of a cube of side 10 about (100, 50, 0), each a 3DFACE on layer "Cube" with its
// corner codes in the order `order` gives (a list of group codes).
std::string Cube(const std::vector<int>& order)
{
    const double lo[3] = {95, 45, -5}, hi[3] = {105, 55, 5};
    // Corner numbers are bit masks: 1 selects high x, 2 high y, 4 high z. Corner 5 is therefore
    // (105, 45, 5).
    auto at = [&](int bits) { return P{bits & 1 ? hi[0] : lo[0], bits & 2 ? hi[1] : lo[1], bits & 4 ? hi[2] : lo[2]}; };
    // Neighbouring corners in a row differ in one bit, so they run round the square and splitting
    // it along corners 0 and 2 gives two proper halves. The order also makes the faces wind
    // outwards.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::string s;
    for (const auto& f : faces) {
        s += "0\n3DFACE\n8\nCube\n";
        for (int code : order) {
            // Code 23 means corner 3 of the face and, from 23 / 10 - 1 = 1, its y coordinate.
            const P corner = at(f[code % 10]);
            s += std::to_string(code) + "\n" + std::to_string(corner[code / 10 - 1]) + "\n";
        }
        s += "62\n3\n";
    }
    return s;
}

const std::vector<int> kFileOrder = {10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33};

// A failed assertion here leaves only this helper, so the calling loop goes on to its next case;
// the text in what tells the cases apart.
void ExpectCube(C3dObjectMesh* mesh, const std::string& what)
{
    ASSERT_TRUE(mesh) << what;
    const MeshMeasure m = Measure(*mesh);
    EXPECT_EQ(m.triangles, 12) << what;
    EXPECT_EQ(m.degenerate, 0) << what;
    // Six sides of 10 x 10, two triangles each.
    EXPECT_NEAR(m.area, 600, 1e-9) << what;
    // Centred on the origin by the import.
    EXPECT_EQ(m.Bounds(), "-5 -5 -5 5 5 5") << what;
    ASSERT_EQ(mesh->m_Groups.GetCount(), 1) << what;
    EXPECT_STREQ(mesh->FindGroup(0)->m_Name, "Cube") << what;
}

TEST_F(DXFTest, CornerCodesCountInAnyOrder)
{
    std::vector<int> reversed(kFileOrder.rbegin(), kFileOrder.rend());
    const std::vector<int> byAxis = {10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33};
    // Puts the fourth corner before the other three, so the reader can't decide on the second
    // triangle until the entity is complete.
    const std::vector<int> triangleLast = {13, 23, 33, 10, 20, 30, 11, 21, 31, 12, 22, 32};
    for (const auto& order : {kFileOrder, reversed, byAxis, triangleLast}) {
        std::string name;
        for (int code : order)
            name += std::to_string(code) + " ";
        // The temporary pointer from Read lives until the end of this statement, so the mesh
        // outlasts the check.
        ExpectCube(Read(File(Cube(order))).get(), name);
    }
}

TEST_F(DXFTest, OnlyFacesOfTheEntitiesSectionCount)
{
    // A block whose face lies far away, an insert of it, a line and a polyline beside the cube,
    // and objects and a layout with coordinates after the entities.
    const std::string header = "0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n0\n20\n0\n30\n0\n0\nENDSEC\n";
    const std::string tables = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nCube\n70\n0\n0\nENDTAB\n0\nENDSEC\n";
    // If this face were read, the bounds would reach out to about 900 and the cube would no longer
    // be centred on the origin.
    const std::string blocks = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nBolt\n10\n0\n20\n0\n30\n0\n" +
                               Face("Bolt", {900, 900, 900}, {901, 900, 900}, {901, 901, 900}, {901, 901, 900}) +
                               "0\nENDBLK\n0\nENDSEC\n";
    const std::string others = "0\nINSERT\n8\n0\n2\nBolt\n10\n500\n20\n0\n30\n0\n"
                               "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n300\n21\n0\n31\n0\n"
                               "0\nPOLYLINE\n8\n0\n66\n1\n0\nVERTEX\n10\n-300\n20\n0\n30\n0\n0\nVERTEX\n10\n0\n20\n0\n30\n"
                               "0\n0\nSEQEND\n";
    const std::string objects = "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n0\nLAYOUT\n10\n-700\n20\n-700\n"
                                "11\n700\n21\n700\n12\n0\n22\n0\n32\n0\n13\n1\n23\n1\n33\n1\n0\nENDSEC\n";
    const std::string entities = "0\nSECTION\n2\nENTITIES\n" + Cube(kFileOrder) + others + "0\nENDSEC\n";
    struct Case {
        const char* name;
        std::string text;
        // The insert, the line and the polyline make 3. The polyline's vertices and end marker
        // don't count separately, nor does anything outside the entities section.
        unsigned long leftOut;
    } cases[] = {
        {"whole file", header + tables + blocks + entities + objects + "0\nEOF\n", 3},
        {"no header", tables + blocks + entities + objects + "0\nEOF\n", 3},
        {"entities only", entities + "0\nEOF\n", 3},
        {"no sections", Cube(kFileOrder) + "0\nEOF\n", 0},
        {"no end of file", entities, 3},
    };
    for (const Case& c : cases) {
        reporter.Clear();
        ExpectCube(Read(c.text).get(), c.name);
        EXPECT_EQ(reader.m_LeftOutEntities, c.leftOut) << c.name;
        ASSERT_FALSE(reporter.StatusTexts().empty()) << c.name;
        const std::string status = reporter.StatusTexts().back().GetString();
        EXPECT_EQ(status.find("left out") != std::string::npos, c.leftOut > 0) << status;
        if (c.leftOut) {
            EXPECT_NE(status.find(std::to_string(c.leftOut) + " entities"), std::string::npos) << status;
        }
    }
}

TEST_F(DXFTest, FacesWithoutThreeCornersAreLeftOut)
{
    const std::string twoCorners = "0\n3DFACE\n8\nCube\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
    // A right triangle with legs 4 and 3, hence the area of 6 below. Without a fourth corner the
    // face yields one triangle.
    const std::string withoutFourth = "0\n3DFACE\n8\nCube\n10\n0\n20\n0\n30\n0\n11\n4\n21\n0\n31\n0\n12\n0\n22\n3\n32\n0\n";
    auto mesh = Read(File(twoCorners + withoutFourth));
    ASSERT_TRUE(mesh);
    const MeshMeasure m = Measure(*mesh);
    EXPECT_EQ(m.triangles, 1);
    EXPECT_NEAR(m.area, 6, 1e-12);
    EXPECT_EQ(mesh->Vertices->GetCount(), 3);
    EXPECT_EQ(reader.m_LeftOutEntities, 1u);
    ASSERT_FALSE(reporter.StatusTexts().empty());
    EXPECT_EQ(reporter.StatusTexts().back(), "Imported 'part', centred. 1 entity that is not a complete 3D face was left out.");
}

TEST_F(DXFTest, WindowsLinesAndPaddedCodes)
{
    std::string text = File(Face("L", {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 1));
    std::string windows;
    // Lines alternate between code and value, beginning with a code. Only code lines get the two
    // spaces, so values such as the layer name stay as they were.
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
    // An empty text means no index is out of range. How many triangles the damaged face yields is
    // left open; the next check only asks that the groups account for them all.
    EXPECT_EQ(mesh->ValidateIndices(), CString());
    EXPECT_EQ(mesh->m_Triangles->GetCount(), static_cast<int>(GroupList(mesh->FindGroup(0)).size() +
                                                               GroupList(mesh->FindGroup(1)).size()));
}

TEST_F(DXFTest, ColourNumbersFollowTheTable)
{
    // The reverse of the import mapping: list index 2 gives number 1 and index 3 gives 3. A 0 also
    // stands for entries without a number of their own, and for colours not in the list.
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
    // Matches no list entry, so Roof is written with colour number 0, which the end of the file
    // shows.
    mesh->FindGroup(1)->m_Color.SetColor3f(0.9f, 0.9f, 0.9f);
    // The import centred the square to -1 .. 1. Moving the origin to x = 10 makes the header
    // extents 9 .. 11, while the face coordinates must stay unmoved.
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
    // Two for the wall and one for the roof: the repeated third corner must not come back as an
    // extra flat triangle.
    EXPECT_EQ(back->m_Triangles->GetCount(), 3);
    EXPECT_EQ(GroupList(back->FindGroup("Wall")).size(), 2u);
    EXPECT_FLOAT_EQ(back->FindGroup("Wall")->m_Color.m_fRed, 3 / 16.0f);

    EXPECT_EQ(reader.WriteDXFFile(&world, mesh.get(), Path("no/such/x.dxf").c_str(), 0), -1);
    C3dObjectMesh empty;
    // A mesh without content is refused with -1, and no file may be left behind.
    EXPECT_EQ(reader.WriteDXFFile(&world, &empty, Path("empty.dxf").c_str(), 0), -1);
    EXPECT_FALSE(std::filesystem::exists(Path("empty.dxf")));
}

} // namespace
