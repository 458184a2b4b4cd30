#include "machine/setup/MultiAxis.h"

#include "core/Services.h"
#include "core/StudioState.h"

namespace quintar::machine {

using namespace settings;

const char* const CMultiAxis::kToolPoints[4] = {"RTCP", "ORIGIN", "CENTER", "TIP"};

void CMultiAxis::ParseCut(const std::string& argument, int& point, std::string& prefix) {
    point = 3;
    prefix.clear();
    if (argument.empty()) return;
    if (argument.find("RTCP") != std::string::npos) point = 0;
    else if (argument.find("ORIGIN") != std::string::npos) point = 1;
    else if (argument.find(".CENTER") != std::string::npos) point = 2;
    else if (argument.find(".TIP") != std::string::npos) point = 3;
    const size_t dot = argument.rfind('.');
    if (dot != std::string::npos) prefix = argument.substr(0, dot);
}

std::string CMultiAxis::CutLine() const {
    const std::string prefix = cutPrefix.empty() ? "PART, TOOL" : cutPrefix;
    const int point = toolPoint >= 0 && toolPoint <= 3 ? toolPoint : 3;
    return "   CUT(" + prefix + "." + kToolPoints[point] + ")";
}

std::string CMultiAxis::RadioToolText(int index) const {
    return LoadStudioString(IDS_MACRO_TIP).GetString() + std::string(" : INIT/*\n") + "CUT(" + cutPrefix + "." +
           kToolPoints[index] + ")";
}

void CMultiAxis::Read(GlVar ctx) {
    std::string multaxText;
    const std::vector<SettingVar> post = {
        IntVar("SYSTEM.COORD_RTCP", &rtcp, 0),         TextVar("SYSTEM.MULTAX", &multaxText, ""),
        IntVar("SYSTEM.LINTOL", &lintol, 0),           DoubleVar("SYSTEM.LINTOL_LINEAR", &lintolLinear, 0),
        TextVar("SYSTEM.FORCE_WAY", &forceWay, ""),    IntVar("GLOBAL.RAPID_BEST_SOLUTION", &bestSolution, 0),
        IntVar("SYSTEM.AUTO_RETRACT", &autoRetract, 0), DoubleVar("SYSTEM.AUTO_RETRACT_ANGLE", &retractAngle, 0),
        DoubleVar("SYSTEM.AUTO_RETRACT_SAFE", &retractSafe, 0)};
    for (const SettingVar& v : post) ReadVariable(ctx, v);
    multax = multaxText == "ON";
    ReadVariable(ctx, DoubleVar("SYSTEM.AUTO_RETRACT_OUT", &retractOut, retractSafe));
    if (Emulator()) {
        const std::vector<SettingVar> emu = {IntVar("SYSTEM.RTCP_HEAD_MOVE", &headMove, 0),
                                             IntVar("SYSTEM.CONTROLLER_RTCP", &controllerRtcp, 0),
                                             IntVar("SYSTEM.RTCP_TABLE_MOVE", &tableMove, 0),
                                             IntVar("SYSTEM.CONTROLLER_AUTO_LINTOL", &autoLintol, 0),
                                             DoubleVar("SYSTEM.MAXMOVE_ANGLE", &maxMoveAngle, 0),
                                             DoubleVar("SYSTEM.CONTROLLER_AUTO_LINTOL_STEP", &autoLintolStep, 2)};
        for (const SettingVar& v : emu) ReadVariable(ctx, v, 1);
    }
    char buf[1024] = {0};
    toolPoint = 3;
    cutPrefix.clear();
    if (ZelAPI_POST_GetMacroLine(ctx, "INIT/*", "CUT", "(", buf, "MENU", "-", 0) && buf[0])
        ParseCut(buf, toolPoint, cutPrefix);
}

bool CMultiAxis::Write(GlVar ctx) {
    const char* multaxSource = multax ? "\"ON\"" : "\"OFF\"";
    const std::vector<SettingVar> post = {
        IntVar("SYSTEM.COORD_RTCP", &rtcp, 0),           IntVar("SYSTEM.LINTOL", &lintol, 0),
        IntVar("GLOBAL.RAPID_BEST_SOLUTION", &bestSolution, 0), FixedVar("SYSTEM.MULTAX", multaxSource),
        TextVar("SYSTEM.FORCE_WAY", &forceWay, ""),      IntVar("SYSTEM.AUTO_RETRACT", &autoRetract, 0),
        DoubleVar("SYSTEM.AUTO_RETRACT_ANGLE", &retractAngle, 0),
        DoubleVar("SYSTEM.AUTO_RETRACT_SAFE", &retractSafe, 0),
        DoubleVar("SYSTEM.AUTO_RETRACT_OUT", &retractOut, 0),
        DoubleVar("SYSTEM.LINTOL_LINEAR", &lintolLinear, 0)};
    if (!WriteVariables(ctx, post)) return false; // the dialog puts back what was written

    if (Emulator()) {
        const std::vector<SettingVar> emu = {IntVar("SYSTEM.RTCP_HEAD_MOVE", &headMove, 0),
                                             IntVar("SYSTEM.CONTROLLER_RTCP", &controllerRtcp, 0),
                                             IntVar("SYSTEM.RTCP_TABLE_MOVE", &tableMove, 0),
                                             IntVar("SYSTEM.CONTROLLER_AUTO_LINTOL", &autoLintol, 0),
                                             DoubleVar("SYSTEM.MAXMOVE_ANGLE", &maxMoveAngle, 0),
                                             DoubleVar("SYSTEM.CONTROLLER_AUTO_LINTOL_STEP", &autoLintolStep, 2)};
        if (!WriteVariables(ctx, emu, 1)) return false;
    }
    ZelAPI_POST_SetAdMaLine(ctx, "INIT/*", "CUT", CutLine().c_str(), "(", "MENU", "-");
    return true;
}

} // namespace quintar::machine
