/*
 * Carries the rapid, linear and circle pages between the active document and plain structs. Load
 * fills all three pages and keeps the codes it found in previous and the rapid page's register in
 * oldSpecial; the Apply methods need these to know what the old function has to hand over. Each
 * Apply checks its input, writes the start-up variables under a snapshot, then rebinds its MOTION
 * members through RedefineModeGroup and marks the document as modified. Variables go first because
 * their write can be refused and rolled back, while the later steps have no failure path.
 */
#include "controller/MotionParameters.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "settings/protocol/MenuBlocks.h"
#include "settings/protocol/SettingsProtocol.h"

#include "zelapi.h"

#include <cctype>
#include <cstdio>

namespace quintar::controller {
namespace {

using settings::SettingVar;

// Same order as CirclePage::codes and as entries 2 to 5 of the field list in Load. ApplyCircle
// requires a code for the first two.
const char* const kCircleMembers[4] = {"CLW", "CCLW", "CLW_3D", "CCLW_3D"};
// Indexed by the column of BreakLineRow::cells, so column 0, the count, is stored under MUL.
const char* const kBreakNames[5] = {"MUL", "EXP", "FED", "SPD", "COND"};

GlVar Context() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

// Strips blanks and tabs at both ends and keeps inner ones; a string of nothing else becomes
// empty, which is how CheckCode detects a blank edit.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

std::string Upper(std::string s) {
    // The cast to unsigned char matters: toupper is undefined for the negative values a plain char
    // can hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// k counts from 1 and column from 0: BreakName(3, 2) gives SYSTEM.BREAK_LINE_FED[3].
std::string BreakName(int k, int column) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "SYSTEM.BREAK_LINE_%s[%d]", kBreakNames[column], k);
    return buf;
}

// The buffer starts empty, so a variable counts as existing when the query leaves some text in it.
bool Exists(GlVar ctx, const char* name) {
    char buf[512] = "";
    ZelAPI_POST_GetInit(ctx, name, buf, 0);
    return buf[0] != 0;
}

// A code edit must name a code: an empty edit would leave the member unbound.
bool CheckCode(const std::string& code, const char* member, std::string* error) {
    if (!Trim(code).empty()) return true;
    if (error) *error = std::string("Enter the function code of MOTION.") + member + ".";
    return false;
}

// Gives the function of this code the list only if it has no use list yet. It therefore has to run
// after MoveList, so that a list inherited from the previous code wins over the default.
void DefaultList(GlVar ctx, const std::string& code, const char* list) {
    ZelFunction* f = ZelAPI_POST_GpFunc(ctx, code.c_str());
    if (!f || f->use) return;
    ZelAPI_POST_ConFuncUse(ctx, f, list, 0);
    ZelAPI_POST_ConConAddr(ctx, f, 0);
}

// Hands the use list over instead of copying it. The source pointer is cleared so that two
// functions never hold the same list, and a target that already has a list keeps its own.
void MoveList(ZelFunction* from, ZelFunction* to) {
    if (!from || !to || from == to || !from->use || to->use) return;
    to->use = from->use;
    from->use = nullptr;
}

void Modified() {
    if (CQuintarDoc* doc = GetActiveProjectDoc()) doc->SetModifiedFlag(true);
}

// Writes the variables all or nothing: a refused one puts the start-up macros back.
bool WriteAll(GlVar ctx, const std::vector<SettingVar>& vars, std::string* error) {
    // The snapshot has to be older than the first change. ApplyLinear takes its own instead of
    // calling this function, because it deletes lines before it writes.
    settings::StartupSnapshot snapshot(ctx);
    if (settings::WriteVariables(ctx, vars)) return true;
    snapshot.Restore();
    if (error) *error = "A start-up variable cannot be set; nothing was written.";
    return false;
}

} // namespace

std::vector<std::string> MotionPageTitles(bool emulator) {
    if (emulator) return {"Rapid and From point processing", "Circular interpolation"};
    return {"Rapid and From point processing", "Linear break processing", "Circular interpolation", "Nurbs fitting",
            "Arc fitting", "Line fitting", "Shape repetition"};
}

// Numbers pages from 1 in the order of the chosen list, so circular interpolation is page 3
// normally and page 2 in emulator mode. An index outside the list gives an empty string.
std::string MotionPageHeader(bool emulator, int index) {
    const auto titles = MotionPageTitles(emulator);
    if (index < 0 || static_cast<size_t>(index) >= titles.size()) return {};
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s %d ... %s", "Page", index + 1, titles[static_cast<size_t>(index)].c_str());
    return buf;
}

std::string MotionCodeTip(const char* member) { return std::string("MODE.MOTION.") + member; }
std::string MotionVariableTip(const char* variable) { return std::string("Macro : INIT/*\n") + variable; }

