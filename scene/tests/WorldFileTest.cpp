// The world file: a machine of five axes written and read back field by field, axis motion that moves
// exactly its subtree, files of older versions, damaged files, skipped blocks and safe saves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "TestFiles.h"
#include "fw/FileRequest.h"
#include "fw/Reporter.h"
#include "vexel/3dCamera.h"
#include "vexel/3dMaterial.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/DefinitionText.h"
#include "vexel/Vexel.h"

namespace {

// A null parent puts the node at the top level. The returned pointer serves as the parent of the
// next node, which is how Build strings its chain together.
C3dObjectNode* Node(C3dWorld& world, const char* name, C3dObject* parent, double x, double y, double z) {
    auto* n = new C3dObjectNode;
    n->Name = name;
    world.AddObject(n, parent);
    n->SetOrigin(x, y, z, 0, 1);
    n->UpdateOriginExpr();
    return n;
}

template <class T>
T* Axis(C3dWorld& world, const char* name, C3dObject* carried, double dx, double dy, double dz) {
    auto* a = new T;
    a->m_Name = a->m_RegName = name;
    a->m_Direction[0] = dx;
    a->m_Direction[1] = dy;
    a->m_Direction[2] = dz;
    // The limits leave room for the 25 and 90 that the motion test sets.
    a->m_Minimum = -500;
    a->m_Maximum = 500;
    // The order of the Axis calls is the order of the list, which the read-back test walks in step
    // with the loaded one.
    world.m_EngineList.Append(a);
    carried->SetEngine(a);
    return a;
}

// Base { X { Y { Z { B { C { Tool } } } } } } with three linear and two rotary axes, and a fixture
// beside it on the base.
class Machine : public TempDirTest {
protected:
    // Error boxes are switched off for the run, so tests see errors only through the CString they
    // pass. Vexel is shared by all tests, hence the saved value that TearDown restores.
    void SetUp() override {
        TempDirTest::SetUp();
        m_showErrors = Vexel.m_bShowErrors;
        Vexel.m_bShowErrors = 0;
        Build(world);
    }
    void TearDown() override {
        Vexel.m_bShowErrors = m_showErrors;
        TempDirTest::TearDown();
    }
    // ReadsBackFieldByField compares many of these values as literals, among them the name, the
    // unit, the blue parts 0.3 and 0.25 and the variable's 100. A change here has to be made there
    // too.
    static void Build(C3dWorld& w) {
        w.m_Name = "Five Axis Mill";
        w.m_Unit = 2;
        w.m_Group = 1;
        w.m_DisplayGrid = 1;
        w.m_EnableFog = 1;
        w.m_BackgroundColor.SetColor4f(0.1f, 0.2f, 0.3f, 1);
        w.m_AmbientColor.SetColor4f(0.5f, 0.5f, 0.25f, 1);
        w.m_VariableArray.Add("LEN", "100", "stroke");
        C3dObjectNode* base = Node(w, "Base", nullptr, 0, 0, 0);
        C3dObjectNode* x = Node(w, "X Slide", base, 0, 0, 100);
        C3dObjectNode* y = Node(w, "Y Slide", x, 0, 0, 50);
        C3dObjectNode* z = Node(w, "Z Head", y, 0, 0, 50);
        C3dObjectNode* b = Node(w, "B Fork", z, 0, 0, -20);
        C3dObjectNode* c = Node(w, "C Spindle", b, 0, 0, -10);
        C3dObjectNode* tool = Node(w, "Tool", c, 0, 0, -30);
        // Hangs on the base and not in the chain, which makes it the control object: no axis may
        // move it.
        Node(w, "Fixture", base, 200, 0, 0);
        Axis<C3dObjectEnginLinear>(w, "X", x, 1, 0, 0);
        Axis<C3dObjectEnginLinear>(w, "Y", y, 0, 1, 0);
        auto* zAxis = Axis<C3dObjectEnginLinear>(w, "Z", z, 0, 0, 1);
        // The typed face repeats the direction (0, 0, 1) given to the axis, so both descriptions
        // agree.
        zAxis->m_DirectionFace = new CAttachFaceEdit(0, 0, 1);
        auto* bAxis = Axis<C3dObjectEnginRotary>(w, "B", b, 0, 1, 0);
        // The axis runs along Y, so a centre 5 away in X puts the fork's own origin off the line
        // of rotation. Turning B therefore moves that origin, which the quarter circle check
        // relies on.
        bAxis->m_Center[0] = 5;
        bAxis->m_Channel = "1";
        auto* cAxis = Axis<C3dObjectEnginRotary>(w, "C", c, 0, 0, 1);
        cAxis->m_CenterPoint = new CAttachPointEdit(0, 0, 0);
        // The tests compare the slave flag and its expression only as stored fields.
        cAxis->m_Slave = 1;
        cAxis->m_SlaveExpr = "MACHINE.B*2";
        // The tool sits on the spindle by a typed face and point.
        auto* frame = new CAttachFacePoint;
        // The spindle face looks down and the tool face looks up, so the two meet. The parent
        // point (0, 0, -30) equals the origin given to Tool above, so the attachment and the
        // placed position agree.
        frame->m_ParentFace = new CAttachFaceEdit(0, 0, -1);
        frame->m_ChildFace = new CAttachFaceEdit(0, 0, 1);
        frame->m_ParentPoint = new CAttachPointEdit(0, 0, -30);
        frame->m_ChildPoint = new CAttachPointEdit(0, 0, 0);
        tool->AttachSolver = frame;
        tool->AttachmentPoint = 1;
    }
    // The translation stands in the fourth column of the matrix. It is asked for again at each
    // call, so the result follows the axis values of the moment.
    static void WorldOrigin(C3dObject* o, double* out) {
        double m[4][4];
        o->GetTransformMatrix(m, 1);
        out[0] = m[0][3];
        out[1] = m[1][3];
        out[2] = m[2][3];
    }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. A failed read thus
    // comes back as a null pointer, and the caller has to test it before use. The unique_ptr takes
    // over the world that ReadWorldFile returns.
    std::unique_ptr<C3dWorld> SaveAndRead(C3dWorld& w, CString* warnings = nullptr) {
        CString error;
        EXPECT_TRUE(w.SaveWorldFile(Path("machine.zelmdl").c_str(), &camera, &error)) << error.GetString();
        std::unique_ptr<C3dWorld> back(
            C3dWorld::ReadWorldFile(Path("machine.zelmdl").c_str(), &camera, &error, warnings));
        EXPECT_NE(back, nullptr) << error.GetString();
        return back;
    }
    // gtest builds a new fixture for each test, so motions and solvers set in one test do not
    // reach the next.
    C3dWorld world;
    C3dCamera camera;
    int m_showErrors = 0;
};

TEST_F(Machine, ReadsBackFieldByField) {
    auto back = SaveAndRead(world);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_Name, "Five Axis Mill");
    EXPECT_EQ(back->m_Unit, 2);
    EXPECT_EQ(back->m_Group, 1);
    EXPECT_EQ(back->m_DisplayGrid, 1);
    EXPECT_EQ(back->m_EnableFog, 1);
    EXPECT_FLOAT_EQ(back->m_BackgroundColor.m_fBlue, 0.3f);
    EXPECT_FLOAT_EQ(back->m_AmbientColor.m_fBlue, 0.25f);
    ASSERT_EQ(back->m_VariableArray.GetCount(), 1);
    EXPECT_EQ(back->m_VariableArray.GetItemFromIndex(0)->m_strValue, "100");

