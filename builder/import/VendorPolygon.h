// Vendor polygon files: planar polygons with their normals, read into one triangle mesh with a face
// group per run of polygons that share a normal.
#pragma once

class C3dObjectMesh;
class C3dWorld;

namespace machimport {

// Largest vertex count of one polygon, and of a whole file.
constexpr long long kMaxPolygonVertices = 1 << 20;
constexpr long long kMaxPolygonFileVertices = 1LL << 26;

// A new mesh not yet in the world, or null (after a message for an unopenable or damaged file; a
// wrong header gives no message). Units: 1 millimetre, 2 inch, 0 not given.
C3dObjectMesh* ReadPolygonFile(C3dWorld* world, const char* path, int worldUnit, int fileUnit);

} // namespace machimport
