/*
 * Carries settings between dialogs and the post-processor project: start-up variables, mode groups
 * with their function codes, and menu-generated blocks in macros. Reading fills members from the
 * engine's text; writing turns them back into source text, changes the engine's linked lists and
 * recompiles macros that were already compiled. Macro lookups also move the engine's working macro
 * pointer, which is state shared by the functions here. StartupSnapshot can put the start-up
 * macros back, and a fingerprint taken before an edit and compared afterwards decides whether the
 * project is marked modified. The rest serves register choices, tool texts and wizard buttons.
 */
#include "settings/protocol/SettingsProtocol.h"

#include "core/NewPostWizard.h"
#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include "fw/Reporter.h"
#include "fw/StringTable.h"

#include <cstdio>
#include <cstring>

namespace quintar::settings {
namespace {

// An engine text taken over: released when it goes out of scope.
struct EngineText {
    char* p;
    explicit EngineText(char* text) : p(text) {}
    ~EngineText() { ZelAPI_POST_Free(reinterpret_cast<void**>(&p)); }
    // Copying is ruled out because two objects holding the same pointer would both release it.
    EngineText(const EngineText&) = delete;
    EngineText& operator=(const EngineText&) = delete;
    std::string str() const { return p ? std::string(p) : std::string(); }
};

std::string Studio_(unsigned id) {
    return LoadStudioString(id).GetString();
}

std::string Format(const char* format, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// The member record of a group whose function list holds the record, with the index in the list.
ZelMember* HolderOf(ZelModeGroup* group, ZelFunction* f, int* index) {
    for (ZelMember* m = group ? group->first : nullptr; m; m = m->next)
        for (int i = 0; i < m->nfuncs; ++i)
            if (m->funcs && m->funcs[i] == f) {
                if (index) *index = i;
                return m;
            }
    return nullptr;
}

// The use list is left out on purpose of this copy: it is a pointer to a chain, which
// AssignMemberFunction moves from one function to the other instead.
void TakeOutputAndOptions(ZelFunction* to, const ZelFunction* from) {
    if (!to || !from || to == from) return;
    to->output = from->output;
    to->options = from->options;
}

} // namespace

void RegisterSettingsStrings() {
    fw::StringTable::Instance().Register(
        0, {{IDS_CUSTOM_MACRO,
             "A custom  macro has been detected while adding menu-generated code.  This may be caused by an "
             "older style postprocessor data file.  The resulting code could cause unpredictable results. Do "
             "you wish continue? "},
            {IDS_ASSIGNED_TO, "assiged to"},
            {IDS_REASSIGN, "Do you wish to reassign?"},
            {IDS_MACRO_TIP, "Macro"},
            {IDS_NEXT, "Next"},
            {IDS_OK_BUTTON, "OK"},
            {IDS_CLOSE, "Close"},
            {IDS_CANCEL_BUTTON, "Cancel"},
            {IDS_FINISH, "Finish"},
            {163, "Offset"},
            {33345, "Table"},
            {33325, "From"},
            {33408, "Register"},
            {34038, "Feed/Minute"},
            {34039, "Feed/Revolution"},
            {34040, "Inverse Time"},
            {268, "Warning: check other multi-axis configuration dialogs (WPLANE, TRANSITION, STRATEGY); automatic "
                  "configuration cancelled"}});
}

// ---- literals ----

std::string DoubleQuoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Both the quote and the backslash are escaped, so that FromDoubleQuoted can tell them
        // apart: a"b becomes "a\"b".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string SingleQuoted(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

std::string FromDoubleQuoted(std::string_view inside) {
    std::string out;
    for (size_t i = 0; i < inside.size(); ++i) {
        // A backslash is dropped only before a quote or another backslash. In C:\dir it stays, as
        // it does at the very end of the text.
        if (inside[i] == '\\' && i + 1 < inside.size() && (inside[i + 1] == '"' || inside[i + 1] == '\\'))
            ++i;
        out += inside[i];
    }
    return out;
}

std::string FromSingleQuoted(std::string_view inside) {
    std::string out;
    for (size_t i = 0; i < inside.size(); ++i) {
        // A doubled quote gives one and the second is skipped, so four in a row give two. A single
        // one is kept as it is.
        if (inside[i] == '\'' && i + 1 < inside.size() && inside[i + 1] == '\'') ++i;
        out += inside[i];
    }
    return out;
}

// ---- variables ----

SettingVar IntVar(const char* name, int* member, int def) {
    SettingVar v;
    v.name = name;
    v.form = VarForm::Int;
    v.i = member;
    v.defInt = def;
    return v;
}

SettingVar DoubleVar(const char* name, double* member, double def) {
    SettingVar v;
    v.name = name;
    v.form = VarForm::Double;
    v.d = member;
    v.defDouble = def;
    return v;
}

SettingVar TextVar(const char* name, std::string* member, const char* def) {
    SettingVar v;
    v.name = name;
    v.form = VarForm::Text;
    v.s = member;
    v.defText = def;
    return v;
}

SettingVar WordVar(const char* name, std::string* member, const char* def) {
    // Shares the string member with TextVar; only the form differs, and it selects single quotes
    // with doubling in place of double quotes with backslashes.
    SettingVar v = TextVar(name, member, def);
    v.form = VarForm::Word;
    return v;
}

SettingVar FixedVar(const char* name, const char* source) {
    SettingVar v;
    // No member is attached, so ReadVariable has nothing to store into, and VariableSource returns
    // this source before it looks at the form.
    v.name = name;
    v.fixedSource = source;
    return v;
}

// The right-hand side of the variable's assignment in the start-up macro's block, one pair of quotes
// removed; the short value when no such line is found.
std::string LongInitialValue(GlVar ctx, const char* name, int selector, const std::string& shortValue) {
    ZelMacro* first = ZelAPI_POST_GetStPntm(ctx);
    ZelMacro* m =
        first ? ZelAPI_POST_GetMacPntp(first, selector ? "INIT_REVPOST/*" : "INIT/*", 0, selector) : nullptr;
    for (ZelLine* l = m ? m->first : nullptr; l; l = l->next) {
        if (l->text && ZelAPI_POST_IsVarStr(ctx, l->text, name)) {
            std::string line = l->text;
            const size_t eq = line.find('=');
            if (eq == std::string::npos) break;
            size_t a = eq + 1, b = line.size();
            while (a < b && (line[a] == ' ' || line[a] == '\t'))
                ++a;
            while (b > a && (line[b - 1] == ' ' || line[b - 1] == '\t'))
                --b;
            // Quotes are removed only as a matching pair, and a single quote character cannot
            // count as both ends. For X = 'AB' the bounds first enclose 'AB', then move in by one
            // on each side and leave AB.
            if (b - a >= 2 && (line[a] == '"' || line[a] == '\'') && line[b - 1] == line[a]) ++a, --b;
            return line.substr(a, b - a);
        }
        if (l == m->last) break;
    }
    return shortValue;
}

void ReadVariable(GlVar ctx, const SettingVar& var, int selector) {
    // The default is stored first, so a variable the engine has no text for leaves the member at
    // its default and not at an old value.
    if (var.i) *var.i = var.defInt;
    if (var.d) *var.d = var.defDouble;
    if (var.s) *var.s = var.defText;
    char buf[256] = {0};
    ZelAPI_POST_GetInit(ctx, var.name, buf, selector);
    if (!buf[0]) return;
    // The engine hands back at most 255 characters: a longer value is taken from its line.
    std::string value = buf;
    if (value.size() >= 255) value = LongInitialValue(ctx, var.name, selector, value);
    const char* text = value.c_str();
    switch (var.form) {
    case VarForm::Int:
        // The text is read as a number and the cast drops a fraction toward zero: 3.7 is stored as
        // 3.
        if (var.i) *var.i = static_cast<int>(ZelAPI_POST_GetRel(text));
        break;
    case VarForm::Double:
        if (var.d) *var.d = ZelAPI_POST_GetRel(text);
        break;
    case VarForm::Text:
        // Only escapes inside the text are undone here; an enclosing pair of quotes would remain
        // in the value.
        if (var.s) *var.s = FromDoubleQuoted(text);
        break;
    case VarForm::Word:
        if (var.s) *var.s = FromSingleQuoted(text);
        break;
    }
}

std::string VariableSource(const SettingVar& var) {
    // A fixed source is written unquoted and wins over the form and its member.
    if (var.fixedSource) return var.fixedSource;
    switch (var.form) {
    case VarForm::Int:
        return std::to_string(var.i ? *var.i : var.defInt);
    case VarForm::Double:
        // %f writes six decimals, so 1.5 becomes 1.500000 and anything finer than a millionth is
        // rounded away.
        return Format("%f", var.d ? *var.d : var.defDouble);
    case VarForm::Text:
        return DoubleQuoted(var.s ? *var.s : std::string());
    case VarForm::Word:
        return SingleQuoted(var.s ? *var.s : std::string());
    }
    return {};
}

bool WriteVariables(GlVar ctx, const std::vector<SettingVar>& vars, int selector, int gateIndex, int* gate) {
    for (size_t n = 0; n < vars.size(); ++n) {
        const std::string source = VariableSource(vars[n]);
        const int result = ZelAPI_POST_SetInit(ctx, vars[n].name, source.c_str(), selector);
        // The gate receives the engine's result for one chosen variable, and does so before the
        // failure test, so a 0 reaches the caller too. An index outside the list, such as -1,
        // leaves the gate untouched.
        if (static_cast<int>(n) == gateIndex && gate) *gate = result;
        if (result == 0) {
            const std::string text = std::string("The value of ") + vars[n].name +
                                     " could not be stored in " + (selector ? "INIT_REVPOST/*" : "INIT/*") +
                                     ".";
            AppMessageBox(text.c_str(), nullptr, 0, 16);
            // Writing stops at the first refusal, and the variables before it stay written;
            // undoing them is up to the caller.
            return false;
        }
    }
    return true;
}

void SetCheckBit(GlVar ctx, unsigned bit) {
    // The current bits are read and combined with the new one, because setting the bit alone would
    // clear the others.
    ZelAPI_POST_SetCheckList(ctx, ZelAPI_POST_GetCheckList(ctx) | bit);
}

// ---- modes ----

void ReadModeGroup(GlVar ctx, const char* group, std::vector<ModeField>& fields) {
    ZelModeGroup* g = ZelAPI_POST_ModeGtitle(ctx, group);
    for (ModeField& f : fields) {
        f.code.clear();
        f.previous.clear();
        f.hadPrevious = false;
        // The loop goes on without a group, so that every field is still cleared and none keeps a
        // code from an earlier read.
        if (!g) continue;
        ZelFunction* fn = ZelAPI_POST_MrtFunc(ctx, g, f.member);
        if (fn && fn->name) {
            f.code = fn->name;
            f.previous = fn->name;
            f.hadPrevious = true;
        }
    }
}

// The answer steers AssignMemberFunction: 1 when the code is free, 2 when the user agrees to take
// it from its holder, 0 when the user refuses.
int AskReassignFunctionCode(GlVar ctx, const char* code) {
    ZelFunction* f = ZelAPI_POST_GpFunc(ctx, code ? code : "");
    // A function that exists but belongs to no group is free, and no question is asked.
    if (!f || !f->group) return 1;
    std::string holder = std::string(f->group->name ? f->group->name : "") + ".";
    if (ZelMember* m = HolderOf(f->group, f, nullptr)) holder += m->name ? m->name : "";
    const std::string question =
        std::string(code) + " " + Studio_(IDS_ASSIGNED_TO) + " " + holder + "," + Studio_(IDS_REASSIGN);
    ZelAPI_POST_SetBuffer3(question.c_str());
    const char* text = ZelAPI_POST_GetBuffer3();
    // The text read back from the engine's buffer is shown; the composed question stands in when
    // the buffer gives null.
    return AppMessageBox(text ? text : question.c_str(), nullptr, MB_YESNO, MB_ICONQUESTION) == IDYES ? 2 : 0;
}

void RemoveFunctionFromMember(GlVar ctx, const char* code, const char* modeText) {
    ZelFunction* f = ZelAPI_POST_GpFunc(ctx, code ? code : "");
    if (f && ctx->prj) {
        // The groups are searched one after the other and the search ends at the first member
        // holding the function, whose index is needed for the removal.
        for (ZelModeGroup* g = ctx->prj->groups; g; g = g->next) {
            int index = 0;
            if (ZelMember* m = HolderOf(g, f, &index)) {
                // The function record itself lives on. Clearing its group is what makes
                // AskReassignFunctionCode see the code as free.
                f->group = nullptr;
                ZelAPI_POST_ConDispUse(f->use);
                // Cleared at once, so the record does not keep pointing at the list just handed
                // over for disposal.
                f->use = nullptr;
                ZelAPI_POST_RemoveFuncFromMember(m, index);
                break;
            }
        }
    }
    // The mode is added even when no holder was found, so the new assignment does not depend on
    // the removal.
    ZelAPI_POST_AdMode(ctx, modeText);
}

// Answer 1 adds the typed code and lets it inherit from the previous one, 2 first takes the code
// from its holder, and any other answer keeps the previous code. A null previous means the member
// had no code before.
void AssignMemberFunction(GlVar ctx, int answer, const char* code, const char* previous, const char* group,
                          const char* member) {
    const std::string newCode = code ? code : "";
    const std::string mode = std::string(group) + "." + member + "." + newCode;
    ZelFunction* typed = ZelAPI_POST_GpFunc(ctx, newCode.c_str());
    ZelFunction* prev = previous ? ZelAPI_POST_GpFunc(ctx, previous) : nullptr;
    if (answer == 1) {
        ZelAPI_POST_AdMode(ctx, mode.c_str());
        // Looked up again, because the first lookup may have found nothing for a code that exists
        // only since the mode was added.
        typed = ZelAPI_POST_GpFunc(ctx, newCode.c_str());
        if (typed && prev && typed != prev) {
            TakeOutputAndOptions(typed, prev);
            if (prev->use) {
                // The use list changes owner: the target's own list is disposed of first, then the
                // pointer is moved and cleared in the previous function, so that no two functions
                // share one chain.
                ZelAPI_POST_ConDispUse(typed->use);
                typed->use = prev->use;
                prev->use = nullptr;
            }
        }
    } else if (answer == 2) {
        if (!newCode.empty()) RemoveFunctionFromMember(ctx, newCode.c_str(), mode.c_str());
        // The lookup is repeated after the reassignment. Only output and options come from the
        // previous code here; its use list stays where it is.
        typed = ZelAPI_POST_GpFunc(ctx, newCode.c_str());
        TakeOutputAndOptions(typed, prev);
    } else {
        // For group G, member M and previous code 5 the mode put back is G.M.5; without a previous
        // code it is G.M, a member with no code.
        const std::string keep =
            previous ? std::string(group) + "." + member + "." + previous : std::string(group) + "." + member;
        ZelAPI_POST_AdMode(ctx, keep.c_str());
        if (!newCode.empty()) TakeOutputAndOptions(ZelAPI_POST_GpFunc(ctx, previous ? previous : ""), typed);
    }
}

bool RedefineModeGroup(GlVar ctx, const char* group, const std::vector<const char*>& addOrder,
                       const std::vector<ModeField>& fields,
                       const std::function<void(const ModeField&)>& afterAssign) {
    ZelModeGroup* g = ZelAPI_POST_ModeGtitle(ctx, group);
    if (!g) {
        // A missing group is brought into being by adding its members, and then looked up once
        // more; only if that fails as well is false returned.
        for (const char* m : addOrder)
            ZelAPI_POST_AdMode(ctx, (std::string(group) + "." + m).c_str());
        g = ZelAPI_POST_ModeGtitle(ctx, group);
        if (!g) return false;
    }
    // The initial mode is kept as text, since the pointer in the group may not outlive the
    // deletion of its members. It is set again at the end, once the members are back.
    std::string initial;
    if (g->initial && g->initial->name) initial = std::string(g->name) + "." + g->initial->name;
    // All members listed in addOrder are deleted before the first code is assigned. They are
    // assigned again in the order of fields, which the caller therefore has to fill with the
    // members it wants back.
    for (const char* m : addOrder)
        ZelAPI_POST_DelMode(ctx, (std::string(group) + "." + m).c_str());
    for (const ModeField& f : fields) {
        const int answer = AskReassignFunctionCode(ctx, f.code.c_str());
        // Null rather than an empty text tells AssignMemberFunction that there was no previous
        // code.
        AssignMemberFunction(ctx, answer, f.code.c_str(), f.hadPrevious ? f.previous.c_str() : nullptr, group,
                             f.member);
        if (afterAssign) afterAssign(f);
    }
    if (!initial.empty()) ZelAPI_POST_IniMode(ctx, initial.c_str());
    return true;
}

int MemberUsesRegister(const ZelFunction* f, const char* name) {
    // A missing function counts as using the register, whatever the name; this test comes before
    // the one for a null name.
    if (!f) return 1;
    if (!name) return 0;
    for (const ZelUseEntry* u = f->use; u; u = u->next)
        if (u->name && std::strcmp(u->name, name) == 0) return 1;
    return 0;
}

bool IsTurningMachine(GlVar ctx) {
    return ctx && ctx->settings && (ctx->settings->machType == 1 || ctx->settings->machType == 7);
}

// ---- macros ----

ZelMacro* FindCommandMacro(GlVar ctx, const char* command, int chars) {
    ZelAPI_POST_SetWrkPntm(ctx, nullptr);
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(ctx); m; m = m->next) {
        // Each candidate becomes the engine's working macro before it is examined. On a match it
        // stays so for the calls that follow; when nothing matches, the pointer is cleared again
        // below.
        ZelAPI_POST_SetWrkPntm(ctx, m);
        ZelMacro* work = ZelAPI_POST_GetWrkPntm(ctx);
        if (!work || (work->flags & ZM_POST) == 0 || !work->name) continue;
        // Owned by the loop body, so the text is released on the continue, on the return and at
        // the end of each pass.
        EngineText text(ZelAPI_POST_gCldTxt(work->name));
        if (!text.p) continue;
        // A positive count compares just that many leading characters: with 6, ABCDEF/1 matches
        // the command ABCDEF. With 0 the whole text must be equal.
        const bool match = chars > 0 ? std::strncmp(text.p, command, static_cast<size_t>(chars)) == 0
                                     : std::strcmp(text.p, command) == 0;
        if (match) return work;
    }
    ZelAPI_POST_SetWrkPntm(ctx, nullptr);
    return nullptr;
}

ZelMacro* LookupMacro(GlVar ctx, const char* name, int chars, int emulator) {
    ZelMacro* first = ZelAPI_POST_GetStPntm(ctx);
    ZelMacro* m = first ? ZelAPI_POST_GetMacPntp(first, name, chars, emulator) : nullptr;
    // Set even when nothing was found, so a failed lookup leaves no earlier macro as the working
    // one.
    ZelAPI_POST_SetWrkPntm(ctx, m);
    return m;
}

MenuBlock FindMenuBlock(GlVar ctx, ZelMacro* macro, bool testLast) {
    MenuBlock block;
    if (!macro) return block;
    for (ZelLine* l = macro->first; l; l = l->next) {
        // Without testLast the macro's final line is never examined, so an end marker standing
        // there is not found and block.end stays null. Callers have to allow for a start without
        // an end.
        if (l == macro->last && !testLast) break;
        const int kind = ZelAPI_POST_IsMarker(ctx, l->text, "MENU", "-");
        if (kind) {
            if (!block.start) {
                block.start = l;
            } else {
                block.end = l;
                break;
            }
        }
        if (l == macro->last) break;
    }
    return block;
}

void RecompileIfCompiled(GlVar ctx, ZelMacro* macro) {
    // A macro that has not been compiled is left alone; an edit to its lines needs nothing more.
    if (!macro || !macro->compiled) return;
    ZelAPI_POST_FrComp(macro->first, macro->last);
    ZelAPI_POST_DoComp(ctx, macro->first);
}

ZelLine* InsertLines(ZelLine* after, const std::vector<std::string>& lines) {
    for (const std::string& s : lines) {
        // Each new line becomes the anchor of the next, which keeps the given order. Null from the
        // engine ends the insertion and is passed on to the caller; an empty list returns the
        // anchor itself.
        if (!after) break;
        after = ZelAPI_POST_MacAlin(after, s.c_str());
    }
    return after;
}

void InsertBlockBeforeLast(ZelMacro* macro, const std::vector<std::string>& lines) {
    // The block goes in front of the closing line, which must stay last. A macro of a single line
    // has no place before it and is left unchanged.
    if (!macro || !macro->last || !macro->last->prev) return;
    ZelLine* at = ZelAPI_POST_MacAlin(macro->last->prev, kMenuStart);
    at = InsertLines(at, lines);
    if (at) ZelAPI_POST_MacAlin(at, kMenuEnd);
}

bool AskCustomMacro() {
    return AppMessageBox(Studio_(IDS_CUSTOM_MACRO).c_str(), nullptr, MB_YESNO, MB_ICONQUESTION) == IDYES;
}

bool CreateMacro(GlVar ctx, const char* head, const std::vector<std::string>& lines, Placements p) {
    // An engine without a first macro gets none from here; callers report this as NoMacros.
    if (!ZelAPI_POST_GetStPntm(ctx)) return false;
    // The statements are added one by one in their final order: head, start marker, lines, end
    // marker, RETURN. Sorting comes last, when the macro is complete.
    ZelAPI_POST_MacAddStat(ctx, head, 1, 1, 1, 1, nullptr);
    ZelAPI_POST_MacAddStat(ctx, kMenuStart, 1, 1, p.start, 0, nullptr);
    for (const std::string& s : lines)
        ZelAPI_POST_MacAddStat(ctx, s.c_str(), 1, 1, p.line, 0, nullptr);
    ZelAPI_POST_MacAddStat(ctx, kMenuEnd, 1, 1, p.end, 0, nullptr);
    ZelAPI_POST_MacAddStat(ctx, "RETURN", 1, 1, p.ret, 2, nullptr);
    ZelAPI_POST_SortMac(ctx);
    return true;
}

BlockOutcome WriteFixedBlock(GlVar ctx, const FixedBlock& block, int gate, int emulator) {
    // Fixed blocks are written only for emulator 0; nothing is looked up otherwise.
    if (emulator) return BlockOutcome::Unchanged;
    ZelMacro* macro =
        block.lookup ? LookupMacro(ctx, block.command, 6, emulator) : FindCommandMacro(ctx, block.command, 6);
    if (macro) {
        const MenuBlock found = FindMenuBlock(ctx, macro, false);
        // A start marker is enough for the block to count as present, and its content is neither
        // compared nor renewed.
        if (found.start) return BlockOutcome::Present;
        // The question is put only for a gate of 0 or 1; with a higher value the block goes in
        // without asking.
        if (gate <= 1 && !AskCustomMacro()) return BlockOutcome::Declined;
        InsertBlockBeforeLast(macro, block.lines);
        RecompileIfCompiled(ctx, macro);
        return BlockOutcome::Inserted;
    }
    // A new macro may need other lines than an existing one; when createdLines is empty, the same
    // lines serve for both.
    if (!CreateMacro(ctx, block.head, block.createdLines.empty() ? block.lines : block.createdLines,
                     kFixedPlacements))
        return BlockOutcome::NoMacros;
    return BlockOutcome::Created;
}

int LineStatementKind(GlVar ctx, const char* text) {
    EngineText word(ZelAPI_POST_GetStmt(text ? text : "", nullptr));
    // A null text, or a line without a statement word, has kind 0.
    if (!word.p || !*word.p) return 0;
    return ZelAPI_POST_ZelgEtRes(ctx, word.p);
}

BlockOutcome WriteStatementBlock(GlVar ctx, const char* macroName, int kind, const std::string& statement) {
    return WriteStatementBlock(
        ctx, macroName, [ctx, kind](const char* text) { return LineStatementKind(ctx, text) == kind; }, statement);
}

BlockOutcome WriteStatementBlock(GlVar ctx, const char* macroName, const std::function<bool(const char*)>& isStatement,
                                 const std::string& statement) {
    // An empty statement removes the kind's lines and puts nothing in their place.
    const std::vector<std::string> lines =
        statement.empty() ? std::vector<std::string>{} : std::vector<std::string>{statement};
    ZelMacro* macro = FindCommandMacro(ctx, macroName, 0);
    if (!macro) {
        return CreateMacro(ctx, macroName, lines, kStatementPlacements) ? BlockOutcome::Created
                                                                        : BlockOutcome::NoMacros;
    }
    const MenuBlock block = FindMenuBlock(ctx, macro, true);
    if (block.start) {
        std::vector<ZelLine*> same;
        // With no end marker, the search goes on up to and including the macro's last line.
        for (ZelLine* l = block.start->next; l && l != block.end; l = l->next) {
            if (isStatement(l->text)) same.push_back(l);
            if (l == macro->last) break;
        }
        if (!same.empty()) {
            // The last one is what runs: it takes the new statement, the earlier ones go.
            for (size_t i = 0; i + 1 < same.size(); ++i)
                ZelAPI_POST_MacDeLine(ctx, same[i]);
            // The predecessor is noted before the line goes, so the new statement takes exactly
            // the place of the old one.
            ZelLine* before = same.back()->prev;
            ZelAPI_POST_MacDeLine(ctx, same.back());
            if (!lines.empty()) ZelAPI_POST_MacAlin(before, statement.c_str());
            RecompileIfCompiled(ctx, macro);
            return BlockOutcome::Replaced;
        }
        if (lines.empty()) return BlockOutcome::Unchanged;
        // No statement of this kind exists yet, so the new one becomes the first in the block,
        // right after its start marker.
        ZelAPI_POST_MacAlin(block.start, statement.c_str());
        RecompileIfCompiled(ctx, macro);
        return BlockOutcome::Inserted;
    }
    if (!AskCustomMacro()) return BlockOutcome::Declined;
    InsertBlockBeforeLast(macro, lines);
    RecompileIfCompiled(ctx, macro);
    return BlockOutcome::Inserted;
}

BlockOutcome WriteOutputBlock(GlVar ctx, const char* macroName, const std::vector<std::string>& lines) {
    ZelMacro* macro = FindCommandMacro(ctx, macroName, 0);
    if (!macro) {
        return CreateMacro(ctx, macroName, lines, kOutputPlacements) ? BlockOutcome::Created
                                                                     : BlockOutcome::NoMacros;
    }
    BlockOutcome outcome = BlockOutcome::Declined;
    const MenuBlock block = FindMenuBlock(ctx, macro, true);
    if (block.start) {
        for (ZelLine* l = block.start->next; l && l != block.end && l != macro->last;) {
            ZelLine* next = l->next;
            // Only lines of kind 11 are removed; other lines of the block stay and end up before
            // the new ones.
            if (LineStatementKind(ctx, l->text) == 11) ZelAPI_POST_MacDeLine(ctx, l);
            l = next;
        }
        // Read after the deletions, because a line that stood before the end marker may be gone by
        // now.
        ZelLine* after = block.end ? block.end->prev : macro->last->prev;
        InsertLines(after, lines);
        outcome = BlockOutcome::Replaced;
    } else if (AskCustomMacro()) {
        InsertBlockBeforeLast(macro, lines);
        outcome = BlockOutcome::Inserted;
    }
    RecompileIfCompiled(ctx, macro);
    return outcome;
}

void DeleteMenuVariableLine(GlVar ctx, const char* variable, int emulator) {
    std::string macroName = "INIT/*";
    std::string name = variable ? variable : "";
    if (ZelTableVar* t = ZelAPI_POST_InterGetTable(ctx, name.c_str())) {
        if (t->macro) macroName = t->macro;
        if (t->variable) name = t->variable;
    }
    ZelMacro* macro = LookupMacro(ctx, macroName.c_str(), 0, emulator);
    if (!macro) return;
    bool inside = false;
    for (ZelLine* l = macro->first; l; l = l->next) {
        const int marker = ZelAPI_POST_IsMarker(ctx, l->text, "MENU", "-");
        if (marker) {
            // The second marker closes the block. A line of the same variable outside the block
            // belongs to the user and is not touched.
            if (inside) return;
            inside = true;
        }
        if (inside && ZelAPI_POST_IsVarStr(ctx, l->text, name.c_str())) {
            // Only the first match is deleted, and the macro is not recompiled here.
            ZelAPI_POST_MacDeLine(ctx, l);
            return;
        }
        if (l == macro->last) return;
    }
}

StartupSnapshot::StartupSnapshot(GlVar ctx) : m_ctx(ctx) {
    ZelMacro* first = ZelAPI_POST_GetStPntm(ctx);
    for (int selector : {0, 1}) {
        ZelMacro* m = first
                          ? ZelAPI_POST_GetMacPntp(first, selector ? "INIT_REVPOST/*" : "INIT/*", 0, selector)
                          : nullptr;
        // A macro that is absent now is not recorded, so Restore does nothing about one created
        // later.
        if (!m || !m->first || !m->last) continue;
        // The macro is kept by pointer and only the lines between its first and last are copied.
        // The macro must therefore still exist at Restore, and changes to those two lines are not
        // undone.
        Kept k{m, {}};
        for (ZelLine* l = m->first->next; l && l != m->last; l = l->next)
            k.body.push_back(l->text ? l->text : "");
        m_kept.push_back(std::move(k));
    }
}

void StartupSnapshot::Restore() const {
    for (const Kept& k : m_kept) {
        ZelMacro* m = k.macro;
        std::vector<std::string> now;
        for (ZelLine* l = m->first->next; l && l != m->last; l = l->next)
            now.push_back(l->text ? l->text : "");
        // A macro whose lines are unchanged is skipped, which spares it the rewriting and the
        // recompiling.
        if (now == k.body) continue;
        // The line after the first is deleted again and again until the last one follows directly;
        // the first line then serves as the anchor for the saved body.
        while (m->first->next && m->first->next != m->last)
            ZelAPI_POST_MacDeLine(m_ctx, m->first->next);
        InsertLines(m->first, k.body);
        RecompileIfCompiled(m_ctx, m);
    }
}

// ---- modified flag ----

std::string ProjectFingerprint(GlVar ctx) {
    // The text serves only for comparison, with tags such as #M and #G keeping the sections apart.
    // A change is noticed only if it alters something appended here, so new project data that
    // should count as a modification has to be added.
    std::string f = std::to_string(ZelAPI_POST_GetCheckList(ctx)) + "\n";
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(ctx); m; m = m->next) {
        f += "#M\n";
        for (ZelLine* l = m->first; l; l = l->next) {
            f += l->text ? l->text : "";
            f += '\n';
            if (l == m->last) break;
        }
    }
    for (ZelModeGroup* g = ctx && ctx->prj ? ctx->prj->groups : nullptr; g; g = g->next) {
        f += "#G ";
        f += g->name ? g->name : "";
        f += g->initial && g->initial->name ? std::string(" ") + g->initial->name : std::string();
        for (ZelMember* m = g->first; m; m = m->next) {
            f += "\n ";
            f += m->name ? m->name : "";
            for (int i = 0; i < m->nfuncs; ++i)
                if (m->funcs[i]) f += std::string(" ") + (m->funcs[i]->name ? m->funcs[i]->name : "");
        }
        f += '\n';
    }
    char buf[64];
    for (const ZelCeTool* t = ctx && ctx->prj ? ctx->prj->ceTools : nullptr; t; t = t->next) {
        f += "#T " + std::to_string(t->number) + " " + (t->name ? t->name : "") + " " +
             std::to_string(t->type);
        for (double v : {t->diameter, t->radius, t->length, t->gaugeX, t->gaugeY, t->corr[0], t->corr[1],
                         t->corr[2], t->offset, t->dir[0], t->dir[1], t->dir[2]}) {
            // Seventeen significant digits tell any two different finite doubles apart, so even
            // the smallest edit shows.
            std::snprintf(buf, sizeof buf, " %.17g", v);
            f += buf;
        }
        f += " " + std::to_string(t->lengthCorr) + " " + std::to_string(t->radiusCorr) + "\n";
    }
    ZelCeOrigin* o = ctx ? ZelAPI_POST_GetStCEorigin(ctx) : nullptr;
    // The engine may hand back an entry from the middle of the list, so the walk first goes back
    // to its head.
    while (o && o->prev)
        o = o->prev;
    for (; o; o = o->next) {
        f += "#O " + std::string(o->name ? o->name : "") + " " + std::to_string(o->index);
        for (int i = 0; i < o->count; ++i) {
            std::snprintf(buf, sizeof buf, " %s=%.17g", o->axes[i] ? o->axes[i] : "", o->values[i]);
            f += buf;
        }
        f += "\n";
    }
    return f;
}

