// Vendor machine files (keyword text and XML) read into the engine's machine: components, axes,
// shapes, homes and collisions in the machine's units; damaged files refused with their line and
// nothing added; a post run then moves the machine read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vendor/vendorload.h"
#include "zelapi.h"

namespace {

// An inch machine: a nested unknown block, a component named Y-Axis, a link line of 600 characters,
// a component turned by one axis vector, workpiece-side axes, two position tables, two collisions.
std::string MillText() {
    return "Vendor machine file\n"
           "UNITS INCH\n"
           "MACHINE \"mill\" {\n"
           "TABLE \"Initial Machine Location\" {\n"
           "1: 2, 0, 4, 0, 90\n"
           "}\n"
           "TABLE \"Tool Change Location\" {\n"
           "1: 0, 0, 10\n"
           "}\n"
           "OPTIONS {\n"
           "NESTED {\n"
           "COMPONENT \"Hidden\" {\n"
           "}\n"
           "}\n"
           "}\n"
           "COMPONENT \"Base\" {\n"
           "COMPTYPE Base\n"
           "ASSEMBLY {\n"
           "BLOCK {\n"
           "LENGTHS (10,5,1)\n"
           "}\n"
           "}\n"
           "}\n"
           "COMPONENT \"Y-Axis\" {\n"
           "COMPTYPE Translation\n"
           "CONNECT Base\n"
           "ORIGIN (0,0,1)\n"
           "LINK {\n"
           "AXIS Y REGISTER Y MIN_LIMIT -5 MAX_LIMIT 5 RAPID_RATE 400\n"
           "}\n"
           "}\n"
           "COMPONENT \"X\" {\n"
           "COMPTYPE Translation\n"
           "CONNECT Y-Axis\n"
           "LINK {\n"
           "AXIS" + std::string(600, ' ') + "X REGISTER X MIN_LIMIT -10 MAX_LIMIT 10\n"
           "}\n"
           "}\n"
           "COMPONENT \"B\" {\n"
           "COMPTYPE Rotation\n"
           "CONNECT X\n"
           "XAXIS (0,1,0)\n"
           "LINK {\n"
           "AXIS Z REGISTER B MIN_LIMIT -90 MAX_LIMIT 90\n"
           "}\n"
           "}\n"
           "COMPONENT \"Stock\" {\n"
           "COMPTYPE Stock\n"
           "CONNECT B\n"
           "}\n"
           "COMPONENT \"Z\" {\n"
           "COMPTYPE Translation\n"
           "CONNECT Base\n"
           "ORIGIN (0,0,20)\n"
           "LINK {\n"
           "AXIS Z REGISTER Z MIN_LIMIT -8 MAX_LIMIT 8\n"
           "}\n"
           "}\n"
           "COMPONENT \"Tool\" {\n"
           "COMPTYPE Tool\n"
           "CONNECT Z\n"
           "ASSEMBLY {\n"
           "CYLINDER {\n"
           "HEIGHT 2 RADIUS 0.25\n"
           "}\n"
           "STL_FILE models\\holder.stl {\n"
           "}\n"
           "}\n"
           "}\n"
           "COLLISION_LIST {\n"
           "COLLISION_ENTRY Base Tool 0.1\n"
           "COLLISION_ENTRY Stock Tool 0.05 1 0\n"
           "}\n"
           "}\n";
}

// The XML form: an assembly of three children, collisions before the last child, which is a component.
const char* const kMillXml =
    "<?xml version=\"1.0\"?>\n<Doc>\n<VcMachine Version=\"7.2\" Unit=\"Inch\">\n"
    "<Component Name=\"Base\" Type=\"Base\">\n<Assembly>\n"
    "<Block><Length>10</Length><Width>5</Width><Height>1</Height></Block>\n"
    "<Cylinder><Height>2</Height></Cylinder>\n<Cone><Height>1</Height></Cone>\n</Assembly>\n</Component>\n"
    "<Collision_List>\n"
    "<Entry Sub1=\"on\" Sub2=\"off\" Tol=\"0.5\"><Component>Base</Component><Component>Z</Component></Entry>\n"
    "<Entry Tol=\"0.2\"><Component>Base</Component><Component>Z</Component></Entry>\n"
    "</Collision_List>\n"
    "<Component Name=\"Z-Slide\" Type=\"linear\">\n<Attach>Base</Attach>\n"
    "<Link><Axis>Z</Axis><Register>Z</Register><Min_Limit>-5</Min_Limit><Max_Limit>5</Max_Limit></Link>\n"
    "</Component>\n</VcMachine>\n</Doc>\n";

// Global because the error callback is a plain function pointer and gets no pointer to the
// fixture. SetUp empties it, and the test of damaged files empties it again before each read.
std::vector<std::string> g_errors;
// A null text is stored as an empty string, so the report still counts in checks on the number of
// errors.
void OnError(const char*, const char* text) {
    g_errors.push_back(text ? text : "");
}

const double kPlacement[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};

// Gives every test its own engine context and an empty error list, with files kept in a temporary
// folder that goes away afterwards.
class VendorMachine : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Tests within one process share the name, which works because TearDown removes the folder
        // before the next SetUp.
        dir = std::filesystem::temp_directory_path() / ("zelvendor_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        g_errors.clear();
        ZelAPI_LoadErrorCallback(OnError);
    }
    void TearDown() override {
        // The callback goes first, so nothing reported while the context is being deleted lands in
        // g_errors.
        ZelAPI_LoadErrorCallback(nullptr);
        ZelAPI_DeleteGlobalVar(ctx);
        std::filesystem::remove_all(dir);
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the path is handed to the reader. Binary mode keeps the line ends as written.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The result is 1 for a machine read and 0 for a file refused; in the second case the reason
    // arrives through OnError.
    int Read(const std::string& path) {
        return ZelAPI_POST_MySerial(ctx, path.c_str(), kPlacement, 1, nullptr, nullptr, nullptr, nullptr, "RTCP");
    }
    // Looks up the engine's spelling of a name, in which a dash has become an underscore: Y-Axis
    // in the file is found as Y_Axis. Returns null when no component has the name.
    ZelComponent* Component(const char* name) {
        for (ZelComponent* c = ctx->mach->components; c; c = c->next)
            if (std::strcmp(c->name, name) == 0) return c;
        return nullptr;
    }
    // Names in list order. Comparing the whole vector also catches an extra component, such as
    // Hidden from the nested block, and a change of order.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (ZelComponent* c = ctx->mach->components; c; c = c->next) out.push_back(c->name);
        return out;
    }
    // A missing home or axis gives NAN, which fails any EXPECT_NEAR. Returning 0 instead would let
    // a missing Y pass, since its expected home is 0.
    double HomeValue(const char* home, const char* axis) {
        ZelHome* h = ZelAPI_POST_GetHomeByName(ctx, home);
        for (int i = 0; h && i < h->count; ++i)
            if (std::strcmp(h->axes[i], axis) == 0) return h->values[i];
        return NAN;
    }
    std::filesystem::path dir;
    GlVar ctx = nullptr;
};

