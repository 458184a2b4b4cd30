/* Records of the post engine that programs read and write directly.
 * Every record is a standard-layout C struct allocated with calloc; texts are engine texts
 * (NUL-terminated, on the C heap) and null when absent. */
#ifndef ZELREC_H
#define ZELREC_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque handles: contents are private to the engine. */
typedef struct ZelTrack ZelTrack;
typedef struct ZelWheel ZelWheel;
typedef struct ZelToolChain ZelToolChain;
typedef struct ZelXmlNode ZelXmlNode;
typedef struct ZelStream ZelStream;

typedef struct ZelStrNode ZelStrNode;
typedef struct ZelDate ZelDate;
typedef struct ZelMfg ZelMfg;
typedef struct ZelContext ZelContext;
typedef struct ZelCtxSettings ZelCtxSettings;
typedef struct ZelDebugBlock ZelDebugBlock;
typedef struct ZelSeqno ZelSeqno;
typedef struct ZelRunRecord ZelRunRecord;
typedef struct ZelProgress ZelProgress;
typedef struct ZelTapeLine ZelTapeLine;
typedef struct ZelOutputState ZelOutputState;
typedef struct ZelFrame ZelFrame;
typedef struct ZelCallFrames ZelCallFrames;
typedef struct ZelValue ZelValue;
typedef struct ZelVariable ZelVariable;
typedef struct ZelEnv ZelEnv;
typedef struct ZelTableVar ZelTableVar;
typedef struct ZelParam ZelParam;
typedef struct ZelStatement ZelStatement;
typedef struct ZelLine ZelLine;
typedef struct ZelMacro ZelMacro;
typedef struct ZelSyntaxError ZelSyntaxError;
typedef struct ZelMsp ZelMsp;
typedef struct ZelImpEntry ZelImpEntry;
typedef struct ZelFormat ZelFormat;
typedef struct ZelTableLink ZelTableLink;
typedef struct ZelRegister ZelRegister;
typedef struct ZelUseEntry ZelUseEntry;
typedef struct ZelFuncApt ZelFuncApt;
typedef struct ZelFunction ZelFunction;
typedef struct ZelMember ZelMember;
typedef struct ZelModeGroup ZelModeGroup;
typedef struct ZelCtlTableEntry ZelCtlTableEntry;
typedef struct ZelCtlTable ZelCtlTable;
typedef struct ZelTape ZelTape;
typedef struct ZelGramSym ZelGramSym;
typedef struct ZelVarDim ZelVarDim;
typedef struct ZelVarDef ZelVarDef;
typedef struct ZelFreeVar ZelFreeVar;
typedef struct ZelCeError ZelCeError;
typedef struct ZelDlgEntity ZelDlgEntity;
typedef struct ZelUserDialog ZelUserDialog;
typedef struct ZelSeqWord ZelSeqWord;
typedef struct ZelSeqLine ZelSeqLine;
typedef struct ZelSequence ZelSequence;
typedef struct ZelFormal ZelFormal;
typedef struct ZelAptWord ZelAptWord;
typedef struct ZelAptConv ZelAptConv;
typedef struct ZelMessage ZelMessage;
typedef struct ZelCeTool ZelCeTool;
typedef struct ZelCeOrigin ZelCeOrigin;
typedef struct ZelListBlock ZelListBlock;
typedef struct ZelRptColumn ZelRptColumn;
typedef struct ZelRptTable ZelRptTable;
typedef struct ZelRptArea ZelRptArea;
typedef struct ZelHistory ZelHistory;
typedef struct ZelMacDesc ZelMacDesc;
typedef struct ZelDescription ZelDescription;
typedef struct ZelProject ZelProject;
typedef struct ZelReference ZelReference;
typedef struct ZelComponent ZelComponent;
typedef struct ZelAxis ZelAxis;
typedef struct ZelHome ZelHome;
typedef struct ZelHomeItem ZelHomeItem;
typedef struct ZelChainWheel ZelChainWheel;
typedef struct ZelChain ZelChain;
typedef struct ZelWPlaneAxis ZelWPlaneAxis;
typedef struct ZelWPlane ZelWPlane;
typedef struct ZelMachine ZelMachine;
typedef struct ZelWord ZelWord;
typedef struct ZelBlock ZelBlock;
typedef struct ZelOutRec ZelOutRec;
typedef struct ZelSolution ZelSolution;
typedef struct ZelHook ZelHook;
typedef struct ZelManipSlot ZelManipSlot;
typedef struct ZelPerformLevel ZelPerformLevel;
typedef struct ZelGramToken ZelGramToken;
typedef struct ZelWork ZelWork;
typedef struct MimicRecord MimicRecord;
typedef struct MimicAxisData MimicAxisData;
typedef struct MimicScalarData MimicScalarData;
typedef struct MimicValueData MimicValueData;
typedef struct MimicAttachData MimicAttachData;
typedef struct MimicVectorData MimicVectorData;
typedef struct MimicShowData MimicShowData;
typedef struct MimicAlphaData MimicAlphaData;
typedef struct MimicChainData MimicChainData;
typedef struct SolverNode SolverNode;

typedef struct ZelContext* GlVar;

#define ZEL_CONTEXT_MAGIC 0x5A435458u /* 'ZCTX' */

/* Pointer value kinds (ZelValue.u.p.recKind). */
enum { ZP_BLOCK = 1, ZP_FUNCTION = 2, ZP_REGISTER = 3, ZP_AXIS = 4, ZP_COMPONENT = 5, ZP_CE_RECORD = 6 };

/* Message definition flags (ZelMessage.flags). */
enum {
    ZMSG_ERROR = 0x1, ZMSG_WARNING = 0x2, ZMSG_STOP = 0x4, ZMSG_LINE = 0x8, ZMSG_COMMAND = 0x10,
    ZMSG_MACRO = 0x20, ZMSG_STATEMENT = 0x40, ZMSG_DEBUG = 0x80, ZMSG_FORMAT = 0x100, ZMSG_LOG = 0x200,
    ZMSG_PPRINT = 0x400, ZMSG_LIST = 0x800, ZMSG_DIALOG = 0x1000, ZMSG_SYSTEM = 0x10000
};

