// Array of scene objects by pointer: the children of an object and the top-level objects of a world
// (owning), and the result lists that a world hands out (not owning). Depth-first searches walk the
// object tree through each object's Children.
#pragma once

#include "fw/Collections.h"
#include "fw/String.h"

class C3dObject;

class C3dObjectArray : public CObArray {
    DECLARE_DYNAMIC(C3dObjectArray)
public:
    explicit C3dObjectArray(int ownsObjects = 1);
    ~C3dObjectArray() override;
    C3dObjectArray(const C3dObjectArray&) = delete;
    C3dObjectArray& operator=(const C3dObjectArray&) = delete;

    int GetCount() const { return m_nCount; }
    C3dObject* GetAt(int index) const;
    void Append(C3dObject* object);
    // Removes the first entry equal to object without deleting it; 1 when found.
    int Remove(C3dObject* object);
    void Delete(C3dObject* object);
    void DeleteAll();
    // Sets the count without touching the storage or the objects.
    void SetObjectAmount(int count);

    // The object when it is an entry or lies in an entry's tree.
    C3dObject* Find(C3dObject* object) const;
    // The first object of that name in pre-order, or with start the first one after start (start
    // itself never; nothing when start is not met). The search state lives in the call, so restart
    // only documents the caller's intent.
    C3dObject* Find(const char* name, C3dObject* start, int restart) const;
    // The same by PathName; objects with an empty PathName are skipped.
    C3dObject* FindByFile(const char* path, C3dObject* start, int restart) const;

    int m_nCount = 0;
    int m_bOwnsObjects = 1;
};
