// sundrel: with arguments it runs one job from the command line and ends without a window; it is
// linked without the window toolkit, so such a run does not load it (no display is needed, and a
// batch of short runs does not pay for the toolkit's start each time). Without arguments it hands
// over to the window program next to it, with the same arguments.
#include "core/RunnerApplication.h"

#include "fw/FileSystem.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
constexpr const char* kWindowProgram = "sundrel_window";
} // namespace

int main(int argc, char** argv) {
    if (argc > 1) return runner::RunCommandLineProgram(argc, argv);
    const CString window = fw::GetProgramFolder() + kWindowProgram;
    ::execv(window.GetString(), argv);
    std::fprintf(stderr, "sundrel: the window program %s cannot be started: %s\n", window.GetString(),
                 std::strerror(errno));
    return 1;
}
