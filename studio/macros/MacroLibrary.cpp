/*
 * Unpacks the engine's library record into a MacroLibrarySetting, converts its path and sends a
 * setting back to the engine. Relative and absolute paths are worked out from the folder part of
 * the project name.
 */
#include "macros/MacroLibrary.h"

#include "debugger/EngineInterface.h"

namespace quintar {

namespace {

std::string ProjectFolder(GlVar context) {
    const char* project = context && context->settings ? context->settings->projName : nullptr;
    std::string path = project ? project : "";
    const size_t slash = path.find_last_of("/\\");
    // The slash stays on: /jobs/a.prj gives /jobs/, and a bare name gives an empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

MacroLibrarySetting ReadMacroLibrary(GlVar context) {
    MacroLibrarySetting s;
    const ZelMsp* msp = context ? ZelAPI_POST_GetMSPList(context) : nullptr;
    if (!msp) return s;
    s.file = msp->file ? msp->file : "";
    s.replacement = msp->replacement ? msp->replacement : "";
    s.protect = msp->flags & 0x1;
    s.hide = msp->flags & 0x2;
    s.save = msp->flags & 0x4;
    // Two-bit fields share flags with single bits: 0x90 gives pathKind 1 from bits 4 and 5, and
    // init 1 from bits 7 and 8.
    s.pathKind = static_cast<int>((msp->flags >> 4) & 0x3);
    s.flag6 = msp->flags & 0x40;
    s.init = static_cast<int>((msp->flags >> 7) & 0x3);
    s.initCfg = static_cast<int>((msp->flags >> 9) & 0x3);
    s.finiCfg = static_cast<int>((msp->flags >> 11) & 0x3);
    return s;
}

std::string ConvertLibraryPath(GlVar context, const std::string& file, int pathKind) {
    const std::string folder = ProjectFolder(context);
    if (pathKind == kMspRelative) {
        EngineText relative(ZelAPI_GetRelativeFilename(folder.c_str(), file.c_str(), context));
        if (relative.get()) return relative.c_str();
    } else if (pathKind == kMspAbsolute) {
        char out[ZEL_PATH_BUFFER] = "";
        ZelAPI_GetAbsoluteFilename(out, folder.c_str(), file.c_str());
        if (*out) return out;
    }
    // Reached for an environment variable name and when a conversion gave nothing.
    return file;
}

void ApplyMacroLibrary(GlVar context, const MacroLibrarySetting& s) {
    if (!context) return;
    // The old library goes before the new setting is recorded, and sorting comes last so that it
    // follows the load.
    ZelAPI_POST_MSPFree(context);
    ZelAPI_POST_MSPUnLoad(context);
    ZelAPI_POST_CreatImpMacLib(context, s.file.c_str(), s.replacement.c_str(), s.protect, s.hide, s.save,
                               s.pathKind, s.flag6, s.init, s.initCfg, s.finiCfg);
    ZelAPI_POST_MSPLoad(context);
    ZelAPI_POST_SortMac(context);
    SetProjectModified();
}

} // namespace quintar
