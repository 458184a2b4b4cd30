// The sample projects in samples/: built through the editing functions and saved by the engine. The
// committed files must equal what the engine makes; ZEL_UPDATE_SAMPLES=1 writes them again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "post/emurun.h"
#include "zelapi.h"

namespace {

// Builds sample projects in memory through the ZelAPI calls, saves them with the engine and
// compares the bytes with the files under samples/. A builder fills a fresh context with
// description, addresses, modes, tables and macro text; the test then names a path in a temporary
// folder, saves, deletes the context and reads the file back. An update run overwrites the
// committed file before the comparison. The committed post projects are then loaded into a second
// context, where their macros are compiled with the syntax check on. The emulator project is
// compared but not loaded, and the CL text is made from a statement list.
const std::string kSamples = ZEL_TESTDATA_DIR "/../../samples";

// Copies s into memory from the engine's own allocator, with one byte more for the terminating
// zero. Strings stored in project structures come from here because they are released through
// ZelAPI_POST_Free, as Format does with the unit names; a literal could not be released that way.
char* Text(const char* s) {
    char* p = ZelAPI_POST_GetCharMalloc(static_cast<int>(std::strlen(s)) + 1);
    std::strcpy(p, s);
    return p;
}

void Macro(GlVar ctx, const std::vector<const char*>& lines) {
    ZelAPI_POST_MacAddStat(ctx, lines.front(), 1, 1, 1, 1, nullptr);
    for (size_t k = 1; k + 1 < lines.size(); ++k) ZelAPI_POST_MacAddStat(ctx, lines[k], 1, 1, 2, 0, nullptr);
    ZelAPI_POST_MacAddStat(ctx, lines.back(), 1, 1, 2, 2, nullptr);
}

// Metric in and out; the maximum is the largest value the digits hold.
void Format(ZelRegister* r, int intDigits, int decDigits, bool point) {
    ZelFormat* f = r->format;
    // The register already has unit strings, so they are released before the pointers are
    // replaced.
    ZelAPI_POST_Free(reinterpret_cast<void**>(&f->unitOut));
    ZelAPI_POST_Free(reinterpret_cast<void**>(&f->unitIn));
    // Each field gets its own copy: the two are released separately, so a shared string would be
    // released twice if Format ran again on the same register.
    f->unitOut = Text("MM");
    f->unitIn = Text("MM");
    f->intDigits = intDigits;
    f->decDigits = decDigits;
    // Packs both counts into one number, the decimals as tenths: 4 and 3 give 4.3, 5 and 0 give
    // 5.0. This holds for up to nine decimals; ten would carry into the integer part.
    f->number = intDigits + decDigits / 10.0;
    f->decPoint = point ? 'Y' : 'N';
    // One unit of the last decimal below the next power of ten: 4 and 3 digits give 10000 - 0.001
    // = 9999.999, and 2 and 0 give 100 - 1 = 99.
    f->maximum = std::pow(10.0, intDigits) - std::pow(10.0, -decDigits);
}

// A three-axis mill post; the revision differs in its tool table, one more table, the coolant
// macro and the rapid macro.
void Build(GlVar ctx, bool revision) {
    ZelDescription* d = ZelAPI_POST_GetPostDescr(ctx);
    // strcpy writes into storage the description already has, so a longer name must still fit
    // there with its terminating zero.
    std::strcpy(d->controller, "GENERIC ISO CONTROL");
    std::strcpy(d->machine, "VERTICAL MILL 3X");
    d->postVersion = revision ? 1.1 : 1.0;
    // Fixed dates instead of the clock, because the saved file is compared byte for byte and must
    // come out the same on each run.
    d->created = ZelDate{2026, 1, 15};
    d->modified = revision ? ZelDate{2026, 2, 2} : ZelDate{2026, 1, 15};
    ZelMacDesc* md = ZelAPI_POST_BuildMac(nullptr, "COOLNT/*");
    // calloc leaves the remaining fields of the node zero, so only the text has to be set.
    md->text = static_cast<ZelStrNode*>(std::calloc(1, sizeof(ZelStrNode)));
    md->text->text = Text(revision ? "coolant on and off, flood by default" : "coolant on and off");
    d->macros = md;

    // The addresses must exist before the Format calls below: Format goes straight through the
    // register that LookAddr returns and does not test it for null.
    for (const char* name : {"N", "G", "X", "Y", "Z", "I", "J", "F", "S", "T", "M"}) ZelAPI_POST_AddAddr(ctx, name);
    Format(ZelAPI_POST_LookAddr(ctx, "N"), 4, 0, false);
    Format(ZelAPI_POST_LookAddr(ctx, "G"), 2, 0, false);
    for (const char* axis : {"X", "Y", "Z", "I", "J"}) Format(ZelAPI_POST_LookAddr(ctx, axis), 4, 3, true);
    Format(ZelAPI_POST_LookAddr(ctx, "F"), 4, 1, true);
    Format(ZelAPI_POST_LookAddr(ctx, "S"), 5, 0, false);
    Format(ZelAPI_POST_LookAddr(ctx, "T"), 2, 0, false);
    Format(ZelAPI_POST_LookAddr(ctx, "M"), 2, 0, false);

    // Each entry is group, state and code, so MOTION.LINEAR.G01 ties G01 to the state that the
    // macros select with MODE.MOTION = 'LINEAR'.
    for (const char* mode : {"MOTION.POSITION.G00", "MOTION.LINEAR.G01", "MOTION.CLW.G02", "MOTION.CCLW.G03",
                             "COOLNT.ON.M08", "COOLNT.OFF.M09", "SPINDL.CLW.M03", "SPINDL.CCLW.M04",
                             "SPINDL.OFF.M05"})
        ZelAPI_POST_AdMode(ctx, mode);
    // The starting states are named by group and state without the code, and must match entries
    // added just above.
    ZelAPI_POST_IniMode(ctx, "MOTION.POSITION");
    ZelAPI_POST_IniMode(ctx, "COOLNT.OFF");
    ZelAPI_POST_IniMode(ctx, "SPINDL.OFF");
    // Which addresses go with a code, and one flag for each address in the same order, so the two
    // lists of a row must stay equally long. G00 has no F, in step with the GOTO macro, which
    // leaves the feed out of a rapid block.
    struct { const char* code; const char* use; const char* axes; } uses[] = {
        {"G00", "X,Y,Z", "1,1,1"}, {"G01", "X,Y,Z,F", "1,1,1,0"},
        {"G02", "X,Y,Z,I,J,F", "1,1,1,0,0,0"}, {"G03", "X,Y,Z,I,J,F", "1,1,1,0,0,0"}, {"M03", "S", "0"},
        {"M04", "S", "0"}};
    for (auto& u : uses) {
        ZelFunction* f = ZelAPI_POST_GpFunc(ctx, u.code);
        ZelAPI_POST_ConFuncUse(ctx, f, u.use, 0);
        ZelAPI_POST_ConFuncUseAxis(f, u.axes);
        ZelAPI_POST_ConConAddr(ctx, f, 0);
    }

    // One call takes the table names separated by commas; the revision makes OFFSETS here as well,
    // and the lookup further down relies on it.
    ZelAPI_POST_AddTabl(ctx, revision ? "TOOLS,OFFSETS" : "TOOLS");
    ZelCtlTable* tools = ZelAPI_POST_GcOnTabl(ctx, "TOOLS");
    // The rows are keyed by tool number and have three values each. Only the second value of tool
    // 3 depends on the revision, 90.5 against 80, which gives the two sample files a difference
    // inside an otherwise equal table.
    const double t1[3] = {10, 75, 2}, t2[3] = {6, 60, 2}, t3[3] = {12, revision ? 90.5 : 80, 4};
    ZelAPI_POST_ConAddTable(tools, 1, t1, 3);
    ZelAPI_POST_ConAddTable(tools, 2, t2, 3);
    ZelAPI_POST_ConAddTable(tools, 3, t3, 3);
    if (revision) {
        ZelCtlTable* offsets = ZelAPI_POST_GcOnTabl(ctx, "OFFSETS");
        const double g54[3] = {0, 0, 0}, g55[3] = {200, 0, 0};
        ZelAPI_POST_ConAddTable(offsets, 54, g54, 3);
        ZelAPI_POST_ConAddTable(offsets, 55, g55, 3);
        // Ties the T register to the TOOLS table. The link holds a pointer to the table in this
        // context and not a copy, so the table has to exist first.
        ZelTableLink* link = ZelAPI_POST_GetMallocTabl(ZelAPI_POST_LookAddr(ctx, "T"));
        link->table = tools;
        link->column = 1;
    }

    ZelTape* tape = ZelAPI_POST_GeTapeBlk(ctx);
    tape->startOfFile = Text("%");
    tape->endOfFile = Text("%");
    tape->lineLimit = 80;
    ZelAPI_POST_SetCldataInp(ctx, 4);
    ZelAPI_POST_SetOutSpace(ctx, 1);

    // Sets the globals that later macros read: SPINDLE_RPM is the speed SPINDL falls back on when
    // its statement has no number, and RAPID = 0 makes a first GOTO without a preceding RAPID a
    // linear move.
    Macro(ctx, {"INIT/*", "* Menu-generated code start (do not remove this line)", "   GLOBAL.COOLANT_DEF = 'FLOOD'",
                "   GLOBAL.SPINDLE_RPM = 1000", "* Menu-generated code end (do not remove this line)",
                "   SEQNO (START=10, INCR=10, ON)", "   GLOBAL.RAPID = 0", "   OUTPUT ('G90', 'G17', NEWLIN)", "RETURN"});
    Macro(ctx, {"PARTNO/*", "   OUTPUT ('(' + CLDATA.1 + ')', NEWLIN)", "RETURN"});
    Macro(ctx, {"PPRINT/*", "   OUTPUT ('(' + CLDATA.1 + ')', NEWLIN)", "RETURN"});
    Macro(ctx, {"UNITS/*", "   IF (CLDATAM.INCHES)", "      OUTPUT ('G20', NEWLIN)", "   ELSE",
                "      OUTPUT ('G21', NEWLIN)", "   ENDIF", "RETURN"});
    // The register supplies the tool number and M06 is literal text, so LOADTL/1 puts 1 into T and
    // writes both in one block.
    Macro(ctx, {"LOADTL/*", "   REGISTER.T.VALUE = CLDATAN.1", "   OUTPUT (REGISTER.T, 'M06', NEWLIN)", "RETURN"});
    // The speed alone when the direction stays.
    Macro(ctx, {"SPINDL/*", "   IF (CLDATAM.OFF)", "      MODE.SPINDL = 'OFF'", "   ELSE",
                "      REGISTER.S.VALUE = GLOBAL.SPINDLE_RPM", "      IF (CLDATAN.0)",
                "         REGISTER.S.VALUE = CLDATAN.1", "      ENDIF", "      MODE.SPINDL = 'CLW'",
                "      IF (CLDATAM.CCLW)", "         MODE.SPINDL = 'CCLW'", "      ENDIF", "   ENDIF",
                "   OUTPUT (MODE.MODAL.SPINDL, REGISTER.S, NEWLIN)", "RETURN"});
    // The revision writes M07 as literal text, because the COOLNT group of this post has just the
    // states ON and OFF. MIST therefore leaves MODE.COOLNT as it was, and any word other than MIST
    // or OFF turns the coolant on. The first version acts on the words ON and OFF and outputs the
    // mode once after the case.
    if (revision)
        Macro(ctx, {"COOLNT/*", "   CASE (CLDATAM)", "   'MIST': OUTPUT ('M07', NEWLIN)", "   'OFF':  MODE.COOLNT = 'OFF'",
                    "           OUTPUT (MODE.MODAL.COOLNT, NEWLIN)", "   DEFAULT: MODE.COOLNT = 'ON'",
                    "           OUTPUT (MODE.MODAL.COOLNT, NEWLIN)", "   ENDCASE", "RETURN"});
    else
        Macro(ctx, {"COOLNT/*", "   CASE (CLDATAM)", "   'ON':  MODE.COOLNT = 'ON'", "   'OFF': MODE.COOLNT = 'OFF'",
                    "   ENDCASE", "   OUTPUT (MODE.MODAL.COOLNT, NEWLIN)", "RETURN"});
    // The revision writes the feed again on the first feed move after a rapid one.
    if (revision)
        Macro(ctx, {"RAPID/*", "   GLOBAL.RAPID = 1", "   REGISTER.F.MODAL = 'N'", "RETURN"});
    else
        Macro(ctx, {"RAPID/*", "   GLOBAL.RAPID = 1", "RETURN"});
    // Stores the feed without output; the word goes out with the next linear GOTO, whose output
    // list includes REGISTER.F.
    Macro(ctx, {"FEDRAT/*", "   REGISTER.F.VALUE = CLDATAN.1", "RETURN"});
    // RAPID holds for one move: the RAPID macro sets the flag, this macro picks the motion mode by
    // it and clears it at the end. RAPID, GOTO, GOTO therefore gives one rapid block and then a
    // linear one.
    Macro(ctx, {"GOTO/*", "   REGISTER.X.VALUE = CLDATAN.1", "   REGISTER.Y.VALUE = CLDATAN.2",
                "   REGISTER.Z.VALUE = CLDATAN.3", "   IF (GLOBAL.RAPID)", "      MODE.MOTION = 'POSITION'",
                "      OUTPUT (MODE.MODAL.MOTION, REGISTER.X, REGISTER.Y, REGISTER.Z, NEWLIN)", "   ELSE",
                "      MODE.MOTION = 'LINEAR'",
                "      OUTPUT (MODE.MODAL.MOTION, REGISTER.X, REGISTER.Y, REGISTER.Z, REGISTER.F, NEWLIN)",
                "   ENDIF", "   GLOBAL.RAPID = 0", "RETURN"});
    // FINI ends the CL data; the closing macro ends the program, with or without it.
    Macro(ctx, {"FINI/*", "RETURN"});
    // M30 is written here and not in FINI, so CL data that lacks a FINI statement still gets its
    // program end.
    Macro(ctx, {"FINAL/*", "   OUTPUT ('M30', NEWLIN)", "RETURN"});
}

// Reads the file in binary, so line ends are compared as they stand on disk. A file that cannot be
// opened gives an empty string, which then shows up as a difference in the comparison.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The three-axis vertical mill post for an ISO control in samples/post/: arcs in the three planes,
// drill, peck, tap and bore cycles, cutter compensation, flood and mist coolant, feed per minute
// and per revolution, RPM and surface speed, tool changes with length offsets, stops, comments,
// inch and metric.
void BuildIsoMill(GlVar ctx) {
    ZelDescription* d = ZelAPI_POST_GetPostDescr(ctx);
    std::strcpy(d->controller, "ISO MILLING CONTROL");
    std::strcpy(d->machine, "VERTICAL MACHINING CENTRE 3X");
    d->postVersion = 1.0;
    d->created = ZelDate{2026, 12, 27};
    d->modified = ZelDate{2026, 12, 27};

    // Adds to the letters of the smaller post K for arcs outside the XY plane, R and Q for cycles,
    // H for the length offset and D for cutter compensation. The Format calls that follow need all
    // of them present.
    for (const char* name : {"N", "G", "X", "Y", "Z", "I", "J", "K", "R", "Q", "F", "S", "T", "H", "D", "M"})
        ZelAPI_POST_AddAddr(ctx, name);
    Format(ZelAPI_POST_LookAddr(ctx, "N"), 5, 0, false);
    Format(ZelAPI_POST_LookAddr(ctx, "G"), 2, 0, false);
    for (const char* axis : {"X", "Y", "Z", "I", "J", "K", "R", "Q"}) Format(ZelAPI_POST_LookAddr(ctx, axis), 5, 3, true);
    // Four decimals: a feed per revolution of 0.05 mm or 0.0020 in is never F0.
    Format(ZelAPI_POST_LookAddr(ctx, "F"), 5, 4, true);
    Format(ZelAPI_POST_LookAddr(ctx, "S"), 5, 0, false);
    // Format does not touch the lead field, so it is set separately for these four two-digit
    // registers.
    for (const char* name : {"T", "H", "D", "M"}) {
        Format(ZelAPI_POST_LookAddr(ctx, name), 2, 0, false);
        ZelAPI_POST_LookAddr(ctx, name)->format->lead = 'Y';
    }

    // The state names are the strings that the macros assign, such as MODE.CUTCOM = 'LEFT' or
    // MODE.SPEED = 'SURFACE'; renaming one here means changing the macros too.
    for (const char* mode : {"MOTION.POSITION.G00", "MOTION.LINEAR.G01", "MOTION.CLW.G02", "MOTION.CCLW.G03",
                             "PLANE.XY.G17", "PLANE.ZX.G18", "PLANE.YZ.G19", "CUTCOM.OFF.G40", "CUTCOM.LEFT.G41",
                             "CUTCOM.RIGHT.G42", "FEED.PERMIN.G94", "FEED.PERREV.G95", "SPEED.SURFACE.G96",
                             "SPEED.RPM.G97", "COOLNT.MIST.M07", "COOLNT.FLOOD.M08", "COOLNT.OFF.M09",
                             "SPINDL.CLW.M03", "SPINDL.CCLW.M04", "SPINDL.OFF.M05"})
        ZelAPI_POST_AdMode(ctx, mode);
    // One starting state for each of the seven groups. INIT outputs PLANE and CUTCOM without
    // assigning them first, so its opening block depends on the states set here.
    for (const char* mode : {"MOTION.POSITION", "PLANE.XY", "CUTCOM.OFF", "FEED.PERMIN", "SPEED.RPM", "COOLNT.OFF",
                             "SPINDL.OFF"})
        ZelAPI_POST_IniMode(ctx, mode);

    ZelTape* tape = ZelAPI_POST_GeTapeBlk(ctx);
    tape->startOfFile = Text("%");
    tape->endOfFile = Text("%");
    ZelAPI_POST_SetCldataInp(ctx, 4);
    ZelAPI_POST_SetOutSpace(ctx, 1);

    // Clears the flags by which macros pass work to each other: RAPID, ARC, CYCLE, LENGTH and
    // CUTCOM_D are set by one statement and acted on by a later GOTO. X0, Y0 and Z0 hold the last
    // position, from which arc centres are measured, and start at zero.
    Macro(ctx, {"INIT/*", "* Program number, then a safe start: absolute, XY plane, no compensation, no cycle.",
                "   OUTPUT ('O0001', NEWLIN)", "   SEQNO (START=10, INCR=10, ON)", "   GLOBAL.RAPID = 0",
                "   GLOBAL.ARC = 0", "   GLOBAL.CYCLE = 0", "   GLOBAL.LENGTH = 0", "   GLOBAL.CUTCOM_D = 0",
                "   GLOBAL.X0 = 0", "   GLOBAL.Y0 = 0", "   GLOBAL.Z0 = 0",
                "   OUTPUT ('G90', MODE.MODAL.PLANE, MODE.MODAL.CUTCOM, 'G49', 'G80', NEWLIN)", "RETURN"});
    Macro(ctx, {"PARTNO/*", "   OUTPUT ('(' + CLDATA.1 + ')', NEWLIN)", "RETURN"});
    Macro(ctx, {"PPRINT/*", "   OUTPUT ('(' + CLDATA.1 + ')', NEWLIN)", "RETURN"});
    Macro(ctx, {"UNITS/*", "   IF (CLDATAM.INCHES)", "      OUTPUT ('G20', NEWLIN)", "   ELSE",
                "      OUTPUT ('G21', NEWLIN)", "   ENDIF", "RETURN"});
    // The length offset of the new tool goes with its first move.
    Macro(ctx, {"LOADTL/*", "   REGISTER.T.VALUE = CLDATAN.1", "   REGISTER.T.MODAL = 'N'", "   REGISTER.H.VALUE = CLDATAN.1",
                "   GLOBAL.LENGTH = 1", "   OUTPUT (REGISTER.T, 'M06', NEWLIN)", "RETURN"});
    // The two unit words are added as an "or": either SMM or SFM makes the sum non-zero.
    // SPINDL/90,SMM,CLW selects SURFACE and CLW, giving G96, S90 and M03; SPINDL/800,CCLW stays
    // with RPM and gives M04. The OFF branch writes no speed.
    Macro(ctx, {"SPINDL/*", "   IF (CLDATAM.OFF)", "      MODE.SPINDL = 'OFF'", "      OUTPUT (MODE.MODAL.SPINDL, NEWLIN)",
                "   ELSE", "      REGISTER.S.VALUE = CLDATAN.1", "      MODE.SPEED = 'RPM'",
                "      IF (CLDATAM.SMM + CLDATAM.SFM)", "         MODE.SPEED = 'SURFACE'", "      ENDIF",
                "      MODE.SPINDL = 'CLW'", "      IF (CLDATAM.CCLW)", "         MODE.SPINDL = 'CCLW'", "      ENDIF",
                "      OUTPUT (MODE.MODAL.SPEED, REGISTER.S, MODE.MODAL.SPINDL, NEWLIN)", "   ENDIF", "RETURN"});
    // Any word other than MIST and OFF, so also ON, selects flood through the DEFAULT branch.
    Macro(ctx, {"COOLNT/*", "   CASE (CLDATAM)", "   'MIST': MODE.COOLNT = 'MIST'", "   'OFF':  MODE.COOLNT = 'OFF'",
                "   DEFAULT: MODE.COOLNT = 'FLOOD'", "   ENDCASE", "   OUTPUT (MODE.MODAL.COOLNT, NEWLIN)", "RETURN"});
    // Sets feed and feed mode without output; MOVE writes them on the next move that is not rapid.
    // The mode starts from PERMIN each time, so FEDRAT/0.08,MMPR selects PERREV and a following
    // FEDRAT/250,MMPM goes back.
    Macro(ctx, {"FEDRAT/*", "   REGISTER.F.VALUE = CLDATAN.1", "   MODE.FEED = 'PERMIN'",
                "   IF (CLDATAM.MMPR + CLDATAM.IPR)", "      MODE.FEED = 'PERREV'", "   ENDIF", "RETURN"});
    // Sets the flag only; GOTO clears it after its move or hole, so each rapid move needs its own
    // RAPID statement.
    Macro(ctx, {"RAPID/*", "   GLOBAL.RAPID = 1", "RETURN"});
    // No block is written here: the next MOVE outputs the mode, so compensation starts and ends
    // together with a motion. A number such as the 1 in CUTCOM/LEFT,1 goes to D and sets CUTCOM_D,
    // which MOVE clears after writing the word. CUTCOM/OFF has no number and leaves D alone.
    Macro(ctx, {"CUTCOM/*", "   CASE (CLDATAM)", "   'LEFT':  MODE.CUTCOM = 'LEFT'", "   'RIGHT': MODE.CUTCOM = 'RIGHT'",
                "   DEFAULT: MODE.CUTCOM = 'OFF'", "   ENDCASE", "   IF (CLDATAN.0)",
                "      REGISTER.D.VALUE = CLDATAN.1", "      GLOBAL.CUTCOM_D = 1", "   ENDIF", "RETURN"});
    // Only keeps the arc until the next GOTO supplies its end point. The first three numbers are
    // the centre and the next three the axis, whose sign gives the direction and whose main
    // component gives the plane. The seventh number in the sample statements is not read.
    Macro(ctx, {"CIRCLE/*", "   GLOBAL.ARC = 1", "   GLOBAL.XC = CLDATAN.1", "   GLOBAL.YC = CLDATAN.2",
                "   GLOBAL.ZC = CLDATAN.3", "   GLOBAL.AI = CLDATAN.4", "   GLOBAL.AJ = CLDATAN.5",
                "   GLOBAL.AK = CLDATAN.6", "RETURN"});
    // Cycle data: depth below the hole point, the step of a peck cycle, the R plane above it (RAPTO),
    // the retract above the R plane (RTRCTO: back to the initial level), feed unit and feed.
    Macro(ctx, {"CYCLE/*", "   IF (CLDATAM.OFF)", "      GLOBAL.CYCLE = 0", "      OUTPUT ('G80', NEWLIN)", "      RETURN",
                "   ENDIF", "   GLOBAL.CYCLE = 1", "   GLOBAL.CYCLE_NEW = 1", "   GLOBAL.DEPTH = CLDATAN.1",
                "   GLOBAL.CYCLE_CODE = 'G81'", "   IF (CLDATAM.DEEP)", "      GLOBAL.CYCLE_CODE = 'G83'",
                "      GLOBAL.STEP = CLDATAN.RIGHT.STEP", "   ENDIF", "   IF (CLDATAM.TAP)",
                "      GLOBAL.CYCLE_CODE = 'G84'", "   ENDIF", "   IF (CLDATAM.BORE)", "      GLOBAL.CYCLE_CODE = 'G85'",
                "   ENDIF", "   GLOBAL.RAPTO = CLDATAN.RIGHT.RAPTO", "   GLOBAL.RETRACT = 'G99'",
                "   IF (CLDATAM.RTRCTO)", "      GLOBAL.RETRACT = 'G98'", "   ENDIF", "   GLOBAL.RTRCTO = CLDATAN.RIGHT.RTRCTO",
                "   MODE.FEED = 'PERMIN'", "   IF (CLDATAM.MMPR + CLDATAM.IPR)", "      MODE.FEED = 'PERREV'", "   ENDIF",
                "   GLOBAL.CYCLE_FEED = CLDATAN.RIGHT.MMPM + CLDATAN.RIGHT.IPM + CLDATAN.RIGHT.MMPR + CLDATAN.RIGHT.IPR",
                "RETURN"});
    // X0 and Y0 change only after the call, because MOVE needs the start point of an arc. From
    // 60,0 with CIRCLE/60,10,-3,0,0,1,10 and GOTO/70,10,-3 it gets I = 60 - 60 = 0 and J = 10 - 0
    // = 10. Z0 is set inside the called macros, since a hole does not end at its own z:
    // CYCLE/DRILL,7,RAPTO,0,RTRCTO,48 at z 2 drills to -5 and leaves Z0 at 2 + 48 = 50.
    Macro(ctx, {"GOTO/*", "   X = CLDATAN.1", "   Y = CLDATAN.2", "   Z = CLDATAN.3", "   REGISTER.X.VALUE = X",
                "   REGISTER.Y.VALUE = Y", "   IF (GLOBAL.CYCLE)", "      CALL (HOLE/Z)", "   ELSE",
                "      CALL (MOVE/Z)", "   ENDIF", "   GLOBAL.X0 = X", "   GLOBAL.Y0 = Y", "   GLOBAL.RAPID = 0",
                "RETURN"});
    // One hole of a cycle at z: the whole cycle block first (in the XY plane), then the positions.
    Macro(ctx, {"HOLE/*", "   Z = CLDATAN.1", "   R = Z + GLOBAL.RAPTO", "   IF (GLOBAL.CYCLE_NEW)",
                "      GLOBAL.CYCLE_NEW = 0", "      REGISTER.Z.VALUE = Z - GLOBAL.DEPTH", "      REGISTER.Z.MODAL = 'N'",
                "      REGISTER.R.VALUE = R", "      REGISTER.R.MODAL = 'N'", "      REGISTER.F.VALUE = GLOBAL.CYCLE_FEED",
                "      REGISTER.F.MODAL = 'N'", "      MODE.PLANE = 'XY'",
                "      OUTPUT (MODE.MODAL.PLANE, MODE.MODAL.FEED, GLOBAL.RETRACT, GLOBAL.CYCLE_CODE, REGISTER.X, REGISTER.Y)",
                "      OUTPUT (REGISTER.Z, REGISTER.R)",
                "      IF (GLOBAL.CYCLE_CODE = 'G83')", "         REGISTER.Q.VALUE = GLOBAL.STEP",
                "         REGISTER.Q.MODAL = 'N'", "         OUTPUT (REGISTER.Q)", "      ENDIF",
                "      OUTPUT (REGISTER.F, NEWLIN)", "   ELSE", "      OUTPUT (REGISTER.X, REGISTER.Y, NEWLIN)", "   ENDIF",
                "   GLOBAL.Z0 = R + GLOBAL.RTRCTO", "RETURN"});
    // A rapid, linear or circular move to z; arcs by the plane their axis gives; the first move of a
    // tool takes its length offset and says its Z.
    Macro(ctx, {"MOVE/*", "   Z = CLDATAN.1", "   REGISTER.Z.VALUE = Z", "   MODE.MOTION = 'LINEAR'",
                "   IF (GLOBAL.RAPID)", "      MODE.MOTION = 'POSITION'", "   ENDIF", "   IF (GLOBAL.ARC)",
                "      MODE.MOTION = 'CCLW'", "      IF (GLOBAL.AI + GLOBAL.AJ + GLOBAL.AK < 0)",
                "         MODE.MOTION = 'CLW'", "      ENDIF", "      MODE.PLANE = 'XY'", "      IF (ABS(GLOBAL.AJ) > 0.5)",
                "         MODE.PLANE = 'ZX'", "      ENDIF", "      IF (ABS(GLOBAL.AI) > 0.5)", "         MODE.PLANE = 'YZ'",
                "      ENDIF", "   ENDIF",
                "   OUTPUT (MODE.MODAL.PLANE, MODE.MODAL.CUTCOM)", "   IF (GLOBAL.CUTCOM_D)", "      REGISTER.D.MODAL = 'N'",
                "      OUTPUT (REGISTER.D)", "      GLOBAL.CUTCOM_D = 0", "   ENDIF", "   IF (GLOBAL.RAPID = 0)",
                "      OUTPUT (MODE.MODAL.FEED)", "   ENDIF", "   OUTPUT (MODE.MODAL.MOTION)", "   IF (GLOBAL.LENGTH)", "      OUTPUT ('G43')", "      REGISTER.Z.MODAL = 'N'",
                "   ENDIF",
                "   OUTPUT (REGISTER.X, REGISTER.Y, REGISTER.Z)",
                "   IF (GLOBAL.ARC)", "      GLOBAL.ARC = 0", "      IF (MODE.PLANE <> 'YZ')",
                "         REGISTER.I.VALUE = GLOBAL.XC - GLOBAL.X0", "         REGISTER.I.MODAL = 'N'",
                "         OUTPUT (REGISTER.I)", "      ENDIF", "      IF (MODE.PLANE <> 'ZX')",
                "         REGISTER.J.VALUE = GLOBAL.YC - GLOBAL.Y0", "         REGISTER.J.MODAL = 'N'",
                "         OUTPUT (REGISTER.J)", "      ENDIF", "      IF (MODE.PLANE <> 'XY')",
                "         REGISTER.K.VALUE = GLOBAL.ZC - GLOBAL.Z0", "         REGISTER.K.MODAL = 'N'",
                "         OUTPUT (REGISTER.K)", "      ENDIF", "   ENDIF", "   IF (GLOBAL.LENGTH)",
                "      GLOBAL.LENGTH = 0", "      REGISTER.H.MODAL = 'N'", "      OUTPUT (REGISTER.H)", "   ENDIF",
                "   IF (GLOBAL.RAPID = 0)", "      OUTPUT (REGISTER.F)", "   ENDIF", "   OUTPUT (NEWLIN)",
                "   GLOBAL.Z0 = Z", "RETURN"});
    Macro(ctx, {"STOP/*", "   OUTPUT ('M00', NEWLIN)", "RETURN"});
    Macro(ctx, {"OPSTOP/*", "   OUTPUT ('M01', NEWLIN)", "RETURN"});
    // This post has no FINAL macro: M30 comes from FINI, so the CL data must end with that
    // statement, as the sample list does.
    Macro(ctx, {"FINI/*", "   OUTPUT ('M30', NEWLIN)", "RETURN"});
}

// The emulator project that reads the post's NC back: the built-in emulation, the work offset
// and the tools of the sample.
void BuildIsoMillEmulator(GlVar ctx) {
    ZelAPI_POST_SetEiSo2aPt(ctx, 1);
    ZelAPI_POST_SetCldataInp(ctx, 4);
    ZelDescription* d = ZelAPI_POST_GetPostDescr(ctx);
    std::strcpy(d->controller, "ISO MILLING CONTROL");
    std::strcpy(d->machine, "VERTICAL MACHINING CENTRE 3X");
    d->created = ZelDate{2026, 12, 27};
    d->modified = ZelDate{2026, 12, 27};
    const char* axes[3] = {"X", "Y", "Z"};
    const double g54[3] = {0, 0, 0};
    // The offset is zero on all three axes, so G54 shifts nothing and the coordinates in the NC
    // stay those of the CL data.
    ZelAPI_POST_CEorgAppend(ctx, "G54", 1, axes, g54, 3);
    const double none[3] = {0, 0, 0};
    // The numbers 1 to 4 are the ones the sample CL file loads with LOADTL; a tool added there
    // needs a row here too.
    struct { int number; const char* name; double diameter, length; } tools[] = {
        {1, "END MILL D12", 12, 95}, {2, "DRILL D6.8", 6.8, 110}, {3, "TAP M8X1.25", 8, 105}, {4, "REAMER D10", 10, 120}};
    // The radius is derived from the diameter, 6.8 giving 3.4. The tool number is passed three
    // times, and the post likewise uses it for both T and H, so the numbering on the two sides has
    // to stay together.
    for (auto& t : tools)
        ZelAPI_POST_CEtlAppend(ctx, t.number, t.name, 1, t.diameter, t.diameter / 2, t.length, 0, 0, t.number, none,
                               t.number, 0, 0, 0, 1);
}

// The sample CL file, one statement a line as the APT writer writes it.
const char* const kIsoMillCl[] = {
    "PARTNO/BRACKET 3X ISO SAMPLE", "UNITS/MM", "PPRINT/OP 10 CONTOUR", "LOADTL/1", "SPINDL/2500,CLW",
    "COOLNT/FLOOD", "RAPID", "GOTO/-10,-10,50", "RAPID", "GOTO/-10,-10,2", "FEDRAT/150,MMPM", "GOTO/-10,-10,-3",
    "FEDRAT/400,MMPM", "CUTCOM/LEFT,1", "GOTO/0,0,-3", "GOTO/60,0,-3", "CIRCLE/60,10,-3,0,0,1,10", "GOTO/70,10,-3",
    "GOTO/70,40,-3", "CIRCLE/60,40,-3,0,0,1,10", "GOTO/60,50,-3", "GOTO/10,50,-3", "CIRCLE/10,40,-3,0,0,1,10",
    "GOTO/0,40,-3", "GOTO/0,0,-3", "CUTCOM/OFF", "GOTO/-10,-10,-3", "CUTCOM/RIGHT,1", "GOTO/0,0,-3",
    "GOTO/0,40,-3", "CUTCOM/OFF", "GOTO/-10,-10,-3", "RAPID", "GOTO/-10,-10,50",
    "PPRINT/OP 20 POCKET HELIX AND SIDE RADII", "FEDRAT/0.08,MMPR", "RAPID", "GOTO/45,25,2", "GOTO/45,25,0",
    "CIRCLE/35,25,0,0,0,-1,10", "GOTO/25,25,-2", "CIRCLE/35,25,0,0,0,-1,10", "GOTO/45,25,-4", "RAPID",
    "GOTO/45,25,10", "RAPID", "GOTO/80,0,10", "FEDRAT/250,MMPM", "GOTO/80,0,0", "CIRCLE/80,0,-10,0,1,0,10", "GOTO/90,0,-10",
    "CIRCLE/80,0,-10,0,-1,0,10", "GOTO/80,0,0", "GOTO/80,10,0", "CIRCLE/80,20,0,1,0,0,10", "GOTO/80,20,-10",
    "RAPID", "GOTO/80,20,50", "COOLNT/OFF", "SPINDL/OFF", "OPSTOP", "PPRINT/OP 30 DRILL AND PECK", "LOADTL/2",
    "SPINDL/90,SMM,CLW", "COOLNT/MIST", "RAPID", "GOTO/10,10,50", "CYCLE/DRILL,7,RAPTO,0,RTRCTO,48,MMPM,120", "GOTO/10,10,2",
    "GOTO/60,10,2", "CYCLE/DEEP,22,STEP,4,RAPTO,0,MMPM,90", "GOTO/10,40,2", "GOTO/60,40,2", "CYCLE/OFF", "RAPID",
    "GOTO/60,40,50", "COOLNT/OFF", "SPINDL/OFF", "PPRINT/OP 40 TAP M8", "LOADTL/3", "SPINDL/400,CLW", "COOLNT/FLOOD",
    "RAPID", "GOTO/35,25,50", "CYCLE/TAP,14,RAPTO,0,RTRCTO,48,MMPR,1.25", "GOTO/35,25,2", "CYCLE/OFF", "SPINDL/OFF",
    "PPRINT/OP 50 BORE", "LOADTL/4", "SPINDL/800,CCLW", "RAPID", "GOTO/35,25,50", "CYCLE/BORE,12,RAPTO,0,RTRCTO,48,MMPM,60",
    "GOTO/35,25,2", "CYCLE/OFF", "COOLNT/OFF", "SPINDL/OFF", "STOP", "PPRINT/OP 60 ENGRAVE IN INCHES",
    "UNITS/INCHES", "LOADTL/1", "SPINDL/3000,CLW", "RAPID", "GOTO/0.5,0.5,1", "FEDRAT/20,IPM", "GOTO/0.5,0.5,-0.01",
    "GOTO/1.25,0.5,-0.01", "FEDRAT/0.002,IPR", "GOTO/1.25,0.75,-0.01", "RAPID", "GOTO/1.25,0.75,1",
    "SPINDL/OFF", "FINI"};

// Returns the content of the committed file, after replacing it with made when the variable is
// exactly "1". The temporary stream is closed at the end of its statement, so the read that
// follows sees the whole text. In an update run the caller's comparison therefore only fails if
// the file could not be written.
std::string Committed(const std::string& name, const std::string& made) {
    std::string path = kSamples + "/" + name;
    const char* update = std::getenv("ZEL_UPDATE_SAMPLES");
    if (update && std::strcmp(update, "1") == 0) std::ofstream(path, std::ios::binary) << made;
    return ReadText(path);
}

// Checks three files of the ISO mill sample, the post, the emulator project and the CL text, and
// then compiles the macros of the committed post.
TEST(IsoMillSample, CommittedFilesAreWhatTheEngineWrites) {
    // mkdtemp replaces the X characters in place, so the template must be a writable array and not
    // a pointer to a literal.
    char tmpl[] = "/tmp/zelsampleXXXXXX";
    std::string dir = mkdtemp(tmpl);
    struct { const char* name; void (*build)(GlVar); } projects[] = {
        {"post/iso_mill.prj", BuildIsoMill}, {"post/iso_mill_emu.ce", BuildIsoMillEmulator}};
    for (auto& p : projects) {
        GlVar ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        p.build(ctx);
        // Drops the five characters of "post/", so post/iso_mill.prj becomes iso_mill.prj: the
        // temporary folder has no such subfolder. A name added to the table must start with the
        // same prefix.
        std::string path = dir + "/" + std::string(p.name).substr(5);
        ZelAPI_POST_SetProjna(ctx, path.c_str());
        // Stops the test if the save fails, since there would be no file to compare.
        ASSERT_EQ(ZelAPI_POST_PostSave(ctx, 0), 0) << p.name;
        ZelAPI_DeleteGlobalVar(ctx);
        std::string made = ReadText(path);
        // A difference is reported without ending the loop, so the second project is still
        // checked.
        EXPECT_EQ(Committed(p.name, made), made) << p.name;
    }
    // AptLines can split one statement over several lines, and each gets its own line end. No
    // project context is involved, so this file depends on the statement list and that splitting
    // alone.
    std::string cl;
    for (const char* statement : kIsoMillCl)
        for (const std::string& line : zel::post::AptLines(statement)) cl += line + "\n";
    EXPECT_EQ(Committed("post/iso_mill.apt", cl), cl);

    // The post's macros compile.
    GlVar back = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(back, 0, nullptr);
    // Loads the committed file and not the temporary one, so the macros compiled below are those
    // in the samples folder.
    EXPECT_EQ(ZelAPI_LoadProject((kSamples + "/post/iso_mill.prj").c_str(), back), 1);
    // The switch takes no context, so it is not tied to back and has to be set to 0 again below,
    // before other tests run.
    ZelAPI_POST_SetSynChk(1);
    // Walks the linked list of macros and compiles each from its first statement. The checks are
    // EXPECT and not ASSERT: one bad macro does not hide the others, and the reset of the syntax
    // check after the loop is still reached.
    for (ZelMacro* m = back->prj->macros; m; m = m->next) {
        EXPECT_EQ(ZelAPI_POST_DoComp(back, m->first), 1) << m->first->text;
        EXPECT_EQ(back->syntaxErrors, nullptr) << m->first->text << ": "
                                                << (back->syntaxErrors ? back->syntaxErrors->text : "");
    }
    ZelAPI_POST_SetSynChk(0);
    ZelAPI_DeleteGlobalVar(back);
    std::system(("rm -rf '" + dir + "'").c_str());
}

// The parameter is the file name without folder and extension; it selects the variant to build as
// well as the file to compare.
class Samples : public ::testing::TestWithParam<const char*> {};

// Does for the two variants of the small mill post what the test above does for the ISO mill:
// build, save, compare, load and compile.
TEST_P(Samples, CommittedFileIsWhatTheEngineSaves) {
    std::string name = GetParam();
    char tmpl[] = "/tmp/zelsampleXXXXXX";
    std::string dir = mkdtemp(tmpl);
    GlVar ctx = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(ctx, 0, nullptr);
    // Only this exact name selects the revision; any other parameter would build the first
    // version.
    Build(ctx, name == "mill3x_rev");
    std::string path = dir + "/" + name + ".prj";
    ZelAPI_POST_SetProjna(ctx, path.c_str());
    ASSERT_EQ(ZelAPI_POST_PostSave(ctx, 0), 0);
    ZelAPI_DeleteGlobalVar(ctx);
    std::string made = ReadText(path);
    // These samples lie directly in samples/, without the post/ subfolder of the ISO mill files.
    std::string committed = kSamples + "/" + name + ".prj";
    const char* update = std::getenv("ZEL_UPDATE_SAMPLES");
    // Writes before the comparison below reads the file, so an update run also tests that the new
    // file arrived on disk unchanged.
    if (update && std::strcmp(update, "1") == 0) std::ofstream(committed, std::ios::binary) << made;
    EXPECT_EQ(ReadText(committed), made);

    // The sample reads back whole.
    GlVar back = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(back, 0, nullptr);
    // Loading from the committed path shows that the stored file itself can be read, not just that
    // its bytes match.
    EXPECT_EQ(ZelAPI_LoadProject(committed.c_str(), back), 1);
    ZelAPI_POST_SetSynChk(1);
    for (ZelMacro* m = back->prj->macros; m; m = m->next) {
        EXPECT_EQ(ZelAPI_POST_DoComp(back, m->first), 1) << m->first->text;
        EXPECT_EQ(back->syntaxErrors, nullptr) << m->first->text << ": "
                                                << (back->syntaxErrors ? back->syntaxErrors->text : "");
    }
    // Set back before the next parameter runs, which builds and saves its project in the same
    // process.
    ZelAPI_POST_SetSynChk(0);
    ZelAPI_DeleteGlobalVar(back);
    std::system(("rm -rf '" + dir + "'").c_str());
}

// The lambda names each case after its file instead of an index, so a failure reads
// .../mill3x_rev. Such names must be unique and keep to letters, digits and underscores, which
// limits what a new sample can be called.
INSTANTIATE_TEST_SUITE_P(Files, Samples, ::testing::Values("mill3x", "mill3x_rev"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
