// Machine model files (.zelmdl, the scene library's world files) read into the engine's machine.
#pragma once

#include <string>

#include "zelrec.h"

namespace zel::machine {

// True when the file exists and its first line is a definition-file version line.
bool IsModelFile(const char* path);

struct ModelLoad {
    bool ok = false;
    int line = 0;          // the damaged line
    std::string problem;   // why the file was refused
};

// Adds the model's components and axes to the machine of ctx, lengths converted to units (1 MM,
// 2 INCH); placement (origin, X direction, Z direction) places the top-level components when given;
// mode names the machining zero. All or nothing: a damaged file adds nothing.
ModelLoad ReadModel(GlVar ctx, const char* path, const double* placement, int units, const char* mode);

} // namespace zel::machine
