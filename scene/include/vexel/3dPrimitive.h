// What every primitive solid shares: the settings its constructor makes on top of the mesh's, the face
// look-ups of its build hooks, the text lines of its block, the solver-key split and the library-wide
// naming counters.
//
// A primitive is a mesh whose geometry is generated from its sizes on every build: the hooks fill
// the mesh's vertex, triangle, attachment-point and face-normal arrays and its face groups. A face
// keeps its name, number, colour and attachment indices across rebuilds; a build refills its
// triangles and outline.
#pragma once

#include <initializer_list>

#include "fw/String.h"
#include "vexel/3dObjectMesh.h"

class CGraphicMesh;

// Reads a text line of a primitive block: the text between the first "<" and the first ">",
// trimmed, whatever the key. A line without "<" and ">" leaves the value and records the failure.
void ReadPrimitiveText(CArchive& ar, CString& value);

// Minor slice counts of the sphere and the torus: each half holds half of the triangles, so the
// count is even and at least 2.
int EvenMinorSlices(int slices);

namespace vexel {
// Per-class numbers of the next default name, registered as the world's naming counters.
unsigned int& CubeCounter();
unsigned int& PlaneCounter();
unsigned int& TriangleCounter();
unsigned int& DiskCounter();
unsigned int& ConeCounter();
unsigned int& CylinderCounter();
unsigned int& WireCounter();
unsigned int& SphereCounter();
unsigned int& TorusCounter();

// The constructor settings of every primitive: no mesh data in files, the block written by the
// primitive, "Solid Color" set, object kind 0.
void SetPrimitiveDefaults(C3dObjectMesh& mesh, int smooth, double smoothAngle);

// Sizes the triangle array (0 gives an empty one) and drops the selection that pointed into it.
bool SizePrimitiveTriangles(C3dObjectMesh& mesh, int count);
int PrimitiveTriangleCount(const C3dObjectMesh& mesh);
void SetPrimitiveTriangle(C3dObjectMesh& mesh, int i, int a, int b, int c);
bool SizeFaceNormals(C3dObject& object, int count);
void SetPrimitivePoint(C3dPointArray* points, int i, double x, double y, double z);
void CopyPrimitivePoint(C3dPointArray* to, int i, const C3dPointArray* from, int j);

// The face at that position, or a new "Face <number>" (an existing face of that name is reused);
// its triangles and outline emptied.
C3dTriangleGroup* PrimitiveFaceAt(C3dObjectMesh& mesh, int position, int number);
// The face with that number, or a new "Face <number>" carrying it; triangles and outline emptied.
C3dTriangleGroup* PrimitiveNumberedFace(C3dObjectMesh& mesh, int number);
// The single "default" face at position 0 holding triangles 0 .. count-1; number and outline kept.
void FillDefaultFace(C3dObjectMesh& mesh, int count);
void AddFaceTriangle(C3dTriangleGroup* face, int triangle);
void AddFaceEdges(C3dTriangleGroup* face, std::initializer_list<int> vertices);
// Gives the face these attachment indices when it holds fewer than `minimum`.
void SetFaceAttachments(C3dTriangleGroup* face, std::initializer_list<int> points, int minimum);

// The sphere's triangles and its two faces (north "Face 0", south "Face 1") over the vertex layout
// north pole, N - 1 rings of M vertices, south pole; attachment points and face normals with them.
// False when an array could not be sized (the build stops there).
bool BuildSphereGroups(C3dObjectMesh& mesh, int M, int N);

// The solver key after the object's name and its full stop (names may hold full stops); a key that
// does not start with the name gives the part after its first full stop. False without one.
bool PrimitiveSolverKey(const C3dObject& object, const char* key, CString& out);
struct PrimitiveSolverField {
    const char* key;
    double* real;
    int* integer;
};
// Sets the numeric field when the key is in the table; false otherwise.
bool SetPrimitiveSolverField(const C3dObject& object, const char* key, void* value, int type,
                             std::initializer_list<PrimitiveSolverField> fields);
void PutPrimitiveSolverTriple(C3dObject& object, const char* key, const CString& expr, const char* type);
// The copy's name: the object's name and "_%d" with the copy number.
void NamePrimitiveCopy(const C3dObject& object, C3dObject* copy);
} // namespace vexel

// A stand-alone GPU mesh of the mesh's current triangles with facet normals (owned by the caller);
// the world's line mesh and the axis arrows are drawn with one.
CGraphicMesh* MakePrimitiveGraphicMesh(const C3dObjectMesh& mesh);