// Returns false and leaves the pages as they were when no document is active.
bool MotionParametersModel::Load() {
    GlVar ctx = Context();
    if (!ctx) return false;
    WarnIfMacroOpen("INIT/*");
    // Start from defaults, so that a value skipped below, such as the special register, does not
    // survive from an earlier load.
    rapid = RapidPage();
    linear = LinearPage();
    circle = CirclePage();
    // The order fixes the indices used below: 0 for rapid, 1 for linear, 2 to 5 for the circle
    // members.
    std::vector<settings::ModeField> fields{{"POSITION"}, {"LINEAR"}, {"CLW"}, {"CCLW"}, {"CLW_3D"}, {"CCLW_3D"}};
    settings::ReadModeGroup(ctx, "MOTION", fields);
    rapid.code = rapid.previous = fields[0].previous;
    linear.code = linear.previous = fields[1].previous;
    for (int i = 0; i < 4; ++i) circle.codes[i] = circle.previous[i] = fields[2 + i].previous;

    std::string type, special;
    settings::ReadVariable(ctx, settings::TextVar("GLOBAL.RAPID_TYPE", &type, ""));
    // Any text other than RAPID_BREAK, including an empty one, reads as no break-up.
    rapid.breakUp = type == "RAPID_BREAK";
    settings::ReadVariable(ctx, settings::IntVar("GLOBAL.RAPID_RESTORE_FEED", &rapid.restoreFeed, 0));
    settings::ReadVariable(ctx, settings::IntVar("GLOBAL.FROM", &rapid.from, -1));
    settings::ReadVariable(ctx, settings::IntVar("GLOBAL.FROM_FIRST_ONLY", &rapid.fromFirstOnly, 0));
    settings::ReadVariable(ctx, settings::IntVar("SYSTEM.CONTROLLER_RAPID_TYPE", &rapid.controllerRapid, 0));
    settings::ReadVariable(ctx, settings::TextVar("GLOBAL.RAPID_SPECIAL", &special, ""));
    // The special register is taken over only if the POSITION function really uses it. Otherwise
    // special and oldSpecial both stay empty, and ApplyRapid has no old register to take off the
    // list.
    ZelFunction* position = rapid.code.empty() ? nullptr : ZelAPI_POST_GpFunc(ctx, rapid.code.c_str());
    if (position && !special.empty() && settings::MemberUsesRegister(position, special.c_str()) == 1)
        rapid.special = rapid.oldSpecial = special;

    // The string still holds the rapid type from above.
    type.clear();
    settings::ReadVariable(ctx, settings::TextVar("GLOBAL.LINEAR_TYPE", &type, ""));
    linear.breakUp = type == "LINEAR_BREAK";
    settings::ReadVariable(ctx, settings::IntVar("GLOBAL.SURFACE", &linear.surface, 0));
    for (int k = 1; k <= 5; ++k)
        for (int c = 0; c < 5; ++c) {
            // Cells are read as raw source text because a row mixes a bare number with quoted
            // expressions. The quotes stripped here are put back by ApplyLinear; the length test
            // keeps a lone quote from counting as both ends of a pair.
            char buf[512] = "";
            ZelAPI_POST_GetInit(ctx, BreakName(k, c).c_str(), buf, 0);
            std::string v = buf;
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            linear.rows[static_cast<size_t>(k - 1)].cells[static_cast<size_t>(c)] = v;
        }

    settings::ReadVariable(ctx, settings::IntVar("GLOBAL.CIRCLE_TYPE", &circle.type, -1));
    settings::ReadVariable(ctx, settings::IntVar("GLOBAL.CIRCLE_90", &circle.quadrants, 0));
    settings::ReadVariable(ctx, settings::IntVar("SYSTEM.HELICAL", &circle.helical, 0));
    settings::ReadVariable(ctx, settings::IntVar("GLOBAL.CIRCLE_ALLPLANE", &circle.allPlanes, 0));
    settings::ReadVariable(ctx, settings::DoubleVar("SYSTEM.CIRCLE_TOLER", &circle.tolerance, 0));
    settings::ReadVariable(ctx, settings::DoubleVar("SYSTEM.CIRCLE_MAX_CHORD", &circle.maxChord, 0));
    // Remembers whether the radius limits exist at all, since a value of 0 alone would not tell.
    // ApplyCircle writes a limit only when its flag is set.
    circle.hasMaxRadius = Exists(ctx, "GLOBAL.CIRCLE_MAXRAD");
    circle.hasMinRadius = Exists(ctx, "GLOBAL.CIRCLE_MINRAD");
    settings::ReadVariable(ctx, settings::DoubleVar("GLOBAL.CIRCLE_MAXRAD", &circle.maxRadius, 0));
    settings::ReadVariable(ctx, settings::DoubleVar("GLOBAL.CIRCLE_MINRAD", &circle.minRadius, 0));
    return true;
}

