#include "settings/CycleDef.h"

#include "settings/protocol/MenuBlocks.h"

#include <cstring>

namespace quintar::settings {
namespace {

const char* kMembers[] = {"OFF",    "DRILL",  "FACE",   "DEEP",   "TAP",   "BORE",   "REAM",
                          "BAKBOR", "MANBOR", "STPBOR", "BRKCHP", "LHTAP", "FINBOR", "USER"};
// Ordered by Role: GLOBAL.CYCLE_REG1 is kDepth and GLOBAL.CYCLE_REG5 is kRetract.
const char* kRegVars[5] = {"GLOBAL.CYCLE_REG1", "GLOBAL.CYCLE_REG2", "GLOBAL.CYCLE_REG3", "GLOBAL.CYCLE_REG4",
                           "GLOBAL.CYCLE_REG5"};

} // namespace

CCycleDef1::CCycleDef1() : SettingsDialog(kTemplate) {
    for (const char* m : kMembers)
        codes.push_back({m});
    // One note list per member, so noted can be indexed like codes.
    noted.resize(codes.size());
}

ModeField& CCycleDef1::Code(const char* member) {
    for (ModeField& f : codes)
        if (std::strcmp(f.member, member) == 0) return f;
    // An unknown name falls back to the first entry, OFF.
    return codes.front();
}

// The order of the roles is the order in which Write collects the names. With depth Z, increment Q
// and clearance R, DEEP gives Z, R, Q and DRILL gives Z, R. OFF has no registers.
std::vector<CCycleDef1::Role> CCycleDef1::RolesOf(const char* member) {
    if (std::strcmp(member, "OFF") == 0) return {};
    if (std::strcmp(member, "FACE") == 0) return {kDepth, kClearance, kDwell};
    if (std::strcmp(member, "DEEP") == 0 || std::strcmp(member, "BRKCHP") == 0)
        return {kDepth, kClearance, kIncrement};
    return {kDepth, kClearance};
}

// OFF saves the mode in GLOBAL.LASTCYCLE for a later ON and restores the linear motion type and
// surface. Any other statement restarts the cycle time: ABS(RAPTO) over the feedrate of the depth
// register, plus dwell in seconds divided by 60, plus ABS(FEDTO) over the programmed feed. A dwell
// of 30 adds 0.5. When numbers are given, RAPTO comes from the last but one: with four of them
// INDEX is 3. DRILL with a dwell above 0 becomes FACE.
const std::vector<std::string>& CCycleDef1::GeneratedLines() {
    static const std::vector<std::string> lines = {
        "   IF (CLDATAM.OFF)", "      GLOBAL.LASTCYCLE = MODE.CYCLE",
        "      SYSTEM.MOTION = GLOBAL.LINEAR_TYPE", "      SYSTEM.SURFACE = GLOBAL.SURFACE",
        "      IF (GLOBAL.CYCLE_BLOCK = 0)", "         OUTPUT(MODE.CYCLE.OFF,MODE.MOTION.CYCLE,NEWLIN)",
        "      ELSE", "         OUTPUT(MODE.MOTION.CYCLE,NEWLIN)",
        "         CALL(USE1ADD/\"MODE.CYCLE.OFF\",MODE.MOTION.LINEAR,MODE.MOTION.POSITION)",
        "         CALL(USE1ADD/\"MODE.CYCLE.OFF\",MODE.MOTION.CLW,MODE.MOTION.CCLW)", "      ENDIF",
        "   ELSE", "      SYSTEM.SURFACE = 0", "      GTIME = GLOBAL.CYTIME", "      GLOBAL.CYTIME = 0.0",
        "      GLOBAL.FCYCLE = 1", "      SYSTEM.MOTION = 'CYCLE'", "      IF (CLDATAN.0)",
        "         INDEX = CLDATAN.0 - 1", "         GLOBAL.RAPTO = CLDATAN.[INDEX]",
        "         GLOBAL.FEDTO = CLDATAN.1 * (-1.0)", "      ENDIF",
        "      GLOBAL.CYTIME = GLOBAL.CYTIME + ABS(GLOBAL.RAPTO)/MACHINE.[GLOBAL.CYCLE_REG1].FEEDRATE",
        "      CASE (CLDATAM)", "         'DRILL' :MODE.CYCLE = 'DRILL'",
        "                  IF (CLDATAM.DWELL)", "                     IF (CLDATAN.RIGHT.DWELL > 0.0)",
        "                       MODE.CYCLE = 'FACE'", "                     ENDIF", "                  ENDIF",
        "         'DEEP'  :MODE.CYCLE = 'DEEP'", "         'TAP'   :MODE.CYCLE = 'TAP'",
        "         'BORE'  :MODE.CYCLE = 'BORE'", "         'REAM'  :MODE.CYCLE = 'REAM'",
        "         'BAKBOR':MODE.CYCLE = 'BAKBOR'", "         'MANBOR':MODE.CYCLE = 'MANBOR'",
        "         'STPBOR':MODE.CYCLE = 'STPBOR'", "         'BRKCHP':MODE.CYCLE = 'BRKCHP'",
        "         'LHTAP' :MODE.CYCLE = 'LHTAP'", "         'FINBOR':MODE.CYCLE = 'FINBOR'",
        "         'USER'  :MODE.CYCLE = 'USER'", "         'RAPTO' :GLOBAL.RAPTO = CLDATAN.RIGHT.RAPTO",
        "         'FEDTO' :GLOBAL.FEDTO = CLDATAN.RIGHT.FEDTO",
        "         'INCR'  :GLOBAL.CYINCR = CLDATAN.RIGHT.INCR",
        "                  IF (CLDATAN.RIGHT.INCR.0 > 1)",
        "                     GLOBAL.CYINCR2 = CLDATAN.RIGHT.INCR.2", "                  ENDIF",
        "                  IF (CLDATAN.RIGHT.INCR.0 > 2)",
        "                     GLOBAL.CYINCR3 = CLDATAN.RIGHT.INCR.3", "                  ENDIF",
        "         'DWELL' :GLOBAL.DWELL = CLDATAN.RIGHT.DWELL",
        "                  GLOBAL.CYTIME = GLOBAL.CYTIME + GLOBAL.DWELL/60.0",
        "         'IPM'   :OUTPUT(MODE.FEED.MINUTE)",
        "                  REGISTER.[SYSTEM.FEEDRATE_NAME].VALUE = CLDATAN.RIGHT.IPM",
        "                  GLOBAL.CYTIME = GLOBAL.CYTIME + ABS(GLOBAL.FEDTO)/CLDATAN.RIGHT.IPM",
        "         'IPR'   :OUTPUT(MODE.FEED.REVOLUTION)",
        "                  REGISTER.[SYSTEM.FEEDRATE_NAME].VALUE = CLDATAN.RIGHT.IPR",
        "                  GLOBAL.CYTIME = GLOBAL.CYTIME + ABS(GLOBAL.FEDTO)/CLDATAN.RIGHT.IPR",
        "         'MMPM'  :OUTPUT(MODE.FEED.MINUTE)",
        "                  REGISTER.[SYSTEM.FEEDRATE_NAME].VALUE = CLDATAN.RIGHT.MMPM",
        "                  GLOBAL.CYTIME = GLOBAL.CYTIME + ABS(GLOBAL.FEDTO)/CLDATAN.RIGHT.MMPM",
        "         'MMPR'  :OUTPUT(MODE.FEED.REVOLUTION)",
        "                  REGISTER.[SYSTEM.FEEDRATE_NAME].VALUE = CLDATAN.RIGHT.MMPR",
        "                  GLOBAL.CYTIME = GLOBAL.CYTIME + ABS(GLOBAL.FEDTO)/CLDATAN.RIGHT.MMPR",
        "         'ON'    :MODE.CYCLE = GLOBAL.LASTCYCLE",
        // The cycle time saved above comes back (blocks already in projects are kept as written).
        "                  GLOBAL.CYTIME = GTIME", "      ENDCASE", "   ENDIF"};
    return lines;
}

// The role doubles as the index into reg and regIndex, so it must be 0 to 4.
void CCycleDef1::OnRegisterChanged(int role) {
    reg[static_cast<size_t>(role)] = RegisterChoiceName(registers, regIndex[static_cast<size_t>(role)]);
}

void CCycleDef1::Read(GlVar ctx) {
    for (int r = 0; r < 5; ++r)
        ReadVariable(ctx, TextVar(kRegVars[r], &reg[static_cast<size_t>(r)], "None"));
    ReadVariable(ctx, IntVar("GLOBAL.CYCLE_BLOCK", &cycleOff, -1));
    ReadVariable(ctx, IntVar("GLOBAL.CYCLE_DFORM", &depthFormat, 0));
    ReadVariable(ctx, IntVar("GLOBAL.CYCLE_CFORM", &clearanceFormat, 0));
    ReadVariable(ctx, TextVar("GLOBAL.CYCLE_OTHER", &otherCodes, ""));
    if (ZelAPI_POST_ModeGtitle(ctx, "CYCLE")) {
        ReadModeGroup(ctx, "CYCLE", codes);
    } else {
        // Without a CYCLE group there are no earlier codes. Clearing the flag keeps Write from
        // looking up codes left from an earlier Read.
        for (ModeField& f : codes)
            f.hadPrevious = false;
    }
    char buf[256] = {0};
    ZelAPI_POST_GetInit(ctx, "GLOBAL.SIMCYCLE", buf, 0);
    // An empty buffer means the variable has no value. The flag is kept because Write stores this
    // variable only if it was there at opening; simulated then keeps its old value.
    simDefined = buf[0] != 0;
    if (simDefined) simulated = static_cast<int>(ZelAPI_POST_GetRel(buf));
    // Emptied again so that the text of the first variable cannot pass for the second.
    buf[0] = 0;
    ZelAPI_POST_GetInit(ctx, "GLOBAL.POSCYCLE", buf, 0);
    posDefined = buf[0] != 0;
    if (posDefined) positionFirst = static_cast<int>(ZelAPI_POST_GetRel(buf));

    registers = RegisterChoices(ctx, "None");
    for (auto& n : noted)
        n.clear();
    // Index 0 is "None", so a name that matches no register ends up there. The search below starts
    // at 1 for the same reason.
    regIndex.fill(0);
    for (size_t i = 1; i < registers.size(); ++i) {
        for (int r = 0; r < 5; ++r) {
            if (ZelAPI_POST_OstrCmp(registers[i].text.c_str(), reg[static_cast<size_t>(r)].c_str()) != 0)
                continue;
            regIndex[static_cast<size_t>(r)] = static_cast<int>(i);
            // Member 0 is OFF, which takes no registers.
            for (size_t m = 1; m < codes.size(); ++m) {
                ZelFunction* f =
                    codes[m].hadPrevious ? ZelAPI_POST_GpFunc(ctx, codes[m].previous.c_str()) : nullptr;
                // A register chosen for two roles is noted once per role: with Z for depth and
                // clearance, a code using Z gets it twice.
                if (f && MemberUsesRegister(f, registers[i].text.c_str()))
                    noted[m].push_back(registers[i].text);
            }
        }
    }
}

bool CCycleDef1::Write(GlVar ctx) {
    // Names are refreshed from the indexes first, since both the variables and the register lists
    // below use reg.
    for (int r = 0; r < 5; ++r)
        OnRegisterChanged(r);
    int gate = 0;
    std::vector<SettingVar> vars;
    for (int r = 0; r < 5; ++r)
        vars.push_back(TextVar(kRegVars[r], &reg[static_cast<size_t>(r)], ""));
    vars.push_back(IntVar("GLOBAL.CYCLE_BLOCK", &cycleOff, -1));
    vars.push_back(IntVar("GLOBAL.CYCLE_DFORM", &depthFormat, 0));
    vars.push_back(IntVar("GLOBAL.CYCLE_CFORM", &clearanceFormat, 0));
    vars.push_back(TextVar("GLOBAL.CYCLE_OTHER", &otherCodes, ""));
    // Any nonzero value is stored as 1. These locals are pointed to by vars, so they have to live
    // until WriteVariables is done.
    int sim = simulated ? 1 : 0, pos = positionFirst ? 1 : 0;
    if (simDefined) vars.push_back(IntVar("GLOBAL.SIMCYCLE", &sim, 0));
    if (posDefined) vars.push_back(IntVar("GLOBAL.POSCYCLE", &pos, 0));
    if (!WriteVariables(ctx, vars, 0, 0, &gate)) return false;
    SetCheckBit(ctx, kCheckBit);
    std::vector<const char*> members(std::begin(kMembers), std::end(kMembers));
    size_t index = 0;
    RedefineModeGroup(ctx, "CYCLE", members, codes, [&](const ModeField& f) {
        // Counted before the OFF test, so that OFF uses up position 0 and the next member finds
        // its own notes. This relies on one call per member in the order of codes.
        const size_t m = index++;
        if (std::strcmp(f.member, "OFF") == 0) return;
        ZelFunction* now = ZelAPI_POST_GpFunc(ctx, f.code.c_str());
        ZelFunction* prev = f.hadPrevious ? ZelAPI_POST_GpFunc(ctx, f.previous.c_str()) : nullptr;
        std::vector<std::string> add;
        for (Role r : RolesOf(f.member))
            add.push_back(reg[static_cast<size_t>(r)]);
        std::vector<std::string> out = noted[m];
        // Filled up with empty names or cut to the length of add, which makes out[i] valid for
        // each i below.
        out.resize(add.size());
        // With a previous code, a name is cleared unless the note at its position is filled and
        // still used by that code. Cleared names keep their place, so the positions of the others
        // do not shift. Without a previous code the full role list goes in.
        if (prev)
            for (size_t i = 0; i < add.size(); ++i)
                if (out[i].empty() || !MemberUsesRegister(prev, out[i].c_str())) add[i].clear();
        SetMemberRegisterList(prev, now, add, out);
    });
    FixedBlock block;
    block.command = "CYCLE/*";
    block.head = "CYCLE/*";
    block.lookup = true;
    block.lines = GeneratedLines();
    lastOutcome = WriteFixedBlock(ctx, block, gate, Emulator());
    return true;
}

} // namespace quintar::settings
