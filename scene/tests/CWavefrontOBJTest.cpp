/*
 * Runs the OBJ reader and writer on real files in a temporary folder and compares the mesh,
 * groups, materials and reported messages with hand-worked values. Most tests pass text to the
 * fixture's Read, which saves it and loads it into the shared world; the helpers then flatten
 * triangles and group lists for comparison. World, reader and reporter last for one whole test, so
 * materials and message boxes from an earlier read are still there at the next one. Tests that
 * need a clean view clear the reporter or use a second world. The writer is checked by searching
 * the text it produced and by reading that text back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/3dMaterial.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dWorld.h"
#include "vexel/CWavefrontOBJ.h"

namespace {

struct Tri {
    unsigned v[3];
    unsigned n[3];
};

// Copies the indices out of the mesh; a mesh without a triangle array gives an empty list, so the
// size check in the caller fails instead of the loop.
std::vector<Tri> Triangles(C3dObjectMesh& mesh)
{
    std::vector<Tri> out;
    for (int i = 0; mesh.m_Triangles && i < mesh.m_Triangles->GetCount(); ++i) {
        const C3dTriangle& t = mesh.m_Triangles->m_TriangleData[i];
        out.push_back({{t.m_VertexIndices[0], t.m_VertexIndices[1], t.m_VertexIndices[2]},
                       {t.m_NormalIndices[0], t.m_NormalIndices[1], t.m_NormalIndices[2]}});
    }
    return out;
}

// Lists the triangle numbers a group holds, in stored order. A null group also gives an empty
// list, so an empty result alone does not prove that the group exists.
std::vector<unsigned> GroupList(C3dTriangleGroup* g)
{
    std::vector<unsigned> out;
    for (unsigned i = 0; g && i < g->m_NumTriangles; ++i)
        out.push_back(g->m_TriangleIndices[static_cast<int>(i)]);
    return out;
}

// A unit square, counter-clockwise seen from +z. Its four normals have the same value but
// different numbers, so a test can tell by index which one a corner took. The final line break
// lets tests append more lines directly.
const char* kSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\n";

class WavefrontTest : public TempDirTest {
protected:
    // Returns null when the reader gives no mesh; otherwise the caller owns the result. A second
    // call with the same name overwrites the earlier file. The units go to the reader in the order
    // world, then file.
    std::unique_ptr<C3dObjectMesh> Read(const std::string& text, const char* name = "part.obj", int wu = 1,
                                        int fu = 1)
    {
        WriteBytes(Path(name), text);
        return std::unique_ptr<C3dObjectMesh>(reader.ReadOBJFile(&world, Path(name).c_str(), wu, fu));
    }
    C3dWorld world;
    CWavefrontOBJ reader;
    fw::RecordingReporter reporter;
};

// One face line with the triangles it must give, in zero-based indices.
struct FaceCase {
    const char* face;
    std::vector<Tri> expected;
    bool texCoords;
};

TEST_F(WavefrontTest, FaceFormsGiveFans)
{
    // File numbers count from 1 and the mesh from 0, so "1/1/4" means vertex 0 with normal 3.
    // Negative numbers count back from the last vertex read: with four vertices, -4 is vertex 0
    // and -1 is vertex 3. A quad becomes the fan 0,1,2 and 0,2,3. Corners that name no normal get
    // normal index 0.
    const FaceCase cases[] = {
        {"f 1 2 3 4\n", {{{0, 1, 2}, {0, 0, 0}}, {{0, 2, 3}, {0, 0, 0}}}, false},
        {"f 1//1 2//2 3//3 4//4\n", {{{0, 1, 2}, {0, 1, 2}}, {{0, 2, 3}, {0, 2, 3}}}, false},
        {"vt 0 0\nf 1/1/4 2/1/3 3/1/2\n", {{{0, 1, 2}, {3, 2, 1}}}, true},
        {"f -4 -3 -2 -1\r\n", {{{0, 1, 2}, {0, 0, 0}}, {{0, 2, 3}, {0, 0, 0}}}, false},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.face);
        auto mesh = Read(std::string(kSquare) + c.face);
        ASSERT_TRUE(mesh);
        const std::vector<Tri> got = Triangles(*mesh);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(got[i].v[k], c.expected[i].v[k]);
                EXPECT_EQ(got[i].n[k], c.expected[i].n[k]);
            }
        const C3dTriangle& first = mesh->m_Triangles->m_TriangleData[0];
        // A missing texture coordinate is marked -1, unlike a missing normal, which reads as 0.
        EXPECT_EQ(first.GetTexCoordIndex(0, 0), c.texCoords ? 0 : -1);
        EXPECT_EQ(mesh->m_Normals->GetCount(), 4);
        EXPECT_TRUE(reporter.Boxes().empty());
    }
}

TEST_F(WavefrontTest, GroupsByNameWithoutCase)
{
    // Only the first word after g counts, so "BODY extra" joins "Body", whose first spelling is
    // kept. Group 0 is the default group, present even though no face precedes the first g line.
    auto mesh = Read(std::string(kSquare) + "g Body\nf 1 2 3\ng BODY extra\nf 1 3 4\ng lid\nf 2 3 4\n");
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->m_Groups.GetCount(), 3);
    EXPECT_STREQ(mesh->FindGroup(0)->m_Name, "default");
    EXPECT_TRUE(GroupList(mesh->FindGroup(0)).empty());
    EXPECT_STREQ(mesh->FindGroup(1)->m_Name, "Body");
    EXPECT_EQ(GroupList(mesh->FindGroup(1)), (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(GroupList(mesh->FindGroup(2)), (std::vector<unsigned>{2}));

    // Faces ahead of any g line belong to the default group.
    auto before = Read(std::string(kSquare) + "f 1 2 3\ng a\nf 1 3 4\n");
    ASSERT_TRUE(before);
    EXPECT_EQ(GroupList(before->FindGroup(0)), (std::vector<unsigned>{0}));
}

TEST_F(WavefrontTest, FilesThatCannotBeReadGiveNoMesh)
{
    // A face without any vertex in the file ends the import with a single warning.
    EXPECT_FALSE(Read("# nothing\nf 1 2 3\n"));
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_STREQ(reporter.Boxes()[0].request.caption, "Wavefront Import Error");
    EXPECT_EQ(reporter.Boxes()[0].request.Icon(), MB_ICONWARNING);
    EXPECT_STREQ(reporter.LastText(), "Incorrect file type.  The file did not\ncontain 3d vertice data. Import aborted.");

    for (const std::string& path : {Path("missing.obj"), m_dir.string()}) {
        // Cleared on each pass, so the text checked below cannot be left over from the previous
        // failure.
        reporter.Clear();
        EXPECT_EQ(reader.ReadOBJFile(&world, path.c_str(), 1, 1), nullptr);
        EXPECT_STREQ(reporter.LastText(), "Could not open Wavefront file.");
    }
}

TEST_F(WavefrontTest, FacesNamingNothingAreSkippedAndReported)
{
    // Out of range, index 0, a normal the file lacks, two corners; the good faces stay.
    auto mesh = Read("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                     "f 1 2 3\nf 1 2 9\nf 0 1 2\nf 1//1 2//1 3//1\nf 1 2\nf -9 1 2\ng g\nf 2 3 4 1\n");
    ASSERT_TRUE(mesh);
    const std::vector<Tri> got = Triangles(*mesh);
    // The first face gives one triangle and the closing quad two; the five faces between them give
    // none.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].v[0], 1u);
    EXPECT_EQ(GroupList(mesh->FindGroup(0)), (std::vector<unsigned>{0}));
    // Triangle numbers run on without gaps for skipped faces, so the quad's triangles are 1 and 2.
    EXPECT_EQ(GroupList(mesh->FindGroup(1)), (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(reader.SkippedFaces(), 5u);
    // Five skipped faces share one message instead of raising a box each.
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_NE(std::string(reporter.LastText()).find("5 faces"), std::string::npos);
    EXPECT_EQ(mesh->ValidateIndices(), CString());
}

TEST_F(WavefrontTest, UnitsAndUnitize)
{
    // The mesh is centred, so x from 10 to 11 becomes -0.5 to 0.5. Differing units scale by 25.4:
    // a width of 1 becomes 25.4 (-12.7 to 12.7) one way and 1 / 25.4 the other. The mesh 1000 wide
    // is shrunk to 200, while the one 25.4 wide keeps its size.
    struct Case {
        const char* text;
        int worldUnit, fileUnit;
        double minX, maxX;
    } cases[] = {
        {"v 10 0 0\nv 11 0 0\nv 11 1 0\nf 1 2 3\n", 1, 1, -0.5, 0.5},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n", 1, 2, -12.7, 12.7},
        {"v 0 0 0\nv 1000 0 0\nv 1000 10 0\nf 1 2 3\n", 1, 1, -100, 100},
        {"v 1e400 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n", 2, 1, -0.5 / 25.4, 0.5 / 25.4}, // overflow reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto mesh = Read(c.text, "part.obj", c.worldUnit, c.fileUnit);
        ASSERT_TRUE(mesh);
        // Start values beyond any coordinate used here, so the first point replaces both.
        double lo = 1e300, hi = -1e300;
        for (int i = 0; i < mesh->Vertices->GetCount(); ++i) {
            lo = std::min(lo, mesh->Vertices->GetPoint(i)->x);
            hi = std::max(hi, mesh->Vertices->GetPoint(i)->x);
        }
        EXPECT_NEAR(lo, c.minX, 1e-9);
        EXPECT_NEAR(hi, c.maxX, 1e-9);
    }
}

TEST_F(WavefrontTest, NameAndLibraryFromTheFileName)
{
    // The dot in the folder name is deliberate: cutting the whole path at its first dot would lead
    // to my.mtl, the decoy written below.
    std::filesystem::create_directories(m_dir / "my.models");
    WriteBytes(Path("my.models/car.mtl"), "newmtl red\nKd 1 0 0\nNs 156.25\n");
    WriteBytes(Path("my.mtl"), "newmtl wrong\n");
    auto mesh = Read(std::string("mtllib car.mtl\n") + kSquare + "usemtl red\nf 1 2 3\n", "my.models/car.old.obj");
    ASSERT_TRUE(mesh);
    // The name stops at the first dot of the file name, so car.old.obj gives "car".
    EXPECT_STREQ(mesh->Name, "car");
    EXPECT_EQ(mesh->SolidColor, 0);
    C3dMaterial* red = world.FindMaterial("red");
    ASSERT_TRUE(red);
    EXPECT_EQ(world.FindMaterial("wrong"), nullptr);
    // Ns is scaled by 0.128 on reading: 156.25 * 0.128 = 20. The library sets no Ka or Ks, so the
    // next two checks show the values used in their place.
    EXPECT_FLOAT_EQ(red->m_fSpecularPower, 20);
    EXPECT_FLOAT_EQ(red->m_AmbientColor.m_fRed, 0.2f);
    EXPECT_FLOAT_EQ(red->m_SpecularColor.m_fRed, 0);
    EXPECT_EQ(mesh->FindGroup(0)->m_Material, red);
    // The group takes the material's diffuse colour as well as the pointer; with no known
    // material, green stays 1, as the last check of this test shows.
    EXPECT_FLOAT_EQ(mesh->FindGroup(0)->m_Color.m_fGreen, 0);

    // Windows separators: the same name and folder.
    C3dWorld second;
    WriteBytes(Path("my.models/car.obj"), std::string("mtllib car.mtl\r\n") + kSquare + "f 1 2 3\r\n");
    std::unique_ptr<C3dObjectMesh> windows(
        reader.ReadOBJFile(&second, (m_dir.string() + "\\my.models\\car.obj").c_str(), 1, 1));
    ASSERT_TRUE(windows);
    EXPECT_STREQ(windows->Name, "car");
    // This file has no usemtl line, so naming the library is enough to add its materials to the
    // world.
    EXPECT_TRUE(second.FindMaterial("red"));

    // A library above the model's folder is not read; an unknown material leaves the colour.
    WriteBytes(Path("up.mtl"), "newmtl up\n");
    std::filesystem::create_directories(m_dir / "sub");
    auto other = Read(std::string("mtllib ../up.mtl\n") + kSquare + "usemtl nothing\nf 1 2 3\n", "sub/a.obj");
    ASSERT_TRUE(other);
    EXPECT_EQ(world.FindMaterial("up"), nullptr);
    EXPECT_EQ(other->FindGroup(0)->m_Material, nullptr);
    EXPECT_FLOAT_EQ(other->FindGroup(0)->m_Color.m_fGreen, 1);
}

TEST_F(WavefrontTest, WriteAndReadBack)
{
    auto mesh = Read(std::string(kSquare) + "g top\nf 1//1 2//2 3//3 4//4\ng side\nf 1//1 2//2 3//3\n");
    ASSERT_TRUE(mesh);
    C3dMaterial* shiny = C3dMaterial::Create("shiny", 0.1f, 0.1f, 0.1f, 1, 0.5f, 0.25f, 0, 1, 1, 1, 1, 1, 0, 0, 0,
                                             1, 20, 0, 0, 0);
    world.AddMaterial(shiny);
    // Only "top" gets a material. "side" stays without one, so the writer has to make an entry
    // named after the group, with the mesh colour as Kd.
    mesh->FindGroup(1)->m_Material = shiny;
    mesh->Color.SetColor3f(0.25f, 0.5f, 0.75f);

    ASSERT_EQ(reader.WriteOBJFile(mesh.get(), Path("out.obj").c_str(), 1), 0);
    const std::string obj = ReadBytes(Path("out.obj"));
    EXPECT_NE(obj.find("mtllib out.mtl\n"), std::string::npos);
    EXPECT_NE(obj.find("# 4 normals\nvn 0.000000 0.000000 1.000000\n"), std::string::npos);
    // The quad was split on reading and is written as its two triangles, not joined again.
    EXPECT_NE(obj.find("g top\nusemtl shiny\nf 1//1 2//2 3//3\nf 1//1 3//3 4//4\n\n"), std::string::npos);
    EXPECT_NE(obj.find("g side\nusemtl side\n"), std::string::npos);
    const std::string mtl = ReadBytes(Path("out.mtl"));
    // The specular power goes through the inverse of the reader's scale: 20 / 0.128 = 156.25.
    EXPECT_NE(mtl.find("newmtl shiny\nKa 0.100000 0.100000 0.100000\nKd 0.500000 0.250000 0.000000\n"
                       "Ks 1.000000 1.000000 1.000000\nNs 156.250000\n"),
              std::string::npos);
    EXPECT_NE(mtl.find("newmtl side\nKd 0.250000 0.500000 0.750000\n"), std::string::npos);

    // A new world and reader, so the materials found below can come only from the written files.
    C3dWorld fresh;
    CWavefrontOBJ again;
    std::unique_ptr<C3dObjectMesh> back(again.ReadOBJFile(&fresh, Path("out.obj").c_str(), 1, 1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_Triangles->GetCount(), 3);
    C3dMaterial* side = fresh.FindMaterial("side");
    ASSERT_TRUE(side);
    EXPECT_FLOAT_EQ(side->m_DiffuseColor.m_fBlue, 0.75f);
    // The entry written for "side" has Kd directly after its name and no Ka there; the reader
    // fills in 0.2.
    EXPECT_FLOAT_EQ(side->m_AmbientColor.m_fRed, 0.2f);
    EXPECT_FLOAT_EQ(fresh.FindMaterial("shiny")->m_fSpecularPower, 20);

    // Numbers that name no line of the file are not written: a bad normal drops the normals of that
    // face, a bad vertex the face.
    mesh->m_Triangles->m_TriangleData[2].m_NormalIndices[1] = 99;
    mesh->m_Triangles->m_TriangleData[1].m_VertexIndices[0] = 99;
    ASSERT_EQ(reader.WriteOBJFile(mesh.get(), Path("guard.obj").c_str(), 1), 0);
    const std::string guarded = ReadBytes(Path("guard.obj"));
    EXPECT_NE(guarded.find("g top\nusemtl shiny\nf 1//1 2//2 3//3\n\n"), std::string::npos);
    EXPECT_NE(guarded.find("g side\nusemtl side\nf 1 2 3\n\n"), std::string::npos);

    // Without a normal array the faces carry vertex indices only.
    delete mesh->m_Normals;
    // Must be cleared after the delete, since the writer looks at this pointer. The triangles
    // still hold normal indices, so the missing array alone has to decide the form of the faces.
    mesh->m_Normals = nullptr;
    ASSERT_EQ(reader.WriteOBJFile(mesh.get(), Path("plain.obj").c_str(), 1), 0);
    const std::string plain = ReadBytes(Path("plain.obj"));
    EXPECT_EQ(plain.find("vn "), std::string::npos);
    EXPECT_NE(plain.find("f 1 2 3\n"), std::string::npos);

    // A target whose folder does not exist gives -1.
    EXPECT_EQ(reader.WriteOBJFile(mesh.get(), Path("no/such/folder/x.obj").c_str(), 0), -1);
}

} // namespace

TEST_F(WavefrontTest, AConcaveFaceIsSplitInsideItsOutline)
{
    // An L of area 3 whose fan from the first corner would reach outside it; each corner keeps its
    // own normal.
    const char* l = "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 1 1 0\nv 1 2 0\nv 0 2 0\n"
                    "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\n";
    // Counter-clockwise and clockwise: the triangles keep the face's winding.
    for (auto [face, winding] : {std::pair{"f 3//3 4//4 5//5 6//6 1//1 2//2\n", 1.0},
                                 std::pair{"f 2//2 1//1 6//6 5//5 4//4 3//3\n", -1.0}}) {
        SCOPED_TRACE(face);
        // Unitize moves the mesh; the shape is the same.
        auto mesh = Read(std::string(l) + face);
        ASSERT_TRUE(mesh);
        const std::vector<Tri> got = Triangles(*mesh);
        // Six corners split into 6 - 2 = 4 triangles.
        ASSERT_EQ(got.size(), 4u);
        double area = 0;
        for (const Tri& t : got) {
            const C3dPoint* p[3];
            for (int k = 0; k < 3; ++k) {
                // In the face lines each corner names the normal with its own number, so equal
                // indices prove that the pairs survived the split.
                EXPECT_EQ(t.n[k], t.v[k]);
                p[k] = mesh->Vertices->GetPoint(static_cast<int>(t.v[k]));
            }
            // Twice the signed area: positive for counter-clockwise, negative for clockwise.
            const double cross = (p[1]->x - p[0]->x) * (p[2]->y - p[0]->y) - (p[1]->y - p[0]->y) * (p[2]->x - p[0]->x);
            // A triangle of no area along a diagonal may come with the others.
            EXPECT_GE(cross * winding, 0);
            area += std::fabs(cross) / 2;
            // The notch of the L (above and right of its inner corner) holds no triangle.
            const double cx = (p[0]->x + p[1]->x + p[2]->x) / 3, cy = (p[0]->y + p[1]->y + p[2]->y) / 3;
            // Read from the mesh, not fixed at (1,1), because centring has moved the corner.
            const C3dPoint* inner = mesh->Vertices->GetPoint(3);
            EXPECT_FALSE(cx > inner->x && cy > inner->y) << cx << ", " << cy;
        }
        // Absolute areas make an overlap visible: the plain fan of the first face gives 0.5 + 0.5
        // + 2 + 1 = 4, although its signed sum is 3.
        EXPECT_NEAR(area, 3.0, 1e-9);
        EXPECT_EQ(GroupList(mesh->FindGroup(0)).size(), 4u);
    }
}
