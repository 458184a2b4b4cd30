// The new-post wizard's own pages in the running studio: steps 1 to 5 on a library in a temporary
// home folder and the shipped template machines.
#include "MainFrame.h"
#include "QuintarApp.h"

#include "StudioTestFolder.h"

#include "core/NewPostWizard.h"
#include "core/QuintarDoc.h"
#include "core/StudioState.h"
#include "settings/app/SettingsView.h"
#include "wizard/WizardMachineState.h"
#include "wizard/app/WizardPagesView.h"

#include "fw/Reporter.h"
#include "ui/DialogBase.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Last: it takes in X11, whose macros break toolkit headers read after it.
#include "StudioWindowKit.h"

using namespace quintar;

namespace {

using namespace studio_window_kit;

// Frees and allocates through the ZelAPI, which owns these texts. A caller that needs the old
// value must copy it first.
void SetText(char*& slot, const std::string& text) {
    if (slot) ZelAPI_POST_Free(reinterpret_cast<void**>(&slot));
    slot = ZelAPI_POST_GetCharMalloc(static_cast<int>(text.size() + 1));
    std::memcpy(slot, text.c_str(), text.size() + 1);
}

// The item of the tree whose text is given, below the item (depth first).
wxTreeItemId FindItem(wxTreeCtrl* tree, const wxTreeItemId& from, const wxString& text) {
    // The cookie holds the position among one item's children, so each level of the recursion has
    // its own.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(from, cookie); c.IsOk(); c = tree->GetNextChild(from, cookie)) {
        // Only an item without children matches. A group with the same text is searched, not
        // returned.
        if (tree->GetItemText(c) == text && !tree->ItemHasChildren(c)) return c;
        if (wxTreeItemId found = FindItem(tree, c, text); found.IsOk()) return found;
    }
    // An invalid item tells the caller that nothing was found.
    return {};
}

