// A five-axis CL file (tool point and axis on every move) through the sample five-axis post, with
// inverse kinematics and linearisation on, beside the sample three-axis post over a three-axis
// file of the same length. The goal is the five-axis run within twice the three-axis one.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchFiles.h"
#include "zelapi.h"

namespace {

const std::string kSamples = ZEL_SAMPLES_DIR "/post/";

std::string Folder() { return benchfiles::ProcessFolder("/tmp/zelbench5xXXXXXX"); }

// n moves round a wall with the tool tilted outwards, or the same points with no axis; solved
// under MULTAX/ON unless unsolved.
std::string ClFile(int n, bool fiveAxis, bool solved = true) {
    std::string path = Folder() + (fiveAxis ? (solved ? "/five" : "/fiveplain") : "/three") + std::to_string(n) + ".apt";
    if (std::ifstream(path)) return path;
    std::ofstream out(path);
    out << "PARTNO BENCH\nUNITS/MM\nLOADTL/1\nSPINDL/8000,CLW\n" << (fiveAxis && solved ? "MULTAX/ON\n" : "") << "FEDRAT/600\n";
    char buf[160];
    for (int k = 0; k < n; ++k) {
        double t = k * 0.002, z = -10 + 5 * std::sin(k * 0.0005);
        double c = std::cos(t), s = std::sin(t), tilt = 0.5 + 0.1 * std::sin(k * 0.001);
        double kz = std::sqrt(1 - tilt * tilt);
        if (fiveAxis)
            std::snprintf(buf, sizeof buf, "GOTO/%.4f,%.4f,%.4f,%.7f,%.7f,%.7f\n", 45 * c, 45 * s, z, tilt * c, tilt * s,
                          kz);
        else
            std::snprintf(buf, sizeof buf, "GOTO/%.4f,%.4f,%.4f\n", 45 * c, 45 * s, z);
        out << buf;
    }
    out << "FINI\n";
    return path;
}

void Run(benchmark::State& state, const char* project, bool fiveAxis, bool solved = true) {
    int n = static_cast<int>(state.range(0));
    std::string cl = ClFile(n, fiveAxis, solved), nc = Folder() + "/out.nc", prj = kSamples + project;
    GlVar ctx = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(ctx, 0, nullptr);
    for (auto _ : state)
        if (ZelAPI_RunPost(prj.c_str(), cl.c_str(), nc.c_str(), "", nullptr, 4, 0, 0, 0, ctx) != 1)
            state.SkipWithError("run failed");
    state.counters["points/s"] =
        benchmark::Counter(static_cast<double>(n) * state.iterations(), benchmark::Counter::kIsRate);
    long lines = 0;
    std::ifstream in(nc);
    for (std::string l; std::getline(in, l);) ++lines;
    state.counters["nc_lines"] = static_cast<double>(lines);
    ZelAPI_DeleteGlobalVar(ctx);
}

void BM_FiveAxisPost(benchmark::State& state) { Run(state, "mill5x_post.prj", true); }
void BM_ThreeAxisPost(benchmark::State& state) { Run(state, "mill3x_post.prj", false); }
// The five-axis post's own cost (six registers a block) without solving: MULTAX stays off.
void BM_FiveAxisPostUnsolved(benchmark::State& state) { Run(state, "mill5x_post.prj", true, false); }

BENCHMARK(BM_ThreeAxisPost)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiveAxisPostUnsolved)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiveAxisPost)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
