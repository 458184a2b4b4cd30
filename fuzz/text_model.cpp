// The maker's text model files, read into a world.
#include "FuzzSupport.h"
#include "vexel/3dWorld.h"
#include "vexel/OrvelloObj.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("input.txt", data, size);
    C3dWorld world;
    COrvelloObj reader;
    reader.ReadModelFile(&world, path.c_str());
    return 0;
}
