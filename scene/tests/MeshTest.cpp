// The mesh object: its definition block, index checks of damaged files, normals, texture coordinates,
// the editing tools and the STL writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GraphicMesh.h"
#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"

namespace {

// Adds an axis-aligned box of 8 shared corners and 12 triangles, one group per face, outward winding.
void AddBox(C3dObjectMesh& mesh, double x0, double y0, double z0, double size)
{
    // Corner numbers start after the vertices already there, so several boxes, or a box after
    // loose vertices, can share one mesh.
    const int base = mesh.Vertices->GetCount();
    // Bits 1, 2 and 4 of i choose the far side in x, y and z. Corner 5 is at far x, near y and far
    // z.
    for (int i = 0; i < 8; ++i)
        mesh.Vertices->Add(x0 + ((i & 1) ? size : 0), y0 + ((i & 2) ? size : 0), z0 + ((i & 4) ? size : 0));
    // The faces are low z, high z, low y, high y, low x and high x. Tests rely on this order:
    // group 0 is the bottom face, and the first triangle is 0, 2, 3 with a normal along -z.
    static const unsigned faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    if (!mesh.m_Triangles)
        mesh.m_Triangles = new C3dTriangleArray;
    for (const auto& f : faces) {
        const int first = mesh.m_Triangles->m_Count;
        // Growing by two has to keep the triangles of earlier faces, as the array is extended once
        // for each face.
        mesh.m_Triangles->SetArraySize(first + 2);
        // Each face is cut along the diagonal from its first to its third corner, and both halves
        // keep the face's winding.
        mesh.m_Triangles->m_TriangleData[first].SetVerticeIndices(base + f[0], base + f[1], base + f[2]);
        mesh.m_Triangles->m_TriangleData[first + 1].SetVerticeIndices(base + f[0], base + f[2], base + f[3]);
        C3dTriangleGroup* g = mesh.CreateGroup("Face", 0);
        // CreateGroup has already added the group, so the count includes it: the third group, at
        // index 2, gets the flag plus 3.
        g->m_iName = kGroupNumberFlag + static_cast<unsigned>(mesh.m_Groups.GetCount());
        g->SetSize(0);
        g->AddTriangleIndices(static_cast<unsigned>(first), static_cast<unsigned>(first + 1));
        g->m_EdgeIndices.RemoveAll();
        // The outline is a closed loop of vertex indices, so the first corner comes again at the
        // end and each face has five entries.
        for (unsigned k : {f[0], f[1], f[2], f[3], f[0]})
            g->m_EdgeIndices.Add(base + k);
    }
}

class MeshTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        vexel::ResetLibraryState();
    }

    // Runs fn on a storing archive. The archive is closed before its file, so that what it still
    // holds in its buffer gets written.
    template <class Fn> void Write(const std::string& path, Fn fn)
    {
        CFile f;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&f, CArchive::store);
        fn(ar);
        ar.Close();
        f.Close();
    }
    // Reads the block back through the class factory, as the world reader does.
    C3dObjectMesh* ReadBack(const std::string& path, C3dWorld* world, CString* failure = nullptr)
    {
        CFile f;
        EXPECT_TRUE(f.Open(path.c_str(), CFile::modeRead));
        CArchive ar(&f, CArchive::load);
        // Needed before the first line is read and until the last one. It also collects the
        // failure text, which is copied out below before this object goes away.
        CDefinitionFile def(ar);
        CString line;
        while (ReadDefinitionLine(ar, line) && (line.IsEmpty() || line.Left(2) == "//")) {
        }
        // The first line that is neither blank nor a comment names the class, and this call
        // creates the matching object from it.
        C3dObject* object = C3dObject::IsShapeClass(line);
        C3dObjectMesh* mesh = dynamic_cast<C3dObjectMesh*>(object);
        EXPECT_NE(nullptr, mesh) << line.GetString();
        // An object of another class fails the cast and is deleted here. A mesh goes to the
        // caller, who must delete it.
        if (mesh)
            mesh->Serialize(ar, kObjectBodyVersion, world);
        else
            delete object;
        if (failure)
            *failure = def.Failure();
        return mesh;
    }
};

