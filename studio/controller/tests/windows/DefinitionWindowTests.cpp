// The controller definition windows in the running studio, each opened by its frame command on a
// copy of the sample project, driven through its controls, and shot.
#include "MainFrame.h"
#include "QuintarApp.h"

#include "StudioTestFolder.h"

#include "controller/AptDefinition.h"
#include "controller/AptStatements.h"
#include "controller/app/AptDefinitionSheet.h"
#include "controller/app/AptStatementsDlg.h"
#include "controller/app/EntryGrid.h"
#include "controller/app/FunctionGroupsDlg.h"
#include "controller/app/GrammarSheet.h"
#include "macros/ui/MacroEditCtrl.h"
#include "macros/ui/MacroEditorDialog.h"
#include "controller/app/DefinitionOpeners.h"
#include "controller/app/MachineAxisDlg.h"
#include "controller/app/MotionNurbsPage.h"
#include "controller/app/MotionParametersSheet.h"
#include "controller/app/UserDialogDesignDlg.h"
#include "controller/ui/UserDialogView.h"
#include "ImportDialogs.h"
#include "fw/FileRequest.h"
#include "core/MachineLoad.h"
#include "macros/ui/MacroDialogs.h"
#include "core/NewPostWizard.h"
#include "core/QuintarDoc.h"
#include "core/StudioRibbon.h"
#include "core/StudioState.h"

#include "fw/Reporter.h"
#include "ui/Commands.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

// Last: it takes in X11, whose macros break toolkit headers read after it.
#include "StudioWindowKit.h"

using namespace quintar;
using namespace quintar::controller;

namespace {

using namespace studio_window_kit;

// Works on a copy, so what a test saves goes into its own folder and the sample keeps its content
// for the next test. A copy left from before is overwritten, and a missing sample makes copy_file
// throw.
std::string CopyOf(StudioTestFolder& folder, const char* name) {
    const std::string copy = folder.Path(name);
    std::filesystem::copy_file(std::string(SAMPLES_DIR) + "/" + name, copy,
                               std::filesystem::copy_options::overwrite_existing);
    return copy;
}

// Returns the first top-level window whose dynamic type is T, or null. It does not ask whether
// that window is visible. Callers return on null, so the results they were to fill keep their
// starting values and the expectations after the run fail instead of the app crashing.
template <class T> T* Shown() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<T*>(w)) return d;
    return nullptr;
}

// The definition files of the run go to a folder of the test.
class DefinitionFolder {
public:
    // Points the engine's global DefDirectory at a strdup copy, because the field is a plain char
    // pointer and dir may go away before this object does.
    explicit DefinitionFolder(const std::string& dir) {
        ZelMfg* mfg = ZelAPI_Get_Mfg();
        // Keeps the old pointer itself and not its text, so the destructor can put back the very
        // same allocation.
        m_saved = mfg->DefDirectory;
        mfg->DefDirectory = strdup(dir.c_str());
    }
    // Frees the string set by the constructor and restores the old pointer. Two of these objects
    // must end in the reverse order of their creation, or the field is left pointing at a freed
    // string.
    ~DefinitionFolder() {
        ZelMfg* mfg = ZelAPI_Get_Mfg();
        std::free(mfg->DefDirectory);
        mfg->DefDirectory = m_saved;
    }

private:
    char* m_saved;
};

// Clears both marks of unsaved work, the studio-wide one and the document's. Each scenario calls
// it as its last step, after the commands that may set them. Without an active project only the
// first is cleared.
void Forget(CMainFrame* frame) {
    Studio().projectModified = 0;
    if (CQuintarDoc* doc = frame->ActiveProject()) doc->SetModifiedFlag(false);
}

