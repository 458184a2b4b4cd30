// The text model file reader: components as primitives under their owners, units, orientation,
// machine axes, placement in world coordinates, the component limit and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/OrvelloObj.h"
#include "vexel/Vexel.h"

namespace {

// One component record of the text file. Every field has a usable default, so a test sets just
// what it is about. As the tests below show, kind 1 reads dimension as width, depth and height,
// kind 2 as diameter and height, and kind 3 as base diameter, top diameter and height. Owner 0
// means no owner.
struct Component {
    int kind = 1;
    long id = 1;
    std::string name = "part";
    int units = 0;
    long owner = 0;
    // Each entry is an axis vector followed by an angle in degrees, so "0,0,1,90" is a quarter
    // turn about z.
    std::vector<std::string> orients;
    std::vector<std::string> axes;
    // The placement point as the file gives it. The reader negates y on the way into the world:
    // "1,2,3" ends up at 1, -2, 3.
    std::string align = "0,0,0";
    std::string dimension = "10,20,30";
    std::string color = "0.25,0.5,1";
};

// Dimension keeps its three-number default here, so callers that pass kind 2 or 3 and check sizes
// must replace it.
Component Part(int kind, long id, const std::string& name, int units = 0) {
    Component c;
    c.kind = kind;
    c.id = id;
    c.name = name;
    c.units = units;
    return c;
}

// Writes one record in the line order the reader walks. The SHAPE line stands before and after
// COMPONENT, and each counted section states how many lines follow, so the counts are taken from
// the vectors and cannot disagree with the lines written.
std::string ComponentText(const Component& c) {
    const std::string shape = "SHAPE " + std::to_string(c.kind) + "," + std::to_string(c.id) + ",0,0\r\n";
    std::string t = shape + "COMPONENT\r\n" + shape;
    t += "NAME " + c.name + "\r\nUNITS " + std::to_string(c.units) + "\r\nCOLOR " + c.color +
         "\r\nPOSITION 1,2,3\r\nTYPE 0\r\nLEVEL 1\r\nOWNER " + std::to_string(c.owner) +
         "\r\nCHILDREN 2\r\nchild a\r\nchild b\r\n";
    t += "ORIENTATION " + std::to_string(c.orients.size()) + "\r\n";
    // The two leading zeros come before the axis and angle, so "0,0,1,90" is written as "Orient
    // 0,0,0,0,1,90".
    for (const std::string& o : c.orients)
        t += "Orient 0,0," + o + "\r\n";
    // Two more point lines appear when the component has an owner. A reader that did not allow for
    // them would take them for the MOTIONAXES line and lose its place in the record.
    if (c.owner != 0) t += "MacPnt P1 0,0,0,A,B,C,D,first\r\nMacPnt P2 0,0,0,A,B,C,D,second\r\n";
    t += "MOTIONAXES " + std::to_string(c.axes.size()) + "\r\n";
    for (const std::string& a : c.axes)
        t += "Axis " + a + "\r\n";
    t += "POINTS 1\r\nMacPnt P3 0,0,0,A,B,C,D,third\r\nAlign 0,0,0,0," + c.align + ",0,0,0,align\r\n";
    t += "DIMENSION " + c.dimension + "\r\n";
    return t;
}

// Builds a whole file: six free header lines, TYPE, NUMBER and then the records. The text in extra
// goes before the components and counts as exactly one record, however many lines it has, so two
// components plus extra give "NUMBER 3".
std::string ModelText(const std::vector<Component>& components, const std::string& extra = "") {
    std::string t = "ORVELLO MODEL\r\nline 2\r\nline 3\r\nline 4\r\nline 5\r\nline 6\r\nTYPE 3\r\n";
    t += "NUMBER " + std::to_string(components.size() + (extra.empty() ? 0 : 1)) + "\r\n";
    t += extra;
    for (const Component& c : components)
        t += ComponentText(c);
    return t;
}

class OrvelloImport : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // The reset comes before the flag is saved, so TearDown restores the value the reset left,
        // not one from an earlier test.
        vexel::ResetLibraryState();
        m_showErrors = Vexel.m_bShowErrors;
        Vexel.m_bShowErrors = 1;
        // Unit 1 is millimetres and 2 is inches. With 1, components with unit code 0 keep their
        // numbers and those with code 1 are multiplied by 25.4.
        m_world.m_Unit = 1;
    }
    void TearDown() override {
        Vexel.m_bShowErrors = m_showErrors;
        TempDirTest::TearDown();
    }
    // Each call overwrites the same file and reads it with the same reader into the same world, so
    // a test that needs a fresh start builds its own world and reader.
    int Read(const std::string& text) {
        const std::string path = Path("machine.txt");
        WriteBytes(path, text);
        return m_reader.ReadModelFile(&m_world, path.c_str());
    }
    // Compares in world coordinates: the last argument of GetOrigin asks for the point with the
    // owners' placement applied, unlike the Origin member, which is relative to the owner. The
    // object's name is printed on failure because one test checks several objects.
    static void ExpectWorldOrigin(C3dObject* object, double x, double y, double z) {
        double ox = 0, oy = 0, oz = 0;
        object->GetOrigin(&ox, &oy, &oz, 1);
        EXPECT_NEAR(ox, x, 1e-4) << object->Name.GetString();
        EXPECT_NEAR(oy, y, 1e-4) << object->Name.GetString();
        EXPECT_NEAR(oz, z, 1e-4) << object->Name.GetString();
    }
    C3dWorld m_world;
    COrvelloObj m_reader;
    int m_showErrors = 1;
};

