// The reverse post of multi-axis blocks: the axis words of the sample machine back to the CL tool
// point and axis.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "lang/env.h"
#include "machine/machine.h"
#include "motion/kinematics.h"
#include "motion/reverse.h"
#include "zelapi.h"

namespace {

using zel::geom::kDeg;
using zel::motion::Kinematics;
using zel::motion::Pose;
using zel::motion::Values;

const std::string kSamples = ZEL_TESTDATA_DIR "/../../samples/post/";

// Every test gets its own context with the five-axis sample project loaded. The kinematics are
// built from that context, so the project must load first; if either assertion fails, the test
// body is skipped but TearDown still runs.
class Reverse : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        ASSERT_EQ(ZelAPI_LoadProject((kSamples + "mill5x_post.prj").c_str(), ctx), 1);
        ASSERT_TRUE(kin.Build(ctx, 3));
    }
    void TearDown() override { ZelAPI_DeleteGlobalVar(ctx); }
    // Turns solved joint values, held in the order of kin.joints(), into the named words of an NC
    // block. Rotary joints are in radians and NC words in degrees, so a B of pi/6 becomes 30.
    std::map<std::string, double> words(const Values& q) {
        std::map<std::string, double> w;
        for (size_t i = 0; i < q.size(); ++i)
            w[kin.joints()[i].name] = kin.joints()[i].rotary ? q[i] / kDeg : q[i];
        return w;
    }
    // Reads the values after the slash: "GOTO/10,20,-5,0,0,1" gives six. Reading stops at the
    // first item that is not a number.
    static std::vector<double> numbers(const std::string& st) {
        std::vector<double> n;
        std::string t = st.substr(st.find('/') + 1);
        for (char& c : t)
            if (c == ',') c = ' ';
        std::istringstream in(t);
        for (double v; in >> v;) n.push_back(v);
        return n;
    }
    GlVar ctx = nullptr;
    Kinematics kin;
};

// The sample swarf solved as the post solves it, then read back: every CL point and axis within
// 1e-6, with MULTAX/ON first.
TEST_F(Reverse, SampleMovesComeBackAsTheirClPointsAndAxes) {
    std::ifstream in(kSamples + "swarf5x.apt");
    zel::motion::ReversePost rev(ctx);
    Values last(kin.joints().size(), 0.0);
    std::vector<std::string> all;
    zel::geom::V3 axis{0, 0, 1};
    int compared = 0;
    std::string text, line;
    while (std::getline(in, line)) {
        // A statement continues only when '$' is the very last character; the pieces are joined
        // without it before the GOTO test below.
        if (!line.empty() && line.back() == '$') {
            text += line.substr(0, line.size() - 1);
            continue;
        }
        text += line;
        std::string st = text;
        text.clear();
        if (st.rfind("GOTO/", 0) != 0) continue;
        std::vector<double> n = numbers(st);
        // The tool axis is modal: a GOTO with only three numbers keeps the last one, upright at
        // the start.
        if (n.size() >= 6) axis = {n[3], n[4], n[5]};
        // The CL axis points from the tip up to the holder, the pose direction from the holder to
        // the tip, hence the signs.
        Pose target{{n[0], n[1], n[2]}, {-axis[0], -axis[1], -axis[2]}};
        Values q;
        ASSERT_TRUE(zel::motion::Follow(kin, target, last, false, q, zel::motion::ParseConditions(kin, "B+"))) << st;
        std::vector<std::string> out;
        ASSERT_TRUE(rev.Block(words(q), false, out));
        all.insert(all.end(), out.begin(), out.end());
        // A block can give several lines, as the first does with MULTAX/ON; the last one holds the
        // end position.
        std::vector<double> back = numbers(out.back());
        ASSERT_EQ(back.size(), 6u) << out.back();
        // The CL axis need not have length 1, but the one read back does, so it is normalised
        // before comparing.
        double len = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(back[k], n[k], 1e-6) << st;
            EXPECT_NEAR(back[3 + k], axis[k] / len, 1e-6) << st;
        }
        last = q;
        ++compared;
    }
    // Keeps the test from passing when no GOTO was read.
    EXPECT_GT(compared, 10);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), "MULTAX/ON");
}

// With the control keeping the tip, the linear words are the tip; a rotary-only block keeps the tip
// and turns the axis in the control's steps.
TEST_F(Reverse, ControllerRtcpAndRotaryOnlySteps) {
    zel::lang::SetVar(zel::lang::GlobalEnv(ctx), "SYSTEM.CONTROLLER_RTCP", zel::lang::Value::integer(1));
    zel::lang::SetVar(zel::lang::GlobalEnv(ctx), "SYSTEM.CONTROLLER_AUTO_LINTOL", zel::lang::Value::integer(1));
    zel::lang::SetVar(zel::lang::GlobalEnv(ctx), "SYSTEM.CONTROLLER_AUTO_LINTOL_STEP", zel::lang::Value::real(2));
    zel::motion::ReversePost rev(ctx);
    std::vector<std::string> out;
    ASSERT_TRUE(rev.Block({{"X", 10}, {"Y", 20}, {"Z", -5}, {"B", 0}, {"C", 0}}, true, out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], "MULTAX/ON");
    EXPECT_EQ(out[1], "RAPID");
    EXPECT_EQ(out[2], "GOTO/10,20,-5,0,0,1");
    out.clear();
    // Only B is given, so X, Y, Z and C must carry over from the block before, and MULTAX/ON is
    // not repeated.
    ASSERT_TRUE(rev.Block({{"B", 10}}, false, out));
    ASSERT_EQ(out.size(), 5u);  // 10 degrees in steps of 2
    for (const std::string& s : out) {
        std::vector<double> n = numbers(s);
        EXPECT_NEAR(n[0], 10, 1e-9);
        EXPECT_NEAR(n[1], 20, 1e-9);
        EXPECT_NEAR(n[2], -5, 1e-9);
    }
    std::vector<double> endAxis = numbers(out.back());
    // With C at 0, B 10 leans the axis towards +X: about (0.1736, 0, 0.9848).
    EXPECT_NEAR(endAxis[3], std::sin(10 * kDeg), 1e-9);
    EXPECT_NEAR(endAxis[5], std::cos(10 * kDeg), 1e-9);
    out.clear();
    EXPECT_FALSE(rev.Block({{"F", 100}}, false, out));  // no axis: a block for the three-axis path
}

} // namespace
