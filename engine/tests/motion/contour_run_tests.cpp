// Circle output, arc fit, line fit and NURBS input in post runs, over the ISO mill sample with a
// GOTO macro that writes what the engine sets up.
#include "../run/run_fixture.h"

#include "geom/contour.h"
#include "lang/env.h"
#include "lang/interp.h"
#include "motion/contour_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <regex>
#include <sstream>

namespace {

using runtest::RunFixture;
namespace geom_t = zel::geom;

const std::string kSamples = ZEL_TESTDATA_DIR "/../../samples/post/";

class ContourRun : public RunFixture {
protected:
    // The sample post with the settings lines run by SETUP/* at the top of the CL; the NC body
    // (the blocks after the start-up ones).
    std::string Run(const std::vector<const char*>& settings, const std::string& cl,
                    const std::vector<std::vector<const char*>>& macros = {}) {
        EXPECT_EQ(ZelAPI_LoadProject((kSamples + "iso_mill.prj").c_str(), ctx), 1);
        std::vector<const char*> replaced = {"GOTO/*", "MOVE/*"};
        for (const auto& m : macros)
            replaced.push_back(m.front());
        for (const char* head : replaced) {
            if (ZelMacro* m = ZelAPI_POST_GetMacPntp(ZelAPI_POST_GetStPntm(ctx), head, 0, 0)) {
                EXPECT_EQ(ZelAPI_POST_MacUnld(ctx, m), 1);
            }
        }
        Macro({"GOTO/*",
               "REGISTER.X.VALUE = CLDATAN.1",
               "REGISTER.Y.VALUE = CLDATAN.2",
               "REGISTER.Z.VALUE = CLDATAN.3",
               "IF (SYSTEM.CIRCLE)",
               "IF (SYSTEM.CIRCLE_PLANE = 'ANY')",
               "OUTPUT ('<' + SYSTEM.MOTION + '>')",
               "ELSE",
               "MODE.PLANE = SYSTEM.CIRCLE_PLANE",
               "OUTPUT (MODE.MODAL.PLANE, MODE.MODAL.MOTION)",
               "ENDIF",
               "OUTPUT (REGISTER.X, REGISTER.Y, REGISTER.Z)",
               "IF (GLOBAL.CIRCLE_TYPE = 4)",
               "OUTPUT (REGISTER.R)",
               "ELSE",
               "IF (SYSTEM.CIRCLE_PLANE <> 'YZ')",
               "OUTPUT (REGISTER.I)",
               "ENDIF",
               "IF (SYSTEM.CIRCLE_PLANE <> 'ZX')",
               "OUTPUT (REGISTER.J)",
               "ENDIF",
               "IF (SYSTEM.CIRCLE_PLANE <> 'XY')",
               "OUTPUT (REGISTER.K)",
               "ENDIF",
               "ENDIF",
               "OUTPUT (NEWLIN)",
               "ELSE",
               "MODE.MOTION = 'LINEAR'",
               "OUTPUT (MODE.MODAL.MOTION, REGISTER.X, REGISTER.Y, REGISTER.Z)",
               "IF (GLOBAL.SHOW_FEED)",
               "OUTPUT (REGISTER.F)",
               "ENDIF",
               "OUTPUT (NEWLIN)",
               "ENDIF",
               "RETURN"});
        std::vector<const char*> setup = {"SETUP/*", "GLOBAL.SHOW_FEED = 0"};
        setup.insert(setup.end(), settings.begin(), settings.end());
        setup.push_back("RETURN");
        Macro(setup);
        for (const auto& m : macros)
            Macro(m);
        Input("SETUP\n" + cl + "FINI\n");
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
        for (const std::string& e : rec.events)
            EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
        std::string nc = Read(dir + "/out.nc");
        // From the first motion block on, without block numbers.
        std::istringstream in(nc);
        std::string body;
        bool on = false;
        for (std::string line; std::getline(in, line);) {
            line = std::regex_replace(line, std::regex("^N[0-9]+ "), "");
            if (line.rfind("G0", 0) == 0) on = true;
            if (on && line != "M30") body += line + "\n";
        }
        return body;
    }
};

// The moves of the NC body: every X Y Z with the modal values filled in, and whether it is an arc.
struct NcMove {
    double p[3];
    bool arc;
    double w[4]; // I J K R as written (0 when absent)
};
std::vector<NcMove> Moves(const std::string& nc) {
    std::vector<NcMove> out;
    double cur[3] = {0, 0, 0};
    bool arcMode = false;
    std::istringstream in(nc);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        NcMove m{{0, 0, 0}, false, {0, 0, 0, 0}};
        bool move = false;
        for (std::string w; words >> w;) {
            if (w == "G01" || w == "G00") arcMode = false;
            if (w == "G02" || w == "G03" || w[0] == '<') arcMode = true;
            size_t k = std::string("XYZ").find(w[0]);
            if (k != std::string::npos) {
                cur[k] = std::stod(w.substr(1));
                move = true;
            }
            size_t c = std::string("IJKR").find(w[0]);
            if (c != std::string::npos) m.w[c] = std::stod(w.substr(1));
        }
        if (!move) continue;
        std::copy(cur, cur + 3, m.p);
        m.arc = arcMode;
        out.push_back(m);
    }
    return out;
}

// One CL arc per plane, sense and form: the circle block's words.
TEST_F(ContourRun, CircleFormsGiveTheBlockWords) {
    struct Case {
        const char* type;
        const char* cl;
        const char* nc; // the blocks after the first move
    } cases[] = {
        {"0", "GOTO/7,-6,5\nCIRCLE/1,2,5,0,0,1,10\nGOTO/9,8,5\n", "G03 X9. Y8. I1. J2.\n"},
        {"1", "GOTO/7,-6,5\nCIRCLE/1,2,5,0,0,1,10\nGOTO/9,8,5\n", "G03 X9. Y8. I-6. J8.\n"},
        {"2", "GOTO/7,-6,5\nCIRCLE/1,2,5,0,0,1,10\nGOTO/9,8,5\n", "G03 X9. Y8. I6. J-8.\n"},
        {"3", "GOTO/7,-6,5\nCIRCLE/1,2,5,0,0,1,10\nGOTO/9,8,5\n", "G03 X9. Y8. I6. J8.\n"},
        {"4", "GOTO/7,-6,5\nCIRCLE/1,2,5,0,0,1,10\nGOTO/9,8,5\n", "G03 X9. Y8. R10.\n"},
        {"1", "GOTO/7,-6,5\nCIRCLE/1,2,0,0,0,-1,10\nGOTO/-7,-4,5\n", "G02 X-7. Y-4. I-6. J8.\n"},
        {"1", "GOTO/7,3,-6\nCIRCLE/1,0,2,0,1,0,10\nGOTO/-7,3,-4\n", "G18 G03 X-7. Z-4. I-6. K8.\n"},
        {"1", "GOTO/4,7,-6\nCIRCLE/0,1,2,-1,0,0,10\nGOTO/4,-7,-4\n", "G19 G02 Y-7. Z-4. J-6. K8.\n"},
        // Over 180 degrees R is negative; a full circle in R form goes as two halves.
        {"4", "GOTO/10,0,0\nCIRCLE/0,0,0,0,0,1,10\nGOTO/0,-10,0\n", "G03 X0. Y-10. R-10.\n"},
        {"4", "GOTO/10,0,0\nCIRCLE/0,0,0,0,0,1,10\nGOTO/10,0,0\n", "G03 X-10. R10.\nX10. R10.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.cl);
        std::string type = std::string("GLOBAL.CIRCLE_TYPE = ") + c.type;
        std::string nc = Run({type.c_str()}, c.cl);
        EXPECT_EQ(nc.substr(nc.find('\n') + 1), std::string(c.nc) + "%\n");
        TearDown();
        SetUp();
    }
}

// Quadrant pieces, helices, any plane.
TEST_F(ContourRun, QuadrantsHelicesAndPlanes) {
    struct Case {
        std::vector<const char*> settings;
        const char* cl;
        const char* nc;
    } cases[] = {
        {{"GLOBAL.CIRCLE_TYPE = 1", "GLOBAL.CIRCLE_90 = 1"},
         "GOTO/6,8,0\nCIRCLE/0,0,0,0,0,1,10\nGOTO/-8,-6,0\n",
         "G03 X0. Y10. I-6. J-8.\nX-10. Y0. I0. J-10.\nX-8. Y-6. I10. J0.\n"},
        {{"GLOBAL.CIRCLE_TYPE = 1", "SYSTEM.HELICAL = 1"},
         "GOTO/10,0,0\nCIRCLE/0,0,0,0,0,1,10\nGOTO/0,10,-2\n",
         "G03 X0. Y10. Z-2. I-10. J0.\n"},
        {{"GLOBAL.CIRCLE_TYPE = 0", "GLOBAL.CIRCLE_ALLPLANE = 1"},
         "GOTO/10,0,0\nCIRCLE/0,0,0,0,0.6,0.8,10\nGOTO/0,8,-6\n",
         "<CCLW_3D> X0. Y8. Z-6. I0. J0. K0.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cl);
        std::string nc = Run(c.settings, c.cl);
        EXPECT_EQ(nc.substr(nc.find('\n') + 1), std::string(c.nc) + "%\n");
        TearDown();
        SetUp();
    }
}

// What cannot go out as a circle is linearised: chords on the circle, none farther from it than
// the tolerance, none longer than the longest chord.
TEST_F(ContourRun, LinearisedWithinTolerance) {
    struct Case {
        std::vector<const char*> settings;
        const char* cl;
        double tol, chord;
    } cases[] = {
        {{"GLOBAL.CIRCLE_TYPE = 5", "SYSTEM.CIRCLE_TOLER = 0.01"},
         "CIRCLE/0,0,0,0,0,1,10\nGOTO/0,10,0\n",
         0.01,
         0},
        {{"GLOBAL.CIRCLE_TYPE = 1", "SYSTEM.CIRCLE_TOLER = 0.002"},
         "CIRCLE/0,0,0,0,0,1,10\nGOTO/0,10,-3\n",
         0.002,
         0},
        {{"GLOBAL.CIRCLE_TYPE = 1", "GLOBAL.CIRCLE_MINRAD = 20", "SYSTEM.CIRCLE_MAX_CHORD = 1"},
         "CIRCLE/0,0,0,0,0,1,10\nGOTO/0,10,0\n",
         0.01,
         1},
        {{"GLOBAL.CIRCLE_TYPE = 1", "GLOBAL.CIRCLE_MAXRAD = 5"},
         "CIRCLE/0,0,0,0,0,1,10\nGOTO/0,10,0\n",
         0.01,
         0},
        {{"GLOBAL.CIRCLE_TYPE = 1"}, "CIRCLE/0,0,0,0,0.6,0.8,10\nGOTO/0,8,-6\n", 0.01, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cl);
        std::vector<NcMove> m = Moves(Run(c.settings, std::string("GOTO/10,0,0\n") + c.cl));
        ASSERT_GT(m.size(), 5u);
        double axis[3] = {0, 0, 1};
        if (std::string(c.cl).find("0.6") != std::string::npos) axis[1] = 0.6, axis[2] = 0.8;
        double rise = std::string(c.cl).find("-3") != std::string::npos ? -3 : 0;
        for (size_t k = 0; k < m.size(); ++k) {
            EXPECT_FALSE(m[k].arc);
            const double* p = m[k].p;
            double h = p[0] * axis[0] + p[1] * axis[1] + p[2] * axis[2];
            double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2] - h * h);
            EXPECT_NEAR(r, 10, 2e-3) << k;
            if (k == 0) continue;
            const double* q = m[k - 1].p;
            double mid[3] = {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2};
            double hm = mid[0] * axis[0] + mid[1] * axis[1] + mid[2] * axis[2];
            double rm = std::sqrt(mid[0] * mid[0] + mid[1] * mid[1] + mid[2] * mid[2] - hm * hm);
            EXPECT_LE(10 - rm, c.tol + 1e-3) << k;
            double len =
                std::sqrt(std::pow(p[0] - q[0], 2) + std::pow(p[1] - q[1], 2) + std::pow(p[2] - q[2], 2));
            if (c.chord > 0) {
                EXPECT_LE(len, c.chord + 2e-3) << k;
            }
        }
        EXPECT_NEAR(m.back().p[2], rise == 0 ? (axis[1] ? -6 : 0) : rise, 1e-9);
        TearDown();
        SetUp();
    }
}

