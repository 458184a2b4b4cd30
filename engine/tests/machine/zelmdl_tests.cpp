// A machine model file read into the engine (plain and scrambled), then walked as the scene
// library walks it; damaged files refused with their line and nothing added.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "zel/defcodec.h"
#include "zelapi.h"

namespace {

// What the scene library writes for a small 4-axis machine (lines it does not need shortened).
const char* const kModel[] = {
    "// Version: 1.25",
    "// Orvello World Definition File",
    "// test machine",
    "#include   < Default.mtl >\t//Our Worlds Materials",
    "C3dCamera {",
    "\tFocal Length  < 45.000000 >",
    "}",
    "C3dWorld {",
    "\tName         < MILL4 >",
    "\tUnit         < 1 >",
    "\tC3dFog {",
    "\t\tFog Mode < 0 >",
    "\t}",
    "\tBackground Color:",
    "\t\tC3dColor {",
    "\t\tColor < 0.8 0.8 0.8 1.0 >",
    "\t\t}",
    "}",
    "",
    "Num Engines  < 3 >",
    "",
    "C3dObjectEnginLinear {",
    "\tName          < X >",
    "\tRegName          < X >",
    "\tUnit          < 1 >",
    "\tReverse       < 0 >",
    "\tHome          < 10.000000 >",
    "\tMaximum       < 500.000000 >",
    "\tMinimum       < -500.000000 >",
    "\tLimit Maximum < 1 >",
    "\tLimit Minimum < 0 >",
    "\tChannel        <  >",
    "\tIndex          < 0 >",
    "\tCut            < 1 >",
    "\tSlave            < 0 >",
    "\tDirection     < 1.000000 0.000000 0.000000 >",
    "}",
    "C3dObjectEnginLinear {",
    "\tName          < Z >",
    "\tRegName          < Z1 >",
    "\tReverse       < 1 >",
    "\tMaximum       < 0.000000 >",
    "\tMinimum       < -400.000000 >",
    "\tChannel        < 2 >",
    "\tDirection     < 0.000000 0.000000 1.000000 >",
    "}",
    "C3dObjectEnginRotary {",
    "\tName          < B >",
    "\tRegName          < B >",
    "\tHome          < 90.000000 >",
    "\tMaximum       < 360.000000 >",
    "\tMinimum       < -360.000000 >",
    "\tDirection     < 0.000000 1.000000 0.000000 >",
    "\tC3dAttachFace {",
    "\t\tName < ignored >",
    "\t}",
    "\tCenter        < 0.000000 0.000000 50.000000 >",
    "}",
    "C3dObjectCube {",
    "\tDepth         < 800.000000 >",
    "\tHeight        < 100.000000 >",
    "\tWidth         < 1200.000000 >",
    "\tName          < BASE >",
    "\tParent_Expr   <  >",
    "\tColor         < 0.500000 0.500000 0.500000 1.000000 > // RGBA",
    "\tOrigin        < 0.000000 0.000000 -100.000000 1.000000 >",
    "\tRotation      < 0.000000 0.000000 0.000000 >",
    "\tEngine Name < None >",
    "\tC3dObjectCube {",
    "\t\tDepth         < 400.000000 >",
    "\t\tHeight        < 50.000000 >",
    "\t\tWidth         < 600.000000 >",
    "\t\tName          < TABLE >",
    "\t\tOrigin        < 0.000000 0.000000 100.000000 1.000000 >",
    "\t\tEngine Name < X >",
    "\t\tEngine Channel <  >",
    "\t\tEngine Index   < 0 >",
    "\t\tC3dObjectCylinder {",
    "\t\t\tHeight        < 40.000000 >",
    "\t\t\tTopRadius     < 150.000000 >",
    "\t\t\tBaseRadius    < 150.000000 >",
    "\t\t\tName          < ROTARY >",
    "\t\t\tEngine Name < B >",
    "\t\t\tC3dObjectPart {",
    "\t\t\t\tRadius        < 20.000000 >",
    "\t\t\t\tName          < PART >",
    "\t\t\t\tEngine Name < None >",
    "\t\t\t}",
    "\t\t}",
    "\t}",
    "\tC3dObjectNode {",
    "\t\tName          < HEAD >",
    "\t\tEngine Name < Z >",
    "\t\tEngine Channel < 2 >",
    "\t\tC3dObjectCylinder {",
    "\t\t\tHeight        < 100.000000 >",
    "\t\t\tTopRadius     < 5.000000 >",
    "\t\t\tBaseRadius    < 5.000000 >",
    "\t\t\tName          < TOOL1 >",
    "\t\t\tOrigin        < 0.000000 0.000000 300.000000 1.000000 >",
    "\t\t\tRotation      < 180.000000 0.000000 0.000000 >",
    "\t\t}",
    "\t}",
    "\tC3dObjectMesh {",
    "\t\tSave All      < 1 >",
    "\t\tSmooth        < 0 >",
    "\t\tNum Vertices  < 3 >",
    "\t\t\t        < 0.000000, 0.000000, 0.000000 >",
    "\t\t\t        < 10.000000, 0.000000, 0.000000 >",
    "\t\t\t        < 0.000000, 10.000000, 0.000000 >",
    "\t\tNum Attachment Points  < 1 >",
    "\t\t\t        < 1.000000, 1.000000, 1.000000 >",
    "\t\tNum Face Normals  < 0 >",
    "\t\tNum Normals   < 0 >",
    "\t\tVertex Colors < 0 >",
    "\t\tTriangles     < 2 >",
    "\t\t\t  < 0/1/2 >",
    "\t\t\t  < 0/1/7 >",
    "\t\tC3dTriangleGroups {",
    "\t\t\tC3dTriangleGroup {",
    "\t\t\tNum Triangles < 1 >",
    "\t\t\t}",
    "\t\t}",
    "\t\tName          < GUARD >",
    "\t\tFile Type < 0 >",
    "\t}",
    "}",
    "C3dPairCompArray {",
    "}",
    "C3dHomePostionArray {",
    "\tC3dHomePostion {",
    "\tName < H1 >",
    "\t}",
    "}",
    "C3dObjectLathe {",
    "\tSweepAngle    < 180.000000 >",
    "\tNum Points    < 2 >",
    "\t\t        < 0.000000, 0.000000, 0.000000 >",
    "\t\t        < 10.000000, 0.000000, 20.000000 >",
    "\tName          < KNOB >",
    "}",
};

// The error callback carries no user pointer, so messages are collected in a global. It outlives a
// single test, which is why SetUp clears it and tests with several loads clear it again before
// each one.
std::vector<std::string> g_errors;
void onError(const char*, const char* text) {
    // A null text is stored as an empty string, because building a std::string from a null pointer
    // is undefined. The message still counts towards the size checks.
    g_errors.push_back(text ? text : "");
}

// Gives each test a fresh context, an error callback that records into g_errors, and a temporary
// directory for the model files. write() puts a list of lines on disk, and walk() turns the loaded
// scene into one string that can be compared whole.
class ModelFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's files.
        // Tests within one process reuse the name, since TearDown removes the directory between
        // them.
        dir = std::filesystem::temp_directory_path() / ("zelmdl_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        g_errors.clear();
        ZelAPI_LoadErrorCallback(onError);
    }
    void TearDown() override {
        // The callback is registered without a context, so it would stay installed after this
        // fixture is gone. It is taken out before the context is deleted.
        ZelAPI_LoadErrorCallback(nullptr);
        ZelAPI_DeleteGlobalVar(ctx);
        std::filesystem::remove_all(dir);
    }
    // Writes the lines with CR LF endings and returns the full path. The stream is binary so that
    // the bytes land as given, including an embedded NUL, with no newline translation on any
    // platform. The stream closes on return, so the file is complete when the caller loads it.
    std::string write(const std::vector<std::string>& lines, bool scrambled, const char* name = "m.zelmdl") {
        std::string path = (dir / name).string();
        std::ofstream out(path, std::ios::binary);
        // The loop takes copies because scrambling changes the line in place, and the caller's
        // list must stay readable. The line ending is added afterwards and so is never scrambled.
        for (std::string l : lines) {
            if (scrambled) ScrambleDefinitionLine(l);
            out << l << "\r\n";
        }
        return path;
    }
    // Returns a fresh copy on each call, so a test can edit, drop or cut lines without touching
    // the shared fixture.
    static std::vector<std::string> model() {
        return {std::begin(kModel), std::end(kModel)};
    }
    // Walks the scene objects from first to last and writes each as "type:name<parent a,b,c ".
    // What a, b and c hold depends on the type: a cube gives width, depth and height, a cylinder
    // its height, top radius and base radius. The walk ends when the type comes back as 0.
    std::string walk() {
        std::ostringstream out;
        for (int t = ZelAPI_GetFirstModelType(ctx); t; t = ZelAPI_GetNextModelType(ctx)) {
            // These stay unset unless the getter for the type succeeds, so the output below reads
            // them only when rc is non-zero and prints "?" otherwise.
            char *name, *parent, *third;
            double a = 0, b = 0, c = 0;
            int rc = 0;
            if (t == 1) rc = ZelAPI_GetModelCube(ctx, &name, &parent, &third, &a, &b, &c);
            if (t == 2) rc = ZelAPI_GetModelCylinder(ctx, &name, &parent, &third, &a, &b, &c);
            if (t == 16) rc = ZelAPI_GetModelSPhere(ctx, &name, &parent, &third, &a);
            // The two getters take the same arguments, so one call serves both. The points are x,
            // y, z triples, which makes p[3 * n - 1] the z of the last point: with n = 2 that is
            // p[5], 20 for KNOB. An empty profile gives -1 instead of reading before the array.
            if (t == 12 || t == 13) {
                int n;
                double* p;
                rc = (t == 12 ? ZelAPI_GetModelExtrude : ZelAPI_GetModelRevol)(ctx, &name, &parent, &third, &n, &p, &b);
                a = n, c = n ? p[3 * n - 1] : -1;
            }
            if (t == 14) {
                int nv, nn, nt;
                double *v, *n;
                unsigned* tri;
                rc = ZelAPI_GetModelMesh(ctx, &name, &parent, &third, &nv, &v, &nn, &n, &nt, &tri);
                // The third index of the first triangle shows that the indices arrive as written
                // in the file, counted from 0. Without triangles it is -1, as there is nothing to
                // read.
                a = nv, b = nt, c = nt ? tri[2] : -1;
            }
            char *n2, *p2, *t2;
            double d[3];
            // Asking for a cube while standing on another kind must return 0 and must not disturb
            // the walk, which carries on from the same object afterwards.
            EXPECT_EQ(ZelAPI_GetModelCube(ctx, &n2, &p2, &t2, &d[0], &d[1], &d[2]), t == 1 ? 1 : 0);  // wrong kind: 0
            out << t << ":" << (rc ? name : "?") << "<" << (rc ? parent : "?") << " " << a << "," << b << "," << c << " ";
        }
        return out.str();
    }
    std::filesystem::path dir;
    GlVar ctx = nullptr;
};

