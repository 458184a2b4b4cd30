// Polygon files of meshes.
#include <cstdlib>

#include "FuzzSupport.h"
#include "modelio/VericutPolygon.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Not const, because VericutPolygon takes a plain char*, which data() gives only for a
    // non-const string.
    std::string path = fuzz::WriteInput("input.ply", data, size);
    unsigned nv = 0, nn = 0, nt = 0;
    double *vertices = nullptr, *normals = nullptr;
    unsigned* triangles = nullptr;
    VericutPolygon(path.data(), &nv, &vertices, &nn, &normals, &nt, &triangles, 0, 0);
    // After a failed read the three pointers are null, which free accepts.
    std::free(vertices);
    std::free(normals);
    std::free(triangles);
    return 0;
}