TEST_F(VendorMachine, KeywordTextInchFileIntoMillimetres) {
    ASSERT_EQ(Read(Write("mill.mch", MillText())), 1) << (g_errors.empty() ? "" : g_errors[0]);
    EXPECT_TRUE(g_errors.empty());
    // The nested unknown block is passed over; models hang below their components.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Base", "Base_V1", "Y_Axis", "X", "B", "Stock", "Z", "Tool",
                                                  "Tool_V1", "Tool_V2"}));
    ZelComponent* base = Component("Base");
    ZelComponent* y = Component("Y_Axis");
    ZelComponent* x = Component("X");
    ZelComponent* b = Component("B");
    ASSERT_TRUE(base && y && x && b);
    EXPECT_EQ(y->mount, base);
    EXPECT_EQ(x->mount, y);  // CONNECT Y-Axis
    // The expected kind numbers come from the COMPTYPE words: Stock gives 5 and Tool gives 3.
    EXPECT_EQ(Component("Stock")->kind, 5);
    EXPECT_EQ(Component("Tool")->kind, 3);
    EXPECT_NEAR(y->place[2], 25.4, 1e-9);
    // XAXIS (0,1,0) alone: a quarter turn about Z.
    EXPECT_NEAR(b->place[3], 0, 1e-9);
    EXPECT_NEAR(b->place[4], 0, 1e-9);
    EXPECT_NEAR(b->place[5], 90, 1e-9);

    // A block about its centre, placed where its corner was; a cylinder about its middle.
    ZelComponent* block = Component("Base_V1");
    EXPECT_EQ(block->shape, 1);
    EXPECT_NEAR(block->geo[0], 254, 1e-9);
    EXPECT_NEAR(block->geo[1], 127, 1e-9);
    EXPECT_NEAR(block->geo[2], 25.4, 1e-9);
    // The corner is at the component's origin, so the centre lies half of each length away: 10
    // inches are 254 mm, and half of that is 127.
    EXPECT_NEAR(block->place[0], 127, 1e-9);
    EXPECT_NEAR(block->place[1], 63.5, 1e-9);
    EXPECT_NEAR(block->place[2], 12.7, 1e-9);
    ZelComponent* cylinder = Component("Tool_V1");
    EXPECT_EQ(cylinder->shape, 2);
    // Height comes first and radius second: 2 inches give 50.8 and 0.25 inches give 6.35. The
    // middle then sits at half the height, 25.4.
    EXPECT_NEAR(cylinder->geo[0], 50.8, 1e-9);
    EXPECT_NEAR(cylinder->geo[1], 6.35, 1e-9);
    EXPECT_NEAR(cylinder->place[2], 25.4, 1e-9);
    // A file model keeps its path, resolved against the machine file's folder.
    ASSERT_NE(Component("Tool_V2")->file, nullptr);
    // The file writes models\holder.stl with a backslash; the stored path is expected with forward
    // slashes.
    EXPECT_EQ(std::string(Component("Tool_V2")->file), (dir / "models/holder.stl").lexically_normal().generic_string());
    EXPECT_EQ(Component("Tool_V2")->unit, 2); // the file is in the machine file's inches

    // Expected values in millimetres and degrees. For X, limits of 10 inches become 254 and the
    // home of 2 inches becomes 50.8; for B, the 90 is taken over unscaled.
    struct AxisCase {
        const char* name;
        int type;
        double dx, dy, dz, minimum, maximum, home;
        ZelComponent* component;
    } axes[] = {
        // The workpiece side (above Stock, not above Tool) moves the other way.
        {"Y", 1, 0, -1, 0, -127, 127, 0, y},
        {"X", 1, -1, 0, 0, -254, 254, 50.8, x},  // AXIS read from its 600-character line
        {"B", 2, 0, 0, -1, -90, 90, 90, b},      // rotary limits stay degrees
        {"Z", 1, 0, 0, 1, -203.2, 203.2, 101.6, Component("Z")},
    };
    for (const AxisCase& c : axes) {
        SCOPED_TRACE(c.name);
        // Axes are found by their REGISTER name, not by the component's name: register Y belongs
        // to component Y_Axis.
        ZelAxis* a = ZelAPI_POST_gEngin(ctx, c.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->type, c.type);
        EXPECT_EQ(a->component, c.component);
        EXPECT_NEAR(a->dir[0], c.dx, 1e-12);
        EXPECT_NEAR(a->dir[1], c.dy, 1e-12);
        EXPECT_NEAR(a->dir[2], c.dz, 1e-12);
        EXPECT_NEAR(a->minimum, c.minimum, 1e-9);
        EXPECT_NEAR(a->maximum, c.maximum, 1e-9);
        EXPECT_EQ(a->limitMin, 1);
        EXPECT_NEAR(a->home, c.home, 1e-9);
        // The initial position is held twice, on the axis and in the named home, and both must
        // agree.
        EXPECT_NEAR(HomeValue(zel::vendor::kInitialLocation, c.name), c.home, 1e-9);
    }
    EXPECT_NEAR(ZelAPI_POST_gEngin(ctx, "Y")->feed, 400 * 25.4, 1e-9);
    // The current value of a rotary axis is in radians, while its home and limits are in degrees.
    // After the read B already stands at its home, so 90 degrees appears here as pi/2.
    EXPECT_NEAR(ZelAPI_POST_gEngin(ctx, "B")->value, M_PI / 2, 1e-12);
    // Third number of the tool change row: 10 inches.
    EXPECT_NEAR(HomeValue(zel::vendor::kToolChangeLocation, "Z"), 254, 1e-9);

    const auto& collisions = zel::vendor::Collisions(ctx);
    ASSERT_EQ(collisions.size(), 2u);
    EXPECT_EQ(collisions[0].first + "/" + collisions[0].second, "Base/Tool");
    EXPECT_NEAR(collisions[0].tolerance, 2.54, 1e-9);
    EXPECT_EQ(collisions[1].first + "/" + collisions[1].second, "Stock/Tool");
    // The tolerance is a length and is scaled too: 0.05 inches are 1.27 mm. The two numbers after
    // it in the entry, 1 and 0, become firstSub and secondSub.
    EXPECT_NEAR(collisions[1].tolerance, 1.27, 1e-9);
    EXPECT_EQ(collisions[1].firstSub, 1);
    EXPECT_EQ(collisions[1].secondSub, 0);

    EXPECT_EQ(ZelAPI_POST_MachBuild(ctx), 1);
    EXPECT_EQ(std::string(ZelAPI_POST_GetOrvelloFileName(ctx)), (dir / "mill.mch").lexically_normal().generic_string());
}

