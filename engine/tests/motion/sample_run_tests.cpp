// The five-axis sample post over its swarf CL file, with and without RTCP output.
#include "../run/run_fixture.h"

#include "machine/machine.h"
#include "motion/kinematics.h"

#include <cmath>
#include <algorithm>
#include <array>
#include <regex>
#include <sstream>

namespace {

using runtest::RunFixture;

const std::string kSamples = ZEL_TESTDATA_DIR "/../../samples/post/";
const std::string kData = ZEL_TESTDATA_DIR "/run/";

class FiveAxisSample : public RunFixture {
protected:
    std::string Post(const std::string& apt, const std::string& nc);
    // The sample post loaded, with extra macros, over the CL text; the NC it writes.
    std::string Run(const std::string& cl, const std::vector<std::vector<const char*>>& macros = {}) {
        EXPECT_EQ(ZelAPI_LoadProject((kSamples + "mill5x_post.prj").c_str(), ctx), 1);
        for (const auto& m : macros) Macro(m);
        Input(cl);
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
        return Read(dir + "/out.nc");
    }
    // The value of address a in each NC block that has it.
    static std::vector<double> Words(const std::string& nc, char a) {
        std::vector<double> out;
        std::regex word(std::string("(^| )") + a + "(-?[0-9.]+)");
        for (auto it = std::sregex_iterator(nc.begin(), nc.end(), word); it != std::sregex_iterator(); ++it)
            out.push_back(std::stod((*it)[2]));
        return out;
    }
};

std::string FiveAxisSample::Post(const std::string& apt, const std::string& nc) {
    FiveAxisSample& f = *this;
    std::string out = f.dir + "/" + nc;
    EXPECT_EQ(ZelAPI_RunPost((kSamples + "mill5x_post.prj").c_str(), (kSamples + apt).c_str(), out.c_str(), "",
                             nullptr, 4, 0, 0, 0, f.ctx),
              1);
    for (const std::string& e : f.rec.events) EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
    std::string got = runtest::ReadFile(out);
    if (std::getenv("ZEL_UPDATE_RUNDATA")) std::ofstream(kData + nc, std::ios::binary) << got;
    EXPECT_EQ(got, runtest::ReadFile(kData + nc)) << nc;
    return got;
}

TEST_F(FiveAxisSample, PostsTheSwarfWall) {
    Post("swarf5x.apt", "sample_swarf5x.nc");
}

TEST_F(FiveAxisSample, PostsTheSwarfWallWithRtcp) {
    Post("swarf5x_rtcp.apt", "sample_swarf5x_rtcp.nc");
}

// Every motion block of the NC with the modal X Y Z B C filled in.
std::vector<std::array<double, 5>> Blocks(const std::string& nc) {
    std::vector<std::array<double, 5>> out;
    std::array<double, 5> cur{0, 0, 0, 0, 0};
    std::istringstream in(nc);
    const std::string letters = "XYZBC";
    for (std::string line; std::getline(in, line);) {
        bool motion = false;
        std::istringstream words(line);
        for (std::string w; words >> w;) {
            size_t k = letters.find(w[0]);
            if (k == std::string::npos || w.size() < 2) continue;
            cur[k] = std::stod(w.substr(1));
            motion = true;
        }
        if (motion) out.push_back(cur);
    }
    return out;
}

// RTCP on against off over the sample swarf without linearisation: the rotaries are the same in
// every block, and the linear words differ by the machine's offsets: the C table's turn of the
// tip, the B pivot 300 above the table and the 200 from the pivot to the tip.
TEST_F(FiveAxisSample, RtcpAgainstPivotOutputOfTheSample) {
    std::string cl = runtest::ReadFile(kSamples + "swarf5x.apt");
    std::vector<std::vector<const char*>> macros = {{"NOLINTOL/*", "SYSTEM.LINTOL = 0", "RETURN"}};
    std::string off = Run("NOLINTOL\n" + cl, macros);
    TearDown();
    SetUp();
    std::string on = Run("NOLINTOL\nRTCP/ON\n" + cl, macros);
    auto a = Blocks(off), b = Blocks(on);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 10u);
    size_t compared = 0;
    for (size_t n = 0; n < a.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_NEAR(a[n][3], b[n][3], 1e-9);
        EXPECT_NEAR(a[n][4], b[n][4], 1e-9);
        if (n + 2 >= a.size()) continue;  // the last moves are three-axis
        double bb = b[n][3] * M_PI / 180, cc = b[n][4] * M_PI / 180;
        double p[3] = {b[n][0], b[n][1], b[n][2]};
        double turned[3] = {std::cos(cc) * p[0] - std::sin(cc) * p[1], std::sin(cc) * p[0] + std::cos(cc) * p[1], p[2]};
        double toolDir[3] = {-std::sin(bb), 0, -std::cos(bb)};
        double pivot[3] = {0, 0, 300};
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[n][k], turned[k] - 200 * toolDir[k] - pivot[k], 2e-3) << k;
        ++compared;
    }
    EXPECT_GT(compared, 10u);
}

// The forms CAM systems write: blanks round the slash, continued lines, a bare MULTAX, TLAXIS;
// the macros see the tool axis and the MULTAX state.
TEST_F(FiveAxisSample, ToolAxisFormsReachTheMacros) {
    rec.events.clear();
    std::string nc = Run("MULTAX\n"
                         "SHOWAX\n"
                         "FROM/0,0,100,0.6,0,0.8\n"
                         "SHOWAX\n"
                         "GOTO / 10, 0, 5, 0.0, 0.0, 1.0\n"
                         "SHOWAX\n"
                         "GOTO/10,0,5,$\n"
                         "   0.5,0,0.8660254\n"
                         "SHOWAX\n"
                         "TLAXIS/ 0, 0.6, 0.8\n"
                         "SHOWAX\n"
                         "GOTO/10,0,5\n"
                         "MULTAX/ OFF\n"
                         "SHOWAX\n",
                         {{"SHOWAX/*", "DISPLAY (SYSTEM.MULTAX, ' ', SYSTEM.I, ' ', SYSTEM.J, ' ', SYSTEM.K)", "RETURN"},
                          {"FROM/*", "RETURN"}});
    std::vector<std::string> shown;
    for (const std::string& e : rec.events)
        if (e.rfind("> ", 0) != 0 && e.rfind("< ", 0) != 0 && e.rfind("E:", 0) != 0) shown.push_back(e);
    std::string all;
    for (const std::string& e : shown) all += e + "\n";
    ASSERT_EQ(shown.size(), 6u) << all;
    EXPECT_EQ(shown[0].substr(0, 3), "ON ");
    auto axis = [](const std::string& t) {
        std::istringstream in(t);
        std::string m;
        double i, j, k;
        in >> m >> i >> j >> k;
        return std::vector<double>{i, j, k};
    };
    std::vector<std::vector<double>> want = {{0, 0, 1},   {0.6, 0, 0.8}, {0, 0, 1}, {0.5, 0, 0.8660254},
                                             {0, 0.6, 0.8}, {0, 0.6, 0.8}};
    for (size_t n = 0; n < want.size(); ++n)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(axis(shown[n])[c], want[n][c], 1e-6) << shown[n];
    EXPECT_EQ(shown[5].substr(0, 4), "OFF ");
    // The tilted moves turned B (30 degrees, the condition B+), the TLAXIS one turned C.
    std::vector<double> b = Words(nc, 'B');
    ASSERT_FALSE(b.empty());
    EXPECT_NEAR(b.back(), 36.87, 0.01);  // acos(0.8)
    for (const std::string& e : rec.events) EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
}

