// sundrel started for real without arguments: it hands over to the window program beside it, whose
// window comes up on the display.
#include "UiTestKit.h"

#include "../TestFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

namespace {

std::string ExeOf(pid_t pid) {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// The window is painted once it shows more than the black of an unpainted window.
bool Painted(const wxImage& image) {
    if (!image.IsOk()) return false;
    const unsigned char* data = image.GetData();
    for (long i = 0, n = 3L * image.GetWidth() * image.GetHeight(); i < n; ++i)
        if (data[i] > 32) return true;
    return false;
}

TEST(ProgramStart, WithoutArgumentsTheWindowOpens) {
    TestFolder folder;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        char* argv[] = {const_cast<char*>(SUNDREL_PATH), nullptr};
        ::execv(SUNDREL_PATH, argv);
        ::_exit(127);
    }
    wxImage shot;
    uitest::WaitUntil(
        [&] {
            shot = uitest::CaptureTopLevel("Sundrel");
            return Painted(shot);
        },
        15000);
    const std::string exe = ExeOf(pid);
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(Painted(shot)) << "no window titled Sundrel was painted";
    uitest::SavePng(shot, "runner_program_start");
    EXPECT_GT(shot.GetWidth(), 300);
    EXPECT_GT(shot.GetHeight(), 200);
    EXPECT_EQ(std::filesystem::path(exe).filename(), "sundrel_window");
    EXPECT_EQ(std::filesystem::path(exe).parent_path(), std::filesystem::path(SUNDREL_PATH).parent_path());
}

} // namespace
