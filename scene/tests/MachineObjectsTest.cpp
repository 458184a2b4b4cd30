// Node, clone and sensor: blocks in a world file, a clone that follows its source through renames and
// deletion, the clone's frame, and sensor blocks with and without their attachment.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestFiles.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObjectClone.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dObjectSensor.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"
#include "vexel/Vexel.h"

namespace {

// Reads through CDefinitionFile instead of taking the raw bytes, so the tests search the same
// lines that a loader gets. ReadLine yields a line without its ending, and "\r\n" is put back to
// make the text fit for writing out again.
std::string PlainText(const std::string& path)
{
    CFile f;
    EXPECT_TRUE(f.Open(path.c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    std::string text;
    CString line;
    while (def.ReadLine(line))
        text += std::string(line.GetString()) + "\r\n";
    return text;
}

// Gives null both for a name that is not in the world and for an object of another class, because
// dynamic_cast passes a null pointer through.
template <class T> T* Find(C3dWorld& world, const char* name) { return dynamic_cast<T*>(world.FindObject(name)); }

class MachineObjects : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The library holds state that outlives a single test. Resetting it here keeps a result
        // from depending on which tests ran earlier in the same process.
        vexel::ResetLibraryState();
        m_showErrors = Vexel.m_bShowErrors;
        // A process-wide switch, so the old value is stored first and put back in TearDown.
        Vexel.m_bShowErrors = 0;
    }
    void TearDown() override
    {
        Vexel.m_bShowErrors = m_showErrors;
        TempDirTest::TearDown();
    }
    // Saves the world, optionally hands out the saved text, and reads the file into a new world
    // that belongs to the caller. Each call overwrites the same file, so text has to be taken
    // before the next one. EXPECT_NE does not end the test, which is why callers check the result
    // again before they use it.
    std::unique_ptr<C3dWorld> SaveAndRead(C3dWorld& world, std::string* text = nullptr)
    {
        C3dCamera camera;
        CString error;
        const std::string path = Path("m.zelmdl");
        EXPECT_TRUE(world.SaveWorldFile(path.c_str(), &camera, &error)) << error.GetString();
        if (text)
            *text = PlainText(path);
        std::unique_ptr<C3dWorld> back(C3dWorld::ReadWorldFile(path.c_str(), &camera, &error, nullptr));
        EXPECT_NE(back, nullptr) << error.GetString();
        return back;
    }
    // The bare pointer is for looking at the cube and changing it. The tests do not delete it,
    // since it has been handed to the world by AddObject. A null parent places it at the top
    // level.
    static C3dObjectCube* Cube(C3dWorld& world, const char* name, C3dObject* parent)
    {
        auto* c = new C3dObjectCube;
        c->Name = name;
        world.AddObject(c, parent);
        return c;
    }
    int m_showErrors = 1;
};

TEST_F(MachineObjects, NodeKeepsNameTransformAndChildrenAndCopiesByTheCopyNumber)
{
    C3dWorld world;
    auto* node = new C3dObjectNode;
    // The default name is checked before it is replaced by "Head".
    EXPECT_EQ(node->Name, "NODE_0");
    EXPECT_EQ(node->ObjectType, 8);
    node->Name = "Head";
    world.AddObject(node, nullptr);
    node->SetOrigin(1, 2, 3, 0, 1);
    node->UpdateOriginExpr();
    // A child is added so that the saved file has a nested block, which must come back under the
    // node and not beside it.
    Cube(world, "Spindle", node);
    std::unique_ptr<C3dWorld> back = SaveAndRead(world);
    ASSERT_NE(back, nullptr);
    auto* n = Find<C3dObjectNode>(*back, "Head");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Origin[2], 3);
    ASSERT_EQ(n->Children.GetCount(), 1);
    EXPECT_EQ(n->Children.GetAt(0)->Name, "Spindle");

