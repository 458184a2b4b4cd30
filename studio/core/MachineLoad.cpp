/*
 * Replaces a project's machine from a file, or imports a controller or machine from another
 * project. A full load checks the file first, removes the old machine, reads the new one into the
 * same context, has the engine rebuild, and then updates scene and panes. The host's callbacks are
 * optional, and each is tested before it is called.
 */
#include "core/MachineLoad.h"

#include "core/QuintarDoc.h"

#include "zelapi.h"
#include "zelrec.h"

#include "vexel/3dWorld.h"

namespace quintar {

namespace {

constexpr double kPlacement[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};

// The type picks the reader, not the file's extension. Returns the engine's result, or 0 for an
// unknown type.
int ReadMachineFile(GlVar ctx, const char* path, int type) {
    const int units = ZelAPI_POST_GetDefUnits(ctx);
    switch (type) {
    case kMachineModelFile:
        return ZelAPI_POST_OrvelloSerial(ctx, path, nullptr, units, nullptr, nullptr, nullptr, nullptr, "RTCP");
    case kVendorMachineFile:
        return ZelAPI_POST_MySerial(ctx, path, kPlacement, units, nullptr, nullptr, nullptr, nullptr, "RTCP");
    case kCatiaMachineFile:
        return ZelAPI_POST_CatiaModelSerial(ctx, path, nullptr, units, nullptr, nullptr, nullptr, nullptr, "RTCP");
    default: return 0;
    }
}

// Vendor and Catia files: read into a context of their own, which is then dropped.
bool ReadsCleanly(GlVar project, const char* path, int type) {
    GlVar scratch = ZelAPI_CreatGlobalVar();
    if (!scratch) return false;
    ZelAPI_POST_Initial(scratch, 0, nullptr);
    // The trial read should run with the project's units setting, not the default of a new
    // context.
    scratch->settings->defUnits = project->settings->defUnits;
    ZelAPI_POST_SetSysVar(scratch);
    const int ok = ReadMachineFile(scratch, path, type);
    ZelAPI_POST_FreeSysVar(scratch);
    ZelAPI_DeleteGlobalVar(scratch);
    return ok != 0;
}

void RemoveMachine(GlVar ctx) {
    // Deletes from the tail and starts again from the head each round, as the engine changes the
    // list. The break keeps a refused deletion from looping forever.
    while (ZelComponent* piece = ctx->mach->components) {
        while (piece->next) piece = piece->next;
        if (!ZelAPI_POST_DltPicec(ctx, piece->name, piece)) break;
    }
    ZelAPI_POST_FreeWay(ctx, ctx->mach->way);
    ZelAPI_POST_FreeParty(ctx, ctx->mach->party);
    ZelAPI_POST_MachInit(ctx, 0);
}

} // namespace

CString MachineFileFilter(const char* text) {
    const CString name = text ? text : "";
    return name + " (*.zelmdl)\n*.zelmdl\n" + name + " (*.MCH)\n*.mch\nCatia Machines (*.catmch)\n*.catmch\n\n";
}

bool LoadMachineModelFile(CQuintarDoc& doc, const char* path, int type, const MachineLoadHost& host) {
    GlVar ctx = doc.Context();
    if (!ctx || !path || type < kMachineModelFile || type > kCatiaMachineFile) return false;
    if (host.setProgress) host.setProgress(5, 1);
    // Has to come before RemoveMachine: from there on the old machine cannot be brought back.
    const bool valid = type == kMachineModelFile ? ZelAPI_POST_ValidModel(ctx, path) != 0 : ReadsCleanly(ctx, path, type);
    if (!valid) {
        // The marquee was started above, so the refused path has to stop it as well.
        if (host.setProgress) host.setProgress(5, 0);
        return false;
    }
    RemoveMachine(ctx);
    ZelAPI_POST_SetSysVar(ctx);
    ZelAPI_LoadMachiningZero(0, ctx);
    ReadMachineFile(ctx, path, type);
    ZelAPI_POST_FreeSysVar(ctx);
    if (host.syncAxisRegisters) host.syncAxisRegisters();
    ZelAPI_POST_MachBuild(ctx);
    ZelAPI_POST_RhshFunc(ctx);
    // Comes after the engine has rebuilt the machine, because the ribbon state further down
    // depends on how many objects this leaves in the scene.
    doc.LoadMachineModel();
    ZelAPI_POST_SortMac(ctx);
    if (host.refreshMacroManager) host.refreshMacroManager();
    if (host.setProgress) host.setProgress(5, 0);
    doc.SetModifiedFlag();
    if (host.setMachineMode) host.setMachineMode(doc.WorldObjectCount() > 0);
    return true;
}

bool ImportFromProjectFile(CQuintarDoc& doc, const char* path, int kind, const MachineLoadHost& host) {
    GlVar ctx = doc.Context();
    if (!ctx || !path || !*path || (kind != kImportController && kind != kImportMachine)) return false;
    // Exactly one of the two flags is 1 after the check above; kImportMachine gives controller 0
    // and machine 1.
    const int controller = kind == kImportController ? 1 : 0;
    const int machine = kind == kImportMachine ? 1 : 0;
    if (!ZelAPI_POST_Import(ctx, path, 1, 0, controller, machine, 0, 0, 0, 0, 0, 0)) return false;
    doc.SetModifiedFlag();
    // A controller import leaves the scene and the ribbon's machine mode alone.
    if (machine) {
        doc.LoadMachineModel();
        if (host.setMachineMode) host.setMachineMode(doc.WorldObjectCount() > 0);
    }
    return true;
}

} // namespace quintar
