// The file reference of an object whose geometry lives in an external file (an STL mesh, a profile):
// the world file holds the kind of file, its path relative to the world file, its name and unit, and
// the object's generic block; reading loads the file again and makes the object.
#pragma once

#include "fw/Object.h"
#include "fw/String.h"

class CArchive;
class C3dObject;
class C3dWorld;

class C3dObjectFile : public CObject {
    DECLARE_DYNCREATE(C3dObjectFile)
public:
    C3dObjectFile();
    ~C3dObjectFile() override;

    void Set(unsigned int fileType, const char* filePath, const char* fileName, unsigned int fileUnit);

    using CObject::Serialize;
    // Storing: the reference of object (Set from it first). Loading, after the "C3dObjectFile {" line:
    // makes the object and adds it under object (the parent) or at the top level of world.
    virtual void Serialize(CArchive& ar, int version, C3dWorld* world, C3dObject* object);

    // The writers' rule: true when object is to be written as a reference.
    static bool IsReferenced(const C3dObject* object, const C3dWorld* world);
    // Writes object as a reference block taken from its own file fields.
    static void WriteReference(CArchive& ar, int version, C3dWorld* world, C3dObject* object);

    unsigned int m_FileType = 0;
    CString m_FilePath;
    CString m_FileName;
    unsigned int m_FileUnit = 0;
};