// Round the C limit: the tool leaves along its axis, turns and comes back, and no C word in the
// NC passes the limit.
TEST_F(FiveAxisSample, RetractRoundTheCLimit) {
    std::string cl = "UNITS/MM\nMULTAX/ON\nRAPID\nGOTO/45,0,5,0.5,0,0.8660254\nFEDRAT/600\n";
    char buf[128];
    for (int t = 0; t <= 400; t += 20) {
        double c = std::cos(t * M_PI / 180), s = std::sin(t * M_PI / 180);
        std::snprintf(buf, sizeof buf, "GOTO/%.4f,%.4f,-10,%.7f,%.7f,0.8660254\n", 45 * c, 45 * s, 0.5 * c, 0.5 * s);
        cl += buf;
    }
    std::string nc = Run(cl);
    std::vector<double> c = Words(nc, 'C');
    ASSERT_FALSE(c.empty());
    for (double v : c) {
        EXPECT_LE(v, 360.0005);
        EXPECT_GE(v, -360.0005);
    }
    // The C words run down to -360 and then start again near 0 after a retract.
    EXPECT_NEAR(*std::min_element(c.begin(), c.end()), -360, 1e-3);
    EXPECT_NEAR(c.back(), -40, 1e-3);
    size_t turn = nc.find("C-360.");
    ASSERT_NE(turn, std::string::npos);
    std::string after = nc.substr(turn);
    EXPECT_NE(after.find("G00"), std::string::npos) << after;  // the retract and turn at rapid
    EXPECT_NE(after.find("G01"), std::string::npos) << after;  // back in at feed
}

// Read-ahead: with the tool tilted and the part turning past a full turn, the start that turns
// least now meets the C limit and must retract; the other start runs the whole path.
TEST_F(FiveAxisSample, ReadAheadStartsOnTheSolutionThatLasts) {
    std::string cl = "UNITS/MM\nLOADTL/1\nSET_UP\nMULTAX/ON\nFEDRAT/600\n";
    char buf[128];
    for (int t = 0; t <= 400; t += 20) {
        double c = std::cos(t * M_PI / 180), s = std::sin(t * M_PI / 180), k = std::cos(25 * M_PI / 180);
        double r = std::sin(25 * M_PI / 180);
        std::snprintf(buf, sizeof buf, "GOTO/%.4f,%.4f,-10,%.7f,%.7f,%.7f\n", 45 * c, 45 * s, r * c, r * s, k);
        cl += buf;
    }
    for (int ahead = 0; ahead < 2; ++ahead) {
        SCOPED_TRACE(ahead);
        if (ahead) {
            TearDown();
            SetUp();
        }
        std::string set = std::string("GLOBAL.RAPID_BEST_SOLUTION = ") + (ahead ? "1" : "0");
        std::string nc = Run(cl, {{"SET_UP/*", "SYSTEM.FORCE_WAY = ''", set.c_str(), "RETURN"}});
        std::vector<double> b = Words(nc, 'B');
        ASSERT_FALSE(b.empty());
        EXPECT_NEAR(b[0], ahead ? -25 : 25, 1e-3) << nc;
        size_t rapid = nc.find("G00");
        EXPECT_EQ(rapid == std::string::npos, ahead == 1) << nc;  // only the short-sighted start retracts
    }
}

// 3+2 under a work plane: a new tool axis gives the plane's block (G68.2 Euler angles here), and the
// positions that follow are in the plane; the upright axis ends the plane.
TEST_F(FiveAxisSample, WorkPlanePutsThePositionsIntoThePlane) {
    std::string nc = Run("UNITS/MM\nSET_UP\nMULTAX/ON\nFEDRAT/600\n"
                         "GOTO/10,5,-2,0.5,0,0.8660254\n"
                         "GOTO/20,5,-2\n"
                         "GOTO/0,0,20,0,0,1\n",
                         {{"SET_UP/*", "WPLANE(ON, TOOL, 1, MACHINE, 1)", "GLOBAL.WPLANE_FUNCTION = 'G68.2'", "RETURN"},
                          {"WPLANE/*", "IF (CLDATAM.ON)",
                           "OUTPUT ('G68.2 X0 Y0 Z0 I' + SYSTEM.WPLANE_VALUE_1 + ' J' + SYSTEM.WPLANE_VALUE_2 + ' K' + "
                           "SYSTEM.WPLANE_VALUE_3, NEWLIN)",
                           "ELSE", "OUTPUT ('G69', NEWLIN)", "ENDIF", "RETURN"}});
    for (const std::string& e : rec.events) EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
    // Tilted 30 degrees about Y: Euler ZXZ (90, 30, -90); the plane's X is (cos 30, 0, -sin 30).
    std::smatch m;
    ASSERT_TRUE(std::regex_search(nc, m, std::regex("G68.2 X0 Y0 Z0 I(\\S+) J(\\S+) K(\\S+)"))) << nc;
    EXPECT_NEAR(std::stod(m[1]), 90, 1e-6);
    EXPECT_NEAR(std::stod(m[2]), 30, 1e-6);
    EXPECT_NEAR(std::stod(m[3]), -90, 1e-6);
    auto blocks = Blocks(nc.substr(nc.find("G68.2")));
    ASSERT_GE(blocks.size(), 3u) << nc;
    const double c = std::cos(M_PI / 6), s = 0.5;
    struct Want {
        double x, y, z;
    } want[] = {{10 * c + 2 * s, 5, 10 * s - 2 * c}, {20 * c + 2 * s, 5, 20 * s - 2 * c}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(blocks[k + 1][0], want[k].x, 2e-3);
        EXPECT_NEAR(blocks[k + 1][1], want[k].y, 2e-3);
        EXPECT_NEAR(blocks[k + 1][2], want[k].z, 2e-3);
        EXPECT_NEAR(blocks[k + 1][3], 30, 1e-9);  // B positions the plane
    }
    size_t off = nc.find("G69");
    ASSERT_NE(off, std::string::npos) << nc;
    EXPECT_LT(nc.find("G68.2"), off);
}

