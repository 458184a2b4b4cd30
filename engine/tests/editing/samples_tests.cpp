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

#include "zelapi.h"

namespace {

const std::string kSamples = ZEL_TESTDATA_DIR "/../../samples";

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
    ZelAPI_POST_Free(reinterpret_cast<void**>(&f->unitOut));
    ZelAPI_POST_Free(reinterpret_cast<void**>(&f->unitIn));
    f->unitOut = Text("MM");
    f->unitIn = Text("MM");
    f->intDigits = intDigits;
    f->decDigits = decDigits;
    f->number = intDigits + decDigits / 10.0;
    f->decPoint = point ? 'Y' : 'N';
    f->maximum = std::pow(10.0, intDigits) - std::pow(10.0, -decDigits);
}

// A three-axis mill post; the revision differs in its tool table, one more table, the coolant
// macro and the rapid macro.
void Build(GlVar ctx, bool revision) {
    ZelDescription* d = ZelAPI_POST_GetPostDescr(ctx);
    std::strcpy(d->controller, "GENERIC ISO CONTROL");
    std::strcpy(d->machine, "VERTICAL MILL 3X");
    d->postVersion = revision ? 1.1 : 1.0;
    d->created = ZelDate{2026, 1, 15};
    d->modified = revision ? ZelDate{2026, 2, 2} : ZelDate{2026, 1, 15};
    ZelMacDesc* md = ZelAPI_POST_BuildMac(nullptr, "COOLNT/*");
    md->text = static_cast<ZelStrNode*>(std::calloc(1, sizeof(ZelStrNode)));
    md->text->text = Text(revision ? "coolant on and off, flood by default" : "coolant on and off");
    d->macros = md;

    for (const char* name : {"N", "G", "X", "Y", "Z", "I", "J", "F", "S", "T", "M"}) ZelAPI_POST_AddAddr(ctx, name);
    Format(ZelAPI_POST_LookAddr(ctx, "N"), 4, 0, false);
    Format(ZelAPI_POST_LookAddr(ctx, "G"), 2, 0, false);
    for (const char* axis : {"X", "Y", "Z", "I", "J"}) Format(ZelAPI_POST_LookAddr(ctx, axis), 4, 3, true);
    Format(ZelAPI_POST_LookAddr(ctx, "F"), 4, 1, true);
    Format(ZelAPI_POST_LookAddr(ctx, "S"), 5, 0, false);
    Format(ZelAPI_POST_LookAddr(ctx, "T"), 2, 0, false);
    Format(ZelAPI_POST_LookAddr(ctx, "M"), 2, 0, false);

    for (const char* mode : {"MOTION.POSITION.G00", "MOTION.LINEAR.G01", "MOTION.CLW.G02", "MOTION.CCLW.G03",
                             "COOLNT.ON.M08", "COOLNT.OFF.M09", "SPINDL.CLW.M03", "SPINDL.CCLW.M04",
                             "SPINDL.OFF.M05"})
        ZelAPI_POST_AdMode(ctx, mode);
    ZelAPI_POST_IniMode(ctx, "MOTION.POSITION");
    ZelAPI_POST_IniMode(ctx, "COOLNT.OFF");
    ZelAPI_POST_IniMode(ctx, "SPINDL.OFF");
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

    ZelAPI_POST_AddTabl(ctx, revision ? "TOOLS,OFFSETS" : "TOOLS");
    ZelCtlTable* tools = ZelAPI_POST_GcOnTabl(ctx, "TOOLS");
    const double t1[3] = {10, 75, 2}, t2[3] = {6, 60, 2}, t3[3] = {12, revision ? 90.5 : 80, 4};
    ZelAPI_POST_ConAddTable(tools, 1, t1, 3);
    ZelAPI_POST_ConAddTable(tools, 2, t2, 3);
    ZelAPI_POST_ConAddTable(tools, 3, t3, 3);
    if (revision) {
        ZelCtlTable* offsets = ZelAPI_POST_GcOnTabl(ctx, "OFFSETS");
        const double g54[3] = {0, 0, 0}, g55[3] = {200, 0, 0};
        ZelAPI_POST_ConAddTable(offsets, 54, g54, 3);
        ZelAPI_POST_ConAddTable(offsets, 55, g55, 3);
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

    Macro(ctx, {"INIT/*", "* Menu-generated code start (do not remove this line)", "   GLOBAL.COOLANT_DEF = 'FLOOD'",
                "   GLOBAL.SPINDLE_RPM = 1000", "* Menu-generated code end (do not remove this line)",
                "   SEQNO (START=10, INCR=10, ON)", "   GLOBAL.RAPID = 0", "   OUTPUT ('G90', 'G17', NEWLIN)", "RETURN"});
    Macro(ctx, {"PARTNO/*", "   OUTPUT ('(' + CLDATA.1 + ')', NEWLIN)", "RETURN"});
    Macro(ctx, {"PPRINT/*", "   OUTPUT ('(' + CLDATA.1 + ')', NEWLIN)", "RETURN"});
    Macro(ctx, {"UNITS/*", "   IF (CLDATAM.INCHES)", "      OUTPUT ('G20', NEWLIN)", "   ELSE",
                "      OUTPUT ('G21', NEWLIN)", "   ENDIF", "RETURN"});
    Macro(ctx, {"LOADTL/*", "   REGISTER.T.VALUE = CLDATAN.1", "   OUTPUT (REGISTER.T, 'M06', NEWLIN)", "RETURN"});
    // The speed alone when the direction stays.
    Macro(ctx, {"SPINDL/*", "   IF (CLDATAM.OFF)", "      MODE.SPINDL = 'OFF'", "   ELSE",
                "      REGISTER.S.VALUE = GLOBAL.SPINDLE_RPM", "      IF (CLDATAN.0)",
                "         REGISTER.S.VALUE = CLDATAN.1", "      ENDIF", "      MODE.SPINDL = 'CLW'",
                "      IF (CLDATAM.CCLW)", "         MODE.SPINDL = 'CCLW'", "      ENDIF", "   ENDIF",
                "   OUTPUT (MODE.MODAL.SPINDL, REGISTER.S, NEWLIN)", "RETURN"});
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
    Macro(ctx, {"FEDRAT/*", "   REGISTER.F.VALUE = CLDATAN.1", "RETURN"});
    Macro(ctx, {"GOTO/*", "   REGISTER.X.VALUE = CLDATAN.1", "   REGISTER.Y.VALUE = CLDATAN.2",
                "   REGISTER.Z.VALUE = CLDATAN.3", "   IF (GLOBAL.RAPID)", "      MODE.MOTION = 'POSITION'",
                "      OUTPUT (MODE.MODAL.MOTION, REGISTER.X, REGISTER.Y, REGISTER.Z, NEWLIN)", "   ELSE",
                "      MODE.MOTION = 'LINEAR'",
                "      OUTPUT (MODE.MODAL.MOTION, REGISTER.X, REGISTER.Y, REGISTER.Z, REGISTER.F, NEWLIN)",
                "   ENDIF", "   GLOBAL.RAPID = 0", "RETURN"});
    // FINI ends the CL data; the closing macro ends the program, with or without it.
    Macro(ctx, {"FINI/*", "RETURN"});
    Macro(ctx, {"FINAL/*", "   OUTPUT ('M30', NEWLIN)", "RETURN"});
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Samples : public ::testing::TestWithParam<const char*> {};

TEST_P(Samples, CommittedFileIsWhatTheEngineSaves) {
    std::string name = GetParam();
    char tmpl[] = "/tmp/zelsampleXXXXXX";
    std::string dir = mkdtemp(tmpl);
    GlVar ctx = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(ctx, 0, nullptr);
    Build(ctx, name == "mill3x_rev");
    std::string path = dir + "/" + name + ".prj";
    ZelAPI_POST_SetProjna(ctx, path.c_str());
    ASSERT_EQ(ZelAPI_POST_PostSave(ctx, 0), 0);
    ZelAPI_DeleteGlobalVar(ctx);
    std::string made = ReadText(path);
    std::string committed = kSamples + "/" + name + ".prj";
    const char* update = std::getenv("ZEL_UPDATE_SAMPLES");
    if (update && std::strcmp(update, "1") == 0) std::ofstream(committed, std::ios::binary) << made;
    EXPECT_EQ(ReadText(committed), made);

    // The sample reads back whole.
    GlVar back = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(back, 0, nullptr);
    EXPECT_EQ(ZelAPI_LoadProject(committed.c_str(), back), 1);
    ZelAPI_POST_SetSynChk(1);
    for (ZelMacro* m = back->prj->macros; m; m = m->next) {
        EXPECT_EQ(ZelAPI_POST_DoComp(back, m->first), 1) << m->first->text;
        EXPECT_EQ(back->syntaxErrors, nullptr) << m->first->text << ": "
                                                << (back->syntaxErrors ? back->syntaxErrors->text : "");
    }
    ZelAPI_POST_SetSynChk(0);
    ZelAPI_DeleteGlobalVar(back);
    std::system(("rm -rf '" + dir + "'").c_str());
}

INSTANTIATE_TEST_SUITE_P(Files, Samples, ::testing::Values("mill3x", "mill3x_rev"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
