// Mimic files (recorded machine motion).
#include "FuzzSupport.h"
#include "zelapi.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("input.txt", data, size);
    GlVar ctx = ZelAPI_CreatGlobalVar();
    ZelAPI_ReadMimicFile(path.c_str(), ctx); // the list is the context's
    ZelAPI_DeleteGlobalVar(ctx);
    return 0;
}
