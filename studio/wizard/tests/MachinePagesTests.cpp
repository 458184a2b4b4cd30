// The machine the wizard collects and the travel limits page, on the sample machine model.
#include "wizard/TravelLimitsPage.h"
#include "wizard/WizardMachineState.h"

#include "core/MachineLoad.h"
#include "core/QuintarDoc.h"
#include "core/Services.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <string>

using namespace quintar;
using namespace quintar::wizard;

namespace {

// Holds a document with the sample project and machine model loaded and makes it the active
// project. The tests collect axes from its context and hand the collected state to the page.
class MachinePages : public testing::Test {
protected:
    MachinePages() {
        SetActiveProjectSource([this] { return &doc; });
        doc.LoadProject(SAMPLES_DIR "/mill3x.prj", SAMPLES_DIR "/mill3x.prj");
        // Only kept here, since a gtest ASSERT cannot be used in a constructor; the tests that
        // rely on the model assert it first.
        loaded = LoadMachineModelFile(doc, SAMPLES_DIR "/machine/mill3x.zelmdl", kMachineModelFile);
    }
    // The source captures this, so it is removed before doc is destroyed.
    ~MachinePages() override { SetActiveProjectSource(nullptr); }
    GlVar Ctx() { return doc.Context(); }
    // Serves the failure messages: a wrong count then shows which axes were collected.
    std::string LinearNames(const WizardMachineState& s) {
        std::string out;
        for (int i = 0; i < s.linearCount; ++i)
            out += s.linear[i].name + " ";
        return out;
    }

