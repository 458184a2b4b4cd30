// The project document over the engine: breakpoints, load, Save As and reopen, the close question,
// and damaged input.
#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "core/StudioStrings.h"

#include "StudioTestFolder.h"

#include "fw/Reporter.h"
#include "vexel/3dCamera.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dToolChain.h"
#include "vexel/3dWorld.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quintar;

namespace {

// Drives CQuintarDoc against the engine with a host that only records what the document tells it:
// titles, recent files, ribbon mode bits and close requests. Engine messages and errors go through
// the callbacks set by the Project fixture, and a fw::RecordingReporter collects the boxes and
// supplies the answer queued in it, so it has to exist before the call that asks. Results are then
// read from the host, the reporter, the engine context and Studio(), which the fixture resets
// before each test.
struct RecordingHost : ProjectHost {
    void SetMainTitle(const CString& t) override { title = t; }
    void AddRecentFile(const char* path) override { recent.push_back(path); }
    void AddRibbonModes(unsigned bits) override { modes |= bits; }
    void RemoveRibbonModes(unsigned bits) override { modes &= ~bits; }
    // Only counts the request. The document lives on, so a test can go on checking it after
    // CloseProject.
    void CloseDocument() override { ++closes; }
    CString title;
    std::vector<CString> recent;
    // Starts with all three bits set, so a load that has to remove them can be told from one that
    // does nothing.
    unsigned modes = kModeMachine | kModeEditing | kModeDebugging;
    int closes = 0;
};

class Project : public testing::Test {
protected:
    // The callbacks are in place before a test loads a project, so what the engine reports during
    // the load reaches the reporter. Assigning a new StudioGlobals drops the flags an earlier test
    // left behind.
    Project() {
        RegisterStudioStrings();
        ZelAPI_LoadMessageBoxCallback(AppMessageBox);
        ZelAPI_LoadErrorCallback(OnEngineError);
        Studio() = StudioGlobals();
    }
    // The callbacks are registered with the engine, not with the fixture, and would stay in force
    // after it.
    ~Project() override {
        ZelAPI_LoadMessageBoxCallback(nullptr);
        ZelAPI_LoadErrorCallback(nullptr);
    }
    StudioTestFolder folder;
    // A fixture member, so it outlives the documents that tests build with its address.
    RecordingHost host;
};

TEST_F(Project, BreakLinesStaySortedAndBounded) {
    CQuintarDoc doc(&host);
    // Out of order and with 20 twice: the list sorts on insertion and keeps one 20.
    for (int line : {30, 10, 20, 20})
        doc.AddAptBreakLine(line);
    doc.RemoveAptBreakLine(15);
    EXPECT_EQ(doc.AptBreakLines(), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(doc.IsAptBreakLine(20), 1);
    doc.RemoveAptBreakLine(20);
    EXPECT_EQ(doc.AptBreakLines(), (std::vector<int>{10, 30}));

    fw::RecordingReporter boxes;
    CQuintarDoc full(&host);
    // Offers five lines more than fit, in rising order. The list refuses the surplus rather than
    // dropping old entries, so its last entry is the capacity itself. The box count below runs
    // from insertion 1002 to the last one, both included, hence the + 1.
    for (int line = 1; line <= CQuintarDoc::kBreakLineCapacity + 5; ++line)
        full.AddAptBreakLine(line);
    EXPECT_EQ(full.AptBreakLines().size(), static_cast<size_t>(CQuintarDoc::kBreakLineCapacity));
    EXPECT_EQ(full.AptBreakLines().back(), CQuintarDoc::kBreakLineCapacity);
    // A warning for every insertion past 1001 entries, the refused ones included.
    EXPECT_EQ(boxes.Boxes().size(), static_cast<size_t>(CQuintarDoc::kBreakLineCapacity + 5 - 1002 + 1));
    EXPECT_EQ(boxes.LastText(), "Limit Max");
}

TEST_F(Project, SaveAsAndReopenKeepTheChange) {
    fw::RecordingReporter boxes;
    CQuintarDoc doc(&host);
    doc.LoadProject(SAMPLES_DIR "/mill3x.prj", SAMPLES_DIR "/mill3x.prj");
    EXPECT_EQ(Studio().projectLoaded, 1);
    EXPECT_EQ(host.title, "Quintar - " SAMPLES_DIR "/mill3x.prj");
    EXPECT_EQ(host.modes & (kModeMachine | kModeEditing | kModeDebugging), 0u); // no machine model
    ZelMacro* macro = ZelAPI_POST_GetMacPntp(ZelAPI_POST_GetStPntm(doc.Context()), "COOLNT/*", 0, 0);
    ASSERT_TRUE(macro && macro->first);
    // The new line goes in behind macro->first, which is why the reopened project is checked at
    // first->next.
    ASSERT_TRUE(ZelAPI_POST_MacAlin(macro->first, "   $$ changed in the studio"));
    // The macro was changed through the engine directly, so the test marks the document itself.
    // The save must clear the mark again.
    doc.SetModifiedFlag();

    const std::string copy = folder.Path("copy.prj");
    // Saving under another name also moves the document there: title and recent list both show the
    // copy.
    ASSERT_TRUE(doc.SaveProject(copy.c_str()));
    EXPECT_EQ(boxes.LastText(), ("Save completed for file " + copy).c_str());
    EXPECT_EQ(host.title, ("Quintar - " + copy).c_str());
    EXPECT_EQ(host.recent.back(), copy.c_str());
    EXPECT_FALSE(doc.IsModified());

    // A second host, so the title checked below can only come from the reopened document and not
    // from the save.
    RecordingHost other;
    CQuintarDoc reopened(&other);
    reopened.LoadProject(copy.c_str(), copy.c_str());
    EXPECT_EQ(other.title, ("Quintar - " + copy).c_str());
    ZelMacro* again = ZelAPI_POST_GetMacPntp(ZelAPI_POST_GetStPntm(reopened.Context()), "COOLNT/*", 0, 0);
    // Every link is tested before the text is read, so a lost line fails the test instead of
    // ending the program on a null pointer.
    ASSERT_TRUE(again && again->first && again->first->next);
    EXPECT_STREQ(again->first->next->text, "   $$ changed in the studio");
}

TEST_F(Project, CloseAsksAndAFailedSaveKeepsTheProject) {
    CQuintarDoc doc(&host);
    doc.LoadProject(SAMPLES_DIR "/mill3x.prj", SAMPLES_DIR "/mill3x.prj");
    // The three blocks below share this mark: neither Cancel nor the failed save clears it, so the
    // document still has unsaved changes when the next block closes it.
    doc.SetModifiedFlag();
    {
        fw::RecordingReporter boxes;
        boxes.Answer(IDCANCEL);
        EXPECT_FALSE(doc.CloseProject());
        // Set whenever a close is called off, here by Cancel and below by the failed save, and 0
        // again after a close that goes through.
        EXPECT_EQ(Studio().closeAborted, 1);
        EXPECT_EQ(host.closes, 0);
        EXPECT_EQ(boxes.LastText(), "Do you wish to save..." SAMPLES_DIR "/mill3x.prj?");
        EXPECT_EQ(boxes.Boxes().back().request.type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
    }
    {
        // Yes, and the save fails: the project stays open with its changes.
        fw::RecordingReporter boxes;
        boxes.Answer(IDYES);
        // The folder in this path does not exist, so the save cannot create its file. The name is
        // changed in the engine's context, and doc.ProjectName() gives the same path afterwards.
        ZelAPI_POST_SetProjna(doc.Context(), folder.Path("missing/folder/x.prj").c_str());
        EXPECT_FALSE(doc.CloseProject());
        EXPECT_EQ(host.closes, 0);
        EXPECT_EQ(Studio().closeAborted, 1);
        EXPECT_NE(boxes.LastText().Find("missing/folder/x.prj"), -1); // why it was not saved
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.ProjectName(), folder.Path("missing/folder/x.prj").c_str());
    }
    {
        fw::RecordingReporter boxes;
        // No gives up the changes: the host is asked to close once and the title falls back to the
        // bare program name.
        boxes.Answer(IDNO);
        EXPECT_TRUE(doc.CloseProject());
        EXPECT_EQ(host.closes, 1);
        EXPECT_EQ(Studio().closeAborted, 0);
        EXPECT_EQ(Studio().projectLoaded, 0);
        EXPECT_EQ(host.title, "Quintar");
    }
}

TEST_F(Project, CloseDuringADebugRunOnlyAsksTheEngineToStop) {
    CQuintarDoc doc(&host);
    doc.SetModifiedFlag();
    Studio().debugRunRequested = 1;
    Studio().breakState = 1;
    // True does not mean closed here. With a debug run requested, CloseProject writes the stop
    // request, sets breakState to 0 and leaves the host alone, so closes stays 0.
    EXPECT_TRUE(doc.CloseProject());
    EXPECT_EQ(doc.Context()->debug->stopRequest, 1);
    EXPECT_EQ(Studio().breakState, 0);
    EXPECT_EQ(host.closes, 0);
    Studio().debugRunRequested = 0;
}

TEST_F(Project, DamagedInputIsReportedAndLeavesAUsableDocument) {
    const std::string text = StudioTestFolder::Read(SAMPLES_DIR "/mill3x.prj");
    {
        fw::RecordingReporter boxes;
        // The first third of a valid project, so the file starts well and breaks off in the
        // middle.
        const std::string cut = folder.Write("cut.prj", text.substr(0, text.size() / 3));
        CQuintarDoc doc(&host);
        doc.LoadProject(cut.c_str(), cut.c_str());
        EXPECT_EQ(Studio().projectLoaded, 0);
        // Exactly one box: a failed load is reported once.
        ASSERT_EQ(boxes.Boxes().size(), 1u); // the engine's reason
        EXPECT_NE(boxes.LastText().Find("cut.prj"), -1);
        // The title names the file even though nothing was loaded from it.
        EXPECT_EQ(host.title, ("Quintar - " + cut).c_str());
    }
    {
        fw::RecordingReporter boxes;
        const std::string model = folder.Write("bad.wld", "this is no world file\n\x01\x02");
        std::string withModel = text;
        const size_t at = withModel.find("machineModel = ~");
        ASSERT_NE(at, std::string::npos);
        // 16 is the length of the text searched for, "machineModel = ~", so the tilde is replaced
        // along with the key.
        withModel.replace(at, 16, "machineModel = \"" + model + "\"");
        const std::string project = folder.Write("model.prj", withModel);
        // Set beforehand, so its absence after the load shows that the document took it away.
        host.modes = kModeMachine;
        CQuintarDoc doc(&host);
        doc.LoadProject(project.c_str(), project.c_str());
        EXPECT_STREQ(ZelAPI_POST_GetOrvelloFileName(doc.Context()), model.c_str());
        // An unreadable model does not fail the project. The model's name is kept, the world stays
        // empty and only the machine mode goes.
        EXPECT_EQ(Studio().projectLoaded, 1);
        EXPECT_EQ(doc.WorldObjectCount(), 0);
        EXPECT_EQ(host.modes & kModeMachine, 0u);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_NE(boxes.LastText().Find("bad.wld"), -1);
        EXPECT_TRUE(ZelAPI_POST_GetStPntm(doc.Context())); // the project itself is there
    }
}

// Writes a copy of the sample project that names the given model and returns its path. The sample
// must contain the 16 characters searched for: otherwise find gives npos and replace throws
// std::out_of_range.
std::string WithModel(const StudioTestFolder& folder, const std::string& model) {
    std::string text = StudioTestFolder::Read(SAMPLES_DIR "/mill3x.prj");
    const size_t at = text.find("machineModel = ~");
    text.replace(at, 16, "machineModel = \"" + model + "\"");
    return folder.Write("with-model.prj", text);
}

TEST_F(Project, AChainWithoutWheelsIsLeftOutWithAMessage) {
    const std::string model = folder.Path("machine.zelmdl");
    {
        C3dWorld world;
        auto* table = new C3dObjectCube;
        table->Name = "TABLE";
        table->SetSize(100, 50, 10);
        world.AddObject(table, nullptr);
        auto* belt = new C3dObjectChain;
        belt->m_Name = "BELT";
        // The defect under test. Saving accepts a chain with no wheels, so the file is well formed
        // and the chain is turned away only on loading.
        belt->SetWheelCount(0);
        world.m_ChainArray.Add(belt);
        C3dCamera camera;
        CString error;
        ASSERT_TRUE(world.SaveWorldFile(model.c_str(), &camera, &error)) << error.GetString();
    }
    fw::RecordingReporter boxes;
    // Cleared, so the machine bit checked below can only have been added by the load.
    host.modes = 0;
    CQuintarDoc doc(&host);
    const std::string project = WithModel(folder, model);
    doc.LoadProject(project.c_str(), project.c_str());
    EXPECT_EQ(Studio().projectLoaded, 1);
    // The cube is kept although the chain is dropped, and the one message names the chain.
    EXPECT_EQ(doc.WorldObjectCount(), 1);
    EXPECT_EQ(host.modes & kModeMachine, kModeMachine);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.LastText().Find("BELT"), -1);
}

} // namespace
