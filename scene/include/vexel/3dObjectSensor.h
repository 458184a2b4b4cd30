// A mesh tied by name to two parent objects, with two points and a direction, placed by a two-point
// attachment. Read, kept, placed and written; never drawn.
#pragma once

#include "fw/String.h"
#include "vexel/3dObjectMesh.h"

class CAttachTwoPoints;

class C3dObjectSensor : public C3dObjectMesh {
    DECLARE_DYNCREATE(C3dObjectSensor)
public:
    C3dObjectSensor();
    ~C3dObjectSensor() override;
    using C3dObjectMesh::Serialize;
    void DisplayOpenGL3dot3style(C3dWorld* world, int picking, std::list<C3dObjectMesh*>* transparent,
                                 bool withChildren) override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;

    // Takes the current names of parents that are still in the world (renamed since they were found),
    // in the name fields and in the attachment.
    void RefreshParentNames(C3dWorld* world);

    CAttachTwoPoints* m_Attach = nullptr;
    C3dObject* m_FirstParent = nullptr;
    C3dObject* m_SecondParent = nullptr;
    CString m_FirstParentName;
    CString m_SecondParentName;
    double m_FirstOrigin[3] = {0, 0, 0};
    double m_SecondOrigin[3] = {0, 0, 1};
    double m_Direction[3] = {0, 0, 1};
};

namespace vexel {
// Number in the default name "SENSOR_%u".
unsigned int& SensorNameNum();
} // namespace vexel
