#include "debugger/ExamineSheet.h"

#include "debugger/EngineInterface.h"
#include "debugger/ExamInterpreter.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include "fw/StringTable.h"

#include <cstdio>

namespace quintar {

void RegisterExamineStrings() {
    fw::StringTable::Instance().Register(
        0, {{IDS_DEBUGGER_VARIABLES, "Debugger Variables"},
            {142, "Function"},
            {45, "Global variables"},
            {46, "Hook"},
            {64, "Machine"},
            {47, "Mode"},
            {143, "Register"},
            {48, "Solution"},
            {49, "System variables"},
            {50, "Working Plane"},
            {51, "Manipulate (Controller Emulator)"},
            {52, "Perform Level (Controller Emulator)"},
            {53, "Controller variables (Controller Emulator)"},
            {54, "Tokenize (Controller Emulator)"},
            // Function details.
            {33363, "Select mode to attach to function"},
            {33364, "Check for modal function"},
            {33365, "Enter USE registers, modes or strings"},
            {190, "Machine function exist only if this component is one of the machine's component"},
            {192, "Technology use this function ALL/Milling/Turning"},
            {136, "Set if function code may be output alone in a block"},
            {144, "Set if function is performed at the end of the block"},
            {33366, "Check for output by itself; no check for output only in use"},
            // Register details.
            {33384, "Value for register at startup"},
            {33382, "Output units"},
            {33383, "Input units; select UNIT if input/output units are the same"},
            {33385, "Number of output digits; before.after decimal"},
            {33386, "Decimal point required?"},
            {33387, "Leading zeros required?"},
            {33388, "Trailing zeros required?"},
            {33392, "Minimum value"},
            {33372, "Limit to defined minimum"},
            {33393, "Maximum value"},
            {33373, "Limit to defined maximum"},
            {33389, "Sign (+) required for positive values?"},
            {33401, "Apply formula before output (ex. ?*2.0)"},
            {33400, "Output string for value of 0"},
            {33391, "Output incremental/relative values?"},
            {33394, "Decimal character (default is .)"},
            {33395, "YES to ouput decimal with integers; NO to surpress decimal with integers"},
            {33390, "Register is modal?"},
            // Axis details.
            {33367, "Component axis is attached to; read only"},
            {33368, "LINEAR or ROTARY axis motion?"},
            {33369, "Axis direction; select choice or enter vector"},
            {33370, "Minimum axis position"},
            {33371, "Maximum axis position"}});
}

namespace {

GlVar ActiveContext() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

std::string Real(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

std::string Int(int v) {
    return std::to_string(v);
}

std::string Bit(unsigned flags, int bit) {
    return flags >> bit & 1u ? "1" : "0";
}

// A one-character setting as stored (none when the engine keeps no character).
std::string Char(char c) {
    return c ? std::string(1, c) : std::string();
}

std::string Text(const char* text) {
    return text ? text : "";
}

// Appends rows; a description id of 0 gives none.
class RowList {
public:
    void Add(const char* name, std::string value, unsigned description = 0) {
        rows.push_back(
            {name, std::move(value),
             description ? std::string(LoadStudioString(description).GetString()) : std::string()});
    }
    std::vector<ExamineRow> rows;
};

std::string UseNames(const ZelUseEntry* list) {
    std::string text;
    for (const ZelUseEntry* u = list; u; u = u->next) {
        if (!text.empty()) text += ',';
        text += Text(u->name);
    }
    return text;
}

const char* FamilyOf(ExamineLookup lookup) {
    switch (lookup) {
    case ExamineLookup::Global:
        return "GLOBAL";
    case ExamineLookup::System:
        return "SYSTEM";
    case ExamineLookup::Tape:
        return "TAPE";
    default:
        return nullptr;
    }
}

} // namespace

ExamineRow SplitExamineEntry(const std::string& entry) {
    ExamineRow row;
    const size_t first = entry.find('\n');
    row.name = entry.substr(0, first);
    if (first == std::string::npos) return row;
    const size_t second = entry.find('\n', first + 1);
    row.value = entry.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos) row.description = entry.substr(second + 1);
    return row;
}

const std::vector<ExaminePageSpec>& ExaminePageTable() {
    using L = ExamineLookup;
    static const std::vector<ExaminePageSpec> pages = {
        {566, "Function", 142, "FUNCTION", "Function", "Enter function name", L::Function, false},
        {570, "Global variables", 45, "GLOBAL", "Global variables", "Enter global variable name", L::Global,
         false},
        {575, "Hook", 46, "HOOK", nullptr, nullptr, L::None, false},
        {592, "Machine", 64, "MACHINE", "Machine", "Enter Machine Axis Name", L::Axis, false},
        {567, "Mode", 47, "MODE", nullptr, nullptr, L::None, false},
        {565, "Register", 143, "REGISTER", "Register", "Enter register name", L::Register, false},
        {568, "Solution", 48, "SOLUTION", nullptr, nullptr, L::None, false},
        {569, "System Variables", 49, "SYSTEM", "System variables", "Enter system variable name", L::System,
         false},
        {573, "Working Plane", 50, "WPLANE", nullptr, nullptr, L::None, false},
        {576, "Manipulate", 51, "MANIPULATE", nullptr, nullptr, L::None, true},
        {572, "Perform Level", 52, "PERFORM", nullptr, nullptr, L::None, true},
        {571, "Controller variables", 53, "TAPE", "Controller variables (Controller Emulator)",
         "Enter controller variable name", L::Tape, true},
        {574, "Tokenize", 54, "TOKENIZE", nullptr, nullptr, L::None, true},
    };
    return pages;
}

std::vector<const ExaminePageSpec*> ExaminePages(bool emulatorMode) {
    std::vector<const ExaminePageSpec*> pages;
    for (const ExaminePageSpec& spec : ExaminePageTable())
        if (!spec.emulatorOnly || emulatorMode) pages.push_back(&spec);
    return pages;
}

std::vector<ExamineRow> ExamineFill(const std::string& command) {
    std::vector<ExamineRow> rows;
    GlVar ctx = ActiveContext();
    if (!ctx || !ctx->settings) return rows;
    SkipErrorScope skip(ctx);
    const int examine = ctx->settings->examine;
    ctx->settings->examine = 1;
    std::string text = command;
    RunExamCommand(text.data());
    for (const std::string& entry : TakeExamList(ctx))
        rows.push_back(SplitExamineEntry(entry));
    ctx->settings->examine = examine;
    return rows;
}

std::vector<ExamineRow> FunctionDetails(GlVar ctx, const char* name) {
    RowList r;
    ZelFunction* f = ctx && name ? ZelAPI_POST_LookFunc(ctx, name) : nullptr;
    if (!f) return {};
    std::string mode;
    if (f->group)
        if (const ZelMember* m = ZelAPI_POST_GetMemberByFunc(f))
            mode = Text(f->group->name) + "." + Text(m->name);
    r.Add("NAME", Text(f->name));
    r.Add("MODE", mode, 33363);
    r.Add("MODAL", Int(f->modal), 33364);
    r.Add("USE", UseNames(f->use), 33365);
    r.Add("USE1", UseNames(f->use1));
    r.Add("COMPONENT", Text(f->component), 190);
    r.Add("TECHNOLOGY", Int(f->technology), 192);
    r.Add("ALONE", Bit(f->flags, 0), 136);
    r.Add("END", Bit(f->flags, 3), 144);
    r.Add("BCLOCK", Bit(f->flags, 2), 33366);
    return r.rows;
}

std::vector<ExamineRow> RegisterDetails(GlVar ctx, const char* name) {
    RowList r;
    const ZelRegister* reg = ctx && name ? ZelAPI_POST_LookAddr(ctx, name) : nullptr;
    if (!reg || reg->hidden || !reg->format) return {};
    const ZelFormat& f = *reg->format;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", (f.intDigits * 10 + f.decDigits) / 10.0);
    r.Add("NAME", Text(reg->name));
    r.Add("INITIAL", Real(reg->initial), 33384);
    r.Add("UNITO", Text(f.unitOut), 33382);
    r.Add("UNITI", Text(f.unitIn), 33383);
    r.Add("DIGIT", digits, 33385);
    r.Add("DECIMAL", Char(f.decPoint), 33386);
    r.Add("LEADING", Char(f.lead), 33387);
    r.Add("TRAILING", Char(f.trail), 33388);
    r.Add("MINIMUM", Real(f.minimum), 33392);
    r.Add("LIMITMIN", Char(f.limitMin), 33372);
    r.Add("MAXIMUM", Real(f.maximum), 33393);
    r.Add("LIMITMAX", Char(f.limitMax), 33373);
    r.Add("SIGN", Char(f.sign), 33389);
    r.Add("FORMULA", Text(f.formula), 33401);
    r.Add("ZERO", Text(f.zero), 33400);
    r.Add("INCREMENT", Char(f.incr), 33391);
    r.Add("DECCHAR", Char(f.decChar), 33394);
    r.Add("INTDEC", Char(f.intDec), 33395);
    r.Add("MODAL", Int(reg->modal), 33390);
    return r.rows;
}

std::vector<ExamineRow> AxisDetails(GlVar ctx, const char* name) {
    RowList r;
    const ZelAxis* a = ctx && name ? ZelAPI_POST_gEngin(ctx, name) : nullptr;
    if (!a) return {};
    const bool rotary = a->type == 2;
    const double sense = rotary ? a->sign : 1.0;
    char direction[128];
    std::snprintf(direction, sizeof direction, "%f,%f,%f", a->dir[0] * sense, a->dir[1] * sense,
                  a->dir[2] * sense);
    const unsigned fa = a->flagsA, fb = a->flagsB;
    r.Add("NAME", Text(a->name));
    r.Add("REGISTER", Text(a->regName));
    r.Add("COMPONENT", a->component ? Text(a->component->name) : std::string(), 33367);
    r.Add("TYPE", rotary ? "ROTARY" : "LINEAR", 33368);
    r.Add("DIRECTION", direction, 33369);
    r.Add("MINUMUM", Real(a->minimum), 33370);
    r.Add("MAXIMUM", Real(a->maximum), 33371);
    r.Add("LIMITMIN", Int(a->limitMin));
    r.Add("LIMITMAX", Int(a->limitMax));
    r.Add("CHANNEL", Text(a->channel));
    r.Add("HOME", Real(a->home));
    r.Add("TOOL", Bit(fa, 1));
    r.Add("FEEDRATE", Real(a->feed));
    r.Add("HORSPOWER", Real(a->horsepower));
    r.Add("INCREMENT", Real(a->increment));
    r.Add("REPORT", Int(a->report));
    r.Add("RTCP", Bit(fa, 7));
    r.Add("IGNORE_RTCP", Bit(fb, 7));
    r.Add("LOCK", Bit(fa, 2));
    r.Add("LOCKL", Bit(fa, 3));
    r.Add("LOCKR", Bit(fa, 4));
    r.Add("RETRCT", Bit(fa, 24));
    r.Add("RETRCT_LINEAR", Bit(fa, 25));
    r.Add("STEP", Real(a->step));
    r.Add("MINSTEP", Real(a->minStep));
    r.Add("ABSOLUTE", Real(a->absolute));
    r.Add("DELTA", Real(a->delta));
    // Rotary values are kept in radians and shown in degrees, as the MACHINE listing shows them.
    r.Add("FORCE", Real(rotary ? a->force * kRadiansToDegrees : a->force));
    r.Add("FORCE_FLAG", Bit(fa, 18));
    r.Add("SHORT", Bit(fa, 22));
    r.Add("VARIABLE", Text(a->variable));
    r.Add("SETUP_MOVE", Real(a->setupMove));
    r.Add("SETUP_START", Real(a->setupStart));
    r.Add("ACCELERATION", Real(a->acceleration));
    r.Add("DECELERATION", Real(a->deceleration));
    r.Add("USE_ACCELERATION", Bit(fa, 28));
    r.Add("USE_DECELERATION", Bit(fa, 29));
    r.Add("SPINDLE", Int(a->spindle));
    r.Add("CUT", Bit(fa, 30));
    r.Add("SYNC", Text(a->sync));
    r.Add("OFFSET", Real(a->offset[0]));
    r.Add("ACTIVE", a->component ? Bit(a->component->flags, 3) : std::string());
    r.Add("PROBE", Real(a->probe));
    r.Add("SLAVE", Bit(fb, 8));
    if (fb >> 8 & 1u) r.Add("SLAVE_EXPRESSION", Text(a->slaveExpr));
    r.Add("DEVICE", Int(a->device));
    return r.rows;
}

std::string ExaminePageModel::GroupName() const {
    return LoadStudioString(m_spec->groupId).GetString();
}

std::vector<std::string> ExaminePageModel::GridCommands() const {
    if (!m_spec->commandName) return {};
    return {m_spec->commandName, "Update"};
}

void ExaminePageModel::Refresh() {
    m_rows = ExamineFill(std::string("exam ") + m_spec->examWord);
}

void ExaminePageModel::LookUp(const std::string& name) {
    GlVar ctx = ActiveContext();
    switch (m_spec->lookup) {
    case ExamineLookup::Function:
        m_rows = FunctionDetails(ctx, name.c_str());
        break;
    case ExamineLookup::Register:
        m_rows = RegisterDetails(ctx, name.c_str());
        break;
    case ExamineLookup::Axis:
        m_rows = AxisDetails(ctx, name.c_str());
        break;
    case ExamineLookup::None:
        Refresh();
        break;
    default:
        m_rows = ExamineFill(std::string("exam ") + FamilyOf(m_spec->lookup) + "." + name);
        break;
    }
}

void ExaminePageModel::OnGridCommand(int index, const std::function<bool(std::string&)>& askName) {
    if (index != 0 || !HasLookup()) return Refresh();
    std::string name;
    if (askName && askName(name)) LookUp(name);
}

int ListItemIndexAt(const std::vector<std::pair<int, int>>& itemSpans, int windowTop, int y) {
    for (size_t i = 0; i < itemSpans.size(); ++i)
        if (y >= windowTop + itemSpans[i].first && y <= windowTop + itemSpans[i].second)
            return static_cast<int>(i);
    return -1;
}

} // namespace quintar
