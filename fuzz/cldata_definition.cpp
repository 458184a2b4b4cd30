// CL-data definition files, as a post run loads the one of its CL-data type.
#include "FuzzSupport.h"
#include "zelapi.h"

namespace {
std::string g_folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    g_folder = fuzz::ScratchFolder();
    ZelAPI_Get_Mfg()->DefDirectory = g_folder.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GlVar ctx = ZelAPI_CreatGlobalVar();
    fuzz::WriteInput("cldata01.def", data, size); // the file of CL-data type 1
    ZelAPI_POST_AptDeFile(ctx, 1);
    ZelAPI_DeleteGlobalVar(ctx);
    return 0;
}