TEST_F(MeshTest, TextBlockRoundTrip)
{
    C3dWorld world;
    C3dObjectMesh mesh;
    mesh.Name = "Body Part";
    AddBox(mesh, -1, -2, -3, 2);
    mesh.CreateSmoothNormals();
    ASSERT_NE(nullptr, mesh.m_Normals);
    // Colours one corner so that the triangles get colour indices worth comparing after the read.
    mesh.AddVertexColor(mesh.Vertices->GetPoint(0), 1, 0, 0, 1);
    mesh.AttachmentPoints->Add(0.5, 0.5, 0.5);
    // Group 2 refers to attachment point 0, which was added just above, so the index is valid when
    // the block is written.
    mesh.FindGroup(2)->m_AttachmentIndices.Add(0);
    mesh.m_SmoothAngle = 35;
    const std::string path = Path("mesh.txt");
    Write(path, [&](CArchive& ar) { mesh.Serialize(ar, kObjectBodyVersion, &world); });
    CString failure;
    std::unique_ptr<C3dObjectMesh> back(ReadBack(path, &world, &failure));
    ASSERT_TRUE(back);
    EXPECT_TRUE(failure.IsEmpty()) << failure.GetString();
    EXPECT_EQ(CString("Body Part"), back->Name);
    EXPECT_DOUBLE_EQ(35, back->m_SmoothAngle);
    ASSERT_EQ(8, back->Vertices->GetCount());
    EXPECT_DOUBLE_EQ(-3, back->Vertices->GetPoint(0)->z);
    ASSERT_EQ(12, back->m_Triangles->m_Count);
    ASSERT_EQ(mesh.m_Normals->GetCount(), back->m_Normals->GetCount());
    ASSERT_EQ(mesh.m_VertexColors->GetCount(), back->m_VertexColors->GetCount());
    for (int i = 0; i < 12; ++i)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(mesh.m_Triangles->m_TriangleData[i].m_VertexIndices[k],
                      back->m_Triangles->m_TriangleData[i].m_VertexIndices[k]);
            EXPECT_EQ(mesh.m_Triangles->m_TriangleData[i].m_NormalIndices[k],
                      back->m_Triangles->m_TriangleData[i].m_NormalIndices[k]);
            EXPECT_EQ(mesh.m_Triangles->m_TriangleData[i].m_ColorIndices[k],
                      back->m_Triangles->m_TriangleData[i].m_ColorIndices[k]);
        }
    ASSERT_EQ(6, back->m_Groups.GetCount());
    // The third group carries number 3, which shows that the numbers are read from the block.
    EXPECT_EQ(kGroupNumberFlag + 3, back->FindGroup(2)->m_iName);
    EXPECT_EQ(1, back->FindGroup(2)->m_AttachmentIndices.GetSize());
    EXPECT_EQ(5, back->FindGroup(5)->m_EdgeIndices.GetSize());
    // Vertices, groups and normals were all in the block, so none of them is left for a build to
    // make.
    EXPECT_EQ(0u, back->GetInitFlags() & (kInitVertices | kInitGroups | kInitNormals));
}

