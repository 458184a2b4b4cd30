// The keyword text writer of vendor machine trees.
#include <cmath>
#include <cstdio>

#include "VendorMachine.h"
#include "fw/File.h"

namespace machimport {

// Appends to buffer and never clears it, so callers can build a line piece by piece. With three
// decimals, 2.5 is printed as "2.500" and cut to "2.5", and 10 goes from "10.000" over "10." to
// "10". A null suffix adds nothing.
void FormatNumber(std::string& buffer, double value, int decimals, const char* suffix) {
    // The largest double has 309 digits before the point; with sign, point and the ten decimals
    // used in this file it still fits.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s(text);
    // Zeros are cut only behind a decimal point; without this test, 100 printed with no decimals
    // would shrink to "1".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // A tiny negative value rounds to "-0.000" and is cut to "-0"; the sign is dropped so that
    // zero has one spelling.
    if (s == "-0") s = "0";
    buffer += s;
    if (suffix) buffer += suffix;
}

void FormatNumbers(std::string& buffer, const double* values, int decimals, const char* separator,
                   int count) {
    // The separator stands between values only: three values with "," give "1,2,3" with nothing
    // after the last.
    for (int i = 0; i < count; ++i)
        FormatNumber(buffer, values[i], decimals, i + 1 < count ? separator : "");
}

namespace {

// Builds the whole text in m_out, one tab per open block. It keeps a reference to the tree, so the
// tree must outlive the writer. Write is the entry and calls Component, which calls Model.
class Writer {
public:
    explicit Writer(const VendorMachineTree& tree) : m_tree(tree) {}
    std::string Write();

private:
    void Line(const std::string& text) {
        m_out.append(static_cast<size_t>(m_depth), '\t');
        m_out += text;
        m_out += '\n';
    }
    // The caller's text brings the opening brace itself; each Open needs one Close, or all later
    // lines are indented wrongly.
    void Open(const std::string& text) {
        Line(text);
        ++m_depth;
    }
    void Close() {
        // The depth drops first, so that the brace lines up with the line that opened the block.
        --m_depth;
        Line("}");
    }
    static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
    static std::string Num(double v) {
        std::string s;
        FormatNumber(s, v, 10);
        return s;
    }
    static std::string Triple(const double* v) {
        std::string s = "(";
        FormatNumbers(s, v, 10, ",", 3);
        return s + ")";
    }
    static const char* Flag(int v) { return v ? "TRUE" : "FALSE"; }
    void Hue(const char* keyword, const VendorHue& h) {
        char text[64];
        std::snprintf(text, sizeof text, " (%d,%d,%d)", h.red, h.green, h.blue);
        Line(std::string(keyword) + " " + Quoted(h.name) + text);
    }
    // An orientation as its axis vectors, one a line.
    void Axes(const double* m) {
        // Each axis is a column of the matrix stored row by row, so the X axis takes elements 0, 4
        // and 8. The remaining elements are not written.
        const double x[3] = {m[0], m[4], m[8]}, y[3] = {m[1], m[5], m[9]}, z[3] = {m[2], m[6], m[10]};
        Line("XAXIS " + Triple(x));
        Line("YAXIS " + Triple(y));
        Line("ZAXIS " + Triple(z));
    }
    void Model(const VendorModel& m);
    void Component(const VendorComponent& c);

