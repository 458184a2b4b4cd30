// The machine motion tool over a real world: an engine's life from a pick to its commit, the copy for
// cancel, the type changes and the slider arithmetic.

#include "MotionModeless.h"

#include "BuilderTestSupport.h"

#include "vexel/3dObjectTrack.h"
#include "vexel/AttachBase.h"

#include <cmath>

using namespace dravik;

namespace {

// Drives the machine motion dialog without a window: the tests pick objects, edit rows, commit and
// close, then look at the engine on the object, the world's engine list and the message boxes. A
// pick hangs a new engine on the object, CommitEngine puts it into the list, and OnClose asks
// about open edits and either commits or restores. This view stands in for the window by supplying
// the typed value and counting DestroyWindow calls. The dialog must be initialised before the
// first pick and destroyed before the document is torn down.
struct FakeMotionView : IMotionView {
    bool ReadValue(double& value) override {
        value = typed;
        return true;
    }
    void DestroyWindow() override { ++destroyed; }
    // What the value box is taken to contain; set it before calling OnValueKillFocus.
    double typed = 0;
    int destroyed = 0;
};

class Motion : public ActiveDocumentTest {
protected:
    void SetUp() override {
        ActiveDocumentTest::SetUp();
        // Both objects exist before the dialog opens, so their alpha is among the values it saves
        // and gives back.
        slide = Add(new C3dObjectCube, "SLIDE");
        table = Add(new C3dObjectCube, "TABLE");
        dialog = std::make_unique<CMotionModeless>(&view);
        dialog->OnInitDialog();
    }
    void TearDown() override {
        // The dialog goes first, while the document and world it works on still exist.
        dialog.reset();
        ActiveDocumentTest::TearDown();
    }
    // Counts by pointer, not by name, so 0 means not listed, 1 is right and 2 would be a duplicate
    // entry. Engines that share name and channel are still told apart.
    int Listed(C3dObjectEngin* engine) {
        int n = 0;
        for (POSITION pos = World().m_EngineList.GetHeadPosition(); pos;)
            n += World().m_EngineList.GetNext(pos) == engine;
        return n;
    }
    void Pick(C3dObject* object) {
        int stop = 0;
        dialog->OnObjectPicked(object, stop);
    }
    // The assertion leaves just this helper, not the calling test, but it still marks the test as
    // failed.
    void Name(const char* name) { ASSERT_TRUE(dialog->OnPropertyChanged(RowEngineName, name)); }

