/*
 * Drives a tree grid in a shown frame with simulated mouse input and checks lazily made child
 * rows, a check box click and a row drag; a separate test covers integer data on plain tree items.
 * The fixture builds a new frame, grid and three rows for each test, and the frame is also the
 * drag owner, recording what the grid reports. Input only takes effect once events are dispatched,
 * so each step is followed by a settle or a bounded wait.
 */
#include "UiTestKit.h"

#include "ui/TreeGridCtrl.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

namespace {

class CTreeTestFrame : public wxFrame, public ITreeGridDragOwner {
public:
    CTreeTestFrame() : wxFrame(nullptr, wxID_ANY, "Tree grid", wxPoint(80, 80), wxSize(460, 300)) {
        Bind(wxEVT_CUSTOMGRID_ITEM_CHANGED, [this](CGridNotifyEvent& e) {
            changes.push_back({e.GetRow(), e.GetCol()});
        });
    }
    // Logs one letter per drag start, so the final "BD" proves one start followed by one drop.
    int BeginComponentDrag() override {
        log += "B";
        return 1;
    }
    // Leaves the log alone, because the number of calls depends on how many moves the drag makes.
    int SetDropTargetRow(CTreeGridRow* row) override {
        tree->Model().SetDropTargetRow(row);
        return 1;
    }
    int DropComponents() override {
        log += "D";
        // The target must be read before the next line clears it, or the test would see null.
        dropTarget = tree->Model().GetDropTargetRow();
        tree->Model().SetDropTargetRow(nullptr);
        return 1;
    }
    CTreeGridCtrl* tree = nullptr;
    std::string log;
    CTreeGridRow* dropTarget = nullptr;
    std::vector<std::pair<int, int>> changes;
};

class TreeGridGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CTreeTestFrame;
        tree = new CTreeGridCtrl(frame, 1500);
        frame->tree = tree;
        CTreeGridModel& m = tree->Model();
        m.AddColumn("Component", TreeGridColumnKind::Text, 180);
        m.AddColumn("Show", TreeGridColumnKind::Check, 60);
        m.AddColumn("Color", TreeGridColumnKind::Colour, 70);
        tree->BuildColumns();
        // Insertion order fixes the row indices: World 0, Base 1, Table 2. The click test relies
        // on this when it expects the change (2, 1).
        world = m.AddRow(nullptr, {"World"});
        base = m.AddRow(world, {"Base"}, 1);
        base->GetCell(1).check = TRUE;
        base->GetCell(2).colour = RGB(255, 0, 0);
        table = m.AddRow(world, {"Table"}, 2);
        table->GetCell(2).colour = RGB(0, 0, 255);
        m.SetLazyChildren(table);
        m.onCreateChildren = [this](CTreeGridRow* row) {
            ++creates;
            CTreeGridRow* part = tree->Model().AddRow(row, {"Part"}, 3);
            part->GetCell(2).colour = RGB(0, 160, 0);
        };
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(tree, 1, wxEXPAND);
        frame->SetSizer(sizer);
        uitest::ShowAndSettle(frame);
    }
    void TearDown() override {
        // Destroy() defers deletion of a frame, so the settle that follows lets it happen before
        // the next test; the grid goes with its parent.
        frame->Destroy();
        uitest::Settle(30);
    }
    // Gives screen coordinates, as the simulator needs them. The row must be on show, so expand
    // its parents first.
    wxPoint CellCentre(CTreeGridRow* row, int col) {
        const wxRect r = tree->GetItemRect(tree->ItemOf(row), tree->GetColumn(static_cast<unsigned>(col)));
        return tree->GetMainWindow()->ClientToScreen(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
    }

    CTreeTestFrame* frame = nullptr;
    CTreeGridCtrl* tree = nullptr;
    CTreeGridRow* world = nullptr;
    CTreeGridRow* base = nullptr;
    CTreeGridRow* table = nullptr;
    int creates = 0;
};

TEST_F(TreeGridGuiTest, LazyChildrenChecksAndDrag) {
    EXPECT_EQ(creates, 0); // not while the row is out of sight
    tree->Expand(tree->ItemOf(world));
    uitest::Settle(80);
    tree->Expand(tree->ItemOf(table));
    uitest::Settle(120);
    EXPECT_EQ(creates, 1);
    ASSERT_EQ(table->GetChildCount(), 1);
    EXPECT_TRUE(tree->IsExpanded(tree->ItemOf(table)));
    uitest::SavePng(uitest::CaptureClient(frame), "tree_grid");

    // A click on the Show box of "Table" ticks it and tells the owner the row's index among all rows.
    wxUIActionSimulator sim;
    sim.MouseMove(CellCentre(table, 1));
    uitest::Settle(50);
    sim.MouseClick();
    // Fatal on timeout, because front() on an empty vector is undefined.
    ASSERT_TRUE(uitest::WaitUntil([&] { return !frame->changes.empty(); }, 2000));
    EXPECT_EQ(frame->changes.front(), std::make_pair(2, 1));
    EXPECT_TRUE(table->GetCell(1).check);

    // Dragging "Part" onto "Base": the owner accepts, the target row is highlighted, then dropped.
    tree->SetDragOwner(frame);
    sim.MouseMove(CellCentre(table->GetChild(0), 0));
    uitest::Settle(50);
    sim.MouseDown();
    uitest::Settle(50);
    const wxPoint from = CellCentre(table->GetChild(0), 0), to = CellCentre(base, 0);
    // Multiplying before dividing keeps the integer steps accurate: for a distance of 35 the first
    // offset is 3 and the tenth exactly 35, so the last move lands on the target.
    for (int i = 1; i <= 10; ++i) {
        sim.MouseMove(from + (to - from) * i / 10);
        uitest::Settle(40);
    }
    uitest::WaitUntil([&] { return base->GetCell(0).background == TREEGRID_DROP_TARGET; }, 1000);
    EXPECT_TRUE(tree->GetDragTracker().IsDragging());
    EXPECT_EQ(base->GetCell(0).background, TREEGRID_DROP_TARGET);
    sim.MouseUp();
    uitest::WaitUntil([&] { return frame->log == "BD"; }, 1000);
    EXPECT_EQ(frame->log, "BD");
    EXPECT_EQ(frame->dropTarget, base);
    EXPECT_EQ(base->GetCell(0).background, TREEGRID_NO_COLOUR);
    EXPECT_FALSE(tree->GetDragTracker().IsDragging());
}

// Items without data and an invalid id both read as 0, so a stored 0 can't be told from no data.
TEST(TreeItemData, IntDataOfTreeItems) {
    wxFrame frame(nullptr, wxID_ANY, "Tree");
    auto* tree = new wxTreeCtrl(&frame, wxID_ANY);
    const wxTreeItemId root = tree->AddRoot("Root", -1, -1, new CTreeItemData(7));
    const wxTreeItemId child = tree->AppendItem(root, "Child");
    EXPECT_EQ(CTreeItemData::Of(*tree, root), 7u);
    EXPECT_EQ(CTreeItemData::Of(*tree, child), 0u);
    EXPECT_EQ(CTreeItemData::Of(*tree, wxTreeItemId()), 0u);
}

} // namespace