    // Stops here on a wrong count, since the loop below pairs the axes by position and would
    // quietly end with the shorter list.
    ASSERT_EQ(back->m_EngineList.GetCount(), 5);
    POSITION a = world.m_EngineList.GetHeadPosition(), b = back->m_EngineList.GetHeadPosition();
    while (a && b) {
        auto* from = static_cast<C3dObjectEngin*>(world.m_EngineList.GetNext(a));
        auto* to = static_cast<C3dObjectEngin*>(back->m_EngineList.GetNext(b));
        // The list hands out base class pointers, so the kind has to be compared as well: a rotary
        // axis read as a linear one could still match in name and limits.
        EXPECT_EQ(to->GetRuntimeClass(), from->GetRuntimeClass());
        EXPECT_EQ(to->m_Name, from->m_Name);
        EXPECT_EQ(to->m_Channel, from->m_Channel);
        EXPECT_EQ(to->m_Index, from->m_Index);
        EXPECT_EQ(to->m_Minimum, -500);
        EXPECT_EQ(to->m_Slave, from->m_Slave);
        EXPECT_EQ(to->m_SlaveExpr, from->m_SlaveExpr);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(to->m_Direction[i], from->m_Direction[i]);
        // The carriers belong to two different worlds, so they are compared by name and not by
        // pointer.
        C3dObject* carrierFrom = world.GetObjectFromEngine(from);
        C3dObject* carrierTo = back->GetObjectFromEngine(to);
        ASSERT_NE(carrierTo, nullptr) << to->m_Name.GetString();
        EXPECT_EQ(carrierTo->Name, carrierFrom->Name);
    }
    auto* bAxis = static_cast<C3dObjectEnginRotary*>(back->m_EngineList.Find(CString("B")));
    EXPECT_EQ(bAxis->m_Center[0], 5);
    EXPECT_NE(static_cast<C3dObjectEnginRotary*>(back->m_EngineList.Find(CString("C")))->m_CenterPoint,
              nullptr);

