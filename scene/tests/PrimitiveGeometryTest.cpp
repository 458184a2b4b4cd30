// Generated geometry of the primitive solids: counts, bounds, outward normals and faces for each solid
// and its edge parameters, and the faces kept across rebuilds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "GraphicMesh.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dCamera.h"
#include "vexel/3dPoint.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"

namespace {

struct V3 {
    double x, y, z;
};
V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// Right-handed: x cross y gives z. A triangle whose corners run counterclockwise as seen from
// outside therefore gets a normal that points outward.
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Returns a copy of the coordinates, so the result stays valid when the mesh is rebuilt.
V3 At(const C3dObjectMesh& o, int i)
{
    const C3dPoint* p = o.Vertices->GetPoint(i);
    return {p->x, p->y, p->z};
}

// count is the number of entries in use; the second bound keeps the loop inside the array when
// count is larger than it.
std::vector<int> Ints(const CUIntArray& a, int count)
{
    std::vector<int> out;
    for (int i = 0; i < count && i < a.GetSize(); ++i)
        out.push_back(static_cast<int>(a[i]));
    return out;
}
// The face's triangles, outline and attachment indices.
std::vector<int> Tris(const C3dTriangleGroup* g) { return Ints(g->m_TriangleIndices, static_cast<int>(g->m_NumTriangles)); }
// These index Vertices, while the indices from Points refer to AttachmentPoints; the two must not
// be mixed.
std::vector<int> Edges(const C3dTriangleGroup* g) { return Ints(g->m_EdgeIndices, g->m_EdgeIndices.GetSize()); }
std::vector<int> Points(const C3dTriangleGroup* g)
{
    return Ints(g->m_AttachmentIndices, g->m_AttachmentIndices.GetSize());
}
int TriCount(const C3dObjectMesh& o) { return vexel::PrimitiveTriangleCount(o); }
int Faces(const C3dObjectMesh& o) { return o.m_Groups.GetCount(); }
// t must be below TriCount, as the triangle data is indexed without a check.
std::vector<int> Corners(const C3dObjectMesh& o, int t)
{
    const uint32_t* v = o.m_Triangles->m_TriangleData[t].m_VertexIndices;
    return {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2])};
}

// How the outward direction of a triangle is known.
enum class Out { Convex, Up, Tube, Skip };

// The counts and bounds are those expected after Initialize. lo and hi are in the object's own
// coordinates. majorRadius is the radius of the circle that the tube's centre runs along.
struct Case {
    const char* name;
    std::function<C3dObjectMesh*()> make;
    int vertices, triangles, faces;
    V3 lo, hi;
    Out out;
    double majorRadius = 0; // Tube only
};

// Without a setter the object keeps its constructor defaults. A setter runs before the test calls
// Initialize, so a field changed there without SetSize still reaches the build.
template <class T> std::function<C3dObjectMesh*()> Make(std::function<void(T&)> set = nullptr)
{
    return [set] {
        auto* o = new T;
        if (set)
            set(*o);
        return o;
    };
}

