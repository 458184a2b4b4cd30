// The machine model of a post engine context as scene objects and axes, from a scripted engine.
#include <gtest/gtest.h>

#include <vector>

#include "vexel/3dObjectLathe.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dObjectSplineExtrude.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dTriangle.h"
#include "vexel/3dWorld.h"
#include "vexel/PostEngineCalls.h"
#include "vexel/Vexel.h"

namespace {

// The engine interface passes text through char**, so the literals drop their const here. Writing
// through the result would be undefined behaviour, so whoever receives the pointer may only read
// it.
char* Str(const char* s) { return const_cast<char*>(s); }

// Answers the engine calls from plain fields that a test fills before it loads a world. The
// cursors at and axis carry the position from a First call to the Next calls that follow it, while
// extrusion and revolution move on with each getter call and are not rewound by a First call. The
// pointers handed out for vertices, triangles and profile lead into the vectors here, so these
// must neither change nor go away while the caller still reads them.
struct ScriptedModel : CPostEngineCalls {
    std::vector<int> types;
    size_t at = 0;
    // The return value of GetModelCylinder. With 0 the getter reports failure even though it has
    // already written names and sizes.
    int cylinderResult = 1;
    // Three corners as x, y, z: (0, 0, 0), (1, 0, 0) and (0, 1, 0). The valid vertex indices are
    // therefore 0 to 2.
    std::vector<double> vertices{0, 0, 0, 1, 0, 0, 0, 1, 0};
    // Twelve entries for the two triangles that GetModelMesh reports, so six for each: the three
    // vertex indices first, then three zeros.
    std::vector<unsigned> triangles{0, 1, 2, 0, 0, 0, 0, 1, 7, 0, 0, 0}; // the second names vertex 7
    struct Axis {
        const char* name;
        const char* object;
        int type;
        // d is handed out as the direction of the axis and c as its centre.
        double d[3], c[3];
        // These flags say that a limit is off, the opposite sense of the m_LimitMinimum and
        // m_LimitMaximum they are checked against: 1 here must give 0 there.
        int lowerOff, upperOff;
    };
    std::vector<Axis> axes;
    size_t axis = 0;