// The GLOBAL.WPLANE_* options of an angle style: the order by its letters, the
// values' limits choosing the other set, and a null plane output for the upright axis.
TEST_F(FiveAxisSample, WorkPlaneOptionsShapeTheAngles) {
    struct Case {
        const char* name;
        std::vector<const char*> set;
        double want[3];
        bool nullPlane;
    } cases[] = {
        {"default", {}, {90, 30, -90}, false},
        {"order letters", {"GLOBAL.WPLANE_AXISNAME = 'ZYX'"}, {0, 30, 0}, false},
        {"limits", {"GLOBAL.WPLANE_AXIS_MIN[2] = -180", "GLOBAL.WPLANE_AXIS_MAX[2] = 0"}, {-90, -30, 90}, false},
        {"nine vectors",
         {"GLOBAL.WPLANE_AXIS[1,1] = 0.000000", "GLOBAL.WPLANE_AXIS[1,2] = 0.000000", "GLOBAL.WPLANE_AXIS[1,3] = 1.000000",
          "GLOBAL.WPLANE_AXIS[2,1] = 0.000000", "GLOBAL.WPLANE_AXIS[2,2] = 1.000000", "GLOBAL.WPLANE_AXIS[2,3] = 0.000000",
          "GLOBAL.WPLANE_AXIS[3,1] = 1.000000", "GLOBAL.WPLANE_AXIS[3,2] = 0.000000", "GLOBAL.WPLANE_AXIS[3,3] = 0.000000"},
         {0, 30, 0}, false},
        {"null output", {"GLOBAL.WPLANE_NULL_OUT = 1"}, {90, 30, -90}, true},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        std::vector<const char*> setUp = {"SET_UP/*", "WPLANE(ON, TOOL, 1, MACHINE, 1)", "GLOBAL.WPLANE_FUNCTION = 'G68.2'"};
        setUp.insert(setUp.end(), c.set.begin(), c.set.end());
        setUp.push_back("RETURN");
        std::string nc = Run("UNITS/MM\nSET_UP\nMULTAX/ON\nFEDRAT/600\n"
                             "GOTO/10,5,-2,0.5,0,0.8660254\nGOTO/0,0,20,0,0,1\n",
                             {setUp,
                              {"WPLANE/*", "IF (CLDATAM.ON)",
                               "OUTPUT ('PL I' + SYSTEM.WPLANE_VALUE_1 + ' J' + SYSTEM.WPLANE_VALUE_2 + ' K' + "
                               "SYSTEM.WPLANE_VALUE_3, NEWLIN)",
                               "ELSE", "OUTPUT ('PLOFF', NEWLIN)", "ENDIF", "RETURN"}});
        for (const std::string& e : rec.events) EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
        std::smatch m;
        std::regex plane("PL I(\\S+) J(\\S+) K(\\S+)");
        ASSERT_TRUE(std::regex_search(nc, m, plane)) << nc;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(std::stod(m[k + 1]), c.want[k], 1e-6) << nc;
        std::string rest = m.suffix();
        EXPECT_EQ(rest.find("PLOFF") == std::string::npos, c.nullPlane) << nc;
        if (c.nullPlane) {
            ASSERT_TRUE(std::regex_search(rest, m, plane)) << nc;
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(std::stod(m[k + 1]), 0, 1e-9) << nc;
        }
    }
}

// The remaining GLOBAL.WPLANE_* options on the sample (B head about Y, C table): steps, the static
// frame, the machine's rotaries as the values, the head's share alone, rotaries left to the plane's
// function, RTCP with the plane, and the null plane turned with the table.
TEST_F(FiveAxisSample, WorkPlaneFunctionOptions) {
    const double t = 30.2 * M_PI / 180;
    const std::string tiltY = "GOTO/10,5,-2," + std::to_string(std::sin(t)) + ",0," + std::to_string(std::cos(t)) + "\n";
    const std::string tiltX = "GOTO/10,5,-2,0,0.5,0.8660254\n";
    struct Case {
        const char* name;
        std::vector<const char*> set;
        std::string move;
        const char* check;
    } cases[] = {
        {"steps", {"GLOBAL.WPLANE_AXIS_INCR[1] = 1", "GLOBAL.WPLANE_AXIS_INCR[2] = 1", "GLOBAL.WPLANE_AXIS_INCR[3] = 1"}, tiltY, "steps"},
        {"no steps", {}, tiltY, "exact"},
        {"static frame", {"GLOBAL.WPLANE_FRAME_ROT_INDEPENDENT = 1"}, tiltY, "static"},
        {"automatic", {"GLOBAL.WPLANE_ROTDEF = 'Automatic'"}, tiltX, "machine"},
        {"floating, tilt about X", {}, tiltX, "part"},
        {"only head", {"GLOBAL.WPLANE_ONLYHEAD = 1"}, tiltX, "head"},
        {"function moves the rotaries", {"GLOBAL.WPLANE_MOVE_AXIS = 1"}, "GOTO/0,0,20,0,0,1\n" + tiltX, "no rotaries"},
        {"rtcp", {"GLOBAL.WPLANE_RTCP = 1"}, tiltX, "rtcp"},
        {"null plane with the table", {"GLOBAL.WPLANE_NULL_OUT = 1", "GLOBAL.WPLANE_NULL_WITH_TABLE_ROT = 1"}, tiltX, "table null"},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        std::vector<const char*> setUp = {"SET_UP/*", "WPLANE(ON, TOOL, 1, MACHINE, 1)", "GLOBAL.WPLANE_FUNCTION = 'G68.2'"};
        setUp.insert(setUp.end(), c.set.begin(), c.set.end());
        setUp.push_back("RETURN");
        std::string nc = Run("UNITS/MM\nSET_UP\nMULTAX/ON\nFEDRAT/600\n" + c.move + "GOTO/20,5,-2\nGOTO/0,0,20,0,0,1\n",
                             {setUp,
                              {"WPLANE/*", "IF (CLDATAM.ON)",
                               "OUTPUT ('PL I' + SYSTEM.WPLANE_VALUE_1 + ' J' + SYSTEM.WPLANE_VALUE_2 + ' K' + "
                               "SYSTEM.WPLANE_VALUE_3 + ' R' + SYSTEM.COORD_RTCP, NEWLIN)",
                               "ELSE", "OUTPUT ('PLOFF R' + SYSTEM.COORD_RTCP, NEWLIN)", "ENDIF", "RETURN"}});
        for (const std::string& e : rec.events) EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
        std::smatch m;
        std::regex plane("PL I(\\S+) J(\\S+) K(\\S+) R(\\S+)");
        ASSERT_TRUE(std::regex_search(nc, m, plane)) << nc;
        double v[3] = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3])};
        double rtcp = std::stod(m[4]);
        std::string rest = m.suffix();
        auto blocks = Blocks(rest.substr(0, rest.find("PL")));
        ASSERT_GE(blocks.size(), 2u) << nc;
        const std::string check = c.check;
        if (check == "steps" || check == "exact") {
            double a = check == "steps" ? 30 : 30.2;
            EXPECT_NEAR(v[0], 90, 1e-6);
            EXPECT_NEAR(v[1], a, 1e-5) << nc;
            EXPECT_NEAR(v[2], -90, 1e-6);
            // The positions are in the plane as output.
            double ca = std::cos(a * M_PI / 180), sa = std::sin(a * M_PI / 180);
            EXPECT_NEAR(blocks[0][0], 10 * ca + 2 * sa, 2e-3) << nc;
            EXPECT_NEAR(blocks[0][2], 10 * sa - 2 * ca, 2e-3) << nc;
        } else if (check == "static") {
            // Rot(Z, K)·Rot(X, J)·Rot(Z, I) is the tilt about Y.
            EXPECT_NEAR(v[0], -90, 1e-6);
            EXPECT_NEAR(v[1], 30.2, 1e-5);
            EXPECT_NEAR(v[2], 90, 1e-6);
        } else if (check == "machine") {
            // C (the part side's rotary) then B, as the machine positions them.
            EXPECT_NEAR(v[0], blocks[0][4], 2e-3) << nc;
            EXPECT_NEAR(v[1], blocks[0][3], 2e-3) << nc;
            EXPECT_NEAR(v[2], 0, 1e-9);
            EXPECT_NEAR(std::fabs(v[0]), 90, 1e-3);
        } else if (check == "part") {
            EXPECT_NEAR(v[0], 0, 1e-6);
            EXPECT_NEAR(v[1], -30, 1e-6);
            EXPECT_NEAR(v[2], 0, 1e-6);
        } else if (check == "head") {
            // The head's tilt about Y alone; the table's quarter turn stays in C, and the points are
            // seen from the turned table.
            EXPECT_NEAR(std::fabs(v[0]), 90, 1e-6) << nc;
            EXPECT_NEAR(std::fabs(v[1]), 30, 1e-6) << nc;
            EXPECT_NEAR(v[0] + v[2], 0, 1e-6) << nc;
            EXPECT_NEAR(std::fabs(blocks[0][4]), 90, 1e-3) << nc;
            EXPECT_NEAR(std::hypot(blocks[0][0], blocks[0][1], blocks[0][2]), std::hypot(10, 5, 2), 2e-3) << nc;
            EXPECT_NEAR(std::fabs(blocks[0][1]), 10, 2e-3) << nc;  // part X lies along the machine's Y
        } else if (check == "no rotaries") {
            std::string inPlane = rest.substr(0, rest.find("PLOFF"));
            EXPECT_EQ(inPlane.find(" B"), std::string::npos) << nc;
            EXPECT_EQ(inPlane.find(" C"), std::string::npos) << nc;
        } else if (check == "rtcp") {
            EXPECT_EQ(rtcp, 1);
            EXPECT_NE(rest.find("PLOFF R0"), std::string::npos) << nc;
        } else if (check == "table null") {
            // The upright move keeps C: the null plane turns with it about Z.
            ASSERT_TRUE(std::regex_search(rest, m, plane)) << nc;
            double n[3] = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3])};
            EXPECT_NEAR(n[1], 0, 1e-6) << nc;
            EXPECT_NEAR(std::fabs(std::remainder(n[0] + n[2], 360.0)), 90, 1e-3) << nc;
        }
        if (check != "rtcp") {
            EXPECT_EQ(rtcp, 0);
        }
    }
}

