// The project both debugger-step benchmarks run: DEEP/n sets 50 locals and calls DEEP/n-1 down to 0, and
// its CL file moves 9 998 times before DEEP/20.
#pragma once

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace debug_step_bench {

inline std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Writes deep.prj and deep.apt into dir (DEEP/20 is 21 frames deep at the bottom); the project path.
inline std::string Project(const std::string& dir) {
    std::string text = Read(std::string(SAMPLES_DIR) + "/mill3x.prj");
    std::string deep =
        "[macro \"DEEP/*\"]\nflags = 0x00000001\ninclude = ~\nlines <<\n|DEEP/*\n|   K = CLDATAN.1\n"
        "|   IF (K > 0)\n|      J = K - 1\n|      CALL (DEEP/J)\n|   ENDIF\n";
    for (int i = 1; i <= 50; ++i)
        deep += "|   L" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    deep += "|RETURN\n>>\n\n";
    const std::string rapid = "[macro \"RAPID/*\"]";
    text.replace(text.find(rapid), rapid.size(), deep + rapid);
    // No block numbers: 10 000 blocks would overflow the N register's four digits.
    const std::string seqno = "|   SEQNO (START=10, INCR=10, ON)\n";
    if (text.find(seqno) != std::string::npos) text.erase(text.find(seqno), seqno.size());
    std::ofstream(dir + "/deep.prj") << text;
    std::ofstream apt(dir + "/deep.apt");
    apt << "PARTNO DEEP\nFEDRAT/100\n";
    for (int i = 0; i < 9998; ++i)
        apt << "GOTO/" << i % 100 << "," << i % 37 << ",0\n";
    apt << "DEEP/20\nFINI\n";
    return dir + "/deep.prj";
}

} // namespace debug_step_bench