bool MotionParametersModel::ApplyRapid(std::string* error) {
    GlVar ctx = Context();
    if (!ctx || !CheckCode(rapid.code, "POSITION", error)) return false;
    // The variable descriptors take the addresses of these locals, so they must live until
    // WriteAll returns.
    std::string type = rapid.breakUp ? "RAPID_BREAK" : "RAPID";
    std::string special = Trim(rapid.special);
    if (!WriteAll(ctx,
                  {settings::TextVar("GLOBAL.RAPID_TYPE", &type, ""),
                   settings::IntVar("GLOBAL.RAPID_RESTORE_FEED", &rapid.restoreFeed, 0),
                   settings::IntVar("GLOBAL.FROM_FIRST_ONLY", &rapid.fromFirstOnly, 0),
                   settings::IntVar("GLOBAL.FROM", &rapid.from, -1),
                   settings::TextVar("GLOBAL.RAPID_SPECIAL", &special, ""),
                   settings::IntVar("SYSTEM.CONTROLLER_RAPID_TYPE", &rapid.controllerRapid, 0)},
                  error))
        return false;
    // Copies for the callback below; a code typed as " g0 " is stored as "G0".
    const std::string code = Upper(Trim(rapid.code)), previous = rapid.previous, oldSpecial = rapid.oldSpecial;
    settings::RedefineModeGroup(ctx, "MOTION", {"POSITION"}, {settings::ModeField("POSITION", code, previous, !previous.empty())},
                                [&](const settings::ModeField&) {
                                    ZelFunction* now = ZelAPI_POST_GpFunc(ctx, code.c_str());
                                    ZelFunction* before = previous.empty() ? nullptr : ZelAPI_POST_GpFunc(ctx, previous.c_str());
                                    std::vector<std::string> add, out;
                                    // The old register goes out and the new one in. If the choice
                                    // did not change, the same name stands in both lists.
                                    if (!special.empty()) add.push_back(special);
                                    if (!oldSpecial.empty()) out.push_back(oldSpecial);
                                    settings::SetMemberRegisterList(before, now, add, out);
                                    // MoveList has to precede DefaultList: it fills only a
                                    // function without a use list, so a default set first would
                                    // block the old list from moving.
                                    MoveList(before, now);
                                    DefaultList(ctx, code, "X,Y,Z,I,J,K");
                                });
    settings::SetCheckBit(ctx, 0x40);
    Modified();
    return true;
}

// Works in two stages: the cells are first collected and checked without touching the document,
// then the old lines are deleted and the collected ones written.
bool MotionParametersModel::ApplyLinear(std::string* error) {
    GlVar ctx = Context();
    if (!ctx || !CheckCode(linear.code, "LINEAR", error)) return false;
    std::string type = linear.breakUp ? "LINEAR_BREAK" : "LINEAR";
    std::vector<std::string> texts;  // kept alive for the variables
    std::vector<std::string> names;
    // FixedVar receives pointers into these strings, so the vectors must not reallocate while they
    // are filled. Five rows of five cells make 25 the most that can be added.
    texts.reserve(25);
    names.reserve(25);
    std::vector<SettingVar> vars{settings::IntVar("GLOBAL.SURFACE", &linear.surface, 0),
                                 settings::TextVar("GLOBAL.LINEAR_TYPE", &type, "")};
    std::vector<std::pair<std::string, std::string>> cells;  // name, source
    for (int k = 5; k >= 1; --k) {
        const BreakLineRow& row = linear.rows[static_cast<size_t>(k - 1)];
        // Set once the row has an equation or condition. A row with only a count is dropped: with
        // count 3 and feed "f/2" in row 1, FED[1] is stored as "F/2" in quotes and MUL[1] as 3;
        // without the feed, neither is.
        bool expression = false;
        for (int c = 4; c >= 1; --c) {
            const std::string v = Trim(row.cells[static_cast<size_t>(c)]);
            if (v.empty()) continue;
            // The text is wrapped in double quotes when stored, so one inside it would end the
            // string early.
            if (v.find('"') != std::string::npos) {
                if (error) *error = "An equation or condition cannot hold a double quote.";
                return false;
            }
            cells.push_back({BreakName(k, c), "\"" + Upper(v) + "\""});
            expression = true;
        }
        if (expression) {
            const std::string count = Trim(row.cells[0]);
            // A nonzero result means the text is not a number. An empty count passes and is stored
            // as 0.
            if (!count.empty() && ZelAPI_POST_InReal(count.c_str()) != 0) {
                if (error) *error = "The count of break line " + std::to_string(k) + " is not a number.";
                return false;
            }
            cells.push_back({BreakName(k, 0), count.empty() ? "0" : count});
        }
    }
    settings::StartupSnapshot snapshot(ctx);
    // All 25 lines go, so cells the user has emptied disappear; only the collected ones are
    // written again.
    for (int k = 1; k <= 5; ++k)
        for (int c = 0; c < 5; ++c) settings::DeleteMenuVariableLine(ctx, BreakName(k, c).c_str(), 0);
    for (auto& [name, source] : cells) {
        names.push_back(name);
        texts.push_back(source);
        vars.push_back(settings::FixedVar(names.back().c_str(), texts.back().c_str()));
    }
    if (!settings::WriteVariables(ctx, vars)) {
        snapshot.Restore();
        if (error) *error = "A start-up variable cannot be set; nothing was written.";
        return false;
    }
    const std::string code = Upper(Trim(linear.code)), previous = linear.previous;
    settings::RedefineModeGroup(ctx, "MOTION", {"LINEAR"}, {settings::ModeField("LINEAR", code, previous, !previous.empty())},
                                [&](const settings::ModeField&) {
                                    ZelFunction* now = ZelAPI_POST_GpFunc(ctx, code.c_str());
                                    ZelFunction* before = previous.empty() ? nullptr : ZelAPI_POST_GpFunc(ctx, previous.c_str());
                                    settings::SetMemberRegisterList(before, now, {}, {});
                                    MoveList(before, now);
                                    DefaultList(ctx, code, "X,Y,Z,I,J,K,R");
                                });
    settings::SetCheckBit(ctx, 0x40);
    Modified();
    return true;
}

