// Luminance (.bw) images.
#include "FuzzSupport.h"
#include "vexel/Luminance.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("input.bw", data, size);
    CLuminance image;
    // Nothing is checked afterwards: the run only has to come back from the read, whatever the
    // bytes hold.
    image.ReadImageFile(path.c_str());
    return 0;
}
