// The keyword text form of vendor machine files read into the machine tree.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ImportTestFiles.h"
#include "VendorMachine.h"

using namespace machimport;

namespace {

// Feeds short machine texts to ReadVendorMachineFile and checks the tree built from them. Read
// writes the text into the test's temporary folder and reads that file back; Component then finds
// a part of the tree by name for the checks. In the main test each case carries its text, a target
// unit (1 for millimetres, 2 for inches) and a check that gets the tree and the scale. The last
// test covers missing files, parents that form a loop, and the keyword lookup.
class VendorReader : public ImportTempDir {
protected:
    // The final 0 selects the keyword text form. scale may stay null when the caller does not need
    // the factor.
    std::shared_ptr<VendorMachineTree> Read(const std::string& text, int targetUnit,
                                            double* scale = nullptr) {
        return ReadVendorMachineFile(nullptr, Write("m.mch", text).c_str(), targetUnit, scale, 0);
    }
};

// A failed lookup records a test failure and returns a shared empty component, so the caller can
// go on without a null check. The reference otherwise points into the tree, which must outlive it.
// Pass the name as stored, with underscores: "Y_Axis", not "Y-Axis".
const VendorComponent& Component(const VendorMachineTree& tree, const char* name) {
    static VendorComponent none;
    const VendorComponent* c = tree.machine ? FindComponent(*tree.machine, name) : nullptr;
    EXPECT_NE(c, nullptr) << name;
    return c ? *c : none;
}

} // namespace