    for (const char* name :
         {"Base", "X Slide", "Y Slide", "Z Head", "B Fork", "C Spindle", "Tool", "Fixture"}) {
        C3dObject* from = world.FindObject(name);
        C3dObject* to = back->FindObject(name);
        ASSERT_NE(to, nullptr) << name;
        EXPECT_EQ(to->ParentExpr, from->ParentExpr) << name;
        // Origins have passed through decimal text, so a small tolerance is allowed.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(to->Origin[i], from->Origin[i], 1e-6) << name;
    }
    C3dObject* tool = back->FindObject("Tool");
    EXPECT_EQ(tool->AttachmentPoint, 1);
    ASSERT_NE(tool->AttachSolver, nullptr);
    // Checks the real type behind the solver pointer; another kind of solver would also be
    // non-null.
    EXPECT_TRUE(tool->AttachSolver->IsKindOf(CAttachFacePoint::GetThisClass()));
}

// Each axis moves its own object and everything below it, and nothing else; a rotary axis turns about
// its centre.
TEST_F(Machine, EachAxisMovesExactlyItsSubtree) {
    // The order matters: the chain runs from index 0 to 6 and the fixture comes last. What an axis
    // carries is then one unbroken range, from firstMoved to 6. For Z, with k = 2, it is 3 to 6: Z
    // Head, B Fork, C Spindle and Tool.
    const char* names[] = {"Base", "X Slide", "Y Slide", "Z Head", "B Fork", "C Spindle", "Tool", "Fixture"};
    const char* axes[] = {"X", "Y", "Z", "B", "C"};
    const int firstMoved[] = {1, 2, 3, 4, 5}; // the index in names of the carried object
    for (int k = 0; k < 5; ++k) {
        double before[8][3], after[8][3];
        for (int i = 0; i < 8; ++i)
            WorldOrigin(world.FindObject(names[i]), before[i]);
        C3dObjectEngin* axis = world.m_EngineList.Find(CString(axes[k]));
        // The first three axes are linear and travel 25; the two rotary ones turn by 90 degrees.
        const double value = k < 3 ? 25 : 90;
        axis->m_Home = value;
        for (int i = 0; i < 8; ++i)
            WorldOrigin(world.FindObject(names[i]), after[i]);
        // Back to zero before the next axis, so that each motion is measured alone and from the
        // same rest position.
        axis->m_Home = 0;
        for (int i = 0; i < 8; ++i) {
            double d = 0;
            // The sum of the absolute differences equals the travel only because each linear axis
            // is parallel to a world axis: 25 along X gives 25 + 0 + 0.
            for (int c = 0; c < 3; ++c)
                d += std::fabs(after[i][c] - before[i][c]);
            const bool inSubtree = i >= firstMoved[k] && i <= 6;
            if (k < 3) {
                EXPECT_NEAR(d, inSubtree ? 25 : 0, 1e-9) << axes[k] << " " << names[i];
            } else if (!inSubtree) {
                // Inside the subtree of a rotary axis no distance is asked for, because an origin
                // that lies on the line of rotation stays where it is although its object turns.
                EXPECT_NEAR(d, 0, 1e-9) << axes[k] << " " << names[i];
            }
        }
    }
    // B turns about the line through its centre (5, 0, 0 from its origin) along Y: its own origin keeps
    // its distance 5 from that line and moves on a quarter circle.
    C3dObject* fork = world.FindObject("B Fork");
    double o0[3], o1[3];
    // All axes are at zero again after the loop, so o0 is the rest position.
    WorldOrigin(fork, o0);
    world.m_EngineList.Find(CString("B"))->m_Home = 90;
    WorldOrigin(fork, o1);
    const double centre[3] = {o0[0] + 5, o0[1], o0[2]};
    EXPECT_NEAR(std::hypot(o1[0] - centre[0], o1[2] - centre[2]), 5, 1e-9);
    EXPECT_NEAR(o1[1], o0[1], 1e-9);
    // The straight distance between the ends of a quarter circle of radius 5 is 5 times the root
    // of 2, about 7.07. A turn by a wrong angle would keep the radius but miss this value.
    EXPECT_NEAR(std::hypot(o1[0] - o0[0], o1[2] - o0[2]), 5 * std::sqrt(2.0), 1e-9);
}

// ---- older files, damage, skipped blocks ----------------------------------------------------------

