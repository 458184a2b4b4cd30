// Project files as the programs open them.
#include "FuzzSupport.h"
#include "zelapi.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("input.prj", data, size);
    // Whatever the load leaves in the context is given up with it below, so the next input starts
    // from a new one.
    GlVar ctx = ZelAPI_CreatGlobalVar();
    ZelAPI_LoadProject(path.c_str(), ctx);
    ZelAPI_DeleteGlobalVar(ctx);
    return 0;
}
