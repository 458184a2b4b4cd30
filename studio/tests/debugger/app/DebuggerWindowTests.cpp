// The debugger in the running studio: a breakpoint in a called macro, Debug, the break shown in
// the caption, the editor tab and the Autos, Watch and Call Stack panes; Step in, Stop, and a close
// of the main window while paused.
#include "MainFrame.h"
#include "QuintarApp.h"

#include "../../StudioTestFolder.h"

#include "core/QuintarDoc.h"
#include "core/StudioRibbon.h"
#include "core/StudioState.h"
#include "core/DebugCommands.h"
#include "debugger/DebuggerCore.h"
#include "debugger/EngineInterface.h"
#include "debugger/StatementBreakpoints.h"
#include "debugger/ui/BreakpointsDialog.h"
#include "debugger/ui/DebuggerPanes.h"
#include "debugger/ui/ExamineSheet.h"
#include "debugger/ui/JournalPanes.h"
#include "debugger/ui/ListingPanes.h"
#include "macros/ui/MacroEditorDialog.h"
#include "macros/ui/MacroEditorView.h"
#include "core/JobFile.h"
#include "runpanes/ui/ExecutePane.h"
#include "runpanes/ui/TestPanes.h"
#include "runpanes/RunPaneLogic.h"

#include "ui/Commands.h"
#include "ui/CaptionBar.h"
#include "ui/ListCellEditor.h"
#include "ui/NestedLoop.h"
#include "ui/PropertyList.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/grid.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/choice.h>
#include <wx/timer.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

using namespace quintar;

