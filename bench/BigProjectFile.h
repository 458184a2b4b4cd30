// The large project of the project-load benchmarks (macros, registers, controller tables,
// functions; about 5 MB), built through the engine's editing functions into a private folder.
// A child process builds it, so the loads measured here start on a heap that holds none of the
// builder's freed blocks, as a program opening a project does.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "zelapi.h"

namespace benchproject {

// ZEL_BENCH_SHRINK=n divides the record counts by n (a small file for profiling).
inline int Scaled(int n) {
    const char* s = std::getenv("ZEL_BENCH_SHRINK");
    int d = s ? std::atoi(s) : 1;
    return d > 1 ? (n / d > 0 ? n / d : 1) : n;
}

inline const int kMacros = Scaled(1500);
inline constexpr int kMacroLines = 40;
inline const int kRegisters = Scaled(1500);
inline const int kTables = Scaled(60);
inline constexpr int kTableRows = 200;
inline constexpr int kTableColumns = 6;
inline const int kFunctions = Scaled(800);

struct BigProjectFile {
    std::string folder, file;
    long long bytes = 0;
    BigProjectFile() {
        char tmpl[] = "/tmp/zelbenchXXXXXX";
        folder = mkdtemp(tmpl);
        file = folder + "/big.prj";
        std::fflush(nullptr);
        pid_t child = fork();
        if (child < 0) std::abort();
        if (child == 0) {
            Write();
            _exit(0);
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
        struct stat st {};
        if (stat(file.c_str(), &st) != 0) std::abort();
        bytes = st.st_size;
    }
    ~BigProjectFile() { std::system(("rm -rf '" + folder + "'").c_str()); }

private:
    void Write() const {
        GlVar ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_SetMacType(ctx, 1);
        char buf[256];
        for (int m = 0; m < kMacros; ++m) {
            std::snprintf(buf, sizeof buf, "CMD%04d/*", m);
            ZelAPI_POST_MacAddStat(ctx, buf, 1, 1, 1, 1, nullptr);
            for (int l = 0; l < kMacroLines; ++l) {
                std::snprintf(buf, sizeof buf,
                              "   GLOBAL.V%d = GLOBAL.V%d * %d.25 + SIN(%d) - \"text, with \\\"quotes\\\"\"",
                              l, l + 1, m, l);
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
                for (int c = 0; c < kTableColumns; ++c)
                    values[c] = row * 0.1 + c / 3.0;
                ZelAPI_POST_ConAddTable(table, row + 1, values.data(), kTableColumns);
            }
        }
        for (int f = 0; f < kFunctions; ++f) {
            std::snprintf(buf, sizeof buf, "GROUP%02d.MEMBER%03d.G%d", f % 40, f, f);
            ZelAPI_POST_AdMode(ctx, buf);
        }
        ZelAPI_POST_SetProjna(ctx, file.c_str());
        if (ZelAPI_POST_PostSave(ctx, 0) != 0) _exit(1);
        ZelAPI_DeleteGlobalVar(ctx);
    }
};

} // namespace benchproject