    const VendorMachineTree& m_tree;
    std::string m_out;
    int m_depth = 0;
};

bool IsIdentity(const double* m) {
    // The diagonal of a 4x4 matrix lies at 0, 5, 10 and 15, the multiples of 5. The comparison is
    // exact, so an orientation with the slightest rounding error counts as not identity and gets
    // its axes written.
    for (int i = 0; i < 16; ++i)
        if (m[i] != (i % 5 == 0 ? 1.0 : 0.0)) return false;
    return true;
}

// True when the orientation is not the one its angles give (it came from axis vectors).
bool NeedsAxes(const double* orientation, const double* angles) {
    double m[16];
    AnglesToMatrix(angles[0], angles[1], angles[2], m);
    // The tolerance takes up the rounding of the angle computation; without it, plain rotations
    // could gain needless axis lines.
    for (int i = 0; i < 16; ++i)
        if (std::fabs(m[i] - orientation[i]) > 1e-12) return true;
    return false;
}

void Writer::Model(const VendorModel& m) {
    static const std::pair<int, const char*> names[] = {
        {kSweepFile, "SWEEP_FILE"}, {kBlock, "BLOCK"},
        {kCylinder, "CYLINDER"},    {kCone, "CONE"},
        {kPolyFile, "POLY_FILE"},   {kStlFile, "STL_FILE"},
        {kToolFile, "TOOL_FILE"},   {kIgesProfileFile, "IGES_PROFILE_FILE"},
        {kSorFile, "SOR_FILE"}};
    // A kind that is not in the table keeps this keyword.
    const char* keyword = "BLOCK";
    for (const auto& [kind, name] : names)
        if (kind == m.kind) keyword = name;
    // File models carry their path, and a unit word only for unit 1 or 2; with another unit the
    // head has none.
    if (m.IsFileModel()) {
        std::string head = std::string(keyword) + " " + Quoted(m.path);
        if (m.unit == 1) head += " MILLIMETER";
        if (m.unit == 2) head += " INCH";
        Open(head + " {");
    } else {
        Open(std::string(keyword) + " {");
    }
    Line("ORIGIN " + Triple(m.origin) + " ROTATION " + Triple(m.rotation));
    // The angles are written in any case; the axis lines follow only when the angles alone would
    // not give the orientation back.
    if (NeedsAxes(m.orientation, m.rotation)) {
        Axes(m.orientation);
    }
    if (m.colorIndex) Line("COLOR " + std::to_string(m.colorIndex));
    if (m.kind == kBlock) {
        const double lwh[3] = {m.length, m.width, m.height};
        Line("LENGTHS " + Triple(lwh));
    } else if (m.kind == kCylinder) {
        Line("HEIGHT " + Num(m.height) + " RADIUS " + Num(m.radius) + " TOLERANCE " + Num(m.tolerance));
    } else if (m.kind == kCone) {
        Line("HEIGHT " + Num(m.height) + " BOTTOM_RADIUS " + Num(m.bottomRadius) + " TOP_RADIUS " +
             Num(m.topRadius) + " TOLERANCE " + Num(m.tolerance));
    }
    Close();
}

// Components are written one after another, not nested: the tree structure is kept only by the
// parent name in CONNECT. A component without a type still gets a COMPTYPE line, with an empty
// name, while a turret index of 0 is left out.
void Writer::Component(const VendorComponent& c) {
    Open("COMPONENT " + Quoted(c.name) + " {");
    Line("COMPTYPE " + Quoted(c.type.value_or("")));
    if (c.parentName) Line("CONNECT " + Quoted(*c.parentName));
    if (c.turretIndex) Line("TURRET_INDEX " + std::to_string(c.turretIndex));
    Line("ORIGIN " + Triple(c.origin) + " ROTATION " + Triple(c.rotation));
    if (NeedsAxes(c.localOrientation, c.rotation)) {
        Axes(c.localOrientation);
    }
    Line("SUBSYSTEM_ID " + Quoted(c.subsystemId));
    if (c.link) {
        const VendorLink& l = *c.link;
        Open("LINK {");
        // The reader reverses workpiece axes; the file keeps the direction it had.
        Line("AXIS " + (l.axisReversed ? l.fileAxis : l.axis) + " REGISTER " + Quoted(l.reg));
        if (!l.tlComp.empty()) Line("TL_COMP " + Quoted(l.tlComp));
        if (!l.tlCompCond.empty()) Line("TL_COMP_COND " + Quoted(l.tlCompCond));
        Line("TL_GROUP " + std::to_string(l.tlGroup) + " TL_MIN_COND " + std::to_string(l.tlMinCond) +
             " TL_MAX_COND " + std::to_string(l.tlMaxCond));
        Line("RAPID_RATE " + Num(l.rapidRate) + " INTERPOLATED_POS " + Flag(l.interpolatedPos) +
             " INTERPOLATED_NEG " + Flag(l.interpolatedNeg));
        Line("PRIORITY_POS " + std::to_string(l.priorityPos) + " PRIORITY_NEG " +
             std::to_string(l.priorityNeg));
        Line("MIN_LIMIT " + Num(l.minLimit) + " MAX_LIMIT " + Num(l.maxLimit) + " IGNORE_LIMIT " +
             Flag(l.ignoreLimit));
        // The bits of given tell a value the link was given from one it merely holds, so a given 0
        // is written and a value not given leaves no line.
        if (l.given & kGivenAcceleration) Line("ACCELERATION " + Num(l.acceleration));
        if (l.given & kGivenDeceleration) Line("DECELERATION " + Num(l.deceleration));
        if (l.given & kGivenLinearVelocity) Line("MAX_LINEAR_VELOCITY " + Num(l.maxLinearVelocity));
        if (l.given & kGivenCornerVelocity) Line("MAX_CORNER_VELOCITY " + Num(l.maxCornerVelocity));
        Close();
    }
    if (c.assembly) {
        Open("ASSEMBLY {");
        Line("COLOR_INDEX " + std::to_string(c.assembly->colorIndex));
        // Unlike the component's orientation, the assembly's has no angles beside it, so the axes
        // are its only record and are left out just for the identity.
        if (!IsIdentity(c.assembly->orientation)) {
            Axes(c.assembly->orientation);
        }
        for (const VendorModel& m : c.assembly->models)
            Model(m);
        Close();
    }
    Close();
}

std::string Writer::Write() {
    for (const std::string& h : m_tree.headerLines)
        Line(h);
    // The numbers are written in the unit they are in.
    const int unit = m_tree.lengthUnit ? m_tree.lengthUnit : m_tree.unit;
    // lengthUnit wins over unit when it is not 0. A unit other than 1 or 2 writes no UNITS line.
    if (unit == 1) {
        Line("");
        Line("UNITS MILLIMETER");
    } else if (unit == 2) {
        Line("");
        Line("UNITS INCH");
    }
    if (const VendorColorDefinition* colours = m_tree.colorDefinition.get()) {
        Line("");
        Open("COLOR_DEFINITION {");
        Hue("BACKGROUND_HUE", colours->background);
        Hue("FOREGROUND_HUE", colours->foreground);
        // This number is the stored one, not the length of the hue list written below it.
        Line("NUM_SHADED_HUES_USED " + std::to_string(colours->shadedHuesUsed));
        for (const VendorHue& h : colours->shadedHues)
            Hue("SHADED_HUE", h);
        Close();
    }
    if (const VendorMachine* machine = m_tree.machine.get()) {
        Line("");
        Open("MACHINE " + Quoted(machine->name) + " {");
        if (!machine->priorityType.empty()) Line("PRIORITY_TYPE " + machine->priorityType);
        for (const VendorTable& t : machine->tables) {
            Line("");
            Open("TABLE " + Quoted(t.name) + " {");
            for (const VendorTableRow& r : t.rows) {
                std::string row =
                    "SUBSYSTEM_ID " + Quoted(r.subsystem) + " ROW " + std::to_string(r.index) + ": ";
                // A row holds nine values; Importer::SecondPass reads them by register in the
                // order XYZABCUVW, so their positions must not change.
                FormatNumbers(row, r.values, 10, ", ", 9);
                Line(row);
            }
            Close();
        }
        Line("");
        for (const auto& c : machine->components)
            Component(*c);
        if (!machine->collisions.empty()) {
            Open("COLLISION_LIST {");
            for (const VendorCollision& e : machine->collisions)
                Line("COLLISION_ENTRY " + e.first + " " + e.second + " " + Num(e.tolerance) + " " +
                     std::to_string(e.firstSub) + " " + std::to_string(e.secondSub));
            Close();
        }
        Close();
    }
    return m_out;
}

} // namespace

// Returns 0 for a null or empty path and when the write fails. The text is complete before the
// file is touched. A null tree gives an empty text, which is written like any other.
int WriteVendorMachineFile(const char* path, const VendorMachineTree* tree) {
    if (!path || !*path) return 0;
    const std::string text = tree ? Writer(*tree).Write() : std::string();
    return fw::WriteFileAtomically(path, text) ? 1 : 0;
}

int WriteVendorMachineFile(const char* path) {
    return WriteVendorMachineFile(path, CurrentVendorMachineTree().get());
}

} // namespace machimport
