// Track axes: blocks in a world file, the engine's track objects made after reading, the point-vector
// store, copies, and the carried object placed at several travel values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dObjectTrack.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"
#include "vexel/PostEngineCalls.h"
#include "vexel/Vexel.h"

namespace {

// Records what the tracks hand the engine and lets the engine make them.
struct TrackRecorder : CPostEngineCalls {
    // One call to the engine. The kind is 3 for a cylinder, 4 for an ellipse and 5 for a curve.
    // What args holds depends on the kind; for points and wheels of the first two it is just the
    // first component.
    struct Call {
        int kind;
        std::vector<double> args;
    };
    std::vector<Call> calls;
    // Records start, start2 and the rest, then passes the call on to the base class, so the tests
    // get a working track and not a stub.
    ZelTrack* TrackNewCylinder(GlVar ctx, const double start[3], const double centre[3], const double end[3],
                               const double axis[3], const double start2[3], double radius, const double wheel1[4],
                               const double wheel2[4]) override
    {
        calls.push_back({3, {start[0], start2[0], centre[0], radius, wheel1[0], wheel2[0]}});
        return CPostEngineCalls::TrackNewCylinder(ctx, start, centre, end, axis, start2, radius, wheel1, wheel2);
    }
    ZelTrack* TrackNewElips(GlVar ctx, const double start[3], const double centre[3], const double end[3],
                            const double axis[3], const double start2[3], double radLength, double radWidth,
                            const double wheel1[4], const double wheel2[4]) override
    {
        calls.push_back({4, {start[0], start2[0], radLength, radWidth}});
        return CPostEngineCalls::TrackNewElips(ctx, start, centre, end, axis, start2, radLength, radWidth, wheel1,
                                               wheel2);
    }
    ZelTrack* TrackNewCurve(GlVar ctx, int count, const double* points, const double wheel1[4],
                            const double wheel2[4]) override
    {
        // The count comes first, then six numbers for each record, so component k of record i is
        // args[1 + 6 * i + k].
        Call c{5, {static_cast<double>(count)}};
        // The values are copied because the tests look at them after the call has returned, when
        // the caller's array may be gone.
        for (int i = 0; i < count * 6; ++i)
            c.args.push_back(points[i]);
        calls.push_back(c);
        return CPostEngineCalls::TrackNewCurve(ctx, count, points, wheel1, wheel2);
    }
};

// Puts the recorder in the engine's place for each test and saves and reads worlds through
// temporary files.
class Tracks : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        m_showErrors = Vexel.m_bShowErrors;
        // The tests take errors from the CString arguments, so showing them is switched off and
        // the old setting is kept for TearDown.
        Vexel.m_bShowErrors = 0;
        m_previous = SetPostEngineCalls(&m_recorder);
    }
    void TearDown() override
    {
        // The recorder is a member of the fixture and dies with it, so the previous calls must be
        // back in place before then.
        SetPostEngineCalls(m_previous);
        Vexel.m_bShowErrors = m_showErrors;
        TempDirTest::TearDown();
    }
    // Saves the world, changes the file if asked, and reads it into a new world. With edit set,
    // the stored lines are decoded, the first match is replaced and the file is written back as
    // plain text, which the reader also accepts; replacement must then be given too. The function
    // returns a value, so it can only use EXPECT checks, and the caller has to test the result for
    // null.
    std::unique_ptr<C3dWorld> SaveAndRead(C3dWorld& world, std::string* text = nullptr, const char* edit = nullptr,
                                          const char* replacement = nullptr)
    {
        C3dCamera camera;
        CString error;
        const std::string path = Path("t.zelmdl");
        EXPECT_TRUE(world.SaveWorldFile(path.c_str(), &camera, &error)) << error.GetString();
        if (edit) {
            CFile f;
            EXPECT_TRUE(f.Open(path.c_str(), CFile::modeRead));
            CArchive ar(&f, CArchive::load);
            CDefinitionFile def(ar);
            std::string plain;
            CString line;
            // ReadLine gives the line without its ending, so the ending is added again.
            while (def.ReadLine(line))
                plain += std::string(line.GetString()) + "\r\n";
            const size_t at = plain.find(edit);
            EXPECT_NE(at, std::string::npos) << edit;
            if (at != std::string::npos)
                plain.replace(at, std::strlen(edit), replacement);
            // The archive and the file are closed before the same path is written again.
            ar.Close();
            f.Close();
            WriteBytes(path, plain);
        }
        (void)text;
        std::unique_ptr<C3dWorld> back(C3dWorld::ReadWorldFile(path.c_str(), &camera, &error, nullptr));
        EXPECT_NE(back, nullptr) << error.GetString();
        return back;
    }
    // Puts an axis of kind T into the world with one object for it to carry. The axis goes into
    // the engine list and the node into the world before the two are joined. Both are handed over
    // to the world; the tests keep plain pointers and never delete them.
    template <class T> static T* Add(C3dWorld& world, const char* name, const char* carried)
    {
        auto* axis = new T;
        axis->m_Name = axis->m_RegName = name;
        world.m_EngineList.Append(axis);
        auto* node = new C3dObjectNode;
        node->Name = carried;
        world.AddObject(node, nullptr);
        node->SetEngine(axis);
        return axis;
    }
    template <class T> static T* Axis(C3dWorld& world, const char* name)
    {
        // The result is null both for an unknown name and for an axis of another kind, so a
        // non-null result also proves the kind.
        return dynamic_cast<T*>(world.m_EngineList.Find(CString(name)));
    }
    TrackRecorder m_recorder;
    CPostEngineCalls* m_previous = nullptr;
    int m_showErrors = 1;
};

