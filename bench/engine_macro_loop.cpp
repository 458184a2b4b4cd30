// A macro loop of arithmetic, IF and assignment statements through the engine's interpreter, beside
// the same loop run by Lua 5.4 (the lua5.4 program; the script times its own loop).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>

#include "base/heap.h"
#include "core/context.h"
#include "lang/interp.h"

namespace {

// Runs one small arithmetic loop in the engine's macro interpreter and in Lua, and reports time
// and the final S for both. The engine side builds the macro once as a linked list of lines and
// runs it again in each iteration; the Lua side writes a script to a temporary file, starts the
// interpreter for each iteration and takes the time the script prints. Equal S counters show that
// both did the same work.
constexpr int kLoops = 200000;

// The %d is filled in before parsing. Each turn adds 7 * 2 - 1 = 13, and S drops by 1000 once it
// passes 1000: turn 77 reaches 1001 and leaves 1. After 200000 turns, 2600000 has been added and S
// ends at 1000.
const char* const kMacro =
    "BENCH/*\n"
    "I = 0\n"
    "S = 0\n"
    "WHILE (I < %d)\n"
    "   S = S + 7 * 2 - 1\n"
    "   IF (S > 1000)\n"
    "      S = S - 1000\n"
    "   ENDIF\n"
    "   I = I + 1\n"
    "ENDWHILE\n"
    "RETURN (S)";

// This text goes through snprintf first, so %% reaches Lua as a single % and only the loop count
// is replaced. The script prints seconds and then S, in the order fscanf expects.
const char* const kLua =
    "local n = %d\n"
    "local t0 = os.clock()\n"
    "local i, s = 0, 0\n"
    "while i < n do\n"
    "  s = s + 7 * 2 - 1\n"
    "  if s > 1000 then s = s - 1000 end\n"
    "  i = i + 1\n"
    "end\n"
    "io.write(string.format('%%.9f %%d\\n', os.clock() - t0, s))\n";

// Links the lines both ways and parses the first one as the macro's name, so the source must have
// at least one line. The caller releases the result with FreeMacro.
ZelMacro* BuildMacro(const std::string& source) {
    std::istringstream in(source);
    std::string line;
    ZelMacro* m = zel::NewRecord<ZelMacro>();
    m->flags = ZM_POST;
    ZelLine* prev = nullptr;
    while (std::getline(in, line)) {
        ZelLine* l = zel::NewRecord<ZelLine>();
        l->text = zel::TextDup(line);
        l->prev = prev;
        (prev ? prev->next : m->first) = l;
        prev = l;
    }
    m->last = prev;
    m->name = zel::lang::ParseStatement(m->first->text);
    return m;
}

// The compiled form goes first, while the macro and its lines still exist. The next pointer is
// read before its line is freed.
void FreeMacro(ZelMacro* m) {
    zel::lang::FreeCompiled(m);
    for (ZelLine* l = m->first; l;) {
        ZelLine* n = l->next;
        std::free(l->text);
        zel::lang::FreeStatement(l->stmt);
        std::free(l);
        l = n;
    }
    zel::lang::FreeStatement(m->name);
    std::free(m);
}

void BM_EngineMacroLoop(benchmark::State& state) {
    char source[1024];
    std::snprintf(source, sizeof source, kMacro, kLoops);
    GlVar ctx = zel::CreateContext();
    ZelMacro* m = BuildMacro(source);
    long result = 0;
    for (auto _ : state) {
        zel::lang::RunResult r = zel::lang::RunMacro(ctx, m, nullptr);
        // A result that is not an integer shows up as -1 in the S counter.
        result = r.value.kind == ZV_INT ? r.value.i : -1;
        benchmark::DoNotOptimize(result);
    }
    state.counters["S"] = static_cast<double>(result);
    state.SetItemsProcessed(state.iterations() * kLoops);
    FreeMacro(m);
    zel::DeleteContext(ctx);
}
BENCHMARK(BM_EngineMacroLoop)->Unit(benchmark::kMillisecond);

void BM_Lua54Loop(benchmark::State& state) {
    char path[] = "/tmp/zel_bench_loopXXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    char script[1024];
    int len = std::snprintf(script, sizeof script, kLua, kLoops);
    if (write(fd, script, static_cast<size_t>(len)) != len) {
        close(fd);
        unlink(path);
        state.SkipWithError("cannot write the script");
        return;
    }
    close(fd);
    std::string command = std::string("lua5.4 ") + path;
    long result = 0;
    for (auto _ : state) {
        FILE* p = popen(command.c_str(), "r");
        double seconds = -1;
        if (p) {
            // Both fields must be read; otherwise the time stays negative, as it does when popen
            // fails, and the benchmark stops with an error.
            if (std::fscanf(p, "%lf %ld", &seconds, &result) != 2) seconds = -1;
            pclose(p);
        }
        if (seconds < 0) {
            state.SkipWithError("lua5.4 did not run");
            break;
        }
        // Reporting the script's own time leaves process start and script parsing out of the
        // result.
        state.SetIterationTime(seconds);
    }
    unlink(path);
    state.counters["S"] = static_cast<double>(result);
    state.SetItemsProcessed(state.iterations() * kLoops);
}
BENCHMARK(BM_Lua54Loop)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
