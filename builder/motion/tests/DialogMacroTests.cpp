// The macro dialog over a world and the real post engine: header rules, save, and the test run that
// moves an axis through motion records.

#include "DialogMacro.h"
#include "MimicAnimation.h"

#include "BuilderTestSupport.h"

#include "ui/MessagePump.h"

using namespace dravik;

namespace {

// A world starts with one linear axis X at home 2, carried by SLIDE. The macros a test needs are
// added before OnInitDialog, which fills the dialog's list from the world.
class Macros : public ActiveDocumentTest {
protected:
    void SetUp() override {
        ActiveDocumentTest::SetUp();
        RegisterMimicAnimation();
        auto* slide = Add(new C3dObjectCube, "SLIDE");
        x = new C3dObjectEnginLinear;
        x->m_Name = "X";
        x->m_Home = 2;
        slide->Engine = x;
        World().m_EngineList.Append(x);
        World().m_EngineList.SetIndex();
        dialog.AskNewMacroName = [this](CString& name) {
            name = typedName;
            return !typedName.IsEmpty();
        };
    }
    void TearDown() override {
        // An ASSERT that fails during the test run leaves the pump set to DuringRun, which reaches
        // into this fixture's dialog through g_dialog, so it is cleared here as well.
        MimicMessagePump() = nullptr;
        ActiveDocumentTest::TearDown();
    }
    C3dMacro* AddMacro(const char* first, std::initializer_list<const char*> rest = {"RETURN"}) {
        const int i = World().m_MacroArray.Add("");
        C3dMacro* macro = World().m_MacroArray.GetItemFromIndex(i);
        macro->m_BodyLines.Add(first);
        for (const char* line : rest)
            macro->m_BodyLines.Add(line);
        return macro;
    }
    std::vector<std::string> Heads() {
        std::vector<std::string> heads;
        for (int i = 0; i < World().m_MacroArray.GetCount(); ++i)
            heads.emplace_back(World().m_MacroArray.GetItemFromIndex(i)->m_BodyLines[0].GetString());
        return heads;
    }

    CDialogMacro dialog;
    C3dObjectEngin* x = nullptr;
    CString typedName;
};

TEST_F(Macros, HeadersAndNewMacroNames) {
    // Whatever follows the slash is replaced by a star, so a call with arguments and a bare name
    // give the same header.
    EXPECT_EQ(CDialogMacro::NewMacroFirstLine("DRILL/1,2"), "DRILL/*");
    EXPECT_EQ(CDialogMacro::NewMacroFirstLine("DRILL"), "DRILL/*");
    EXPECT_EQ(CDialogMacro::Header("PROBE/*\r\nA=2*3\r\nRETURN"), "PROBE/*");
    EXPECT_EQ(CDialogMacro::Header("PROBE"), "PROBE");

    AddMacro("ZED/*");
    dialog.OnInitDialog();
    // One macro: nothing is selected and the texts stay disabled.
    EXPECT_EQ(dialog.Selection, -1);
    EXPECT_FALSE(dialog.EditsEnabled);
    typedName = "DRILL/1,2";
    dialog.OnNewMacro();
    // The world keeps the order of adding while the list puts DRILL before ZED, so a list row is
    // no index into the macro array.
    EXPECT_EQ(Heads(), (std::vector<std::string>{"ZED/*", "DRILL/*"}));
    ASSERT_EQ(dialog.List.size(), 2u);
    EXPECT_EQ(dialog.List[0].text, "DRILL/*");
    EXPECT_EQ(dialog.MacroText, "DRILL/*\r\nRETURN");
    EXPECT_TRUE(dialog.EditsEnabled);
}

TEST_F(Macros, SaveAfterRenamingAddsAMacroAndKeepsTheOld) {
    AddMacro("PROBE/*", {"A=1", "RETURN"});
    AddMacro("OTHER/*");
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.List[0].text, "OTHER/*");
    dialog.OnMacroSelected(1);
    ASSERT_EQ(dialog.MacroText, "PROBE/*\r\nA=1\r\nRETURN\r\n");
    // PROBE2 matches no stored header, so the save appends a macro instead of overwriting the
    // selected PROBE. The blanks around A=2 are trimmed on the way.
    dialog.MacroText = "PROBE2/*\r\n  A=2 \r\nRETURN";
    dialog.InitText = "G=1";
    dialog.OnSave();
    EXPECT_EQ(Heads(), (std::vector<std::string>{"PROBE/*", "OTHER/*", "PROBE2/*"}));
    C3dMacro* saved = World().m_MacroArray.GetMacro("PROBE2");
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->m_BodyLines.GetSize(), 3);
    EXPECT_EQ(saved->m_BodyLines[1], "A=2");
    ASSERT_EQ(saved->m_InitLines.GetSize(), 1);
}

