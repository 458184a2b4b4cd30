// Machine axes ("engines"): the joint that moves a scene object, a linear axis along a direction by
// its value, a rotary axis by its value in degrees about a line through a centre. Besides the
// geometry an axis carries the machine data that the programs show and hand to the post engine
// (register, channel, limits, speeds, tool-change data, slave definition); the library stores and
// copies those values, the programs enforce them.
//
// The world's engine list owns the axes; objects point at them. An axis owns its direction and
// centre attachments.
#pragma once

#include "fw/Archive.h"
#include "fw/Collections.h"
#include "fw/Object.h"
#include "fw/String.h"

class C3dObject;
class C3dWorld;
class CAttachFace;
class CAttachPoint;

class C3dObjectEngin : public CObject {
    DECLARE_DYNAMIC(C3dObjectEngin)
public:
    C3dObjectEngin();
    ~C3dObjectEngin() override = default;
    C3dObjectEngin(const C3dObjectEngin&) = delete;
    C3dObjectEngin& operator=(const C3dObjectEngin&) = delete;

    static C3dObjectEngin* Create() { return new C3dObjectEngin; }
    static void Delete(C3dObjectEngin* engine) { delete engine; }

    // ---- virtual operations, in slot order -------------------------------------------------------
    // The base lines of an axis block; the kinds write their keyword line and their own lines.
    virtual void Serialize(CArchive& ar, int version, C3dWorld* world);
    using CObject::Serialize;
    virtual void SolverPutObject(C3dObject* object, CString prefix);
    virtual void SolverSetObject(char* key, void* value, int type, C3dWorld* world);
    // 0 base, 1 linear, 2 rotary, 3 cylinder track, 4 ellipse track, 5 point-vector track.
    virtual int GetEngineType() const { return 0; }
    // Centre and direction (world axes, four values each), the value and the motion type.
    virtual void GetEnginTransform(double* centre, double* direction, double& value, int& type);
    // Copies the fields of the base (not the slave's prepared expression) into target.
    virtual void Copy(C3dObjectEngin* target) const;
    // Re-evaluates the attachments that place the axis.
    virtual void CalcMove(C3dWorld*) {}
    virtual void ReplaceObjectNames(CString, CString) {}
    virtual void DeleteAttachObjectNames(C3dWorld*) {}

    void Initialize(C3dWorld* world) { CalcMove(world); }
    // Evaluates a slave: a macro slave takes the macro's return value; an expression slave prepares
    // m_SlaveSolverExpr for the parametric solve.
    void SlaveSolver(C3dWorld* world);

    CString m_Name = "X";
    CString m_RegName = "X";
    int m_Reverse = 0;
    double m_Maximum = 9999.999;
    // A new axis can move: the lower limit starts below the upper one.
    double m_Minimum = -9999.999;
    int m_LimitMinimum = 1;
    int m_LimitMaximum = 1;
    double m_RapidMove = 10000.0;
    double m_MinimumStep = 0.0001;
    double m_HP = 100.0;
    // The axis value (length or degrees), stored under "Home".
    double m_Home = 0;
    double m_ToolChange = 0;
    int m_MoveForTool = 0;
    double m_Acceleration = 0;
    double m_Deceleration = 0;
    int m_UseAcce = 0;
    int m_UseDec = 0;
    int m_Unit = 0;
    CString m_Channel;
    int m_DirFlag = 9;
    int m_LocalDirection = 0;
    unsigned int m_Index = 0;
    int m_Cut = 1;
    double m_SavedHome = 0;
    int m_Slave = 0;
    int m_SlaveMacro = 0;
    CString m_SlaveExpr;
    int m_SlaveOrder = 1;
    CString m_SlaveSolverExpr;
    // Direction of a linear or rotary axis (the base does not move).
    double m_Direction[3] = {1, 0, 0};
    // The moved object's local origin and rotation matrix (row-major 4 x 4) as the machine importers
    // found them; kept with the axis of a linear or rotary kind and stored only when set.
    double m_StoredOrigin[3] = {0, 0, 0};
    double m_StoredRotation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The engine-side track of a track axis; null for the others.
    void* m_pTrack = nullptr;

protected:
    // The direction with the reverse sign, tiny components 0, as four values.
    void SignedDirection(double* out) const;
    // The lines every axis block holds in this order, "DirFlag" to "HP".
    void ReadMotionLines(CArchive& ar);
    // "Channel" (files after 1.01) and "Index" (after 1.05).
    void ReadChannelAndIndex(CArchive& ar, int version);
    // The stored object origin and rotation lines, each written only when it is not the default and
    // read only when the next line is one of them (files without them keep the defaults).
    void WriteStoredPlacement(CArchive& ar) const;
    void ReadStoredPlacement(CArchive& ar);
    void CopyStoredPlacement(C3dObjectEngin* target) const;
};

class C3dObjectEnginLinear : public C3dObjectEngin {
    DECLARE_DYNAMIC(C3dObjectEnginLinear)
public:
    C3dObjectEnginLinear() = default;
    ~C3dObjectEnginLinear() override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    void SolverPutObject(C3dObject* object, CString prefix) override;
    void SolverSetObject(char* key, void* value, int type, C3dWorld* world) override;
    int GetEngineType() const override { return 1; }
    void GetEnginTransform(double* centre, double* direction, double& value, int& type) override;
    using C3dObjectEngin::Copy;
    void CalcMove(C3dWorld* world) override;
    void ReplaceObjectNames(CString oldName, CString newName) override;
    void DeleteAttachObjectNames(C3dWorld* world) override;
    // Everything, the attachments as copies.
    void Copy(C3dObjectEnginLinear* target) const;
    // The block of files of version 1.22 and older, after its name and type lines.
    void OldSerialize(CArchive& ar, int version, C3dWorld* world);

    CAttachFace* m_DirectionFace = nullptr;
};

class C3dObjectEnginRotary : public C3dObjectEngin {
    DECLARE_DYNAMIC(C3dObjectEnginRotary)
public:
    C3dObjectEnginRotary() = default;
    ~C3dObjectEnginRotary() override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    void SolverPutObject(C3dObject* object, CString prefix) override;
    void SolverSetObject(char* key, void* value, int type, C3dWorld* world) override;
    int GetEngineType() const override { return 2; }
    void GetEnginTransform(double* centre, double* direction, double& value, int& type) override;
    using C3dObjectEngin::Copy;
    void CalcMove(C3dWorld* world) override;
    void ReplaceObjectNames(CString oldName, CString newName) override;
    void DeleteAttachObjectNames(C3dWorld* world) override;
    void Copy(C3dObjectEnginRotary* target) const;
    void OldSerialize(CArchive& ar, int version, C3dWorld* world);

    int m_Spin = 0;
    CAttachFace* m_DirectionFace = nullptr;
    double m_Center[4] = {0, 0, 0, 0};
    int m_LocalCenter = 0;
    int m_SignForDir = 0;
    int m_ShortWay = 0;
    CAttachPoint* m_CenterPoint = nullptr;
};

#include "vexel/3dEngineList.h"