TEST_F(ModelFile, MachineFromTheModelThenWalked) {
    // The plain and the scrambled file must give identical results, so every expectation below
    // runs for both.
    for (bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        // Both passes share one context, so the machine is initialised again before each load.
        ZelAPI_POST_MachInit(ctx, 0);
        std::string path = write(model(), scrambled);
        ASSERT_EQ(ZelAPI_POST_ValidModel(ctx, path.c_str()), 1);
        ASSERT_EQ(ZelAPI_POST_OrvelloSerial(ctx, path.c_str(), nullptr, 1, nullptr, nullptr, nullptr, nullptr, "TIP"), 1);
        // The streamed g_errors[0] is evaluated only when the check fails, that is when there is
        // at least one message, so an empty list is never indexed.
        EXPECT_TRUE(g_errors.empty()) << g_errors[0];
        ASSERT_EQ(ZelAPI_POST_MachBuild(ctx), 1);
        // The stored name is compared in its generic form, with forward slashes, so the check does
        // not depend on the platform's separator.
        EXPECT_STREQ(ZelAPI_POST_GetOrvelloFileName(ctx), std::filesystem::path(path).generic_string().c_str());

        // Kinematic chain from the part to the tool; kinds guessed from names and classes.
        struct Comp {
            const char* name;
            int kind, marker;
            const char* mount;
        } comps[] = {{"BASE", 1, 0, nullptr},      {"TABLE", 1, -1, "BASE"}, {"ROTARY", 1, -1, "TABLE"},
                     {"PART", 5, -1, "ROTARY"},    {"HEAD", 2, 1, "BASE"},   {"TOOL1", 3, 1, "HEAD"}};
        for (const Comp& c : comps) {
            // The marker tells the two sides of the chain apart: 0 at BASE, -1 along the branch
            // that carries the part, 1 along the branch that carries the tool. The mount is the
            // enclosing block in the file.
            ZelComponent* k = ZelAPI_POST_gPpicec(ctx, c.name);
            ASSERT_NE(k, nullptr) << c.name;
            EXPECT_EQ(k->kind, c.kind) << c.name;
            EXPECT_EQ(k->chainMarker, c.marker) << c.name;
            // BASE is the root of the chain and has no mount to compare.
            if (c.mount) {
                EXPECT_STREQ(k->mount->name, c.mount);
            }
        }
        // Axes: limits, limit switches, homes (current values), reverse, register and channel.
        ZelAxis* x = ZelAPI_POST_gEngin(ctx, "X");
        ZelAxis* z = ZelAPI_POST_gEngin(ctx, "Z");
        ZelAxis* b = ZelAPI_POST_gEngin(ctx, "B");
        ASSERT_TRUE(x && z && b);
        EXPECT_STREQ(x->component->name, "TABLE");
        EXPECT_EQ(x->minimum, -500);
        EXPECT_EQ(x->limitMin, 0);
        EXPECT_EQ(x->limitMax, 1);
        EXPECT_EQ(x->home, 10);
        EXPECT_EQ(x->value, 10);
        EXPECT_EQ(x->regName, nullptr);  // named like the axis
        EXPECT_STREQ(z->regName, "Z1");
        EXPECT_STREQ(z->channel, "2");
        EXPECT_STREQ(z->component->name, "HEAD");
        // The file gives the direction as +Z together with Reverse 1. The reversal is folded into
        // the direction vector, so it reads -1 here.
        EXPECT_EQ(z->dir[2], -1);
        EXPECT_EQ(b->type, 2);
        // A rotary axis keeps its value in radians and its display value in degrees: Home 90
        // becomes pi/2 in one and 90 in the other.
        EXPECT_NEAR(b->value, M_PI / 2, 1e-12);
        EXPECT_EQ(b->displayValue, 90);
        EXPECT_EQ(ctx->mach->zeroMode, 3);
        // The tool tip in the part frame: X 10 carries the table, B 90 turns the part about Y.
        ZelAPI_UpdateSystemPlane(ctx);
        // tip in the world: head origin + 300 up, 100 down the tool: (0, 0, 100); base at -100.
        // Part frame: rotary table at z 0 (base -100 + table 100), pivot (0, 0, 50), x shift 10.
        double px = ctx->mach->sysPlane[3], pz = ctx->mach->sysPlane[11];
        EXPECT_NEAR(px, -50, 1e-9);
        EXPECT_NEAR(pz, 40, 1e-9);

        // HEAD is a plain node and does not appear itself, though TOOL1 still names it as parent.
        // GUARD shows 3 vertices but 1 triangle out of 2, because the second refers to vertex 7,
        // which does not exist. KNOB shows 2 points, a sweep of 180 and a last z of 20.
        EXPECT_EQ(walk(), "1:BASE< 1200,800,100 1:TABLE<BASE 600,400,50 2:ROTARY<TABLE 40,150,150 "
                          "16:PART<ROTARY 20,0,0 2:TOOL1<HEAD 100,5,5 14:GUARD<BASE 3,1,2 13:KNOB< 2,180,20 ");
        double col[4], org[3], rot[3], m[3][3];
        // The walk above ran to its end, so the position is set back to the first object, BASE,
        // before its colour and origin are read.
        ZelAPI_GetFirstModelType(ctx);
        ASSERT_EQ(ZelAPI_GetModelObject(ctx, col, org, rot, m), 1);
        EXPECT_EQ(org[2], -100);
        EXPECT_EQ(col[0], 0.5);

        std::string axes;
        char *name, *object, *channel;
        int type, lo, hi;
        double dx, dy, dz, mn, mx, cx, cy, cz;
        // The first and next calls fill the same variables, so each round must use them up before
        // the next call overwrites them.
        for (int rc = ZelAPI_GetModelEnginFirst(ctx, &name, &object, &type, &dx, &dy, &dz, &channel, &mn, &mx, &lo, &hi,
                                                 &cx, &cy, &cz);
             rc; rc = ZelAPI_GetModelEnginNext(ctx, &name, &object, &type, &dx, &dy, &dz, &channel, &mn, &mx, &lo, &hi,
                                                &cx, &cy, &cz))
            axes += std::string(name) + "@" + object + "[" + channel + "]" + std::to_string(type) +
                    (lo ? "-" : "+") + (hi ? "-" : "+") + std::to_string(static_cast<int>(cz)) + " ";
        // A "-" marks an end whose limit is switched off. X has Limit Minimum 0 and Limit Maximum
        // 1, hence "-+"; Z and B give neither line and come out as "++". The last number is the z
        // of the rotary centre, 50 for B.
        EXPECT_EQ(axes, "X@TABLE[]1-+0 Z@HEAD[2]1++0 B@ROTARY[]2++50 ");
    }
}

