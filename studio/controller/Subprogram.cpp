/*
 * Loads the GLOBAL.SUB_* variables of the active project into an editable model and writes them
 * back as one set. Open fills the fields and notes in `older` which of the five older names are in
 * use; that record then decides what VariableShown reports and what Variables lists for writing.
 * Confirm works on the context kept by Open, so Open has to succeed first. A refused write is
 * rolled back, while missing macros only bring a message.
 */
#include "controller/Subprogram.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include <cctype>

namespace quintar::controller {
namespace {

struct OlderName {
    const char* newer;
    const char* older;
};
// The rows stand in the order of the enum Older, because a row number is also used as the index
// into `older`. Moving a row without the enum would pair a variable with the wrong name.
const OlderName kOlder[5] = {{"GLOBAL.SUB_FUNC_END", "GLOBAL.SUB_END"},
                             {"GLOBAL.SUB_FUNC_CALL", "GLOBAL.SUB_CALL"},
                             {"GLOBAL.SUB_REG_START", "GLOBAL.SUB_START"},
                             {"GLOBAL.SUB_REG_CALL_START", "GLOBAL.SUB_REG1"},
                             {"GLOBAL.SUB_REG_CALL_REPEAT", "GLOBAL.SUB_REG2"}};

// Reads a text variable; true when it has a value.
bool ReadText(GlVar ctx, const char* name, std::string& into) {
    std::string value;
    // The default handed to the read is a marker, so a variable set to empty text still counts as
    // having a value. Without a value `into` keeps what it held.
    const char* unset = "\x01";
    settings::ReadVariable(ctx, settings::TextVar(name, &value, unset));
    if (value == unset) return false;
    into = value;
    return true;
}

void ReadInt(GlVar ctx, const char* name, int& into) {
    // The present value doubles as the default, so an unset variable leaves the member's initial
    // value, such as 1 for `incr`.
    settings::ReadVariable(ctx, settings::IntVar(name, &into, into));
}

// The leading command word of a macro's name ("SUBCALL" of "SUBCALL/*").
std::string CommandWord(const char* name) {
    std::string word;
    for (const char* p = name ? name : ""; *p && (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_'); ++p)
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return word;
}

} // namespace

bool CSubprogramModel::Open() {
    *this = CSubprogramModel(); // nothing of an earlier opening stays
    CQuintarDoc* doc = GetActiveProjectDoc();
    ctx_ = doc ? doc->Context() : nullptr;
    if (!ctx_) return false;
    ReadText(ctx_, "GLOBAL.SUB_FUNC_START", funcStart);
    // Older names are read before their newer ones, so the newer value wins when both are set and
    // the older one serves as fallback.
    older[kOldEnd] = ReadText(ctx_, "GLOBAL.SUB_END", funcEnd);
    ReadText(ctx_, "GLOBAL.SUB_FUNC_END", funcEnd);
    older[kOldCall] = ReadText(ctx_, "GLOBAL.SUB_CALL", funcCall);
    ReadText(ctx_, "GLOBAL.SUB_FUNC_CALL", funcCall);
    older[kOldStart] = ReadText(ctx_, "GLOBAL.SUB_START", regStart);
    ReadText(ctx_, "GLOBAL.SUB_REG_START", regStart);
    ReadText(ctx_, "GLOBAL.SUB_REG_END", regEnd);
    // The older variable fills both call registers. The two reads below then replace either one
    // that has a variable of its own.
    if ((older[kOldReg1] = ReadText(ctx_, "GLOBAL.SUB_REG1", regCallStart))) regCallEnd = regCallStart;
    ReadText(ctx_, "GLOBAL.SUB_REG_CALL_START", regCallStart);
    ReadText(ctx_, "GLOBAL.SUB_REG_CALL_END", regCallEnd);
    older[kOldReg2] = ReadText(ctx_, "GLOBAL.SUB_REG2", regRepeat);
    ReadText(ctx_, "GLOBAL.SUB_REG_CALL_REPEAT", regRepeat);
    ReadInt(ctx_, "GLOBAL.SUB_START_SEQNO_OFF", startSeqnoOff);
    ReadInt(ctx_, "GLOBAL.SUB_END_SEQNO_OFF", endSeqnoOff);
    ReadInt(ctx_, "GLOBAL.SUB_CALL_SEQNO_OFF", callSeqnoOff);
    ReadInt(ctx_, "GLOBAL.SUB_INCR", incr);
    ReadInt(ctx_, "GLOBAL.SUB_MESSAGE", message);
    ReadInt(ctx_, "GLOBAL.SUB_MOVE", move);
    ReadInt(ctx_, "GLOBAL.SUB_ACTIVE", active);
    ReadInt(ctx_, "GLOBAL.SUB_EXIST", style);
    registers = settings::RegisterChoices(ctx_);
    // A stored name that is no longer a register shows (and is written as) None.
    for (std::string* r : {&regStart, &regEnd, &regCallStart, &regCallEnd, &regRepeat})
        *r = settings::RegisterChoiceName(registers, settings::FindRegisterChoice(registers, *r));
    return true;
}

std::string CSubprogramModel::VariableShown(const char* newer) const {
    // With older[kOldEnd] set, "GLOBAL.SUB_FUNC_END" comes back as "GLOBAL.SUB_END"; a name
    // without an older form comes back unchanged.
    for (int i = 0; i < 5; ++i)
        if (older[static_cast<size_t>(i)] && std::string(kOlder[i].newer) == newer) return kOlder[i].older;
    return newer;
}

// The entries hold the addresses of this model's members, so the list is built afresh for a write
// and must not outlive the model.
std::vector<settings::SettingVar> CSubprogramModel::Variables() {
    using settings::IntVar;
    using settings::TextVar;
    std::vector<settings::SettingVar> v{IntVar("GLOBAL.SUB_EXIST", &style, 0),
                                        TextVar("GLOBAL.SUB_FUNC_START", &funcStart, "")};
    auto withOlder = [&](Older o, std::string* member) {
        v.push_back(TextVar(kOlder[o].newer, member, ""));
        // An older name in use gets the same member as the newer one, which keeps the two
        // variables from drifting apart.
        if (older[o]) v.push_back(TextVar(kOlder[o].older, member, ""));
    };
    withOlder(kOldEnd, &funcEnd);
    withOlder(kOldCall, &funcCall);
    withOlder(kOldStart, &regStart);
    v.push_back(TextVar("GLOBAL.SUB_REG_END", &regEnd, ""));
    withOlder(kOldReg1, &regCallStart);
    v.push_back(TextVar("GLOBAL.SUB_REG_CALL_END", &regCallEnd, ""));
    withOlder(kOldReg2, &regRepeat);
    for (auto [name, member] : {std::pair{"GLOBAL.SUB_START_SEQNO_OFF", &startSeqnoOff},
                                {"GLOBAL.SUB_END_SEQNO_OFF", &endSeqnoOff},
                                {"GLOBAL.SUB_CALL_SEQNO_OFF", &callSeqnoOff},
                                {"GLOBAL.SUB_INCR", &incr},
                                {"GLOBAL.SUB_MESSAGE", &message},
                                {"GLOBAL.SUB_MOVE", &move},
                                {"GLOBAL.SUB_ACTIVE", &active}})
        v.push_back(IntVar(name, member, 0));
    return v;
}

std::vector<std::string> CSubprogramModel::MissingMacros() const {
    std::vector<std::string> missing;
    for (const char* word : {"SETUP", "FINDSETUP", "SUBCALL", "SUBDEFINE", "SUBMOVE"}) {
        bool found = false;
        // Without a context the chain is empty and all five words are reported as missing.
        for (ZelMacro* m = ctx_ ? ZelAPI_POST_GetStPntm(ctx_) : nullptr; m && !found; m = m->next)
        {
            if (!(m->flags & ZM_POST) || !m->name) continue;
            char* text = ZelAPI_POST_gCldTxt(m->name);
            found = CommandWord(text) == word;
            ZelAPI_POST_Free(reinterpret_cast<void**>(&text));
        }
        if (!found) missing.push_back(word);
    }
    return missing;
}

bool CSubprogramModel::Confirm() {
    if (!ctx_) return false;
    // Taken before the first write, so that Restore can undo variables already written when a
    // later one is refused.
    settings::StartupSnapshot snapshot(ctx_);
    if (!settings::WriteVariables(ctx_, Variables())) {
        snapshot.Restore();
        return false;
    }
    // The variables are already written here; the message does not undo them or change the result.
    if (!MissingMacros().empty()) AppMessageBox(kSubprogramMacrosMissing, nullptr, 0, 0x40);
    Studio().projectModified = 1;
    return true;
}

} // namespace quintar::controller
