// MdlWrk machine files: an XML tree of axes, transforms (tool holders and workpieces) and STL
// geometries.
#pragma once

#include <string>

class C3dWorld;

namespace machimport {

// 1 when the file was read into world; 0 leaves the world as it was.
int ImportMdlWrkXml(const char* path, C3dWorld* world);

// An "initialvalue" text: 16 values row by row, or 12 (three rows, the fourth 0 0 0 1). False (m
// untouched) for any other count or a value that is no number.
bool ParseMdlWrkMatrix(const std::string& text, double* m);

} // namespace machimport
