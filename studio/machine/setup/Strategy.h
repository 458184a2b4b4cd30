// "General Strategy": how five-axis, three-axis and axial operations are posted on this machine.
#pragma once

#include "settings/SettingsDialog.h"

#include <string>
#include <vector>

namespace quintar::machine {

struct StrategyAxis {
    int kind = 1; // 1 linear, 2 rotary
    std::string name;
    double dir[3] = {0, 0, 0};
    double minimum = 0, maximum = 0;
};

class CStrategy : public settings::SettingsDialog {
public:
    static constexpr int kTemplate = 611;
    static constexpr int kCommand = 34239;

    CStrategy() : SettingsDialog(kTemplate) {}

    int rtcp = 1;
    std::string bestSolution5x;
    int milling3x = 1, cycle3x = 1; // indexes of "Pivot Point", "Working Plane", "RTCP"
    std::string bestSolution3x;
    int axialMilling = 0, axialCycle = 0;
    int rotaryPosition = 0;
    double rotaryValue = 0;
    std::string polarAxis;
    std::string polarLock; // the selected linear axis
    double lockValue = 0;
    int linearDirection = 0; // 0 Positive, 1 Negative
    std::string polarOn, polarOff; // the POLAR codes, shown only
    std::string polarAxis1, polarAxis2;

    // Gathered at opening.
    std::vector<std::string> tableRotaryAxes;
    std::vector<StrategyAxis> axes;
    std::vector<std::string> LinearAxisNames() const;
    int LinearAxisCount() const;

    static const char* const kRtcpChoices[3];
    static const char* const k3AxisChoices[3];
    static const char* const kAxialChoices[6];
    static const char* const kRotaryPositionChoices[3];

    // The direction shown beside the polar axis.
    std::string PolarDirectionText() const;

    struct Enabling {
        bool rotaryPosition = true, rotaryValue = true, controllerFunctions = true, lock = true;
        bool machineHasTableRotary = true;
    };
    // The enabling rules; with fewer than three linear axes both axial strategies become polar RTCP.
    Enabling ApplyEnablingRules(bool opening);

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;
};

} // namespace quintar::machine
