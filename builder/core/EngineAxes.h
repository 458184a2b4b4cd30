#pragma once
// Machine axes that stay with an object while a tool moves or turns it: SaveEngineAxes records each
// axis of the object and its subtree in world terms, RestoreEngineAxes writes them back as typed
// values in the object's new frame.

#include "fw/Collections.h"
#include "fw/Object.h"

class C3dObject;
class C3dWorld;

namespace dravik {

// One machine axis in world coordinates: a point (the centre of a rotary axis, 0 for a linear one)
// and a direction, four doubles each, the fourth left 0.
class OrigDir : public CObject {
    DECLARE_DYNAMIC(OrigDir)
public:
    OrigDir() = default;
    ~OrigDir() override = default;
    void SetOrigin(const double origin[4]);
    void SetDirection(const double direction[4]);
    void GetOrigin(double origin[4]) const;
    void GetDirection(double direction[4]) const;

private:
    double m_Origin[4] = {0, 0, 0, 0};
    double m_Direction[4] = {0, 0, 0, 0};
};

// The program-wide list the tools fill and consume (records owned by the list's user).
CObArray& EngineAxisRecords();
// Deletes every record and empties the list.
void ClearEngineAxisRecords(CObArray& records);

// On the active model; nothing without one.
void SaveEngineAxes(C3dObject* object, CObArray& records);
void RestoreEngineAxes(C3dObject* object, CObArray& records);
// The same on a given world (solve after a typed axis: the active model's).
void SaveEngineAxes(C3dWorld* world, C3dObject* object, CObArray& records);
void RestoreEngineAxes(C3dWorld* world, C3dObject* object, CObArray& records);

} // namespace dravik
