// The home positions table: columns per Cut axis, OK with its priority check, Test and Reverse.

#include "HomePositions.h"

#include "BuilderTestSupport.h"

#include "vexel/3dEngineList.h"
#include "vexel/3dHomePosition.h"
#include "vexel/3dObjectEngin.h"

using namespace dravik;

namespace {

// Three axes stand at home 5; X and Z are Cut axes and C is not. C sits between them in the engine
// list, so a table that counted engines instead of Cut axes would put Z in the wrong columns.
class Homes : public ActiveDocumentTest {
protected:
    void SetUp() override {
        ActiveDocumentTest::SetUp();
        x = Axis("SLIDE", "X", 1);
        Axis("COVER", "C", 0);
        z = Axis("HEAD", "Z", 1);
    }
    C3dObjectEngin* Axis(const char* object, const char* name, int cut) {
        C3dObject* carrier = Add(new C3dObjectCube, object);
        auto* engine = new C3dObjectEnginLinear;
        engine->m_Name = name;
        engine->m_Cut = cut;
        engine->m_Home = 5;
        carrier->Engine = engine;
        World().m_EngineList.Append(engine);
        World().m_EngineList.SetIndex();
        return engine;
    }
    CGHomePostin* Home(int n) { return World().m_HomePostinArray.GetHomePostinLine(n); }
    C3dObjectEngin *x = nullptr, *z = nullptr;
};

TEST_F(Homes, AddAndOkStoreAnEntryPerCutAxis) {
    HomePostion dialog;
    dialog.OnInitDialog();
    // One name column plus a value and a priority for each Cut axis: 1 + 2 * 2 = 5. X has columns
    // 1 and 2, Z has 3 and 4.
    ASSERT_EQ(dialog.Grid().GetColumnCount(), 5);
    EXPECT_EQ(dialog.Grid().GetColumn(1).title, "X ( SLIDE ) ");
    EXPECT_EQ(dialog.Grid().GetColumn(4).title, "P ( Z ) ");
    dialog.OnAdd();
    dialog.OnAdd();
    dialog.Grid().WriteCell(0, 0, "HOME1");
    dialog.Grid().WriteCell(0, 1, "10");
    // The priority is cut to a whole number, so 2.7 is stored as 2.
    dialog.Grid().WriteCell(0, 2, "2.7");
    dialog.Grid().WriteCell(1, 3, "abc"); // not a number: dropped
    dialog.Grid().WriteCell(1, 4, "1");
    ASSERT_TRUE(dialog.OnOkClicked());
    ASSERT_EQ(World().m_HomePostinArray.GetArrayLen(), 2);
    // The stored position has an entry for Z even though the row left it blank; notUsed marks it.
    ASSERT_EQ(Home(0)->GetNumEngin(), 2);
    EXPECT_EQ(Home(0)->GetName(), "HOME1");
    EXPECT_EQ(Home(0)->GetEngin(0).name, "X");
    EXPECT_EQ(Home(0)->GetEngin(0).priority, 2);
    EXPECT_DOUBLE_EQ(Home(0)->GetEngin(0).value, 10);
    EXPECT_EQ(Home(0)->GetEngin(1).name, "Z");
    EXPECT_TRUE(Home(0)->GetEngin(1).notUsed);
    // Row 1 gave Z a priority but no readable value, and a priority alone does not make the axis
    // used.
    EXPECT_TRUE(Home(1)->GetEngin(1).notUsed);
    EXPECT_TRUE(dialog.Closed);
}

TEST_F(Homes, APriorityBelowOneKeepsTheDialogOpenWithItsEdits) {
    HomePostion dialog;
    bool forgotten = false;
    dialog.onClosed = [&] { forgotten = true; };
    dialog.OnInitDialog();
    dialog.OnAdd();
    dialog.Grid().WriteCell(0, 1, "10");
    // The priority is refused before anything is stored, so the world's table stays empty.
    dialog.Grid().WriteCell(0, 2, "0.5");
    EXPECT_FALSE(dialog.OnOkClicked());
    EXPECT_EQ(reporter.LastText(), kPriorityMessage);
    EXPECT_FALSE(dialog.Closed);
    EXPECT_EQ(dialog.Grid().ReadCell(0, 1), "10");
    EXPECT_EQ(World().m_HomePostinArray.GetArrayLen(), 0);
    dialog.OnCancel();
    EXPECT_TRUE(forgotten);
}

TEST_F(Homes, EachDialogReversesItsOwnTest) {
    HomePostion first, second;
    first.OnInitDialog();
    second.OnInitDialog();
    first.OnAdd();
    second.OnAdd();
    first.Grid().WriteCell(0, 1, "40");
    second.Grid().WriteCell(0, 3, "70");
    // OnTest works on the row of the current cell, so that cell has to be set first.
    first.Grid().SetCurrentCell(0, 0);
    second.Grid().SetCurrentCell(0, 0);
    first.OnTest();
    second.OnTest();
    EXPECT_DOUBLE_EQ(x->m_Home, 40);
    EXPECT_DOUBLE_EQ(z->m_Home, 70);
    first.OnReverse();
    EXPECT_DOUBLE_EQ(x->m_Home, 5);
    // Z keeps the second dialog's 70, because the first one's blank Z cell left nothing to undo.
    EXPECT_DOUBLE_EQ(z->m_Home, 70);
    second.OnReverse();
    EXPECT_DOUBLE_EQ(z->m_Home, 5);
    // An empty row moves nothing and still switches the buttons.
    first.OnAdd();
    first.Grid().SetCurrentCell(1, 0);
    first.OnTest();
    EXPECT_TRUE(first.Testing);
    for (const HomeTestUndoEntry& entry : first.Undo)
        EXPECT_EQ(entry.Name, kNoValue);
    first.OnReverse();
    EXPECT_DOUBLE_EQ(x->m_Home, 5);
}

TEST_F(Homes, AShortHomePositionShowsItsValuesUnderTheirAxes) {
    ENGINE full[2];
    full[0] = {"X", static_cast<int>(x->m_Index), 1, x->m_Channel, 1, false};
    full[1] = {"Z", static_cast<int>(z->m_Index), 2, z->m_Channel, 2, false};
    auto* first = new CGHomePostin;
    first->InsertLineDetails("FIRST", full, 2);
    World().m_HomePostinArray.AddHomePostin(first);
    ENGINE shortEntry[1];
    // The third number is the priority and the fifth the value. Z is entry 0 here, so filling by
    // entry position would show 9 under X; the cells are matched to the axis instead.
    shortEntry[0] = {"Z", static_cast<int>(z->m_Index), 3, z->m_Channel, 9, false};
    auto* second = new CGHomePostin;
    second->InsertLineDetails("SHORT", shortEntry, 1);
    World().m_HomePostinArray.AddHomePostin(second);
    HomePostion dialog;
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.Grid().GetRowCount(), 2);
    EXPECT_EQ(dialog.Grid().ReadCell(0, 3), "2");
    EXPECT_EQ(dialog.Grid().ReadCell(1, 1), "");
    EXPECT_EQ(dialog.Grid().ReadCell(1, 3), "9");
    EXPECT_EQ(dialog.Grid().ReadCell(1, 4), "3");
}

TEST_F(Homes, LeavingAPriorityCellBelowOneSetsItToOne) {
    HomePostion dialog;
    dialog.OnInitDialog();
    dialog.OnAdd();
    dialog.Grid().SetCurrentCell(0, 2);
    dialog.OnGridSelChanged();
    // The check runs on the cell being left, so the grid has to report the priority cell as
    // current before the 0 is written and the move to column 3 is reported. Unlike OK, this check
    // also corrects the cell.
    dialog.Grid().WriteCell(0, 2, "0");
    dialog.Grid().SetCurrentCell(0, 3);
    dialog.OnGridSelChanged();
    EXPECT_EQ(reporter.LastText(), kPriorityMessage);
    EXPECT_EQ(dialog.Grid().ReadCell(0, 2), "1");
}

} // namespace
