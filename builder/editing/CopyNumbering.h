#pragma once
// Numbers of the copies the copy tool makes: a copy of N is N_n, a duplicated axis A is A_n, and a
// run's first number follows the largest number already in the world.

#include "fw/String.h"

class C3dWorld;

namespace dravik {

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
