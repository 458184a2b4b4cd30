// The batch run and its script: the script holds each name as one shell word, so running it posts
// exactly the files chosen, whatever their names hold.
#include "core/BatchRun.h"

#include "TestFolder.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace runner;

namespace {

const std::string kProject = std::string(SAMPLES_DIR) + "/mill3x_post.prj";
const std::string kInput = std::string(SAMPLES_DIR) + "/pocket.apt";

TEST(BatchScript, NamesBecomeSingleShellWords) {
    struct Case {
        const char* text;
        const char* word;
    } const cases[] = {
        {"/a b/c.apt", "'/a b/c.apt'"},
        {"it's", "'it'\\''s'"},
        {"$HOME `id` \\n", "'$HOME `id` \\n'"},
        {"", "''"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteShellWord(c.text), c.word) << c.text;
    EXPECT_EQ(BatchScriptLine("sundrel", "P", "/cam/a.apt", "/out/a.nc", 0, 0, 4),
              "'sundrel' 'P' '/cam/a.apt' '/out/a.nc' /v:0 /s:0 /c:4\n");
}

TEST(BatchScript, NamesTheCommandLineCannotCarryAreRefused) {
    for (const char* good : {"/a b/$x 'q'.apt", "/tmp/`x`.apt", "C:\\Cam\\a.apt"})
        EXPECT_TRUE(IsCommandLineName(good)) << good;
    for (const char* bad : {"/a\"b.apt", "/a\tb.apt", "/a\nb.apt", "/c:x.apt", ""})
        EXPECT_FALSE(IsCommandLineName(bad)) << bad;
}

TEST(BatchScript, OutputPathFollowsTheFolderField) {
    EXPECT_EQ(MakeOutputPath("/out", "/cam/a.b.apt", "nc"), "/out/a.nc");
    EXPECT_EQ(MakeOutputPath("/out/", "/cam/a.apt", "nc"), "/out/a.nc");
    EXPECT_EQ(MakeOutputPath("D:\\Out\\", "C:\\Cam\\a.apt", "nc"), "D:\\Out\\a.nc");
    EXPECT_EQ(MakeOutputPath("/out", "/cam/a.apt", nullptr), "/out/a");
    EXPECT_EQ(MakeOutputPath("/out", "", "nc"), "");
}

class BatchRun : public testing::Test {
protected:
    BatchRun() {
        ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_SetMallocCodExt(3);
        ZelAPI_POST_SetCodExt("nc");
    }
    ~BatchRun() override { ZelAPI_DeleteGlobalVar(ctx); }

    BatchRequest Request(std::vector<CString> inputs) const {
        BatchRequest request;
        request.outputFolder = folder.Path("out");
        request.project = kProject;
        request.inputs = std::move(inputs);
        return request;
    }
    std::string Script() const { return TestFolder::Read(folder.Path("out/") + kBatchScriptName); }

    TestFolder folder;
    GlVar ctx = nullptr;
    fw::RecordingReporter boxes;
};

TEST_F(BatchRun, ScriptOnlyRunsNothingAndHoldsTheLastSelection) {
    std::filesystem::create_directories(folder.Path("out"));
    BatchOptions options;
    options.run = false;
    options.script = true;
    EXPECT_EQ(StartBatch(ctx, Request({"/cam/a.apt", "/cam/b.apt", "/cam/c.apt"}), options),
              BatchOutcome::Close);
    options.type = 14;
    EXPECT_EQ(StartBatch(ctx, Request({"/cam/a.apt", "/cam/b.apt"}), options), BatchOutcome::Close);
    const std::string out = folder.Path("out/");
    EXPECT_EQ(Script(), "#!/bin/sh\n'sundrel' '" + kProject + "' '/cam/a.apt' '" + out +
                            "a.nc' /v:0 /s:0 /c:14\n" + "'sundrel' '" + kProject + "' '/cam/b.apt' '" + out +
                            "b.nc' /v:0 /s:0 /c:14\n");
    struct stat st {};
    ASSERT_EQ(::stat((out + kBatchScriptName).c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    EXPECT_FALSE(std::filesystem::exists(out + "a.nc"));
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.LastText();
}

TEST_F(BatchRun, EmptyFieldsAndScriptFailuresAreReported) {
    BatchOptions options;
    options.run = false;
    options.script = true;
    BatchRequest noProject = Request({"/cam/a.apt"});
    noProject.project.Empty();
    EXPECT_EQ(StartBatch(ctx, noProject, options), BatchOutcome::StayOpen);
    EXPECT_EQ(StartBatch(ctx, Request({}), options), BatchOutcome::Close);
    // The output folder does not exist: the script cannot be created.
    EXPECT_EQ(StartBatch(ctx, Request({"/cam/a.apt"}), options), BatchOutcome::Close);
    std::filesystem::create_directories(folder.Path("out"));
    EXPECT_EQ(StartBatch(ctx, Request({"/cam/a\"b.apt"}), options), BatchOutcome::Close);
    ASSERT_EQ(boxes.Boxes().size(), 4u);
    EXPECT_EQ(boxes.Boxes()[0].request.text, "No postprocessor selected");
    EXPECT_EQ(boxes.Boxes()[0].request.caption, kBatchCaption);
    EXPECT_EQ(boxes.Boxes()[1].request.text, "No files selected");
    EXPECT_NE(boxes.Boxes()[2].request.text.Find("cannot be created"), -1) << boxes.Boxes()[2].request.text;
    EXPECT_NE(boxes.Boxes()[3].request.text.Find("/cam/a\"b.apt"), -1) << boxes.Boxes()[3].request.text;
    EXPECT_FALSE(std::filesystem::exists(folder.Path("out/") + kBatchScriptName));
}

TEST_F(BatchRun, RunsPostEachFileAndAskBeforeOverwriting) {
    std::filesystem::create_directories(folder.Path("out"));
    const std::string kept = folder.Write("out/second.nc", "kept");
    const std::string first = folder.Write("in/first.apt", TestFolder::Read(kInput));
    const std::string second = folder.Write("in/second.apt", TestFolder::Read(kInput));
    BatchOptions options;
    boxes.Answer(IDNO);
    EXPECT_EQ(StartBatch(ctx, Request({first.c_str(), second.c_str()}), options), BatchOutcome::Close);
    EXPECT_GT(std::filesystem::file_size(folder.Path("out/first.nc")), 0u);
    EXPECT_EQ(TestFolder::Read(kept), "kept");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].request.Buttons(), MB_YESNO);
}

// Names with blanks, quotes, "$" and backquotes: the script posts exactly those files and runs
// nothing the names spell.
TEST_F(BatchRun, ScriptWithAwkwardNamesPostsTheRightFiles) {
    const std::string marker = folder.Path("pwned");
    const std::string project = folder.Write("my posts/mill $HOME 'x'.prj", TestFolder::Read(kProject));
    const std::vector<std::string> names = {"a b.apt", "it's $(touch pwned).apt", "`touch pwned` $USER.apt"};
    std::vector<CString> inputs;
    for (const std::string& name : names)
        inputs.push_back(folder.Write("in $dir/" + name, TestFolder::Read(kInput)).c_str());
    std::filesystem::create_directories(folder.Path("out $x 'y'"));

    BatchRequest request = Request(inputs);
    request.outputFolder = folder.Path("out $x 'y'").c_str();
    request.project = project.c_str();
    request.program = SUNDREL_PATH;
    BatchOptions options;
    options.run = false;
    options.script = true;
    StartBatch(ctx, request, options);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.LastText();

    const std::string script = folder.Path("out $x 'y'/") + kBatchScriptName;
    const std::string command = "cd " + std::string(QuoteShellWord(folder.Root().c_str())) +
                                " && env XDG_CONFIG_HOME='" + folder.Path("config") + "' DISPLAY= sh " +
                                std::string(QuoteShellWord(script.c_str())) + " 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path("out $x 'y'")))
        ++files;
    EXPECT_EQ(files, 4); // the script and one output a file
    for (const char* out : {"a b.nc", "it's $(touch pwned).nc", "`touch pwned` $USER.nc"}) {
        const std::string path = folder.Path("out $x 'y'/") + out;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_EQ(TestFolder::Read(path), TestFolder::Read(folder.Path("out $x 'y'/a b.nc")));
    }
    EXPECT_FALSE(std::filesystem::exists(marker));
}

} // namespace