/* Motion record types (MimicRecord.type). */
enum {
    ZMIM_AXIS_INCREMENT = 1, ZMIM_AXIS_POSITION = 2, ZMIM_AXIS_TO_MINIMUM = 3, ZMIM_AXIS_TO_MAXIMUM = 4,
    ZMIM_DELAY = 5, ZMIM_OBJECT_VALUE = 6, ZMIM_REFRESH = 7, ZMIM_ATTACH = 13, ZMIM_FEED = 15,
    ZMIM_STEP_LENGTH = 16, ZMIM_TRANSLATE = 18, ZMIM_REFRESH2 = 19, ZMIM_REFRESH3 = 20, ZMIM_COLOUR = 21,
    ZMIM_VISIBILITY = 22, ZMIM_TRANSPARENCY = 23, ZMIM_CHAIN = 25
};

/* SolverNode.type and flags. */
enum { ZSN_MODEL_VARIABLE = 0, ZSN_REAL = 1, ZSN_INTEGER = 2, ZSN_TEXT = 3 };
#define ZSN_NO_WRITE_BACK 0x4

typedef struct ZelStrNode {          /* engine text list and line list (one type for all)          */
    char*              text;         /* engine text, never null inside a list (empty line = "")     */
    struct ZelStrNode* next;
    struct ZelStrNode* prev;
    int                fields;       /* template lines: field count cached by BldTmpl; else 0       */
    char*              vars;         /* template lines: attached variable names "A,B"; else null     */
} ZelStrNode;

typedef struct ZelDate { unsigned short year, month, day; } ZelDate;   /* "calder" date, month 1..12 */
typedef struct ZelMfg {              /* ZelAPI_Get_Mfg(): one per process                           */
    char* HomeDirectory;   char* ProjDirectory;  char* ProjExtension;
    char* AptDirectory;    char* AptExtension;
    char* CodDirectory;    char* CodExtension;   /* NC output folder ("Co") and extension ("Cod")  */
    char* LstDirectory;    char* LstExtension;
    char* DefDirectory;    char* ErrDirectory;   char* LangDirectory;
    char* TmpDirectory;    char* MchDirectory;   char* UsrDirectory;  char* DocDirectory;
    char* AplDirectory;                            /* application folder (SetAplDir)               */
    char* ProgramDirectory;                        /* program folder member (studio start-up)     */
    char  CnfEdit[260];                            /* editor command, fixed field                  */
    int   CnfEditOn;                               /* GetCnfFedInd: 0 = do not show outputs       */
    int   CldataType;                              /* default CL-data input type of new contexts  */
    int   NciKind;                                 /* Mastercam kind with type 14: 0 mill 1 turn 2 wire */
    int   Language;                                /* input language 0..6                          */
    char* IniPath;                                 /* engine settings file (SeIniPath / ZELDIR_POST_INI) */
    void* Reserved1;  int Reserved2;               /* cleared by the studio at start; unused        */
    int   AppLook;     int ApiCallMode;            /* SetAppLook, SetPramek_aPiCall                 */
} ZelMfg;
typedef struct ZelContext {
    unsigned          magic;          /* 0x5A435458 'ZCTX'; every API call checks it                 */
    ZelCtxSettings*   settings;
    ZelDebugBlock*    debug;
    ZelRunRecord*     run;
    ZelProgress*      progress;
    ZelTapeLine*      tapeLine;
    ZelOutputState*   output;
    ZelCallFrames*    frames;
    ZelProject*       prj;            /* project store                                      */
    ZelMachine*       mach;           /* machine,                                                  */
    ZelWork*          work;           /* run-time tables the examine tools list,                   */
    ZelStrNode*       globalList;     /* test-line list (Get/SetGloblList)                             */
    ZelSyntaxError*   syntaxErrors;   /* errors of the last syntax-check compile                       */
    ZelStrNode*       templates;      /* report template list (GetemPlat1/SetemPlat1)                  */
    ZelStrNode*       reportVars;     /* report variables list (BldTmpl/SetVars)                       */
    int               reportKind;     /* report section kind 0..3 being edited                          */
    char*             buffer1;        /* SetBuffer1/GetBuffer1                                          */
    void*             impl;           /* private                                                        */
} ZelContext;

typedef struct ZelCtxSettings {
    int   CldataType, NciKind;        /* CL-data input type of this context (SetCldataInp)             */
    int   skipError;                  /* 1: no engine message is shown (display evaluations)           */
    int   examine;                    /* 1 while the examine tools list data                           */
    int   csOnOff;                    /* coordinate-system output setting (SetCsOnOff)                  */
    int   streamLock;                 /* 1: output listing replays never open streams                  */
    int   outSpace;                   /* spaces between codes (Get/SetOutSpace; SYSTEM.CODE_SPACE)      */
    int   leftToRight;                /* expression order: 0 math priority, 1 left to right            */
    int   macType;                    /* mode of macros created next: 1 post, 2 emulator (SetMacType)   */
    int   emulator;                   /* 1 in controller-emulator mode (Set/GetEiSo2aPt)                */
    int   machType;                   /* SetMachType: -1 none, 0 mill, 1 turn, 7 mill-turn, 10 ...     */
    unsigned checkList;               /* confirmed settings areas (Get/SetCheckList)                    */
    int   createList;                 /* list file on (SetcReateList)                                   */
    int   view, display;              /* last RunPost/RunRevPost arguments, as SYSTEM.VIEW/DISPLAY      */
    int   qcStatus;                   /* SetQcStatusFlag                                                */
    int   quit;                       /* SetPostQuit: stop request of runner runs                       */
    int   tapeNameAptIso;             /* SeTapeNameAptisoInd state                                      */
    char* projName;                   /* SetProjna: project file the context saves to                   */
    char* clName;  char* tapeName;  char* listName;  char* devName;   /* run file names            */
    char* interFile; char* userInter; /* SetInterFile, SetUserInter (next run only)                    */
    char* machineModel;               /* GetOrvelloFileName: machine model file of the project          */
    int   defUnits;                   /* GetDefUnits: 1 MM, 2 INCH                                      */
    int   inputUnits, outputUnits;    /* UnitsConv, MachUnit                                            */
} ZelCtxSettings;

typedef struct ZelDebugBlock {        /* read and written by the studio's debugger                       */
    int debuggerOn;                   /* 1: the statement callback is called before every statement   */
    int breakRequest;
    int nextInputRequest;
    int nextOutputRequest;
    int currentLine;                  /* 1-based line of the current macro about to run                 */
    int stopRequest;
    int stepOverRequest;
    int chainPosition;                /* set by the studio's input-line callback                        */
} ZelDebugBlock;

