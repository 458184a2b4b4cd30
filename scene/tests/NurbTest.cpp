// The NURBS surface: the default flat net and knots, the evaluated patch, counts that cannot make a
// net, the block text with a stored net and with counts that do not match it.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <cmath>
#include <memory>
#include <string>

#include "TestFiles.h"
#include "fw/Diagnostics.h"
#include "fw/Reporter.h"
#include "vexel/3dObjectNURB.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"

namespace {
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

double Area(const NurbTriangle& t) {
    const double* a = t.c[0].p;
    const double* b = t.c[1].p;
    const double* c = t.c[2].p;
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                 v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
}

class Nurb : public TempDirTest {
protected:
    C3dWorld world; // resets the naming counters
    fw::RecordingReporter reporter;
};
} // namespace

TEST_F(Nurb, TheDefaultPatchIsAFlatNetWithClampedKnots) {
    C3dObjectNURB nurb;
    EXPECT_EQ(nurb.Name, "NURB 0");
    EXPECT_EQ(C3dObjectNURB().Name, "NURB 1");
    EXPECT_EQ(nurb.SolidColor, 1);
    EXPECT_EQ(nurb.ObjectType, 0);
    nurb.Initialize(&world);
    ASSERT_TRUE(nurb.IsNetValid());
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const C3dPoint* p = nurb.Vertices->GetPoint(i * 4 + j);
            EXPECT_DOUBLE_EQ(p->x, i - 1.5);
            EXPECT_DOUBLE_EQ(p->y, j - 1.5);
            EXPECT_DOUBLE_EQ(p->z, 0);
        }
    const std::vector<double> clamped = {0, 0, 0, 0, 1, 1, 1, 1};
    EXPECT_EQ(nurb.m_UKnots, clamped);
    EXPECT_EQ(nurb.m_VKnots, clamped);

    // Sampled 10 x 10: two triangles a cell, flat over 3 x 3, facing +z.
    std::vector<NurbTriangle> flat = nurb.Triangles();
    ASSERT_EQ(flat.size(), 200u);
    double area = 0;
    for (const NurbTriangle& t : flat) {
        area += Area(t);
        for (const NurbCorner& c : t.c) {
            EXPECT_DOUBLE_EQ(c.p[2], 0);
            EXPECT_NEAR(c.n[2], 1, 1e-12);
        }
    }
    EXPECT_NEAR(area, 9, 1e-9);

    // Raising the four inner points bends the patch: its middle rises by (3/4)^2, its corners stay.
    for (int i : {1, 2})
        for (int j : {1, 2})
            nurb.Vertices->GetPoint(i * 4 + j)->z = 1;
    const std::vector<NurbTriangle> bent = nurb.Triangles();
    // Cell (5, 5) starts at u = v = 0.5.
    EXPECT_NEAR(bent[2 * (5 * 10 + 5)].c[0].p[2], 0.5625, 1e-12);
    EXPECT_DOUBLE_EQ(bent[0].c[0].p[0], -1.5);
    EXPECT_DOUBLE_EQ(bent[0].c[0].p[2], 0);

    // Other counts rebuild the net and both knot vectors.
    nurb.m_NumUCtrlPnts = 3;
    nurb.m_NumVCtrlPnts = 5;
    nurb.InitVertices();
    EXPECT_EQ(nurb.Vertices->GetCount(), 15);
    EXPECT_EQ(nurb.m_UKnots, (std::vector<double>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(nurb.m_VKnots.size(), 10u);
    EXPECT_DOUBLE_EQ(nurb.Vertices->GetPoint(14)->y, 1.5);
    EXPECT_EQ(nurb.Triangles().size(), 200u);

    // Fewer than two points in a direction make no net and no patch.
    for (auto [u, v] : {std::pair{1, 4}, {4, 0}, {-3, 4}}) {
        nurb.m_NumUCtrlPnts = u;
        nurb.m_NumVCtrlPnts = v;
        nurb.InitVertices();
        EXPECT_FALSE(nurb.IsNetValid()) << u << " x " << v;
        EXPECT_TRUE(nurb.Triangles().empty()) << u << " x " << v;
    }
}

TEST_F(Nurb, TheBlockKeepsTheNetAndRefusesCountsThatDoNotMatchIt) {
    C3dObjectNURB nurb;
    nurb.Name = "Hood";
    nurb.m_Width = 4;
    nurb.m_Depth = 2;
    nurb.m_NumUSegments = 6;
    nurb.m_NumVSegments = 8;
    nurb.Initialize(&world);
    for (int k = 0; k < 16; ++k)
        nurb.Vertices->GetPoint(k)->z = 0.125 * k;
    const std::string file = Path("nurb.obj");
    ASSERT_EQ(nurb.SaveObject(file.c_str(), &world), 1);
    const std::string text = PlainText(file);
    EXPECT_NE(
        text.find("C3dObjectNURB {\r\n    Depth         < 2.000000 >\r\n    Width         < 4.000000 >\r\n"
                  "    NumUSegments  < 6 >\r\n    NumVSegments  < 8 >\r\n    NumUCtrlPnts  < 4 >\r\n"
                  "    NumVCtrlPnts  < 4 >\r\n    Num Points    < 16 >\r\n"),
        std::string::npos)
        << text;

    std::unique_ptr<C3dObject> back(C3dObject::LoadObject(file.c_str(), nullptr, &world));
    auto* read = dynamic_cast<C3dObjectNURB*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Name, "Hood");
    EXPECT_DOUBLE_EQ(read->m_Width, 4);
    EXPECT_DOUBLE_EQ(read->m_Depth, 2);
    EXPECT_EQ(read->m_NumUSegments, 6);
    EXPECT_EQ(read->m_NumVSegments, 8);
    EXPECT_EQ(read->m_UKnots.size(), 8u);
    EXPECT_EQ(read->m_VKnots.size(), 8u);
    // The net read is kept through the initialisation.
    read->Initialize(&world);
    ASSERT_EQ(read->Vertices->GetCount(), 16);
    for (int k = 0; k < 16; ++k) {
        EXPECT_DOUBLE_EQ(read->Vertices->GetPoint(k)->z, 0.125 * k);
        // Points are written with six decimals.
        EXPECT_NEAR(read->Vertices->GetPoint(k)->x, nurb.Vertices->GetPoint(k)->x, 1e-6);
        EXPECT_NEAR(read->Vertices->GetPoint(k)->y, nurb.Vertices->GetPoint(k)->y, 1e-6);
    }
    EXPECT_TRUE(reporter.Boxes().empty());

    // Counts the points do not make up: the file is reported damaged and the flat net is made.
    for (const char* counts : {"NumUCtrlPnts  < 5 >", "NumUCtrlPnts  < 1 >", "NumUCtrlPnts  < -4 >"}) {
        std::string damaged = text;
        damaged.replace(damaged.find("NumUCtrlPnts  < 4 >"), 19, counts);
        WriteBytes(Path("damaged.obj"), damaged);
        reporter.Clear();
        std::unique_ptr<C3dObject> got(C3dObject::LoadObject(Path("damaged.obj").c_str(), nullptr, &world));
        auto* patch = dynamic_cast<C3dObjectNURB*>(got.get());
        ASSERT_NE(patch, nullptr) << counts;
        EXPECT_FALSE(reporter.Boxes().empty()) << counts;
        patch->Initialize(&world);
        EXPECT_TRUE(patch->IsNetValid()) << counts;
        EXPECT_EQ(patch->Vertices->GetCount(), 16) << counts;
        EXPECT_DOUBLE_EQ(patch->Vertices->GetPoint(15)->z, 0) << counts;
    }
}

TEST_F(Nurb, RendererErrorsAreTracedNotShown) {
    fw::DiagnosticsCapture capture;
    NurbsErrorCallback(GLU_NURBS_ERROR1);
    EXPECT_NE(capture.Text().find("NURBS error occured: "), std::string::npos) << capture.Text();
    EXPECT_TRUE(reporter.Boxes().empty());
}