bool MarkModifiedIfChanged(GlVar ctx, const std::string& before) {
    // An unchanged project returns here with its flags as they were: an earlier modification is
    // never cleared.
    if (ProjectFingerprint(ctx) == before) return false;
    Studio().projectModified = 1;
    // The studio flag above is set even when no document is active.
    if (CQuintarDoc* doc = GetActiveProjectDoc()) doc->SetModifiedFlag(true);
    return true;
}

// ---- registers ----

std::vector<RegisterChoice> RegisterChoices(GlVar ctx, const char* firstText) {
    // Entry 0 carries the given text and no register; it stands for no choice, and the functions
    // below rely on that position.
    std::vector<RegisterChoice> out{{firstText, nullptr}};
    ZelRegister* r = ZelAPI_POST_GetConAddr(ctx);
    while (r && r->prev)
        r = r->prev;
    for (; r; r = r->next)
        if (!r->hidden && r->name) out.push_back({r->name, r});
    return out;
}

int FindRegisterChoice(const std::vector<RegisterChoice>& choices, const std::string& name) {
    // The search starts at 1, so a register named like the first text cannot match entry 0. A name
    // that is not found gives 0 and so selects that entry.
    for (size_t i = 1; i < choices.size(); ++i)
        if (ZelAPI_POST_OstrCmp(choices[i].text.c_str(), name.c_str()) == 0) return static_cast<int>(i);
    return 0;
}

