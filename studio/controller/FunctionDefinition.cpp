/*
 * Edits the controller's function codes as rows and writes them back to the engine's function
 * records in one step. Load reads the records into rows; AddCopy, SetCode and AnswerReassign
 * change the rows alone, with ApplyCodeDefaults supplying built-in values for known G and M codes.
 * Apply validates first, then unbinds all records from their mode members, drops those without a
 * row and rebuilds the rest from the rows. Codes are matched through Formatted, so rows and
 * records have to be compared in that form.
 */
#include "controller/FunctionDefinition.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quintar::controller {
namespace {

// Defaults for the codes from "from" to "to", both included. A null member means that the code
// gets no mode member. ApplyCodeDefaults takes the first entry that fits, so a special case would
// have to stand before a wider range.
struct CodeDefault {
    char letter;
    int from, to;
    bool modal;
    const char* use;
    const char* axes;
    const char* member;  // "%d" counts from 1 over the range
    bool alone, endBlock, bySelf;
};

// clang-format off
const CodeDefault kDefaults[] = {
    {'G', 0, 0, true, "", "X,Y,Z", "MOTION.POSITION", false, false, false},
    {'G', 1, 1, true, "F,S", "X,Y,Z", "MOTION.LINEAR", false, false, false},
    {'G', 2, 2, true, "I,J,K,F", "X,Y,Z", "MOTION.CLW", true, false, false},
    {'G', 3, 3, true, "I,J,K,F", "X,Y,Z", "MOTION.CCLW", true, false, false},
    {'G', 4, 4, true, " ", "", nullptr, true, false, false},
    {'G', 92, 92, true, " ", "", nullptr, true, false, false},
    {'G', 17, 17, true, " ", "", "PLANE.XY", true, false, true},
    {'G', 18, 18, true, " ", "", "PLANE.ZX", true, false, true},
    {'G', 19, 19, true, " ", "", "PLANE.YZ", true, false, true},
    {'G', 20, 20, true, " ", "", "UNITS.INCH", true, false, true},
    {'G', 21, 21, true, " ", "", "UNITS.MM", true, false, true},
    {'G', 40, 40, true, " ", "", "CUTCOM.OFF", true, false, true},
    {'G', 41, 41, true, "D", "", "CUTCOM.LEFT", true, false, false},
    {'G', 42, 42, true, "D", "", "CUTCOM.RIGHT", true, false, false},
    {'G', 43, 43, true, "H", "", nullptr, true, false, false},
    {'G', 54, 59, true, " ", "", "SYSTEM.COORD%d", true, false, true},
    {'G', 80, 80, true, " ", "", "CYCLE.OFF", true, false, true},
    {'G', 81, 81, true, "R,F", "X,Y,Z", "CYCLE.DRILL", false, false, false},
    {'G', 82, 82, true, "R,F,P", "X,Y,Z", "CYCLE.FACE", false, false, false},
    {'G', 83, 83, true, "R,F,Q", "X,Y,Z", "CYCLE.DEEP", false, false, false},
    {'G', 84, 84, true, "R,F", "X,Y,Z", "CYCLE.TAP", false, false, false},
    {'G', 85, 85, true, "R,F", "X,Y,Z", "CYCLE.BORE", false, false, false},
    {'G', 86, 89, true, "R,F", "X,Y,Z", nullptr, false, false, false},
    {'G', 90, 90, true, " ", "", "ABSINCR.ABS", true, false, true},
    {'G', 91, 91, true, " ", "", "ABSINCR.INCR", true, false, true},
    {'G', 93, 93, true, "F", "", "FEED.INVERSE", true, false, true},
    {'G', 94, 94, true, "F", "", "FEED.MINUTE", true, false, true},
    {'G', 95, 95, true, "F", "", "FEED.REVOLUTION", true, false, true},
    {'G', 96, 96, true, "S", "", "SPEED.CSS", true, false, false},
    {'G', 97, 97, true, "S", "", "SPEED.RPM", true, false, false},
    {'G', 98, 98, true, " ", "", "CRETURN.INITIAL", true, false, true},
    {'G', 99, 99, true, " ", "", "CRETURN.RPOINT", true, false, true},
    {'M', 0, 0, false, " ", "", "MACHINE.STOP", true, true, true},
    {'M', 1, 1, false, " ", "", "MACHINE.OPSTOP", true, true, true},
    {'M', 2, 2, false, " ", "", "MACHINE.END", true, true, true},
    {'M', 3, 3, true, "S", "", "SPINDLE.CLW", true, false, true},
    {'M', 4, 4, true, "S", "", "SPINDLE.CCLW", true, false, true},
    {'M', 5, 5, true, " ", "", "SPINDLE.OFF", true, true, true},
    {'M', 6, 6, true, " ", "", "MACHINE.TOOLCHG", true, false, false},
    {'M', 7, 7, true, " ", "", "COOLNT.MIST", true, false, true},
    {'M', 8, 8, true, " ", "", "COOLNT.FLOOD", true, false, true},
    {'M', 9, 9, true, " ", "", "COOLNT.OFF", true, true, true},
    {'M', 19, 21, true, " ", "", nullptr, true, true, true},
    {'M', 30, 30, true, " ", "", "MACHINE.REWIND", true, true, true},
    {'M', 70, 70, true, " ", "", "UNITS.INCH", true, false, true},
    {'M', 71, 71, true, " ", "", "UNITS.MM", true, false, true},
};
// clang-format on

std::string Upper(std::string s) {
    // toupper needs the value of an unsigned char; a negative char would be undefined.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Load, AddCopy and SetCode store names that went through here, which is why Apply formats a
// record's name before it looks for its row.
std::string Formatted(const std::string& code) {
    char buf[128];
    FormatFunctionCodeValue(code.c_str(), buf, sizeof buf);
    return buf;
}

GlVar Context() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

std::string MemberOf(ZelFunction* f) {
    // A record without a group gives an empty text, not a lone ".", so empty reliably means
    // unassigned.
    if (!f || !f->group) return {};
    ZelMember* m = ZelAPI_POST_GetMemberByFunc(f);
    return std::string(f->group->name ? f->group->name : "") + "." + (m && m->name ? m->name : "");
}

// Compares without regard to case and returns the first match. The except index lets a row ignore
// itself; passing size_t(-1), which no row has, searches them all.
int RowOfCode(const std::vector<FunctionRow>& rows, const std::string& code, size_t except) {
    const std::string want = Upper(code);
    for (size_t i = 0; i < rows.size(); ++i)
        if (i != except && Upper(rows[i].name) == want) return static_cast<int>(i);
    return -1;
}

std::string UseNames(const ZelUseEntry* e, bool axes) {
    std::string out;
    for (; e; e = e->next) {
        // Bit 0x2 marks an axis entry. Load calls this twice to split one chain: F, X, Y with the
        // bit on X and Y gives use "F" and axes "X,Y".
        if (((e->flags & 0x2u) != 0) != axes) continue;
        if (!out.empty()) out += ",";
        out += e->name ? e->name : "";
    }
    return out;
}

// Leaves out the comma when one side is empty, so that registers and flags keep the same number of
// items.
std::string JoinLists(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + "," + b;
}

// The record a row stands for: the one whose formatted code is the row's, else the engine's lookup.
ZelFunction* FindRecord(GlVar ctx, const std::string& code) {
    const std::string want = Upper(code);
    // Goes back to the head first, as the engine's pointer may stand anywhere in the list.
    ZelFunction* f = ZelAPI_POST_GetConFunc(ctx);
    while (f && f->prev) f = f->prev;
    for (; f; f = f->next)
        if (Upper(Formatted(f->name ? f->name : "")) == want) return f;
    return ZelAPI_POST_GpFunc(ctx, code.c_str());
}

} // namespace

std::string BuildAxisFlags(const std::string& list, int axis) {
    const std::string text = Trim(list);
    std::string out;
    // A blank list gives no flag at all; a single "0" here would shift the flags of the axes
    // joined after it.
    if (text.empty()) return out;
    bool quoted = false;
    out = axis ? "1" : "0";
    for (char c : text) {
        // Commas inside quotes belong to the item: "X,Y,Z" with axis 1 gives "1,1,1", but a quoted
        // "A,B" counts as one item.
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) out += axis ? ",1" : ",0";
    }
    return out;
}