typedef struct ZelSeqno {
    double start, incr, current;  int on, space, addSpace;  char regName[32];  /* "@" = value only */
} ZelSeqno;

typedef struct ZelRunRecord {
    ZelLine*   curLine;               /* the line record about to run (statement callback)             */
    ZelMacro*  curMacro;              /* the macro being executed                                       */
    int        askUndefined;          /* 1: call the undefined-macro callback                           */
    int        displayEval;           /* 1 while an evaluation is for display only                */
    int        incremental;           /* incremental output listing switch                              */
    int        running;               /* 1 inside PostMain / RunPost / RunRevPost / CallMacro           */
    int        depth;                 /* macro call depth (0 outside macros)                             */
    ZelStatement* curStmt;            /* current input statement (CLDATAN/CLDATAM/CLDATA)               */
    ZelStatement* readStmt;           /* second statement record (CLREAD*)                               */
    ZelSeqno   seqno;                 /* block numbering state (DoSeqno)                                  */
    int        errors, warnings;      /* counts of the current run                                       */
} ZelRunRecord;


typedef struct ZelProgress { int total; int current; int on; } ZelProgress;  /* set by callers, read by
                                                                               the progress callbacks */
typedef struct ZelTapeLine { int newLinePending; char* text; } ZelTapeLine;  /* last tape line written */

typedef struct ZelOutputState {
    ZelOutRec*  first;  ZelOutRec* cur;        /* output records of the run, rewindable          */
    ZelOutRec*  first2; ZelOutRec* cur2;       /* second list (records of the second stream)             */
    ZelStrNode* examine;                       /* examine list head, written by the studio               */
    double      num1, num2, num3;              /* numeric output settings replayed by type-5 records     */
    char*       text;                          /* output settings text                                   */
    ZelStream*  stream;  ZelStream* stream2;   /* current output streams (SetOdTnio)                     */
} ZelOutputState;

typedef struct ZelFrame {                      /* one macro call                                          */
    ZelMacro*        macro;
    ZelStatement*    stmt;                     /* the call statement; gCldTxt gives its text              */
    ZelStrNode*      localNames;               /* names of the frame's locals, in creation order          */
    ZelEnv*          env;                      /* the frame's local environment                            */
    struct ZelFrame* up;  struct ZelFrame* down;
} ZelFrame;
typedef struct ZelCallFrames { ZelFrame* bottom; ZelFrame* top; } ZelCallFrames;  /* equal: no call */
enum { ZV_REAL = 1, ZV_INT = 2, ZV_TEXT = 3, ZV_NONE = 4, ZV_POINTER = 5, ZV_POINT = 6, ZV_VECTOR = 7,
       ZV_MATRIX = 8, ZV_LINE = 9, ZV_CIRCLE = 10, ZV_PLANE = 11, ZV_UNDEF = 12, ZV_ARC = 13,
       ZV_PROFILE = 14, ZV_QUATERNION = 15 };

typedef struct ZelValue {
    int kind;                          /* ZV_*                                                          */
    union {
        double d;                      /* 1                                                             */
        int    i;                      /* 2                                                             */
        char*  s;                      /* 3 (engine text)                                               */
        struct { void* rec; int recKind; } p;   /* 5: record pointer; recKind ZP_BLOCK, ZP_FUNCTION,
                                                   ZP_REGISTER, ZP_AXIS, ZP_COMPONENT, ZP_CE_RECORD      */
        double v[12];                  /* 6,7: x y z; 8: rows A B C of 4; 9: p1 p2; 10: centre axis r;
                                          11: A B C D; 13: start centre axis end; 15: W X Y Z              */
        struct { int points, arcs; double plane[4]; void* data; } prof;   /* 14                            */
    } u;
} ZelValue;

typedef struct ZelVariable {
    char*     name;                    /* full name, upper case: "GLOBAL.TOOL", "A[3]", "COOLANT"       */
    ZelValue* value;
    char*     description;             /* shown after the value by the examine tools                    */
    char*     refWord;                 /* reference word: the variable refers to another ...            */
    ZelValue* refValue;                /* ... whose value is shown instead                               */
    unsigned  flags;                   /* 0x20 post mode, 0x40 emulator mode, 0x1 system, 0x2 read-only  */
    struct ZelVariable* next;
} ZelVariable;

typedef struct ZelEnv {                /* environment (ZelAPI_POST_EnvNew / EnvDisp)                     */
    ZelStatement* stmt;                /* the parsed statement of EnvNew(ctx, text); null for EnvNew(ctx, "") */
    ZelVariable*  first;               /* its variables in creation order                                 */
    void*         impl;                /* private name table                                              */
} ZelEnv;

typedef struct ZelTableVar { char* macro; char* variable; } ZelTableVar;   /* InterGetTable              */

typedef struct ZelParam {              /* one parameter of a parsed statement                            */
    int    kind;                       /* 1 number, 3 text, 4 word, 5 expression (macro statements)       */
    double d;
    char*  text;                       /* word, text, or expression source                               */
    char*  key;                        /* macro statements: the option word before the value ("TOLER")   */
} ZelParam;

typedef struct ZelStatement {          /* a parsed CL statement or macro statement ("statement record")  */
    char*     text;                    /* canonical text: "GOTO/10,20,30", "COOLNT/ *"                     */
    char*     major;                   /* major word / statement word ("GOTO", "GET_REPEAT")               */
    int       code;                    /* reserved-word code of the statement word, 0 when none     */
    int       nparams;
    ZelParam* params;                  /* array in statement order                                        */
    unsigned  flags;                   /* option bits computed for GET_REPEAT, OPTIMIZE, WPLANE, CUT */
    int       lineNo;                  /* input line (1-based) of its first physical line                 */
    ZelStrNode* lines;                 /* its physical input lines (continuations)                         */
} ZelStatement;
typedef struct ZelLine {
    char*    text;                     /* the source line (comment lines keep their case)              */
    int      bkKind;                   /* breakpoint: 0 none, 1 enabled, 2 disabled                     */
    char*    bkCond;                   /* breakpoint condition (engine text) or null                     */
    int      bkOneShot;
    int      kind;                     /* MacAddStat kind recorded for the line (informative)            */
    ZelStatement* stmt;                /* parsed form (GetMacroLine, IsValidTokPtr); null for comments   */
    struct ZelLine* next;  struct ZelLine* prev;
} ZelLine;

