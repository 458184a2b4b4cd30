// The macro editor in the running studio: a macro opened from the Macro Manager on the sample
// project, typed into, given a breakpoint with F9 and saved with Ctrl+S.
#include "ChildFrame.h"
#include "ImportDialogs.h"
#include "MainFrame.h"
#include "QuintarApp.h"

#include "../StudioTestFolder.h"

#include "core/StudioRibbon.h"
#include "core/StudioState.h"
#include "debugger/EngineInterface.h"
#include "macros/MacroTools.h"
#include "macros/ui/MacroDialogs.h"
#include "macros/ui/MacroEditorDialog.h"
#include "macros/ui/MacroEditorView.h"
#include "macros/ui/MacroManagerPane.h"
#include "macros/ui/MacroSheets.h"
#include "macros/ui/NewCommandDlg.h"

#include "UiTestKit.h"

#include "fw/FileRequest.h"
#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

using namespace quintar;

namespace {

// The list is a function-local static, so it lives as long as the process and outlasts one studio
// run. The tests here clear it before they start the studio and expect it empty at the end.
// Without the clear, an assertion from an earlier test would be counted against the next one.
std::vector<std::string>& Assertions() {
    static std::vector<std::string> failures;
    return failures;
}

// The studio application with a test scenario attached. InitInstance runs the real start-up and
// then queues the scenario, so the scenario works on the real frame from inside the event loop.
// When it returns the frame is closed, which lets wxEntry return to the test.
class CScenarioApp : public CQuintarApp {
public:
    explicit CScenarioApp(std::function<void(CScenarioApp&)> scenario) : m_scenario(std::move(scenario)) {
        SetSplashDelay(10);
    }
    BOOL InitInstance() override {
        if (!CQuintarApp::InitInstance()) return FALSE;
        // CallAfter puts the scenario in the event queue, so it starts after InitInstance has
        // returned TRUE and the loop is running. Called directly here, it would run before there
        // is a main loop to deliver paint and key events.
        CallAfter([this] {
            uitest::Settle(300);
            m_scenario(*this);
            // A failed ASSERT inside a scenario just returns from its lambda, so this line is
            // still reached and the loop still ends. Close(true) does not let the frame refuse.
            // The guard covers a scenario that has already closed the frame or started to destroy
            // it.
            if (m_pMainWnd && !m_pMainWnd->IsBeingDeleted()) m_pMainWnd->Close(true);
        });
        return TRUE;
    }

private:
    std::function<void(CScenarioApp&)> m_scenario;
};

// Runs the studio on one project and blocks until it has closed. That is why scenarios can capture
// the test's locals by reference, and why the tests check their results after this call. If it
// stops at its ASSERT the caller goes on, so the results start at values that fail, such as
// applyFirst = true where false is expected.
void RunStudio(const std::string& project, std::function<void(CScenarioApp&)> scenario) {
    ASSERT_TRUE(uitest::HoldDisplay());
    // A failed toolkit assertion becomes a text like "file:line condition message" in Assertions()
    // and raises no dialog, so the run goes on and the test reports it at the end. The lambda
    // captures nothing, which lets it convert to the plain function pointer the toolkit takes.
    wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                          const wxString& msg) {
        Assertions().push_back((file + ":" + std::to_string(line) + " " + cond + " " + msg).ToStdString());
    });
    std::vector<std::string> storage = {"quintar", project};
    std::vector<char*> argv;
    // The pointers lead into the strings of storage, so storage must be complete before this loop
    // and must outlive wxEntry. Adding a string afterwards could move them and leave argv
    // dangling.
    for (std::string& s : storage)
        argv.push_back(s.data());
    // argv ends with a null pointer by convention, and argc does not count it: with the program
    // name and one project argc is 2 and argv has 3 entries.
    argv.push_back(nullptr);
    int argc = static_cast<int>(storage.size());
    // The instance must be set before wxEntry, which then uses it and does not look for an
    // application factory. The toolkit deletes it during its cleanup, so it is created with new
    // and not freed here.
    wxApp::SetInstance(new CScenarioApp(std::move(scenario)));
    wxEntry(argc, argv.data());
}

// The open modal dialog of that class, or null.
template <class T> T* OpenModal() {
    // IsModal is checked along with the class, so a dialog that has been built but is not in its
    // modal loop is passed over. Callers run from a queued call, while ShowModal blocks the code
    // that opened the dialog.
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<T*>(w); d && d->IsModal()) return d;
    return nullptr;
}

// Copies the macro's text out of the engine's linked list, so the result stays valid when the
// macro is edited or the studio closes. A null macro or one without lines gives an empty vector.
// The walk ends after the node named by last, even if that node has a next.
std::vector<std::string> EngineLines(const ZelMacro* m) {
    std::vector<std::string> lines;
    for (const ZelLine* l = m ? m->first : nullptr; l; l = l->next) {
        lines.push_back(l->text);
        if (l == m->last) break;
    }
    return lines;
}