void ApplyCodeDefaults(const std::string& code, FunctionRow& v, const std::vector<FunctionRow>& rows) {
    if (code.size() < 2 || ZelAPI_POST_GMfUnc(code.c_str()) == 0) return;
    const std::string digits = code.substr(1);
    // A code such as G43.1 stops at the point here, before any value has changed.
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(code[0])));
    const int n = std::atoi(digits.c_str());
    // Cleared before the search, so a whole-numbered code missing from the table, such as G50,
    // loses its member but keeps the other values.
    v.member.clear();
    for (const CodeDefault& d : kDefaults) {
        if (d.letter != letter || n < d.from || n > d.to) continue;
        v.modal = d.modal;
        v.use = d.use;
        v.axes = d.axes;
        v.alone = d.alone;
        v.endBlock = d.endBlock;
        v.bySelf = d.bySelf;
        if (d.member) {
            char member[64];
            // For G56 in the range 54 to 59 the number is 56 - 54 + 1 = 3, which gives
            // "SYSTEM.COORD3". Members without "%d" ignore the extra argument.
            std::snprintf(member, sizeof member, d.member, n - d.from + 1);
            bool taken = false;
            // The member is withheld if a row has it under any component, which is stricter than
            // FindMemberOwner.
            for (const FunctionRow& r : rows) taken = taken || r.member == member;
            if (!taken) v.member = member;
        }
        return;
    }
}