// The sample emulator reads the five-axis NC back, with and without RTCP: every tool point of the
// CL file (with its axis, or the last one after TLAXIS) is a GOTO of the APT it writes, in order,
// to the NC's three decimals, up to the three-axis moves after MULTAX/OFF.
TEST_F(FiveAxisSample, EmulatorReadsTheFiveAxisNcBack) {
    auto gotos = [](const std::string& text) {
        std::vector<std::vector<double>> out;
        std::string joined = std::regex_replace(text, std::regex("\\$\\n\\s*"), "");
        std::istringstream in(joined);
        std::vector<double> axis = {0, 0, 1};
        for (std::string line; std::getline(in, line);) {
            bool tl = line.rfind("TLAXIS/", 0) == 0;
            if (line.rfind("GOTO/", 0) != 0 && !tl) continue;
            std::vector<double> v;
            std::istringstream nums(line.substr(tl ? 7 : 5));
            for (std::string item; std::getline(nums, item, ',');) v.push_back(std::stod(item));
            if (tl) {
                axis = v;
                continue;
            }
            if (v.size() >= 6) axis.assign(v.begin() + 3, v.begin() + 6);
            v.resize(3);
            v.insert(v.end(), axis.begin(), axis.end());
            out.push_back(v);
        }
        return out;
    };
    for (const char* cl : {"swarf5x.apt", "swarf5x_rtcp.apt"}) {
        SCOPED_TRACE(cl);
        rec.events.clear();
        std::string nc = dir + "/swarf.nc", apt = dir + "/swarf.apt";
        ASSERT_EQ(ZelAPI_RunPost((kSamples + "mill5x_post.prj").c_str(), (kSamples + cl).c_str(), nc.c_str(), "", nullptr,
                                 4, 0, 0, 0, ctx),
                  1);
        ASSERT_EQ(ZelAPI_RunRevPost((kSamples + "../mill5x_emu.ce").c_str(), nc.c_str(), apt.c_str(), 4, 0, 0, ctx), 1);
        for (const std::string& e : rec.events) EXPECT_EQ(e.find("syntax"), std::string::npos) << e;  // G43.4, G49 known
        std::string back = runtest::ReadFile(apt);
        EXPECT_NE(back.find("MULTAX/ON"), std::string::npos);
        EXPECT_EQ(back.find("UNITS/"), back.rfind("UNITS/")) << back;  // G21 said once
        auto want = gotos(runtest::ReadFile(kSamples + cl)), got = gotos(back);
        size_t found = 0, at = 0;
        std::string missing;
        for (const auto& c : want) {
            size_t before = found;
            for (size_t k = at; k < got.size(); ++k) {  // in order, each one after the last found
                const auto& g = got[k];
                bool same = true;
                for (int i = 0; i < 3; ++i)
                    same = same && std::fabs(g[i] - c[i]) < 2e-3 && std::fabs(g[3 + i] - c[3 + i]) < 1e-4;
                if (same) {
                    ++found;
                    at = k + 1;
                    break;
                }
            }
            if (found == before)
                missing += std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + " ";
        }
        EXPECT_EQ(found, want.size()) << missing << "\n" << back;
    }
}

