// The keyword text form of vendor machine files, the keyword table and the pass after reading.
#include <cctype>
#include <cmath>
#include <utility>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>
#include <memory>

#include "zel/vendor/machinetext.h"
#include "zel/vendor/machinetree.h"
#include "zel/vendor/machinexml.h"

namespace zel::vendor {

namespace {

// Maps upper-case keywords to their codes. Several spellings may share a code: MIN_LIMIT, TLMIN
// and TL_MIN all give 22. Code 0 must stay unused here, because the lookup returns it for an
// unknown word. The table is built on the first call.
const std::map<std::string, int>& KeywordTable() {
    static const std::map<std::string, int> table = {{"COLOR_DEFINITION", 1},
                                                     {"PRIORITY_TYPE", 2},
                                                     {"PRIORITYTYPE", 2},
                                                     {"MACHINE", 3},
                                                     {"VCMACHINE", 3},
                                                     {"TABLE", 4},
                                                     {"COMPONENT", 5},
                                                     {"PRE60_COMPONENT", 5},
                                                     {"SUBSYSTEM_ID", 6},
                                                     {"SUBSYSTEM", 6},
                                                     {"COMPTYPE", 7},
                                                     {"TYPE", 7},
                                                     {"ORIGIN", 8},
                                                     {"POSITION", 8},
                                                     {"ROTATION", 9},
                                                     {"ASSEMBLY", 10},
                                                     {"SWEEP_FILE", 11},
                                                     {"SWEEP", 11},
                                                     {"BLOCK", 12},
                                                     {"CYLINDER", 13},
                                                     {"CONE", 14},
                                                     {"COLOR_INDEX", 15},
                                                     {"COLOR", 15},
                                                     {"CONNECT", 16},
                                                     {"ATTACH", 16},
                                                     {"LINK", 17},
                                                     {"INTERPOLATED_NEG", 18},
                                                     {"INTERPOLATEDNEG", 18},
                                                     {"INTERPOLATED_POS", 19},
                                                     {"INTERPOLATEDPOS", 19},
                                                     {"AXIS", 20},
                                                     {"REGISTER", 21},
                                                     {"MIN_LIMIT", 22},
                                                     {"TLMIN", 22},
                                                     {"TL_MIN", 22},
                                                     {"MAX_LIMIT", 23},
                                                     {"TLMAX", 23},
                                                     {"TL_MAX", 23},
                                                     {"IGNORE_LIMIT", 24},
                                                     {"TL_IGNORE", 24},
                                                     {"TLIGNORE", 24},
                                                     {"ACCELERATION", 25},
                                                     {"ACCEL", 25},
                                                     {"DECELERATION", 26},
                                                     {"DECEL", 26},
                                                     {"MAX_LINEAR_VELOCITY", 27},
                                                     {"MAXLINEARVELOCITY", 27},
                                                     {"MAX_CORNER_VELOCITY", 28},
                                                     {"MAXCORNERVELOCITY", 28},
                                                     {"BACKGROUND_HUE", 29},
                                                     {"FOREGROUND_HUE", 30},
                                                     {"NUM_SHADED_HUES_USED", 31},
                                                     {"SHADED_HUE", 32},
                                                     {"SHADED", 32},
                                                     {"ROW", 33},
                                                     {"TRUE", 34},
                                                     {"FALSE", 35},
                                                     {"PRIORITY_NEG", 36},
                                                     {"PRIORITYNEG", 36},
                                                     {"PRIORITY_POS", 37},
                                                     {"PRIORITYPOS", 37},
                                                     {"RAPID_RATE", 38},
                                                     {"RAPIDRATE", 38},
                                                     {"LENGTHS", 39},
                                                     {"LENGTH", 39},
                                                     {"MILLIMETER", 40},
                                                     {"INCH", 41},
                                                     {"HEIGHT", 42},
                                                     {"RADIUS", 43},
                                                     {"TOLERANCE", 44},
                                                     {"UNITS", 45},
                                                     {"UNIT", 45},
                                                     {"TURRET_INDEX", 46},
                                                     {"TURRET", 46},
                                                     {"BOTTOM_RADIUS", 47},
                                                     {"BASE", 47},
                                                     {"TOP_RADIUS", 48},
                                                     {"TOP", 48},
                                                     {"POLY_FILE", 49},
                                                     {"POLY", 49},
                                                     {"STL_FILE", 50},
                                                     {"STL", 50},
                                                     {"TOOL_FILE", 51},
                                                     {"TOOL", 51},
                                                     {"IGES_PROFILE_FILE", 52},
                                                     {"IGES", 52},
                                                     {"XAXIS", 53},
                                                     {"YAXIS", 54},
                                                     {"ZAXIS", 55},
                                                     {"STOCK", 57},
                                                     {"FIXTURE", 58},
                                                     {"SOR_FILE", 59},
                                                     {"SOR", 59},
                                                     {"COLLISION_LIST", 60},
                                                     {"COLLISION", 60},
                                                     {"COLLISION_ENTRY", 61},
                                                     {"BETWEEN", 61},
                                                     {"TL_GROUP", 62},
                                                     {"TLGROUP", 62},
                                                     {"TL_COMP", 63},
                                                     {"TLCOMP", 63},
                                                     {"TL_COMP_COND", 64},
                                                     {"TLCOMPCOND", 64},
                                                     {"TL_MIN_COND", 65},
                                                     {"TLMINCOND", 65},
                                                     {"TL_MAX_COND", 66},
                                                     {"TLMAXCOND", 66},
                                                     {"WIDTH", 67},
                                                     {"MODELMATRIX", 68}};
    return table;
}

// Holds the tree of the last machine file that could be opened. It shares ownership with the
// callers of ReadVendorMachineFile, so replacing or resetting it does not destroy a tree they
// still hold.
std::shared_ptr<VendorMachineTree>& CurrentTree() {
    static std::shared_ptr<VendorMachineTree> tree;
    return tree;
}

// Units are 1 for millimetre and 2 for inch. An inch file read for millimetres gets 25.4, so a
// length of 2 becomes 50.8. For equal units or other values scale keeps what the caller put in it.
void UnitScale(int fileUnit, int targetUnit, double& scale) {
    if (fileUnit == targetUnit) return;
    if (targetUnit == 1 && fileUnit == 2) scale = 25.4;
    if (targetUnit == 2 && fileUnit == 1) scale = 1.0 / 25.4;
}

// Reads the keyword text form; the line reader's state is shared by the block readers.
class TextReader {
public:
    TextReader(std::FILE* file, VendorMachineTree& tree) : m_lines(file), m_tree(tree) {}
    void Read(int targetUnit, double& scale);

private:
    // Returns -1 when the line has no token left and 0 when the word is unknown. The copy for the
    // caller is made before the lookup, because the lookup turns its argument into upper case.
    int FirstKeyword(std::optional<std::string>* token = nullptr) {
        auto t = m_lines.NextToken(" ");
        if (token) *token = t;
        return t ? LookupMachineKeyword(*t) : -1;
    }
    int NextKeyword() {
        auto t = m_lines.NextToken(" ");
        return t ? LookupMachineKeyword(*t) : -1;
    }
    // The fallback stands in both for a missing token and for one that is not a number; in the
    // second case the token is used up all the same.
    double Number(double fallback) {
        auto t = m_lines.NextToken(" ");
        double v = fallback;
        if (t && ParseDouble(t->c_str(), v)) return v;
        return fallback;
    }
    // Leaves value untouched when it returns false, so that callers can keep a default.
    bool NumberIfAny(double& value) {
        auto t = m_lines.NextToken(" ");
        return t && ParseDouble(t->c_str(), value);
    }
    // Only a word with the code of TRUE gives 1; a missing or different word gives 0.
    int Flag() {
        auto t = m_lines.NextToken(" ");
        return t && LookupMachineKeyword(*t) == kwTrue ? 1 : 0;
    }
    // The numbers have to form one token, as in (1,2,3) or a quoted "1 2 3", since a blank ends an
    // unquoted token. True means that n slots were used. A missing token leaves v as it was, and a
    // short list changes just its first entries.
    bool Triple(double* v, int n = 3) {
        auto t = m_lines.NextToken(" ");
        return t && ParseNumbers(t->c_str(), v, n) == n;
    }
    // Reads an axis vector keyword's triple.
    void AxisVector(int code, double axes[3][3], bool given[3]) {
        // Relies on the codes of the X, Y and Z keywords being consecutive: YAXIS is 54, so 54 -
        // 53 selects row 1.
        const int i = code - kwXAxis;
        axes[i][0] = axes[i][1] = axes[i][2] = 0;
        Triple(axes[i]);
        NormalizeVector3(axes[i]);
        given[i] = true;
    }