    // The number set here becomes the suffix of the copy: "Head" with 4 gives "Head_4".
    world.DetermineObjectCopyNum(4);
    // The copy is not added to a world, so the test has to own it.
    std::unique_ptr<C3dObject> copy(node->CreateCopy(1, 0));
    ASSERT_NE(dynamic_cast<C3dObjectNode*>(copy.get()), nullptr);
    EXPECT_EQ(copy->Name, "Head_4");
    EXPECT_EQ(copy->Children.GetCount(), 1);
}

// The file names the source as it is called when saved; the pointer follows renames.
TEST_F(MachineObjects, CloneFollowsItsSourceThroughRenamesAndSurvivesItsDeletion)
{
    C3dWorld world;
    C3dObjectCube* base = Cube(world, "Base", nullptr);
    auto* clone = new C3dObjectClone;
    clone->Name = "Base copy";
    // Just the pointer is set and m_OriginalName is left alone. The name in the file can then come
    // from nowhere but the source itself, which the rename to "Bed" below makes visible.
    clone->m_ClonedObject = base;
    clone->m_UseRotation = 0;
    world.AddObject(clone, nullptr);
    base->Name = "Bed";
    std::string text;
    std::unique_ptr<C3dWorld> back = SaveAndRead(world, &text);
    ASSERT_NE(back, nullptr);
    EXPECT_NE(text.find("Original Name < Bed >"), std::string::npos);
    auto* c = Find<C3dObjectClone>(*back, "Base copy");
    ASSERT_NE(c, nullptr);
    // The pointer must lead into the world that was read, not back to the cube of the first one.
    EXPECT_EQ(c->m_ClonedObject, back->FindObject("Bed"));
    EXPECT_EQ(c->m_UseRotation, 0);
    EXPECT_EQ(c->m_UseScale, 1);
    // The clone is asked for its bounds after its source has been initialized, since it shows the
    // shape of the source and has none of its own.
    back->FindObject("Bed")->Initialize(back.get());
    C3dBoundingBox box;
    EXPECT_TRUE(c->GetShapeBounds(&box));

    // The source goes: the clone is unresolved, keeps the name and saves without it.
    back->DeleteObject(back->FindObject("Bed"));
    // Has to run after the deletion and before the clone is used again, because until then
    // m_ClonedObject may still hold the address of the deleted cube.
    c->CheckClonedObject(back.get());
    EXPECT_EQ(c->m_ClonedObject, nullptr);
    C3dBoundingBox none;
    EXPECT_FALSE(c->GetShapeBounds(&none));
    // text is assigned anew and not appended to, so the search below sees the second file alone.
    std::unique_ptr<C3dWorld> again = SaveAndRead(*back, &text);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(text.find("Original Name < Bed >"), std::string::npos);
    auto* c2 = Find<C3dObjectClone>(*again, "Base copy");
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->m_ClonedObject, nullptr);
    // With no source left to ask, the stored name is what keeps the link alive from one save to
    // the next.
    EXPECT_EQ(c2->m_OriginalName, "Bed");
}

TEST_F(MachineObjects, CloneBlockNameIsTrimmedAndUnresolvedClonesSave)
{
    C3dWorld world;
    auto* clone = new C3dObjectClone;
    clone->Name = "orphan";
    // The reverse of the test above: a name without a pointer, which must be written as it is.
    clone->m_OriginalName = "Base";
    world.AddObject(clone, nullptr);
    std::string text;
    std::unique_ptr<C3dWorld> back = SaveAndRead(world, &text);
    ASSERT_NE(back, nullptr);
    const size_t at = text.find("Original Name < Base >");
    ASSERT_NE(at, std::string::npos);
    // 22 is the length of "Original Name < Base >" and has to change along with that text.
    text.replace(at, 22, "Original Name <   Base   >");
    // The edited lines go out as plain text under a second name, and the reader is expected to
    // accept them in that form.
    WriteBytes(Path("edited.zelmdl"), text);
    C3dCamera camera;
    CString error;
    std::unique_ptr<C3dWorld> edited(C3dWorld::ReadWorldFile(Path("edited.zelmdl").c_str(), &camera, &error, nullptr));
    ASSERT_NE(edited, nullptr) << error.GetString();
    auto* c = Find<C3dObjectClone>(*edited, "orphan");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_OriginalName, "Base");
}

