// Vendor machine files imported into a world: objects, axes, placement, colours, tables, limits and
// collision pairs, and a failed import that leaves the world as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ImportTestFiles.h"
#include "VericutImport.h"
#include "fw/Reporter.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dObjectPart.h"
#include "vexel/3dObjectSplineLathe.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"

using namespace machimport;

namespace {

// Each test writes its machine file into the fixture's directory and imports it with a fresh
// importer, so no importer object serves two imports. The world belongs to the test, which can put
// objects in it beforehand.
class VericutImport : public ImportTempDir {
protected:
    int Import(const std::string& text, C3dWorld& world) {
        CVericutObj importer;
        // What Write returns lives until the whole call has finished, so the pointer from c_str
        // holds for the length of the import. The tests expect 1 for success and 0 for failure.
        return importer.ImportMachineFile(Write("machine.mch", text).c_str(), &world);
    }
};

// A missing name is recorded as a failure but does not stop the test, and null still comes back,
// so callers check the pointer before they use it.
C3dObject* Find(C3dWorld& world, const char* name) {
    C3dObject* o = world.FindObject(CString(name));
    EXPECT_NE(o, nullptr) << name;
    return o;
}

// Counts the nonzero entries of the pair table. Lookups by name cannot show that some other pair
// was switched on as well; the count does.
int PairsOn(C3dWorld& world) {
    int on = 0;
    for (int i = 0; i < world.m_PairCompArray.m_Pairs.GetSize(); ++i)
        on += world.m_PairCompArray.m_Pairs.CheckAt(i) != 0;
    return on;
}

// Hues are numbered from 1 in the order listed: the colour case below reads index 1 as red and
// index 2 as blue.
const char* const kHues =
    "COLOR_DEFINITION {\nSHADED_HUE \"Red\" (255,0,0)\nSHADED_HUE \"Blue\" (0,0,255)\n}\n";

} // namespace

