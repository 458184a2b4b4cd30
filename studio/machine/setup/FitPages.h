// The "Arc Fit" and "Line Fit" pages of the "Motion Parameters" sheet: their variables of INIT/* and
// the OPTIMIZE statement each keeps in the menu-generated block.
#pragma once

#include "zelapi.h"

#include <string>
#include <vector>

namespace quintar::machine {

// A line of the block is an arc fit statement when its text without blanks begins
// "OPTIMIZE(CIRCLE,", a line fit statement when it begins "OPTIMIZE(LINE,".
bool IsArcFitLine(const char* text);
bool IsLineFitLine(const char* text);

class CArcFitDlg {
public:
    static constexpr int kTemplate = 309;

    int allPlane = 0, active = 0;
    double maxRadius = 99999, minAngle = 0, minRadius = 0.001;
    unsigned minPoints = 4;
    double planeTolerance = 0.005, radiusTolerance = 0.005, pointsTolerance = 0.005;
    int xyPlane = 0, yzPlane = 0, zxPlane = 0, exactEndPoints = 0, tangents = 0;
    int screw = 0, spiral = 0;
    double spiralX = 0, spiralY = 0, spiralZ = 0, vectorTolerance = 0.001;
    int allDirection = 0, parallelToTool = 0, majorPlane = 0, multax = 0;

    // Reads the variables and the block's statement of the active project; false without one.
    bool Open();
    void ParseOptimizeStatement(GlVar ctx, const std::string& line);
    std::string OptimizeLine() const;
    // The "ALL Plane" and "All" rules of the page: the checks they imply.
    void OnAllPlane();
    void OnAllDirection();
    // Field checks: the message of the first value out of its range, empty when all pass.
    std::string CheckRanges() const;
    // Writes the variables (all or none), then the statement. False (reported) keeps the sheet open.
    bool OnOK();

    static std::string ToolText(int control);
};

class CLineFit {
public:
    static constexpr int kTemplate = 106;

    double tolerance = 0.005;
    int active = 0;

    bool Open();
    void ParseOptimizeStatement(GlVar ctx, const std::string& line);
    std::string OptimizeLine() const;
    std::string CheckRanges() const;
    bool OnOK();
};

} // namespace quintar::machine