TEST_F(OrvelloImport, ShapesAreSizedAndPlacedInTheWorldUnit) {
    // The two unit codes are numbered differently: the file uses 0 for millimetres and 1 for
    // inches, the world 1 and 2. Equal units therefore appear as the pairs 0, 1 and 1, 2. The
    // factor from millimetres to inches is the rounded 0.03937, and the exact comparisons below
    // depend on that constant rather than on 1 / 25.4.
    struct Case {
        int fileUnit, worldUnit;
        double factor;
    } cases[] = {{0, 1, 1}, {1, 1, 25.4}, {0, 2, 0.03937}, {1, 2, 1}};
    for (const Case& c : cases) {
        C3dWorld world;
        world.m_Unit = c.worldUnit;
        Component box = Part(1, 1, "box", c.fileUnit);
        box.align = "1,2,3";
        Component cylinder = Part(2, 2, "cylinder", c.fileUnit);
        cylinder.dimension = "10,40";
        Component cone = Part(3, 3, "cone", c.fileUnit);
        cone.dimension = "10,4,40";
        const std::string path = Path("model.txt");
        WriteBytes(path, ModelText({box, cylinder, cone}));
        fw::RecordingReporter reporter;
        COrvelloObj reader;
        ASSERT_EQ(reader.ReadModelFile(&world, path.c_str()), 1);
        EXPECT_TRUE(reporter.Boxes().empty()) << reporter.LastText().GetString();
        ASSERT_EQ(world.m_ObjectList.GetCount(), 3);
        const double f = c.factor;
        auto* b = dynamic_cast<C3dObjectCube*>(world.FindObject("box"));
        ASSERT_TRUE(b);
        EXPECT_DOUBLE_EQ(b->m_Width, 10 * f);
        EXPECT_DOUBLE_EQ(b->m_Depth, 20 * f);
        EXPECT_DOUBLE_EQ(b->m_Height, 30 * f);
        EXPECT_EQ(b->Unit, c.worldUnit);
        EXPECT_FLOAT_EQ(b->Color.m_fRed, 0.25f);
        EXPECT_FLOAT_EQ(b->Color.m_fBlue, 1.0f);
        // Placement is scaled with the same factor as the sizes. For an inch file in a millimetre
        // world, "1,2,3" becomes 25.4, -50.8, 76.2.
        ExpectWorldOrigin(b, 1 * f, -2 * f, 3 * f);
        auto* y = dynamic_cast<C3dObjectCylinder*>(world.FindObject("cylinder"));
        ASSERT_TRUE(y);
        // The file gives diameters and the object stores radii, so 10 becomes 5. A plain cylinder
        // is the cone class with equal radii at both ends.
        EXPECT_DOUBLE_EQ(y->m_BaseRadius, 5 * f);
        EXPECT_DOUBLE_EQ(y->m_TopRadius, 5 * f);
        EXPECT_DOUBLE_EQ(y->m_Height, 40 * f);
        EXPECT_EQ(y->m_Segments, 20);
        auto* k = dynamic_cast<C3dObjectCylinder*>(world.FindObject("cone"));
        ASSERT_TRUE(k);
        EXPECT_DOUBLE_EQ(k->m_BaseRadius, 5 * f);
        // The cone's second number is the top diameter: 4 gives a radius of 2, and the height
        // moves to third place.
        EXPECT_DOUBLE_EQ(k->m_TopRadius, 2 * f);
        EXPECT_DOUBLE_EQ(k->m_Height, 40 * f);
    }
}