    fw::RecordingReporter boxes;
    CQuintarDoc doc;
    bool loaded = false;
};

TEST_F(MachinePages, ThreeAxisMachineShowsItsLinearAxesOnly) {
    ASSERT_TRUE(loaded);
    WizardMachineState state;
    CollectMachineAxes(Ctx(), state);
    ASSERT_EQ(state.linearCount, 3) << LinearNames(state);
    EXPECT_EQ(state.rotaryCount, 0);
    // The model's own axis, kept to check below that Next writes through to the machine and not
    // just to the wizard's state.
    ZelAxis* x = ZelAPI_POST_gEngin(Ctx(), state.linear[0].name.c_str());
    ASSERT_TRUE(x);
    // Changed in the state after collecting, with more decimals than the page keeps. The page must
    // show the state's value rounded to five decimals, 12.34568.
    state.linear[0].maximum = 12.3456789;

    CWizardLinear page(state);
    page.Open();
    EXPECT_TRUE(page.linear[2].shown);
    EXPECT_FALSE(page.rotaryColumnShown);
    EXPECT_FALSE(page.rotary[0].shown);
    EXPECT_EQ(page.linear[0].maximumLabel, state.linear[0].name + " - Maximum");
    EXPECT_DOUBLE_EQ(page.linear[0].maximum, 12.34568);

    // The edit lives in the page until OnNext, which passes it to the state and from there to the
    // model's axis.
    page.linear[0].minimum = -250;
    page.linear[0].maximum = 500;
    NewPostWizardState wizard;
    EXPECT_TRUE(page.OnNext(Ctx(), wizard));
    EXPECT_EQ(wizard.result, kWizardNext);
    EXPECT_EQ(state.linear[0].minimum, -250);
    EXPECT_EQ(x->minimum, -250);
    EXPECT_EQ(x->maximum, 500);
}

// The shipped templates: linear axes in the model's order, rotary axes sorted, with their partners.
TEST_F(MachinePages, AxesOfTheShippedTemplates) {
    // Rotary axes are written one after another, each with a closing space. "A/B/2 B//2 " means A
    // with partner B and kind 2, then B with no partner and kind 2.
    const struct {
        const char* file;
        int linear;
        const char* rotary; // name/partner/kind of each
    } rows[] = {{"vertical", 3, ""},
                {"vertical-at", 3, "A//1 "},
                {"vertical-ahbh", 3, "A/B/2 B//2 "},
                {"vertical-atct", 3, "A/C/1 C//1 "}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        // Every row loads into the same document, so a load has to replace the previous machine's
        // axes or the counts would add up.
        ASSERT_TRUE(LoadMachineModelFile(doc, (std::string(SAMPLES_DIR "/mchfiles/") + row.file + ".zelmdl").c_str(),
                                         kMachineModelFile));
        // A fresh state for each row, so no axes are left from the row before.
        WizardMachineState state;
        CollectMachineAxes(Ctx(), state);
        SortRotaryAxes(state);
        EXPECT_EQ(state.linearCount, row.linear) << LinearNames(state);
        std::string rotary;
        for (int i = 0; i < state.rotaryCount; ++i)
            rotary += state.rotary[i].name + "/" + state.rotary[i].partner + "/" + std::to_string(state.rotary[i].kind) + " ";
        EXPECT_EQ(rotary, row.rotary);
    }
}

// Seven axes on top of the sample's three make ten, one more than the limit; the tenth must be
// dropped without a failure.
TEST_F(MachinePages, AtMostNineAxesOfAKind) {
    ASSERT_TRUE(loaded);
    ZelAxis* model = Ctx()->mach->axes;
    ASSERT_TRUE(model);
    for (int i = 0; i < 7; ++i) {
        ZelAxis* a = ZelAPI_POST_NewEngin(Ctx(), ("U" + std::to_string(i)).c_str());
        ASSERT_TRUE(a);
        a->type = 1;
        // Component and flags follow the model's first axis, so that the collector accepts the new
        // axes as it does that one.
        a->component = model->component;
        a->flagsA = model->flagsA;
        a->flagsB = 0;
    }
    WizardMachineState state;
    CollectMachineAxes(Ctx(), state);
    EXPECT_EQ(state.linearCount, 9) << LinearNames(state);
}

TEST_F(MachinePages, RotaryAxesSortedByTheirFirstLetter) {
    WizardMachineState state;
    state.rotaryCount = 3;
    // The values are name, partner, the two limits and the kind. The order C, A, B2 is unsorted on
    // purpose.
    state.rotary[0] = {"C", "A", -360, 360, 1, {}};
    state.rotary[1] = {"A", "", -120, 30, 1, {}};
    state.rotary[2] = {"B2", "", -90, 90, 2, {}};
    SortRotaryAxes(state);
    std::string order;
    for (int i = 0; i < 3; ++i)
        order += state.rotary[i].name + "/" + state.rotary[i].partner + "/" + std::to_string(state.rotary[i].kind) + " ";
    // Whole entries move, not just names: C arrives last with its partner A, its kind and its
    // limit of -360.
    EXPECT_EQ(order, "A//1 B2//2 C/A/1 ");
    EXPECT_EQ(state.rotary[2].minimum, -360);
}

} // namespace

namespace {

// The chosen machine reaches the step loop: a turning machine gets the turret index at the tool
// change step, a machine with rotary axes the reference points step.
TEST(MachineChoice, ReachesTheStepLoop) {
    // Class 1 brings the turret page at step 11, the other two the tool change page. Only the row
    // with a rotary axis has a page at step 5.
    const struct {
        int machineClass, rotaryCount;
        const char* step11;
        bool step5;
    } rows[] = {{1, 0, "CTurretIndex", false}, {6, 0, "CToolChange", false}, {8, 1, "CToolChange", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.machineClass);
        WizardMachineState state;
        state.machineClass = row.machineClass;
        state.rotaryCount = row.rotaryCount;
        NewPostWizardState wizard;
        // The step loop reads the wizard state, not the machine state, so the choice must be
        // published before a page is asked for.
        PublishMachineChoice(state, wizard);
        EXPECT_STREQ(WizardPageOfStep(11, wizard, 0).pageClass, row.step11);
        // A null page class means that the step has no page for this machine.
        EXPECT_EQ(WizardPageOfStep(5, wizard, 0).pageClass != nullptr, row.step5);
    }
}

} // namespace
