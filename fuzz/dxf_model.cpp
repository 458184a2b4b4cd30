// DXF drawings as the builder imports them.
#include "FuzzSupport.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dWorld.h"
#include "vexel/CAutoCADDXF.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("input.dxf", data, size);
    C3dWorld world;
    CAutoCADDXF reader;
    // The object read belongs to this function and is deleted while the world and the reader still
    // exist; delete does nothing on null.
    delete reader.ReadDXFFile(&world, path.c_str());
    return 0;
}
