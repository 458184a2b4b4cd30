// Model variables of a world (named values held as text, with a comment) and their world-file block.
#pragma once

#include <vector>

#include "fw/Archive.h"
#include "fw/Object.h"
#include "fw/String.h"

class C3dWorld;

class C3dVariable : public CObject {
    DECLARE_DYNAMIC(C3dVariable)
public:
    C3dVariable() = default;
    C3dVariable(const C3dVariable&) = default;
    C3dVariable& operator=(const C3dVariable&) = default;
    ~C3dVariable() override = default;

    static C3dVariable* Create(CString name, CString value, CString comment);
    // The array writes the lines; a variable alone writes and reads nothing.
    void Serialize(CArchive&, int) {}
    using CObject::Serialize;

    CString m_strName = "<none>";
    CString m_strValue = "<none>";
    CString m_strComment = "<none>";
};

class C3dVariableArray {
public:
    C3dVariableArray() = default;
    virtual ~C3dVariableArray() = default;
    C3dVariableArray(const C3dVariableArray&) = delete;
    C3dVariableArray& operator=(const C3dVariableArray&) = delete;

    int Create(int n);
    int SetArraySize(int n);
    int Add(CString name, CString value, CString comment);
    // Removes the variable (found by address); its former index, or -1.
    int Remove(C3dVariable* variable);
    int RemoveAll();
    C3dVariable* GetItemFromIndex(int i);
    int GetCount() const { return static_cast<int>(m_variables.size()); }
    // Writes or reads the "Num Variables" block. Variables read are appended.
    void Serialize(CArchive& ar, int version, C3dWorld* world);

private:
    std::vector<C3dVariable> m_variables;
};

// True when the file can be opened for reading.
bool FileExists(CString path);
