// Statements and built-in functions of a post run that read its input, output and machine:
// CLREAD/CLRETURN over a read-ahead queue of the input, GETAPT, GETISO, GET_GRAMMAR, GET_FRAME,
// FEEDRATE, COORDINATE, and XML with the XML_* functions.
#pragma once

#include "post/clinput.h"
#include "zelrec.h"

namespace zel::post {

// Registers (on) or removes the statements and functions for a run of ctx over reader.
void RegisterRunFunctions(GlVar ctx, ClReader* reader, bool on);

// The run loop's next input statement: first the ones CLREAD read ahead, then the reader's. line
// gets the statement's first physical line.
ClReader::Result NextInput(GlVar ctx, ClReader& reader, ZelStatement*& out, int& line);

// The statement the run is at was read ahead by CLREAD before its turn came.
bool CurrentWasReadAhead(GlVar ctx);

}  // namespace zel::post
