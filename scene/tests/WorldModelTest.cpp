// The world model: defaults, the object tree and its references, axes, materials, textures, the naming
// counters around Initialize, ownership of chains and auxiliary objects, and value extraction.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "GraphicMesh.h"
#include "TestFiles.h"
#include "fw/Reporter.h"
#include "vexel/3dLight.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

namespace {

// The name replaces the one the constructor generated from the node counter. The caller must hand
// the node to a world, which then owns it.
C3dObjectNode* Node(const char* name) {
    auto* node = new C3dObjectNode;
    node->Name = name;
    return node;
}

// The tree  A { A1 { L (light) }, A2 }, B { B1 }.
class WorldTree : public ::testing::Test {
protected:
    // Parents go in before their children. The world member is declared ahead of the nodes, and
    // since it deletes what was added to it, the fixture needs no TearDown.
    void SetUp() override {
        world.AddObject(a, nullptr);
        world.AddObject(a1, a);
        world.AddObject(light, a1);
        world.AddObject(a2, a);
        world.AddObject(b, nullptr);
        world.AddObject(b1, b);
    }
    C3dWorld world;
    C3dObjectNode* a = Node("A");
    C3dObjectNode* a1 = Node("A1");
    C3dObjectNode* a2 = Node("A2");
    C3dObjectNode* b = Node("B");
    C3dObjectNode* b1 = Node("B1");
    C3dObjectLight* light = new C3dObjectLight;
};

// Null slots are skipped, so the result is the number of meshes still registered and not the
// length of the list.
int LiveGpuMeshes() {
    int n = 0;
    for (int i = 0; i < PickingListSize(); ++i)
        n += PickingListAt(i) != nullptr;
    return n;
}

// NamingCounters hands out pointers to the live counters. Copying the values gives a snapshot that
// later changes do not touch, so two calls can be compared.
std::vector<unsigned int> CounterValues() {
    std::vector<unsigned int> values;
    for (unsigned int* counter : vexel::NamingCounters())
        values.push_back(*counter);
    return values;
}

} // namespace

// The grid and culling flags are global, so they are switched back to 0 as soon as both worlds
// exist. The checks for 1 further down therefore also show that a world keeps its own copy of
// them.
TEST(WorldModel, NewWorldHasDefaultColoursMaterialsAndSettings) {
    Vexel.m_bDisplayGrid = 1;
    Vexel.m_bFrustumCulling = 1;
    C3dWorld first;
    // These are set after the first world was built, so only the constructor of the second one can
    // bring them back to 0.
    vexel::NodeCounter() = 5;
    vexel::ToolNameNum() = 7;
    C3dWorld world;
    Vexel.m_bDisplayGrid = 0;
    Vexel.m_bFrustumCulling = 0;

    const char* names[] = {"Black",     "White",      "Red",       "Green",    "Blue",
                           "Yellow",    "Brown",      "Orange",    "Purple",   "Cyan",
                           "Magenta",   "DarkGray",   "LightGray", "DarkRed",  "LightRed",
                           "DarkGreen", "LightGreen", "DarkBlue",  "LightBlue"};
    ASSERT_EQ(world.m_ColorList.GetCount(), 19);
    // GetNext moves pos on, so the loop checks the order of the colours as well as their names.
    POSITION pos = world.m_ColorList.GetHeadPosition();
    for (const char* name : names)
        EXPECT_EQ(world.m_ColorList.GetNext(pos)->m_strName, name);
    ASSERT_NE(world.m_ColorList.Find(CString("Orange")), nullptr);
    EXPECT_FLOAT_EQ(world.m_ColorList.Find(CString("Orange"))->m_fBlue, 0.25f);

    // No install folder: the seven built-in materials.
    ASSERT_EQ(world.m_MaterialList.GetCount(), 7);
    C3dMaterial* glass = world.m_MaterialList.Find(CString("Glass"));
    ASSERT_NE(glass, nullptr);
    EXPECT_FLOAT_EQ(glass->m_fIndexOfRefraction, 1.56f);
    EXPECT_FLOAT_EQ(glass->m_fTranslucency, 1.0f);
    EXPECT_FLOAT_EQ(glass->m_fReflection, 0.15f);

    EXPECT_EQ(world.m_DisplayMode, 2u);
    EXPECT_EQ(world.m_Unit, 1); // the first world set the default unit
    EXPECT_EQ(vexel::CurrentObjectUnit(), 1);
    EXPECT_EQ(world.m_DisplayGrid, 1);
    EXPECT_EQ(world.m_CullFrustum, 1);
    EXPECT_EQ(world.m_NeedInitialize, 1);
    EXPECT_TRUE(world.m_Fog.FogColor.Compare(&world.m_BackgroundColor));
    for (unsigned int value : CounterValues())
        EXPECT_EQ(value, 0u);
}

