#pragma once
// A turret number with the node of its turret, used while a machine file places tools under turrets.
// The node belongs to the world's tree: the record only refers to it.

#include "fw/Object.h"

class C3dObject;

namespace dravik {

class ToolAdjust : public CObject {
    DECLARE_DYNAMIC(ToolAdjust)
public:
    ToolAdjust() = default;
    ~ToolAdjust() override = default;
    void SetTurretNumber(int number) { m_TurretNumber = number; }
    void SetTurretNode(C3dObject* node) { m_TurretNode = node; }
    int GetTurretNumber() const { return m_TurretNumber; }
    C3dObject* GetTurretNode() const { return m_TurretNode; }

private:
    int m_TurretNumber = -1;
    C3dObject* m_TurretNode = nullptr;
};

} // namespace dravik
