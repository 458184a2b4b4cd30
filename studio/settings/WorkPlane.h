// "Work Plane": the project's start-up WPLANE statement, the WPLANE.ON/OFF codes and the
// GLOBAL.WPLANE_AVAILABLE and GLOBAL.WPLANE_RTCP variables.
#pragma once

#include "settings/SettingsDialog.h"

#include <string>
#include <vector>

namespace quintar::settings {

struct WorkPlaneAxisRow {
    int reg = -1;       // index into the register choices; 0 is the empty entry
    std::string vector; // "x,y,z"
    double minimum = 0, maximum = 0, step = 0;
};

class CWorkPlane : public SettingsDialog {
public:
    static constexpr int kTemplate = 420;
    static constexpr int kCommand = 32919;

    CWorkPlane();

    int active = 0, change = 0, once = 0;
    int rotation = -1;      // 0 "Machine", 1 "Plane of rotation define by new vector", 2 "Axis"
    int toolDirection = -1; // 0 "Tool direction", 1 "IJK vector"
    int macro = 0, independent = 0, cycle = 0, linear = 0, rapid = 0, reverse = 0, rtcp = 0;
    WorkPlaneAxisRow rows[3];
    std::vector<ModeField> codes; // ON, OFF
    ModeField& On() { return codes[0]; }
    ModeField& Off() { return codes[1]; }
    std::vector<RegisterChoice> registers; // the three combos, an empty entry first

    bool foundInInit = false;  // the statement came from INIT/* (else it goes to INIT_CFG/*)
    unsigned storedFlags = 0;  // flag word of the statement read

    // The axis rows are enabled for "Axis" only.
    bool AxisRowsEnabled() const { return rotation == 2; }
    // The generated line, three blanks first.
    std::string StatementLine() const;

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;
};

} // namespace quintar::settings
