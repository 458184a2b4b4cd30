#include "machine/setup/Strategy.h"

#include "machine/setup/MachineGrid.h"

#include "core/StudioState.h"
#include "settings/Transitions.h"

#include "zelrec.h"

#include <cmath>
#include <cstdio>

namespace quintar::machine {

using namespace settings;

const char* const CStrategy::kRtcpChoices[3] = {"None", "Table+Head", "Head"};
const char* const CStrategy::k3AxisChoices[3] = {"Pivot Point", "Working Plane", "RTCP"};
const char* const CStrategy::kAxialChoices[6] = {"3-axis operation",     "Linear",
                                                 "Linear+wplane",        "Polar in iso (Pivot)",
                                                 "Polar in iso (RTCP)",  "Controller function"};
const char* const CStrategy::kRotaryPositionChoices[3] = {"Auto", "Predefined", "ROTABL"};

std::vector<std::string> CStrategy::LinearAxisNames() const {
    std::vector<std::string> out;
    for (const StrategyAxis& a : axes)
        if (a.kind == 1) out.push_back(a.name);
    return out;
}

int CStrategy::LinearAxisCount() const {
    return static_cast<int>(LinearAxisNames().size());
}

std::string CStrategy::PolarDirectionText() const {
    std::string text;
    const std::string p = Upper(polarAxis);
    if (p == "A") text = "1,0,0";
    else if (p == "B") text = "0,1,0";
    else if (p == "C") text = "0,0,1";
    for (const StrategyAxis& a : axes) {
        if (!SameText(a.name, polarAxis)) continue;
        const struct {
            double x, y, z;
            const char* text;
        } known[] = {{1, 0, 0, "1,0,0"},  {-1, 0, 0, "-1,0,0"}, {0, 1, 0, "0,1,0"},
                     {0, -1, 0, "0,-1,0"}, {0, 0, 1, "0,0,1"},  {0, 0, -1, "0,0,-1"}};
        for (const auto& k : known)
            if (std::fabs(a.dir[0] - k.x) < 1e-8 && std::fabs(a.dir[1] - k.y) < 1e-8 && std::fabs(a.dir[2] - k.z) < 1e-8)
                return k.text;
        char buf[120];
        std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f", a.dir[0], a.dir[1], a.dir[2]);
        return buf;
    }
    return text;
}

CStrategy::Enabling CStrategy::ApplyEnablingRules(bool opening) {
    Enabling e;
    const bool linearish = axialMilling < 3 || axialCycle < 3;
    e.rotaryPosition = linearish;
    e.rotaryValue = linearish && rotaryPosition == 1;
    e.controllerFunctions = axialMilling == 5 || axialCycle == 5;
    if (LinearAxisCount() < 3) {
        axialMilling = axialCycle = 4;
        e.lock = e.rotaryPosition = e.rotaryValue = false;
    }
    e.machineHasTableRotary = !tableRotaryAxes.empty();
    if (opening && tableRotaryAxes.empty()) e.lock = e.rotaryPosition = false;
    return e;
}

void CStrategy::Read(GlVar ctx) {
    tableRotaryAxes.clear();
    axes.clear();
    if (ctx->mach) {
        for (ZelComponent* c = ctx->mach->components; c; c = c->next)
            if (c->kind == 1)
                for (ZelAxis* a = c->firstAxis; a; a = a->chainNext)
                    if (a->type != 1 && a->name) tableRotaryAxes.push_back(a->name);
        for (ZelAxis* a = ctx->mach->axes; a; a = a->next) {
            if (!a->name || (a->flagsB & 0x100u) || (a->type != 1 && a->type != 2)) continue;
            StrategyAxis s;
            s.kind = a->type;
            s.name = a->name;
            for (int k = 0; k < 3; ++k) s.dir[k] = a->dir[k];
            s.minimum = a->minimum, s.maximum = a->maximum;
            axes.push_back(s);
        }
    }
    polarOn.clear();
    polarOff.clear();
    if (ZelModeGroup* g = ZelAPI_POST_ModeGtitle(ctx, "POLAR")) {
        if (ZelFunction* f = ZelAPI_POST_MrtFunc(ctx, g, "ON"); f && f->name) polarOn = f->name;
        if (ZelFunction* f = ZelAPI_POST_MrtFunc(ctx, g, "OFF"); f && f->name) polarOff = f->name;
    }
    int milling = 0, cycle = 0, direction = 1;
    std::string lock;
    const std::vector<SettingVar> vars = {
        IntVar("GLOBAL.STRATEGY_RTCP", &rtcp, 1),
        TextVar("GLOBAL.STRATEGY_BEST_SOL_5X", &bestSolution5x, ""),
        IntVar("GLOBAL.STRATEGY_3X_MILLING", &milling, 0),
        IntVar("GLOBAL.STRATEGY_3X_CYCLE", &cycle, 0),
        TextVar("GLOBAL.STRATEGY_BEST_SOL_3X", &bestSolution3x, ""),
        IntVar("GLOBAL.STRATEGY_AXIAL_MILLING", &axialMilling, 0),
        IntVar("GLOBAL.STRATEGY_AXIAL_CYCLE", &axialCycle, 0),
        IntVar("GLOBAL.STRATEGY_LINEAR_ROT_POS", &rotaryPosition, 0),
        DoubleVar("GLOBAL.STRATEGY_LINEAR_ROT_POS_VALUE", &rotaryValue, 0),
        TextVar("GLOBAL.STRATEGY_POLAR_AXIS", &polarAxis, ""),
        TextVar("GLOBAL.STRATEGY_POLAR_LOCK", &lock, ""),
        DoubleVar("GLOBAL.STRATEGY_POLAR_LOCK_VALUE", &lockValue, 0),
        IntVar("GLOBAL.STRATEGY_POLAR_LINEAR_DIR", &direction, 1),
        TextVar("GLOBAL.STRATEGY_POLAR_AXIS1", &polarAxis1, ""),
        TextVar("GLOBAL.STRATEGY_POLAR_AXIS2", &polarAxis2, "")};
    for (const SettingVar& v : vars) ReadVariable(ctx, v);
    milling3x = milling >= 1 && milling <= 3 ? milling - 1 : 1;
    cycle3x = cycle >= 1 && cycle <= 3 ? cycle - 1 : 1;
    auto clampIndex = [](int& v, int n) {
        if (v < 0 || v >= n) v = 0;
    };
    clampIndex(rtcp, 3);
    clampIndex(axialMilling, 6);
    clampIndex(axialCycle, 6);
    clampIndex(rotaryPosition, 3);
    linearDirection = direction < 0 ? 1 : 0;
    const std::vector<std::string> linear = LinearAxisNames();
    polarLock = linear.empty() ? std::string() : linear.front();
    for (const std::string& n : linear)
        if (!lock.empty() && Upper(n).rfind(Upper(lock), 0) == 0) {
            polarLock = n;
            break;
        }
    ApplyEnablingRules(true);
}

bool CStrategy::Write(GlVar ctx) {
    MarkProjectModified();
    int milling = milling3x + 1, cycle = cycle3x + 1, direction = linearDirection ? -1 : 1;
    const std::vector<SettingVar> vars = {
        IntVar("GLOBAL.STRATEGY_RTCP", &rtcp, 1),
        TextVar("GLOBAL.STRATEGY_BEST_SOL_5X", &bestSolution5x, ""),
        IntVar("GLOBAL.STRATEGY_3X_MILLING", &milling, 2),
        IntVar("GLOBAL.STRATEGY_3X_CYCLE", &cycle, 2),
        TextVar("GLOBAL.STRATEGY_BEST_SOL_3X", &bestSolution3x, ""),
        IntVar("GLOBAL.STRATEGY_AXIAL_MILLING", &axialMilling, 0),
        IntVar("GLOBAL.STRATEGY_AXIAL_CYCLE", &axialCycle, 0),
        IntVar("GLOBAL.STRATEGY_LINEAR_ROT_POS", &rotaryPosition, 0),
        DoubleVar("GLOBAL.STRATEGY_LINEAR_ROT_POS_VALUE", &rotaryValue, 0),
        TextVar("GLOBAL.STRATEGY_POLAR_AXIS", &polarAxis, ""),
        TextVar("GLOBAL.STRATEGY_POLAR_LOCK", &polarLock, ""),
        IntVar("GLOBAL.STRATEGY_POLAR_LINEAR_DIR", &direction, 1),
        DoubleVar("GLOBAL.STRATEGY_POLAR_LOCK_VALUE", &lockValue, 0),
        TextVar("GLOBAL.STRATEGY_POLAR_AXIS1", &polarAxis1, ""),
        TextVar("GLOBAL.STRATEGY_POLAR_AXIS2", &polarAxis2, "")};
    if (!WriteVariables(ctx, vars)) return false;
    CancelAutomaticConfiguration(ctx); // the one helper of the multi-axis dialogs
    return true;
}

} // namespace quintar::machine
