// A post of a generated CL file (3 000 moves) on the sample project with its three-axis machine
// loaded, in the running studio: with machine animation on, with it off (the axis callback alone),
// and with no machine callback registered, in one run of the program. Needs a display (xvfb-run).
// Prints the medians and the ratios.
#include "ChildFrame.h"
#include "MainFrame.h"
#include "QuintarApp.h"

#include "core/MachineLoad.h"
#include "core/QuintarDoc.h"
#include "core/StudioRibbon.h"
#include "core/StudioState.h"
#include "machine/run/MachineMotion.h"

#include "ui/Commands.h"

#include <wx/app.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 5;
constexpr int kMoves = 3000;

// The vector is passed by value, so sorting leaves the caller's run order alone. Five runs give
// index 2, the third smallest time, and one or two slow runs do not shift it. The vector must not
// be empty.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::string MachineModel() {
    return std::string(SAMPLES_DIR) + "/mchfiles/vertical.zelmdl";
}

class BenchApp : public CQuintarApp {
public:
    BOOL InitInstance() override {
        SetSplashDelay(1);
        if (!CQuintarApp::InitInstance()) return FALSE;
        // CallAfter queues Run as an event, so it starts from the running event loop, after
        // InitInstance has returned TRUE.
        CallAfter([this] { Run(); });
        return TRUE;
    }

private:
    void Run() {
        // mkdtemp writes the folder's real name over the six X characters, so this has to be a
        // writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/zelanimbenchXXXXXX";
        const std::string dir = mkdtemp(tmpl);
        {
            // The block around these streams closes them at its end, so the CL file is flushed to
            // disk before the post reads it.
            std::ifstream in(std::string(SAMPLES_DIR) + "/mill3x.prj");
            std::stringstream s;
            s << in.rdbuf();
            std::ofstream(dir + "/bench.prj") << s.str();
            std::ofstream apt(dir + "/bench.apt");
            apt << "PARTNO ANIMATION\nUNITS/MM\nLOADTL/1\nSPINDL/1000,CLW\nFEDRAT/500\n";
            // Every axis changes on every move: X runs within 0..199, Y within 0..149 and Z within
            // 10..49. Move 30 gives GOTO/10,90,40. The points repeat after 600 moves, so the path
            // is walked five times.
            for (int i = 0; i < kMoves; ++i)
                apt << "GOTO/" << (i * 7) % 200 << "," << (i * 13) % 150 << "," << 10 + i % 40 << "\n";
            apt << "FINI\n";
        }
        CMainFrame* frame = Frame();
        frame->OpenProject((dir + "/bench.prj").c_str());
        for (int i = 0; i < 20; ++i)
            wxYield();
        if (!frame->LoadMachineModelFile(MachineModel().c_str(), quintar::kMachineModelFile)) {
            std::fprintf(stderr, "the machine did not load\n");
            m_pMainWnd->Close(true);
            return;
        }
        frame->ShowWorkspace(quintar::kExecute);
        frame->Runs().panes.inputFile = (dir + "/bench.apt").c_str();
        frame->Runs().panes.outputFile = (dir + "/bench.nc").c_str();
        frame->Runs().panes.displayOutput = false;
        // With no view the paint counts are reported as 0 and the timing still runs.
        CMyglView* view = CMyglView::Last();
        struct Mode {
            const char* name;
            int callbacks; // 0 none, 1 the axis callback, 2 animation
            std::vector<double> ms;
            int paints = 0;
        } modes[] = {{"no machine callbacks", 0, {}, 0}, {"animation off", 1, {}, 0}, {"animation on", 2, {}, 0}};
        // The three modes take turns within each round, so a slow spell of the computer is spread
        // over them instead of falling on one.
        for (int r = 0; r < kRuns; ++r)
            for (Mode& m : modes) {
                // Callbacks stay registered from one run to the next, so each run sets up its own
                // mode before the clock starts.
                if (m.callbacks == 0) {
                    ZelAPI_LoadPostMoveMachineAxisCallBack(nullptr);
                    ZelAPI_LoadPostMoveMachineAllCallBack(nullptr);
                    ZelAPI_LoadPostMimicCallBack(nullptr);
                } else {
                    quintar::RegisterMachineCallbacks(m.callbacks == 2);
                }
                std::remove((dir + "/bench.nc").c_str()); // no overwrite question
                const int paints = view ? view->Paints() : 0;
                const auto t0 = Clock::now();
                // The command goes straight to the frame, and ProcessWindowEvent returns after the
                // handler has run. The clock therefore covers what the handler does before it
                // returns, but not events it leaves in the queue.
                wxCommandEvent event(wxEVT_MENU, WxCommandId(quintar::ID_START_WITHOUT_DEBUGGING));
                event.SetEventObject(frame);
                frame->ProcessWindowEvent(event);
                m.ms.push_back(Ms(Clock::now() - t0));
                // The times are collected over all runs, while the paint count is overwritten and
                // so belongs to the last run.
                m.paints = view ? view->Paints() - paints : 0;
            }
        quintar::RegisterMachineCallbacks(false);
        const double none = Median(modes[0].ms), off = Median(modes[1].ms), on = Median(modes[2].ms);
        std::printf("post of %d moves, %d runs each, machine %s\n", kMoves, kRuns, MachineModel().c_str());
        for (const Mode& m : modes)
            std::printf("%-22s median %9.2f ms  (%d paints in the last run)\n", m.name, Median(m.ms), m.paints);
        // Medians of 300 ms on and 200 ms off print 1.50. A zero divisor prints 0.00.
        std::printf("ratio animation on / off          %6.2f\n", off > 0 ? on / off : 0.0);
        std::printf("ratio animation off / no callback %6.2f\n", none > 0 ? off / none : 0.0);
        std::printf("ratio animation on / no callback  %6.2f\n", none > 0 ? on / none : 0.0);
        // Marked as unmodified, the document gives Close no reason to stop at a save question in
        // an unattended run.
        if (frame->ActiveProject()) frame->ActiveProject()->SetModifiedFlag(false);
        m_pMainWnd->Close(true);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "studio_post_animation needs a display (run it under xvfb-run)\n");
        return 1;
    }
    // wxEntry uses the application object already set here, so it has to be set first; wxWidgets
    // deletes it on the way out.
    wxApp::SetInstance(new BenchApp);
    return wxEntry(argc, argv);
}
