// A model of one million triangles in dravik's model view: the frame time and the pick time beside a
// bare glDrawElements of the same vertices and indices and a one-pixel glReadPixels read-back, in the
// same run. Needs a display (Xvfb will do):
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/bench_builder_view [runs]
#include <GL/glew.h>

#include "MainFrame.h"
#include "ModelAccess.h"
#include "MyglApp.h"
#include "MyglDoc.h"
#include "MyglView.h"

#include "GraphicMesh.h"
#include "lighting_technique.h"
#include "ui/GLViewCanvas.h"
#include "vexel/3dCamera.h"
#include "vexel/3dWorld.h"
#include "vexel/Vexel.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

constexpr int kColumns = 1000, kRows = 500; // 2 x 1000 x 500 = one million triangles

// Writes binary STL: an 80-byte header, a 32-bit triangle count and 50 bytes per triangle, 50 000
// 084 bytes for one million. The numbers go out in the host's byte order, and STL expects
// little-endian.
void WriteSurface(const std::string& p) {
    std::FILE* f = std::fopen(p.c_str(), "wb");
    // The rest of the array is zero-filled. The text must not begin with "solid", by which readers
    // recognise ASCII STL.
    char header[80] = "binary bench surface";
    std::fwrite(header, 1, 80, f);
    const std::uint32_t count = 2u * kColumns * kRows;
    std::fwrite(&count, 4, 1, f);
    // Height depends only on the grid indices, so neighbouring cells compute identical floats for
    // a shared corner and the surface has no cracks.
    auto z = [](int i, int j) { return static_cast<float>(3 * std::sin(i * 0.02) * std::cos(j * 0.03)); };
    auto write = [f](const float* a, const float* b, const float* c) {
        // The normal comes first, (0, 0, 1) for every triangle, then the three corners at floats
        // 3, 6 and 9.
        float rec[12] = {0, 0, 1};
        std::memcpy(rec + 3, a, 12), std::memcpy(rec + 6, b, 12), std::memcpy(rec + 9, c, 12);
        std::fwrite(rec, 4, 12, f);
        // Written apart from the 48 bytes of floats, since a struct holding both would be padded
        // beyond 50 bytes.
        const std::uint16_t attr = 0;
        std::fwrite(&attr, 2, 1, f);
    };
    for (int i = 0; i < kColumns; ++i)
        for (int j = 0; j < kRows; ++j) {
            const float p00[3] = {float(i), float(j), z(i, j)}, p10[3] = {float(i + 1), float(j), z(i + 1, j)};
            const float p11[3] = {float(i + 1), float(j + 1), z(i + 1, j + 1)};
            const float p01[3] = {float(i), float(j + 1), z(i, j + 1)};
            // Both triangles share the diagonal p00 to p11 and run counter-clockwise seen from +z,
            // in agreement with the stored normal.
            write(p00, p10, p11);
            write(p00, p11, p01);
        }
    std::fclose(f);
}

// Called from inside the timer handler, where the main loop is blocked: one wait of at most 10 ms
// for an event, then queued events and idle work.
void Pump() {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->DispatchTimeout(10);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

// Sorts its own copy. An even count gives the upper middle value: of 4 values, the third smallest.
// The list must not be empty, which main ensures by running at least once.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Run, started once by the timer, imports the surface into a new document, times frame, pick and
// read-back together in one loop and the bare draw in a second, then prints medians and closes the
// main window, which ends the event loop.
class CBenchApp : public CMyglApp {
public:
    CBenchApp(std::string path, int runs) : m_path(std::move(path)), m_runs(runs) {}
    BOOL InitInstance() override {
        const BOOL ok = CMyglApp::InitInstance();
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Run(); });
        m_timer.StartOnce(100);
        return ok;
    }

