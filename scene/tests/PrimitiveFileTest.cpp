// Definition blocks of the primitive solids (plain and scrambled round trips, text values, the wire's
// two block forms) and their solver keys.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "TestFiles.h"
#include "vexel/3dPoint.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Vexel.h"

namespace {

// The decoded lines are joined with CR LF, so the result can be compared between two files and
// also written out again as a readable plain file.
std::string PlainText(const std::string& path)
{
    CFile f;
    // A fatal gtest assertion needs a function returning void, so the open is checked with the
    // non-fatal form.
    EXPECT_TRUE(f.Open(path.c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    std::string text;
    CString line;
    while (def.ReadLine(line))
        text += std::string(line.GetString()) + "\r\n";
    return text;
}

// The search text must match the writer's column padding exactly. The assertion fails the test
// when it is absent, so an edit that no longer applies cannot go unnoticed; it returns only from
// this helper, not from the calling test. Later occurrences are left alone.
void ReplaceOnce(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The name becomes part of the gtest name, so it has to be unique and made of letters, digits or
// underscores. make returns a raw pointer that the caller owns.
struct BlockCase {
    const char* name;
    std::function<C3dObjectMesh*()> make;
};

// T has to be spelled out at each use, because it cannot be deduced from a generic lambda. Flags
// such as m_Solid are set before SetSize, which generates the mesh from them; expressions are set
// after it, so the text given in the table is what gets saved.
template <class T> std::function<C3dObjectMesh*()> Made(std::function<void(T&)> set)
{
    return [set] {
        auto* o = new T;
        set(*o);
        return o;
    };
}

// Every case moves each field of its class away from the default.
const BlockCase kBlocks[] = {
    {"box", Made<C3dObjectCube>([](auto& o) {
         o.SetSize(3.5, 1.25, 7);
         o.m_HeightExpr = "H * 2";
     })},
    {"plane", Made<C3dObjectPlane>([](auto& o) {
         o.SetSize(3, 4, 2, 5);
         o.m_WidthExpr = "W";
         o.m_DivisionsYExpr = "5";
     })},
    {"triangle", Made<C3dObjectTriangle>([](auto& o) {
         o.SetSize(6, 2);
         o.m_DepthExpr = "d + 1";
     })},
    {"disk", Made<C3dObjectDisk>([](auto& o) {
         o.SetSize(0.5, 2, 270, 9);
         o.m_SweepAngleExpr = "270";
     })},
    {"cone", Made<C3dObjectCone>([](auto& o) {
         o.m_Solid = 0;
         o.SetSize(1.5, 4, 12);
     })},
    {"cylinder", Made<C3dObjectCylinder>([](auto& o) {
         o.m_SolidTop = 0;
         o.m_SmoothEdges = 0;
         o.m_Smooth = 0;
         o.m_SmoothAngle = 12.5;
         o.SetSize(2, 1, 3, 16);
     })},
    {"wire", Made<C3dObjectWire>([](auto& o) {
         o.m_FirstParentName = "left clamp";
         o.m_SecondParentName = "right";
         o.m_FirstOrigin[0] = 1.5;
         o.m_SecondOrigin[2] = -4;
         o.SetSize(0.3, 0.3, 6, 8);
     })},
    {"sphere", Made<C3dObjectSphere>([](auto& o) {
         o.SetSize(2.5, 12, 8);
         o.m_RadiusExpr = "R";
     })},
    {"torus", Made<C3dObjectTorus>([](auto& o) {
         o.SetSize(3, 0.75, 16, 6);
         o.m_MinorRadiusExpr = "r / 4";
     })},
};

// WithParamInterface is used instead of TestWithParam because TempDirTest already brings in the
// gtest base class, which must be inherited only once.
class PrimitiveBlocks : public TempDirTest, public ::testing::WithParamInterface<BlockCase> {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        vexel::ResetLibraryState();
        // Read after the library reset, so TearDown puts back the value that was in force once the
        // reset had run.
        m_showErrors = Vexel.m_bShowErrors;
        Vexel.m_bShowErrors = 0;
    }
    void TearDown() override
    {
        // The flag is global, so leaving it at 0 would carry over into later tests of the same
        // process.
        Vexel.m_bShowErrors = m_showErrors;
        TempDirTest::TearDown();
    }
    int m_showErrors = 1;
};

TEST_P(PrimitiveBlocks, ReadBackUnchangedFromScrambledAndPlainFiles)
{
    C3dWorld world;
    // Nothing here initializes the original; its vertices and triangles come from the SetSize call
    // in each case, and they are what the loaded object's mesh is compared with further down.
    std::unique_ptr<C3dObjectMesh> original(GetParam().make());
    original->Name = "Part.with.dots 1";
    original->SetOrigin(1, 2, 3, 0, 0);
    const std::string path = Path("a.obj");
    ASSERT_EQ(original->SaveObject(path.c_str(), &world), 1);
    const std::string written = PlainText(path);
    EXPECT_EQ(ReadBytes(path).find("Part.with.dots"), std::string::npos); // scrambled

    const std::string plain = Path("plain.obj");
    // The decoded text becomes a second input file, so the loop below runs the same checks on a
    // scrambled and a plain source.
    WriteBytes(plain, written);
    for (const std::string& from : {path, plain}) {
        std::unique_ptr<C3dObject> back(C3dObject::LoadObject(from.c_str(), nullptr, &world));
        ASSERT_NE(back, nullptr) << from;
        EXPECT_EQ(back->GetRuntimeClass(), original->GetRuntimeClass());
        EXPECT_EQ(back->Name, original->Name);
        // Writing what was read gives the same block, line for line.
        const std::string again = Path("again.obj");
        // The second pass overwrites this file. The comparison uses decoded text, so it holds
        // whatever the scrambled bytes look like.
        ASSERT_EQ(back->SaveObject(again.c_str(), &world), 1);
        EXPECT_EQ(PlainText(again), written) << from;
        // The geometry is rebuilt from the values read.
        auto* prim = dynamic_cast<C3dObjectMesh*>(back.get());
        ASSERT_NE(prim, nullptr);
        prim->Initialize(&world);
        EXPECT_EQ(prim->Vertices->GetCount(), original->Vertices->GetCount());
        EXPECT_EQ(vexel::PrimitiveTriangleCount(*prim), vexel::PrimitiveTriangleCount(*original));
    }
}

INSTANTIATE_TEST_SUITE_P(Solids, PrimitiveBlocks, ::testing::ValuesIn(kBlocks),
                         [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

// gtest does not let TEST_F and TEST_P share one suite, so the unparameterized tests get a derived
// fixture with the same setup. GetParam must not be called in them, since no parameter is set.
class PrimitiveFiles : public PrimitiveBlocks {};

TEST_F(PrimitiveFiles, TextValuesKeepInnerBlanksAndMayBeEmpty)
{
    C3dWorld world;
    C3dObjectCube box;
    const std::string path = Path("box.obj");
    ASSERT_EQ(box.SaveObject(path.c_str(), &world), 1);
    std::string text = PlainText(path);
    // Blanks next to the brackets are dropped and those between the words stay, so the value reads
    // back as "a + b".
    ReplaceOnce(text, "Depth_Expr    < 2.0 >", "Depth_Expr    <   a + b  >");
    // Nothing but blanks between the brackets must give an empty text, not the default 2.0.
    ReplaceOnce(text, "Height_Expr   < 2.0 >", "Height_Expr   <    >");
    // The key is changed along with the value: if the reader went by position instead of by key,
    // m_Width would come back as 9.
    ReplaceOnce(text, "Width         < 2.000000 >", "Breadth       < 9.000000 >");
    WriteBytes(path, text);
    std::unique_ptr<C3dObject> back(C3dObject::LoadObject(path.c_str(), nullptr, &world));
    auto* b = dynamic_cast<C3dObjectCube*>(back.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_DepthExpr, "a + b");
    EXPECT_EQ(b->m_HeightExpr, "");
    EXPECT_EQ(b->m_Width, 2.0); // a line of another key leaves the value
    EXPECT_EQ(b->Name, box.Name);
}

TEST_F(PrimitiveFiles, WireEndPointsAllZeroComeBackAsAUnitWire)
{
    C3dWorld world;
    C3dObjectWire wire;
    // The other end-point coordinates keep their defaults. The reader answers end points that are
    // all zero by putting the second end at z = 1, which gives the wire a length.
    wire.m_SecondOrigin[2] = 0;
    const std::string path = Path("wire.obj");
    ASSERT_EQ(wire.SaveObject(path.c_str(), &world), 1);
    std::unique_ptr<C3dObject> back(C3dObject::LoadObject(path.c_str(), nullptr, &world));
    auto* w = dynamic_cast<C3dObjectWire*>(back.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_SecondOrigin[2], 1.0);
    EXPECT_EQ(w->ObjectType, 6);
    EXPECT_EQ(w->m_BaseRadiusExpr, w->m_TopRadiusExpr);
}

// An unattached wire whose first parent exists when it is read still has its cylinder lines next:
// the reader goes by the line, not by whether the parent was found.
TEST_F(PrimitiveFiles, WireReaderDecidesByTheLineNotByTheParent)
{
    // Declared first and therefore destroyed last, after the wires that hold a pointer to base.
    C3dWorld world;
    auto* base = new C3dObjectCube;
    base->Name = "BASE";
    world.AddObject(base, nullptr);
    C3dObjectWire wire;
    wire.m_FirstParentName = "BASE";
    // No object of this name is in the world, so one parent resolves and the other stays null
    // within the same read.
    wire.m_SecondParentName = "missing";
    wire.SetSize(0.35, 0.35, 4, 7);
    wire.Name = "cable.1";
    const std::string path = Path("wire.obj");
    ASSERT_EQ(wire.SaveObject(path.c_str(), &world), 1);
    std::unique_ptr<C3dObject> back(C3dObject::LoadObject(path.c_str(), nullptr, &world));
    auto* w = dynamic_cast<C3dObjectWire*>(back.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_Attach, nullptr);
    EXPECT_EQ(w->m_FirstParent, base);
    EXPECT_EQ(w->m_SecondParent, nullptr);
    EXPECT_EQ(w->m_Segments, 7);
    EXPECT_DOUBLE_EQ(w->m_TopRadius, 0.35);
    EXPECT_EQ(w->Name, "cable.1");
    EXPECT_GT(base->Vertices ? base->Vertices->GetCount() : 0, 0); // the parent was built

    // An attachment block of a class this library does not know is skipped as a whole.
    std::string text = PlainText(path);
    // The inserted block has an inner line and a closing brace of its own. Both have to be
    // consumed with it, or they would be taken for lines of the wire.
    ReplaceOnce(text, "Solid Bottom", "CAttachNoSuchKind {\r\n        Offset < 1 >\r\n    }\r\n    Solid Bottom");
    WriteBytes(path, text);
    // reset deletes the first loaded wire, so w dangles until the next line assigns it.
    back.reset(C3dObject::LoadObject(path.c_str(), nullptr, &world));
    w = dynamic_cast<C3dObjectWire*>(back.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_Attach, nullptr);
}

// type tells the solver call how to read the value: 1 for a double, 2 for an int. value is held as
// a double for both, so integer cases need whole numbers: 14 is passed as int 14, and the field
// read back compares equal to 14.0.
struct KeyCase {
    const char* key;
    int type;
    double value;
    std::function<C3dObjectMesh*()> make;
    std::function<double(C3dObjectMesh&)> read;
};

template <class T> std::function<C3dObjectMesh*()> New()
{
    return [] { return new T; };
}

// The read lambdas cast to a reference, so a row whose make and read name unrelated classes throws
// std::bad_cast instead of reading a wrong field.
const KeyCase kKeys[] = {
    {"HEIGHT", 1, 7.5, New<C3dObjectCube>(), [](C3dObjectMesh& o) { return dynamic_cast<C3dObjectCube&>(o).m_Height; }},
    {"DEPTH", 1, 2.5, New<C3dObjectCube>(), [](C3dObjectMesh& o) { return dynamic_cast<C3dObjectCube&>(o).m_Depth; }},
    {"BASE_RADIUS", 1, 3, New<C3dObjectCone>(),
     [](C3dObjectMesh& o) { return dynamic_cast<C3dObjectCone&>(o).m_BaseRadius; }},
    {"SEGMENTS", 2, 14, New<C3dObjectCone>(),
     [](C3dObjectMesh& o) { return dynamic_cast<C3dObjectCone&>(o).m_Segments; }},
    {"TOP_RADIUS", 1, 0.5, New<C3dObjectCylinder>(),
     [](C3dObjectMesh& o) { return dynamic_cast<C3dObjectCylinder&>(o).m_TopRadius; }},
    {"HEIGHT", 1, 9, New<C3dObjectWire>(),
     [](C3dObjectMesh& o) { return dynamic_cast<C3dObjectWire&>(o).m_Height; }},
    {"RADIUS", 1, 4, New<C3dObjectSphere>(),
     [](C3dObjectMesh& o) { return dynamic_cast<C3dObjectSphere&>(o).m_Radius; }},
    {"MAJOR_SEGMENTS", 2, 30, New<C3dObjectSphere>(),
     [](C3dObjectMesh& o) { return dynamic_cast<C3dObjectSphere&>(o).m_MajorSlices; }},
    {"MINOR_RADIUS", 1, 0.25, New<C3dObjectTorus>(),
     [](C3dObjectMesh& o) { return dynamic_cast<C3dObjectTorus&>(o).m_MinorRadius; }},
    {"ORIGIN_Y", 1, 6, New<C3dObjectTorus>(), [](C3dObjectMesh& o) { return o.Origin[1]; }},
};

class PrimitiveSolverKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PrimitiveSolverKeys, NamesWithFullStopsTakeSolvedValues)
{
    const KeyCase& c = GetParam();
    // The third name ends in something that looks like a key: "a.HEIGHT.DEPTH" must set the depth,
    // so the key is what follows the last full stop.
    for (const char* name : {"BASE", "Head.Spindle.2", "a.HEIGHT"}) {
        std::unique_ptr<C3dObjectMesh> o(c.make());
        o->Name = name;
        o->SolverPutObject();
        const std::string key = std::string(name) + "." + c.key;
        bool listed = false;
        // The list is flat, with name, value and type in turn, so only every third entry is a
        // name. The i + 2 bound skips an incomplete triple at the end.
        for (int i = 0; i + 2 < o->SolverParameters.GetCount(); i += 3)
            listed = listed || o->SolverParameters.GetAt(i) == key.c_str();
        EXPECT_TRUE(listed) << key;
        // SolverSetObject takes a writable char pointer, hence a fresh copy of the key for each
        // call.
        std::string buffer = key;
        const int integer = static_cast<int>(c.value);
        // The pointer must refer to the type announced by c.type, or the callee would read an
        // int's bytes as a double. The casts only remove const; the callee must not write through
        // the pointer, as the double lies in a const table.
        void* value = c.type == 1 ? static_cast<void*>(const_cast<double*>(&c.value))
                                  : static_cast<void*>(const_cast<int*>(&integer));
        o->SolverSetObject(buffer.data(), value, c.type, nullptr);
        EXPECT_EQ(c.read(*o), c.value) << key;
    }
}

// No name generator is given, so the cases are numbered. The key alone would not do as a name,
// because HEIGHT occurs for more than one class.
INSTANTIATE_TEST_SUITE_P(Keys, PrimitiveSolverKeys, ::testing::ValuesIn(kKeys));

TEST(PrimitiveSolverKeyList, TriplesInTheClassOrderBeforeTheCommonOnes)
{
    C3dObjectCylinder cylinder;
    cylinder.Name = "C.1";
    cylinder.SolverPutObject();
    ASSERT_GE(cylinder.SolverParameters.GetCount(), 12);
    // Four keys of three entries fill indices 0 to 11, so the first common key is expected at
    // index 12. The values are expression texts, hence "2.0" and not "2.000000".
    const char* expected[] = {"C.1.HEIGHT", "2.0", "1", "C.1.BASE_RADIUS", "1.0", "1",
                              "C.1.TOP_RADIUS", "1.0", "1", "C.1.SEGMENTS", "20", "2"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(cylinder.SolverParameters.GetAt(i), expected[i]) << i;
    EXPECT_EQ(cylinder.SolverParameters.GetAt(12), "C.1.ORIGIN_X");
}

} // namespace
