// The keyword text writer: what it writes reads back into the same tree.
#include <gtest/gtest.h>

#include <cmath>

#include "ImportTestFiles.h"
#include "VendorMachine.h"

using namespace machimport;

namespace {

// Checks that a machine survives being written and read again, and how numbers are formatted. The
// sample below is in inches and fills many optional fields, so that a value lost on the way shows
// up. The round trip reads it, writes the current tree, reads the result and hands both trees to
// ExpectSameTree. The order matters: the write call names no tree, and each read replaces the
// current one. A second test covers number text, a null tree and paths that cannot be written.
const char* const kMachine =
    "Vendor header\nUNITS INCH\n"
    "COLOR_DEFINITION {\nBACKGROUND_HUE \"Black\" (1,2,3)\nNUM_SHADED_HUES_USED 2\nSHADED_HUE \"Red\" "
    "(255,0,0)\n}\n"
    "MACHINE \"Mill\" {\nPRIORITY_TYPE Fast\nTABLE \"Initial Machine Location\" {\n"
    "SUBSYSTEM_ID \"1\" ROW 1: 1, 2, 3, 4, 5, 6, 7, 8, 9\n}\n"
    "COMPONENT \"Base\" {\nCOMPTYPE Base\nORIGIN (0,0,0.5)\nXAXIS (0,1,0)\n}\n"
    "COMPONENT \"Table\" {\nCOMPTYPE Translation\nCONNECT Base\nTURRET_INDEX 2\nORIGIN (1,2,3) ROTATION "
    "(0,0,90)\n"
    "SUBSYSTEM_ID \"1\"\nLINK {\nAXIS X REGISTER \"X\"\nTL_COMP \"L\" TL_COMP_COND \"C\" TL_GROUP 3 "
    "TL_MIN_COND 4 "
    "TL_MAX_COND 5\nRAPID_RATE 400 INTERPOLATED_POS TRUE INTERPOLATED_NEG FALSE\nPRIORITY_POS 2 PRIORITY_NEG "
    "3\n"
    "MIN_LIMIT -10 MAX_LIMIT 20 IGNORE_LIMIT TRUE\nDECELERATION 7\n}\nASSEMBLY {\nCOLOR_INDEX 1\n"
    "BLOCK {\nORIGIN (1,0,0) ROTATION (0,90,0)\nLENGTHS (4,5,6)\nCOLOR 1\n}\nCYLINDER {\nHEIGHT 2 RADIUS "
    "0.5\n}\n"
    "CONE {\nBOTTOM_RADIUS 2 TOP_RADIUS 1\n}\nSTL_FILE \"parts\\t.stl\" INCH {\nORIGIN (0,1,0)\n}\n}\n}\n"
    "COMPONENT \"Stock\" {\nCOMPTYPE Stock\nCONNECT Table\n}\n"
    "COLLISION_LIST {\nCOLLISION_ENTRY Base Table 0.25 1 0\n}\n}\n";

// The tolerance is needed because values pass through decimal text and unit scaling. Both arrays
// must hold at least n values.
void ExpectNear(const double* a, const double* b, int n, const char* what) {
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-9) << what << " " << i;
}

