// CL input through a post run of the sample post-processor.
#include "FuzzSupport.h"
#include "zelapi.h"

namespace {
// Set once in LLVMFuzzerInitialize and then reused for each input, so only the CL file changes
// between runs.
std::string g_project, g_output;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    g_project = fuzz::SourcePath("samples/post/mill3x_post.prj");
    g_output = fuzz::ScratchFolder() + "output.nc";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::WriteInput("input.apt", data, size);
    // A new context for each input, deleted before returning, so nothing held in it carries over.
    GlVar ctx = ZelAPI_CreatGlobalVar();
    ZelAPI_RunPost(g_project.c_str(), input.c_str(), g_output.c_str(), "", nullptr, 4, 0, 0, 0, ctx);
    ZelAPI_DeleteGlobalVar(ctx);
    return 0;
}
