// Profile files of the extruded and the turned shapes.
#include "FuzzSupport.h"
#include "modelio/MWZelProfile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("input.prf", data, size);
    CMWZelExtrude extrude;
    extrude.ResadFile(path.c_str(), 1);
    CMWZelSweep sweep;
    // A DEPTH line, which the extrude read above accepts, makes this read fail.
    sweep.ResadFile(path.c_str(), 2);
    for (sweep.SetStart(); sweep.GetNext();) {
        double x, y, z;
        // Step 0 only asks for the number of points and leaves x, y and z unset; a line gives 0,
        // so the loop below is skipped.
        const int n = sweep.GetArcStep(x, y, z, 0);
        for (int k = 1; k <= n; ++k)
            sweep.GetArcStep(x, y, z, k);
    }
    return 0;
}
