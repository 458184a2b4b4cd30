// Loading and saving a project of about 5 MB (macros, registers, controller tables, functions),
// beside a plain read of the same file into a buffer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "BigProjectFile.h"
#include "zelapi.h"

namespace {

using Fixture = benchproject::BigProjectFile;

// The fixture is built on the first call and shared by the three benchmarks. Each calls this
// before its loop, so building it is not timed.
Fixture& Project() {
    static Fixture f;
    return f;
}

void ReadFile(benchmark::State& state) {
    Fixture& f = Project();
    std::string buffer;
    for (auto _ : state) {
        FILE* in = std::fopen(f.file.c_str(), "rb");
        // The size is the same each time, so only the first iteration allocates.
        buffer.resize(static_cast<size_t>(f.bytes));
        size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
        std::fclose(in);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(ReadFile)->Name("baseline/fread")->Unit(benchmark::kMillisecond);

void LoadProject(benchmark::State& state) {
    Fixture& f = Project();
    // One context serves all iterations, so from the second on, each load goes into a context that
    // already holds the project.
    GlVar ctx = ZelAPI_CreatGlobalVar();
    for (auto _ : state)
        if (ZelAPI_LoadProject(f.file.c_str(), ctx) != 1) state.SkipWithError("load failed");
    ZelAPI_DeleteGlobalVar(ctx);
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["fileMB"] = static_cast<double>(f.bytes) / (1 << 20);
}
BENCHMARK(LoadProject)->Name("engine/LoadProject")->Unit(benchmark::kMillisecond);

void SaveProject(benchmark::State& state) {
    Fixture& f = Project();
    GlVar ctx = ZelAPI_CreatGlobalVar();
    // Loading reports success as 1, while PostSave below reports it as 0.
    if (ZelAPI_LoadProject(f.file.c_str(), ctx) != 1) std::abort();
    std::string copy = f.folder + "/copy.prj";
    // Pointing the context at a copy keeps the saves from overwriting the file the other
    // benchmarks read. The byte rate below still uses the size of the loaded file.
    ZelAPI_POST_SetProjna(ctx, copy.c_str());
    for (auto _ : state)
        if (ZelAPI_POST_PostSave(ctx, 0) != 0) state.SkipWithError("save failed");
    ZelAPI_DeleteGlobalVar(ctx);
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(SaveProject)->Name("engine/PostSave")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
