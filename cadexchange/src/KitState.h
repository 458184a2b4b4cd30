// Process-wide state of the library: the started kit and the global mesh of the mesh builder.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Kit.h"

namespace corvane {

struct GlobalMeshFace {
    std::vector<std::array<uint32_t, 3>> triangles;
    KitRgb color;
    int type = 2; // info attribute "type"
};

struct GlobalMesh {
    std::vector<std::array<double, 6>> vertices; // point, normal
    std::vector<GlobalMeshFace> faces;
};

// The global mesh, null before the first start and after a write released it.
GlobalMesh* CurrentGlobalMesh();
void ReleaseGlobalMesh();

// Splits a colour argument: red bits 0-7, green 8-15, blue 16-23; alpha stays unset.
KitRgb ColorFromArgument(uint32_t color);

// The kit start of ZelDtkInitialize: false on success.
bool StartKit();
void StopKit();

// The user's folder for this library's files: $XDG_CACHE_HOME/zelcorp83 (or ~/.cache/zelcorp83),
// made with mode 0700 when missing. Empty when it cannot be made.
std::string CacheRoot();
// A fresh folder of mode 0700 under the cache root; empty when none could be made.
std::string MakeCallFolder(const char* prefix);

} // namespace corvane