// Runs the definition command twice on one project: first with a folder that does not exist, where
// OK must be refused, then with a real one. What was typed is checked in the written file and
// again through a model loaded from it.
TEST(DefinitionWindow, AptDefinitionCommandsWritesTheDefinitionTheEngineReadsBack) {
    // The list is shared by the tests in this process, so it is emptied first and the check at the
    // end speaks for this run alone.
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOf(folder, "mill3x.prj"), defDir = folder.Path("def");
    // Only "def" is created. "missing/def" has no parent folder, which is what makes the first OK
    // fail.
    std::filesystem::create_directories(defDir);
    std::string file, refusal;
    bool stayedOpen = false;
    int minorRows = 0;
    std::vector<std::string> listed;
    AptDefinitionModel reread;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        // A failed ASSERT leaves only this lambda, not the test. The expectations after RunApp
        // still run, on whatever the results hold by then.
        ASSERT_NE(frame, nullptr);
        fw::RecordingReporter boxes;
        {
            // A folder that cannot take the file: reported, the sheet stays open.
            DefinitionFolder missing(folder.Path("missing/def"));
            // The handler is queued before the command because the command does not return until
            // the modal sheet has ended. The handler then runs inside the sheet's own event loop.
            // The other dialogs here are driven the same way.
            wxTheApp->CallAfter([&] {
                Settle(4);
                auto* sheet = Shown<CAptDefPropertySheet>();
                if (!sheet) return;
                Press(sheet, wxID_OK);
                // Read before EndModal, which hides the sheet and would make the answer false in
                // either case.
                stayedOpen = sheet->IsShown();
                sheet->EndModal(wxID_CANCEL);
            });
            Command(frame, 34078);
            if (!boxes.Boxes().empty()) refusal = boxes.Boxes().front().request.text.GetString();
        }
        // Lives to the end of the lambda, so both the command and the later reread.Load() use this
        // folder.
        DefinitionFolder here(defDir);
        wxTheApp->CallAfter([&] {
            Settle(4);
            auto* sheet = Shown<CAptDefPropertySheet>();
            if (!sheet) return;
            CEntryGrid* major = sheet->Grid(CAptDefPropertySheet::kMajor);
            // EntryCount() is the index of the first free row. On the empty grid the name goes to
            // row 0 and the count becomes 1, so the next call writes the second column at 1 - 1 =
            // 0, the same row.
            major->Enter(major->EntryCount(), 0, "fedrat");
            major->Enter(major->EntryCount() - 1, 1, "feed");
            // A row typed and deleted again leaves nothing behind.
            CEntryGrid* minor = sheet->Grid(CAptDefPropertySheet::kMinor);
            minor->Enter(minor->EntryCount(), 0, "junk");
            minor->Enter(minor->EntryCount() - 1, 1, "more");
            minorRows = minor->EntryCount();
            minor->DeleteEntry(0);
            CEntryGrid* strings = sheet->Grid(CAptDefPropertySheet::kString);
            strings->Enter(strings->EntryCount(), 0, "pprint");
            sheet->SelectPage(CAptDefPropertySheet::kCommands);
            CEntryGrid* commands = sheet->Grid(CAptDefPropertySheet::kCommands);
            // Taken once, since the count grows with the first Enter and a second call would
            // address the row below.
            const int row = commands->EntryCount();
            commands->Enter(row, 0, "CYCLE/DEEP,#,#");
            commands->Enter(row, 1, "CYCLE/#,@,#");
            // The cursor row tells the variable dialog which command to work on, so it is set
            // before the button is pressed.
            commands->SetGridCursor(row, 0);
            // Queued from inside the outer handler, because the press on ID_VARIABLE below blocks
            // until this second dialog has closed.
            wxTheApp->CallAfter([&] {
                Settle(2);
                auto* variables = Shown<CAptDefCldataIndex>();
                if (!variables) return;
                for (long i = 0; i < variables->List()->GetItemCount(); ++i)
                    listed.push_back(variables->List()->GetItemText(i, 0).utf8_string() + "=" +
                                     variables->List()->GetItemText(i, 1).utf8_string());
                // The two variables are swapped, #1 from CLDATAN.1 to .2 and #2 from .2 to .1, so
                // a file holding only the defaults cannot pass.
                variables->BeginEdit(0);
                variables->Editor()->SetValue("CLDATAN.2");
                variables->EndEdit();
                variables->BeginEdit(1);
                // This edit is left open on purpose of the check: OK must take in text still in
                // the editor, and the file is expected to hold CLDATAN.1 for the second variable.
                variables->Editor()->SetValue("CLDATAN.1");
                Keep(variables, "quintar-variable-definition.png");
                Press(variables, CAptDefCldataIndex::ID_OK);
            });
            Press(sheet, CAptDefPropertySheet::ID_VARIABLE);
            Settle(6);
            Keep(sheet, "quintar-apt-definition-commands.png");
            Press(sheet, wxID_OK);
        });
        Command(frame, 34078);
        // Loaded while the folder is still redirected; after the lambda ends DefDirectory names
        // the old place again.
        reread.Load();
        Forget(frame);
    });
    EXPECT_NE(refusal.find("cannot be written"), std::string::npos) << refusal;
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(listed, (std::vector<std::string>{"#1=CLDATAN.1", "#2=CLDATAN.2"}));
    // Keeps the text of the last entry visited, so it relies on the command writing a single file.
    // With an empty folder the string stays empty and the find checks below fail.
    for (const auto& entry : std::filesystem::directory_iterator(defDir))
        file = StudioTestFolder::Read(entry.path().string());
    // Counted between typing and deleting: 1 shows that the junk row was really there and that the
    // list was empty before, so DeleteEntry(0) hit that row.
    EXPECT_EQ(minorRows, 1);
    EXPECT_EQ(file.find("JUNK"), std::string::npos) << file;
    // Typed as "fedrat" and "feed"; names are stored in capitals, which is also why the deleted
    // row is looked for as JUNK.
    EXPECT_NE(file.find("1,FEDRAT,FEED\n"), std::string::npos) << file;
    EXPECT_NE(file.find("8,PPRINT,WOARD\n"), std::string::npos) << file; // a new string word starts unchecked
    EXPECT_NE(file.find("3,CYCLE/DEEP,#,#\n"), std::string::npos) << file;
    // The arguments follow the command in this order: the first # with the swapped CLDATAN.2, the
    // @ as 5.1 with CLDATAM.1, the second # with CLDATAN.1, and then the end record.
    EXPECT_NE(file.find("5,1,CLDATAN.2\n5.1,1,CLDATAM.1\n5,2,CLDATAN.1\n6,END\n"), std::string::npos) << file;
    // ASSERT and not EXPECT, because the next line indexes the vector.
    ASSERT_EQ(reread.major.size(), 1u);
    EXPECT_EQ(reread.major[0].name, "FEDRAT");
    ASSERT_EQ(reread.commands.size(), 1u);
    // Asks for the # arguments alone, so the CLDATAM.1 of the @ does not appear.
    EXPECT_EQ(reread.Arguments(0, '#'), (std::vector<std::string>{"CLDATAN.2", "CLDATAN.1"}));
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-apt-definition-commands.png"));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Adds two statements to G01, reorders them and goes back to the first one typed, to show that its
// arguments survive. After OK a fresh model reads the code again, and the dialog is then opened a
// second time as a wizard step.
TEST(DefinitionWindow, AptDefinitionStoresTheStatementsOfAFunctionCode) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOf(folder, "mill3x.prj");
    std::vector<std::string> rows, afterReturn;
    bool upOnFirst = true, upOnSecond = false;
    int wizardResult = 0;
    bool wizardButtons = false;
    AptStatementsModel stored;
    unsigned checks = 0;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        wxTheApp->CallAfter([&] {
            Settle(4);
            auto* dialog = Shown<CAptDefDlg>();
            if (!dialog || !dialog->ChooseCode("G01")) return;
            auto text = [dialog](int id, const char* value) {
                static_cast<wxTextCtrl*>(dialog->FindWindow(id))->SetValue(value);
            };
            text(CAptDefDlg::ID_STATEMENT, "goto/#,#,#");
            // Adding the statement gives the grid one row for each #, filled with 1.0, 2.0 and
            // 3.0, which is what rows records.
            Press(dialog, CAptDefDlg::ID_ADD);
            wxGrid* grid = dialog->Arguments();
            for (int r = 0; r < grid->GetNumberRows(); ++r)
                rows.push_back(grid->GetCellValue(r, 0).utf8_string() + "=" +
                               grid->GetCellValue(r, 1).utf8_string());
            // The axis letters are typed after the statement was added and no button confirms
            // them. They must be kept when the next statement is added.
            const char* axes[] = {"X", "Y", "Z"};
            for (int r = 0; r < 3 && r < grid->GetNumberRows(); ++r)
                grid->SetCellValue(r, 1, axes[r]);
            text(CAptDefDlg::ID_STATEMENT, "FEDRAT/#");
            text(CAptDefDlg::ID_CONDITION, "f>0");
            Press(dialog, CAptDefDlg::ID_ADD);
            // FEDRAT was added second and is the current item, so one step up makes it item 0 and
            // GOTO item 1.
            Press(dialog, CAptDefDlg::ID_UP); // FEDRAT first
            // On the first item there is nothing to move above, so Up is expected to be disabled;
            // on the second it is enabled again.
            upOnFirst = dialog->FindWindow(CAptDefDlg::ID_UP)->IsEnabled();
            // Selecting GOTO fills the same grid with its arguments again; X, Y and Z must come
            // back, not the defaults.
            dialog->SelectItem(1);
            for (int r = 0; r < grid->GetNumberRows(); ++r)
                afterReturn.push_back(grid->GetCellValue(r, 1).utf8_string());
            Settle(2);
            upOnSecond = dialog->FindWindow(CAptDefDlg::ID_UP)->IsEnabled();
            Keep(dialog, "quintar-apt-definition.png");
            Press(dialog, wxID_OK);
        });
        Command(frame, 32890);
        // A separate model, read after the dialog has closed, so it shows what OK stored and not
        // what the dialog held.
        stored.Choose("G01");
        // Read from the document's context after OK; bit 0x200000 must then be set in the check
        // list.
        if (CQuintarDoc* doc = frame->ActiveProject()) checks = ZelAPI_POST_GetCheckList(doc->Context());
        // As the wizard's last page: Back and Close instead of OK and Cancel.
        wxTheApp->CallAfter([&] {
            Settle(2);
            auto* dialog = Shown<CAptDefDlg>();
            if (!dialog) return;
            // Both halves matter: the Back button exists and the OK button does not.
            wizardButtons = dialog->FindWindow(CAptDefDlg::ID_BACK) && !dialog->FindWindow(wxID_OK);
            Press(dialog, CAptDefDlg::ID_BACK);
        });
        NewPostWizardState wizard;
        // Returns the button's result to the wizard; a press on Back must give kWizardBack. The
        // handler above is queued first because this call blocks too.
        wizardResult = RunAptDefinitionStep(frame, wizard);
        Forget(frame);
    });
    EXPECT_EQ(rows, (std::vector<std::string>{"#1=1.0", "#2=2.0", "#3=3.0"}));
    EXPECT_FALSE(upOnFirst);
    EXPECT_TRUE(upOnSecond);
    EXPECT_EQ(afterReturn, (std::vector<std::string>{"X", "Y", "Z"}));
    ASSERT_EQ(stored.items.size(), 2u);
    EXPECT_EQ(stored.items[0].statement, "FEDRAT/#");
    EXPECT_EQ(stored.items[0].condition, "F>0");
    EXPECT_EQ(stored.items[1].statement, "GOTO/#,#,#");
    EXPECT_EQ(stored.items[1].arguments, (std::vector<std::string>{"X", "Y", "Z"}));
    EXPECT_TRUE(checks & 0x200000u);
    EXPECT_TRUE(wizardButtons);
    EXPECT_EQ(wizardResult, kWizardBack);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Answers the name entry that the next command opens.
