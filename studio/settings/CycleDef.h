// "Cycles": the CYCLE codes with their register lists, the cycle registers and formats, and the
// CYCLE/* block; CCycleDef80 is the empty placeholder dialog.
#pragma once

#include "settings/SettingsDialog.h"

#include <array>
#include <vector>

namespace quintar::settings {

class CCycleDef1 : public SettingsDialog {
public:
    static constexpr int kTemplate = 183;
    static constexpr unsigned kCheckBit = 0x40000;
    static constexpr int kCommand = 32782;
    // Register roles: total depth, deep increment, clearance plane, dwell, deep retract.
    enum Role { kDepth = 0, kIncrement = 1, kClearance = 2, kDwell = 3, kRetract = 4 };

    CCycleDef1();

    std::vector<ModeField> codes; // OFF, DRILL, ... USER
    std::array<std::string, 5> reg;
    std::array<int, 5> regIndex = {-1, -1, -1, -1, -1};
    std::vector<RegisterChoice> registers;
    int cycleOff = -1;
    int depthFormat = -1, clearanceFormat = -1;
    std::string otherCodes;
    int simulated = 0, positionFirst = 0;
    bool simDefined = false, posDefined = false;
    // Per member (same order as codes): the selected registers its code at opening lists.
    std::vector<std::vector<std::string>> noted;
    BlockOutcome lastOutcome = BlockOutcome::Unchanged;

    ModeField& Code(const char* member);
    void OnRegisterChanged(int role);
    // The code fields are enabled while cycles are not simulated.
    bool CodesEnabled() const { return !simulated; }
    static std::vector<Role> RolesOf(const char* member);
    static const std::vector<std::string>& GeneratedLines();

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;
};

// Shown by command 34205; reads and writes nothing.
class CCycleDef80 {
public:
    static constexpr int kTemplate = 591;
    static constexpr int kCommand = 34205;
};

} // namespace quintar::settings
