// STEP assemblies into a world: every product node of the file becomes a scene object under its
// parent, assembly nodes as grouping nodes and bodies as meshes.
#pragma once

class C3dWorld;
struct StepCallbackData_s;

// Reads the STEP file at path into world, starting at the top level. True when the file was read
// whole; false after one message naming the file and the reason (what was read stays in the world).
bool ImportStepFile(const char* path, C3dWorld* world);

// One node of the read: a C3dObjectNode for an assembly node, else the mesh of the record's STL file
// (a plain object with the node's name and colour when that file cannot be read), added under the
// record's parent. Answers the record with the new object as the parent of the node's children.
StepCallbackData_s OnStepBodyRead(StepCallbackData_s record);