std::string Tessellated(double r, int points, double degPerPoint, double risePerPoint = 0) {
    std::string cl;
    char buf[128];
    for (int k = 0; k <= points; ++k) {
        double a = k * degPerPoint * M_PI / 180;
        std::snprintf(buf, sizeof buf, "GOTO/%.6f,%.6f,%.6f\n", r * std::cos(a), r * std::sin(a),
                      k * risePerPoint);
        cl += buf;
    }
    return cl;
}

// Arc fit over a finely tessellated circle: a few arcs instead of 300 moves, each through CL
// points, with its centre and radius within tolerance; without OPTIMIZE every move stays.
TEST_F(ContourRun, ArcFitReplacesTessellatedArcs) {
    std::string cl = Tessellated(20, 300, 1);
    std::vector<NcMove> off = Moves(Run({"GLOBAL.CIRCLE_TYPE = 1"}, cl));
    EXPECT_EQ(off.size(), 301u);
    TearDown();
    SetUp();
    std::vector<NcMove> on = Moves(
        Run({"GLOBAL.CIRCLE_TYPE = 1",
             "OPTIMIZE(CIRCLE,1,ACTIVE,1,TANGENT,0,MULTAX,0,SCREW,0,SPIRAL,0,TOOL,1,PLANE,1,ALL,0,XYPLANE,1,"
             "YZPLANE,0,ZXPLANE,0,ALLPLANE,0)",
             "SYSTEM.ARCFIT_TOLRAD = 0.005"},
            cl));
    ASSERT_GE(on.size(), 2u);
    EXPECT_LE(on.size(), 4u);
    for (size_t k = 1; k < on.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(on[k].arc);
        double cx = on[k - 1].p[0] + on[k].w[0], cy = on[k - 1].p[1] + on[k].w[1];
        EXPECT_NEAR(cx, 0, 0.005);
        EXPECT_NEAR(cy, 0, 0.005);
        EXPECT_NEAR(std::hypot(on[k].p[0] - cx, on[k].p[1] - cy), 20, 0.005);
    }
    EXPECT_NEAR(on.back().p[0], 20 * std::cos(300 * M_PI / 180), 1e-3);
    EXPECT_NEAR(on.back().p[1], 20 * std::sin(300 * M_PI / 180), 1e-3);
}