// Table of machine texts, each with a check that runs on the world it was imported into. The
// checks are lambdas returning void, so a failed ASSERT inside one leaves that lambda and the loop
// goes on to the next case.
TEST_F(VericutImport, ComponentsBecomeObjectsAndAxes) {
    struct Case {
        const char* what;
        std::string text;
        int unit;
        std::function<void(C3dWorld&)> check;
    } cases[] = {
        {"a Translation node with a linear axis along X",
         "MACHINE \"m\" {\nCOMPONENT \"X_Slide\" {\nCOMPTYPE Translation\nORIGIN (5,6,7)\nLINK {\nAXIS X "
         "REGISTER \"X\"\nMIN_LIMIT -100 MAX_LIMIT 200\n}\n}\n}\n",
         1,
         [](C3dWorld& w) {
             C3dObject* o = Find(w, "X_Slide");
             ASSERT_TRUE(o && o->Engine);
             EXPECT_NE(dynamic_cast<C3dObjectNode*>(o), nullptr);
             // Engine type 1 is the linear axis; the Rotation components below expect type 2.
             EXPECT_EQ(o->Engine->GetEngineType(), 1);
             EXPECT_EQ(o->Engine->m_Name, "X");
             // The direction flag follows the axis letter: 3 for X here, 4 for the Y axes further
             // down.
             EXPECT_EQ(o->Engine->m_DirFlag, 3);
             EXPECT_EQ(o->Engine->m_Direction[0], 1);
             EXPECT_EQ(o->Engine->m_Maximum, 200);
             EXPECT_EQ(o->Engine->m_Minimum, -100);
             // The axis must be entered in the world's engine list as well as hung on its object.
             EXPECT_EQ(w.m_EngineList.GetCount(), 1);
             // The axis keeps the object's local origin.
             const double* stored = o->Engine->m_StoredOrigin;
             EXPECT_EQ(stored[0], 5);
             EXPECT_EQ(stored[1], 6);
             EXPECT_EQ(stored[2], 7);
         }},
        {"a turned Rotation node: the axis keeps the object's local rotation matrix",
         "MACHINE \"m\" {\nCOMPONENT \"C\" {\nCOMPTYPE Rotation\nORIGIN (1,2,3) ROTATION (0,0,90)\nLINK {\n"
         "AXIS Z REGISTER \"C\"\n}\n}\n}\n",
         1,
         [](C3dWorld& w) {
             C3dObject* o = Find(w, "C");
             ASSERT_TRUE(o && o->Engine);
             ASSERT_EQ(o->Engine->GetEngineType(), 2);
             double m[4][4];
             o->GetRotationMatrix(m, 0);
             // A quarter turn has cosine 0 and sine 1 or -1, so this entry has size 1 whichever
             // way the matrix is laid out. It also proves that the rotation is not the identity,
             // which would make the comparison below say little.
             EXPECT_NEAR(std::fabs(m[0][1]), 1, 1e-9); // turned a quarter about Z
             // The stored rotation is 16 values row by row, so entry 6 is m[1][2]. The comparison
             // is exact, with no tolerance for a recomputed matrix.
             for (int i = 0; i < 16; ++i)
                 EXPECT_EQ(o->Engine->m_StoredRotation[i], m[i / 4][i % 4]) << i;
         }},
        {"a Rotation with two blocks: the first carries the axis, the second hangs below it",
         "MACHINE \"m\" {\nCOMPONENT \"Table\" {\nCOMPTYPE Rotation\nORIGIN (0,0,100)\nLINK {\nAXIS Z "
         "REGISTER \"B\"\n}\n"
         "ASSEMBLY {\nBLOCK {\nORIGIN (10,0,0)\nLENGTHS (20,20,20)\n}\nBLOCK {\nLENGTHS "
         "(5,5,5)\n}\n}\n}\n}\n",
         1,
         [](C3dWorld& w) {
             // The first model of a component takes the component's name, and the next takes it
             // with _V1 added.
             C3dObject* first = Find(w, "Table");
             C3dObject* second = Find(w, "Table_V1");
             ASSERT_TRUE(first && second && first->Engine);
             EXPECT_NE(dynamic_cast<C3dObjectCube*>(first), nullptr);
             EXPECT_EQ(second->Parent, first);
             EXPECT_EQ(second->Engine, nullptr);
             ASSERT_EQ(first->Engine->GetEngineType(), 2);
             auto* axis = static_cast<C3dObjectEnginRotary*>(first->Engine);
             EXPECT_EQ(axis->m_Name, "B");
             // The LINK block gives no limits, so this is the maximum a rotary axis gets without
             // them.
             EXPECT_EQ(axis->m_Maximum, 180);
             // The centre is moved by the block's offset from the component's origin.
             double ox, oy, oz;
             first->GetOrigin(&ox, &oy, &oz, 0);
             double vx = 0, vy = 0, vz = 0;
             first->VericutOffset(&vx, &vy, &vz);
             EXPECT_NEAR(ox, 10 + vx, 1e-9);
             EXPECT_NEAR(oz, 100 + vz, 1e-9);
             // The centre is the component's origin seen from the block's. In X that is 0 - (10 +
             // vx); in Z it is 100 - (100 + vz), which leaves -vz. The axis therefore still turns
             // about the component's origin although the block sits 10 away from it.
             EXPECT_NEAR(axis->m_Center[0], -(10 + vx), 1e-9);
             EXPECT_NEAR(axis->m_Center[2], -vz, 1e-9);
         }},
        {"a Stock marker, and a parent after its child goes to the top level",
         "MACHINE \"m\" {\nCOMPONENT \"Part\" {\nCOMPTYPE Stock\nCONNECT Late\n}\nCOMPONENT \"Late\" "
         "{\nCOMPTYPE Base\n"
         "ORIGIN (5,0,0)\n}\n}\n",
         1,
         [](C3dWorld& w) {
             C3dObject* part = Find(w, "Part");
             ASSERT_TRUE(part);
             EXPECT_NE(dynamic_cast<C3dObjectPart*>(part), nullptr);
             // Late is declared after Part, so the CONNECT finds no parent yet and Part stays at
             // the top level. Its x remains 0 and does not pick up the 5 of Late's origin.
             EXPECT_EQ(part->Parent, nullptr);
             double x, y, z;
             part->GetOrigin(&x, &y, &z, 0);
             EXPECT_EQ(x, 0);
         }},
        {"limits from the bounding box, then widened by the home value; Default rows",
         "MACHINE \"m\" {\nTABLE \"Initial Machine Location\" {\n1: 600, 0, 0\n}\n"
         "COMPONENT \"A\" {\nCOMPTYPE Translation\nLINK {\nAXIS Y REGISTER \"Y\"\n}\nASSEMBLY {\nBLOCK {\n"
         "LENGTHS (300,400,0)\n}\n}\n}\nCOMPONENT \"B\" {\nCOMPTYPE Translation\nLINK {\nAXIS X REGISTER "
         "\"X\"\n}\n"
         "ASSEMBLY {\nBLOCK {\nLENGTHS (300,400,0)\n}\n}\n}\n}\n",
         1,
         [](C3dWorld& w) {
             C3dObject* a = Find(w, "A");
             C3dObject* b = Find(w, "B");
             ASSERT_TRUE(a && b && a->Engine && b->Engine);
             // Without limits in the file the range is the diagonal of the bounding box either
             // way: the square root of 300 * 300 + 400 * 400 is 500.
             EXPECT_EQ(a->Engine->m_Maximum, 500);
             EXPECT_EQ(a->Engine->m_Minimum, -500);
             EXPECT_EQ(a->Engine->m_DirFlag, 4);
             EXPECT_EQ(b->Engine->m_Home, 600);
             // The first value of the table row is the home of X, 600, and it widens both ends:
             // 500 + 600 = 1100 and -500 - 600 = -1100. The Y axis above has home 0 and keeps its
             // 500.
             EXPECT_EQ(b->Engine->m_Maximum, 1100);
             EXPECT_EQ(b->Engine->m_Minimum, -1100);
         }},
        {"an inch file: a linear home is scaled, a rotary one is not; tool change values",
         "UNITS INCH\nMACHINE \"m\" {\nTABLE \"Initial Machine Location\" {\nSUBSYSTEM_ID \"1\" ROW 1: 2, 0, "
         "0, 0, 90\n}\n"
         "TABLE \"Tool Change Location\" {\nSUBSYSTEM_ID \"1\" ROW 1: 3\n}\n"
         "COMPONENT \"X\" {\nCOMPTYPE Translation\nSUBSYSTEM_ID \"1\"\nLINK {\nAXIS X REGISTER X MIN_LIMIT "
         "-10 MAX_LIMIT 10\n}\n}\n"
         "COMPONENT \"B\" {\nCOMPTYPE Rotation\nSUBSYSTEM_ID \"1\"\nLINK {\nAXIS Y REGISTER B\n}\n}\n}\n",
         1,
         [](C3dWorld& w) {
             C3dObject* x = Find(w, "X");
             C3dObject* b = Find(w, "B");
             ASSERT_TRUE(x && b && x->Engine && b->Engine);
             // Lengths of an inch file are multiplied by 25.4 for this world: home 2 gives 50.8,
             // limit 10 gives 254 and tool change 3 gives 76.2.
             EXPECT_DOUBLE_EQ(x->Engine->m_Home, 50.8);
             EXPECT_DOUBLE_EQ(x->Engine->m_Maximum, 254);
             EXPECT_EQ(x->Engine->m_MoveForTool, 1);
             EXPECT_DOUBLE_EQ(x->Engine->m_ToolChange, 76.2);
             // The fifth value of the row belongs to the rotary axis B. It is an angle, so the
             // inch factor must not touch it.
             EXPECT_EQ(b->Engine->m_Home, 90);
             EXPECT_EQ(x->Engine->m_Channel, "1");
         }},
        {"colours: the assembly's index when the model has none",
         std::string(kHues) + "MACHINE \"m\" {\nCOMPONENT \"C\" {\nASSEMBLY {\nCOLOR_INDEX 2\nBLOCK "
                              "{\n}\nBLOCK {\nCOLOR 1\n}\n}\n}\n}\n",
         1,
         [](C3dWorld& w) {
             C3dObject* c = Find(w, "C");
             C3dObject* v1 = Find(w, "C_V1");
             ASSERT_TRUE(c && v1);
             // The first block names no colour and falls back on the assembly's index 2, blue. The
             // second block's own COLOR 1 wins over that index and gives red.
             EXPECT_EQ(c->Color.m_fBlue, 1.0f);
             EXPECT_EQ(c->Color.m_fRed, 0.0f);
             EXPECT_EQ(v1->Color.m_fRed, 1.0f);
         }},
        {"exactly the file's pairs are switched on, with their tolerances",
         "MACHINE \"m\" {\nCOMPONENT \"A\" {\nASSEMBLY {\nBLOCK {\n}\n}\n}\nCOMPONENT \"B\" {\nASSEMBLY "
         "{\nBLOCK {\n}\n}\n}\n"
         "COMPONENT \"C\" {\nASSEMBLY {\nBLOCK {\n}\n}\n}\nCOLLISION_LIST {\nCOLLISION_ENTRY A B 0.5\n"
         "COLLISION_ENTRY B C 2\n}\n}\n",
         1,
         [](C3dWorld& w) {
             // Three objects make three pairs, A-B, A-C and B-C. The file lists two of them, so
             // A-C has to be off.
             EXPECT_EQ(PairsOn(w), 2);
             EXPECT_EQ(w.m_PairCompArray.GetCheck("A", "B"), 1);
             EXPECT_EQ(w.m_PairCompArray.GetCheck("A", "C"), 0);
             EXPECT_FLOAT_EQ(w.m_PairCompArray.GetSoft("A", "B"), 0.5f);
             EXPECT_FLOAT_EQ(w.m_PairCompArray.GetSoft("B", "C"), 2.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fw::RecordingReporter reporter;
        C3dWorld world;
        world.m_Unit = c.unit;
        // A failed import ends the whole test here, because the checks would have no meaning on a
        // world that was not filled.
        ASSERT_EQ(Import(c.text, world), 1);
        EXPECT_TRUE(reporter.Boxes().empty()) << reporter.LastText().GetString();
        c.check(world);
    }
}

// An object of the world that shares a component's name is left alone; the component's own object
// gets its axis placed and sized.
TEST_F(VericutImport, AnObjectOfTheSameNameInTheWorldIsNotTheComponents) {
    fw::RecordingReporter reporter;
    C3dWorld world;
    world.m_Unit = 1;
    // This cube has the component's name before the import starts, so a lookup by name alone could
    // give the new axis to the wrong object.
    auto* old = new C3dObjectCube;
    old->Name = "X_Slide";
    world.AddObject(old, nullptr);
    ASSERT_EQ(Import("MACHINE \"m\" {\nCOMPONENT \"X_Slide\" {\nCOMPTYPE Translation\nORIGIN (5,6,7)\nLINK {\n"
                     "AXIS Y REGISTER \"Y\"\n}\nASSEMBLY {\nBLOCK {\nLENGTHS (300,400,0)\n}\n}\n}\n}\n",
                     world),
              1);
    ASSERT_EQ(world.m_ObjectArray.GetCount(), 2);
    // The component's object is taken by position, since two objects now answer to the same name
    // and the older one comes first.
    C3dObject* made = world.m_ObjectArray.GetAt(1);
    EXPECT_EQ(old->Engine, nullptr);
    ASSERT_NE(made->Engine, nullptr);
    EXPECT_EQ(made->Engine->m_Maximum, 500); // sized from its own box
    EXPECT_EQ(made->Engine->m_DirFlag, 4);
    EXPECT_EQ(made->Engine->m_StoredOrigin[2], made->Origin[2]);
}

// Both cases start from a world holding one cube, which must come through with nothing added to it
// or around it.
TEST_F(VericutImport, AFailedImportLeavesTheWorldAndSaysWhy) {
    struct Case {
        const char* what;
        const char* text;
        // Text that the message must contain, so that the user learns which thing stopped the
        // import.
        const char* reason;
    } cases[] = {
        {"no machine", "just a header\n", "no machine"},
        {"a linear axis whose size cannot be found",
         "MACHINE \"m\" {\nCOMPONENT \"A\" {\nASSEMBLY {\nBLOCK {\n}\n}\n}\nCOMPONENT \"N\" {\nCOMPTYPE "
         "Translation\n"
         "CONNECT A\nLINK {\nAXIS X\n}\n}\nCOLLISION_LIST {\nCOLLISION_ENTRY A Keep 1\n}\n}\n",
         "\"N\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fw::RecordingReporter reporter;
        C3dWorld world;
        world.m_Unit = 1;
        auto* keep = new C3dObjectCube;
        keep->Name = "Keep";
        world.AddObject(keep, nullptr);
        // In the second case component A is good and comes before N. N has neither limits nor a
        // model to take a size from, so the import fails with A already read, and no trace of A
        // may stay in the world.
        EXPECT_EQ(Import(c.text, world), 0);
        // One message for one failure. It must also carry the path of the machine file.
        ASSERT_EQ(reporter.Boxes().size(), 1u);
        const std::string text = reporter.LastText().GetString();
        EXPECT_NE(text.find(Path("machine.mch")), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(world.m_ObjectArray.GetCount(), 1);
        // A leftover could hang below the kept object without changing the top-level count, so its
        // children are counted too.
        EXPECT_EQ(keep->Children.GetCount(), 0);
        EXPECT_EQ(world.m_EngineList.GetCount(), 0);
        // The table was empty before the import. The entry for A and Keep names an object that was
        // there already, and even that pair must not be left behind.
        EXPECT_EQ(world.m_PairCompArray.m_Pairs.GetSize(), 0);
    }
}

// The assembly names six files, of which three are written here. Those three become objects and
// the others are passed over without failing the import.
TEST_F(VericutImport, ModelFilesAreFoundBesideTheMachineFile) {
    // The folder lies in the same directory that Import writes machine.mch to, so the relative
    // names in the file lead here. The names use both kinds of slash.
    std::filesystem::create_directories(m_dir / "parts");
    Write("parts/base.stl",
          "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
          "endloop\nendfacet\nendsolid s\n");
    Write("parts/plate.ply", "vendor\npolygons\n1\n0 0 1\n4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n0 0 1\n");
    Write("parts/turn.sor", "ZEL PROFILE 1\nLINE 0 0\nLINE 10 0\nLINE 10 20\nLINE 0 20\nEND\n");
    fw::RecordingReporter reporter;
    // The answer is set before the import, because the question about the missing STL file comes
    // up while it runs.
    reporter.Answer(IDNO);
    C3dWorld world;
    world.m_Unit = 1;
    ASSERT_EQ(
        Import("MACHINE \"m\" {\nCOMPONENT \"Base\" {\nASSEMBLY {\nSTL_FILE \"parts\\base.stl\" INCH {\n}\n"
               "STL_FILE \"missing.stl\" {\n}\nPOLY_FILE \"parts/plate.ply\" {\n}\nTOOL_FILE \"t.tls\" {\n}\n"
               "SOR_FILE \"parts\\turn.sor\" {\n}\nSWEEP_FILE \"nowhere.swp\" {\n}\n}\n}\n}\n",
               world),
        1);
    C3dObject* base = Find(world, "Base");
    // Numbers go to the models that were made, not to the entries of the file: the plate is the
    // third entry but gets _V1, as the missing STL file uses up no number.
    C3dObject* plate = Find(world, "Base_V1");
    ASSERT_TRUE(base && plate);
    EXPECT_NE(dynamic_cast<C3dObjectMesh*>(base), nullptr);
    // The word INCH after the file name sets this object's file unit to 2.
    EXPECT_EQ(base->FileUnit, 2);
    EXPECT_EQ(plate->FileType, 0);
    auto* lathe = dynamic_cast<C3dObjectSplineLathe*>(world.FindObject(CString("Base_V2")));
    ASSERT_NE(lathe, nullptr);
    EXPECT_EQ(lathe->FileType, 22);
    // The tool file and the sweep file yield no object, so the numbering ends at _V2.
    EXPECT_EQ(world.FindObject(CString("Base_V3")), nullptr);
    // The missing STL file was asked for once; No skips it.
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    // The single box also shows that t.tls and nowhere.swp, which do not exist either, raise no
    // question of their own.
    EXPECT_NE(std::string(reporter.LastText().GetString()).find("couldn't be found"), std::string::npos);
}
