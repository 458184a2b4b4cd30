// STL models, ASCII and binary, as the builder imports them.
#include "FuzzSupport.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dWorld.h"
#include "vexel/STLOBJ.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("input.stl", data, size);
    C3dWorld world;
    CSTLOBJ reader;
    delete reader.ReadOBJFile(&world, path.c_str(), "input", 1, 1);
    return 0;
}