// A mesh written into a world file comes back with its geometry, normals, corner colours and groups.
TEST_F(MeshTest, RoundTripThroughTheWorldFile)
{
    C3dWorld world;
    C3dCamera camera;
    auto* mesh = new C3dObjectMesh;
    mesh->Name = "Cover Plate";
    world.AddObject(mesh, nullptr);
    AddBox(*mesh, -1, -2, -3, 2);
    mesh->CreateSmoothNormals();
    ASSERT_NE(nullptr, mesh->m_Normals);
    mesh->FindGroup(1)->m_Color.SetColor4f(0.25f, 0.5f, 0.75f, 1);
    mesh->AddVertexColor(mesh->Vertices->GetPoint(0), 1, 0, 0, 1);
    // The second colour has an alpha other than 1, so a lost alpha would show.
    mesh->AddVertexColor(mesh->Vertices->GetPoint(7), 0, 0.5f, 1, 0.25f);
    mesh->FindGroup(1)->m_Name = "Top Face";
    mesh->AttachmentPoints->Add(0.5, 0.5, 0.5);
    mesh->FindGroup(1)->m_AttachmentIndices.Add(0);
    const std::string path = Path("mesh.zelmdl");
    CString error, warnings;
    ASSERT_TRUE(world.SaveWorldFile(path.c_str(), &camera, &error)) << error.GetString();
    std::unique_ptr<C3dWorld> read(C3dWorld::ReadWorldFile(path.c_str(), &camera, &error, &warnings));
    ASSERT_TRUE(read) << error.GetString();
    EXPECT_TRUE(error.IsEmpty()) << error.GetString();
    EXPECT_TRUE(warnings.IsEmpty()) << warnings.GetString();
    auto* back = dynamic_cast<C3dObjectMesh*>(read->FindObject("Cover Plate"));
    ASSERT_NE(nullptr, back);

    // An ASSERT inside a lambda leaves only the lambda, so a failed array ends its own comparison
    // and the test goes on with the next one. The label tells which array differed.
    auto samePoints = [](const C3dPointArray* a, const C3dPointArray* b, const char* what) {
        ASSERT_NE(nullptr, b) << what;
        ASSERT_EQ(a->GetCount(), b->GetCount()) << what;
        for (int i = 0; i < a->GetCount(); ++i) {
            EXPECT_NEAR(a->GetPoint(i)->x, b->GetPoint(i)->x, 1e-6) << what << " " << i;
            EXPECT_NEAR(a->GetPoint(i)->y, b->GetPoint(i)->y, 1e-6) << what << " " << i;
            EXPECT_NEAR(a->GetPoint(i)->z, b->GetPoint(i)->z, 1e-6) << what << " " << i;
        }
    };
    samePoints(mesh->Vertices, back->Vertices, "vertex");
    samePoints(mesh->m_Normals, back->m_Normals, "normal");
    samePoints(mesh->AttachmentPoints, back->AttachmentPoints, "attachment point");

    ASSERT_NE(nullptr, back->m_VertexColors);
    ASSERT_EQ(mesh->m_VertexColors->GetCount(), back->m_VertexColors->GetCount());
    for (int i = 0; i < mesh->m_VertexColors->GetCount(); ++i) {
        const C3dColor* a = mesh->m_VertexColors->GetAt(i);
        const C3dColor* b = back->m_VertexColors->GetAt(i);
        // Colours are floats written as text, so they are compared with a tolerance, while the
        // indices below must match exactly.
        EXPECT_NEAR(a->m_fRed, b->m_fRed, 1e-5) << i;
        EXPECT_NEAR(a->m_fGreen, b->m_fGreen, 1e-5) << i;
        EXPECT_NEAR(a->m_fBlue, b->m_fBlue, 1e-5) << i;
        EXPECT_NEAR(a->m_fAlpha, b->m_fAlpha, 1e-5) << i;
    }
    EXPECT_EQ(mesh->SolidColor, back->SolidColor);

    ASSERT_NE(nullptr, back->m_Triangles);
    ASSERT_EQ(mesh->m_Triangles->m_Count, back->m_Triangles->m_Count);
    for (int i = 0; i < mesh->m_Triangles->m_Count; ++i) {
        const C3dTriangle& a = mesh->m_Triangles->m_TriangleData[i];
        const C3dTriangle& b = back->m_Triangles->m_TriangleData[i];
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(a.m_VertexIndices[k], b.m_VertexIndices[k]) << i;
            EXPECT_EQ(a.m_NormalIndices[k], b.m_NormalIndices[k]) << i;
            EXPECT_EQ(a.m_ColorIndices[k], b.m_ColorIndices[k]) << i;
        }
    }

    ASSERT_EQ(mesh->m_Groups.GetCount(), back->m_Groups.GetCount());
    // Groups are matched by position, so their order has to survive too, along with names,
    // numbers, colours, triangles, outlines and attachment indices.
    for (int g = 0; g < mesh->m_Groups.GetCount(); ++g) {
        const C3dTriangleGroup* a = mesh->FindGroup(g);
        const C3dTriangleGroup* b = back->FindGroup(g);
        ASSERT_NE(nullptr, b) << g;
        EXPECT_EQ(a->m_Name, b->m_Name) << g;
        EXPECT_EQ(a->m_iName, b->m_iName) << g;
        EXPECT_NEAR(a->m_Color.m_fBlue, b->m_Color.m_fBlue, 1e-5) << g;
        ASSERT_EQ(a->m_NumTriangles, b->m_NumTriangles) << g;
        for (unsigned t = 0; t < a->m_NumTriangles; ++t)
            EXPECT_EQ(a->m_TriangleIndices[t], b->m_TriangleIndices[t]) << g;
        ASSERT_EQ(a->m_EdgeIndices.GetSize(), b->m_EdgeIndices.GetSize()) << g;
        for (int e = 0; e < a->m_EdgeIndices.GetSize(); ++e)
            EXPECT_EQ(a->m_EdgeIndices[e], b->m_EdgeIndices[e]) << g;
        ASSERT_EQ(a->m_AttachmentIndices.GetSize(), b->m_AttachmentIndices.GetSize()) << g;
        for (int e = 0; e < a->m_AttachmentIndices.GetSize(); ++e)
            EXPECT_EQ(a->m_AttachmentIndices[e], b->m_AttachmentIndices[e]) << g;
    }
    EXPECT_EQ(CString("Top Face"), back->FindGroup(1)->m_Name);
}