TEST_F(VendorMachine, XmlFormReadsEveryChild) {
    ASSERT_EQ(Read(Write("mill.xml.mch", kMillXml)), 1) << (g_errors.empty() ? "" : g_errors[0]);
    // Block, cylinder and cone are numbered in the order of the assembly. Z_Slide shows that
    // reading goes on after the collision list.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Base", "Base_V1", "Base_V2", "Base_V3", "Z_Slide"}));
    EXPECT_NEAR(Component("Base_V1")->geo[0], 254, 1e-9);
    EXPECT_EQ(Component("Z_Slide")->mount, Component("Base"));
    ZelAxis* z = ZelAPI_POST_gEngin(ctx, "Z");
    ASSERT_NE(z, nullptr);
    EXPECT_NEAR(z->maximum, 127, 1e-9);  // limits of a linear link scaled as in the text form
    const auto& collisions = zel::vendor::Collisions(ctx);
    ASSERT_EQ(collisions.size(), 2u);
    EXPECT_NEAR(collisions[0].tolerance, 12.7, 1e-9);
    // Sub1="on" is expected as 1.
    EXPECT_EQ(collisions[0].firstSub, 1);
    // The entry says Z although the component is called Z_Slide; the name is expected back as the
    // file wrote it.
    EXPECT_EQ(collisions[1].second, "Z");
    EXPECT_EQ(ZelAPI_POST_MachBuild(ctx), 1);
}

