/*
 * Keeps the work-plane settings of a controller style consistent and moves them between the
 * project and the dialog. A style selects a function list, the function selects defaults from one
 * table, and the rotation definition and order fill the three rotation vectors; the handlers
 * rewrite the fields and enable flags that depend on the choice. Read first builds a complete
 * Fanuc set and then lays the stored variables over it in that same order, because a later step
 * would overwrite values put in too early. Write redefines the ON and OFF codes first and stores
 * the variables after them.
 */
#include "settings/WorkPlaneStyles.h"

#include "settings/Transitions.h"
#include "settings/protocol/MenuBlocks.h"

#include "core/StudioState.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace quintar::settings {

namespace {

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char can hold for non-ASCII text.
bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// The order matters: FillFunctionList falls back to index 7 of this list, which is "ROT".
const std::vector<std::string>& AllFunctions() {
    static const std::vector<std::string> all = {"G68", "G68.2", "Plane Spatial", "CYCLE19",
                                                 "Plane Axial", "G80", "CYCLE800", "ROT"};
    return all;
}

// One row per function. The options and enabled arrays share one order: onlyHead, moveAxes, rtcp.
// A code of "None" is shown as it stands and becomes an empty code in Write.
struct FunctionDefaults {
    const char* function;
    const char* on;
    const char* off;
    const char* names[3];
    double maxima[3];
    int frame; // -1 kept
    int options[3];
    bool enabled[3];
};

// Read a row like this: choosing "G68.2" gives the codes G68.2 and G69, maxima 360, 180 and 360,
// frame 1, the first two options set, and only those two open to the user. Minima and increments
// have no column, so they start at 0.
const FunctionDefaults kDefaults[] = {
    {"G68", "G68", "G69", {"R@G68", "@WPLANE2", "@WPLANE3"}, {0, 0, 0}, 0, {1, 0, 0}, {false, false, false}},
    {"G68.2", "G68.2", "G69", {"I@G68", "J@G68", "K@G68"}, {360, 180, 360}, 1, {1, 1, 0}, {true, true, false}},
    {"Plane Spatial", "PLANE SPATIAL", "PLANE RESET", {"SPC", "SPB", "SPA"}, {360, 180, 180}, 1, {0, 1, 1},
     {false, true, false}},
    {"CYCLE19", "None", "None", {"C@WPL", "B@WPL", "A@WPL"}, {360, 180, 180}, 0, {0, 1, 1}, {true, true, true}},
    {"Plane Axial", "PLANE AXIAL", "PLANE RESET", {"@WPLANE1", "@WPLANE2", "@WPLANE3"}, {0, 0, 0}, -1,
     {0, 1, 1}, {false, true, false}},
    {"G80", "G80", "G80@OFF", {"C@WPL", "B@WPL", "A@WPL"}, {360, 180, 180}, 1, {1, 0, 1}, {true, true, true}},
    {"CYCLE800", "None", "None", {"@WPLANE1", "@WPLANE2", "@WPLANE3"}, {360, 180, 180}, 0, {0, 1, 1},
     {false, true, false}},
    {"ROT", "ROT", "ROT@OFF", {"Z@ROT", "Y@ROT", "X@ROT"}, {360, 180, 180}, 0, {1, 0, 1}, {true, false, true}},
};

// The match is exact, case included. The result is null for an empty text or a function outside
// the table, and callers then leave the dependent values alone.
const FunctionDefaults* DefaultsOf(const std::string& function) {
    for (const FunctionDefaults& d : kDefaults)
        if (function == d.function) return &d;
    return nullptr;
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Gives six decimals, so 0.5 is stored as 0.500000.
std::string Real(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

// The buffer starts zeroed, so a variable for which nothing is filled in comes back empty. Read
// takes empty as "not stored" and keeps the value it already has.
std::string Stored(GlVar ctx, const std::string& name) {
    char buf[256] = {0};
    ZelAPI_POST_GetInit(ctx, name.c_str(), buf, 0);
    return buf;
}

} // namespace

// Finds the tail of the component list first and then follows prev, so the axes nearest the end
// come first. Only the first axis of a component is looked at. The axis pointer in the result
// still belongs to the machine; the name, direction and limits are copies.
std::vector<RotaryAxisInfo> CollectRotaryAxes(GlVar ctx) {
    std::vector<RotaryAxisInfo> out;
    if (!ctx || !ctx->mach) return out;
    ZelComponent* last = ctx->mach->components;
    while (last && last->next)
        last = last->next;
    // The limit of three matches the three rotation rows that the axes are copied into.
    for (ZelComponent* c = last; c && out.size() < 3; c = c->prev) {
        ZelAxis* a = c->firstAxis;
        if (!a || a->type != 2 || !(a->flagsA & (1u << 30)) || (a->flagsB & (1u << 8))) continue;
        RotaryAxisInfo r;
        r.axis = a;
        // A std::string must not be built from a null pointer, so an unnamed axis gets an empty
        // name.
        r.name = a->name ? a->name : "";
        std::copy(a->dir, a->dir + 3, r.dir);
        r.minimum = a->minimum;
        r.maximum = a->maximum;
        r.increment = a->increment;
        out.push_back(r);
    }
    return out;
}

// The positions must follow the Style enum, because Read turns the position of a stored name into
// the style and Write goes back the same way.
const std::vector<std::string>& CWorkPlaneNew::StyleNames() {
    static const std::vector<std::string> s = {"Fanuc", "Heidenhain", "Heidenhain ISO", "Siemens", "User Defined"};
    return s;
}

// OnRotationDefinitionChanged branches on these positions, so reordering the names would also
// change what is set up.
const std::vector<std::string>& CWorkPlaneNew::RotationDefinitions() {
    static const std::vector<std::string> s = {"By Vector", "By axis name", "Automatic"};
    return s;
}

// On() and Off() index this vector directly, so both entries must exist, in this order, before
// either is called.
CWorkPlaneNew::CWorkPlaneNew() : SettingsDialog(kTemplate) {
    codes.push_back({"ON"});
    codes.push_back({"OFF"});
}

// Empty when the index is outside the list. Read relies on that: for a stored function its style
// does not list, it sets the index one past the end.
std::string CWorkPlaneNew::FunctionText() const {
    return function >= 0 && function < static_cast<int>(functions.size()) ? functions[function] : std::string();
}

// The four controller styles select a fixed default. "User Defined" offers every function and
// keeps the one that was shown, if the full list has it; otherwise it selects index 7.
void CWorkPlaneNew::FillFunctionList(int newStyle) {
    // Taken before the list is replaced, since the index means nothing in the new list.
    const std::string shown = FunctionText();
    style = newStyle;
    switch (style) {
    case Fanuc: functions = {"G68", "G68.2"}; function = 1; break;
    case Heidenhain: functions = {"Plane Spatial", "CYCLE19", "Plane Axial"}; function = 0; break;
    case HeidenhainIso: functions = {"Plane Spatial", "G80"}; function = 0; break;
    case Siemens: functions = {"CYCLE800", "ROT"}; function = 1; break;
    default:
        functions = AllFunctions();
        function = 7;
        for (size_t i = 0; i < functions.size(); ++i)
            if (SameNoCase(functions[i], shown)) function = static_cast<int>(i);
    }
}

// Turns each letter into a unit vector: "ZXZ" gives the rows (0,0,1), (1,0,0), (0,0,1). A missing
// or different letter leaves its row at zero.
void CWorkPlaneNew::SetVectorsFromOrder(const std::string& order) {
    for (int k = 0; k < 3; ++k) {
        const char c = k < static_cast<int>(order.size()) ? order[k] : 0;
        vectors[k][0] = c == 'X';
        vectors[k][1] = c == 'Y';
        vectors[k][2] = c == 'Z';
    }
}

// Offers the axis orders that suit the function and fills the vectors from the selected one.
// "Plane Axial" has no letter order and takes the machine's own axes instead.
void CWorkPlaneNew::SetupByAxisName() {
    const std::string f = FunctionText();
    orderShown = true;
    orderEnabled = true;
    rotationDefinitionEnabled = true;
    if (f == "G68" || f == "G68.2") orders = {"ZXZ"};
    else if (f == "Plane Spatial" || f == "CYCLE19" || f == "G80" || f == "ROT") orders = {"ZYX"};
    else if (f == "CYCLE800") orders = {"ZYX", "ZXY", "YZX", "YXZ", "XYZ", "XZY"};
    else orders.clear();
    rotationDirection = 0;
    // SetupAutomatic hides the order list, so orderShown has to be set again after the call.
    if (f == "Plane Axial") {
        orderEnabled = false;
        SetupAutomatic();
        orderShown = true;
    }
    // The general orders go behind the function's own, and index 2 of the joined list is selected.
    // For "ROT" the list begins ZYX, ZXZ, ZYZ, so ZYZ fills the vectors.
    if (style == UserDefined) {
        for (const char* o : {"ZXZ", "ZYZ", "ZYX", "ZXY", "YXZ", "YZY", "YZX", "XZY", "XZX"})
            orders.push_back(o);
        rotationDirection = 2;
    }
    if (f != "Plane Axial") {
        orderEnabled = true;
        if (rotationDirection < static_cast<int>(orders.size())) SetVectorsFromOrder(orders[rotationDirection]);
    }
    vectorsEditable = style == UserDefined || f == "Plane Axial" || !DefaultsOf(f) ||
                      (f != "G68" && f != "G68.2" && f != "Plane Spatial" && f != "CYCLE19" && f != "G80" &&
                       f != "ROT" && f != "CYCLE800");
}

// Gives the function's fixed vectors and closes the order list. "CYCLE800" starts from ZYX but
// stays editable, and "Plane Axial" keeps the vectors it has.
void CWorkPlaneNew::SetupByVector() {
    const std::string f = FunctionText();
    orderEnabled = false;
    vectorsEditable = false;
    if (f == "G68") SetVectorsFromOrder("ZZZ");
    else if (f == "G68.2") SetVectorsFromOrder("ZXZ");
    else if (f == "Plane Spatial" || f == "CYCLE19" || f == "G80" || f == "ROT") SetVectorsFromOrder("ZYX");
    else if (f == "CYCLE800") {
        SetVectorsFromOrder("ZYX");
        vectorsEditable = true;
    } else if (f != "Plane Axial") vectorsEditable = true;
}

// Row k follows rotary axis k. With two axes found, the third vector becomes zero while its
// minimum and maximum keep their values.
void CWorkPlaneNew::SetupAutomatic() {
    orderShown = false;
    vectorsEditable = false;
    for (int k = 0; k < 3; ++k) {
        if (k < static_cast<int>(rotaryAxes.size())) {
            std::copy(rotaryAxes[k].dir, rotaryAxes[k].dir + 3, vectors[k]);
            minimum[k] = rotaryAxes[k].minimum;
            maximum[k] = rotaryAxes[k].maximum;
        } else {
            std::fill(vectors[k], vectors[k] + 3, 0.0);
        }
    }
}

// Starts from cleared values so that nothing of the former function remains. The "User Defined"
// block comes last because it must reopen what the function's own rules closed.
void CWorkPlaneNew::ApplyFunctionDefaults() {
    for (int k = 0; k < 3; ++k) {
        minimum[k] = maximum[k] = increment[k] = 0;
        names[k].clear();
    }
    valuesEnabled = true;
    namesEnabled = false;
    frameEnabled = false;
    const std::string f = FunctionText();
    if (const FunctionDefaults* d = DefaultsOf(f)) {
        for (int k = 0; k < 3; ++k) {
            names[k] = d->names[k];
            maximum[k] = d->maxima[k];
        }
        // A frame of -1 in the table leaves the user's present choice.
        if (d->frame >= 0) frame = d->frame;
    }
    if (f == "G68") valuesEnabled = false;
    if (f == "Plane Spatial" || f == "CYCLE19") frameEnabled = true;
    if (f == "Plane Axial") SetupPlaneAxial();
    if (style == UserDefined) {
        valuesEnabled = true;
        namesEnabled = true;
        frameEnabled = true;
    }
}

// Ties the rotations to the machine's rotary axes and locks the rotation fields. Unlike
// SetupAutomatic, it also clears the limits of a row without an axis.
void CWorkPlaneNew::SetupPlaneAxial() {
    rotationDefinition = 2;
    SetupAutomatic();
    for (int k = 0; k < 3; ++k) {
        const bool has = k < static_cast<int>(rotaryAxes.size());
        names[k] = has ? rotaryAxes[k].name : "";
        minimum[k] = has ? rotaryAxes[k].minimum : 0;
        maximum[k] = has ? rotaryAxes[k].maximum : 0;
        increment[k] = has ? rotaryAxes[k].increment : 0;
    }
    names[0] = "@WPLANE1";
    names[1] = "@WPLANE2";
    names[2] = "@WPLANE3";
    rotationDefinitionEnabled = false;
    orderShown = false;
    orderEnabled = false;
    vectorsEditable = false;
    valuesEnabled = false;
}

// A function outside the table closes the three options but keeps their values. For "G68" the
// vectors and limits are taken from the rotary axes, so this must run after SetupByAxisName and
// ApplyFunctionDefaults, which would overwrite them.
void CWorkPlaneNew::ApplyFunctionOptions() {
    const std::string f = FunctionText();
    std::fill(optionEnabled, optionEnabled + 3, false);
    if (const FunctionDefaults* d = DefaultsOf(f)) {
        onlyHead = d->options[0];
        moveAxes = d->options[1];
        rtcp = d->options[2];
        std::copy(d->enabled, d->enabled + 3, optionEnabled);
    }
    if (f == "G68") SetupAutomatic();
    if (style == UserDefined) std::fill(optionEnabled, optionEnabled + 3, true);
}

void CWorkPlaneNew::SetFunctionCodes(const std::string& functionText) {
    if (const FunctionDefaults* d = DefaultsOf(functionText)) {
        On().code = d->on;
        Off().code = d->off;
    }
}

// The view has already stored the new index in style when this runs.
void CWorkPlaneNew::OnStyleChanged() {
    FillFunctionList(style);
    OnFunctionChanged();
}

// A function picked by hand replaces an unlisted stored one, so that text is dropped. The vectors
// come first, then values, options and codes.
void CWorkPlaneNew::OnFunctionChanged() {
    unlistedFunction.clear();
    rotationDefinition = 1;
    SetupByAxisName();
    ApplyFunctionDefaults();
    ApplyFunctionOptions();
    // Under "User Defined", ApplyFunctionDefaults has just opened the values again; this second
    // call closes them for "Plane Axial".
    if (FunctionText() == "Plane Axial") SetupPlaneAxial();
    SetFunctionCodes(FunctionText());
}

void CWorkPlaneNew::OnRotationDefinitionChanged() {
    if (rotationDefinition == 0) SetupByVector();
    else if (rotationDefinition == 1) SetupByAxisName();
    else if (rotationDefinition == 2) SetupAutomatic();
}

// An index outside the list, such as -1 for no selection, leaves the vectors unchanged.
void CWorkPlaneNew::OnRotationDirectionChanged() {
    if (rotationDirection >= 0 && rotationDirection < static_cast<int>(orders.size()))
        SetVectorsFromOrder(orders[rotationDirection]);
}

// Builds the full default state before any stored value is applied, so a project that lacks some
// variables still gets usable fields.
void CWorkPlaneNew::Read(GlVar ctx) {
    ReadModeGroup(ctx, "WPLANE", codes);
    rotaryAxes = CollectRotaryAxes(ctx);
    unlistedFunction.clear();
    rotationDefinition = 1;
    functions.clear();
    FillFunctionList(Fanuc);
    SetupByAxisName();
    SetVectorsFromOrder("ZXZ");
    ApplyFunctionDefaults();
    ApplyFunctionOptions();

    const std::string storedStyle = Stored(ctx, "GLOBAL.WPLANE_STYLE");
    if (!storedStyle.empty()) {
        const auto& s = StyleNames();
        const auto it = std::find(s.begin(), s.end(), storedStyle);
        // A switch to "User Defined" finds "G68.2" shown from the Fanuc defaults and keeps it
        // until a stored function says otherwise.
        if (it != s.end()) FillFunctionList(static_cast<int>(it - s.begin()));
        else style = Fanuc;
    }
    const std::string storedFunction = Stored(ctx, "GLOBAL.WPLANE_FUNCTION");
    if (!storedFunction.empty()) {
        const auto it = std::find(functions.begin(), functions.end(), storedFunction);
        // For a controller style the codes follow the stored function's table row, in place of
        // those read from the mode group. "User Defined" keeps the codes that were read.
        if (style != UserDefined) SetFunctionCodes(storedFunction);
        ApplyFunctionDefaults(); // for the entry the list selected
        if (it != functions.end()) {
            function = static_cast<int>(it - functions.begin());
        } else {
            function = style == UserDefined ? 0 : static_cast<int>(functions.size());
            if (style != UserDefined) unlistedFunction = storedFunction;
        }
        ApplyFunctionOptions();
    }
    // The handler rebuilds vectors and orders, so it must run before the stored components below.
    // An unknown name counts as "By Vector".
    const std::string rotdef = Stored(ctx, "GLOBAL.WPLANE_ROTDEF");
    if (!rotdef.empty()) {
        const auto& r = RotationDefinitions();
        const auto it = std::find(r.begin(), r.end(), rotdef);
        rotationDefinition = it == r.end() ? 0 : static_cast<int>(it - r.begin());
        OnRotationDefinitionChanged();
    }
    // A leading part is enough: "zx" selects the first order that begins with ZX. The vectors are
    // not rebuilt here; the stored components follow.
    const std::string axisName = Stored(ctx, "GLOBAL.WPLANE_AXISNAME");
    if (!axisName.empty()) {
        rotationDirection = 0;
        for (size_t i = 0; i < orders.size(); ++i)
            if (orders[i].size() >= axisName.size() && SameNoCase(orders[i].substr(0, axisName.size()), axisName)) {
                rotationDirection = static_cast<int>(i);
                break;
            }
    }
    // The variable names count from 1, so vectors[0][2] comes from GLOBAL.WPLANE_AXIS[1,3].
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const std::string v = Stored(ctx, "GLOBAL.WPLANE_AXIS[" + std::to_string(r + 1) + "," + std::to_string(c + 1) + "]");
            if (!v.empty()) vectors[r][c] = ZelAPI_POST_GetRel(v.c_str());
        }
    for (int k = 0; k < 3; ++k) {
        const std::string n = "[" + std::to_string(k + 1) + "]";
        for (auto [name, field] : {std::pair{"GLOBAL.WPLANE_AXIS_MIN", &minimum[k]},
                                   std::pair{"GLOBAL.WPLANE_AXIS_MAX", &maximum[k]},
                                   std::pair{"GLOBAL.WPLANE_AXIS_INCR", &increment[k]}}) {
            const std::string v = Stored(ctx, name + n);
            if (!v.empty()) *field = ZelAPI_POST_GetRel(v.c_str());
        }
        const std::string name = Stored(ctx, "GLOBAL.WPLANE_AXIS_NAME" + n);
        if (!name.empty()) names[k] = FromDoubleQuoted(name); // unset: the function's name stays
    }
    for (auto [name, field] : {std::pair{"GLOBAL.WPLANE_FRAME_ROT_INDEPENDENT", &frame},
                               std::pair{"GLOBAL.WPLANE_ONLYHEAD", &onlyHead},
                               std::pair{"GLOBAL.WPLANE_MOVE_AXIS", &moveAxes}, std::pair{"GLOBAL.WPLANE_RTCP", &rtcp},
                               std::pair{"GLOBAL.WPLANE_ONOFF", &available},
                               std::pair{"GLOBAL.WPLANE_NULL_OUT", &nullOut},
                               std::pair{"GLOBAL.WPLANE_NULL_WITH_TABLE_ROT", &nullWithTableRotation}}) {
        const std::string v = Stored(ctx, name);
        if (!v.empty()) *field = static_cast<int>(ZelAPI_POST_GetRel(v.c_str()));
    }
}

// Returns false when the variables cannot be written, which keeps the dialog open. The codes are
// already redefined by then.
bool CWorkPlaneNew::Write(GlVar ctx) {
    Studio().projectModified = 1;
    // "None" stands for an empty code.
    std::vector<ModeField> fields = codes;
    for (ModeField& f : fields)
        if (SameNoCase(f.code, "None")) f.code.clear();
    const std::vector<std::string> valueNames(names, names + 3);
    // The value names belong to the ON function alone. The function under the former code is
    // looked up as well, or passed as null when there was none.
    RedefineModeGroup(ctx, "WPLANE", {"ON", "OFF"}, fields, [&](const ModeField& f) {
        if (std::strcmp(f.member, "ON") != 0 || f.code.empty()) return;
        ZelFunction* previous = f.previous.empty() ? nullptr : ZelAPI_POST_GpFunc(ctx, f.previous.c_str());
        SetMemberRegisterList(previous, ZelAPI_POST_GpFunc(ctx, f.code.c_str()), valueNames, {});
    });

    std::vector<SettingVar> vars;
    std::string texts[4 + 3];
    texts[0] = Quoted(style >= 0 && style < 5 ? StyleNames()[style] : "Fanuc");
    const std::string shown = FunctionText();
    // Prefers the listed function, then the unlisted one that was read, and "Other" when there is
    // neither.
    texts[1] = Quoted(!shown.empty() ? shown : !unlistedFunction.empty() ? unlistedFunction : "Other");
    texts[2] = Quoted(rotationDefinition >= 0 && rotationDefinition < 3 ? RotationDefinitions()[rotationDefinition]
                                                                         : "Other");
    texts[3] = Quoted(rotationDirection >= 0 && rotationDirection < static_cast<int>(orders.size())
                          ? orders[rotationDirection]
                          : "");
    std::vector<std::pair<std::string, std::string>> writes = {
        {"GLOBAL.WPLANE_STYLE", texts[0]}, {"GLOBAL.WPLANE_FUNCTION", texts[1]},
        {"GLOBAL.WPLANE_ROTDEF", texts[2]}, {"GLOBAL.WPLANE_AXISNAME", texts[3]}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            writes.push_back({"GLOBAL.WPLANE_AXIS[" + std::to_string(r + 1) + "," + std::to_string(c + 1) + "]",
                              Real(vectors[r][c])});
    for (int k = 0; k < 3; ++k) {
        const std::string n = "[" + std::to_string(k + 1) + "]";
        writes.push_back({"GLOBAL.WPLANE_AXIS_MIN" + n, Real(minimum[k])});
        writes.push_back({"GLOBAL.WPLANE_AXIS_MAX" + n, Real(maximum[k])});
        writes.push_back({"GLOBAL.WPLANE_AXIS_INCR" + n, Real(increment[k])});
        writes.push_back({"GLOBAL.WPLANE_AXIS_NAME" + n, DoubleQuoted(names[k])});
    }
    for (auto [name, v] : {std::pair{"GLOBAL.WPLANE_FRAME_ROT_INDEPENDENT", frame},
                           std::pair{"GLOBAL.WPLANE_ONLYHEAD", onlyHead}, std::pair{"GLOBAL.WPLANE_MOVE_AXIS", moveAxes},
                           std::pair{"GLOBAL.WPLANE_RTCP", rtcp}, std::pair{"GLOBAL.WPLANE_ONOFF", available},
                           std::pair{"GLOBAL.WPLANE_NULL_OUT", nullOut},
                           std::pair{"GLOBAL.WPLANE_NULL_WITH_TABLE_ROT", nullWithTableRotation}})
        writes.push_back({name, std::to_string(v)});
    // The list is complete before this loop and lives until the function returns, so the pointers
    // passed to FixedVar stay valid through WriteVariables.
    for (const auto& w : writes)
        vars.push_back(FixedVar(w.first.c_str(), w.second.c_str()));
    if (!WriteVariables(ctx, vars)) return false;
    CancelAutomaticConfiguration(ctx);
    return true;
}

} // namespace quintar::settings