// A tessellated spiral (the radius from 10 to 20 over 300 degrees) with SPIRAL: one circle block
// whose end is off the start's radius, and every CL point within the
// tolerance of the spiral it writes; without SPIRAL, or with the R form, a chain of arcs.
TEST_F(ContourRun, SpiralFitWritesOneSpiralBlock) {
    std::string cl;
    std::vector<std::array<double, 2>> pts;
    char buf[128];
    for (int k = 0; k <= 300; ++k) {
        double a = k * M_PI / 180, r = 10 + 10 * k / 300.0;
        std::snprintf(buf, sizeof buf, "GOTO/%.6f,%.6f,0\n", r * std::cos(a), r * std::sin(a));
        cl += buf;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    struct Case {
        const char* type;
        const char* optimize;
        bool spiral;
    } cases[] = {
        {"GLOBAL.CIRCLE_TYPE = 1", "OPTIMIZE (CIRCLE, 1, ACTIVE, 1, SPIRAL, 1, XYPLANE, 1)", true},
        {"GLOBAL.CIRCLE_TYPE = 1", "OPTIMIZE (CIRCLE, 1, ACTIVE, 1, SPIRAL, 0, XYPLANE, 1)", false},
        {"GLOBAL.CIRCLE_TYPE = 4", "OPTIMIZE (CIRCLE, 1, ACTIVE, 1, SPIRAL, 1, XYPLANE, 1)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.optimize);
        rec.events.clear();
        std::string nc = Run({c.type, c.optimize, "SYSTEM.SPIRAL_DIRECTION_Z = 1"}, cl);
        std::vector<NcMove> m = Moves(nc);
        ASSERT_GE(m.size(), 2u) << nc;
        if (!c.spiral) {
            EXPECT_GT(m.size(), 3u) << nc;
            TearDown();
            SetUp();
            continue;
        }
        ASSERT_EQ(m.size(), 2u) << nc;
        ASSERT_TRUE(m[1].arc);
        double cx = m[0].p[0] + m[1].w[0], cy = m[0].p[1] + m[1].w[1];
        EXPECT_NEAR(cx, 0, 0.005);
        EXPECT_NEAR(cy, 0, 0.005);
        EXPECT_NEAR(m[1].p[0], pts.back()[0], 1e-3);
        EXPECT_NEAR(m[1].p[1], pts.back()[1], 1e-3);
        double rs = std::hypot(m[0].p[0] - cx, m[0].p[1] - cy), re = std::hypot(m[1].p[0] - cx, m[1].p[1] - cy);
        double a0 = std::atan2(m[0].p[1] - cy, m[0].p[0] - cx);
        double sweep = std::atan2(m[1].p[1] - cy, m[1].p[0] - cx) - a0;
        while (sweep <= 0)
            sweep += 2 * M_PI; // counter-clockwise
        for (const auto& q : pts) {
            double a = std::atan2(q[1] - cy, q[0] - cx) - a0;
            while (a < -1e-9)
                a += 2 * M_PI;
            EXPECT_NEAR(std::hypot(q[0] - cx, q[1] - cy), rs + (re - rs) * a / sweep, 0.005 + 0.002);
        }
        TearDown();
        SetUp();
    }
}

// A tessellated helix with SCREW: helical arcs (Z on the arc block), the end where the CL ends.
TEST_F(ContourRun, ArcFitWithScrewGivesHelicalArcs) {
    std::vector<NcMove> on = Moves(Run({"GLOBAL.CIRCLE_TYPE = 1", "SYSTEM.HELICAL = 1",
                                        "OPTIMIZE (CIRCLE, 1, ACTIVE, 1, SCREW, 1, XYPLANE, 1)"},
                                       Tessellated(20, 300, 1, -0.01)));
    ASSERT_GE(on.size(), 2u);
    EXPECT_LE(on.size(), 3u);
    for (size_t k = 1; k < on.size(); ++k)
        EXPECT_TRUE(on[k].arc) << k;
    EXPECT_NEAR(on.back().p[2], -3, 1e-9);
    EXPECT_NEAR(on.back().p[0], 20 * std::cos(300 * M_PI / 180), 1e-3);
}

// Without the post's circle output the fitted arcs reach its own CIRCLE macro as CL circles.
TEST_F(ContourRun, ArcFitFeedsThePostsCircleMacro) {
    std::string nc = Run({"OPTIMIZE (CIRCLE, 1, ACTIVE, 1)"}, Tessellated(20, 90, 1) + "GOTO/0,30,0\n",
                         {{"CIRCLE/*", "DISPLAY ('circle ' + CLDATAN.4 + ' ' + CLDATAN.7)", "RETURN"}});
    std::vector<std::string> circles;
    for (const std::string& e : rec.events)
        if (e.find("circle") != std::string::npos) circles.push_back(e);
    ASSERT_EQ(circles.size(), 1u);
    std::istringstream words(circles[0].substr(7));
    double k = 0, r = 0;
    words >> k >> r; // the axis's I and the radius
    EXPECT_EQ(k, 0);
    EXPECT_NEAR(r, 20, 1e-5);
    EXPECT_EQ(Moves(nc).size(), 3u); // the start, the arc's end, the last move
}

// The direction words: TOOL fits arcs in the plane normal to the tool axis (here tilted), PLANE
// those in the allowed principal planes, ALL (or neither given as on) both.
TEST_F(ContourRun, ArcFitDirectionsToolAndMajorPlane) {
    const double t[3] = {0, 0.6, 0.8}, u[3] = {1, 0, 0}, v[3] = {0, 0.8, -0.6}; // u, v normal to t
    std::string cl = "GOTO/20,0,0\n";
    char buf[128];
    for (int k = 1; k <= 60; ++k) { // 120 degrees normal to the tool axis about the origin
        double a = k * 2 * M_PI / 180, c = 20 * std::cos(a), s = 20 * std::sin(a);
        std::snprintf(buf, sizeof buf, "GOTO/%.6f,%.6f,%.6f\n", c * u[0] + s * v[0], c * u[1] + s * v[1],
                      c * u[2] + s * v[2]);
        cl += buf;
    }
    cl += "FEDRAT/100\nGOTO/20,50,0\n";
    for (int k = 1; k <= 60; ++k) { // 120 degrees in the ZX plane about (0, 50, 0)
        double a = k * 2 * M_PI / 180;
        std::snprintf(buf, sizeof buf, "GOTO/%.6f,50,%.6f\n", 20 * std::cos(a), 20 * std::sin(a));
        cl += buf;
    }
    struct Case {
        const char* words;
        int tool, zx; // circles about the tool axis, about Y
    } cases[] = {
        {"TOOL,1,PLANE,0,ALL,0", 1, 0},
        {"TOOL,0,PLANE,1,ALL,0", 0, 1},
        {"TOOL,0,PLANE,0,ALL,1", 1, 1},
        {"TOOL,0,PLANE,0,ALL,0", 1, 1},
        {"", 0, 1}, // no direction given: the principal planes as before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        std::string optimize = std::string("OPTIMIZE (CIRCLE, 1, ACTIVE, 1, ") + c.words + (*c.words ? ", " : "") +
                               "XYPLANE, 0, YZPLANE, 0, ZXPLANE, 1, ALLPLANE, 0)";
        rec.events.clear();
        Run({"SYSTEM.I = 0", "SYSTEM.J = 0.6", "SYSTEM.K = 0.8", optimize.c_str()}, cl,
            {{"CIRCLE/*", "DISPLAY ('@', CLDATAN.4, ',', CLDATAN.5, ',', CLDATAN.6)", "RETURN"}});
        int tool = 0, zx = 0;
        for (const std::string& e : rec.events) {
            if (e.rfind("@", 0) != 0) continue;
            double a[3];
            ASSERT_EQ(std::sscanf(e.c_str() + 1, "%lf,%lf,%lf", &a[0], &a[1], &a[2]), 3) << e;
            tool += std::fabs(std::fabs(a[0] * t[0] + a[1] * t[1] + a[2] * t[2]) - 1) < 1e-6;
            zx += std::fabs(std::fabs(a[1]) - 1) < 1e-6;
        }
        EXPECT_EQ(tool, c.tool);
        EXPECT_EQ(zx, c.zx);
        TearDown();
        SetUp();
    }
}

// ALLPLANE allows arcs in any plane the output can carry, the principal ones included; without
// circles in any plane it is the three principal planes, and an oblique run keeps its moves.
TEST_F(ContourRun, ArcFitAllPlaneFollowsTheOutput) {
    const double u[3] = {1, 0, 0}, v[3] = {0, 0.8, -0.6}; // a plane normal to (0, 0.6, 0.8)
    std::string cl = "GOTO/20,0,0\n";
    char buf[128];
    for (int k = 1; k <= 60; ++k) {
        double a = k * 2 * M_PI / 180, c = 20 * std::cos(a), s = 20 * std::sin(a);
        std::snprintf(buf, sizeof buf, "GOTO/%.6f,%.6f,%.6f\n", c * u[0] + s * v[0], c * u[1] + s * v[1],
                      c * u[2] + s * v[2]);
        cl += buf;
    }
    cl += "FEDRAT/100\n";
    for (int k = 0; k <= 60; ++k) { // 120 degrees in XY at Z 10
        double a = k * 2 * M_PI / 180;
        std::snprintf(buf, sizeof buf, "GOTO/%.6f,%.6f,10\n", 20 * std::cos(a), 20 * std::sin(a));
        cl += buf;
    }
    struct Case {
        const char* planes;
        const char* anyPlane; // GLOBAL.CIRCLE_ALLPLANE
        bool oblique, xy;     // arcs written there
    } cases[] = {
        {"ALLPLANE,1", "1", true, true},
        {"ALLPLANE,1", "0", false, true},
        {"XYPLANE,1,YZPLANE,1,ZXPLANE,1,ALLPLANE,0", "1", false, true}, // the page with ALL cleared
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.planes) + " " + c.anyPlane);
        std::string optimize = std::string("OPTIMIZE(CIRCLE,1,ACTIVE,1,") + c.planes + ")";
        std::string any = std::string("GLOBAL.CIRCLE_ALLPLANE = ") + c.anyPlane;
        std::vector<NcMove> nc = Moves(Run({"GLOBAL.CIRCLE_TYPE = 1", any.c_str(), optimize.c_str()}, cl));
        size_t obliqueMoves = 0, obliqueArcs = 0, xyArcs = 0;
        for (const NcMove& m : nc) {
            bool xy = std::fabs(m.p[2] - 10) < 1e-9;
            if (!xy) ++obliqueMoves;
            (xy ? xyArcs : obliqueArcs) += m.arc;
        }
        EXPECT_EQ(obliqueArcs > 0, c.oblique);
        EXPECT_EQ(xyArcs > 0, c.xy);
        if (!c.oblique) {
            EXPECT_EQ(obliqueMoves, 61u); // every CL move as it is, no chords
        }
        TearDown();
        SetUp();
    }
}

// Line fit joins collinear moves; a rapid move, another statement or a corner ends a run.
TEST_F(ContourRun, LineFitJoinsCollinearMoves) {
    std::string cl = "GOTO/0,0,0\nGOTO/1,0.001,0\nGOTO/2,0,0\nGOTO/3,0,0\nGOTO/3,1,0\nGOTO/3,2,0\n"
                     "FEDRAT/100\nGOTO/3,3,0\nGOTO/3,4,0\nRAPID\nGOTO/3,5,0\nGOTO/3,6,0\n";
    std::string nc = Run({"OPTIMIZE (LINE, 1, ACTIVE, 1)", "SYSTEM.LINEFIT_TOLER = 0.005"}, cl);
    EXPECT_EQ(nc, "G01 X0. Y0. Z0.\nX3.\nY2.\nY4.\nY5.\nY6.\n%\n");
}

// NURBS input without a NURBS macro is linearised within the NURBS tolerance: a rational
// quarter circle gives chords on the circle.
TEST_F(ContourRun, NurbsWithoutMacroIsLinearised) {
    std::string cl =
        "GOTO/10,0,0\nNURBS/START,ORDER,3\nNURBS/POINT,10,0,0,WEIGHT,1\n"
        "NURBS/POINT,10,10,0,WEIGHT,0.70710678118655\nNURBS/POINT,0,10,0,WEIGHT,1\n"
        "NURBS/KNOT,0\nNURBS/KNOT,0\nNURBS/KNOT,0\nNURBS/KNOT,1\nNURBS/KNOT,1\nNURBS/KNOT,1\nNURBS/END\n";
    std::vector<NcMove> m = Moves(Run({"SYSTEM.NURBS_TOLER = 0.002"}, cl));
    ASSERT_GT(m.size(), 10u);
    for (size_t k = 1; k < m.size(); ++k) {
        EXPECT_NEAR(std::hypot(m[k].p[0], m[k].p[1]), 10, 1e-3) << k;
        double mx = (m[k].p[0] + m[k - 1].p[0]) / 2, my = (m[k].p[1] + m[k - 1].p[1]) / 2;
        EXPECT_LE(10 - std::hypot(mx, my), 0.002 + 1e-3) << k;
    }
    EXPECT_NEAR(m.back().p[0], 0, 1e-9);
    EXPECT_NEAR(m.back().p[1], 10, 1e-9);
}