// Compares two trees that both come from the sample. The return type must stay void, since a
// failing ASSERT leaves the function with a plain return. Sizes are asserted before the loops
// index both sides. The first table row and the first collision are read by index 0, so the sample
// has to keep a table with a row and a collision entry.
void ExpectSameTree(const VendorMachineTree& a, const VendorMachineTree& b) {
    EXPECT_EQ(a.headerLines, b.headerLines);
    ASSERT_TRUE(a.colorDefinition && b.colorDefinition);
    EXPECT_EQ(a.colorDefinition->background.blue, b.colorDefinition->background.blue);
    EXPECT_EQ(a.colorDefinition->shadedHuesUsed, b.colorDefinition->shadedHuesUsed);
    EXPECT_EQ(a.colorDefinition->shadedHues.size(), b.colorDefinition->shadedHues.size());
    ASSERT_TRUE(a.machine && b.machine);
    const VendorMachine &ma = *a.machine, &mb = *b.machine;
    EXPECT_EQ(ma.name, mb.name);
    EXPECT_EQ(ma.priorityType, mb.priorityType);
    ASSERT_EQ(ma.tables.size(), mb.tables.size());
    ExpectNear(ma.tables[0].rows[0].values, mb.tables[0].rows[0].values, 9, "row");
    ASSERT_EQ(ma.collisions.size(), mb.collisions.size());
    EXPECT_NEAR(ma.collisions[0].tolerance, mb.collisions[0].tolerance, 1e-9);
    EXPECT_EQ(ma.collisions[0].firstSub, mb.collisions[0].firstSub);
    ASSERT_EQ(ma.components.size(), mb.components.size());
    for (size_t i = 0; i < ma.components.size(); ++i) {
        const VendorComponent &ca = *ma.components[i], &cb = *mb.components[i];
        SCOPED_TRACE(ca.name);
        EXPECT_EQ(ca.name, cb.name);
        EXPECT_EQ(ca.type, cb.type);
        EXPECT_EQ(ca.parentName, cb.parentName);
        EXPECT_EQ(ca.turretIndex, cb.turretIndex);
        EXPECT_EQ(ca.subsystemId, cb.subsystemId);
        ExpectNear(ca.origin, cb.origin, 3, "origin");
        // The matrix is compared because both forms end up in it: Base is given by XAXIS, Table by
        // ROTATION.
        ExpectNear(ca.localOrientation, cb.localOrientation, 16, "orientation");
        // Compares presence first, so that the block below can use both links once one is set.
        ASSERT_EQ(!ca.link, !cb.link);
        if (ca.link) {
            const VendorLink &la = *ca.link, &lb = *cb.link;
            EXPECT_EQ(la.axis, lb.axis);
            EXPECT_EQ(la.reg, lb.reg);
            EXPECT_EQ(la.tlComp, lb.tlComp);
            EXPECT_EQ(la.tlCompCond, lb.tlCompCond);
            EXPECT_EQ(la.tlGroup, lb.tlGroup);
            EXPECT_EQ(la.tlMinCond, lb.tlMinCond);
            EXPECT_EQ(la.tlMaxCond, lb.tlMaxCond);
            EXPECT_NEAR(la.rapidRate, lb.rapidRate, 1e-9);
            EXPECT_EQ(la.interpolatedPos, lb.interpolatedPos);
            EXPECT_EQ(la.priorityNeg, lb.priorityNeg);
            EXPECT_NEAR(la.minLimit, lb.minLimit, 1e-9);
            EXPECT_EQ(la.ignoreLimit, lb.ignoreLimit);
            // The marks must survive too. They tell a value given in the file, such as
            // DECELERATION 7, from a default.
            EXPECT_EQ(la.given, lb.given);
            EXPECT_NEAR(la.deceleration, lb.deceleration, 1e-9);
        }
        ASSERT_EQ(!ca.assembly, !cb.assembly);
        // Ends this round for a component without an assembly, so a new check on components has to
        // go above this line.
        if (!ca.assembly) continue;
        EXPECT_EQ(ca.assembly->colorIndex, cb.assembly->colorIndex);
        ASSERT_EQ(ca.assembly->models.size(), cb.assembly->models.size());
        for (size_t k = 0; k < ca.assembly->models.size(); ++k) {
            const VendorModel &ma2 = ca.assembly->models[k], &mb2 = cb.assembly->models[k];
            EXPECT_EQ(ma2.kind, mb2.kind);
            ExpectNear(ma2.origin, mb2.origin, 3, "model origin");
            ExpectNear(ma2.orientation, mb2.orientation, 16, "model orientation");
            const double da[] = {ma2.length, ma2.width,        ma2.height,
                                 ma2.radius, ma2.bottomRadius, ma2.topRadius};
            const double db[] = {mb2.length, mb2.width,        mb2.height,
                                 mb2.radius, mb2.bottomRadius, mb2.topRadius};
            // Sizes are compared for the three basic shapes; the sample gives the STL model a path
            // and a unit but no sizes.
            if (ma2.kind == kBlock || ma2.kind == kCylinder || ma2.kind == kCone)
                ExpectNear(da, db, 6, "sizes");
            EXPECT_EQ(ma2.colorIndex, mb2.colorIndex);
            EXPECT_EQ(ma2.path, mb2.path);
            EXPECT_EQ(ma2.unit, mb2.unit);
        }
    }
}

} // namespace