namespace {

// Holds the wx assert messages of the current run. It is a function-level static because the
// assert handler is a lambda without captures and can reach no test's locals. Every test clears it
// first and expects it to be empty at the end.
std::vector<std::string>& Assertions() {
    static std::vector<std::string> failures;
    return failures;
}

// Dispatches pending events and sleeps 40 ms per round, so the default of 8 rounds takes at least
// 320 ms. Timers and event handlers can run inside this call, so state read before it may have
// changed afterwards.
void Settle(int rounds = 8) {
    for (int i = 0; i < rounds; ++i) {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
}

// Reads the pixels from the root window, so the picture is what the screen shows at the window's
// rectangle, including whatever lies on top of it. The rectangle has to lie within the screen, or
// XGetImage reports BadMatch. If the display can't be opened or no image is returned, the result
// is not IsOk(), which callers check before saving.
wxImage Shot(wxWindow* window) {
    const wxPoint origin = window->GetScreenPosition();
    const wxSize size = window->GetSize();
    wxImage image;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return image;
    if (XImage* shot = XGetImage(display, DefaultRootWindow(display), origin.x, origin.y, size.x, size.y,
                                 AllPlanes, ZPixmap)) {
        // The false skips clearing the new image, since the loops below write each pixel.
        image.Create(size.x, size.y, false);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, which
                // assumes a TrueColor visual with that layout. A pixel 0x336699 becomes 51, 102,
                // 153.
                const unsigned long p = XGetPixel(shot, x, y);
                image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return image;
}

// The studio application with a test scenario run inside its own event loop. The scenario works on
// live windows, and afterwards the main window is closed so that the loop ends and RunApp gets
// control back.
class CScenarioApp : public CQuintarApp {
public:
    explicit CScenarioApp(std::function<void(CScenarioApp&)> scenario) : m_scenario(std::move(scenario)) {
        SetSplashDelay(10);
    }
    BOOL InitInstance() override {
        if (!CQuintarApp::InitInstance()) return FALSE;
        // Deferred because the main event loop starts after InitInstance has returned. An ASSERT_
        // that fails in a scenario returns from the scenario's lambda alone, so the close below
        // still happens and the test doesn't hang.
        CallAfter([this] {
            Settle();
            m_scenario(*this);
            // The true forces the close, so a handler can't veto it. The checks cover a scenario
            // that has already got rid of the window.
            if (m_pMainWnd && !m_pMainWnd->IsBeingDeleted()) m_pMainWnd->Close(true);
        });
        return TRUE;
    }

private:
    std::function<void(CScenarioApp&)> m_scenario;
};

// Runs the whole studio once, from start to exit, with the project as its command-line argument.
// The windows and the app are gone when this returns, so scenarios copy what they see into the
// test's locals and the expectations follow the call.
int RunApp(const std::string& project, std::function<void(CScenarioApp&)> scenario) {
    // Asserts are collected instead of shown: the default handler may open a dialog, and the
    // scenario would then wait for somebody to close it.
    wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                          const wxString& msg) {
        Assertions().push_back((file + ":" + std::to_string(line) + " " + cond + " " + msg).ToStdString());
    });
    std::vector<std::string> storage = {"quintar", project};
    std::vector<char*> argv;
    // These pointers go into the strings' own buffers, so storage must stay unchanged and alive
    // until wxEntry returns.
    for (std::string& s : storage)
        argv.push_back(s.data());
    // argv ends with a null pointer that argc does not count: here argc is 2 and the vector holds
    // 3 entries.
    argv.push_back(nullptr);
    int argc = static_cast<int>(storage.size());
    // Setting the instance first makes wxEntry use this object instead of creating an app itself.
    // wx deletes it during its cleanup, hence the plain new.
    wxApp::SetInstance(new CScenarioApp(std::move(scenario)));
    return wxEntry(argc, argv.data());
}

// Processes the command at once instead of queueing it, so the call returns when the handler does.
// For Start Debugging this means after the whole run, with any breaks handled in nested loops
// meanwhile.
void Command(wxWindow* frame, UINT id) {
    wxCommandEvent event(wxEVT_MENU, WxCommandId(id));
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
}

// The sample post with COOLNT calling a HELPER macro that has a local.
std::string DebugProject(StudioTestFolder& folder) {
    // Both marker strings must occur in the sample, since replace throws out_of_range when find
    // returns npos. The tests count HELPER's lines from 1: the macro head, LEVEL, GLOBAL.HELPED,
    // RETURN. With DEPTH = 2 passed in, LEVEL becomes 3. Changing these lines changes the
    // breakpoints, rows and values the tests expect.
    std::string text = StudioTestFolder::Read(std::string(SAMPLES_DIR) + "/mill3x.prj");
    const std::string coolnt = "|COOLNT/*\n";
    text.replace(text.find(coolnt), coolnt.size(), "|COOLNT/*\n|   DEPTH = 2\n|   CALL (HELPER/DEPTH)\n");
    const std::string rapid = "[macro \"RAPID/*\"]";
    // The new macro section goes in front of RAPID's, whose header is put back at the end of the
    // replacement.
    text.replace(text.find(rapid), rapid.size(),
                 "[macro \"HELPER/*\"]\nflags = 0x00000001\ninclude = ~\nlines <<\n|HELPER/*\n"
                 "|   LEVEL = CLDATAN.1 + 1\n|   GLOBAL.HELPED = LEVEL\n|RETURN\n>>\n\n" +
                     rapid);
    return folder.Write("debug.prj", text);
}

// Runs `atBreak` once the studio sits in a break: a timer looks while the nested loop waits.
class CBreakWatcher : public wxTimer {
public:
    // Polls every 20 ms until the conditions in Notify hold. It must be armed before the command
    // that leads to the break, because that command does not return while the studio is paused.
    void When(std::function<void()> atBreak) {
        m_atBreak = std::move(atBreak);
        Start(20);
    }
    void Notify() override {
        // Both conditions are needed: a break state on its own doesn't yet mean that the nested
        // loop is waiting, and a nested loop on its own doesn't mean a break.
        if (!m_atBreak || !Studio().breakState || CNestedLoop::Depth() == 0) return;
        // The timer stops and the action is moved out before it runs, because the action may call
        // Settle, which dispatches events. A further tick would otherwise start the same action
        // again inside itself.
        Stop();
        auto action = std::exchange(m_atBreak, nullptr);
        action();
    }

private:
    std::function<void()> m_atBreak;
};

// The text of the statement the run stands on, without its leading spaces. It is empty when there
// is no current line or no text. A blank line gives "" as well, because find_first_not_of returns
// npos and erase then removes everything.
std::string CurrentText(GlVar ctx) {
    std::string text = ctx->run->curLine && ctx->run->curLine->text ? ctx->run->curLine->text : "";
    return text.erase(0, text.find_first_not_of(' '));
}

// The Debug button handler stays on the stack for the whole scenario. The first break's action
// runs from a timer inside the pause loop, reads the panes and steps in; the second break's action
// reads the next statement and stops the run; then the handler returns and the state after the run
// is read.
TEST(DebuggerWindow, BreakInACalledMacroStepAndStop) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = DebugProject(folder);
    std::vector<std::string> captions;
    std::string firstStatement, secondStatement;
    // The start values here and below differ from the expected ones, so a scenario that ends early
    // on an ASSERT_ fails the checks instead of passing by default.
    int currentRow = -1, loopDepthAtBreak = 0, loopDepthAfter = -1, runAfter = -1;
    std::vector<std::string> autos, watch, stack;
    int inputRows = -1, outputRows = -1, inputCurrent = -2;
    std::string currentInputText;
    bool shotSaved = false, busyAtBreak = false, executeEnabledAtBreak = true, executeEnabledAfter = false;
    std::string tabAtBreak;
    int tabRemembered = -1;
    // The remembered tab outlives a single run of the app, so it is set to 0 before this test and
    // again after it. Otherwise the tab chosen at the break would carry over to later tests.
    Debugger().errorTabIndex = 0;
    RunApp(project, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        CQuintarDoc* doc = frame->ActiveProject();
        ASSERT_NE(doc, nullptr);
        GlVar ctx = doc->Context();
        auto previous = DebuggerHooks().setCaption;
        // Records each caption and passes it on to the earlier hook, so the caption bar keeps
        // working. The lambda refers to locals, which is why the earlier hook is put back before
        // the scenario ends.
        DebuggerHooks().setCaption = [&, previous](const CString& text) {
            captions.push_back(text.GetString());
            if (previous) previous(text);
        };
        // Gives a fixed answer in place of a question to the user, so that the run goes on without
        // anybody at the screen.
        DebuggerHooks().ask = [](const CString&, bool& dontAsk) {
            dontAsk = true;
            return 7;
        };
        Command(frame, ID_SHOW_EXECUTE);
        Settle();
        frame->Runs().panes.inputFile = (std::string(SAMPLES_DIR) + "/mill3x.apt").c_str();
        frame->Runs().panes.outputFile = folder.Path("debug.nc").c_str();
        frame->Runs().panes.displayOutput = false;
        // Statement 3 is GLOBAL.HELPED = LEVEL. The run halts before executing it, so at the break
        // LEVEL has its value and GLOBAL.HELPED has none yet.
        SetStatementBreakpoint(FindMacroOfMode(ctx, "HELPER/*"), 3, 1, nullptr, 0);
        WatchRows().Fill({"LEVEL", "GLOBAL.HELPED"});

        // Both watchers live in the scenario's scope, which outlasts the run: OnDebugButton
        // returns after the last break, so neither timer is destroyed while it is still needed.
        CBreakWatcher watcher, second;
        watcher.When([&] {
            Settle(4);
            loopDepthAtBreak = CNestedLoop::Depth();
            busyAtBreak = ExecutePane()->Busy();
            if (CListingPane* in = ListingPane(true)) {
                inputRows = in->Grid()->GetNumberRows();
                inputCurrent = InputLines().current;
                // The current row may be negative when no input line is current, and the grid must
                // not be asked for such a row.
                if (inputCurrent >= 0)
                    currentInputText = in->Grid()->GetCellValue(inputCurrent, 1).utf8_string();
            }
            if (CListingPane* out = ListingPane(false)) outputRows = out->Grid()->GetNumberRows();
            // Updated by hand, so the state read next doesn't depend on when the pane last
            // refreshed its buttons.
            ExecutePane()->UpdateRunButtons();
            executeEnabledAtBreak = ExecutePane()->ExecuteButton()->IsEnabled();
            firstStatement = CurrentText(ctx);
            ZelMacro* helper = FindMacroOfMode(ctx, "HELPER/*");
            // Looks for the row that carries the current-statement marker. Rows count from 0, so
            // statement 3 is row 2. Without an open tab for the macro, currentRow stays -1.
            if (CMacroEditorView* view = helper ? GetTabViewById(helper->tabId) : nullptr)
                for (int row = 0; row < view->Edit()->GetLineCount(); ++row)
                    if (view->Edit()->GetMarker(row, 0x80000)) currentRow = row;
            // Reads a pane as "first column=second column", one string per row. A missing pane
            // gives an empty list through the loop condition.
            const auto texts = [](DebuggerPaneKind kind) {
                std::vector<std::string> out;
                CDebuggerGridPane* pane = DebuggerPane(kind);
                for (int r = 0; pane && r < pane->Grid()->GetNumberRows(); ++r)
                    out.push_back((pane->Grid()->GetCellValue(r, 0) + "=" + pane->Grid()->GetCellValue(r, 1))
                                      .utf8_string());
                return out;
            };
            autos = texts(DebuggerPaneKind::Autos);
            watch = texts(DebuggerPaneKind::Watch);
            stack = texts(DebuggerPaneKind::CallStack);
            wxAuiNotebook* group = frame->Docking().GetGroupNotebook(kAutosGroupId);
            if (group && group->GetSelection() != wxNOT_FOUND)
                tabAtBreak = group->GetPageText(static_cast<size_t>(group->GetSelection())).utf8_string();
            const wxImage shot = Shot(frame);
            // Creates missing parent folders too, and an existing folder is no error, so tests can
            // share the folder and run in any order.
            wxFileName::Mkdir(STUDIO_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            shotSaved = shot.IsOk() && shot.SaveFile(wxString(STUDIO_SHOT_DIR) + "/quintar-debug-break.png",
                                                     wxBITMAP_TYPE_PNG);
            // The tab the user leaves forward is the one the next run starts with.
            frame->Docking().ActivateTab(kAutosGroupId, 2);
            // Armed with no Settle before the step command. The studio is still in the first break
            // here, so a tick dispatched now would meet the watcher's conditions and read the
            // first statement again.
            second.When([&] {
                secondStatement = CurrentText(ctx);
                Command(frame, ID_DEBUG_STOP);
            });
            Command(frame, ID_DEBUG_STEP_IN);
        });
        // Debug in the execute pane.
        ASSERT_NE(ExecutePane(), nullptr);
        // The file names were set in the panes' data after the pane was shown, so they are put
        // into its controls before the button handler runs.
        ExecutePane()->TransferToControls();
        // Returns when the run has ended, which here is after the Stop sent from the second break.
        // The lines below therefore see the state after debugging.
        ExecutePane()->OnDebugButton();
        executeEnabledAfter = ExecutePane()->ExecuteButton()->IsEnabled();
        loopDepthAfter = CNestedLoop::Depth();
        runAfter = Studio().debugRunRequested;
        // Copied here because the value is set back to 0 after the app has exited.
        tabRemembered = Debugger().errorTabIndex;
        DebuggerHooks().setCaption = previous;
    });
    Debugger().errorTabIndex = 0;
    EXPECT_EQ(tabAtBreak, "Autos") << "a first run brings the group's first tab forward";
    EXPECT_EQ(tabRemembered, 2);
    EXPECT_EQ(loopDepthAtBreak, 1);
    EXPECT_TRUE(busyAtBreak);
    EXPECT_GT(inputRows, 20);
    EXPECT_EQ(currentInputText, "COOLNT/ON") << inputCurrent;
    EXPECT_GT(outputRows, 0);
    EXPECT_FALSE(executeEnabledAtBreak);
    EXPECT_TRUE(executeEnabledAfter);
    EXPECT_EQ(firstStatement, "GLOBAL.HELPED = LEVEL");
    EXPECT_EQ(secondStatement, "RETURN");
    ASSERT_FALSE(captions.empty());
    // COOLNT sets DEPTH = 2 and calls HELPER/DEPTH, and the caption shows the call with the value
    // filled in: HELPER/2.
    EXPECT_NE(std::find(captions.begin(), captions.end(), "HELPER/2"), captions.end())
        << "the caption shows the statement of the call";
    EXPECT_EQ(captions.back(), "") << "emptied when the run ends";
    EXPECT_EQ(currentRow, 2) << "the tab marks line 3";
    // LEVEL is CLDATAN.1 + 1, so 2 + 1 = 3, shown with six decimals.
    EXPECT_EQ(autos, (std::vector<std::string>{"LEVEL=3.000000"}));
    // One row more than the two names filled in above.
    ASSERT_EQ(watch.size(), 3u);
    EXPECT_EQ(watch[0], "LEVEL=3.000000");
    EXPECT_EQ(watch[1], "GLOBAL.HELPED=*** Undefined ***");
    // At least two entries, because COOLNT called HELPER. The innermost macro comes first.
    ASSERT_GE(stack.size(), 2u);
    EXPECT_EQ(stack[0], "HELPER/*=GLOBAL.HELPED = LEVEL");
    EXPECT_TRUE(shotSaved);
    EXPECT_EQ(loopDepthAfter, 0);
    EXPECT_EQ(runAfter, 0);
    // The message after << is evaluated only when the expectation fails, so front() isn't called
    // on an empty list. The other tests end the same way.
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// The close request arrives from inside the pause loop, while the Start Debugging command is still
// on the stack. It has to end the run first and must leave the main window standing.
TEST(DebuggerWindow, ClosingWhilePausedStopsTheRunAndKeepsTheWindow) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = DebugProject(folder);
    bool paused = false, shownAfter = false;
    int depthAfter = -1;
    RunApp(project, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        GlVar ctx = frame->ActiveProject()->Context();
        DebuggerHooks().ask = [](const CString&, bool& dontAsk) {
            dontAsk = true;
            return 7;
        };
        Command(frame, ID_SHOW_EXECUTE);
        Settle();
        frame->Runs().panes.inputFile = (std::string(SAMPLES_DIR) + "/mill3x.apt").c_str();
        frame->Runs().panes.outputFile = folder.Path("close.nc").c_str();
        frame->Runs().panes.displayOutput = false;
        SetStatementBreakpoint(FindMacroOfMode(ctx, "HELPER/*"), 2, 1, nullptr, 0);
        CBreakWatcher watcher;
        watcher.When([&] {
            paused = true;
            // Close without force lets the frame's handler refuse, unlike the forced Close(true)
            // with which the app ends each scenario.
            frame->Close();
        });
        Command(frame, ID_START_DEBUGGING);
        depthAfter = CNestedLoop::Depth();
        // Gives a pending destruction of the frame time to happen, so the next line would notice
        // it.
        Settle(2);
        // The pointers are compared first, so IsShown is called only on a frame the app still
        // holds.
        shownAfter = app.Frame() == frame && frame->IsShown();
    });
    EXPECT_TRUE(paused);
    EXPECT_EQ(depthAfter, 0);
    EXPECT_TRUE(shownAfter);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Runs `action` once a window of type T is shown (a modal one waits in its own loop meanwhile).