// Break lines: pieces of a set length while the condition holds, slower pieces at the start or
// (negative lengths) at the end of a move, the programmed feed back after them.
TEST_F(ContourRun, BreakLinesSplitMoves) {
    struct Case {
        std::vector<const char*> rows;
        const char* cl;
        const char* nc;
    } cases[] = {
        {{"SYSTEM.BREAK_LINE_EXP[1] = '10'", "SYSTEM.BREAK_LINE_COND[1] = 'L1 > 25'"},
         "GOTO/35,0,0\nGOTO/35,20,0\n",
         "X10. F400.\nX20.\nX30.\nX35.\nY20.\n"},
        {{"SYSTEM.BREAK_LINE_MUL[1] = '1'", "SYSTEM.BREAK_LINE_EXP[1] = '2'",
          "SYSTEM.BREAK_LINE_FED[1] = 'PF / 2'"},
         "GOTO/10,0,0\n",
         "X2. F200.\nX10. F400.\n"},
        {{"SYSTEM.BREAK_LINE_MUL[2] = '1'", "SYSTEM.BREAK_LINE_EXP[2] = '-3'",
          "SYSTEM.BREAK_LINE_FED[2] = 'PF * 0.25'", "SYSTEM.BREAK_LINE_COND[2] = 'A > 45'"},
         "GOTO/10,0,0\nGOTO/10,10,0\nFEDRAT/300\nGOTO/20,10,0\n",
         "X7. F400.\nX10. F100.\nY10. F400.\nX20. F300.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cl);
        std::vector<const char*> settings = {"GLOBAL.LINEAR_TYPE = 'LINEAR_BREAK'", "GLOBAL.SHOW_FEED = 1"};
        settings.insert(settings.end(), c.rows.begin(), c.rows.end());
        std::string nc = Run(settings, std::string("GOTO/0,0,0\nFEDRAT/400\n") + c.cl);
        EXPECT_EQ(nc.substr(nc.find('\n') + 1), std::string(c.nc) + "%\n");
        TearDown();
        SetUp();
    }
    // Without LINEAR_BREAK the rows change nothing.
    std::string nc = Run({"SYSTEM.BREAK_LINE_EXP[1] = '10'", "GLOBAL.SHOW_FEED = 1"},
                         "GOTO/0,0,0\nFEDRAT/400\nGOTO/35,0,0\n");
    EXPECT_EQ(nc.substr(nc.find('\n') + 1), "X35. F400.\n%\n");
}

// The NC of a post whose SUBCALL writes "M98 Q<n> I<x> J<y> K<z> R<turn about Z> F<scale>" and whose
// subprograms follow M30 as "O Q<n>" ... "M99", expanded: every position the tool passes, each
// call's moves turned about and shifted to its start. calls counts the M98 blocks.
std::vector<std::array<double, 3>> ExpandCalls(const std::string& nc, int& calls, size_t& subprograms) {
    std::istringstream in(nc);
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::vector<std::string> words;
        for (std::string t; w >> t;)
            if (t[0] != 'N') words.push_back(t);
        lines.push_back(words);
    }
    std::map<int, std::vector<std::vector<std::string>>> subs;
    int open = 0;
    size_t end = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const auto& l = lines[k];
        if (!l.empty() && l[0] == "M30") end = k;
        if (end && k > end && l.size() >= 2 && l[0] == "O")
            open = std::stoi(l[1].substr(1));
        else if (end && k > end && !l.empty() && l[0] == "M99")
            open = 0;
        else if (open)
            subs[open].push_back(l);
    }
    subprograms = subs.size();
    std::vector<std::array<double, 3>> got;
    double cur[3] = {0, 0, 0}, scale = 1;
    auto take = [&](const std::vector<std::string>& l, const double* off, double turn, double* local) {
        bool move = false;
        for (const std::string& w : l) {
            size_t a = std::string("XYZ").find(w[0]);
            if (a == std::string::npos) continue;
            local[a] = std::stod(w.substr(1));
            move = true;
        }
        if (!move) return;
        double c = scale * std::cos(turn * M_PI / 180), s = scale * std::sin(turn * M_PI / 180);
        cur[0] = off[0] + c * local[0] - s * local[1];
        cur[1] = off[1] + s * local[0] + c * local[1];
        cur[2] = off[2] + scale * local[2];
        got.push_back({cur[0], cur[1], cur[2]});
    };
    const double zero[3] = {0, 0, 0};
    double main[3] = {0, 0, 0};
    calls = 0;
    for (size_t k = 0; k < end; ++k) {
        const auto& l = lines[k];
        if (!l.empty() && l[0] == "M98") {
            ++calls;
            double off[3] = {std::stod(l[2].substr(1)), std::stod(l[3].substr(1)), std::stod(l[4].substr(1))};
            double turn = l.size() > 5 ? std::stod(l[5].substr(1)) : 0;
            scale = l.size() > 6 ? std::stod(l[6].substr(1)) : 1;
            double local[3] = {0, 0, 0};
            for (const auto& sl : subs[std::stoi(l[1].substr(1))])
                take(sl, off, turn, local);
            scale = 1;
            std::copy(cur, cur + 3, main);
        } else {
            take(l, zero, 0, main);
        }
    }
    return got;
}

const std::vector<std::vector<const char*>> kSubprogramMacros = {
    {"SUBCALL/*", "REGISTER.Q.VALUE = CLDATAN.1", "REGISTER.Q.MODAL = 'N'", "REGISTER.I.VALUE = CLDATAN.2",
     "REGISTER.I.MODAL = 'N'", "REGISTER.J.VALUE = CLDATAN.3", "REGISTER.J.MODAL = 'N'",
     "REGISTER.K.VALUE = CLDATAN.4", "REGISTER.K.MODAL = 'N'", "REGISTER.R.VALUE = CLDATAN.10",
     "REGISTER.R.MODAL = 'N'", "REGISTER.F.VALUE = CLDATAN.11", "REGISTER.F.MODAL = 'N'",
     "OUTPUT ('M98', REGISTER.Q, REGISTER.I, REGISTER.J, REGISTER.K, REGISTER.R, REGISTER.F, NEWLIN)",
     "REGISTER.X.MODAL = 'N'", "REGISTER.Y.MODAL = 'N'", "REGISTER.Z.MODAL = 'N'", "RETURN"},
    {"SUBDEFINE/*", "IF (CLDATAM.START)", "REGISTER.Q.VALUE = CLDATAN.1", "REGISTER.Q.MODAL = 'N'",
     "OUTPUT ('O', REGISTER.Q, NEWLIN)", "REGISTER.X.MODAL = 'N'", "REGISTER.Y.MODAL = 'N'",
     "REGISTER.Z.MODAL = 'N'", "ELSE", "OUTPUT ('M99', NEWLIN)", "ENDIF", "RETURN"},
};

// A pocket at places (x, y), turned by the angle about Z, as CL text; the points it passes.
std::string Pockets(const std::vector<std::array<double, 3>>& places,
                    std::vector<std::array<double, 3>>& expect) {
    std::string cl;
    char buf[128];
    const double shape[8][3] = {{0, 0, -2}, {10, 0, -2}, {10, 8, -2}, {0, 8, -2},
                                {0, 0, -2}, {5, 4, -2},  {0, 0, -2},  {0, 0, 5}};
    for (const auto& [x, y, turn] : places) {
        std::snprintf(buf, sizeof buf, "RAPID\nGOTO/%g,%g,5\n", x, y);
        cl += buf;
        expect.push_back({x, y, 5});
        double c = std::cos(turn * M_PI / 180), s = std::sin(turn * M_PI / 180);
        for (const auto& p : shape) {
            double px = x + c * p[0] - s * p[1], py = y + s * p[0] + c * p[1];
            std::snprintf(buf, sizeof buf, "GOTO/%.6f,%.6f,%g\n", px, py, p[2]);
            cl += buf;
            expect.push_back({px, py, p[2]});
        }
    }
    return cl;
}

// A pocket repeated at four places: one subprogram, four calls; the NC, expanded (each call's
// moves shifted by its offset), moves through the same points as the CL. Switched off, or with
// the same location only, nothing is called.
TEST_F(ContourRun, RepeatedPocketBecomesOneSubprogram) {
    std::vector<std::array<double, 3>> expect;
    std::string cl = Pockets({{0, 0, 0}, {30, 0, 0}, {0, 20, 0}, {30, 20, 0}}, expect);
    Run({"SYSTEM.BUFFER_APT = 1", "GET_REPEAT (POINTS, 7, TOLER, 0.001, 0.001, SAME, TRANS)"}, cl,
        kSubprogramMacros);
    std::string nc = Read(dir + "/out.nc");
    int calls = 0;
    size_t subs = 0;
    std::vector<std::array<double, 3>> got = ExpandCalls(nc, calls, subs);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(subs, 1u);
    ASSERT_EQ(got.size(), expect.size()) << nc;
    for (size_t k = 0; k < expect.size(); ++k)
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(got[k][a], expect[k][a], 1e-9) << k << " " << a;
    // Checking from the first PPRINT/CHECK on and to the second: the pockets between them.
    std::vector<std::array<double, 3>> places = {{0, 0, 0}, {30, 0, 0}, {0, 20, 0}, {30, 20, 0}, {60, 0, 0}};
    std::string marked;
    for (size_t k = 0; k < places.size(); ++k) {
        std::vector<std::array<double, 3>> one;
        marked += Pockets({places[k]}, one);
        if (k == 0 || k == 3) marked += "PPRINT/CHECK\n";
    }
    TearDown();
    SetUp();
    Run({"SYSTEM.BUFFER_APT = 1", "GET_REPEAT (POINTS, 7, TOLER, 0.001, 0.001, FROM, 'PPRINT/CHECK', 1, TO, "
                                  "'PPRINT/CHECK', 2, SAME, TRANS)"},
        marked, kSubprogramMacros);
    ExpandCalls(Read(dir + "/out.nc"), calls, subs);
    EXPECT_EQ(calls, 3);
    for (const char* off : {"SYSTEM.BUFFER_APT = 0", "GET_REPEAT (POINTS, 7, TOLER, 0.001, 0.001, SAME)"}) {
        TearDown();
        SetUp();
        Run({"SYSTEM.BUFFER_APT = 1", "GET_REPEAT (POINTS, 7, TOLER, 0.001, 0.001, SAME, TRANS)", off}, cl,
            kSubprogramMacros);
        EXPECT_EQ(Read(dir + "/out.nc").find("M98"), std::string::npos) << off;
    }
}

