#include "machine/setup/FitPages.h"

#include "machine/setup/MachineGrid.h"

#include "core/Services.h"
#include "settings/protocol/SettingsProtocol.h"

#include "zelrec.h"

#include "fw/Reporter.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace quintar::machine {

using settings::DoubleVar;
using settings::IntVar;
using settings::SettingVar;

namespace {

// A null text counts as empty, so a line's text can be passed on unchecked.
std::string Compact(const char* text) {
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p)
        if (*p != ' ' && *p != '\t') out += *p;
    return out;
}

// The lines inside the menu-generated block of INIT/* that pass the test.
std::vector<std::string> BlockLines(GlVar ctx, bool (*test)(const char*)) {
    std::vector<std::string> out;
    ZelMacro* macro = settings::FindCommandMacro(ctx, "INIT/*", 0);
    bool inside = false;
    // The same marker opens and closes the block, so each one met flips inside and is itself not
    // returned. The walk ends at macro->last even if that line has a next.
    for (ZelLine* l = macro ? macro->first : nullptr; l; l = l->next) {
        if (ZelAPI_POST_IsMarker(ctx, l->text, "MENU", "-")) inside = !inside;
        else if (inside && test(l->text)) out.push_back(l->text);
        if (l == macro->last) break;
    }
    return out;
}

// Reserved words and numbers of a statement: a word chooses a flag, the number after it sets it.
void ParseFlags(GlVar ctx, const std::string& line, const std::map<int, int*>& flags) {
    // Without a parenthesis there are no arguments, and the flags stay as they were.
    const size_t open = line.find('(');
    if (open == std::string::npos) return;
    int* selected = nullptr;
    std::string piece;
    // In "(CIRCLE,1,TANGENT,0)" the pieces are CIRCLE, 1, TANGENT and 0; a word selects its flag
    // and the value behind it is stored there as 1 or 0. An empty piece returns early and keeps
    // the selection, so a value after ",," still reaches the word before it.
    auto take = [&] {
        const std::string p = Trim(piece);
        piece.clear();
        if (p.empty()) return;
        // A nonzero result takes the word branch. A word whose number is not in the map clears the
        // selection, so the value behind it cannot land in the flag of an earlier word.
        if (ZelAPI_POST_InReal(p.c_str()) != 0) {
            auto it = flags.find(ZelAPI_POST_ZelgEtRes(ctx, p.c_str()));
            selected = it == flags.end() ? nullptr : it->second;
        } else if (selected) {
            *selected = static_cast<long long>(std::atof(p.c_str())) != 0 ? 1 : 0;
            // The selection is used up by one value, so a second number in a row is ignored. The
            // cast above drops fractions first: 0.5 is stored as 0, 2 as 1.
            selected = nullptr;
        } else {
            selected = nullptr;
        }
    };
    for (size_t i = open + 1; i < line.size(); ++i) {
        if (line[i] == ',' || line[i] == ')') take();
        else piece += line[i];
    }
    // Takes the last argument of a line that ends without a closing parenthesis; with nothing
    // after the parenthesis the piece is empty and this does nothing.
    take();
}

// The leading comma lets results be chained behind an earlier argument: TANGENT with 1 gives
// ",TANGENT,1".
std::string Flag(const char* word, int on) {
    return std::string(",") + word + (on ? ",1" : ",0");
}

// Values written first, all or none: a refused write puts back what the earlier ones changed.
bool WriteAll(GlVar ctx, const std::vector<SettingVar>& vars) {
    // Must be taken before the first write, since it holds the state that Restore goes back to.
    const settings::StartupSnapshot kept(ctx);
    if (settings::WriteVariables(ctx, vars)) return true;
    kept.Restore();
    return false;
}

// Every outcome except NoMacros counts as success. The test tells this page's statement from the
// other OPTIMIZE lines in the block.
bool WriteStatement(GlVar ctx, bool (*test)(const char*), const std::string& line) {
    const settings::BlockOutcome outcome = settings::WriteStatementBlock(
        ctx, "INIT/*", [test](const char* text) { return test(text); }, line);
    return outcome != settings::BlockOutcome::NoMacros;
}