template <class T> class CWhenShown : public wxTimer {
public:
    // To be armed before the command that opens the window: with a modal window that command
    // returns only after the window has closed, and the ticks arrive through the modal loop.
    void When(std::function<void(T&)> action) {
        m_action = std::move(action);
        Start(20);
    }
    void Notify() override {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* found = dynamic_cast<T*>(w); found && found->IsShown() && m_action) {
                // Stopped and emptied first, as in CBreakWatcher, because the action may yield.
                // The return after the action matters too: closing a window can change
                // wxTopLevelWindows, and the loop must not go on over the changed list.
                Stop();
                auto action = std::exchange(m_action, nullptr);
                action(*found);
                return;
            }
    }

private:
    std::function<void(T&)> m_action;
};

// The rows of a page's group, "name=value".
std::vector<std::string> PageRows(CExaminePage* page) {
    // Reads the first group alone. The list is empty for a missing page, a grid without groups and
    // a group without rows, so a caller that must tell these apart has to look at the grid itself.
    std::vector<std::string> rows;
    wxPropertyGrid* grid = page ? page->List()->GetGrid() : nullptr;
    if (!grid || grid->GetRoot()->GetChildCount() == 0) return rows;
    wxPGProperty* group = grid->GetRoot()->Item(0);
    for (unsigned i = 0; i < group->GetChildCount(); ++i)
        rows.push_back((group->Item(i)->GetLabel() + "=" + group->Item(i)->GetValueAsString()).utf8_string());
    return rows;
}

