// STEP import: the bodies of a STEP file become mesh objects of the world.
#pragma once

class C3dWorld;

// Reads the STEP file into the world; false after a message when nothing was imported.
bool ImportStepFile(const char* path, C3dWorld* world);