TEST_F(MeshTest, WithoutSaveAllOnlyTheLeadingLines)
{
    C3dWorld world;
    C3dObjectMesh mesh;
    AddBox(mesh, 0, 0, 0, 1);
    mesh.m_SaveAll = 0;
    const std::string path = Path("nosave.txt");
    Write(path, [&](CArchive& ar) { mesh.Serialize(ar, kObjectBodyVersion, &world); });
    EXPECT_EQ(std::string::npos, ReadBytes(path).find("Num Vertices"));
    std::unique_ptr<C3dObjectMesh> back(ReadBack(path, &world));
    ASSERT_TRUE(back);
    // Without the flag the geometry is left out. The mesh that comes back has an empty vertex
    // array, no triangle array, and groups still marked to be made.
    EXPECT_EQ(0, back->Vertices->GetCount());
    EXPECT_EQ(nullptr, back->m_Triangles);
    EXPECT_NE(0u, back->GetInitFlags() & kInitGroups);
}

// A written mesh block with one line replaced.
struct DamageCase {
    // Only the first occurrence of find is replaced, so the text has to pick out the intended
    // line.
    const char* what;
    const char* find;
    const char* replace;
};

class MeshDamage : public MeshTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(MeshDamage, IndicesOutsideTheArraysAreReportedAndRepaired)
{
    const DamageCase& dc = GetParam();
    C3dWorld world;
    C3dObjectMesh mesh;
    AddBox(mesh, 0, 0, 0, 1);
    mesh.CreateFlatNormals();
    // Gives group 0 an attachment range "0, 0" in the block, which the last case replaces.
    mesh.FindGroup(0)->m_AttachmentIndices.Add(0);
    mesh.AttachmentPoints->Add(0, 0, 0);
    const std::string path = Path("damaged.txt");
    {
        // Plain (unscrambled) lines so that the damage can be written in.
        CFile f;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&f, CArchive::store);
        mesh.Serialize(ar, kObjectBodyVersion, &world);
        ar.Close();
        f.Close();
    }
    std::string plain;
    {
        CFile f;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead));
        CArchive ar(&f, CArchive::load);
        CDefinitionFile def(ar);
        CString line;
        // Reads the written block back as clear text, line by line, and adds the line breaks again
        // so that a pattern can include them.
        while (def.ReadLine(line))
            plain += std::string(line.GetString()) + "\r\n";
    }
    plain = "// Version: 3.30\r\n" + plain;
    const size_t at = plain.find(dc.find);
    // If the pattern were missing, the block would stay undamaged and the case would test nothing.
    ASSERT_NE(std::string::npos, at) << dc.what;
    plain.replace(at, std::strlen(dc.find), dc.replace);
    WriteBytes(path, plain);
    CString failure;
    std::unique_ptr<C3dObjectMesh> back(ReadBack(path, &world, &failure));
    ASSERT_TRUE(back);
    EXPECT_NE(-1, failure.Find("damaged mesh")) << dc.what << ": " << failure.GetString();
    // Whatever was damaged, every index now addresses its array.
    EXPECT_TRUE(back->ValidateIndices().IsEmpty());
    // These calls walk the vertex, normal, edge and attachment indices again. One index left
    // outside its array would be read out of bounds here, so getting through them is part of the
    // check.
    back->SetAllInitFlags(kInitNormals | kInitTextureCoords);
    back->BuildObject();
    back->CreateSmoothNormals();
    back->CompactModel(nullptr);
}

