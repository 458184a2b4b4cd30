// Wavefront material libraries, as an OBJ model names them.
#include "FuzzSupport.h"
#include "vexel/3dWorld.h"
#include "vexel/CWavefrontOBJ.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("input.mtl", data, size);
    C3dWorld world;
    CWavefrontOBJ reader;
    reader.ReadMTL(&world, path.c_str());
    return 0;
}
