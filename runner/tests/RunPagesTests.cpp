// The run pages against the real engine: field checks, the overwrite question, the sample post run,
// the proposals of the pickers and the two-run ISO conversion.
#include "core/RunControl.h"
#include "core/RunPages.h"

#include "TestFolder.h"

#include "fw/FileRequest.h"
#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <string>

using namespace runner;

namespace {

const std::string kProject = std::string(SAMPLES_DIR) + "/mill3x_post.prj";
const std::string kInput = std::string(SAMPLES_DIR) + "/pocket.apt";

// Reserves before setting, with one byte more for the terminating null: "nc" asks for 3.
void SetEngineText(char* (*reserve)(int), void (*set)(const char*), const char* text) {
    reserve(static_cast<int>(std::string(text).size()) + 1);
    set(text);
}

// Gives each test an engine context, an application with its recent files, and a recorder that
// catches message boxes, so that a test can count them and queue the answers.
class RunPages : public testing::Test {
protected:
    RunPages() : profile("Sundrel"), app(profile, "") {
        RegisterRunnerStrings();
        profile.LoadStdProfileSettings(4);
        ctx = ZelAPI_CreatGlobalVar();
        SetOutputFolder("");
        // These two extensions drive the proposed output names and the preselected input filter
        // checked below.
        SetEngineText(ZelAPI_POST_SetMallocCodExt, ZelAPI_POST_SetCodExt, "nc");
        SetEngineText(ZelAPI_POST_SetMallocAptExt, ZelAPI_POST_SetAptExt, "apt");
        ZelAPI_POST_SetCldataInp(ctx, 4);
    }
    ~RunPages() override { ZelAPI_DeleteGlobalVar(ctx); }

    // Releases the old text through the engine's own free, then resets the setting before a new
    // buffer is reserved. An empty folder stops there and leaves the engine without one, which
    // makes proposals fall back to the input's folder.
    static void SetOutputFolder(const char* folder) {
        void* old = const_cast<char*>(ZelAPI_POST_GetCoDir());
        if (old) ZelAPI_POST_Free(&old);
        ZelAPI_POST_SetNewCoDir();
        if (*folder) SetEngineText(ZelAPI_POST_SetMallocCoDir, ZelAPI_POST_SetCoDir, folder);
    }
    // The fields are filled after Init, so nothing Init puts into them reaches the run. Display is
    // off, so no editor starts unless a test turns it on.
    PostProcessPage SamplePage(const std::string& output) {
        PostProcessPage page(ctx, app);
        page.Init();
        page.display = 0;
        page.projectText = kProject;
        page.input = kInput;
        page.output = output;
        return page;
    }

    TestFolder folder;
    CAppProfile profile;
    RunnerApplication app;
    GlVar ctx = nullptr;
    fw::RecordingReporter boxes;
};

TEST_F(RunPages, EmptyFieldsRunNothing) {
    PostProcessPage post = SamplePage(folder.Path("a.nc"));
    post.input.Empty();
    // Each page lacks something else: the first two their input, the conversion its post project.
    EmulationPage rev(ctx);
    rev.project = kProject;
    rev.output = folder.Path("b.aptconvert");
    ConversionPage cnv(ctx);
    cnv.emulator = kProject;
    cnv.input = kInput;
    cnv.output = folder.Path("c.nc");
    // A braced list is evaluated from left to right, so box i belongs to result i.
    const ExecuteResult results[] = {post.Execute(), rev.Execute(), cnv.Execute()};
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(results[i], ExecuteResult::NotRun) << i;
        EXPECT_EQ(boxes.Boxes()[i].request.text, "Field(s) cannot be empty");
        EXPECT_EQ(boxes.Boxes()[i].request.Icon(), MB_ICONERROR);
        EXPECT_EQ(boxes.Boxes()[i].request.caption, "Sundrel");
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path("a.nc")));
}

