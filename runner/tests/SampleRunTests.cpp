// sundrel as a program: it posts the sample CL file with the sample project, and a run that cannot
// work says why on standard error, fails, and leaves no output file.
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::string err;
};

// Runs sundrel with the arguments, without a display, and collects its standard error.
Outcome RunSundrel(const std::vector<std::string>& args, const std::string& configHome,
                   const std::string& program = SUNDREL_PATH) {
    int pipeFd[2];
    if (::pipe(pipeFd) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFd[1], 2);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 1);
        ::close(pipeFd[0]);
        ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("ZELDIR_POST_INI");
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFd[1]);
    Outcome out;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFd[0], buf, sizeof buf)) > 0;)
        out.err.append(buf, static_cast<size_t>(n));
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

const std::string kProject = std::string(SAMPLES_DIR) + "/mill3x_post.prj";
const std::string kInput = std::string(SAMPLES_DIR) + "/pocket.apt";

TEST(SampleRun, PostsTheSampleLikeTheGoldenFile) {
    TestFolder folder;
    const std::string output = folder.Path("pocket.nc");
    const Outcome run = RunSundrel({kProject, kInput, output, "/V:0"}, folder.Path("config"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> got = Lines(TestFolder::Read(output));
    const std::vector<std::string> want = Lines(TestFolder::Read(std::string(GOLDEN_DIR) + "/pocket.nc"));
    ASSERT_FALSE(want.empty());
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i)
        EXPECT_EQ(i < got.size() ? got[i] : "<missing>", i < want.size() ? want[i] : "<extra>")
            << "line " << i + 1;
}

TEST(SampleRun, FailuresSayWhyAndLeaveNoOutput) {
    TestFolder folder;
    const std::string blocker = folder.Write("blocker", "a file where a folder should be");
    struct Case {
        std::string project, input, output;
    };
    const Case cases[] = {
        {folder.Path("missing.prj"), kInput, folder.Path("a.nc")},
        {kProject, folder.Path("missing.apt"), folder.Path("b.nc")},
        {kProject, kInput, blocker + "/c.nc"},
    };
    for (const Case& c : cases) {
        const Outcome run = RunSundrel({c.project, c.input, c.output, "/V:0"}, folder.Path("config"));
        EXPECT_NE(run.status, 0) << c.output;
        EXPECT_NE(run.err.find("The post-processor run failed."), std::string::npos) << run.err;
        EXPECT_GT(run.err.size(), std::string("Sundrel: The post-processor run failed.\n").size())
            << "the engine's reason is missing: " << run.err;
        EXPECT_FALSE(std::filesystem::exists(c.output)) << c.output;
    }
    // A failed run leaves an earlier output as it was.
    const std::string earlier = folder.Write("earlier.nc", "%\nG00 X1.\n%\n");
    const Outcome run =
        RunSundrel({kProject, folder.Path("missing.apt"), earlier, "/V:0"}, folder.Path("config"));
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(TestFolder::Read(earlier), "%\nG00 X1.\n%\n");
}

// The exit status follows the run's messages: warnings only is still a success, any error is not.
TEST(SampleRun, ExitStatusFollowsTheMessages) {
    TestFolder folder;
    const std::string cl = TestFolder::Read(kInput);
    struct Case {
        const char* name;
        std::string input;
        int status;
        const char* message;  // a line of standard error, or "" for none
    };
    const Case cases[] = {
        {"clean", cl, 0, ""},
        {"with a continued coordinate-system note",
         "$$-> CSYS / 1.0000000000, 0.0000000000, 0.0000000000, 0.0000000000,  $\n"
         "           0.0000000000, 1.0000000000, 0.0000000000, 0.0000000000,  $\n"
         "           0.0000000000, 0.0000000000, 1.0000000000, 0.0000000000\n\n" + cl,
         0, ""},
        {"warnings only", "FOO/1\n" + cl, 0, "pocket.apt:1: FOO/1: warning 26: no macro for statement FOO/1"},
        // The head of a CL file as CAM systems write it: tool and operation notes, a tool path record
        // of two words, tool data, a path end word; what the post has no macro for is a warning.
        {"CAM system notes and records",
         "$$*CAM 1.0 APT output\n$$-> MFGNO\nPARTNO Bracket OP10 $ rough\n$$-> TOOL / MILL, 10.0, 0.0\n"
         "TOOL PATH/CONTOUR.1,TOOL,T1 MILL\n\tTLDATA/MILL,10.0000,0.0000,75.0000,0.0000\nmsys/0,0,0,1,0,0,0,1,0\n"
         "PPRINT Rough $ pass, $$ stock 0.5\n" + cl + "END-OF-PATH\n",
         0, "pocket.apt:5: TOOL PATH/CONTOUR.1,TOOL,T1 MILL: warning 26: no macro for statement"},
        {"an error", "SPINDL/CLW\n" + cl, 1, "pocket.apt:1: SPINDL/CLW: macro SPINDL/* line "},
    };
    for (const Case& c : cases) {
        const std::string input = folder.Write("pocket.apt", c.input);
        const Outcome run = RunSundrel({kProject, input, folder.Path("pocket.nc"), "/V:0"}, folder.Path("config"));
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
        if (*c.message) {
            EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << "\n" << run.err;
        }
        EXPECT_EQ(run.err.find(": error ") != std::string::npos, c.status == 1) << c.name << "\n" << run.err;
    }
}

TEST(SampleRun, UsageGoesToStandardError) {
    TestFolder folder;
    const Outcome help = RunSundrel({"/?:"}, folder.Path("config"));
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.err.find("Sundrel Input Specifications"), std::string::npos) << help.err;
    const Outcome wrong = RunSundrel({"a", "b", "c", "d", "e"}, folder.Path("config"));
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("File names must use complete path name."), std::string::npos) << wrong.err;
}