// Turned pockets match with ROTZ only, a pocket twice the size with SCALE only: the call carries
// the turn about Z (R) and the scale (S).
TEST_F(ContourRun, TurnedPocketsMatchWithRotation) {
    std::vector<std::array<double, 3>> expect;
    std::string cl = Pockets({{0, 0, 0}, {40, 0, 90}, {0, 40, -30}}, expect);
    std::vector<std::array<double, 3>> big;
    for (const auto& p : expect) // the first pocket again, twice the size, about (100, 0, 5)
        if (&p - expect.data() < 9) big.push_back({100 + 2 * p[0], 2 * p[1], 5 + 2 * (p[2] - 5)});
    for (const auto& p : big) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "GOTO/%.6f,%.6f,%.6f\n", p[0], p[1], p[2]);
        cl += (&p == big.data() ? "RAPID\n" : "") + std::string(buf);
        expect.push_back(p);
    }
    for (const char* rot : {"", ", ROTZ", ", SCALE"}) {
        std::string repeat =
            std::string("GET_REPEAT (POINTS, 7, TOLER, 0.001, 0.001, SAME, TRANS") + rot + ")";
        Run({"SYSTEM.BUFFER_APT = 1", repeat.c_str()}, cl, kSubprogramMacros);
        std::string nc = Read(dir + "/out.nc");
        int calls = 0;
        size_t subs = 0;
        std::vector<std::array<double, 3>> got = ExpandCalls(nc, calls, subs);
        EXPECT_EQ(calls, std::string(rot) == ", ROTZ" ? 3 : std::string(rot) == ", SCALE" ? 2 : 0) << nc;
        ASSERT_EQ(got.size(), expect.size()) << nc;
        for (size_t k = 0; k < expect.size(); ++k)
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(got[k][a], expect[k][a], 2e-3) << k << " " << a;
        TearDown();
        SetUp();
    }
}

// One occurrence of a 3D pocket (a ramp and a plunge) from start, turned by a, b, c degrees about
// X, then Y, then Z and scaled by s about the start; `cmd` (when given) stands after its third
// move; `bend` turns the third point by that much more about Z. Its CL points go into expect.
struct Occurrence {
    std::array<double, 3> start;
    double a = 0, b = 0, c = 0, s = 1;
    const char* cmd = nullptr;
    double bend = 0;
};

std::string Pocket3d(const Occurrence& o, std::vector<std::array<double, 3>>& expect) {
    const double shape[8][3] = {{0, 0, -7}, {10, 0, -7}, {10, 8, -8}, {0, 8, -7},
                                {0, 0, -7}, {5, 4, -9},  {0, 0, -7},  {0, 0, 0}};
    auto rot = [](int axis, double deg, std::array<double, 3> p) {
        double c = std::cos(deg * M_PI / 180), s = std::sin(deg * M_PI / 180);
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        double pu = p[u], pv = p[v];
        p[u] = c * pu - s * pv;
        p[v] = s * pu + c * pv;
        return p;
    };
    char buf[128];
    std::snprintf(buf, sizeof buf, "RAPID\nGOTO/%.6f,%.6f,%.6f\n", o.start[0], o.start[1], o.start[2]);
    std::string cl = buf;
    expect.push_back(o.start);
    for (int k = 0; k < 8; ++k) {
        std::array<double, 3> p{shape[k][0], shape[k][1], shape[k][2]};
        if (k == 2) p = rot(2, o.bend, p);
        p = rot(2, o.c, rot(1, o.b, rot(0, o.a, p)));
        for (int i = 0; i < 3; ++i)
            p[i] = o.start[i] + o.s * p[i];
        std::snprintf(buf, sizeof buf, "GOTO/%.6f,%.6f,%.6f\n", p[0], p[1], p[2]);
        cl += buf;
        if (k == 2 && o.cmd) cl += std::string(o.cmd) + "\n";
        expect.push_back(p);
    }
    return cl;
}

// The calls a run journals (SUBCALL's eleven numbers) expanded over the subprograms of the NC:
// each call's moves turned (X, then Y, then Z), scaled and shifted to its start.
std::vector<std::vector<std::array<double, 3>>> ExpandJournalCalls(const std::string& nc,
                                                                   const std::vector<std::string>& events) {
    std::map<int, std::vector<std::array<double, 3>>> subs;
    std::istringstream in(nc);
    bool after = false;
    int open = 0;
    std::array<double, 3> cur{0, 0, 0};
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::vector<std::string> words;
        for (std::string t; w >> t;)
            if (t[0] != 'N') words.push_back(t);
        if (!words.empty() && words[0] == "M30") after = true;
        if (!after || words.empty()) continue;
        if (words[0] == "O" && words.size() > 1) {
            open = std::stoi(words[1].substr(1));
            continue;
        }
        if (words[0] == "M99") open = 0;
        bool move = false;
        for (const std::string& t : words)
            if (size_t a = std::string("XYZ").find(t[0]); a != std::string::npos) {
                cur[a] = std::stod(t.substr(1));
                move = true;
            }
        if (open && move) subs[open].push_back(cur);
    }
    std::vector<std::vector<std::array<double, 3>>> out;
    for (const std::string& e : events) {
        if (e.rfind("@", 0) != 0) continue;
        std::vector<double> n;
        std::istringstream v(e.substr(1));
        for (std::string x; std::getline(v, x, ',');) n.push_back(std::stod(x));
        if (n.size() != 11) continue;
        out.emplace_back();
        for (auto p : subs[static_cast<int>(n[0])]) {
            for (int axis = 0; axis < 3; ++axis) {
                double c = std::cos(n[7 + axis] * M_PI / 180), s = std::sin(n[7 + axis] * M_PI / 180);
                int u = (axis + 1) % 3, w = (axis + 2) % 3;
                double pu = p[u], pw = p[w];
                p[u] = c * pu - s * pw;
                p[w] = s * pu + c * pw;
            }
            for (int i = 0; i < 3; ++i)
                p[i] = n[1 + i] + n[10] * p[i];
            out.back().push_back(p);
        }
    }
    return out;
}

// The options of GET_REPEAT over pockets turned about several axes, scaled, slightly bent and
// with post commands inside: the calls each gives, and every call, expanded, passes through the
// CL points of its occurrence in order.
TEST_F(ContourRun, RepeatOptionsCombinationsCommandsAndAngleTolerance) {
    const std::vector<std::vector<const char*>> macros = {
        {"SUBCALL/*",
         "DISPLAY ('@', CLDATAN.1, ',', CLDATAN.2, ',', CLDATAN.3, ',', CLDATAN.4, ',', CLDATAN.5, ',', CLDATAN.6, "
         "',', CLDATAN.7, ',', CLDATAN.8, ',', CLDATAN.9, ',', CLDATAN.10, ',', CLDATAN.11)",
         "REGISTER.Q.VALUE = CLDATAN.1", "REGISTER.Q.MODAL = 'N'", "OUTPUT ('M98', REGISTER.Q, NEWLIN)",
         "REGISTER.X.MODAL = 'N'", "REGISTER.Y.MODAL = 'N'", "REGISTER.Z.MODAL = 'N'", "RETURN"},
        kSubprogramMacros[1],
        {"COOLNT/*", "OUTPUT ('M08', NEWLIN)", "RETURN"},
    };
    const Occurrence first{{0, 0, 10}};
    struct Case {
        const char* options;
        std::vector<Occurrence> others;
        const char* firstCmd;
        size_t calls;
    } cases[] = {
        // Turned about X and Z: only a combination of turns finds it.
        {"ROTZ", {{{40, 0, 10}, 90, 0, 30}}, nullptr, 0},
        {"ROTCOMB", {{{40, 0, 10}, 90, 0, 30}, {{0, 40, 10}, 0, -45, 120}}, nullptr, 3},
        // Turned and scaled: only with both allowed together.
        {"ROTCOMB, SCALE", {{{60, 0, 10}, 0, 20, 90, 2}}, nullptr, 0},
        {"ROTCOMB, SCALE, COMB", {{{60, 0, 10}, 0, 20, 90, 2}}, nullptr, 2},
        {"ROTZ, SCALE, COMB", {{{60, 0, 10}, 0, 0, 90, 0.5}}, nullptr, 2},
        // A point turned 0.01 degrees more: within an angle tolerance of 0.02, not of 0.001.
        {"ROTZ", {{{40, 0, 10}, 0, 0, 90, 1, nullptr, 0.01}}, nullptr, 0},
        {"ROTZ", {{{40, 0, 10}, 0, 0, 90, 1, nullptr, 0.01}}, nullptr, 2},
        // Post commands inside the pockets: they end a shape unless let in.
        {"", {{{40, 0, 10}, 0, 0, 0, 1, "COOLNT/ON"}}, "COOLNT/ON", 0},
        {"STRING", {{{40, 0, 10}, 0, 0, 0, 1, "COOLNT/FLOOD"}}, "COOLNT/ON", 2},
        {"IGNORE, INCLUDE, 'COOLNT|SPINDL'", {{{40, 0, 10}, 0, 0, 0, 1, "COOLNT/ON"}}, "COOLNT/ON", 2},
        {"IGNORE, INCLUDE, 'COOLNT'", {{{40, 0, 10}, 0, 0, 0, 1, "COOLNT/FLOOD"}}, "COOLNT/ON", 0},
        {"ALL", {{{40, 0, 10}, 0, 0, 0, 1, "COOLNT/ON"}}, "COOLNT/ON", 2},
        {"ALL, EXCLUDE, 'COOLNT/ON'", {{{40, 0, 10}, 0, 0, 0, 1, "COOLNT/ON"}}, "COOLNT/ON", 0},
    };
    for (size_t ci = 0; ci < std::size(cases); ++ci) {
        const Case& c = cases[ci];
        SCOPED_TRACE(c.options);
        std::vector<std::vector<std::array<double, 3>>> expect(1);
        Occurrence f = first;
        f.cmd = c.firstCmd;
        std::string cl = Pocket3d(f, expect[0]);
        for (const Occurrence& o : c.others) {
            expect.emplace_back();
            cl += Pocket3d(o, expect.back());
        }
        std::string angle = ci == 6 ? "0.02" : "0.001";
        std::string repeat = "GET_REPEAT (POINTS, 7, TOLER, 0.001, " + angle + ", SAME, TRANS" +
                             (*c.options ? ", " : "") + c.options + ")";
        rec.events.clear();
        Run({"SYSTEM.BUFFER_APT = 1", repeat.c_str()}, cl, macros);
        for (const std::string& e : rec.events)
            EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
        std::string nc = Read(dir + "/out.nc");
        auto calls = ExpandJournalCalls(nc, rec.events);
        ASSERT_EQ(calls.size(), c.calls) << nc;
        for (size_t k = 0; k < calls.size(); ++k) {
            const auto& want = expect[k];
            ASSERT_EQ(calls[k].size(), want.size() - 1) << nc;
            for (size_t j = 0; j < calls[k].size(); ++j)
                for (int a = 0; a < 3; ++a)
                    EXPECT_NEAR(calls[k][j][a], want[j + 1][a], 2e-3) << k << " " << j << "\n" << nc;
        }
        if (c.calls && c.firstCmd) {
            EXPECT_NE(nc.find("M08"), std::string::npos) << "the command stays in the subprogram";
        }
        TearDown();
        SetUp();
    }
}

