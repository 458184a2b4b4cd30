/*
 * Finds the project's input and output units from its register formats and writes the chosen ones
 * back through the engine, together with the UNITS codes. The codes list is filled once, MM before
 * INCH, and Metric, English and Write rely on that order.
 */
#include "settings/Units.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace quintar::settings {

namespace {

// A missing or unknown unit name leaves the value as it was, so the INCH default or an earlier
// register's answer stands.
void TakeUnit(const char* text, int& units) {
    if (!text) return;
    if (std::strcmp(text, "INCH") == 0) units = 1;
    else if (std::strcmp(text, "MM") == 0) units = 0;
}

void TakeFormat(const ZelFormat* format, int& input, int& output) {
    TakeUnit(format->unitIn, input);
    TakeUnit(format->unitOut, output);
}

} // namespace

Unitsdlg::Unitsdlg() : SettingsDialog(kTemplate) {
    codes.push_back({"MM"});
    codes.push_back({"INCH"});
}

bool Unitsdlg::DetectUnits(GlVar ctx, int& input, int& output) {
    input = 1;
    output = 1;
    bool found = false;
    for (ZelAxis* a = ctx && ctx->mach ? ctx->mach->axes : nullptr; a; a = a->next) {
        if (!a->name || !a->component || a->type != 1) continue;
        ZelRegister* reg = ZelAPI_POST_LookAddr(ctx, a->name);
        if (!reg || !reg->format) continue;
        TakeFormat(reg->format, input, output);
        found = true;
    }
    // The controller's registers are searched only when no axis register had a format.
    if (found) return true;
    for (ZelRegister* r = ZelAPI_POST_GetConAddr(ctx); r; r = r->next) {
        if (!r->format || !(r->format->flags & 0x200)) continue;
        TakeFormat(r->format, input, output);
        return true;
    }
    return false;
}

void Unitsdlg::Read(GlVar ctx) {
    DetectUnits(ctx, inputUnits, outputUnits);
    ReadModeGroup(ctx, "UNITS", codes);
}

bool Unitsdlg::Write(GlVar ctx) {
    const char* in = inputUnits == 1 ? "INCH" : "MM";
    const char* out = outputUnits == 1 ? "INCH" : "MM";
    char scratch[256] = {0};
    ZelAPI_POST_UnitsConv(ctx, in, scratch);
    // Output in millimetres, for example, gives UNIT("MM").
    const std::string statement = std::string("UNIT(\"") + out + "\")";
    ZelAPI_POST_MachUnit(ctx, statement.c_str());
    RedefineModeGroup(ctx, "UNITS", {"MM", "INCH"}, codes);
    return true;
}

} // namespace quintar::settings
