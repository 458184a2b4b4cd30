// Statements and built-in functions of a post run that read its input, output and machine:
// CLREAD/CLRETURN over a read-ahead queue of the input, GETAPT, GETISO, GET_GRAMMAR, GET_FRAME,
// FEEDRATE, COORDINATE, and XML with the XML_* functions.
#pragma once

#include <array>
#include <cstddef>
#include <deque>

#include "lang/interp.h"
#include "post/clinput.h"
#include "zelrec.h"

namespace zel::post {

// A statement read ahead by CLREAD and its first physical line.
struct InputAhead {
    ZelStatement* st = nullptr;
    int line = 0;
};

// What the run loop's next input needs of the run's input record (the reader holds it as its
// RunInput while the run's functions are registered).
struct InputCore {
    static constexpr size_t kHistory = 100;  // statements GETAPT can look back on
    std::deque<InputAhead> queue;            // read ahead, their turn not come yet
    // The statements run, the current one at historyNext - 1: a ring that holds their records, each
    // given back to the reader when it falls out, so that their texts are read where they lie.
    std::array<ZelStatement*, kHistory> history{};
    size_t historyNext = 0, historyCount = 0;
    bool currentAhead = false;
};

// Registers (on) or removes the statements and functions for a run of ctx over reader.
void RegisterRunFunctions(GlVar ctx, ClReader* reader, bool on);

// The run loop's next input statement: first the ones CLREAD read ahead, then the reader's. line
// gets the statement's first physical line. The record stays the input's (GETAPT reads it back):
// the caller neither frees nor recycles it.
ClReader::Result NextInput(GlVar ctx, ClReader& reader, ZelStatement*& out, int& line);
// NextInput in line for the reader's statement when nothing is read ahead (mostly). gotoWord: out
// is a GOTO of numbers as the reader wrote it (ClReader::ReadGoto; false tells nothing).
inline ClReader::Result NextInputHere(GlVar ctx, ClReader& reader, ZelStatement*& out, int& line, bool& gotoWord) {
    InputCore* st = static_cast<InputCore*>(reader.RunInput());
    if (!st || !st->queue.empty()) [[unlikely]] {
        gotoWord = false;
        ZelStatement* got = nullptr;  // kept apart, so that out need not live in memory
        ClReader::Result r = NextInput(ctx, reader, got, line);
        out = got;
        return r;
    }
    ClReader::Read got = reader.Take();
    ClReader::Result r = got.r;
    out = got.s;
    gotoWord = reader.ReadGoto();
    line = reader.StatementLine();
    st->currentAhead = false;
    if (r == ClReader::Result::Statement) {
        ZelStatement*& slot = st->history[st->historyNext];
        ZelStatement* gone = slot;
        slot = out;
        if (++st->historyNext == InputCore::kHistory) st->historyNext = 0;
        if (st->historyCount < InputCore::kHistory) ++st->historyCount;
        if (gone) reader.Recycle(gone);  // its memory holds a statement to come
    }
    return r;
}

// The statement the run is at was read ahead by CLREAD before its turn came.
bool CurrentWasReadAhead(GlVar ctx);

// The hooks (HOOK statements) that apply to input statement s before its macro (after false) or
// after it, run in the order they were made. replaced: an INCLUDE hook ran in place of the
// statement's own macro. Stopped when a hook macro stopped the run.
lang::RunStatus RunHooks(GlVar ctx, const ZelStatement* s, bool after, bool& replaced);
// RunHooks, answered in place when the run has no hooks (most runs).
inline lang::RunStatus RunHooksIfAny(GlVar ctx, const ZelStatement* s, bool after, bool& replaced) {
    if (!ctx->work || !ctx->work->hooks) {
        replaced = false;
        return lang::RunStatus::Returned;
    }
    return RunHooks(ctx, s, after, replaced);
}

} // namespace zel::post
