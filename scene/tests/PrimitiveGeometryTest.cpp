// Generated geometry of the primitive solids: counts, bounds, outward normals and faces for each solid
// and its edge parameters, and the faces kept across rebuilds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "vexel/3dBoundingBox.h"
#include "vexel/3dPoint.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"

namespace {

struct V3 {
    double x, y, z;
};
V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 At(const C3dPrimitive& o, int i)
{
    const C3dPoint* p = o.Vertices->GetPoint(i);
    return {p->x, p->y, p->z};
}

// How the outward direction of a triangle is known.
enum class Out { Convex, Up, Tube, Skip };

struct Case {
    const char* name;
    std::function<C3dPrimitive*()> make;
    int vertices, triangles, faces;
    V3 lo, hi;
    Out out;
    double majorRadius = 0; // Tube only
};

template <class T> std::function<C3dPrimitive*()> Make(std::function<void(T&)> set = nullptr)
{
    return [set] {
        auto* o = new T;
        if (set)
            set(*o);
        return o;
    };
}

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
    {"torus", Make<C3dObjectTorus>(), 400, 800, 2, {-2.5, -2.5, -0.5}, {2.5, 2.5, 0.5}, Out::Tube, 2.0},
    {"torus_odd_minor", Make<C3dObjectTorus>([](auto& o) { o.SetSize(3, 1, 8, 3); }), 32, 64, 2, {-4, -4, -1},
     {4, 4, 1}, Out::Tube, 3.0},
};

class PrimitiveGeneration : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { vexel::ResetLibraryState(); }
};

TEST_P(PrimitiveGeneration, CountsBoundsFacesAndOutwardNormals)
{
    const Case& c = GetParam();
    C3dWorld world;
    std::unique_ptr<C3dPrimitive> o(c.make());
    o->Initialize(&world);
    ASSERT_NE(o->Vertices, nullptr);
    EXPECT_EQ(o->Vertices->GetCount(), c.vertices);
    const int nt = static_cast<int>(o->m_Mesh.m_Triangles.size());
    EXPECT_EQ(nt, c.triangles);
    EXPECT_EQ(o->m_Mesh.GetGroupCount(), c.faces);

    C3dBoundingBox box;
    ASSERT_TRUE(o->GetShapeBounds(&box));
    const double lo[3] = {c.lo.x, c.lo.y, c.lo.z}, hi[3] = {c.hi.x, c.hi.y, c.hi.z};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(box.m_dMin[k], lo[k], 1e-5) << "axis " << k;
        EXPECT_NEAR(box.m_dMax[k], hi[k], 1e-5) << "axis " << k;
    }

    // Every triangle lies in exactly one face and names vertices that exist.
    std::vector<int> owner(static_cast<size_t>(nt), 0);
    for (int g = 0; g < o->m_Mesh.GetGroupCount(); ++g) {
        const CPrimitiveFace* face = o->m_Mesh.FindGroup(g);
        for (int t : face->m_Triangles) {
            ASSERT_TRUE(t >= 0 && t < nt) << face->m_Name.GetString();
            ++owner[static_cast<size_t>(t)];
        }
        for (int e : face->m_Edges)
            EXPECT_TRUE(e >= 0 && e < c.vertices) << face->m_Name.GetString();
        for (int a : face->m_Attachments)
            EXPECT_TRUE(o->AttachmentPoints && a >= 0 && a < o->AttachmentPoints->GetCount());
    }
    for (int t = 0; t < nt; ++t)
        EXPECT_EQ(owner[static_cast<size_t>(t)], 1) << "triangle " << t;

    for (int t = 0; t < nt; ++t) {
        const CPrimitiveTriangle& tri = o->m_Mesh.m_Triangles[static_cast<size_t>(t)];
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(tri.v[k] >= 0 && tri.v[k] < c.vertices) << "triangle " << t;
        if (c.out == Out::Skip)
            continue;
        const V3 a = At(*o, tri.v[0]), b = At(*o, tri.v[1]), d = At(*o, tri.v[2]);
        const V3 n = Cross(Sub(b, a), Sub(d, a));
        const V3 centroid{(a.x + b.x + d.x) / 3, (a.y + b.y + d.y) / 3, (a.z + b.z + d.z) / 3};
        V3 outward{0, 0, 1};
        if (c.out == Out::Convex)
            outward = centroid;
        else if (c.out == Out::Tube) {
            const double r = std::hypot(centroid.x, centroid.y);
            outward = Sub(centroid, V3{centroid.x / r * c.majorRadius, centroid.y / r * c.majorRadius, 0});
        }
        EXPECT_GT(Dot(n, outward), 0) << "triangle " << t;
    }

    // The GPU form takes every triangle.
    std::vector<Vector3f> corners, normals;
    PrimitiveCorners(*o, corners, normals);
    EXPECT_EQ(corners.size(), 3u * static_cast<size_t>(nt));
    EXPECT_EQ(normals.size(), static_cast<size_t>(nt));
}