TEST_F(ModelFile, InchModelIntoMillimetresPlaced) {
    std::vector<std::string> lines = model();
    // Unit 2 makes the file's lengths inches. Other lines also hold a unit, but the match on the
    // whole line, with its spacing, picks the one in the world block.
    for (std::string& l : lines)
        if (l == "\tUnit         < 1 >") l = "\tUnit         < 2 >";
    std::string path = write(lines, false);
    // The nine numbers are an origin, the direction of X and the direction of Z.
    const double placement[9] = {0, 0, 5, 0, 1, 0, 0, 0, 1};  // 5 up, X turned onto Y
    ASSERT_EQ(ZelAPI_POST_OrvelloSerial(ctx, path.c_str(), placement, 1, nullptr, nullptr, nullptr, nullptr, "RTCP"), 1);
    ZelComponent* base = ZelAPI_POST_gPpicec(ctx, "BASE");
    // The model's own -100 is scaled by 25.4 but the placement's 5 is added as it stands, already
    // in millimetres: -2540 + 5 = -2535.
    EXPECT_NEAR(base->place[2], -100 * 25.4 + 5, 1e-9);
    EXPECT_NEAR(base->place[5], 90, 1e-9);
    EXPECT_EQ(ZelAPI_POST_gPpicec(ctx, "TABLE")->place[5], 0);  // only top-level components are placed
    // "RTCP" gives zero mode 0, where "TIP" gave 3 in the test above.
    EXPECT_EQ(ctx->mach->zeroMode, 0);
    EXPECT_NEAR(ZelAPI_POST_gEngin(ctx, "X")->minimum, -500 * 25.4, 1e-9);
    EXPECT_EQ(ZelAPI_POST_gEngin(ctx, "B")->maximum, 360);  // degrees stay
    EXPECT_NEAR(ZelAPI_POST_gPpicec(ctx, "BASE")->geo[0], 1200 * 25.4, 1e-9);
}

