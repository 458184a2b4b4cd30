// Home positions: named sets of axis values with an order of approach. All home positions of a world
// share one axis list: every one has an entry per axis, in the same order.
#pragma once

#include <vector>

#include "fw/Archive.h"
#include "fw/Collections.h"
#include "fw/Object.h"
#include "fw/String.h"

class C3dWorld;

struct ENGINE {
    CString name;
    int index = 0;
    int priority = 0;
    CString channel;
    double value = 0;
    bool notUsed = true;
    ENGINE* next = nullptr;
    ENGINE* prev = nullptr;
};

class CGHomePostin : public CObject {
    DECLARE_DYNAMIC(CGHomePostin)
public:
    CGHomePostin() = default;
    ~CGHomePostin() override = default;
    CGHomePostin(const CGHomePostin&) = delete;
    CGHomePostin& operator=(const CGHomePostin&) = delete;

    void InsertLineDetails(CString name, ENGINE* entries, int count);
    CString GetName() const { return m_Name; }
    int GetNumEngin() const { return m_NumEngin; }
    // A copy of entry n (an empty entry outside the list).
    ENGINE GetEngin(int n) const;
    // Entry n for the home-position tool to change; null outside the list.
    ENGINE* EnginAt(int n) { return n >= 0 && n < m_NumEngin ? &m_Engines[static_cast<size_t>(n)] : nullptr; }
    bool EnginExisit(CString name) const;
    void AddEngin(CString name, CString channel, int index);
    void Delete_Engine(CString name);
    void Insert_Nxt_Prv();

    CString m_Name;
    std::vector<ENGINE> m_Engines;
    int m_NumEngin = 0;
};

class CGHomePostinArray {
public:
    CGHomePostinArray() = default;
    virtual ~CGHomePostinArray();
    CGHomePostinArray(const CGHomePostinArray&) = delete;
    CGHomePostinArray& operator=(const CGHomePostinArray&) = delete;

    void AddHomePostin(CGHomePostin* home);
    void RemoveWholeArray();
    int GetArrayLen() const { return m_Array.GetSize(); }
    CGHomePostin* GetHomePostinLine(int n) const;
    // Brings the entries in line with the world's axes: new cut axes added (not used), gone ones removed.
    void Solver(C3dWorld* world);
    void Serialize(CArchive& ar, int version, C3dWorld* world);

    CObArray m_Array; // CGHomePostin*, owned
};