// Circular blocks on the five-axis machine go through its kinematics: with the table turned and
// the head tilted the circle of the linear axes is a circle in the part (centre, axis, radius, start
// and end agreeing), the end the same point a straight block to it gives back; a circular block
// that turns a rotary is read as a straight move, with a message.
TEST_F(FiveAxisSample, EmulatorTakesCircularBlocksThroughTheKinematics) {
    auto numbers = [](const std::string& line) {
        std::vector<double> v;
        std::istringstream nums(line.substr(line.find('/') + 1));
        for (std::string item; std::getline(nums, item, ',');) v.push_back(std::stod(item));
        return v;
    };
    auto readBack = [&](const std::string& body) {
        std::string nc = dir + "/arc.nc", apt = dir + "/arc.apt";
        std::ofstream(nc) << "%\nG90 G17 G21\n" << body << "M30\n%\n";
        rec.events.clear();
        EXPECT_EQ(ZelAPI_RunRevPost((kSamples + "../mill5x_emu.ce").c_str(), nc.c_str(), apt.c_str(), 4, 0, 0, ctx), 1);
        std::vector<std::string> lines;
        std::istringstream in(std::regex_replace(runtest::ReadFile(apt), std::regex("\\$\\n\\s*"), ""));
        for (std::string l; std::getline(in, l);)
            if (l.rfind("GOTO/", 0) == 0 || l.rfind("CIRCLE/", 0) == 0) lines.push_back(l);
        return lines;
    };
    for (const char* start : {"G01 X10. Y0. Z5. B0. C90. F500\n", "G01 X10. Y0. Z5. B30. C-45. F500\n"}) {
        SCOPED_TRACE(start);
        std::vector<std::string> arc = readBack(std::string(start) + "G02 X0. Y10. I-10. J0.\n");
        std::vector<std::string> line = readBack(std::string(start) + "G01 X0. Y10.\n");
        ASSERT_EQ(arc.size(), 3u);
        ASSERT_EQ(line.size(), 2u);
        ASSERT_EQ(arc[1].rfind("CIRCLE/", 0), 0u) << arc[1];
        std::vector<double> p1 = numbers(arc[0]), c = numbers(arc[1]), p2 = numbers(arc[2]), straight = numbers(line[1]);
        ASSERT_EQ(c.size(), 7u);
        ASSERT_EQ(p2.size(), 6u);
        EXPECT_NEAR(c[6], 10, 1e-9);
        double n[3] = {c[3], c[4], c[5]};
        for (const auto& p : {p1, p2}) {
            double d[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
            EXPECT_NEAR(std::hypot(d[0], d[1], d[2]), 10, 1e-6);
            EXPECT_NEAR(d[0] * n[0] + d[1] * n[1] + d[2] * n[2], 0, 1e-6);  // in the circle's plane
        }
        // The linear axes' plane turns with the table only (C about Z): clockwise about -Z, also
        // under the tilted head.
        EXPECT_NEAR(n[0], 0, 1e-9);
        EXPECT_NEAR(n[1], 0, 1e-9);
        EXPECT_NEAR(n[2], -1, 1e-9);
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(p2[k], straight[k], 1e-9) << arc[2] << " / " << line[1];
    }
    std::vector<std::string> turned = readBack("G01 X10. Y0. Z5. B0. C0. F500\nG02 X0. Y10. I-10. J0. C30.\n");
    ASSERT_EQ(turned.size(), 2u);
    EXPECT_EQ(turned[1].rfind("GOTO/", 0), 0u);
    bool said = false;
    for (const std::string& e : rec.events) said = said || e.find("straight move") != std::string::npos;
    EXPECT_TRUE(said);
}

// GET_FRAME gives the tool's frame in the part at the machine's position; COORDINATE takes points
// and vectors through it and back: the frame's origin is the CL point, its -Z the tool direction.
TEST_F(FiveAxisSample, ToolFrameAndCoordinates) {
    std::string nc = Run("UNITS/MM\nMULTAX/ON\nFEDRAT/600\nGOTO/10,5,-2,0.5,0,0.8660254\nCHECK\nFINI\n",
                         {{"CHECK/*", "F = GET_FRAME()", "P = COORDINATE(POINT(0,0,0), F)", "V = COORDINATE(VECTOR(0,0,1), F)",
                           "B = COORDINATE(POINT(10,5,-2), F, 1)", "DISPLAY ('=', P, '|', V, '|', B)",
                           "X = GET_FRAME('NO SUCH')", "RETURN"}});
    std::string shown;
    for (const std::string& e : rec.events)
        if (e.rfind("=", 0) == 0) shown = e;
    ASSERT_FALSE(shown.empty()) << ::testing::PrintToString(rec.events);
    std::vector<double> v;
    std::istringstream in(shown.substr(1));
    for (std::string item; std::getline(in, item, shown.find('|') != std::string::npos ? '|' : ',');) {
        std::istringstream parts(item);
        for (std::string x; std::getline(parts, x, ',');) v.push_back(std::stod(x));
    }
    ASSERT_EQ(v.size(), 9u) << shown << "\n" << nc;
    const double want[9] = {10, 5, -2, 0.5, 0, 0.8660254, 0, 0, 0};
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(v[k], want[k], 2e-3) << k << " " << shown;
    bool refused = false;
    for (const std::string& e : rec.events) refused = refused || e.find("NO SUCH") != std::string::npos;
    EXPECT_TRUE(refused);
}

// SOLUTION on the five-axis machine solves the rotaries for the tool axis as a GOTO does: its
// registers are the axis words the same move writes. "MOVE" alone moves the machine, not the
// registers; "REGISTER" alone the registers, not the machine.
TEST_F(FiveAxisSample, SolutionSolvesTheRotariesOfAToolAxis) {
    const char* poses[] = {"10,5,-2,0.5,0,0.8660254", "-20,12,3,0,-0.6,0.8", "4,-7,0,0.3,0.4,0.8660254"};
    for (const char* pose : poses) {
        SCOPED_TRACE(pose);
        rec.events.clear();
        std::string cl = std::string("UNITS/MM\nMULTAX/ON\nFEDRAT/600\nSOLVE/") + pose + "\nGOTO/" + pose +
                         "\nSOLVEM/" + pose + "\n";
        std::string nc = Run(cl, {{"SOLVE/*", "C0 = MACHINE.C.VALUE",
                                   "SOLUTION(GOTO/CLDATAN.1,CLDATAN.2,CLDATAN.3,CLDATAN.4,CLDATAN.5,CLDATAN.6,"
                                   "\"REGISTER\")",
                                   "DISPLAY ('=', REGISTER.X.VALUE, ',', REGISTER.Y.VALUE, ',', REGISTER.Z.VALUE, ',', "
                                   "REGISTER.B.VALUE, ',', REGISTER.C.VALUE)",
                                   "DISPLAY ('@', MACHINE.C.VALUE - C0)", "RETURN"},
                                  {"SOLVEM/*", "X0 = REGISTER.X.VALUE", "REGISTER.X.VALUE = 999",
                                   "SOLUTION(GOTO/0,0,50,0,0,1,\"MOVE\")",
                                   "DISPLAY ('@', MACHINE.B.VALUE, ',', REGISTER.X.VALUE)", "RETURN"}});
        std::vector<std::string> shown, machine;
        for (const std::string& e : rec.events) {
            if (e.rfind("=", 0) == 0) shown.push_back(e.substr(1));
            if (e.rfind("@", 0) == 0) machine.push_back(e.substr(1));
        }
        ASSERT_EQ(shown.size(), 1u) << nc;
        std::vector<double> v;
        std::istringstream in(shown[0]);
        for (std::string x; std::getline(in, x, ',');) v.push_back(std::stod(x));
        auto blocks = Blocks(nc.substr(nc.find("G01")));
        ASSERT_FALSE(blocks.empty()) << nc;
        ASSERT_EQ(v.size(), 5u);
        for (int k = 0; k < 5; ++k) EXPECT_NEAR(v[k], blocks.back()[k], 2e-3) << k << "\n" << nc;
        EXPECT_GT(std::fabs(v[3]), 1) << "B tilts";
        ASSERT_EQ(machine.size(), 2u);
        EXPECT_EQ(machine[0], "0.000000") << "REGISTER alone leaves the machine";
        EXPECT_EQ(machine[1], "0.000000,999") << "MOVE alone: B upright, the register kept";
        TearDown();
        SetUp();
    }
}

// Arc fit of multi-axis moves under RTCP: a tessellated arc normal to a tilted tool axis goes out
// as one CL circle about that axis, its end still solved; not without MULTAX in OPTIMIZE, not
// without RTCP, and not when the tool axis turns by more than SYSTEM.TOLER_VECHNG.
TEST_F(FiveAxisSample, MultiAxisArcFitUnderRtcp) {
    const double t[3] = {0.5, 0, 0.8660254}, u[3] = {0, 1, 0}, v[3] = {-0.8660254, 0, 0.5};
    auto arc = [&](double wobble) {
        std::string cl;
        char buf[160];
        for (int k = 0; k <= 45; ++k) { // 90 degrees of radius 15 about (10, 0, -5)
            double a = k * 2 * M_PI / 180, c = 15 * std::cos(a), s = 15 * std::sin(a);
            double w = (k % 2 ? wobble : 0) * M_PI / 180; // the axis tilted a little about Y
            double ti = t[0] * std::cos(w) + t[2] * std::sin(w), tk = -t[0] * std::sin(w) + t[2] * std::cos(w);
            std::snprintf(buf, sizeof buf, "GOTO/%.6f,%.6f,%.6f,%.9f,0,%.9f\n", 10 + c * u[0] + s * v[0],
                          c * u[1] + s * v[1], -5 + c * u[2] + s * v[2], ti, tk);
            cl += buf;
        }
        return cl;
    };
    struct Case {
        const char* rtcp;
        const char* optimize;
        const char* vechng;
        double wobble;
        size_t circles;
        bool plane = false; // under a work plane: positions in the plane, no arcs
    } cases[] = {
        {"RTCP/ON\n", "OPTIMIZE (CIRCLE, 1, ACTIVE, 1, MULTAX, 1)", "SYSTEM.TOLER_VECHNG = 0.001", 0, 1},
        {"RTCP/ON\n", "OPTIMIZE (CIRCLE, 1, ACTIVE, 1, MULTAX, 0)", "SYSTEM.TOLER_VECHNG = 0.001", 0, 0},
        {"", "OPTIMIZE (CIRCLE, 1, ACTIVE, 1, MULTAX, 1)", "SYSTEM.TOLER_VECHNG = 0.001", 0, 0},
        {"RTCP/ON\n", "OPTIMIZE (CIRCLE, 1, ACTIVE, 1, MULTAX, 1)", "SYSTEM.TOLER_VECHNG = 0.001", 0.01, 0},
        {"RTCP/ON\n", "OPTIMIZE (CIRCLE, 1, ACTIVE, 1, MULTAX, 1)", "SYSTEM.TOLER_VECHNG = 0.1", 0.01, 1},
        {"RTCP/ON\n", "OPTIMIZE (CIRCLE, 1, ACTIVE, 1, MULTAX, 1)", "SYSTEM.TOLER_VECHNG = 0.001", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rtcp) + c.optimize + " " + c.vechng + " " + std::to_string(c.wobble));
        std::string cl = std::string("UNITS/MM\nNOLINTOL\n") + c.rtcp + "MULTAX/ON\nFEDRAT/600\nOPT\n" + arc(c.wobble) +
                         "FEDRAT/500\n";
        rec.events.clear();
        std::string nc = Run(cl, {{"NOLINTOL/*", "SYSTEM.LINTOL = 0", "RETURN"},
                                  {"OPT/*", c.optimize, c.vechng, c.plane ? "GLOBAL.WPLANE_ONOFF = 1" : "GLOBAL.WPLANE_ONOFF = 0",
                                   "RETURN"},
                                  {"CIRCLE/*", "DISPLAY ('@', CLDATAN.4, ',', CLDATAN.5, ',', CLDATAN.6)", "RETURN"},
                                  {"WPLANE/*", "RETURN"}});
        std::vector<std::string> circles;
        for (const std::string& e : rec.events) {
            EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
            if (e.rfind("@", 0) == 0) circles.push_back(e.substr(1));
        }
        ASSERT_EQ(circles.size(), c.circles) << nc;
        for (const std::string& e : circles) {
            double a[3];
            ASSERT_EQ(std::sscanf(e.c_str(), "%lf,%lf,%lf", &a[0], &a[1], &a[2]), 3);
            EXPECT_NEAR(std::fabs(a[0] * t[0] + a[1] * t[1] + a[2] * t[2]), 1, 1e-5) << e;
        }
        auto blocks = Blocks(nc.substr(nc.find("G01")));
        ASSERT_FALSE(blocks.empty());
        if (c.circles) {
            EXPECT_LT(blocks.size(), 10u) << nc;
        }
        // The last move ends where the CL ends: the tip at (10 + 15 v) under RTCP, B tilted 30.
        if (*c.rtcp && !c.plane) {
            EXPECT_NEAR(blocks.back()[0], 10 + 15 * v[0], 2e-3) << nc;
            EXPECT_NEAR(blocks.back()[2], -5 + 15 * v[2], 2e-3) << nc;
            EXPECT_NEAR(std::fabs(blocks.back()[3]), 30, 0.02) << nc;
        }
        TearDown();
        SetUp();
    }
}