// Three levels are nested here: the debug run, the break's action, and the sheet's action, which
// runs while the examine command waits for the sheet to close.
TEST(DebuggerWindow, ExamineAtABreakShowsTheSheetPageByPage) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = DebugProject(folder);
    int pages = -1, captionHeight = -1, captionNeeds = 0, emulatorPages = -1;
    // Starts with a dummy row, because the expected result is an empty list and an untouched
    // vector would otherwise pass.
    std::vector<std::string> emulatorPlane = {"not filled"};
    std::string planeGroup;
    bool okShown = true, shotSaved = false, stillOpen = false;
    std::string caption, group;
    std::vector<std::string> functions, globals, reg, cancelled;
    RunApp(project, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        GlVar ctx = frame->ActiveProject()->Context();
        DebuggerHooks().ask = [](const CString&, bool& dontAsk) {
            dontAsk = true;
            return 7;
        };
        Command(frame, ID_SHOW_EXECUTE);
        Settle();
        frame->Runs().panes.inputFile = (std::string(SAMPLES_DIR) + "/mill3x.apt").c_str();
        frame->Runs().panes.outputFile = folder.Path("examine.nc").c_str();
        frame->Runs().panes.displayOutput = false;
        SetStatementBreakpoint(FindMacroOfMode(ctx, "HELPER/*"), 3, 1, nullptr, 0);
        CBreakWatcher watcher;
        CWhenShown<CExaminePropertySheet> sheetShown;
        watcher.When([&] {
            // The caption bar shows the statement whole.
            for (wxWindow* child : frame->GetChildren())
                if (auto* bar = dynamic_cast<CCaptionBar*>(child)) {
                    captionHeight = bar->GetSize().y;
                    captionNeeds = bar->GetBestSize().y;
                }
            // Armed before the examine command, which does not return until PressCancel below
            // closes the sheet.
            sheetShown.When([&](CExaminePropertySheet& sheet) {
                Settle(4);
                pages = sheet.GetPageCount();
                caption = sheet.GetTitle().utf8_string();
                okShown = sheet.GetButton(wxID_OK) && sheet.GetButton(wxID_OK)->IsShown();
                CExaminePage* function = sheet.ExaminePage(0);
                group = function->List()->GetGrid()->GetRoot()->Item(0)->GetLabel().utf8_string();
                functions = PageRows(function);
                sheet.SetActivePage(1);
                Settle(2);
                globals = PageRows(sheet.ExaminePage(1));
                CExaminePage* registers = sheet.ExaminePage(5);
                sheet.SetActivePage(5);
                Settle(2);
                // Replaces the prompt for a name: true stands for a confirmed entry, false for a
                // cancelled one. The command is run once each way, and the rows after the
                // cancelled entry must equal those after the confirmed one.
                registers->askName = [](std::string& name) {
                    name = "X";
                    return true;
                };
                registers->OnGridCommand(0);
                reg = PageRows(registers);
                registers->askName = [](std::string&) { return false; };
                registers->OnGridCommand(0);
                cancelled = PageRows(registers);
                Settle(2);
                const wxImage shot = Shot(&sheet);
                wxFileName::Mkdir(STUDIO_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
                shotSaved = shot.IsOk() && shot.SaveFile(wxString(STUDIO_SHOT_DIR) + "/quintar-examine.png",
                                                         wxBITMAP_TYPE_PNG);
                sheet.PressCancel();
            });
            Command(frame, ID_DEBUG_EXAMINE);
            // After the sheet the pause loop must be the one nested loop left, and the break must
            // still be in force.
            stillOpen = Studio().breakState && CNestedLoop::Depth() == 1;
            // In controller-emulator mode: thirteen pages, the working plane empty.
            Studio().emulatorMode = 1;
            {
                CExaminePropertySheet sheet(frame);
                emulatorPages = sheet.GetPageCount();
                sheet.SetActivePage(8);
                emulatorPlane = PageRows(sheet.ExaminePage(8));
                wxPropertyGrid* grid = sheet.ExaminePage(8)->List()->GetGrid();
                // Keeps the group's label, because an empty row list alone could also mean that
                // the page has no group.
                if (grid->GetRoot()->GetChildCount() > 0)
                    planeGroup = grid->GetRoot()->Item(0)->GetLabel().utf8_string();
            }
            Studio().emulatorMode = 0;
            // Ends the run, so that the Start Debugging command below returns and the scenario can
            // finish.
            Command(frame, ID_DEBUG_STOP);
        });
        Command(frame, ID_START_DEBUGGING);
    });
    EXPECT_GE(captionHeight, captionNeeds);
    EXPECT_GT(captionNeeds, 10);
    EXPECT_EQ(pages, 9);
    EXPECT_EQ(caption, "Debugger Variables");
    EXPECT_FALSE(okShown) << "the Function page hides the sheet's buttons";
    EXPECT_EQ(group, "Function");
    ASSERT_FALSE(functions.empty());
    // rfind with position 0 tests for a prefix: it returns 0 if the text starts with FUNCTION. and
    // npos if not.
    EXPECT_EQ(functions[0].rfind("FUNCTION.", 0), 0u) << functions[0];
    ASSERT_FALSE(globals.empty());
    for (const std::string& g : globals)
        EXPECT_EQ(g.rfind("GLOBAL.", 0), 0u) << g;
    ASSERT_EQ(reg.size(), 19u);
    EXPECT_EQ(reg[0], "NAME=X");
    EXPECT_EQ(cancelled, reg) << "a cancelled name entry changes nothing";
    EXPECT_TRUE(shotSaved);
    EXPECT_TRUE(stillOpen) << "the break goes on after the sheet";
    EXPECT_EQ(emulatorPages, 13);
    EXPECT_EQ(planeGroup, "Working Plane") << "the page was filled";
    EXPECT_TRUE(emulatorPlane.empty());
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