    FakeMotionView view;
    std::unique_ptr<CMotionModeless> dialog;
    C3dObject* slide = nullptr;
    C3dObject* table = nullptr;
};

TEST_F(Motion, APickedObjectGetsAPlusXLinearEngineThatEntersTheListOnlyOnCompute) {
    Pick(slide);
    auto* engine = dynamic_cast<C3dObjectEnginLinear*>(slide->Engine);
    ASSERT_NE(engine, nullptr);
    auto* direction = dynamic_cast<CAttachFaceEdit*>(engine->m_DirectionFace);
    ASSERT_NE(direction, nullptr);
    // The direction is kept as expression texts, so +X is compared as text and not as a number.
    EXPECT_EQ(direction->m_EditExpr[0], "1.0");
    EXPECT_EQ(direction->m_EditExpr[1], "0.0");
    // The new engine takes the defaults the rows show, not the limits of an engine loaded before.
    EXPECT_EQ(engine->m_Maximum, 100);
    EXPECT_EQ(engine->m_Minimum, -100);
    EXPECT_EQ(dialog->Rows[RowMaximum].value, "100.00000");
    EXPECT_EQ(Listed(engine), 0);
    // A pick by itself is no edit, which is why the close below asks nothing and leaves the engine
    // on its object, still unlisted.
    EXPECT_EQ(dialog->EngineModified, 0);

    EXPECT_TRUE(dialog->OnClose());
    EXPECT_TRUE(reporter.Boxes().empty());
    EXPECT_EQ(slide->Engine, engine);
    EXPECT_EQ(Listed(engine), 0);
    EXPECT_EQ(view.destroyed, 1);
    EXPECT_EQ(doc->MotionPicking, 0);
    EXPECT_EQ(World().MotionPickMode, 0);
    EXPECT_EQ(World().m_PickToolOpen, 0);
}

TEST_F(Motion, ComputeTwiceKeepsOneEntryAndLeavesAnotherObjectsAxisListed) {
    Pick(table);
    Name("X");
    ASSERT_TRUE(dialog->CommitEngine());
    C3dObjectEngin* tableAxis = table->Engine;
    ASSERT_EQ(tableAxis->m_Index, 1u);

    Pick(slide);
    // Same name, channel and index as the table's axis.
    Name("X");
    // Forces a full clash with the table's axis. A commit that looked up its engine by name,
    // channel and index would take the other object's entry here.
    slide->Engine->m_Index = 1;
    ASSERT_TRUE(dialog->CommitEngine());
    // The second commit finds the engine already listed and must not append it again.
    ASSERT_TRUE(dialog->CommitEngine());
    EXPECT_EQ(Listed(slide->Engine), 1);
    EXPECT_EQ(Listed(tableAxis), 1);
    EXPECT_EQ(World().m_EngineList.GetCount(), 2);
    // The clash is settled by moving the newcomer to the next index; the table's axis keeps 1.
    EXPECT_EQ(slide->Engine->m_Index, 2u);
    // The index is 2 at this point, so the 1 in this text is not the index.
    EXPECT_EQ(dialog->Rows[RowEngine].value, "X:1");
    EXPECT_FALSE(dialog->ButtonEnabled(kComputeButton));
}

TEST_F(Motion, TypeChangesKeepDirectionAndIndexAndReplaceTheListedEngine) {
    Pick(slide);
    Name("X");
    ASSERT_TRUE(dialog->CommitEngine());
    C3dObjectEngin* linear = slide->Engine;
    // Face pointer and index are taken before the change, because the linear engine is replaced
    // and must not be read afterwards.
    CAttachFace* direction = static_cast<C3dObjectEnginLinear*>(linear)->m_DirectionFace;
    const unsigned index = linear->m_Index;

    ASSERT_TRUE(dialog->OnOptionChosen(RowAxisType, 1));
    auto* rotary = dynamic_cast<C3dObjectEnginRotary*>(slide->Engine);
    ASSERT_NE(rotary, nullptr);
    // The same face object is handed on, not a copy, so the engine that goes away must not delete
    // it.
    EXPECT_EQ(rotary->m_DirectionFace, direction);
    EXPECT_NE(dynamic_cast<CAttachPointEdit*>(rotary->m_CenterPoint), nullptr);
    EXPECT_EQ(rotary->m_Index, index);
    // A rotary axis does not inherit the linear range of -100 to 100: it gets one full turn each
    // way, with both limits switched on.
    EXPECT_EQ(rotary->m_Maximum, 360);
    EXPECT_EQ(rotary->m_Minimum, -360);
    EXPECT_EQ(rotary->m_LimitMaximum, 1);
    EXPECT_EQ(rotary->m_LimitMinimum, 1);
    EXPECT_EQ(dialog->Rows[RowMinimum].value, "-360.00000");
    EXPECT_EQ(dialog->TabHost->CurrentPage, 1);
    EXPECT_EQ(dialog->Caption, "  Rotary Direction");
    // The listed linear engine is replaced, not left behind without its object.
    EXPECT_EQ(World().m_EngineList.GetCount(), 1);
    EXPECT_EQ(Listed(rotary), 1);

    // From rotary to track the range goes back to 100 and the lower limit is off again, so nothing
    // of the rotary defaults is left over.
    ASSERT_TRUE(dialog->OnOptionChosen(RowAxisType, 2));
    auto* track = dynamic_cast<C3dObjectPointVecTrack*>(slide->Engine);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->m_Wheel2[1], 1);
    EXPECT_EQ(track->m_Wheel2[2], 2);
    EXPECT_EQ(track->m_Maximum, 100);
    EXPECT_EQ(track->m_LimitMinimum, 0);
    EXPECT_EQ(dialog->Caption, "  Track Curve");
    EXPECT_EQ(World().m_EngineList.GetCount(), 1);
}

