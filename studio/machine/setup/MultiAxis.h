// "Multi-axis": RTCP output, MULTAX and LINTOL defaults, solution condition and read-ahead, automatic
// retract, the tool point of the start-up macro's CUT statement, and the emulator's own settings.
#pragma once

#include "settings/SettingsDialog.h"

namespace quintar::machine {

class CMultiAxis : public settings::SettingsDialog {
public:
    static constexpr int kTemplate = 419;
    static constexpr int kCommand = 32918;

    CMultiAxis() : SettingsDialog(kTemplate) {}

    int rtcp = 0, multax = 0, lintol = 0;
    double lintolLinear = 0;
    int toolPoint = 3; // 0 RTCP, 1 ORIGIN, 2 CENTER, 3 TIP
    std::string cutPrefix;
    std::string forceWay;
    int bestSolution = 0, autoRetract = 0;
    double retractAngle = 0, retractSafe = 0, retractOut = 0;
    // Controller emulator.
    int headMove = 0, controllerRtcp = 0, tableMove = 0, autoLintol = 0;
    double maxMoveAngle = 0, autoLintolStep = 2;

    static const char* const kToolPoints[4];
    // The tool point and prefix of a CUT argument ("PART, TOOL.CENTER").
    static void ParseCut(const std::string& argument, int& point, std::string& prefix);
    // "   CUT(PART, TOOL.TIP)" for the chosen point; an empty prefix is "PART, TOOL".
    std::string CutLine() const;
    std::string RadioToolText(int index) const;

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;
};

} // namespace quintar::machine