TEST_F(Tracks, EachKindReadsBackItsFieldsAndGetsItsEngineTrack)
{
    C3dWorld world;
    auto* cyl = Add<C3dObjectCylinderTrack>(world, "T1", "Carriage 1");
    const double w1[4] = {1, 2, 3, 1}, w2[4] = {4, 5, 6, 1};
    std::copy(w1, w1 + 4, cyl->m_Wheel1);
    std::copy(w2, w2 + 4, cyl->m_Wheel2);
    cyl->m_Rad = 42.5;
    // Equal to the radius, so the start lies on the circle about the origin. The recorder expects
    // this number as start and as start2.
    cyl->m_Start[0] = 42.5;
    auto* ell = Add<C3dObjectElipsTrack>(world, "T2", "Carriage 2");
    ell->m_RadWidth = 30;
    ell->m_Axis2[0] = 1;
    // Stands between the ellipse and the point track on purpose: if the ellipse read one line too
    // many, this axis would be lost.
    auto* linear = Add<C3dObjectEnginLinear>(world, "X", "Slide");
    linear->m_Home = 12;
    auto* pv = Add<C3dObjectPointVecTrack>(world, "T3", "Carriage 3");
    EXPECT_EQ(pv->m_Wheel2[1], 1);
    EXPECT_EQ(pv->m_Wheel2[2], 2);
    for (int i = 0; i < 3; ++i) {
        // One record is six numbers, a point followed by a vector.
        double r[6] = {10.0 * i, 0, 0, 1, 0, 0};
        pv->AddPointVec(r);
    }
    // The store grows ten records at a time, so the first addition already makes room for ten.
    EXPECT_EQ(pv->m_Capacity, 10);

    std::unique_ptr<C3dWorld> back = SaveAndRead(world);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_EngineList.GetCount(), 4);
    auto* c = Axis<C3dObjectCylinderTrack>(*back, "T1");
    ASSERT_NE(c, nullptr);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(c->m_Wheel1[k], w1[k]);
        EXPECT_EQ(c->m_Wheel2[k], w2[k]);
    }
    EXPECT_EQ(c->m_Rad, 42.5);
    auto* e = Axis<C3dObjectElipsTrack>(*back, "T2");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_RadWidth, 30);
    EXPECT_EQ(e->m_Axis2[0], 1);
    auto* x = Axis<C3dObjectEnginLinear>(*back, "X");
    ASSERT_NE(x, nullptr); // the axis after the ellipse is read from its own keyword line
    EXPECT_EQ(x->m_Home, 12);
    auto* p = Axis<C3dObjectPointVecTrack>(*back, "T3");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->m_NumOfPoint, 3);
    // Reading sizes the store to exactly the three records. The next addition finds it full and
    // grows it by ten, to 13, and the old records must survive the move.
    EXPECT_EQ(p->m_Capacity, 3);
    EXPECT_EQ(p->GetPointVec(2)[0], 20);
    double r[6] = {30, 0, 0, 1, 0, 0};
    p->AddPointVec(r);
    EXPECT_EQ(p->m_Capacity, 13);
    EXPECT_EQ(p->GetPointVec(3)[0], 30);
    // The link from the carried object to its axis is rebuilt on reading and points to the axis of
    // the new world.
    EXPECT_EQ(back->FindObject("Carriage 3")->Engine, p);

    // Each track read got its engine object, the cylinder with its start point twice.
    ASSERT_EQ(m_recorder.calls.size(), 3u);
    // Four axes were read but there are three calls, in file order: the linear axis has no engine
    // track.
    EXPECT_EQ(m_recorder.calls[0].kind, 3);
    EXPECT_EQ(m_recorder.calls[0].args[0], 42.5);
    EXPECT_EQ(m_recorder.calls[0].args[1], 42.5);
    EXPECT_EQ(m_recorder.calls[2].kind, 5);
    EXPECT_EQ(m_recorder.calls[2].args[0], 3);
    // The third record starts after the count and two records of six, at 1 + 12; its x is 10 * 2 =
    // 20.
    EXPECT_EQ(m_recorder.calls[2].args[1 + 12], 20);
    EXPECT_NE(c->m_Track, nullptr);
    EXPECT_NE(p->m_Track, nullptr);
}

