/*
 * Edits the function groups of the active project directly in the engine's linked lists. The one
 * thing kept between calls is the index of the shown group; methods look the group up again from
 * the list head, so no engine pointer outlives a call. Additions go through the shared CGetData
 * entry, while deletions and new bindings hand the engine a name or a dotted path such as
 * GROUP.MEMBER. The question methods change nothing and only supply the text for a confirmation.
 */
#include "controller/FunctionGroups.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "macros/GetData.h"

#include "zelapi.h"

namespace quintar::controller {
namespace {

GlVar Context() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

void Modified() {
    if (CQuintarDoc* doc = GetActiveProjectDoc()) doc->SetModifiedFlag(true);
}

// Walks from the head, so an index past the end gives null, as does a negative one or a missing
// project. GroupCount and Groups stop on that null: with two groups, index 2 ends their loops.
ZelModeGroup* GroupAt(int index) {
    GlVar ctx = Context();
    ZelModeGroup* g = ctx && ctx->prj ? ctx->prj->groups : nullptr;
    for (int i = 0; g && i < index; ++i) g = g->next;
    return index < 0 ? nullptr : g;
}

std::string Text(const char* s) { return s ? s : ""; }

std::string FirstWord(const std::string& s) { return s.substr(0, s.find(' ')); }

std::string HolderOf(ZelFunction* f) {
    ZelMember* m = f ? ZelAPI_POST_Gmodfunc(f) : nullptr;
    if (!m || !f->group) return {};
    return Text(f->group->name) + "." + Text(m->name);
}

// The value is assigned after OnInitDialog, so nothing the initialisation does to that field can
// replace the caller's text.
bool Entry(int kind, const std::string& value) {
    GlVar ctx = Context();
    if (!ctx) return false;
    CGetData& entry = CGetData::Instance();
    entry.kind = kind;
    entry.OnInitDialog();
    entry.value = value.c_str();
    return entry.OnOkButton(ctx);
}

int GroupCount() {
    int n = 0;
    while (GroupAt(n)) ++n;
    return n;
}

} // namespace

std::vector<std::string> FunctionGroupsModel::Groups() const {
    std::vector<std::string> out;
    for (int i = 0; ZelModeGroup* g = GroupAt(i); ++i) out.push_back(Text(g->name));
    return out;
}

std::vector<MemberRow> FunctionGroupsModel::Members() const {
    std::vector<MemberRow> out;
    ZelModeGroup* g = GroupAt(group);
    // Inserting at the front reverses both members and codes: member A with codes M3 and M4, then
    // B without a code, gives the rows B, A/M4, A/M3.
    for (ZelMember* m = g ? g->first : nullptr; m; m = m->next) {
        const bool initial = g->initial == m;
        if (m->nfuncs == 0) out.insert(out.begin(), MemberRow{Text(m->name), "", "", initial});
        for (int k = 0; k < m->nfuncs; ++k)
            out.insert(out.begin(), MemberRow{Text(m->name), Text(m->funcs[k]->name), Text(m->funcs[k]->component), initial});
    }
    return out;
}

std::string FunctionGroupsModel::InitialText() const {
    ZelModeGroup* g = GroupAt(group);
    if (!g || !g->initial) return "NONE";
    return Text(g->name) + "." + Text(g->initial->name);
}

bool FunctionGroupsModel::AddGroup(const std::string& name) {
    const int before = GroupCount();
    const bool ok = Entry(kGetFunctionGroup, name);
    // The old count is the first index past the old end: going from 3 groups to 4 shows index 3,
    // an unchanged count shows index 0.
    group = before < GroupCount() ? before : 0;
    Modified();
    return ok;
}

bool FunctionGroupsModel::AddMembers(const std::string& names) {
    ZelModeGroup* g = GroupAt(group);
    if (!g) return false;
    // Entry receives just the kind and the names, so the shown group's name is put in the engine's
    // buffer before it runs.
    ZelAPI_POST_SetBuffer3(g->name);
    const bool ok = Entry(kGetFunctionMember, names);
    Modified();
    return ok;
}

std::string FunctionGroupsModel::DeleteGroupQuestion() const {
    ZelModeGroup* g = GroupAt(group);
    return g ? "Do you wish to delete  " + Text(g->name) + "?" : "";
}

bool FunctionGroupsModel::DeleteGroup() {
    ZelModeGroup* g = GroupAt(group);
    if (!g) return false;
    const int ok = ZelAPI_POST_DelMode(Context(), Text(g->name).c_str());
    // Deleting the last of three groups leaves index 2 past the end, so the first group is shown;
    // after deleting an earlier one the index already stands on its successor.
    if (group >= GroupCount()) group = 0;
    Modified();
    return ok != 0;
}

std::string FunctionGroupsModel::DeleteMemberQuestion(const std::string& member) const {
    ZelModeGroup* g = GroupAt(group);
    return g ? "Do you wish to delete  " + Text(g->name) + "." + FirstWord(member) + "?" : "";
}

bool FunctionGroupsModel::DeleteMember(const std::string& member) {
    ZelModeGroup* g = GroupAt(group);
    if (!g || member.empty()) return false;
    // The same engine call deletes a group or a member; the part after the dot makes it a member.
    const int ok = ZelAPI_POST_DelMode(Context(), (Text(g->name) + "." + FirstWord(member)).c_str());
    Modified();
    return ok != 0;
}

std::vector<std::string> FunctionGroupsModel::FunctionChoices() const {
    std::vector<std::string> out{"None"};
    GlVar ctx = Context();
    ZelFunction* f = ctx ? ZelAPI_POST_GetConFunc(ctx) : nullptr;
    while (f && f->prev) f = f->prev;
    for (; f; f = f->next) out.push_back(Text(f->name));
    return out;
}

// A code with a group is already bound; Bind tests the same field, so an empty question means its
// yes flag is not consulted.
std::string FunctionGroupsModel::BindQuestion(const std::string& member, const std::string& choice) const {
    if (member.empty() || choice == "None" || !GroupAt(group)) return {};
    ZelFunction* chosen = ZelAPI_POST_gpFunc(Context(), choice.c_str());
    if (!chosen || !chosen->group) return {};
    return Text(chosen->name) + " assiged to " + HolderOf(chosen) + ",Do you wish to reassign?";
}

void FunctionGroupsModel::Bind(const std::string& member, const std::optional<std::string>& choice, bool yes) {
    ZelModeGroup* g = GroupAt(group);
    if (!g || member.empty() || !choice) return;
    GlVar ctx = Context();
    const std::string name = FirstWord(member);
    ZelFunction* current = ZelAPI_POST_MrtFunc(ctx, ZelAPI_POST_ModeGtitle(ctx, g->name), name.c_str());
    // Does nothing for a null function or one that no member holds, so callers need not check
    // first.
    auto takeOut = [](ZelFunction* f) {
        if (ZelMember* holder = f ? ZelAPI_POST_Gmodfunc(f) : nullptr) ZelAPI_POST_RemoveFuncMember(holder, f);
    };
    const std::string path = Text(g->name) + "." + name + ".";
    if (*choice == "None") {
        takeOut(current);
    } else if (ZelFunction* chosen = ZelAPI_POST_gpFunc(ctx, choice->c_str())) {
        if (chosen->group) {
            if (yes) {
                // Both old bindings go before the new one is made. Clearing the group hands AdMode
                // an unbound code, the same state as in the branch below.
                takeOut(current);
                takeOut(chosen);
                chosen->group = nullptr;
                ZelAPI_POST_AdMode(ctx, (path + Text(chosen->name)).c_str());
            }
        } else {
            takeOut(current);
            ZelAPI_POST_AdMode(ctx, (path + *choice).c_str());
        }
    }
    Modified();
}

void FunctionGroupsModel::InitialClear(const std::string& member) {
    ZelModeGroup* g = GroupAt(group);
    if (!g) return;
    if (!member.empty()) {
        ZelAPI_POST_IniMode(Context(), (Text(g->name) + "." + FirstWord(member)).c_str());
    } else if (g->initial) {
        g->initial = nullptr;
    } else {
        // Nothing was set, so the project is not marked modified.
        return;
    }
    Modified();
}

} // namespace quintar::controller
