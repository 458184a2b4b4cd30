// The machine functions table: rows from and back into the world, objects added, picked and deleted,
// and the test run of a row's macro with its reset.

#include "MachFuncs.h"
#include "MimicAnimation.h"

#include "BuilderTestSupport.h"

#include "vexel/3dEngineList.h"
#include "vexel/3dMachineFunction.h"
#include "vexel/3dMacro.h"
#include "vexel/3dObjectEngin.h"

using namespace dravik;

namespace {

// FRAME carries DOOR and VISE, DOOR carries HANDLE, and TABLE stands alone. Rows are put into the
// world with Store before OnInitDialog reads them into the grid.
class MachineFunctions : public ActiveDocumentTest {
protected:
    void SetUp() override {
        ActiveDocumentTest::SetUp();
        RegisterMimicAnimation();
        frame = Add(new C3dObjectCube, "FRAME");
        door = Add(new C3dObjectCube, "DOOR", frame);
        handle = Add(new C3dObjectCube, "HANDLE", door);
        fixture = Add(new C3dObjectCube, "VISE", frame);
        // VISE hangs under FRAME just as DOOR does; this type is what leaves it out of the offered
        // objects.
        fixture->ObjectType = 4;
        table = Add(new C3dObjectCube, "TABLE");
    }
    void Store(const char* name, C3dObject* object, int tech, const char* macro, int sort = 0) {
        auto* f = new CMiscMachFunc;
        f->InsertLineDetails(name, object, "G", "M", tech, macro, sort);
        World().m_MachFuncArray.AddFunc(f);
    }
    std::vector<CString> Options(int row) { return dialog.Grid().GetCell(row, ColObject)->options; }

    MachFuncs dialog;
    C3dObject *frame = nullptr, *door = nullptr, *handle = nullptr, *fixture = nullptr, *table = nullptr;
};

TEST_F(MachineFunctions, TechnologyAndSortTextsAndThePartsBelowListedObjects) {
    // Technology 7 and sort 9 have no text of their own: they are shown as All and Start, and OK
    // stores them back as 0 and 0.
    Store("CLAMP", fixture, 7, "CLAMP/1", 9);
    Store("OPEN", door, 1, "DOOR/1", 1);
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.Grid().GetRowCount(), 2);
    EXPECT_EQ(dialog.Grid().ReadCell(0, ColTechnology), "All");
    EXPECT_EQ(dialog.Grid().ReadCell(0, ColSort), "Start");
    EXPECT_EQ(dialog.Grid().ReadCell(0, ColObject), "VISE");
    EXPECT_EQ(dialog.Grid().ReadCell(1, ColSort), "End");
    // The fixture is not offered, but its row survives OK.
    const std::vector<CString> expected{"", "FRAME", "TABLE", "DOOR", "HANDLE"};
    // After an empty entry for a row without an object come the top objects, then the parts below
    // them.
    EXPECT_EQ(Options(0), expected);
    // Lower-case text is matched too: the row is stored with technology 1.
    dialog.Grid().WriteCell(1, ColTechnology, "mill");
    dialog.OnAdd();
    dialog.OnAdd();
    EXPECT_EQ(Options(2), expected);
    EXPECT_EQ(Options(3), expected);
    EXPECT_EQ(dialog.Grid().ReadCell(3, ColTechnology), "All");
    dialog.Grid().WriteCell(2, ColObject, "NO_SUCH_OBJECT");
    dialog.OnOkClicked();
    const CMiscMachFuncArray& stored = World().m_MachFuncArray;
    // Four rows were in the grid and three are stored, so one of the two added rows is left out.
    // The last stored row has a null object, not an invented one.
    ASSERT_EQ(stored.GetArrayLen(), 3);
    EXPECT_EQ(stored.GetFuncLine(0)->GetTech(), 0);
    EXPECT_EQ(stored.GetFuncLine(0)->GetSort(), 0);
    EXPECT_EQ(stored.GetFuncLine(0)->GetObj(), fixture);
    EXPECT_EQ(stored.GetFuncLine(1)->GetTech(), 1);
    EXPECT_EQ(stored.GetFuncLine(1)->GetSort(), 1);
    EXPECT_EQ(stored.GetFuncLine(2)->GetObj(), nullptr);
    EXPECT_TRUE(dialog.Closed);
    EXPECT_EQ(doc->MachFuncPicking, 0);
}