// A count that disagrees with the Point lines is damage: the file is refused with the line named,
// never read shifted and never sized by the count alone. An empty track reads back empty.
TEST_F(Tracks, PointCountsAreCheckedAgainstTheLinesThatFollow)
{
    // Two Point lines follow in the file, and each count is wrong in its own way: too small,
    // negative, huge and too large. At 48 bytes a record, 2000000000 records would need 96 GB, so
    // the count must not decide an allocation before the lines are checked.
    const char* const counts[] = {"NumOfPoint          < 0 >", "NumOfPoint          < -7 >",
                                  "NumOfPoint          < 2000000000 >", "NumOfPoint          < 5 >"};
    for (const char* count : counts) {
        C3dWorld world;
        auto* pv = Add<C3dObjectPointVecTrack>(world, "T", "Carriage");
        for (int i = 0; i < 2; ++i) {
            double r[6] = {1.0 + i, 2, 3, 0, 0, 1};
            pv->AddPointVec(r);
        }
        C3dCamera camera;
        CString error;
        const std::string path = Path("t.zelmdl");
        ASSERT_TRUE(world.SaveWorldFile(path.c_str(), &camera, &error));
        std::string plain;
        {
            // These objects live in a block of their own so that the file is closed before the
            // path is written again.
            CFile f;
            ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead));
            CArchive ar(&f, CArchive::load);
            CDefinitionFile def(ar);
            CString line;
            while (def.ReadLine(line))
                plain += std::string(line.GetString()) + "\r\n";
        }
        const size_t at = plain.find("NumOfPoint          < 2 >");
        // If the writer's spacing changed, nothing would be replaced and the test would read an
        // undamaged file, so it stops here.
        ASSERT_NE(at, std::string::npos);
        plain.replace(at, std::strlen("NumOfPoint          < 2 >"), count);
        WriteBytes(path, plain);
        std::unique_ptr<C3dWorld> back(C3dWorld::ReadWorldFile(path.c_str(), &camera, &error, nullptr));
        EXPECT_EQ(back, nullptr) << count;
        // The refusal has to say where the damage is, not only that the file is bad.
        EXPECT_NE(error.Find("line "), -1) << count;
    }
    C3dWorld world;
    // A count of 0 is valid when no Point lines follow, unlike the first case above, where two do.
    Add<C3dObjectPointVecTrack>(world, "Empty", "Carriage");
    std::unique_ptr<C3dWorld> back = SaveAndRead(world);
    ASSERT_NE(back, nullptr);
    auto* p = Axis<C3dObjectPointVecTrack>(*back, "Empty");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_NumOfPoint, 0);
    EXPECT_TRUE(p->m_PointVec.empty());
}

