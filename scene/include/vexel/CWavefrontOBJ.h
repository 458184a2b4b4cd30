// Wavefront OBJ files with their MTL material libraries: one file read into a new mesh object, one
// mesh object written as an OBJ file with an MTL file beside it.
#pragma once

#include <string>

#include "fw/String.h"

class C3dObjectMesh;
class C3dWorld;

class CWavefrontOBJ {
public:
    CWavefrontOBJ();
    virtual ~CWavefrontOBJ();

    // A new mesh owned by the caller, or null (each failure reported). Units: 1 = MM, 2 = INCH; the
    // world unit and the file unit give the factor of the vertex coordinates.
    C3dObjectMesh* ReadOBJFile(C3dWorld* world, const char* path, int worldUnit, int fileUnit);
    // Counts and creates the arrays: 1 when they were created, 0 otherwise.
    int ReadFirstPass(C3dWorld* world, C3dObjectMesh* mesh, const std::string& text);
    void ReadSecondPass(C3dWorld* world, C3dObjectMesh* mesh, const std::string& text, int worldUnit,
                        int fileUnit);
    // Reads one material library, named as the OBJ file writes it, into world materials.
    void ReadMTL(C3dWorld* world, const char* name);

    // Flag bits: 1 or 2 normals, 4 texture coordinates of the first texture map. 0 or -1.
    int WriteOBJFile(C3dObjectMesh* mesh, const char* path, unsigned flags);
    int WriteMTL(C3dObjectMesh* mesh, const char* path);

    // Faces the last read skipped because they had fewer than three corners or named a vertex or
    // normal that the file does not hold.
    unsigned SkippedFaces() const { return m_SkippedFaces; }

    CString m_FileTitle;
    CString m_Directory;

private:
    void SplitPath(const char* path);

    unsigned m_SkippedFaces = 0;
    unsigned m_TexCoordCount = 0;
};
