// Polygon tessellation (outlines, winding, coincident and crossing points, strips and fans, bounded
// slots, errors) and the flat skin built on it: name, triangles, block text and copies.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/3dObjectSplineSkin.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"

namespace {
using Outline = std::vector<std::pair<double, double>>;

const Outline kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
// A 2 x 2 square without its upper right quarter, so the area is 3. Its points run
// counter-clockwise and the inner corner is at (1, 1).
const Outline kL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

// Starts from an empty vertex array, so vertex i of the mesh is point i of the outline and
// expected indices can be read straight off it.
void SetVertices(C3dObjectMesh& mesh, const Outline& outline) {
    mesh.CreateVerticeArray(0);
    for (auto [x, y] : outline)
        mesh.Vertices->Add(x, y, 0);
}

// Signed area of triangle i of the mesh in the x-y plane.
double SignedArea(C3dObjectMesh& mesh, int i) {
    const C3dTriangle* t = mesh.m_Triangles->GetAt(i);
    const C3dPoint* a = mesh.Vertices->GetPoint(static_cast<int>(t->m_VertexIndices[0]));
    const C3dPoint* b = mesh.Vertices->GetPoint(static_cast<int>(t->m_VertexIndices[1]));
    const C3dPoint* c = mesh.Vertices->GetPoint(static_cast<int>(t->m_VertexIndices[2]));
    // Half the cross product of two edges: positive for counter-clockwise corners. (0, 0), (1, 0),
    // (1, 1) gives 0.5, and the reverse order -0.5.
    return ((b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x)) / 2;
}

// The count is passed in because the triangle array can have more slots than were filled.
std::vector<std::vector<unsigned>> TriangleList(C3dObjectMesh& mesh, int count) {
    std::vector<std::vector<unsigned>> out;
    for (int i = 0; i < count; ++i) {
        const C3dTriangle* t = mesh.m_Triangles->GetAt(i);
        out.push_back({t->m_VertexIndices[0], t->m_VertexIndices[1], t->m_VertexIndices[2]});
    }
    return out;
}

// Reads the file back through the library's own line reader and joins the lines with fixed line
// ends, so the expected text doesn't depend on how the file is stored. The reader uses the archive
// and the archive uses the file; declared in this order, they are destroyed in the reverse one.
std::string PlainText(const std::string& path) {
    CFile f;
    EXPECT_TRUE(f.Open(path.c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    std::string text;
    CString line;
    while (def.ReadLine(line))
        text += std::string(line.GetString()) + "\r\n";
    return text;
}

// A new world for each test makes default names predictable, and the reporter records the messages
// so that a test can also check that there were none.
class Skin : public TempDirTest {
protected:
    C3dWorld world; // resets the naming counters
    fw::RecordingReporter reporter;
};
} // namespace

TEST_F(Skin, OutlinesAreTessellatedWithinTheirArea) {
    struct Case {
        const char* name;
        Outline outline;
        unsigned orientation;
        int triangles;
        double area; // signed: the triangles' winding
        int stopped;
    } cases[] = {
        {"square", kSquare, GL_CCW, 2, 1, 0},
        {"concave L", kL, GL_CCW, 4, 3, 0},
        {"concave L fed in reverse", kL, GL_CW, 4, -3, 0},
        // Not fannable from its first point, so the tessellator merges the twins.
        {"coincident points", {{2, 1}, {1, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}, {2, 0}}, GL_CCW, 4, 3, 0},
        {"self-crossing bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, GL_CCW, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C3dObjectMesh mesh;
        SetVertices(mesh, c.outline);
        const int n = static_cast<int>(c.outline.size());
        // A simple outline of n points fills with n - 2 triangles, so this is the room a caller
        // provides. The outline with twins has 7 points and 5 slots but yields 4 triangles once
        // the twins are merged.
        ASSERT_TRUE(mesh.CreateTriangleArray(static_cast<unsigned>(n - 2)));
        C3dTriangleGroup* group = mesh.CreateGroup("default", 1);
        group->SetSize(static_cast<unsigned>(n - 2));
        const int made = C3dObjectSplineSkin::TessellatePolygon(&mesh, 0, group, mesh.Vertices->GetPoint(0),
                                                                n, c.orientation);
        ASSERT_EQ(made, c.triangles);
        double area = 0;
        for (int i = 0; i < made; ++i) {
            EXPECT_EQ(group->m_TriangleIndices.GetAt(i), static_cast<UINT>(i));
            // A zero area passes for either winding; a triangle turned against the requested
            // orientation fails.
            const double a = SignedArea(mesh, i);
            // The tessellator may add a triangle of no area along a diagonal.
            EXPECT_GE(a * (c.area < 0 ? -1 : 1), 0) << "triangle " << i << " has the other winding";
            area += a;
        }
        // As no triangle has the opposite sign, the sum matches the outline only if the triangles
        // neither leave a gap nor overlap. The L gives 3, or -3 when clockwise triangles are asked
        // for.
        EXPECT_NEAR(area, c.area, 1e-12);
        // Only the crossing outline sets this flag, and it does so without a message, since
        // half-drawn outlines are an ordinary state.
        EXPECT_EQ(mesh.m_StopInit, c.stopped);
        EXPECT_TRUE(reporter.Boxes().empty());
    }
}

TEST_F(Skin, TessellationWritesOnlyTheSlotsTheCallerMade) {
    C3dObjectMesh mesh;
    SetVertices(mesh, kL);
    // Slots 1 and 2 of three, the group sized for two: a third and fourth triangle are dropped.
    ASSERT_TRUE(mesh.CreateTriangleArray(3));
    // Marks slot 0 with indices the L doesn't have, so a write before the starting slot would show
    // in the check below.
    mesh.m_Triangles->GetAt(0)->SetVerticeIndices(9, 9, 9);
    C3dTriangleGroup* group = mesh.CreateGroup("default", 1);
    group->SetSize(2);
    // The L needs four triangles, but starting at slot 1 of three leaves room for two. The return
    // value counts the triangles stored, not those the outline needs.
    EXPECT_EQ(C3dObjectSplineSkin::TessellatePolygon(&mesh, 1, group, mesh.Vertices->GetPoint(0), 6, GL_CCW),
              2);
    EXPECT_EQ(mesh.m_Triangles->GetCount(), 3);
    EXPECT_EQ(mesh.m_Triangles->GetAt(0)->m_VertexIndices[0], 9u);
    EXPECT_EQ(group->m_TriangleIndices.GetSize(), 2);
    EXPECT_EQ(group->m_TriangleIndices.GetAt(0), 1u);
    EXPECT_EQ(group->m_TriangleIndices.GetAt(1), 2u);
    // The group alone bounds it too; null arguments and short outlines make nothing.
    group->SetSize(1);
    // The mesh has three free slots here, yet the group has room for one entry, so the smaller
    // limit wins.
    EXPECT_EQ(C3dObjectSplineSkin::TessellatePolygon(&mesh, 0, group, mesh.Vertices->GetPoint(0), 6, GL_CCW),
              1);
    EXPECT_EQ(
        C3dObjectSplineSkin::TessellatePolygon(&mesh, 0, nullptr, mesh.Vertices->GetPoint(0), 6, GL_CCW), 0);
    EXPECT_EQ(
        C3dObjectSplineSkin::TessellatePolygon(nullptr, 0, group, mesh.Vertices->GetPoint(0), 6, GL_CCW), 0);
    EXPECT_EQ(C3dObjectSplineSkin::TessellatePolygon(&mesh, 0, group, nullptr, 6, GL_CCW), 0);
    EXPECT_EQ(C3dObjectSplineSkin::TessellatePolygon(&mesh, 0, group, mesh.Vertices->GetPoint(0), 2, GL_CCW),
              0);
}

TEST_F(Skin, StripsAndFansBecomeTrianglesOfOneWinding) {
    // Six vertices make two separate triangles, or four in a strip or fan. A strip alternates its
    // winding, so every second triangle has its first two corners swapped: 1, 2, 3 is stored as 2,
    // 1, 3. A fan keeps vertex 0 in each triangle and needs no swap.
    struct Case {
        unsigned kind;
        std::vector<std::vector<unsigned>> triangles;
    } cases[] = {
        {GL_TRIANGLES, {{0, 1, 2}, {3, 4, 5}}},
        {GL_TRIANGLE_STRIP, {{0, 1, 2}, {2, 1, 3}, {2, 3, 4}, {4, 3, 5}}},
        {GL_TRIANGLE_FAN, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        C3dObjectMesh mesh;
        SetVertices(mesh, kL);
        ASSERT_TRUE(mesh.CreateTriangleArray(4));
        C3dTriangleGroup* group = mesh.CreateGroup("default", 1);
        group->SetSize(4);
        TessPolygonData d;
        d.mesh = &mesh;
        d.group = group;
        d.slots = 4;
        // The callbacks are called by hand in the order GLU uses, begin, vertices, end, so each
        // primitive kind is covered whichever one the tessellator would choose.
        TessBeginData(c.kind, &d);
        // This point lies outside the mesh's vertex array and so has no index. It is sent after
        // each real vertex because it must not advance the strip or fan either; otherwise the
        // triangles would come out shifted.
        C3dPoint stranger(5, 5, 0, 1);
        for (int i = 0; i < 6; ++i) {
            TessVertexData(mesh.Vertices->GetPoint(i), &d);
            TessVertexData(&stranger, &d); // not a vertex of the mesh: ignored
        }
        TessEndData(&d);
        ASSERT_EQ(d.groupCount, static_cast<int>(c.triangles.size()));
        EXPECT_EQ(TriangleList(mesh, d.groupCount), c.triangles);
    }
    // Any other primitive is ignored.
    C3dObjectMesh mesh;
    SetVertices(mesh, kSquare);
    TessPolygonData d;
    d.mesh = &mesh;
    d.slots = 2;
    // A line loop carries an outline and no area, so its vertices must not be taken for triangle
    // corners.
    TessBeginData(GL_LINE_LOOP, &d);
    for (int i = 0; i < 4; ++i)
        TessVertexData(mesh.Vertices->GetPoint(i), &d);
    EXPECT_EQ(d.groupCount, 0);
}

TEST_F(Skin, AnyOtherTessellationErrorIsOneMessageWithTheWholeName) {
    C3dObjectMesh mesh;
    // The name is far longer than a usual fixed buffer, and "_end" shows whether its tail was cut
    // off.
    mesh.Name = CString(std::string(300, 'n').c_str()) + "_end";
    TessPolygonData d;
    d.mesh = &mesh;
    TessErrorData(GLU_OUT_OF_MEMORY, &d);
    TessErrorData(GLU_OUT_OF_MEMORY, &d);
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    const std::string text = reporter.LastText().GetString();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and 0 means the message begins with this text.
    EXPECT_EQ(text.rfind("Object " + std::string(300, 'n') + "_end\r\nTessellation Error: ", 0), 0u) << text;
    EXPECT_NE(text.find(reinterpret_cast<const char*>(gluErrorString(GLU_OUT_OF_MEMORY))), std::string::npos);
    // Unlike a crossing outline, this error is reported and doesn't stop the object from being
    // initialized.
    EXPECT_EQ(mesh.m_StopInit, 0);
}

TEST_F(Skin, TheSkinFillsItsOutlineAndIsLeftUnbuiltWhenItCrossesItself) {
    // Takes number 0 of the counter, which makes the later numbers show that paths and skins share
    // it.
    C3dSplinePath first(PATH_LINE);
    C3dObjectSplineSkin skin;
    // Its own outline path draws number 1 of the shared counter, the skin number 2.
    EXPECT_EQ(skin.Name, "Skin 2");
    EXPECT_EQ(skin.m_Convex, 1);
    EXPECT_EQ(skin.m_SaveAll, 0);
    skin.SetColor4f(0.25f, 0.5f, 0.75f, 1, 0);
    for (auto [x, y] : kL)
        skin.m_OutlinePath->AddVertice(x, y, 0);
    // Initialize carries out the steps flagged here. Editing the outline goes through the path
    // object, so the test flags both steps on the skin again after each change.
    skin.SetInitFlags(kInitVertices | kInitGroups);
    skin.Initialize(&world);
    C3dTriangleGroup* group = skin.FindGroup("default");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_NumTriangles, 4u);
    EXPECT_EQ(skin.m_Triangles->GetCount(), 4);
    EXPECT_FLOAT_EQ(group->m_Color.m_fGreen, 0.5f);
    EXPECT_NE(skin.m_GraphicMesh, nullptr);

    // A bow tie: no triangles, no message, nothing to draw; a sound outline again builds it.
    C3dSplinePath* outline = skin.m_OutlinePath;
    // Empties the outline while keeping the path object, so the skin's pointer to it stays valid.
    // The group pointer found above is likewise used through all the rebuilds below.
    outline->CreateVerticeArray(0);
    for (auto [x, y] : Outline{{0, 0}, {1, 1}, {1, 0}, {0, 1}})
        outline->AddVertice(x, y, 0);
    skin.SetInitFlags(kInitVertices | kInitGroups);
    skin.Initialize(&world);
    EXPECT_EQ(skin.m_StopInit, 1);
    EXPECT_EQ(group->m_NumTriangles, 0u);
    // The mesh of the earlier, valid outline has to go as well, or the old shape would still be
    // drawn.
    EXPECT_EQ(skin.m_GraphicMesh, nullptr);
    EXPECT_TRUE(reporter.Boxes().empty());
    outline->CreateVerticeArray(0);
    for (auto [x, y] : kSquare)
        outline->AddVertice(x, y, 0);
    skin.SetInitFlags(kInitVertices | kInitGroups);
    skin.Initialize(&world);
    // The stop flag belongs to the last attempt and is cleared by a rebuild that succeeds;
    // otherwise one bad outline would disable the skin for good.
    EXPECT_EQ(skin.m_StopInit, 0);
    EXPECT_EQ(group->m_NumTriangles, 2u);
    EXPECT_NE(skin.m_GraphicMesh, nullptr);

    // Two points fill nothing.
    outline->CreateVerticeArray(0);
    outline->AddVertice(0, 0, 0);
    outline->AddVertice(1, 0, 0);
    skin.SetInitFlags(kInitVertices | kInitGroups);
    skin.Initialize(&world);
    EXPECT_EQ(group->m_NumTriangles, 0u);
    EXPECT_EQ(skin.m_Triangles->GetCount(), 0);
}

TEST_F(Skin, TheBlockAndTheCopyKeepTheOutline) {
    C3dObjectSplineSkin skin;
    skin.Name = "Plate";
    skin.m_Convex = 0;
    skin.m_OutlinePath->m_CloseSpline = 1;
    for (auto [x, y] : kL)
        skin.m_OutlinePath->AddVertice(x, y, 0.5);
    const std::string file = Path("skin.obj");
    ASSERT_EQ(skin.SaveObject(file.c_str(), &world), 1);
    const std::string text = PlainText(file);
    // The outline nests one level deeper than the skin's own keys; no geometry is stored.
    EXPECT_NE(
        text.find(
            "C3dObjectSplineSkin {\r\n    Convex        < 0 >\r\n\r\n    C3dSplinePath {\r\n        Type"),
        std::string::npos)
        << text;
    // The triangles can be made again from the outline, so the file needs only the outline and the
    // settings.
    EXPECT_EQ(text.find("Num Triangles"), std::string::npos);
    std::unique_ptr<C3dObject> back(C3dObject::LoadObject(file.c_str(), nullptr, &world));
    // LoadObject picks the class from the block's name and returns the base type; the cast
    // confirms it chose the skin. The unique_ptr keeps ownership.
    auto* read = dynamic_cast<C3dObjectSplineSkin*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Name, "Plate");
    EXPECT_EQ(read->m_Convex, 0);
    ASSERT_EQ(read->m_OutlinePath->GetCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(read->m_OutlinePath->Vertices->GetPoint(i)->x,
                         kL[static_cast<std::size_t>(i)].first);
        EXPECT_DOUBLE_EQ(read->m_OutlinePath->Vertices->GetPoint(i)->z, 0.5);
    }
    // No flags are set first: a loaded skin, like the copy below, has to arrive ready to be built
    // from its outline.
    read->Initialize(&world);
    EXPECT_EQ(read->FindGroup(0)->m_NumTriangles, 4u);

    std::unique_ptr<C3dObject> copied(read->CreateCopy(0, 0));
    auto* copy = dynamic_cast<C3dObjectSplineSkin*>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_Convex, 0);
    // The copy gets the source's name with a suffix, so only the beginning is compared.
    EXPECT_EQ(copy->Name.Left(6), "Plate_");
    ASSERT_EQ(copy->m_OutlinePath->GetCount(), 6);
    copy->Initialize(&world);
    EXPECT_EQ(copy->FindGroup(0)->m_NumTriangles, 4u);
    // A null source must be tolerated; the check is simply that the call returns.
    read->Copy(nullptr, 0, 0);
}
