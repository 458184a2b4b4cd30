/*
 * Decides whether a frame command is available by looking up its rule letter and testing that
 * letter against a state snapshot. ReadProjectRuleState fills in the parts of the snapshot that
 * come from the project. The remaining functions choose the help file path and move the input type
 * between a dialog's entry index and the project.
 */
#include "core/FrameCommands.h"

#include "core/Preferences.h"

#include "zelrec.h"

namespace quintar {

namespace {

struct CommandRule {
    UINT id;
    char rule;
};

constexpr CommandRule kRules[] = {
    // Controller.
    {32787, 'B'}, {32792, 'B'}, {32788, 'A'}, {32789, 'A'}, {32809, 'A'}, {32812, 'B'}, {32790, 'A'},
    {32791, 'A'}, {32816, 'A'}, {32890, 'C'}, {32869, 'C'},
    // General.
    {32779, 'B'}, {32780, 'B'}, {34107, 'B'}, {34108, 'B'}, {32862, 'A'}, {32859, 'B'}, {34223, 'A'},
    {32784, 'A'}, {32808, 'A'}, {32811, 'B'}, {32785, 'A'}, {32782, 'B'}, {32901, 'G'}, {32842, 'A'},
    {32815, 'B'}, {34296, 'B'}, {34088, 'B'},
    // Machine.
    {32796, 'A'}, {32797, 'A'}, {32798, 'A'}, {34240, 'A'}, {32918, 'A'}, {32919, 'E'}, {34235, 'F'},
    {34237, 'F'}, {34239, 'F'}, {34202, 'A'}, {32858, 'A'}, {32818, 'A'}, {32948, 'A'},
    // Reports, user dialogs, files and help.
    {32836, 'B'}, {32837, 'A'}, {32856, 'A'}, {32861, 'J'}, {32813, '*'}, {34077, 'A'}, {34078, 'D'},
    {34079, 'A'}, {32814, 'A'}, {32863, '*'}, {32864, 'L'}, {57666, 'D'}, {34309, 'K'}, {34245, 'L'},
    // No action of their own, or issued by nothing on screen.
    {109, 'K'}, {112, 'A'}, {113, 'A'}, {114, 'A'}, {32781, 'A'}, {32902, 'G'}, {34205, 'B'}, {34228, 'A'},
};

} // namespace

// Most letters build on the base condition of a loaded project with no run. E and F split it by
// cfgAutomatic: a non-empty value allows F and refuses E. J also passes during a run held in the
// break state, and an unknown letter is refused.
bool FrameRuleAllows(char rule, const FrameRuleState& s) {
    const bool a = s.projectLoaded && !s.runInProgress;
    switch (rule) {
    case '*': return true;
    case 'A': return a;
    case 'B': return a && !s.emulatorMode;
    case 'C': return a && s.emulatorMode;
    case 'D': return !s.runInProgress;
    case 'E': return a && s.cfgAutomatic.IsEmpty();
    case 'F': return a && !s.cfgAutomatic.IsEmpty();
    case 'G': return a && (s.machineType == 1 || s.machineType == 3);
    case 'J': return s.projectLoaded && (!s.runInProgress || s.breakState);
    case 'K': return s.projectLoaded && (!s.runInProgress || s.machineViewToggle);
    case 'L': return s.projectLoaded != 0;
    default: return false;
    }
}

char FrameCommandRule(UINT id) {
    for (const CommandRule& r : kRules)
        if (r.id == id) return r.rule;
    return 0;
}

// A command missing from the table has letter 0 and is therefore disabled.
bool FrameCommandEnabled(UINT id, const FrameRuleState& state) {
    const char rule = FrameCommandRule(id);
    return rule && FrameRuleAllows(rule, state);
}

// The caller must set projectLoaded beforehand. Both values are reset first, so an early return
// leaves nothing from a previous project.
void ReadProjectRuleState(GlVar context, FrameRuleState& state) {
    state.machineType = -1;
    state.cfgAutomatic.Empty();
    if (!context || !state.projectLoaded) return;
    state.machineType = context->settings->machType;
    char buffer[256] = {};
    ZelAPI_POST_GetInit(context, "GLOBAL.CFG_AUTOMATIC", buffer, 0); // an unknown name reads as empty
    state.cfgAutomatic = buffer;
}

// A separator is added only when needed: "/opt/q" and "/opt/q/" give the same path. A null or
// empty home gives a relative path.
CString HelpFilePath(const char* home, int emulatorMode) {
    CString path = home ? home : "";
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '/') path += "/";
    return path + (emulatorMode ? "hlpfiles/Voskar Emulator Guide.pdf" : "hlpfiles/Quintar Guide.pdf");
}

int ProjectDocInitialEntry(GlVar context) {
    if (!context) return CldataEntryOfCode(-1, 0);
    return CldataEntryOfCode(ZelAPI_POST_GetCldataInp(context), ZelAPI_POST_GetCldataInpNci(context));
}

bool ApplyProjectDocEntry(GlVar context, int entry) {
    int code = 0, nciKind = -1;
    if (!context || !CldataCodeOfEntry(entry, code, nciKind)) return false;
    ZelAPI_POST_SetCldataInp(context, code);
    // A negative kind means the entry carries none, so the project's present kind stays as it is.
    if (nciKind >= 0) ZelAPI_POST_SetCldataInpNci(context, nciKind);
    return true;
}

} // namespace quintar
