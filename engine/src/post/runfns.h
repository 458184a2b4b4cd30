// Statements and built-in functions of a post run that read its input, output and machine:
// CLREAD/CLRETURN over a read-ahead queue of the input, GETAPT, GETISO, GET_GRAMMAR, GET_FRAME,
// FEEDRATE, COORDINATE, and XML with the XML_* functions.
#pragma once

#include "lang/interp.h"
#include "post/clinput.h"
#include "zelrec.h"

namespace zel::post {

// Registers (on) or removes the statements and functions for a run of ctx over reader.
void RegisterRunFunctions(GlVar ctx, ClReader* reader, bool on);

// The run loop's next input statement: first the ones CLREAD read ahead, then the reader's. line
// gets the statement's first physical line. The record stays the input's (GETAPT reads it back):
// the caller neither frees nor recycles it.
ClReader::Result NextInput(GlVar ctx, ClReader& reader, ZelStatement*& out, int& line);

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
