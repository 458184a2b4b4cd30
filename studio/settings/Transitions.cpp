/*
 * Binds seven GLOBAL.CFG_* variables to the dialog's fields through one table, which Read and
 * Write both walk, so a name and its field stay paired in both directions. Once the values are
 * stored, Write also ends the automatic configuration through a free function that the working
 * plane dialog shares.
 */
#include "settings/Transitions.h"

#include "core/Services.h"
#include "core/StudioState.h"

#include "fw/Reporter.h"

namespace quintar::settings {

void CancelAutomaticConfiguration(GlVar ctx) {
    if (!ctx) return;
    char buf[256] = {0};
    ZelAPI_POST_GetInit(ctx, "GLOBAL.CFG_AUTOMATIC", buf, 0);
    // Only the first character counts. The buffer starts zeroed, so if nothing is filled in, no
    // message appears.
    if (buf[0] == '1') {
        const CString text = LoadStudioString(CTransitions::IDS_AUTOMATIC_CANCELLED);
        AppMessageBox(text, nullptr, MB_OK, MB_ICONWARNING);
    }
    WriteVariables(ctx, {FixedVar("GLOBAL.CFG_AUTOMATIC", "0")});
}

const char* const CTransitions::k3AxisChoices[3] = {"None", "All", "If new WPLANE definition"};
const char* const CTransitions::k5AxisChoices[4] = {"None", "All", "If RTCP activation",
                                                     "Only if tool axis change"};

CTransitions::CTransitions() : SettingsDialog(kTemplate) {}

std::vector<SettingVar> CTransitions::Variables() {
    return {IntVar("GLOBAL.CFG_TRANSITION_WPLANE", &transition3Axis, 0),
            IntVar("GLOBAL.CFG_TRANSITION_5AXIS", &transition5Axis, 0),
            IntVar("GLOBAL.CFG_SAFETY_HEAD_ROT", &headRotation, 1),
            IntVar("GLOBAL.CFG_SAFETY_TABLE_ROT", &tableRotation, 1),
            IntVar("GLOBAL.CFG_SAFETY_OP", &eachOperation, 0),
            IntVar("GLOBAL.CFG_SAFETY_TLCHNG", &toolChange, 1),
            IntVar("GLOBAL.CFG_SAFETY_WPL_SAFE", &workPlaneSafe, 0)};
}

void CTransitions::Read(GlVar ctx) {
    for (const SettingVar& v : Variables())
        ReadVariable(ctx, v);
}

bool CTransitions::Write(GlVar ctx) {
    Studio().projectModified = 1;
    // A refused write returns here, before the automatic configuration is touched.
    if (!WriteVariables(ctx, Variables())) return false;
    CancelAutomaticConfiguration(ctx);
    return true;
}

} // namespace quintar::settings