bool MotionParametersModel::ApplyCircle(std::string* error) {
    GlVar ctx = Context();
    if (!ctx) return false;
    // The two 3D codes may stay empty; the callback below copes with that.
    for (int i = 0; i < 2; ++i)
        if (!CheckCode(circle.codes[i], kCircleMembers[i], error)) return false;
    // Both limits are accepted. The radii are checked even when their variables do not exist and
    // will not be written.
    for (double v : {circle.tolerance, circle.maxRadius, circle.minRadius})
        if (v < 0 || v > 1e15) {
            if (error) *error = "Enter a number from 0 to 1e15.";
            return false;
        }
    std::vector<SettingVar> vars{settings::IntVar("GLOBAL.CIRCLE_TYPE", &circle.type, -1),
                                 settings::IntVar("GLOBAL.CIRCLE_90", &circle.quadrants, 0),
                                 settings::IntVar("SYSTEM.HELICAL", &circle.helical, 0),
                                 settings::IntVar("GLOBAL.CIRCLE_ALLPLANE", &circle.allPlanes, 0),
                                 settings::DoubleVar("SYSTEM.CIRCLE_TOLER", &circle.tolerance, 0),
                                 settings::DoubleVar("SYSTEM.CIRCLE_MAX_CHORD", &circle.maxChord, 0)};
    if (circle.hasMinRadius) vars.push_back(settings::DoubleVar("GLOBAL.CIRCLE_MINRAD", &circle.minRadius, 0));
    if (circle.hasMaxRadius) vars.push_back(settings::DoubleVar("GLOBAL.CIRCLE_MAXRAD", &circle.maxRadius, 0));
    if (!WriteAll(ctx, vars, error)) return false;
    settings::SetCheckBit(ctx, 0x40);
    std::vector<settings::ModeField> fields;
    for (int i = 0; i < 4; ++i)
        fields.emplace_back(kCircleMembers[i], Upper(Trim(circle.codes[i])), circle.previous[i], !circle.previous[i].empty());
    settings::RedefineModeGroup(ctx, "MOTION", {"CLW", "CCLW", "CLW_3D", "CCLW_3D"}, fields,
                                [&](const settings::ModeField& f) {
                                    // An empty 3D code gives a null function here. MoveList
                                    // tolerates null, but DefaultList looks the code up again and
                                    // is therefore guarded.
                                    ZelFunction* now = f.code.empty() ? nullptr : ZelAPI_POST_GpFunc(ctx, f.code.c_str());
                                    ZelFunction* before = f.previous.empty() ? nullptr : ZelAPI_POST_GpFunc(ctx, f.previous.c_str());
                                    const bool flat = std::string(f.member) == "CLW" || std::string(f.member) == "CCLW";
                                    if (flat) settings::SetMemberRegisterList(before, now, {}, {});
                                    MoveList(before, now);
                                    if (now) DefaultList(ctx, f.code, "X,Y,Z,I,J,K,R");
                                });
    Modified();
    return true;
}

} // namespace quintar::controller