// Both ends belong to the range. A NaN fails the comparisons and so counts as out of range.
bool Range(double v, double lo, double hi) { return v >= lo && v <= hi; }

std::string RangeMessage(const char* what, double lo, double hi) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s: enter a number from %g to %g.", what, lo, hi);
    return buf;
}

} // namespace

// rfind from position 0 can match only at the beginning, which makes this a prefix test. Case
// matters, and so does the comma: " OPTIMIZE( CIRCLE , 1)" passes, "OPTIMIZE(CIRCLE)" does not.
bool IsArcFitLine(const char* text) {
    return Compact(text).rfind("OPTIMIZE(CIRCLE,", 0) == 0;
}

bool IsLineFitLine(const char* text) {
    return Compact(text).rfind("OPTIMIZE(LINE,", 0) == 0;
}

// ---- arc fit

bool CArcFitDlg::Open() {
    GlVar ctx = ActiveContext();
    if (!ctx) return false;
    WarnIfMacroOpen("INIT/*");
    int points = 4;
    const std::vector<SettingVar> vars = {
        IntVar("SYSTEM.ARCFIT_POINTS", &points, 4),
        DoubleVar("SYSTEM.ARCFIT_MINRAD", &minRadius, 0.001),
        DoubleVar("SYSTEM.ARCFIT_MAXRAD", &maxRadius, 99999),
        DoubleVar("SYSTEM.ARCFIT_MINANG", &minAngle, 0),
        DoubleVar("SYSTEM.ARCFIT_TOLPLN", &planeTolerance, 0.005),
        DoubleVar("SYSTEM.ARCFIT_TOLRAD", &radiusTolerance, 0.005),
        IntVar("SYSTEM.ARCFIT_EXECT", &exactEndPoints, 0),
        DoubleVar("SYSTEM.SPIRAL_DIRECTION_X", &spiralX, 0),
        DoubleVar("SYSTEM.SPIRAL_DIRECTION_Y", &spiralY, 0),
        DoubleVar("SYSTEM.SPIRAL_DIRECTION_Z", &spiralZ, 0),
        DoubleVar("SYSTEM.TOLER_VECHNG", &vectorTolerance, 0.001)};
    for (const SettingVar& v : vars) settings::ReadVariable(ctx, v);
    // Read after the loop because its third argument is the radius tolerance just read. Inside the
    // list it would get the value from before the read, as the list is built first.
    settings::ReadVariable(ctx, DoubleVar("SYSTEM.ARCFIT_TOLPNT", &pointsTolerance, radiusTolerance));
    // A negative count would wrap to a huge unsigned number. As 0 it is below 4, and CheckRanges
    // refuses it.
    minPoints = points < 0 ? 0u : static_cast<unsigned>(points);
    for (const std::string& line : BlockLines(ctx, IsArcFitLine)) ParseOptimizeStatement(ctx, line);
    // OptimizeLine leaves out the single planes when ALLPLANE is set, so they are filled in here
    // after parsing.
    if (allPlane) OnAllPlane();
    // The same holds for the directions. If ALL, TOOL and PLANE are all off, TOOL and PLANE are
    // both switched on, so the page does not open without a direction.
    if (allDirection) OnAllDirection();
    else if (!parallelToTool && !majorPlane) parallelToTool = majorPlane = 1;
    return true;
}

// The keys are reserved word numbers as ZelgEtRes returns them. A word missing from the line
// leaves its field unchanged, and if several lines match, the later one overrides.
void CArcFitDlg::ParseOptimizeStatement(GlVar ctx, const std::string& line) {
    ParseFlags(ctx, line,
               {{101, &active},   {219, &tangents},      {237, &multax},     {224, &screw},
                {354, &spiral},   {204, &allDirection},  {183, &parallelToTool}, {242, &majorPlane},
                {195, &allPlane}, {192, &xyPlane},       {193, &yzPlane},    {194, &zxPlane}});
}

