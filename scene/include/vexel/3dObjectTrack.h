// Track axes: the carried object follows a guide path (round a cylinder, round an ellipse, or along
// points with direction vectors) computed by the post engine. The engine's track object is made
// from the fields after a block is read (CreateTrack) and asked for the placement at each value.
#pragma once

#include <vector>

#include "vexel/3dObjectEngin.h"

class C3dObjectTrack : public C3dObjectEngin {
    DECLARE_DYNAMIC(C3dObjectTrack)
public:
    C3dObjectTrack() = default;
    // The base writes and reads nothing of its own.
    void Serialize(CArchive&, int, C3dWorld*) override {}
    using C3dObjectEngin::Serialize;
    // Makes the engine's track object from the fields with the world's engine context (replacing
    // the one held; the engine offers no release). False when the engine gives none.
    virtual bool CreateTrack(C3dWorld* world) = 0;
    // The engine's placement at the axis value: x -> R (x - p) + p + t, row-major. False without a track
    // object or when the engine refuses.
    bool TrackMatrix(double out[16]) const;

    // The engine's track object (never stored in files, shared by copies).
    void*& m_Track = m_pTrack;

protected:
    // Keyword line, base lines, own lines (wrote by the kind), closing line.
    void WriteBlockStart(CArchive& ar, const char* keyword, int version, C3dWorld* world);
};

class C3dObjectCylinderTrack : public C3dObjectTrack {
    DECLARE_DYNAMIC(C3dObjectCylinderTrack)
public:
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    void SolverPutObject(C3dObject*, CString) override {}
    void SolverSetObject(char*, void*, int, C3dWorld*) override {}
    int GetEngineType() const override { return 3; }
    bool CreateTrack(C3dWorld* world) override;
    using C3dObjectEngin::Copy;
    virtual void Copy(C3dObjectCylinderTrack* target) const;

    double m_Axis[3] = {0, 0, 1};
    double m_Rad = 100.0;
    double m_Cen[3] = {0, 0, 0};
    double m_Start[3] = {100, 0, 0};
    double m_End[3] = {0, 100, 0};
    double m_Wheel1[4] = {0, 0, 0, 1};
    double m_Wheel2[4] = {0, 0, 0, 1};
};

class C3dObjectElipsTrack : public C3dObjectTrack {
    DECLARE_DYNAMIC(C3dObjectElipsTrack)
public:
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    void SolverPutObject(C3dObject*, CString) override {}
    void SolverSetObject(char*, void*, int, C3dWorld*) override {}
    int GetEngineType() const override { return 4; }
    bool CreateTrack(C3dWorld* world) override;
    using C3dObjectEngin::Copy;
    virtual void Copy(C3dObjectElipsTrack* target) const;

    double m_Axis[3] = {0, 0, 1};
    double m_Axis2[3] = {0, 0, 1};
    double m_RadLength = 100.0;
    double m_RadWidth = 100.0;
    double m_Cen[3] = {0, 0, 0};
    double m_Start[3] = {100, 0, 0};
    double m_End[3] = {0, 100, 0};
    double m_Wheel1[4] = {0, 0, 0, 1};
    double m_Wheel2[4] = {0, 0, 0, 1};
};

class C3dObjectPointVecTrack : public C3dObjectTrack {
    DECLARE_DYNAMIC(C3dObjectPointVecTrack)
public:
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    int GetEngineType() const override { return 5; }
    bool CreateTrack(C3dWorld* world) override;
    using C3dObjectEngin::Copy;
    virtual void Copy(C3dObjectPointVecTrack* target) const;
    // Appends a record (x, y, z, i, j, k); the store grows by 10 records when full. The engine's
    // track object is not remade.
    void AddPointVec(double record[6]);
    const double* GetPointVec(int i) const { return i >= 0 && i < m_NumOfPoint ? &m_PointVec[6 * i] : nullptr; }
    double* GetPointVec(int i) { return i >= 0 && i < m_NumOfPoint ? &m_PointVec[6 * i] : nullptr; }

    // Largest record count a file may give (a count beyond it is taken as damage).
    static constexpr int kMaxPoints = 1000000;

    int m_NumOfPoint = 0;
    int m_Capacity = 0;
    std::vector<double> m_PointVec; // m_Capacity records of six doubles
    double m_Wheel1[4] = {0, 0, 0, 1};
    double m_Wheel2[4] = {0, 1, 2, 1};
};

// The track kind named by a left-trimmed axis block opener; null for any other line.
C3dObjectTrack* NewTrackForOpener(const CString& line);