// One flag setting with one point carried through the clone's matrix. A flag of 1 takes that part
// from the source, 0 takes it from the clone.
struct FrameCase {
    const char* what;
    int useRotation, useTranslation, useScale;
    double point[3];    // in the source's geometry
    double expected[3]; // in the clone's parent frame
};

// Source rotated 90 degrees about z, translate (1, 0, 0), scale 2; the clone at (5, 0, 0) with a
// rotation of its own of 0 and scale 1.
TEST_F(MachineObjects, CloneFrameTakesEachPartFromSourceOrCloneAsItsFlagsSay)
{
    // The expected points follow the order scale, translate, rotate, then the clone's origin.
    // Source scale: 1 * 2 = 2, plus 1 is 3, plus 5 gives x = 8; translating before scaling would
    // give 9. Source rotation: (1, 0, 0) moves to (2, 0, 0), turns by 90 degrees to (0, 2, 0) and
    // ends at (5, 2, 0).
    const FrameCase cases[] = {
        {"own rotation", 0, 1, 0, {0, 0, 0}, {6, 0, 0}},
        {"own rotation, x axis", 0, 1, 0, {1, 0, 0}, {7, 0, 0}},
        {"source rotation", 1, 1, 0, {1, 0, 0}, {5, 2, 0}},
        {"own translate", 0, 0, 0, {1, 0, 0}, {6, 0, 0}},
        {"source scale", 0, 1, 1, {1, 0, 0}, {8, 0, 0}},
    };
    C3dWorld world;
    C3dObjectCube source;
    source.SetRotation(0, 0, 90, 0, 1);
    source.SetTranslation(1, 0, 0);
    source.SetScale(2, 2, 2, 0, 1);
    for (const FrameCase& c : cases) {
        // A new clone for each row, so that no flag or cached value carries over. It borrows the
        // source, which outlives the loop.
        C3dObjectClone clone;
        clone.SetOrigin(5, 0, 0, 0, 1);
        clone.m_ClonedObject = &source;
        clone.m_UseRotation = c.useRotation;
        clone.m_UseTranslation = c.useTranslation;
        clone.m_UseScale = c.useScale;
        double m[16];
        ASSERT_TRUE(clone.GetCloneMatrix(m));
        // The fourth coordinate of 1 makes the translation part of the matrix count.
        const double p[4] = {c.point[0], c.point[1], c.point[2], 1};
        double out[4];
        TransformPoint4d(p, out, m, 1);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[k], c.expected[k], 1e-9) << c.what << " " << k;
    }
    C3dObjectClone unresolved;
    double m[16];
    // A clone without a source has no frame to give, so the result must be tested before the
    // matrix is read.
    EXPECT_FALSE(unresolved.GetCloneMatrix(m));
}

