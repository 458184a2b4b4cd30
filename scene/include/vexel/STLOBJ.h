// The STL importer: one STL file becomes one mesh object whose GPU mesh is read straight from the
// file; the object remembers the file (type 1) so a saved model refers to it instead of its triangles.
#pragma once

#include "fw/String.h"

class C3dObjectMesh;
class C3dWorld;

class CSTLOBJ {
public:
    CSTLOBJ();
    virtual ~CSTLOBJ();

    // Units: 1 MM, 2 INCH. The file's coordinates are scaled by ScaleFactor(worldUnit, fileUnit).
    // Returns a new mesh owned by the caller (not in any world), or null after a message box.
    C3dObjectMesh* ReadOBJFile(C3dWorld* world, const char* path, const char* displayName, int worldUnit,
                               int fileUnit);

    static double ScaleFactor(int worldUnit, int fileUnit);

    // Of the last read: the file name without folder and ".stl", and the folder before it.
    CString m_FileTitle;
    CString m_Directory;
};
