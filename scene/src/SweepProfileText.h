// What the profile extrusion and the profile revolution share: the profile block of their definition
// blocks, the segment description, and the profile path built from the segments.
#pragma once

#include "fw/Archive.h"
#include "fw/String.h"

class C3dObjectSpline;
class C3dSplinePath;
class CMWZelSegmentArray;

namespace vexel {
// Segment i: a line's end point in x, y; an arc's centre in cx, cy, end in ex, ey and "CLW"/"CCLW" in
// direction. 0 without segments, for i out of range or an arc whose marker is neither -1 nor +1.
// Puts the cursor on the first segment.
int ProfileSegmentDetails(CMWZelSegmentArray* profile, int i, double* x, double* y, double* cx, double* cy,
                          double* ex, double* ey, CString* direction, bool* isArc);

// Writes "<header> {", the segment count and one line per segment, "}" one tab deeper than the
// current indent. A segment that cannot be described is reported with problem and gets no line.
void WriteProfileBlock(CArchive& ar, const char* header, CMWZelSegmentArray* profile, const char* problem);

// Reads a profile block up to and including its closing line: the header line (after an optional
// empty line), the segment count and the segment lines. False, with the failure recorded, when the
// block does not match; a profile block that was opened is then passed over to its end.
bool ReadProfileBlock(CArchive& ar, const char* header, CMWZelSegmentArray* profile);

// Reads the next non-empty line, which must be the header (the opener of a nested block).
bool ReadBlockHeader(CArchive& ar, const char* header);

// The profile's points in segment order: a line's end point, an arc's points 1 to n. Null profile:
// 0 points.
int ProfilePointCount(CMWZelSegmentArray* profile);
// Fills the path's linear points with the profile's points; false when the list cannot be sized.
bool FillPathFromProfile(C3dSplinePath* path, CMWZelSegmentArray* profile);
// A new free-form polyline path holding the profile's points.
C3dSplinePath* NewPathFromProfile(CMWZelSegmentArray* profile);
// Readies a new copy of the shape: its copy name, the file it came from, its profile path and points.
// The caller then copies the rest with Copy.
void PrepareShapeCopy(const C3dObjectSpline& source, C3dObjectSpline* copy);
// A profile of line segments through the path's linear points (a shape read from an old block).
void ProfileFromPath(const C3dSplinePath* path, CMWZelSegmentArray* profile);
} // namespace vexel