    int GetFirstModelType(GlVar) override
    {
        // Rewinding lets a second load of the same world see the whole list again.
        at = 0;
        return at < types.size() ? types[at] : 0;
    }
    // Steps first and then tests the range. With types {1, 14} the First call gives 1, the next
    // call gives 14 and the one after that gives 0, which ends the list. Further calls stay at 0.
    int GetNextModelType(GlVar) override { return ++at < types.size() ? types[at] : 0; }
    // The shared tail of the shape getters: the parent is "Base" for each shape, and the result 1
    // stands for data delivered. The fourth text pointer of those getters is left unwritten.
    int Named(char** name, char** parent, const char* n)
    {
        *name = Str(n);
        *parent = Str("Base");
        return 1;
    }
    int GetModelCube(GlVar, char** name, char** parent, char**, double* a, double* b, double* c) override
    {
        *a = 1;
        *b = 2;
        *c = 3;
        return Named(name, parent, "Cube");
    }
    // Fills all its outputs before it returns cylinderResult, so a caller that gets 0 already
    // holds a name and sizes and has to go by the result alone.
    int GetModelCylinder(GlVar, char** name, char** parent, char**, double* a, double* b, double* c) override
    {
        *a = *b = *c = 1;
        Named(name, parent, "Cylinder");
        return cylinderResult;
    }
    int GetModelCone(GlVar, char** name, char** parent, char**, double* a, double* b, double* c) override
    {
        *a = 4;
        *b = 2;
        *c = 10;
        return Named(name, parent, "Cone");
    }
    int GetModelSPhere(GlVar, char** name, char** parent, char**, double* r) override
    {
        *r = 1;
        return Named(name, parent, "Sphere");
    }
    // Reports success without writing the three sizes, so they keep whatever values the caller
    // gave them.
    int GetModelTorus(GlVar, char** name, char** parent, char**, double*, double*, double*) override
    {
        return Named(name, parent, "Torus");
    }
    // Extrusions in turn: a good one, then one with a negative count, then one without points.
    std::vector<double> profile{0, 0, 0, 2, 0, 0, 2, 1, 0};
    int extrusion = 0;
    int GetModelExtrude(GlVar, char** name, char** parent, char**, int* count, double** points,
                        double* depth) override
    {
        static const char* const names[] = {"Extrude", "Negative", "NoPoints"};
        // k runs 0, 1, 2 and then starts over. Each bad call has a single defect: for k = 1 the
        // count is -5 with valid points, for k = 2 the count is 3 with a null pointer.
        const int k = extrusion++ % 3;
        *count = k == 1 ? -5 : 3;
        *points = k == 2 ? nullptr : profile.data();
        *depth = 4;
        return Named(name, parent, names[k]);
    }
    // Revolutions in turn, as scripted (none: the engine gives no data): a count and whether points come.
    struct Revolution {
        const char* name;
        int count;
        bool points;
    };
    std::vector<Revolution> revolutions;
    size_t revolution = 0;
    // The scripted count goes out as it stands, although profile holds just three points. A caller
    // that trusted a count of 2000000000 would read far past them, so it has to judge the count
    // before it touches the points. Once the script is used up the getter returns 0 and writes
    // nothing.
    int GetModelRevol(GlVar, char** name, char** parent, char**, int* count, double** points, double* sweep) override
    {
        if (revolution >= revolutions.size())
            return 0;
        const Revolution& r = revolutions[revolution++];
        *count = r.count;
        *points = r.points ? profile.data() : nullptr;
        *sweep = 270;
        return Named(name, parent, r.name);
    }
    // Reports no normals and leaves the normal pointer unwritten, so the count of 0 is what must
    // keep the caller from following it.
    int GetModelMesh(GlVar, char** name, char** parent, char**, int* nv, double** v, int* nn, double**, int* nt,
                     unsigned** t) override
    {
        *nv = 3;
        *v = vertices.data();
        *nn = 0;
        *nt = 2;
        *t = triangles.data();
        return Named(name, parent, "Mesh");
    }
    // Gives each object the same placement and colour, which is why the tests can check these
    // values on whichever object they pick. The 3 by 3 matrix is not filled.
    int GetModelObject(GlVar, double colour[4], double origin[3], double rotation[3], double[3][3]) override
    {
        colour[0] = 0.5;
        colour[1] = colour[2] = colour[3] = 1;
        origin[0] = 10;
        origin[1] = 20;
        origin[2] = 30;
        rotation[0] = rotation[1] = rotation[2] = 0;
        return 1;
    }
    // The common body of the two axis calls, which differ just in whether the cursor is rewound
    // first. Past the last axis it returns 0 and leaves the outputs alone.
    int Next(char** name, char** object, int* type, double* dx, double* dy, double* dz, char** channel,
             double* minimum, double* maximum, int* lowerOff, int* upperOff, double* cx, double* cy, double* cz)
    {
        if (axis >= axes.size())
            return 0;
        const Axis& a = axes[axis++];
        *name = Str(a.name);
        *object = Str(a.object);
        *type = a.type;
        *dx = a.d[0];
        *dy = a.d[1];
        *dz = a.d[2];
        *channel = Str("1");
        *minimum = -100;
        *maximum = 100;
        *lowerOff = a.lowerOff;
        *upperOff = a.upperOff;
        *cx = a.c[0];
        *cy = a.c[1];
        *cz = a.c[2];
        return 1;
    }
    int GetModelEnginFirst(GlVar, char** name, char** object, int* type, double* dx, double* dy, double* dz,
                           char** channel, double* minimum, double* maximum, int* lowerOff, int* upperOff, double* cx,
                           double* cy, double* cz) override
    {
        // Without the rewind a second load would find the axis list already used up.
        axis = 0;
        return Next(name, object, type, dx, dy, dz, channel, minimum, maximum, lowerOff, upperOff, cx, cy, cz);
    }
    int GetModelEnginNext(GlVar, char** name, char** object, int* type, double* dx, double* dy, double* dz,
                          char** channel, double* minimum, double* maximum, int* lowerOff, int* upperOff, double* cx,
                          double* cy, double* cz) override
    {
        return Next(name, object, type, dx, dy, dz, channel, minimum, maximum, lowerOff, upperOff, cx, cy, cz);
    }
};

class MachineLoad : public ::testing::Test {
protected:
    // The setter returns the calls that were in force before. They are kept because m_model dies
    // with the fixture, and the library must not be left pointing at it when the next test runs.
    void SetUp() override { m_previous = SetPostEngineCalls(&m_model); }
    void TearDown() override { SetPostEngineCalls(m_previous); }
    ScriptedModel m_model;
    CPostEngineCalls* m_previous = nullptr;
};

TEST_F(MachineLoad, ShapesBecomeTopLevelObjectsWithTheirPlacement)
{
    // Seven types go in and three objects come out: Cube, Cone and Mesh. 99 stands for a type
    // without a getter here, and the others that yield nothing must not stop the walk, as the mesh
    // comes after some of them.
    m_model.types = {16, 1, 2, 11, 14, 17, 99};
    m_model.cylinderResult = 0; // no data: no object, nothing left behind
    C3dWorld world;
    // The load reports 1 even though one of its shapes delivered no data.
    EXPECT_EQ(world.LoadAllObjectsFromPost(), 1);
    ASSERT_EQ(world.m_ObjectArray.GetCount(), 3);
    auto* cube = dynamic_cast<C3dObjectCube*>(world.FindObject("Cube"));
    ASSERT_NE(cube, nullptr);
    // The parent's name is kept as text in ParentExpr, but no object called "Base" exists in this
    // world and the pointer stays null.
    EXPECT_EQ(cube->Parent, nullptr);
    EXPECT_EQ(cube->ParentExpr, "Base");
    EXPECT_EQ(cube->Origin[1], 20);
    EXPECT_FLOAT_EQ(cube->Color.m_fRed, 0.5f);
    auto* cone = dynamic_cast<C3dObjectCylinder*>(world.FindObject("Cone"));
    ASSERT_NE(cone, nullptr);
    EXPECT_EQ(world.FindObject("Cylinder"), nullptr);
    // The scripted sphere and torus getters return 1, so the absence of these two objects is the
    // loader's doing and not a failed call.
    EXPECT_EQ(world.FindObject("Sphere"), nullptr);
    EXPECT_EQ(world.FindObject("Torus"), nullptr);
    // The triangle that names a vertex beyond the list cannot address outside it.
    auto* mesh = dynamic_cast<C3dObjectMesh*>(world.FindObject("Mesh"));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->Vertices->GetCount(), 3);
    for (int i = 0; i < mesh->m_Triangles->GetCount(); ++i)
        for (unsigned v : mesh->m_Triangles->GetAt(i)->m_VertexIndices)
            EXPECT_LT(v, 3u);
    // A second load adds everything again.
    world.LoadAllObjectsFromPost();
    EXPECT_EQ(world.m_ObjectArray.GetCount(), 6);
}

