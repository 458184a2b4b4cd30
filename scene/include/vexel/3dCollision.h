// Collision pairs: the objects of a world that take part in collision checks (the compared-object
// list) and one pair record for every two of them, with a check flag and a soft tolerance. The table
// is built by a default rule (an axis between two objects lets them move relative to each other) and
// stored in the world file as bit masks in canonical pair order.
#pragma once

#include "fw/Archive.h"
#include "fw/Collections.h"
#include "fw/Object.h"
#include "fw/String.h"

class C3dObject;
class C3dWorld;

class CPairComponent : public CObject {
    DECLARE_DYNAMIC(CPairComponent)
public:
    CPairComponent() = default;
    static CPairComponent* Create(C3dObject* obj1, C3dObject* obj2, int check, int, int);
    void Serialize(CArchive&, int) {}
    using CObject::Serialize;

    C3dObject* m_Obj1 = nullptr;
    C3dObject* m_Obj2 = nullptr;
    int m_Check = 0;
    float m_Soft = 0;
};

class CPairCompArray {
public:
    CPairCompArray() = default;
    virtual ~CPairCompArray();
    CPairCompArray(const CPairCompArray&) = delete;
    CPairCompArray& operator=(const CPairCompArray&) = delete;

    // 0 for the same object twice, -1 for a spline path, else 1 (the pair is appended).
    int Add(C3dObject* obj1, C3dObject* obj2, int check, float soft, int);
    // Drops the pairs and the list entries of the object and its subtree (call before deleting it).
    void Delete(C3dObject* obj);
    int Remove(CPairComponent*) { return -1; }
    int RemoveAll();
    CPairComponent* GetItemFromIndex(int i) const;
    void Serialize(CArchive& ar, int version, C3dWorld* world);
    void SetCheckSoft(C3dObject* obj1, C3dObject* obj2, int check, float soft);
    void BuildDefault(C3dWorld* world, int listOnly);
    void CountFatherChild(C3dObject* obj, int* pos);
    C3dObject* GetFromName(C3dWorld* world, CString name);
    int inListTree(C3dObject* obj, C3dObject* other);
    int inMotionChildTree(C3dObject* obj, CString name);
    bool NeedCollisionCheck(C3dObject* a, C3dObject* b);
    C3dObject* GetObjByName(C3dObject* obj, CString name);
    C3dObject* GetObjectByIndex(unsigned index);
    void InsertObject(C3dObject* obj);
    int GetIndexPair(CString name1, CString name2);
    void SetCheckAll(int check);
    int SetCheck(C3dWorld* world, CString name1, CString name2, int check);
    void SetSoft(int index, float soft);
    void SetIndTextCheckSoft(int, C3dObject* obj1, C3dObject* obj2, int check, float soft);
    float GetSoft(CString name1, CString name2);
    int GetCheck(CString name1, CString name2);
    int GetObjPlace(C3dObject* obj);
    CPairComponent* GetPair(C3dObject* obj1, C3dObject* obj2);
    void ReArrangePairs(C3dObject*, C3dObject*) {}
    void AddObjectToList(C3dObject* obj);
    void BuildObjectList(C3dWorld* world);
    void ResetIndex();

    // The pair of these two objects (either order) wherever it stands in the table; null when none.
    CPairComponent* FindPair(const C3dObject* obj1, const C3dObject* obj2) const;

    CObArray m_Pairs;   // CPairComponent*, owned
    CObArray m_Objects; // C3dObject*, not owned

private:
    C3dObject* ObjectAt(int i) const;
    CPairComponent* PairAt(int i) const;
};
