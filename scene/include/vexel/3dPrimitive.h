// What every primitive solid shares: the triangles and face groups it generates from its sizes on each
// build, the mesh lines of its block, the solver-key split and the library-wide naming counters.
//
// The geometry is plain CPU data: the vertices, attachment points and face normals live in the
// object's point arrays, the triangles and faces in CPrimitiveMesh. A face keeps its name, number
// and attachment indices across rebuilds; a build refills its triangles and outline.
#pragma once

#include <memory>
#include <vector>

#include "fw/String.h"
#include "vexel/3dObject.h"

struct CPrimitiveTriangle {
    int v[3] = {0, 0, 0};
};

// One face: its triangle numbers, its outline (vertex indices drawn as one line strip) and its
// attachment indices (numbers in the object's attachment points).
struct CPrimitiveFace {
    CString m_Name;
    unsigned int m_iName = 0xFFFFFFFFu; // all bits set: no face number
    std::vector<int> m_Triangles;
    std::vector<int> m_Edges;
    std::vector<int> m_Attachments;
};

// Library-numbered faces carry bit 31; look-ups by number compare the low 30 bits.
constexpr unsigned int kFaceNumberBit = 0x80000000u;
constexpr unsigned int kFaceNumberMask = 0x3FFFFFFFu;

class CPrimitiveMesh {
public:
    std::vector<CPrimitiveTriangle> m_Triangles;

    // Sizes the triangle array (contents zeroed); false for a negative count.
    bool CreateTriangleArray(int count);
    void SetTriangle(int i, int a, int b, int c);
    int GetGroupCount() const { return static_cast<int>(m_Faces.size()); }
    // The face at that position in the list, or null.
    CPrimitiveFace* FindGroup(int position);
    const CPrimitiveFace* FindGroup(int position) const;
    // The first face whose number has the same low 30 bits, or null.
    CPrimitiveFace* FindGroupByName(unsigned int number);
    // The face of that name; a new one appended when there is none.
    CPrimitiveFace* CreateGroup(const char* name);
    void DeleteGroup(CPrimitiveFace* face);
    void Clear();
    void CopyTo(CPrimitiveMesh& target) const;

private:
    std::vector<std::unique_ptr<CPrimitiveFace>> m_Faces;
};

class C3dPrimitive : public C3dObject {
    DECLARE_DYNAMIC(C3dPrimitive)
public:
    C3dPrimitive();
    ~C3dPrimitive() override = default;

    using C3dObject::Serialize;
    void Copy(C3dObject* target, int withChildren, int unused) override;

    int m_Smooth = 1;
    double m_SmoothAngle = 36.0;
    int m_SaveAll = 0;
    int m_WriteBlock = 0;
    CPrimitiveMesh m_Mesh;

    // Sizes the face-normal array (made when absent).
    int CreateFaceNormalArray(int count);

protected:
    // The mesh lines of the block ("Save All", "Smooth", "Smooth Angle"), then the common lines and the
    // children. Reading sets the groups flag: the geometry is rebuilt before the next draw.
    void SerializeMeshLines(CArchive& ar, int version, C3dWorld* world);
    // The solver key after this object's name and its full stop (names may hold full stops); a key
    // that does not start with the name gives the part after its first full stop. False without one.
    bool SolverKeyOf(const char* key, CString& out) const;
    // Sets the numeric field when the key is in the table; false otherwise.
    struct SolverField {
        const char* key;
        double* real;
        int* integer;
    };
    bool SetSolverField(const char* key, void* value, int type, const SolverField* fields, int count);
    void PutSolverTriple(const char* key, const CString& expr, const char* type);
    // Finds face number n by position or creates it as "Face n", then empties triangles and outline.
    CPrimitiveFace* FaceAt(int position, int number);
    // A single "default" face at position 0 holding triangles 0 .. count-1.
    void FillDefaultFace(int count);
    // The copy's name: this object's name and "_%d" with the copy number.
    void NameCopy(C3dObject* copy) const;
};

// Reads a value line of a primitive block: the text between the first "<" and the first ">",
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
} // namespace vexel