INSTANTIATE_TEST_SUITE_P(Solids, PrimitiveGeneration, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class Primitives : public ::testing::Test {
protected:
    void SetUp() override { vexel::ResetLibraryState(); }
    C3dWorld world;
};

TEST_F(Primitives, BoxFacesAttachmentPointsAndRebuild)
{
    C3dObjectCube box;
    EXPECT_EQ(box.Name, "CUBE_0");
    box.Initialize(&world);
    EXPECT_TRUE(box.Vertices->GetPoint(0)->IsEqual(1, 1, 1, 1e-12));
    ASSERT_EQ(box.AttachmentPoints->GetCount(), 26);
    ASSERT_EQ(box.FaceNormals->GetCount(), 6);
    EXPECT_TRUE(box.FaceNormals->GetPoint(4)->IsEqual(0, 0, -1, 1e-12));
    EXPECT_TRUE(box.AttachmentPoints->GetPoint(14)->IsEqual(1, 0, 1, 1e-12)); // midpoint of vertices 0 and 1
    for (int n = 0; n < 6; ++n) {
        const CPrimitiveFace* face = box.m_Mesh.FindGroup(n);
        EXPECT_EQ(face->m_Name, CString(("Face " + std::to_string(n)).c_str()));
        EXPECT_EQ(face->m_iName, 0x80000000u | static_cast<unsigned>(n));
        EXPECT_EQ(face->m_Triangles, (std::vector<int>{2 * n, 2 * n + 1}));
        EXPECT_EQ(face->m_Attachments.size(), 9u);
    }
    // A face's attachment indices, once set, stay; a rebuild refills triangles and outlines only.
    box.m_Mesh.FindGroup(2)->m_Attachments.push_back(25);
    box.SetSize(1, 1, 1);
    box.SetAllInitFlags(kInitAll);
    box.Initialize(&world);
    EXPECT_EQ(box.m_Mesh.GetGroupCount(), 6);
    EXPECT_EQ(box.m_Mesh.FindGroup(2)->m_Attachments.size(), 10u);
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(box.m_Mesh.FindGroup(n)->m_Triangles.size(), 2u);
        EXPECT_EQ(box.m_Mesh.FindGroup(n)->m_Edges.size(), 5u);
    }
    EXPECT_TRUE(box.Vertices->GetPoint(0)->IsEqual(0.5, 0.5, 0.5, 1e-12));
}

TEST_F(Primitives, FlatSolidsMatchTheirLayouts)
{
    C3dObjectPlane plane;
    plane.Initialize(&world);
    EXPECT_TRUE(plane.Vertices->GetPoint(0)->IsEqual(1, 1, 0, 1e-12));
    EXPECT_TRUE(plane.Vertices->GetPoint(120)->IsEqual(-1, -1, 0, 1e-12));
    EXPECT_EQ(plane.m_Mesh.FindGroup(0)->m_Name, "default");
    EXPECT_EQ(plane.m_Mesh.FindGroup(0)->m_Triangles.size(), 200u);

    C3dObjectTriangle triangle;
    triangle.Initialize(&world);
    EXPECT_TRUE(triangle.Vertices->GetPoint(0)->IsEqual(0, 1.5, 0, 1e-12));
    EXPECT_EQ(triangle.m_Mesh.m_Triangles[0].v[1], 2);

    C3dObjectDisk disk;
    disk.SetSize(0, 1, 90, 4);
    const CPrimitiveTriangle& last = disk.m_Mesh.m_Triangles.back();
    EXPECT_EQ(last.v[2], 5);
    EXPECT_TRUE(disk.Vertices->GetPoint(5)->IsEqual(0, 1, 0, 1e-12)); // ring point 4 at 90 degrees

    // No segments: nothing to divide the sweep by, and nothing built.
    disk.SetSize(0, 1, 360, 0);
    EXPECT_EQ(disk.Vertices->GetCount(), 0);
    EXPECT_TRUE(disk.m_Mesh.m_Triangles.empty());
}

