// World files (machine models) as the programs open them.
#include "FuzzSupport.h"
#include "vexel/3dCamera.h"
#include "vexel/3dWorld.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("input.zelmdl", data, size);
    C3dCamera camera;
    CString error, warnings;
    // The world handed back is deleted at once; delete does nothing on null, so a file that gives
    // no world needs no check.
    delete C3dWorld::ReadWorldFile(path.c_str(), &camera, &error, &warnings);
    return 0;
}