// With only active, parallelToTool, majorPlane and xyPlane set, the arguments are
// CIRCLE,1,ACTIVE,1,TANGENT,0,MULTAX,0,SCREW,0,SPIRAL,0,TOOL,1,PLANE,1,ALL,0,XYPLANE,1,YZPLANE,0,ZXPLANE,0,ALLPLANE,0.
// The last piece in either branch closes the parenthesis.
std::string CArcFitDlg::OptimizeLine() const {
    std::string s = "   OPTIMIZE(";
    s += active ? "CIRCLE,1,ACTIVE,1" : "CIRCLE,0";
    s += Flag("TANGENT", tangents) + Flag("MULTAX", multax) + Flag("SCREW", screw) + Flag("SPIRAL", spiral);
    if (allDirection) s += ",ALL,1";
    else s += Flag("TOOL", parallelToTool) + Flag("PLANE", majorPlane) + ",ALL,0";
    if (allPlane) s += ",ALLPLANE,1)";
    else s += Flag("XYPLANE", xyPlane) + Flag("YZPLANE", yzPlane) + Flag("ZXPLANE", zxPlane) + ",ALLPLANE,0)";
    return s;
}

// Works one way only: clearing allPlane leaves the three planes as they are.
void CArcFitDlg::OnAllPlane() {
    if (allPlane) xyPlane = yzPlane = zxPlane = 1;
}

void CArcFitDlg::OnAllDirection() {
    if (allDirection) parallelToTool = majorPlane = 1;
}

// Tests run in the listed order and stop at the first failure. Limits are inclusive, so a radius
// or tolerance of 0 passes.
std::string CArcFitDlg::CheckRanges() const {
    if (minPoints < 4 || minPoints > 9999999) return RangeMessage("Minimum # of points", 4, 9999999);
    const struct {
        const char* what;
        double v, hi;
    } checks[] = {{"Minimum radius", minRadius, 9999999999.0},   {"Maximum radius", maxRadius, 9999999999.0},
                  {"Minimum angle", minAngle, 360},              {"Plane Tolerance", planeTolerance, 9999999999.0},
                  {"Radius Tolerance", radiusTolerance, 99999999999.0},
                  {"Points Tolerance", pointsTolerance, 99999999999.0}};
    for (const auto& c : checks)
        if (!Range(c.v, 0, c.hi)) return RangeMessage(c.what, 0, c.hi);
    return {};
}

bool CArcFitDlg::OnOK() {
    GlVar ctx = ActiveContext();
    if (!ctx) return false;
    // Checked before any write, so a refused value leaves the project untouched.
    if (const std::string error = CheckRanges(); !error.empty()) {
        AppMessageBox(error.c_str(), nullptr, MB_OK, MB_ICONERROR);
        return false;
    }
    // Fits an int because CheckRanges capped it at 9999999. The list keeps its address, so it must
    // live until WriteAll returns.
    int points = static_cast<int>(minPoints);
    const std::vector<SettingVar> vars = {
        IntVar("SYSTEM.ARCFIT_POINTS", &points, 4),
        DoubleVar("SYSTEM.ARCFIT_MINRAD", &minRadius, 0.001),
        DoubleVar("SYSTEM.ARCFIT_MAXRAD", &maxRadius, 99999),
        DoubleVar("SYSTEM.ARCFIT_MINANG", &minAngle, 0),
        DoubleVar("SYSTEM.ARCFIT_TOLPLN", &planeTolerance, 0.005),
        DoubleVar("SYSTEM.ARCFIT_TOLRAD", &radiusTolerance, 0.005),
        DoubleVar("SYSTEM.ARCFIT_TOLPNT", &pointsTolerance, 0.005),
        IntVar("SYSTEM.ARCFIT_EXECT", &exactEndPoints, 0),
        DoubleVar("SYSTEM.SPIRAL_DIRECTION_X", &spiralX, 0),
        DoubleVar("SYSTEM.SPIRAL_DIRECTION_Y", &spiralY, 0),
        DoubleVar("SYSTEM.SPIRAL_DIRECTION_Z", &spiralZ, 0),
        DoubleVar("SYSTEM.TOLER_VECHNG", &vectorTolerance, 0.001)};
    // If the variables are refused, the statement is not written and the project is not marked
    // modified.
    if (!WriteAll(ctx, vars)) return false;
    WriteStatement(ctx, IsArcFitLine, OptimizeLine());
    MarkProjectModified();
    return true;
}

