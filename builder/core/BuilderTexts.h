#pragma once
// Texts the builder composes: units, coordinates, captions and view suffixes.

#include "fw/String.h"

namespace dravik {

// "Units : MM" for 1, "Units : INCH" for 2, "Units : Undefined" otherwise.
CString UnitsText(int unitFlag);
// "X = %5.3f Y = %5.3f Z = %5.3f".
CString CoordinatesText(double x, double y, double z);
// "Dravik - <path>" with a world, "Dravik" without one.
CString MainCaption(bool hasWorld, const CString& pathName);
// " (ISO View)", " (FRONT View)", " (SIDE View)", " (TOP View)"; empty for other view types.
CString ViewSuffix(int viewType);
// "Reading Data File : '<path>'" and "Saving Data File '<name>'".
CString ReadingStatus(const CString& path);
CString SavingStatus(const CString& name);
// The name up to its first carriage return or line feed.
CString FirstLine(const CString& text);

} // namespace dravik
