// One machine axis of the active project edited as plain values, and the helpers that keep axis
// directions, axis registers and component links in step with the machine.
#pragma once

#include "zelapi.h"

#include <string>
#include <vector>

namespace quintar::controller {

// 0..5 "(+)horizontal" .. "(-)vertical" by the one non-zero component and the sign; 6 / 7 an
// oblique direction with a positive / non-positive sign.
int AxisDirectionCode(double x, double y, double z, int sign);
extern const char* const kDirectionTexts[6];
// The direction as the dialog shows it.
std::string AxisDirectionText(const double dir[3], int sign);
// The direction of a text: one of the six, or a vector typed as "(+)x,y,z"; false (zero vector,
// sign 1) when it cannot be read.
bool ReadAxisDirection(const std::string& text, bool rotary, double dir[3], int& sign);

// "0.00, 90.00 ..." and back; pieces split at blanks, commas, tabs, line feeds and semicolons.
std::string FormatDiscretePositions(const std::vector<double>& values);
std::vector<double> ParseDiscretePositions(const std::string& text);

struct AxisDetails {
    std::string name, component, reg, channel, direction, discrete;
    int type = 1;  // 1 linear, 2 rotary, 3 curve
    double minimum = 0, maximum = 0, home = 0, feed = 0, step = 0, minStep = 0, delta = 0;
    double acceleration = 0, deceleration = 0;
    int device = 0;
    bool limitMin = false, limitMax = false, toolHome = false, lockLinear = false, lockRotary = false;
    bool shortWay = false, retract = false, retractLinear = false, useAcc = false, useDec = false;
    bool plusMinus = false;  // rotary: the register writes the direction sign ("DEG")
};

// The engine's current axis as values; false when there is none.
bool LoadAxisDetails(AxisDetails& details);
// Writes the values into the current axis; false (nothing written) when there is none.
bool StoreAxisDetails(const AxisDetails& details);

// Every counted machine axis gets its register, and the motion and cycle codes list them.
void SyncAxisRegisters();
// Rebuilds the parent, child and sibling links from the component list.
void RelinkMachineComponents();

} // namespace quintar::controller
