// Insertion at the view point and deletion with clones, pairs and machine functions.
#include "BuilderTestSupport.h"

#include "core/EditClipboard.h"

#include "vexel/3dCamera.h"
#include "vexel/3dMachineFunction.h"
#include "vexel/3dObjectClone.h"
#include "vexel/3dObjectPart.h"
#include "vexel/3dSplinePath.h"

namespace {

// A document whose active view has a camera of known viewport and that records the sheets it opens.
class ViewDocument : public dravik::CModelDocument {
public:
    // The viewport size is needed again in the tests, where the view point is given in pixels from
    // its edge.
    ViewDocument() {
        camera.ResetView(800, 600);
        camera.PositionCamera();
    }
    // A null camera is how the document says that it has no view; clearing hasView switches to
    // that case.
    C3dCamera* InsertionCamera() override { return hasView ? &camera : nullptr; }
    int OpenPropertySheet(const CString& title, C3dObject*) override {
        sheets.push_back(title);
        return 1;
    }
    void RebuildTree() override { ++treeRebuilds; }
    C3dCamera camera;
    bool hasView = true;
    std::vector<CString> sheets;
    int treeRebuilds = 0;
};

class InsertDelete : public ActiveDocumentTest {
protected:
    // Replaces the base fixture's document and makes it the active one. The confirmation flag lies
    // in the clipboard, outside the document, and one test switches it off through the check box,
    // so it has to be set again for each test.
    void SetUp() override {
        ActiveDocumentTest::SetUp();
        view = new ViewDocument;
        doc.reset(view);
        dravik::ActiveModelRecord().document = view;
        dravik::EditClipboard().ConfirmObjectDeletion = 1;
    }
    // The source is linked before the clone is added, so the world does not hold it without one. A
    // null parent puts it at the top level.
    C3dObjectClone* CloneOf(C3dObject* source, const char* name, C3dObject* parent = nullptr) {
        auto* clone = new C3dObjectClone;
        clone->m_ClonedObject = source;
        Add(clone, name, parent);
        return clone;
    }
    ViewDocument* view = nullptr;
};

TEST_F(InsertDelete, NewObjectLandsAtTheViewPointUnlessKept) {
    double expected[3];
    // The pixel is 800 - 250 = 550 across, 250 in from the right edge, and 150 in the other
    // direction.
    view->camera.GetWorldCoord(800 - 250, 150, 0, expected);
    // If the view point were the zero point, a cube that was not moved at all would pass the
    // comparison below.
    ASSERT_GT(std::abs(expected[0]) + std::abs(expected[1]) + std::abs(expected[2]), 1e-6);

    // Set to 2 so that the check of cube->Unit shows the object taking over the model's unit.
    World().m_Unit = 2;
    auto* cube = new C3dObjectCube;
    EXPECT_EQ(doc->AddNewObject(cube, 1), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(cube->Origin[i], expected[i], 1e-9) << i;
    EXPECT_EQ(World().m_SelectedObject, cube);
    EXPECT_EQ(cube->Unit, 2);
    EXPECT_TRUE(doc->IsModelModified());
    ASSERT_EQ(view->sheets.size(), 1u);
    EXPECT_EQ(view->sheets[0], "Edit Attributes of object \"" + cube->Name + "\"");

    // The file's position is kept, and without a view nothing moves the object either.
    for (int keep : {1, 0}) {
        // The first round keeps the position with a view present; the second does not ask to keep
        // it but has no view to take a point from.
        doc->KeepInsertPosition = keep;
        view->hasView = keep == 0 ? false : true;
        auto* kept = new C3dObjectCube;
        kept->SetOrigin(7, 8, 9, 0, 0);
        doc->InsertObject(kept, nullptr);
        EXPECT_DOUBLE_EQ(kept->Origin[0], 7);
        EXPECT_DOUBLE_EQ(kept->Origin[2], 9);
        // The origin is also held as text with six decimals, so 8 reads "8.000000".
        EXPECT_EQ(kept->OriginExpr[1], "8.000000");
    }
}

TEST_F(InsertDelete, SkipNextRebuildLeavesTheModelUnmodifiedOnce) {
    World().m_SkipNextRebuild = 1;
    doc->InsertObject(new C3dObjectCube, nullptr);
    EXPECT_FALSE(doc->IsModelModified());
    EXPECT_EQ(view->treeRebuilds, 0);
    // The insertion uses the flag up by setting it back to 0, so the second cube marks the model
    // modified and rebuilds the tree as usual.
    EXPECT_EQ(World().m_SkipNextRebuild, 0);
    doc->InsertObject(new C3dObjectCube, nullptr);
    EXPECT_TRUE(doc->IsModelModified());
    EXPECT_EQ(view->treeRebuilds, 1);
}

TEST_F(InsertDelete, ToolSheetsFollowTheEditPermissions) {
    auto* tool = new C3dObjectTool;
    doc->ToolEditAllowed = 0;
    doc->AddNewObject(tool, 1);
    EXPECT_TRUE(view->sheets.empty());
    // Null stands for the selected object. The answer is 1 for a tool whose sheet is held back,
    // and 0 below when nothing is selected.
    EXPECT_EQ(doc->ShowObjectProperties(nullptr), 1); // the selected tool, no sheet
    World().ClearSelectedObject();
    World().m_SelectedObject = nullptr;
    EXPECT_EQ(doc->ShowObjectProperties(nullptr), 0);
}

TEST_F(InsertDelete, ClonesOfTheSubtreeGoWithTheirPairsAndFunctions) {
    C3dObject* base = Add(new C3dObjectCube, "BASE");
    C3dObject* child = Add(new C3dObjectCube, "CHILD", base);
    C3dObject* other = Add(new C3dObjectCube, "OTHER");
    // Two clones side by side at the top level, one inside another object, one of the child.
    CloneOf(base, "C1");
    CloneOf(base, "C2");
    CloneOf(base, "C3", other);
    C3dObjectClone* ofChild = CloneOf(child, "C4", other);
    // The pair joins a clone that will go with an object that stays, so it must be dropped
    // although one of its two sides survives.
    World().m_PairCompArray.Add(ofChild, other, 1, 0, 0);
    auto* func = new CMiscMachFunc;
    // The function and the old selection refer to the child and not to the deleted object, so they
    // are cleared only if the whole subtree is looked at.
    func->InsertLineDetails("F", child, "", "", 0, "", 0);
    World().m_MachFuncArray.AddFunc(func);
    World().SetOldSeletedObj(child);

    reporter.Answer(IDOK);
    EXPECT_EQ(doc->DeleteObject(base), 1);
    // One question covers the whole chain of child, clones and clones of the child.
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_EQ(reporter.Boxes()[0].request.text,
              "Do you want to delete object 'BASE'\n and all of it's copies?");
    EXPECT_EQ(reporter.Boxes()[0].request.checkBoxText, "Delete all selected items?");
    for (const char* name : {"BASE", "CHILD", "C1", "C2", "C3", "C4"})
        EXPECT_EQ(World().FindObject(name), nullptr) << name;
    EXPECT_NE(World().FindObject("OTHER"), nullptr);
    // OTHER stays but loses C3 and C4, the clones that were its children.
    EXPECT_EQ(other->Children.GetCount(), 0);
    EXPECT_EQ(World().m_MachFuncArray.GetArrayLen(), 0);
    EXPECT_EQ(World().m_PairCompArray.GetItemFromIndex(0), nullptr);
    EXPECT_EQ(World().GetOldSeletedObj(), nullptr);
}

TEST_F(InsertDelete, CancelChangesNothingAndTheCheckBoxStopsAsking) {
    C3dObject* a = Add(new C3dObjectCube, "A");
    CloneOf(a, "CA");
    World().SetSelectedObject(a);
    reporter.Answer(IDCANCEL);
    EXPECT_EQ(doc->DeleteObject(a), 0);
    EXPECT_NE(World().FindObject("CA"), nullptr);
    EXPECT_EQ(World().m_SelectedObject, a);
    EXPECT_FALSE(doc->IsModelModified());

    C3dObject* b = Add(new C3dObjectCube, "B");
    // The second argument ticks the check box, which sets the confirmation flag to 0.
    reporter.Answer(IDOK, true);
    EXPECT_EQ(doc->DeleteObject(b), 1);
    // B has no clones, so the text leaves out the line about copies.
    EXPECT_EQ(reporter.Boxes().back().request.text, "Do you want to delete object 'B' ?\n");
    EXPECT_EQ(dravik::EditClipboard().ConfirmObjectDeletion, 0);
    const size_t boxes = reporter.Boxes().size();
    // With the flag off no box appears, but the clone still goes with its source.
    EXPECT_EQ(doc->DeleteObject(a), 1);
    EXPECT_EQ(reporter.Boxes().size(), boxes);
    EXPECT_EQ(World().FindObject("CA"), nullptr);
    EXPECT_EQ(doc->DeleteObject(nullptr), 0);
}

TEST_F(InsertDelete, CasesThatDeleteWithoutAsking) {
    struct Case {
        const char* what;
        bool path, tool;
        int toolEdit, objectEdit, extrude, lathe, profileEditing;
    };
    // Apart from the kind of object, the usual state is 1, 1, 0, 0, 0. Confirmation is on
    // throughout, so each row must by itself be the cause of the silence. The tool row needs both
    // a tool and ToolEditAllowed at 0.
    const Case cases[] = {
        {"spline path", true, false, 1, 1, 0, 0, 0},
        {"tool while a tool edits", false, true, 0, 1, 0, 0, 0},
        {"chain tool open", false, false, 1, 0, 0, 0, 0},
        {"extrude profile", false, false, 1, 1, 1, 0, 0},
        {"lathe profile", false, false, 1, 1, 0, 1, 0},
        {"profile page", false, false, 1, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // The casts give both branches of the conditional a common type.
        C3dObject* object = c.path ? static_cast<C3dObject*>(new C3dSplinePath)
                                   : c.tool ? static_cast<C3dObject*>(new C3dObjectTool) : new C3dObjectCube;
        Add(object, "X");
        // Every switch is written in each round, so none carries over from the row before.
        doc->ToolEditAllowed = c.toolEdit;
        doc->ObjectEditAllowed = c.objectEdit;
        doc->ExtrudeProfilePicking = c.extrude;
        doc->LatheProfilePicking = c.lathe;
        World().m_ProfileEditing = c.profileEditing;
        const size_t boxes = reporter.Boxes().size();
        EXPECT_EQ(doc->DeleteObject(object), 1) << c.what;
        EXPECT_EQ(reporter.Boxes().size(), boxes) << c.what;
        // Also frees the name X for the next row.
        EXPECT_EQ(World().FindObject("X"), nullptr) << c.what;
    }
}

} // namespace
