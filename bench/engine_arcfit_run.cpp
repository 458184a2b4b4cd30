// Arc fit in a post run: a 200 000-point tessellated contour (rounded rectangles whose corners are
// tessellated at one degree, stepping outwards) posted by the ISO mill sample with OPTIMIZE off and
// on, in one run of this program. Prints the times, their ratio and the blocks written.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "zelapi.h"

namespace {

// Measures what circle optimisation costs and saves in a post run. A contour is written once as a
// CL file, then posted in two contexts that differ in a single macro line, with the best of three
// runs taken for each. Load must succeed before a context is timed, and the tape is counted after
// its runs. Times and line counts sit in two-element arrays, index 0 for off and 1 for on, from
// which the ratios are printed.
const std::string kSamples = ZEL_SAMPLES_DIR;

// Only GOTO lines count towards points, and each loop tests n, so the output stops at exactly the
// number asked for. A corner gives 91 points and a pass 364; 200000 points are 549 whole passes
// and 164 points of the next.
size_t WriteCl(const std::string& path, size_t points) {
    std::ofstream out(path);
    out << "SETUP\nFEDRAT/500,MMPM\n";
    char buf[128];
    size_t n = 0;
    const double pi = 3.14159265358979323846;
    for (int pass = 0; n < points; ++pass) {
        // Width and height grow by 0.2 a pass while the corner radius stays 5. Pass 0 starts at
        // 45,25, ends its first corner at 40,30 and jumps to -40,30, which makes the straight
        // side.
        double w = 40 + pass * 0.2, h = 25 + pass * 0.2, r = 5;
        double cx[4] = {w, -w, -w, w}, cy[4] = {h, h, -h, -h};
        for (int corner = 0; corner < 4 && n < points; ++corner)
            for (int d = 0; d <= 90 && n < points; ++d, ++n) {
                double a = (corner * 90 + d) * pi / 180;
                std::snprintf(buf, sizeof buf, "GOTO/%.4f,%.4f,-2\n", cx[corner] + r * std::cos(a),
                              cy[corner] + r * std::sin(a));
                out << buf;
            }
    }
    out << "FINI\n";
    return n;
}

// The last two numbers mark the position: 1,1 for the first line, 2,0 for those between, 2,2 for
// the last. At least two lines are needed, as a single one would be added both as first and as
// last.
void AddMacro(GlVar ctx, const std::vector<const char*>& lines) {
    ZelAPI_POST_MacAddStat(ctx, lines.front(), 1, 1, 1, 1, nullptr);
    for (size_t k = 1; k + 1 < lines.size(); ++k)
        ZelAPI_POST_MacAddStat(ctx, lines[k], 1, 1, 2, 0, nullptr);
    ZelAPI_POST_MacAddStat(ctx, lines.back(), 1, 1, 2, 2, nullptr);
}

// The sample post with a GOTO macro that writes lines and the circle blocks the engine sets up.
bool Load(GlVar ctx, bool optimize) {
    // The project's own GOTO and MOVE macros, where found, are unloaded before the new GOTO macro
    // is added, so this step has to follow the load.
    if (ZelAPI_LoadProject((kSamples + "/post/iso_mill.prj").c_str(), ctx) != 1) return false;
    for (const char* head : {"GOTO/*", "MOVE/*"})
        if (ZelMacro* m = ZelAPI_POST_GetMacPntp(ZelAPI_POST_GetStPntm(ctx), head, 0, 0))
            ZelAPI_POST_MacUnld(ctx, m);
    AddMacro(ctx,
             {"GOTO/*", "REGISTER.X.VALUE = CLDATAN.1", "REGISTER.Y.VALUE = CLDATAN.2",
              "REGISTER.Z.VALUE = CLDATAN.3", "IF (SYSTEM.CIRCLE)", "MODE.PLANE = SYSTEM.CIRCLE_PLANE",
              "OUTPUT (MODE.MODAL.PLANE, MODE.MODAL.MOTION, REGISTER.X, REGISTER.Y, REGISTER.Z, REGISTER.I, "
              "REGISTER.J, REGISTER.F, NEWLIN)",
              "ELSE", "MODE.MOTION = 'LINEAR'",
              "OUTPUT (MODE.MODAL.MOTION, REGISTER.X, REGISTER.Y, REGISTER.Z, REGISTER.F, NEWLIN)", "ENDIF",
              "RETURN"});
    // Both SETUP macros set the same sequence number and circle type values; only the OPTIMIZE
    // line differs, so the time difference comes from it.
    if (optimize)
        AddMacro(ctx, {"SETUP/*", "SYSTEM.SEQNO_ON = 0", "GLOBAL.CIRCLE_TYPE = 1",
                       "OPTIMIZE (CIRCLE, 1, ACTIVE, 1, XYPLANE, 1)", "RETURN"});
    else
        AddMacro(ctx, {"SETUP/*", "SYSTEM.SEQNO_ON = 0", "GLOBAL.CIRCLE_TYPE = 1", "RETURN"});
    return true;
}

size_t Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return static_cast<size_t>(
        std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

} // namespace

int main() {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/zelarcbenchXXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::string cl = dir + "/contour.apt";
    size_t points = WriteCl(cl, 200000);
    double ms[2] = {0, 0};
    size_t blocks[2] = {0, 0};
    for (int optimize = 0; optimize < 2; ++optimize) {
        // A new context for each setting keeps the macros of the first out of the second.
        GlVar ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        std::string nc = dir + (optimize ? "/on.nc" : "/off.nc");
        ZelAPI_POST_SetClName(ctx, cl.c_str());
        ZelAPI_POST_SetTapeName(ctx, nc.c_str());
        if (!Load(ctx, optimize)) {
            std::fprintf(stderr, "cannot load the sample post\n");
            return 1;
        }
        // Starts above any real time, so the first run always replaces it. Loading is done by now
        // and is not timed.
        double best = 1e300;
        for (int run = 0; run < 3; ++run) {
            auto t0 = std::chrono::steady_clock::now();
            int ok = ZelAPI_POST_PostMain(ctx, 0);
            auto t1 = std::chrono::steady_clock::now();
            if (ok != 1) {
                std::fprintf(stderr, "the run failed\n");
                return 1;
            }
            best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        ms[optimize] = best;
        blocks[optimize] = Lines(nc);
        ZelAPI_DeleteGlobalVar(ctx);
    }
    std::printf("contour of %zu CL points\n", points);
    std::printf("OPTIMIZE off (baseline): %10.1f ms  %8zu NC lines\n", ms[0], blocks[0]);
    std::printf("OPTIMIZE (CIRCLE) on   : %10.1f ms  %8zu NC lines\n", ms[1], blocks[1]);
    std::printf("time ratio on/off      : %10.2f\n", ms[1] / ms[0]);
    // The counts become double before dividing, as an integer quotient below one would be cut to
    // 0. With 200000 lines off and 4000 on, this prints 98.0 % and 50.0 times fewer.
    std::printf("block reduction        : %10.1f %% (%.1f times fewer)\n",
                100.0 * (1.0 - double(blocks[1]) / double(blocks[0])), double(blocks[0]) / double(blocks[1]));
    std::system(("rm -rf " + dir).c_str());
    return 0;
}