TEST_F(ModelFile, DamagedModelsAreRefusedWithTheirLine) {
    struct Case {
        const char* what;
        int removeLine;         // 1-based line of the fixture dropped, 0 none
        const char* replaceAt;  // fixture line replaced ...
        const char* with;       // ... by this
        size_t truncateTo;      // lines kept, 0 all
        const char* expect;     // in the message
    } cases[] = {
        {"a closing line missing", 37, nullptr, nullptr, 0, "line 22"},
        {"a stray closing line", 0, "C3dPairCompArray {", "}", 0, "line 128"},
        {"truncated inside a block", 0, nullptr, nullptr, 100, "line 95"},
        {"fewer axes than announced", 0, "Num Engines  < 3 >", "Num Engines  < 5 >", 0, "line 20"},
        {"a vertex count past the block", 0, "\t\tNum Vertices  < 3 >", "\t\tNum Vertices  < 300 >", 0, "line 107"},
        {"no version line", 1, nullptr, nullptr, 0, "line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = model();
        // Dropping a line moves the later ones up by one. The expected numbers hold because they
        // lie at or before the dropped line.
        if (c.removeLine) lines.erase(lines.begin() + (c.removeLine - 1));
        if (c.replaceAt) {
            for (std::string& l : lines)
                if (l == c.replaceAt) {
                    l = c.with;
                    break;
                }
        }
        if (c.truncateTo) lines.resize(c.truncateTo);
        std::string path = write(lines, false);
        g_errors.clear();
        EXPECT_EQ(ZelAPI_POST_OrvelloSerial(ctx, path.c_str(), nullptr, 1, nullptr, nullptr, nullptr, nullptr, "RTCP"),
                  0);
        // This is an ASSERT because the next line indexes the first message.
        ASSERT_EQ(g_errors.size(), 1u);
        EXPECT_NE(g_errors[0].find(c.expect), std::string::npos) << g_errors[0];
        EXPECT_EQ(ctx->mach->components, nullptr);
        EXPECT_EQ(ctx->mach->axes, nullptr);
    }
    std::vector<std::string> binary = model();
    binary[74] = std::string("\t\tName < T\0BLE >", 16);
    g_errors.clear();
    EXPECT_EQ(ZelAPI_POST_OrvelloSerial(ctx, write(binary, false).c_str(), nullptr, 1, nullptr, nullptr, nullptr, nullptr,
                                        nullptr),
              0);
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_NE(g_errors[0].find("line 75: binary data"), std::string::npos) << g_errors[0];
    EXPECT_EQ(ZelAPI_POST_ValidModel(ctx, (dir / "missing.zelmdl").string().c_str()), 0);
    std::string notModel = write({"[project]", "kind = post"}, false, "p.zelmdl");
    EXPECT_EQ(ZelAPI_POST_ValidModel(ctx, notModel.c_str()), 0);
    const double placement[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    g_errors.clear();
    // These two entry points refuse their formats and leave one message each, even with a valid
    // placement, so index 1 below is the message of the second call.
    EXPECT_EQ(ZelAPI_POST_MySerial(ctx, "m.mch", placement, 1, nullptr, nullptr, nullptr, nullptr, "RTCP"), 0);
    EXPECT_EQ(ZelAPI_POST_CatiaModelSerial(ctx, "m.catmch", nullptr, 1, nullptr, nullptr, nullptr, nullptr, "RTCP"), 0);
    ASSERT_EQ(g_errors.size(), 2u);
    EXPECT_NE(g_errors[1].find("machine file format not supported"), std::string::npos);
}

// Filled by the axis callback below, which is a plain function without a user pointer and so has
// to record into a global.
std::string g_moves;
void onModelAxis(ZelAxis* a, const char*, double* v) {
    char buf[64];
    // %g drops trailing zeros, so whole positions read as "X=10" and can be compared as text.
    std::snprintf(buf, sizeof buf, "%s=%g ", a->name, *v);
    g_moves += buf;
}

// A post over the machine read from the model: the blocks move the model's axes (B in degrees on the
// callback, radians inside).
TEST_F(ModelFile, PostRunMovesTheAxesOfTheModel) {
    std::string path = write(model(), false);
    ASSERT_EQ(ZelAPI_POST_OrvelloSerial(ctx, path.c_str(), nullptr, 1, nullptr, nullptr, nullptr, nullptr, "TIP"), 1);
    ASSERT_EQ(ZelAPI_POST_MachBuild(ctx), 1);
    for (const char* r : {"X", "B"}) ASSERT_NE(ZelAPI_POST_AddAddr(ctx, r), nullptr);
    const char* lines[] = {"GOTO/*", "   REGISTER.X.VALUE = CLDATAN.1", "   REGISTER.B.VALUE = CLDATAN.4",
                           "   OUTPUT (REGISTER.X, REGISTER.B, NEWLIN)", "RETURN"};
    // The macro goes in line by line and in order: the head that matches GOTO, the three body
    // lines, then RETURN. The last number differs with the position: 1 for the head, 0 for the
    // body, 2 for the end.
    ZelAPI_POST_MacAddStat(ctx, lines[0], 1, 1, 1, 1, nullptr);
    for (int k = 1; k < 4; ++k) ZelAPI_POST_MacAddStat(ctx, lines[k], 1, 1, 2, 0, nullptr);
    ZelAPI_POST_MacAddStat(ctx, lines[4], 1, 1, 2, 2, nullptr);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the post run reads it. The fourth number of each GOTO is the B angle in degrees.
    std::ofstream((dir / "in.apt").string(), std::ios::binary) << "GOTO/10,0,0,90\nGOTO/-20,0,0,0\n";
    ZelAPI_POST_SetClName(ctx, (dir / "in.apt").string().c_str());
    ZelAPI_POST_SetTapeName(ctx, (dir / "out.nc").string().c_str());
    ZelAPI_LoadPostMoveMachineAxisCallBack(onModelAxis);
    g_moves.clear();
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    // Registered without a context, like the error callback, but TearDown does not reset this one,
    // so the test does it before any check can end it early.
    ZelAPI_LoadPostMoveMachineAxisCallBack(nullptr);
    // The first block repeats the home positions, X 10 and B 90, and both axes are still reported.
    EXPECT_EQ(g_moves, "X=10 B=90 X=-20 B=0 ");
    ZelAxis* x = ZelAPI_POST_gEngin(ctx, "X");
    ZelAxis* b = ZelAPI_POST_gEngin(ctx, "B");
    ASSERT_TRUE(x && b);
    EXPECT_EQ(x->value, -20);
    EXPECT_NEAR(b->value, 0, 1e-12);
    EXPECT_TRUE(g_errors.empty()) << g_errors[0];
}

} // namespace
