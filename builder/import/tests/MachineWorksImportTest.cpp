// MachineWorks machine files imported into a world, and the pieces the XML importers share.
#include <gtest/gtest.h>

#include "ImportTestFiles.h"
#include "MachineWorksImport.h"
#include "XmlImportShared.h"
#include "fw/Reporter.h"
#include "vexel/3dObjectPart.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "zelapi.h"

using namespace machimport;

namespace {

// One machine with an element for each rule the main test checks. The missing mesh stands between
// other solids of the x axis, so c2, c3 and c4 show that reading goes on after it. Names are in
// lower case to show the upper-casing.
const char* const kMachine = R"(<?xml version="1.0" encoding="UTF-8"?>
<root>
 <machine><info name="mill one"/></machine>
 <assembly name="top"><machine_part/>
  <solid name="base.plate" cr="1" cg="0" cb="0" px="1" py="2" pz="3"><box w="10" l="20" h="30"/></solid>
  <assembly name="xaxis"><linear_axis lx="1" ly="0" lz="0" min="0" max="0" home="5"/>
   <solid name="c1" px="0" py="-3" pz="1"><cylinder r="2" l="10"/></solid>
   <solid name="lost"><mesh file="missing.stl"/></solid>
   <solid name="c2" px="0" py="5"><cylinder r="2" r2="3" l="10"/></solid>
   <solid name="c3" px="3" py="7"><cylinder r1="2" l="10"/></solid>
   <solid name="c4" px="-3" zy="1"><cone r1="2" r2="1" l="10"/></solid>
   <assembly name="xb"><linear_axis lx="0" ly="1" lz="0" min="-5" max="5"/></assembly>
  </assembly>
  <assembly name="b"><rotary_axis ax="0" ay="1" az="0" rx="1" ry="2" rz="3" min="0" max="0" home="9"/>
   <assembly name="w"><workpiece rx="1.50" ry="0" rz="0"/></assembly>
   <assembly name="w2"><workpiece rx="2" ry="0" rz="0"/></assembly>
  </assembly>
  <assembly name="T01"><machine_part/><solid name="hidden"><box w="1" l="1" h="1"/></solid></assembly>
  <assembly name="head"><tool_head rx="1" ry="2" rz="3"/><solid name="nope"><box w="1" l="1" h="1"/></solid></assembly>
  <solid name="ring" zx="-1"><torus r1="5" r2="1"/></solid>
  <solid name="skip"><pyramid/></solid>
  <solid name="skip2"><mesh name="x"/></solid>
  <solid name="Ünïcode"><sphere r="1"/></solid>
 </assembly>
</root>
)";

