// "Input/Output Units": units of the CL-data input and of the NC output, and the codes of the
// UNITS.MM and UNITS.INCH members.
#pragma once

#include "settings/SettingsDialog.h"

#include <vector>

namespace quintar::settings {

class Unitsdlg : public SettingsDialog {
public:
    static constexpr int kTemplate = 364;
    static constexpr int kCommand = 32862;

    Unitsdlg();

    int inputUnits = -1;  // 0 "Metric (MM)", 1 "English (INCH)"
    int outputUnits = -1; // likewise
    // MM, then INCH: the typed codes and those at opening.
    std::vector<ModeField> codes;
    ModeField& Metric() { return codes[0]; }
    ModeField& English() { return codes[1]; }

    // The units the machine's linear axis registers give (the last one decides), else the first
    // register whose format holds the project's units, else INCH. False when no register told.
    static bool DetectUnits(GlVar ctx, int& input, int& output);

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;
};

} // namespace quintar::settings