std::string WorldBlock(const char* version, bool group, const char* macrosInside, const char* afterBlock,
                       const char* beforeVariables = "") {
    // Builds the world block of an older file around the parts that differ between versions.
    // Macros can stand before the closing brace (macrosInside) or after it (afterBlock), and
    // beforeVariables is put right in front of the variable count. Axes and objects are left to
    // the caller to append.
    std::string s = std::string("// Version: ") + version +
                    "\r\n// Orvello World Definition File\r\n// test\r\n"
                    "#include   < >\t//Our Worlds Materials\r\n"
                    "C3dWorld {\r\n\tName         < Old Mill >\r\n\tUnit         < 1 >\r\n";
    if (group) s += "\tGroup         < 1 >\r\n";
    // The texture count occurs twice, before and after the colours, with one blank before the
    // bracket the first time and two the second.
    s += "\tDisplayAxis  < 0 >\r\n\tDisplayGrid  < 1 >\r\n\tDisplayMode  < 2 >\r\n\tAnimateWorld < 0 >\r\n"
         "\tCull Faces   < 1 >\r\n\tCull Frustum < 0 >\r\n\tLight Local  < 1 >\r\n\t2Sided Light < 1 >\r\n"
         "\tEnable Fog   < 0 >\r\n\tNum Textures < 0 >\r\n\tBackground Color:\r\n\t\tC3dColor {\r\n"
         "\t\t\tName    < >\r\n\t\t\tColor   < 0.1 0.1 0.1 1 > // RGBA\r\n\t\t}\r\n\tAmbient Color:\r\n"
         "\t\tC3dColor {\r\n\t\t\tName    < >\r\n\t\t\tColor   < 0.9 0.9 0.9 1 > // RGBA\r\n\t\t}\r\n"
         "\tNum Textures  < 0 >\r\n";
    s += beforeVariables;
    s += "\tNum Variables < 0 >\r\n";
    s += macrosInside;
    s += "}\r\n\r\n";
    s += afterBlock;
    return s;
}

class WorldFiles : public Machine {
protected:
    // The decoded lines of a written file: a plain file of the same content.
    static std::string PlainText(const std::string& path) {
        CFile f;
        EXPECT_TRUE(f.Open(path.c_str(), CFile::modeRead));
        CArchive ar(&f, CArchive::load);
        CDefinitionFile def(ar);
        std::string text;
        CString line;
        // Lines are joined again with "\r\n", which the edits in the tests below rely on when they
        // look for the start or end of a line.
        while (def.ReadLine(line))
            text += std::string(line.GetString()) + "\r\n";
        return text;
    }
    std::unique_ptr<C3dWorld> Read(const std::string& text, CString* error, CString* warnings = nullptr) {
        // Each call writes over the same in.zelmdl. The tests that expect a refused save use this
        // path again to check that the file still holds the text given here.
        WriteBytes(Path("in.zelmdl"), text);
        return std::unique_ptr<C3dWorld>(
            C3dWorld::ReadWorldFile(Path("in.zelmdl").c_str(), &camera, error, warnings));
    }
};

TEST_F(WorldFiles, OlderVersionsReadTheirLayout) {
    // An old-style linear axis block of the file's version.
    auto axes = [](int v) {
        std::string s = "Num Engines  < 1 >\r\n\r\nC3dObjectEnginLinear {\r\n"
                        "\tName          < X >\r\n\tType          < 1 >\r\n"
                        "\tUnit          < 1 >\r\n\tDirection     < 1 0 0 >\r\n";
        // The layout grows with the version: the face block comes after 1.04, Index after 1.05,
        // Spare and Cut from 1.12 on. A 1.05 file therefore has the face block but no Index, and a
        // 1.16 file has them all.
        if (v > 104)
            s += "\tCAttachFaceEdit {\r\n\t\tDirection < 1 0 0 > \r\n\t\tDirection_X_Expr < 1 >\r\n"
                 "\t\tDirection_Y_Expr < 0 >\r\n\t\tDirection_Z_Expr < 0 >\r\n\t}\r\n";
        s += "\tLocal Direction < 0 >\r\n"
             "\tDirFlag       < 0 >\r\n\tReverse       < 0 >\r\n\tMinimum Step  < 0.01 >\r\n"
             "\tRapid Move    < 100 >\r\n\tHome          < 12 >\r\n\tTool Change   < 0 >\r\n"
             "\tMove For Tool < 0 >\r\n\tMaximum       < 50 >\r\n\tMinimum       < -50 >\r\n"
             "\tLimit Maximum < 1 >\r\n\tLimit Minimum < 1 >\r\n\tAcceleration  < 0 >\r\n"
             "\tUse Acce      < 0 >\r\n\tDeceleration  < 0 >\r\n\tUse Dec       < 0 >\r\n"
             "\tHP            < 100 >\r\n\tChannel        < 1 >\r\n";
        if (v > 105) s += "\tIndex          < 1 >\r\n";
        if (v >= 112) s += "\tSpare          < 0 >\r\n\tCut            < 0 >\r\n";
        return s + "}\r\n\r\n";
    };
    // One row for each side of a layout change. Macros stand inside the world block up to 1.16 and
    // after it from 1.17; the 1.04 row has none at all. Group appears with 1.21, and without its
    // line the field must read as 0. The two lowest versions also carry two blank lines before the
    // variable count.
    struct Case {
        const char* version;
        bool group;
        const char* inside;
        const char* after;
        int expectGroup;
        const char* spare;
    } cases[] = {
        {"1.04", false, "", "", 0, "\t\t\r\n\t\t\r\n"},
        {"1.05", false, "\tNum Macros < 0 >\r\n", "", 0, "\t\t\r\n\t\t\r\n"},
        {"1.16", false, "\tNum Macros < 0 >\r\n", "", 0, ""},
        {"1.17", false, "", "\tNum Macros < 0 >\r\n\r\n", 0, ""},
        {"1.20", false, "", "\tNum Macros < 0 >\r\n\r\n", 0, ""},
        {"1.21", true, "", "\tNum Macros < 0 >\r\n\r\n", 1, ""},
    };
    for (const Case& c : cases) {
        std::string text = WorldBlock(c.version, c.group, c.inside, c.after, c.spare);
        // Rounded and not cut, because the product can fall just below the whole number: 1.16
        // times 100 must give 116, while a plain cast could give 115.
        text += axes(static_cast<int>(std::lround(std::stod(c.version) * 100)));
        CString error;
        auto w = Read(text, &error);
        ASSERT_NE(w, nullptr) << c.version << ": " << error.GetString();
        EXPECT_EQ(w->m_Name, "Old Mill") << c.version;
        EXPECT_EQ(w->m_Group, c.expectGroup);
        EXPECT_EQ(w->m_DisplayGrid, 1);
        EXPECT_FLOAT_EQ(w->m_AmbientColor.m_fRed, 0.9f);
        ASSERT_EQ(w->m_EngineList.GetCount(), 1) << c.version;
        auto* x = static_cast<C3dObjectEngin*>(w->m_EngineList.GetHead());
        EXPECT_EQ(x->m_Name, "X");
        // Home stands behind the optional face block, so reading 12 shows that the reader took or
        // left out that block as the version demands.
        EXPECT_EQ(x->m_Home, 12);
    }
}

