// The component tree's rows, cell changes, Delete key and drag and drop.
#include "BuilderTestSupport.h"

#include "core/ComponentTree.h"
#include "core/EditClipboard.h"

#include "vexel/3dLight.h"
#include "vexel/3dObjectClone.h"
#include "vexel/3dObjectPart.h"
#include "vexel/3dSplinePath.h"

namespace {

using namespace dravik;

// Gives each test the same small machine: BASE holds SADDLE and COLUMN, and SADDLE holds TABLE.
// The tree is not built here; a test calls Rebuild once it has added its own objects.
class ComponentTreeTest : public ActiveDocumentTest {
protected:
    void SetUp() override {
        // Must come first, because Add needs the document and world that the base class creates.
        ActiveDocumentTest::SetUp();
        EditClipboard().ConfirmObjectDeletion = 0;
        base = Add(new C3dObjectCube, "BASE");
        saddle = Add(new C3dObjectCube, "SADDLE", base);
        table = Add(new C3dObjectCube, "TABLE", saddle);
        column = Add(new C3dObjectCube, "COLUMN", base);
    }
    void TearDown() override {
        // EditClipboard state is shared beyond the fixture, so the flag is put back to 1 for tests
        // that run later.
        EditClipboard().ConfirmObjectDeletion = 1;
        ActiveDocumentTest::TearDown();
    }
    // Rows are found by the object's address. Tests call this again after each Rebuild or Drop
    // instead of keeping a row pointer.
    CTreeGridRow* Row(C3dObject* o) { return tree.Model().FindRowByData(reinterpret_cast<DWORD_PTR>(o)); }
    // Each name is indented by one space per level, so one list comparison checks order and
    // nesting together. The world row has depth 0 and no indent.
    std::vector<CString> Names() {
        std::vector<CString> out;
        for (CTreeGridRow* row : tree.Model().GetAllRows())
            out.push_back(CString(std::string(row->GetDepth(), ' ').c_str()) + row->GetCell(0).text);
        return out;
    }