enum { ZM_POST = 0x1, ZM_EMU = 0x2, ZM_OPEN = 0x4, ZM_DBGOPEN = 0x8, ZM_FUNCTION = 0x10,
       ZM_INCLUDE = 0x20, ZM_SYNTAX = 0x40, ZM_STEPOUT = 0x80, ZM_LIBRARY = 0x100, ZM_HIDDEN = 0x200,
       ZM_MODEL = 0x400 };

typedef struct ZelMacro {
    ZelStatement* name;                /* command statement of the head line; gCldTxt(name) = "COOLNT/ *" */
    char*     headPattern;             /* head pattern text after the "/" ("*", "DRILL", "#,ADJUST,#")   */
    int       patternCount;            /* number of pattern items                                         */
    ZelLine*  first;                   /* line 1 = head line                                              */
    ZelLine*  last;                    /* closing line (RETURN)                                            */
    int       bkCount;                 /* number of lines with bkKind > 0 (kept exact by the engine)  */
    unsigned  flags;                   /* ZM_*                                                             */
    int       tabId;                   /* editor tab id of the studio                                      */
    char*     includeName;             /* include name (flag ZM_INCLUDE)                                   */
    void*     compiled;                /* private compiled form; null = not compiled                       */
    ZelStrNode* syntaxText;            /* syntax-check lines ("NAME/items[,opt]")                          */
    void*     syntaxForm;              /* private compiled call forms (FormatFunc)                         */
    int       mode;                    /* 1 post, 2 emulator (copy of flags for quick filters)             */
    struct ZelMacro* next;  struct ZelMacro* prev;
} ZelMacro;

typedef struct ZelSyntaxError { int line; char* text; struct ZelSyntaxError* next; } ZelSyntaxError;

typedef struct ZelMsp {                /* macro library setting of the project                            */
    char* file;                        /* file name, or the environment variable's name                    */
    char* replacement;                 /* default "MSP@"                                                   */
    unsigned flags;                    /* bit 0 protect, 1 hide, 2 save; 4-5 path kind 0 absolute,
                                          1 relative to the project, 2 environment variable; 6 kept as read;
                                          7-8 / 9-10 / 11-12: the project's own INIT, INIT_CFG, FINI_CFG
                                          processed 0 before the library's, 1 not at all, 2 after          */
} ZelMsp;

typedef struct ZelImpEntry {           /* one macro of a file being imported                               */
    char* name;                        /* head line text                                                    */
    int   mark;                        /* 1 = bring into the project on commit                              */
    ZelMacro* macro;                   /* the macro as read (private copy)                                  */
    struct ZelImpEntry* next;  struct ZelImpEntry* prev;
} ZelImpEntry;
typedef struct ZelFormat {             /* output format of a register (first of a chain)                 */
    char*  unitOut;                    /* "INCH", "MM", "DEG", "CONST"                                    */
    char*  unitIn;                     /* "INCH", "MM" (or equal to unitOut)                               */
    int    intDigits, decDigits;       /* digits before and after the decimal point                       */
    char   decPoint;                   /* 'Y'/'N': decimal point written                                  */
    char   lead, trail;                /* 'N', 'Y' or a digit '1'..'9' (leading / trailing zeros)          */
    char   sign;                       /* 'Y': '+' for positive values                                    */
    char   incr;                       /* 'Y': incremental output                                          */
    char   limitMin, limitMax;         /* 'Y': clamp to minimum / maximum                                  */
    double minimum, maximum;
    char   decChar;                    /* decimal character, default '.'                                  */
    char   intDec;                     /* 'F' follow format, 'Y' point after integers, 'N' no point        */
    char*  zero;                       /* text written for the value 0, null or blank = none               */
    char*  formula;                    /* "?*2.0": ? is the value; null = none                              */
    unsigned flags;                    /* 0x200 = units of this format are the project's units             */
    double number;                     /* format number i.d (register dialog form)                          */
    struct ZelFormat* next;
} ZelFormat;

typedef struct ZelTableLink { ZelCtlTable* table; int column; } ZelTableLink;   /* GetMallocTabl */

typedef struct ZelRegister {           /* "address"                                                         */
    char*  name;                       /* "X", "G", "@SEQ" (an "@" name outputs its value without address)  */
    unsigned long long hidden;         /* non-zero: internal, not listed                                     */
    double initial;
    int    modal;                      /* 1 modal                                                            */
    char*  before;  char* after;       /* texts around the value, null = none                                */
    int    space;                      /* 1: blank between address and value                                 */
    ZelTableLink* table;               /* null = none                                                         */
    ZelValue* incrName;                /* text value: the name under which incremental values go out        */
    ZelFormat* format;                 /* first format; registers without format are not listed             */
    ZelValue*  value;                  /* current value (REGISTER.x.VALUE)                                    */
    char*  lastOut;                    /* last output text (modal test)                                       */
    double lastValue;                  /* last output value (incremental output)                              */
    int    forced;                     /* output once even when modal (MODAL = 'N' assignment)               */
    /* grammar part (emulator): */
    unsigned gramFlags1, gramFlags2;  int instruction;  char* gramMacro;  char vars[10][32];
    int    emptyKind;  double emptyValue;   /* 0 error, 1 last, 2 value                                    */
    struct ZelRegister* next;  struct ZelRegister* prev;
} ZelRegister;

typedef struct ZelUseEntry {           /* entry of a function's USE / USE1 list                              */
    char*    name;                     /* register, mode reference ("MODE.MODAL.COOLNT") or quoted text      */
    unsigned flags;                    /* 0x2 = the entry is a machine-axis register                         */
    ZelRegister* reg;                  /* resolved by ConConAddr, null for modes and texts                   */
    struct ZelUseEntry* next;
} ZelUseEntry;

typedef struct ZelFuncApt {            /* APT statement bound to a function (APT definition dialog)          */
    ZelFormal* stmt;                   /* formal statement; arguments carry 0x01-delimited expressions      */
    char*      condition;
    struct ZelFuncApt* next;
} ZelFuncApt;