TEST_F(VendorReader, KeywordTextRules) {
    struct Case {
        const char* what;
        const char* text;
        int targetUnit;
        std::function<void(const VendorMachineTree&, double)> check;
    } cases[] = {
        {"no UNITS: nothing scaled",
         "Vendor machine\nMACHINE \"m\" {\nCOMPONENT \"a\" {\nORIGIN (1,2,3)\n}\n}\n", 1,
         [](const VendorMachineTree& t, double s) {
             // Without UNITS the unit stays 0 and the factor 1, even though the case asks for
             // millimetres.
             EXPECT_EQ(t.unit, 0);
             EXPECT_EQ(s, 1.0);
             ASSERT_EQ(t.headerLines.size(), 1u);
             EXPECT_EQ(t.headerLines[0], "Vendor machine");
             EXPECT_EQ(Component(t, "a").origin[2], 3);
         }},
        {"UNITS INCH into millimetres",
         "UNITS INCH\nMACHINE \"m\" {\nCOMPONENT \"a\" {\nORIGIN (1,2,3)\nASSEMBLY {\nCYLINDER {\nRADIUS "
         "1\n}\n}\n}\n}\n",
         1,
         [](const VendorMachineTree& t, double s) {
             EXPECT_EQ(t.unit, 2);
             EXPECT_EQ(s, 25.4);
             const VendorComponent& a = Component(t, "a");
             EXPECT_DOUBLE_EQ(a.origin[0], 25.4);
             EXPECT_DOUBLE_EQ(a.origin[1], 50.8);
             EXPECT_DOUBLE_EQ(a.origin[2], 76.2);
             ASSERT_TRUE(a.HasModels());
             // The text gives no HEIGHT. The default of 100 is not multiplied by 25.4, while the
             // radius of 1 that was read is.
             EXPECT_EQ(a.assembly->models[0].height, 100);
             EXPECT_DOUBLE_EQ(a.assembly->models[0].radius, 25.4);
         }},
        {"limits scaled only under Translation",
         "UNITS MILLIMETER\nMACHINE \"m\" {\nCOMPONENT \"r\" {\nCOMPTYPE Rotation\nLINK {\nMIN_LIMIT "
         "254\n}\n}\n"
         "COMPONENT \"t\" {\nCOMPTYPE Translation\nLINK {\nMIN_LIMIT 254\n}\n}\n}\n",
         2,
         [](const VendorMachineTree& t, double) {
             // The target is inches, so 254 mm becomes 254 / 25.4 = 10 for the sliding component.
             // For the rotating one the limit is an angle and must not change.
             EXPECT_EQ(Component(t, "r").link->minLimit, 254);
             EXPECT_NEAR(Component(t, "t").link->minLimit, 10, 1e-12);
         }},
        {"names and CONNECT get underscores; one line with ORIGIN and ROTATION; COMPTYPE takes the rest",
         "MACHINE \"m\" {\nCOMPONENT \"Y-Axis\" {\nORIGIN (0,0,250) ROTATION (0,0,90)\n}\n"
         "COMPONENT \"c\" {\nCOMPTYPE Translation ORIGIN (1,1,1)\nCONNECT \"Y-Axis\"\n}\n}\n",
         1,
         [](const VendorMachineTree& t, double) {
             const VendorComponent& y = Component(t, "Y_Axis");
             EXPECT_EQ(y.origin[2], 250);
             EXPECT_EQ(y.rotation[2], 90);
             EXPECT_NEAR(y.localOrientation[1], -1, 1e-12); // X maps to +Y: column 0 is (0,1,0)
             const VendorComponent& c = Component(t, "c");
             EXPECT_EQ(*c.type, "Translation ORIGIN (1,1,1)");
             // The ORIGIN on the COMPTYPE line was taken as part of the type text, so the origin
             // keeps its default 0 instead of 1.
             EXPECT_EQ(c.origin[0], 0);
             EXPECT_EQ(*c.parentName, "Y_Axis");
         }},
        {"a link line with three pairs; defaults without numbers",
         "MACHINE \"m\" {\nCOMPONENT \"a\" {\nLINK {\nRAPID_RATE 500 INTERPOLATED_POS TRUE INTERPOLATED_NEG "
         "true\n"
         "ACCELERATION\nPRIORITY_POS\n}\n}\n}\n",
         1,
         [](const VendorMachineTree& t, double) {
             const VendorLink& l = *Component(t, "a").link;
             EXPECT_EQ(l.rapidRate, 500);
             EXPECT_EQ(l.interpolatedPos, 1);
             EXPECT_EQ(l.interpolatedNeg, 1);
             // A keyword without a number takes a default: 100000 here, and 1 for PRIORITY_POS
             // below.
             EXPECT_EQ(l.acceleration, 100000);
             // The keyword alone sets its mark, even without a number. RAPID_RATE and PRIORITY_POS
             // set none, since the value equals this single flag.
             EXPECT_EQ(l.given, kGivenAcceleration);
             EXPECT_EQ(l.priorityPos, 1);
             EXPECT_EQ(l.maxLimit, 0);
         }},
        {"a nested unknown block is passed over",
         "MACHINE \"m\" {\nVIEW {\nCOMPONENT \"hidden\" {\nINNER {\n}\n}\n}\nCOMPONENT \"after\" {\n}\n}\n",
         1,
         [](const VendorMachineTree& t, double) {
             // Inner braces have to be matched while VIEW is skipped. Stopping at the first
             // closing brace would end the block too early and lose track of where "after"
             // belongs.
             ASSERT_EQ(t.machine->components.size(), 1u);
             EXPECT_EQ(t.machine->components[0]->name, "after");
         }},
        {"XAXIS alone gives Y = Z x X", "MACHINE \"m\" {\nCOMPONENT \"a\" {\nXAXIS (0,2,0)\n}\n}\n", 1,
         [](const VendorMachineTree& t, double) {
             const double* m = Component(t, "a").localOrientation;
             // The matrix is stored row by row. XAXIS (0,2,0) is brought to length 1 and fills
             // column 0 as (0,1,0); column 1 is (0,0,1) x (0,1,0) = (-1,0,0).
             const double expected[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
             for (int i = 0; i < 16; ++i)
                 EXPECT_DOUBLE_EQ(m[i], expected[i]) << i;
         }},
        {"two collision entries in order, tolerance scaled",
         "UNITS INCH\nMACHINE \"m\" {\nCOLLISION_LIST {\nCOLLISION_ENTRY A B 0.5 1 0\nCOLLISION_ENTRY C D\n"
         "COLLISION_ENTRY lonely\n}\n}\n",
         1,
         [](const VendorMachineTree& t, double) {
             // The third entry names just one component and is dropped. The tolerance is a length,
             // so 0.5 inch becomes 12.7 mm, and an entry without numbers gets 0.
             ASSERT_EQ(t.machine->collisions.size(), 2u);
             EXPECT_EQ(t.machine->collisions[0].first, "A");
             EXPECT_DOUBLE_EQ(t.machine->collisions[0].tolerance, 12.7);
             EXPECT_EQ(t.machine->collisions[0].firstSub, 1);
             EXPECT_EQ(t.machine->collisions[1].second, "D");
             EXPECT_EQ(t.machine->collisions[1].tolerance, 0);
         }},
        {"tables: full and short rows",
         "MACHINE \"m\" {\nTABLE \"Initial Machine Location\" {\nSUBSYSTEM_ID \"1\" ROW 2: 1, 2, 3, 4, 5, 6, "
         "7, 8, 9\n"
         "1: 5,6\nSUBSYSTEM_ID \"2\" COL\n}\n}\n",
         1,
         [](const VendorMachineTree& t, double) {
             ASSERT_EQ(t.machine->tables.size(), 1u);
             const auto& rows = t.machine->tables[0].rows;
             ASSERT_EQ(rows.size(), 3u);
             EXPECT_EQ(rows[0].index, 2);
             EXPECT_EQ(rows[0].values[8], 9);
             // The row "1: 5,6" has no SUBSYSTEM_ID of its own. It does not inherit "1" from the
             // row before but gets "Default".
             EXPECT_EQ(rows[1].subsystem, "Default");
             EXPECT_EQ(rows[1].values[1], 6);
             // The last row has neither an index nor values; it is still kept, with index 0.
             EXPECT_EQ(rows[2].index, 0);
         }},
        {"colour definition and file models",
         "COLOR_DEFINITION {\nBACKGROUND_HUE \"Black\" (1,2,3)\nSHADED_HUE \"Red\" (255,0,0)\nSHADED_HUE "
         "\"G\" (0,255)\n"
         "NUM_SHADED_HUES_USED 2\n}\nMACHINE \"m\" {\nCOMPONENT \"a\" {\nASSEMBLY {\nCOLOR_INDEX 2\n"
         "STL_FILE \"parts\\base.stl\" INCH {\nORIGIN (1,0,0) COLOR\n}\n}\n}\n}\n",
         1,
         [](const VendorMachineTree& t, double) {
             ASSERT_TRUE(t.colorDefinition);
             EXPECT_EQ(t.colorDefinition->background.blue, 3);
             EXPECT_EQ(t.colorDefinition->shadedHuesUsed, 2);
             ASSERT_EQ(t.colorDefinition->shadedHues.size(), 2u);
             // Hues are numbered from 1 in file order, and one with just two colour values still
             // counts.
             EXPECT_EQ(t.colorDefinition->shadedHues[1].index, 2);
             const VendorAssembly& a = *Component(t, "a").assembly;
             EXPECT_EQ(a.colorIndex, 2);
             ASSERT_EQ(a.models.size(), 1u);
             // A relative path gets ".\" in front.
             EXPECT_EQ(a.models[0].path, ".\\parts\\base.stl");
             EXPECT_EQ(a.models[0].unit, 2);
             EXPECT_EQ(a.models[0].origin[0], 1);
             // COLOR without a number means 1; it does not take over the assembly's 2.
             EXPECT_EQ(a.models[0].colorIndex, 1);
         }},
        {"workpiece axes above a Stock are reversed, tool side kept",
         "MACHINE \"m\" {\nCOMPONENT \"Base\" {\n}\nCOMPONENT \"Table\" {\nCOMPTYPE Rotation\nCONNECT Base\n"
         "LINK {\nAXIS Z\n}\n}\nCOMPONENT \"Stock\" {\nCOMPTYPE Stock\nCONNECT Table\n}\nCOMPONENT \"Slide\" "
         "{\n"
         "CONNECT Base\nLINK {\nAXIS -X\n}\n}\nCOMPONENT \"Tool\" {\nCOMPTYPE Tool\nCONNECT Slide\n}\n}\n",
         1,
         [](const VendorMachineTree& t, double) {
             // Stock hangs on Table, so Table's axis is turned from Z to -Z. Slide carries the
             // tool on the other branch from Base and keeps its sign.
             EXPECT_EQ(Component(t, "Table").link->axis, "-Z");
             EXPECT_EQ(Component(t, "Slide").link->axis, "-X");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at 0, so that a result of 1.0 can come only from the reader.
        double scale = 0;
        auto tree = Read(c.text, c.targetUnit, &scale);
        ASSERT_TRUE(tree);
        // The reader also keeps the tree as the current one, and it must be the same object, not a
        // copy.
        EXPECT_EQ(CurrentVendorMachineTree(), tree);
        c.check(*tree, scale);
    }
}

TEST_F(VendorReader, MissingFilesAndLoopingParentsAndLookups) {
    EXPECT_EQ(ReadVendorMachineFile(nullptr, Path("none.mch").c_str(), 1, nullptr, 0), nullptr);
    EXPECT_EQ(ReadVendorMachineFile(nullptr, nullptr, 1, nullptr, 0), nullptr);
    // Parents naming each other end the ancestor walk.
    auto tree = Read("MACHINE \"m\" {\nCOMPONENT \"a\" {\nCONNECT b\nLINK {\nAXIS X\n}\n}\n"
                     "COMPONENT \"b\" {\nCONNECT a\n}\nCOMPONENT \"s\" {\nCOMPTYPE Stock\nCONNECT a\n}\n}\n",
                     1);
    ASSERT_TRUE(tree && tree->machine);
    // The walk goes from s to a, to b and back to a. It must turn a's axis just once, because a
    // second turn would undo the first.
    EXPECT_EQ(Component(*tree, "a").link->axis, "-X");
    // The lookup ignores case and changes its argument to upper case, so it needs variables rather
    // than literals. An unknown word gives 0.
    std::string tool = "tool", radius = "Radius", unknown = "nothing";
    EXPECT_EQ(LookupMachineKeyword(tool), 51);
    EXPECT_EQ(LookupMachineKeyword(radius), 43);
    EXPECT_EQ(radius, "RADIUS");
    EXPECT_EQ(LookupMachineKeyword(unknown), 0);
    EXPECT_EQ(LookupMachineKeyword(static_cast<char*>(nullptr)), 0);
}