// The options of a sequence line: RTCP, work plane and tool point take effect before its macro;
// M/P "MACHINE" writes the machine's positions of the axis words; HOOK "OFF" keeps the run's hooks
// from its macro.
TEST_F(FiveAxisSample, SequenceLineOptions) {
    for (const char* hook : {"", ", HOOK=\"OFF\""}) {
        SCOPED_TRACE(hook);
        rec.events.clear();
        std::string third = std::string("SEQUENCE(NAME=\"S\", LINE=3") + hook + ", MACRO=\"SHOW\", 'M02')";
        std::string nc = Run("UNITS/MM\nFEDRAT/600\nGOTO/10,20,30\nSETX\nHOOKON\nSEQ\n",
                             {{"SEQUENCE/*", "SEQUENCE(NAME=\"S\", ACTIVE=\"ON\")",
                               "SEQUENCE(NAME=\"S\", LINE=1, RTCP=\"ON\", TOOL=\"2\", WPLANE=\"ON\", MACRO=\"SHOW\", 'M01')",
                               "SEQUENCE(NAME=\"S\", LINE=2, MP=\"MACHINE\", X, Y)", third.c_str(), "RETURN"},
                              {"SEQ/*", "SEQUENCE (NAME = \"S\")", "RETURN"},
                              {"SETX/*", "REGISTER.X.VALUE = 999", "REGISTER.Y.VALUE = 999", "RETURN"},
                              {"HOOKON/*", "HOOK (NAME='H', MACRO='MARK', BEFORE)", "RETURN"},
                              {"SHOW/*", "DISPLAY ('@rtcp ', SYSTEM.COORD_RTCP)", "RETURN"},
                              {"MARK/*", "DISPLAY ('@mark')", "RETURN"}});
        int marks = 0;
        std::vector<std::string> shown;
        for (const std::string& e : rec.events) {
            EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
            marks += e == "@mark";
            if (e.rfind("@rtcp", 0) == 0) shown.push_back(e);
        }
        EXPECT_EQ(shown, (std::vector<std::string>{"@rtcp 1", "@rtcp 1"}));
        EXPECT_EQ(marks, *hook ? 2 : 3) << "the hook before SEQ and the first line's macro, the third's unless off";
        const ZelAxis* x = ZelAPI_POST_gEngin(ctx, "X");
        ASSERT_NE(x, nullptr);
        char want[64];
        std::snprintf(want, sizeof want, "X%g", x->displayValue);
        EXPECT_EQ(nc.find("X999"), std::string::npos) << nc;
        EXPECT_NE(nc.find("\nM01"), std::string::npos) << nc;
        EXPECT_NE(nc.find(want), std::string::npos) << want << "\n" << nc;
        EXPECT_EQ(ctx->mach->zeroMode, zel::machine::ZeroModeOf("CENTER"));
        EXPECT_TRUE(ctx->mach->wplane.flags & 1u);
        TearDown();
        SetUp();
    }
}