// Each new number lies well outside its array: the box has 8 vertices and 12 triangles, and the
// mesh has one attachment point. The pattern "0/2/3" is the first triangle of the bottom face.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeshDamage,
    ::testing::Values(DamageCase{"vertex index", "< 0/2/3, ", "< 0/2/99, "},
                      DamageCase{"normal index", ", 0/0/0 >", ", 0/0/77 >"},
                      DamageCase{"group triangle range", "Min-Max Range < 0, 1 >", "Min-Max Range < 40, 41 >"},
                      DamageCase{"edge index", "  < 2 >\r\n", "  < 2000 >\r\n"},
                      DamageCase{"attachment index", "Min-Max Range < 0, 0 >", "Min-Max Range < 9, 9 >"}));

TEST_F(MeshTest, FlatNormalsOfADegenerateFirstTriangle)
{
    C3dObjectMesh mesh;
    mesh.Vertices->Add(0, 0, 0);
    mesh.Vertices->Add(1, 0, 0);
    mesh.Vertices->Add(0, 1, 0);
    mesh.CreateTriangleArray(2);
    // Names vertex 0 twice, so the triangle has no area and no normal of its own can be computed.
    // Both triangles must still get an index inside the normal array, and the second one keeps its
    // true normal along +z.
    mesh.m_Triangles->m_TriangleData[0].SetVerticeIndices(0, 0, 1);
    mesh.m_Triangles->m_TriangleData[1].SetVerticeIndices(0, 1, 2);
    mesh.CreateFlatNormals();
    ASSERT_NE(nullptr, mesh.m_Normals);
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(mesh.m_Triangles->m_TriangleData[i].m_NormalIndices[0],
                  static_cast<uint32_t>(mesh.m_Normals->GetCount()));
    EXPECT_DOUBLE_EQ(1, mesh.m_Normals->GetPoint(
                            static_cast<int>(mesh.m_Triangles->m_TriangleData[1].m_NormalIndices[0]))->z);
}

TEST_F(MeshTest, SmoothNormalsOfABoxAndAnUnusedVertex)
{
    C3dObjectMesh mesh;
    // Moves the box's corners up by one, so a vertex index and its position among the used
    // vertices differ. Code that mixes up the two gives wrong normals below.
    mesh.Vertices->Add(50, 50, 50); // used by no triangle
    AddBox(mesh, 0, 0, 0, 1);
    // The faces meet at 90 degrees, far above 20, so no edge is smoothed and each corner keeps the
    // normal of its face.
    mesh.m_SmoothAngle = 20;
    mesh.CreateSmoothNormals();
    ASSERT_NE(nullptr, mesh.m_Normals);
    // Every corner gets its own face's normal, also after the unused vertex.
    for (int i = 0; i < 12; ++i) {
        const C3dTriangle& t = mesh.m_Triangles->m_TriangleData[i];
        const C3dPoint* a = mesh.Vertices->GetPoint(static_cast<int>(t.m_VertexIndices[0]));
        const C3dPoint* b = mesh.Vertices->GetPoint(static_cast<int>(t.m_VertexIndices[1]));
        const C3dPoint* c = mesh.Vertices->GetPoint(static_cast<int>(t.m_VertexIndices[2]));
        const double e1[3] = {b->x - a->x, b->y - a->y, b->z - a->z}, e2[3] = {c->x - a->x, c->y - a->y, c->z - a->z};
        // On a cube of side 1 both halves of a face give a cross product of length 1. The dot
        // product with a unit normal is therefore 1 only when the two point the same way.
        const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        for (int k = 0; k < 3; ++k) {
            ASSERT_LT(t.m_NormalIndices[k], static_cast<uint32_t>(mesh.m_Normals->GetCount()));
            const C3dPoint* m = mesh.m_Normals->GetPoint(static_cast<int>(t.m_NormalIndices[k]));
            EXPECT_NEAR(1, m->x * n[0] + m->y * n[1] + m->z * n[2], 1e-9) << i << " " << k;
        }
    }
}