FunctionRow& FunctionDefinitionModel::DefaultRow() {
    // Created on the first call and shared by all models. The values follow the field order of
    // FunctionRow, so reordering that struct would shift them.
    static FunctionRow row{"Default", " ", true, " ", " ", " ", kTechAll, true, true, true, {}, {}};
    return row;
}

bool FunctionDefinitionModel::Load() {
    rows.clear();
    maxG = maxM = 0;
    defaults = DefaultRow();
    GlVar ctx = Context();
    // Without a project the rows are empty and both maxima 0, which also makes BlockColumns false.
    if (!ctx || !ctx->prj) return false;
    char buffer[512] = "";
    if (ZelAPI_POST_GetInit(ctx, "SYSTEM.MAX_GCODE", buffer, 0) >= 0 && buffer[0])
        maxG = static_cast<int>(ZelAPI_POST_GetRel(buffer));
    // Emptied again so that the G maximum cannot be taken for the M maximum when the second lookup
    // writes nothing.
    buffer[0] = 0;
    if (ZelAPI_POST_GetInit(ctx, "SYSTEM.MAX_MCODE", buffer, 0) >= 0 && buffer[0])
        maxM = static_cast<int>(ZelAPI_POST_GetRel(buffer));
    ZelFunction* f = ZelAPI_POST_GetConFunc(ctx);
    while (f && f->prev) f = f->prev;
    for (; f; f = f->next) {
        FunctionRow r;
        r.name = Formatted(f->name ? f->name : "");
        // The second copy is what AnswerReassign restores when the user says No.
        r.member = r.engineMember = MemberOf(f);
        r.modal = f->modal != 0;
        r.use = UseNames(f->use, false);
        r.axes = UseNames(f->use, true);
        r.component = r.engineComponent = f->component ? f->component : "";
        r.technology = f->technology;
        // Bit 1 is alone, 8 is endBlock and 4 is bySelf; Apply writes the same bits back.
        r.alone = f->flags & 1u;
        r.endBlock = f->flags & 8u;
        r.bySelf = f->flags & 4u;
        rows.push_back(std::move(r));
    }
    return true;
}

std::vector<std::string> FunctionDefinitionModel::MemberChoices() const {
    std::vector<std::string> out{""};
    GlVar ctx = Context();
    // Without a project the start pointer is null, and the list holds just its empty entry.
    for (ZelModeGroup* g = ctx && ctx->prj ? ctx->prj->groups : nullptr; g; g = g->next)
        for (ZelMember* m = g->first; m; m = m->next)
            out.push_back(std::string(g->name ? g->name : "") + "." + (m->name ? m->name : ""));
    return out;
}

std::vector<std::string> FunctionDefinitionModel::ComponentChoices() const {
    std::vector<std::string> out{""};
    GlVar ctx = Context();
    for (ZelComponent* c = ctx && ctx->mach ? ctx->mach->components : nullptr; c; c = c->next)
        out.push_back(c->name ? c->name : "");
    return out;
}

