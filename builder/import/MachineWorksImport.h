// MachineWorks machine files: an XML tree of assemblies that move along or about an axis and carry
// solids (primitives, swept profiles, STL meshes).
#pragma once

class C3dWorld;

namespace machimport {

// 1 when the file was read into world; 0 leaves the world as it was.
int ImportMachineWorksXml(const char* path, C3dWorld* world);

} // namespace machimport