typedef struct ZelFunction {           /* function code ("G01", "M03", "T")                                   */
    char*  name;                       /* code text; first field (programs read it as the record's name)     */
    ZelModeGroup* group;  ZelMember* member;  ZelMember* member2;   /* bound member (and second)             */
    int    modal;
    ZelUseEntry* use;   ZelUseEntry* use1;
    unsigned flags;                    /* bit 0 alone, bit 2 by self, bit 3 end of block                     */
    char*  component;                  /* machine component it exists on, or null                            */
    int    technology;                 /* 0 all, 1 mill, 2 turn                                               */
    int    output;                     /* output flag                                                         */
    unsigned options;                  /* CrFunc settings                                                     */
    double formatNumber;               /* digit format taken from the G/M register                           */
    ZelValue* value;                   /* text value of the code (kind 3 text slot)                           */
    /* grammar part: */
    char*  gramMacro;  int instruction;  unsigned gramFlags1, gramFlags2;
    ZelStrNode* activates;             /* modes it activates (ConFuncActive)                                  */
    char*  gramVariable;  char* gramValue;
    ZelFuncApt* apt;                   /* APT statement list                                                  */
    struct ZelFunction* next;  struct ZelFunction* prev;
} ZelFunction;

typedef struct ZelMember {             /* member of a mode group ("MOTION.LINEAR")                           */
    char* name;
    int   nfuncs;  ZelFunction** funcs;   /* bound codes; funcs[0] is the member's output code              */
    char* component;
    struct ZelMember* next;  struct ZelMember* prev;
} ZelMember;

typedef struct ZelModeGroup {          /* "function group"                                                     */
    char*      name;                   /* "COOLNT", "MOTION", "SYSTEM..."                                      */
    ZelMember* initial;                /* initial member, null = none                                          */
    ZelMember* first;                  /* members, list order = engine order                                   */
    ZelMember* current;                /* run time: current member (MODE.g)                                    */
    ZelMember* lastOut;                /* run time: member whose code went out last (MODE.MODAL.g)             */
    struct ZelModeGroup* next;  struct ZelModeGroup* prev;
} ZelModeGroup;

typedef struct ZelCtlTableEntry { double index; double* values; struct ZelCtlTableEntry* next;
                                  struct ZelCtlTableEntry* prev; } ZelCtlTableEntry;
typedef struct ZelCtlTable {           /* controller lookup table                                               */
    char* name;  int columns;  ZelCtlTableEntry* first;  ZelCtlTableEntry* last;
    struct ZelCtlTable* next;  struct ZelCtlTable* prev;
} ZelCtlTable;

typedef struct ZelTape {               /* tape format (GeTapeBlk)                                               */
    int   alignColumn;                 /* 0 none                                                                */
    int   lineLimit;                   /* maximum characters per line, 0 none                                   */
    char* blockStart;  char* blockEnd;     /* texts at start / end of each block (null = none)                  */
    char* endOfBlock;                  /* end-of-block characters (null = "\n")                                 */
    char* startOfFile; char* endOfFile;    /* "" allowed and different from null                                */
    char* continuation;                /* continuation text for split lines                                     */
    int   fileMode;                    /* 0 text, 1 binary (OutAscBin)                                           */
    char* text1;  char* text2;         /* replaced by output records of types 9 and 10                          */
} ZelTape;
typedef struct ZelGramSym {            /* grammar symbol (emulator)                                              */
    char* sysSymbol;  char* sysSyntax;  char* ctlSymbol;  char* ctlSyntax;  char* macro;
    int   instruction;                 /* 0..5                                                                    */
    unsigned flags1, flags2;  int motion;   /* motion word 0x20 or 0                                              */
    struct ZelGramSym* next;  struct ZelGramSym* prev;
} ZelGramSym;

typedef struct ZelVarDim { int from, to; unsigned char type, list, flags; int nitems; char** items; } ZelVarDim;
typedef struct ZelVarDef {             /* controller variable definition (LoadVarDef)                            */
    char* name;  char* macro;  unsigned short type;  unsigned char flags;   /* vacancy local list create
                                                                                  notexist condition string share */
    int   ndims;  ZelVarDim* dims;
    ZelValue* initial;                 /* null, or kind 1/2/3                                                     */
    double notExist, notExistCond;
    struct ZelVarDef* next;  struct ZelVarDef* prev;
} ZelVarDef;

typedef struct ZelFreeVar {            /* free variable definition (BuildFreeVar)                                */
    char* startChars; char* endChars; char* allowed; char* mustStart; char* mustEnd;
    char* checkMacro; char* activeMacro;
    int   minLen, maxLen, from, to;
    double notExist, notExistCond, initial;
    unsigned options;                  /* 0x1 0x2 0x4 0x8 0x10 0x20 0x40                                          */
    struct ZelFreeVar* next;
} ZelFreeVar;

typedef struct ZelCeError {            /* emulator error condition                                                */
    int id;  char* name;  char* driven;  char* condition;  char* message;  char* macro;
    unsigned flags;                    /* 0x80 ON, 0x40 OFF, 0x100 ONCE; 0x200 error, 0x400 warning, 0x800 stop   */
    int fired;                         /* run time: ONCE already fired                                            */
    struct ZelCeError* next;  struct ZelCeError* prev;
} ZelCeError;

typedef struct ZelDlgEntity {
    int id, type;                      /* 0 static, 1 check box, 2 edit box, 3 list box                           */
    int row, column, size;
    char* label;  char* macro;  char* variable;
    int   varType;                     /* 0 double, 1 integer, 2 string, 3 not used                               */
    char* value;
    int   checkIndex;  void* control;  int positionKey;      /* run-time dialog bookkeeping of the studio       */
    struct ZelDlgEntity* next;
} ZelDlgEntity;
typedef struct ZelUserDialog {
    char* name;  char* title;  int commandId;  int mode;     /* mode 0 post, 1 emulator                         */
    ZelDlgEntity* first;
    struct ZelUserDialog* next;  struct ZelUserDialog* prev;
} ZelUserDialog;

typedef struct ZelSeqWord { char* name; char* value; char* force; char* condition;
                            struct ZelSeqWord* next; struct ZelSeqWord* prev; } ZelSeqWord;
typedef struct ZelSeqLine {
    ZelSeqWord* first;  ZelSeqWord* last;  int number;
    char* seqno;  char* force;  char* condition;  char* macro;  char* mp;  char* wplane;  char* rtcp;
    char* tool;  char* hook;  char* report;                 /* "ON"/"OFF"/"1"/"0"/... or null                 */
    struct ZelSeqLine* next;  struct ZelSeqLine* prev;
} ZelSeqLine;
typedef struct ZelSequence {
    char* name;  char* forceAll;  char* seqnoAll;  char* conditionAll;  char* active;  unsigned flags;
    ZelSeqLine* first;  ZelSeqLine* last;  ZelSeqLine* current;
    struct ZelSequence* next;  struct ZelSequence* prev;
} ZelSequence;

