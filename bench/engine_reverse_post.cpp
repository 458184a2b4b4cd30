// Reverse post (NC to APT by the built-in ISO emulation) of a 200 000-block NC program, beside
// reading and tokenising the same file in the same run; and the post run of the ISO mill sample
// CL beside the older pocket sample. Prints the times and their ratios.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "post/emutoken.h"
#include "zelapi.h"

namespace {

// Times a reverse post of a generated NC program against plain tokenising of the same file, then
// two sample posts against each other. One context serves all the runs, and BestMs does all the
// timing. The tokenising baseline is taken both before and after the reverse post, and the lower
// figure is used for the ratio. The generated files are deleted at the end so that the folder can
// be removed.
const std::string kSamples = ZEL_SAMPLES_DIR;

// A milling program of n blocks: linear and circular moves with feeds, rapids, a drill cycle now
// and then, comments and block numbers.
void WriteNc(const std::string& path, int n) {
    // Block k is numbered k * 10, so the loop starts at 5 with N50, after the N30 of the header. x
    // and y hold the tool position from block to block, because drill cycles and arcs are placed
    // from it.
    std::ofstream out(path);
    out << "%\nO1000 (BENCH)\nN10 G17 G21 G40 G49 G80 G90\nN20 T1 M6\nN30 G54 G0 X0. Y0. S3000 M3\n";
    char buf[160];
    double x = 0, y = 0;
    for (int k = 5; k < n - 1; ++k) {
        int line = k * 10;
        // The order of the tests matters where divisors overlap: 500 is a comment and not a drill
        // cycle, and 700 is a rapid although 7 divides it. A drill cycle at 250 is cancelled by
        // G80 at 251.
        if (k % 500 == 0) {
            std::snprintf(buf, sizeof buf, "N%d (PASS %d)\n", line, k / 500);
        } else if (k % 250 == 0) {
            std::snprintf(buf, sizeof buf, "N%d G98 G81 X%.3f Y%.3f Z-5. R2. F120.\n", line, x, y);
        } else if (k % 250 == 1) {
            std::snprintf(buf, sizeof buf, "N%d G80\n", line);
        } else if (k % 100 == 0) {
            std::snprintf(buf, sizeof buf, "N%d G0 Z25.\n", line);
        } else if (k % 7 == 0) {
            // The centre lies 5 to the right of the start and the end 10 to the right, so this is
            // a half circle of radius 5. The feed steps from 300 to 500: k = 7 gives 300 + 2 * 50
            // = 400.
            double nx = x + 10;
            std::snprintf(buf, sizeof buf, "N%d G3 X%.3f Y%.3f I5. J0. F%d.\n", line, nx, y, 300 + k % 5 * 50);
            x = nx;
        } else {
            // Block 6 becomes N60 G1 X0.750 Y1.500 Z-3.000. The remainder is negated as an
            // integer, so a zero depth prints as 0.000 without a minus sign.
            x = (k % 997) * 0.125;
            y = (k % 463) * 0.25;
            std::snprintf(buf, sizeof buf, "N%d G1 X%.3f Y%.3f Z%.3f\n", line, x, y, -(k % 17) * 0.5);
        }
        out << buf;
    }
    out << "M30\n%\n";
}

// Takes the fastest of the runs, as other load can only add time. With runs below 1 it would
// return the 1e300 start value.
template <class F>
double BestMs(int runs, F&& f) {
    double best = 1e300;
    for (int k = 0; k < runs; ++k) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

}  // namespace

int main() {
    char tmpl[] = "/tmp/zelrevbenchXXXXXX";
    std::string dir = mkdtemp(tmpl);
    const int blocks = 200000;
    std::string nc = dir + "/bench.nc", apt = dir + "/bench.apt";
    WriteNc(nc, blocks);
    std::string emu = kSamples + "/post/iso_mill_emu.ce";
    GlVar ctx = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(ctx, 0, nullptr);

    size_t tokens = 0;
    auto readAndTokenise = [&] {
        std::ifstream in(nc, std::ios::binary);
        std::vector<zel::post::NcToken> out;
        std::vector<zel::post::NcProblem> problems;
        // Cleared for each pass, so the printed figure is the count of one pass and not the sum of
        // all six.
        tokens = 0;
        for (std::string line; std::getline(in, line);) {
            out.clear();
            problems.clear();
            zel::post::TokenizeBlock(line, nullptr, out, problems);
            tokens += out.size();
        }
    };
    // On a shared machine the best of several runs, the baseline before and after.
    double read = BestMs(3, readAndTokenise);
    // A return of 0 from one call stays in ok through the later ones, so a failure in any of the
    // runs is reported.
    int ok = 1;
    double reverse = BestMs(5, [&] { ok &= ZelAPI_RunRevPost(emu.c_str(), nc.c_str(), apt.c_str(), 4, 0, 0, ctx); });
    read = std::min(read, BestMs(3, readAndTokenise));
    std::printf("reverse post, %d blocks:        %9.1f ms%s\n", blocks, reverse, ok ? "" : " (run failed)");
    std::printf("read and tokenise (%zu tokens): %9.1f ms\n", tokens, read);
    std::printf("ratio: %.2fx (goal: within 5x)\n\n", reverse / read);

    struct Sample {
        const char* name;
        std::string project, cl;
    } samples[] = {
        {"ISO mill sample (post/iso_mill.apt)", kSamples + "/post/iso_mill.prj", kSamples + "/post/iso_mill.apt"},
        {"pocket sample (post/pocket.apt)", kSamples + "/post/mill3x_post.prj", kSamples + "/post/pocket.apt"},
    };
    double times[2];
    for (int k = 0; k < 2; ++k) {
        std::string out = dir + "/sample.nc";
        ok = 1;
        // One sample post is short, so 200 are timed together and the total is divided: 400 ms
        // would be 2 ms a run.
        const int runs = 200;
        double total = BestMs(3, [&] {
            for (int r = 0; r < runs; ++r)
                ok &= ZelAPI_RunPost(samples[k].project.c_str(), samples[k].cl.c_str(), out.c_str(), "", nullptr, 4, 0,
                                     0, 0, ctx);
        });
        times[k] = total / runs;
        int lines = ZelAPI_POST_FlCnt(ctx, samples[k].cl.c_str());
        std::printf("post run, %-38s %7.3f ms a run, %3d CL lines%s\n", samples[k].name, times[k], lines,
                    ok ? "" : " (run failed)");
    }
    std::printf("ISO mill sample beside the pocket sample: %.2fx\n", times[0] / times[1]);
    ZelAPI_DeleteGlobalVar(ctx);
    // rmdir removes only an empty folder, so the files have to go first.
    std::remove(nc.c_str());
    std::remove(apt.c_str());
    std::remove((dir + "/sample.nc").c_str());
    rmdir(dir.c_str());
    return 0;
}