// Counts follow from the divisions. Plane: 11 x 11 = 121 points, 10 x 10 x 2 = 200 triangles.
// Disk: ten segments need 11 ring points plus the centre, and their 36 degree steps miss the y
// axis, so y ends at sin 72 = 0.951057. Cylinder: 2 x 20 + 2 = 42 points, 4 x 20 = 80 triangles,
// 20 + 2 faces. Sphere: 20 x 19 + 2 = 382 points, 2 x 20 x 19 = 760 triangles. An odd minor count
// is rounded up: 5 gives 4 x 5 + 2 = 22 points, as for 6.
const Case kCases[] = {
    {"box", Make<C3dObjectCube>(), 8, 12, 6, {-1, -1, -1}, {1, 1, 1}, Out::Convex},
    {"box_sized", Make<C3dObjectCube>([](auto& o) { o.SetSize(4, 2, 6); }), 8, 12, 6, {-3, -1, -2}, {3, 1, 2},
     Out::Convex},
    {"box_zero_height", Make<C3dObjectCube>([](auto& o) { o.SetSize(0, 2, 2); }), 8, 12, 6, {-1, -1, 0}, {1, 1, 0},
     Out::Skip},
    {"plane", Make<C3dObjectPlane>(), 121, 200, 1, {-1, -1, 0}, {1, 1, 0}, Out::Up},
    {"plane_one_division", Make<C3dObjectPlane>([](auto& o) { o.SetSize(4, 2, 1, 1); }), 4, 2, 1, {-1, -2, 0},
     {1, 2, 0}, Out::Up},
    {"plane_no_x_divisions", Make<C3dObjectPlane>([](auto& o) { o.m_DivisionsX = 0; }), 11, 0, 1, {1, -1, 0},
     {1, 1, 0}, Out::Up},
    {"triangle", Make<C3dObjectTriangle>(), 3, 1, 1, {-1, -1.5, 0}, {1, 1.5, 0}, Out::Up},
    {"disk", Make<C3dObjectDisk>(), 12, 10, 1, {-1, -0.951057, 0}, {1, 0.951057, 0}, Out::Up},
    {"ring", Make<C3dObjectDisk>([](auto& o) { o.m_InnerRadius = 0.5; }), 22, 20, 1, {-1, -0.951057, 0},
     {1, 0.951057, 0}, Out::Up},
    {"quarter_disk", Make<C3dObjectDisk>([](auto& o) { o.SetSize(0, 1, 90, 4); }), 6, 4, 1, {0, 0, 0}, {1, 1, 0},
     Out::Up},
    {"disk_one_segment", Make<C3dObjectDisk>([](auto& o) { o.SetSize(0, 2, 90, 1); }), 3, 1, 1, {0, 0, 0},
     {2, 2, 0}, Out::Up},
    {"disk_negative_inner", Make<C3dObjectDisk>([](auto& o) { o.SetSize(-1, 1, 90, 4); }), 6, 4, 1, {0, 0, 0},
     {1, 1, 0}, Out::Up},
    {"cone", Make<C3dObjectCone>(), 12, 20, 2, {-1, -0.951057, -1}, {1, 0.951057, 1}, Out::Convex},
    {"cone_open", Make<C3dObjectCone>([](auto& o) { o.m_Solid = 0; }), 12, 10, 2, {-1, -0.951057, -1},
     {1, 0.951057, 1}, Out::Convex},
    {"cone_three_segments", Make<C3dObjectCone>([](auto& o) { o.SetSize(1, 2, 3); }), 5, 6, 2,
     {-0.5, -0.866025, -1}, {1, 0.866025, 1}, Out::Convex},
    {"cone_one_segment", Make<C3dObjectCone>([](auto& o) { o.SetSize(1, 2, 1); }), 3, 2, 2, {0, 0, -1}, {1, 0, 1},
     Out::Skip},
    {"cone_zero_height", Make<C3dObjectCone>([](auto& o) { o.SetSize(1, 0, 4); }), 6, 8, 2, {-1, -1, 0}, {1, 1, 0},
     Out::Skip},
    {"cylinder", Make<C3dObjectCylinder>(), 42, 80, 22, {-1, -1, -1}, {1, 1, 1}, Out::Convex},
    {"cylinder_tapered", Make<C3dObjectCylinder>([](auto& o) { o.SetSize(2, 1, 4, 4); }), 10, 16, 6, {-2, -2, -2},
     {2, 2, 2}, Out::Convex},
    {"cylinder_top_off", Make<C3dObjectCylinder>([](auto& o) { o.m_SolidTop = 0; }), 42, 60, 22, {-1, -1, -1},
     {1, 1, 1}, Out::Convex},
    {"cylinder_no_caps", Make<C3dObjectCylinder>([](auto& o) { o.m_SolidTop = o.m_SolidBottom = 0; }), 42, 40, 22,
     {-1, -1, -1}, {1, 1, 1}, Out::Convex},
    {"cylinder_zero_height", Make<C3dObjectCylinder>([](auto& o) { o.SetSize(1, 1, 0, 4); }), 10, 16, 6,
     {-1, -1, 0}, {1, 1, 0}, Out::Skip},
    {"cylinder_one_segment", Make<C3dObjectCylinder>([](auto& o) { o.SetSize(1, 1, 2, 1); }), 4, 4, 3, {0, 0, -1},
     {1, 0, 1}, Out::Skip},
    {"wire", Make<C3dObjectWire>(), 42, 80, 22, {-0.2, -0.2, -1}, {0.2, 0.2, 1}, Out::Convex},
    {"sphere", Make<C3dObjectSphere>(), 382, 760, 2, {-1, -1, -1}, {1, 1, 1}, Out::Convex},
    {"sphere_two_minor", Make<C3dObjectSphere>([](auto& o) { o.SetSize(2, 8, 2); }), 10, 16, 2, {-2, -2, -2},
     {2, 2, 2}, Out::Convex},
    {"sphere_odd_minor", Make<C3dObjectSphere>([](auto& o) { o.SetSize(1, 4, 5); }), 22, 40, 2, {-1, -1, -1},
     {1, 1, 1}, Out::Convex},
    {"sphere_zero_minor", Make<C3dObjectSphere>([](auto& o) { o.SetSize(1, 4, 0); }), 6, 8, 2, {-1, -1, -1},
     {1, 1, 1}, Out::Convex},
    // The world's ball: a default sphere that builds itself when it is made.
    {"ball", [] { return static_cast<C3dObjectMesh*>(new CBall(nullptr)); }, 382, 760, 2, {-1, -1, -1},
     {1, 1, 1}, Out::Convex},
    {"torus", Make<C3dObjectTorus>(), 400, 800, 2, {-2.5, -2.5, -0.5}, {2.5, 2.5, 0.5}, Out::Tube, 2.0},
    {"torus_odd_minor", Make<C3dObjectTorus>([](auto& o) { o.SetSize(3, 1, 8, 3); }), 32, 64, 2, {-4, -4, -1},
     {4, 4, 1}, Out::Tube, 3.0},
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it, a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PrimitiveGeneration : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { vexel::ResetLibraryState(); }
};