TEST_F(Macros, OneMacroModeShowsANewSkeletonThatSaveAdds) {
    AddMacro("OTHER/*");
    dialog.OneMacro = 1;
    // In this mode the text holds a call on entry. It has to be set before OnInitDialog, which
    // turns SPIN/3 into a header and a RETURN.
    dialog.MacroText = "SPIN/3";
    dialog.OnInitDialog();
    EXPECT_FALSE(dialog.ListShown);
    EXPECT_EQ(dialog.MacroText, "SPIN/*\r\nRETURN");
    dialog.OnSave();
    EXPECT_NE(World().m_MacroArray.GetMacro("SPIN"), nullptr);
}

// The run's redraws call this: the axis has moved, and a second test or a replay is refused.
CDialogMacro* g_dialog = nullptr;
double g_valueDuringRun = 0;
// A value of -1 after the run means DuringRun was not reached; a refused call stores 0.
int g_secondTest = -1, g_replay = -1;
// A plain function, because the pump takes a function address; globals are its way to the dialog
// and back to the test.
int DuringRun() {
    CModelDocument* doc = nullptr;
    C3dWorld* world = nullptr;
    GetActiveDocWorld(&doc, &world);
    g_valueDuringRun =
        world->GetObjectFromEngine(world->m_EngineList.Find("X")) ? world->m_EngineList.Find("X")->m_Home : 0;
    g_secondTest = g_dialog->RunMacroTest();
    g_replay = ReplayMimicUndo();
    return 0;
}

TEST_F(Macros, TestMovesTheAxisThroughTheEngineAndResetBringsItBack) {
    // The model's own temporary-looking macro is not the one run.
    AddMacro("TEMP/*", {"MIMIC(AXIS, \"X\", POS, 99)", "RETURN"});
    dialog.OnInitDialog();
    dialog.MacroText = "MOVE/*\r\nMIMIC(AXIS, \"X\", POS, 10)\r\nMIMIC(REFRESH)\r\nRETURN";
    // The run must leave no macro of its own among the model's, so the headers are taken here and
    // compared afterwards.
    const auto before = Heads();
    g_dialog = &dialog;
    MimicMessagePump() = &DuringRun;
    ASSERT_TRUE(dialog.RunMacroTest());
    MimicMessagePump() = nullptr;
    EXPECT_EQ(g_valueDuringRun, 10);
    EXPECT_EQ(g_secondTest, 0);
    EXPECT_EQ(g_replay, 0);
    EXPECT_EQ(x->m_Home, 10);
    EXPECT_EQ(Heads(), before);
    EXPECT_TRUE(dialog.ResetShown);
    EXPECT_FALSE(dialog.SaveEnabled);

    // The axis stays at 10 after the run. Reset plays the undo list back, which returns X to 2 and
    // empties the list.
    ASSERT_TRUE(dialog.ResetMacroTest());
    EXPECT_EQ(x->m_Home, 2);
    EXPECT_TRUE(dialog.TestShown);
    EXPECT_TRUE(dialog.SaveEnabled);
    EXPECT_EQ(MimicUndoCount(&World()), 0);
}

TEST_F(Macros, ACallLineWithArgumentsRunsTheEditedText) {
    dialog.MacroText = "MOVE/*\r\nMIMIC(AXIS, \"X\", POS, 7)\r\nRETURN";
    // The call names TEMP while the text's header is MOVE, yet the edited text runs and X goes to
    // 7. No macro is stored afterwards.
    dialog.CallLine = "TEMP/5";
    ASSERT_TRUE(dialog.RunMacroTest());
    EXPECT_EQ(x->m_Home, 7);
    EXPECT_EQ(World().m_MacroArray.GetCount(), 0);
}

} // namespace