// Output sequences: SEQUENCE(NAME=...) writes the named sequence's lines: values, forced words,
// conditions, unnumbered lines, ONCE.
TEST_F(ContourRun, SequencesWriteTheirLines) {
    std::vector<std::vector<const char*>> macros = {
        {"SEQUENCE/*", "SEQUENCE(NAME=\"TC\", ACTIVE=\"ON\", FORCE_ALL=\"1\")",
         "SEQUENCE(NAME=\"TC\", LINE=1, SEQNO=\"OFF\", G00, Z, VALUE=\"GLOBAL.SAFE\")",
         "SEQUENCE(NAME=\"TC\", LINE=2, 'M05')",
         "SEQUENCE(NAME=\"TC\", LINE=3, CONDITION=\"GLOBAL.COOL = 1\", 'M09')",
         "SEQUENCE(NAME=\"START\", ACTIVE=\"ON\")", "SEQUENCE(NAME=\"START\", LINE=1, 'G54', 'G90')",
         "RETURN"},
        {"TOOLSEQ/*", "SEQUENCE (NAME = \"TC\")", "SEQUENCE (NAME = \"START\", ACTIVE = ONCE)", "RETURN"},
        {"COOLON/*", "GLOBAL.COOL = 1", "RETURN"},
    };
    Run({"GLOBAL.SAFE = 100", "GLOBAL.COOL = 0"}, "GOTO/0,0,100\nTOOLSEQ\nCOOLON\nTOOLSEQ\n", macros);
    std::string nc = Read(dir + "/out.nc");
    std::string tail = nc.substr(nc.find("G01 X0. Y0. Z100."));
    EXPECT_EQ(std::regex_replace(tail, std::regex("\nN[0-9]+ "), "\n"),
              "G01 X0. Y0. Z100.\nG00 Z100.\nM05\nG54 G90\nG00 Z100.\nM05\nM09\nM30\n%\n");
    EXPECT_NE(nc.find("\nG00 Z100.\n"), std::string::npos) << "the first line is not numbered";
}

// NURBS fitting of a run of moves for a post with a NURBS macro: fewer blocks, and the curve of
// the written order, poles, weights and knots passes within tolerance of every CL point.
TEST_F(ContourRun, NurbsFitWrittenAndReadBack) {
    std::string cl;
    std::vector<std::array<double, 3>> pts;
    char buf[128];
    for (int k = 0; k <= 120; ++k) {
        std::snprintf(buf, sizeof buf, "GOTO/%.4f,%.4f,%.4f\n", k * 0.5, 8 * std::sin(k * 0.04),
                      -1 - 0.01 * k);
        cl += buf;
        pts.emplace_back();
        std::sscanf(buf, "GOTO/%lf,%lf,%lf", &pts.back()[0], &pts.back()[1], &pts.back()[2]);
    }
    std::vector<std::vector<const char*>> macros = {
        {"NURBS/*",
         "IF (CLDATAM.START)",
         "REGISTER.Q.VALUE = CLDATAN.RIGHT.ORDER",
         "REGISTER.Q.MODAL = 'N'",
         "OUTPUT ('G06.2', REGISTER.Q, NEWLIN)",
         "ENDIF",
         "IF (CLDATAM.POINT)",
         "REGISTER.X.VALUE = CLDATAN.RIGHT.POINT.1",
         "REGISTER.Y.VALUE = CLDATAN.RIGHT.POINT.2",
         "REGISTER.Z.VALUE = CLDATAN.RIGHT.POINT.3",
         "REGISTER.R.VALUE = CLDATAN.RIGHT.WEIGHT",
         "REGISTER.K.VALUE = CLDATAN.RIGHT.KNOT",
         "REGISTER.X.MODAL = 'N'",
         "REGISTER.Y.MODAL = 'N'",
         "REGISTER.Z.MODAL = 'N'",
         "REGISTER.R.MODAL = 'N'",
         "REGISTER.K.MODAL = 'N'",
         "OUTPUT (REGISTER.X, REGISTER.Y, REGISTER.Z, REGISTER.R, REGISTER.K, NEWLIN)",
         "ELSE",
         "IF (CLDATAM.KNOT)",
         "REGISTER.K.VALUE = CLDATAN.RIGHT.KNOT",
         "REGISTER.K.MODAL = 'N'",
         "OUTPUT (REGISTER.K, NEWLIN)",
         "ENDIF",
         "ENDIF",
         "IF (CLDATAM.END)",
         "OUTPUT ('(END)', NEWLIN)",
         "ENDIF",
         "RETURN"},
    };
    Run({"OPTIMIZE (NURBS, 1, ACTIVE, 1)", "SYSTEM.NURBS_TOLER = 0.005"}, cl, macros);
    std::string nc = Read(dir + "/out.nc");
    // The curves: order from G06.2, then pole and knot blocks up to (END).
    std::istringstream in(nc);
    std::vector<geom_t::Nurbs> curves;
    size_t blocks = 0;
    for (std::string line; std::getline(in, line);) {
        ++blocks;
        std::istringstream w(line);
        std::map<char, double> v;
        bool start = false, end = false;
        for (std::string t; w >> t;) {
            if (t == "G06.2") start = true;
            if (t == "(END)") end = true;
            if (t.size() > 1 && std::string("XYZRKQ").find(t[0]) != std::string::npos)
                v[t[0]] = std::stod(t.substr(1));
        }
        if (start) {
            curves.emplace_back();
            curves.back().order = static_cast<int>(v['Q']);
        } else if (!curves.empty() && !end && v.count('K')) {
            if (v.count('X')) {
                curves.back().poles.push_back({v['X'], v['Y'], v['Z']});
                curves.back().weights.push_back(v['R']);
            }
            curves.back().knots.push_back(v['K']);
        }
    }
    ASSERT_FALSE(curves.empty()) << nc;
    EXPECT_LT(blocks, pts.size() / 2);
    for (const auto& c : curves)
        ASSERT_TRUE(geom_t::nurbsValid(c)) << nc;
    // Every CL point near one of the curves (the written values are rounded to 1e-3).
    for (size_t j = 1; j < pts.size(); ++j) {
        double best = 1e300;
        for (const auto& c : curves)
            for (int s = 0; s <= 4000; ++s) {
                double u =
                    c.knots[c.order - 1] + (c.knots[c.poles.size()] - c.knots[c.order - 1]) * s / 4000.0;
                auto q = geom_t::nurbsPoint(c, u);
                best = std::min(best, std::hypot(q[0] - pts[j][0], q[1] - pts[j][1], q[2] - pts[j][2]));
            }
        EXPECT_LE(best, 0.005 + 0.004) << j;
    }
}