void EnterName(const char* name) {
    wxTheApp->CallAfter([name] {
        Settle(2);
        auto* entry = Shown<CGetDataDlg>();
        if (!entry) return;
        static_cast<wxTextCtrl*>(entry->FindWindow(1034))->SetValue(name);
        Press(entry, 1193);
    });
}

// Gives each row as "name=code" in list order. A member without a code yields an empty right side,
// such as "OFF=".
std::vector<std::string> MemberRows(CModeGroup* dialog) {
    std::vector<std::string> rows;
    wxListCtrl* list = dialog->Members();
    for (long i = 0; i < list->GetItemCount(); ++i)
        rows.push_back(list->GetItemText(i, 0).utf8_string() + "=" + list->GetItemText(i, 1).utf8_string());
    return rows;
}

// Binds M09 to COOLNT.ON in place of M08, then posts the sample with the changed groups, so the
// check covers the output and not only the dialog.
TEST(DefinitionWindow, FunctionGroupsRebindACodeThatTheRunOutputs) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOf(folder, "mill3x.prj"), output = folder.Path("groups.nc");
    std::vector<std::string> groups, coolant, afterEscape, afterPick, added;
    std::string question, initial;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        fw::RecordingReporter boxes;
        // Answers yes to the reassign question, without which M09 would stay with OFF.
        boxes.Answer(IDYES);
        wxTheApp->CallAfter([&] {
            Settle(4);
            auto* dialog = Shown<CModeGroup>();
            if (!dialog) return;
            for (unsigned i = 0; i < dialog->Groups()->GetCount(); ++i)
                groups.push_back(dialog->Groups()->GetString(i).utf8_string());
            // Group 1 is COOLNT, after MOTION. Its members are listed last first, so member 0 is
            // OFF and member 1 is ON.
            dialog->SelectGroup(1);
            coolant = MemberRows(dialog);
            initial = dialog->InitialText();
            // Esc on the code list leaves the member's code bound.
            dialog->SelectMember(1);
            wxTheApp->CallAfter([] {
                Settle(2);
                if (auto* list = Shown<CModeFunc>()) list->EndModal(wxID_CANCEL);
            });
            // Blocks until the code list has closed, so afterEscape sees the members as the cancel
            // left them.
            Press(dialog, CModeGroup::ID_FUNCTION);
            afterEscape = MemberRows(dialog);
            // ON takes M09 from OFF after the question.
            dialog->SelectMember(1);
            wxTheApp->CallAfter([] {
                Settle(2);
                auto* list = Shown<CModeFunc>();
                if (!list) return;
                // The position is looked up by text, so the test does not depend on the order of
                // the codes in the list.
                const int at = list->List()->FindString("M09");
                list->List()->SetSelection(at);
                list->Pick(at);
            });
            Press(dialog, CModeGroup::ID_FUNCTION);
            afterPick = MemberRows(dialog);
            EnterName("fixture");
            Press(dialog, CModeGroup::ID_ADD_GROUP);
            // One entry with a comma makes two members. They also show last first, so UNCLAMP
            // comes before CLAMP, both still without a code.
            EnterName("clamp,unclamp");
            Press(dialog, CModeGroup::ID_ADD_MEMBER);
            added = MemberRows(dialog);
            // The name of the selected group is put in front, so one comparison proves that the
            // new group was selected when the members went in.
            added.insert(added.begin(), dialog->Groups()->GetStringSelection().utf8_string());
            Settle(6);
            Keep(dialog, "quintar-function-groups.png");
            Press(dialog, wxID_OK);
        });
        Command(frame, 32809);
        // Searched by its words, since other boxes may have been recorded during the same run.
        for (const auto& box : boxes.Boxes())
            if (box.request.text.Find("reassign") >= 0) question = box.request.text.GetString();
        // The files are set before the execute command shows the pane, and the run is started
        // last, after pending events have been handled.
        frame->Runs().panes.inputFile = (std::string(SAMPLES_DIR) + "/mill3x.apt").c_str();
        frame->Runs().panes.outputFile = output.c_str();
        Command(frame, ID_SHOW_EXECUTE);
        Settle();
        Command(frame, ID_START_WITHOUT_DEBUGGING);
        Settle();
        Forget(frame);
    });
    EXPECT_EQ(groups, (std::vector<std::string>{"MOTION", "COOLNT", "SPINDL"}));
    EXPECT_EQ(coolant, (std::vector<std::string>{"OFF=M09", "ON=M08"})); // last member first
    EXPECT_EQ(initial, "COOLNT.OFF");
    EXPECT_EQ(afterEscape, coolant);
    EXPECT_EQ(question, "M09 assiged to COOLNT.OFF,Do you wish to reassign?");
    EXPECT_EQ(afterPick, (std::vector<std::string>{"OFF=", "ON=M09"}));
    EXPECT_EQ(added, (std::vector<std::string>{"FIXTURE", "UNCLAMP=", "CLAMP="}));
    const std::string nc = StudioTestFolder::Read(output);
    // The block that turns coolant on now carries M09, and M08 is expected nowhere in the output.
    EXPECT_NE(nc.find("N60 M09\n"), std::string::npos) << nc;
    EXPECT_EQ(nc.find("M08"), std::string::npos) << nc;
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Looks for the button within one page, since several pages of the sheet use the same id, such as
// ID_ADD. The event is handed to the button directly and goes up to its parents from there. A
// missing button does nothing, which later shows as a missing row.
void PressOn(wxWindow* page, int id) {
    auto* button = dynamic_cast<wxButton*>(page->FindWindow(id));
    if (!button) return;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

// Fills a row on three pages, with one bad variable name among them. The first OK must refuse and
// keep the sheet open; the second, after the correction, must save all of them. Three fresh models
// read the result back.
TEST(DefinitionWindow, GrammarSheetSavesEveryPageOnOk) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOf(folder, "mill3x_emu.ce");
    int pages = 0;
    bool stayedOpen = false;
    std::string refusal, editorText;
    GrammarModel grammar;
    GrammarVariablesModel variables;
    CeErrorsModel errors;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        fw::RecordingReporter boxes;
        wxTheApp->CallAfter([&] {
            Settle(4);
            auto* sheet = Shown<CGrammarDef>();
            if (!sheet) return;
            pages = sheet->PageCount();
            wxGrid* syntax = sheet->Grid(CGrammarDef::kSyntax);
            PressOn(sheet->PagePanel(CGrammarDef::kSyntax), CGrammarDef::ID_ADD);
            // Add appends, so the new row is the last one; the other pages find theirs in the same
            // way.
            const int s = syntax->GetNumberRows() - 1;
            syntax->SetCellValue(s, 0, "IF");
            syntax->SetCellValue(s, 5, "Condition");
            syntax->SetCellValue(s, 6, "Macro+Process");
            syntax->SelectRow(s);
            PressOn(sheet->PagePanel(CGrammarDef::kSyntax), CGrammarDef::ID_DEFAULT);
            static_cast<wxRadioButton*>(sheet->FindWindow(CGrammarDef::ID_LEFT_TO_RIGHT))->SetValue(true);
            sheet->SelectPage(CGrammarDef::kVariable);
            wxGrid* vars = sheet->Grid(CGrammarDef::kVariable);
            PressOn(sheet->PagePanel(CGrammarDef::kVariable), CGrammarDef::ID_ADD);
            const int v = vars->GetNumberRows() - 1;
            vars->SetCellValue(v, 0, "TOOLNO,SHARE=1"); // a comma: refused
            vars->SetCellValue(v, 5, "1");
            vars->SetCellValue(v, 6, "7");
            sheet->SelectPage(CGrammarDef::kErrors);
            wxGrid* ce = sheet->Grid(CGrammarDef::kErrors);
            PressOn(sheet->PagePanel(CGrammarDef::kErrors), CGrammarDef::ID_ADD);
            const int e = ce->GetNumberRows() - 1;
            ce->SetCellValue(e, 0, "12");
            ce->SetCellValue(e, 1, "E12");
            ce->SetCellValue(e, 6, "ONCE");
            ce->SetCellValue(e, 7, "Warning");
            // The Macro button creates the condition macro from its template and opens it.
            ce->SetCellValue(e, 5, "errchk");
            // The Macro button works on the cell under the cursor, so the cursor is put on the
            // macro name in column 5 first.
            ce->SetGridCursor(e, 5);
            wxTheApp->CallAfter([&] {
                Settle(2);
                if (auto* editor = Shown<CMacroEditorDialog>()) {
                    editorText = editor->Edit()->GetText().utf8_string();
                    editor->EndModal(wxID_CANCEL);
                }
            });
            PressOn(sheet->PagePanel(CGrammarDef::kErrors), CGrammarDef::ID_MACRO);
            Press(sheet, wxID_OK);
            stayedOpen = sheet->IsShown();
            // Takes the first box recorded, so creating the macro above must not have reported
            // anything.
            if (!boxes.Boxes().empty()) refusal = boxes.Boxes().front().request.text.GetString();
            // Only the name is corrected. The rows on the other pages are not typed again, so the
            // refused OK must have left them in place.
            vars->SetCellValue(v, 0, "TOOLNO");
            sheet->SelectPage(CGrammarDef::kSyntax);
            Settle(6);
            Keep(sheet, "quintar-grammar-definition.png");
            Press(sheet, wxID_OK);
        });
        Command(frame, 32869);
        grammar.Load();
        variables.Load();
        errors.Load();
        Forget(frame);
    });
    EXPECT_EQ(pages, 5);
    EXPECT_TRUE(stayedOpen);
    EXPECT_NE(refusal.find("comma"), std::string::npos) << refusal;
    ASSERT_FALSE(grammar.syntax.empty());
    const SyntaxRow& added = grammar.syntax.back();
    EXPECT_EQ(added.symbol, "IF");
    // Typed nowhere in the test, which fills only columns 0, 5 and 6, yet expected to match the
    // symbol.
    EXPECT_EQ(added.ctlSymbol, "IF");
    EXPECT_EQ(added.type, "Condition");
    EXPECT_EQ(added.instruction, "Macro+Process");
    EXPECT_TRUE(grammar.leftToRight);
    ASSERT_EQ(variables.rows.size(), 1u);
    EXPECT_EQ(variables.rows[0].name, "TOOLNO");
    EXPECT_FALSE(variables.rows[0].share);
    // Typed as "7" and read back as a number with six decimals.
    EXPECT_EQ(variables.rows[0].initial, "7.000000");
    ASSERT_FALSE(errors.rows.empty());
    EXPECT_EQ(errors.rows.back().id, "12");
    EXPECT_EQ(errors.rows.back().status, "ONCE");
    EXPECT_EQ(errors.rows.back().report, "Warning");
    EXPECT_EQ(errors.rows.back().macro, "ERRCHK");
    EXPECT_NE(editorText.find("ERRCHK/*"), std::string::npos) << editorText;
    EXPECT_NE(editorText.find("RETURN(EXPR)"), std::string::npos) << editorText;
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Changes the first axis of a loaded machine through the dialog and reads the result from the live
// model. A maximum that is no number is tried first and must be refused.
TEST(DefinitionWindow, MachineAxisDetailsRefuseTextAndWriteTheAxis) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOf(folder, "mill3x.prj");
    std::string title, refusal, axis, tip;
    bool stayedOpen = false, deltaShown = false, fromTable = false;
    double maximum = 0, dirX = 0;
    bool toolHome = false;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        CQuintarDoc* doc = frame->ActiveProject();
        ASSERT_NE(doc, nullptr);
        // Loaded before the axis is fetched, since the context may have no machine; the asserts
        // below stop the scenario if it still has none.
        quintar::LoadMachineModelFile(*doc, SAMPLES_DIR "/machine/mill3x.zelmdl", quintar::kMachineModelFile);
        ZelAxis* first = doc->Context()->mach ? doc->Context()->mach->axes : nullptr;
        ASSERT_NE(first, nullptr);
        // The name is taken from the model, so the title and the tip are checked against whatever
        // the sample calls its first axis.
        axis = first->name;
        fw::RecordingReporter boxes;
        wxTheApp->CallAfter([&] {
            Settle(4);
            auto* dialog = Shown<CMotionAxes>();
            if (!dialog) return;
            title = dialog->GetTitle().utf8_string();
            deltaShown = dialog->Edit(CMotionAxes::ID_DELTA)->IsShown();
            tip = dialog->Edit(CMotionAxes::ID_MAXIMUM)->GetToolTipText().utf8_string();
            // The middle character is a letter l and not the digit 1, so the text is no number.
            dialog->Edit(CMotionAxes::ID_MAXIMUM)->SetValue("8l2");
            Press(dialog, wxID_OK);
            stayedOpen = dialog->IsShown();
            if (!boxes.Boxes().empty()) refusal = boxes.Boxes().front().request.text.GetString();
            dialog->Edit(CMotionAxes::ID_MAXIMUM)->SetValue("812.5");
            static_cast<wxComboBox*>(dialog->FindWindow(CMotionAxes::ID_DIRECTION))
                ->SetValue("(-)horizontal");
            dialog->Box(CMotionAxes::ID_TOOL_HOME)->SetValue(true);
            Settle(6);
            Keep(dialog, "quintar-machine-axis.png");
            Press(dialog, wxID_OK);
        });
        ShowMachineAxisDetails(frame, axis);
        maximum = first->maximum;
        // The direction may be held in the vector or in the sign. The product is -1 for 1 with -1
        // as well as for -1 with 1, so the check accepts both.
        dirX = first->dir[0] * first->sign;
        toolHome = first->flagsA & (1u << 1);
        // The frame's table opens it on the current axis.
        wxTheApp->CallAfter([&] {
            Settle(2);
            if (auto* dialog = Shown<CMotionAxes>()) {
                fromTable = dialog->HasAxis();
                dialog->EndModal(wxID_CANCEL);
            }
        });
        // The second way in takes no axis name, so HasAxis() shows that the opener found a current
        // axis by itself.
        frame->Openers().Open(kMachineAxisOpener);
        Forget(frame);
    });
    EXPECT_EQ(title, axis + " Axis Definition");
    EXPECT_TRUE(deltaShown);
    EXPECT_EQ(tip, "MACHINE." + axis + ".MAXIMUM");
    EXPECT_TRUE(stayedOpen);
    EXPECT_NE(refusal.find("Maximum"), std::string::npos) << refusal;
    EXPECT_EQ(maximum, 812.5);
    EXPECT_EQ(dirX, -1.0);
    EXPECT_TRUE(toolHome);
    EXPECT_TRUE(fromTable);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Fills in the NURBS page and looks for its effect in two macros of the project: the OPTIMIZE
