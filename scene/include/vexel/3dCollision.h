// Collision pairs: the objects of a world that take part in collision checks (the compared-object
// list) and one pair record for every two of them, with a check flag and a soft tolerance. The table
// is built by a default rule (an axis between two objects lets them move relative to each other) and
// stored in the world file as bit masks in canonical pair order.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

// The pair table. Its front (the block) is every canonical pair of one object list of its own, held
// as one check bit per pair and one soft tolerance with sparse exceptions; pairs added later follow
// as records of their own. A pair of the block becomes a record only when a pointer to it is asked
// for, and from then on that record is what the table holds at its index.
class CPairTable {
public:
    CPairTable() = default;
    ~CPairTable();
    CPairTable(const CPairTable&) = delete;
    CPairTable& operator=(const CPairTable&) = delete;

    int GetSize() const { return BlockSize() + static_cast<int>(m_tail.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return GetSize() == 0; }
    // The record at i; CInvalidArgException outside the table.
    CPairComponent* GetAt(int i) const;
    CPairComponent* operator[](int i) const { return GetAt(i); }
    // Appends a record, which the table then owns; returns its index.
    int Add(CPairComponent* pair);
    // Deletes the pairs i .. i + count - 1; later pairs move down.
    void RemoveAt(int i, int count = 1);
    void RemoveAll();
    // Shortens the table to n pairs; it has no empty slots, so it never grows here.
    void SetSize(int n);

    // Reading and writing single pairs without making records (i in range).
    void ObjectsAt(int i, C3dObject*& obj1, C3dObject*& obj2) const;
    int CheckAt(int i) const;
    float SoftAt(int i) const;
    void SetCheckAt(int i, int check);
    void SetSoftAt(int i, float soft);
    void SetCheckAll(int check);
    // First index of a pair of these two objects (either order), or of two objects with these names; -1.
    int IndexOfObjects(const C3dObject* obj1, const C3dObject* obj2) const;
    int IndexOfNames(const CString& name1, const CString& name2) const;
    // Deletes every pair whose first or second object is one of these.
    void RemovePairsOf(const std::unordered_set<const C3dObject*>& gone);

    // Appends the canonical pairs of the objects, flag k being bit k % 32 of bits[k / 32], every pair
    // with the tolerance soft; returns the index of the first. An empty table given distinct objects,
    // none a spline path, holds them as its block; otherwise they become records, left out where Add
    // would refuse them.
    int AddCanonical(std::vector<C3dObject*> objects, std::vector<std::uint32_t> bits, float soft);
    int BlockSize() const { return static_cast<int>(m_blockPairs); }
    // List positions p < q of block pair i.
    void Positions(int i, int& p, int& q) const;
    // Canonical index of positions p < q among n objects.
    static std::int64_t Canonical(std::int64_t p, std::int64_t q, std::int64_t n)
    {
        return p * (2 * n - p - 1) / 2 + (q - p - 1);
    }

private:
    friend class CPairCompArray;
    static bool BitAt(const std::vector<std::uint32_t>& bits, std::int64_t k)
    {
        return (bits[static_cast<size_t>(k >> 5)] >> (k & 31)) & 1u;
    }
    bool BitAt(std::int64_t k) const { return BitAt(m_bits, k); }
    void SetBit(std::int64_t k, bool on);
    CPairComponent* Made(int i) const;
    // Every pair of the block becomes a record at the front of the tail; the block is emptied.
    void Dissolve();
    void ClearBlock();

    std::vector<C3dObject*> m_objects;     // the block's objects, in list order
    std::vector<std::int64_t> m_rowStart;  // index of the first pair of each position
    std::int64_t m_blockPairs = 0;
    std::vector<std::uint32_t> m_bits;     // check flags of the block
    int m_onValue = 1;                     // check value of a set bit
    float m_soft = 0;                      // soft tolerance of the block
    mutable std::unordered_map<int, float> m_softOf; // block pairs with a tolerance of their own
    mutable std::map<int, CPairComponent*> m_made; // block pairs made into records, owned
    std::vector<CPairComponent*> m_tail;           // pairs after the block, owned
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

    CPairTable m_Pairs;  // owns its pairs
    CObArray m_Objects; // C3dObject*, not owned

private:
    C3dObject* ObjectAt(int i) const;
    // The default check flags of every two of these objects, in canonical order.
    std::vector<std::uint32_t> DefaultChecks(C3dWorld* world, const std::vector<C3dObject*>& objects);
    void WriteBlock(CArchive& ar, C3dWorld* world);
    // The pairs of the mask block of N indices, with the "Pair Soft" lines that follow it.
    void ReadMasks(int N, float soft, std::vector<std::uint32_t> masks, const std::vector<const char*>& softLines);
};