TEST_F(MeshTest, PlanarTextureCoordinatesOfABoxBelowZero)
{
    C3dObjectMesh mesh;
    // The box runs from -5 to -3 on each axis, entirely below zero. Its corners must map to
    // exactly 0 or 1, as in (-3 + 5) / 2 = 1. If the upper bound started from 0, the width would
    // be 5 and the same corner would give 0.4.
    AddBox(mesh, -5, -5, -5, 2);
    auto* map = new CTextureMap;
    map->m_nProjectionMap = 4;
    mesh.TextureMaps.Append(map);
    mesh.CreateTextureCoordinates();
    ASSERT_NE(nullptr, map->m_pTextureCoords);
    for (int i = 0; i < map->m_pTextureCoords->GetCount(); ++i) {
        const C3dPoint* p = map->m_pTextureCoords->GetPoint(i);
        EXPECT_TRUE(p->x == 0 || p->x == 1) << p->x;
        EXPECT_TRUE(p->y == 0 || p->y == 1) << p->y;
    }
    // A flat mesh (zero extent on an axis) gives finite coordinates.
    C3dObjectMesh flat;
    // All x values are 0, so dividing by the extent in x would give infinity or NaN.
    flat.Vertices->Add(0, 0, 0);
    flat.Vertices->Add(0, 1, 0);
    flat.Vertices->Add(0, 0, 1);
    flat.CreateTriangleArray(1);
    flat.m_Triangles->m_TriangleData[0].SetVerticeIndices(0, 1, 2);
    auto* flatMap = new CTextureMap;
    flat.TextureMaps.Append(flatMap);
    flat.CreateTextureCoordinates();
    ASSERT_NE(nullptr, flatMap->m_pTextureCoords);
    for (int i = 0; i < flatMap->m_pTextureCoords->GetCount(); ++i)
        EXPECT_TRUE(std::isfinite(flatMap->m_pTextureCoords->GetPoint(i)->x));
}

TEST_F(MeshTest, DuplicateVerticesKeepOutlines)
{
    C3dObjectMesh mesh;
    AddBox(mesh, 0, 0, 0, 1);
    // A second copy of vertex 7 used by face 1, and an unused vertex in front.
    const int dup = mesh.Vertices->Add(1, 1, 1);
    // Triangle 2 is the first of face 1 and has corners 4, 5, 7. Its last corner now names the
    // copy, which is vertex 8.
    mesh.m_Triangles->m_TriangleData[2].m_VertexIndices[2] = static_cast<uint32_t>(dup);
    C3dTriangleGroup* face = mesh.FindGroup(1);
    // The outline of face 1 starts 4, 5, 7, so entry 2 is switched to the copy as well. The merge
    // must renumber outlines together with triangles.
    face->m_EdgeIndices[2] = static_cast<UINT>(dup);
    mesh.AddSelectedTriangle(&mesh.m_Triangles->m_TriangleData[0]);
    EXPECT_EQ(1, mesh.RemoveDuplicateVertices(1e-6, nullptr));
    // The merge also clears the selection made just before it.
    EXPECT_EQ(0, mesh.m_NumSelected);
    ASSERT_EQ(8, mesh.Vertices->GetCount());
    for (POSITION pos = mesh.m_Groups.GetHeadPosition(); pos;) {
        C3dTriangleGroup* g = mesh.m_Groups.GetNext(pos);
        // Index 8 named the copy that was removed, so any outline still using it would point past
        // the array.
        for (UINT e : g->m_EdgeIndices)
            EXPECT_LT(e, 8u);
    }
    EXPECT_DOUBLE_EQ(1, mesh.Vertices->GetPoint(static_cast<int>(face->m_EdgeIndices[2]))->x);
    // The copy has been merged by now, so a second pass finds nothing and returns 0.
    EXPECT_EQ(0, mesh.RemoveDuplicateVertices(0, nullptr));
}

