// AutoCAD DXF face files (ASCII): the 3DFACE entities of a file read into a new mesh object with one
// face group per layer, and one mesh object written as 3DFACE entities with one layer per group.
#pragma once

#include <string>

#include "fw/String.h"

class C3dColor;
class C3dObjectMesh;
class C3dWorld;

class CAutoCADDXF {
public:
    CAutoCADDXF();
    virtual ~CAutoCADDXF();

    // A new mesh owned by the caller, or null (each failure reported). The world's colour list gives
    // the group colours.
    C3dObjectMesh* ReadDXFFile(C3dWorld* world, const char* path);
    // Counts and creates the arrays: 1 when they were created, 0 otherwise.
    int ReadFirstPass(C3dWorld* world, C3dObjectMesh* mesh, const std::string& text);
    void ReadSecondPass(C3dWorld* world, C3dObjectMesh* mesh, const std::string& text);

    // The flag word is not used. 0, or -1 when the bounds cannot be had or the file cannot be written.
    int WriteDXFFile(C3dWorld* world, C3dObjectMesh* mesh, const char* path, unsigned flags);

    // World colour index of each DXF colour number 0..15.
    static const int kColorTable[16];
    // The DXF colour number of a colour: by its first exact RGB match in the world's colour list.
    static int ColorNumber(C3dWorld* world, const C3dColor& colour);

    CString m_FileTitle;
    CString m_Directory;
    // Of the last read: entities of the entities section that made no face (other kinds, and faces
    // without three corners).
    unsigned long m_LeftOutEntities = 0;

private:
    void SplitPath(const char* path);
};
