// Macro texts through the compiler: the first line of the input is the macro's head, the others its
// body (the closing RETURN comes with the new macro).
#include <sstream>

#include "FuzzSupport.h"
#include "lang/interp.h"
#include "zelapi.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    if (!std::getline(in, line) || line.empty()) line = "FUZZ/*";
    GlVar ctx = ZelAPI_CreatGlobalVar();
    if (ZelMacro* m = ZelAPI_POST_NewMac(ctx, line.c_str())) {
        ZelLine* at = m->first;
        while (at && std::getline(in, line))
            at = ZelAPI_POST_MacAlin(at, line.c_str());
        zel::lang::Compile(ctx, m);
    }
    ZelAPI_DeleteGlobalVar(ctx);
    return 0;
}
