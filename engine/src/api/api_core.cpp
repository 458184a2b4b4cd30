// extern "C" wrappers of the core layer: contexts, settings, callbacks, messages, buffers.
#include <cstdlib>
#include <cstring>

#include "api/guard.h"
#include "base/heap.h"
#include "core/buffers.h"
#include "core/callbacks.h"
#include "core/context.h"
#include "core/messages.h"
#include "core/settings.h"
#include "post/run.h"
#include "project/errfiles.h"
#include "zelapi.h"

using namespace zel;

// Context setters and getters: check the context, then touch one field.
#define ZEL_CTX_SET(fn, field)                                  \
    void fn(GlVar ctx, int value) {                             \
        if (!IsContext(ctx)) return BadArgument(#fn);           \
        ctx->settings->field = value;                           \
    }
#define ZEL_CTX_GET(fn, field)                                  \
    int fn(GlVar ctx) {                                         \
        if (!IsContext(ctx)) return BadArgument(#fn, 0);        \
        return ctx->settings->field;                            \
    }

// The exchange family functions of one folder or extension item.
#define ZEL_ITEM_GET(fn, item) \
    const char* fn(void) { return Member(Item::item); }
#define ZEL_ITEM_FREE(fn, item) \
    void fn(void) { FreeItem(Item::item); }
#define ZEL_ITEM_NEW(fn, item) \
    void fn(void) { ResetItem(Item::item); }
#define ZEL_ITEM_SET(fn, item) \
    void fn(const char* text) { GuardVoid(#fn, [&] { SetItem(Item::item, text); }); }
#define ZEL_ITEM_MALLOC(fn, item) \
    char* fn(int size) { return Guard(#fn, static_cast<char*>(nullptr), [&] { return SetItemBuffer(Item::item, size); }); }

namespace {

// The error definition files of the settings' error folder into the context's definitions.
void ReadErrorDefinitions(GlVar ctx) {
    const char* folder = Mfg().ErrDirectory;
    if (!folder || !*folder) return;
    CurrentContextScope scope(ctx);
    project::ReadErrorFiles(ctx, folder);
}

void ReadErrorDefinitionsEverywhere() {
    for (GlVar ctx : LiveContexts()) ReadErrorDefinitions(ctx);
}

}  // namespace

extern "C" {

/* ---- contexts ---- */

GlVar ZelAPI_CreatGlobalVar(void) {
    return Guard(__func__, static_cast<GlVar>(nullptr), [] {
        GlVar ctx = CreateContext();
        try {
            ReadErrorDefinitions(ctx);
        } catch (...) {
            DeleteContext(ctx);
            throw;
        }
        return ctx;
    });
}

void ZelAPI_DeleteGlobalVar(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    GuardVoid(__func__, [&] {
        // A callback of the context's own run must not pull the context from under it.
        if (!post::RefuseInUse(ctx)) DeleteContext(ctx);
    });
}

int ZelAPI_POST_Initial(GlVar ctx, int, void*) {
    if (!IsContext(ctx)) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        if (post::RefuseInUse(ctx)) return 0;
        InitialContext(ctx);
        ReadErrorDefinitions(ctx);
        return 1;
    });
}

unsigned ZelAPI_POST_GetCheckList(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, 0u);
    return ctx->settings->checkList;
}

void ZelAPI_POST_SetCheckList(GlVar ctx, unsigned bits) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    ctx->settings->checkList = bits;
}

ZEL_CTX_GET(ZelAPI_POST_GetCldataInp, CldataType)
ZEL_CTX_GET(ZelAPI_POST_GetCldataInpNci, NciKind)
ZEL_CTX_GET(ZelAPI_POST_GetEiSo2aPt, emulator)
ZEL_CTX_GET(ZelAPI_POST_GetOutSpace, outSpace)
ZEL_CTX_GET(ZelAPI_POST_GetcOnpRecLeft2Right, leftToRight)
ZEL_CTX_SET(ZelAPI_POST_SetCldataInpNci, NciKind)
ZEL_CTX_SET(ZelAPI_POST_SetCsOnOff, csOnOff)
ZEL_CTX_SET(ZelAPI_POST_SetEiSo2aPt, emulator)
ZEL_CTX_SET(ZelAPI_POST_SetMacType, macType)
ZEL_CTX_SET(ZelAPI_POST_SetMachType, machType)
ZEL_CTX_SET(ZelAPI_POST_SetOutSpace, outSpace)
ZEL_CTX_SET(ZelAPI_POST_SetSkipError, skipError)
ZEL_CTX_SET(ZelAPI_POST_SetcOnpRecLeft2Right, leftToRight)

void ZelAPI_POST_SetCldataInp(GlVar ctx, int type) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    ctx->settings->CldataType = type;
}

void ZelAPI_POST_SetProjna(GlVar ctx, const char* name) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    GuardVoid(__func__, [&] { TextAssign(ctx->settings->projName, name); });
}

void ZelAPI_POST_SetPramek_aPiCall(int mode) { Mfg().ApiCallMode = mode; }
void ZelAPI_SetAppLook(int look) { Mfg().AppLook = look; }

/* ---- settings record ---- */

ZelMfg* ZelAPI_Get_Mfg(void) { return &Mfg(); }

ZEL_ITEM_GET(ZelAPI_GetPrjDirectory, PrjDir)
ZEL_ITEM_GET(ZelAPI_GetPrjExtension, PrjExt)
ZEL_ITEM_GET(ZelAPI_GetAptDirectory, AptDir)
ZEL_ITEM_GET(ZelAPI_GetAptExtension, AptExt)
ZEL_ITEM_GET(ZelAPI_GetCodDirectory, CodDir)
ZEL_ITEM_GET(ZelAPI_GetCodExtension, CodExt)
ZEL_ITEM_GET(ZelAPI_GetLstDirectory, LstDir)
ZEL_ITEM_GET(ZelAPI_GetLstExtension, LstExt)
ZEL_ITEM_GET(ZelAPI_GetTmpDirectory, TmpDir)

ZEL_ITEM_GET(ZelAPI_POST_GetDirDir, Home)
ZEL_ITEM_GET(ZelAPI_POST_GetPrjDir, PrjDir)
ZEL_ITEM_GET(ZelAPI_POST_GetPrjExt, PrjExt)
ZEL_ITEM_GET(ZelAPI_POST_GetAptDir, AptDir)
ZEL_ITEM_GET(ZelAPI_POST_GetAptExt, AptExt)
ZEL_ITEM_GET(ZelAPI_POST_GetCoDir, CodDir)
ZEL_ITEM_GET(ZelAPI_POST_GetCodExt, CodExt)
ZEL_ITEM_GET(ZelAPI_POST_GetlstDir, LstDir)
ZEL_ITEM_GET(ZelAPI_POST_GetlstExt, LstExt)
ZEL_ITEM_GET(ZelAPI_POST_GetDefDir, DefDir)
ZEL_ITEM_GET(ZelAPI_POST_GetErrDir, ErrDir)
ZEL_ITEM_GET(ZelAPI_POST_GetLngDir, LngDir)
ZEL_ITEM_GET(ZelAPI_POST_GetTmpDir, TmpDir)
ZEL_ITEM_GET(ZelAPI_POST_GetMachDir, MchDir)
ZEL_ITEM_GET(ZelAPI_POST_GetUsrDir, UsrDir)
ZEL_ITEM_GET(ZelAPI_POST_GetDocDir, DocDir)

ZEL_ITEM_FREE(ZelAPI_POST_FreePrjExt, PrjExt)
ZEL_ITEM_FREE(ZelAPI_POST_FreeAptDir, AptDir)
ZEL_ITEM_FREE(ZelAPI_POST_FreeAptExt, AptExt)
ZEL_ITEM_FREE(ZelAPI_POST_FreeCodExt, CodExt)
ZEL_ITEM_FREE(ZelAPI_POST_FreelstDir, LstDir)
ZEL_ITEM_FREE(ZelAPI_POST_FreelstExt, LstExt)
ZEL_ITEM_FREE(ZelAPI_POST_FreeDefDir, DefDir)
ZEL_ITEM_FREE(ZelAPI_POST_FreeErrDir, ErrDir)
ZEL_ITEM_FREE(ZelAPI_POST_FreeLngDir, LngDir)
ZEL_ITEM_FREE(ZelAPI_POST_FreeUsrDir, UsrDir)
ZEL_ITEM_FREE(ZelAPI_POST_FreeDocDir, DocDir)

ZEL_ITEM_NEW(ZelAPI_POST_SetNewDirDir, Home)
ZEL_ITEM_NEW(ZelAPI_POST_SetNewPrjDir, PrjDir)
ZEL_ITEM_NEW(ZelAPI_POST_SetNewPrjExt, PrjExt)
ZEL_ITEM_NEW(ZelAPI_POST_SetNewAptDir, AptDir)
ZEL_ITEM_NEW(ZelAPI_POST_SetNewAptExt, AptExt)
ZEL_ITEM_NEW(ZelAPI_POST_SetNewCoDir, CodDir)
ZEL_ITEM_NEW(ZelAPI_POST_SetNewCodExt, CodExt)
ZEL_ITEM_NEW(ZelAPI_POST_SetNewlstDir, LstDir)
ZEL_ITEM_NEW(ZelAPI_POST_SetNewlstExt, LstExt)
ZEL_ITEM_NEW(ZelAPI_POST_SetNewDefDir, DefDir)
ZEL_ITEM_NEW(ZelAPI_POST_SetNewErrDir, ErrDir)
ZEL_ITEM_NEW(ZelAPI_POST_SetNewLngDir, LngDir)
ZEL_ITEM_NEW(ZelAPI_POST_SetNewTmpDir, TmpDir)
ZEL_ITEM_NEW(ZelAPI_POST_SetNewMachDir, MchDir)
ZEL_ITEM_NEW(ZelAPI_POST_SetNewUsrDir, UsrDir)
ZEL_ITEM_NEW(ZelAPI_POST_SetNewDocDir, DocDir)

ZEL_ITEM_SET(ZelAPI_POST_SetDirDir, Home)
ZEL_ITEM_SET(ZelAPI_POST_SetPrjDir, PrjDir)
ZEL_ITEM_SET(ZelAPI_POST_SetPrjExt, PrjExt)
ZEL_ITEM_SET(ZelAPI_POST_SetAptDir, AptDir)
ZEL_ITEM_SET(ZelAPI_POST_SetAptExt, AptExt)
ZEL_ITEM_SET(ZelAPI_POST_SetCoDir, CodDir)
ZEL_ITEM_SET(ZelAPI_POST_SetCodExt, CodExt)
ZEL_ITEM_SET(ZelAPI_POST_SetlstDir, LstDir)
ZEL_ITEM_SET(ZelAPI_POST_SetlstExt, LstExt)
ZEL_ITEM_SET(ZelAPI_SetDefDir, DefDir)
ZEL_ITEM_SET(ZelAPI_POST_SetLngDir, LngDir)
ZEL_ITEM_SET(ZelAPI_POST_SetTmpDir, TmpDir)
ZEL_ITEM_SET(ZelAPI_POST_SetMachDir, MchDir)
ZEL_ITEM_SET(ZelAPI_POST_SetUsrDir, UsrDir)
ZEL_ITEM_SET(ZelAPI_POST_SetDocDir, DocDir)
ZEL_ITEM_SET(ZelAPI_POST_SetAplDir, AplDir)

ZEL_ITEM_MALLOC(ZelAPI_POST_SetMallocDirDir, Home)
ZEL_ITEM_MALLOC(ZelAPI_POST_SetMallocPrjDir, PrjDir)
ZEL_ITEM_MALLOC(ZelAPI_POST_SetMallocPrjExt, PrjExt)
ZEL_ITEM_MALLOC(ZelAPI_POST_SetMallocAptDir, AptDir)
ZEL_ITEM_MALLOC(ZelAPI_POST_SetMallocAptExt, AptExt)
ZEL_ITEM_MALLOC(ZelAPI_POST_SetMallocCoDir, CodDir)
ZEL_ITEM_MALLOC(ZelAPI_POST_SetMallocCodExt, CodExt)
ZEL_ITEM_MALLOC(ZelAPI_POST_SetMalloclstDir, LstDir)
ZEL_ITEM_MALLOC(ZelAPI_POST_SetMalloclstExt, LstExt)
ZEL_ITEM_MALLOC(ZelAPI_SetMallocDefDir, DefDir)
ZEL_ITEM_MALLOC(ZelAPI_POST_SetMallocErrDir, ErrDir)
ZEL_ITEM_MALLOC(ZelAPI_POST_SetMallocLngDir, LngDir)
ZEL_ITEM_MALLOC(ZelAPI_POST_SetMallocTmpDir, TmpDir)
ZEL_ITEM_MALLOC(ZelAPI_POST_SetMallocMachDir, MchDir)
ZEL_ITEM_MALLOC(ZelAPI_POST_SetMallocUsrDir, UsrDir)
ZEL_ITEM_MALLOC(ZelAPI_POST_SetMallocDocDir, DocDir)

// A new error folder: every context reads its definition files again.
void ZelAPI_POST_SetErrDir(const char* text) {
    GuardVoid(__func__, [&] {
        SetItem(Item::ErrDir, text);
        ReadErrorDefinitionsEverywhere();
    });
}

int ZelAPI_POST_SetMallocAplDir(const char* folder, int) {
    return Guard(__func__, 0, [&] {
        SetItem(Item::AplDir, folder);
        return 1;
    });
}

void ZelAPI_POST_ResetAplDir(void) { FreeItem(Item::AplDir); }

void ZelAPI_POST_SeIniPath(const char* path) {
    GuardVoid(__func__, [&] { TextAssign(Mfg().IniPath, path && *path ? path : nullptr); });
}

const char* ZelAPI_POST_GetCnfFed(void) { return Mfg().CnfEdit; }

void ZelAPI_POST_SetCnfFed(const char* command) {
    // An empty command keeps the editor there is.
    if (!command || !*command) return;
    ZelMfg& m = Mfg();
    std::memset(m.CnfEdit, 0, sizeof m.CnfEdit);
    std::strncpy(m.CnfEdit, command, sizeof m.CnfEdit - 1);
}

int ZelAPI_POST_GetCnfFedInd(int) { return Mfg().CnfEditOn; }
int ZelAPI_POST_GetLanguageInp(void) { return Mfg().Language; }

void ZelAPI_POST_SetLanguageInp(int language) {
    Mfg().Language = (language >= 0 && language <= 6) ? language : 0;
}

int ZelAPI_POST_ConFigi(GlVar ctx, const char* programFolder) {
    if (ctx && !IsContext(ctx)) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        if (!ConfigureFromFile(ctx, programFolder)) return 0;
        ReadErrorDefinitionsEverywhere();
        return 1;
    });
}