// statement in INIT and the output lines in NURBS.
TEST(DefinitionWindow, NurbsPageWritesItsStatementAndMacro) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOf(folder, "mill3x.prj");
    std::string init, nurbs, header;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        wxTheApp->CallAfter([&] {
            Settle(4);
            auto* sheet = Shown<CMotionParametersSheet>();
            if (!sheet) return;
            // Pages count from 0 here and from 1 in the header, so page 3 reads "Page 4".
            sheet->SelectPage(3);
            header = sheet->HeaderText();
            auto* page = dynamic_cast<CMotionNurbs*>(sheet->FindWindow(107));
            if (!page) return;
            static_cast<wxTextCtrl*>(page->FindWindow(CMotionNurbs::ID_CODE))->SetValue("G6.2");
            static_cast<wxCheckBox*>(page->FindWindow(CMotionNurbs::ID_OPTIMIZE))->SetValue(true);
            static_cast<wxTextCtrl*>(page->FindWindow(CMotionNurbs::ID_BEFORE))->SetValue("G05 P10000");
            Settle(6);
            Keep(sheet, "quintar-motion-nurbs.png");
            Press(sheet, wxID_OK);
        });
        Command(frame, 32842);
        if (CQuintarDoc* doc = frame->ActiveProject()) {
            ZelMacro* first = ZelAPI_POST_GetStPntm(doc->Context());
            for (const char* head : {"INIT/*", "NURBS/*"}) {
                // With no macro list or no macro of that name the text stays empty, and the find
                // checks below fail with an empty message.
                ZelMacro* m = first ? ZelAPI_POST_GetMacPntp(first, head, 0, 0) : nullptr;
                std::string& text = head[0] == 'I' ? init : nurbs;
                for (ZelLine* l = m ? m->first : nullptr; l; l = l->next) {
                    text += std::string(l->text ? l->text : "") + "\n";
                    // Ends at the macro's own last line even when that line has a next one, so
                    // text beyond the macro is not taken in.
                    if (l == m->last) break;
                }
            }
        }
        Forget(frame);
    });
    EXPECT_EQ(header, "Page 4 ... Nurbs fitting");
    EXPECT_NE(init.find("   OPTIMIZE(NURBS,1,ACTIVE,1)\n"), std::string::npos) << init;
    // The text from the "before" field arrives as a quoted string inside an OUTPUT call.
    EXPECT_NE(nurbs.find("OUTPUT('G05 P10000', NEWLIN)"), std::string::npos) << nurbs;
    EXPECT_NE(nurbs.find("OUTPUT(MODE.MOTION.NURBS,NEWLIN)"), std::string::npos) << nurbs;
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Creates a dialog by hand, tries it with a bad and a good value, imports another from a second
// project file, and after OK walks the engine's dialog list to see what was stored.
TEST(DefinitionWindow, UserDialogDesignCreatesTestsAndImportsDialogs) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopyOf(folder, "mill3x.prj"), source = folder.Path("source.prj");
    bool disabledAtStart = false, cancelledMadeNone = false;
    size_t testedControls = 0, refusals = 0;
    unsigned listed = 0;
    int checkType = -1, checkVarType = -1, entities = 0;
    bool imported = false, rebuilt = false;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        CQuintarDoc* doc = frame->ActiveProject();
        ASSERT_NE(doc, nullptr);
        GlVar ctx = doc->Context();
        fw::RecordingReporter boxes;
        // A project file with a dialog to import.
        ZelUserDialog* tools = ZelAPI_POST_AdNod(ctx, "TOOLS");
        ASSERT_TRUE(doc->SaveProject(source.c_str()));
        // TOOLS is taken out again after the save, so it exists only in source.prj, and finding it
        // later proves the import.
        ZelAPI_POST_DelNode(ctx, tools);
        // Saving may have recorded boxes already. The refusals are counted from here on, so only
        // those of the design dialog are included.
        const size_t saved = boxes.Boxes().size();
        fw::ScriptedFileRequests files;
        // Scripts the answer to the file request that the import makes, so no file dialog waits
        // for a user. The object has to live until the command below is done.
        files.Choose(folder.Path("").c_str(), {"source.prj"});
        wxTheApp->CallAfter([&] {
            Settle(4);
            auto* design = Shown<OGDesign>();
            if (!design) return;
            disabledAtStart =
                !design->FindWindow(OGDesign::ID_ADD_ENTITY)->IsEnabled() && !design->Dialogs()->IsEnabled();
            wxTheApp->CallAfter([] {
                Settle(2);
                if (auto* entry = Shown<CGetDataDlg>()) entry->EndModal(wxID_CANCEL);
            });
            // The name entry is cancelled, and Names() is read right after to show that no dialog
            // was created from it.
            Press(design, OGDesign::ID_NEW);
            cancelledMadeNone = design->Model().Names().empty();
            EnterName("setup");
            Press(design, OGDesign::ID_NEW);
            Press(design, OGDesign::ID_ADD_ENTITY);
            Press(design, OGDesign::ID_ADD_ENTITY);
            wxGrid* grid = design->Grid();
            // One value for each of the nine grid columns. The second row has "x" in column 2,
            // where a number is needed.
            const char* first[] = {"CheckBox", "1", "1", "10", "INIT/*", "coolant", "Double", "1", "Coolant"};
            const char* second[] = {"EditBox", "2", "x", "8", "INIT/*", "depth", "Double", "5", "Depth"};
            for (int c = 0; c < 9; ++c) {
                grid->SetCellValue(0, c, first[c]);
                grid->SetCellValue(1, c, second[c]);
            }
            Press(design, OGDesign::ID_TEST); // the column is no number: refused
            // Taken before the second test, so it counts the refusal of the "x" alone.
            refusals = boxes.Boxes().size() - saved;
            grid->SetCellValue(1, 2, "1");
            wxTheApp->CallAfter([&] {
                Settle(2);
                if (auto* shown = Shown<CUserDialog>()) {
                    // Two grid rows must give two controls in the dialog shown.
                    testedControls = shown->Windows().size();
                    shown->EndModal(wxID_CANCEL);
                }
            });
            Press(design, OGDesign::ID_TEST);
            wxTheApp->CallAfter([] {
                Settle(2);
                auto* review = Shown<CImportUserDlg>();
                if (!review) return;
                static_cast<wxCheckBox*>(review->FindWindow(1342))->SetValue(false);
                Press(review, 1337);
                Press(review, wxID_OK);
            });
            Press(design, OGDesign::ID_IMPORT);
            // SETUP made by hand and TOOLS from the import make 2.
            listed = design->Dialogs()->GetCount();
            // Goes back to SETUP by name, since its place in the list after the import is not
            // relied on.
            design->SelectDialog(design->Dialogs()->FindString("SETUP"));
            Settle(6);
            Keep(design, "quintar-user-dialog-design.png");
            Press(design, wxID_OK);
            rebuilt = !design->IsShown();
        });
        Command(frame, 32856);
        for (ZelUserDialog* d = ZelAPI_POST_GetfDlgSt(ctx); d; d = d->next) {
            if (std::string(d->name) == "TOOLS") imported = true;
            if (std::string(d->name) != "SETUP") continue;
            for (ZelDlgEntity* e = d->first; e; e = e->next)
                ++entities;
            // The first entity is the check box. Its row says "Double", yet the stored variable
            // type is expected to be 3, as for a check box.
            if (d->first) checkType = d->first->type, checkVarType = d->first->varType;
        }
        Forget(frame);
    });
    EXPECT_TRUE(disabledAtStart);
    EXPECT_TRUE(cancelledMadeNone);
    EXPECT_EQ(refusals, 1u);
    EXPECT_EQ(testedControls, 2u);
    EXPECT_EQ(listed, 2u);
    EXPECT_TRUE(imported);
    EXPECT_EQ(entities, 2);
    EXPECT_EQ(checkType, 1);
    EXPECT_EQ(checkVarType, 3); // a check box keeps no variable type
    EXPECT_TRUE(rebuilt);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

} // namespace