    // Declared before tree, which is constructed from it; members are initialized in the order of
    // their declaration.
    CTreeGridModel model;
    CComponentTree tree{model};
    C3dObject *base = nullptr, *saddle = nullptr, *table = nullptr, *column = nullptr;
};

TEST_F(ComponentTreeTest, RowsLeaveOutTopLevelLightsAndProfilePaths) {
    World().m_Name = "MILL";
    Add(new C3dObjectLight, "SUN");
    Add(new C3dObjectLight, "LAMP", column);
    Add(new C3dSplinePath, "PROFILE");
    tree.Rebuild(&World(), false);
    // SUN has no parent and gets no row, while LAMP sits under COLUMN and gets one. PROFILE is
    // listed as long as m_ExtrudeProfile is not set.
    EXPECT_EQ(Names(), (std::vector<CString>{"MILL", " BASE", "  SADDLE", "   TABLE", "  COLUMN", "   LAMP",
                                             " PROFILE"}));
    EXPECT_EQ(tree.WorldRow()->icon, 1);
    EXPECT_EQ(Row(base)->icon, 7);
    // The world row shows no check or colour cells, and a change to them is refused.
    for (int col : {2, 3, 4}) {
        EXPECT_TRUE(tree.WorldRow()->GetCell(col).blank) << col;
        EXPECT_FALSE(Row(base)->GetCell(col).blank) << col;
    }
    tree.Model().SetCheck(tree.WorldRow(), 2, TRUE);
    tree.Model().SetColour(tree.WorldRow(), 4, 0xFF);
    EXPECT_EQ(tree.WorldRow()->GetCell(2).check, FALSE);
    EXPECT_EQ(tree.WorldRow()->GetCell(4).colour, 0u);
    World().m_ExtrudeProfile = 1;
    tree.Rebuild(&World(), false);
    EXPECT_EQ(Row(World().FindObject("PROFILE")), nullptr);

    // A collapsed row stays collapsed over two rebuilds; a new object's row is expanded.
    tree.Model().Collapse(Row(saddle));
    tree.Rebuild(&World(), false);
    // The second rebuild works from rows that the first one made, so it shows that the collapsed
    // state is carried over each time and not just once.
    tree.Rebuild(&World(), false);
    EXPECT_FALSE(Row(saddle)->IsExpanded());
    Add(new C3dObjectCube, "NEW", table);
    tree.Rebuild(&World(), false);
    // NEW has no children, so it may count as no container at all; either answer is accepted.
    EXPECT_TRUE(Row(World().FindObject("NEW"))->IsExpanded() || !Row(World().FindObject("NEW"))->IsContainer());
    EXPECT_TRUE(Row(base)->IsExpanded());
}

// On an expanded row a change touches only its own object; on a collapsed row it also reaches the
// objects hidden below it. With BASE expanded, hiding it leaves TABLE shown; with BASE collapsed,
// TABLE is hidden too.
TEST_F(ComponentTreeTest, ShowAndColorReachTheDescendantsOfACollapsedRow) {
    table->Color.SetColor4f(0.1f, 0.1f, 0.1f, 0.4f);
    base->Color.SetColor4f(1, 1, 1, 0.25f);
    tree.Rebuild(&World(), false);
    for (bool collapsed : {false, true}) {
        if (collapsed) tree.Model().Collapse(Row(base));
        tree.SelectRow(Row(base));
        EXPECT_EQ(World().m_SelectedObject, base);
        tree.ApplyCellChange(base, kColShow, FALSE, 0);
        EXPECT_EQ(base->IsObjectEnabled(), 0);
        EXPECT_EQ(table->IsObjectEnabled(), collapsed ? 0 : 1) << collapsed;
        EXPECT_EQ(Row(table)->GetCell(kColShow).check, collapsed ? FALSE : TRUE);
        tree.ApplyCellChange(base, kColShow, TRUE, 0);
        // Set directly, so that the next pass starts with TABLE shown whatever the change above
        // reached.
        table->ShowObjectFlag = 1;
    }
    // BASE is still collapsed from the second pass, which is why the red also arrives at TABLE.
    // The cell colour has no alpha, so the object's own 0.25 has to be kept.
    tree.ApplyCellChange(base, kColColor, FALSE, RGB(255, 0, 0));
    EXPECT_FLOAT_EQ(base->Color.m_fRed, 1);
    EXPECT_FLOAT_EQ(base->Color.m_fGreen, 0);
    EXPECT_FLOAT_EQ(base->Color.m_fAlpha, 0.25f); // the object keeps its transparency
    EXPECT_FLOAT_EQ(table->Color.m_fRed, 1);
    // A change for an object that is gone is dropped.
    C3dObject* gone = Add(new C3dObjectCube, "GONE");
    World().DeleteObject(gone);
    // The pointer is stale here, so it may only be compared with the objects in the world, not
    // followed.
    tree.ApplyCellChange(gone, kColShow, FALSE, 0);
}

// Four rows are selected but only two deletions are needed: COLUMN takes its clone COPY along, and
// SADDLE takes its child TABLE. Working through the selection by pointer alone would reach objects
// that are already freed.
TEST_F(ComponentTreeTest, DeleteTakesTheTopMostOnceEachLookedUpAgain) {
    auto* clone = new C3dObjectClone;
    clone->m_ClonedObject = column;
    Add(clone, "COPY");
    C3dObject* other = Add(new C3dObjectCube, "OTHER");
    tree.Rebuild(&World(), false);
    // A source and its clone, and a child of a selected row: the clone goes with the source.
    for (C3dObject* o : {column, static_cast<C3dObject*>(clone), table, saddle})
        tree.Model().Select(Row(o));
    tree.DeleteSelected(*doc);
    // Looked up by name, because the pointers to deleted objects can no longer be used.
    for (const char* name : {"COLUMN", "COPY", "SADDLE", "TABLE"})
        EXPECT_EQ(World().FindObject(name), nullptr) << name;
    EXPECT_EQ(World().FindObject("BASE"), base);
    EXPECT_EQ(World().FindObject("OTHER"), other);
    // SetUp had set this to 0, so DeleteSelected leaves it at 1 whatever it was before.
    EXPECT_EQ(EditClipboard().ConfirmObjectDeletion, 1);
    EXPECT_TRUE(doc->IsModelModified());
    // The world has no name in this test, hence the empty first entry.
    EXPECT_EQ(Names(), (std::vector<CString>{"", " BASE", " OTHER"}));
}

TEST_F(ComponentTreeTest, DragAndDrop) {
    tree.Rebuild(&World(), false);
    tree.Model().Select(tree.WorldRow());
    // The world row can't be dragged; -1 sets this apart from the number of dragged objects
    // returned otherwise.
    EXPECT_EQ(tree.BeginDrag(), -1);

    // A parent onto its own child stays where it is.
    tree.Model().ClearSelection();
    tree.Model().Select(Row(saddle));
    ASSERT_EQ(tree.BeginDrag(), 1);
    EXPECT_EQ(tree.DragSet(), std::vector<C3dObject*>{saddle});
    tree.SetDropTarget(Row(table));
    EXPECT_EQ(Row(table)->GetCell(0).background, TREEGRID_DROP_TARGET);
    // Drop returns the size of the drag set, not the number of objects moved: SADDLE can't go
    // under its own child TABLE, yet the result is 1.
    EXPECT_EQ(tree.Drop(), 1);
    EXPECT_EQ(saddle->Parent, base);

    // Onto the world row: to the top level; onto another row: under it.
    tree.Model().Select(Row(table));
    ASSERT_EQ(tree.BeginDrag(), 1);
    tree.SetDropTarget(tree.WorldRow());
    EXPECT_EQ(tree.Drop(), 1);
    // Top-level objects have no parent object; the world row stands for a null Parent.
    EXPECT_EQ(table->Parent, nullptr);
    tree.Model().Select(Row(table));
    tree.BeginDrag();
    tree.SetDropTarget(Row(column));
    tree.Drop();
    EXPECT_EQ(table->Parent, column);
    EXPECT_NE(Row(table), nullptr);
    // The tree follows the move without a Rebuild call from the test, so the row is fetched anew
    // before its parent is checked.
    EXPECT_EQ(Row(table)->GetParent(), Row(column));
    // The previous drop used up the drag set, so a second one without BeginDrag has nothing to
    // move.
    EXPECT_EQ(tree.Drop(), 0);
}

} // namespace
