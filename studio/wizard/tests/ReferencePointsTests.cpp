// The reference points page over given axis tables, on the sample project.
#include "wizard/ReferencePointsPage.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quintar;
using namespace quintar::wizard;

namespace {

// The axis tables are written by hand into the state, so each test chooses its rotary arrangement
// regardless of the sample machine. The project supplies the context that the page reads and
// writes.
class ReferencePoints : public testing::Test {
protected:
    ReferencePoints() {
        SetActiveProjectSource([this] { return &doc; });
        doc.LoadProject(SAMPLES_DIR "/mill3x.prj", SAMPLES_DIR "/mill3x.prj");
    }
    ~ReferencePoints() override { SetActiveProjectSource(nullptr); }
    GlVar Ctx() { return doc.Context(); }
    // Fills the table from the front and sets the count. Entries past the count keep their old
    // values, and the axes must fit the state's fixed table.
    void Rotary(std::vector<WizardRotaryAxis> axes) {
        state.rotaryCount = static_cast<int>(axes.size());
        for (size_t i = 0; i < axes.size(); ++i)
            state.rotary[i] = axes[i];
    }
    // One set-up call with its arguments copied, so they can be checked after the page's own
    // buffers have changed or gone.
    struct Call {
        std::string name1, name2, pivot, mode;
        double ref1[3], ref2[3];
    };
    // Takes the place of the machine set-up and notes what Next passes to it. Null names become
    // "", and the returned 1 lets OnNext go on. The function captures the fixture, so the page
    // must not outlive it.
    MachineSetUp Recorder() {
        return [this](GlVar, const char* names[2], const double r1[3], const char* pivot, const double r2[3],
                      const double*, const char* mode) {
            calls.push_back({names[0] ? names[0] : "", names[1] ? names[1] : "", pivot ? pivot : "", mode,
                             {r1[0], r1[1], r1[2]}, {r2[0], r2[1], r2[2]}});
            return 1;
        };
    }

    fw::RecordingReporter boxes;
    CQuintarDoc doc;
    WizardMachineState state;
    std::vector<Call> calls;
};

// With a single table axis only the first distance has a meaning; the second is disabled and says
// so.
TEST_F(ReferencePoints, TableAxisAloneNeedsNoSpindleDistance) {
    Rotary({{"A", "", -120, 30, 1, {}}});
    CWizardAxisDef page(state);
    page.Open(Ctx(), true, false);
    EXPECT_EQ(page.ref1Description, "Distance from face of the table to the rotary axis A");
    EXPECT_EQ(page.ref2Description, "Not required");
    EXPECT_TRUE(page.ref1Enabled);
    EXPECT_FALSE(page.ref2Enabled);
    EXPECT_EQ(page.ref1[0], 0);
}

TEST_F(ReferencePoints, HeadHeadAndTheModeNamesTheSetUpReceives) {
    // A names B as its partner and both are of kind 2, so the first distance runs between the axes
    // and the second from the spindle to B.
    Rotary({{"A", "B", -90, 90, 2, {}}, {"B", "", -180, 180, 2, {}}});
    CWizardAxisDef page(state);
    page.setUp = Recorder();
    page.Open(Ctx(), false, false);
    EXPECT_EQ(page.ref1Description, "Distance from rotary axis A to rotary axis B");
    EXPECT_EQ(page.ref2Description, "Distance from face of spindle to rotary axis B");
    // Indexes into the rotary table: the first point belongs to A, the second to B.
    EXPECT_EQ(page.ref1Axis, 0);
    EXPECT_EQ(page.ref2Axis, 1);
    // The position in this list is the zero mode, so mode 2 must reach the set-up as "CENTER".
    const char* modes[] = {"RTCP", "ORIGIN", "CENTER", "TIP"};
    for (int mode = 0; mode < 4; ++mode) {
        page.zeroMode = mode;
        page.ref1[0] = 10;
        page.ref2[2] = 150;
        NewPostWizardState wizard;
        EXPECT_TRUE(page.OnNext(Ctx(), false, wizard));
        EXPECT_EQ(wizard.result, kWizardNext);
        // Exactly one set-up call per Next: after the pass with mode 2 there are three.
        ASSERT_EQ(calls.size(), static_cast<size_t>(mode + 1));
        EXPECT_EQ(calls.back().mode, modes[mode]);
        EXPECT_EQ(calls.back().name1, "A");
        EXPECT_EQ(calls.back().name2, "B");
        EXPECT_EQ(calls.back().pivot, "B");
        EXPECT_EQ(calls.back().ref1[0], 10);
        EXPECT_EQ(calls.back().ref2[2], 150);
        // Next also stores the mode in the machine. The last pass leaves 3 there, which the second
        // page below opens with.
        EXPECT_EQ(Ctx()->mach->zeroMode, mode);
    }
    EXPECT_NE(ZelAPI_POST_GetCheckList(Ctx()) & CWizardAxisDef::kCheckBit, 0u);
    // The held mode opens as it is, TIP included.
    CWizardAxisDef again(state);
    again.Open(Ctx(), false, false);
    EXPECT_EQ(again.zeroMode, 3);
}

TEST_F(ReferencePoints, StoredCutStatementChoosesTheMode) {
    struct Case {
        const char* statement;
        int mode;
    };
    for (const Case& c : {Case{"CUT(RTCP)", 0}, Case{"CUT(ORIGIN)", 1}, Case{"CUT(MODE.CENTER)", 2},
                          Case{"CUT(MODE.TIP)", 3}}) {
        // Loaded again for each case, so that the CUT line added for the one before is gone.
        doc.LoadProject(SAMPLES_DIR "/mill3x.prj", SAMPLES_DIR "/mill3x.prj");
        // No mode is held, which makes the page look at the CUT statement; a held mode would be
        // shown as it is.
        Ctx()->mach->zeroMode = -1;
        // Puts the statement into the project's INIT section, where Open has to find it.
        // CUT(MODE.TIP), for example, must select mode 3.
        ZelAPI_POST_SetAdMaLine(Ctx(), "INIT/*", "CUT", (std::string("   ") + c.statement).c_str(), "(", "MENU", "-");
        Rotary({});
        CWizardAxisDef page(state);
        page.Open(Ctx(), true, false);
        EXPECT_EQ(page.zeroMode, c.mode) << c.statement;
    }
}

} // namespace
