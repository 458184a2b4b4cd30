#pragma once
// Small arithmetic of the view commands and of the colour cube's turning.

namespace dravik {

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
