/*
 * Copies the project's tape record, the output-space setting and three start-up variables into
 * plain fields, and stores them again on Confirm. Check guards the ranges before anything is
 * changed. Confirm then writes the variables, the step that can be refused, and touches the tape
 * record only afterwards, so a false result leaves the record as it was.
 */
#include "controller/TapeFormat.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "settings/protocol/SettingsProtocol.h"

#include <cstring>

namespace quintar::controller {
namespace {

std::string Text(const char* s) { return s ? s : ""; }

// Gives the field a buffer of its own, so "%%" takes three bytes with the closing zero. Empty text
// gets either no buffer or a one-byte empty string, depending on absentWhenEmpty.
void Replace(char*& field, const std::string& text, bool absentWhenEmpty) {
    ZelAPI_POST_Free(reinterpret_cast<void**>(&field));
    if (absentWhenEmpty && text.empty()) return;
    field = ZelAPI_POST_GetCharMalloc(static_cast<int>(text.size()) + 1);
    std::memcpy(field, text.c_str(), text.size() + 1);
}

} // namespace

bool CTapeFormModel::Open() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    ctx_ = doc ? doc->Context() : nullptr;
    // Fetched from the engine in both Open and Confirm rather than kept in the model; without a
    // record both return false.
    ZelTape* tape = ctx_ ? ZelAPI_POST_GeTapeBlk(ctx_) : nullptr;
    if (!tape) return false;
    alignColumn = std::to_string(tape->alignColumn);
    blockStart = Text(tape->blockStart);
    blockEnd = Text(tape->blockEnd);
    endOfBlock = Text(tape->endOfBlock);
    startOfFile = Text(tape->startOfFile);
    endOfFile = Text(tape->endOfFile);
    continuation = Text(tape->continuation);
    lineLimit = tape->lineLimit;
    spaces = ZelAPI_POST_GetOutSpace(ctx_) != 0;
    settings::ReadVariable(ctx_, settings::DoubleVar("SYSTEM.CON_MEMORY", &memory, 0));
    settings::ReadVariable(ctx_, settings::IntVar("SYSTEM.CON_NOBLOCKS", &blocks, 0));
    settings::ReadVariable(ctx_, settings::DoubleVar("SYSTEM.CON_TOOLLIFE", &toolLife, 0));
    return true;
}

std::string CTapeFormModel::Check() const {
    // The tests run in a fixed order and the first failure decides the message, so one problem is
    // reported at a time.
    if (toolLife < 0 || toolLife > 1e26) return "Enter a number between 0.0 and 1e+26.";
    if (lineLimit < 0 || lineLimit > 99999999) return "Enter an integer between 0 and 99999999.";
    if (blocks < 0) return "Enter a positive integer.";
    return "";
}

bool CTapeFormModel::Confirm() {
    ZelTape* tape = ctx_ ? ZelAPI_POST_GeTapeBlk(ctx_) : nullptr;
    if (!tape) return false;
    if (const std::string problem = Check(); !problem.empty()) {
        AppMessageBox(problem.c_str(), nullptr, 0, 0x30);
        return false;
    }
    // Covers the case where one variable is written and the next is refused.
    settings::StartupSnapshot snapshot(ctx_);
    if (!settings::WriteVariables(ctx_, {settings::DoubleVar("SYSTEM.CON_MEMORY", &memory, 0),
                                         settings::IntVar("SYSTEM.CON_NOBLOCKS", &blocks, 0),
                                         settings::DoubleVar("SYSTEM.CON_TOOLLIFE", &toolLife, 0)})) {
        snapshot.Restore();
        return false;
    }
    ZelAPI_POST_SetOutSpace(ctx_, spaces ? 1 : 0);
    // An empty field means column 0, and the cast drops any decimals.
    tape->alignColumn = alignColumn.empty() ? 0 : static_cast<int>(ZelAPI_POST_GetRel(alignColumn.c_str()));
    // Empty block texts leave the field without a buffer, whereas the file texts and the
    // continuation below are stored as empty strings.
    Replace(tape->blockStart, blockStart, true);
    Replace(tape->blockEnd, blockEnd, true);
    Replace(tape->endOfBlock, endOfBlock, true);
    Replace(tape->startOfFile, startOfFile, false);
    Replace(tape->endOfFile, endOfFile, false);
    // Check has limited the value to 99999999, which fits an int.
    tape->lineLimit = static_cast<int>(lineLimit);
    Replace(tape->continuation, continuation, false);
    Studio().projectModified = 1;
    return true;
}

} // namespace quintar::controller
