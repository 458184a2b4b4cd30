#pragma once
// Numbers of the copies the copy tool makes: a copy of N is N_n, a duplicated axis A is A_n, and a
// run's first number follows the largest number already in the world.

#include "fw/String.h"

class C3dWorld;

#include <array>
#include <vector>

namespace dravik {

// Turns of the circle copies about the axis, in degrees: copy i (from 1) at i x 360 / (count + 1).
std::vector<double> CircleCopyAngles(int count);
// Offsets of the matrix copies from the object, in order: for each column index 0..columns, each row
// index 0..rows, (0, 0) left out; the directions are used as given.
std::vector<std::array<double, 3>> MatrixCopyOffsets(int rows, double rowDistance, const double rowDirection[3],
                                                     int columns, double columnDistance,
                                                     const double columnDirection[3]);

// The number a name carries for the base: -1 when the name is not the base, "_" and a suffix; else the
// suffix's digits read in order, other characters skipped (0 without digits), at most maxDigits digits.
long long CopyNumberInName(const CString& name, const CString& base, int maxDigits);
// 1 + the largest number of the counted objects (lights, kind 4 and kind 5 objects and what lies below
// them left out), at least 1.
int NextObjectCopyNumber(C3dWorld* world, const CString& base);
// The same over every axis of the world; nextIndex becomes one more than the largest axis Index.
int NextEngineCopyNumber(C3dWorld* world, const CString& base, unsigned& nextIndex);
// "MACHINE." followed by the old axis name as a whole identifier becomes "MACHINE." and the new name.
CString RewriteMachineReference(const CString& expression, const CString& oldName, const CString& newName);

} // namespace dravik
