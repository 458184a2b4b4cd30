#include "core/ViewCommands.h"

namespace dravik {

double WrapAngleTo180(double angle) {
    while (angle > 180)
        angle -= 360;
    while (angle < -180)
        angle += 360;
    return angle;
}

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
    turn.hScrollPos = static_cast<int>(360 - turn.z);
    turn.vScrollPos = static_cast<int>(turn.x);
}

} // namespace dravik
