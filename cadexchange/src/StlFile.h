// Binary STL files of bodies: 80 spaces, the triangle count, 50 bytes per triangle, little-endian.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Kit.h"

namespace corvane {

// Writes bytes to an open descriptor; false when not all were written.
using StlByteWriter = std::function<bool(int fd, const void* data, size_t size)>;

// The bytes of one STL file of the meshes, each moved by the placement and scaled.
std::vector<unsigned char> BuildStlBytes(const std::vector<KitMesh>& meshes, const Placement& placement,
                                         double scale = 1.0);

enum class StlResult { Written, Exists, Failed };

// Creates path exclusively (an existing file or link is never reused) and writes the meshes there.
// A failed write removes the file again.
StlResult WriteStlFile(const std::string& path, const std::vector<KitMesh>& meshes,
                       const Placement& placement, double scale = 1.0, const StlByteWriter& writer = {});

// Writes the meshes to a new file "body_<n>.stl" in folder, n counting up from counter past names
// already taken. The path written, or empty when none could be written.
std::string WriteNewStlFile(const std::string& folder, unsigned& counter, const std::vector<KitMesh>& meshes,
                            const Placement& placement, double scale = 1.0, const StlByteWriter& writer = {});

} // namespace corvane