std::vector<std::string> FunctionDefinitionModel::AddCopy(const std::string& typed, int selected) {
    FunctionRow v;
    v.member.clear();
    v.use.clear();
    v.axes.clear();
    // The sign is tested first, because -1 cast to size_t would be a huge index. The member is not
    // copied from the selected row, since two rows on one component should not share it.
    if (selected >= 0 && static_cast<size_t>(selected) < rows.size()) {
        const FunctionRow& s = rows[selected];
        v.modal = s.modal;
        v.use = s.use;
        v.axes = s.axes;
        v.component = s.component;
        v.technology = s.technology;
        v.alone = s.alone;
        v.endBlock = s.endBlock;
        v.bySelf = s.bySelf;
    }
    std::vector<std::string> messages;
    const std::string text = Upper(typed.substr(0, 99));
    size_t start = 0;
    // The last piece sets start to size + 1, which ends the loop. Using <= lets an empty piece
    // after a trailing comma pass through, where it is skipped.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string piece = Trim(text.substr(start, comma - start));
        start = comma + 1;
        if (piece.empty()) continue;
        const std::string code = Formatted(piece);
        // New rows are already in the list at this point, so "G1,G1" adds one row and reports the
        // second.
        if (RowOfCode(rows, code, static_cast<size_t>(-1)) >= 0) {
            messages.push_back(code + " function cannot be loaded; already exists");
            continue;
        }
        v.member.clear();  // a member comes only from the code's defaults, never from the last piece
        // v carries over from piece to piece: after "G1,G500" the row G500, which has no table
        // entry, keeps the registers "F,S" and axes "X,Y,Z" of G1.
        ApplyCodeDefaults(code, v, rows);
        FunctionRow row = v;
        row.name = code;
        rows.push_back(row);
    }
    return messages;
}

bool FunctionDefinitionModel::SetCode(size_t row, const std::string& code, std::string* message) {
    if (row >= rows.size()) return false;
    const std::string text = Trim(code);
    if (text.empty()) {
        if (message) *message = "Error: this field cannot be empty.";
        return false;
    }
    const std::string formatted = Formatted(Upper(text));
    // The row itself is left out of the search, so typing its own code again is accepted.
    if (RowOfCode(rows, formatted, row) >= 0) {
        if (message) *message = "function cannot be loaded; already exists (" + formatted + ")";
        return false;
    }
    rows[row].name = formatted;
    return true;
}

int FunctionDefinitionModel::FindMemberOwner(size_t row) const {
    if (row >= rows.size() || Trim(rows[row].member).empty()) return -1;
    // The same member may appear on different components; it is a conflict only when both texts
    // are equal.
    for (size_t i = 0; i < rows.size(); ++i)
        if (i != row && rows[i].member == rows[row].member && rows[i].component == rows[row].component)
            return static_cast<int>(i);
    return -1;
}

std::string FunctionDefinitionModel::ReassignQuestion(size_t row, bool componentChanged) const {
    const int owner = FindMemberOwner(row);
    if (owner < 0) return {};
    return rows[owner].name + " assiged to " + rows[row].member + (componentChanged ? "," : "; ") +
           "Do you wish to reassign?";
}

void FunctionDefinitionModel::AnswerReassign(size_t row, bool componentChanged, bool yes) {
    // The owner is looked up again, so the row must still hold the values for which the question
    // was asked.
    const int owner = FindMemberOwner(row);
    if (owner < 0) return;
    if (yes) rows[owner].member.clear();
    else if (componentChanged) rows[row].component = rows[row].engineComponent;
    else rows[row].member = rows[row].engineMember;
}

std::string FunctionDefinitionModel::Validate() const {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (Trim(rows[i].name).empty()) return "Error: this field cannot be empty.";
        // The row is compared with all others, so either of two equal codes is enough to refuse
        // the whole table.
        if (RowOfCode(rows, rows[i].name, i) >= 0)
            return "function cannot be loaded; already exists (" + rows[i].name + ")";
    }
    if (maxG < 0 || maxM < 0) return "The maximum codes per block cannot be negative.";
    return {};
}

