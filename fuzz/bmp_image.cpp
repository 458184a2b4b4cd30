// BMP images (textures and pictures).
#include "FuzzSupport.h"
#include "vexel/Dib.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("input.bmp", data, size);
    // OpenDIB hands back a global memory handle, released here so that repeated runs in one
    // process don't pile up images.
    if (HGLOBAL dib = OpenDIB(path.c_str())) GlobalFree(dib);
    return 0;
}
