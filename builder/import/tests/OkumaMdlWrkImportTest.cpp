// Okuma and MdlWrk machine files imported into a world.
#include <gtest/gtest.h>

#include "ImportTestFiles.h"
#include "MdlWrkImport.h"
#include "OkumaImport.h"
#include "fw/Reporter.h"
#include "vexel/3dObjectPart.h"
#include "vexel/3dWorld.h"
#include "zelapi.h"

using namespace machimport;

namespace {

// One triangle is enough for a mesh to load. The same text is written under several file names,
// since the tests look at names, parents and positions and not at the shape.
const char* const kStl = "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                         "endloop\nendfacet\nendsolid s\n";

// Serves the Okuma and the MdlWrk tests alike: both importers fill a world in unit 1 whose block
// of global variables is made before the test and deleted after it.
class XmlMachines : public ImportTempDir {
protected:
    void SetUp() override {
        ImportTempDir::SetUp();
        world.m_Unit = 1;
        world.m_GlVar = ZelAPI_CreatGlobalVar();
    }
    void TearDown() override {
        ZelAPI_DeleteGlobalVar(world.m_GlVar);
        // Cleared because the world is destroyed later than the block it pointed to.
        world.m_GlVar = nullptr;
        ImportTempDir::TearDown();
    }
    // Adds a failure for a missing name but does not stop the test, so a caller that reads fields
    // needs its own ASSERT.
    C3dObject* Find(const char* name) {
        C3dObject* o = world.FindObject(CString(name));
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    // Compares the origin the object reports with the expected one, within 1e-9. For a null object
    // it returns after one failure, as the output variables would have no values.
    static void ExpectOrigin(C3dObject* o, double x, double y, double z) {
        ASSERT_NE(o, nullptr);
        double ox, oy, oz;
        o->GetOrigin(&ox, &oy, &oz, 0);
        EXPECT_NEAR(ox, x, 1e-9) << o->Name.GetString();
        EXPECT_NEAR(oy, y, 1e-9) << o->Name.GetString();
        EXPECT_NEAR(oz, z, 1e-9) << o->Name.GetString();
    }
    C3dWorld world;
};

} // namespace

// Reads one machine with a solid list, a linear axis, two turrets of the same number, two lathe
// bodies and a tool list. Tools stand apart from the turrets in the file and are joined to them by
// TurretNumber, so the turret objects must be known before tools can be placed.
TEST_F(XmlMachines, OkumaAssembliesTurretsAndTools) {
    const std::string bed = Write("bed.stl", kStl);
    // The mesh paths in this text are full paths, as Write returns them.
    const std::string xml =
        "<gnv><assembly><name>Lathe</name><solidlist>"
        "<item><solid><g><f><path>" +
        bed +
        "</path></f></g><name>bed</name><colour>255,0,0</colour>"
        "<matrix>1 0 0 5 0 1 0 0 0 0 1 0 0 0 0 1</matrix><transparency>0.25</transparency></solid></item>"
        "<item/><item><solid><g><f><path>" +
        Write("late.stl", kStl) +
        "</path></f></g><name>late</name>"
        "</solid></item></solidlist>"
        "<assemblylist>"
        "<linearassembly><c><name>XSlide</name><solidlist/></c><vector>1, 0, -1.5</vector></linearassembly>"
        "<spindleassembly><turret no=\"1\"><rotaryassembly><c><name>Turret1</name></c>"
        "<axis>0,0,1</axis><reference>1,2,3</reference></rotaryassembly></turret></spindleassembly>"
        "<spindleassembly><turret no=\"1\"><rotaryassembly><c><name>TurretB</name></c>"
        "<axis>0,0,1</axis></rotaryassembly></turret></spindleassembly>"
        "<latheassembly><c><name>Body</name></c><origin>1,2,3</origin></latheassembly>"
        "<assemblylist><latheassembly><c><name>Body2</name></c></latheassembly></assemblylist>"
        "</assemblylist></assembly><toollist>"
        "<Tool><TurretNumber>1</TurretNumber><ToolNumber>1</ToolNumber><ToolSetPosition>1,2,3,0,0</"
        "ToolSetPosition></Tool>"
        "<Tool><TurretNumber>1</TurretNumber><ToolNumber>2</ToolNumber><ToolSetPosition>4,5,6,0,0</"
        "ToolSetPosition></Tool>"
        "<Tool><TurretNumber>9</TurretNumber><ToolNumber>3</ToolNumber><ToolSetPosition>0,0,0</"
        "ToolSetPosition></Tool>"
        "</toollist></gnv>";
    fw::RecordingReporter reporter;
    ASSERT_EQ(ImportOkumaGnv(Write("m.gnv", xml).c_str(), &world), 1);
    EXPECT_TRUE(reporter.Boxes().empty()) << reporter.LastText().GetString();
    C3dObject* top = Find("Lathe");
    C3dObject* mesh = Find("BED");
    ASSERT_TRUE(top && mesh);
    EXPECT_EQ(mesh->Parent, top);
    // The matrix is written row by row, so the fourth of its 16 values, 5, is the shift along x.
    ExpectOrigin(mesh, 5, 0, 0);
    EXPECT_EQ(mesh->Color.m_fRed, 1.0f);
    // Transparency is the opposite of alpha: 0.25 gives 1 - 0.25 = 0.75. Colours run from 0 to 255
    // in the file and from 0 to 1 in the object.
    EXPECT_FLOAT_EQ(mesh->Color.m_fAlpha, 0.75f);
    // An empty item ends the solid list. The file late.stl exists, so the object is absent because
    // of that rule and not for want of a mesh.
    EXPECT_EQ(world.FindObject(CString("LATE")), nullptr);

    C3dObject* slide = Find("XSlide");
    ASSERT_TRUE(slide && slide->Engine);
    EXPECT_EQ(slide->Engine->m_Direction[2], -1.5);
    // The file gives no limits for its axes: a linear one then gets 9999 and a rotary one 360.
    EXPECT_EQ(slide->Engine->m_Maximum, 9999);
    C3dObject* turret = Find("Turret1");
    ASSERT_TRUE(turret && turret->Engine);
    EXPECT_EQ(turret->Engine->GetEngineType(), 2);
    EXPECT_EQ(static_cast<C3dObjectEnginRotary*>(turret->Engine)->m_Center[1], 2);
    EXPECT_EQ(turret->Engine->m_Maximum, 360);
    // The name is "TOOL_", the turret's name and the tool number run together, so Turret1 with
    // tool 1 gives TOOL_Turret11. The first three values of ToolSetPosition are the origin.
    ExpectOrigin(Find("TOOL_Turret11"), 1, 2, 3);
    ExpectOrigin(Find("TOOL_Turret12"), 4, 5, 6);
    EXPECT_EQ(Find("TOOL_Turret12")->Parent, turret);
    // Both turrets have number 1, and the tools go to the first. The tool for turret 9 finds no
    // turret; it is passed over without a message and is not hung on another one.
    EXPECT_EQ(Find("TurretB")->Children.GetCount(), 0);
    ExpectOrigin(Find("Body"), 1, 2, 3);
    // Each lathe assembly also brings a numbered part. The part of Body hangs under the top
    // assembly, not under Body, and Body2 in the nested list gets PART_1.
    EXPECT_EQ(Find("PART_0")->Parent, top);
    EXPECT_NE(dynamic_cast<C3dObjectPart*>(Find("PART_1")), nullptr);
    EXPECT_EQ(world.FindObject(CString("PART_2")), nullptr);
}

// Blanks and commas both separate values, and exactly readable text for all 16 is needed. A lone
// "-" counts as a value and reads as 0.
TEST(OkumaMatrix, SeparatedNumbersAreRead) {
    struct Case {
        const char* text;
        bool read;
        double m3, m0;
    } cases[] = {{"1 0 0 5 0 1 0 0 0 0 1 0 0 0 0 1", true, 5, 1},
                 {"1,0,0,5,0,1,0,0,0,0,1,0,0,0,0,1", true, 5, 1},
                 {"-1 0 0 0.5 0 1 0 0 0 0 -1 0 0 0 0 1", true, 0.5, -1},
                 {"- 0 0 2 0 1 0 0 0 0 1 0 0 0 0 1", true, 2, 0},
                 {"1 0 0 5 0 1 0 0 0 0 1 0 0 0 0", false, 9, 9},
                 {"1 0 0 5 0 1 0 0 0 0 1 0 0 0 0 x", false, 9, 9}};
    for (const Case& c : cases) {
        double m[16];
        // 9 marks untouched values. A text with 15 numbers, or with a bad last one, leaves even
        // m[0] at 9, so nothing is stored until the whole text has been read.
        for (double& v : m)
            v = 9;
        EXPECT_EQ(ParseOkumaMatrix(c.text, m), c.read) << c.text;
        EXPECT_EQ(m[3], c.m3) << c.text;
        EXPECT_EQ(m[0], c.m0) << c.text;
    }
}

// Covers axes with their geometries, nested holder transforms, a workpiece transform and the
// elements that are passed over. File names in the XML are bare and are looked up beside it.
TEST_F(XmlMachines, MdlWrkAxesTransformsAndGeometries) {
    // Every mesh file named in the XML is written, the ones for "stock" and "never" too. Their
    // objects can then be absent only because the importer leaves them out.
    for (const char* name :
         {"xg.stl", "tg.stl", "inner.stl", "after.stl", "stock.stl", "base.stl", "never.stl"})
        Write(name, kStl);
    const char* const xml =
        "<mdl><header/>"
        "<axis id=\"X\" type=\"translation\" x=\"1\" y=\"0\" z=\"0\" minvalue=\"0\" maxvalue=\"0\" "
        "initial_value=\"5\" rzx=\"9\">"
        "<geometry name=\"xg\" geo=\"xg.stl\" clrr=\"1\" clrg=\"0\" clrb=\"0\" reflectivity=\"0.5\"/></axis>"
        "<axis id=\"B\" type=\"rotary\" x=\"0\" y=\"1\" z=\"0\" minvalue=\"-90\" maxvalue=\"90\" "
        "initial_value=\"10\" "
        "rzx=\"1\" rzy=\"2\" rzz=\"3\">"
        "<transform id=\"holder_transform\" initialvalue=\"1,0,0,7,0,1,0,8,0,0,1,9\">"
        "<geometry name=\"tg\" geo=\"tg.stl\"/>"
        "<transform id=\"holder_transform\" initialvalue=\"1,0,0,1,0,1,0,1,0,0,1,1,0,0,0,1\">"
        "<geometry name=\"inner\" geo=\"inner.stl\"/></transform>"
        "<geometry name=\"after\" geo=\"after.stl\"/><geometry name=\"stock\" "
        "geo=\"stock.stl\"/></transform></axis>"
        "<transform id=\"workpiece_transform\" initialvalue=\"1,0,0,0,0,1,0,0,0,0,1,0\"/>"
        "<base name=\"base\" geo=\"base.stl\"/><preprocessor/><unknown/><geometry name=\"never\" "
        "geo=\"never.stl\"/></mdl>";
    fw::RecordingReporter reporter;
    ASSERT_EQ(ImportMdlWrkXml(Write("m.xml", xml).c_str(), &world), 1);
    EXPECT_TRUE(reporter.Boxes().empty()) << reporter.LastText().GetString();
    C3dObject* x = Find("X");
    ASSERT_TRUE(x && x->Engine);
    // Limits of 0 and 0 on a translation axis become 9999, unlike the MachineWorks import, which
    // keeps the zeros. Its initial_value of 5 does not become the home position, while the rotary
    // axis B below does take its 10.
    EXPECT_EQ(x->Engine->m_Maximum, 9999);
    EXPECT_EQ(x->Engine->m_Home, 0);
    EXPECT_EQ(x->Engine->GetEngineType(), 1);
    C3dObject* xg = Find("XG");
    ASSERT_TRUE(xg);
    EXPECT_EQ(xg->Parent, x);
    EXPECT_FLOAT_EQ(xg->Color.m_fAlpha, 0.5f);
    ExpectOrigin(xg, 0, 0, 0);
    C3dObject* b = Find("B");
    ASSERT_TRUE(b && b->Engine);
    EXPECT_EQ(b->Engine->GetEngineType(), 2);
    EXPECT_EQ(b->Engine->m_Home, 10);
    EXPECT_EQ(static_cast<C3dObjectEnginRotary*>(b->Engine)->m_Center[2], 3);
    // Each holder transform makes one tool, numbered in the order of the file. The nested one
    // hangs under the axis B as well, not under the first tool.
    EXPECT_EQ(Find("TOOL_0")->Parent, b);
    EXPECT_EQ(Find("TOOL_1")->Parent, b);
    ExpectOrigin(Find("TG"), 7, 8, 9);
    // A nested matrix replaces the outer one and is not multiplied with it: a combined shift would
    // give 8, 9, 10 instead of 1, 1, 1.
    ExpectOrigin(Find("INNER"), 1, 1, 1);
    // The matrix belongs to its transform: geometries after a nested one keep the outer matrix.
    ExpectOrigin(Find("AFTER"), 7, 8, 9);
    // A geometry with the name "stock" is left out, although it lies beside others that are read.
    EXPECT_EQ(world.FindObject(CString("STOCK")), nullptr);
    // The workpiece transform stands outside the axes, so its part has no parent.
    EXPECT_EQ(Find("PART_0")->Parent, nullptr);
    C3dObject* base = Find("BASE");
    ASSERT_TRUE(base);
    EXPECT_EQ(base->Parent, nullptr);
    // A geometry at the top level after the unknown element is not read.
    EXPECT_EQ(world.FindObject(CString("NEVER")), nullptr);
}

// Twelve values are the first three rows, and the last row is then filled in, so m[15] becomes 1.
// With sixteen values it is taken from the text, here 2.
TEST(MdlWrkMatrix, SixteenOrTwelveValues) {
    struct Case {
        const char* text;
        bool read;
        double m11, m15;
    } cases[] = {{"1,0,0,0,0,1,0,0,0,0,1,4,0,0,0,2", true, 4, 2},
                 {"1,0,0,0,0,1,0,0,0,0,1,4", true, 4, 1},
                 {"1,0,0", false, 9, 9},
                 {"1,0,0,0,0,1,0,0,0,0,1,x", false, 9, 9}};
    for (const Case& c : cases) {
        double m[16];
        // 9 shows that a text that is too short or has a bad value leaves the array as it was.
        for (double& v : m)
            v = 9;
        EXPECT_EQ(ParseMdlWrkMatrix(c.text, m), c.read) << c.text;
        EXPECT_EQ(m[11], c.m11) << c.text;
        EXPECT_EQ(m[15], c.m15) << c.text;
    }
}
