// Loading and saving a project of about 5 MB (macros, registers, controller tables, functions),
// beside a plain read of the same file into a buffer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "zelapi.h"

namespace {

// ZEL_BENCH_SHRINK=n divides the record counts by n (a small file for profiling).
int Scaled(int n) {
    const char* s = std::getenv("ZEL_BENCH_SHRINK");
    int d = s ? std::atoi(s) : 1;
    return d > 1 ? (n / d > 0 ? n / d : 1) : n;
}

const int kMacros = Scaled(1500);
constexpr int kMacroLines = 40;
const int kRegisters = Scaled(1500);
const int kTables = Scaled(60);
constexpr int kTableRows = 200;
constexpr int kTableColumns = 6;
const int kFunctions = Scaled(800);

struct Fixture {
    std::string folder, file;
    long long bytes = 0;
    Fixture() {
        char tmpl[] = "/tmp/zelbenchXXXXXX";
        folder = mkdtemp(tmpl);
        file = folder + "/big.prj";
        GlVar ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_SetMacType(ctx, 1);
        char buf[256];
        for (int m = 0; m < kMacros; ++m) {
            std::snprintf(buf, sizeof buf, "CMD%04d/*", m);
            ZelAPI_POST_MacAddStat(ctx, buf, 1, 1, 1, 1, nullptr);
            for (int l = 0; l < kMacroLines; ++l) {
                std::snprintf(buf, sizeof buf, "   GLOBAL.V%d = GLOBAL.V%d * %d.25 + SIN(%d) - \"text, with \\\"quotes\\\"\"", l,
                              l + 1, m, l);
                ZelAPI_POST_MacAddStat(ctx, buf, 1, 1, 2, 0, nullptr);
            }
            ZelAPI_POST_MacAddStat(ctx, "RETURN", 1, 1, 2, 2, nullptr);
        }
        for (int r = 0; r < kRegisters; ++r) {
            std::snprintf(buf, sizeof buf, "R%04d", r);
            ZelAPI_POST_AddAddr(ctx, buf);
        }
        std::vector<double> values(kTableColumns);
        for (int t = 0; t < kTables; ++t) {
            std::snprintf(buf, sizeof buf, "TAB%03d", t);
            ZelAPI_POST_AddTabl(ctx, buf);
            ZelCtlTable* table = ZelAPI_POST_GcOnTabl(ctx, buf);
            for (int row = 0; row < kTableRows; ++row) {
                for (int c = 0; c < kTableColumns; ++c) values[c] = row * 0.1 + c / 3.0;
                ZelAPI_POST_ConAddTable(table, row + 1, values.data(), kTableColumns);
            }
        }
        for (int f = 0; f < kFunctions; ++f) {
            std::snprintf(buf, sizeof buf, "GROUP%02d.MEMBER%03d.G%d", f % 40, f, f);
            ZelAPI_POST_AdMode(ctx, buf);
        }
        ZelAPI_POST_SetProjna(ctx, file.c_str());
        if (ZelAPI_POST_PostSave(ctx, 0) != 0) std::abort();
        ZelAPI_DeleteGlobalVar(ctx);
        struct stat st{};
        stat(file.c_str(), &st);
        bytes = st.st_size;
    }
    ~Fixture() { std::system(("rm -rf '" + folder + "'").c_str()); }
};

Fixture& Project() {
    static Fixture f;
    return f;
}

void ReadFile(benchmark::State& state) {
    Fixture& f = Project();
    std::string buffer;
    for (auto _ : state) {
        FILE* in = std::fopen(f.file.c_str(), "rb");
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
    if (ZelAPI_LoadProject(f.file.c_str(), ctx) != 1) std::abort();
    std::string copy = f.folder + "/copy.prj";
    ZelAPI_POST_SetProjna(ctx, copy.c_str());
    for (auto _ : state)
        if (ZelAPI_POST_PostSave(ctx, 0) != 0) state.SkipWithError("save failed");
    ZelAPI_DeleteGlobalVar(ctx);
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(SaveProject)->Name("engine/PostSave")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