TEST_F(MeshTest, CompactSplitUnitizeAndCopy)
{
    C3dObjectMesh mesh;
    AddBox(mesh, 0, 0, 0, 1);
    // Stands apart from the first box and shares no vertex with it, so the split must give two
    // parts.
    AddBox(mesh, 10, 0, 0, 1);
    mesh.SetDisplayMode(1);
    mesh.CreateFlatNormals();
    C3dObjectArray* parts = nullptr;
    EXPECT_EQ(1, mesh.Split(&parts, nullptr));
    ASSERT_NE(nullptr, parts);
    ASSERT_EQ(2, parts->GetCount());
    auto* part = dynamic_cast<C3dObjectMesh*>(parts->GetAt(0));
    ASSERT_NE(nullptr, part);
    EXPECT_EQ(7, part->m_Groups.GetCount());
    EXPECT_EQ(CString("Face 6"), part->FindGroup(6)->m_Name);
    // Split hands the array over to its caller. The pointer to the part is not used after this.
    delete parts;

    // A degenerate triangle and two groups of one name.
    mesh.m_Triangles->m_TriangleData[0].SetVerticeIndices(0, 0, 1);
    // Faces 0 and 1 share one name, and the other ten faces are all still called "Face".
    mesh.FindGroup(1)->m_Name = mesh.FindGroup(0)->m_Name = "Same";
    EXPECT_EQ(1, mesh.CompactModel(nullptr));
    // Of 24 triangles one has no area and is removed. "Same" keeps 4 - 1 = 3, and "Face" keeps 10
    // times 2 = 20.
    EXPECT_EQ(23, mesh.m_Triangles->m_Count);
    // The other faces are all named "Face": one group each for the two names, in order of first use.
    ASSERT_EQ(2, mesh.m_Groups.GetCount());
    EXPECT_EQ(3u, mesh.FindGroup("Same")->m_NumTriangles);
    EXPECT_EQ(20u, mesh.FindGroup("Face")->m_NumTriangles);
    // Triangles are stored group by group: "Same" takes 0 to 2, so "Face" begins at 3.
    EXPECT_EQ(3u, mesh.FindGroup(1)->m_TriangleIndices[0]);

    C3dObjectMesh big;
    big.Vertices->Add(0, 0, 0);
    big.Vertices->Add(1000, 10, 10);
    // The largest extent is scaled to 200 and centred on the origin: 200 / 1000 = 0.2, and x =
    // 1000 becomes (1000 - 500) * 0.2 = 100.
    EXPECT_DOUBLE_EQ(0.2, big.Unitize());
    EXPECT_DOUBLE_EQ(100, big.Vertices->GetPoint(1)->x);

    vexel::ObjectCopyNum() = 3;
    // The percent sign is part of the name. It must be copied as plain text and not be taken as a
    // format when the copy number is added.
    mesh.Name = "BODY%s";
    std::unique_ptr<C3dObject> copy(mesh.CreateCopy(0, 0));
    EXPECT_EQ(CString("BODY%s_3"), copy->Name);
    auto* meshCopy = dynamic_cast<C3dObjectMesh*>(copy.get());
    ASSERT_NE(nullptr, meshCopy);
    EXPECT_EQ(mesh.m_Triangles->m_Count, meshCopy->m_Triangles->m_Count);
    EXPECT_EQ(mesh.SolidColor, meshCopy->SolidColor);
}

TEST_F(MeshTest, BuildFillsGroupBoundsAndVertexArraysWithoutNormals)
{
    C3dObjectMesh mesh;
    AddBox(mesh, 2, 3, 4, 1);
    // No normals are asked for, which is why the draw arrays below have none.
    mesh.SetAllInitFlags(0);
    mesh.BuildObject();
    C3dTriangleGroup* g = mesh.FindGroup(0);
    EXPECT_DOUBLE_EQ(2, g->m_Bounds.m_dMin[0]);
    // The box reaches up to z = 5, but group 0 is its bottom face, so its own bounds end at 4.
    EXPECT_DOUBLE_EQ(4, g->m_Bounds.m_dMax[2]);
    C3dCamera camera;
    // All planes get the same test. The box lies between x = 2 and 3, so x - 100 is never above
    // -97 and the group counts as outside.
    for (auto& plane : camera.m_dFrustum) {
        plane[0] = 1;
        plane[3] = -100; // x > 100: the box is outside
    }
    EXPECT_EQ(0, g->IsGroupInFrustum(&mesh, &camera));
    // No normals: the vertex arrays still hold positions and runs to draw.
    ASSERT_NE(nullptr, g->m_DrawArrays);
    EXPECT_EQ(nullptr, g->m_DrawArrays->normals);
    EXPECT_NE(nullptr, g->m_DrawArrays->positions);
    EXPECT_GT(g->m_DrawArrays->runCount, 0u);
}