// Every argument is one name: a tab, a newline, a quote or a leading '-' stays in it, an empty one
// makes a wrong command line. The run writes its one output and nothing else.
TEST(SampleRun, EachArgumentIsOneName) {
    TestFolder folder;
    const std::string work = folder.Path("work") + "/";
    const std::string golden = TestFolder::Read(std::string(GOLDEN_DIR) + "/pocket.nc");
    const std::string sample = TestFolder::Read(kInput);
    struct Case {
        std::string input, output; // names in the work folder; the input is the sample CL file
        std::vector<std::string> extra;
        int status;
    };
    const Case cases[] = {
        {"pocket.apt\tvictim.txt", "out.nc", {}, 0},
        {"pocket.apt", "out.nc\nvictim.txt", {}, 0},
        {"my \"pocket\".apt", "o \"u\" t.nc", {}, 0},
        {"-pocket.apt", "-out.nc", {}, 0},
        {"pocket.apt", "out.nc", {""}, 2},
        {"pocket.apt", "", {}, 2},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        folder.Write("work/victim.txt", "keep me");
        folder.Write("work/pocket.apt", sample);
        folder.Write("work/" + c.input, sample);
        std::vector<std::string> args{kProject, work + c.input, c.output.empty() ? "" : work + c.output};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        args.push_back("/V:0");
        const Outcome run = RunSundrel(args, folder.Path("config"));
        const std::string shown = c.input + " -> " + c.output;
        EXPECT_EQ(run.status, c.status) << shown << "\n" << run.err;
        std::set<std::string> want{"victim.txt", "pocket.apt", c.input};
        if (c.status == 0) want.insert(c.output);
        std::set<std::string> got;
        for (const auto& entry : std::filesystem::directory_iterator(work))
            got.insert(entry.path().filename().string());
        EXPECT_EQ(got, want) << shown;
        EXPECT_EQ(TestFolder::Read(work + "victim.txt"), "keep me") << shown;
        if (c.status == 0) {
            EXPECT_EQ(Lines(TestFolder::Read(work + c.output)), Lines(golden)) << shown;
        }
    }
}

// Without arguments sundrel starts the window program from its own folder, with the same
// arguments; when that program is not there it says so and fails.
TEST(SampleRun, WithoutArgumentsTheWindowProgramIsStarted) {
    TestFolder folder;
    struct Case {
        const char* name;
        bool windowProgram;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"window program present", true, 0, ""},
        {"window program missing", false, 1, "/sundrel_window cannot be started: No such file or directory"},
    };
    for (const Case& c : cases) {
        const std::string bin = folder.Path(std::string("bin ") + (c.windowProgram ? "a" : "b"));
        std::filesystem::create_directories(bin);
        std::filesystem::copy_file(SUNDREL_PATH, bin + "/sundrel");
        if (c.windowProgram) {
            // A stand-in window program that notes its start.
            folder.Write(std::string("bin a/sundrel_window"), "#!/bin/sh\necho started \"$#\" > \"${0%/*}/started\"\n");
            std::filesystem::permissions(bin + "/sundrel_window", std::filesystem::perms::owner_all);
        }
        const Outcome run = RunSundrel({}, folder.Path("config"), bin + "/sundrel");
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
        if (*c.message) {
            EXPECT_NE(run.err.find(bin + c.message), std::string::npos) << c.name << "\n" << run.err;
        }
        EXPECT_EQ(c.windowProgram ? TestFolder::Read(bin + "/started") : "", c.windowProgram ? "started 0\n" : "")
            << c.name;
    }
}

// Without a display the window program says that it cannot start the toolkit and fails; it does
// not stop on the toolkit's attempt to show that in a box.
TEST(SampleRun, WithoutADisplayTheWindowProgramSaysSo) {
    TestFolder folder;
    const Outcome run = RunSundrel({}, folder.Path("config"));
    EXPECT_NE(run.status, -1) << "ended by a signal\n" << run.err;
    EXPECT_NE(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("DISPLAY"), std::string::npos) << run.err;
}

} // namespace
