// The line difference on two 100 000-line texts beside GNU diff on the same texts as files.
// Target: within 2x of GNU diff. Run by hand: bench_compare_line_diff.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "compare/LineDiff.h"

extern char** environ;

namespace {

constexpr size_t kLines = 100000;

struct Texts {
    std::vector<std::string> lib1, lib2;
    std::string path1, path2;
};

// A macro-like text and a copy with about one line in a hundred changed, added or removed.
const Texts& Sample() {
    static Texts t = [] {
        Texts s;
        std::mt19937 rng(1234);
        for (size_t k = 0; k < kLines; ++k)
            s.lib1.push_back("   GLOBAL.VAR_" + std::to_string(k % 5000) + " = " +
                             std::to_string(rng() % 100000) + " * FACTOR(" + std::to_string(k) + ")");
        for (size_t k = 0; k < kLines; ++k) {
            unsigned roll = rng() % 300;
            if (roll == 0) continue;                                            // removed
            if (roll == 1) s.lib2.push_back("   * added " + std::to_string(k)); // added
            s.lib2.push_back(roll == 2 ? s.lib1[k] + " + 1" : s.lib1[k]);       // changed or kept
        }
        char dir[] = "/tmp/zel-diffbench-XXXXXX";
        if (!mkdtemp(dir)) return s;
        s.path1 = std::string(dir) + "/lib1.txt";
        s.path2 = std::string(dir) + "/lib2.txt";
        std::ofstream a(s.path1), b(s.path2);
        for (const auto& l : s.lib1)
            a << l << '\n';
        for (const auto& l : s.lib2)
            b << l << '\n';
        return s;
    }();
    return t;
}

void BM_LineDifference(benchmark::State& state) {
    const Texts& t = Sample();
    for (auto _ : state) {
        auto rows = tamrel::CompareTexts(t.lib1, t.lib2, false, false);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_LineDifference)->Unit(benchmark::kMillisecond);

void BM_LineDifferenceIgnoreSpaces(benchmark::State& state) {
    const Texts& t = Sample();
    for (auto _ : state) {
        auto rows = tamrel::CompareTexts(t.lib1, t.lib2, true, true);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_LineDifferenceIgnoreSpaces)->Unit(benchmark::kMillisecond);

// Baseline: GNU diff on the same texts, its output thrown away.
void BM_GnuDiff(benchmark::State& state) {
    const Texts& t = Sample();
    if (t.path1.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        std::string a = t.path1, b = t.path2;
        char prog[] = "diff";
        char* argv[] = {prog, a.data(), b.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "diff", &fa, nullptr, argv, environ) != 0) {
            posix_spawn_file_actions_destroy(&fa);
            state.SkipWithError("diff not found");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&fa);
    }
}
BENCHMARK(BM_GnuDiff)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