// The second A1 hangs below B1, so the walk is A, A1, light, A2, B, B1, A1. The search with a
// start object resumes behind that object, which is how a caller steps through equal names until
// it gets null. The match is case sensitive.
TEST_F(WorldTree, FindWalksDepthFirstAndAfterContinues) {
    auto* again = Node("A1");
    world.AddObject(again, b1);
    EXPECT_EQ(world.FindObject("A1"), a1);
    EXPECT_EQ(world.FindObject("A1", a1), again);
    EXPECT_EQ(world.FindObject("A1", again), nullptr);
    EXPECT_EQ(world.FindObject("a1"), nullptr);
    EXPECT_EQ(world.FindObject(b1), b1);
    // The cast selects the overload that takes an object. A bare nullptr would fit the one for
    // names too.
    EXPECT_EQ(world.FindObject(static_cast<C3dObject*>(nullptr)), nullptr);
    // This node is never added, so it stays a local variable and no world deletes it.
    C3dObjectNode outside;
    EXPECT_EQ(world.FindObject(&outside), nullptr);

    // The lookup compares PathName, the whole path, and an empty text finds nothing.
    b->PathName = "/models/b.stl";
    EXPECT_EQ(world.FindObjectByFileName("/models/b.stl"), b);
    EXPECT_EQ(world.FindObjectByFileName(""), nullptr);
    // ParentExpr holds the name of the parent as given to AddObject and is empty at the top level.
    EXPECT_EQ(a1->ParentExpr, "A");
    EXPECT_EQ(b->ParentExpr, "");
}

// The fixture already has a light two levels down, so the new one makes two. Top-level objects are
// then A, B and the new light, hence 3.
TEST_F(WorldTree, LightsJoinAndLeaveTheLightList) {
    auto* top = new C3dObjectLight;
    world.AddObject(top, nullptr);
    ASSERT_EQ(world.m_LightArray.GetCount(), 2);
    EXPECT_EQ(world.m_ObjectArray.GetCount(), 3);

    // A node whose grandchild is a light: the light leaves the list, nothing is deleted.
    world.RemoveObject(a);
    // Removal has to walk the whole subtree: the light is a grandchild of the removed node. Its
    // Parent is still A1 afterwards, so the detached tree stays in one piece.
    EXPECT_EQ(world.m_LightArray.GetCount(), 1);
    EXPECT_EQ(world.m_LightArray.GetAt(0), top);
    EXPECT_EQ(world.m_ObjectArray.GetCount(), 2);
    EXPECT_EQ(light->Parent, a1);
    world.AddObject(a, nullptr);                 // back to the world, which deletes it
    EXPECT_EQ(world.m_LightArray.GetCount(), 1); // re-adding a subtree registers only the top
}

TEST_F(WorldTree, DeleteClearsReferencesIntoTheDeletedTree) {
    struct Case {
        const char* deleted;
        bool selectedCleared;
    };
    // The selected object, the assembly picks and the pick restriction all point at A1.
    for (const Case& c : {Case{"A1", true}, Case{"A", true}, Case{"B", false}}) {
        SCOPED_TRACE(c.deleted);
        C3dWorld w;
        C3dObjectNode* top = Node("A");
        C3dObjectNode* mid = Node("A1");
        w.AddObject(top, nullptr);
        w.AddObject(mid, top);
        w.AddObject(new C3dObjectLight, mid);
        w.AddObject(Node("B"), nullptr);
        w.m_SelectedObject = w.m_AssemChild = w.m_AssemParent = w.m_OldSelectedObject = mid;
        w.DeleteObject(w.FindObject(c.deleted));
        // The search goes by name because the pointer to the deleted object can no longer be used.
        EXPECT_EQ(w.FindObject(c.deleted), nullptr);
        C3dObject* expected = c.selectedCleared ? nullptr : mid;
        EXPECT_EQ(w.m_SelectedObject, expected);
        EXPECT_EQ(w.m_AssemChild, expected);
        EXPECT_EQ(w.m_AssemParent, expected);
        EXPECT_EQ(w.m_OldSelectedObject, expected);
        // The light below A1 goes with either A1 or A, so the list is empty in exactly the cases
        // where the references are cleared.
        EXPECT_EQ(w.m_LightArray.GetCount(), c.selectedCleared ? 0 : 1);
    }
    // Null is accepted by both calls and changes nothing: A and B are still there.
    world.DeleteObject(nullptr);
    world.RemoveObject(nullptr);
    EXPECT_EQ(world.m_ObjectArray.GetCount(), 2);
}

