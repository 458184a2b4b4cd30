// Environment variables and the program's command line as text.
#pragma once

#include <vector>

#include "fw/String.h"

namespace fw {

// The variable's value; empty when it is not set.
CString GetEnv(const char* name);

// The arguments after the program name as one line, joined by blanks; an argument holding a blank,
// tab or newline is put in double quotes, so the text splits back into the same arguments.
CString CommandLineText(int argc, const char* const* argv);

// The text with every double quote removed, wherever it stands.
CString RemoveQuotes(const char* text);

// Tokens of a command line: blanks inside double quotes are kept (tabs are not), then the text is
// split at blanks, tabs, newlines and double quotes; runs of them give no empty tokens.
std::vector<CString> SplitCommandLine(const char* text);

} // namespace fw