// The NURBS format styles of fitted curves: polynomial spans (coefficients lowest power first, or
// highest first) and Bezier poles; each written curve, read back, passes within tolerance of every
// CL point, and the polynomial spans end where they say.
TEST_F(ContourRun, NurbsStylesPolynomialAndBezier) {
    std::string cl;
    std::vector<std::array<double, 3>> pts;
    char buf[128];
    for (int k = 0; k <= 120; ++k) {
        std::snprintf(buf, sizeof buf, "GOTO/%.4f,%.4f,%.4f\n", k * 0.5, 8 * std::sin(k * 0.04), -1 - 0.01 * k);
        cl += buf;
        pts.emplace_back();
        std::sscanf(buf, "GOTO/%lf,%lf,%lf", &pts.back()[0], &pts.back()[1], &pts.back()[2]);
    }
    const std::vector<std::vector<const char*>> macros = {
        {"NURBS/*", "S = '@' + CLDATAM.1", "I = 1", "WHILE (I <= CLDATAN.0)", "S = S + ',' + CLDATAN.[I]",
         "I = I + 1", "ENDWHILE", "DISPLAY (S)", "RETURN"}};
    using P = std::array<double, 3>;
    for (int style : {2, 3, 4}) {
        SCOPED_TRACE(style);
        rec.events.clear();
        std::string type = "SYSTEM.NURBS_TYPE = " + std::to_string(style);
        Run({"OPTIMIZE (NURBS, 1, ACTIVE, 1)", "SYSTEM.NURBS_TOLER = 0.005", type.c_str()}, cl, macros);
        // The curves as sample points, read from the statements.
        std::vector<P> curve;
        int order = 0;
        P at = pts[0];
        std::vector<P> poles;
        auto bezier = [&](std::vector<P> b) {
            for (int s = 0; s <= 200; ++s) {
                std::vector<P> d = b;
                double t = s / 200.0;
                for (size_t r = 1; r < d.size(); ++r)
                    for (size_t j = 0; j + r < d.size(); ++j)
                        for (int q = 0; q < 3; ++q)
                            d[j][q] = (1 - t) * d[j][q] + t * d[j + 1][q];
                curve.push_back(d[0]);
            }
        };
        for (const std::string& e : rec.events) {
            if (e.rfind("@", 0) != 0) continue;
            std::vector<std::string> f;
            std::istringstream in(e.substr(1));
            for (std::string x; std::getline(in, x, ',');) f.push_back(x);
            if (f[0] == "START") {
                order = std::stoi(f[1]);
                poles.clear();
            } else if (f[0] == "POINT" && style == 4) {
                poles.push_back({std::stod(f[1]), std::stod(f[2]), std::stod(f[3])});
                if (poles.size() == static_cast<size_t>(order)) {
                    bezier(poles);
                    poles.erase(poles.begin(), poles.end() - 1); // the last is the next span's first
                }
            } else if (f[0] == "POINT") {
                ASSERT_EQ(f.size(), 4 + 3 * static_cast<size_t>(order - 1)) << e;
                std::vector<P> c(static_cast<size_t>(order));
                c[0] = at;
                for (int m = 1; m < order; ++m) {
                    size_t slot = static_cast<size_t>(style == 2 ? m : order - m);
                    for (int q = 0; q < 3; ++q)
                        c[slot][q] = std::stod(f[4 + 3 * static_cast<size_t>(m - 1) + q]);
                }
                P end{0, 0, 0};
                for (int s = 0; s <= 200; ++s) {
                    double t = s / 200.0, pw = 1;
                    P q{0, 0, 0};
                    for (const P& a : c) {
                        for (int d = 0; d < 3; ++d)
                            q[d] += a[d] * pw;
                        pw *= t;
                    }
                    curve.push_back(q);
                    end = q;
                }
                for (int q = 0; q < 3; ++q)
                    EXPECT_NEAR(end[q], std::stod(f[1 + q]), 1e-4) << e;
                at = {std::stod(f[1]), std::stod(f[2]), std::stod(f[3])};
            }
        }
        ASSERT_GT(order, 0);
        ASSERT_FALSE(curve.empty());
        for (size_t j = 0; j < pts.size(); ++j) { // the distance to the polyline of the samples
            double best = 1e300;
            for (size_t q = 1; q < curve.size(); ++q) {
                double d[3], w[3], dd = 0, dw = 0;
                for (int a = 0; a < 3; ++a) {
                    d[a] = curve[q][a] - curve[q - 1][a];
                    w[a] = pts[j][a] - curve[q - 1][a];
                    dd += d[a] * d[a];
                    dw += d[a] * w[a];
                }
                double t = dd > 0 ? std::clamp(dw / dd, 0.0, 1.0) : 0;
                best = std::min(best, std::hypot(w[0] - t * d[0], w[1] - t * d[1], w[2] - t * d[2]));
            }
            EXPECT_LE(best, 0.005 + 0.001) << j;
        }
        TearDown();
        SetUp();
    }
}