// The checks build on each other: counts first, then index ranges, then the geometry read through
// those indices. The fatal assertions stop the test before a bad index is used.
TEST_P(PrimitiveGeneration, CountsBoundsFacesAndOutwardNormals)
{
    const Case& c = GetParam();
    C3dWorld world;
    std::unique_ptr<C3dObjectMesh> o(c.make());
    o->Initialize(&world);
    ASSERT_NE(o->Vertices, nullptr);
    EXPECT_EQ(o->Vertices->GetCount(), c.vertices);
    const int nt = TriCount(*o);
    EXPECT_EQ(nt, c.triangles);
    EXPECT_EQ(Faces(*o), c.faces);

    C3dBoundingBox box;
    // A box_sized row shows the axes: SetSize(4, 2, 6) is height, depth, width, which gives z from
    // -2 to 2, y from -1 to 1 and x from -3 to 3.
    ASSERT_TRUE(o->GetShapeBounds(&box));
    const double lo[3] = {c.lo.x, c.lo.y, c.lo.z}, hi[3] = {c.hi.x, c.hi.y, c.hi.z};
    for (int k = 0; k < 3; ++k) {
        // The tolerance lets the table carry values rounded to six decimals.
        EXPECT_NEAR(box.m_dMin[k], lo[k], 1e-5) << "axis " << k;
        EXPECT_NEAR(box.m_dMax[k], hi[k], 1e-5) << "axis " << k;
    }

    // Every triangle lies in exactly one face and names vertices that exist.
    std::vector<int> owner(static_cast<size_t>(nt), 0);
    for (int g = 0; g < Faces(*o); ++g) {
        const C3dTriangleGroup* face = o->FindGroup(g);
        for (int t : Tris(face)) {
            // Must be fatal, because t indexes owner on the next line.
            ASSERT_TRUE(t >= 0 && t < nt) << face->m_Name.GetString();
            ++owner[static_cast<size_t>(t)];
        }
        // Outline entries are vertex indices, so the vertex count is their limit.
        for (int e : Edges(face))
            EXPECT_TRUE(e >= 0 && e < c.vertices) << face->m_Name.GetString();
        // A face without attachment indices passes even when the object has no attachment points;
        // a face with some needs the array to exist.
        for (int a : Points(face))
            EXPECT_TRUE(o->AttachmentPoints && a >= 0 && a < o->AttachmentPoints->GetCount());
    }
    for (int t = 0; t < nt; ++t)
        EXPECT_EQ(owner[static_cast<size_t>(t)], 1) << "triangle " << t;

    for (int t = 0; t < nt; ++t) {
        const std::vector<int> tri = Corners(*o, t);
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(tri[k] >= 0 && tri[k] < c.vertices) << "triangle " << t;
        // These solids are flat or have too few segments to enclose a volume, so no outward
        // direction is defined. Their corner indices have been checked by now.
        if (c.out == Out::Skip)
            continue;
        const V3 a = At(*o, tri[0]), b = At(*o, tri[1]), d = At(*o, tri[2]);
        // The length of n is twice the triangle's area, so the strict comparison below also
        // rejects a triangle of zero area.
        const V3 n = Cross(Sub(b, a), Sub(d, a));
        const V3 centroid{(a.x + b.x + d.x) / 3, (a.y + b.y + d.y) / 3, (a.z + b.z + d.z) / 3};
        // Up keeps this value: flat solids lie in the xy plane and face +z.
        V3 outward{0, 0, 1};
        // These solids are centred on the origin, so the vector from the origin to a triangle's
        // centroid points out of them.
        if (c.out == Out::Convex)
            outward = centroid;
        else if (c.out == Out::Tube) {
            // The outward direction is taken from the nearest point of the tube's centre circle.
            // With a major radius of 2, a centroid at (1.6, 0, 0.1) gives (-0.4, 0, 0.1), pointing
            // into the hole; the centroid itself would point the wrong way there. r cannot be
            // zero, as the tubes in the table stay clear of the z axis.
            const double r = std::hypot(centroid.x, centroid.y);
            outward = Sub(centroid, V3{centroid.x / r * c.majorRadius, centroid.y / r * c.majorRadius, 0});
        }
        EXPECT_GT(Dot(n, outward), 0) << "triangle " << t;
    }

    // The mesh build gives every corner a normal and the GPU mesh takes every triangle (a flat
    // solid's zero-area triangles are left out of it).
    EXPECT_EQ(o->InitFlags & (kInitNormals | kInitGpuBuffers), 0u);
    // With no triangles, or only a collapsed solid, normals and a full GPU mesh cannot be
    // expected.
    if (nt == 0 || c.out == Out::Skip)
        return;
    ASSERT_NE(o->m_Normals, nullptr);
    for (int t = 0; t < nt; ++t) {
        const std::vector<int> tri = Corners(*o, t);
        const V3 facet = Cross(Sub(At(*o, tri[1]), At(*o, tri[0])), Sub(At(*o, tri[2]), At(*o, tri[0])));
        // Normals have an index list of their own, apart from the vertex indices, so corners that
        // share a vertex can still have different normals.
        for (uint32_t n : o->m_Triangles->m_TriangleData[t].m_NormalIndices) {
            ASSERT_LT(static_cast<int>(n), o->m_Normals->GetCount()) << "triangle " << t;
            // Flat or smoothed, a corner's normal leans the way the triangle faces.
            const C3dPoint* p = o->m_Normals->GetPoint(static_cast<int>(n));
            EXPECT_GT(Dot(V3{p->x, p->y, p->z}, facet), 0) << "triangle " << t;
        }
    }
    ASSERT_NE(o->m_GraphicMesh, nullptr);
    // Three indices per triangle: the box's 12 triangles give 36.
    EXPECT_EQ(o->m_GraphicMesh->TriangleIndices().size(), 3u * static_cast<size_t>(nt));
}