    void ReadColorDefinition();
    void ReadMachineBlock();
    void ReadTableBlock(VendorMachine& machine);
    void ReadComponentBlock(VendorMachine& machine);
    void ReadLinkBlock(VendorComponent& component);
    void ReadAssemblyBlock(VendorComponent& component);
    void ReadShapeModel(VendorAssembly& assembly, int kind);
    void ReadFileModel(VendorAssembly& assembly, int kind);
    bool ModelKeyword(VendorModel& model, int code, double axes[3][3], bool given[3]);
    void ReadCollisionBlock(VendorMachine& machine);

    // Notes the block's first line in the tree when the end of the file comes before its '}'.
    struct BlockEnd {
        // Declared first in a block reader, so that the line number is taken while the block's
        // opening line is still current, and the check runs on whichever return is taken. Inner
        // blocks are destroyed before outer ones and the first note is kept, so unclosedLine names
        // the innermost open block.
        TextReader& reader;
        int line;
        explicit BlockEnd(TextReader& r) : reader(r), line(r.m_lines.LineNumber()) {}
        ~BlockEnd() {
            if (!reader.m_lines.Current() && !reader.m_tree.unclosedLine) reader.m_tree.unclosedLine = line;
        }
    };

    MachineLineReader m_lines;
    VendorMachineTree& m_tree;
    // Factor from file lengths to target lengths. It stays 1 until Read meets the UNITS line, so
    // lengths read before that line are not converted.
    double m_scale = 1.0;
};

// Collects the header lines, then hands each top-level block to its reader. A block reader
// consumes its block up to the closing brace, so the next ReadLine here lands on the line after
// it.
void TextReader::Read(int targetUnit, double& scale) {
    const std::string* line = nullptr;
    while ((line = m_lines.ReadLine())) {
        // The header ends at the first line that opens a block or starts with "UNITS " in exactly
        // this spelling; that line is not stored but handled by the loop below.
        if (line->back() == '{' || line->compare(0, 6, "UNITS ") == 0) break;
        m_tree.headerLines.push_back(*line);
    }
    scale = m_scale = 1.0;
    bool first = true;
    int brace = 0;
    // The header loop called ReadLine without a brace argument, so the state of the line it
    // stopped on is worked out here by the same rule.
    if (line) brace = line->back() == '{' ? 1 : line->back() == '}' ? -1 : 0;
    // The first line may lack a brace, which lets a UNITS line through. After it, a top-level line
    // that ends in neither brace stops the reading.
    while (line && (brace != 0 || first)) {
        first = false;
        switch (FirstKeyword()) {
        case kwColorDefinition:
            ReadColorDefinition();
            break;
        case kwMachine:
            ReadMachineBlock();
            break;
        case kwUnits: {
            const int unit = NextKeyword();
            if (unit == kwMillimeter) m_tree.unit = 1;
            if (unit == kwInch) m_tree.unit = 2;
            // Uses the unit just stored in the tree. If the word was neither millimetre nor inch,
            // the unit the tree already had decides.
            UnitScale(m_tree.unit, targetUnit, m_scale);
            scale = m_scale;
            break;
        }
        default:
            break;
        }
        line = m_lines.ReadLine(&brace);
    }
    m_tree.lastLine = m_lines.LineNumber();
    // Lengths are in the target unit only if a conversion took place; otherwise they are still in
    // the file's own unit.
    m_tree.lengthUnit = m_scale != 1.0 ? targetUnit : m_tree.unit;
}

// Reads hue lines of the form keyword, name, colour triple, where the triple is a single token. A
// second colour block in the file replaces the first one.
void TextReader::ReadColorDefinition() {
    const BlockEnd end(*this);
    m_tree.colorDefinition = std::make_unique<VendorColorDefinition>();
    VendorColorDefinition& colours = *m_tree.colorDefinition;
    int brace = 0;
    while (m_lines.ReadLine(&brace) && brace != -1) {
        const int code = FirstKeyword();
        if (code == kwNumShadedHuesUsed) {
            double n = 0;
            if (NumberIfAny(n)) colours.shadedHuesUsed = IntegerPart(n);
            continue;
        }
        if (code != kwBackgroundHue && code != kwForegroundHue && code != kwShadedHue) continue;
        auto name = m_lines.NextToken(" ");
        auto numbers = m_lines.NextToken(" ");
        // A hue without a name or without numbers is dropped whole, so it does not use up a shaded
        // index either.
        if (!name || !numbers) continue;
        // Starts from black, so components missing from a short triple stay 0.
        double rgb[3] = {0, 0, 0};
        ParseNumbers(numbers->c_str(), rgb, 3);
        VendorHue hue{0, *name, IntegerPart(rgb[0]), IntegerPart(rgb[1]), IntegerPart(rgb[2])};
        if (code == kwBackgroundHue)
            colours.background = hue;
        else if (code == kwForegroundHue)
            colours.foreground = hue;
        else {
            // Shaded hues are numbered from 1 in file order; FindShadedHue looks them up by this
            // number, not by their position in the vector.
            hue.index = colours.shadedHues.empty() ? 1 : colours.shadedHues.back().index + 1;
            colours.shadedHues.push_back(hue);
        }
    }
}

// Reads the machine's own keywords and passes its known blocks on. Those readers consume their
// closing braces, so nesting counts nothing but blocks that are skipped. A further MACHINE block
// replaces the machine read before.
void TextReader::ReadMachineBlock() {
    const BlockEnd end(*this);
    m_tree.machine = std::make_unique<VendorMachine>();
    VendorMachine& machine = *m_tree.machine;
    if (auto name = m_lines.NextToken(" ")) machine.name = *name;
    int nesting = 0, brace = 0;
    while (m_lines.ReadLine(&brace)) {
        // With nesting at 0 the brace closes the machine itself. For example, an unknown block
        // holding another one takes nesting to 2; two closing braces bring it back to 0, and the
        // third ends the machine.
        if (brace == -1) {
            if (nesting == 0) return;
            --nesting;
        }
        std::optional<std::string> token;
        const int code = FirstKeyword(&token);
        if (!token) return;
        // Inside an unknown block keywords are not acted on, even known ones; just the braces are
        // followed, to find where the block ends.
        if (nesting > 0) {
            if (brace == 1) ++nesting;
            continue;
        }
        switch (code) {
        case kwPriorityType:
            if (auto t = m_lines.NextToken(" ")) machine.priorityType = *t;
            break;
        case kwTable:
            ReadTableBlock(machine);
            break;
        case kwComponent:
            ReadComponentBlock(machine);
            break;
        case kwCollisionList:
            ReadCollisionBlock(machine);
            break;
        default:
            // An unknown keyword that opens a block starts the skipping; without a brace the line
            // is simply passed over.
            if (brace == 1) ++nesting;
            break;
        }
    }
}

void TextReader::ReadTableBlock(VendorMachine& machine) {
    const BlockEnd end(*this);
    VendorTable table;
    if (auto name = m_lines.NextToken(" ")) table.name = *name;
    machine.tables.push_back(table);
    // The reference stays valid because no other table is added to the machine until this block is
    // finished.
    VendorTable& t = machine.tables.back();
    int brace = 0;
    while (m_lines.ReadLine(&brace) && brace != -1) {
        std::optional<std::string> token;
        const int code = FirstKeyword(&token);
        // Handles lines such as SUBSYSTEM_ID 1 ROW 2: 10 20 30. Reading the index with ":" as the
        // delimiter gives 2 and leaves the cursor behind the colon, so the rest of the line, 10 20
        // 30, fills the first three values. Row values are stored as written, without m_scale.
        if (code == kwSubsystemId) {
            VendorTableRow row;
            if (auto s = m_lines.NextToken(" ")) row.subsystem = *s;
            if (NextKeyword() == kwRow) {
                double index = 0;
                if (auto i = m_lines.NextToken(":")) ParseDouble(i->c_str(), index);
                row.index = IntegerPart(index);
                size_t& cursor = m_lines.Cursor();
                const std::string& line = *m_lines.Current();
                ParseNumbers(line.substr(std::min(cursor, line.size())).c_str(), row.values, 9);
            }
            t.rows.push_back(row);
        } else if (token && *token == "1:") {
            VendorTableRow row;
            row.subsystem = "Default";
            row.index = 1;
            const std::string& line = *m_lines.Current();
            ParseNumbers(line.substr(std::min(m_lines.Cursor(), line.size())).c_str(), row.values, 9);
            t.rows.push_back(row);
        }
    }
}

// Reads one component with its placement, link and assembly. The component is held by a
// unique_ptr, so the reference stays good even if the vector of components moves its elements.
void TextReader::ReadComponentBlock(VendorMachine& machine) {
    const BlockEnd end(*this);
    machine.components.push_back(std::make_unique<VendorComponent>());
    VendorComponent& c = *machine.components.back();
    c.line = m_lines.LineNumber();
    // Name and parent name go through the same VendorName replacement; this is what lets
    // ReverseWorkpieceAxes match them by plain comparison.
    if (auto name = m_lines.NextToken(" ")) c.name = VendorName(*name);
    double axes[3][3] = {};
    bool given[3] = {false, false, false};
    int brace = 0;
    while (m_lines.ReadLine(&brace) && brace != -1) {
        // Set once ORIGIN or ROTATION has been seen on the line, and then further keywords on that
        // line are read as well. Without it the line ends after its first keyword.
        bool more = false;
        std::optional<std::string> token = m_lines.NextToken(" ");
        while (token) {
            const int code = LookupMachineKeyword(*token);
            bool placement = false;
            switch (code) {
            case kwCompType:
                c.type = m_lines.Rest().value_or("");
                break;
            case kwConnect:
                c.parentName = VendorName(m_lines.Rest().value_or(""));
                break;
            case kwTurretIndex:
                c.turretIndex = IntegerPart(Number(0));
                break;
            case kwOrigin:
                Triple(c.origin);
                // The origin is a length and is converted; the rotation below holds angles in
                // degrees and must not be.
                for (double& v : c.origin)
                    v *= m_scale;
                placement = true;
                break;
            case kwRotation:
                Triple(c.rotation);
                AnglesToMatrix(c.rotation[0], c.rotation[1], c.rotation[2], c.localOrientation);
                placement = true;
                break;
            case kwSubsystemId:
                if (auto s = m_lines.NextToken(" ")) c.subsystemId = *s;
                break;
            case kwAssembly:
                ReadAssemblyBlock(c);
                break;
            case kwLink:
                // The link reader takes its length factor from the type already stored, so
                // COMPTYPE has to come before LINK in the file. With no type yet, the link's
                // values are not scaled.
                ReadLinkBlock(c);
                break;
            case kwXAxis:
            case kwYAxis:
            case kwZAxis:
                AxisVector(code, axes, given);
                break;
            default:
                break;
            }
            more = more || placement;
            // The assembly and link readers have moved on to other lines, so the tokens of the
            // line that opened them are gone and the loop must not ask for more.
            if (!more || code == kwAssembly || code == kwLink) break;
            token = m_lines.NextToken(" ");
        }
    }
    // Comes after the loop because the axis keywords may be spread over several lines. If one or
    // more were given, they replace the matrix made from ROTATION; if none was, AxesToMatrix
    // leaves that matrix alone.
    AxesToMatrix(axes[0], axes[1], axes[2], given[0], given[1], given[2], c.localOrientation);
}

// Reads keyword and value pairs, several to a line if need be. Limits and rates are multiplied by
// factor, which is m_scale for a linear component and 1 for a rotary one, whose values are angles.
void TextReader::ReadLinkBlock(VendorComponent& component) {
    const BlockEnd end(*this);
    component.link = std::make_unique<VendorLink>();
    VendorLink& l = *component.link;
    const double factor = LinkLengthFactor(component.type, m_scale);
    int brace = 0;
    while (m_lines.ReadLine(&brace) && brace != -1) {
        while (auto token = m_lines.NextToken(" ")) {
            switch (LookupMachineKeyword(*token)) {
            case kwAxis:
                l.axis = m_lines.NextToken(" ").value_or("");
                break;
            case kwRegister:
                l.reg = m_lines.NextToken(" ").value_or("");
                break;
            case kwTlComp:
                l.tlComp = m_lines.NextToken(" ").value_or("");
                break;
            case kwTlCompCond:
                l.tlCompCond = m_lines.NextToken(" ").value_or("");
                break;
            case kwInterpolatedPos:
                l.interpolatedPos = Flag();
                break;
            case kwInterpolatedNeg:
                l.interpolatedNeg = Flag();
                break;
            case kwIgnoreLimit:
                l.ignoreLimit = Flag();
                break;
            case kwMinLimit:
                // The default belongs to a keyword that is present without a readable number, and
                // it is scaled like a number from the file. If the keyword is absent, the field
                // keeps its initial value.
                l.minLimit = Number(-9999.9999) * factor;
                break;
            case kwMaxLimit:
                l.maxLimit = Number(9999.9999) * factor;
                break;
            case kwRapidRate:
                // In an inch file read for millimetres, a rate of 100 on a linear component
                // becomes 2540, while on a rotary one it stays 100.
                l.rapidRate = Number(1000) * factor;
                break;
            case kwAcceleration:
                l.acceleration = Number(100000) * factor;
                // The given bits record that the keyword occurred, even when its number was
                // missing and the default was taken, so a default can be told from an absent
                // keyword.
                l.given |= kGivenAcceleration;
                break;
            case kwDeceleration:
                l.deceleration = Number(10000) * factor;
                l.given |= kGivenDeceleration;
                break;
            case kwMaxLinearVelocity:
                l.maxLinearVelocity = Number(10000) * factor;
                l.given |= kGivenLinearVelocity;
                break;
            case kwMaxCornerVelocity:
                l.maxCornerVelocity = Number(1000) * factor;
                l.given |= kGivenCornerVelocity;
                break;
            case kwPriorityPos:
                l.priorityPos = IntegerPart(Number(1));
                break;
            case kwPriorityNeg:
                l.priorityNeg = IntegerPart(Number(1));
                break;
            case kwTlGroup:
                l.tlGroup = IntegerPart(Number(1));
                break;
            case kwTlMinCond:
                l.tlMinCond = IntegerPart(Number(1));
                break;
            case kwTlMaxCond:
                l.tlMaxCond = IntegerPart(Number(1));
                break;
            default:
                break;
            }
        }
    }
}

// Reads the assembly's colour and axes and hands its models to the shape and file readers. A
// component has a single assembly, so a second ASSEMBLY block replaces the first.
void TextReader::ReadAssemblyBlock(VendorComponent& component) {
    const BlockEnd end(*this);
    component.assembly = std::make_unique<VendorAssembly>();
    VendorAssembly& a = *component.assembly;
    double axes[3][3] = {};
    bool given[3] = {false, false, false};
    int brace = 0;
    while (m_lines.ReadLine(&brace) && brace != -1) {
        bool more = false;
        std::optional<std::string> token = m_lines.NextToken(" ");
        while (token) {
            const int code = LookupMachineKeyword(*token);
            bool nested = false;
            switch (code) {
            case kwSweepFile:
            case kwSorFile:
            case kwStlFile:
            case kwPolyFile:
            case kwToolFile:
            case kwIgesProfileFile:
                ReadFileModel(a, code);
                nested = true;
                break;
            case kwBlock:
            case kwCylinder:
            case kwCone:
                ReadShapeModel(a, code);
                nested = true;
                break;
            case kwColorIndex: {
                double n = 0;
                // Without a readable number the colour index stays as it was; the colour of a
                // model, in ModelKeyword, falls back to 1 instead.
                if (NumberIfAny(n)) a.colorIndex = IntegerPart(n);
                break;
            }
            case kwXAxis:
            case kwYAxis:
            case kwZAxis:
                AxisVector(code, axes, given);
                // Lets several axis keywords stand on one line. For the other keywords here the
                // rest of the line is ignored.
                more = true;
                break;
            default:
                break;
            }
            // After a model block the current line is that block's last one, so no more tokens may
            // be taken from it here.
            if (!more || nested) break;
            token = m_lines.NextToken(" ");
        }
    }
    AxesToMatrix(axes[0], axes[1], axes[2], given[0], given[1], given[2], a.orientation);
}

// Handles the keywords common to shape and file models and returns whether it used the code, so
// that the callers try their own keywords only on false. Axis vectors are merely collected here;
// the caller turns them into the matrix once its block is read.
bool TextReader::ModelKeyword(VendorModel& m, int code, double axes[3][3], bool given[3]) {
    switch (code) {
    case kwOrigin:
        Triple(m.origin);
        for (double& v : m.origin)
            v *= m_scale;
        return true;
    case kwRotation:
        Triple(m.rotation);
        AnglesToMatrix(m.rotation[0], m.rotation[1], m.rotation[2], m.orientation);
        return true;
    case kwColorIndex:
        m.colorIndex = IntegerPart(Number(1));
        return true;
    case kwXAxis:
    case kwYAxis:
    case kwZAxis:
        AxisVector(code, axes, given);
        return true;
    default:
        return false;
    }
}

// Reads a block, cylinder or cone. A dimension keyword that does not belong to the kind is
// ignored: RADIUS has an effect on a cylinder but none on a cone, which uses the two end radii.
void TextReader::ReadShapeModel(VendorAssembly& assembly, int kind) {
    const BlockEnd end(*this);
    assembly.models.emplace_back();
    // Good until the next model is added to the vector, which does not happen before this block
    // ends.
    VendorModel& m = assembly.models.back();
    m.kind = kind;
    double axes[3][3] = {};
    bool given[3] = {false, false, false};
    int brace = 0;
    while (m_lines.ReadLine(&brace) && brace != -1) {
        while (auto token = m_lines.NextToken(" ")) {
            const int code = LookupMachineKeyword(*token);
            if (ModelKeyword(m, code, axes, given)) continue;
            if (kind == kBlock && code == kwLengths) {
                // Starts from the present sizes, so a short list keeps the sizes it does not name.
                // All three are then scaled: LENGTHS (2,3,4) in inches read for millimetres gives
                // 50.8, 76.2 and 101.6.
                double lwh[3] = {m.length, m.width, m.height};
                Triple(lwh);
                m.length = lwh[0] * m_scale, m.width = lwh[1] * m_scale, m.height = lwh[2] * m_scale;
            } else if (kind != kBlock && code == kwHeight)
                m.height = Number(100) * m_scale;
            else if (kind == kCylinder && code == kwRadius)
                m.radius = Number(30) * m_scale;
            else if (kind != kBlock && code == kwTolerance)
                m.tolerance = Number(3) * m_scale;
            else if (kind == kCone && code == kwBottomRadius)
                m.bottomRadius = Number(30) * m_scale;
            else if (kind == kCone && code == kwTopRadius)
                m.topRadius = Number(30) * m_scale;
        }
    }
    // Axis vectors win over a ROTATION in the same block, wherever the two stand in it.
    AxesToMatrix(axes[0], axes[1], axes[2], given[0], given[1], given[2], m.orientation);
}

// Reads a model whose geometry lies in a file of its own. The path comes first on the opening
// line, and its unit is merely noted in the model; no geometry is loaded or scaled here.
void TextReader::ReadFileModel(VendorAssembly& assembly, int kind) {
    const BlockEnd end(*this);
    assembly.models.emplace_back();
    VendorModel& m = assembly.models.back();
    m.kind = kind;
    if (auto path = m_lines.NextToken(" ")) {
        m.path = *path;
        // A path that does not start with a dot or a slash is marked as relative: part.stl becomes
        // .\part.stl, while /a/part.stl stays.
        if (m.path.empty() || (m.path[0] != '.' && m.path[0] != '\\' && m.path[0] != '/'))
            m.path = ".\\" + m.path;
    }
    double axes[3][3] = {};
    bool given[3] = {false, false, false};
    // Shared by the opening line and the lines that follow, since keywords may stand behind the
    // path as well as inside the block.
    auto tokens = [&] {
        while (auto token = m_lines.NextToken(" ")) {
            const int code = LookupMachineKeyword(*token);
            if (ModelKeyword(m, code, axes, given)) continue;
            if (code == kwMillimeter) m.unit = 1;
            if (code == kwInch) m.unit = 2;
        }
    };
    const std::string* line = m_lines.Current();
    const bool closed = line && line->back() == '}';
    tokens();
    int brace = 0;
    if (!closed)
        while (m_lines.ReadLine(&brace) && brace != -1)
            tokens();
    AxesToMatrix(axes[0], axes[1], axes[2], given[0], given[1], given[2], m.orientation);
}

// Reads pairs of names, each followed by up to three optional numbers: tolerance, first sub and
// second sub.
void TextReader::ReadCollisionBlock(VendorMachine& machine) {
    const BlockEnd end(*this);
    int brace = 0;
    while (m_lines.ReadLine(&brace) && brace != -1) {
        if (FirstKeyword() != kwCollisionEntry) continue;
        auto first = m_lines.NextToken(" ");
        auto second = m_lines.NextToken(" ");
        if (!first || !second) continue;
        VendorCollision entry{*first, *second, 0, 0, 0};
        double v = 0;
        // The numbers are told apart by position alone, so reading stops at the first one that is
        // missing and the remaining fields keep 0. The second sub cannot be given without the
        // first.
        if (NumberIfAny(v)) {
            entry.tolerance = v;
            if (NumberIfAny(v)) {
                entry.firstSub = IntegerPart(v);
                if (NumberIfAny(v)) entry.secondSub = IntegerPart(v);
            }
        }
        // The tolerance is a length and is converted; the two subs are plain integers and are not.
        entry.tolerance *= m_scale;
        machine.collisions.push_back(entry);
    }
}

} // namespace

bool VendorModel::IsFileModel() const {
    return kind == kSweepFile || kind == kPolyFile || kind == kStlFile || kind == kToolFile ||
           kind == kIgesProfileFile || kind == kSorFile;
}

// Changes word itself to upper case, so a caller that needs the spelling of the file has to copy
// it first. Only ASCII letters are folded, independent of the locale. Unknown words give 0.
int LookupMachineKeyword(std::string& word) {
    for (char& c : word)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    auto it = KeywordTable().find(word);
    return it == KeywordTable().end() ? 0 : it->second;
}

// The same lookup for a C string, which must be writable because it is folded in place. Null gives
// 0, like an unknown word.
int LookupMachineKeyword(char* word) {
    if (!word) return 0;
    for (char* p = word; *p; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
    auto it = KeywordTable().find(word);
    return it == KeywordTable().end() ? 0 : it->second;
}

// Tells whether a link of this component type moves by angle. LinkLengthFactor uses the answer to
// keep such limits and rates out of the unit conversion.
bool IsRotaryLinkType(const std::string& type) {
    std::string upper = type;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper == "ROTATION" || upper == "TURRET" || upper == "SPINDLE" || upper == "TOOL" || upper == "ROTARY";
}

// An unknown type counts as not linear: without a type the factor is 1.
double LinkLengthFactor(const std::optional<std::string>& type, double scale) {
    return type && !IsRotaryLinkType(*type) ? scale : 1.0;
}

// Replaces dots, signs and blanks by underscores, so X-axis.1 becomes X_axis_1. Names that differ
// in just these characters become equal.
std::string VendorName(std::string text) {
    for (char& c : text)
        if (c == '.' || c == '-' || c == '+' || c == ' ') c = '_';
    return text;
}

// Reads a machine file in either form and makes it the current tree. Null means that the path was
// missing or the file could not be opened; a tree without a machine is still returned, so callers
// have to test machine themselves.
std::shared_ptr<VendorMachineTree> ReadVendorMachineFile(GlVar context, const char* path, int targetUnit,
                                                         double* scale, int xml) {
    double localScale = 1.0;
    // Callers may leave scale out. Otherwise it is set to 1 before anything can fail, so it is
    // defined on a null result too.
    if (!scale) scale = &localScale;
    *scale = 1.0;
    if (!path || !*path) return nullptr;
    std::FILE* file = std::fopen(path, "rb");
    // Returning here leaves the current tree as it was, because the new one is stored only after
    // the file has been opened.
    if (!file) return nullptr;
    auto tree = std::make_shared<VendorMachineTree>();
    tree->sourcePath = path;
    CurrentTree() = tree;
    // The XML reader gets no file handle, only the tree with sourcePath already set; in that case
    // the open above serves as a check that the file can be read.
    if (xml) {
        ReadVendorMachineXml(context, *tree, targetUnit, *scale);
    } else {
        TextReader reader(file, *tree);
        reader.Read(targetUnit, *scale);
    }
    std::fclose(file);
    // Has to wait until the whole machine is read, since a component may name a parent that comes
    // later in the file. It must run once per tree, as a second run would turn the axes round
    // again.
    if (tree->machine) ReverseWorkpieceAxes(*tree->machine);
    return tree;
}

std::shared_ptr<VendorMachineTree> CurrentVendorMachineTree() {
    return CurrentTree();
}
// Drops just the shared hold; a tree that a caller still holds lives on.
void ResetMachineTree() {
    CurrentTree().reset();
}

// Swaps the sign, and a name without one counts as positive: X becomes -X, -X becomes +X.
// Reversing X twice therefore gives +X, not X.
std::string ReverseAxisText(const std::string& axis) {
    if (!axis.empty() && axis[0] == '-') return "+" + axis.substr(1);
    if (!axis.empty() && axis[0] == '+') return "-" + axis.substr(1);
    return "-" + axis;
}

// Reverses the axes that carry the workpiece but not the tool. With Base over X over Stock and
// Base over Z over Tool, X is above the stock alone and is reversed, Z is above the tool alone and
// stays, and Base is above both and stays.
void ReverseWorkpieceAxes(VendorMachine& machine) {
    const size_t n = machine.components.size();
    std::unordered_map<std::string, size_t> byName;
    // emplace keeps the first entry, so of several components with one name the first is taken as
    // the parent, in line with FindComponent.
    for (size_t i = 0; i < n; ++i)
        byName.emplace(machine.components[i]->name, i);
    // The value n stands for no parent. It covers components without a parent name as well as
    // names that match nothing, and it ends the walk below.
    std::vector<size_t> parent(n, n);
    for (size_t i = 0; i < n; ++i)
        if (const auto& name = machine.components[i]->parentName)
            if (auto it = byName.find(*name); it != byName.end()) parent[i] = it->second;
    // Marks every proper ancestor of the components of a type; a walk stops at an ancestor marked
    // before, whose own ancestors are marked already, and a loop of parent names ends after n steps.
    enum : unsigned char { kAboveStock = 1, kAboveTool = 2 };
    std::vector<unsigned char> marks(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const auto& type = machine.components[i]->type;
        if (!type) continue;
        // The types are compared exactly, case included, unlike in IsRotaryLinkType.
        const unsigned char bit = *type == "Stock" || *type == "attach" ? kAboveStock
                                  : *type == "Tool"                     ? kAboveTool
                                                                        : 0;
        if (!bit) continue;
        // Starts at the parent, so a Stock or Tool component is not marked by its own type, only
        // by one further down.
        size_t at = parent[i];
        for (size_t steps = 0; at < n && steps < n && !(marks[at] & bit); ++steps) {
            marks[at] |= bit;
            at = parent[at];
        }
    }
    for (size_t i = 0; i < n; ++i) {
        VendorLink* link = machine.components[i]->link.get();
        if (!link || link->axis.empty()) continue;
        if ((marks[i] & kAboveStock) && !(marks[i] & kAboveTool)) {
            // Keeps the file's spelling before the axis is overwritten; axisReversed tells that
            // fileAxis holds it.
            link->fileAxis = link->axis;
            link->axis = ReverseAxisText(link->axis);
            link->axisReversed = true;
        }
    }
}

// Returns the first component with exactly this name, or null. Names from the text form were
// changed by VendorName, so the name sought needs the same treatment. The machine keeps ownership,
// and the pointer ends with the component.
VendorComponent* FindComponent(const VendorMachine& machine, const std::string& name) {
    for (const auto& c : machine.components)
        if (c->name == name) return c.get();
    return nullptr;
}

// Returns null if no hue has the index. The result points into hues and is lost when that vector
// grows or is replaced.
const VendorHue* FindShadedHue(int index, const std::vector<VendorHue>& hues) {
    for (const VendorHue& h : hues)
        if (h.index == index) return &h;
    return nullptr;
}

// The turn about one axis (0 X, 1 Y, 2 Z) by degrees, as a 3x3 in the upper corner of a 4x4; sines
// and cosines below 1e-13 are taken as 0 so that quarter turns are exact.
static void AxisTurn(int axis, double degrees, double* out) {
    // For 90 degrees the computed cosine is a tiny remainder rather than 0; the snap turns it into
    // 0.
    auto snap = [](double v) { return std::fabs(v) < 1e-13 ? 0.0 : v; };
    const double c = snap(std::cos(degrees * 0.0174532925199433)), s = snap(std::sin(degrees * 0.0174532925199433));
    for (int i = 0; i < 16; ++i) out[i] = 0;
    out[15] = 1;
    // The two other axes in cyclic order, which gives the sines the right sign for each axis. For
    // Z (2) they are 0 and 1, so -s lands in row 0, column 1 and s in row 1, column 0.
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    out[axis * 5] = 1;
    out[a * 4 + a] = c;
    out[a * 4 + b] = -s;
    out[b * 4 + a] = s;
    out[b * 4 + b] = c;
}

static void Multiply4(const double* a, const double* b, double* out) {
    // The product is built in a temporary so that out may be one of the factors, as in
    // AnglesToMatrix.
    double t[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k) s += a[r * 4 + k] * b[k * 4 + c];
            t[r * 4 + c] = s;
        }
    std::memcpy(out, t, sizeof t);
}

// Rz(rz)·Ry(ry)·Rx(rx): the transpose of Rx(-rx)·Ry(-ry)·Rz(-rz).
void AnglesToMatrix(double rx, double ry, double rz, double* out) {
    double r[16];
    // Builds the product from its right-hand end: out begins as the Z turn, then the Y and X turns
    // are multiplied on from the left. The order matters, as turns about different axes do not
    // commute.
    AxisTurn(2, -rz, out);
    AxisTurn(1, -ry, r);
    Multiply4(r, out, out);
    AxisTurn(0, -rx, r);
    Multiply4(r, out, out);
    // Transposes in place; starting j at i + 1 swaps each pair once. With rz = 90 alone the first
    // row goes from 0 1 0 to 0 -1 0, which sends the X axis to Y.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) std::swap(out[i * 4 + j], out[j * 4 + i]);
}

// Builds an orientation with the axes as its columns. The vectors may be overwritten, as missing
// ones are filled in. With no axis given it returns false and does not touch out, which keeps a
// matrix made earlier from angles.
bool AxesToMatrix(double* x, double* y, double* z, bool gx, bool gy, bool gz, double* out) {
    // One axis alone does not fix an orientation, so a second is assumed: Z as 0 0 1 beside a
    // given X, otherwise X as 1 0 0. For X = 0 1 0 this makes Y = -1 0 0, a quarter turn about Z.
    if (gx + gy + gz == 1) {
        if (gx) {
            z[0] = 0, z[1] = 0, z[2] = 1;
            gz = true;
        } else {
            x[0] = 1, x[1] = 0, x[2] = 0;
            gx = true;
        }
    }
    // The third axis is the cross product of the other two in cyclic order, which keeps the system
    // right-handed. If all three were given, Z is replaced by X cross Y.
    if (gx && gy)
        CrossVector3(z, x, y);
    else if (gy && gz)
        CrossVector3(x, y, z);
    else if (gz && gx)
        CrossVector3(y, z, x);
    else
        return false;
    const double m[16] = {x[0], y[0], z[0], 0, x[1], y[1], z[1], 0, x[2], y[2], z[2], 0, 0, 0, 0, 1};
    std::memcpy(out, m, sizeof m);
    return true;
}

} // namespace zel::vendor
