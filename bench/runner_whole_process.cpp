// sundrel as a whole process: a command-line post run (no window) of a 200 000-statement CL file
// with the sample three-axis post, beside a tokenising awk over the same file, in the same run.
// Prints the medians of five runs of each (wall and CPU time) and their ratio.
// Arguments: the number of statements (200 000) and the program to run (the sundrel built with this).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchFiles.h"

extern char** environ;

namespace {

struct Timing {
    double wall = 0; // seconds
    double cpu = 0;  // user + system seconds of the child
    int status = -1;
};

// Runs the program to its end, its standard output into outFile (or /dev/null).
Timing Run(const std::vector<std::string>& args, const std::string& outFile) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.empty() ? "/dev/null" : outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Timing t;
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return t;
    }
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    auto t1 = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    t.wall = std::chrono::duration<double>(t1 - t0).count();
    t.cpu = use.ru_utime.tv_sec + use.ru_utime.tv_usec * 1e-6 + use.ru_stime.tv_sec + use.ru_stime.tv_usec * 1e-6;
    t.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return t;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int statements = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int runs = 5;
    char tmpl[] = "/tmp/zelrunnerbenchXXXXXX";
    const std::string dir = mkdtemp(tmpl);
    // The runner keeps its settings under the home folder: a fresh one, so the run is the same each time.
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/.config").c_str(), 1);
    unsetenv("DISPLAY");
    const std::string cl = dir + "/bench.apt", nc = dir + "/bench.nc";
    benchfiles::WriteMillingCl(cl, statements);  // the engine post-run benchmark's file

    const std::string program = argc > 2 ? argv[2] : SUNDREL_PATH;
    const std::vector<std::string> sundrel = {program, ZEL_SAMPLES_DIR "/post/mill3x_post.prj", cl, nc,
                                              "/v:0", "/s:0"};
    // Tokens split on the CL separators: blanks, "/" and ",".
    const std::vector<std::string> awk = {"/usr/bin/awk", "-F", "[ /,]+", "{n+=NF} END{print n}", cl};

    std::vector<double> sWall, sCpu, aWall, aCpu;
    int failed = 0;
    for (int k = 0; k < runs; ++k) {
        // Interleaved, so that both see the same load.
        Timing s = Run(sundrel, "");
        Timing a = Run(awk, dir + "/awk.out");
        failed += s.status != 0 || a.status != 0;
        sWall.push_back(s.wall);
        sCpu.push_back(s.cpu);
        aWall.push_back(a.wall);
        aCpu.push_back(a.cpu);
    }
    // Start-up and shutdown alone: the same run on a CL file of two statements.
    const std::string shortCl = dir + "/short.apt";
    std::ofstream(shortCl) << "PARTNO BENCH\nFINI\n";
    std::vector<std::string> shortRun = sundrel;
    shortRun[2] = shortCl;
    std::vector<double> shortWall, shortCpu;
    for (int k = 0; k < runs; ++k) {
        Timing t = Run(shortRun, "");
        failed += t.status != 0;
        shortWall.push_back(t.wall);
        shortCpu.push_back(t.cpu);
    }
    std::ifstream count(dir + "/awk.out");
    long tokens = 0;
    count >> tokens;
    std::printf("%s\n", program.c_str());
    std::printf("sundrel, sample 3-axis post, %d CL statements: %7.3f s wall, %7.3f s CPU\n", statements,
                Median(sWall), Median(sCpu));
    std::printf("tokenising awk over the file (%ld tokens):   %7.3f s wall, %7.3f s CPU\n", tokens, Median(aWall),
                Median(aCpu));
    std::printf("ratio (medians of %d): %.2fx wall, %.2fx CPU (goal: within 3x)%s\n", runs,
                Median(sWall) / Median(aWall), Median(sCpu) / Median(aCpu), failed ? "  (a run failed)" : "");
    std::printf("sundrel on a CL file of 2 statements (start-up): %7.1f ms wall, %7.1f ms CPU\n",
                Median(shortWall) * 1e3, Median(shortCpu) * 1e3);
    std::filesystem::remove_all(dir);
    return failed ? 1 : 0;
}