TEST_F(MeshTest, GpuLookupsBeforeTheFirstBuild)
{
    C3dObjectMesh mesh;
    EXPECT_EQ(nullptr, mesh.GroupDirectAcess(0));
    C3dTriangleGroup* g = mesh.CreateGroup("g", 0);
    // Before any build there is nothing to look up: the calls answer with null, -1 or false and
    // must not follow pointers that are not set yet.
    EXPECT_EQ(-1, g->FindIndex(nullptr, &mesh, 0, 0, nullptr));
    double out[3] = {7, 7, 7};
    EXPECT_FALSE(mesh.GetAttachmentCoords(0, 0, out));
    // With geometry the lists are made on the CPU before any frame.
    C3dObjectMesh box;
    AddBox(box, 0, 0, 0, 2);
    // Asking for coordinates is enough to have the lists built, with no frame drawn first.
    ASSERT_TRUE(box.GetAttachmentCoords(0, 0, out));
    EXPECT_NE(nullptr, box.GroupDirectAcess(0));
    for (double v : out)
        EXPECT_TRUE(v == 0 || v == 2 || v == 1);
}

TEST_F(MeshTest, StlWriterRoundTripAndSafeNames)
{
    C3dObjectMesh mesh;
    mesh.Name = "Bracket";
    AddBox(mesh, 0, 0, 0, 3);
    // A normal index beyond the face normals does not matter: the facet normal is computed.
    mesh.m_Triangles->m_TriangleData[0].SetNormalIndices(500, 500, 500);
    ASSERT_EQ(1, mesh.SetMesh2STL(m_dir.string().c_str()));
    std::vector<Vector3f> corners, normals;
    std::string reason;
    ASSERT_TRUE(ReadStlFile(Path("Bracket.stl").c_str(), 1.0, corners, normals, &reason)) << reason;
    // STL repeats every corner, so 12 triangles give 36 corners in triangle order and 12 facet
    // normals.
    ASSERT_EQ(36u, corners.size());
    ASSERT_EQ(12u, normals.size());
    for (int i = 0; i < 12; ++i) {
        const C3dTriangle& t = mesh.m_Triangles->m_TriangleData[i];
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(static_cast<float>(mesh.Vertices->GetPoint(static_cast<int>(t.m_VertexIndices[k]))->y),
                            corners[i * 3 + k].y);
        // Each face is square to an axis, so a unit normal has one component of 1 or -1 and the
        // absolute values add up to 1.
        EXPECT_NEAR(1, std::fabs(normals[i].x) + std::fabs(normals[i].y) + std::fabs(normals[i].z), 1e-6);
    }
    // The first triangle belongs to the bottom face. Its normal points down, which shows it was
    // worked out from the corners and not looked up through index 500.
    EXPECT_FLOAT_EQ(-1, normals[0].z);

    C3dObjectMesh one;
    one.Name = "One";
    one.Vertices->Add(0, 0, 0);
    one.Vertices->Add(1, 0, 0);
    one.Vertices->Add(0, 1, 0);
    one.CreateTriangleArray(1);
    one.m_Triangles->m_TriangleData[0].SetVerticeIndices(0, 1, 2);
    ASSERT_EQ(1, one.SetMesh2STL(m_dir.string().c_str()));
    const std::string text = ReadBytes(Path("One.stl"));
    // One triangle takes nine lines: solid, facet, outer loop, three vertices, endloop, endfacet
    // and endsolid. The last line also ends with a line break, and the two tabs before endsolid
    // are part of the expected layout.
    EXPECT_EQ(9, std::count(text.begin(), text.end(), '\n'));
    EXPECT_NE(std::string::npos, text.find("\n\t\tendsolid\n"));

    fw::RecordingReporter reporter;
    // Names never lead the file out of its folder.
    const std::filesystem::path inner = m_dir / "inner";
    std::filesystem::create_directories(inner);
    // Covers a parent folder with either kind of slash, an absolute path and a bare "..". The
    // return value is not checked, only where files end up.
    for (const char* name : {"../escape", "..\\escape", "/etc/escape", ".."}) {
        one.Name = name;
        one.SetMesh2STL(inner.string().c_str());
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir / "escape.stl"));
    // Walks the whole test folder. Files may lie directly in it, as the two written above do, or
    // in the inner folder, but nowhere else.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir)) {
        if (entry.is_regular_file()) {
            EXPECT_TRUE(entry.path().parent_path() == m_dir || entry.path().parent_path() == inner)
                << entry.path();
        }
    }
    // A folder that does not exist is a failure with a message.
    reporter.Clear();
    one.Name = "One";
    EXPECT_EQ(0, one.SetMesh2STL((m_dir / "missing").string().c_str()));
    EXPECT_EQ(1u, reporter.Boxes().size());
}

} // namespace