TEST_F(OrvelloImport, EachComponentIsScaledByItsOwnUnit) {
    // The order matters: the millimetre part after the inch part shows that the factor 25.4 does
    // not carry over to the next record.
    Component a = Part(1, 1, "mm", 0), b = Part(1, 2, "inch", 1), c = Part(1, 3, "mmAgain", 0);
    ASSERT_EQ(Read(ModelText({a, b, c})), 1);
    EXPECT_DOUBLE_EQ(dynamic_cast<C3dObjectCube*>(m_world.FindObject("mm"))->m_Width, 10);
    EXPECT_DOUBLE_EQ(dynamic_cast<C3dObjectCube*>(m_world.FindObject("inch"))->m_Width, 254);
    EXPECT_DOUBLE_EQ(dynamic_cast<C3dObjectCube*>(m_world.FindObject("mmAgain"))->m_Width, 10);
}

TEST_F(OrvelloImport, OwnersBuildTheHierarchyAndOriginsAreWorldPoints) {
    Component base = Part(1, 10, "base");
    base.align = "100,0,0";
    // The base is turned so that a slide stored in world axes and one stored in the base's axes
    // would get different origins.
    base.orients = {"0,0,1,90"};
    Component slide = Part(1, 20, "slide");
    slide.owner = 10;
    slide.align = "110,-5,0";
    Component stray = Part(2, 30, "stray");
    // No component has id 99, so the owner cannot be resolved and the part is expected to stay at
    // the top level instead of being dropped.
    stray.owner = 99;
    stray.dimension = "4,8";
    Component later = Part(1, 40, "later");
    later.owner = 50; // an id that only follows
    Component fifty = Part(1, 50, "fifty");
    ASSERT_EQ(Read(ModelText({base, slide, stray, later, fifty})), 1);
    C3dObject* b = m_world.FindObject("base");
    C3dObject* s = m_world.FindObject("slide");
    ASSERT_TRUE(b && s);
    // Owners are looked up by file id, not by position: owner 10 finds the first record.
    EXPECT_EQ(s->Parent, b);
    EXPECT_EQ(m_world.FindObject("stray")->Parent, nullptr);
    EXPECT_EQ(m_world.FindObject("later")->Parent, nullptr);
    // Five components are read, but the slide hangs below the base, so the world's own list holds
    // the four without a parent.
    EXPECT_EQ(m_world.m_ObjectList.GetCount(), 4);
    ExpectWorldOrigin(b, 100, 0, 0);
    // The file's -5 becomes 5 in the world, which puts the slide 10 and 5 away from the base. A
    // quarter turn either way swaps those two lengths or changes their signs, so the absolute
    // values below add up to 15. A world point stored by mistake would give 115.
    ExpectWorldOrigin(s, 110, 5, 0);
    // The slide's own origin is in the frame of the turned base.
    EXPECT_NEAR(std::abs(s->Origin[0]) + std::abs(s->Origin[1]), 15, 1e-4);
}

TEST_F(OrvelloImport, OrientLinesAddUpToTheRotation) {
    // Expected angles are in degrees about x, y and z. Because the world's y runs opposite to the
    // file's, turns about x and z change sign while a turn about y keeps it: 90 about z and 30
    // about x give -90 and -30, but 45 about y stays 45. An empty list must leave the part
    // unturned.
    struct Case {
        std::vector<std::string> orients;
        double x, y, z;
    } cases[] = {{{"0,0,1,90", "1,0,0,30"}, -30, 0, -90}, {{"0,1,0,45"}, 0, 45, 0}, {{}, 0, 0, 0}};
    int n = 0;
    for (const Case& c : cases) {
        Component part = Part(1, 1, "turned" + std::to_string(n++));
        part.orients = c.orients;
        C3dWorld world;
        world.m_Unit = 1;
        const std::string path = Path("turned.txt");
        WriteBytes(path, ModelText({part}));
        COrvelloObj reader;
        ASSERT_EQ(reader.ReadModelFile(&world, path.c_str()), 1);
        C3dObject* o = world.m_ObjectList.GetAt(0);
        EXPECT_NEAR(o->Rotation[0], c.x, 1e-4);
        EXPECT_NEAR(o->Rotation[1], c.y, 1e-4);
        EXPECT_NEAR(o->Rotation[2], c.z, 1e-4);
        // The reader keeps its own rotation for each component, indexed by order in the file, and
        // it must already hold the sum with the sign changed.
        EXPECT_NEAR(reader.m_Rotations[0][2], c.z, 1e-12);
    }
}