// Gives each test a world in unit 1 with its own block of global variables, which the fixture
// makes and deletes.
class MachineWorks : public ImportTempDir {
protected:
    void SetUp() override {
        ImportTempDir::SetUp();
        world.m_Unit = 1;
        world.m_GlVar = ZelAPI_CreatGlobalVar();
    }
    void TearDown() override {
        ZelAPI_DeleteGlobalVar(world.m_GlVar);
        // The world is a member and outlives TearDown, so the pointer to the deleted block must
        // not stay in it.
        world.m_GlVar = nullptr;
        ImportTempDir::TearDown();
    }
    // A missing name is reported here, but null is still returned and the test goes on. Check the
    // result with ASSERT_TRUE before using its fields.
    C3dObject* Find(const char* name) {
        C3dObject* o = world.FindObject(CString(name));
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    // The ASSERT leaves just this helper, not the calling test, so the checks after a missing
    // object still run.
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

TEST_F(MachineWorks, AssembliesAxesMarkersAndSolids) {
    fw::RecordingReporter reporter;
    // The answer is set before the import because the question about the missing mesh comes up in
    // the middle of it.
    reporter.Answer(IDNO);
    // The import still returns 1 when a mesh file is missing and the question is answered with no.
    // The mesh of skip2, which names no file, asks nothing, as the single box shows.
    ASSERT_EQ(ImportMachineWorksXml(Write("m.xml", kMachine).c_str(), &world), 1);
    // Only the missing mesh asked; the solids after it are read.
    EXPECT_EQ(reporter.Boxes().size(), 1u);
    // The outer assembly takes its name from the info element, not its own "top": the axis inside
    // it has this object as parent.
    C3dObject* machine = Find("MILL ONE");
    ASSERT_TRUE(machine);
    EXPECT_EQ(machine->Parent, nullptr);
    EXPECT_EQ(machine->Color.m_fAlpha, 0.0f);

    C3dObject* x = Find("XAXIS");
    ASSERT_TRUE(x && x->Engine);
    EXPECT_EQ(x->Parent, machine);
    EXPECT_EQ(x->Engine->m_Name, "X");
    EXPECT_EQ(x->Engine->m_Channel, "1");
    EXPECT_EQ(x->Engine->m_Maximum, 0);
    EXPECT_EQ(x->Engine->m_Minimum, 0);
    EXPECT_EQ(x->Engine->m_Home, 5);
    C3dObject* xb = Find("XB");
    ASSERT_TRUE(xb && xb->Engine);
    // xb moves along y yet gets channel 2, as the second axis counted under the letter X. The
    // letter therefore follows the assembly's name, not its direction.
    EXPECT_EQ(xb->Engine->m_Channel, "2");
    EXPECT_EQ(xb->Engine->m_Maximum, 5);
    C3dObject* b = Find("B");
    ASSERT_TRUE(b && b->Engine);
    EXPECT_EQ(b->Engine->GetEngineType(), 2);
    // Limits of 0 and 0 become a full turn each way on a rotary axis, while the linear axis above
    // keeps its two zeros.
    EXPECT_EQ(b->Engine->m_Maximum, 360);
    EXPECT_EQ(b->Engine->m_Minimum, -360);
    EXPECT_EQ(static_cast<C3dObjectEnginRotary*>(b->Engine)->m_Center[2], 3);

    // The cylinder rule, as the files place them.
    ExpectOrigin(Find("C1"), 0, -5, 1);
    ExpectOrigin(Find("C2"), 0, 10, 0);
    ExpectOrigin(Find("C3"), 4, 7, 0);
    ExpectOrigin(Find("C4"), 4, 0, 0);
    // The axis direction zy="1" becomes a turn of -90 in the first rotation expression; the ring's
    // zx="-1" becomes 90 in the second. Both are kept as text.
    EXPECT_EQ(Find("C4")->RotationExpr[0], "-90");
    auto* c2 = dynamic_cast<C3dObjectCylinder*>(Find("C2"));
    ASSERT_TRUE(c2);
    EXPECT_EQ(c2->Parent, x);

    C3dObject* box = Find("BASE.PLATE");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Color.m_fRed, 1.0f);
    EXPECT_EQ(box->Color.m_fGreen, 0.0f);
    ExpectOrigin(box, 1, 2, 3);

    C3dObject* part0 = Find("PART_0");
    ASSERT_TRUE(part0);
    EXPECT_NE(dynamic_cast<C3dObjectPart*>(part0), nullptr);
    // The origin expression keeps the digits as written in the file, "1.50" and not "1.5".
    EXPECT_EQ(part0->OriginExpr[0], "1.50");
    EXPECT_NE(Find("PART_1"), nullptr);
    C3dObject* t01 = Find("T01");
    ASSERT_TRUE(t01);
    // The assembly T01 is made but its content is left out, so its solid "hidden" must not exist
    // either. A tool_head works alike: its assembly gets a tool object, and its solid "nope" is
    // not read.
    EXPECT_EQ(t01->Children.GetCount(), 0);
    C3dObject* tool = Find("TOOL");
    ASSERT_TRUE(tool);
    EXPECT_NE(dynamic_cast<C3dObjectTool*>(tool), nullptr);
    EXPECT_EQ(tool->Parent, Find("HEAD"));
    EXPECT_EQ(world.FindObject(CString("NOPE")), nullptr);
    EXPECT_EQ(world.FindObject(CString("HIDDEN")), nullptr);
    // A solid with an unknown shape, here a pyramid, adds no object and no message.
    EXPECT_EQ(world.FindObject(CString("SKIP")), nullptr);
    EXPECT_EQ(Find("RING")->RotationExpr[1], "90");
    // Only ASCII letters are upper-cased: UTF-8 names stay intact.
    EXPECT_NE(world.FindObject(CString("\xC3\x9CN\xC3\xAF"
                                       "CODE")),
              nullptr);

    // Workpieces are numbered again from 0 on the next import.
    C3dWorld second;
    second.m_Unit = 1;
    // The second world borrows the fixture's block of global variables, so the pointer is taken
    // out again before that world is destroyed; the block is deleted once, in TearDown.
    second.m_GlVar = world.m_GlVar;
    reporter.Answer(IDNO);
    ASSERT_EQ(ImportMachineWorksXml(Path("m.xml").c_str(), &second), 1);
    EXPECT_NE(second.FindObject(CString("PART_0")), nullptr);
    // A counter that ran on from the first import would have named these workpieces PART_2 and
    // PART_3. Axis channels start again in the same way, so XAXIS has channel 1 once more.
    EXPECT_EQ(second.FindObject(CString("PART_2")), nullptr);
    EXPECT_EQ(second.FindObject(CString("XAXIS"))->Engine->m_Channel, "1");
    second.m_GlVar = nullptr;
}

// The failed read returns 0 and shows one message that names the file's full path.
TEST_F(MachineWorks, AFileThatIsNotXmlChangesNothing) {
    fw::RecordingReporter reporter;
    EXPECT_EQ(ImportMachineWorksXml(Write("m.xml", "not <xml").c_str(), &world), 0);
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_NE(std::string(reporter.LastText().GetString()).find(Path("m.xml")), std::string::npos);
    EXPECT_EQ(world.m_ObjectArray.GetCount(), 0);
}

TEST(XmlImportShared, ChannelsCountLettersInTwentyFiveSlots) {
    AxisLetterTable table;
    EXPECT_EQ(table.Take('X'), 1);
    EXPECT_EQ(table.Take('X'), 2);
    EXPECT_EQ(table.Take('Y'), 1);
    // X twice, Y once and Z 22 times fill the 25 slots; each call takes a slot, not each letter.
    for (int i = 0; i < 22; ++i)
        table.Take('Z');
    EXPECT_EQ(table.Take('A'), 1); // every slot is taken now
    // With the table full, a call still counts the stored letters and adds one but records
    // nothing, so X gives 2 + 1 = 3 however often it is asked.
    EXPECT_EQ(table.Take('X'), 3);
    EXPECT_EQ(table.Take('X'), 3);
    table.Clear();
    EXPECT_EQ(table.Take('X'), 1);
}

TEST(XmlImportShared, UpperCaseLeavesQuotedTextAndOtherBytes) {
    struct Case {
        const char* in;
        // limit is an end position, not a length, and 0 means the end of the text: start 2 and
        // limit 4 change just "cd" in "abcdef".
        size_t start, limit;
        const char* out;
    } cases[] = {{"abc \"def\" ghi", 0, 0, "ABC \"def\" GHI"},
                 {"abcdef", 2, 4, "abCDef"},
                 {"caf\xC3\xA9 \xF7", 0, 0, "CAF\xC3\xA9 \xF7"}};
    for (const Case& c : cases) {
        std::string text = c.in;
        UpperCaseOutsideQuotes(text, c.start, c.limit);
        EXPECT_EQ(text, c.out);
    }
    EXPECT_EQ(LeadingNumber("12.5mm"), 12.5);
    EXPECT_EQ(LeadingNumber("x"), 0);
    // A value too large for an int stops at the largest int instead of wrapping round.
    EXPECT_EQ(LeadingInteger("99999999999"), 2147483647);
}

// The XML gives bare file names, and both files lie in the test's folder, not in the working
// directory. They are found only if names are resolved against the folder of the XML file.
TEST_F(MachineWorks, MeshesAndProfilesAreReadBesideTheFile) {
    Write("near.stl", "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                      "endloop\nendfacet\nendsolid s\n");
    Write("turn.prf", "ZEL PROFILE 1\nLINE 0 0\nLINE 10 0\nLINE 10 20\nLINE 0 20\nEND\n");
    fw::RecordingReporter reporter;
    ASSERT_EQ(
        ImportMachineWorksXml(Write("m.xml", "<root><assembly name=\"top\"><machine_part/>"
                                             "<solid name=\"near.part\"><stl file=\"near.stl\"/></solid>"
                                             "<solid name=\"Turned\"><rotate file=\"turn.prf\"/></solid>"
                                             "</assembly></root>")
                                  .c_str(),
                              &world),
        1);
    EXPECT_TRUE(reporter.Boxes().empty()) << reporter.LastText().GetString();
    // The name of a mesh solid is upper-cased and its dot becomes an underscore, whereas the box
    // BASE.PLATE keeps its dot and the turned solid below keeps its case.
    C3dObject* mesh = Find("NEAR_PART");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->PathName, Path("near.stl").c_str());
    C3dObject* lathe = Find("Turned");
    ASSERT_TRUE(lathe);
    EXPECT_EQ(lathe->FileName, Path("turn.prf").c_str());
    // The solid has no px, py or pz, yet a turned body stands at z -1.
    ExpectOrigin(lathe, 0, 0, -1);
}
