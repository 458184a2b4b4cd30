#include "settings/WorkPlane.h"

#include "settings/Transitions.h"

#include "core/StudioState.h"

#include <algorithm>
#include <cstdio>

namespace quintar::settings {

namespace {

// The leading comma means a flag must follow another argument: ONCE switched on gives ",ONCE,1".
std::string Flag(const char* word, bool on) {
    return std::string(",") + word + (on ? ",1" : ",0");
}

std::string Fixed4(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// The statement's arguments from the generated block of a start-up macro; empty when none.
std::string StoredStatement(GlVar ctx, const char* macro) {
    char buf[1024] = {0};
    ZelAPI_POST_GetMacroLine(ctx, macro, "WPLANE", "(", buf, "MENU", "-", 0);
    return buf;
}

} // namespace

CWorkPlane::CWorkPlane() : SettingsDialog(kTemplate) {
    codes.push_back({"ON"});
    codes.push_back({"OFF"});
}

void CWorkPlane::Read(GlVar ctx) {
    foundInInit = false;
    ZelAPI_POST_WplaneInit(ctx);
    std::string text = StoredStatement(ctx, "INIT/*");
    if (!text.empty()) {
        ZelAPI_POST_WplaneST(ctx, ("WPLANE(" + text + ")").c_str());
        foundInInit = true;
    } else {
        text = StoredStatement(ctx, "INIT_CFG/*");
        if (!text.empty()) ZelAPI_POST_WplaneST(ctx, ("WPLANE(" + text + ")").c_str());
    }
    const ZelWPlane* wp = ctx->mach ? &ctx->mach->wplane : nullptr;
    const unsigned f = wp ? wp->flags : 0;
    storedFlags = f;
    auto bit = [f](int n) { return (f >> n) & 1u ? 1 : 0; };
    active = bit(0);
    once = bit(1);
    // Stored inverted: a set bit gives change 0, which StatementLine turns back into CHANGE,1.
    change = bit(2) ? 0 : 1;
    // Bit 3 wins over bit 8. With neither set the value is -1, which StatementLine writes as
    // TOOL,1.
    toolDirection = bit(3) ? 0 : bit(8) ? 1 : -1;
    const int naxes = wp ? std::min(wp->naxes, 3) : 0;
    // The flags come before the axis count: bit 4 gives 0 even with axes present, while no flag
    // and two axes give 2.
    rotation = bit(4) ? 0 : bit(16) ? 1 : naxes > 0 ? 2 : -1;
    macro = bit(6);
    independent = bit(9);
    reverse = bit(10);
    linear = bit(11);
    rapid = bit(12);
    cycle = bit(13);
    ReadVariable(ctx, IntVar("GLOBAL.WPLANE_RTCP", &rtcp, 1));

    registers = RegisterChoices(ctx, "");
    // Cleared on each read, so axes from an earlier opening do not linger when fewer or none are
    // found.
    for (WorkPlaneAxisRow& r : rows)
        r = WorkPlaneAxisRow{0, {}, 0, 0, 0};
    if (rotation == 2) {
        for (int k = 0; k < naxes; ++k) {
            const ZelWPlaneAxis& a = wp->axes[k];
            char vec[200];
            // The vector is kept as ready-made argument text, such as 0.000000,0.000000,1.000000,
            // and goes into the AXIS argument unchanged.
            std::snprintf(vec, sizeof vec, "%f,%f,%f", a.vec[0], a.vec[1], a.vec[2]);
            rows[k] = WorkPlaneAxisRow{FindRegisterChoice(registers, a.name), vec, a.min, a.max, a.step};
        }
    }
    ReadModeGroup(ctx, "WPLANE", codes);
    // Everything is taken out of the record: it is cleared now, as Cancel and OK would clear it.
    ZelAPI_POST_WplaneInit(ctx);
}

std::string CWorkPlane::StatementLine() const {
    // The parts present, joined by commas: a missing rotation or axis row leaves no empty argument.
    std::vector<std::string> parts{active ? "ON" : "OFF", toolDirection == 1 ? "IJK,1" : "TOOL,1"};
    if (rotation == 0) parts.push_back("MACHINE,1");
    else if (rotation == 1) parts.push_back("PLANE,1");
    else if (rotation == 2) {
        for (const WorkPlaneAxisRow& r : rows) {
            const std::string name = RegisterChoiceName(registers, r.reg);
            // Index 0 is the blank choice, so such a row is left out of the statement.
            if (r.reg <= 0 || name.empty()) continue;
            parts.push_back("AXIS,\"" + name + "\"," + r.vector + "," + Fixed4(r.minimum) + "," +
                            Fixed4(r.maximum) + "," + Fixed4(r.step));
        }
    }
    std::string line = "   WPLANE(";
    for (size_t i = 0; i < parts.size(); ++i)
        line += (i ? "," : "") + parts[i];
    // Bit 14 has no field in the dialog; it is carried over from the flags noted by Read so that
    // saving does not drop it.
    if (storedFlags & (1u << 14)) line += ",VECTOR,1";
    line += Flag("INDEPENDENT", independent) + Flag("BACK", reverse) + Flag("ONCE", once) +
            Flag("CHANGE", !change) + Flag("MACRO", macro) + Flag("LINEAR", linear) + Flag("RAPID", rapid) +
            Flag("CYCLE", cycle) + ")";
    return line;
}

bool CWorkPlane::Write(GlVar ctx) {
    Studio().projectModified = 1;
    if (RedefineModeGroup(ctx, "WPLANE", {"ON", "OFF"}, codes)) {
        if (!WriteVariables(ctx, {IntVar("GLOBAL.WPLANE_RTCP", &rtcp, 1), IntVar("GLOBAL.WPLANE_AVAILABLE", &active, 0)}))
            return false;
    }
    const std::string line = StatementLine();
    // Without a configuration macro to hold it, the statement goes to INIT/* rather than nowhere.
    const bool toInit = foundInInit || !LookupMacro(ctx, "INIT_CFG/*", 0, Emulator());
    ZelAPI_POST_SetAdMaLine(ctx, toInit ? "INIT/*" : "INIT_CFG/*", "WPLANE", line.c_str(), "(", "MENU", "-");
    ZelAPI_POST_WplaneInit(ctx);
    CancelAutomaticConfiguration(ctx);
    return true;
}

} // namespace quintar::settings