TEST_F(RunPages, PostprocessRunsTheSampleAndRemembersTheProject) {
    const std::string output = folder.Path("pocket.nc");
    PostProcessPage page = SamplePage(output);
    int highest = 0;
    // The highest value is kept because the bar may have been reset by the time Execute returns.
    RunProgress().onChange = [&] { highest = std::max(highest, RunProgress().Bar()); };
    ZelAPI_LoadUpdateProgressCallback([](void*, int value) { ReportEngineProgress(value); });
    // Cancel before the run asks the engine for nothing: the run still goes through.
    StopRun(ctx);
    EXPECT_EQ(page.Execute(), ExecuteResult::Succeeded) << boxes.LastText();
    // The engine's callback and the shared display outlive this test, and onChange refers to a
    // local variable, so both are unhooked here.
    ZelAPI_LoadUpdateProgressCallback(nullptr);
    RunProgress().onChange = nullptr;
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.LastText();
    EXPECT_GT(std::filesystem::file_size(output), 0u);
    EXPECT_EQ(highest, 100);
    CStringArray recent;
    app.CopyRecentFiles(recent);
    EXPECT_EQ(recent[0], kProject);
}

TEST_F(RunPages, ExistingOutputIsOverwrittenOnlyAfterYes) {
    const std::string output = folder.Write("old.nc", "kept");
    const std::string rev = folder.Write("old.aptconvert", "kept");
    const std::string cnv = folder.Write("old-cnv.nc", "kept");
    PostProcessPage post = SamplePage(output);
    EmulationPage emulation(ctx);
    emulation.project = kProject;
    emulation.input = kInput;
    emulation.output = rev;
    ConversionPage conversion(ctx);
    conversion.emulator = conversion.post = kProject;
    conversion.input = kInput;
    conversion.output = cnv;

    // One answer for each page, used in the order of the three calls. The content "kept" would
    // show a file that was truncated before the question was asked.
    boxes.Answer(IDNO).Answer(IDNO).Answer(IDNO);
    EXPECT_EQ(post.Execute(), ExecuteResult::NotRun);
    EXPECT_EQ(emulation.Execute(), ExecuteResult::NotRun);
    EXPECT_EQ(conversion.Execute(), ExecuteResult::NotRun);
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].request.text, CString(output) + " exists. \nDo you want to overwrite?");
    EXPECT_EQ(boxes.Boxes()[0].request.Buttons(), MB_YESNO);
    for (const std::string& path : {output, rev, cnv})
        EXPECT_EQ(TestFolder::Read(path), "kept") << path;
    CStringArray recent;
    app.CopyRecentFiles(recent);
    // A declined run must not put the project among the recent files. The list may be empty or
    // consist of empty entries; both count.
    EXPECT_TRUE(recent.GetSize() == 0 || recent[0].IsEmpty());

    boxes.Answer(IDYES);
    EXPECT_EQ(post.Execute(), ExecuteResult::Succeeded);
    EXPECT_NE(TestFolder::Read(output), "kept");
}

// The editor gets the output as one argument of its own, whatever the name holds; no shell is asked.
TEST_F(RunPages, DisplayStartsTheEditorOnTheOutput) {
    const std::string marker = folder.Path("editor-args");
    // The script writes its argument count and first argument to a .part file and then renames it,
    // so the wait below cannot see a half-written marker.
    const std::string editor =
        folder.Write("bin/editor", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + marker + ".part'\nmv '" +
                                       marker + ".part' '" + marker + "'\n");
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    ZelAPI_POST_SetCnfFed(editor.c_str());
    // A shell would split this name at the spaces and run the touch, leaving a file named pwned.
    const std::string output = folder.Path("out $(touch pwned) x.nc");
    PostProcessPage page = SamplePage(output);
    page.display = 1;
    ASSERT_EQ(page.Execute(), ExecuteResult::Succeeded);
    // The editor runs on its own after Execute returns, so its marker is awaited for up to 500 *
    // 20 ms = 10 seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(TestFolder::Read(marker), "1\n" + output + "\n");
    // Both places a shell could have created the file are checked: the output's folder and the
    // current one.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("pwned")));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(RunPages, NoSecondRunWhileOneIsInProgress) {
    PostProcessPage page = SamplePage(folder.Path("nested.nc"));
    // Stands for a run already under way. The page then refuses quietly, with no box and no file.
    ScopedRun outer;
    EXPECT_EQ(page.Execute(), ExecuteResult::NotRun);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(std::filesystem::exists(folder.Path("nested.nc")));
}

