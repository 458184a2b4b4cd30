#pragma once
// Small arithmetic of the view commands and of the colour cube's turning.

#include <functional>

class C3dObject;

namespace dravik {

class CModelDocument;
class PickScene;

// Right double-click at a window point: nothing while the assembly tool picks or when nothing is
// hit; otherwise the object becomes the selection and its attribute sheet opens (editAttributes),
// the model marked modified only when that reports a change. True when an object was hit.
bool OpenAttributesAt(CModelDocument& doc, PickScene& scene, int x, int y,
                      const std::function<int(C3dObject*)>& editAttributes);

// The open profile editor pages take the view's context commands.
class ProfileEditorPage {
public:
    virtual ~ProfileEditorPage() = default;
    virtual void OnNextPointLine() = 0;
    virtual void OnNextPointClockwiseArc() = 0;
    virtual void OnNextPointCounterClockwiseArc() = 0;
    virtual void OnNextPointShortArc() = 0;
    virtual void UndoLastPoint() = 0;
    virtual void OnGridPreferences() = 0;
};
// The open extrude and lathe profile pages (null when none is open).
extern ProfileEditorPage* OpenExtrudeProfilePage;
extern ProfileEditorPage* OpenLatheProfilePage;
// Hands a context command (35311, 35312, 35307, 35313, 35308, 35317) to each open page; false
// when the command is not one of them or no page is open.
bool ForwardProfileCommand(unsigned id);

// Subtracts 360 while above 180, adds 360 while below -180.
double WrapAngleTo180(double angle);
// One step each way: inputs from -360 to 720 end in 0..360.
float WrapAngle360(float angle);

// One zoom step per wheel message: +1 in for a delta above 0, -1 out otherwise.
inline int WheelZoomStep(int delta) { return delta > 0 ? 1 : -1; }

// Scroll codes as the toolkit layer passes them.
enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, EndScroll };
enum class CubeKey { Up, Down, Left, Right, Other };

// The cube's rotation about X and Z with its two scroll positions.
struct CubeTurn {
    double x = 0, z = 0;
    int vScrollPos = 0, hScrollPos = 0;
};

// Vertical bar turns X, horizontal bar turns Z (6 per line, 36 per page, thumb sets it).
void CubeVScroll(CubeTurn& turn, ScrollCode code, int position);
void CubeHScroll(CubeTurn& turn, ScrollCode code, int position);
// Arrows turn 5 degrees, unwrapped.
void CubeKeyDown(CubeTurn& turn, CubeKey key);

} // namespace dravik