// A version number no version can be (it once became an int unchecked) makes world, object and
// material files damaged at their first line.
TEST_F(WorldFiles, VersionNumbersOutOfRangeAreRefusedWithTheirLine) {
    CString error;
    ASSERT_TRUE(world.SaveWorldFile(Path("good.zelmdl").c_str(), &camera, &error)) << error.GetString();
    const std::string plainWorld = PlainText(Path("good.zelmdl"));
    C3dObject* base = world.FindObject("Base");
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(base->SaveObject(Path("base.obd").c_str(), &world));
    const std::string plainObject = PlainText(Path("base.obd"));
    // Replaces the whole first line and keeps everything from the first line end on, so the
    // version is the only thing that differs from a good file.
    auto withVersion = [](const std::string& text, const char* version) {
        return "// Version: " + std::string(version) + text.substr(text.find("\r\n"));
    };
    const char* const kRefused = "line 1: the version number is out of range";
    // SetUp turned the boxes off. The world reader hands its message back through error and does
    // not need them; TearDown restores the setting.
    Vexel.m_bShowErrors = 1; // the object and material readers report through the library's boxes
    // The values cover a huge, a negative and a just too large number; 3.4e38 still fits into a
    // float, so a check for infinity alone would let it pass. With 1e6 refused and 999999 accepted
    // at the end, the bound is held from both sides.
    for (const char* version : {"1e30", "-1e30", "1e6", "3.4e38"}) {
        auto w = Read(withVersion(plainWorld, version), &error);
        EXPECT_EQ(w, nullptr) << version;
        EXPECT_NE(error.Find(kRefused), -1) << version << ": " << error.GetString();

        // A new reporter in each round keeps a message about the previous version from satisfying
        // the object check.
        fw::RecordingReporter reporter;
        WriteBytes(Path("in.obd"), withVersion(plainObject, version));
        std::unique_ptr<C3dObject> object(C3dObject::LoadObject(Path("in.obd").c_str(), nullptr, &world));
        EXPECT_EQ(object, nullptr) << version;
        EXPECT_NE(reporter.LastText().Find(kRefused), -1)
            << version << ": " << reporter.LastText().GetString();

        // The version line is the whole file, since reading has to stop there anyway.
        WriteBytes(Path("in.mtl"), "// Version: " + std::string(version) + "\r\n");
        C3dMaterialList materials;
        materials.LoadMaterials(Path("in.mtl").c_str());
        EXPECT_EQ(materials.GetCount(), 0) << version;
        EXPECT_NE(reporter.LastText().Find(kRefused), -1)
            << version << ": " << reporter.LastText().GetString();
    }
    // The largest version below the bound still reads.
    EXPECT_NE(Read(withVersion(plainWorld, "999999"), &error), nullptr) << error.GetString();
}