TEST(DebuggerWindow, RunPanesTakeTheMainKeysTheEditCommandsAndShowImages) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = DebugProject(folder);
    int stepOvers = 0, toggles = 0;
    bool imagesShown = false, journalImages = false, shotSaved = false;
    bool labelsBlack = true, labelsOnPane = true, secondButtonHidden = false;
    std::string commandAfterCut, outputAfterPaste, outputAfterRedo;
    RunApp(project, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        Command(frame, ID_SHOW_TEST);
        Settle();
        // Counters take the place of the real handlers, so one key press shows up as exactly one
        // count and no debugging starts.
        BindCommand(frame, ID_DEBUG_STEP_OVER, [&] { ++stepOvers; });
        BindCommand(frame, 34139, [&] { ++toggles; });
        CDynamicPaneTestCommand* test = TestCommandPane();
        CDynamicPaneExecute* execute = ExecutePane();
        ASSERT_NE(test, nullptr);
        ASSERT_NE(execute, nullptr);
        imagesShown = true;
        // Each of the four buttons must have a bitmap, no text and a tooltip. A single miss turns
        // the flag false for good.
        for (wxButton* b : {execute->ExecuteButton(), execute->DebugButton(), execute->CancelButton(),
                            test->ExecuteButton()})
            imagesShown = imagesShown && b->GetBitmap().IsOk() && b->GetLabel().empty() && b->GetToolTip();
        if (CDataTabBar4* journal = JournalPane())
            journalImages =
                journal->JournalBox()->GetBitmap().IsOk() && journal->JournalBox()->GetBitmapPressed().IsOk();
        // F10 and F9 typed in the command edit run the frame's commands; Enter stays the edit's.
        const auto key = [](wxWindow* target, int code) {
            wxKeyEvent event(wxEVT_CHAR_HOOK);
            event.m_keyCode = code;
            event.SetEventObject(target);
            target->GetEventHandler()->ProcessEvent(event);
        };
        key(test->Edit(), WXK_F10);
        key(test->Edit(), WXK_F9);
        // Both counters are expected to be 1 at the end, so Enter must not have run either
        // command.
        key(test->Edit(), WXK_RETURN);
        // Cut goes to the command edit from anywhere in its pane; Paste to the execute pane's
        // focused name edit.
        test->SetCommandText("LOADTL/1");
        // Selects the first six characters of LOADTL/1. Cut leaves "/1" in the edit and puts
        // LOADTL on the clipboard, which the paste further down relies on.
        test->Edit()->SetSelection(0, 6);
        // The focus moves to another control of the pane on purpose, to show that Cut still
        // reaches the command edit.
        test->InputTypeList()->SetFocus();
        Settle(2);
        Command(frame, 57635);
        commandAfterCut = test->GetTestCommandText().GetString();
        Command(frame, ID_SHOW_EXECUTE);
        Settle();
        auto* output = dynamic_cast<wxTextCtrl*>(execute->FindWindow(1002));
        ASSERT_NE(output, nullptr);
        // ChangeValue sends no text event, so emptying the field triggers no handler.
        output->ChangeValue("");
        output->SetFocus();
        Settle(2);
        Command(frame, 57637);
        Settle(2);
        outputAfterPaste = output->GetValue().utf8_string();
        // Nothing has been undone, so redo must leave the pasted text as it is.
        Command(frame, 57644);
        outputAfterRedo = output->GetValue().utf8_string();
        Settle(2);
        // Taken once, before the loop. The loop looks up screen positions in this picture, so the
        // panes must not move in between.
        const wxImage shot = Shot(frame);
        // The execute pane's labels: black text, the pane's own background around it.
        for (int id : {1990, 1906, 1680}) {
            wxWindow* label = execute->FindWindow(id);
            ASSERT_NE(label, nullptr) << id;
            // The picture starts at the frame's corner, so screen positions have to be made
            // relative to the frame.
            const wxPoint at = label->GetScreenPosition() - frame->GetScreenPosition();
            const wxSize size = label->GetSize();
            // Starts at 765, the sum for white, and falls to the darkest pixel in the label. Below
            // 40 counts as black, which leaves room for a slightly lighter rendering of the text.
            int darkest = 255 * 3;
            for (int y = at.y; y < at.y + size.y; ++y)
                for (int x = at.x; x < at.x + size.x; ++x)
                    darkest = std::min(darkest, shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y));
            const auto rgb = [&](int x, int y) {
                return std::array<int, 3>{shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y)};
            };
            labelsBlack = labelsBlack && label->GetForegroundColour() == *wxBLACK && darkest < 40;
            // Compares the label's top left pixel with one two pixels to its left, on the pane.
            // Equal colours mean that the label draws no box of its own.
            labelsOnPane = labelsOnPane && !label->UseBgCol() && rgb(at.x, at.y) == rgb(at.x - 2, at.y);
        }
        if (CDynamicPaneTestOutput* out = TestOutputPane()) {
            wxWindow* second = out->FindWindow(1963);
            // A missing button gives false too, so the test asks for one that exists and is
            // hidden.
            secondButtonHidden = second && !second->IsShown();
        }
        wxFileName::Mkdir(STUDIO_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        shotSaved = shot.IsOk() &&
                    shot.SaveFile(wxString(STUDIO_SHOT_DIR) + "/quintar-run-panes.png", wxBITMAP_TYPE_PNG);
    });
    EXPECT_TRUE(imagesShown);
    EXPECT_TRUE(journalImages);
    EXPECT_EQ(stepOvers, 1);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(commandAfterCut, "/1");
    EXPECT_EQ(outputAfterPaste, "LOADTL");
    EXPECT_EQ(outputAfterRedo, outputAfterPaste);
    EXPECT_TRUE(labelsBlack);
    EXPECT_TRUE(labelsOnPane);
    EXPECT_TRUE(secondButtonHidden);
    EXPECT_TRUE(shotSaved);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// The functions under test read the real pointer position, so the test moves the mouse over a list