TEST_F(MachineFunctions, PickedAddedAndDeletedObjects) {
    Store("OPEN", door, 0, "DOOR/1");
    Store("SHUT", door, 0, "DOOR/0");
    Store("GRIP", handle, 0, "GRIP/1");
    Store("TURN", table, 0, "TABLE/1");
    dialog.OnInitDialog();
    EXPECT_EQ(doc->MachFuncPicking, 1);
    // A pick without a selected row changes nothing; with one, the row takes the object.
    dialog.OnObjectPicked(frame);
    EXPECT_EQ(dialog.Grid().ReadCell(3, ColObject), "TABLE");
    // The selected cell may be in another column; the pick still writes the row's object cell.
    dialog.Grid().SelectCell(3, ColFunction);
    dialog.OnObjectPicked(frame);
    EXPECT_EQ(dialog.Grid().ReadCell(3, ColObject), "FRAME");
    dialog.Grid().ClearSelection();
    // The document tells the open dialog about added and deleted objects.
    auto* lamp = new C3dObjectCube;
    lamp->Name = "LAMP";
    doc->KeepInsertPosition = 1;
    doc->InsertObject(lamp, nullptr);
    EXPECT_EQ(Options(0).back(), "LAMP");
    // The answer to the deletion's question has to be waiting before DeleteObject runs.
    reporter.Answer(IDOK);
    ASSERT_EQ(doc->DeleteObject(door), 1);
    // OPEN and SHUT go with DOOR. GRIP belonged to HANDLE, which is deleted along with its parent,
    // yet its row stays with an empty object; TURN moves up to row 1.
    ASSERT_EQ(dialog.Grid().GetRowCount(), 2);
    EXPECT_EQ(dialog.Grid().ReadCell(0, ColFunction), "GRIP");
    EXPECT_EQ(dialog.Grid().ReadCell(0, ColObject), "");
    EXPECT_EQ(dialog.Grid().ReadCell(1, ColObject), "FRAME");
    const std::vector<CString> expected{"", "FRAME", "TABLE", "LAMP"};
    EXPECT_EQ(Options(1), expected);
    // Cancel keeps the world's table as the deletion left it: the row re-pointed in the grid is not stored.
    dialog.OnCancelClicked();
    // The world lost GRIP as well, so one row is left here against two in the grid, and it still
    // points to TABLE, not to the picked FRAME.
    ASSERT_EQ(World().m_MachFuncArray.GetArrayLen(), 1);
    EXPECT_EQ(World().m_MachFuncArray.GetFuncLine(0)->GetObj(), table);
}

TEST_F(MachineFunctions, TheRowsMacroMovesTheDoorAndResetPutsItBack) {
    auto* axis = new C3dObjectEnginLinear;
    axis->m_Name = "W";
    axis->m_Home = 2;
    door->Engine = axis;
    World().m_EngineList.Append(axis);
    World().m_EngineList.SetIndex();
    const int i = World().m_MacroArray.Add("");
    C3dMacro* macro = World().m_MacroArray.GetItemFromIndex(i);
    for (const char* line : {"DOOR/*", "MIMIC(AXIS, \"W\", POS, 40)", "RETURN"})
        macro->m_BodyLines.Add(line);
    Store("OPEN", door, 0, "DOOR/1");
    Store("BAD", door, 0, "DOOR/1\nX=1");
    dialog.OnInitDialog();
    // Both the preset and the run take their call from the row of the current cell.
    dialog.Grid().SetCurrentCell(0, ColMacro);
    CString preset;
    ASSERT_TRUE(dialog.EditMacroText(preset));
    // The preset is a bare skeleton made from the call, with the argument 1 turned into a star;
    // the stored macro's MIMIC line is not in it.
    EXPECT_EQ(preset, "DOOR/*\r\nRETURN");
    ASSERT_TRUE(dialog.RunMachineFunctionTest());
    EXPECT_TRUE(dialog.Tested);
    EXPECT_DOUBLE_EQ(axis->m_Home, 40);
    ASSERT_TRUE(dialog.ResetMachineFunctionTest());
    EXPECT_DOUBLE_EQ(axis->m_Home, 2);
    EXPECT_FALSE(dialog.Tested);
    // A call with a statement of its own is not handed to the engine.
    dialog.Grid().SetCurrentCell(1, ColMacro);
    EXPECT_FALSE(dialog.RunMachineFunctionTest());
    EXPECT_DOUBLE_EQ(axis->m_Home, 2);
    EXPECT_FALSE(reporter.Boxes().empty());
}

TEST(MacroCall, PlainNamesAndArgumentsOnly) {
    struct Case {
        const char* call;
        bool plain;
        const char* name;
    };
    // Accepted arguments are numbers, with blanks, sign and decimals allowed. A second statement,
    // a blank inside the name, a missing name or a quoted text makes the call refused.
    const Case cases[] = {{"DOOR/1", true, "DOOR"}, {" DOOR ", true, "DOOR"}, {"DOOR/1, -2.5", true, "DOOR"},
                          {"DOOR/1;X", false, ""},  {"DOOR/1\nX", false, ""}, {"DO OR/1", false, ""},
                          {"/1", false, ""},        {"DOOR/\"A\"", false, ""}};
    for (const Case& c : cases) {
        CString name, arguments;
        EXPECT_EQ(SplitMacroCall(c.call, name, arguments), c.plain) << c.call;
        // The name is compared for accepted calls alone; what it holds after a refusal is left
        // open.
        if (c.plain) {
            EXPECT_EQ(name, c.name);
        }
    }
}

} // namespace