TEST_F(VendorMachine, DamagedFilesAreRefusedWithTheirLineAndAddNothing) {
    const std::string good = MillText();
    // Changes the first match in a fresh copy of the good text, so each case has a single fault.
    // The searched text must occur in MillText: otherwise find gives npos and std::string::replace
    // throws.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const struct {
        const char* what;
        std::string text;
        const char* expect;
    } cases[] = {
        {"no machine block", "MACHINE\nCOMPONENT Base\n", "line 2: no MACHINE block"},
        {"a block left open", good.substr(0, good.find("CONNECT Base\nORIGIN")), "line 24: the block"},
        {"an unknown parent", replace("CONNECT Y-Axis", "CONNECT Gantry"), "line 32: component X is attached to Gantry"},
        {"an unknown axis text", replace("AXIS Z REGISTER B", "AXIS Q REGISTER B"), "line 39: the AXIS of component B is \"Q\""},
        {"a name used twice", replace("COMPONENT \"Stock\"", "COMPONENT \"x\""), "line 47: the component name x is used twice"},
        {"no components", "MACHINE \"m\" {\n}\n", "line 2: the machine has no components"},
        {"a loop of attachments", replace("CONNECT Base\nORIGIN (0,0,1)", "CONNECT B\nORIGIN (0,0,1)"),
         "line 24: component Y_Axis is attached to itself"},
        {"damaged XML", "<Doc><VcMachine Unit=\"Inch\">", "not a well-formed XML document"},
        {"XML without a machine", "<Doc><Other/></Doc>", "no VcMachine element"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_errors.clear();
        // Keyword text and XML go through the same file name, so the form has to be recognised
        // from the contents and not from the extension.
        EXPECT_EQ(Read(Write("bad.mch", c.text)), 0);
        // Exactly one report is expected, with no follow-up errors from the same fault.
        ASSERT_EQ(g_errors.size(), 1u);
        EXPECT_NE(g_errors[0].find(c.expect), std::string::npos) << g_errors[0];
        // The context is shared by all the cases, so anything a refused file left behind would
        // also show up in the cases after it.
        EXPECT_EQ(ctx->mach->components, nullptr);
        EXPECT_EQ(ctx->mach->axes, nullptr);
    }
    g_errors.clear();
    // This file was never written; a path that cannot be opened is refused with a report in the
    // same way.
    EXPECT_EQ(Read((dir / "gone.mch").string()), 0);
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_NE(g_errors[0].find("cannot be opened"), std::string::npos) << g_errors[0];
}