TEST_F(OrvelloImport, MotionAxesBecomeTheComponentsEngine) {
    Component x = Part(1, 1, "xslide", 1);
    // In an axis line the second field is L for linear or R for rotary, the next three are the
    // direction, the eighth and ninth are the travel limits and the last is the name. With two
    // lines on one component, the last one is expected to win, so name, limits and direction below
    // all come from XAXIS.
    x.axes = {"X,L,0,1,0,0,0,-5,5,0,0,0,0,FIRST", "X,L,1,0,0,0,0,-100,200,0,0,1,7,XAXIS"};
    Component c = Part(2, 2, "table");
    c.dimension = "10,5";
    c.axes = {"C,R,0,0,1,0,0,-360,360,0,0,0,0,CAXIS"};
    Component plain = Part(1, 3, "plain");
    Component broken = Part(1, 4, "broken");
    // Five fields end the line before the limits and the name. The part must still be imported,
    // just without an engine, and the read goes on.
    broken.axes = {"Y,L,0,1,0"};
    ASSERT_EQ(Read(ModelText({x, c, plain, broken})), 1);
    C3dObject* xs = m_world.FindObject("xslide");
    ASSERT_TRUE(xs && xs->Engine);
    auto* linear = dynamic_cast<C3dObjectEnginLinear*>(xs->Engine);
    ASSERT_TRUE(linear);
    EXPECT_EQ(linear->m_Name, "XAXIS");
    // Travel limits are lengths of the component's unit (inch here) in the world's millimetres.
    EXPECT_DOUBLE_EQ(linear->m_Minimum, -100 * 25.4);
    EXPECT_DOUBLE_EQ(linear->m_Maximum, 200 * 25.4);
    // No field of the axis line carries the rapid speed or the step, so these are the values every
    // imported linear axis should start with. They are expected unscaled although this component
    // is in inches.
    EXPECT_DOUBLE_EQ(linear->m_RapidMove, 1000);
    EXPECT_DOUBLE_EQ(linear->m_MinimumStep, 0.0001);
    EXPECT_EQ(linear->m_Reverse, 1);
    EXPECT_EQ(linear->m_DirFlag, 9);
    EXPECT_DOUBLE_EQ(linear->m_Direction[0], 1);
    EXPECT_DOUBLE_EQ(linear->m_Direction[1], 0);
    C3dObject* table = m_world.FindObject("table");
    auto* rotary = dynamic_cast<C3dObjectEnginRotary*>(table->Engine);
    ASSERT_TRUE(rotary);
    EXPECT_EQ(rotary->m_Name, "CAXIS");
    EXPECT_DOUBLE_EQ(rotary->m_Minimum, -360);
    EXPECT_DOUBLE_EQ(rotary->m_Maximum, 360);
    // Compared with a freshly constructed rotary axis, so the expectation follows the class
    // default if that changes.
    EXPECT_DOUBLE_EQ(rotary->m_Direction[0], C3dObjectEnginRotary().m_Direction[0]);
    EXPECT_FALSE(m_world.FindObject("plain")->Engine);
    EXPECT_FALSE(m_world.FindObject("broken")->Engine);
    // The world owns the axes, so they are saved and freed with the model.
    EXPECT_EQ(m_world.m_EngineList.GetCount(), 2);
    EXPECT_TRUE(m_world.m_EngineList.Find(CString("XAXIS")));
}