TEST_F(Primitives, ConeFacesAndAttachmentPoints)
{
    C3dObjectCone cone;
    cone.Initialize(&world);
    const CPrimitiveFace* base = cone.m_Mesh.FindGroupByName(0);
    const CPrimitiveFace* side = cone.m_Mesh.FindGroupByName(1);
    ASSERT_TRUE(base && side);
    EXPECT_EQ(base->m_iName, 0x80000000u);
    EXPECT_EQ(base->m_Triangles.front(), 10);
    EXPECT_EQ(base->m_Edges, (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    EXPECT_EQ(side->m_Triangles.size(), 10u);
    EXPECT_TRUE(cone.AttachmentPoints->GetPoint(0)->IsEqual(0, 0, -1, 1e-12));
    EXPECT_TRUE(cone.AttachmentPoints->GetPoint(1)->IsEqual(0, 0, 1, 1e-12));

    cone.SetSize(1, 2, 3);
    const CPrimitiveTriangle& t = cone.m_Mesh.m_Triangles[2];
    EXPECT_EQ((std::vector<int>{t.v[0], t.v[1], t.v[2]}), (std::vector<int>{1, 4, 2}));

    cone.m_Solid = 0;
    cone.SetSize(1, 2, 10);
    EXPECT_TRUE(cone.m_Mesh.FindGroupByName(0)->m_Triangles.empty());
    EXPECT_TRUE(cone.m_Mesh.FindGroupByName(0)->m_Edges.empty());
    EXPECT_EQ(cone.m_Mesh.GetGroupCount(), 2);
}

TEST_F(Primitives, CylinderSideFacesFollowTheSegmentCount)
{
    C3dObjectCylinder cylinder;
    cylinder.Initialize(&world);
    EXPECT_EQ(cylinder.m_Mesh.FindGroup(2)->m_iName, 0xFFFFFFFFu);
    EXPECT_EQ(cylinder.m_Mesh.FindGroup(21)->m_Name, "Face 21");
    cylinder.SetSize(1, 1, 2, 20);
    EXPECT_EQ(cylinder.m_Mesh.GetGroupCount(), 22);
    EXPECT_EQ(cylinder.m_Mesh.FindGroup(0)->m_Edges.size(), 20u);
    EXPECT_EQ(cylinder.m_Mesh.FindGroup(1)->m_Edges.size(), 20u);

    cylinder.SetSize(1, 1, 2, 10);
    EXPECT_EQ(cylinder.m_Mesh.GetGroupCount(), 12);
    EXPECT_EQ(cylinder.m_Mesh.m_Triangles.size(), 40u);
    cylinder.SetSize(1, 1, 2, 30);
    EXPECT_EQ(cylinder.m_Mesh.GetGroupCount(), 32);
    EXPECT_EQ(cylinder.m_Mesh.FindGroup(0)->m_Triangles.size(), 30u);

    cylinder.m_SolidTop = 0;
    cylinder.SetSize(1, 1, 2, 20);
    EXPECT_EQ(cylinder.m_Mesh.m_Triangles.size(), 60u);
    EXPECT_TRUE(cylinder.m_Mesh.FindGroup(0)->m_Triangles.empty());
    EXPECT_EQ(cylinder.m_Mesh.FindGroup(1)->m_Triangles.front(), 0);
    EXPECT_EQ(cylinder.m_Mesh.FindGroup(1)->m_Triangles.back(), 19);
    EXPECT_EQ(cylinder.m_Mesh.FindGroup(2)->m_Triangles.front(), 20);
    EXPECT_TRUE(cylinder.AttachmentPoints->GetPoint(0)->IsEqual(0, 0, 1, 1e-12));
}

TEST_F(Primitives, SphereAndTorusHalves)
{
    C3dObjectSphere sphere;
    sphere.Initialize(&world);
    EXPECT_TRUE(sphere.Vertices->GetPoint(381)->IsEqual(0, 0, -1, 1e-6));
    EXPECT_TRUE(sphere.Vertices->GetPoint(1)->IsEqual(0.156434, 0, 0.987688, 1e-6));
    EXPECT_EQ(sphere.m_Mesh.FindGroup(0)->m_Triangles.size(), 380u);
    EXPECT_EQ(sphere.m_Mesh.FindGroup(1)->m_Triangles.size(), 380u);
    EXPECT_EQ(sphere.m_Mesh.FindGroup(0)->m_Edges.size(), 3u * 21u);
    EXPECT_EQ(sphere.m_Mesh.FindGroup(1)->m_iName, 0x80000001u);
    EXPECT_TRUE(sphere.AttachmentPoints->GetPoint(2)->IsEqual(0, 0, -1, 1e-6));
    sphere.SetSize(1, 20, 2);
    EXPECT_TRUE(sphere.m_Mesh.FindGroup(0)->m_Edges.empty());
    EXPECT_TRUE(sphere.m_Mesh.FindGroup(1)->m_Edges.empty());

    C3dObjectTorus torus;
    EXPECT_EQ(torus.Name, "Torus 0");
    torus.Initialize(&world);
    EXPECT_TRUE(torus.Vertices->GetPoint(0)->IsEqual(2.5, 0, 0, 1e-6));
    EXPECT_TRUE(torus.Vertices->GetPoint(5)->IsEqual(2.0, 0, 0.5, 1e-6));
    EXPECT_EQ(torus.m_Mesh.m_Triangles.back().v[2], 0); // the last quad closes on vertex 0
    EXPECT_TRUE(torus.AttachmentPoints->GetPoint(0)->IsEqual(0, 0, 0.5, 1e-12));
    EXPECT_TRUE(torus.AttachmentPoints->GetPoint(2)->IsEqual(0, 0, -0.5, 1e-12));
}

// Odd or too small minor slice counts reach the build through the solver or a file; each half must
// still hold exactly half of the triangles, all of them inside the mesh.
TEST_F(Primitives, MinorSlicesAreEvenAndAtLeastTwo)
{
    for (int minor : {7, 1, 0, -3}) {
        C3dObjectSphere sphere;
        C3dObjectTorus torus;
        char key[] = "X.MINOR_SEGMENTS";
        for (C3dPrimitive* o : {static_cast<C3dPrimitive*>(&sphere), static_cast<C3dPrimitive*>(&torus)}) {
            o->Name = "X";
            o->SolverSetObject(key, &minor, 2, &world);
            o->Initialize(&world);
            const size_t n = o->m_Mesh.m_Triangles.size();
            ASSERT_GT(n, 0u) << minor;
            EXPECT_EQ(o->m_Mesh.FindGroup(0)->m_Triangles.size(), n / 2) << minor;
            EXPECT_EQ(o->m_Mesh.FindGroup(1)->m_Triangles.size(), n / 2) << minor;
            for (const CPrimitiveTriangle& t : o->m_Mesh.m_Triangles)
                for (int v : t.v)
                    ASSERT_TRUE(v >= 0 && v < o->Vertices->GetCount()) << minor;
        }
        EXPECT_EQ(sphere.m_MinorSlices, minor < 2 ? 2 : 8);
        EXPECT_EQ(torus.m_MinorSlices, minor < 2 ? 2 : 8);
    }
}

TEST_F(Primitives, CopiesTakeSizesAndNames)
{
    C3dObjectCube box;
    box.Name = "BASE";
    box.SetSize(3, 4, 5);
    vexel::ObjectCopyNum() = 3;
    std::unique_ptr<C3dObject> copy(box.CreateCopy(0, 0));
    auto* b = dynamic_cast<C3dObjectCube*>(copy.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Name, "BASE_3");
    EXPECT_EQ(b->m_HeightExpr, "3.000000");
    EXPECT_EQ(b->m_WidthExpr, "5.000000");
    EXPECT_EQ(b->m_Mesh.GetGroupCount(), 6);

    C3dObjectPlane plane;
    std::unique_ptr<C3dObject> planeCopy(plane.CreateCopy(0, 0));
    EXPECT_EQ(planeCopy->Name, "Plane 1");

    C3dObjectWire wire;
    std::unique_ptr<C3dObject> wireCopy(wire.CreateCopy(0, 0));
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
    EXPECT_EQ(vexel::CylinderCounter(), 1u);
    const double p1[3] = {0, 0, 0}, p2[3] = {3, 4, 0};
    wire.CalcLength(&world, p1, p2);
    EXPECT_DOUBLE_EQ(wire.m_Height, 5);
    EXPECT_EQ(wire.m_HeightExpr, "5.000000");

    double x, y, z;
    C3dObjectCube box;
    box.SetSize(2, 4, 6);
    box.VericutOffset(&x, &y, &z);
    EXPECT_EQ((std::vector<double>{x, y, z}), (std::vector<double>{3, 2, 1}));
    box.FromVericut();
    EXPECT_DOUBLE_EQ(box.Origin[1], 2);
    wire.VericutOffset(&x, &y, &z);
    EXPECT_DOUBLE_EQ(z, 2.5);
    C3dObjectTorus torus;
    torus.VericutOffset(&x, &y, &z);
    EXPECT_EQ(z, 0);
}

} // namespace
