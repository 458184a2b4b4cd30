// Tool-chain magazine: an endless chain over two or more wheels carrying pockets (the chain's
// children and their numbered copies "<child>_<n>") at a fixed step. The post engine computes the
// pocket positions for a travel value; the world places the pocket objects (C3dWorld::CreateChain).
//
// The chain owns its attachments (each chain its own copies) and its radius and sense arrays; the
// scene objects it names belong to the world, the engine chain to the post engine.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "fw/Archive.h"
#include "fw/Collections.h"
#include "fw/Object.h"
#include "fw/String.h"

class C3dObject;
class C3dWorld;
class CAttachFace;
class CAttachPoint;

class C3dObjectChain : public CObject {
    DECLARE_DYNAMIC(C3dObjectChain)
public:
    C3dObjectChain();
    ~C3dObjectChain() override;
    C3dObjectChain(const C3dObjectChain&) = delete;
    C3dObjectChain& operator=(const C3dObjectChain&) = delete;

    void InsertCenterObjects(C3dObject* object);
    // Builds the engine chain from the wheels (radii, centre points, senses: 0 goes to the engine as 1).
    void* AddWheel(void* ignored, int wheelCount, double* radii, CAttachPoint* reference, double* normal,
                   bool* directions);
    int NewNormal(void* engineChain);
    void GetPositionsNew(void* engineChain, double* positions, double* rotations, double travel, double* normal,
                         CAttachPoint* reference, int count);
    void Serialize(CArchive& ar, int version, C3dWorld* world);
    using CObject::Serialize;
    void SerializeChild(CArchive& ar, int version, C3dWorld* world, int index);
    void SerializeTool(CArchive& ar, int version, C3dWorld* world);
    void CalculateRealPoint(CAttachPoint* point, C3dWorld* world);
    void CalculateRealFace(C3dObject* object, CAttachFace* face);

    // Sets the wheel count: the radius and sense arrays get that many entries (kept where they were).
    void SetWheelCount(int count);
    // The chain's normal for the engine: m_Normal's direction, negated when counter-clockwise.
    void EngineNormal(double out[3]) const;

    // The pose a pocket object had before this chain first placed it.
    struct ReferencePose {
        double offset[3];
        double world[16];
        double rotation[16];
        double origin[4];
    };
    // The reference pose of a child, taken now when the chain has none for it yet.
    const ReferencePose& PoseOf(C3dObject* child);
    // Forgets the reference poses (the next placement takes the children's current poses).
    void ForgetPoses() { m_Poses.clear(); }

    C3dObject* m_Parent = nullptr;
    C3dObject* m_ToolParent = nullptr;
    CArray<C3dObject*, C3dObject*> m_CenterObjects;
    CArray<C3dObject*, C3dObject*> m_Children;
    CAttachPoint* m_ToolPoint = nullptr;
    CAttachPoint* m_ConnectionPoint = nullptr;
    CArray<CAttachPoint*, CAttachPoint*> m_CenterPoints;
    CAttachFace* m_Normal = nullptr;
    CAttachFace* m_ToolFace = nullptr;
    int m_NumWheels = 0;
    int m_CopiedAmount = 0;
    // Handed between the chain tool and the chains it builds or loads; not written to the world file.
    int m_ChainFlag = 0;
    bool m_CounterClockwise = true;
    int m_ToolAxis = 2;
    bool m_ToolReverse = false;
    double m_StepLength = 0;
    double m_StepAngle = 0;
    std::vector<double> m_Radius;
    double m_CurrentAngle = 0;
    CString m_Name;
    bool m_Created = false;
    void* m_EngineChain = nullptr;
    std::unique_ptr<bool[]> m_WheelDirection; // one a wheel

private:
    std::map<C3dObject*, ReferencePose> m_Poses;
};
