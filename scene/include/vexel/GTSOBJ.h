// Reader of triangulated surfaces in the GTS text format: a counts line, then vertex, edge and face
// lines, every face naming its edges. The surface becomes one mesh with the single face "default".
#pragma once

#include "fw/String.h"

class C3dObjectMesh;
class C3dWorld;

class CGTSOBJ {
public:
    CGTSOBJ();
    virtual ~CGTSOBJ();

    // A new mesh owned by the caller, or null (each failure has told the user). The world and the
    // unit arguments are not used: coordinates are taken as they stand.
    C3dObjectMesh* ReadOBJFile(C3dWorld* world, const char* path, int unitA, int unitB);

    // Of the last read: the file name without its extension, and the folder before it.
    CString m_FileTitle;
    CString m_Directory;
};