// A copy has its own point records but points to the same engine track as its source.
TEST_F(Tracks, CopiesOwnTheirRecordsAndShareTheEngineTrack)
{
    C3dObjectPointVecTrack source;
    for (int i = 0; i < 4; ++i) {
        double r[6] = {1.0 * i, 0, 0, 0, 1, 0};
        source.AddPointVec(r);
    }
    // No world is needed to make the track of a point curve.
    ASSERT_TRUE(source.CreateTrack(nullptr));
    C3dObjectPointVecTrack copy;
    source.Copy(&copy);
    EXPECT_EQ(copy.m_Track, source.m_Track);
    // The copy has room for its four records only, though the source grew to ten.
    EXPECT_EQ(copy.m_Capacity, 4);
    // Writing to the copy must leave the source's record at 1; a shared array would show 99 there.
    copy.GetPointVec(1)[0] = 99;
    EXPECT_EQ(source.GetPointVec(1)[0], 1);
    C3dObjectCylinderTrack cyl, cylCopy;
    // The last of the four wheel values, so a copy that stopped after three would be noticed.
    cyl.m_Wheel2[3] = 7;
    cyl.m_Name = "CT";
    cyl.Copy(&cylCopy);
    EXPECT_EQ(cylCopy.m_Wheel2[3], 7);
    EXPECT_EQ(cylCopy.m_Name, "CT");
}

// The carried object follows the engine's placement: round the cylinder by the arc length, and
// along the point curve up to its end.
TEST_F(Tracks, CarriedObjectsArePlacedAtEachTravelValue)
{
    // The default arc has radius 100, so travel 25 is an angle of 25 / 100 = 0.25, and 50 * pi
    // reaches the quarter turn at (0, 100, 0). The curve is 100 long, so 50 * pi, about 157, is
    // already past its end and the object stays at (100, 0, 0).
    struct Case {
        double travel;
        double cylinder[3]; // where the carried point (100, 0, 0) goes on the default quarter arc
        double curve[3];    // where the carried origin goes along (0,0,0) -> (100,0,0)
    } const cases[] = {{0, {100, 0, 0}, {0, 0, 0}},
                       {25, {100 * std::cos(0.25), 100 * std::sin(0.25), 0}, {25, 0, 0}},
                       {50 * M_PI, {0, 100, 0}, {100, 0, 0}},
                       {100 * M_PI, {0, 100, 0}, {100, 0, 0}}}; // past the ends: held at the end points
    C3dWorld world;
    auto* cyl = Add<C3dObjectCylinderTrack>(world, "C", "On cylinder");
    auto* pv = Add<C3dObjectPointVecTrack>(world, "P", "On curve");
    double a[6] = {0, 0, 0, 1, 0, 0}, b[6] = {100, 0, 0, 1, 0, 0};
    pv->AddPointVec(a);
    pv->AddPointVec(b);
    // This world wasn't read from a file, so the engine tracks have to be made by hand before any
    // object is placed.
    ASSERT_TRUE(cyl->CreateTrack(&world));
    ASSERT_TRUE(pv->CreateTrack(&world));
    C3dObject* onCylinder = world.FindObject("On cylinder");
    C3dObject* onCurve = world.FindObject("On curve");
    for (const Case& c : cases) {
        // The home value serves as the travel along the track. It must be set before
        // TransformObject, which works out EngineWorldMatrix from it.
        cyl->m_Home = pv->m_Home = c.travel;
        onCylinder->TransformObject(&world, false);
        onCurve->TransformObject(&world, false);
        const double p[4] = {100, 0, 0, 1}, o[4] = {0, 0, 0, 1};
        double out[4];
        TransformPoint4d(p, out, onCylinder->EngineWorldMatrix, 1);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[k], c.cylinder[k], 1e-6) << c.travel << " cylinder " << k;
        TransformPoint4d(o, out, onCurve->EngineWorldMatrix, 1);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[k], c.curve[k], 1e-6) << c.travel << " curve " << k;
        double m[16];
        // Asking the axis directly must give the same placement as the matrix of the object it
        // carries.
        ASSERT_TRUE(cyl->TrackMatrix(m));
        TransformPoint4d(p, out, m, 1);
        EXPECT_NEAR(out[0], c.cylinder[0], 1e-6) << c.travel;
    }
    C3dObjectCylinderTrack noEngineTrack;
    double m[16];
    // Without CreateTrack there is no engine track to ask, so the call reports false and m isn't
    // used.
    EXPECT_FALSE(noEngineTrack.TrackMatrix(m));
}

} // namespace
