// "Transitions": when the multi-axis post retracts to a safe position and generates transition moves.
#pragma once

#include "settings/SettingsDialog.h"

namespace quintar::settings {

// Switches the automatic multi-axis configuration off (GLOBAL.CFG_AUTOMATIC = 0); when it was on,
// the user is told to check the other multi-axis dialogs first.
void CancelAutomaticConfiguration(GlVar ctx);

class CTransitions : public SettingsDialog {
public:
    static constexpr int kTemplate = 610;
    static constexpr int kCommand = 34237;
    static constexpr unsigned IDS_AUTOMATIC_CANCELLED = 268;

    CTransitions();

    // Check boxes 1644-1648: head rotation, table rotation, each operation, tool change point,
    // working plane function.
    int headRotation = 1, tableRotation = 1, eachOperation = 0, toolChange = 1, workPlaneSafe = 0;
    int transition3Axis = 0; // 0 "None", 1 "All", 2 "If new WPLANE definition"
    int transition5Axis = 0; // 0 "None", 1 "All", 2 "If RTCP activation", 3 "Only if tool axis change"

    static const char* const k3AxisChoices[3];
    static const char* const k5AxisChoices[4];
    // In the order written.
    std::vector<SettingVar> Variables();

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;
};

} // namespace quintar::settings