// of its own with three columns and three rows.
TEST(DebuggerWindow, ListHitTestsFollowTheCursor) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = DebugProject(folder);
    std::vector<std::pair<int, int>> hits;
    std::vector<int> fromList;
    int nullList = 0;
    RunApp(project, [&](CScenarioApp& app) {
        auto* frame = new wxFrame(app.Frame(), wxID_ANY, "lists", wxPoint(100, 100), wxSize(400, 300));
        auto* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
        // Columns of 100 pixels put x = 50, 150 and 250 in the middle of columns 0, 1 and 2.
        for (int c = 0; c < 3; ++c)
            list->AppendColumn(wxString::Format("C%d", c), wxLIST_FORMAT_LEFT, 100);
        for (int r = 0; r < 3; ++r)
            list->InsertItem(r, wxString::Format("row %d", r));
        frame->Show();
        Settle(4);
        wxUIActionSimulator mouse;
        // Points at the middle of a row's height, x pixels from the list's left edge, and records
        // the item and column found there.
        const auto at = [&](int item, int x) {
            wxRect rect;
            list->GetItemRect(item, rect, wxLIST_RECT_LABEL);
            const wxPoint screen =
                list->GetScreenPosition() + wxPoint(x, rect.GetTop() + rect.GetHeight() / 2);
            mouse.MouseMove(screen);
            // The pointer's move has to reach the window before the position is asked for.
            Settle(2);
            hits.emplace_back(ListItemUnderCursor(list), ListColumnUnderCursor(list));
            // The list's own hit test agrees on the item.
            int flags = 0;
            // HitTest expects coordinates of the area that holds the items, so the screen point is
            // converted through that window and not through the list itself.
            fromList.push_back(
                static_cast<int>(list->HitTest(ListItemArea(list)->ScreenToClient(screen), flags)));
        };
        at(0, 50);  // first item, first column
        at(2, 150); // last item, second column
        at(1, 250); // third column: not tested
        // Below the last item.
        wxRect last;
        list->GetItemRect(2, last, wxLIST_RECT_LABEL);
        // 30 pixels below the last row there is no item, yet x = 50 still lies in the first
        // column. The expected pair is therefore -1 and 0.
        mouse.MouseMove(list->GetScreenPosition() + wxPoint(50, last.GetBottom() + 30));
        Settle(2);
        hits.emplace_back(ListItemUnderCursor(list), ListColumnUnderCursor(list));
        // Without a list both functions return -1, so the sum is -2.
        nullList = ListItemUnderCursor(nullptr) + ListColumnUnderCursor(nullptr);
        frame->Destroy();
    });
    EXPECT_EQ(hits, (std::vector<std::pair<int, int>>{{0, 0}, {2, 1}, {1, -1}, {-1, 0}}));
    EXPECT_EQ(fromList, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(nullList, -2);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Edits the same breakpoint row in two dialogs. The first goes out of scope without saving, the
// second saves, and the kind stored in the macro's statements is read after each.
TEST(DebuggerWindow, BreakpointsDialogSavesOnOkOnly) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = DebugProject(folder);
    int rows = -1, kindAfterCancel = -1, kindAfterOk = -1, oneShotAfterOk = -1;
    std::string listed;
    RunApp(project, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        GlVar ctx = frame->ActiveProject()->Context();
        ZelMacro* helper = FindMacroOfMode(ctx, "HELPER/*");
        SetStatementBreakpoint(helper, 2, 1, nullptr, 0);
        SetStatementBreakpoint(helper, 3, 1, nullptr, 1); // a Run to cursor target
        {
            COGBreakpoints dialog(frame);
            dialog.Show();
            Settle(2);
            rows = dialog.Grid()->GetNumberRows();
            listed =
                (dialog.Grid()->GetCellValue(0, 1) + " " + dialog.Grid()->GetCellValue(0, 2)).utf8_string();
            // Changes the grid cell alone. The statement behind it must keep its kind, because
            // this dialog is destroyed without a save.
            dialog.Grid()->SetCellValue(0, 0, ""); // switched off, then Cancel
        }
        // first is the macro's head, so first->next is statement 2 and the next one after it
        // statement 3.
        kindAfterCancel = helper->first->next->bkKind;
        {
            COGBreakpoints dialog(frame);
            dialog.Show();
            Settle(2);
            dialog.Grid()->SetCellValue(0, 0, "");
            dialog.SaveBreakpointsGrid();
        }
        kindAfterOk = helper->first->next->bkKind;
        oneShotAfterOk = helper->first->next->next->bkOneShot;
    });
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(listed, "HELPER/* 2");
    EXPECT_EQ(kindAfterCancel, 1);
    // Switching a breakpoint off turns its kind from 1 into 2 and does not delete it. The one-shot
    // mark on statement 3 survives the same save.
    EXPECT_EQ(kindAfterOk, 2);
    EXPECT_EQ(oneShotAfterOk, 1);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// Follows the Execute button through the pane's states: disabled with no text, enabled by a