// Real key events drive the editor here, so focus, key bindings and the engine are tested
// together. Results are taken at two moments: while the text is modified and after the save, when
// the breakpoint and the line must have reached the engine.
TEST(MacroEditorWindow, OpenTypeBreakAndSaveFromTheManager) {
    StudioTestFolder folder;
    Assertions().clear();
    bool opened = false, markedModified = false, markClearedAfterSave = false, localMarkerHollow = false;
    COLORREF rowWhileModified = 0, rowAfterSave = 0;
    int redPixels = 0, bkCount = -1, bkKind = -1;
    std::vector<std::string> lines;
    RunStudio(std::string(SAMPLES_DIR) + "/mill3x.prj", [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        frame->ShowWorkspace(kMacroManager);
        uitest::Settle(200);
        CDynamicPaneMacroMgr* pane = MacroManagerPane();
        ASSERT_NE(pane, nullptr);
        GlVar context = frame->ActiveProject()->Context();
        ZelMacro* coolnt = FindMacroOfMode(context, "COOLNT/*");
        const int row = pane->Model().Find(coolnt);
        ASSERT_GE(row, 0);
        pane->SelectRow(row);
        // Opens the macro through the pane's own handler, as activating the row by hand would. The
        // event carries no row index, so the row has to be selected first.
        wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, pane->Grid()->GetId());
        activate.SetEventObject(pane->Grid());
        pane->Grid()->ProcessWindowEvent(activate);
        uitest::Settle(200);
        CMacroEditorView* view = GetTabViewById(coolnt->tabId);
        ASSERT_NE(view, nullptr);
        opened = (coolnt->flags & ZM_OPEN) && view->IsShownOnScreen();
        CCustomMacroEditCtrl* edit = view->Edit();

        // A new line above RETURN, typed, then F9 on it and Ctrl+S.
        edit->SetFocus();
        const int returnRow = edit->GetLineCount() - 1;
        edit->GotoPos(edit->PositionFromLine(returnRow));
        wxUIActionSimulator sim;
        sim.Text("global.y = 2");
        sim.Char(WXK_RETURN);
        // Simulated keys travel through the X server and arrive later as events, so the text is
        // not there when Char returns. Waiting on the line count keeps the next key from depending
        // on a fixed delay.
        ASSERT_TRUE(uitest::WaitUntil([&] { return edit->GetLineCount() == returnRow + 2; }, 3000));
        // After Enter the caret stands on RETURN, one line below the typed text. One step up
        // brings it to the line whose index is now returnRow, where F9 has to put the breakpoint.
        sim.Char(WXK_UP);
        uitest::Settle(100);
        sim.Char(WXK_F9);
        ASSERT_TRUE(
            uitest::WaitUntil([&] { return edit->GetMarker(returnRow, EDIT_MARKER_BREAKPOINT); }, 3000));
        // 9 is a value the check does not accept: if GetMarker left data alone the test would
        // fail, so a 0 found afterwards was really written by the call.
        DWORD data = 9;
        edit->GetMarker(returnRow, EDIT_MARKER_BREAKPOINT, &data);
        localMarkerHollow = data == 0;
        CTabbedView* tabs = CChildFrame::Last()->TabbedView();
        const int tab = tabs->GetPageIndex(view);
        markedModified = tabs->GetTabIcon(tab) == 4;
        // The colour is copied now because the same row is read again after the save and must then
        // have changed from kMacroModifiedColour to kMacroOpenColour.
        rowWhileModified = pane->Model().rows[static_cast<size_t>(row)].colour;
        // Asks for colouring of the whole text before the shot, and the Settle after it gives the
        // editor time to repaint. The pixel count below reads the screen, not the editor's data.
        edit->ColourRows(0, edit->GetLineCount() - 1);
        uitest::Settle(200);
        const wxImage shot = uitest::CaptureTopLevel(frame->GetTitle());
        uitest::SavePng(shot, "quintar-macro-editor");
        const wxImage editor = uitest::CaptureClient(edit);
        // Counts pixels near RGB(192, 0, 0). The tolerance of 40 admits strokes whose edges are
        // blended with the background, and the test asks only for more than zero, so font and size
        // do not matter.
        for (int y = 0; y < editor.GetHeight(); ++y)
            for (int x = 0; x < editor.GetWidth(); ++x)
                if (uitest::SameColour(uitest::PixelAt(editor, x, y), RGB(192, 0, 0), 40)) ++redPixels;

        sim.KeyDown('S', wxMOD_CONTROL);
        sim.KeyUp('S', wxMOD_CONTROL);
        // The cleared modified state is the sign that Ctrl+S has been handled. The icon, row
        // colour and engine lines must be read after it, or they could still show the state before
        // the save.
        ASSERT_TRUE(uitest::WaitUntil([&] { return !edit->IsModified(); }, 3000));
        uitest::Settle(100);
        markClearedAfterSave = tabs->GetTabIcon(tab) == -1;
        rowAfterSave = pane->Model().rows[static_cast<size_t>(row)].colour;
        lines = EngineLines(coolnt);
        bkCount = coolnt->bkCount;
        // RETURN is the last line, so the typed line is the one before it. If either node is
        // missing bkKind stays -1, which fails the expectation of 1 without following a null
        // pointer.
        ZelLine* added = coolnt->last ? coolnt->last->prev : nullptr;
        bkKind = added ? added->bkKind : -1;
        // The project's own flag and the studio's flag are both reset, so closing the frame after
        // the scenario finds an unchanged project.
        frame->ActiveProject()->SetModifiedFlag(false);
        Studio().projectModified = 0;
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(localMarkerHollow) << "a marker on modified text waits for the save";
    EXPECT_TRUE(markedModified);
    EXPECT_EQ(rowWhileModified, kMacroModifiedColour);
    EXPECT_GT(redPixels, 0) << "no variable name is drawn in red";
    // This has to be an ASSERT: with an empty vector size() - 2 would wrap to a huge index in the
    // next check.
    ASSERT_GE(lines.size(), 3u);
    // The text was typed in lower case; the engine's line comes back in capitals after the save.
    EXPECT_EQ(lines[lines.size() - 2], "GLOBAL.Y = 2");
    EXPECT_EQ(lines.back(), "RETURN");
    EXPECT_EQ(bkKind, 1);
    EXPECT_EQ(bkCount, 1);
    EXPECT_TRUE(markClearedAfterSave);
    EXPECT_EQ(rowAfterSave, kMacroOpenColour);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// The same editor in a modal dialog. The first close is answered with Cancel and must leave it
// open, then a save is made, and a second close is answered with No and must drop just what was
// typed after that save.
TEST(MacroEditorWindow, ModalEditorKeepsEmptyLinesAndCancelGoesBackToEditing) {
    StudioTestFolder folder;
    Assertions().clear();
    bool enterKeptOpen = false, openAfterCancel = false, closedAfterNo = false;
    int boxesAsked = 0, bkKind = -1;
    std::vector<std::string> saved, afterNo;
    wxString caption;
    RunStudio(std::string(SAMPLES_DIR) + "/mill3x.prj", [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        GlVar context = frame->ActiveProject()->Context();
        ZelMacro* coolnt = FindMacroOfMode(context, "COOLNT/*");
        SetWorkMacro(context, coolnt);
        fw::RecordingReporter boxes;
        CMacroEditorDialog dialog(frame);
        caption = dialog.GetTitle();
        // Queued before ShowModal, because that call blocks until the dialog ends. The steps then
        // run inside the modal loop, and the locals they capture stay alive around it.
        dialog.CallAfter([&] {
            CCustomMacroEditCtrl* edit = dialog.Edit();
            edit->SetFocus();
            const int rows = edit->GetLineCount();
            edit->GotoPos(edit->PositionFromLine(rows - 1));
            wxUIActionSimulator sim;
            // With rows lines before, "a = 1" lands on line rows - 1, the second Enter leaves line
            // rows empty, and RETURN moves to rows + 1. Both Enters must go to the text and not
            // press a default button, which enterKeptOpen checks.
            sim.Text("a = 1");
            sim.Char(WXK_RETURN);
            sim.Char(WXK_RETURN);
            uitest::WaitUntil([&] { return edit->GetLineCount() == rows + 2; }, 3000);
            enterKeptOpen = dialog.IsShown() && dialog.IsModal();
            // The caret is on RETURN after the two Enters, so it is put back on "a = 1" before the
            // breakpoint is toggled.
            edit->GotoPos(edit->PositionFromLine(rows - 1));
            dialog.ToggleBreakpoint(); // on the engine at once as well
            boxes.Answer(IDCANCEL);
            dialog.AskAndClose();
            openAfterCancel = dialog.IsModal();
            dialog.Save();
            saved = EngineLines(coolnt);
            // Counted back from the end: RETURN, the empty line, then "A = 1", which carries the
            // breakpoint.
            bkKind = coolnt->last->prev->prev->bkKind;
            // Makes the text modified again after the save, so the next close has something to ask
            // about. With the Cancel question before it that gives the 2 boxes expected, which
            // also means that Save raised none.
            edit->AppendText("* more");
            boxes.Answer(IDNO);
            dialog.AskAndClose();
            boxesAsked = static_cast<int>(boxes.Boxes().size());
        });
        dialog.ShowModal();
        // Reached only once the No answer has ended the modal loop. The engine's lines are read
        // again here and must equal those of the save, without "* more".
        closedAfterNo = !dialog.IsModal();
        afterNo = EngineLines(coolnt);
        frame->ActiveProject()->SetModifiedFlag(false);
        Studio().projectModified = 0;
    });
    EXPECT_EQ(caption, "Macro : COOLNT/*");
    EXPECT_TRUE(enterKeptOpen);
    EXPECT_TRUE(openAfterCancel);
    ASSERT_GE(saved.size(), 4u);
    EXPECT_EQ(saved[saved.size() - 3], "A = 1");
    EXPECT_EQ(saved[saved.size() - 2], ""); // the empty line stays
    EXPECT_EQ(saved.back(), "RETURN");
    EXPECT_EQ(bkKind, 1);
    EXPECT_EQ(boxesAsked, 2);
    EXPECT_TRUE(closedAfterNo);
    EXPECT_EQ(afterNo, saved); // No keeps the saved lines
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Three searches in turn: any case, matching case, and whole word. The first must find something
// and the second nothing, since the same lower-case pattern is used and the macro text is in
// capitals.
TEST(MacroEditorWindow, SearchListsWholeWordsAndOpensAHit) {
    StudioTestFolder folder;
    Assertions().clear();
    int hits = -1, hitsCase = -1;
    long selFrom = -1, selTo = -1;
    bool opened = false;
    RunStudio(std::string(SAMPLES_DIR) + "/mill3x.prj", [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        CDynamicPaneMacroMgr* pane = MacroManagerPane();
        ASSERT_NE(pane, nullptr);
        GlVar context = frame->ActiveProject()->Context();
        ZelMacro* coolnt = FindMacroOfMode(context, "COOLNT/*");
        SetTemporaryMacro(context, nullptr);
        CMacroSearchDlg dialog(frame);
        dialog.CallAfter([&] {
            dialog.Pattern()->SetValue("modal");
            dialog.Find();
            hits = dialog.Count();
            dialog.MatchCase()->SetValue(true);
            dialog.Find();
            hitsCase = dialog.Count();
            dialog.MatchCase()->SetValue(false);
            dialog.WholeWord()->SetValue(true);
            // A dotted name has to count as one whole word here. It is 17 characters long, which
            // is where the 11 + 17 in the last checks comes from.
            dialog.Pattern()->SetValue("MODE.MODAL.COOLNT");
            dialog.Find();
            dialog.OpenHit(0);
            uitest::Settle(100);
            if (CMacroEditorView* view = GetTabViewById(coolnt->tabId)) {
                opened = (coolnt->flags & ZM_OPEN) != 0;
                view->Edit()->GetSel(selFrom, selTo);
                // Turns offsets in the whole text into columns on line index 5, the sixth line. If
                // that line began at 100, a selection from 111 to 128 would give 11 and 28.
                // Without an open view both stay at -1.
                selFrom -= view->Edit()->LineIndex(5);
                selTo -= view->Edit()->LineIndex(5);
            }
            // The hit opens while the search dialog is still modal, so the dialog must be ended by
            // hand for ShowModal to return and the scenario to go on. The shot after it then shows
            // the frame without the dialog.
            dialog.EndModal(wxID_CANCEL);
        });
        dialog.ShowModal();
        uitest::SavePng(uitest::CaptureTopLevel(frame->GetTitle()), "quintar-macro-search");
    });
    EXPECT_GT(hits, 0);
    EXPECT_EQ(hitsCase, 0);
    EXPECT_TRUE(opened);
    EXPECT_EQ(selFrom, 11);
    EXPECT_EQ(selTo, 11 + 17);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

TEST(MacroEditorWindow, NewCommandThroughCreateIsListedInTheManager) {
    StudioTestFolder folder;
    Assertions().clear();
    bool applyFirst = true, createAfterApply = false, okAfterCreate = false;
    int gridRows = -1;
    CString testText;
    bool listed = false;
    RunStudio(std::string(SAMPLES_DIR) + "/mill3x.prj", [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        frame->ShowWorkspace(kMacroManager);
        uitest::Settle(100);
        CDesignNewMacroDlg dialog(frame);
        dialog.CallAfter([&] {
            // The buttons follow the order of the steps: 1515 is off before a pattern is typed,
            // after OnApply 1874 is on and 1515 off, and after OnCreate 1856 is on and 1874 off.
            applyFirst = dialog.IsButtonEnabled(1515);
            dialog.Command()->SetValue("major/#,[ON,#],[OFF],#");
            dialog.OnApply();
            gridRows = dialog.Grid()->GetNumberRows();
            createAfterApply = dialog.IsButtonEnabled(1874) && !dialog.IsButtonEnabled(1515);
            wxGrid* grid = dialog.Grid();
            grid->SetCellValue(0, 1, "M1");
            grid->SetCellValue(0, 2, "R1");
            grid->SetCellValue(1, 1, "M2");
            grid->SetCellValue(2, 2, "X");
            grid->SetCellValue(2, 3, "Y");
            dialog.OnCreate();
            okAfterCreate = dialog.IsButtonEnabled(1856) && !dialog.IsButtonEnabled(1874);
            dialog.OnTest();
            // The test output goes to a pane of the frame, not to the dialog, so it is copied from
            // there before OnOk.
            testText = frame->Runs().panes.testText;
            uitest::SavePng(uitest::CaptureClient(&dialog), "quintar-new-command");
            dialog.OnOk();
        });
        dialog.ShowModal();
        for (const MacroRow& row : MacroManagerPane()->Model().rows)
            if (row.name == "MAJOR/*") listed = true;
        frame->ActiveProject()->SetModifiedFlag(false);
        Studio().projectModified = 0;
    });
    EXPECT_FALSE(applyFirst);
    EXPECT_EQ(gridRows, 3);
    EXPECT_TRUE(createAfterApply);
    EXPECT_TRUE(okAfterCreate);
    // Each # takes the next number, starting again at 1 on each line. With ON the pattern has
    // three, giving 1, ON, 2, 3; with OFF it has two, giving 1, OFF, 2.
    EXPECT_EQ(testText, "MAJOR/1,ON,2,3\r\nMAJOR/1,OFF,2\r\n");
    EXPECT_TRUE(listed);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

TEST(MacroEditorWindow, SyntaxFileFromTheManagerAndBack) {
    StudioTestFolder folder;
    Assertions().clear();
    // The command true ends at once with success, so no real editor opens and waits for input. It
    // is set before the studio starts, and the final 1 replaces a value already in the
    // environment.
    setenv("VISUAL", "true", 1); // the editor the export starts
    const std::string path = folder.Path("syntax.txt");
    bool exported = false, askedSecondTime = false, keptOnNo = false, imported = false,
         missingReported = false;
    bool disabledInEmulator = false;
    CString linesAfter;
    int checkAfter = -1;
    RunStudio(std::string(SAMPLES_DIR) + "/mill3x.prj", [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        CDynamicPaneMacroMgr* pane = MacroManagerPane();
        GlVar context = frame->ActiveProject()->Context();
        ZelMacro* coolnt = FindMacroOfMode(context, "COOLNT/*");
        ApplySyntaxText(context, coolnt, "COOLNT/ON\r\nCOOLNT/OFF", true);
        // The syntax was changed directly on the macro, so the list is refreshed before the row is
        // looked up and selected. The export is given only a path and works on the selected macro.
        pane->RefreshMacroList();
        pane->SelectRow(pane->Model().Find(coolnt));
        fw::RecordingReporter boxes;
        exported = pane->ExportSyntaxTo(path) && boxes.Boxes().empty();
        const std::string first = StudioTestFolder::Read(path);
        // The file now exists, so a second export must ask first. No has to make it return false
        // and leave the content equal to what the first export wrote, and the box count must be
        // exactly 1.
        boxes.Answer(IDNO);
        keptOnNo = !pane->ExportSyntaxTo(path) && StudioTestFolder::Read(path) == first;
        askedSecondTime = boxes.Boxes().size() == 1;
        // The syntax is emptied before the import, so the text found afterwards can only have come
        // from the file.
        ApplySyntaxText(context, coolnt, "", false);
        imported = pane->ImportSyntaxFrom(path);
        linesAfter = SyntaxTextOf(coolnt);
        checkAfter = (coolnt->flags & ZM_SYNTAX) ? 1 : 0;
        // The box count goes from 1 to 2: a missing file is reported to the user as well as by the
        // return value.
        missingReported = !pane->ImportSyntaxFrom(folder.Path("missing.txt")) && boxes.Boxes().size() == 2;
        // Both commands must be disabled in this mode, and a direct call to the export must refuse
        // as well, so the rule does not rest on the menu state alone. The mode is put back before
        // the studio closes.
        Studio().emulatorMode = 1;
        disabledInEmulator = !pane->IsCommandEnabled(ID_MACRO_EXPORT_SYNTAX) &&
                             !pane->IsCommandEnabled(ID_MACRO_IMPORT_SYNTAX) && !pane->ExportSyntaxTo(path);
        Studio().emulatorMode = 0;
        frame->ActiveProject()->SetModifiedFlag(false);
        Studio().projectModified = 0;
    });
    EXPECT_TRUE(exported);
    EXPECT_TRUE(askedSecondTime);
    EXPECT_TRUE(keptOnNo);
    EXPECT_TRUE(imported);
    // The syntax was given without a final line break and comes back with one: each line is closed
    // with CRLF.
    EXPECT_EQ(linesAfter, "COOLNT/ON\r\nCOOLNT/OFF\r\n");
    EXPECT_EQ(checkAfter, 1);
    EXPECT_TRUE(missingReported);
    EXPECT_TRUE(disabledInEmulator);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Several windows are tested in one studio run. Each has its own block, so it is destroyed before
// the next one is built on the same frame.
TEST(MacroEditorWindow, ErrorFreeVariableListVariableAndLibraryWindows) {
    StudioTestFolder folder;
    Assertions().clear();
    // The trailing slash matters: the file names are added straight to this string when the files
    // are read back below.
    const std::string errDir = folder.Path("errfiles/");
    bool filesWritten = false, blankRowAdded = false, libraryDefaults = false, emptyCellKeepsOpen = false;
    int definitionsAfter = -1;
    std::string listBack;
    RunStudio(std::string(SAMPLES_DIR) + "/mill3x.prj", [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        GlVar context = frame->ActiveProject()->Context();
        ZelAPI_POST_SetErrDir(errDir.c_str());
        {
            CErrorDefPropertySheet sheet(frame);
            sheet.Show();
            sheet.SelectPage(1);
            wxGrid* user = sheet.Grid(false);
            const int rows = user->GetNumberRows();
            user->SetCellValue(rows - 1, 0, "7001");
            user->SetCellValue(rows - 1, 1, "Typed, with a comma");
            // Setting a cell from code sends no change event, so the one a user's typing would
            // cause is sent by hand. On it the sheet must add a new blank row below the one just
            // filled, hence rows + 1.
            wxGridEvent changed(user->GetId(), wxEVT_GRID_CELL_CHANGED, user, rows - 1, 1);
            user->ProcessWindowEvent(changed);
            blankRowAdded = user->GetNumberRows() == rows + 1;
            uitest::Settle(100);
            uitest::SavePng(uitest::CaptureClient(&sheet), "quintar-error-definitions");
            // The files must be written before they are read, and && keeps that order. The comma
            // inside the message is written as it stands, without quotes.
            filesWritten =
                sheet.WriteErrorDefinitionFiles() &&
                StudioTestFolder::Read(errDir + "user.err").find("7001,Typed, with a comma,   0") !=
                    std::string::npos &&
                !StudioTestFolder::Read(errDir + "system.err").empty();
        }
        {
            CFreeVarDlg dialog(frame);
            dialog.Press(1298); // New
            FreeVarValues v = dialog.Model().values;
            v.texts[FreeVarValues::kStart] = "#";
            dialog.Model().Edit(v);
            dialog.Press(wxID_OK);
            // Goes from -1 to 0 here, so a count of 0 can be told from a scenario that never came
            // this far. The expected 1 is the definition added through the dialog.
            definitionsAfter = 0;
            for (ZelFreeVar* d = ZelAPI_POST_GetStFreeVarDef(context); d; d = d->next)
                ++definitionsAfter;
        }
        {
            ZelStrNode* templates = ZelAPI_POST_AddToList(nullptr, "X ###.### Y ###.###");
            ZelAPI_POST_SetemPlat1(context, templates);
            CListVariableDlg dialog(frame, ZelAPI_POST_AddToList(nullptr, "a"));
            // The template has two number fields but the list names one variable, so OK must
            // refuse while the second cell is empty. With "b" filled in, the list comes back as
            // "A,B", in capitals and joined by a comma.
            emptyCellKeepsOpen = !dialog.PressOk();
            dialog.Grid()->SetCellValue(0, 2, "b");
            if (dialog.PressOk() && dialog.Variables()) listBack = dialog.Variables()->text;
            // listBack already holds its own copy of the text, so it does not depend on the list
            // after this call.
            ZelAPI_POST_DspModl(dialog.Variables());
        }
        {
            CMacroMSPDlg dialog(frame);
            const MacroLibrarySetting s = dialog.Setting();
            libraryDefaults = s.replacement == "MSP@" && s.protect && s.hide && !s.save;
        }
        frame->ActiveProject()->SetModifiedFlag(false);
        Studio().projectModified = 0;
    });
    EXPECT_TRUE(blankRowAdded);
    EXPECT_TRUE(filesWritten);
    EXPECT_EQ(definitionsAfter, 1);
    EXPECT_TRUE(emptyCellKeepsOpen);
    EXPECT_EQ(listBack, "A,B");
    EXPECT_TRUE(libraryDefaults);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// One editor is taken through its states in order: a breakpoint on unmodified text, a comment that
// modifies it, a save refused during a run, and a close that saves once the run is over.
TEST(MacroEditorWindow, EditorCommandsDuringAndOutsideADebugRun) {
    StudioTestFolder folder;
    Assertions().clear();
    bool f9OnHeadSetsLineTwo = false, refusedDuringRun = false, keptModified = false, closedAfterYes = false;
    bool commented = false;
    std::string savedSecondLine;
    RunStudio(std::string(SAMPLES_DIR) + "/mill3x.prj", [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        frame->ShowWorkspace(kMacroManager);
        CDynamicPaneMacroMgr* pane = MacroManagerPane();
        GlVar context = frame->ActiveProject()->Context();
        ZelMacro* coolnt = FindMacroOfMode(context, "COOLNT/*");
        pane->SelectRow(pane->Model().Find(coolnt));
        pane->RunCommand(ID_MACRO_EDIT);
        uitest::Settle(100);
        CMacroEditorView* view = GetTabViewById(coolnt->tabId);
        ASSERT_NE(view, nullptr);
        // The caret is put on the head line, index 0, where a breakpoint does not stay: the toggle
        // must mark index 1, both in the engine and in the editor's margin.
        view->Edit()->GoToLine(0);
        view->RunCommand(ID_MACRO_TOGGLE_BREAK); // unmodified text: straight into the engine
        f9OnHeadSetsLineTwo = coolnt->first->next->bkKind == 1 && coolnt->bkCount == 1 &&
                              view->Edit()->GetMarker(1, EDIT_MARKER_BREAKPOINT);

        view->Edit()->GoToLine(1);
        view->RunCommand(ID_MACRO_COMMENT);
        commented = view->Edit()->GetLine(1).Left(1) == "*" && view->Edit()->IsModified();
        fw::RecordingReporter boxes;
        // No run is started; setting the flag is enough to make the editor behave as during one.
        // It must be 0 again before the close below, or the Yes answer could not save.
        Studio().debugRunRequested = 1;
        view->SaveMacro();
        refusedDuringRun = boxes.LastText() == "Macro cannot be saved during execution.";
        keptModified = view->Edit()->IsModified();
        view->RunCommand(ID_MACRO_CLOSE_ALL); // a modified editor stays open during a run
        // Comparing with the earlier pointer shows that the very same view is still open.
        keptModified = keptModified && GetTabViewById(coolnt->tabId) == view;
        Studio().debugRunRequested = 0;

        boxes.Answer(IDYES);
        // The view is closed by this command, so from here on only the macro's own record is read.
        // ZM_OPEN must be cleared and the commented line must be in the engine.
        view->RunCommand(ID_MACRO_CLOSE);
        uitest::Settle(100);
        closedAfterYes = !(coolnt->flags & ZM_OPEN) && MacroEditorViews().empty();
        savedSecondLine = coolnt->first->next->text;
        frame->ActiveProject()->SetModifiedFlag(false);
        Studio().projectModified = 0;
    });
    EXPECT_TRUE(f9OnHeadSetsLineTwo);
    EXPECT_TRUE(commented);
    EXPECT_TRUE(refusedDuringRun);
    EXPECT_TRUE(keptModified);
    EXPECT_TRUE(closedAfterYes);
    // The star is put in front of the line and the indent after it stays.
    EXPECT_EQ(savedSecondLine, "*   CASE (CLDATAM)");
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

TEST(MacroEditorWindow, NewMacroFromTheManagerAndTheErrorsOfASave) {
    StudioTestFolder folder;
    Assertions().clear();
    bool entryShown = false, opened = false, errorsShown = false;
    int errorRows = -1;
    std::vector<std::string> linesAfter;
    RunStudio(std::string(SAMPLES_DIR) + "/mill3x.prj", [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        frame->ShowWorkspace(kMacroManager);
        CDynamicPaneMacroMgr* pane = MacroManagerPane();
        GlVar context = frame->ActiveProject()->Context();
        // RunCommand opens a modal dialog and does not return until it is closed, so the answer is
        // queued first and runs inside the dialog's loop. The Settle gives the dialog time to
        // appear.
        pane->CallAfter([&] {
            uitest::Settle(100);
            if (auto* dialog = OpenModal<CGetDataDlg>()) {
                entryShown = true;
                dialog->Entry()->SetValue("drill");
                dialog->PressOk();
            }
        });
        pane->RunCommand(ID_MACRO_NEW);
        uitest::Settle(100);
        ZelMacro* drill = FindMacroOfMode(context, "DRILL/*");
        ASSERT_NE(drill, nullptr);
        CMacroEditorView* view = GetTabViewById(drill->tabId);
        opened = view && pane->SelectedRow() == pane->Model().Find(drill);
        ASSERT_NE(view, nullptr);

        ASSERT_NE(ZelAPI_POST_DoComp(context, drill->first), 0); // compiled: a save checks it again
        view->Edit()->GotoPos(view->Edit()->PositionFromLine(1));
        // The parenthesis is never closed, which gives the save an error to report. The line goes
        // in at index 1, between the head and RETURN.
        view->Edit()->AddText("A = (1\n");
        // Queued for the same reason as the name entry: SaveMacro shows the error window and waits
        // for it. Without the EndModal here the save would not return.
        view->CallAfter([&] {
            uitest::Settle(100);
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w);
                    d && d->IsModal() && d->GetTitle() == "Macro Error(s)") {
                    errorsShown = true;
                    if (auto* list = dynamic_cast<wxListCtrl*>(d->FindWindow(1419)))
                        errorRows = list->GetItemCount();
                    uitest::SavePng(uitest::CaptureClient(d), "quintar-macro-errors");
                    d->EndModal(wxID_OK);
                }
        });
        view->SaveMacro();
        linesAfter = EngineLines(drill);
        frame->ActiveProject()->SetModifiedFlag(false);
        Studio().projectModified = 0;
    });
    EXPECT_TRUE(entryShown);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(errorsShown);
    EXPECT_GT(errorRows, 0);
    // A save with errors still stores the text, so the user does not lose work; the faulty line is
    // expected between head and RETURN.
    EXPECT_EQ(linesAfter,
              (std::vector<std::string>{"DRILL/*", "A = (1", "RETURN"})); // kept despite the errors
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

} // namespace

// Import from the manager's toolbar: the file chosen in the open dialog, COOLNT/* taken in the Import
// Macro window, the list refilled with the new macro record; a cancelled file dialog imports nothing.
TEST(MacroEditorWindow, ImportTakesMacrosOfAnotherProjectIntoTheManager) {
    StudioTestFolder folder;
    Assertions().clear();
    std::string text = StudioTestFolder::Read(std::string(SAMPLES_DIR) + "/mill3x.prj");
    const std::string from = "|   CASE (CLDATAM)";
    text.replace(text.find(from), from.size(), "|   GLOBAL.IMPORTED = 1\n" + from);
    const std::string source = folder.Write("source.prj", text);
    bool enabled = false, cancelledImports = true, windowShown = false, offered = false, listed = false;
    bool modified = false;
    size_t requests = 0;
    bool filterHasMacroFiles = false;
    std::vector<std::string> lines;
    RunStudio(std::string(SAMPLES_DIR) + "/mill3x.prj", [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        frame->ShowWorkspace(kMacroManager);
        uitest::Settle(100);
        CDynamicPaneMacroMgr* pane = MacroManagerPane();
        ASSERT_NE(pane, nullptr);
        GlVar context = frame->ActiveProject()->Context();
        enabled = pane->ToolBar()->GetToolEnabled(ID_MACRO_IMPORT);
        {
            // The cancelled request has its own block and object, so it is not counted among the
            // requests of the second, which must be exactly 1.
            fw::ScriptedFileRequests files;
            files.Cancel();
            cancelledImports = pane->ImportMacros();
        }

        fw::ScriptedFileRequests files;
        const wxFileName chosen(wxString::FromUTF8(source));
        files.Choose(chosen.GetPath().utf8_string().c_str(), {chosen.GetFullName().utf8_string().c_str()});
        int tries = 0;
        // The import window appears only after the file request has been answered, so this looks
        // for it and queues itself again until it is found. It gives up at the 200th call, after
        // 199 repeats. It is a std::function so that it can refer to itself by name.
        std::function<void()> answer = [&] {
            CImportMacroDlg* dialog = OpenModal<CImportMacroDlg>();
            if (!dialog) {
                if (++tries < 200) app.CallAfter(answer);
                return;
            }
            windowShown = true;
            const int item = dialog->List()->FindString("COOLNT/*");
            offered = item != wxNOT_FOUND;
            if (offered) dialog->List()->SetSelection(item);
            static_cast<wxCheckBox*>(dialog->FindWindow(1342))->SetValue(false);
            uitest::Settle(100);
            uitest::SavePng(uitest::CaptureClient(dialog), "quintar-macro-import");
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(dialog->FindWindow(wxID_OK));
            dialog->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
        };
        // Must be queued before the tool event is sent, because that call does not return until
        // the import window is closed.
        app.CallAfter(answer);
        wxCommandEvent tool(wxEVT_TOOL, ID_MACRO_IMPORT);
        tool.SetEventObject(pane->ToolBar());
        pane->ToolBar()->ProcessWindowEvent(tool);
        uitest::Settle(100);
        requests = files.FileRequests().size();
        if (requests)
            for (const fw::FileFilter& f : files.FileRequests().front().filters)
                if (CString(f.pattern).Find("*.mac") >= 0) filterHasMacroFiles = true;
        // The macro is looked up only after the import, since the import puts a new record in
        // place; a pointer taken earlier would lead to the old one.
        ZelMacro* coolnt = FindMacroOfMode(context, "COOLNT/*");
        lines = EngineLines(coolnt);
        const int row = pane->Model().Find(coolnt);
        listed = row >= 0 && pane->Grid()->GetItemText(row) == "COOLNT/*";
        modified = Studio().projectModified != 0 || frame->ActiveProject()->IsModified();
        frame->ActiveProject()->SetModifiedFlag(false);
        Studio().projectModified = 0;
    });
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(cancelledImports);
    EXPECT_EQ(requests, 1u);
    EXPECT_TRUE(filterHasMacroFiles);
    EXPECT_TRUE(windowShown);
    EXPECT_TRUE(offered);
    ASSERT_GE(lines.size(), 2u);
    // Index 1 is the line after the head, where the marker line was put in the source file.
    // Finding it shows that the sample's own macro was replaced.
    EXPECT_NE(lines[1].find("IMPORTED"), std::string::npos) << lines[1];
    EXPECT_TRUE(listed);
    EXPECT_TRUE(modified);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}