// Sensor blocks as the program writes them: with or without an attachment, parents before or after
// the sensor in tree order, parents renamed after they were found.
TEST_F(MachineObjects, SensorBlocksReadAlignedWhateverTheParentsAndAttachment)
{
    struct Case {
        const char* what;
        bool attach;
        bool parentFirst;
    } const cases[] = {{"no attachment, parent before", false, true},
                       {"no attachment, parent after", false, false},
                       {"attachment, parent before", true, true},
                       {"attachment, parent after", true, false}};
    for (const Case& c : cases) {
        C3dWorld world;
        if (c.parentFirst)
            Cube(world, "Left", nullptr);
        auto* sensor = new C3dObjectSensor;
        sensor->Name = "probe";
        // The parents are given by name alone, and both pointers are left unset for the reader to
        // fill.
        sensor->m_FirstParentName = "Left";
        sensor->m_SecondParentName = "Right";
        sensor->m_FirstOrigin[0] = 1.5;
        sensor->m_Direction[1] = 0.5;
        if (c.attach) {
            sensor->m_Attach = new CAttachTwoPoints;
            // One of the parent points is filled and the other stays as constructed, so the block
            // also has to cope with a half-filled attachment.
            sensor->m_Attach->m_ParentPoints[0] = new CAttachPointIndex(2, -1, "Left");
            sensor->m_Attach->m_Angle = 30;
        }
        world.AddObject(sensor, nullptr);
        // The child and the cube "Right" are written after the sensor's own lines. If the reader
        // took one line too many or too few, these two would be lost or misplaced.
        Cube(world, "Marker", sensor);
        if (!c.parentFirst)
            Cube(world, "Left", nullptr);
        Cube(world, "Right", nullptr);
        std::unique_ptr<C3dWorld> back = SaveAndRead(world);
        ASSERT_NE(back, nullptr) << c.what;
        auto* s = Find<C3dObjectSensor>(*back, "probe");
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_EQ(s->ObjectType, 7);
        EXPECT_EQ(s->m_FirstOrigin[0], 1.5) << c.what;
        EXPECT_EQ(s->m_Direction[1], 0.5) << c.what;
        EXPECT_EQ(s->m_Attach != nullptr, c.attach) << c.what;
        // EXPECT_EQ above does not stop the test, so the pointer is tested again before it is
        // followed.
        if (s->m_Attach) {
            EXPECT_EQ(s->m_Attach->m_Angle, 30) << c.what;
        }
        ASSERT_EQ(s->Children.GetCount(), 1) << c.what;
        EXPECT_EQ(s->Children.GetAt(0)->Name, "Marker") << c.what;
        // The first parent is resolved while reading if its block came earlier in the file. With
        // "Left" behind the sensor the pointer is still null after the load, and the name remains.
        EXPECT_EQ(s->m_FirstParent != nullptr, c.parentFirst) << c.what;
        EXPECT_NE(back->FindObject("Right"), nullptr) << c.what;
    }
}

TEST_F(MachineObjects, SensorNamesFollowRenamedParentsAndZeroPointsGetDefaults)
{
    C3dWorld world;
    C3dObjectCube* left = Cube(world, "Left", nullptr);
    auto* sensor = new C3dObjectSensor;
    EXPECT_EQ(sensor->Name, "SENSOR_0");
    sensor->m_FirstParentName = "Left";
    // Here the pointer is set as well, so the new name can be taken from the cube when saving,
    // although m_FirstParentName still says "Left".
    sensor->m_FirstParent = left;
    // These zeros go into the file and must come back as 1, as checked at the end.
    sensor->m_SecondOrigin[2] = 0;
    sensor->m_Direction[2] = 0;
    sensor->m_Attach = new CAttachTwoPoints;
    auto* point = new CAttachPointIndex(2, -1, "Left");
    sensor->m_Attach->m_ParentPoints[0] = point;
    world.AddObject(sensor, nullptr);
    left->Name = "Left clamp";
    std::unique_ptr<C3dWorld> back = SaveAndRead(world);
    ASSERT_NE(back, nullptr);
    auto* s = Find<C3dObjectSensor>(*back, "SENSOR_0");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_FirstParentName, "Left clamp");
    EXPECT_EQ(s->m_FirstParent, back->FindObject("Left clamp"));
    ASSERT_NE(s->m_Attach, nullptr);
    auto* p = dynamic_cast<CAttachPointIndex*>(s->m_Attach->m_ParentPoints[0]);
    ASSERT_NE(p, nullptr);
    // The attachment point was created with the text "Left" and nobody renamed it here, yet it has
    // to follow the parent too.
    EXPECT_EQ(p->m_ObjectName, "Left clamp");
    EXPECT_EQ(s->m_SecondOrigin[2], 1);
    EXPECT_EQ(s->m_Direction[2], 1);

    // A copy is the mesh's: a plain mesh.
    std::unique_ptr<C3dObject> copy(s->CreateCopy(0, 0));
    ASSERT_NE(copy, nullptr);
    // Compares the class exactly. A dynamic_cast to the mesh would also accept a class derived
    // from it.
    EXPECT_EQ(copy->GetRuntimeClass(), C3dObjectMesh::GetThisClass());
}

} // namespace