// A damaged file says where reading stopped and gives no world. A block of a kind this library does
// not read is skipped and named, everything else is read, and the load counts as incomplete: the file
// is not written over, since the save would drop the block.
TEST_F(WorldFiles, DamageAndUnknownBlocks) {
    CString error;
    ASSERT_TRUE(world.SaveWorldFile(Path("good.zelmdl").c_str(), &camera, &error)) << error.GetString();
    const std::string good = ReadBytes(Path("good.zelmdl"));
    // Cuts the file as it was stored, not its decoded text, so the damage falls wherever two
    // thirds of the bytes end.
    auto cut = Read(good.substr(0, good.size() * 2 / 3), &error);
    EXPECT_EQ(cut, nullptr);
    EXPECT_NE(error.Find("line "), -1) << error.GetString();
    // An empty file fails for want of a version line, and the message has to say so.
    EXPECT_EQ(Read("", &error), nullptr);
    EXPECT_NE(error.Find("version"), -1) << error.GetString();

    const std::string plain = PlainText(Path("good.zelmdl"));
    // The saved machine with an unknown block inserted before the first line holding `at` (the first
    // object, the first axis); the axis count line is replaced when `count` is given.
    // With `inside`, the block goes into the object, just before the object's closing line.
    struct Case {
        const char* at;
        const char* block;
        const char* count;
        const char* name;
        bool inside = false;
    } cases[] = {
        {"C3dObjectNode {", "C3dObjectGadget {\r\n\tSize < 1 >\r\n\tInner {\r\n\t}\r\n}\r\n", nullptr,
         "C3dObjectGadget"},
        {"C3dObjectEnginLinear {", "C3dObjectEnginGantry {\r\n\tName < G >\r\n}\r\n\r\n",
         "Num Engines  < 6 >", "C3dObjectEnginGantry"},
        {"C3dObjectNode {", "\tC3dObjectWidget {\r\n\t\tSize < 2 >\r\n\t}\r\n", nullptr, "C3dObjectWidget", true},
    };
    for (const Case& c : cases) {
        std::string text = plain;
        if (c.count) {
            const std::size_t count = text.find("Num Engines  < 5 >");
            ASSERT_NE(count, std::string::npos);
            // The new count is written over exactly as many characters as it has itself, so it
            // must be as long as the old one. It says 6 because the unknown block is counted with
            // the five real axes, although only five are loaded.
            text.replace(count, std::strlen(c.count), c.count);
        }
        const std::size_t at = text.find(c.at);
        ASSERT_NE(at, std::string::npos) << c.name;
        if (c.inside) {
            // the object's own closing line: the first line that is its indent and "}"
            const std::size_t lineStart = text.rfind("\r\n", at) + 2;
            const std::string indent = text.substr(lineStart, at - lineStart);
            // The indent must follow directly on a line end, so the closing lines of nested
            // blocks, which are indented further, do not match.
            const std::size_t close = text.find("\r\n" + indent + "}\r\n", at);
            ASSERT_NE(close, std::string::npos) << c.name;
            // Skipping the two characters of the line end puts the block at the start of a line,
            // just ahead of the object's closing brace.
            text.insert(close + 2, indent + c.block);
        } else {
            // Goes back to the start of the found line, so that line keeps its own indent behind
            // the inserted block.
            text.insert(text.rfind("\r\n", at) + 2, c.block);
        }
        CString warnings;
        // The previous round left a message from its saves; without this the check below could not
        // tell whose text it sees.
        error.Empty();
        auto w = Read(text, &error, &warnings);
        ASSERT_NE(w, nullptr) << c.name << ": " << error.GetString();
        EXPECT_NE(warnings.Find(c.name), -1) << warnings.GetString();
        // A world together with this text means that it was read with gaps; a damaged file gives a
        // null pointer instead.
        EXPECT_EQ(error, "incomplete load") << c.name;
        EXPECT_EQ(w->m_EngineList.GetCount(), 5) << c.name;
        EXPECT_NE(w->FindObject("Tool"), nullptr) << c.name;
        EXPECT_NE(w->FindObject("Fixture"), nullptr) << c.name;
        // The refusal concerns only the file the world was read from. The same world may be saved
        // under another name, as the last line of the loop shows.
        EXPECT_FALSE(w->SaveWorldFile(Path("in.zelmdl").c_str(), &camera, &error)) << c.name;
        EXPECT_NE(error.Find("incompletely"), -1) << error.GetString();
        EXPECT_EQ(ReadBytes(Path("in.zelmdl")), text) << c.name;
        EXPECT_TRUE(w->SaveWorldFile(Path("elsewhere.zelmdl").c_str(), &camera, &error)) << error.GetString();
    }
    // A file with nothing skipped loads complete.
    error.Empty();
    auto whole = Read(plain, &error);
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(error.IsEmpty()) << error.GetString();
    EXPECT_EQ(whole->m_LoadIncomplete, 0);
}

