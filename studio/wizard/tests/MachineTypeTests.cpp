// The machine type page on the shipped template machines.
#include "wizard/MachineTypePage.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioStrings.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace quintar;
using namespace quintar::wizard;

namespace {

// The slot must be null or hold a block from the ZelAPI allocator, because the old text is freed
// through that API before the new one is allocated.
void SetText(char*& slot, const std::string& text) {
    if (slot) ZelAPI_POST_Free(reinterpret_cast<void**>(&slot));
    slot = ZelAPI_POST_GetCharMalloc(static_cast<int>(text.size() + 1));
    std::memcpy(slot, text.c_str(), text.size() + 1);
}

// Directs the global machine directory to the shipped templates and offers a document to load them
// into. The state is shared by reference with the page under test, so both sides see each
// selection.
class MachineType : public testing::Test {
protected:
    MachineType() {
        RegisterStudioStrings();
        SetActiveProjectSource([this] { return &doc; });
        doc.LoadProject(SAMPLES_DIR "/mill3x.prj", SAMPLES_DIR "/mill3x.prj");
        ZelMfg* mfg = ZelAPI_Get_Mfg();
        saved = mfg->MchDirectory ? mfg->MchDirectory : "";
        SetText(mfg->MchDirectory, kFolder);
    }
    ~MachineType() override {
        SetText(ZelAPI_Get_Mfg()->MchDirectory, saved);
        SetActiveProjectSource(nullptr);
    }

    // Ends in a slash because template paths are formed by appending the file name directly.
    static constexpr const char* kFolder = SAMPLES_DIR "/mchfiles/";
    fw::RecordingReporter boxes;
    CQuintarDoc doc;
    WizardMachineState state;
    std::string saved;
};

TEST_F(MachineType, OpensOnVertical3AxisAndGroupsSelectNothing) {
    CWizardMachine page(state);
    // Without a class from an earlier visit, Open has to choose the default itself: class 6 with
    // vertical.zelmdl.
    state.machineClass = 0;
    page.Open();
    EXPECT_EQ(state.machineClass, 6);
    EXPECT_EQ(state.templatePath, std::string(kFolder) + "vertical.zelmdl");
    // Item 0 is a group heading, so the class chosen by Open must survive.
    page.Select(0); // "5-axis"
    EXPECT_EQ(state.machineClass, 6);
    EXPECT_NE(MachineTemplateBase(13), MachineTemplateBase(14));
    EXPECT_EQ(MachineTemplateTree().front().children.front().children.front().text, "3-axis");
}

TEST_F(MachineType, PreviewThenNextLoadsOnce) {
    CWizardMachine page(state);
    page.Open();
    ASSERT_TRUE(page.OnPreview(doc));
    NewPostWizardState wizard;
    ASSERT_TRUE(page.OnNext(doc, wizard));
    // Preview already loaded this template, so Next uses that machine and the count stays at 1.
    EXPECT_EQ(page.loads, 1);
    EXPECT_EQ(wizard.result, kWizardNext);
    EXPECT_EQ(state.wizardModelPath, state.templatePath);
    EXPECT_EQ(state.linearCount, 3);
    page.Select(8); // a new selection loads again
    ASSERT_TRUE(page.OnNext(doc, wizard));
    EXPECT_EQ(page.loads, 2);
}

TEST_F(MachineType, NextStaysWhenTheTemplateCannotBeOpened) {
    CWizardMachine page(state);
    page.Open();
    page.Select(9); // "B table": not shipped
    NewPostWizardState wizard;
    // The failed load leaves everything as it was: result at -1, no load counted and no model
    // path, so a later Next cannot take the machine for loaded.
    EXPECT_FALSE(page.OnNext(doc, wizard));
    EXPECT_EQ(wizard.result, -1);
    EXPECT_EQ(page.loads, 0);
    EXPECT_FALSE(boxes.Boxes().empty());
    EXPECT_TRUE(state.wizardModelPath.empty());
}

} // namespace
