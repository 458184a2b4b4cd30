// The new-post wizard walked with scripted pages on a real project context.
#include "core/NewPostWizard.h"
#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "core/StudioStrings.h"

#include "StudioTestFolder.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

using namespace quintar;

namespace {

// Shows nothing: records the step and ends the page with the next scripted result (Next when the
// script has run out). The library page names the sample post and a new project.
struct ScriptedPages {
    std::deque<int> script;
    std::vector<int> shown;
    std::vector<CString> captions;
    int rotaryAxes = 0;
    int machineChoice = 6;
    CString newName = "new.prj";
    CString newFolder;
    void operator()(const WizardPage& page, NewPostWizardState& state) {
        shown.push_back(page.step);
        captions.push_back(page.caption);
        state.result = kWizardNext;
        if (!script.empty()) {
            state.result = script.front();
            script.pop_front();
        }
        if (page.step == 1) {
            state.templatePath = SAMPLES_DIR "/mill3x.prj";
            state.newProjectPath = newName.IsEmpty() ? CString() : newFolder + "/" + newName;
            if (newName.IsEmpty()) state.result = kWizardClose; // "Field cannot be empty."
        }
        if (page.step == 3) {
            state.machineChoice = machineChoice;
            state.rotaryAxisCount = rotaryAxes;
        }
    }
};

class Wizard : public testing::Test {
protected:
    Wizard() {
        RegisterStudioStrings();
        Studio() = StudioGlobals();
        pages.newFolder = folder.Path("").c_str();
        pages.newFolder = pages.newFolder.Left(pages.newFolder.GetLength() - 1);
    }
    std::vector<int> Walk(int emulatorMode) {
        NewPostWizardState state;
        RunNewPostWizard(state, &doc, emulatorMode, std::ref(pages));
        EXPECT_EQ(state.active, 0);
        EXPECT_EQ(Studio().wizardActive, 0);
        return pages.shown;
    }
    StudioTestFolder folder;
    fw::RecordingReporter boxes;
    CQuintarDoc doc;
    ScriptedPages pages;
};

using Steps = std::vector<int>;

TEST_F(Wizard, NextOnEveryPageShowsTheStepsOfTheMode) {
    const struct {
        int emulator, rotary;
        Steps steps;
    } walks[] = {
        {0, 0, {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {0, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {1, 0, {1, 2, 3, 4, 9, 10, 11, 13, 20}},
        {1, 2, {1, 2, 3, 4, 5, 9, 10, 11, 13, 20}},
    };
    for (const auto& w : walks) {
        SCOPED_TRACE(testing::Message() << w.emulator << "/" << w.rotary);
        pages = ScriptedPages{{}, {}, {}, w.rotary, 6, "new.prj", pages.newFolder};
        EXPECT_EQ(Walk(w.emulator), w.steps);
    }
    EXPECT_EQ(doc.ProjectName(), pages.newFolder + "/new.prj"); // the library post under the new name
    EXPECT_NE(ZelAPI_POST_GetMacPntp(ZelAPI_POST_GetStPntm(doc.Context()), "COOLNT/*", 0, 0), nullptr);
}

TEST_F(Wizard, BackAndCloseMoveThroughTheSteps) {
    const struct {
        const char* name;
        int emulator;
        std::deque<int> script;
        Steps steps;
    } walks[] = {
        // Back on step 9 in emulator mode passes 8, 7 and 6 backwards.
        {"back from 9", 1, {1, 1, 1, 1, 2, 1, 1, 3}, {1, 2, 3, 4, 9, 4, 9, 10}},
        // Back on step 2 returns to the library page; Back there stays.
        {"back at 1", 0, {1, 2, 2, 3}, {1, 2, 1, 1}},
        {"close after 1", 0, {1, 1, 3}, {1, 2, 3}},
    };
    for (const auto& w : walks) {
        SCOPED_TRACE(w.name);
        pages = ScriptedPages{w.script, {}, {}, 0, 6, "new.prj", pages.newFolder};
        EXPECT_EQ(Walk(w.emulator), w.steps);
    }
}

TEST_F(Wizard, MachineChoiceGivesTheMachineTypeAndTheToolPage) {
    const struct {
        int choice, type;
        const char* toolPage;
    } choices[] = {{1, 1, "Turret Index"}, {3, 7, "Tool Change"}, {5, 10, "Tool Change"}, {6, 0, "Tool Change"}};
    for (const auto& c : choices) {
        SCOPED_TRACE(c.choice);
        pages = ScriptedPages{{1, 1, 1, 1, 1, 1, 1, 1, 1, 3}, {}, {}, 0, c.choice, "new.prj", pages.newFolder};
        const Steps steps = Walk(0);
        ASSERT_EQ(steps.back(), 11);
        EXPECT_STREQ(pages.captions.back().GetString(), c.toolPage);
        EXPECT_EQ(doc.Context()->settings->machType, c.type);
    }
}

TEST_F(Wizard, AnEmptyNameLoadsNothing) {
    pages.newName = "";
    EXPECT_EQ(Walk(0), Steps{1});
    EXPECT_EQ(Studio().projectLoaded, 0);
    EXPECT_EQ(ZelAPI_POST_GetMacPntp(ZelAPI_POST_GetStPntm(doc.Context()), "COOLNT/*", 0, 0), nullptr);
}

} // namespace