TEST_F(WorldTree, ShowDisplayModeAndGroupReachTheWholeTree) {
    world.ShowHideAllObjects(0);
    // The casts give the list one element type. Nodes and lights mixed would not deduce.
    for (C3dObject* o : {static_cast<C3dObject*>(a), static_cast<C3dObject*>(a1),
                         static_cast<C3dObject*>(light), static_cast<C3dObject*>(b1)})
        EXPECT_EQ(o->IsObjectEnabled(), 0);
    // Only the descendants are shown again, at any depth, while the object passed in stays hidden.
    world.ShowHideChildren(a, 1);
    EXPECT_EQ(a->IsObjectEnabled(), 0);
    EXPECT_EQ(light->IsObjectEnabled(), 1);

    world.SetDisplayMode(1);
    EXPECT_EQ(world.m_DisplayMode, 1u);
    EXPECT_EQ(b1->GetDisplayMode(), 1u);

    // Each call flips the group between 0 and 1.
    world.ChangeGroop();
    EXPECT_EQ(world.m_Group, 1);
    world.ChangeGroop();
    EXPECT_EQ(world.m_Group, 0);
    world.EnableLighting(0);
    EXPECT_EQ(world.IsLightingEnabled(), 0);
}

// X is shared by A2 and B to see which one wins, and nothing uses C. C is appended between the
// other two, so dropping it takes an entry out of the middle of the list.
TEST_F(WorldTree, AxesAreFoundInTreeOrderAndUnusedOnesDropped) {
    auto* x = new C3dObjectEnginLinear;
    auto* y = new C3dObjectEnginLinear;
    auto* unused = new C3dObjectEnginRotary;
    x->m_Name = "X", y->m_Name = "Y", unused->m_Name = "C";
    world.m_EngineList.Append(x);
    world.m_EngineList.Append(unused);
    world.m_EngineList.Append(y);
    a2->SetEngine(x);
    b->SetEngine(x);
    b1->SetEngine(y);
    EXPECT_EQ(world.GetObjectFromEngine(x), a2); // a child of A before the next top-level object
    EXPECT_EQ(world.GetObjectFromEngine(y), b1);
    EXPECT_EQ(world.GetObjectFromEngine(unused), nullptr);
    // B itself carries X, but this search looks only below the object it is given, and B1 has Y.
    EXPECT_EQ(world.GetChildObjectFromEngine(b, x), nullptr);

    world.RemoveNoObjectEngin();
    ASSERT_EQ(world.m_EngineList.GetCount(), 2);
    EXPECT_EQ(world.m_EngineList.Find(CString("C")), nullptr);
    EXPECT_EQ(world.m_EngineList.Find(CString("Y")), y);
}

