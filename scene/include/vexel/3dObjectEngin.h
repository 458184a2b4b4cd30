// Machine axes as the object model sees them: identity in the world's engine list (name, channel,
// index), the current value and the motion record the placement reads. Their blocks, limits and
// slave expressions belong to the machine world.
#pragma once

#include "fw/Collections.h"
#include "fw/Object.h"
#include "fw/String.h"

class C3dObject;
class C3dWorld;

class C3dObjectEngin : public CObject {
    DECLARE_DYNAMIC(C3dObjectEngin)
public:
    C3dObjectEngin() = default;
    ~C3dObjectEngin() override = default;
    // 0 base, 1 linear, 2 rotary, 3 cylinder track, 4 ellipse track, 5 point-vector track.
    virtual int GetEngineType() const { return 0; }
    // Centre (offset from the moved object's origin) and direction along world axes, both four values.
    virtual void GetEnginTransform(double* centre, double* direction, double& value, int& kind);
    virtual void CalcMove(C3dWorld*) {}
    // Appends "<prefix>_SLAVE" with the slave expression to the object's solver parameters.
    virtual void SolverPutObject(C3dObject* object, CString prefix);
    virtual void SolverSetObject(char* key, void* value, int type, C3dWorld* world);
    virtual void ReplaceObjectNames(CString, CString) {}
    virtual void DeleteAttachObjectNames(C3dWorld*) {}

    CString m_Name;
    CString m_RegName;
    CString m_Channel;
    unsigned int m_Index = 0;
    double m_Value = 0;
    int m_Reverse = 0;
    CString m_SlaveExpr;
    double m_Direction[4] = {1, 0, 0, 0};
    void* m_pTrack = nullptr;
};

class C3dObjectEnginLinear : public C3dObjectEngin {
    DECLARE_DYNAMIC(C3dObjectEnginLinear)
public:
    int GetEngineType() const override { return 1; }
    void GetEnginTransform(double* centre, double* direction, double& value, int& kind) override;
};

class C3dObjectEnginRotary : public C3dObjectEngin {
    DECLARE_DYNAMIC(C3dObjectEnginRotary)
public:
    int GetEngineType() const override { return 2; }
    void GetEnginTransform(double* centre, double* direction, double& value, int& kind) override;
    double m_Center[4] = {0, 0, 0, 0};
};

// The world's axes; owns them.
class C3dEngineList : public CObList {
    DECLARE_DYNAMIC(C3dEngineList)
public:
    C3dEngineList() = default;
    ~C3dEngineList() override;
    void Append(C3dObjectEngin* engine) { AddTail(engine); }
    C3dObjectEngin* Find(CString name) const;
    C3dObjectEngin* Find(CString name, CString channel, unsigned int index) const;
};