// A save that cannot complete leaves the old file; a world loaded incompletely is not written over its
// own file.
TEST_F(WorldFiles, SavesNeverHarmTheOldFile) {
    CString error;
    const std::string path = Path("keep.zelmdl");
    ASSERT_TRUE(world.SaveWorldFile(path.c_str(), &camera, &error));
    const std::string before = ReadBytes(path);
    // The folder does not exist, so the save cannot even start its file and has to say why.
    EXPECT_FALSE(world.SaveWorldFile(Path("no/such/folder/x.zelmdl").c_str(), &camera, &error));
    EXPECT_FALSE(error.IsEmpty());
    std::unique_ptr<C3dWorld> loaded(C3dWorld::ReadWorldFile(path.c_str(), &camera, &error, nullptr));
    ASSERT_NE(loaded, nullptr);
    // The file itself was read in full; setting the flag by hand tests the refusal without needing
    // an unknown block.
    loaded->m_LoadIncomplete = 1;
    EXPECT_FALSE(loaded->SaveWorldFile(path.c_str(), &camera, &error));
    EXPECT_NE(error.Find("incompletely"), -1);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(loaded->SaveWorldFile(Path("other.zelmdl").c_str(), &camera, &error));
}

// A top-level reference to a missing file: Cancel at the question stops the reading there, No passes
// the reference over and reads on; either way the load is incomplete and the file is not written over.
TEST_F(WorldFiles, MissingReferencedFileLeavesTheLoadIncomplete) {
    CString error;
    ASSERT_TRUE(world.SaveWorldFile(Path("good.zelmdl").c_str(), &camera, &error)) << error.GetString();
    std::string text = PlainText(Path("good.zelmdl"));
    const std::size_t first = text.find("C3dObjectNode {");
    ASSERT_NE(first, std::string::npos);
    // Put before the first object, so every object of the machine comes after the reference and
    // shows whether reading went on.
    text.insert(text.rfind("\r\n", first) + 2,
                "C3dObjectFile {\r\n\tFile Type    < 1 >\r\n\tFile Path    < parts/spindle.stl >\r\n"
                "\tFile Name    < spindle >\r\n\tFile Unit    < 1 >\r\n\tName         < Spindle >\r\n}\r\n");
    const struct {
        int answer;
        bool restRead;
    } cases[] = {{IDCANCEL, false}, {IDNO, true}};
    for (const auto& c : cases) {
        fw::RecordingReporter boxes;
        // Answers the question before it is asked: Read brings up the box, and the recorder
        // replies with this button.
        boxes.Answer(c.answer);
        error.Empty();
        auto w = Read(text, &error);
        // Even Cancel gives a world, holding what was read up to that point, not a null pointer as
        // damage does.
        ASSERT_NE(w, nullptr) << c.answer << ": " << error.GetString();
        ASSERT_FALSE(boxes.Boxes().empty());
        EXPECT_NE(boxes.Boxes()[0].request.text.Find("parts/spindle.stl\" couldn't be found"), -1)
            << boxes.Boxes()[0].request.text.GetString();
        EXPECT_EQ(error, "incomplete load") << c.answer;
        // The flag that Cancel clears is set again once the load is over, so the world is ready
        // for another one.
        EXPECT_EQ(w->m_ContinueLoading, 1) << c.answer;
        // The axes are present in both cases; Cancel costs only the objects behind the reference.
        EXPECT_EQ(w->m_EngineList.GetCount(), 5) << c.answer;
        EXPECT_EQ(w->FindObject("Base") != nullptr, c.restRead) << c.answer;
        EXPECT_EQ(w->FindObject("Tool") != nullptr, c.restRead) << c.answer;
        EXPECT_FALSE(w->SaveWorldFile(Path("in.zelmdl").c_str(), &camera, &error)) << c.answer;
        EXPECT_NE(error.Find("incompletely"), -1) << error.GetString();
        EXPECT_EQ(ReadBytes(Path("in.zelmdl")), text) << c.answer;
        EXPECT_TRUE(w->SaveWorldFile(Path("elsewhere.zelmdl").c_str(), &camera, &error)) << error.GetString();
    }
}

