#pragma once
// Names that reach the world file: the file keeps each value between "<" and ">", one per line, so a
// name may be neither empty nor hold a line break or an angle bracket.

#include "fw/String.h"

namespace dravik {

// Why the name cannot be used; empty when it can.
CString CheckObjectName(const CString& name);
// A usable name made from a file's base name: the forbidden characters become "_", nothing becomes
// "object".
CString NameFromFileName(const CString& base);

} // namespace dravik
