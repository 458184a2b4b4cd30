// Machine models (.zelmdl) as the engine reads them for a post run: checked, then taken in.
#include "FuzzSupport.h"
#include "zelapi.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("input.zelmdl", data, size);
    GlVar ctx = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_MachInit(ctx, 0);
    if (ZelAPI_POST_ValidModel(ctx, path.c_str()) == 1)
        ZelAPI_POST_OrvelloSerial(ctx, path.c_str(), nullptr, 1, nullptr, nullptr, nullptr, nullptr, "TIP");
    ZelAPI_DeleteGlobalVar(ctx);
    return 0;
}
