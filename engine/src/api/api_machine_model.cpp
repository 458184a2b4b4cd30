// extern "C" wrappers of the machine model reader.
#include <string>

#include "api/guard.h"
#include "base/paths.h"
#include "core/messages.h"
#include "machine/zelmdl.h"
#include "vendor/vendorload.h"
#include "zelapi.h"

using namespace zel;
using namespace zel::machine;

extern "C" {

// Refused files are reported with their line.
int ZelAPI_POST_OrvelloSerial(GlVar ctx, const char* path, const double* placement, int units, void*, void*, void*,
                              void*, const char* mode) {
    if (!IsContext(ctx) || !path) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        ModelLoad r = ReadModel(ctx, path, placement, units == 2 ? 2 : 1, mode);
        if (r.ok) return 1;
        if (r.line == 0)
            Raise(ctx, kMsgCannotOpen, {std::string(path) + ": " + r.problem});
        else
            Raise(ctx, kMsgFileDamaged, {std::string(path) + ", line " + std::to_string(r.line) + ": " + r.problem});
        return 0;
    });
}

int ZelAPI_POST_ValidModel(GlVar ctx, const char* path) {
    if (!IsContext(ctx) || !path) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        if (IsModelFile(path)) return 1;
        if (!FileExists(ResolveExisting(path).c_str())) {
            Raise(ctx, kMsgCannotOpen, {path});
            return 0;
        }
        Raise(ctx, kMsgFileDamaged, {std::string(path) + ", line 1: not a machine model file"});
        return 0;
    });
}

// Vendor machine files (".mch"): keyword text or "VcMachine" XML, read whole before the machine
// changes; a refused file is reported with its line where one is known.
int ZelAPI_POST_MySerial(GlVar ctx, const char* path, const double* placement, int units, void*, void*, void*,
                         void*, const char* mode) {
    if (!IsContext(ctx) || !path) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        ModelLoad r = vendor::ReadVendorModel(ctx, path, placement, units == 2 ? 2 : 1, mode);
        if (r.ok) return 1;
        if (r.line == 0)
            Raise(ctx, kMsgCannotOpen, {std::string(path) + ": " + r.problem});
        else if (r.line < 0)
            Raise(ctx, kMsgFileDamaged, {std::string(path) + ": " + r.problem});
        else
            Raise(ctx, kMsgFileDamaged, {std::string(path) + ", line " + std::to_string(r.line) + ": " + r.problem});
        return 0;
    });
}

// No Catia machine form is known to this engine: refused with message 71.
int ZelAPI_POST_CatiaModelSerial(GlVar ctx, const char* path, const double*, int, void*, void*, void*, void*,
                                 const char*) {
    if (!IsContext(ctx)) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        Raise(ctx, 71, {path ? path : ""});
        return 0;
    });
}

} // extern "C"