TEST_F(RunPages, PickedInputProposesOutputAndListNames) {
    // The dot in the folder name must survive: only job.1.apt is cut, giving /out.2024/job.nc.
    SetOutputFolder("/out.2024/");
    fw::ScriptedFileRequests files;
    files.Choose("/runs/", {"job.1.apt"});
    PostProcessPage page(ctx, app);
    page.Init();
    page.BrowseInput();
    EXPECT_EQ(page.input, "/runs/job.1.apt");
    EXPECT_EQ(page.output, "/out.2024/job.nc");
    ASSERT_EQ(files.FileRequests().size(), 1u);
    EXPECT_EQ(files.FileRequests()[0].title, "Sundrel Input File");
    EXPECT_EQ(files.FileRequests()[0].filterIndex, 1);

    SetOutputFolder("");
    files.Choose("/runs/", {"job.1.apt"});
    // Picking again replaces the earlier proposal, which now lands beside the input.
    page.BrowseInput();
    EXPECT_EQ(page.output, "/runs/job.nc");

    // The emulation page proposes APT output, the conversion page keeps the ISO extension last.
    files.Choose("/nc/", {"pocket.nc"}).Choose("/nc/", {"part.nc"});
    EmulationPage emulation(ctx);
    emulation.BrowseInput();
    // 17 is the length of pocket.aptconvert, so the check leaves the folder open.
    EXPECT_EQ(emulation.output.Right(17), "pocket.aptconvert");
    ConversionPage conversion(ctx);
    conversion.BrowseInput();
    EXPECT_EQ(conversion.output, "/nc/part-cnv.nc");
    EXPECT_EQ(files.FileRequests().back().title, "Convert Input File");
}

// An emulator project that does not load: both pages report a failed run.
TEST_F(RunPages, FailedEmulationStopsTheConversionAndLeavesNoIntermediate) {
    // Only the path is made; no such file is written, so loading the emulator project fails.
    const std::string missing = folder.Path("missing.ce");
    EmulationPage emulation(ctx);
    emulation.project = missing.c_str();
    emulation.input = kInput;
    emulation.output = folder.Path("pocket.aptconvert");
    EXPECT_EQ(emulation.Execute(), ExecuteResult::Failed);

    // The post-processor would post any intermediate file it got: it must not run.
    ConversionPage conversion(ctx);
    conversion.emulator = missing.c_str();
    conversion.post = kProject;
    conversion.input = kInput;
    conversion.output = folder.Path("pocket-cnv.nc");
    // The conversion emulates first and posts the result second. The post project is valid here,
    // so only the failed first half can keep the output from appearing.
    EXPECT_EQ(conversion.Execute(), ExecuteResult::Failed);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("pocket-cnv.nc")));
    // The page still knows the path after the file is gone, which lets the cleanup be checked.
    const CString intermediate = conversion.LastIntermediate();
    EXPECT_EQ(intermediate.Right(11), "/pocket.tmp");
    const std::filesystem::path privateFolder = std::filesystem::path(intermediate.str()).parent_path();
    // The intermediate has a folder of its own directly below the system's temporary folder, so
    // its plain name, taken from the input, cannot collide with another file there. The whole
    // folder has to go, even after a failure.
    EXPECT_EQ(privateFolder.parent_path(), std::filesystem::temp_directory_path());
    EXPECT_FALSE(std::filesystem::exists(privateFolder));
}

} // namespace