// sample, disabled again once the commands are cleared.
TEST(DebuggerWindow, TestCommandPaneSamplesRunAndMirrorTheAnimationSwitch) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = DebugProject(folder);
    bool enabledBefore = true, enabledAfterSample = false, enabledAfterClear = true, mirrored = false;
    std::string firstLine, output;
    RunApp(project, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        CDynamicPaneTestCommand* test = TestCommandPane();
        ASSERT_NE(test, nullptr);
        Command(frame, ID_SHOW_TEST);
        Settle();
        test->SetCommandText("");
        enabledBefore = test->ExecuteButton()->IsEnabled();
        test->RunSampleCommand(ID_SAMPLE_3AXIS);
        enabledAfterSample = test->ExecuteButton()->IsEnabled();
        firstLine = test->Edit()->GetLineText(0).utf8_string();
        test->OnExecuteButton();
        Settle(2);
        output = TestOutputPane()->Edit()->GetValue().utf8_string();
        test->SetMachineAnimation(true);
        // Read from the execute pane although it was set on the test pane: the two panes have to
        // agree on the switch. It is turned off again afterwards.
        mirrored = ExecutePane()->MachineAnimation();
        test->SetMachineAnimation(false);
        test->RunSampleCommand(ID_CLEAR_COMMANDS);
        enabledAfterClear = test->ExecuteButton()->IsEnabled();
    });
    EXPECT_FALSE(enabledBefore);
    EXPECT_TRUE(enabledAfterSample);
    EXPECT_EQ(firstLine, "LOADTL/ 1, ADJUST, 1");
    EXPECT_NE(output.find("X10"), std::string::npos) << output;
    EXPECT_TRUE(mirrored);
    EXPECT_FALSE(enabledAfterClear);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// The test command, test output and journal panes and the syntax lines decide their scroll bars from