int ZelAPI_POST_IniFSave(void) {
    return Guard(__func__, 0, [] {
        if (SaveSettingsFile()) return 1;
        Raise(CurrentContext(), kMsgCannotWrite, {SettingsFilePath()});
        return 0;
    });
}

const char* ZelAPI_GetMRUFile(int index) {
    return Guard(__func__, static_cast<const char*>(nullptr), [&] { return RecentFile(index); });
}

void ZelAPI_SetMRUFile(const char* path) {
    GuardVoid(__func__, [&] { AddRecentFile(path); });
}

int ZelAPI_CopyRegistryKey(char* oldKey, char* newKey, int) {
    if (!oldKey || !newKey) return BadArgument(__func__, 0);
    return Guard(__func__, 0, [&] { return CopySettingsGroup(oldKey, newKey) ? 1 : 0; });
}

/* ---- callbacks ---- */

void ZelAPI_LoadPostDbmainCallback(ZelDbmainFn fn) { Callbacks().dbmain = fn; }
void ZelAPI_LoadPostDbinitCallback(ZelDbinitFn fn) { Callbacks().dbinit = fn; }
void ZelAPI_LoadPostDbIsBreakCallback(ZelDbIsBreakFn fn) { Callbacks().dbIsBreak = fn; }
void ZelAPI_LoadPostBrsetlinCallback(ZelBrsetlinFn fn) { Callbacks().brsetlin = fn; }
void ZelAPI_LoadPostDbUpdatetapeCallback(ZelDbUpdatetapeFn fn) { Callbacks().dbUpdatetape = fn; }
void ZelAPI_LoadPostMacCreatCallback(ZelMacCreatFn fn) { Callbacks().macCreat = fn; }
void ZelAPI_LoadPostWinProgCallback(ZelWinProgFn fn) { Callbacks().winProg = fn; }
void ZelAPI_LoadUpdateProgressCallback(ZelUpdateProgressFn fn) { Callbacks().updateProgress = fn; }
void ZelAPI_LoadJournalCallback(ZelJournalFn fn) { Callbacks().journal = fn; }
void ZelAPI_LoadErrorCallback(ZelErrorFn fn) { Callbacks().error = fn; }
void ZelAPI_LoadCallStackCallback(ZelCallStackFn fn) { Callbacks().callStack = fn; }
void ZelAPI_LoadMessageBoxCallback(ZelMessageBoxFn fn) { Callbacks().messageBox = fn; }
void ZelAPI_LoadPostGetCstringCallBack(ZelGetCstringFn fn) { Callbacks().getCstring = fn; }
void ZelAPI_LoadPostMoveMachineAxisCallBack(ZelMoveMachineAxisFn fn) { Callbacks().moveAxis = fn; }
void ZelAPI_LoadPostMoveMachineAllCallBack(ZelMoveMachineAllFn fn) { Callbacks().moveAll = fn; }
void ZelAPI_LoadPostMoveMachineShowCallBack(ZelMoveMachineShowFn fn) { Callbacks().moveShow = fn; }
void ZelAPI_LoadPostMimicCallBack(ZelMimicFn fn) { Callbacks().mimic = fn; }

/* ---- messages and language texts ---- */

const char* ZelAPI_LangGetString(int number) {
    return Guard(__func__, "", [&] { return LangText(number); });
}

char* ZelAPI_POST_LangFlDiag(char* filter) { return LangFilter(filter); }

/* ---- shared buffers ---- */

void ZelAPI_POST_SetBuffer1(GlVar ctx, const char* text) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    GuardVoid(__func__, [&] { SetBuffer1(ctx, text); });
}

const char* ZelAPI_POST_GetBuffer1(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<const char*>(nullptr));
    return GetBuffer1(ctx);
}

void ZelAPI_POST_SetBuffer2(const char* text) {
    GuardVoid(__func__, [&] { SetSharedBuffer(2, text); });
}
const char* ZelAPI_POST_GetBuffer2(void) { return GetSharedBuffer(2); }
void ZelAPI_POST_SetBuffer3(const char* text) {
    GuardVoid(__func__, [&] { SetSharedBuffer(3, text); });
}
const char* ZelAPI_POST_GetBuffer3(void) { return GetSharedBuffer(3); }

}  // extern "C"
