#pragma once
// The view's side of profile point entry: what an open profile editor offers, the provisional segment
// under the cursor, the picked points handed to the editor, the point menu and the floor grid sized
// while panning.

#include "fw/Types.h"

#include <vector>

class C3dCamera;
class C3dSplinePath;
class C3dWorld;

namespace dravik {

class CModelDocument;

class IProfileEditor {
public:
    virtual ~IProfileEditor() = default;
    // A provisional segment from the last point to the point; false when none was added.
    virtual bool AddRubberBandSegment(double x, double y, double z) = 0;
    virtual void RemoveRubberBandSegment() = 0;
    virtual void AddPickedPoint(double x, double y, double z) = 0;
    virtual C3dSplinePath* ProfilePath() = 0;
    // An arc centre was given: the next point ends the arc.
    virtual bool PendingArcCentre() const = 0;
};

// The open extrude and lathe profile editors (null when closed); the editors enter themselves.
struct OpenProfileEditors {
    IProfileEditor* extrude = nullptr;
    IProfileEditor* lathe = nullptr;
};
OpenProfileEditors& ProfileEditors();

// The hover step of point entry: the profile path becomes the selection, the previous provisional
// segment goes, and a new one follows the grid-snapped point unless the next click gives an arc
// centre.
void UpdateProfileRubberBand(CModelDocument& doc, IProfileEditor& editor, const double point[3]);
// The click of point entry: onto the selection's vertices without an editor; to the picking editor
// (extrude first) when the floor grid is shown. False when no point was taken.
bool AddProfilePoint(CModelDocument& doc, const double clickPoint[3]);

struct PointMenuItem {
    UINT command;
    const char* text;
    bool checked;
};
// "LINE", "CLW", "CCLW", "SHORT", "Undo", "Grid Preferences", the kind of the next point checked.
std::vector<PointMenuItem> ProfilePointMenu(int nextPointKind);
// Whether the menu shows at a right release: point entry with the floor grid shown, no pan since the press.
bool ShowsProfilePointMenu(const CModelDocument& doc, bool pannedSinceRightPress);

// The floor grid's size for the visible area while panning: twice the integer part of the view
// volume's half extent plus the farther corner, each way.
void FloorGridSizeForView(const C3dCamera& camera, float& sizeX, float& sizeY);

} // namespace dravik