// the text put into them, whether typed or set by the pane.
TEST(DebuggerWindow, MultiLineEditsDecideTheirBarsFromTheirText) {
    // Puts five texts into four edits, 20 combinations, and compares the bars shown with the
    // expected ones.
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = DebugProject(folder);
    std::vector<std::string> failures;
    bool shotSaved = false;
    RunApp(project, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        Command(frame, ID_SHOW_TEST);
        Settle();
        CDynamicPaneTestCommand* test = TestCommandPane();
        CDynamicPaneTestOutput* output = TestOutputPane();
        CDataTabBar4* journal = JournalPane();
        ASSERT_TRUE(test && output && journal);
        CMacroSyntaxDlg syntax(frame);
        syntax.Show();
        Settle(4);
        // Kept because the test writes into the journal's own text, which is put back at the end
        // of the scenario.
        const CString journalBefore = JournalText();
        using Setter = std::function<void(const std::string&)>;
        // Pairs each edit with the way its text normally arrives: through the pane for the first
        // three, straight into the control for the last.
        const std::pair<const char*, std::pair<controller::CScrollEdit*, Setter>> edits[] = {
            {"command", {test->Edit(), [&](const std::string& t) { test->SetCommandText(t.c_str()); }}},
            {"output", {output->Edit(), [&](const std::string& t) { output->SetTestOutputText(t.c_str()); }}},
            {"journal", {journal->Edit(), [&](const std::string& t) {
                             JournalText() = t.c_str();
                             journal->RefreshJournalPane();
                         }}},
            {"typed", {syntax.Lines(), [&](const std::string& t) { syntax.Lines()->SetValue(wxString::FromUTF8(t)); }}},
        };
        const std::string wide(600, 'W');
        std::string tall;
        for (int i = 0; i < 200; ++i)
            tall += "LINE\r\n";
        // The expected marks are h for the horizontal bar and v for the vertical one, with - for a
        // hidden bar. The empty text comes last, right after the one that shows both bars, so it
        // also proves that the bars go away again.
        const std::pair<std::string, const char*> texts[] = {
            {"GOTO/1", "--"}, {wide, "h-"}, {tall, "-v"}, {wide + "\r\n" + tall, "hv"}, {"", "--"}};
        for (const auto& [name, edit] : edits)
            for (const auto& [text, expected] : texts) {
                // No Settle follows, so the edit has to decide on its bars within the call that
                // sets the text.
                edit.second(text);
                const std::string shown =
                    std::string(edit.first->HorizontalShown() ? "h" : "-") + (edit.first->VerticalShown() ? "v" : "-");
                // Failures are collected, so one run reports on all combinations. An entry reads
                // like "command GOTO/1: h-", with the text cut to 8 characters.
                if (shown != expected) failures.push_back(std::string(name) + " " + text.substr(0, 8) + ": " + shown);
            }
        test->SetCommandText(("GOTO/1\r\n" + wide).c_str());
        Settle(2);
        const wxImage shot = Shot(frame);
        wxFileName::Mkdir(STUDIO_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        shotSaved = shot.IsOk() &&
                    shot.SaveFile(wxString(STUDIO_SHOT_DIR) + "/quintar-scroll-edits.png", wxBITMAP_TYPE_PNG);
        syntax.Hide();
        // The text is restored first and the pane refreshed after it, since the pane takes its
        // contents from this text.
        JournalText() = journalBefore;
        journal->RefreshJournalPane();
        test->SetCommandText("");
        output->ClearOutput();
    });
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_TRUE(shotSaved);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

} // namespace
