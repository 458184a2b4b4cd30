// Test and execute runs through the real engine: typed test lines, the private run folder, the
// sample posted from the execute pane's fields, and the overwrite question.
#include "core/QuintarDoc.h"
#include "core/Runs.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "core/StudioStrings.h"

#include "StudioTestFolder.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quintar;

namespace {

// Takes typed lines and whole part programs through RunController and compares what a run leaves
// behind. A run reads its mode from runs.state, its file names, options and test text from
// runs.panes and its project from the document passed in; the tests fill these first and set hooks
// such as resetProgress and openOutput to record calls. Test commands work on files in
// PrivateRunFolder, while execute runs use the names in the panes and ask before replacing an
// output that exists.
TEST(TestLines, Normalisation) {
    // Outer blanks go first, then the text after the slash is put in quotes for PPRINT, PARTNO,
    // INSERT and DISPLY: "  INSERT/G04 P1  " becomes INSERT/"G04 P1". Text already in quotes gets
    // no second pair, and a bare PPRINT gains its slash. The word must be in capitals, so pprint/x
    // stays as typed. With emulator set to 1 the line G01 X10 comes back unchanged.
    struct Case {
        const char* line;
        int emulator;
        const char* entry;
    } const cases[] = {
        {"PPRINT/HELLO WORLD", 0, "PPRINT/\"HELLO WORLD\""},
        {"PPRINT/\"ALREADY\"", 0, "PPRINT/\"ALREADY\""},
        {"PPRINT", 0, "PPRINT/"},
        {"PPRINT/", 0, "PPRINT/"},
        {"PARTNO/P-100", 0, "PARTNO/\"P-100\""},
        {"  INSERT/G04 P1  ", 0, "INSERT/\"G04 P1\""},
        {"DISPLY/ON", 0, "DISPLY/\"ON\""},
        {"pprint/x", 0, "pprint/x"},
        {"  GOTO/1,2,3  ", 0, "GOTO/1,2,3"},
        {"   ", 0, ""},
        {"", 0, ""},
        {"G01 X10", 1, "G01 X10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseTestLine(c.line, c.emulator), c.entry) << c.line;
}

TEST(TestLines, PrivateFolderIsTheUsersAlone) {
    const CString folder = PrivateRunFolder();
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_EQ(folder, PrivateRunFolder());
    struct stat st {};
    // The trailing separator is cut off because lstat would follow a symbolic link behind a path
    // that ends in one. Without it a link shows up as a link and fails the folder check.
    ASSERT_EQ(::lstat(folder.Left(folder.GetLength() - 1).GetString(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask removes the file type bits and leaves the permissions: everything for the owner,
    // nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
}

// The run folder goes with the process that made it, not with a forked child that inherited it.
TEST(TestLines, PrivateFolderIsRemovedWhenItsProcessEnds) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test programs running side by side out of each other's
    // folder.
    const fs::path scratch = fs::temp_directory_path() / ("zel_runfolder_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    // Output still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t fresh = ::fork();
    ASSERT_GE(fresh, 0);
    // The child replaces itself with a new run of this same program, limited to the test above, so
    // it makes a run folder of its own below scratch. The filter holds that test's name and has to
    // change with it.
    if (fresh == 0) {
        ::setenv("TMPDIR", scratch.c_str(), 1);
        ::unsetenv("XDG_RUNTIME_DIR");
        std::freopen("/dev/null", "w", stdout);
        ::execl("/proc/self/exe", "runs", "--gtest_filter=TestLines.PrivateFolderIsTheUsersAlone", nullptr);
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(fresh, &status, 0), fresh);
    // 0 means that the test passed in the child; 127 would mean that the program could not be
    // started.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const fs::path temp = scratch / ("zelcorp83-" + std::to_string(::geteuid()));
    ASSERT_TRUE(fs::is_directory(temp));
    // The folder named after the user stays, but the run folder made inside it is gone.
    EXPECT_TRUE(fs::is_empty(temp));

    // Made before the second fork, so the child starts with this folder already known to it.
    const CString ours = PrivateRunFolder();
    ASSERT_FALSE(ours.IsEmpty());
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // exit, not _exit: it runs the exit handlers and static destructors, where a clean-up would
    // happen. With _exit the check below would prove nothing.
    if (child == 0) ::exit(0);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(fs::is_directory(ours.GetString()));
    fs::remove_all(scratch);
}

class Runs : public testing::Test {
protected:
    Runs() {
        RegisterStudioStrings();
        Studio() = StudioGlobals();
        ZelAPI_LoadMessageBoxCallback(AppMessageBox);
        doc.LoadProject(SAMPLES_DIR "/mill3x.prj", SAMPLES_DIR "/mill3x.prj");
        // The controller has its own state, which the test sets by hand after the load.
        runs.state.projectLoaded = 1;
        runs.resetProgress = [this] { ++resets; };
    }
    ~Runs() override { ZelAPI_LoadMessageBoxCallback(nullptr); }
    StudioTestFolder folder;
    CQuintarDoc doc;
    RunController runs;
    int resets = 0;
};

TEST_F(Runs, ExecutePanePostsTheSample) {
    const std::string out = folder.Path("sample.nc");
    runs.state.workspaceMode = kExecute;
    runs.panes.inputFile = SAMPLES_DIR "/mill3x.apt";
    runs.panes.outputFile = out.c_str();
    // Saving adds 1 and restoring adds 10, so the 11 expected below stands for one call of each.
    int scene = 0;
    runs.saveSceneStates = [&] { scene += 1; };
    runs.restoreSceneStates = [&] { scene += 10; };
    runs.StartWithoutDebugging(&doc);
    EXPECT_EQ(StudioTestFolder::Read(out), StudioTestFolder::Read(ENGINE_TESTDATA "/run/sample_mill3x.nc"));
    EXPECT_GT(runs.panes.lineCount, 0);
    EXPECT_EQ(runs.state.runInProgress, 0);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(scene, 11);

    // The output exists now: No leaves it alone and runs nothing.
    folder.Write("sample.nc", "keep me\n");
    fw::RecordingReporter boxes;
    // A refused run stops before resetProgress, so resets stays at 1 from the first run.
    boxes.Answer(IDNO);
    runs.StartWithoutDebugging(&doc);
    EXPECT_EQ(boxes.LastText(), (out + " exists.\nDo you want to overwrite?").c_str());
    EXPECT_EQ(StudioTestFolder::Read(out), "keep me\n");
    EXPECT_EQ(resets, 1);
}

TEST_F(Runs, ExecuteOpensTheOutputWithTheEditorAsOneArgument) {
    // A shell would split this name at the blank and the semicolon and expand the $(x). The hook
    // must get it whole, as one string beside the editor.
    const std::string out = folder.Path("with blank; and $(x).nc");
    runs.state.workspaceMode = kExecute;
    runs.panes.inputFile = SAMPLES_DIR "/mill3x.apt";
    runs.panes.outputFile = out.c_str();
    runs.panes.displayOutput = true;
    ZelAPI_Get_Mfg()->CnfEditOn = 1;
    CString editor, path;
    runs.openOutput = [&](const char* e, const char* p) {
        editor = e;
        path = p;
        return true;
    };
    runs.StartWithoutDebugging(&doc);
    EXPECT_EQ(editor, ZelAPI_Get_Mfg()->CnfEdit);
    EXPECT_EQ(path, ZelAPI_POST_GetDevName(doc.Context()));
    // Two empty strings would also pass the comparison above, so the path must hold something.
    EXPECT_FALSE(path.IsEmpty());
}

TEST_F(Runs, TestCommandsRunThroughThePrivateFolder) {
    runs.state.workspaceMode = kTestCommands;
    // The two blank lines are dropped, PARTNO gets its quotes and the line ends become plain \n,
    // so three lines arrive in test.apt.
    runs.panes.testText = "PARTNO/TEST\r\n\r\n   \r\nLOADTL/1\r\nGOTO/10,20,5\r\n";
    runs.StartWithoutDebugging(&doc);
    const CString input = PrivateRunFolder() + "test.apt";
    EXPECT_EQ(StudioTestFolder::Read(input.GetString()), "PARTNO/\"TEST\"\nLOADTL/1\nGOTO/10,20,5\n");
    EXPECT_STREQ(ZelAPI_POST_GetTapeName(doc.Context()), (PrivateRunFolder() + "test.nc").GetString());
    // X10 comes from the first coordinate of GOTO/10,20,5, which shows that the line was really
    // posted.
    EXPECT_NE(runs.panes.testOutput.Find("X10"), -1) << runs.panes.testOutput.GetString();

    // An empty pane runs nothing and leaves no debug request behind.
    runs.panes.testText = "  \r\n";
    // Cleared first, so a request left behind by StartDebugging would show. The pane's old output
    // is emptied although nothing runs.
    Studio().debugRunRequested = 0;
    runs.StartDebugging(&doc);
    EXPECT_EQ(Studio().debugRunRequested, 0);
    EXPECT_TRUE(runs.panes.testOutput.IsEmpty());
}

TEST_F(Runs, EmulatorModeSwapsTheNamesOfTheExecuteRun) {
    Studio().emulatorMode = 1;
    runs.state.workspaceMode = kExecute;
    runs.panes.inputFile = folder.Path("part.nc").c_str();
    runs.panes.outputFile = folder.Path("part.apt").c_str();
    runs.panes.listFile = folder.Path("part.lis").c_str();
    folder.Write("part.apt", "old\n");
    fw::RecordingReporter boxes;
    boxes.Answer(IDNO);
    runs.StartWithoutDebugging(&doc);
    // The file the run writes is the CL file: that is the one asked about.
    EXPECT_EQ(boxes.LastText(), (folder.Path("part.apt") + " exists.\nDo you want to overwrite?").c_str());
    GlVar ctx = doc.Context();
    // The output field becomes the CL name and the input field the tape name; the list name keeps
    // its place. They are in the engine's settings even though the answer was No.
    EXPECT_STREQ(ctx->settings->clName, folder.Path("part.apt").c_str());
    EXPECT_STREQ(ZelAPI_POST_GetTapeName(ctx), folder.Path("part.nc").c_str());
    EXPECT_STREQ(ctx->settings->listName, folder.Path("part.lis").c_str());
    EXPECT_EQ(StudioTestFolder::Read(folder.Path("part.apt")), "old\n");
    Studio().emulatorMode = 0;
}

TEST_F(Runs, StopOnlyWritesTheStopRequest) {
    runs.StopProcessing(&doc);
    EXPECT_EQ(doc.Context()->debug->stopRequest, 1);
    EXPECT_EQ(resets, 1);
    // Without a document there is no engine to ask, but the progress display is still reset.
    runs.StopProcessing(nullptr);
    EXPECT_EQ(resets, 2);
}

} // namespace
