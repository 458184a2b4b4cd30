// Error files: the system list of a folder, with the user list over it.
#include "FuzzSupport.h"
#include "project/errfiles.h"
#include "zelapi.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first half is the system file, the rest the user file.
    const size_t half = size / 2;
    fuzz::WriteInput("system.err", data, half);
    fuzz::WriteInput("user.err", data + half, size - half);
    GlVar ctx = ZelAPI_CreatGlobalVar();
    zel::project::ReadErrorFiles(ctx, fuzz::ScratchFolder());
    ZelAPI_DeleteGlobalVar(ctx);
    return 0;
}
