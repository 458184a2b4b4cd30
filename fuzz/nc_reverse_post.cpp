// NC input through a reverse post of the sample controller emulator.
#include "FuzzSupport.h"
#include "zelapi.h"

namespace {
// Filled once at start-up and kept for the life of the process, as the inputs share one project
// and one output path.
std::string g_project, g_output;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    g_project = fuzz::SourcePath("samples/mill3x_emu.ce");
    g_output = fuzz::ScratchFolder() + "output.apt";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::WriteInput("input.nc", data, size);
    // The context lives for one input only, so what it holds cannot reach the next.
    GlVar ctx = ZelAPI_CreatGlobalVar();
    ZelAPI_RunRevPost(g_project.c_str(), input.c_str(), g_output.c_str(), 4, 0, 0, ctx);
    ZelAPI_DeleteGlobalVar(ctx);
    return 0;
}