// Arc fit of multi-axis moves without RTCP: with the table turned (C kept by an upright tool) a
// tessellated arc of the part goes out as a circle block in the linear axes' frame: its centre
// words are the turned centre, and every position the moves would have written lies on it.
TEST_F(FiveAxisSample, MultiAxisArcFitInTheAxesFrame) {
    std::string cl = "UNITS/MM\nNOLINTOL\nMULTAX/ON\nFEDRAT/600\nOPT\nGOTO/30,0,0,0,0.5,0.8660254\n"
                     "GOTO/20,0,0,0,0,1\n";
    char buf[128];
    for (int k = 1; k <= 45; ++k) { // 90 degrees of radius 20 about the part zero
        double a = k * 2 * M_PI / 180;
        std::snprintf(buf, sizeof buf, "GOTO/%.6f,%.6f,0,0,0,1\n", 20 * std::cos(a), 20 * std::sin(a));
        cl += buf;
    }
    cl += "FEDRAT/500\n";
    auto post = [&](const char* optimize) {
        EXPECT_EQ(ZelAPI_LoadProject((kSamples + "mill5x_post.prj").c_str(), ctx), 1);
        if (ZelMacro* m = ZelAPI_POST_GetMacPntp(ZelAPI_POST_GetStPntm(ctx), "GOTO/*", 0, 0)) {
            EXPECT_EQ(ZelAPI_POST_MacUnld(ctx, m), 1);
        }
        Macro({"GOTO/*", "IF (SYSTEM.CIRCLE)",
               "OUTPUT ('ARC', REGISTER.X, REGISTER.Y, REGISTER.Z, REGISTER.I, REGISTER.J, NEWLIN)", "ELSE",
               "OUTPUT ('LIN', REGISTER.X, REGISTER.Y, REGISTER.Z, REGISTER.B, REGISTER.C, NEWLIN)", "ENDIF",
               "RETURN"});
        Macro({"NOLINTOL/*", "SYSTEM.LINTOL = 0", "RETURN"});
        Macro({"OPT/*", "GLOBAL.CIRCLE_TYPE = 1", optimize, "RETURN"});
        Input(cl);
        rec.events.clear();
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
        for (const std::string& e : rec.events)
            EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
        // Each block: its kind and the modal X Y Z B C, I J as written.
        struct Block {
            bool arc;
            double v[5], i, j;
        };
        std::vector<Block> out;
        double cur[5] = {0, 0, 0, 0, 0};
        std::istringstream in(Read(dir + "/out.nc"));
        for (std::string line; std::getline(in, line);) {
            std::istringstream w(line);
            Block b{false, {}, 0, 0};
            bool motion = false;
            for (std::string t; w >> t;) {
                if (t == "ARC") b.arc = motion = true;
                if (t == "LIN") motion = true;
                size_t k = std::string("XYZBC").find(t[0]);
                if (k != std::string::npos && t.size() > 1) cur[k] = std::stod(t.substr(1));
                if (t[0] == 'I' && t.size() > 1) b.i = std::stod(t.substr(1));
                if (t[0] == 'J' && t.size() > 1) b.j = std::stod(t.substr(1));
            }
            std::copy(cur, cur + 5, b.v);
            if (motion) out.push_back(b);
        }
        TearDown();
        SetUp();
        return out;
    };
    auto off = post("OPTIMIZE (CIRCLE, 0)");
    auto on = post("OPTIMIZE (CIRCLE, 1, ACTIVE, 1, MULTAX, 1)");
    ASSERT_GE(off.size(), 47u);
    EXPECT_GT(std::fabs(off.back().v[4]), 1) << "the table stays turned";
    size_t arcs = 0;
    for (size_t k = 1; k < on.size(); ++k) {
        if (!on[k].arc) continue;
        ++arcs;
        double cx = on[k - 1].v[0] + on[k].i, cy = on[k - 1].v[1] + on[k].j;
        double r = std::hypot(on[k - 1].v[0] - cx, on[k - 1].v[1] - cy);
        EXPECT_NEAR(r, 20, 0.01);
        EXPECT_NEAR(std::hypot(on[k].v[0] - cx, on[k].v[1] - cy), r, 0.002);
        for (size_t j = off.size() - 45; j < off.size(); ++j) // the arc's positions without fit
            EXPECT_NEAR(std::hypot(off[j].v[0] - cx, off[j].v[1] - cy), r, 0.005 + 0.002) << j;
    }
    EXPECT_GE(arcs, 1u);
    EXPECT_LT(on.size(), off.size() / 4);
    EXPECT_NEAR(on.back().v[0], off.back().v[0], 2e-3);
    EXPECT_NEAR(on.back().v[1], off.back().v[1], 2e-3);
}

