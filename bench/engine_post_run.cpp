// A CL file of many statements posted through the three-axis mill test project, the sample post and the
// ISO mill sample post (RunPost), beside a plain read and tokenising of the same file and the engine's
// CL reader alone.
// Peak memory is read after a short and after a long run: a run that streams its input does not grow it.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "BenchFiles.h"
#include "lang/interp.h"
#include "post/clinput.h"
#include "zelapi.h"

namespace {

const std::string kProject = ZEL_TESTDATA_DIR "/run/mill3x.prj";
const std::string kSamplePost = ZEL_SAMPLES_DIR "/post/mill3x_post.prj";
const std::string kIsoPost = ZEL_SAMPLES_DIR "/post/iso_mill.prj";

std::string Folder() { return benchfiles::ProcessFolder("/tmp/zelbenchXXXXXX"); }

// The milling CL file of n statements, written once per process.
std::string ClFile(int n) {
    std::string path = Folder() + "/cl" + std::to_string(n) + ".apt";
    if (!std::ifstream(path)) benchfiles::WriteMillingCl(path, n);
    return path;
}

long PeakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_PostRun(benchmark::State& state, const std::string& project) {
    int n = static_cast<int>(state.range(0));
    std::string cl = ClFile(n), nc = Folder() + "/out.nc";
    GlVar ctx = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(ctx, 0, nullptr);
    long before = PeakKb();
    for (auto _ : state) {
        if (ZelAPI_RunPost(project.c_str(), cl.c_str(), nc.c_str(), "", nullptr, 4, 0, 0, 0, ctx) != 1)
            state.SkipWithError("run failed");
    }
    state.counters["statements/s"] = benchmark::Counter(static_cast<double>(n) * state.iterations(),
                                                        benchmark::Counter::kIsRate);
    state.counters["peak_kb"] = static_cast<double>(PeakKb());
    state.counters["peak_growth_kb"] = static_cast<double>(PeakKb() - before);
    ZelAPI_DeleteGlobalVar(ctx);
}

// Baseline: the file read line by line and cut into major word and parameters, numbers converted.
void BM_ReadAndTokenise(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    std::string cl = ClFile(n);
    for (auto _ : state) {
        std::ifstream in(cl);
        std::string line;
        std::vector<std::string_view> tokens;
        double sum = 0;
        while (std::getline(in, line)) {
            tokens.clear();
            std::string_view v(line);
            size_t slash = v.find('/');
            tokens.push_back(v.substr(0, slash));
            while (slash != std::string_view::npos) {
                size_t next = v.find(',', slash + 1);
                std::string_view t = v.substr(slash + 1, next == std::string_view::npos ? next : next - slash - 1);
                tokens.push_back(t);
                sum += std::strtod(std::string(t).c_str(), nullptr);
                slash = next;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["statements/s"] = benchmark::Counter(static_cast<double>(n) * state.iterations(),
                                                        benchmark::Counter::kIsRate);
}

// The engine's reader alone: statements as records, given back to it as the run gives them, no macros.
void BM_ClReader(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    std::string cl = ClFile(n);
    GlVar ctx = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(ctx, 0, nullptr);
    for (auto _ : state) {
        zel::post::ClReader r(ctx);
        r.OpenFile(cl.c_str());
        ZelStatement* s = nullptr;
        while (r.Next(s) == zel::post::ClReader::Result::Statement) r.Recycle(s);
    }
    state.counters["statements/s"] = benchmark::Counter(static_cast<double>(n) * state.iterations(),
                                                        benchmark::Counter::kIsRate);
    ZelAPI_DeleteGlobalVar(ctx);
}

BENCHMARK(BM_ReadAndTokenise)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClReader)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PostRun, test_mill3x, kProject)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PostRun, sample_mill3x, kSamplePost)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PostRun, sample_iso_mill, kIsoPost)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