TEST_F(OrvelloImport, AnImportedMachineSurvivesASave) {
    Component base = Part(1, 1, "base");
    base.align = "10,20,30";
    Component slide = Part(1, 2, "slide");
    slide.owner = 1;
    slide.axes = {"X,L,1,0,0,0,0,-100,200,0,0,0,0,XAXIS"};
    ASSERT_EQ(Read(ModelText({base, slide})), 1);
    C3dCamera camera;
    CString error;
    // The saved file is read into a second world, so everything checked afterwards comes from the
    // file and not from objects still in memory. The caller owns the returned world.
    const std::string path = Path("machine.zelmdl");
    ASSERT_TRUE(m_world.SaveWorldFile(path.c_str(), &camera, &error)) << error.GetString();
    std::unique_ptr<C3dWorld> back(C3dWorld::ReadWorldFile(path.c_str(), &camera, &error, nullptr));
    ASSERT_TRUE(back) << error.GetString();
    C3dObject* s = back->FindObject("slide");
    ASSERT_TRUE(s && s->Engine);
    EXPECT_EQ(s->Engine->m_Name, "XAXIS");
    EXPECT_EQ(s->Parent, back->FindObject("base"));
    // The y sign is changed once, at import. Saving and loading must not change it again, so 20 in
    // the text file is still -20 here.
    ExpectWorldOrigin(back->FindObject("base"), 10, -20, 30);
}

TEST_F(OrvelloImport, IdZeroAndOtherKindsContributeNoObject) {
    // Kind 7 gives no object, yet its id is used as an owner below. The child must then come in
    // without a parent rather than point at an object that does not exist.
    Component wedge = Part(7, 5, "wedge");
    Component after = Part(1, 6, "after");
    after.owner = 5;
    // A bare SHAPE line with id 0 is one whole component.
    ASSERT_EQ(Read(ModelText({wedge, after}, "SHAPE 1,0,0,0\r\n")), 1);
    // NUMBER says 3. The record with id 0 is skipped without being counted, while the wedge is
    // counted and takes slot 0 with a null object, so code that walks m_Objects has to expect null
    // entries.
    EXPECT_EQ(m_reader.m_ComponentCount, 2);
    EXPECT_EQ(m_reader.m_Objects[0], nullptr);
    EXPECT_EQ(m_world.m_ObjectList.GetCount(), 1);
    EXPECT_EQ(m_world.FindObject("after")->Parent, nullptr);
    EXPECT_FALSE(m_world.FindObject("wedge"));
}

TEST_F(OrvelloImport, TheComponentLimitKeepsAndPlacesTheFirstOnes) {
    // The two counts sit on either side of the limit: 256 components fit without a message, and
    // the 257th is dropped with one.
    for (int count : {256, 257}) {
        std::vector<Component> parts;
        for (int i = 0; i < count; ++i) {
            // Ids start at 1 because a record with id 0 is skipped, which would shift every count
            // in this test.
            Component p = Part(1, i + 1, "p" + std::to_string(i));
            p.align = std::to_string(i) + ",0,0";
            parts.push_back(p);
        }
        C3dWorld world;
        world.m_Unit = 1;
        const std::string path = Path("many.txt");
        WriteBytes(path, ModelText(parts));
        fw::RecordingReporter reporter;
        COrvelloObj reader;
        // Going over the limit is not a failed read: the result is still 1 and the kept components
        // stay in the world.
        ASSERT_EQ(reader.ReadModelFile(&world, path.c_str()), 1);
        EXPECT_EQ(world.m_ObjectList.GetCount(), 256) << count;
        EXPECT_EQ(reader.m_ComponentCount, 256);
        // The last kept component must also be placed. If hitting the limit ended the read before
        // placement, its origin would not be 255.
        ExpectWorldOrigin(world.m_ObjectList.GetAt(255), 255, 0, 0);
        if (count == 257) {
            ASSERT_EQ(reporter.Boxes().size(), 1u);
            EXPECT_EQ(reporter.LastText(), "Orvello file: more than 255 components.");
        } else {
            EXPECT_TRUE(reporter.Boxes().empty());
        }
    }
}

