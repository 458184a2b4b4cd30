// The model variables editor: rows from the model, Close replacing the variables and solving.

#include "ParametricVariables.h"

#include "BuilderTestSupport.h"

#include "vexel/3dVariable.h"

using namespace dravik;

namespace {

// Opens the variables editor on a model with two variables and checks what reaches the model on
// OK, on Cancel and after deletions. Edits stay in the grid until OnOK accepts them; it then
// replaces the model's variables and solves, which moves the slide. The slide's X origin is the
// expression HALF, which in turn depends on LENGTH, so one changed value has to pass through two
// expressions.
class Variables : public ActiveDocumentTest {
protected:
    void SetUp() override {
        ActiveDocumentTest::SetUp();
        World().m_VariableArray.Add("LENGTH", "100", "bed");
        World().m_VariableArray.Add("HALF", "LENGTH/2", "");
        slide = Add(new C3dObjectCube, "SLIDE");
        slide->OriginExpr[0] = "HALF";
    }
    C3dObject* slide = nullptr;
};

TEST_F(Variables, CloseReplacesTheVariablesInRowOrderAndSolves) {
    CEditParametric dialog;
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.Grid().GetRowCount(), 2);
    EXPECT_EQ(dialog.Grid().GetCellBackground(0, 1), kVariableCellColour);
    dialog.Grid().WriteCell(0, 1, "300");
    // The new row is empty, so OK is refused. The check comes before the replacement: LENGTH is
    // still 100 in the model although its cell already says 300.
    dialog.OnNew();
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(reporter.LastText(), kFieldEmpty);
    EXPECT_EQ(World().m_VariableArray.GetItemFromIndex(0)->m_strValue, "100");
    dialog.Grid().WriteCell(2, 0, "EXTRA");
    dialog.Grid().WriteCell(2, 1, "1");
    ASSERT_TRUE(dialog.OnOK());
    ASSERT_EQ(World().m_VariableArray.GetCount(), 3);
    EXPECT_EQ(World().m_VariableArray.GetItemFromIndex(0)->m_strValue, "300");
    EXPECT_EQ(World().m_VariableArray.GetItemFromIndex(2)->m_strName, "EXTRA");
    // LENGTH 300 gives HALF = 150, so the solve has used the new values.
    EXPECT_DOUBLE_EQ(slide->Origin[0], 150);
    EXPECT_TRUE(doc->IsModelModified());
}

TEST_F(Variables, DeletingEveryRowLeavesNoVariableAndCancelChangesNothing) {
    CEditParametric cancelled;
    cancelled.OnInitDialog();
    cancelled.Grid().WriteCell(0, 1, "1");
    cancelled.OnDelete(); // no current cell
    EXPECT_EQ(cancelled.Grid().GetRowCount(), 2);
    cancelled.OnCancel();
    EXPECT_EQ(World().m_VariableArray.GetItemFromIndex(0)->m_strValue, "100");

    // The slide must stop using HALF before the variables go, or the solve would meet a name that
    // no longer exists.
    slide->OriginExpr[0] = "0";
    CEditParametric dialog;
    dialog.OnInitDialog();
    while (dialog.Grid().GetRowCount() > 0) {
        // Rows move up after a deletion, so row 0 is made current anew on each round until none is
        // left.
        dialog.Grid().SetCurrentCell(0, 0);
        dialog.OnDelete();
    }
    // An empty grid is valid input, unlike a row with empty cells.
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_EQ(World().m_VariableArray.GetCount(), 0);
    EXPECT_TRUE(doc->IsModelModified());
}

} // namespace