// CL circles under MULTAX/ON: a circle normal to a tool axis that stays goes out as circle blocks
// (in the linear axes' frame without RTCP); one in another plane, one whose tool axis turns, or
// one without a circle form, as chords on the circle, the tool turning in proportion.
TEST_F(FiveAxisSample, MultiAxisClCircles) {
    struct Case {
        const char* rtcp;
        const char* type;
        const char* cl; // from (20, 0, 0), the tool along Z
        bool arcs;
        double tilt; // B at the end
    } cases[] = {
        {"RTCP/ON\n", "1", "CIRCLE/0,0,0,0,0,1,20\nGOTO/0,20,0,0,0,1\n", true, 0},
        {"", "1", "CIRCLE/0,0,0,0,0,1,20\nGOTO/0,20,0\n", true, 0},
        {"RTCP/ON\n", "1", "CIRCLE/0,0,0,0,1,0,20\nGOTO/0,0,-20,0,0,1\n", false, 0},
        {"RTCP/ON\n", "1", "CIRCLE/0,0,0,0,0,1,20\nGOTO/0,20,0,0.5,0,0.8660254\n", false, 30},
        {"RTCP/ON\n", "5", "CIRCLE/0,0,0,0,0,1,20\nGOTO/0,20,0,0,0,1\n", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rtcp) + c.type + " " + c.cl);
        EXPECT_EQ(ZelAPI_LoadProject((kSamples + "mill5x_post.prj").c_str(), ctx), 1);
        if (ZelMacro* m = ZelAPI_POST_GetMacPntp(ZelAPI_POST_GetStPntm(ctx), "GOTO/*", 0, 0)) {
            EXPECT_EQ(ZelAPI_POST_MacUnld(ctx, m), 1);
        }
        Macro({"GOTO/*", "IF (SYSTEM.CIRCLE)",
               "OUTPUT ('ARC', REGISTER.X, REGISTER.Y, REGISTER.Z, REGISTER.I, REGISTER.J, NEWLIN)", "ELSE",
               "OUTPUT ('LIN', REGISTER.X, REGISTER.Y, REGISTER.Z, REGISTER.B, REGISTER.C, NEWLIN)", "ENDIF",
               "RETURN"});
        Macro({"NOLINTOL/*", "SYSTEM.LINTOL = 0", "RETURN"});
        std::string type = std::string("GLOBAL.CIRCLE_TYPE = ") + c.type;
        Macro({"OPT/*", type.c_str(), "RETURN"});
        Input(std::string("UNITS/MM\nNOLINTOL\n") + c.rtcp + "MULTAX/ON\nFEDRAT/600\nOPT\nGOTO/20,0,0,0,0,1\n" + c.cl +
              "FEDRAT/500\n");
        rec.events.clear();
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
        for (const std::string& e : rec.events) {
            EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
        }
        std::string nc = Read(dir + "/out.nc");
        // The blocks after the start: kind, modal X Y Z B, I J.
        struct Block {
            bool arc;
            double v[4], i, j;
        };
        std::vector<Block> out;
        double cur[4] = {0, 0, 0, 0};
        std::istringstream in(nc);
        for (std::string line; std::getline(in, line);) {
            std::istringstream w(line);
            Block b{false, {}, 0, 0};
            bool motion = false;
            for (std::string t; w >> t;) {
                if (t == "ARC") b.arc = motion = true;
                if (t == "LIN") motion = true;
                size_t k = std::string("XYZB").find(t[0]);
                if (k != std::string::npos && t.size() > 1) cur[k] = std::stod(t.substr(1));
                if (t[0] == 'I' && t.size() > 1) b.i = std::stod(t.substr(1));
                if (t[0] == 'J' && t.size() > 1) b.j = std::stod(t.substr(1));
            }
            std::copy(cur, cur + 4, b.v);
            if (motion) out.push_back(b);
        }
        ASSERT_GE(out.size(), 2u) << nc;
        size_t arcs = 0;
        for (size_t k = 1; k < out.size(); ++k) {
            const Block &b = out[k], &a = out[k - 1];
            if (b.arc) { // the centre words from the start: the circle of radius 20 about the zero
                ++arcs;
                double cx = a.v[0] + b.i, cy = a.v[1] + b.j;
                EXPECT_NEAR(std::hypot(a.v[0] - cx, a.v[1] - cy), 20, 2e-3) << nc;
                EXPECT_NEAR(std::hypot(b.v[0] - cx, b.v[1] - cy), 20, 2e-3) << nc;
            } else if (!c.arcs) { // a chord's end on the CL circle, the tool turning by steps
                EXPECT_NEAR(std::sqrt(b.v[0] * b.v[0] + b.v[1] * b.v[1] + b.v[2] * b.v[2]), 20, 2e-3) << nc;
                EXPECT_LE(std::fabs(b.v[3] - a.v[3]), c.tilt / 4 + 1e-6) << nc;
            }
        }
        EXPECT_EQ(arcs > 0, c.arcs) << nc;
        if (!c.arcs) {
            EXPECT_GT(out.size(), 8u) << nc;
        }
        EXPECT_NEAR(std::fabs(out.back().v[3]), c.tilt, 0.02) << nc;
        if (*c.rtcp) {
            EXPECT_NEAR(out.back().v[0], 0, 2e-3) << nc; // the CL end
        }
        TearDown();
        SetUp();
    }
}

// TOOL_ALONG in a macro sets the tool axis of the moves that follow, as TLAXIS does; a direction
// that is no direction is refused and changes nothing.
TEST_F(FiveAxisSample, ToolAlongSetsTheAxisOfTheFollowingMoves) {
    std::string nc = Run("UNITS/MM\nMULTAX/ON\nFEDRAT/600\nTILT\nGOTO/10,5,-2\nBAD\nGOTO/20,5,-2\n",
                         {{"TILT/*", "TOOL_ALONG (0.5, 0, 0.8660254)", "DISPLAY ('=' + SYSTEM.K)", "RETURN"},
                          {"BAD/*", "TOOL_ALONG (0, 0, 0)", "RETURN"}});
    auto blocks = Blocks(nc.substr(nc.find("G01")));
    ASSERT_GE(blocks.size(), 2u) << nc;
    for (const auto& b : blocks) EXPECT_NEAR(b[3], 30, 1e-6) << nc;  // B tilts the head
    bool shown = false, refused = false;
    for (const std::string& e : rec.events) {
        shown = shown || e == "=0.866025";
        refused = refused || e.find("TOOL_ALONG") != std::string::npos;
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(refused);
}

// PRIORITY orders a rapid multi-axis move: Z first, then B, the rest with the move itself.
TEST_F(FiveAxisSample, PriorityOrdersTheAxesOfARapidMove) {
    std::string nc = Run("UNITS/MM\nSET_UP\nMULTAX/ON\nRAPID\nGOTO/45,0,60,0,0,1\n"
                         "RAPID\nGOTO/30,0,5,0.5,0,0.8660254\nFEDRAT/500\nGOTO/30,0,0\n",
                         {{"SET_UP/*", "PRIORITY(Z, B)", "RETURN"}});
    for (const std::string& e : rec.events) EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
    std::istringstream in(nc.substr(nc.find("G00")));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_GE(lines.size(), 5u) << nc;
    auto letters = [](const std::string& l) {
        std::string a;
        std::istringstream w(l);
        for (std::string t; w >> t;)
            if (std::string("XYZBC").find(t[0]) != std::string::npos) a += t[0];
        return a;
    };
    EXPECT_EQ(letters(lines[1]), "Z") << nc;
    EXPECT_EQ(letters(lines[2]), "B") << nc;
    EXPECT_EQ(letters(lines[3]), "X") << nc;
    EXPECT_EQ(lines[4].substr(0, 3), "G01") << nc;
}

std::vector<std::pair<std::string, double>> g_moves;
void onMove(ZelAxis* a, const char*, double* v) { g_moves.push_back({a->name, *v}); }

// The machine follows the machine's position even when the output is RTCP: the move callbacks carry
// the rotary moves, and the axes end where the tip is on the CL point.
TEST_F(FiveAxisSample, MachineViewFollowsTheRotaryMovesUnderRtcp) {
    g_moves.clear();
    ZelAPI_LoadPostMoveMachineAxisCallBack(onMove);
    std::string nc = Run("UNITS/MM\nRTCP/ON\nMULTAX/ON\nFEDRAT/600\nGOTO/10,5,-2,0.5,0,0.8660254\n");
    ZelAPI_LoadPostMoveMachineAxisCallBack(nullptr);
    bool b = false, c = false;
    for (const auto& [name, v] : g_moves) {
        b = b || (name == "B" && std::fabs(v - 30) < 1e-6);
        c = c || name == "C";
    }
    EXPECT_TRUE(b) << nc;
    EXPECT_TRUE(c) << nc;
    zel::motion::Kinematics kin;
    ASSERT_TRUE(kin.Build(ctx, 3));
    zel::motion::Values q;
    for (const auto& j : kin.joints()) q.push_back(j.axis->value);
    zel::motion::Pose p = kin.Forward(q);
    EXPECT_NEAR(p.point[0], 10, 1e-6);
    EXPECT_NEAR(p.point[1], 5, 1e-6);
    EXPECT_NEAR(p.point[2], -2, 1e-6);
}

}  // namespace