INSTANTIATE_TEST_SUITE_P(Solids, PrimitiveGeneration, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class Primitives : public ::testing::Test {
protected:
    // The default names contain counters, so without the reset a name such as CUBE_0 would depend
    // on which tests ran earlier.
    void SetUp() override { vexel::ResetLibraryState(); }
    // A fixture member outlives the locals of the test body, so objects created in a test are gone
    // before their world.
    C3dWorld world;
};

TEST_F(Primitives, BoxFacesAttachmentPointsAndRebuild)
{
    C3dObjectCube box;
    EXPECT_EQ(box.Name, "CUBE_0");
    box.Initialize(&world);
    EXPECT_TRUE(box.Vertices->GetPoint(0)->IsEqual(1, 1, 1, 1e-12));
    // 26 is 8 corners, 12 edge midpoints and 6 face centres. A single face touches 4 corners, 4
    // midpoints and 1 centre, which makes the 9 checked below.
    ASSERT_EQ(box.AttachmentPoints->GetCount(), 26);
    ASSERT_EQ(box.FaceNormals->GetCount(), 6);
    EXPECT_TRUE(box.FaceNormals->GetPoint(4)->IsEqual(0, 0, -1, 1e-12));
    EXPECT_TRUE(box.AttachmentPoints->GetPoint(14)->IsEqual(1, 0, 1, 1e-12)); // midpoint of vertices 0 and 1
    for (int n = 0; n < 6; ++n) {
        const C3dTriangleGroup* face = box.FindGroup(n);
        EXPECT_EQ(face->m_Name, CString(("Face " + std::to_string(n)).c_str()));
        // The number of a box face is stored with the top bit set, so face 2 carries 0x80000002.
        EXPECT_EQ(face->m_iName, 0x80000000u | static_cast<unsigned>(n));
        // Triangles are laid out in pairs in face order: face 2 owns triangles 4 and 5.
        EXPECT_EQ(Tris(face), (std::vector<int>{2 * n, 2 * n + 1}));
        EXPECT_EQ(Points(face).size(), 9u);
    }
    // A face's attachment indices, once set, stay; a rebuild refills triangles and outlines only.
    box.FindGroup(2)->m_AttachmentIndices.Add(25);
    box.SetSize(1, 1, 1);
    // Marks every build stage as pending again, so the Initialize that follows does a full
    // rebuild.
    box.SetAllInitFlags(kInitAll);
    box.Initialize(&world);
    EXPECT_EQ(Faces(box), 6);
    EXPECT_EQ(Points(box.FindGroup(2)).size(), 10u);
    for (int n = 0; n < 6; ++n) {
        // Still two after the second build: the triangle list is replaced, not extended.
        EXPECT_EQ(Tris(box.FindGroup(n)).size(), 2u);
        EXPECT_EQ(Edges(box.FindGroup(n)).size(), 5u);
    }
    EXPECT_TRUE(box.Vertices->GetPoint(0)->IsEqual(0.5, 0.5, 0.5, 1e-12));
}

// A placed primitive picks and writes through its mesh: the ray test follows the object's transform,
// and the STL file holds every generated triangle.
TEST_F(Primitives, PlacedBoxPicksThroughItsMeshAndCylinderWritesStl)
{
    C3dObjectCube bar;
    bar.SetSize(2, 2, 4); // 4 along x before the turn
    bar.SetOrigin(5, 0, 0, 0, 0);
    // After the quarter turn about z the bar spans x 4 to 6 and y -2 to 2; before it, x 3 to 7 and
    // y -1 to 1. The rays at y = 1.5 and x = 6.5 tell the two placements apart.
    bar.SetRotation(0, 0, 90, 0, 0);
    bar.Initialize(&world);
    // eye is the camera position and at is a point the line of sight goes through, which need not
    // lie on the box.
    struct Ray {
        double eye[3], at[3];
        const char* face; // null: nothing hit
    };
    const Ray rays[] = {
        {{5, 1.5, 10}, {5, 1.5, 0}, "Face 1"},   // on top, only inside after the turn
        {{5, -1.9, -10}, {5, -1.9, 0}, "Face 4"}, // from below: the bottom faces the eye
        {{6.5, 0, 10}, {6.5, 0, 0}, nullptr},     // beside it after the turn
        {{5, 0, 0}, {5, 0, -5}, nullptr},         // from inside every face looks away
    };
    for (const Ray& r : rays) {
        C3dCamera camera;
        for (int k = 0; k < 3; ++k)
            camera.m_dEye[k] = r.eye[k];
        C3dTriangle* hit = bar.FindTriangle(&camera, r.at[0], r.at[1], r.at[2]);
        if (!r.face) {
            EXPECT_EQ(hit, nullptr) << r.eye[0] << " " << r.eye[1] << " " << r.eye[2];
            continue;
        }
        ASSERT_NE(hit, nullptr) << r.face;
        // This overload goes from a triangle back to the face that holds it; it is checked first
        // because the next line dereferences the result.
        ASSERT_NE(bar.FindGroup(hit), nullptr);
        EXPECT_EQ(bar.FindGroup(hit)->m_Name, r.face);
    }

    // The process id keeps test processes that run at the same time from sharing a directory.
    const auto dir = std::filesystem::temp_directory_path() / ("vexel_primitive_stl_" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(dir);
    C3dObjectCylinder spindle;
    spindle.Name = "Spindle";
    spindle.SetSize(1, 0.5, 3, 12);
    spindle.Initialize(&world);
    // The file is named after the object, so Name has to be set before this call.
    ASSERT_EQ(spindle.SetMesh2STL(dir.string().c_str()), 1);
    std::vector<Vector3f> corners, normals;
    std::string reason;
    ASSERT_TRUE(ReadStlFile((dir / "Spindle.stl").string().c_str(), 1.0, corners, normals, &reason)) << reason;
    // Removed once the data is in memory, so a failed comparison below leaves no files behind.
    std::filesystem::remove_all(dir);
    const int nt = TriCount(spindle);
    // The file repeats shared points: 12 segments give 48 triangles and 144 corners. The triangles
    // keep their order, so corner k of triangle t is at 3 * t + k.
    ASSERT_EQ(corners.size(), 3u * static_cast<size_t>(nt));
    for (int t = 0; t < nt; ++t) {
        const std::vector<int> c = Corners(spindle, t);
        for (int k = 0; k < 3; ++k) {
            const V3 p = At(spindle, c[k]);
            EXPECT_NEAR(corners[3 * t + k].x, p.x, 1e-5);
            EXPECT_NEAR(corners[3 * t + k].z, p.z, 1e-5);
        }
        // Written facet normals point out of the solid.
        const V3 centroid{(corners[3 * t].x + corners[3 * t + 1].x + corners[3 * t + 2].x) / 3.0,
                          (corners[3 * t].y + corners[3 * t + 1].y + corners[3 * t + 2].y) / 3.0,
                          (corners[3 * t].z + corners[3 * t + 1].z + corners[3 * t + 2].z) / 3.0};
        // The tapered cylinder is centred on the origin, so the centroid serves as the outward
        // direction here too.
        EXPECT_GT(Dot(V3{normals[t].x, normals[t].y, normals[t].z}, centroid), 0) << t;
    }
}

// An attached wire is stretched to its parents' current points every time it is drawn, and not
// while it is hidden.
TEST_F(Primitives, AttachedWireFollowsItsParentsWhenDrawn)
{
    auto* left = new C3dObjectCube;
    left->Name = "LEFT";
    world.AddObject(left, nullptr);
    auto* right = new C3dObjectCube;
    right->Name = "RIGHT";
    right->SetOrigin(3, 4, 0, 0, 0);
    world.AddObject(right, nullptr);
    C3dObjectWire wire;
    wire.m_FirstParentName = "LEFT";
    wire.m_SecondParentName = "RIGHT";
    auto* attach = new CAttachTwoPoints;
    // Attachment points are given in each parent's own coordinates; a default box reaches from -1
    // to 1, so (0, 0, 1) is the centre of its top.
    attach->m_ParentPoints[0] = new CAttachPointEdit(0, 0, 1); // on top of each box
    attach->m_ParentPoints[1] = new CAttachPointEdit(0, 0, 1);
    attach->m_ChildPoints[0] = new CAttachPointEdit(0, 0, -1);
    attach->m_ChildPoints[1] = new CAttachPointEdit(0, 0, 1);
    wire.m_Attach = attach;

    // length is the wire's height expected after the draw, which for a hidden step is not the
    // distance between the parents.
    struct Step {
        double rightX, rightY;
        bool shown;
        double length;
    };
    // The order matters, because one wire goes through all steps. The offsets (3, 4) and (6, 8)
    // give lengths 5 and 10. In the last step the parents are only 1 apart, but the hidden wire
    // keeps the 10 from the step before.
    for (const Step& step : {Step{3, 4, true, 5}, Step{6, 8, true, 10}, Step{0, 1, false, 10}}) {
        right->SetOrigin(step.rightX, step.rightY, 0, 0, 0);
        // Moving a parent changes its origin only; its world placement and matrices are brought up
        // to date here, before the wire is drawn from them.
        for (C3dObject* parent : {static_cast<C3dObject*>(left), static_cast<C3dObject*>(right)}) {
            parent->CalcObjectWorld(&world, false);
            parent->FillMatrices(&world);
        }
        wire.ShowObjectFlag = step.shown ? 1 : 0;
        wire.DisplayOpenGL3dot3style(&world, 0, nullptr, false);
        EXPECT_NEAR(wire.m_Height, step.length, 1e-9) << step.rightX;
        // The expression follows the number with six decimals, for example "5.000000", so the two
        // do not drift apart.
        EXPECT_EQ(wire.m_HeightExpr, CString(std::to_string(step.length).c_str()));
        if (step.shown) {
            // The left parent stays at the origin, so this end is the same in each shown step.
            EXPECT_TRUE(C3dPoint(wire.m_FirstOrigin[0], wire.m_FirstOrigin[1], wire.m_FirstOrigin[2], 1)
                            .IsEqual(0, 0, 1, 1e-9));
            EXPECT_TRUE(C3dPoint(wire.m_SecondOrigin[0], wire.m_SecondOrigin[1], wire.m_SecondOrigin[2], 1)
                            .IsEqual(step.rightX, step.rightY, 1, 1e-9));
        }
    }
}

TEST_F(Primitives, FlatSolidsMatchTheirLayouts)
{
    C3dObjectPlane plane;
    plane.Initialize(&world);
    EXPECT_TRUE(plane.Vertices->GetPoint(0)->IsEqual(1, 1, 0, 1e-12));
    // Index 120 is the last of the 11 x 11 points, in the corner opposite to vertex 0.
    EXPECT_TRUE(plane.Vertices->GetPoint(120)->IsEqual(-1, -1, 0, 1e-12));
    EXPECT_EQ(plane.FindGroup(0)->m_Name, "default");
    EXPECT_EQ(Tris(plane.FindGroup(0)).size(), 200u);

    C3dObjectTriangle triangle;
    triangle.Initialize(&world);
    EXPECT_TRUE(triangle.Vertices->GetPoint(0)->IsEqual(0, 1.5, 0, 1e-12));
    // The order 0, 2, 1 is what turns the normal to +z; with 0, 1, 2 the triangle would face down.
    EXPECT_EQ(Corners(triangle, 0), (std::vector<int>{0, 2, 1}));

    C3dObjectDisk disk;
    // SetSize builds the mesh by itself, so no Initialize is needed before the corners are read.
    disk.SetSize(0, 1, 90, 4);
    // Vertex 0 is the centre and ring point i is vertex i + 1. Four segments of 22.5 degrees use
    // ring points 0 to 4, so the last triangle ends at vertex 5.
    EXPECT_EQ(Corners(disk, TriCount(disk) - 1), (std::vector<int>{0, 4, 5}));
    EXPECT_TRUE(disk.Vertices->GetPoint(5)->IsEqual(0, 1, 0, 1e-12)); // ring point 4 at 90 degrees

    // No segments: nothing to divide the sweep by, and nothing built.
    disk.SetSize(0, 1, 360, 0);
    EXPECT_EQ(disk.Vertices->GetCount(), 0);
    EXPECT_EQ(TriCount(disk), 0);
}

TEST_F(Primitives, ConeFacesAndAttachmentPoints)
{
    C3dObjectCone cone;
    cone.Initialize(&world);
    // The lookup takes the plain face number: 0 finds the face whose m_iName is 0x80000000.
    const C3dTriangleGroup* base = cone.FindGroupByName(0);
    const C3dTriangleGroup* side = cone.FindGroupByName(1);
    ASSERT_TRUE(base && side);
    EXPECT_EQ(base->m_iName, 0x80000000u);
    // The ten side triangles come first, as 0 to 9, so the base starts at 10.
    EXPECT_EQ(Tris(base).front(), 10);
    // Vertices 0 and 1 are not on the rim; the ten rim points are 2 to 11, and the base outline
    // runs through them backwards.
    EXPECT_EQ(Edges(base), (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    EXPECT_EQ(Tris(side).size(), 10u);
    EXPECT_TRUE(cone.AttachmentPoints->GetPoint(0)->IsEqual(0, 0, -1, 1e-12));
    EXPECT_TRUE(cone.AttachmentPoints->GetPoint(1)->IsEqual(0, 0, 1, 1e-12));

    cone.SetSize(1, 2, 3);
    // With three segments the rim is 2 to 4, so the last side triangle has to wrap from 4 back to
    // 2. Vertex 1 is the apex.
    EXPECT_EQ(Corners(cone, 2), (std::vector<int>{1, 4, 2}));

    cone.m_Solid = 0;
    // The new m_Solid takes effect only through the rebuild that SetSize does.
    cone.SetSize(1, 2, 10);
    EXPECT_TRUE(Tris(cone.FindGroupByName(0)).empty());
    EXPECT_TRUE(Edges(cone.FindGroupByName(0)).empty());
    // The open base keeps its face with empty lists, so the side remains face 1.
    EXPECT_EQ(Faces(cone), 2);
}

TEST_F(Primitives, CylinderSideFacesFollowTheSegmentCount)
{
    C3dObjectCylinder cylinder;
    cylinder.Initialize(&world);
    // Side faces share this value instead of carrying their number as the caps do, so they cannot
    // be told apart by m_iName.
    EXPECT_EQ(cylinder.FindGroup(2)->m_iName, 0xFFFFFFFFu);
    EXPECT_EQ(cylinder.FindGroup(21)->m_Name, "Face 21");
    // The same segment count again: outlines of 20 instead of 40 show that they are refilled, not
    // appended to.
    cylinder.SetSize(1, 1, 2, 20);
    EXPECT_EQ(Faces(cylinder), 22);
    EXPECT_EQ(Edges(cylinder.FindGroup(0)).size(), 20u);
    EXPECT_EQ(Edges(cylinder.FindGroup(1)).size(), 20u);

    // Shrinking has to drop the surplus side faces, leaving 10 + 2, and growing to 30 afterwards
    // has to add new ones.
    cylinder.SetSize(1, 1, 2, 10);
    EXPECT_EQ(Faces(cylinder), 12);
    EXPECT_EQ(TriCount(cylinder), 40u);
    cylinder.SetSize(1, 1, 2, 30);
    EXPECT_EQ(Faces(cylinder), 32);
    EXPECT_EQ(Tris(cylinder.FindGroup(0)).size(), 30u);

    cylinder.m_SolidTop = 0;
    cylinder.SetSize(1, 1, 2, 20);
    EXPECT_EQ(TriCount(cylinder), 60u);
    EXPECT_TRUE(Tris(cylinder.FindGroup(0)).empty());
    // Without the top there is no gap in the numbering: the bottom takes triangles 0 to 19 and the
    // sides start at 20. The top keeps its place as an empty face, so face indices do not shift.
    EXPECT_EQ(Tris(cylinder.FindGroup(1)).front(), 0);
    EXPECT_EQ(Tris(cylinder.FindGroup(1)).back(), 19);
    EXPECT_EQ(Tris(cylinder.FindGroup(2)).front(), 20);
    // The top centre is still an attachment point although the cap is off.
    EXPECT_TRUE(cylinder.AttachmentPoints->GetPoint(0)->IsEqual(0, 0, 1, 1e-12));
}

TEST_F(Primitives, SphereAndTorusHalves)
{
    C3dObjectSphere sphere;
    sphere.Initialize(&world);
    EXPECT_TRUE(sphere.Vertices->GetPoint(381)->IsEqual(0, 0, -1, 1e-6));
    // Twenty minor slices put the first ring 180 / 20 = 9 degrees from the pole, hence sin 9 and
    // cos 9.
    EXPECT_TRUE(sphere.Vertices->GetPoint(1)->IsEqual(0.156434, 0, 0.987688, 1e-6));
    EXPECT_EQ(Tris(sphere.FindGroup(0)).size(), 380u);
    EXPECT_EQ(Tris(sphere.FindGroup(1)).size(), 380u);
    // Three outlines of 21 indices each, one more than the 20 points round the sphere.
    EXPECT_EQ(Edges(sphere.FindGroup(0)).size(), 3u * 21u);
    EXPECT_EQ(sphere.FindGroup(1)->m_iName, 0x80000001u);
    EXPECT_TRUE(sphere.AttachmentPoints->GetPoint(2)->IsEqual(0, 0, -1, 1e-6));
    // With two minor slices each half is a single fan of triangles, and no outline is kept for it.
    sphere.SetSize(1, 20, 2);
    EXPECT_TRUE(Edges(sphere.FindGroup(0)).empty());
    EXPECT_TRUE(Edges(sphere.FindGroup(1)).empty());

    C3dObjectTorus torus;
    EXPECT_EQ(torus.Name, "Torus 0");
    torus.Initialize(&world);
    EXPECT_TRUE(torus.Vertices->GetPoint(0)->IsEqual(2.5, 0, 0, 1e-6));
    // Consecutive vertices go round the tube first: 5 of 20 slices is 90 degrees, which is the top
    // of the tube at the major radius.
    EXPECT_TRUE(torus.Vertices->GetPoint(5)->IsEqual(2.0, 0, 0.5, 1e-6));
    EXPECT_EQ(Corners(torus, TriCount(torus) - 1)[2], 0); // the last quad closes on vertex 0
    EXPECT_TRUE(torus.AttachmentPoints->GetPoint(0)->IsEqual(0, 0, 0.5, 1e-12));
    EXPECT_TRUE(torus.AttachmentPoints->GetPoint(2)->IsEqual(0, 0, -0.5, 1e-12));
}

// Odd or too small minor slice counts reach the build through the solver or a file; each half must
// still hold exactly half of the triangles, all of them inside the mesh.
TEST_F(Primitives, MinorSlicesAreEvenAndAtLeastTwo)
{
    // 7 is odd but large enough, 1 is odd and too small, 0 and -3 are only too small. Between them
    // they reach both corrections.
    for (int minor : {7, 1, 0, -3}) {
        C3dObjectSphere sphere;
        C3dObjectTorus torus;
        // An array and not a string literal, because the call takes a writable char pointer.
        char key[] = "X.MINOR_SEGMENTS";
        for (C3dObjectMesh* o : {static_cast<C3dObjectMesh*>(&sphere), static_cast<C3dObjectMesh*>(&torus)}) {
            o->Name = "X";
            o->SolverSetObject(key, &minor, 2, &world);
            o->Initialize(&world);
            const size_t n = TriCount(*o);
            ASSERT_GT(n, 0u) << minor;
            // With 7 raised to 8, the sphere has 2 x 20 x 7 = 280 triangles and the torus 2 x 20 x
            // 8 = 320, so the halves hold 140 and 160.
            EXPECT_EQ(Tris(o->FindGroup(0)).size(), n / 2) << minor;
            EXPECT_EQ(Tris(o->FindGroup(1)).size(), n / 2) << minor;
            for (int t = 0; t < static_cast<int>(n); ++t)
                for (int v : Corners(*o, t))
                    ASSERT_TRUE(v >= 0 && v < o->Vertices->GetCount()) << minor;
        }
        // The corrected count is stored in the field itself, so later readers of m_MinorSlices see
        // the number the mesh was built with.
        EXPECT_EQ(sphere.m_MinorSlices, minor < 2 ? 2 : 8);
        EXPECT_EQ(torus.m_MinorSlices, minor < 2 ? 2 : 8);
    }
}

TEST_F(Primitives, CopiesTakeSizesAndNames)
{
    C3dObjectCube box;
    box.Name = "BASE";
    box.SetSize(3, 4, 5);
    // A library-wide number that some classes append to the name of a copy; it has to be set
    // before CreateCopy.
    vexel::ObjectCopyNum() = 3;
    std::unique_ptr<C3dObject> copy(box.CreateCopy(0, 0));
    auto* b = dynamic_cast<C3dObjectCube*>(copy.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Name, "BASE_3");
    EXPECT_EQ(b->m_HeightExpr, "3.000000");
    EXPECT_EQ(b->m_WidthExpr, "5.000000");
    EXPECT_EQ(Faces(*b), 6);

    C3dObjectPlane plane;
    std::unique_ptr<C3dObject> planeCopy(plane.CreateCopy(0, 0));
    // The plane ignores the copy number, which is still 3 here, and takes the next default name
    // instead.
    EXPECT_EQ(planeCopy->Name, "Plane 1");

    C3dObjectWire wire;
    std::unique_ptr<C3dObject> wireCopy(wire.CreateCopy(0, 0));
    // Copying a wire gives a plain cylinder, so a cast of the copy to C3dObjectWire would fail.
    // Its ObjectType is nevertheless 6, the wire's value, so type number and class disagree for
    // such a copy.
    EXPECT_EQ(wireCopy->GetRuntimeClass(), RUNTIME_CLASS(C3dObjectCylinder));
    EXPECT_EQ(wireCopy->Name, CString(wire.Name + "_3"));
    EXPECT_EQ(wireCopy->ObjectType, 6);
    EXPECT_EQ(dynamic_cast<C3dObjectCylinder*>(wireCopy.get())->m_TopRadiusExpr, "0.200000");

    C3dObjectSphere sphere;
    sphere.SetSize(5, 10, 10);
    vexel::ObjectCopyNum() = 2;
    std::unique_ptr<C3dObject> sphereCopy(sphere.CreateCopy(0, 0));
    EXPECT_EQ(sphereCopy->Name, CString(sphere.Name + "_2"));
    EXPECT_EQ(dynamic_cast<C3dObjectSphere*>(sphereCopy.get())->m_RadiusExpr, "5.000000");
}

TEST_F(Primitives, WireCountersLengthAndVendorOffsets)
{
    C3dObjectWire wire;
    EXPECT_EQ(wire.Name, "WIRE_0");
    // Making a wire also advances the cylinder counter, so the default name of a cylinder made
    // next depends on the wires before it.
    EXPECT_EQ(vexel::CylinderCounter(), 1u);
    const double p1[3] = {0, 0, 0}, p2[3] = {3, 4, 0};
    // A 3-4-5 triangle: the distance replaces the height, and the expression is rewritten to
    // match.
    wire.CalcLength(&world, p1, p2);
    EXPECT_DOUBLE_EQ(wire.m_Height, 5);
    EXPECT_EQ(wire.m_HeightExpr, "5.000000");

    double x, y, z;
    C3dObjectCube box;
    box.SetSize(2, 4, 6);
    box.VericutOffset(&x, &y, &z);
    // The offset is half the size along each axis, and SetSize takes its sizes in the opposite
    // order: height 2, depth 4 and width 6 give x 3, y 2 and z 1.
    EXPECT_EQ((std::vector<double>{x, y, z}), (std::vector<double>{3, 2, 1}));
    box.FromVericut();
    // The offset is added to the origin, which was at 0: half the depth of 4.
    EXPECT_DOUBLE_EQ(box.Origin[1], 2);
    wire.VericutOffset(&x, &y, &z);
    // Half the length of 5 that CalcLength set above.
    EXPECT_DOUBLE_EQ(z, 2.5);
    C3dObjectTorus torus;
    torus.VericutOffset(&x, &y, &z);
    EXPECT_EQ(z, 0);
}

} // namespace