TEST_F(OrvelloImport, DamagedRecordsKeepTheLastGoodValues) {
    Component first = Part(1, 1, "first");
    first.align = "5,5,5";
    first.color = "0.5,0.5,0.5";
    // The values that cannot be parsed here fall back to what the first component left: colour
    // 0.5, width 10 and, once its point is cut out below, the placement 5, 5, 5.
    Component second = Part(1, 2, "second");
    second.color = "red,green,blue";
    second.dimension = "x,y,z";
    Component longName = Part(1, 3, std::string(200, 'n'));
    longName.axes = {"X,L,1,0,0,0,0,-1,1,0,0,0,0," + std::string(150, 'a')};
    std::string text = ModelText({first, second, longName});
    // The second component has no placement point of its own.
    const size_t at = text.find("POINTS 1", text.find("NAME second"));
    // Replaces everything up to DIMENSION, so the point and Align lines go together with the count
    // and the record stays well formed.
    text.replace(at, text.find("DIMENSION", at) - at, "POINTS 0\r\n");
    ASSERT_EQ(Read(text), 1);
    C3dObject* s = m_world.FindObject("second");
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->Color.m_fRed, 0.5f);
    EXPECT_DOUBLE_EQ(dynamic_cast<C3dObjectCube*>(s)->m_Width, 10);
    ExpectWorldOrigin(s, 5, -5, 5);
    // Names longer than the format allows are cut.
    C3dObject* named = m_world.FindObject(std::string(COrvelloObj::kMaxName, 'n').c_str());
    ASSERT_TRUE(named);
    // The axis name has its own limit, separate from the component's, and 150 letters must be cut
    // to it.
    EXPECT_EQ(named->Engine->m_Name.GetLength(), COrvelloObj::kMaxAxisName);
}

TEST_F(OrvelloImport, FilesThatCannotBeReadAreReported) {
    Component a = Part(1, 1, "a"), b = Part(1, 2, "b");
    const std::string whole = ModelText({a, b});
    // A unit code is 0 or 1; the largest int once overflowed when the reader added 1.
    const std::string hugeUnits = ModelText({a, Part(1, 2, "b", 2147483647)});
    const std::string negativeUnits = ModelText({Part(1, 1, "a", -1)});
    auto lineOf = [](const std::string& text, const char* what) {
        const size_t at = text.find(what);
        return "line " +
               std::to_string(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n') + 1) +
               ": the unit code";
    };
    // For each text, the number of objects that must survive and a part of the message. Components
    // completed before the damage stay in the world: cutting before the last DIMENSION, or before
    // the second record, leaves one object.
    struct Case {
        std::string text;
        int objects;
        std::string message;
    } cases[] = {
        {whole.substr(0, whole.rfind("DIMENSION")), 1, "damaged"},
        {whole.substr(0, whole.find("SHAPE 1,2")), 1, "damaged"},
        {"only\r\nfour\r\nshort\r\nlines\r\n", 0, "damaged"},
        {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\nTYPE 1\r\nNUMBER many\r\n", 0, "damaged"},
        {hugeUnits, 1, lineOf(hugeUnits, "UNITS 2147483647") + " 2147483647 is neither 0 (MM) nor 1 (INCH)"},
        {negativeUnits, 0, lineOf(negativeUnits, "UNITS -1") + " -1 is neither"},
    };
    for (const Case& c : cases) {
        C3dWorld world;
        world.m_Unit = 1;
        const std::string path = Path("cut.txt");
        WriteBytes(path, c.text);
        fw::RecordingReporter reporter;
        COrvelloObj reader;
        // A file that opens but is damaged still returns 1. The fault is told through the single
        // message box, so the return value alone does not show that the model is complete.
        EXPECT_EQ(reader.ReadModelFile(&world, path.c_str()), 1);
        EXPECT_EQ(world.m_ObjectList.GetCount(), c.objects);
        ASSERT_EQ(reporter.Boxes().size(), 1u);
        EXPECT_NE(std::string(reporter.LastText().GetString()).find(c.message), std::string::npos)
            << reporter.LastText().GetString();
    }
    // A directory and an empty device can exist as paths but hold no model, so they must be
    // refused like a missing file: result 0, the same message and an untouched world.
    for (const std::string& path : {Path("missing.txt"), m_dir.string(), std::string("/dev/null")}) {
        fw::RecordingReporter reporter;
        EXPECT_EQ(m_reader.ReadModelFile(&m_world, path.c_str()), 0);
        EXPECT_EQ(reporter.LastText(), "Could not open Orvello file.");
        EXPECT_EQ(m_world.m_ObjectList.GetCount(), 0);
    }
}

} // namespace
