/*
 * Carries out view commands that need no window of their own: opening the attributes of a picked
 * object, passing profile commands to the open editor pages, and turning the colour cube. The two
 * page pointers are shared globals that ForwardProfileCommand reads at each call. The cube
 * functions change the angle first and then derive the scroll position from it, so bar and cube
 * agree.
 */
#include "core/ViewCommands.h"

#include "core/ModelDocument.h"
#include "core/PickRouting.h"

#include "vexel/3dWorld.h"

namespace dravik {

ProfileEditorPage* OpenExtrudeProfilePage = nullptr;
ProfileEditorPage* OpenLatheProfilePage = nullptr;

bool OpenAttributesAt(CModelDocument& doc, PickScene& scene, int x, int y,
                      const std::function<int(C3dObject*)>& editAttributes) {
    C3dWorld* world = doc.GetWorld();
    if (!world || doc.AssemblyPicking) return false;
    if (!scene.MakeCurrent()) return false;
    C3dObject* object = scene.PickAt(x, y, doc.ObjectMode, nullptr, nullptr, false);
    // The scene is released before the result is tested, so a miss gives it back as well and the
    // attribute editor runs without it.
    scene.Release();
    if (!object) return false;
    world->SetSelectedObject(object);
    if (editAttributes && editAttributes(object)) doc.MarkModified(true);
    return true;
}

bool ForwardProfileCommand(unsigned id) {
    void (ProfileEditorPage::*op)() = nullptr;
    switch (id) {
    case 35311: op = &ProfileEditorPage::OnNextPointLine; break;
    case 35312: op = &ProfileEditorPage::OnNextPointClockwiseArc; break;
    case 35307: op = &ProfileEditorPage::OnNextPointCounterClockwiseArc; break;
    case 35313: op = &ProfileEditorPage::OnNextPointShortArc; break;
    case 35308: op = &ProfileEditorPage::UndoLastPoint; break;
    case 35317: op = &ProfileEditorPage::OnGridPreferences; break;
    default: return false;
    }
    bool handed = false;
    // With both pages open, both carry out the command.
    for (ProfileEditorPage* page : {OpenExtrudeProfilePage, OpenLatheProfilePage})
        if (page) {
            (page->*op)();
            handed = true;
        }
    return handed;
}

double WrapAngleTo180(double angle) {
    while (angle > 180)
        angle -= 360;
    while (angle < -180)
        angle += 360;
    return angle;
}

// An angle of -3 gives 357 and 365 gives 5, while exactly 360 stays 360.
float WrapAngle360(float angle) {
    if (angle < 0)
        angle += 360;
    if (angle > 360)
        angle -= 360;
    return angle;
}

namespace {
// The scroll step of a code, or false for a thumb or another code.
bool ScrollStep(ScrollCode code, int& step) {
    switch (code) {
    case ScrollCode::LineUp: step = -6; return true;
    case ScrollCode::LineDown: step = 6; return true;
    case ScrollCode::PageUp: step = -36; return true;
    case ScrollCode::PageDown: step = 36; return true;
    default: return false;
    }
}
bool IsThumb(ScrollCode code) { return code == ScrollCode::ThumbPosition || code == ScrollCode::ThumbTrack; }
} // namespace

// From x = 3 a line up gives -3, which wraps to 357 in both the angle and the bar. EndScroll
// changes nothing.
void CubeVScroll(CubeTurn& turn, ScrollCode code, int position) {
    int step = 0;
    if (ScrollStep(code, step))
        turn.x = WrapAngle360(static_cast<float>(turn.x + step));
    else if (IsThumb(code))
        turn.x = WrapAngle360(static_cast<float>(position));
    else
        return;
    turn.vScrollPos = static_cast<int>(WrapAngle360(static_cast<float>(turn.x)));
}

// The bar runs against the angle: from z = 10 a line up gives z = 16 and bar position 344. A thumb
// at 90 sets z to 270, and 360 - 270 leaves the bar at 90.
void CubeHScroll(CubeTurn& turn, ScrollCode code, int position) {
    int step = 0;
    // Left and right map onto up and down with the sign turned: left adds.
    if (ScrollStep(code, step))
        turn.z = WrapAngle360(static_cast<float>(turn.z - step));
    else if (IsThumb(code))
        turn.z = WrapAngle360(static_cast<float>(360 - position));
    else
        return;
    turn.hScrollPos = static_cast<int>(WrapAngle360(static_cast<float>(360 - turn.z)));
}

void CubeKeyDown(CubeTurn& turn, CubeKey key) {
    switch (key) {
    case CubeKey::Up: turn.x -= 5; break;
    case CubeKey::Down: turn.x += 5; break;
    case CubeKey::Left: turn.z += 5; break;
    case CubeKey::Right: turn.z -= 5; break;
    case CubeKey::Other: break;
    }
    // Without wrapping, Left from z = 0 gives z = 5 and position 355, while Up from x = 0 gives -5
    // for both angle and position.
    turn.hScrollPos = static_cast<int>(360 - turn.z);
    turn.vScrollPos = static_cast<int>(turn.x);
}

} // namespace dravik
