/*
 * Exercises a tree of rows with check and colour cells, and the tracker that turns mouse events
 * into a drag. Rows belong to the model and are handled through plain pointers; they can also be
 * found by a data number. Children may be created by a callback when a row is first expanded. The
 * model keeps selection and drop target in step with removed rows, while the tracker talks to its
 * owner through an interface that the test records.
 */
#include "ui/TreeGridModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TreeGridTest : public ::testing::Test {
protected:
    CTreeGridModel model;
    CTreeGridRow* world = nullptr;
    CTreeGridRow* base = nullptr;
    CTreeGridRow* table = nullptr;
    int creates = 0;

    void SetUp() override {
        model.AddColumn("Name");
        model.AddColumn("Show", TreeGridColumnKind::Check);
        model.AddColumn("Color", TreeGridColumnKind::Colour);
        world = model.AddRow(nullptr, {"World"});
        base = model.AddRow(world, {"Base"}, 100);
        table = model.AddRow(base, {"Table"}, 101);
        // Marks the row as expandable before it has any children; the callback below supplies them
        // and counts its runs.
        model.SetLazyChildren(table);
        model.onCreateChildren = [this](CTreeGridRow* row) {
            ++creates;
            model.AddRow(row, {"Fixture"}, 102);
            model.AddRow(row, {"Part"}, 103);
        };
    }
};

TEST_F(TreeGridTest, ChildrenCreatedOnFirstExpandOnly) {
    EXPECT_TRUE(table->IsContainer());
    EXPECT_EQ(model.GetAllRows().size(), 3u);
    EXPECT_TRUE(model.Expand(world));
    EXPECT_TRUE(model.Expand(base));
    EXPECT_TRUE(model.Expand(table));
    model.Collapse(table);
    EXPECT_TRUE(model.Expand(table));
    EXPECT_EQ(creates, 1);
    // The visible order is World, Base, Table, Fixture, Part, so Part has index 4. Its depth is 3
    // because World counts as 0.
    EXPECT_EQ(model.GetRowIndex(model.FindRowByData(103)), 4);
    EXPECT_EQ(model.GetRowAt(3)->GetCell(0).text, "Fixture");
    EXPECT_EQ(model.FindRowByData(103)->GetDepth(), 3);
    model.Collapse(base);
    // Collapsing Base hides Table and the rows below it, leaving World and Base.
    EXPECT_EQ(model.GetVisibleRows().size(), 2u);

    CTreeGridRow* empty = model.AddRow(world, {"Empty"});
    model.SetLazyChildren(empty);
    model.onCreateChildren = [](CTreeGridRow*) {};
    // The callback adds nothing, so the expansion fails and the row stops being a container.
    EXPECT_FALSE(model.Expand(empty));
    EXPECT_FALSE(empty->IsContainer());
}

TEST_F(TreeGridTest, CheckAndColourCellsNotifyWithoutReentry) {
    int calls = 0;
    model.onItemChanged = [&](CTreeGridRow* row, int col) {
        ++calls;
        EXPECT_EQ(row, base);
        model.SetCheck(table, col, TRUE); // the handler mirrors the value down: no second notification
    };
    model.SetCheck(base, 1, TRUE);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(table->GetCell(1).check);
    model.SetColour(base, 2, RGB(255, 128, 0));
    EXPECT_EQ(base->GetCell(2).colour, RGB(255, 128, 0));
    // The handler's nested SetCheck again goes unreported, so the colour change adds one call, not
    // two.
    EXPECT_EQ(calls, 2);
    model.SetCheck(base, 7, TRUE); // no such column
    EXPECT_EQ(calls, 2);
}