TEST_F(Motion, AnEmptyNameIsNotCommittedAndKeepsTheDialogOpen) {
    Pick(slide);
    // An edit marks the engine as modified although it has no name yet, which sets up a commit
    // that has to fail.
    ASSERT_TRUE(dialog->OnPropertyChanged(RowMaximum, "50"));
    ASSERT_EQ(dialog->EngineModified, 1);
    EXPECT_FALSE(dialog->CommitEngine());
    EXPECT_EQ(reporter.LastText(), kNoEngineName);
    EXPECT_EQ(World().m_EngineList.GetCount(), 0);

    // The answer is given before the call that asks. Yes to saving leads to a commit, the commit
    // fails on the empty name, and the close is given up with the edits still open.
    reporter.Answer(IDYES);
    EXPECT_FALSE(dialog->OnClose());
    EXPECT_EQ(view.destroyed, 0);
    EXPECT_EQ(reporter.LastText(), kNoEngineName);
    EXPECT_EQ(dialog->EngineModified, 1);
    EXPECT_EQ(doc->MotionPicking, 1);
}

TEST_F(Motion, NoOnAnotherObjectKeepsTheEditsAndNoOnCloseRestores) {
    Pick(slide);
    Name("X");
    ASSERT_TRUE(dialog->CommitEngine());
    ASSERT_TRUE(dialog->OnPropertyChanged(RowMaximum, "50"));
    // No on the way to another object means the edit is not committed, but the engine is not
    // rolled back either: the maximum stays 50.
    reporter.Answer(IDNO);
    Pick(table);
    EXPECT_EQ(reporter.LastText(), kAskSaveOnMove);
    EXPECT_EQ(slide->Engine->m_Maximum, 50);

    // Picking the slide again takes a fresh copy for cancel, now with 50. That is why No on close
    // goes from 20 back to 50 and not to the default 100.
    Pick(slide);
    ASSERT_TRUE(dialog->OnPropertyChanged(RowMaximum, "20"));
    reporter.Answer(IDNO);
    EXPECT_TRUE(dialog->OnClose());
    EXPECT_EQ(reporter.LastText(), kAskSaveOnClose);
    EXPECT_EQ(slide->Engine->m_Maximum, 50);
    // The engine is read from the object again, since a restore may put another engine there;
    // whichever it is must be listed once.
    EXPECT_EQ(Listed(slide->Engine), 1);
}

TEST_F(Motion, OrderOutsideItsRangeIsRefused) {
    Pick(slide);
    // 1000 is just above the range. The row falls back to its old text, and 999, the upper bound,
    // is accepted.
    EXPECT_FALSE(dialog->OnPropertyChanged(RowOrder, "1000"));
    EXPECT_EQ(reporter.LastText(), kOrderRange);
    EXPECT_EQ(dialog->Rows[RowOrder].value, "1");
    EXPECT_TRUE(dialog->OnPropertyChanged(RowOrder, "999"));
}

TEST_F(Motion, SliderAndValueBoxStayInsideTheRange) {
    Pick(slide);
    // The slider's middle is the middle of the range: -100 + 50 / 100 * 200 = 0.
    dialog->OnSliderMoved(50);
    EXPECT_DOUBLE_EQ(dialog->CurrentValue, 0);
    EXPECT_DOUBLE_EQ(slide->Engine->m_Home, 0);

    dialog->SetEngineModified(true);
    // Typed text can lie outside the range. 250 is cut to the maximum of 100, which puts the
    // slider at its end, 100.
    view.typed = 250;
    dialog->OnValueKillFocus();
    EXPECT_DOUBLE_EQ(dialog->CurrentValue, 100);
    EXPECT_EQ(dialog->SliderPos, 100);

    // The next object's new axis starts at 0; the first stays where it was moved.
    Pick(table);
    EXPECT_DOUBLE_EQ(table->Engine->m_Home, 0);
    EXPECT_DOUBLE_EQ(slide->Engine->m_Home, 100);
    EXPECT_TRUE(dialog->TabHost->Page(0).ControlsEnabled);

    // Minimum and maximum are now both 100, so the range is zero and a position cannot be found by
    // dividing by it. The slider rests at 0 and position 77 still gives 100.
    ASSERT_TRUE(dialog->OnPropertyChanged(RowMinimum, "100"));
    EXPECT_EQ(dialog->SliderPos, 0);
    EXPECT_DOUBLE_EQ(dialog->SliderValue(77), 100);
    EXPECT_TRUE(std::isfinite(dialog->CurrentValue));
}