std::string CArcFitDlg::ToolText(int control) {
    static const std::map<int, const char*> tips = {
        {1502, "OPTIMIZE(CIRCLE,,,,,ALLPLANE,#,,,,)"},  {1498, "OPTIMIZE(CIRCLE,#,,,,,)"},
        {1499, "OPTIMIZE(CIRCLE,,,,,XYPLANE,#,,,,,,)"}, {1500, "OPTIMIZE(CIRCLE,,,,,YZPLANE,#,,,,,,)"},
        {1501, "OPTIMIZE(CIRCLE,,,,,ZXPLANE,#,,,,,,)"}, {1672, "OPTIMIZE(CIRCLE,,TANGENT,#,,,,,,)"},
        {1778, "OPTIMIZE(CIRCLE,,SCREW,#,,,,,,)"},      {1928, "OPTIMIZE(CIRCLE,,SPIRAL,#,,,,,,)"},
        {1863, "OPTIMIZE(CIRCLE,,ALL,#,,,,,,)"},        {1864, "OPTIMIZE(CIRCLE,,TOOL,#,,,,,,)"},
        {1456, "OPTIMIZE(CIRCLE,,PLANE,#,,,,,,)"},      {2001, "OPTIMIZE(CIRCLE,,,,,MULTAX,#,,,,,,)"},
        {1497, "SYSTEM.ARCFIT_POINTS"},                 {1469, "SYSTEM.ARCFIT_MINRAD"},
        {1470, "SYSTEM.ARCFIT_MAXRAD"},                 {1471, "SYSTEM.ARCFIT_MINANG"},
        {1472, "SYSTEM.ARCFIT_TOLPLN"},                 {1473, "SYSTEM.ARCFIT_TOLRAD"},
        {1475, "SYSTEM.ARCFIT_TOLPNT"},                 {1503, "SYSTEM.ARCFIT_EXECT"},
        {1929, "SYSTEM.SPIRAL_DIRECTION_X"},            {1931, "SYSTEM.SPIRAL_DIRECTION_Y"},
        {1932, "SYSTEM.SPIRAL_DIRECTION_Z"},            {1474, "SYSTEM.TOLER_VECHNG"}};
    // Control numbers outside the table get an empty text.
    auto it = tips.find(control);
    return it == tips.end() ? std::string() : settings::VariableToolText(it->second);
}

// ---- line fit

bool CLineFit::Open() {
    GlVar ctx = ActiveContext();
    if (!ctx) return false;
    WarnIfMacroOpen("INIT/*");
    settings::ReadVariable(ctx, DoubleVar("SYSTEM.LINEFIT_TOLER", &tolerance, 0.005));
    for (const std::string& line : BlockLines(ctx, IsLineFitLine)) ParseOptimizeStatement(ctx, line);
    return true;
}

void CLineFit::ParseOptimizeStatement(GlVar ctx, const std::string& line) {
    ParseFlags(ctx, line, {{200, &active}});
}

// Both results begin with the prefix that IsLineFitLine looks for, so the next Open finds the line
// again.
std::string CLineFit::OptimizeLine() const {
    return std::string("   OPTIMIZE(") + (active ? "LINE,1,ACTIVE,1)" : "LINE,0)");
}

std::string CLineFit::CheckRanges() const {
    return Range(tolerance, 0, 99999999999.0) ? std::string() : RangeMessage("Tolerance", 0, 99999999999.0);
}

bool CLineFit::OnOK() {
    GlVar ctx = ActiveContext();
    if (!ctx) return false;
    if (const std::string error = CheckRanges(); !error.empty()) {
        AppMessageBox(error.c_str(), nullptr, MB_OK, MB_ICONERROR);
        return false;
    }
    // The statement follows only when the variable was accepted, as on the arc page.
    if (!WriteAll(ctx, {DoubleVar("SYSTEM.LINEFIT_TOLER", &tolerance, 0.005)})) return false;
    WriteStatement(ctx, IsLineFitLine, OptimizeLine());
    MarkProjectModified();
    return true;
}

} // namespace quintar::machine
