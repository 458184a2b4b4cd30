// The "Motion Parameters" sheet's Rapid / From, Linear and Circle pages as values: start-up
// variables of INIT/* and the function codes of the MOTION members.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace quintar::controller {

// The page titles of the sheet in its order; only Rapid and Circle in emulator mode.
std::vector<std::string> MotionPageTitles(bool emulator);
// "Page 2 ... Circular interpolation".
std::string MotionPageHeader(bool emulator, int index);
// Tips: "MODE.MOTION.LINEAR" for a code edit, "Macro : INIT/*\nGLOBAL.FROM" for a variable.
std::string MotionCodeTip(const char* member);
std::string MotionVariableTip(const char* variable);

struct RapidPage {
    std::string code, previous, special, oldSpecial;
    int breakUp = 0, restoreFeed = 0, from = -1, fromFirstOnly = 0, controllerRapid = 0;
};
struct BreakLineRow {
    std::array<std::string, 5> cells;  // Count, Linear, Feed, Speed, Condition
};
struct LinearPage {
    std::string code, previous;
    int breakUp = 0, surface = 0;
    std::array<BreakLineRow, 5> rows;
};
struct CirclePage {
    std::array<std::string, 4> codes, previous;  // CLW, CCLW, CLW_3D, CCLW_3D
    int type = -1, quadrants = 0, helical = 0, allPlanes = 0;
    double tolerance = 0, maxRadius = 0, minRadius = 0, maxChord = 0;
    bool hasMaxRadius = false, hasMinRadius = false;
};

class MotionParametersModel {
public:
    bool Load();
    // Each page's OK: false with the message when a value or code is refused; then nothing of the
    // page is written.
    bool ApplyRapid(std::string* error);
    bool ApplyLinear(std::string* error);
    bool ApplyCircle(std::string* error);

    RapidPage rapid;
    LinearPage linear;
    CirclePage circle;
};

} // namespace quintar::controller