typedef struct ZelFormal {             /* formal statement ("GOTO/#,#,#", "CYCLE/DRILL,@,#")                    */
    char* text;  int nparams;  int* kinds;   /* 3 number "#", 4 minor word "@", other = fixed item             */
    ZelStrNode* exprs;                 /* argument expressions, one per kind 3/4 parameter                       */
    unsigned flags;                    /* bit 0: write in plain form (BuildApt mode 0)                           */
    char** fixed;                      /* fixed items by position                                                 */
} ZelFormal;
typedef struct ZelAptWord { char kind; char* name; char* repl; struct ZelAptWord* next; } ZelAptWord;
                                       /* 'J' major, 'I' minor replacement, 'S' string word (repl STRING/WOARD) */
typedef struct ZelAptConv { ZelFormal* in; ZelFormal* out; struct ZelAptConv* next; struct ZelAptConv* prev; }
        ZelAptConv;

typedef struct ZelMessage {            /* message definition (system.err / user.err)                              */
    int id;  char* text;
    unsigned flags;                    /* bit 0 error, 1 warning, 2 stop, 3 line, 4 command, 5 macro,
                                          6 statement, 7 debug, 8 format, 9 log, 10 pprint, 11 list,
                                          12 dialog, 16 system (else user)                                         */
    struct ZelMessage* next;  struct ZelMessage* prev;
} ZelMessage;

typedef struct ZelCeTool {             /* emulator tool record                                                    */
    int number;  char* name;  int type;             /* 0 mill, 1 turn                                          */
    double diameter, radius, length, gaugeX, gaugeY;
    int lengthCorr;  double corr[3];  int radiusCorr;  double offset;  double dir[3];
    struct ZelCeTool* next;
} ZelCeTool;
typedef struct ZelCeOrigin {           /* emulator origin (work offset)                                           */
    char* name;  int index;  int count;  char** axes;  double* values;
    struct ZelCeOrigin* next;  struct ZelCeOrigin* prev;
} ZelCeOrigin;
typedef struct ZelListBlock { char* title; char* variable; int width; int decimals;
                              struct ZelListBlock* next; struct ZelListBlock* prev; } ZelListBlock;

typedef struct ZelRptColumn {
    ZelStrNode* title;                 /* title parts (report tables); one part for printer tables            */
    char*  variable;  double format;   /* attached variable, format w.d                                       */
    double width;  int attribute;      /* printer tables: display width in characters, attribute (3)         */
    const char* cell;                  /* printer tables: text bound by the caller before AddTableLine        */
    struct ZelRptColumn* next;
} ZelRptColumn;
typedef struct ZelRptTable {
    char* name;  int outType;          /* 0 text, 1 HTML, 2 XML                                                */
    ZelRptColumn* first;  ZelRptColumn* last;
    ZelStrNode* header;  ZelStrNode* footer;  ZelStrNode* pageHeader;  ZelStrNode* pageFooter;
    ZelStrNode* rows;                  /* filled lines (run time, printer tables)                               */
    struct ZelRptTable* next;  struct ZelRptTable* prev;
} ZelRptTable;
typedef struct ZelRptArea { ZelRptTable* first; int lineCursor; } ZelRptArea;

typedef struct ZelHistory { ZelDate date; ZelStrNode* text; struct ZelHistory* next; struct ZelHistory* prev; }
        ZelHistory;
typedef struct ZelMacDesc { char* name; ZelStrNode* text; struct ZelMacDesc* next; struct ZelMacDesc* prev; }
        ZelMacDesc;
typedef struct ZelDescription {
    char controller[513];  char machine[513];
    ZelMacDesc* macros;  ZelStrNode* isoCode;  ZelStrNode* user;  ZelHistory* history;
    double projectVersion, postVersion, userVersion;
    int camApt, camEuclid, camStrim, camPrelude, camMachinist;
    int confidence;                    /* 0 PROVE .. 6 TRY                                                       */
    ZelDate created, modified, frozen;
} ZelDescription;

typedef struct ZelProject {            /* the project store of a context                                          */
    ZelMacro*     macros;  ZelMacro* work;  ZelMacro* tmp;     /* Get/SetWrkPntm, SetTmpPntm                    */
    ZelMacro*     functionMacros;      /* AddMacFnc list (flag ZM_FUNCTION)                                      */
    ZelMsp*       msp;
    ZelImpEntry*  imports;  ZelStrNode* viewMac;  ZelStrNode* viewDes;
    ZelRegister*  registers;           /* GetConAddr gives the head                                               */
    ZelFunction*  functions;           /* GetConFunc gives the head                                               */
    ZelModeGroup* groups;
    ZelCtlTable*  tables;
    ZelTape*      tape;
    ZelGramSym*   grammar;  ZelVarDef* varDefs;  ZelFreeVar* freeVars;  ZelCeError* ceErrors;
    ZelUserDialog* dialogs;  ZelUserDialog* curDialog;  int dialogTest;   /* SetglUserDlgTest 0/1/2          */
    ZelAptWord*   aptWords;  ZelAptConv* aptConvs;                          /* CL-data input definition       */
    ZelMessage*   messages;            /* most recent record; walk prev/next                                       */
    ZelListBlock* listBlocks;  int prCols, prPage;
    ZelStrNode*   ptHead;  ZelStrNode* ptFoot;  ZelStrNode* ptpHead;  ZelStrNode* ptpFoot;  /* list report      */
    ZelRptArea    reports;
    ZelDescription* descr;
    ZelCeTool*    ceTools;  ZelCeOrigin* ceOrigins;
    ZelStrNode*   watchPost;  ZelStrNode* watchTape;  ZelStrNode* ignoreMacros;
    ZelStrNode*   userSettings;        /* UAddFunc lines, applied at run start                                     */
    ZelStatement* curStmt;             /* Get/SetCurStmt (studio scratch)                                           */
    int           modified;            /* set by every engine change; cleared by PostSave                           */
} ZelProject;
typedef struct ZelReference {
    char* name;  char* target;         /* "MOUNT.xxx", referenced component                                        */
    double horizontal, into, vertical; /* offsets                                                                  */
    double dirH[3], dirI[3], dirV[3];  /* orientation vectors (vertical = horizontal x into)                       */
} ZelReference;

