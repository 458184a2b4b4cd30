// Object definition files, loaded into a world as the builder loads them.
#include "FuzzSupport.h"
#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("input.obd", data, size);
    C3dWorld world;
    int isLight = 0;
    delete C3dObject::LoadObject(path.c_str(), &isLight, &world);
    return 0;
}
