// A machine of 100 linear and rotary axes (one cube each) moved frame by frame: the post engine runs a
// model macro that sets all 100 axes and refreshes, and ApplyMimicRecord applies each record, keeps its
// undo copy and draws the frame into an off-screen GL context; against setting the same 100 values
// directly and drawing the same frames. Needs a display (Xvfb will do):
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/bench_builder_mimic_animation [frames]
#include "BenchGlContext.h"

#include "MimicAnimation.h"

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"

#include "vexel/3dCamera.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/Vexel.h"

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kAxes = 100;

// The document whose views are the off-screen frame.
class BenchDocument : public dravik::CModelDocument {
public:
    void RedrawViews() override {
        if (draw) {
            GetWorld()->DisplayWorld(&camera);
            glFinish();
        }
        ++frames;
    }
    C3dCamera camera;
    bool draw = true;
    int frames = 0;
};

void BuildMachine(C3dWorld& world) {
    for (int i = 0; i < kAxes; ++i) {
        auto* cube = new C3dObjectCube;
        cube->Name.Format("PART_%d", i);
        cube->SetSize(1, 1, 1);
        cube->Origin[0] = (i % 10) * 3.0;
        cube->Origin[1] = (i / 10) * 3.0;
        for (int k = 0; k < 3; ++k)
            cube->OriginExpr[k].Format("%g", cube->Origin[k]);
        world.AddObject(cube, nullptr);
        C3dObjectEngin* axis = nullptr;
        if (i % 2 == 0) {
            auto* linear = new C3dObjectEnginLinear;
            linear->m_DirectionFace = new CAttachFaceEdit(0, 0, 1);
            axis = linear;
        } else {
            auto* rotary = new C3dObjectEnginRotary;
            rotary->m_DirectionFace = new CAttachFaceEdit(0, 0, 1);
            rotary->m_CenterPoint = new CAttachPointEdit(cube->Origin[0], cube->Origin[1], 0);
            axis = rotary;
        }
        axis->m_Name.Format("A%d", i);
        axis->m_RegName = axis->m_Name;
        axis->m_Channel = "1";
        cube->Engine = axis;
        world.m_EngineList.Append(axis);
    }
    world.m_EngineList.SetIndex();
    // Each axis has its own name: its index is 1.
    int index = 1;
    for (POSITION pos = world.m_EngineList.GetHeadPosition(); pos;)
        static_cast<C3dObjectEngin*>(world.m_EngineList.GetNext(pos))->m_Index = index++;
}

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    BenchGlContext gl;
    if (!gl.error.empty()) {
        std::fprintf(stderr, "%s\n", gl.error.c_str());
        return 1;
    }
    Vexel.m_bShowErrors = 0;
    BenchDocument doc;
    C3dWorld& world = *doc.GetWorld();
    dravik::ActiveModelRecord().frame = &doc;
    dravik::ActiveModelRecord().document = &doc;
    dravik::RegisterMimicAnimation();
    BuildMachine(world);
    doc.camera.ResetView(800, 600);
    world.Initialize(&doc.camera);
    world.DisplayWorld(&doc.camera);

    // The macro: every axis one step further, then the frame.
    const int macro = world.m_MacroArray.Add("");
    C3dMacro* all = world.m_MacroArray.GetItemFromIndex(macro);
    all->m_BodyLines.Add("ALL/*");
    for (int i = 0; i < kAxes; ++i) {
        CString line;
        line.Format("MIMIC(AXIS, \"A%d\", INCR, 0.1)", i);
        all->m_BodyLines.Add(line);
    }
    all->m_BodyLines.Add("MIMIC(REFRESH)");
    all->m_BodyLines.Add("RETURN");
    GlVar ctx = world.m_GlVar;
    for (POSITION pos = world.m_EngineList.GetHeadPosition(); pos;) {
        auto* axis = static_cast<C3dObjectEngin*>(world.m_EngineList.GetNext(pos));
        ZelAPI_POST_AddEngn(ctx, axis->m_Name);
        ZelAPI_SetEnginIndex(axis->m_Name, static_cast<int>(axis->m_Index), ctx);
    }

    auto viaEngine = [&](int n) {
        for (int f = 0; f < n; ++f)
            world.m_MacroArray.RunMacro("ALL", ctx);
    };
    auto direct = [&](int n) {
        for (int f = 0; f < n; ++f) {
            for (POSITION pos = world.m_EngineList.GetHeadPosition(); pos;)
                static_cast<C3dObjectEngin*>(world.m_EngineList.GetNext(pos))->m_Home += 0.1;
            doc.RedrawViews();
        }
    };
    // Warm both paths up, then alternate blocks of frames so that both see the same machine load.
    viaEngine(10);
    direct(10);
    dravik::ForgetMimicUndo(&world);
    constexpr int kBlock = 10;
    double engineTime = 0, directTime = 0;
    int engineFrames = 0, copies = 0;
    for (int done = 0; done < frames; done += kBlock) {
        const int n = std::min(kBlock, frames - done);
        doc.frames = 0;
        auto t0 = Clock::now();
        viaEngine(n);
        engineTime += Seconds(t0, Clock::now());
        engineFrames += doc.frames;
        copies += dravik::MimicUndoCount(&world);
        dravik::ForgetMimicUndo(&world);
        t0 = Clock::now();
        direct(n);
        directTime += Seconds(t0, Clock::now());
    }

    // The engine's share alone: the same macro with the frames not drawn.
    doc.draw = false;
    auto t0 = Clock::now();
    viaEngine(frames);
    const double records = Seconds(t0, Clock::now());
    dravik::ForgetMimicUndo(&world);
    // The engine alone: no callback takes the records.
    ZelAPI_LoadPostMimicCallBack(nullptr);
    t0 = Clock::now();
    viaEngine(frames);
    const double engineAlone = Seconds(t0, Clock::now());
    dravik::RegisterMimicAnimation();
    doc.draw = true;

    std::printf("%d axes, %d frames of 800 x 600 (Mesa, off-screen)\n", kAxes, frames);
    std::printf("engine macro + ApplyMimicRecord   %8.1f frames/s  (%d frames drawn, %d undo copies)\n",
                engineFrames / engineTime, engineFrames, copies);
    std::printf("values set directly + draw        %8.1f frames/s\n", frames / directTime);
    std::printf("engine macro + records, no draw   %8.3f ms a frame\n", 1000 * records / frames);
    std::printf("engine macro alone, no callback   %8.3f ms a frame\n", 1000 * engineAlone / frames);
    std::printf("direct path                       %8.3f ms a frame\n", 1000 * directTime / frames);
    std::printf("engine path / direct path time    %8.2f x  (goal: within 1.3 x)\n", engineTime / directTime);
    dravik::ActiveModelRecord() = {};
    return 0;
}