bool FunctionDefinitionModel::Apply(std::string* error) {
    GlVar ctx = Context();
    if (!ctx || !ctx->prj) {
        if (error) *error = "No project is open.";
        return false;
    }
    // Has to come before the first change: from here on engine data is released and there is no
    // way back.
    if (std::string problem = Validate(); !problem.empty()) {
        if (error) *error = problem;
        return false;
    }
    if (CQuintarDoc* doc = GetActiveProjectDoc()) doc->SetModifiedFlag(true);
    // Empties the code lists of all members, as the AdMode calls below enter the codes again from
    // the rows. The count is zeroed together with the block it describes.
    for (ZelModeGroup* g = ctx->prj->groups; g; g = g->next)
        for (ZelMember* m = g->first; m; m = m->next) {
            ZelAPI_POST_Free(reinterpret_cast<void**>(&m->funcs));  // an engine block
            m->nfuncs = 0;
        }
    // Keeps the edited Default row for the next Load, also in another model.
    DefaultRow() = defaults;
    ZelFunction* f = ZelAPI_POST_GetConFunc(ctx);
    while (f && f->prev) f = f->prev;
    while (f) {
        // Read before the record may be disposed of below, as f must not be used afterwards.
        ZelFunction* next = f->next;
        f->group = nullptr;
        f->member = nullptr;
        f->member2 = nullptr;
        ZelAPI_POST_Free(reinterpret_cast<void**>(&f->component));
        // Removes the records whose code no row holds any more. A renamed row therefore loses its
        // old record and gets a new one further down.
        if (RowOfCode(rows, Formatted(f->name ? f->name : ""), static_cast<size_t>(-1)) < 0)
            ZelAPI_POST_ConDispFunc(ctx, f);
        f = next;
    }
    ZelAPI_POST_RhshFunc(ctx);
    for (const FunctionRow& r : rows) {
        ZelFunction* rec = FindRecord(ctx, r.name);
        if (!rec) {
            ZelAPI_POST_CrFunc(ctx, r.name.c_str(), 1, 0, 0, 0, 0, 1, 1);
            // Looks the record up again after creating it; a row whose record still cannot be
            // found is skipped.
            rec = FindRecord(ctx, r.name);
        }
        if (!rec) continue;
        // Passes group, member and code as one name, for example "MOTION.LINEAR.G1" for a record
        // named G1.
        if (!r.member.empty() && r.member[0] != ' ')
            ZelAPI_POST_AdMode(ctx, (r.member + "." + (rec->name ? rec->name : "")).c_str());
        rec->modal = r.modal ? 1 : 0;
        ZelAPI_POST_ConDispUse(rec->use);
        // Cleared before ConFuncUse fills in the registers, so that the record does not hold on to
        // the released chain.
        rec->use = nullptr;
        const std::string use = Trim(r.use), axes = Trim(r.axes);
        // Both lists have to be joined in the same order: use "F,S" and axes "X,Y,Z" give the
        // registers "F,S,X,Y,Z" and the flags "0,0,1,1,1".
        const std::string registers = JoinLists(use, axes);
        const std::string flags = JoinLists(BuildAxisFlags(use, 0), BuildAxisFlags(axes, 1));
        ZelAPI_POST_ConFuncUse(ctx, rec, registers.c_str(), 0);
        ZelAPI_POST_ConFuncUseAxis(rec, flags.c_str());
        ZelAPI_POST_ConConAddr(ctx, rec, 0);
        const std::string component = Trim(r.component);
        // The old text was released in the loop above, so a blank component needs no further step.
        // The new block includes room for the terminating zero.
        if (!component.empty()) {
            rec->component = ZelAPI_POST_GetCharMalloc(static_cast<int>(component.size()) + 1);
            std::memcpy(rec->component, component.c_str(), component.size() + 1);
        }
        // A value outside the three technologies is stored as kTechAll.
        rec->technology = r.technology >= kTechAll && r.technology <= kTechTurn ? r.technology : kTechAll;
        rec->flags = (rec->flags & ~1u) | (r.alone ? 1u : 0u);
        // Mask 12 covers bits 8 and 4. With both maxima at 0 these bits stay as the record had
        // them, whatever the row says.
        if (BlockColumns()) rec->flags = (rec->flags & ~12u) | (r.endBlock ? 8u : 0u) | (r.bySelf ? 4u : 0u);
    }
    ZelAPI_POST_RhshFunc(ctx);
    ZelAPI_POST_SetInit(ctx, "SYSTEM.MAX_GCODE", std::to_string(maxG).c_str(), 0);
    ZelAPI_POST_SetInit(ctx, "SYSTEM.MAX_MCODE", std::to_string(maxM).c_str(), 0);
    // The bit is added with OR, so marks already in the check list remain.
    ZelAPI_POST_SetCheckList(ctx, ZelAPI_POST_GetCheckList(ctx) | 0x200u);
    return true;
}

bool ParseMaximum(const std::string& text, int* value) {
    const std::string t = Trim(text);
    // Four digits allow at most 9999, so atoi cannot overflow. Signs and points are refused below,
    // and value stays untouched on failure.
    if (t.empty() || t.size() > 4) return false;
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    if (value) *value = std::atoi(t.c_str());
    return true;
}

} // namespace quintar::controller