// A file older than 1.25 keeps no attachment solvers below the top level; one older than 1.06 has its
// axes numbered by occurrence.
TEST_F(WorldFiles, OldAssemblyDataIsDropped) {
    CString error;
    world.FindObject("Base")->AttachmentPoint = 1;
    // Gives the top-level object a solver too, so the test can tell the level apart from the
    // version: Base must keep its solver and Tool, far below it, must lose its own.
    world.FindObject("Base")->AttachSolver = new CAttachTwoPoints;
    ASSERT_TRUE(world.SaveWorldFile(Path("new.zelmdl").c_str(), &camera, &error)) << error.GetString();
    std::string plain = PlainText(Path("new.zelmdl"));
    // The replacement below overwrites exactly these 16 characters, so the line has to begin this
    // way.
    ASSERT_EQ(plain.rfind("// Version: 1.25", 0), 0u);
    plain.replace(0, 16, "// Version: 1.24");
    auto old = Read(plain, &error);
    ASSERT_NE(old, nullptr) << error.GetString();
    EXPECT_EQ(old->FindObject("Tool")->AttachSolver, nullptr);
    EXPECT_EQ(old->FindObject("Tool")->AttachmentPoint, 0);
    EXPECT_NE(old->FindObject("Base")->AttachSolver, nullptr); // the top level keeps its own
    EXPECT_EQ(old->m_EngineList.GetCount(), 5);
    // The same text with its version left at 1.25 keeps Tool's solver, which shows that the
    // version number alone makes the difference.
    auto current = Read(PlainText(Path("new.zelmdl")), &error);
    ASSERT_NE(current, nullptr);
    EXPECT_NE(current->FindObject("Tool")->AttachSolver, nullptr);
}

// Files a model names are opened only when they are ordinary files: a device, a folder or a missing
// file loads nothing and the model reads on.
TEST_F(WorldFiles, NamedFilesMustBeOrdinaryFiles) {
    // A folder with the extension of a material file: its name looks right and only its kind gives
    // it away.
    std::filesystem::create_directories(Path("folder.mtl"));
    // /dev/zero opens like a file but never ends, so a reader that took it for one would not
    // return. The last name also has a blank in it.
    for (std::string named : {std::string("/dev/zero"), Path("folder.mtl"), std::string("Default.mtl"),
                              std::string("no such.mtl")}) {
        std::string text = WorldBlock("1.25", true, "", "\tNum Macros < 0 >\r\n\r\n");
        const std::size_t at = text.find("#include   < >");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 14, "#include   < " + named + " >");
        // Finds the first of the two texture counts, as the second has two blanks before its
        // bracket. The texture added here names the device too, so both ways of naming a file are
        // tried in one load.
        const std::size_t textures = text.find("\tNum Textures < 0 >");
        text.replace(textures, 20, "\tNum Textures < 1 >\r\n\tCTexture     < /dev/zero >");
        text += "Num Engines  < 0 >\r\n\r\n";
        CString error;
        auto w = Read(text, &error);
        ASSERT_NE(w, nullptr) << named << ": " << error.GetString();
        EXPECT_EQ(w->m_Name, "Old Mill");
        EXPECT_EQ(w->m_TextureArray.GetCount(), 0);
    }
}

// The question for a missing external file: No skips it, Cancel stops the loading, Yes asks for the
// file with the filter of its kind.
TEST_F(WorldFiles, MissingFilesAreAskedFor) {
    fw::RecordingReporter boxes;
    fw::ScriptedFileRequests files;
    // The answers are used up in this order, one for each EnterFileManually call below.
    boxes.Answer(IDNO).Answer(IDCANCEL).Answer(IDYES);
    files.Choose("/models/new", {"spindle.stl"});
    char name[256] = "";
    // No gives an empty path, but name is still filled in: "spindle", without folder or extension,
    // even though the path uses backslashes.
    EXPECT_EQ(world.EnterFileManually("C:\\old\\parts\\spindle.stl", 1, name), "");
    EXPECT_STREQ(name, "spindle");
    EXPECT_EQ(world.m_ContinueLoading, 1);
    EXPECT_NE(boxes.LastText().Find("FilePath \"C:\\old\\parts\\spindle.stl\" couldn't be found"), -1);
    EXPECT_EQ(world.EnterFileManually("/old/a.sor", 11, name), "");
    // Called directly, Cancel leaves the flag at 0, and it stays so until the next line sets it
    // again for the third question.
    EXPECT_EQ(world.m_ContinueLoading, 0);
    world.m_ContinueLoading = 1;
    // Yes returns the chosen folder and file name joined by a slash, not the path that was asked
    // for.
    EXPECT_EQ(world.EnterFileManually("/old/parts/spindle.stl", 1, name), "/models/new/spindle.stl");
    // Only Yes opens the file dialog; No and Cancel add no request.
    ASSERT_EQ(files.FileRequests().size(), 1u);
    const fw::FileRequest& asked = files.FileRequests()[0];
    EXPECT_EQ(asked.title, "File Import");
    ASSERT_EQ(asked.filters.size(), 1u);
    EXPECT_EQ(asked.filters[0].pattern, "*.stl");
    // The dialog starts from the lost path: its folder and its bare name are offered as the first
    // guess.
    EXPECT_EQ(asked.initialFolder, "/old/parts");
    EXPECT_EQ(asked.initialName, "spindle");
}

} // namespace
