// Miscellaneous machine functions of a model (coolant, clamps, doors ...): one row per function,
// optionally bound to a component, with the controller's mode/group and member, technology, macro
// and output order. The world owns one table and stores it as the "C3dMachFuncArray {" block.
#pragma once

#include "fw/Archive.h"
#include "fw/Collections.h"
#include "fw/Object.h"
#include "fw/String.h"

class C3dObject;
class C3dWorld;

class CMiscMachFunc : public CObject {
    DECLARE_DYNAMIC(CMiscMachFunc)
public:
    CMiscMachFunc() = default;
    void InsertLineDetails(CString name, C3dObject* object, CString mode, CString member, int tech, CString macro,
                           int sort);
    CString GetFuncName() const { return m_FuncName; }
    CString GetMode() const { return m_Mode; }
    CString GetMem() const { return m_Member; }
    CString GetMacro() const { return m_Macro; }
    int GetTech() const { return m_Tech; }
    int GetSort() const { return m_Sort; }
    C3dObject* GetObj() const { return m_Object; }
    CString GetObjName() const;
    void ClearObj() { m_Object = nullptr; }

    CString m_FuncName;
    C3dObject* m_Object = nullptr;
    CString m_Mode;
    CString m_Member;
    CString m_Macro;
    int m_Tech = 0;
    int m_Sort = 0;
};

class CMiscMachFuncArray {
public:
    CMiscMachFuncArray() = default;
    virtual ~CMiscMachFuncArray();
    CMiscMachFuncArray(const CMiscMachFuncArray&) = delete;
    CMiscMachFuncArray& operator=(const CMiscMachFuncArray&) = delete;

    void AddFunc(CMiscMachFunc* row);
    // Removes and deletes the row; the others keep their order.
    void DeleteFunc(int index);
    void RemoveWholeArray();
    // Removes and deletes every row bound to the object.
    void ClearObj(C3dObject* object);
    int GetArrayLen() const { return m_Array.GetSize(); }
    CMiscMachFunc* GetFuncLine(int index) const;
    void Serialize(CArchive& ar, int version, C3dWorld* world);

    CObArray m_Array; // CMiscMachFunc*, owned
};
