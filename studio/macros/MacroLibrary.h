// "MSP Interface": the project's macro library setting (file or environment variable, path kind,
// replacement string, protection, and how the project's start-up macros run beside the library's)
// read, converted between path kinds and handed to the engine, which loads the library.
#pragma once

#include "zelapi.h"

#include <string>

namespace quintar {

enum MspPathKind { kMspAbsolute = 0, kMspRelative = 1, kMspEnvironment = 2 };

struct MacroLibrarySetting {
    std::string file;
    std::string replacement = "MSP@";
    bool protect = true, hide = true, save = false, flag6 = false;
    int pathKind = kMspAbsolute;
    int init = 0, initCfg = 0, finiCfg = 0; // 0 before the library's macros, 1 not at all, 2 after

    bool operator==(const MacroLibrarySetting&) const = default;
};

// The project's setting, or the defaults when it has none.
MacroLibrarySetting ReadMacroLibrary(GlVar context);
// The file name converted to a path kind against the project's folder (an environment variable
// name is left as it is).
std::string ConvertLibraryPath(GlVar context, const std::string& file, int pathKind);
// Drops the old library, records the setting, loads the library and sorts the macros.
void ApplyMacroLibrary(GlVar context, const MacroLibrarySetting& setting);

} // namespace quintar
