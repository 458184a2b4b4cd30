// Output sequences: SEQUENCE statements of the macro SEQUENCE/* <-> sequence records.
//
// Text form, one statement per line of SEQUENCE/*:
//   SEQUENCE(NAME="S", ACTIVE="ON", FORCE_ALL="1", SEQNO_ALL="ON", CONDITION_ALL="A>0")
//   SEQUENCE(NAME="S", LINE=1, SEQNO="ON", FORCE="1", CONDITION="..", MACRO="..", MP="PART",
//            WPLANE="ON", RTCP="ON", TOOL="1", HOOK="OFF", REPORT="ON", X, Y, VALUE="1", WFORCE="1",
//            WCONDITION="..")
// Words are the plain items in order; VALUE, WFORCE and WCONDITION belong to the word before them.
#pragma once

#include "zelrec.h"

namespace zel::project {

// A new chain read from SEQUENCE/* (null when there is none); the caller owns it.
ZelSequence* ReadSequences(GlVar ctx);
// Replaces SEQUENCE/* by the chain's statements (no macro for an empty chain).
void WriteSequences(GlVar ctx, ZelSequence* first);
void FreeSequences(ZelSequence* any);

}  // namespace zel::project
