// Message definitions of a context: appending records, and reading the error definition files
// system.err and user.err.
#pragma once

#include <string>

#include "zelrec.h"

namespace zel::project {

// A copy of text as a new definition after the most recent one, which it becomes.
ZelMessage* AppendMessage(GlVar ctx, int id, const char* text, unsigned flags);

// Reads "<folder>system.err" and "<folder>user.err" into the context's definitions: a known id takes
// the record's text and flags, an unknown one is appended (system.err records with ZMSG_SYSTEM). A
// bad record is skipped with warning 68 and its line; a missing file is no error.
void ReadErrorFiles(GlVar ctx, const std::string& folder);

}  // namespace zel::project