TEST_F(MachineLoad, ExtrusionsTakeTheEnginesProfile)
{
    // The three 12s use up the good, the negative and the pointless extrusion in that order. For
    // 13 the revolution script is empty, so that getter returns 0.
    m_model.types = {12, 12, 12, 13};
    C3dWorld world;
    world.LoadAllObjectsFromPost();
    // A count the extrusion cannot hold makes nothing; the revolution is not made here.
    ASSERT_EQ(world.m_ObjectArray.GetCount(), 1);
    auto* extrusion = dynamic_cast<C3dObjectSplineExtrude*>(world.FindObject("Extrude"));
    ASSERT_NE(extrusion, nullptr);
    // 14 is the scene's own kind number. The engine announced this same shape as type 12.
    EXPECT_EQ(extrusion->ObjectType, 14);
    EXPECT_EQ(extrusion->m_Depth, 4);
    EXPECT_EQ(extrusion->m_Direction[2], 1);
    EXPECT_EQ(extrusion->ParentExpr, "Base");
    C3dSplinePath* profile = extrusion->m_ProfilePath;
    EXPECT_EQ(profile->Name, "Extrude");
    EXPECT_EQ(profile->m_Type, PATH_FREEFORM);
    EXPECT_EQ(profile->m_CloseSpline, 0);
    ASSERT_EQ(profile->GetCount(), 3);
    // Index 2 is the last of the three profile points, (2, 1, 0).
    EXPECT_EQ(profile->Vertices->GetPoint(2)->y, 1);
    // The vertices are checked after Initialize: 3 profile points at two ends make 6, and the last
    // one lies at the far end, z = 4 * 1 from depth and direction.
    extrusion->Initialize(&world);
    EXPECT_EQ(extrusion->Vertices->GetCount(), 6);
    EXPECT_NEAR(extrusion->Vertices->GetPoint(5)->z, 4, 1e-12);
}

