// Functions of later stages: each returns its failure value and raises message 61 until its
// stage replaces it.
#include "api/guard.h"
#include "zelapi.h"

using namespace zel;

namespace {
void Unavailable(GlVar ctx, const char* function) noexcept {
    try {
        NotAvailableYet(IsContext(ctx) ? ctx : CurrentContext(), function);
    } catch (...) {
    }
}
}  // namespace

extern "C" {

ZelStrNode* ZelAPI_POST_AddtList(ZelStrNode*, const char*) {
    Unavailable(nullptr, __func__);
    return nullptr;
}

const char* ZelAPI_POST_OutAscBin(int) {
    Unavailable(nullptr, __func__);
    return nullptr;
}

ZelStream* ZelAPI_POST_SioPtr(const char*) {
    Unavailable(nullptr, __func__);
    return nullptr;
}

int ZelAPI_POST_DoSeqno(GlVar ctx, int[8]) {
    Unavailable(ctx, __func__);
    return 0;
}

const char* ZelAPI_POST_FillValStr(int, const char*, const char*, const char*) {
    Unavailable(nullptr, __func__);
    return nullptr;
}

void ZelAPI_POST_FreeCurStmt(ZelStatement*) {
    Unavailable(nullptr, __func__);
}

char* ZelAPI_POST_GetAssName(char*) {
    Unavailable(nullptr, __func__);
    return nullptr;
}

ZelStatement* ZelAPI_POST_SetMallocCurStmt(GlVar ctx, const char*) {
    Unavailable(ctx, __func__);
    return nullptr;
}

void ZelAPI_POST_SortBlock(ZelBlock*) {
    Unavailable(nullptr, __func__);
}

char* ZelAPI_POST_ValtOut(GlVar ctx, ZelValue*, ZelFormat**, ZelTableLink*, int, ZelRegister*) {
    Unavailable(ctx, __func__);
    return nullptr;
}

int ZelAPI_GetAptLineIndex(GlVar ctx) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_GetAptLineIndexIsClread(GlVar ctx) {
    Unavailable(ctx, __func__);
    return 0;
}

const char* ZelAPI_POST_GetDevName(GlVar ctx) {
    Unavailable(ctx, __func__);
    return nullptr;
}

int ZelAPI_POST_GetGlobalAptIncr(GlVar ctx) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_POST_PostMain(GlVar ctx, int) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_RunPost(const char*, const char*, const char*, const char*, void*, int, int, int, int, GlVar ctx) {
    Unavailable(ctx, __func__);
    return 0;
}

ZelChain* ZelAPI_CreateChain(int, GlVar ctx) {
    Unavailable(ctx, __func__);
    return nullptr;
}

void ZelAPI_DeleteAllChain(GlVar ctx) {
    Unavailable(ctx, __func__);
}

ZelChain* ZelAPI_GetChain(const char*, GlVar ctx) {
    Unavailable(ctx, __func__);
    return nullptr;
}

ZelChain* ZelAPI_GetChainStart(GlVar ctx) {
    Unavailable(ctx, __func__);
    return nullptr;
}

int ZelAPI_LoadMachiningZero(int, GlVar ctx) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_MchOrvelloCut(GlVar ctx) {
    Unavailable(ctx, __func__);
    return 0;
}

ZelComponent* ZelAPI_POST_AddComp(GlVar ctx, const char*) {
    Unavailable(ctx, __func__);
    return nullptr;
}

int ZelAPI_POST_AddEngineToHome(GlVar ctx, const char*, const char*, double, int) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_POST_BuildMachChannel(GlVar ctx) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_POST_DeleteEngFromHome(GlVar ctx, const char*, const char*) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_POST_DeleteHome(GlVar ctx, const char*) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_POST_DeltComp(GlVar ctx, const char*) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_POST_DltEngin(GlVar ctx, const char*, ZelAxis*) {
    Unavailable(ctx, __func__);
    return 0;
}

void ZelAPI_POST_DltPicRef(ZelComponent*) {
    Unavailable(nullptr, __func__);
}

int ZelAPI_POST_DltPicec(GlVar ctx, const char*, ZelComponent*) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_POST_DoCutWith(GlVar ctx) {
    Unavailable(ctx, __func__);
    return 0;
}

void ZelAPI_POST_FreeParty(GlVar ctx, void*) {
    Unavailable(ctx, __func__);
}

void ZelAPI_POST_FreeWay(GlVar ctx, void*) {
    Unavailable(ctx, __func__);
}

ZelAxis* ZelAPI_POST_GetCurEngn(GlVar ctx) {
    Unavailable(ctx, __func__);
    return nullptr;
}

int ZelAPI_POST_GetDefUnits(GlVar ctx) {
    Unavailable(ctx, __func__);
    return 0;
}

ZelHome* ZelAPI_POST_GetHomeByName(GlVar ctx, const char*) {
    Unavailable(ctx, __func__);
    return nullptr;
}

ZelHomeItem* ZelAPI_POST_GetHomeList(GlVar ctx) {
    Unavailable(ctx, __func__);
    return nullptr;
}

int ZelAPI_POST_GetPivotRef(GlVar ctx, const char*, double[3]) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_POST_GetRotPartRef(GlVar ctx, const char*, double[3]) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_POST_GetRotRef(GlVar ctx, const char*, const char*, double[3]) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_POST_MachBuild(GlVar ctx) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_POST_MachInit(GlVar ctx, int) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_POST_MachUnit(GlVar ctx, const char*) {
    Unavailable(ctx, __func__);
    return 0;
}

ZelAxis* ZelAPI_POST_NewEngin(GlVar ctx, const char*) {
    Unavailable(ctx, __func__);
    return nullptr;
}

ZelHome* ZelAPI_POST_NewHome(GlVar ctx, const char*) {
    Unavailable(ctx, __func__);
    return nullptr;
}

void ZelAPI_POST_ReplaceFuncComp(GlVar ctx, ZelComponent*, ZelComponent*) {
    Unavailable(ctx, __func__);
}

void ZelAPI_POST_SetCurEngn(GlVar ctx, ZelAxis*) {
    Unavailable(ctx, __func__);
}

int ZelAPI_POST_SetUp(GlVar ctx, const char*[2], const double[3], const char*, const double[3], const double[9], const char*, int) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_POST_UnitsConv(GlVar ctx, const char*, char*) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_POST_ValidModel(GlVar ctx, const char*) {
    Unavailable(ctx, __func__);
    return 0;
}

void ZelAPI_POST_WplaneInit(GlVar ctx) {
    Unavailable(ctx, __func__);
}

int ZelAPI_POST_WplaneST(GlVar ctx, const char*) {
    Unavailable(ctx, __func__);
    return 0;
}

ZelAxis* ZelAPI_POST_gEngin(GlVar ctx, const char*) {
    Unavailable(ctx, __func__);
    return nullptr;
}

ZelComponent* ZelAPI_POST_gPpicec(GlVar ctx, const char*) {
    Unavailable(ctx, __func__);
    return nullptr;
}

void ZelAPI_UpdateSystemPlane(GlVar ctx) {
    Unavailable(ctx, __func__);
}

int ZelAPI_WizarddMachiningZero(GlVar ctx, int) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_GetFirstModelType(GlVar ctx) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_GetModelCone(GlVar ctx, char**, char**, char**, double*, double*, double*) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_GetModelCube(GlVar ctx, char**, char**, char**, double*, double*, double*) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_GetModelCylinder(GlVar ctx, char**, char**, char**, double*, double*, double*) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_GetModelEnginFirst(GlVar ctx, char**, char**, int*, double*, double*, double*, char**, double*, double*, int*, int*, double*, double*, double*) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_GetModelEnginNext(GlVar ctx, char**, char**, int*, double*, double*, double*, char**, double*, double*, int*, int*, double*, double*, double*) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_GetModelExtrude(GlVar ctx, char**, char**, char**, int*, double**, double*) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_GetModelMesh(GlVar ctx, char**, char**, char**, int*, double**, int*, double**, int*, unsigned**) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_GetModelObject(GlVar ctx, double[4], double[3], double[3], double[3][3]) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_GetModelRevol(GlVar ctx, char**, char**, char**, int*, double**, double*) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_GetModelSPhere(GlVar ctx, char**, char**, char**, double*) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_GetModelTorus(GlVar ctx, char**, char**, char**, double*, double*, double*) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_GetNextModelType(GlVar ctx) {
    Unavailable(ctx, __func__);
    return 0;
}

void ZelAPI_DefineSlaveCalculateFlag(GlVar ctx, int) {
    Unavailable(ctx, __func__);
}

void ZelAPI_DefineSlaveSolverFlag(GlVar ctx, int) {
    Unavailable(ctx, __func__);
}

int ZelAPI_ExistSlave(GlVar ctx) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_InitialSlave(GlVar ctx) {
    Unavailable(ctx, __func__);
    return 0;
}

void ZelAPI_SetSlaveSolverFlag(GlVar ctx, ZelAxis*) {
    Unavailable(ctx, __func__);
}

int ZelAPI_SlaveSolverAll(GlVar ctx, int) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_POST_OrvelloSerial(GlVar ctx, const char*, const double*, int, void*, void*, void*, void*, const char*) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_POST_CEorgAddEng(GlVar ctx, const char*) {
    Unavailable(ctx, __func__);
    return 0;
}

ZelCeOrigin* ZelAPI_POST_CEorgAppend(GlVar ctx, const char*, int, const char* const*, const double*, int) {
    Unavailable(ctx, __func__);
    return nullptr;
}

int ZelAPI_POST_CEorgDltEng(GlVar ctx, const char*) {
    Unavailable(ctx, __func__);
    return 0;
}

ZelCeTool* ZelAPI_POST_CEtlAppend(GlVar ctx, int, const char*, int, double, double, double, double, double, int, const double[3], int, double, double, double, double) {
    Unavailable(ctx, __func__);
    return nullptr;
}

int ZelAPI_POST_ExistCEorgEng(GlVar ctx, const char*) {
    Unavailable(ctx, __func__);
    return 0;
}

ZelCeOrigin* ZelAPI_POST_GetStCEorigin(GlVar ctx) {
    Unavailable(ctx, __func__);
    return nullptr;
}

void ZelAPI_POST_SetStCEorigin(GlVar ctx, ZelCeOrigin*) {
    Unavailable(ctx, __func__);
}

void ZelAPI_POST_SetStCEtoolData(GlVar ctx, ZelCeTool*) {
    Unavailable(ctx, __func__);
}

int ZelAPI_POST_pErformLevel(GlVar ctx, ZelPerformLevel*) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_RunRevPost(const char*, const char*, const char*, int, int, int, GlVar ctx) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_RunUnify(int, const char*, const char*, const char*, char* r1, char* r2, char* r3, char* r4, char* r5, char* r6, GlVar ctx) {
    if (r1) r1[0] = '\0';
    if (r2) r2[0] = '\0';
    if (r3) r3[0] = '\0';
    if (r4) r4[0] = '\0';
    if (r5) r5[0] = '\0';
    if (r6) r6[0] = '\0';
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_POST_CatiaModelSerial(GlVar ctx, const char*, const double*, int, void*, void*, void*, void*, const char*) {
    Unavailable(ctx, __func__);
    return 0;
}

int ZelAPI_POST_MySerial(GlVar ctx, const char*, const double*, int, void*, void*, void*, void*, const char*) {
    Unavailable(ctx, __func__);
    return 0;
}

}  // extern "C"