// The sample post over the vendor machine: its blocks move the machine's axes.
TEST_F(VendorMachine, PostRunOfTheSampleMovesTheVendorAxes) {
    ASSERT_EQ(ZelAPI_LoadProject(ZEL_TESTDATA_DIR "/run/mill3x.prj", ctx), 1);
    ASSERT_EQ(Read(Write("mill.mch", MillText())), 1);
    ASSERT_EQ(ZelAPI_POST_MachBuild(ctx), 1);
    ZelAPI_POST_SetClName(ctx, ZEL_TESTDATA_DIR "/run/mill3x.apt");
    // The output goes into the temporary folder and is removed with it.
    ZelAPI_POST_SetTapeName(ctx, (dir / "out.nc").string().c_str());
    // Static so that the lambda below can use it without a capture; a lambda with captures would
    // not convert to the plain function pointer the engine takes. Being static, it also outlives
    // the test and has to be emptied first.
    static std::vector<std::string> moved;
    moved.clear();
    ZelAPI_LoadPostMoveMachineAxisCallBack([](ZelAxis* a, const char*, double*) { moved.push_back(a->name); });
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    // Taken out again so that later runs in this process do not call it.
    ZelAPI_LoadPostMoveMachineAxisCallBack(nullptr);
    for (const char* name : {"X", "Y", "Z"}) {
        SCOPED_TRACE(name);
        // One reported move per axis is enough; the number and order of moves are left open.
        EXPECT_NE(std::find(moved.begin(), moved.end(), name), moved.end());
    }
    // The last move of the sample: GOTO/35,25,50.
    EXPECT_NEAR(ZelAPI_POST_gEngin(ctx, "X")->value, 35, 1e-9);
    // Y and X belong to the workpiece side and have negative directions, yet their values keep the
    // sign of the program: 25 here, not -25.
    EXPECT_NEAR(ZelAPI_POST_gEngin(ctx, "Y")->value, 25, 1e-9);
    EXPECT_NEAR(ZelAPI_POST_gEngin(ctx, "Z")->value, 50, 1e-9);
}

} // namespace