TEST_F(Motion, ClosingGivesEveryObjectItsOwnAlphaBack) {
    C3dObject* added = Add(new C3dObjectCube, "ADDED");
    added->Color.m_fAlpha = 0.6f;
    // While the tool is open the objects are drawn faint, so the 0.3 belongs to the tool and not
    // to the model.
    EXPECT_FLOAT_EQ(slide->Color.m_fAlpha, 0.3f);
    EXPECT_TRUE(dialog->OnClose());
    EXPECT_FLOAT_EQ(slide->Color.m_fAlpha, 1.0f);
    // Added while the tool was open: nothing was saved, its alpha stays.
    EXPECT_FLOAT_EQ(added->Color.m_fAlpha, 0.6f);
}

TEST_F(Motion, WithoutAModelTheDialogStillCloses) {
    // The model can vanish while the dialog is open; closing must still reach DestroyWindow
    // without it.
    ActiveModelRecord().document = nullptr;
    EXPECT_TRUE(dialog->OnClose());
    EXPECT_EQ(view.destroyed, 1);
}

} // namespace

namespace {

// The track page's slot holds a page that records what the dialog asks of it.
struct RecordingTrackPage : CMotionPage {
    // The counters replace the page's own work, so the test sees how often the dialog calls and in
    // which situation.
    void OnTabSelected() override { ++selected; }
    void RebuildTrackCurve() override { ++rebuilt; }
    void ResetPage() override { ++reset; }
    int selected = 0, rebuilt = 0, reset = 0;
};

class TrackSlot : public ActiveDocumentTest {};

TEST_F(TrackSlot, TheTrackPageIsShownAndRebuildsItsCurveBeforeMovesAndCommits) {
    C3dObject* carriage = Add(new C3dObjectCube, "CARRIAGE");
    // The slots are indexed by axis type. Slots 0 and 1 stay null, so the dialog has to get along
    // without those pages.
    std::vector<std::unique_ptr<CTabPage>> pages(3);
    auto* track = new RecordingTrackPage;
    // The vector owns the page and passes it on to the dialog; the raw pointer is good as long as
    // the dialog lives.
    pages[2].reset(track);
    CMotionModeless dialog(nullptr, std::move(pages));
    dialog.OnInitDialog();
    int stop = 0;
    dialog.OnObjectPicked(carriage, stop);
    ASSERT_TRUE(dialog.OnOptionChosen(RowAxisType, 2));
    EXPECT_EQ(dialog.TabHost->CurrentPage, 2);
    EXPECT_EQ(track->selected, 1);
    // A slider move on a track needs an up-to-date curve, so it asks the page to rebuild first;
    // the commit below asks a second time.
    dialog.OnSliderMoved(10);
    EXPECT_EQ(track->rebuilt, 1);
    ASSERT_TRUE(dialog.OnPropertyChanged(RowEngineName, "T"));
    ASSERT_TRUE(dialog.CommitEngine());
    EXPECT_EQ(track->rebuilt, 2);
    // Reset after the commit keeps the committed track.
    dialog.OnReset();
    EXPECT_EQ(track->reset, 1);
    // Read from the object again, as the reset may have replaced the engine.
    auto* committed = dynamic_cast<C3dObjectPointVecTrack*>(carriage->Engine);
    ASSERT_NE(committed, nullptr);
    EXPECT_EQ(committed->m_Name, "T");
}

} // namespace
