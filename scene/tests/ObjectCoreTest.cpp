// The scene object base: library state, arrays and searches, tree queries, lazy build flags, views
// and the parametric solver hooks.
#include <gtest/gtest.h>

#include <cstring>

#include "fw/Reporter.h"
#include "vexel/3dMaterial.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Vexel.h"

namespace {

// A node that the solver treats as a part (its run-time class carries that name).
class SolverPart : public C3dObjectNode {
public:
    static CRuntimeClass* GetThisClass()
    {
        // The static inside the function is built once, so repeated calls return the same address
        // and class comparisons by pointer hold. The last entry is the base class getter, which
        // links the chain to C3dObjectNode. The null entry means that no object can be created
        // from this record.
        static CRuntimeClass rc{"C3dObjectPart", static_cast<int>(sizeof(SolverPart)), 0xFFFF, nullptr,
                                &C3dObjectNode::GetThisClass};
        return &rc;
    }
    CRuntimeClass* GetRuntimeClass() const override { return GetThisClass(); }
};

// Library counters and the Vexel settings are global, so each test starts from a reset and runs
// with error display off. TearDown puts back the display flag that SetUp saved.
class ObjectCore : public ::testing::Test {
protected:
    void SetUp() override
    {
        vexel::ResetLibraryState();
        m_showErrors = Vexel.m_bShowErrors;
        Vexel.m_bShowErrors = 0;
    }
    void TearDown() override { Vexel.m_bShowErrors = m_showErrors; }
    int m_showErrors = 1;
};

TEST_F(ObjectCore, ResetRestartsCountersAndDefinitionState)
{
    C3dObject first, second;
    EXPECT_EQ(first.SelectionName, 10u);
    EXPECT_EQ(second.SelectionName, 11u);
    EXPECT_EQ(first.Unit, 0);
    EXPECT_EQ(first.InitFlags, kInitAll);
    DefinitionIndent = "\t\t";
    {
        C3dWorld world;
        C3dObjectNode node;
        EXPECT_EQ(node.Unit, 1);
        EXPECT_EQ(node.Name, "NODE_0");
    }
    vexel::ResetLibraryState();
    EXPECT_EQ(DefinitionIndent, "");
    C3dObject again;
    // The number 10 is handed out again although first still holds it: a reset does not look at
    // living objects, so selection numbers are unique only between two resets.
    EXPECT_EQ(again.SelectionName, 10u);
    C3dObjectNode node;
    EXPECT_EQ(node.Name, "NODE_0");
}

// The tree is a with child b, followed by c, all named X. Searches run depth first, so the order
// is a, b, c, and each one resumes just after the object passed as its start.
TEST_F(ObjectCore, SearchesContinueAfterTheirStartEveryTime)
{
    C3dObjectArray top;
    auto* a = new C3dObjectNode;
    auto* b = new C3dObjectNode;
    auto* c = new C3dObjectNode;
    a->Name = b->Name = c->Name = "X";
    top.Append(a);
    a->AddChildObject(b, nullptr);
    top.Append(c);
    EXPECT_EQ(top.Find("X", nullptr, 1), a);
    EXPECT_EQ(top.Find("X", a, 1), b);
    // A second search from the same start, without restart, gives the same next object.
    EXPECT_EQ(top.Find("X", a, 0), b);
    EXPECT_EQ(top.Find("X", a, 0), b);
    EXPECT_EQ(top.Find("X", b, 0), c);
    EXPECT_EQ(top.Find("X", c, 0), nullptr);
    EXPECT_EQ(top.FindByFile("", nullptr, 1), nullptr);
    EXPECT_EQ(top.Find(b), b);

    // Result arrays hand out live objects without owning them.
    {
        C3dObjectArray result(0);
        result.Append(a);
        result.Append(c);
    }
    EXPECT_EQ(top.GetCount(), 2);
    EXPECT_EQ(top.GetAt(1), c);
    // The list is now a, c, c. Removing by pointer takes out a single entry, which leaves a, c.
    top.Append(c);
    EXPECT_EQ(top.Remove(c), 1);
    EXPECT_EQ(top.GetAt(1), c); // the first occurrence went
}

// ReplaceMaterial gets only the new material and finds what to replace by name, ignoring case:
// STEEL takes the place of Steel on all three levels.
TEST_F(ObjectCore, ReplaceMaterialReachesTheWholeSubtree)
{
    C3dMaterial oldMat, newMat;
    oldMat.m_strName = "Steel";
    newMat.m_strName = "STEEL";
    C3dObjectNode root;
    auto* child = new C3dObjectNode;
    auto* grandchild = new C3dObjectNode;
    root.AddChildObject(child, nullptr);
    child->AddChildObject(grandchild, nullptr);
    root.Material = child->Material = grandchild->Material = &oldMat;
    root.ReplaceMaterial(&newMat);
    EXPECT_EQ(root.Material, &newMat);
    EXPECT_EQ(grandchild->Material, &newMat);
    EXPECT_EQ(root.IsMaterialUsed(&oldMat), 0);
    // With 1 the search answers with the object it was called on when the number belongs to a
    // descendant; with 0 it returns the descendant itself.
    EXPECT_EQ(root.IsName(grandchild->SelectionName, 1), &root);
    EXPECT_EQ(root.IsName(grandchild->SelectionName, 0), grandchild);
}

TEST_F(ObjectCore, ModesFlagsAndViews)
{
    C3dObjectNode o;
    o.SetRenderMode(2);
    o.SetRenderMode(4);
    o.SetRenderMode(-1);
    EXPECT_EQ(o.RenderMode, RenderImmediateModeMode);
    // Initialize clears the pending flags even without a world. The display mode change then
    // requests only the normals, not a full rebuild.
    o.SetAllInitFlags(kInitGroups);
    o.Initialize(nullptr);
    EXPECT_EQ(o.InitFlags, 0u);
    o.SetDisplayMode(1);
    EXPECT_EQ(o.InitFlags, kInitNormals);

    // The list holds the views in which the object is hidden, and adding a view twice stores it
    // once. Removal frees the slot without shrinking the list, so view 7 reuses it and the size
    // stays 1.
    o.AddViewID(5);
    o.AddViewID(5);
    EXPECT_EQ(o.ViewIds.GetSize(), 1);
    EXPECT_EQ(o.IsObjectEnabledInView(5), 0);
    o.RemoveViewID(5);
    // A freed slot hides nothing, not even view 0.
    EXPECT_EQ(o.IsObjectEnabledInView(0), 1);
    o.AddViewID(7);
    EXPECT_EQ(o.ViewIds.GetSize(), 1);
    EXPECT_EQ(o.IsObjectEnabledInView(7), 0);

    auto* child = new C3dObjectNode;
    o.AddChildObject(child, nullptr);
    o.KeepChildStates = 0;
    C3dWorld world;
    o.ShowObject(&world, 0);
    EXPECT_EQ(child->ShowObjectFlag, 0);
}

TEST_F(ObjectCore, ParametricTexts)
{
    struct Case {
        const char* text;
        int result;
    } cases[] = {{"", 0}, {"-12.5", 0}, {"+", 0}, {".", 0}, {"1e3", 1}, {"X+1", -1}, {" 1", -1}, {"1-2", 1},
                 {"1.2.3", 3}};
    // The result is the index of the first character that breaks the number, so 1.2.3 gives 3 for
    // its second point. Index 0 would read as fully numeric, hence -1 when the first character is
    // wrong.
    for (const Case& c : cases)
        EXPECT_EQ(FindNonNumericChar(c.text), c.result) << c.text;
    C3dObjectNode o;
    EXPECT_EQ(o.IsParametric(), 0);
    o.TranslateExpr[0] = "LEN";
    EXPECT_EQ(o.IsParametric(), 0);
    o.RotationExpr[2] = "ANGLE";
    EXPECT_EQ(o.IsParametric(), 2);
    // An origin expression outranks the rotation expression that is still set, so the answer
    // changes from 2 to 1.
    o.OriginExpr[0] = "X+1";
    EXPECT_EQ(o.IsParametric(), 1);
}

TEST_F(ObjectCore, SolverTriplesAndSolvedValues)
{
    C3dWorld world;
    auto* box = new SolverPart;
    box->Name = "BOX.1";
    world.AddObject(box, nullptr);
    box->SolverPutObject();
    // Nine triples of strings, each starting with a key made of the object name, a full stop and
    // the parameter.
    ASSERT_EQ(box->SolverParameters.GetSize(), 27);
    EXPECT_EQ(box->SolverParameters[0], "BOX.1.ORIGIN_X");
    EXPECT_EQ(box->SolverParameters[2], "1");

    // A name with a full stop still receives its values.
    double v = 90;
    char key[] = "BOX.1.ROTATION_Z";
    box->SolverSetObject(key, &v, 1, &world);
    EXPECT_EQ(box->Rotation[2], 90);
    // Setting the angle also rebuilds the matrix: element 1 is minus the sine of 90 degrees.
    EXPECT_NEAR(box->RotationMatrix[1], -1, 1e-12);
    C3dObjectNode plain;
    plain.Name = "P";
    char plainKey[] = "P.ORIGIN_X";
    // The key matches this node's name, but its run-time class is not C3dObjectPart, so the value
    // is ignored.
    plain.SolverSetObject(plainKey, &v, 1, &world);
    EXPECT_EQ(plain.Origin[0], 0);

    // PARENT: a cycle or an unknown name keeps the present parent.
    auto* inner = new SolverPart;
    inner->Name = "INNER";
    world.AddObject(inner, box);
    char parentKey[] = "BOX.1.PARENT";
    char innerName[] = "\"INNER\"";
    // INNER is already a child of BOX.1, so accepting it as parent would close a loop. Type 3
    // passes quoted text, where type 1 passed a double.
    box->SolverSetObject(parentKey, innerName, 3, &world);
    EXPECT_EQ(box->Parent, nullptr);
    EXPECT_EQ(inner->Parent, box);
    char innerKey[] = "INNER.PARENT";
    char nobody[] = "\"NOBODY\"";
    inner->SolverSetObject(innerKey, nobody, 3, &world);
    EXPECT_EQ(inner->Parent, box);
    char top[] = "\"\"";
    // A quoted empty name detaches the object from its parent and puts it in the world's own list,
    // beside BOX.1.
    inner->SolverSetObject(innerKey, top, 3, &world);
    EXPECT_EQ(inner->Parent, nullptr);
    EXPECT_EQ(world.m_ObjectList.GetCount(), 2);
}

} // namespace
