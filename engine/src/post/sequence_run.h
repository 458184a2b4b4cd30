// Output sequences at run time: SEQUENCE(NAME="S", ACTIVE=ON|ONCE|OFF) writes the lines of the
// project's sequence S (its SEQUENCE/* definitions) as NC blocks.
#pragma once

#include <vector>

#include "lang/interp.h"
#include "zelrec.h"

namespace zel::post {

bool SequenceStatement(GlVar ctx, int code, const ZelStatement* stmt, const std::vector<lang::StmtArg>& args,
                       lang::EvalError& err);
// Forgets the sequences read and the ONCE marks (at the start and the end of a run).
void ResetSequences(GlVar ctx);

} // namespace zel::post