TEST_F(WorldTree, MaterialsAreFoundCopiedAndDeleted) {
    // Unlike object names, material names match without regard to case.
    EXPECT_EQ(world.FindMaterial("shiny"), world.m_MaterialList.Find(CString("Shiny")));
    EXPECT_EQ(world.FindMaterial("Steel"), nullptr);
    EXPECT_EQ(world.FindMaterial(nullptr), nullptr);

    // This material belongs to the test and not to the world. The call below puts a copy into the
    // world list and points A1 at the copy.
    C3dMaterial* steel = C3dMaterial::Create();
    steel->m_strName = "Steel";
    steel->m_fReflection = 0.4f;
    a1->SetMaterial(steel);
    const int before = world.m_MaterialList.GetCount();
    world.CopyAndReplaceMaterials(a1);
    C3dMaterial* worldSteel = world.FindMaterial("Steel");
    ASSERT_NE(worldSteel, nullptr);
    EXPECT_NE(worldSteel, steel);
    EXPECT_FLOAT_EQ(worldSteel->m_fReflection, 0.4f);
    EXPECT_EQ(a1->Material, worldSteel);
    EXPECT_EQ(world.m_MaterialList.GetCount(), before + 1);
    // The second call finds that A1 already uses the world's material and adds no duplicate.
    world.CopyAndReplaceMaterials(a1);
    EXPECT_EQ(world.m_MaterialList.GetCount(), before + 1);
    // A1 no longer refers to the original, so it can be deleted here.
    C3dMaterial::Delete(steel);

    EXPECT_EQ(world.IsMaterialUsed(worldSteel), 1);
    // Deleting a material also clears it from the objects that use it, otherwise A1 would keep a
    // dangling pointer.
    world.DeleteMaterial(worldSteel);
    EXPECT_EQ(a1->Material, nullptr);
    EXPECT_EQ(world.FindMaterial("Steel"), nullptr);
    EXPECT_EQ(world.IsMaterialUsed(nullptr), 0);
    world.CopyAndReplaceMaterials(nullptr);
}

class WorldTextures : public TempDirTest {};

TEST_F(WorldTextures, BackgroundMapsKeepTheirTexturesInTheWorldList) {
    fw::RecordingReporter reporter;
    std::string bw(512, '\0');
    bw[1] = 1, bw[7] = 2, bw[9] = 2, bw[11] = 1;
    // The stream is a temporary that closes at the end of the statement, so the file is completely
    // written before AddTexture reads it.
    std::ofstream(Path("sky.bw"), std::ios::binary) << bw << "abcd";
    std::ofstream(Path("floor.bw"), std::ios::binary) << bw << "abcd";

    C3dWorld world;
    CTexture* sky = world.AddTexture(Path("sky.bw").c_str());
    ASSERT_NE(sky, nullptr);
    // The same path gives back the texture already loaded, and the background map below shares it
    // too. That is why the list holds two entries, sky and floor, after four successful calls.
    EXPECT_EQ(world.AddTexture(Path("sky.bw").c_str()), sky);
    CTextureMap* map = world.AddBkgndTexture(Path("sky.bw").c_str());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetTexture(), sky);
    CTexture* floor = world.AddTexture(Path("floor.bw").c_str());
    ASSERT_EQ(world.m_TextureArray.GetCount(), 2);
    EXPECT_EQ(world.AddBkgndTexture(Path("missing.bw").c_str()), nullptr);
    EXPECT_EQ(world.m_BkgndTextureArray.GetCount(), 1);

    // The background map counts as a user of sky. Nothing refers to floor, so the cleanup removes
    // that one alone.
    EXPECT_EQ(world.IsTextureUsed(sky), 1);
    EXPECT_EQ(world.IsTextureUsed(floor), 0);
    world.DeleteAllUnusedTextures();
    ASSERT_EQ(world.m_TextureArray.GetCount(), 1);
    EXPECT_EQ(world.m_TextureArray.GetAt(0), sky);

    // The map goes but its texture stays in the world list until it is deleted there.
    world.DeleteBkgndTexture(map);
    EXPECT_EQ(world.m_BkgndTextureArray.GetCount(), 0);
    EXPECT_EQ(world.m_TextureArray.GetCount(), 1);
    world.DeleteTexture(sky);
    EXPECT_EQ(world.m_TextureArray.GetCount(), 0);
}

