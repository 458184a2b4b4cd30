/*
 * Edits the THREAD codes and the lathe input conventions. The input plane has no variable of its
 * own: it is stored as two direction vectors, which Read recognizes and Write produces again, so
 * the vector values in both must stay in step.
 */
#include "settings/ThreadCycle.h"

#include <sstream>

namespace quintar::settings {
namespace {

const char* kHorizontal = "COMPONENT.[SYSTEM.CUT_PART_COMPONENT].REFERENCE.DIRECTION.HORIZONTAL";
const char* kInto = "COMPONENT.[SYSTEM.CUT_PART_COMPONENT].REFERENCE.DIRECTION.INTO";

// Up to three numbers of a comma list.
std::vector<double> Numbers(const std::string& text) {
    // Stops after three pieces and ignores the rest. A shorter list gives fewer numbers, so "0,1"
    // can never equal a vector of three, and an empty text gives none.
    std::vector<double> out;
    std::stringstream in(text);
    std::string piece;
    while (out.size() < 3 && std::getline(in, piece, ','))
        out.push_back(ZelAPI_POST_GetRel(piece.c_str()));
    return out;
}

} // namespace

CThreadCycle::CThreadCycle() : SettingsDialog(kTemplate) {
    codes = {{"CONSTANT"}, {"INCREASING"}, {"DECREASING"}};
}

void CThreadCycle::OnRegisterChanged() {
    threadRegister = RegisterChoiceName(registers, registerIndex);
}

void CThreadCycle::Read(GlVar ctx) {
    ReadModeGroup(ctx, "THREAD", codes);
    ReadVariable(ctx, TextVar("GLOBAL.THREAD_REG", &threadRegister, "None"));
    // X and Y is the starting assumption. Only horizontal 0,1,0 together with into 0,0,1 selects X
    // and Z; a missing or different vector leaves the plane at 0.
    inputPlane = 0;
    std::string horizontal, into;
    ReadVariable(ctx, TextVar(kHorizontal, &horizontal, ""));
    ReadVariable(ctx, TextVar(kInto, &into, ""));
    if (!horizontal.empty() && !into.empty() && Numbers(horizontal) == std::vector<double>{0, 1, 0} &&
        Numbers(into) == std::vector<double>{0, 0, 1})
        inputPlane = 1;
    ReadVariable(ctx, IntVar("GLOBAL.THREAD_LEAD_TYPE", &leadType, 0));
    ReadVariable(ctx, IntVar("GLOBAL.THREAD_G76", &g76, 0));
    ReadVariable(ctx, IntVar("GLOBAL.THREAD_USEIK", &useIK, 1));
    registers = RegisterChoices(ctx, "None");
    registerIndex = FindRegisterChoice(registers, threadRegister);
}

bool CThreadCycle::Write(GlVar ctx) {
    // A code the user declines to move keeps its member with the previous code.
    RedefineModeGroup(ctx, "THREAD", {"CONSTANT", "INCREASING", "DECREASING"}, codes);
    // Any value but 1 is written as X and Y, including the initial -1. Plane 0 therefore stores
    // 1,0,0 and 0,1,0, which Read takes as plane 0 again.
    const bool xz = inputPlane == 1;
    const std::vector<SettingVar> vars = {FixedVar(kHorizontal, xz ? "\"0.0,1.0,0.0\"" : "\"1.0,0.0,0.0\""),
                                          FixedVar(kInto, xz ? "\"0.0,0.0,1.0\"" : "\"0.0,1.0,0.0\""),
                                          IntVar("GLOBAL.THREAD_LEAD_TYPE", &leadType, 0),
                                          IntVar("GLOBAL.THREAD_G76", &g76, 0),
                                          IntVar("GLOBAL.THREAD_USEIK", &useIK, 1),
                                          TextVar("GLOBAL.THREAD_REG", &threadRegister, "")};
    return WriteVariables(ctx, vars);
}

} // namespace quintar::settings