TEST_F(MachineLoad, RevolutionsTakeTheEnginesPoints)
{
    m_model.types = {13, 13, 13, 13};
    // One good revolution, followed by three whose count or points must be refused. The good one
    // comes first, so the count of 1 below also shows that the bad ones leave nothing behind.
    m_model.revolutions = {{"Revol", 3, true}, {"Negative", -5, true}, {"NoPoints", 3, false}, {"Huge", 2000000000, true}};
    C3dWorld world;
    world.LoadAllObjectsFromPost();
    // A count the point list cannot hold makes nothing.
    ASSERT_EQ(world.m_ObjectArray.GetCount(), 1);
    auto* lathe = dynamic_cast<C3dObjectLathe*>(world.FindObject("Revol"));
    ASSERT_NE(lathe, nullptr);
    EXPECT_EQ(lathe->m_SweepAngle, 270);
    EXPECT_EQ(lathe->m_Segments, 20);
    EXPECT_EQ(lathe->ParentExpr, "Base");
    EXPECT_EQ(lathe->Origin[2], 30);
    // Three points form two neighbouring pairs, which is where the triangle count further down
    // comes from: 2 pairs * 20 segments * 2 = 80.
    ASSERT_EQ(lathe->Vertices->GetCount(), 3);
    EXPECT_EQ(lathe->Vertices->GetPoint(2)->x, 2);
    EXPECT_EQ(lathe->Vertices->GetPoint(2)->y, 1);
    // 20 segments over the 270 degrees, two triangles per point pair.
    EXPECT_EQ(lathe->Triangles(2).size(), 80u);
}

TEST_F(MachineLoad, AxesTakeTheirDirectionsCentresAndLimits)
{
    m_model.types = {1, 14};
    // The three axes cover a linear one with both limits on, a rotary one with its lower limit
    // off, and a rotary one without a direction whose object does not exist.
    m_model.axes = {{"X", "Cube", 1, {0, 0, 1}, {9, 9, 9}, 0, 0},
                    {"B", "Mesh", 2, {0, 1, 0}, {1, 2, 3}, 1, 0},
                    {"C", "Nowhere", 2, {0, 0, 0}, {0, 0, 0}, 1, 1}};
    C3dWorld world;
    world.LoadAllObjectsFromPost();
    ASSERT_EQ(world.m_EngineList.GetCount(), 3);
    auto* x = dynamic_cast<C3dObjectEnginLinear*>(world.m_EngineList.Find(CString("X")));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->m_Direction[2], 1);
    // lowerOff and upperOff are 0 for X, so both limits are in force and read 1. For B the script
    // has 1 and 0, which must arrive as 0 and 1.
    EXPECT_EQ(x->m_LimitMinimum, 1);
    EXPECT_EQ(x->m_LimitMaximum, 1);
    EXPECT_EQ(x->m_Channel, "1");
    // The axis is found by the object name it was reported with, and the object then points to it.
    EXPECT_EQ(world.FindObject("Cube")->Engine, x);
    auto* b = dynamic_cast<C3dObjectEnginRotary*>(world.m_EngineList.Find(CString("B")));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_Direction[0], 0); // the reported direction, not (1, 0, 0)
    EXPECT_EQ(b->m_Direction[1], 1);
    EXPECT_EQ(b->m_Center[2], 3);
    EXPECT_EQ(b->m_LimitMinimum, 0);
    EXPECT_EQ(b->m_LimitMaximum, 1);
    EXPECT_EQ(b->m_Index, 0u);
    EXPECT_EQ(world.FindObject("Mesh")->Engine, b);
    auto* c = dynamic_cast<C3dObjectEnginRotary*>(world.m_EngineList.Find(CString("C")));
    // The object "Nowhere" is missing, yet the axis itself still has to be in the list.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_Direction[0], 1); // a zero direction keeps the default
}

} // namespace

namespace {
// The engine itself, with a world that has no engine context: nothing to load, nothing added.
TEST(MachineLoadEngine, AContextWithoutAModelAddsNothing)
{
    // This test does not use the fixture, so no script is installed and the load runs on the calls
    // that are in force by default.
    C3dWorld world;
    EXPECT_EQ(world.LoadAllObjectsFromPost(), 1);
    EXPECT_EQ(world.m_ObjectArray.GetCount(), 0);
    EXPECT_EQ(world.m_EngineList.GetCount(), 0);
}
} // namespace
