// Opening a large project in Quintar, from CMainFrame::OpenProject until the new child frame's
// machine view has painted, beside the engine's own read of the same file (ZelAPI_POST_RsLoad) in
// the same run. Needs a display (xvfb-run). Prints both medians and their ratio.
#include "BigProjectFile.h"

#include "ChildFrame.h"
#include "MainFrame.h"
#include "QuintarApp.h"

#include "core/StudioState.h"

#include <wx/app.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 7;

// Seven runs give index 3, the fourth smallest time, so up to three slow runs do not shift the
// result.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

class BenchApp : public CQuintarApp {
public:
    BOOL InitInstance() override {
        SetSplashDelay(1);
        if (!CQuintarApp::InitInstance()) return FALSE;
        CallAfter([this] { Run(); });
        return TRUE;
    }

private:
    void Run() {
        benchproject::BigProjectFile project;
        std::vector<double> engine, studio;
        // Each engine run gets a fresh context, created and deleted outside the clock. This loop
        // comes first, so the studio loop opens a file that has already been read seven times.
        for (int i = 0; i < kRuns; ++i) {
            GlVar ctx = ZelAPI_CreatGlobalVar();
            const auto t0 = Clock::now();
            // A failed load is reported, but its time still enters the median.
            if (ZelAPI_POST_RsLoad(ctx, project.file.c_str()) == 0)
                std::fprintf(stderr, "engine load failed\n");
            engine.push_back(Ms(Clock::now() - t0));
            ZelAPI_DeleteGlobalVar(ctx);
        }
        for (int i = 0; i < kRuns; ++i) {
            const auto t0 = Clock::now();
            Frame()->OpenProject(project.file.c_str());
            CMyglView* view = CMyglView::Last();
            // Painting happens through events, so they are pumped here until the view counts a
            // paint. The view is asked for again after each wxYield, because handling events may
            // change which one is the last, and there may be none at first.
            while (!view || view->Paints() == 0) {
                wxYield();
                view = CMyglView::Last();
                // A run that gives up after 60 seconds is recorded like the others, as about 60000
                // ms.
                if (Clock::now() - t0 > std::chrono::seconds(60)) break;
            }
            studio.push_back(Ms(Clock::now() - t0));
        }
        const double e = Median(engine), s = Median(studio);
        // One MB here is 1 << 20 bytes, so a file of 5242880 bytes prints as 5.0.
        std::printf("project file: %.1f MB, %d runs each\n", static_cast<double>(project.bytes) / (1 << 20),
                    kRuns);
        std::printf("baseline ZelAPI_POST_RsLoad       median %9.2f ms\n", e);
        std::printf("studio OpenProject to first paint median %9.2f ms\n", s);
        std::printf("ratio studio / engine             %9.2f\n", e > 0 ? s / e : 0.0);
        // Checked once after the loop, so it speaks for the state left by the last open.
        if (quintar::Studio().projectLoaded != 1) std::printf("warning: the project did not load\n");
        m_pMainWnd->Close(true);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "studio_project_open needs a display (run it under xvfb-run)\n");
        return 1;
    }
    wxApp::SetInstance(new BenchApp);
    return wxEntry(argc, argv);
}