private:
    void Run() {
        OnFileNew();
        CMyglView* view = GetActiveModelView();
        while (view && !view->GetCanvas()->IsShownOnScreen())
            Pump();
        if (!view) {
            std::fprintf(stderr, "no model view\n");
            m_pMainWnd->Close();
            return;
        }
        C3dWorld* world = view->GetModelDocument()->GetWorld();
        world->m_SelectedObject = nullptr;
        C3dObject* mesh = world->ImportSTLOBJ(m_path.c_str(), "surface", 1, 1, 1);
        if (!mesh) {
            std::fprintf(stderr, "the surface was not read\n");
            // Closing the window even on failure lets wxEntry return, so main still removes its
            // folder.
            m_pMainWnd->Close();
            return;
        }
        view->FitAll();
        // Gives pending resize and paint events time to be handled before the viewport size is
        // read.
        for (int i = 0; i < 10; ++i)
            Pump();
        const int w = view->Camera().m_nViewport[2], h = view->Camera().m_nViewport[3];

        std::vector<double> frame, pick, bare, read;
        for (int r = 0; r < m_runs; ++r) {
            auto t0 = Clock::now();
            view->DrawModel();
            // The context stays current from here until the end of the pass; the pick and the
            // read-back rely on it.
            Vexel.EnableRC(view->GetCanvas(), 1);
            // Waits for the frame's drawing, which would otherwise be charged to the pick that
            // follows.
            glFinish();
            frame.push_back(Ms(t0, Clock::now()));

            t0 = Clock::now();
            float depth = 0;
            int face = -1;
            world->ProcessSelection(&view->Camera(), w / 2, h / 2, 0, &depth, &face, nullptr, true);
            glFinish();
            pick.push_back(Ms(t0, Clock::now()));

            unsigned char pixel[4];
            t0 = Clock::now();
            // Reading into client memory waits for pending drawing. The glFinish after the pick
            // has emptied the queue, so this times the read-back alone.
            glReadPixels(w / 2, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            read.push_back(Ms(t0, Clock::now()));
            Vexel.EnableRC(nullptr, 0);
        }

        // The bare draw: the same vertices and indices in buffers of its own, with the world's
        // lighting program and the view's projection.
        Vexel.EnableRC(view->GetCanvas(), 1);
        // Reads the same STL file a second time, outside the timed part, to get vertices and
        // indices for separate buffers.
        CGraphicMesh source(nullptr, m_path.c_str(), 1.0);
        GLuint vbo = 0, ibo = 0, vao = 0;
        glGenVertexArrays(1, &vao);
        // Bound before the buffers are set up, because the vertex array records the element buffer
        // and the attribute layout. The draw loop then needs to bind only vao.
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, source.Vertices().size() * sizeof(GraphicVertex), source.Vertices().data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        // Four bytes per index, matching GL_UNSIGNED_INT in the draw call: three million indices
        // take 12 million bytes.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, source.TriangleIndices().size() * 4, source.TriangleIndices().data(),
                     GL_STATIC_DRAW);
        const GLsizei count = static_cast<GLsizei>(source.TriangleIndices().size());
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        // A vertex is seven floats, 28 bytes: three for attribute 0, three from byte 12 for
        // attribute 1 and one from byte 24 for attribute 2. The stride and offsets must change
        // together with GraphicVertex.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 28, nullptr);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<const void*>(12));
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<const void*>(24));
        LightingTechnique* lighting = world->m_LightingTechnique;
        Matrix4f identity;
        identity.InitIdentity();
        for (int r = 0; r < m_runs; ++r) {
            const auto t0 = Clock::now();
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // Without a lighting technique the draw uses whichever program is current.
            if (lighting) {
                lighting->Enable();
                lighting->SetColor(0.7f, 0.7f, 0.8f, 1);
                lighting->SetObjectMatrix(identity);
            }
            glBindVertexArray(vao);
            // The null pointer means offset 0 in the element buffer recorded by vao.
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
            view->GetCanvas()->SwapBuffers();
            glFinish();
            bare.push_back(Ms(t0, Clock::now()));
        }
        glBindVertexArray(0);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
        // Released last, since the glDelete calls need the context current.
        Vexel.EnableRC(nullptr, 0);

        const double f = Median(frame), b = Median(bare);
        std::printf("%zu triangles in a %d x %d view, median of %d runs\n", source.TriangleIndices().size() / 3, w,
                    h, m_runs);
        std::printf("frame (DrawModel + glFinish)      %8.2f ms  (%.2f x the bare draw)\n", f, f / b);
        std::printf("bare glDrawElements + swap        %8.2f ms\n", b);
        std::printf("pick (ProcessSelection)           %8.2f ms\n", Median(pick));
        std::printf("one-pixel glReadPixels            %8.3f ms\n", Median(read));
        // Clears the modified mark, so that closing does not stop at a question about saving,
        // which nobody would answer under xvfb-run.
        view->GetModelDocument()->Modify(false);
        m_pMainWnd->Close();
    }
    std::string m_path;
    int m_runs;
    wxTimer m_timer;
};

} // namespace

int main(int argc, char** argv) {
    // At least one run: "abc" or 0 gives 1, which keeps Median's list from being empty.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const auto folder = std::filesystem::temp_directory_path() / "dravik_view_bench";
    std::filesystem::create_directories(folder);
    // Has to precede wxEntry, so that settings found through this variable go into the temporary
    // folder.
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    const std::string path = (folder / "surface.stl").string();
    WriteSurface(path);
    wxApp::SetInstance(new CBenchApp(path, runs));
    char name[] = "dravik";
    char* args[] = {name, nullptr};
    int n = 1;
    const int code = wxEntry(n, args);
    // Only after wxEntry has returned, when the application no longer needs the surface file or
    // its settings.
    std::filesystem::remove_all(folder);
    return code;
}