// Drives the whole wizard through real modal dialogs. For each step a handler is queued first and
// the dialog opened after it; the handler then runs inside the dialog's event loop, fills in the
// page and presses the button that ends it.
TEST(WizardWindow, NewPostThroughTheMachinePages) {
    Assertions().clear();
    StudioTestFolder folder;
    namespace fs = std::filesystem;
    fs::create_directories(folder.Path("home/prjfiles"));
    fs::create_directories(folder.Path("projects"));
    fs::copy_file(SAMPLES_DIR "/mill3x.prj", folder.Path("home/prjfiles/mill3x.lib"));
    fs::copy_file(SAMPLES_DIR "/mill3x.prj", folder.Path("projects/start.prj"));

    // Filled while the app runs and checked after it has ended. The starting values fail the
    // checks, so a step that was never reached shows up there.
    std::vector<int> steps;
    std::string proposedName, libraryItem, loadedPath, description[2];
    int rotaryCount = -1, machineClass = -1;
    bool ref1Enabled = false, previewLoaded = false;
    RunApp({folder.Path("projects/start.prj")}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        // Leaves only this scenario function; the checks after RunApp still run.
        ASSERT_NE(frame, nullptr);
        ZelMfg* mfg = ZelAPI_Get_Mfg();
        // Copies, since SetText below frees the blocks these pointers refer to.
        const std::string saved[3] = {mfg->HomeDirectory ? mfg->HomeDirectory : "",
                                      mfg->ProjDirectory ? mfg->ProjDirectory : "",
                                      mfg->MchDirectory ? mfg->MchDirectory : ""};
        SetText(mfg->HomeDirectory, folder.Path("home"));
        SetText(mfg->ProjDirectory, folder.Path("projects"));
        SetText(mfg->MchDirectory, SAMPLES_DIR "/mchfiles/");
        fw::RecordingReporter boxes;
        NewPostWizardState& state = WizardState();
        // The loop calls this function for each step and goes by the result left in s, so the
        // result must be set before the function returns.
        RunNewPostWizard(state, frame->ActiveProject(), 0, [&](const WizardPage& page, NewPostWizardState& s) {
            const int step = page.step;
            // Queued before the dialog opens, because the call that opens it blocks until it is
            // closed. The references stay valid for the same reason: the handler runs while this
            // function is still waiting.
            wxTheApp->CallAfter([&, step] {
                Settle(3);
                // Noted before the page is looked up, so the list holds the step even if its
                // window is not found.
                steps.push_back(step);
                // Step 2 is a settings page, which ActiveWizardPage does not know; it is fetched
                // from the settings view and accepted unchanged.
                if (step == 2) {
                    if (settings::CSettingsDialogView* units = settings::ActiveSettingsView())
                        Press(units, settings::kNextId);
                    return;
                }
                CDialogBase* page = wizard::ActiveWizardPage();
                if (!page) return;
                if (step == 1) {
                    auto* tree = dynamic_cast<wxTreeCtrl*>(page->FindWindow(1560));
                    wxTreeItemIdValue cookie;
                    const wxTreeItemId first = tree ? tree->GetFirstChild(tree->GetRootItem(), cookie) : wxTreeItemId();
                    if (first.IsOk()) {
                        libraryItem = tree->GetItemText(first).ToStdString();
                        // Selecting the library makes the page propose a project name, so the name
                        // field is read only after this.
                        tree->SelectItem(first);
                    }
                    if (auto* name = dynamic_cast<wxTextCtrl*>(page->FindWindow(1563)))
                        proposedName = name->GetValue().ToStdString();
                    Press(page, settings::kNextId);
                } else if (step == 3) {
                    auto* tree = dynamic_cast<wxTreeCtrl*>(page->FindWindow(1565));
                    // "A-table" is the template with one rotary axis. It gives class 8 and a
                    // rotary count of 1, and that count is what makes step 5 appear.
                    const wxTreeItemId at = tree ? FindItem(tree, tree->GetRootItem(), "A-table") : wxTreeItemId();
                    if (at.IsOk()) tree->SelectItem(at);
                    Press(page, 1784); // Preview
                    Settle(3);
                    // Asked for now and not kept from the start, since the wizard replaces the
                    // active project on its way.
                    CQuintarDoc* doc = frame->ActiveProject();
                    GlVar ctx = doc ? doc->Context() : nullptr;
                    // Read before Next is pressed, so axes found here show that the document holds
                    // a machine by the time of the preview.
                    previewLoaded = ctx && ctx->mach && ctx->mach->axes;
                    Settle(2);
                    // Stores a picture of the page; the end of the test checks that the file
                    // exists.
                    Keep(page, "quintar-wizard-machine.png");
                    Press(page, settings::kNextId);
                } else if (step == 4) {
                    Press(page, settings::kNextId);
                } else if (step == 5) {
                    // Control 1739 holds the first distance's description and 1740 the second's.
                    for (int r = 0; r < 2; ++r)
                        if (wxWindow* d = page->FindWindow(r ? 1740 : 1739)) description[r] = d->GetLabel().ToStdString();
                    if (wxWindow* x = page->FindWindow(1722)) ref1Enabled = x->IsEnabled();
                    Keep(page, "quintar-wizard-reference.png");
                    // Close, not Next: this ends the wizard, so 5 is the last step recorded.
                    Press(page, settings::kCloseId);
                }
            });
            // Returns once the handler has closed the dialog; its result tells the loop where to
            // go.
            s.result = QuintarApp()->PostWizardStepDialog(step);
            // The dialog is closed by now, so the state holds what Next of the machine type page
            // stored.
            if (step == 3) {
                rotaryCount = wizard::MachineState().rotaryCount;
                machineClass = wizard::MachineState().machineClass;
            }
        });
        if (CQuintarDoc* doc = frame->ActiveProject()) {
            loadedPath = doc->ProjectName().GetString();
            // Together with the cleared studio flag below, leaves nothing marked as unsaved when
            // the app shuts down.
            doc->SetModifiedFlag(false);
        }
        Studio().projectModified = 0;
        // Put back while the app is still running, so nothing later in the process sees the
        // temporary folder.
        SetText(mfg->HomeDirectory, saved[0]);
        SetText(mfg->ProjDirectory, saved[1]);
        SetText(mfg->MchDirectory, saved[2]);
    });
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(libraryItem, "mill3x.lib");
    EXPECT_EQ(proposedName, "mill3x_lib.prj");
    // Searches for the file name only, because the project name may carry the folder in front of
    // it.
    EXPECT_NE(loadedPath.find("mill3x_lib.prj"), std::string::npos) << loadedPath;
    EXPECT_TRUE(previewLoaded);
    EXPECT_EQ(machineClass, 8);
    EXPECT_EQ(rotaryCount, 1);
    EXPECT_EQ(description[0], "Distance from face of the table to the rotary axis A");
    EXPECT_EQ(description[1], "Not required");
    EXPECT_TRUE(ref1Enabled);
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-wizard-machine.png"));
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-wizard-reference.png"));
    // gtest evaluates the streamed message only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// The References command shows the page outside the wizard: OK and Cancel, "Advanced..." in place of