TEST_F(TreeGridTest, SelectionSubRowsTopmostAndDropTarget) {
    model.Expand(table);
    model.Select(base, false);
    model.Select(model.FindRowByData(102));
    // Fixture lies below Base, so only Base is returned; acting on both would handle the subtree
    // twice.
    EXPECT_EQ(model.GetSelectedTopmost(), (std::vector<CTreeGridRow*>{base}));
    model.ClearSelection();
    model.SelectWithSubRows(table);
    // Table with its children Fixture and Part.
    EXPECT_EQ(model.GetSelectedRows().size(), 3u);

    model.SetDropTargetRow(base);
    EXPECT_EQ(base->GetCell(2).background, TREEGRID_DROP_TARGET);
    model.SetDropTargetRow(world);
    // Moving the target has to restore the old row's background as well as mark the new row.
    EXPECT_EQ(base->GetCell(0).background, TREEGRID_NO_COLOUR);
    EXPECT_EQ(world->GetCell(1).background, TREEGRID_DROP_TARGET);

    model.RemoveRow(table); // forgets its rows in the selection
    EXPECT_TRUE(model.GetSelectedRows().empty());
    model.RemoveRow(world);
    // World was the drop target, so its removal must clear the pointer or it would dangle.
    EXPECT_EQ(model.GetDropTargetRow(), nullptr);
    EXPECT_EQ(model.GetTopCount(), 0);
}

// Logs B for a drag start, T or t for a target row or null, and D for the drop; answer decides
// whether the start is accepted.
struct RecordingOwner : ITreeGridDragOwner {
    std::string log;
    int answer = 1;
    int BeginComponentDrag() override {
        log += "B";
        return answer;
    }
    int SetDropTargetRow(CTreeGridRow* row) override {
        log += row ? "T" : "t";
        return 1;
    }
    int DropComponents() override {
        log += "D";
        return 1;
    }
};

TEST_F(TreeGridTest, DragGestureStateMachine) {
    RecordingOwner owner;
    CTreeGridDragTracker drag;
    EXPECT_TRUE(drag.OnMouseMove(base, false)); // no button: the control's move

    drag.OnButtonDown(base);
    drag.OnMouseMove(base, false); // same row: no drag yet
    EXPECT_FALSE(drag.IsDragging());
    drag.OnMouseMove(table, false); // no owner: never drags
    EXPECT_FALSE(drag.IsDragging());
    drag.OnButtonUp();

    drag.SetOwner(&owner);
    drag.OnButtonDown(base);
    drag.OnMouseMove(table, true); // row 0 selected
    // A negative answer refuses the start but keeps the button state, so the drag can still begin
    // on a later move.
    owner.answer = -1;
    drag.OnMouseMove(table, false); // refused; the next move tries again
    owner.answer = 1;
    EXPECT_FALSE(drag.OnMouseMove(table, false));
    EXPECT_TRUE(drag.IsDragging());
    EXPECT_TRUE(drag.WantsHandCursor());
    drag.OnMouseMove(world, false);
    drag.OnMouseMove(nullptr, false);
    drag.OnButtonUp();
    EXPECT_FALSE(drag.IsDragging());
    EXPECT_FALSE(drag.IsButtonDown());
    // The first B is refused and the second accepted. The accepting move sets no target; World
    // gives T, null gives t and the release gives D. The move with row 0 selected left no trace.
    EXPECT_EQ(owner.log, "BBTtD");

    // Near the top the row goes from 5 to 4, near the bottom from 5 to 6, one row per call. It
    // stops at 0 and at 9, the last of 10 rows, and a position in the middle changes nothing.
    EXPECT_EQ(CTreeGridDragTracker::AutoScrollRow(5, 10, 20, 400, 10), 4);
    EXPECT_EQ(CTreeGridDragTracker::AutoScrollRow(0, 10, 20, 400, 10), 0);
    EXPECT_EQ(CTreeGridDragTracker::AutoScrollRow(5, 380, 20, 400, 10), 6);
    EXPECT_EQ(CTreeGridDragTracker::AutoScrollRow(9, 380, 20, 400, 10), 9);
    EXPECT_EQ(CTreeGridDragTracker::AutoScrollRow(5, 200, 20, 400, 10), 5);
}

} // namespace
