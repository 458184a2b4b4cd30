// Vendor machine files (keyword text or XML) as the engine reads them into a machine, then built.
#include "FuzzSupport.h"
#include "zelapi.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("input.mch", data, size);
    GlVar ctx = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_MachInit(ctx, 0);
    const double placement[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (ZelAPI_POST_MySerial(ctx, path.c_str(), placement, 1, nullptr, nullptr, nullptr, nullptr, "RTCP") == 1)
        ZelAPI_POST_MachBuild(ctx);
    ZelAPI_DeleteGlobalVar(ctx);
    return 0;
}