std::string RegisterChoiceName(const std::vector<RegisterChoice>& choices, int index) {
    // An index out of range, such as -1 for no selection, gives an empty name, as does entry 0
    // with its null register.
    if (index < 0 || index >= static_cast<int>(choices.size()) || !choices[index].reg) return {};
    return choices[index].reg->name ? choices[index].reg->name : "";
}

// ---- tool texts ----

std::string VariableToolText(const char* variable, const char* macro) {
    return Studio_(IDS_MACRO_TIP) + " : " + macro + "\n" + variable;
}

std::string ModeToolText(const char* group, const char* member) {
    return std::string("MODE.") + group + "." + member;
}

// ---- navigation ----

NavButtons NavigationButtons(bool wizardRunning, bool lastStep) {
    NavButtons b;
    b.backShown = wizardRunning;
    // The next button disappears only on the wizard's last step, where the close button reads
    // Finish. Outside the wizard lastStep has no effect: no back button, and OK and Cancel as
    // captions.
    b.nextShown = !(wizardRunning && lastStep);
    b.nextCaption = Studio_(wizardRunning ? IDS_NEXT : IDS_OK_BUTTON);
    b.closeCaption = Studio_(wizardRunning ? (lastStep ? IDS_FINISH : IDS_CLOSE) : IDS_CANCEL_BUTTON);
    return b;
}

NavAction WizardDialogBack(NewPostWizardState& wizard) {
    wizard.result = kWizardBack;
    return NavAction::Confirm;
}

NavAction WizardDialogNext(NewPostWizardState& wizard) {
    wizard.result = kWizardNext;
    return NavAction::Confirm;
}

NavAction WizardDialogClose(NewPostWizardState& wizard) {
    wizard.result = kWizardClose;
    // In a running wizard closing confirms the dialog, so the values are kept; outside it the same
    // button cancels. The result is set in both cases.
    return Studio().wizardActive ? NavAction::Confirm : NavAction::Cancel;
}

NavAction WizardDialogEscape(NewPostWizardState& wizard) {
    // Escape cancels in both cases, and outside a running wizard it leaves the result unchanged.
    if (Studio().wizardActive) wizard.result = kWizardClose;
    return NavAction::Cancel;
}

} // namespace quintar::settings
