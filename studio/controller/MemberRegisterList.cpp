/*
 * Works out which registers go with a function code and puts that list into the engine.
 * BuildRegisterLists applies the rules to plain values and reaches the engine only through the
 * axisKind callback. SetMemberRegisterList gathers its input from the engine's structures, calls
 * it and replaces the function's use list with the result. ConnectMemberRegisterList hands this to
 * the settings dialogs.
 */
#include "controller/MemberRegisterList.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "settings/protocol/MenuBlocks.h"

#include <algorithm>

namespace quintar::controller {
namespace {

// An empty string is blank too, since all_of holds for an empty range.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c == ' ' || c == '\t'; });
}

std::vector<RegisterListEntry> Entries(const ZelUseEntry* use) {
    std::vector<RegisterListEntry> out;
    for (const ZelUseEntry* e = use; e; e = e->next)
        out.push_back({e->name ? e->name : "", (e->flags & 2u) != 0});
    return out;
}

bool Holds(const std::vector<RegisterListEntry>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(),
                       [&](const RegisterListEntry& e) { return !Blank(e.name) && e.name == name; });
}

// Has the signature of axisKind, with the context passed as data. Every type other than 2 counts
// as 1, so a curve axis is treated like a linear one.
int EngineAxisKind(void* data, const std::string& name) {
    ZelAxis* axis = ZelAPI_POST_gEngin(static_cast<GlVar>(data), name.c_str());
    if (!axis) return 0;
    return axis->type == 2 ? 2 : 1;
}

} // namespace

RegisterLists BuildRegisterLists(std::vector<RegisterListEntry> list, const RegisterListRules& rules,
                                 const std::vector<std::string>& add, const std::vector<std::string>& takeOut) {
    for (const std::string& name : takeOut) {
        if (Blank(name)) continue;
        for (RegisterListEntry& e : list)
            if (!Blank(e.name) && e.name == name) {
                // The entry is blanked, not erased, and the later steps skip it, so the same name
                // may be added again. Only the first match goes: taking A out of A,B,A leaves B,A.
                e.name = " ";
                break;
            }
    }
    RegisterLists out;
    // Both lists grow together, so a flag belongs to the name at the same position: axis X and
    // plain F give "X,F" and "1,0".
    auto append = [&](const std::string& name, bool axis) {
        if (!out.names.empty()) {
            out.names += ",";
            out.flags += ",";
        }
        out.names += name;
        out.flags += axis ? "1" : "0";
    };
    for (const RegisterListEntry& e : list)
        if (!Blank(e.name)) append(e.name, e.axis);

    // After a cycle code, names are added only if the previous list still holds an axis. When the
    // function is its own previous one, that is the list left after the names were taken out.
    bool adding = true;
    if (rules.previousGiven && rules.previousGroup == "CYCLE") {
        const std::vector<RegisterListEntry>& prev = rules.previousIsFunction ? list : rules.previousList;
        adding = std::any_of(prev.begin(), prev.end(),
                             [](const RegisterListEntry& e) { return !Blank(e.name) && e.axis; });
    }
    // The text is found anywhere in the member name, so "CCLW" counts as well.
    const bool circle = rules.previousGiven && rules.previousGroup == "MOTION" &&
                        rules.previousMember.find("CLW") != std::string::npos;
    std::vector<RegisterListEntry> added;
    for (const std::string& name : add) {
        if (!adding) break;
        if (Blank(name) || name == "None" || Holds(list, name) || Holds(added, name)) continue;
        // Without a lookup every name is a plain register with flag "0", and a circle code then
        // gains none.
        const int kind = rules.axisKind ? rules.axisKind(rules.axisData, name) : 0;
        // This ends the loop instead of skipping one name: of linear X, rotary C and linear Y,
        // only X is added.
        if (circle && kind != 1) break; // only linear machine axes go with a circle code
        added.push_back({name, kind != 0});
        append(name, kind != 0);
    }
    return out;
}

int SetMemberRegisterList(ZelFunction* previous, ZelFunction* function, const std::vector<std::string>& add,
                          const std::vector<std::string>& takeOut) {
    if (!function) return 0;
    CQuintarDoc* doc = GetActiveProjectDoc();
    GlVar ctx = doc ? doc->Context() : nullptr;
    // The list moves from one function to the other. The function's old list is released unless
    // both share it, and previous is cleared so that the list has one owner.
    if (previous && previous != function) {
        if (function->use != previous->use) ZelAPI_POST_ConDispUse(function->use);
        function->use = previous->use;
        previous->use = nullptr;
    }
    RegisterListRules rules;
    rules.previousGiven = previous != nullptr;
    rules.previousIsFunction = previous == function;
    if (previous) {
        rules.previousGroup = previous->group && previous->group->name ? previous->group->name : "";
        ZelMember* member = ZelAPI_POST_Gmodfunc(previous);
        rules.previousMember = member && member->name ? member->name : "";
        // The list has already moved to the function, so previousList is empty here, and under
        // CYCLE no names are added.
        if (previous != function) rules.previousList = Entries(previous->use);
    }
    rules.axisKind = ctx ? EngineAxisKind : nullptr;
    rules.axisData = ctx;
    // Entries copies the names into strings, so the result must be built before the use list is
    // released below.
    const RegisterLists lists = BuildRegisterLists(Entries(function->use), rules, add, takeOut);

    if (previous && previous != function && previous->use == function->use) previous->use = nullptr;
    ZelAPI_POST_ConDispUse(function->use);
    // The names are written first and the axis flags follow in the same order. Without a project
    // nothing is written and the function ends with an empty list.
    function->use = nullptr;
    if (ctx) {
        ZelAPI_POST_ConFuncUse(ctx, function, lists.names.c_str(), 0);
        ZelAPI_POST_ConFuncUseAxis(function, lists.flags.c_str());
        ZelAPI_POST_ConConAddr(ctx, function, 0);
    }
    return 1;
}

// A null array means no names, and a null element becomes an empty name, which the rules skip.
int SetMemberRegisterList(ZelFunction* previous, ZelFunction* function, int nAdd, const char* const* add, int nOut,
                          const char* const* out) {
    std::vector<std::string> adds, outs;
    for (int i = 0; add && i < nAdd; ++i)
        adds.emplace_back(add[i] ? add[i] : "");
    for (int i = 0; out && i < nOut; ++i)
        outs.emplace_back(out[i] ? out[i] : "");
    return SetMemberRegisterList(previous, function, adds, outs);
}

// The lambda picks the vector overload by its argument types and captures nothing, so it depends
// on no object's lifetime.
void ConnectMemberRegisterList() {
    settings::SetMemberRegisterListHandler(
        [](ZelFunction* previous, ZelFunction* function, const std::vector<std::string>& add,
           const std::vector<std::string>& takeOut) { return SetMemberRegisterList(previous, function, add, takeOut); });
}

} // namespace quintar::controller
