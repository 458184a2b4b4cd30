// Files the benchmarks generate: a private folder removed when the process ends, and the milling
// CL file the post-run benchmarks share.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace benchfiles {

// A new folder under /tmp named from the template (ending in XXXXXX), removed with its files when
// the process ends.
inline const std::string& ProcessFolder(const char* tmpl) {
    static const struct Dir {
        std::string path;
        explicit Dir(const char* t) : path(t) {
            if (!mkdtemp(path.data())) std::abort();
        }
        ~Dir() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } dir(tmpl);
    return dir.path;
}

// A milling CL file of n statements: moves, with feeds, rapids, coolant and spindle now and then.
inline void WriteMillingCl(const std::string& path, int n) {
    std::ofstream out(path);
    out << "PARTNO BENCH\nLOADTL/1\nSPINDL/1200,CLW\nCOOLNT/ON\n";
    char buf[128];
    for (int k = 4; k < n - 1; ++k) {
        if (k % 100 == 0) {
            out << "RAPID\n";
        } else if (k % 50 == 0) {
            std::snprintf(buf, sizeof buf, "FEDRAT/%d\n", 100 + k % 400);
            out << buf;
        } else {
            double x = (k % 997) * 0.125, y = (k % 463) * 0.25, z = -(k % 17) * 0.5;
            std::snprintf(buf, sizeof buf, "GOTO/%.3f,%.3f,%.3f\n", x, y, z);
            out << buf;
        }
    }
    out << "FINI\n";
}

}  // namespace benchfiles
