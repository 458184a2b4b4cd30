/* The post engine's C interface. All calls are synchronous on the caller's thread; every function
 * returns its failure value (null, 0 or -1) instead of throwing and reports problems as engine messages.
 * Engine texts are NUL-terminated 8-bit strings on the C heap: release them with ZelAPI_POST_Free. */
#ifndef ZELAPI_H
#define ZELAPI_H

#include "zelrec.h"

#if defined(ZEL_ENGINE_BUILD)
/* In the engine build this exports the symbol from the shared library even when it is compiled
   with hidden visibility. Programs that only use the engine take the empty form below, so
   ZEL_ENGINE_BUILD belongs to the engine's own build alone. */
#define ZELAPI __attribute__((visibility("default")))
#else
#define ZELAPI
#endif

#ifdef __cplusplus
/* C has no default arguments, so the default is written through this macro. `void* data
   ZEL_DEFAULT(0)` reads `void* data = 0` in C++, where ZelAPI_POST_FreeParty(ctx) is then a
   complete call. */
#define ZEL_DEFAULT(v) = v
extern "C" {
#else
/* In C the argument is dropped, so `void* data ZEL_DEFAULT(0)` reads `void* data` and the caller
   must pass every argument. The symbol is the same in both languages because the declarations have
   C linkage. */
#define ZEL_DEFAULT(v)
#endif

/* Size of the result buffer of ZelAPI_GetAbsoluteFilename. */
#define ZEL_PATH_BUFFER 1024

/* Callback types (one process-wide slot each; registering null clears the slot). */
typedef void (*ZelDbmainFn)(void);
/* None of the callback types carries a GlVar, so a handler can't learn from its arguments which
   engine context called it. A C++ lambda fits these types only if it captures nothing; state the
   handler needs has to be reachable some other way. */
typedef int (*ZelDbinitFn)(ZelLine* first, ZelLine* line);
typedef int (*ZelDbIsBreakFn)(int lineIndex);
/* The text is const and stays with the caller. A handler that keeps the condition beyond the call
   should store its own copy. */
typedef void (*ZelBrsetlinFn)(ZelMacro* macro, int line, int kind, const char* condition, int oneShot);
typedef void (*ZelDbUpdatetapeFn)(void);
typedef int (*ZelMacCreatFn)(const char* statementText);
typedef void (*ZelWinProgFn)(int code);
/* One of the few callback types with an untyped pointer of its own. The handler has to know the
   real type behind handle before it casts, since the compiler checks nothing here. */
typedef void (*ZelUpdateProgressFn)(void* handle, int value);
typedef void (*ZelJournalFn)(const char* text);
/* Both texts are lent for the call; copy them if they go into a log or list that outlives it.
   Messages are turned off while a SkipErrorGuard lives, so code under such a guard has to look at
   return values. */
typedef void (*ZelErrorFn)(const char* macro, const char* message);
/* The same handler serves both directions and tells them apart by push, so a handler that mirrors
   the stack must look at push before it touches its own copy. */
typedef void (*ZelCallStackFn)(int push, const char* macro, const char* statement, void* frame);
/* buttons takes one ZMB_ button value and icon one ZMB_ICON value; the answer is a ZID_ value.
   ZEL_MB_USERDIALOG also arrives through buttons, with the dialog's name in the caption, so test
   for it before treating the request as an ordinary message box. */
typedef int (*ZelMessageBoxFn)(const char* text, const char* caption, int buttons, int icon);
typedef char* (*ZelGetCstringFn)(int number);
/* The value is handed over by address, so a handler that needs it later must store the double
   itself and not the pointer. */
typedef void (*ZelMoveMachineAxisFn)(ZelAxis* axis, const char* text, double* value);
typedef void (*ZelMoveMachineAllFn)(void);
typedef void (*ZelMoveMachineShowFn)(const char* object, int show);
/* The record is lent to the handler by pointer. ZelAPI_CopyMimic gives a record of the handler's
   own when it has to be kept after the callback returns. */
typedef void (*ZelMimicFn)(MimicRecord* record);

/* Message box buttons and answers of ZelMessageBoxFn. */
enum { ZMB_OK = 0, ZMB_OKCANCEL = 1, ZMB_YESNOCANCEL = 3, ZMB_YESNO = 4 };
/* Button and icon values match those of the Win32 message box, where the two are combined in one
   word: ZMB_YESNO with ZMB_ICONQUESTION is 4 | 32 = 36. Here they travel as two separate
   arguments, so a Windows handler has to join them itself. */
enum { ZMB_ICONSTOP = 16, ZMB_ICONQUESTION = 32, ZMB_ICONWARNING = 48, ZMB_ICONINFORMATION = 64 };
/* These also equal the Win32 answers. Each one is nonzero, ZID_NO and ZID_CANCEL included, so an
   answer must be compared with a name; a plain truth test would take "no" for "yes". */
enum { ZID_OK = 1, ZID_CANCEL = 2, ZID_YES = 6, ZID_NO = 7 };
/* Buttons value of a USER/USERI request: the studio shows the named run-time dialog (caption "USER:name"). */
enum { ZEL_MB_USERDIALOG = 0x1000 };

/* ---- base/heap ---- */
ZELAPI void ZelAPI_POST_Free(void** p);
/* Count the closing NUL in size: a text of 5 characters needs 6. ZelAPI_POST_Free wants the
   address of a void* variable, and char** does not convert to void**, so a char* is first copied
   into a void*, as ZelText::reset does. */
ZELAPI char* ZelAPI_POST_GetCharMalloc(int size);

/* ---- base/text ---- */
ZELAPI char* ZelAPI_POST_Addstr(const char* a, const char* b);
/* This and the next two calls take writable text, so give them a buffer and not a literal. Go on
   with the returned pointer and don't rely on it being equal to the argument. */
ZELAPI char* ZelAPI_POST_ChopSpace(char* text);
ZELAPI char* ZelAPI_POST_ChopStart(char* text);
ZELAPI char* ZelAPI_POST_CleanStr(char* text);
ZELAPI int ZelAPI_POST_EmptyBuf(const char* text);
ZELAPI int ZelAPI_POST_FldCount(const char* templateText);
/* The number is the whole result, with no status beside it. A failure value of 0 would look the
   same as the text "0", so code that must tell them apart has to check the text separately. */
ZELAPI double ZelAPI_POST_GetRel(const char* text);
ZELAPI int ZelAPI_POST_InReal(const char* text);
ZELAPI int ZelAPI_POST_InUnInt(const char* text);
ZELAPI int ZelAPI_POST_OstrCmp(const char* a, const char* b);
/* There is no size argument, so dst must already have room for all of src and its NUL: "ABC" takes
   4 bytes. */
ZELAPI char* ZelAPI_POST_OstrCpy(char* dst, const char* src);
/* Besides the returned text the call works through pos, len and more, which are the caller's own
   variables. Give each a separate one, and keep them per text when two texts are being split at
   the same time. */
ZELAPI char* ZelAPI_POST_Split(int mode, int r1, int r2, const char* text, const char* delims, int* pos, int* len, char* more);
ZELAPI char* ZelAPI_POST_StrUcase(int mode, char* text, int r1, int r2);
ZELAPI int ZelAPI_POST_VarCount(const char* variables);

/* ---- base/lists ---- */
ZELAPI ZelStrNode* ZelAPI_POST_AddtList(ZelStrNode* list, const char* text);
/* Any node of the list will do, and null stands for an empty list, so the caller need not track
   the tail. To walk the list afterwards use ZelList, which first goes back through prev to the
   head. */
ZELAPI ZelStrNode* ZelAPI_POST_AddToList(ZelStrNode* anyNodeOrNull, const char* text);
/* Here the last node is expected, unlike ZelAPI_POST_AddToList, which takes any node. A caller
   adding several texts has to keep the tail up to date between calls. */
ZELAPI ZelStrNode* ZelAPI_POST_BuildMes(ZelStrNode* last, const char* text);
/* Works from any node and hands the count and the head back through its pointers. In C++,
   ZelList::count and ZelList::head give the same two values by walking prev and then next. */
ZELAPI void ZelAPI_POST_cnttlist(int* count, ZelStrNode** first, ZelStrNode* anyNode);
/* Expects the head of the list. When only some other node is at hand, ListHead in zelxx.h finds
   the head; starting in the middle would leave the nodes before it out. */
ZELAPI void ZelAPI_POST_DescDisPmes(ZelStrNode* first);
ZELAPI void ZelAPI_POST_DspModl(ZelStrNode* anyNode);

/* ---- base/paths ---- */
ZELAPI int ZelAPI_GetAbsoluteFilename(char* out /* >= ZEL_PATH_BUFFER */, const char* folder, const char* file);
/* The result comes back as a pointer, while ZelAPI_GetAbsoluteFilename writes into a caller's
   buffer of at least ZEL_PATH_BUFFER bytes. A ZelText can own the returned text and release it at
   the end of the scope. */
ZELAPI char* ZelAPI_GetRelativeFilename(const char* folder, const char* path, GlVar ctx);
ZELAPI int ZelAPI_POST_IsDirect(const char* name);

/* ---- base/streams ---- */
ZELAPI int ZelAPI_POST_FlCnt(GlVar ctx, const char* path);
ZELAPI const char* ZelAPI_POST_OutAscBin(int fileMode);
ZELAPI void ZelAPI_POST_SetOdTnio(GlVar ctx, ZelStream* s);
/* Streams are closed by path and not by ZelStream pointer, so keep the path text that was given to
   ZelAPI_POST_SiOpen. Pointers to the stream must not be used after the close. */
ZELAPI int ZelAPI_POST_SioClose(GlVar ctx, const char* path);
ZELAPI int ZelAPI_POST_SioExist(GlVar ctx, const char* path);
/* Returns null when the stream can't be opened, so test the result before ZelAPI_POST_SioWrite
   gets it. */
ZELAPI ZelStream* ZelAPI_POST_SiOpen(GlVar ctx, const char* path, const char* mode, int bufsize, int a, int b);
/* Looks a stream up by path alone, without a context. Use the same path text as for the opening. */
ZELAPI ZelStream* ZelAPI_POST_SioPtr(const char* path);
ZELAPI int ZelAPI_POST_SioWrite(ZelStream* s, const char* text, int* count, const char* lineEnd, void* r, int* r2);

/* ---- core/context ---- */
ZELAPI GlVar ZelAPI_CreatGlobalVar(void);
/* Ends the life of a context made by ZelAPI_CreatGlobalVar. Guards on that context must be gone
   first: the destructor of SkipErrorGuard reads ctx->settings and that of SysVarGuard calls the
   engine with ctx. */
ZELAPI void ZelAPI_DeleteGlobalVar(GlVar ctx);
ZELAPI unsigned ZelAPI_POST_GetCheckList(GlVar ctx);
ZELAPI int ZelAPI_POST_GetCldataInp(GlVar ctx);
ZELAPI int ZelAPI_POST_GetCldataInpNci(GlVar ctx);
ZELAPI int ZelAPI_POST_GetcOnpRecLeft2Right(GlVar ctx);
ZELAPI int ZelAPI_POST_GetEiSo2aPt(GlVar ctx);
ZELAPI int ZelAPI_POST_GetOutSpace(GlVar ctx);
ZELAPI int ZelAPI_POST_Initial(GlVar ctx, int mode, void* reserved);
/* Takes the whole word of bits with no mask. To switch one bit on, read the word with
   ZelAPI_POST_GetCheckList, change it and write it back: 5 with bit 2 added is 7, whereas passing
   2 alone would not carry the 5 over. */
ZELAPI void ZelAPI_POST_SetCheckList(GlVar ctx, unsigned bits);
/* This setter has a getter, ZelAPI_POST_GetCldataInp, so a caller that changes the type for one
   job can save the old value and put it back, in the way SkipErrorGuard does for skipError. */
ZELAPI void ZelAPI_POST_SetCldataInp(GlVar ctx, int type);
ZELAPI void ZelAPI_POST_SetCldataInpNci(GlVar ctx, int kind);
ZELAPI void ZelAPI_POST_SetcOnpRecLeft2Right(GlVar ctx, int on);
ZELAPI void ZelAPI_POST_SetCsOnOff(GlVar ctx, int on);
ZELAPI void ZelAPI_POST_SetEiSo2aPt(GlVar ctx, int on);
/* One letter apart from ZelAPI_POST_SetMacType below, with the same parameter types. A mix-up
   compiles without a message, so check the name and not only the call's shape. */
ZELAPI void ZelAPI_POST_SetMachType(GlVar ctx, int type);
ZELAPI void ZelAPI_POST_SetMacType(GlVar ctx, int mode);
ZELAPI void ZelAPI_POST_SetOutSpace(GlVar ctx, int on);
/* Takes no context, so the mode can't be chosen for one context only, in contrast to the setters
   around it. */
ZELAPI void ZelAPI_POST_SetPramek_aPiCall(int mode);
ZELAPI void ZelAPI_POST_SetProjna(GlVar ctx, const char* name);
/* The old setting is read from ctx->settings->skipError, as SkipErrorGuard does before it passes
   1. Guards can be nested: starting from 0, the outer one saves 0, the inner one saves 1 and puts
   back 1, and the outer one ends with 0 again. */
ZELAPI void ZelAPI_POST_SetSkipError(GlVar ctx, int on);
ZELAPI void ZelAPI_SetAppLook(int look);

/* ---- core/settings ---- */
ZELAPI int ZelAPI_CopyRegistryKey(char* oldKey, char* newKey, int r);
ZELAPI ZelMfg* ZelAPI_Get_Mfg(void);
/* The folder and extension calls take no context, so they are not settings of one GlVar. The const
   result can't go into a ZelText or to ZelAPI_POST_Free without a cast; copy it when it has to
   survive a later change of the setting. */
ZELAPI const char* ZelAPI_GetAptDirectory(void);
ZELAPI const char* ZelAPI_GetAptExtension(void);
ZELAPI const char* ZelAPI_GetCodDirectory(void);
ZELAPI const char* ZelAPI_GetCodExtension(void);
ZELAPI const char* ZelAPI_GetLstDirectory(void);
ZELAPI const char* ZelAPI_GetLstExtension(void);
ZELAPI const char* ZelAPI_GetMRUFile(int index);
ZELAPI const char* ZelAPI_GetPrjDirectory(void);
ZELAPI const char* ZelAPI_GetPrjExtension(void);
ZELAPI const char* ZelAPI_GetTmpDirectory(void);
ZELAPI int ZelAPI_POST_ConFigi(GlVar ctx, const char* programFolder);
/* The calls of this group take no argument and act on the stored text itself. Drop any pointer
   that came from the matching getter before calling, and fetch it again afterwards. */
ZELAPI void ZelAPI_POST_FreeAptDir(void);
ZELAPI void ZelAPI_POST_FreeAptExt(void);
/* The group does not cover every setting: the code extension has a release call, but the folder of
   ZelAPI_POST_GetCoDir has none, nor have those of GetDirDir, GetMachDir, GetPrjDir and GetTmpDir. */
ZELAPI void ZelAPI_POST_FreeCodExt(void);
ZELAPI void ZelAPI_POST_FreeDefDir(void);
ZELAPI void ZelAPI_POST_FreeDocDir(void);
ZELAPI void ZelAPI_POST_FreeErrDir(void);
ZELAPI void ZelAPI_POST_FreeLngDir(void);
ZELAPI void ZelAPI_POST_FreelstDir(void);
ZELAPI void ZelAPI_POST_FreelstExt(void);
ZELAPI void ZelAPI_POST_FreePrjExt(void);
ZELAPI void ZelAPI_POST_FreeUsrDir(void);
ZELAPI const char* ZelAPI_POST_GetAptDir(void);
ZELAPI const char* ZelAPI_POST_GetAptExt(void);
ZELAPI const char* ZelAPI_POST_GetCnfFed(void);
ZELAPI int ZelAPI_POST_GetCnfFedInd(int reserved);
ZELAPI const char* ZelAPI_POST_GetCodExt(void);
ZELAPI const char* ZelAPI_POST_GetCoDir(void);
ZELAPI const char* ZelAPI_POST_GetDefDir(void);
ZELAPI const char* ZelAPI_POST_GetDirDir(void);
ZELAPI const char* ZelAPI_POST_GetDocDir(void);
ZELAPI const char* ZelAPI_POST_GetErrDir(void);
ZELAPI int ZelAPI_POST_GetLanguageInp(void);
ZELAPI const char* ZelAPI_POST_GetLngDir(void);
ZELAPI const char* ZelAPI_POST_GetlstDir(void);
ZELAPI const char* ZelAPI_POST_GetlstExt(void);
ZELAPI const char* ZelAPI_POST_GetMachDir(void);
ZELAPI const char* ZelAPI_POST_GetPrjDir(void);
ZELAPI const char* ZelAPI_POST_GetPrjExt(void);
ZELAPI const char* ZelAPI_POST_GetTmpDir(void);
ZELAPI const char* ZelAPI_POST_GetUsrDir(void);
ZELAPI int ZelAPI_POST_IniFSave(void);
ZELAPI void ZelAPI_POST_ResetAplDir(void);
ZELAPI void ZelAPI_POST_SeIniPath(const char* path);
ZELAPI void ZelAPI_POST_SetAplDir(const char* folder);
ZELAPI void ZelAPI_POST_SetAptDir(const char* text);
ZELAPI void ZelAPI_POST_SetAptExt(const char* text);
ZELAPI void ZelAPI_POST_SetCnfFed(const char* command);
ZELAPI void ZelAPI_POST_SetCodExt(const char* text);
ZELAPI void ZelAPI_POST_SetCoDir(const char* text);
ZELAPI void ZelAPI_POST_SetDirDir(const char* text);
ZELAPI void ZelAPI_POST_SetDocDir(const char* text);
ZELAPI void ZelAPI_POST_SetErrDir(const char* text);
ZELAPI void ZelAPI_POST_SetLanguageInp(int language);
ZELAPI void ZelAPI_POST_SetLngDir(const char* text);
ZELAPI void ZelAPI_POST_SetlstDir(const char* text);
ZELAPI void ZelAPI_POST_SetlstExt(const char* text);
ZELAPI void ZelAPI_POST_SetMachDir(const char* text);
/* Differs from the other SetMalloc calls: it takes the folder text and returns an int, while the
   others take a size and return a writable pointer. */
ZELAPI int ZelAPI_POST_SetMallocAplDir(const char* folder, int r);
/* This form returns writable memory of the asked size for the caller to fill, where
   ZelAPI_POST_SetAptDir takes a finished text. The size must count the NUL, so "/tmp" needs 5, and
   writing has to stay within it. */
ZELAPI char* ZelAPI_POST_SetMallocAptDir(int size);
ZELAPI char* ZelAPI_POST_SetMallocAptExt(int size);
ZELAPI char* ZelAPI_POST_SetMallocCodExt(int size);
ZELAPI char* ZelAPI_POST_SetMallocCoDir(int size);
ZELAPI char* ZelAPI_POST_SetMallocDirDir(int size);
ZELAPI char* ZelAPI_POST_SetMallocDocDir(int size);
ZELAPI char* ZelAPI_POST_SetMallocErrDir(int size);
ZELAPI char* ZelAPI_POST_SetMallocLngDir(int size);
ZELAPI char* ZelAPI_POST_SetMalloclstDir(int size);
ZELAPI char* ZelAPI_POST_SetMalloclstExt(int size);
ZELAPI char* ZelAPI_POST_SetMallocMachDir(int size);
ZELAPI char* ZelAPI_POST_SetMallocPrjDir(int size);
ZELAPI char* ZelAPI_POST_SetMallocPrjExt(int size);
ZELAPI char* ZelAPI_POST_SetMallocTmpDir(int size);
ZELAPI char* ZelAPI_POST_SetMallocUsrDir(int size);
/* The SetNew calls have neither argument nor result. What they did can only be seen through the
   matching getter, so a pointer read before the call should be read again. */
ZELAPI void ZelAPI_POST_SetNewAptDir(void);
ZELAPI void ZelAPI_POST_SetNewAptExt(void);
ZELAPI void ZelAPI_POST_SetNewCodExt(void);
ZELAPI void ZelAPI_POST_SetNewCoDir(void);
ZELAPI void ZelAPI_POST_SetNewDefDir(void);
ZELAPI void ZelAPI_POST_SetNewDirDir(void);
ZELAPI void ZelAPI_POST_SetNewDocDir(void);
ZELAPI void ZelAPI_POST_SetNewErrDir(void);
ZELAPI void ZelAPI_POST_SetNewLngDir(void);
ZELAPI void ZelAPI_POST_SetNewlstDir(void);
ZELAPI void ZelAPI_POST_SetNewlstExt(void);
ZELAPI void ZelAPI_POST_SetNewMachDir(void);
ZELAPI void ZelAPI_POST_SetNewPrjDir(void);
ZELAPI void ZelAPI_POST_SetNewPrjExt(void);
ZELAPI void ZelAPI_POST_SetNewTmpDir(void);
ZELAPI void ZelAPI_POST_SetNewUsrDir(void);
ZELAPI void ZelAPI_POST_SetPrjDir(const char* text);
ZELAPI void ZelAPI_POST_SetPrjExt(const char* text);
ZELAPI void ZelAPI_POST_SetTmpDir(const char* text);
ZELAPI void ZelAPI_POST_SetUsrDir(const char* text);
/* For this folder the setter and the SetMalloc form go without POST_ in their names, while the
   getter, the SetNew form and the release call have it. A search for one prefix misses half of the
   set. */
ZELAPI void ZelAPI_SetDefDir(const char* text);
ZELAPI char* ZelAPI_SetMallocDefDir(int size);
ZELAPI void ZelAPI_SetMRUFile(const char* path);

/* ---- core/callbacks ---- */
ZELAPI void ZelAPI_LoadCallStackCallback(ZelCallStackFn fn);
/* Each slot holds one handler for the whole process, so loading a second one replaces the first.
   The loaders return nothing, so the previous handler can't be asked for and restored; whoever
   needs it back must remember it. */
ZELAPI void ZelAPI_LoadErrorCallback(ZelErrorFn fn);
ZELAPI void ZelAPI_LoadJournalCallback(ZelJournalFn fn);
/* The engine runs on the caller's thread and waits for the handler's answer. A dialog opened here
   therefore holds up the engine call that raised it until the user has chosen. */
ZELAPI void ZelAPI_LoadMessageBoxCallback(ZelMessageBoxFn fn);
ZELAPI void ZelAPI_LoadPostBrsetlinCallback(ZelBrsetlinFn fn);
ZELAPI void ZelAPI_LoadPostDbinitCallback(ZelDbinitFn fn);
ZELAPI void ZelAPI_LoadPostDbIsBreakCallback(ZelDbIsBreakFn fn);
ZELAPI void ZelAPI_LoadPostDbmainCallback(ZelDbmainFn fn);
ZELAPI void ZelAPI_LoadPostDbUpdatetapeCallback(ZelDbUpdatetapeFn fn);
/* This loader and those for mimic and machine moves spell "CallBack" with a capital B, the others
   "Callback". C symbols are case-sensitive, so a lookup by name has to follow the exact spelling. */
ZELAPI void ZelAPI_LoadPostGetCstringCallBack(ZelGetCstringFn fn);
ZELAPI void ZelAPI_LoadPostMacCreatCallback(ZelMacCreatFn fn);
ZELAPI void ZelAPI_LoadPostMimicCallBack(ZelMimicFn fn);
ZELAPI void ZelAPI_LoadPostMoveMachineAllCallBack(ZelMoveMachineAllFn fn);
ZELAPI void ZelAPI_LoadPostMoveMachineAxisCallBack(ZelMoveMachineAxisFn fn);
ZELAPI void ZelAPI_LoadPostMoveMachineShowCallBack(ZelMoveMachineShowFn fn);
ZELAPI void ZelAPI_LoadPostWinProgCallback(ZelWinProgFn fn);
ZELAPI void ZelAPI_LoadUpdateProgressCallback(ZelUpdateProgressFn fn);

/* ---- core/messages ---- */
ZELAPI const char* ZelAPI_LangGetString(int number);
/* Addresses the message by number and fills it with a single argument text.
   ZelAPI_POST_ErrMsgAppend below takes the text itself and returns the message entry. */
ZELAPI void ZelAPI_POST_ErrMsg(GlVar ctx, int number, const char* arg);
ZELAPI ZelMessage* ZelAPI_POST_ErrMsgAppend(GlVar ctx, int id, const char* text, unsigned flags);
ZELAPI char* ZelAPI_POST_LangFlDiag(char* filter);

/* ---- core/buffers ---- */
ZELAPI const char* ZelAPI_POST_GetBuffer1(GlVar ctx);
/* Only the first buffer takes a context. This one and the third are reached without one, so work
   on two contexts meets in the same text, and a value has to be copied before other code sets the
   buffer. */
ZELAPI const char* ZelAPI_POST_GetBuffer2(void);
ZELAPI const char* ZelAPI_POST_GetBuffer3(void);
ZELAPI void ZelAPI_POST_SetBuffer1(GlVar ctx, const char* text);
ZELAPI void ZelAPI_POST_SetBuffer2(const char* text);
ZELAPI void ZelAPI_POST_SetBuffer3(const char* text);

/* ---- geom/fits ---- */
ZELAPI int ZelAPI_Angle_Arc(const double start[3], const double centre[3], const double end[3], const double axis[3], double* angle);
/* The inputs are const and the answer goes into centre, so use centre only after the return value
   has been checked. */
ZELAPI int ZelAPI_CenterFourPoint(const double p1[3], const double p2[3], const double p3[3], const double p4[3], double centre[3]);
/* Three points on one straight line have no common centre, so the return value decides whether
   centre may be used. As an example with a solution, (1,0,0), (0,1,0) and (-1,0,0) lie around
   (0,0,0). */
ZELAPI int ZelAPI_CenterThreePoint(const double p1[3], const double p2[3], const double p3[3], double centre[3]);
/* Because of the const, a C caller before C23 needs a cast to pass an ordinary double[3][3]; C++
   accepts it as it is. R is a true two-dimensional array, so a flat array of 9 doubles does not
   fit either. */
ZELAPI double ZelAPI_GetAngleFromMatrix(const double n[3], const double R[3][3]);
/* R, q and xyz are outputs that the caller provides with room for 9, 4 and 3 doubles. In C an
   array parameter is only a pointer, so the sizes in brackets are not checked for the single-row
   arrays. The context comes last here, not first as in the POST calls. */
ZELAPI int ZelAPI_GetMatrix_2Line(double tol, const double c1[3], const double c2[3], const double p1[3], const double p2[3], double angle, double R[3][3], double q[4], double xyz[3], GlVar ctx);
/* Has no angle, in contrast to the two-line and face-point forms. Three matching point pairs
   already fix a rotation, whereas a line or a face normal alone leaves a turn about itself open. */
ZELAPI int ZelAPI_GetMatrix_3Point(double tol, const double c1[3], const double c2[3], const double c3[3], const double p1[3], const double p2[3], const double p3[3], double R[3][3], double q[4], double xyz[3], GlVar ctx);
/* Takes child point and face first, then parent point and face, and has no tolerance. The vectors
   have the same type, so swapping child and parent compiles and changes the direction of the
   result. */
ZELAPI int ZelAPI_GetMatrix_FacePoint(const double childPoint[3], const double childFace[3], const double parentPoint[3], const double parentFace[3], double angle, double R[3][3], double q[4], double xyz[3], GlVar ctx);
/* Three points in one line define no plane, so check the return value before using normal and
   constant. */
ZELAPI int ZelAPI_GetPlaneThreePoints(const double p1[3], const double p2[3], const double p3[3], double normal[3], double* constant);
/* Each line is given by two points on it, a1 with a2 and b1 with b2. Lines in space can be
   parallel or pass each other without meeting, so point counts only after the return value has
   been tested. */
ZELAPI int ZelAPI_IntersectionLines(const double a1[3], const double a2[3], const double b1[3], const double b2[3], double point[3]);
ZELAPI double ZelAPI_Mround(double value, int decimals);
/* Wants a double[4][4]. The flat double[16] matrices of the vendor tree hold the same number of
   values but do not convert to this type. */
ZELAPI void ZelAPI_POST_MatIdnt(double m[4][4]);
/* v is not const, unlike the inputs of ZelAPI_POST_VecPrdct, so the vector is changed in place.
   Keep a copy if the original is still needed. */
ZELAPI double ZelAPI_POST_VecNrml(double v[3]);
/* out is a third array beside the two inputs. Keep it separate from a and b, since every component
   of a cross product needs components of both inputs that an early write would destroy. */
ZELAPI void ZelAPI_POST_VecPrdct(const double a[3], const double b[3], double out[3]);

/* ---- geom/arcs ---- */
ZELAPI int ZelAPI_GetArcStep(const double axis[3], const double step[3], const double centre[3], const double p0[3], int i, double out[3]);
/* Call this before ZelAPI_GetArcStep: the step it reports is an input there, together with the
   same p0, centre and axis. A 90 degree arc with maxStepDeg 10 needs at least 9 steps. The two
   calls list their vectors in different order, and as all are double pointers the compiler won't
   notice a swap. */
ZELAPI int ZelAPI_GetArcStepInfo(const double p0[3], const double centre[3], const double end[3], const double axis[3], double maxStepDeg, double tol, int* n, double first[3], double step[3]);

/* ---- xml ---- */
ZELAPI int ZelAPI_Get_Xml_Attrib_Amount(ZelXmlNode* el);
/* Names and values come back as char*, engine texts that the caller releases. TakeEngineText in
   machinexml.h copies such a text into a std::string and releases it in one go. */
ZELAPI char* ZelAPI_Get_Xml_Attrib_Name(ZelXmlNode* node);
ZELAPI char* ZelAPI_Get_Xml_Attrib_Val(ZelXmlNode* node);
ZELAPI int ZelAPI_Get_Xml_Child_Amount(ZelXmlNode* el);
/* Finds a document by the name it was loaded under, the second argument of ZelAPI_LoadXmlFile, and
   not by its path. The vendor machine reader relies on this and looks for "Start". */
ZELAPI ZelXmlNode* ZelAPI_Get_Xml_Hold_By_Name(const char* name, GlVar ctx);
ZELAPI ZelXmlNode* ZelAPI_Get_Xml_Hold_Tag(ZelXmlNode* doc);
ZELAPI ZelXmlNode* ZelAPI_Get_Xml_Next_Tag(ZelXmlNode* el);
ZELAPI ZelXmlNode* ZelAPI_Get_Xml_Parent_Tag(ZelXmlNode* el);
/* Attributes are nodes of the same type as elements, so the compiler can't tell them apart. Pass
   the node returned here to ZelAPI_Get_Xml_Attrib_Name and ZelAPI_Get_Xml_Attrib_Val; the Tag
   calls are for elements. */
ZELAPI ZelXmlNode* ZelAPI_Get_Xml_Tag_Attrib(ZelXmlNode* el, int index);
ZELAPI ZelXmlNode* ZelAPI_Get_Xml_Tag_By_Name(ZelXmlNode* el, const char* name);
/* ZelAPI_Get_Xml_Child_Amount gives the number of children to loop over. A null result has to be
   tested before the node is used. */
ZELAPI ZelXmlNode* ZelAPI_Get_Xml_Tag_Child(ZelXmlNode* el, int index);
ZELAPI char* ZelAPI_Get_Xml_Tag_Name(ZelXmlNode* el);
ZELAPI char* ZelAPI_Get_Xml_Tag_Val(ZelXmlNode* el);
ZELAPI int ZelAPI_LoadXmlFile(const char* path, const char* name, GlVar ctx);
/* Treat nodes fetched for this context as gone after the call. Whatever is still needed must have
   been copied before, as the vendor machine reader does with every text. */
ZELAPI void ZelAPI_XmlInitialise(GlVar ctx);

/* ---- lang/compiler ---- */
ZELAPI int ZelAPI_POST_DoComp(GlVar ctx, ZelLine* headLine);
ZELAPI void ZelAPI_POST_DspCheck(ZelSyntaxError* list);
ZELAPI int ZelAPI_POST_FormatFunc(GlVar ctx, const char* form);
ZELAPI void ZelAPI_POST_FrComp(ZelLine* first, ZelLine* last);
/* The switch takes no context, while the error list below is set for one context. */
ZELAPI void ZelAPI_POST_SetSynChk(int on);
ZELAPI void ZelAPI_POST_SetSynList(GlVar ctx, ZelSyntaxError* list);
ZELAPI void ZelAPI_POST_syn_dispose_syntax(ZelStrNode* list);
/* Expects the last node, as ZelAPI_POST_BuildMes does, so the caller keeps the tail while adding
   and the head for releasing the list. */
ZELAPI ZelStrNode* ZelAPI_POST_SynAddSynTxt(ZelStrNode* last, const char* text);
/* The void* accepts a pointer of any type, so the compiler can't catch a wrong one here. */
ZELAPI void ZelAPI_POST_SynDispSynFrm(void* form);

/* ---- lang/env ---- */
ZELAPI void ZelAPI_POST_EnvAddGrabage(ZelEnv* env, ZelValue* value);
ZELAPI int ZelAPI_POST_EnvAssItm(GlVar ctx, const char* name, ZelValue* value);
/* C has no overloading, so there is one build call for each kind of value: int, double and text.
   All three give a ZelValue, which ZelAPI_POST_EnvDisposItm takes whichever call made it. */
ZELAPI ZelValue* ZelAPI_POST_EnvBuildInt(int value);
ZELAPI ZelValue* ZelAPI_POST_EnvBuildReal(double value);
ZELAPI ZelValue* ZelAPI_POST_EnvBuildStr(const char* text);
ZELAPI void ZelAPI_POST_EnvDisp(GlVar ctx, ZelEnv* env);
/* Takes a single value, while ZelAPI_POST_EnvDisp above takes a whole environment. A value must
   have one owner only, or it would be released twice. */
ZELAPI void ZelAPI_POST_EnvDisposItm(ZelValue* value);
/* alsoGlobal widens the search to the global variables; with 0 a name that exists only there is
   not found. The result is the value, whereas ZelAPI_POST_ExistVar gives the variable entry. */
ZELAPI ZelValue* ZelAPI_POST_EnvGetVar(GlVar ctx, const char* name, int alsoGlobal);
ZELAPI ZelEnv* ZelAPI_POST_EnvNew(GlVar ctx, const char* statementText);
ZELAPI ZelVariable* ZelAPI_POST_ExistVar(GlVar ctx, const char* name);

/* ---- lang/eval ---- */
ZELAPI int ZelAPI_POST_AssAtm(GlVar ctx, const char* assignment);
/* Returns null for an expression that can't be evaluated, so test the result before reading it. */
ZELAPI ZelValue* ZelAPI_POST_EvAluaTe(GlVar ctx, const char* expr);

/* ---- lang/reswords ---- */
ZELAPI char* ZelAPI_POST_GetStmt(const char* lineText, void* reserved);
ZELAPI int ZelAPI_POST_ZelgEtRes(GlVar ctx, const char* word);

/* ---- project/macros ---- */
ZELAPI int ZelAPI_POST_AddMacFnc(GlVar ctx, ZelMacro* m);
ZELAPI int ZelAPI_POST_FreeMacFnc(GlVar ctx, ZelMacro* m);
ZELAPI char* ZelAPI_POST_gCldTxt(ZelStatement* stmt);
/* Searches from the macro passed as first and takes no context. Starting from a later macro
   therefore leaves the earlier ones out. */
ZELAPI ZelMacro* ZelAPI_POST_GetMacPntp(ZelMacro* first, const char* text, int significantChars, int emulator);
ZELAPI ZelMacro* ZelAPI_POST_GetStPntm(GlVar ctx);
ZELAPI ZelStrNode* ZelAPI_POST_GetWatchListPost(GlVar ctx);
ZELAPI ZelStrNode* ZelAPI_POST_GetWatchListTape(GlVar ctx);
/* This pointer has both a getter and a setter, so code that switches the macro for a while can
   save it here and restore it with ZelAPI_POST_SetWrkPntm. */
ZELAPI ZelMacro* ZelAPI_POST_GetWrkPntm(GlVar ctx);
ZELAPI int ZelAPI_POST_IsMacrOk(ZelMacro* m, int mode);
ZELAPI int ZelAPI_POST_IsToReturn(GlVar ctx, const char* lineText);
/* r1, r2, kind and place are four ints in a row, so a swapped pair compiles. Check the order
   against this line when changing a call. */
ZELAPI ZelLine* ZelAPI_POST_MacAddStat(GlVar ctx, const char* text, int r1, int r2, int kind, int place, void* reserved);
ZELAPI ZelLine* ZelAPI_POST_MacAlin(ZelLine* line, const char* text);
/* Give up the line pointer after this call, and read its next neighbour beforehand if a loop has
   to go on from it. */
ZELAPI int ZelAPI_POST_MacDeLine(GlVar ctx, ZelLine* line);
ZELAPI int ZelAPI_POST_MaCldCom(const char* headPattern, ZelStatement* stmt, int count, int mode);
ZELAPI int ZelAPI_POST_MacUnld(GlVar ctx, ZelMacro* m);
ZELAPI int ZelAPI_POST_MSPShow(GlVar ctx, ZelMacro* m);
ZELAPI ZelMacro* ZelAPI_POST_NewMac(GlVar ctx, const char* head);
ZELAPI void ZelAPI_POST_SetMacdList(GlVar ctx, ZelStrNode* list);
ZELAPI void ZelAPI_POST_SetTmpPntm(GlVar ctx, ZelMacro* m);
/* The post and tape watch lists have the same type and separate setters, so passing one for the
   other goes unnoticed by the compiler. */
ZELAPI void ZelAPI_POST_SetWatchListPost(GlVar ctx, ZelStrNode* list);
ZELAPI void ZelAPI_POST_SetWatchListTape(GlVar ctx, ZelStrNode* list);
ZELAPI void ZelAPI_POST_SetWrkPntm(GlVar ctx, ZelMacro* m);
ZELAPI void ZelAPI_POST_SortMac(GlVar ctx);

/* ---- project/menublock ---- */
ZELAPI void ZelAPI_POST_FreeSysVar(GlVar ctx);
/* The call has no size argument and can't check the buffer, so the 256 bytes are the caller's
   duty. */
ZELAPI int ZelAPI_POST_GetInit(GlVar ctx, const char* name, char* buf /* >= 256 */, int selector);
/* Needs 1024 bytes, four times as many as ZelAPI_POST_GetInit. A buffer shared by both calls must
   have the larger size. */
ZELAPI ZelLine* ZelAPI_POST_GetMacroLine(GlVar ctx, const char* head, const char* keyword, const char* open, char* buf /* >= 1024 */, const char* kind, const char* sep, int selector);
ZELAPI ZelTableVar* ZelAPI_POST_InterGetTable(GlVar ctx, const char* name);
ZELAPI int ZelAPI_POST_IsMarker(GlVar ctx, const char* line, const char* kind, const char* sep);
/* d, i and text are separate outputs for a real, an integer and a text. Set them to known values
   before the call so that one left untouched can be recognised. */
ZELAPI ZelParam* ZelAPI_POST_IsValidTokPtr(GlVar ctx, ZelParam* p, double* d, int* i, char** text, void* reserved);
ZELAPI int ZelAPI_POST_IsVarStr(GlVar ctx, const char* line, const char* name);
ZELAPI int ZelAPI_POST_SetAdMaLine(GlVar ctx, const char* head, const char* key, const char* line, const char* how, const char* kind, const char* sep);
ZELAPI int ZelAPI_POST_SetInit(GlVar ctx, const char* name, const char* source, int selector);
/* Six texts follow the context in a row, and ZelAPI_POST_SetAdMaLine has the same shape with head
   and key in front. A swapped pair or the wrong one of the two calls compiles without a message. */
ZELAPI int ZelAPI_POST_SetMacLine(GlVar ctx, const char* macro, const char* name, const char* line, const char* how, const char* kind, const char* sep);
/* Has to be matched by ZelAPI_POST_FreeSysVar on every way out of the scope. SysVarGuard does this
   in its destructor, so an early return or an exception does not leave the pair open. */
ZELAPI void ZelAPI_POST_SetSysVar(GlVar ctx);
/* The returned text is the caller's to release; a ZelText around the call does it and also turns a
   null into an empty string through c_str(). */
ZELAPI char* ZelAPI_POST_ZelGetVar(GlVar ctx, const char* macro, const char* name);

/* ---- project/controller ---- */
ZELAPI ZelRegister* ZelAPI_POST_AddAddr(GlVar ctx, const char* name);
ZELAPI int ZelAPI_POST_AddTabl(GlVar ctx, const char* names);
/* The number of dotted parts gives the depth: "G" names a group, "G.M" a member in it and
   "G.M.CODE" a function in that member. */
ZELAPI int ZelAPI_POST_AdMode(GlVar ctx, const char* path /* "G", "G.M" or "G.M.CODE" */);
/* values must point to at least n doubles, since the length is known only from n. */
ZELAPI ZelCtlTableEntry* ZelAPI_POST_ConAddTable(ZelCtlTable* table, int index, const double* values, int n);
ZELAPI int ZelAPI_POST_ConConAddr(GlVar ctx, ZelFunction* f, int mode);
ZELAPI void ZelAPI_POST_ConDispActive(ZelStrNode* list);
ZELAPI void ZelAPI_POST_ConDispApt(ZelFuncApt* list);
ZELAPI void ZelAPI_POST_ConDispFunc(GlVar ctx, ZelFunction* f);
ZELAPI void ZelAPI_POST_ConDispTabl(ZelCtlTable* table, int n);
ZELAPI void ZelAPI_POST_ConDispUse(ZelUseEntry* list);
ZELAPI int ZelAPI_POST_ConFuncActive(GlVar ctx, const char* code, const char* modes);
ZELAPI int ZelAPI_POST_ConFuncUse(GlVar ctx, ZelFunction* f, const char* names, int mode);
ZELAPI int ZelAPI_POST_ConFuncUseAxis(ZelFunction* f, const char* flags);
ZELAPI ZelFunction* ZelAPI_POST_CrFunc(GlVar ctx, const char* code, int modal, int a, int b, int c, int d, int output, int options);
ZELAPI int ZelAPI_POST_DelMode(GlVar ctx, const char* path);
ZELAPI int ZelAPI_POST_DelTabl(GlVar ctx, const char* names);
ZELAPI int ZelAPI_POST_DeltAddr(GlVar ctx, const char* name);
ZELAPI int ZelAPI_POST_DumyAddrSpik(GlVar ctx, ZelRegister* reg);
ZELAPI ZelFuncApt* ZelAPI_POST_FncAptAdCom(GlVar ctx, ZelFunction* f, const char* data, const char* condition);
ZELAPI ZelFuncApt* ZelAPI_POST_FncAptCom(GlVar ctx, ZelFunction* f, const char* data, const char* condition, int mode);
ZELAPI int ZelAPI_POST_FncBuildModApt(GlVar ctx, ZelFunction* f);
ZELAPI void ZelAPI_POST_FreeUTable(ZelTableLink* link);
ZELAPI ZelCtlTable* ZelAPI_POST_GcOnTabl(GlVar ctx, const char* name);
ZELAPI ZelTape* ZelAPI_POST_GeTapeBlk(GlVar ctx);
ZELAPI ZelRegister* ZelAPI_POST_GetConAddr(GlVar ctx);
ZELAPI ZelFunction* ZelAPI_POST_GetConFunc(GlVar ctx);
/* Returns the ZelTableLink type that ZelAPI_POST_FreeUTable takes. Test for null first. */
ZELAPI ZelTableLink* ZelAPI_POST_GetMallocTabl(ZelRegister* reg);
ZELAPI ZelMember* ZelAPI_POST_GetMemberByFunc(ZelFunction* f);
ZELAPI ZelFunction* ZelAPI_POST_GetModeActiveFunc(GlVar ctx, ZelMember* member);
ZELAPI int ZelAPI_POST_GMfUnc(const char* text);
ZELAPI ZelMember* ZelAPI_POST_Gmodfunc(ZelFunction* f);
/* The next function differs only in the case of one letter and has the same parameters and result.
   Both are separate symbols, so a slip in the case compiles, links and calls the other one. */
ZELAPI ZelFunction* ZelAPI_POST_GpFunc(GlVar ctx, const char* code);
ZELAPI ZelFunction* ZelAPI_POST_gpFunc(GlVar ctx, const char* code);
ZELAPI int ZelAPI_POST_IniMode(GlVar ctx, const char* path);
ZELAPI ZelRegister* ZelAPI_POST_LookAddr(GlVar ctx, const char* name);
ZELAPI ZelFunction* ZelAPI_POST_LookFunc(GlVar ctx, const char* code);
ZELAPI ZelModeGroup* ZelAPI_POST_ModeGtitle(GlVar ctx, const char* name);
ZELAPI ZelFunction* ZelAPI_POST_MrtFunc(GlVar ctx, ZelModeGroup* group, const char* member);
/* Names the function by its position in the member, while ZelAPI_POST_RemoveFuncMember names it by
   pointer. Positions noted before a removal should be determined anew, which the pointer form does
   not need. */
ZELAPI int ZelAPI_POST_RemoveFuncFromMember(ZelMember* member, int index);
ZELAPI int ZelAPI_POST_RemoveFuncMember(ZelMember* member, ZelFunction* f);
ZELAPI void ZelAPI_POST_RhshFunc(GlVar ctx);
ZELAPI void ZelAPI_POST_SetConAddr(GlVar ctx, ZelRegister* list);
ZELAPI void ZelAPI_POST_SetConFunc(GlVar ctx, ZelFunction* list);
ZELAPI int ZelAPI_POST_UAddFunc(GlVar ctx, const char* line, int kind);

/* ---- project/grammar ---- */
ZELAPI void ZelAPI_BuildFromToString(ZelVarDim* dims, int count, char** from, char** to);
/* A double can't say "not set", so the values have switches of their own further along: notExist
   goes with notExistOn, notExistCond with notExistCondOn and initial with createWithInitial. A
   notExist of 0 with notExistOn 1 is a real value; with notExistOn 0 it is only a filler. */
ZELAPI ZelFreeVar* ZelAPI_POST_BuildFreeVar(GlVar ctx, const char* startChars, const char* endChars, const char* allowed, int minLen, int maxLen, const char* mustStart, const char* mustEnd, int from, int to, const char* checkMacro, const char* activeMacro, double notExist, double notExistCond, double initial, int allowIndex, int reserved, int createWithInitial, int notExistOn, int notExistCondOn, int vacancy, int allowString);
/* These texts are plain char*, not const as in most of the calls here. Pass writable texts and no
   literals. */
ZELAPI ZelCeError* ZelAPI_POST_CEerrAppend(GlVar ctx, int id, char* name, char* driven, char* condition, char* message, char* macro, unsigned flags);
ZELAPI void ZelAPI_POST_ConDispGrammarAll(GlVar ctx, int a, int b);
ZELAPI void ZelAPI_POST_DelAllVarDef(GlVar ctx);
ZELAPI void ZelAPI_POST_DelFreeVar(GlVar ctx, ZelFreeVar* def);
ZELAPI ZelGramSym* ZelAPI_POST_GetEdGrammar(GlVar ctx);
/* The third buffer size in this interface: at least 128 bytes here, against 256 and 1024 in the
   menu block calls. Again no size is passed, so the caller has to get it right. */
ZELAPI int ZelAPI_POST_GetGramUserName(ZelGramSym* grammar, ZelGramToken* token, int mode, char* buf /* >= 128 */);
ZELAPI ZelCeError* ZelAPI_POST_GetStCEerror(GlVar ctx);
ZELAPI ZelFreeVar* ZelAPI_POST_GetStFreeVarDef(GlVar ctx);
ZELAPI ZelVarDef* ZelAPI_POST_GetVarDef(GlVar ctx);
/* The two flag words are split by instruction and motion. As int and unsigned convert into each
   other silently, a shifted argument gives no error. */
ZELAPI ZelGramSym* ZelAPI_POST_GramAddSymbl(GlVar ctx, const char* sysSymbol, const char* sysSyntax, const char* ctlSymbol, const char* ctlSyntax, const char* macro, int reserved, unsigned flags1, int instruction, int motion, unsigned flags2);
ZELAPI unsigned ZelAPI_POST_GramFlag(const char* symbol, int reserved, unsigned word);
ZELAPI int ZelAPI_POST_LoadVarDef(GlVar ctx, const char* text);
ZELAPI void ZelAPI_POST_SetStCEerror(GlVar ctx, ZelCeError* list);

/* ---- project/dialogs ---- */
ZELAPI ZelDlgEntity* ZelAPI_POST_AddEntityNode(ZelUserDialog* dialog, int id, int type, int row, int column, int size, const char* macro, const char* variable, int varType, const char* value, const char* label);
ZELAPI ZelUserDialog* ZelAPI_POST_AdNod(GlVar ctx, const char* name);
/* Takes the list without a context, so it can't change the head the context keeps. Set that head
   with ZelAPI_POST_SetfDlgSt if it pointed to the released list. ZelAPI_POST_DelNode does get the
   context. */
ZELAPI void ZelAPI_POST_DelAllNode(ZelUserDialog* list);
ZELAPI void ZelAPI_POST_DelNode(GlVar ctx, ZelUserDialog* dialog);
ZELAPI ZelUserDialog* ZelAPI_POST_GetfDlgSt(GlVar ctx);
ZELAPI void ZelAPI_POST_SetcDlgSt(GlVar ctx, ZelUserDialog* dialog);
/* Differs from ZelAPI_POST_SetcDlgSt by one letter and takes the same types. This one is the
   partner of ZelAPI_POST_GetfDlgSt. */
ZELAPI void ZelAPI_POST_SetfDlgSt(GlVar ctx, ZelUserDialog* list);
ZELAPI void ZelAPI_POST_SetglUserDlgTest(GlVar ctx, int mode);
ZELAPI void ZelAPI_POST_SetPdlgLst(GlVar ctx, ZelUserDialog* list);

/* ---- project/sequences ---- */
ZELAPI ZelSequence* ZelAPI_POST_SequenceReadMacro(GlVar ctx);
/* Takes the first node of a list such as ZelAPI_POST_SequenceReadMacro returns; a later node would
   leave the ones before it out. The context is the last argument here but the only one there. */
ZELAPI int ZelAPI_POST_SequenceWriteMacro(ZelSequence* first, GlVar ctx);

/* ---- project/docs ---- */
ZELAPI ZelHistory* ZelAPI_POST_BuildHisTory(ZelHistory* last, int year, int month, int day);
ZELAPI ZelMacDesc* ZelAPI_POST_BuildMac(ZelMacDesc* last, const char* name);
ZELAPI void ZelAPI_POST_DescDisMac(ZelMacDesc* entry);
ZELAPI void ZelAPI_POST_DescDisPhist(ZelHistory* entry);
/* Fills a ZelDate that the caller provides, so the pointer must refer to real storage. */
ZELAPI void ZelAPI_POST_dGetDate(ZelDate* date);
ZELAPI ZelDescription* ZelAPI_POST_GetPostDescr(GlVar ctx);

/* ---- project/msp ---- */
ZELAPI ZelMsp* ZelAPI_POST_CreatImpMacLib(GlVar ctx, const char* file, const char* replacement, int protect, int hide, int save, int pathKind, int flag6, int init, int initCfg, int finiCfg);
ZELAPI ZelMsp* ZelAPI_POST_GetMSPList(GlVar ctx);
ZELAPI void ZelAPI_POST_MSPFree(GlVar ctx);
ZELAPI int ZelAPI_POST_MSPLoad(GlVar ctx);
ZELAPI int ZelAPI_POST_MSPUnLoad(GlVar ctx);

/* ---- project/import ---- */
ZELAPI int ZelAPI_POST_AfterLoad(GlVar ctx);
ZELAPI void ZelAPI_POST_DispImpMac(GlVar ctx);
ZELAPI void ZelAPI_POST_DispViewImpMac(GlVar ctx);
ZELAPI ZelImpEntry* ZelAPI_POST_GetImpMac(GlVar ctx);
ZELAPI ZelStrNode* ZelAPI_POST_GetViewImpDes(GlVar ctx);
ZELAPI ZelStrNode* ZelAPI_POST_GetViewImpMac(GlVar ctx);
/* Ten ints follow the file name, with r1, r2 and r3 placed between the named switches. A value put
   one place too far compiles and sets a different switch, so count the positions when changing a
   call. */
ZELAPI int ZelAPI_POST_Import(GlVar ctx, const char* file, int read, int r1, int controller, int machine, int macros, int commit, int r2, int view, int dialogs, int r3);

/* ---- project/prjfile ---- */
ZELAPI int ZelAPI_LoadProject(const char* path, GlVar ctx);
ZELAPI const char* ZelAPI_POST_GetOrvelloFileName(GlVar ctx);
/* description and sample are addresses of the caller's pointers. Set both to null before the call,
   so that releasing them afterwards is right also when the call fails. */
ZELAPI int ZelAPI_POST_IsPostValid(GlVar ctx, const char* path, char** description, char** sample);
ZELAPI int ZelAPI_POST_PostSave(GlVar ctx, int r);
ZELAPI int ZelAPI_POST_RsLoad(GlVar ctx, const char* path);

/* ---- project/cldef ---- */
ZELAPI int ZelAPI_POST_AptDeFile(GlVar ctx, int cldataType);
ZELAPI ZelAptWord* ZelAPI_POST_AptDefLaod(GlVar ctx, const char* name, const char* replacement, int kind);
ZELAPI ZelAptConv* ZelAPI_POST_AptDeForm(GlVar ctx, ZelFormal* in, ZelFormal* out);
/* Gives a char* that the caller releases, whereas ZelAPI_POST_BuildApt below gives a const text
   that is only to be read or copied. */
ZELAPI char* ZelAPI_POST_AptDefOutSt(const char* form, int k, const char* expression, const char* marker);
ZELAPI const char* ZelAPI_POST_BuildApt(GlVar ctx, ZelFormal* stmt, int mode);
ZELAPI void ZelAPI_POST_EnvDispFormal(ZelFormal* formal);
ZELAPI const char* ZelAPI_POST_GetAptdefName(GlVar ctx, int cldataType);
ZELAPI ZelAptConv* ZelAPI_POST_GetaPtForm(GlVar ctx);
ZELAPI ZelFormal* ZelAPI_POST_GetFormal(GlVar ctx, const char* text);
ZELAPI void ZelAPI_POST_reBuild_aPtRes(GlVar ctx, int which);

/* ---- post/run ---- */
ZELAPI int ZelAPI_GetAptLineIndex(GlVar ctx);
ZELAPI int ZelAPI_GetAptLineIndexIsClread(GlVar ctx);
ZELAPI const char* ZelAPI_POST_GetDevName(GlVar ctx);
ZELAPI int ZelAPI_POST_GetGlobalAptIncr(GlVar ctx);
ZELAPI ZelStrNode* ZelAPI_POST_GetGlobList(GlVar ctx);
/* One letter more than ZelAPI_POST_GetGlobList, with the same type. ZelAPI_POST_SetGloblList is
   the setter with this spelling, so save and restore have to use this getter. */
ZELAPI ZelStrNode* ZelAPI_POST_GetGloblList(GlVar ctx);
ZELAPI const char* ZelAPI_POST_GetTapeName(GlVar ctx);
ZELAPI int ZelAPI_POST_PostMain(GlVar ctx, int fromList);
ZELAPI void ZelAPI_POST_SeTapeNameAptisoInd(GlVar ctx, int a, int b);
ZELAPI void ZelAPI_POST_SetClName(GlVar ctx, const char* name);
ZELAPI void ZelAPI_POST_SetcReateList(GlVar ctx, int on);
ZELAPI void ZelAPI_POST_SetGloblList(GlVar ctx, ZelStrNode* list);
ZELAPI void ZelAPI_POST_SetListame(GlVar ctx, const char* name);
ZELAPI void ZelAPI_POST_SetPostQuit(GlVar ctx, int quit);
ZELAPI void ZelAPI_POST_SetTapeName(GlVar ctx, const char* name);
/* Texts and ints stand in long rows, so a wrong order compiles. ZelAPI_RunRevPost begins with the
   same three texts but has no list name and no reserved arguments, so calls can't be copied from
   one to the other unchanged. */
ZELAPI int ZelAPI_RunPost(const char* project, const char* input, const char* output, const char* list, void* r1, int type, int view, int display, int r2, GlVar ctx);
ZELAPI void ZelAPI_SetInterFile(const char* name, GlVar ctx);
ZELAPI void ZelAPI_SetQcStatusFlag(int flag, GlVar ctx);
ZELAPI void ZelAPI_SetUserInter(const char* name, GlVar ctx);

/* ---- post/output ---- */
ZELAPI int ZelAPI_POST_DoSeqno(GlVar ctx, int work[8]);
/* The const result is not for releasing. Copy it if it is needed after a further call. */
ZELAPI const char* ZelAPI_POST_FillValStr(const char* before, const char* after, int space, const char* text);
/* Gets no context, so it can't clear the statement pointer kept there. When the current statement
   is released, follow with ZelAPI_POST_SetCurStmt so that ZelAPI_POST_GetCurStmt does not return
   the old address. */
ZELAPI void ZelAPI_POST_FreeCurStmt(ZelStatement* stmt);
ZELAPI char* ZelAPI_POST_GetAssName(char* name);
ZELAPI ZelStatement* ZelAPI_POST_GetCurStmt(GlVar ctx);
ZELAPI void ZelAPI_POST_SetCurStmt(GlVar ctx, ZelStatement* stmt);
ZELAPI ZelStatement* ZelAPI_POST_SetMallocCurStmt(GlVar ctx, const char* line);
ZELAPI void ZelAPI_POST_SortBlock(ZelBlock* block);
/* Returns a text for the caller to release, so it must not be dropped inside a larger expression. */
ZELAPI char* ZelAPI_POST_ValtOut(GlVar ctx, ZelValue* v, ZelFormat** formats, ZelTableLink* link, int outFlags, ZelRegister* reg);

/* ---- post/reports ---- */
ZELAPI ZelRptColumn* ZelAPI_POST_AddTableColumn(GlVar ctx, ZelRptTable* t, const char* tableTitle, const char* columnTitle);
ZELAPI int ZelAPI_POST_AddTableLine(GlVar ctx, ZelRptTable* t, const char* lineText);
ZELAPI int ZelAPI_POST_BldTmpl(GlVar ctx, ZelStrNode* section);
/* Makes the table that the column, line, length and print calls take. ZelAPI_POST_FrTable releases
   it as a whole; the two calls after that one deal with a single column only. */
ZELAPI ZelRptTable* ZelAPI_POST_CrTable(GlVar ctx, const char* title);
ZELAPI void ZelAPI_POST_dspiWash(GlVar ctx);
ZELAPI void ZelAPI_POST_FrTable(GlVar ctx, ZelRptTable* table);
ZELAPI void ZelAPI_POST_FrTblItm(ZelRptColumn* column);
ZELAPI void ZelAPI_POST_FrTblNam(ZelRptColumn* column);
ZELAPI ZelStrNode* ZelAPI_POST_GetemPlat1(GlVar ctx);
ZELAPI ZelListBlock* ZelAPI_POST_GetIwashPtr(GlVar ctx);
ZELAPI int ZelAPI_POST_GetPrCols(GlVar ctx);
ZELAPI int ZelAPI_POST_GetPrPage(GlVar ctx);
ZELAPI ZelStrNode* ZelAPI_POST_GetPtFootf(GlVar ctx);
ZELAPI ZelStrNode* ZelAPI_POST_GetPtHeadf(GlVar ctx);
ZELAPI ZelStrNode* ZelAPI_POST_GetPtpFootf(GlVar ctx);
/* The page lists come in two sets whose names differ by a single p, PtHeadf and PtpHeadf, and
   likewise for the Footf pair. All four have the same type, so a wrong pick is not reported. */
ZELAPI ZelStrNode* ZelAPI_POST_GetPtpHeadf(GlVar ctx);
ZELAPI int ZelAPI_POST_LsTable(GlVar ctx, const char* text);
ZELAPI int ZelAPI_POST_LstBlock(GlVar ctx, const char* text);
/* Writes to a stream the caller supplies, and opening and closing that stream stay with the
   caller. */
ZELAPI int ZelAPI_POST_PrintTable(GlVar ctx, ZelRptTable* t, ZelStream* s, const char* title, int format);
ZELAPI void ZelAPI_POST_SetemPlat1(GlVar ctx, ZelStrNode* list);
ZELAPI void ZelAPI_POST_SetPrCols(GlVar ctx, int columns);
ZELAPI void ZelAPI_POST_SetPrPage(GlVar ctx, int lines);
ZELAPI void ZelAPI_POST_SetPtFootf(GlVar ctx, ZelStrNode* lines);
ZELAPI void ZelAPI_POST_SetPtHeadf(GlVar ctx, ZelStrNode* lines);
ZELAPI void ZelAPI_POST_SetPtpFootf(GlVar ctx, ZelStrNode* lines);
ZELAPI void ZelAPI_POST_SetPtpHeadf(GlVar ctx, ZelStrNode* lines);
ZELAPI void ZelAPI_POST_SetTableLen(GlVar ctx, ZelRptTable* table);
ZELAPI void ZelAPI_POST_SetVars(GlVar ctx, ZelStrNode* list);

/* ---- post/debug ---- */
ZELAPI void ZelAPI_POST_SetDebugger(GlVar ctx, int on);

/* ---- machine/machine ---- */
ZELAPI int ZelAPI_LoadMachiningZero(int mode, GlVar ctx);
ZELAPI int ZelAPI_MchOrvelloCut(GlVar ctx);
ZELAPI ZelComponent* ZelAPI_POST_AddComp(GlVar ctx, const char* name);
ZELAPI int ZelAPI_POST_AddEngineToHome(GlVar ctx, const char* home, const char* axis, double value, int priority);
ZELAPI ZelAxis* ZelAPI_POST_AddEngn(GlVar ctx, const char* name);
ZELAPI int ZelAPI_POST_BuildMachChannel(GlVar ctx);
ZELAPI int ZelAPI_POST_DelEngn(GlVar ctx, const char* name);
ZELAPI int ZelAPI_POST_DeleteEngFromHome(GlVar ctx, const char* home, const char* axis);
ZELAPI int ZelAPI_POST_DeleteHome(GlVar ctx, const char* home);
ZELAPI int ZelAPI_POST_DeltComp(GlVar ctx, const char* name);
/* Takes the axis pointer along with the name, where ZelAPI_POST_DelEngn takes the name alone. Do
   not use the axis pointer after the call. */
ZELAPI int ZelAPI_POST_DltEngin(GlVar ctx, const char* name, ZelAxis* axis);
ZELAPI int ZelAPI_POST_DltPicec(GlVar ctx, const char* name, ZelComponent* comp);
ZELAPI void ZelAPI_POST_DltPicRef(ZelComponent* comp);
ZELAPI int ZelAPI_POST_DoCutWith(GlVar ctx);
/* In C++ data may be left out and is then null; a C caller writes the 0 itself. */
ZELAPI void ZelAPI_POST_FreeParty(GlVar ctx, void* data ZEL_DEFAULT(0));
ZELAPI void ZelAPI_POST_FreeWay(GlVar ctx, void* data ZEL_DEFAULT(0));
ZELAPI ZelAxis* ZelAPI_POST_gEngin(GlVar ctx, const char* name);
/* With ZelAPI_POST_SetCurEngn this allows the current axis to be saved before other work and put
   back afterwards. */
ZELAPI ZelAxis* ZelAPI_POST_GetCurEngn(GlVar ctx);
ZELAPI int ZelAPI_POST_GetDefUnits(GlVar ctx);
ZELAPI ZelHome* ZelAPI_POST_GetHomeByName(GlVar ctx, const char* name);
ZELAPI ZelHomeItem* ZelAPI_POST_GetHomeList(GlVar ctx);
/* The three numbers in out count only after the return value has been tested, so that a failed
   lookup is not taken for a position. */
ZELAPI int ZelAPI_POST_GetPivotRef(GlVar ctx, const char* axis, double out[3]);
ZELAPI int ZelAPI_POST_GetRotPartRef(GlVar ctx, const char* axis, double out[3]);
ZELAPI int ZelAPI_POST_GetRotRef(GlVar ctx, const char* partner, const char* axis, double out[3]);
ZELAPI ZelComponent* ZelAPI_POST_gPpicec(GlVar ctx, const char* name);
ZELAPI int ZelAPI_POST_MachBuild(GlVar ctx);
ZELAPI int ZelAPI_POST_MachInit(GlVar ctx, int mode);
ZELAPI int ZelAPI_POST_MachUnit(GlVar ctx, const char* statement);
ZELAPI ZelAxis* ZelAPI_POST_NewEngin(GlVar ctx, const char* name);
ZELAPI ZelHome* ZelAPI_POST_NewHome(GlVar ctx, const char* name);
ZELAPI void ZelAPI_POST_ReplaceFuncComp(GlVar ctx, ZelComponent* old, ZelComponent* found);
ZELAPI void ZelAPI_POST_SetCurEngn(GlVar ctx, ZelAxis* axis);
/* names must hold two pointers. frame is a flat row of 9 doubles, unlike the R[3][3] of the
   geometry calls, so a caller with a two-dimensional matrix passes the address of its first
   element. */
ZELAPI int ZelAPI_POST_SetUp(GlVar ctx, const char* names[2], const double ref1[3], const char* pivot, const double ref2[3], const double frame[9], const char* mode, int r);
/* scratch comes without a size, and it is writable, so a literal must not be passed. */
ZELAPI int ZelAPI_POST_UnitsConv(GlVar ctx, const char* units, char* scratch);
ZELAPI int ZelAPI_POST_ValidModel(GlVar ctx, const char* path);
ZELAPI void ZelAPI_POST_WplaneInit(GlVar ctx);
ZELAPI int ZelAPI_POST_WplaneST(GlVar ctx, const char* statement);
/* The context stands last and may be left out in C++, which makes it null. Pass it explicitly when
   the index is meant for a particular context. */
ZELAPI void ZelAPI_SetEnginIndex(const char* axis, int index, GlVar ctx ZEL_DEFAULT(0));
ZELAPI void ZelAPI_UpdateSystemPlane(GlVar ctx);
ZELAPI int ZelAPI_WizarddMachiningZero(GlVar ctx, int mode);

/* ---- machine/chains ---- */
ZELAPI ZelChain* ZelAPI_CreateChain(int wheelCount, GlVar ctx);
/* Pointers obtained from ZelAPI_CreateChain, ZelAPI_GetChain or ZelAPI_GetChainStart for this
   context must not be used after this call. */
ZELAPI void ZelAPI_DeleteAllChain(GlVar ctx);
ZELAPI ZelChain* ZelAPI_GetChain(const char* name, GlVar ctx);
ZELAPI ZelChain* ZelAPI_GetChainStart(GlVar ctx);

/* ---- machine/slave ---- */
ZELAPI void ZelAPI_DefineSlaveCalculateFlag(GlVar ctx, int value);
ZELAPI void ZelAPI_DefineSlaveSolverFlag(GlVar ctx, int value);
ZELAPI int ZelAPI_ExistSlave(GlVar ctx);
ZELAPI int ZelAPI_InitialSlave(GlVar ctx);
ZELAPI void ZelAPI_SetSlaveSolverFlag(GlVar ctx, ZelAxis* axis);
ZELAPI int ZelAPI_SlaveSolverAll(GlVar ctx, int mode);

/* ---- machine/zelmdl ---- */
ZELAPI int ZelAPI_POST_CatiaModelSerial(GlVar ctx, const char* path, const double* placement, int units, void* r1, void* r2, void* r3, void* r4, const char* mode);
/* The three Serial calls share one parameter list, so they can be exchanged without other changes.
   placement is a bare pointer, so its length is not checked. */
ZELAPI int ZelAPI_POST_MySerial(GlVar ctx, const char* path, const double* placement, int units, void* r1, void* r2, void* r3, void* r4, const char* mode);
ZELAPI int ZelAPI_POST_OrvelloSerial(GlVar ctx, const char* path, const double* placement, int units, void*, void*, void*, void*, const char* mode);

/* ---- machine/modelwalk ---- */
ZELAPI int ZelAPI_GetFirstModelType(GlVar ctx);
/* The model getters take no index: they read the model the walk in ctx stands on, and the type
   from ZelAPI_GetFirstModelType or ZelAPI_GetNextModelType tells which getter fits. Two walks over
   one context at the same time would disturb each other. */
ZELAPI int ZelAPI_GetModelCone(GlVar ctx, char** name, char** parent, char** third, double* a, double* b, double* c);
ZELAPI int ZelAPI_GetModelCube(GlVar ctx, char** name, char** parent, char** third, double* a, double* b, double* c);
/* Cone, cube, cylinder and torus have the same parameters, so only the type decides which call is
   right and how a, b and c are to be read. */
ZELAPI int ZelAPI_GetModelCylinder(GlVar ctx, char** name, char** parent, char** third, double* a, double* b, double* c);
ZELAPI int ZelAPI_GetModelEnginFirst(GlVar ctx, char** name, char** object, int* type, double* dx, double* dy, double* dz, char** channel, double* minimum, double* maximum, int* lowerOff, int* upperOff, double* cx, double* cy, double* cz);
/* Continues after ZelAPI_GetModelEnginFirst with the same parameter list, so one set of variables
   serves the whole loop. Deal with the texts of one round before the next call overwrites their
   pointers. */
ZELAPI int ZelAPI_GetModelEnginNext(GlVar ctx, char** name, char** object, int* type, double* dx, double* dy, double* dz, char** channel, double* minimum, double* maximum, int* lowerOff, int* upperOff, double* cx, double* cy, double* cz);
ZELAPI int ZelAPI_GetModelExtrude(GlVar ctx, char** name, char** parent, char** third, int* count, double** points, double* depth);
/* Vertices, normals and triangles each have a count of their own. Don't use the vertex count for
   the normals, and take each array's address only after the call has succeeded. */
ZELAPI int ZelAPI_GetModelMesh(GlVar ctx, char** name, char** parent, char** third, int* nvertices, double** vertices, int* nnormals, double** normals, int* ntriangles, unsigned** triangles);
/* Here the caller provides the storage: 4, 3 and 3 doubles and a 3 by 3 matrix. The angles are in
   degrees and must be converted before they go to the C library's sine and cosine. */
ZELAPI int ZelAPI_GetModelObject(GlVar ctx, double colour[4], double origin[3], double rotationDeg[3], double m[3][3]);
ZELAPI int ZelAPI_GetModelRevol(GlVar ctx, char** name, char** parent, char** third, int* count, double** points, double* sweepDeg);
ZELAPI int ZelAPI_GetModelSPhere(GlVar ctx, char** name, char** parent, char** third, double* r);
ZELAPI int ZelAPI_GetModelTorus(GlVar ctx, char** name, char** parent, char** third, double* a, double* b, double* c);
ZELAPI int ZelAPI_GetNextModelType(GlVar ctx);

/* ---- machine/mimic ---- */
ZELAPI MimicRecord* ZelAPI_CopyMimic(MimicRecord* r);
ZELAPI void ZelAPI_DeleteMim(MimicRecord* r, GlVar ctx);
/* Returns null when the file can't be read. ZelAPI_DeleteMim is the call that takes a record for
   release, and it wants the context as well. */
ZELAPI MimicRecord* ZelAPI_ReadMimicFile(const char* path, GlVar ctx);

/* ---- machine/modelmacro ---- */
ZELAPI int ZelAPI_CallMacro(const char* callText, void* reserved, GlVar ctx);
ZELAPI int ZelAPI_CreateModelMacro(int code, const char* line, GlVar ctx);
/* The result is an untyped pointer, so the caller must know what the macro returns before casting
   it. Fetch it before calling another macro on the same context. */
ZELAPI int ZelAPI_GetMacReturn(GlVar ctx, void** value);

/* ---- machine/solver ---- */
ZELAPI int ZelAPI_Solver(SolverNode* first, GlVar ctx);

/* ---- machine/tracks ---- */
ZELAPI ZelTrack* ZelAPI_TrackNewCurve(GlVar ctx, int count, const double* points /* count x 6 */, const double wheel1[4], const double wheel2[4]);
ZELAPI ZelTrack* ZelAPI_TrackNewCylinder(GlVar ctx, const double start[3], const double centre[3], const double end[3], const double axis[3], const double start2[3], double radius, const double wheel1[4], const double wheel2[4]);
ZELAPI ZelTrack* ZelAPI_TrackNewElips(GlVar ctx, const double start[3], const double centre[3], const double end[3], const double axis[3], const double start2[3], double radLength, double radWidth, const double wheel1[4], const double wheel2[4]);
/* Takes no context and answers from the track alone. s is the position asked for and sOut the one
   reported back; the remaining pointers are outputs that need storage from the caller. */
ZELAPI int ZelAPI_TrackPosition(ZelTrack* t, double s, double R[3][3], double t3[3], double c[3], double* sOut, double tangent[3], double* length, int* segment);

/* ---- machine/toolchain ---- */
ZELAPI ZelWheel* ZelAPI_add_new_wheel(ZelWheel** first, ZelWheel* prev, int number, double radius, const double centre[3], int sense);
/* positions and rotations are the caller's arrays and must be large enough for count entries
   before the call. */
ZELAPI int ZelAPI_Chain(double travel, ZelToolChain* c, const double ref[3], int count, double* positions, double* rotations, double* stepLength, double* stepAngle);
/* The wheels come first: build the list with ZelAPI_add_new_wheel, then pass its first wheel with
   the matching count. One underscore sets this name apart from ZelAPI_CreateChain, which makes a
   ZelChain, a different type. */
ZELAPI ZelToolChain* ZelAPI_Create_Chain(ZelWheel* first, void* reserved, int count, const double normal[3], const double ref[3]);
ZELAPI int ZelAPI_Prepar_New_Normal(ZelToolChain* chain);

/* ---- emu ---- */
ZELAPI int ZelAPI_POST_CEorgAddEng(GlVar ctx, const char* axis);
/* axes and values run in parallel over count entries: with count 2, axes {"X", "Z"} and values
   {10, 250} give X 10 and Z 250. Both arrays must have at least count elements. */
ZELAPI ZelCeOrigin* ZelAPI_POST_CEorgAppend(GlVar ctx, const char* name, int index, const char* const* axes, const double* values, int count);
ZELAPI int ZelAPI_POST_CEorgDltEng(GlVar ctx, const char* axis);
/* Numbers and flags alternate in a long row, and int and double convert silently, so a shifted
   argument may compile. corr must hold three values. */
ZELAPI ZelCeTool* ZelAPI_POST_CEtlAppend(GlVar ctx, int number, const char* name, int type, double diameter, double radius, double length, double gaugeX, double gaugeY, int lengthCorr, const double corr[3], int radiusCorr, double offset, double dirX, double dirY, double dirZ);
ZELAPI int ZelAPI_POST_ExistCEorgEng(GlVar ctx, const char* axis);
ZELAPI ZelCeOrigin* ZelAPI_POST_GetStCEorigin(GlVar ctx);
ZELAPI int ZelAPI_POST_pErformLevel(GlVar ctx, ZelPerformLevel* out);
/* Sets the whole list, and ZelAPI_POST_GetStCEorigin reads it back. The tool list below has a
   setter only, so its previous head can't be fetched through this interface. */
ZELAPI void ZelAPI_POST_SetStCEorigin(GlVar ctx, ZelCeOrigin* list);
ZELAPI void ZelAPI_POST_SetStCEtoolData(GlVar ctx, ZelCeTool* list);
ZELAPI int ZelAPI_RunRevPost(const char* project, const char* input, const char* output, int type, int view, int display, GlVar ctx);
ZELAPI int ZelAPI_RunUnify(int mode, const char* prj1, const char* prj2, const char* machDir, char* r1, char* r2, char* r3, char* r4, char* r5, char* r6, GlVar ctx);

#ifdef __cplusplus
}
#endif

#endif /* ZELAPI_H */
