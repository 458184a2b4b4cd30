// Okuma ".gnv" machine files: a top assembly with STL solids, linear, spindle and lathe assemblies,
// and a tool list that places tools on the turrets.
#pragma once

#include <vector>

class C3dObject;
class C3dWorld;

namespace machimport {

// One turret of an import: its number and its node (owned by the world).
struct ToolAdjust {
    int number = -1;
    C3dObject* object = nullptr;
};

// 1 when the file was read into world; 0 leaves the world as it was.
int ImportOkumaGnv(const char* path, C3dWorld* world);

// The 16 numbers of a "matrix" text, row by row; false (m untouched) unless there are exactly 16.
bool ParseOkumaMatrix(const char* text, double* m);

} // namespace machimport
