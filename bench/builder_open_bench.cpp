// Opening a machine of 10 000 primitives in dravik until its first frame is drawn, beside reading the
// file's bytes and beside the world reader alone, in the same run. Needs a display (Xvfb will do):
//   xvfb-run -a build/bench/bench_builder_open [objects]
#include "MainFrame.h"
#include "ModelAccess.h"
#include "MyglApp.h"
#include "MyglDoc.h"
#include "MyglView.h"

#include "ui/GLViewCanvas.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/Vexel.h"

#include <GL/gl.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// A base with three stacked axes X, Y, Z, the primitives spread over them.
void BuildMachine(C3dWorld& world, int objects) {
    world.m_Name = "bench";
    world.m_Unit = 1;
    // Follows the node added last: X goes in with no parent, Y under X and Z under Y, so moving X
    // carries the other two.
    C3dObject* parent = nullptr;
    const char* axes[] = {"X", "Y", "Z"};
    C3dObject* carriers[3];
    for (int a = 0; a < 3; ++a) {
        auto* node = new C3dObjectNode;
        node->Name.Format("AXIS_%s", axes[a]);
        world.AddObject(node, parent);
        auto* axis = new C3dObjectEnginLinear;
        axis->m_Name = axis->m_RegName = axes[a];
        // The comparisons give a unit vector along the axis: a = 1 yields (0, 1, 0).
        axis->m_DirectionFace = new CAttachFaceEdit(a == 0, a == 1, a == 2);
        world.m_EngineList.Append(axis);
        node->SetEngine(axis);
        carriers[a] = parent = node;
    }
    for (int i = 0; i < objects; ++i) {
        C3dObject* o;
        if (i % 2) {
            auto* c = new C3dObjectCylinder;
            c->SetSize(5, 5, 20, 16);
            o = c;
        } else {
            auto* c = new C3dObjectCube;
            c->SetSize(10, 10, 10);
            o = c;
        }
        o->Name.Format("P%05d", i);
        // Deals the primitives out in turn. With 10 000 of them X carries 3334 and Y and Z 3333
        // each.
        world.AddObject(o, carriers[i % 3]);
        // A grid of 100 by 100 places, 15 apart: i = 1234 lands at x = 34 * 15 = 510, y = 12 * 15
        // = 180. From i = 10 000 on the places repeat.
        o->SetOrigin((i % 100) * 15.0, ((i / 100) % 100) * 15.0, 0, 0, 1);
        o->UpdateOriginExpr();
    }
    world.m_EngineList.SetIndex();
}

// Keeps the program alive while Run occupies the timer handler and the main loop cannot advance.
// It waits at most 10 ms for an event, then handles queued events and idle work. Without an active
// loop only the wait is skipped.
void Pump() {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->DispatchTimeout(10);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

// The application with the measurement added. InitInstance arms a one-shot timer, Run does all the
// timing inside that timer's handler, and closing the main window at its end lets wxEntry return
// to main.
class CBenchApp : public CMyglApp {
public:
    CBenchApp(std::string path, int runs) : m_path(std::move(path)), m_runs(runs) {}
    BOOL InitInstance() override {
        const BOOL ok = CMyglApp::InitInstance();
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Run(); });
        // The timer fires only once the event loop is dispatching, so Run starts after
        // InitInstance has returned.
        m_timer.StartOnce(100);
        return ok;
    }

private:
    void Run() {
        // Each figure is the fastest of the runs, which filters out disturbance from other
        // processes. The huge start values give way to the first measurement.
        double bytes = 1e30, reader = 1e30, open = 1e30;
        for (int r = 0; r < m_runs; ++r) {
            auto t0 = Clock::now();
            std::ifstream in(m_path, std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            // str() copies the text, so the byte figure covers the read plus one copy in memory.
            const size_t size = s.str().size();
            bytes = std::min(bytes, Ms(t0, Clock::now()));

            t0 = Clock::now();
            C3dCamera camera;
            CString error;
            C3dWorld* world = C3dWorld::ReadWorldFile(m_path.c_str(), &camera, &error, nullptr);
            reader = std::min(reader, Ms(t0, Clock::now()));
            // Freed after the time is taken, so the reader's figure leaves out tearing the world
            // down.
            delete world;

            t0 = Clock::now();
            wxDocument* doc = OpenDocumentFile(m_path.c_str());
            CMyglView* view = doc ? dynamic_cast<CMyglDoc*>(doc)->GetModelView() : nullptr;
            // Waiting for the canvas to appear counts as opening time, and each pass may wait up
            // to 10 ms.
            while (view && !view->GetCanvas()->IsShownOnScreen())
                Pump();
            if (view) {
                view->DrawModel();
                Vexel.EnableRC(view->GetCanvas(), 1);
                // GL may only have queued the drawing, so the clock stops after glFinish has
                // waited for it. That call needs a current context, hence its place between the
                // two EnableRC calls.
                glFinish();
                Vexel.EnableRC(nullptr, 0);
            }
            open = std::min(open, Ms(t0, Clock::now()));
            if (doc) static_cast<CMyglDoc*>(doc)->OnCloseDocument();
            // Lets the closing finish outside the timed part, so that the next run does not pay
            // for it.
            for (int i = 0; i < 20; ++i)
                Pump();
            if (r == 0) std::printf("file: %s, %zu bytes\n", m_path.c_str(), size);
        }
        std::printf("read the file's bytes      %9.2f ms\n", bytes);
        // The ratios divide the minimums, which may come from different runs.
        std::printf("C3dWorld::ReadWorldFile    %9.2f ms  (%.1f x the bytes)\n", reader, reader / bytes);
        std::printf("open until the first frame %9.2f ms  (%.2f x the reader, %.1f x the bytes)\n", open,
                    open / reader, open / bytes);
        m_pMainWnd->Close();
    }
    std::string m_path;
    int m_runs;
    wxTimer m_timer;
};

} // namespace

int main(int argc, char** argv) {
    const int objects = argc > 1 ? std::atoi(argv[1]) : 10000;
    const auto folder = std::filesystem::temp_directory_path() / "dravik_bench";
    std::filesystem::create_directories(folder);
    // Set before wxEntry, so that settings looked up through this variable land in the temporary
    // folder and not in the user's own. The 1 replaces a value already set.
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    const std::string path = (folder / "machine.zelmdl").string();
    {
        // The inner scope destroys this world before the application starts, so only the file is
        // handed on.
        C3dWorld world;
        C3dCamera camera;
        BuildMachine(world, objects);
        CString error;
        if (!world.SaveWorldFile(path.c_str(), &camera, &error)) {
            std::fprintf(stderr, "%s\n", error.GetString());
            return 1;
        }
    }
    std::printf("%d primitives on three axes\n", objects);
    // wxEntry runs this instance and wxWidgets deletes it at the end, so it has to come from new.
    wxApp::SetInstance(new CBenchApp(path, 3));
    char name[] = "dravik";
    // The application sees just a program name; the object count stays out of its command line.
    char* args[] = {name, nullptr};
    int n = 1;
    const int code = wxEntry(n, args);
    std::filesystem::remove_all(folder);
    return code;
}