typedef struct ZelComponent {
    char* name;
    int   kind;                        /* 0 static, 1 table, 2 head, 3 tool, 4 fixture, 5 part, 6 design       */
    int   shape;                       /* 1 cube 2 cylinder 3 cone 4 sphere 5 torus 6 extrude 7 revolve 8 mesh 9 node */
    double geo[9];                     /* sizes and axis (cylinder/torus axis geo[3..5], cone/extrude/revolve [4..6]) */
    struct ZelComponent* mount;        /* parent                                                                   */
    struct ZelComponent* firstChild;  struct ZelComponent* nextSib;  struct ZelComponent* prevSib;
    ZelAxis* firstAxis;                /* axes that move this component, in chain order                            */
    int   device;  int unit;  unsigned flags;   /* flags: 0x4 remake on OK, 0x8 active                            */
    int   placed;  double place[6];  double m1[16], m2[16];   /* placement values and matrices                   */
    ZelReference* ref;
    char* file;  double color[4];      /* shape file (mesh/profile) and colour for the model walk                  */
    int   chainMarker;                 /* 1 head side, -1 table side (way data)                                     */
    struct ZelComponent* next;  struct ZelComponent* prev;
} ZelComponent;

typedef struct ZelAxis {               /* machine axis ("engine")                                                   */
    char* name;  char* regName;  ZelComponent* component;
    int   type;                        /* 1 LINEAR, 2 ROTARY, 3 CURVE                                              */
    double dir[3];  int sign;          /* direction and rotation sense +1/-1                                        */
    double minimum, maximum;  int limitMin, limitMax;
    char* channel;  double home;  double feed, horsepower, increment;  int report;
    double step, minStep, absolute, delta, force;  char* variable;  double setupMove, setupStart;
    double acceleration, deceleration;  int spindle;  char* sync;  double offset[2];  double probe;
    int   device;  int ndiscrete;  double* discrete;
    unsigned flagsA;                   /* bit 1 tool, 2 lock, 3 lockL, 4 lockR, 7 RTCP, 18 force, 22 short,
                                          24 retract, 25 retract linear, 28 use acc, 29 use dec, 30 output (cut);
                                          value 4 (bit 2) also "skipped by move-all"; bit 15 scratch              */
    unsigned flagsB;                   /* bit 7 ignore RTCP, bit 8 slave, bit 9 changed by the slave solver        */
    char* slaveExpr;
    double value;                      /* internal units: radians for rotary axes                                   */
    double displayValue;               /* degrees for rotary axes                                                    */
    double solved;                     /* value computed by the slave solver                                        */
    int   index;                       /* SetEnginIndex: index used by MimicAxisData                                */
    struct ZelAxis* chainNext;         /* next axis of the same component chain                                      */
    struct ZelAxis* next;  struct ZelAxis* prev;
} ZelAxis;

typedef struct ZelHome { char* name; int count; char** axes; double* values; int* priorities; } ZelHome;
typedef struct ZelHomeItem { ZelHome* home; struct ZelHomeItem* next; } ZelHomeItem;   /* GetHomeList */

typedef struct ZelChainWheel { double centre[3]; double radius; int direction; } ZelChainWheel;
typedef struct ZelChain {              /* engine chain record of the studio (CreateChain / GetChain)               */
    char* name;  int nwheels;  ZelChainWheel* wheels;
    double normal[3];  double connection[3];  unsigned flags;      /* bit 0 counter-clockwise                  */
    double stepLength, stepAngle;      /* stepAngle in radians of wheel 1                                     */
    double currentAngle;               /* "model angle": travel of the last placement                              */
    char* parent;  int copiedAmount;  int nchildren;  char** children;
    double travel;                     /* accumulated travel (written back by the studio)                           */
    int   position;                    /* current pocket, 1 = home                                                   */
    void* handle;                      /* private belt geometry                                                */
    struct ZelChain* next;
} ZelChain;

typedef struct ZelWPlaneAxis { char name[129]; double vec[3]; double min, max, step; } ZelWPlaneAxis;
typedef struct ZelWPlane {             /* working plane (WplaneInit / WplaneST; exam WPLANE)                       */
    unsigned flags;                    /* 0x1 active, 0x8 by tool direction, 0x100 IJK vector, 0x20 user plane,
                                          0x200 independent rotary axes, 0x400 back matrix; bits 0-16 from WPLANE */
    double m[3][4];  int naxes;  ZelWPlaneAxis axes[3];
} ZelWPlane;

typedef struct ZelMachine {
    ZelComponent* components;  ZelComponent* top;      /* all components; first top-level component            */
    ZelAxis*      axes;        ZelAxis* cur;           /* Get/SetCurEngn                                          */
    ZelHomeItem*  homes;
    ZelChain*     chains;                               /* GetChainStart                                          */
    void*         way;  void* party;                    /* cut-way and linear-part data (private, FreeWay/Party) */
    int           zeroMode;                             /* machining zero: -1 none, 0 RTCP 1 ORIGIN 2 CENTER 3 TIP */
    ZelWPlane     wplane;
    double        sysPlane[16];                          /* system plane (UpdateSystemPlane)                     */
    int           units;                                 /* 1 MM, 2 INCH                                          */
    int           built;                                 /* 1 after MachBuild                                     */
} ZelMachine;
typedef struct ZelWord { char* address; char* value; unsigned flags;     /* 0x2 0x4 output, 0x40 blank before */
                         struct ZelWord* next; struct ZelWord* prev; } ZelWord;
typedef struct ZelBlock { ZelWord* first; ZelWord* last; int number; } ZelBlock;

typedef struct ZelOutRec {             /* one output record of the run                                             */
    int type;                          /* 1 block, 5 numeric settings, 6 setting texts, 9/10 tape texts,
                                          11 switch first stream, 12 switch second stream                          */
    ZelBlock* block;                   /* type 1                                                                    */
    double v[3];                       /* type 5                                                                    */
    char* t[3];                        /* type 6 (t[0..2]); types 9/10 (t[0]); 11/12 file name (t[0])              */
    struct ZelOutRec* next;  struct ZelOutRec* prev;
} ZelOutRec;