// Back, opening "Machine Reference"; OK sets the machine up and marks the check list.
TEST(WizardWindow, ReferencesCommandOutsideTheWizard) {
    Assertions().clear();
    StudioTestFolder folder;
    std::filesystem::copy_file(SAMPLES_DIR "/mill3x.prj", folder.Path("start.prj"));
    // Each flag starts at the value that fails its check; backShown is true because Back has to be
    // hidden.
    bool shown = false, backShown = true, advancedShown = false, pageBack = false;
    std::string advancedTitle;
    std::string next, close, description;
    unsigned checks = 0;
    RunApp({folder.Path("start.prj")}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        fw::RecordingReporter boxes;
        // Queued ahead of the command below, which stays in the modal page until the handler
        // presses OK.
        wxTheApp->CallAfter([&] {
            Settle(3);
            CDialogBase* page = wizard::ActiveWizardPage();
            if (!page) return;
            shown = page->IsShownOnScreen();
            if (wxWindow* b = page->FindWindow(settings::kBackId)) backShown = b->IsShown();
            if (wxWindow* a = page->FindWindow(1800)) advancedShown = a->IsShown();
            if (wxWindow* n = page->FindWindow(settings::kNextId)) next = n->GetLabel().ToStdString();
            if (wxWindow* c = page->FindWindow(settings::kCloseId)) close = c->GetLabel().ToStdString();
            if (wxWindow* d = page->FindWindow(1739)) description = d->GetLabel().ToStdString();
            // "Advanced..." shows the machine reference dialog over the page; Cancel returns to it.
            wxTheApp->CallAfter([&] {
                Settle(3);
                // Two modal dialogs are open at this point, so the page itself is skipped to find
                // the one above it.
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal() && d != page) {
                        advancedTitle = d->GetTitle().ToStdString();
                        d->EndModal(wxID_CANCEL);
                    }
            });
            Press(page, 1800);
            // Cancelling the inner dialog must leave the page open and active, ready for the OK
            // that follows.
            pageBack = wizard::ActiveWizardPage() == page && page->IsShownOnScreen();
            Press(page, settings::kNextId);
        });
        Command(frame, 32798);
        if (CQuintarDoc* doc = frame->ActiveProject()) {
            // Read after the command has returned, when OK has already marked the check list; bit
            // 0x8000 is the one tested below.
            checks = ZelAPI_POST_GetCheckList(doc->Context());
            doc->SetModifiedFlag(false);
        }
        Studio().projectModified = 0;
    });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(backShown);
    EXPECT_TRUE(advancedShown);
    EXPECT_EQ(advancedTitle, "Machine Reference");
    EXPECT_TRUE(pageBack);
    EXPECT_EQ(next, "OK");
    EXPECT_EQ(close, "Cancel");
    EXPECT_EQ(description, "Not required");
    EXPECT_NE(checks & 0x8000u, 0u);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

} // namespace