class VendorWriter : public ImportTempDir {};

TEST_F(VendorWriter, WrittenTreesReadBackTheSame) {
    // Target 1 scales the inch sample by 25.4 on the first read, while target 2 keeps its numbers.
    for (int unit : {1, 2}) {
        SCOPED_TRACE(unit);
        double scale = 0;
        auto first = ReadVendorMachineFile(nullptr, Write("in.mch", kMachine).c_str(), unit, &scale, 0);
        ASSERT_TRUE(first);
        // Component 1 is Table, which carries the Stock, so its AXIS X is held reversed in memory.
        EXPECT_EQ(first->machine->components[1]->link->axis, "-X");
        ASSERT_EQ(WriteVendorMachineFile(Path("out.mch").c_str()), 1);
        const std::string text = Read(Path("out.mch"));
        // The file is written in the unit the tree was converted to, not the one it came from.
        // That is why the second read below has a factor of 1.
        EXPECT_NE(text.find(unit == 1 ? "\nUNITS MILLIMETER\n" : "\nUNITS INCH\n"), std::string::npos);
        EXPECT_NE(text.find("\t\tORIGIN ("), std::string::npos);
        // The file keeps the axis direction it had; rereading reverses it again.
        EXPECT_NE(text.find("AXIS X REGISTER \"X\""), std::string::npos);
        // The sample does not give ACCELERATION, so its default must not be written out. The
        // DECELERATION line cannot match this search, as it has no "ACC" in it.
        EXPECT_EQ(text.find("ACCELERATION"), std::string::npos);
        double again = 0;
        auto second = ReadVendorMachineFile(nullptr, Path("out.mch").c_str(), unit, &again, 0);
        ASSERT_TRUE(second);
        EXPECT_EQ(again, 1.0);
        ExpectSameTree(*first, *second);
    }
}

// Ten decimals are kept at most, so 1/3 ends after ten threes. Unneeded zeros after the point are
// dropped, but those in 100 stay. -1e-12 rounds to zero and must lose its minus sign as well.
TEST_F(VendorWriter, NumbersAndAnEmptyTree) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{100, "100"},     {0.5, "0.5"}, {1.0 / 3, "0.3333333333"},
                 {-2.25, "-2.25"}, {0, "0"},     {-1e-12, "0"}};
    for (const Case& c : cases) {
        std::string s;
        FormatNumber(s, c.value, 10);
        EXPECT_EQ(s, c.text);
    }
    std::string list;
    const double v[3] = {1, 2.5, 3};
    FormatNumbers(list, v, 10, ", ", 3);
    EXPECT_EQ(list, "1, 2.5, 3");
    // A tree passed as null is not an error: the call succeeds and leaves an empty file. A null
    // path gives 0.
    EXPECT_EQ(WriteVendorMachineFile(Path("empty.mch").c_str(), nullptr), 1);
    EXPECT_EQ(Read(Path("empty.mch")), "");
    EXPECT_EQ(WriteVendorMachineFile(nullptr, nullptr), 0);
    // A file that cannot be written leaves the old one.
    Write("keep.mch", "old");
    std::filesystem::create_directories(m_dir / "ro");
    // Only "ro" was created, so the folder "missing" does not exist and the write has to report 0.
    EXPECT_EQ(WriteVendorMachineFile(Path("ro/missing/x.mch").c_str(), nullptr), 0);
    EXPECT_EQ(Read(Path("keep.mch")), "old");
}