typedef struct ZelSolution { char* name; char* info; ZelValue* value; } ZelSolution;
typedef struct ZelHook { char* name; char* macro; char* condition; int place; int state;   /* 0 OFF 1 ON 2 ONCE */
                         struct ZelHook* next; } ZelHook;    /* place 0 BEFORE 1 AFTER 2 INCLUDE 10 BGOTO 11 AGOTO
                                                                20 BCIRCLE 21 ACIRCLE 22 CYCLE                      */
typedef struct ZelManipSlot {
    int type;                          /* 0 free 1 ORIGIN 2 SCALE 3 MIRROR 4 ROTATE 5 SKEW                          */
    char* name;  int subgroup;  unsigned flags;   /* 0x1 on 0x2 before cutter comp 0x4 force 0x8 incremental     */
    int order;                         /* 1..3                                                                       */
    ZelAxis* axis[15];  double a[15], b[15];       /* ORIGIN value / SCALE centre,factor / MIRROR centre          */
    double centre[3], dir[3], angle, m[3][4];  ZelAxis* rotAxes[3];  int dependent;  unsigned rotFlags;
    ZelAxis* skewAxes[3];  double skewFrom[3][3], skewTo[3][3];
} ZelManipSlot;
typedef struct ZelPerformLevel { int current; struct { ZelStatement* cmd; int repeat; } level[100]; }
        ZelPerformLevel;
typedef struct ZelGramToken { ZelGramSym* def; char* value; char* tapeVar; struct ZelGramToken* next; }
        ZelGramToken;

typedef struct ZelWork {
    int nsolutions;  ZelSolution* solutions;
    ZelHook* hooks;
    ZelManipSlot* manip;               /* 400 slots, null when no MANIPULATE ran                                   */
    ZelGramToken* tokens;
    ZelEnv* global;  ZelEnv* second;   /* global environment (GLOBAL., SYSTEM.); second (TAPE.)                    */
} ZelWork;
typedef struct MimicRecord {
    int32_t  type;                     /*  0: record type                                                          */
    int32_t  pad;                      /*  4                                                                       */
    void*    engine;                   /*  8: owning context (GlVar) or null for copies                             */
    void*    payload;                  /* 16                                                                        */
    struct MimicRecord* previous;      /* 24                                                                        */
    struct MimicRecord* next;          /* 32                                                                        */
} MimicRecord;
typedef struct MimicAxisData   { char* name; double pad8; double value; char pad24[16]; int32_t index; } MimicAxisData;
                                       /* name 0, value 16, index 40 (sizeof 48)                                  */
typedef struct MimicScalarData { double value; } MimicScalarData;                    /* types 5, 15, 16        */
typedef struct MimicValueData  { void* pad; char* key; char* value; } MimicValueData;  /* 6: "OBJ.KEY" at 8, value 16 */
typedef struct MimicAttachData { char* object; char* parent; } MimicAttachData;        /* 13                      */
typedef struct MimicVectorData { char* object; double x, y, z; } MimicVectorData;      /* 18 dx dy dz, 21 r g b   */
typedef struct MimicShowData   { char* object; int32_t show; } MimicShowData;          /* 22                      */
typedef struct MimicAlphaData  { char* object; double alpha; } MimicAlphaData;         /* 23                      */
typedef struct MimicChainData  { char* chain; int32_t pocket; double start; double stepDeg; } MimicChainData; /* 25 */
typedef struct SolverNode {            /* 56 bytes, natural alignment (fixed: the builder builds it)            */
    char*   name;                      /*  0: "X" (model variable) or "BOX.ORIGIN_X"                             */
    char*   expression;                /*  8                                                                      */
    void*   result;                    /* 16: null in; the engine stores a double (type 1), int (2), text (3)    */
    void*   owner;                     /* 24: not read by the engine                                               */
    int32_t type;                      /* 32: 0 model variable, 1 real, 2 integer, 3 text                         */
    int32_t flags;                     /* 36: bit 2 = no write-back                                                */
    struct SolverNode* previous;       /* 40                                                                       */
    struct SolverNode* next;           /* 48                                                                       */
} SolverNode;

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#define ZELREC_ASSERT(e, m) static_assert(e, m)
#else
#define ZELREC_ASSERT(e, m) _Static_assert(e, m)
#endif
/* Binary layouts the programs read at fixed offsets. */
ZELREC_ASSERT(offsetof(MimicRecord, type) == 0, "MimicRecord.type");
ZELREC_ASSERT(offsetof(MimicRecord, engine) == 8, "MimicRecord.engine");
ZELREC_ASSERT(offsetof(MimicRecord, payload) == 16, "MimicRecord.payload");
ZELREC_ASSERT(offsetof(MimicRecord, previous) == 24, "MimicRecord.previous");
ZELREC_ASSERT(offsetof(MimicRecord, next) == 32, "MimicRecord.next");
ZELREC_ASSERT(offsetof(MimicAxisData, name) == 0, "MimicAxisData.name");
ZELREC_ASSERT(offsetof(MimicAxisData, value) == 16, "MimicAxisData.value");
ZELREC_ASSERT(offsetof(MimicAxisData, index) == 40, "MimicAxisData.index");
ZELREC_ASSERT(sizeof(MimicAxisData) == 48, "MimicAxisData size");
ZELREC_ASSERT(offsetof(MimicValueData, key) == 8, "MimicValueData.key");
ZELREC_ASSERT(offsetof(MimicValueData, value) == 16, "MimicValueData.value");
ZELREC_ASSERT(offsetof(SolverNode, name) == 0, "SolverNode.name");
ZELREC_ASSERT(offsetof(SolverNode, expression) == 8, "SolverNode.expression");
ZELREC_ASSERT(offsetof(SolverNode, result) == 16, "SolverNode.result");
ZELREC_ASSERT(offsetof(SolverNode, owner) == 24, "SolverNode.owner");
ZELREC_ASSERT(offsetof(SolverNode, type) == 32, "SolverNode.type");
ZELREC_ASSERT(offsetof(SolverNode, flags) == 36, "SolverNode.flags");
ZELREC_ASSERT(offsetof(SolverNode, previous) == 40, "SolverNode.previous");
ZELREC_ASSERT(offsetof(SolverNode, next) == 48, "SolverNode.next");
ZELREC_ASSERT(sizeof(SolverNode) == 56, "SolverNode size");
#undef ZELREC_ASSERT

#endif /* ZELREC_H */
