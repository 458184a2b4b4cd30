// The base of the attachment solvers that place an object by picked geometry of other objects. The
// solver classes themselves belong to the machine world; the object model needs the offset, the
// matrix hook, the solver keys and the block factory.
#pragma once

#include "fw/Archive.h"
#include "fw/Object.h"
#include "fw/String.h"

class C3dObject;
class C3dWorld;

class CAttachBase : public CObject {
    DECLARE_DYNAMIC(CAttachBase)
public:
    CAttachBase() = default;
    ~CAttachBase() override = default;
    // The solver named by a block opener line; null for any other line.
    static CAttachBase* IsAssemClass(const char* line);
    virtual void Serialize(CArchive&, int, C3dWorld*) {}
    using CObject::Serialize;
    // Places the object (writes its WorldMatrix and EngineWorldMatrix); the base does nothing.
    virtual int CalcMatrix(C3dObject*, C3dWorld*) { return 1; }
    virtual void SolverPutObject(C3dObject* object, CString prefix);
    virtual void SolverSetObject(char* key, void* value, int type, C3dWorld* world);
    virtual void ReplaceObjectNames(CString, CString) {}
    virtual void DeleteObjectNames(C3dWorld*) {}

    double Offset[3] = {0, 0, 0};
    double Angle = 0;
    CString Offset_X_Expr = "0.0";
    CString Offset_Y_Expr = "0.0";
    CString Offset_Z_Expr = "0.0";
    CString Angle_Expr = "0.0";
};