// PRIORITY on a machine without rotaries: each named axis but the last positions on its own, in
// order, before the rapid move; feed moves and an empty PRIORITY move all axes together.
TEST_F(ContourRun, PriorityOrdersThreeAxisRapids) {
    struct Case {
        const char* priority;
        const char* cl;
        const char* nc;
    } cases[] = {
        {"PRIORITY (Z, X, Y)", "RAPID\nGOTO/10,20,5\n", "Z5.\nX10.\nY20.\n"},
        {"PRIORITY (X, Y, Z)", "RAPID\nGOTO/10,0,5\n", "X10.\nZ5.\n"},
        {"PRIORITY (Z, X, Y)", "GOTO/10,20,5\n", "X10. Y20. Z5.\n"},
        {"PRIORITY ()", "RAPID\nGOTO/10,20,5\n", "X10. Y20. Z5.\n"},
        // Broken up rapid moves: down with Z last, up with Z first.
        {"GLOBAL.RAPID_TYPE = 'RAPID_BREAK'", "RAPID\nGOTO/10,20,5\nRAPID\nGOTO/0,0,60\n",
         "X10. Y20.\nZ5.\nZ60.\nX0. Y0.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priority + std::string(" ") + c.cl);
        std::string nc = Run({c.priority}, std::string("GOTO/0,0,50\n") + c.cl);
        EXPECT_EQ(nc.substr(nc.find('\n') + 1), std::string(c.nc) + "%\n");
        TearDown();
        SetUp();
    }
}

// A three-number GOTO is taken plain while SYSTEM.MULTAX is not on ("ON" in any case only) and no
// fit or line type asks for it; asked again with the settings' variables kept, and after they change.
TEST_F(ContourRun, PlainMovesByTheSettingsKept) {
    using zel::lang::Value;
    struct Case {
        Value multax;
        const char* more;  // a second setting, or null
        bool plain;
    } cases[] = {
        {Value::text("ON"), nullptr, false},   {Value::text("on"), nullptr, false},
        {Value::text("oN"), nullptr, false},   {Value::text("OFF"), nullptr, true},
        {Value::text("ONE"), nullptr, true},   {Value::text("O"), nullptr, true},
        {Value::text(""), nullptr, true},      {Value::text("N"), nullptr, true},
        {Value::integer(1), nullptr, true},    {Value::real(1), nullptr, true},
        {Value::text("OFF"), "GLOBAL.LINEAR_TYPE", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zel::lang::textForm(c.multax) + (c.more ? " + line type" : ""));
        ZelEnv* global = zel::lang::GlobalEnv(ctx);
        zel::lang::SetVar(global, "SYSTEM.MULTAX", Value::text("OFF"));
        zel::motion::ContourRun run(ctx);
        std::unique_ptr<ZelStatement, void (*)(ZelStatement*)> move(zel::lang::ParseStatement("GOTO/1,2,3"),
                                                                    zel::lang::FreeStatement);
        ASSERT_TRUE(move);
        EXPECT_TRUE(run.TakePlain(move.get(), true));  // the first: nothing held, nothing kept yet
        EXPECT_TRUE(run.TakePlain(move.get(), true));
        // A value written keeps the set of variables: the kept look-ups still read it.
        zel::lang::SetVar(global, "SYSTEM.MULTAX", c.multax);
        EXPECT_EQ(run.TakePlain(move.get(), true), c.plain);
        EXPECT_EQ(run.TakePlain(move.get(), true), c.plain);
        if (c.more) {
            // A line type without break rows holds nothing.
            zel::lang::SetVar(global, c.more, Value::text("LINEAR_BREAK"));
            EXPECT_EQ(run.TakePlain(move.get(), true), c.plain);
            EXPECT_EQ(run.TakePlain(move.get(), true), c.plain);
            EXPECT_TRUE(zel::lang::RemoveVar(global, c.more));
        }
        EXPECT_TRUE(zel::lang::RemoveVar(global, "SYSTEM.MULTAX"));
        EXPECT_TRUE(run.TakePlain(move.get(), true));
    }
}

// The tool change settings' generated code runs at run time: tools numbered in sequence from
// GLOBAL.TOOLCHG_SEQUENCE_START into the registers the settings name.
TEST_F(ContourRun, ToolChangeSequenceNumbersTheTools) {
    std::vector<std::vector<const char*>> macros = {
        {"LOADTL/*", "   IF (GLOBAL.TOOLCHG_SEQUENCE)", "      IF (GLOBAL.FTOOL = -1)",
         "         GLOBAL.TOOL = GLOBAL.TOOLCHG_SEQUENCE_START", "      ELSE",
         "         GLOBAL.TOOL = GLOBAL.TOOL+1", "      ENDIF", "   ELSE", "      GLOBAL.TOOL = CLDATAN.1",
         "   ENDIF", "   REGISTER.[GLOBAL.TOOLCHG_TREG].VALUE = GLOBAL.TOOL",
         "   REGISTER.[GLOBAL.TOOLCHG_LREG].VALUE = GLOBAL.TOOL", "   GLOBAL.FTOOL = 0",
         "   OUTPUT (REGISTER.T, REGISTER.H, 'M06', NEWLIN)", "RETURN"},
    };
    std::vector<const char*> settings = {"GLOBAL.TOOLCHG_SEQUENCE_START = 5", "GLOBAL.FTOOL = -1",
                                         "GLOBAL.TOOL = 0", "GLOBAL.TOOLCHG_TREG = 'T'",
                                         "GLOBAL.TOOLCHG_LREG = 'H'"};
    for (const char* on : {"GLOBAL.TOOLCHG_SEQUENCE = 1", "GLOBAL.TOOLCHG_SEQUENCE = 0"}) {
        std::vector<const char*> all = settings;
        all.push_back(on);
        Run(all, "LOADTL/1\nLOADTL/7\n", macros);
        std::string nc = Read(dir + "/out.nc");
        bool seq = std::string(on).back() == '1';
        EXPECT_NE(nc.find(seq ? "T05 H05 M06\nN30 T06 H06 M06" : "T01 H01 M06\nN30 T07 H07 M06"),
                  std::string::npos)
            << nc;
        TearDown();
        SetUp();
    }
}

// Every contour setting at once over the ISO mill sample's CL (cycles, cutter compensation,
// helices, arcs in three planes): the run completes without a message, and with none of them set
// the NC is the sample's own.
TEST_F(ContourRun, AllSettingsOverTheSampleRunClean) {
    auto post = [&](const std::vector<const char*>& settings) {
        EXPECT_EQ(ZelAPI_LoadProject((kSamples + "iso_mill.prj").c_str(), ctx), 1);
        std::vector<const char*> setup = {"SETUP/*"};
        setup.insert(setup.end(), settings.begin(), settings.end());
        setup.push_back("RETURN");
        Macro(setup);
        Input("SETUP\n" + Read(kSamples + "iso_mill.apt"));
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
        for (const std::string& e : rec.events)
            EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
        std::string nc = Read(dir + "/out.nc");
        TearDown();
        SetUp();
        return nc;
    };
    std::string plain = post({"GLOBAL.NOTHING = 0"});
    EXPECT_EQ(plain, Read(ZEL_TESTDATA_DIR "/emulator/iso_mill.nc"));
    std::string all =
        post({"GLOBAL.CIRCLE_TYPE = 1", "GLOBAL.CIRCLE_90 = 1", "SYSTEM.HELICAL = 1",
              "OPTIMIZE (CIRCLE, 1, ACTIVE, 1)", "OPTIMIZE (LINE, 1, ACTIVE, 1)",
              "GLOBAL.LINEAR_TYPE = 'LINEAR_BREAK'", "SYSTEM.BREAK_LINE_EXP[1] = '20'",
              "SYSTEM.BUFFER_APT = 1", "GET_REPEAT (POINTS, 5, TOLER, 0.001, 0.001, SAME, TRANS, ROTZ)",
              "GLOBAL.RAPID_TYPE = 'RAPID_BREAK'", "PRIORITY (Z, X, Y)"});
    EXPECT_NE(all, plain);
    EXPECT_NE(all.find("M30"), std::string::npos);
}

// GLOBAL.FROM: the FROM statement as a rapid move, a feed move, kept without output or ignored;
// FROM_FIRST_ONLY applies it to the first FROM only.
TEST_F(ContourRun, FromStatementAsTheRapidPageSays) {
    struct Case {
        std::vector<const char*> settings;
        const char* nc;
    } cases[] = {
        {{"GLOBAL.FROM = 0"}, "(RAPID)\nG01 X1. Y2. Z50.\n(RAPID)\nX3. Y4. Z60.\nX5. Y5. Z5.\n"},
        {{"GLOBAL.FROM = 1"}, "G01 X1. Y2. Z50.\nX3. Y4. Z60.\nX5. Y5. Z5.\n"},
        {{"GLOBAL.FROM = 2"}, "G01 X5. Y5. Z5.\n"},
        {{"GLOBAL.FROM = 3"}, "G01 X5. Y5. Z5.\n"},
        {{"GLOBAL.FROM = 1", "GLOBAL.FROM_FIRST_ONLY = 1"}, "G01 X1. Y2. Z50.\n(FROM)\nX5. Y5. Z5.\n"},
    };
    std::vector<std::vector<const char*>> macros = {{"RAPID/*", "OUTPUT ('(RAPID)', NEWLIN)", "RETURN"},
                                                    {"FROM/*", "OUTPUT ('(FROM)', NEWLIN)", "RETURN"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.back());
        Run(c.settings, "FROM/1,2,50\nFROM/3,4,60\nGOTO/5,5,5\n", macros);
        std::string nc = Read(dir + "/out.nc");
        std::string body = nc.substr(nc.find("G80\n") + 4);
        body = std::regex_replace(body, std::regex("(^|\n)N[0-9]+ "), "$1");
        EXPECT_EQ(body, std::string(c.nc) + "M30\n%\n");
        TearDown();
        SetUp();
    }
}

// Mixed input with every contour setting on (fixed seeds): arcs of all kinds, fitted runs, rapids,
// feeds, curves; every run completes without a message and ends where the CL ends.
TEST_F(ContourRun, MixedInputWithEverySettingRunsClean) {
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> u(-50, 50);
        std::string cl = "GOTO/0,0,10\n";
        char buf[160];
        double x = 0, y = 0, z = 10;
        for (int k = 0; k < 120; ++k) {
            int what = static_cast<int>(rng() % 6);
            if (what == 0) {
                cl += "RAPID\n";
            } else if (what == 1) {
                std::snprintf(buf, sizeof buf, "FEDRAT/%d\n", 100 + static_cast<int>(rng() % 400));
                cl += buf;
            } else if (what == 2) { // an arc from here, in a random principal plane and sense
                double r = 2 + (rng() % 20), a0 = u(rng), a1 = a0 + 30 + (rng() % 300);
                double cx = x - r * std::cos(a0 * M_PI / 180), cy = y - r * std::sin(a0 * M_PI / 180);
                x = cx + r * std::cos(a1 * M_PI / 180);
                y = cy + r * std::sin(a1 * M_PI / 180);
                std::snprintf(buf, sizeof buf, "CIRCLE/%.4f,%.4f,%.4f,0,0,1,%g\nGOTO/%.4f,%.4f,%.4f\n", cx,
                              cy, z, r, x, y, z);
                cl += buf;
            } else if (what == 3) { // a tessellated arc
                double r = 5 + (rng() % 10), a0 = u(rng);
                double cx = x - r * std::cos(a0 * M_PI / 180), cy = y - r * std::sin(a0 * M_PI / 180);
                for (int d = 1; d <= 40; ++d) {
                    x = cx + r * std::cos((a0 + 2 * d) * M_PI / 180);
                    y = cy + r * std::sin((a0 + 2 * d) * M_PI / 180);
                    std::snprintf(buf, sizeof buf, "GOTO/%.4f,%.4f,%.4f\n", x, y, z);
                    cl += buf;
                }
            } else {
                x = u(rng);
                y = u(rng);
                z = u(rng) / 5;
                std::snprintf(buf, sizeof buf, "GOTO/%.4f,%.4f,%.4f\n", x, y, z);
                cl += buf;
            }
        }
        std::vector<std::vector<const char*>> macros = {
            {"SUBCALL/*", "OUTPUT ('M98', NEWLIN)", "RETURN"},
            {"SUBDEFINE/*", "OUTPUT ('O', NEWLIN)", "RETURN"},
        };
        std::string nc = Run({"GLOBAL.CIRCLE_TYPE = 4", "GLOBAL.CIRCLE_90 = 1", "SYSTEM.HELICAL = 1",
                              "GLOBAL.CIRCLE_MINRAD = 3", "OPTIMIZE (CIRCLE, 1, ACTIVE, 1)",
                              "OPTIMIZE (LINE, 1, ACTIVE, 1)", "GLOBAL.LINEAR_TYPE = 'LINEAR_BREAK'",
                              "SYSTEM.BREAK_LINE_EXP[1] = '25'", "SYSTEM.BUFFER_APT = 1",
                              "GET_REPEAT (POINTS, 5, TOLER, 0.001, 0.001, SAME, TRANS, ROTZ)",
                              "GLOBAL.RAPID_TYPE = 'RAPID_BREAK'"},
                             cl, macros);
        size_t subs = nc.find("\nO\n"); // the subprograms after the main program
        std::vector<NcMove> m = Moves(subs == std::string::npos ? nc : nc.substr(0, subs + 1));
        ASSERT_FALSE(m.empty()) << seed;
        EXPECT_NEAR(m.back().p[0], x, 1e-3) << seed;
        EXPECT_NEAR(m.back().p[1], y, 1e-3) << seed;
        EXPECT_NEAR(m.back().p[2], z, 1e-3) << seed;
        TearDown();
        SetUp();
    }
}

// With CYCLE only the points of drill cycles are checked: a hole pattern drilled at two places
// becomes one subprogram called inside each cycle; the pockets around it are not checked.
TEST_F(ContourRun, DrillPatternsWithCycleOnly) {
    std::vector<std::array<double, 3>> expect;
    std::string cl = Pockets({{0, 0, 0}, {30, 0, 0}}, expect);
    for (double x : {100.0, 160.0}) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "RAPID\nGOTO/%g,0,5\nCYCLE/DRILL,5,RAPTO,2,MMPM,100\n", x);
        cl += buf;
        for (int k = 1; k <= 6; ++k) {
            std::snprintf(buf, sizeof buf, "GOTO/%g,%d,2\n", x + 10 * (k % 3), 10 * (k / 3));
            cl += buf;
        }
        cl += "CYCLE/OFF\n";
    }
    Run({"SYSTEM.BUFFER_APT = 1", "GET_REPEAT (POINTS, 5, TOLER, 0.001, 0.001, SAME, TRANS, CYCLE)"}, cl,
        kSubprogramMacros);
    std::string nc = Read(dir + "/out.nc");
    int calls = 0;
    size_t subs = 0;
    ExpandCalls(nc, calls, subs);
    EXPECT_EQ(calls, 2) << nc;
    EXPECT_EQ(subs, 1u);
}

} // namespace
