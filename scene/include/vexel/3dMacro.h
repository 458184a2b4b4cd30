// Model macros of a world: macro text in the post engine's language, run in the world's engine context,
// directly or as the slave solver of a machine axis.
#pragma once

#include <vector>

#include "fw/Archive.h"
#include "fw/Object.h"
#include "fw/String.h"

class C3dWorld;

// The current value of a machine axis, for the "MACHINE.<name>" references of a solver run.
struct MacroAxisValue {
    CString name;
    double value = 0;
};

class C3dMacro : public CObject {
    DECLARE_DYNAMIC(C3dMacro)
public:
    C3dMacro() = default;
    C3dMacro(const C3dMacro&) = default;
    C3dMacro& operator=(const C3dMacro&) = default;
    ~C3dMacro() override = default;

    static C3dMacro* Create(CString aptFunction);
    void Serialize(CArchive& ar, int version, C3dWorld* world);
    using CObject::Serialize;
    // Defines the macro in the engine: head, initialisation lines, the rest of the body.
    void CreateMacro(void* context);
    // The same with every "MACHINE.<axis>" of the middle body lines replaced by the axis value.
    void CreateMacroSolver(void* context, const std::vector<MacroAxisValue>& axes);

    // "MACHINE.<axis>" references of the line replaced by "(%f)" of the axis values; whole names
    // only, so MACHINE.X2 is not taken for MACHINE.X.
    static CString ReplaceAxisReferences(const CString& line, const std::vector<MacroAxisValue>& axes);

    CStringArray m_InitLines;
    CStringArray m_BodyLines;
    CString m_strAptFunction;

private:
    void SendLines(void* context, const std::vector<MacroAxisValue>* axes);
};

class C3dMacroArray {
public:
    C3dMacroArray() = default;
    virtual ~C3dMacroArray() = default;
    C3dMacroArray(const C3dMacroArray&) = delete;
    C3dMacroArray& operator=(const C3dMacroArray&) = delete;

    int Create(int n);
    int SetArraySize(int n);
    int Add(CString aptFunction);
    // Removes that macro (by address); 1, or 0 when it is not in the array.
    int Remove(C3dMacro* macro);
    int RemoveAll();
    C3dMacro* GetItemFromIndex(int i);
    int GetCount() const { return static_cast<int>(m_macros.size()); }
    // The macro whose head line is the name (up to a "/" after its first character) followed by "/*".
    C3dMacro* GetMacro(const char* name);
    void Serialize(CArchive& ar, int version, C3dWorld* world);
    void CreateMacro(void* context);
    void RunMacro(const char* name, void* context);
    void RunMacroSolver(const char* name, void* context, const std::vector<MacroAxisValue>& axes);

private:
    void Run(const char* name, void* context, const std::vector<MacroAxisValue>* axes);
    std::vector<C3dMacro> m_macros;
};