TEST(WorldCounters, InitializeLeavesEveryNamingCounterAsItWas) {
    // Static, because the registered reference is kept beyond this test and every world built
    // later writes 0 through it.
    static unsigned int classCounter = 0; // a class of another module with its own counter
    vexel::AddNamingCounter(classCounter);
    C3dWorld world;
    // This node uses up the first number, so the next one made after both Initialize calls must be
    // NODE_1. A higher number would mean that Initialize had spent some on its own helper objects.
    world.AddObject(new C3dObjectNode, nullptr);
    classCounter = 3;
    vexel::ToolNameNum() = 4;
    const std::vector<unsigned int> before = CounterValues();
    world.Initialize(nullptr);
    // Initialize clears this flag, so it is raised again to make the second call do the full work.
    world.m_NeedInitialize = 1;
    world.Initialize(nullptr);
    EXPECT_EQ(CounterValues(), before);
    EXPECT_EQ(world.m_NeedInitialize, 0);
    C3dObjectNode next;
    EXPECT_EQ(next.Name, "NODE_1");

    // The steps back of the builder stop at 0 instead of wrapping.
    vexel::SplineExtrudeNameNum() = 1;
    world.DecreaseExtrNameNum();
    world.DecreaseExtrNameNum();
    world.DecreaseLatheNameNum();
    EXPECT_EQ(vexel::SplineExtrudeNameNum(), 0u);
    EXPECT_EQ(vexel::SplineLatheNameNum(), 0u);
    world.DetermineObjectCopyNum(9);
    world.DetermineToolNum(12);
    EXPECT_EQ(vexel::ObjectCopyNum(), 9u);
    EXPECT_EQ(vexel::ToolNameNum(), 12u);

    // Building another world takes the registered class counter from 3 to 0, just like the
    // built-in ones.
    C3dWorld reset;
    EXPECT_EQ(classCounter, 0u);
}

TEST(WorldOwnership, SecondInitializeReplacesTheBallAndTheLineMesh) {
    C3dWorld world;
    world.Initialize(nullptr);
    ASSERT_NE(world.m_Ball, nullptr);
    EXPECT_TRUE(world.m_Ball->IsKindOf(RUNTIME_CLASS(C3dObjectSphere)));
    ASSERT_NE(dynamic_cast<CBall*>(world.m_Ball), nullptr);
    EXPECT_NE(dynamic_cast<CBall*>(world.m_Ball)->GetGraphicMesh(), nullptr);
    ASSERT_NE(world.m_LineMesh, nullptr);
    EXPECT_NE(world.m_AxisTriad.GetArrowMesh(2), nullptr);
    // The count is taken after the first Initialize and must be the same after the second, so the
    // meshes that were replaced have to be released. A leftover ball or line mesh would raise it.
    const int live = LiveGpuMeshes();
    world.m_NeedInitialize = 1;
    world.Initialize(nullptr);
    EXPECT_NE(world.m_Ball, nullptr);
    EXPECT_NE(world.m_LineMesh, nullptr);
    EXPECT_EQ(LiveGpuMeshes(), live);
}

TEST(WorldOwnership, ChainsGoWithTheWorld) {
    // The destructor adds one to a counter outside the object, so the test can still see the
    // deletion once the object is gone.
    struct Chain : CObject {
        explicit Chain(int* gone) : gone(gone) {}
        ~Chain() override { ++*gone; }
        int* gone;
    };
    int gone = 0;
    {
        C3dWorld world;
        world.m_ChainArray.Add(new Chain(&gone));
        world.m_ChainArray.Add(new Chain(&gone));
        // The buffer is handed over as well: it comes from new[] in the size the world states, and
        // the test does not free it.
        world.m_SelectBuffer = new unsigned int[world.m_SelectBufferSize];
    }
    // The inner block has ended the world by now. Exactly 2 means that each chain was deleted
    // once.
    EXPECT_EQ(gone, 2);
}

// ExtractStr ends at the first closing bracket and trims both ends. ExtractStrFromRight ends at
// the last one and trims only the right end. For "Expr < a>b >" that gives "a" and " a>b". Without
// an opening bracket the value begins at the start of the line, but without a closing bracket
// behind it the result is empty.
TEST(WorldExtract, ValuesBetweenTheBrackets) {
    struct Case {
        const char* line;
        const char* value;
        const char* fromRight;
    };
    const Case cases[] = {
        {"\tName         < Spindle Head 2 >", "Spindle Head 2", " Spindle Head 2"},
        {"Expr < a>b >", "a", " a>b"},
        {"no brackets", "", ""},
        {"Only < open", "", ""},
        {"> before < after", "", ""},
        {"  plain value >", "plain value", "  plain value"},
        {"Empty <>", "", ""},
        {"Tabs <\t x \t>", "x", "\t x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Both start with old text, so the empty results show that the output is cleared when
        // nothing is found.
        CString value = "old", right = "old";
        C3dWorld::ExtractStr(c.line, value);
        C3dWorld::ExtractStrFromRight(c.line, right);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(right, c.fromRight);
    }
}
