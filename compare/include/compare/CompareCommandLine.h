// The compare without a window, for scripts and tests:
//   tamrel LIB1 LIB2 REPORT [/F:TEXT|/F:HTML]
// Options are one token each: a slash, a letter (case ignored), a colon and a value. The other
// check boxes keep their start values. Messages go to standard error.
#pragma once

#include <string>
#include <vector>

namespace tamrel {

std::string CompareUsageText();

// Runs one compare; the exit code: 0 the report was written, 1 the compare stopped with a message,
// 2 the command line was not understood (the usage text is shown), 0 after "/?".
int RunCompareCommandLine(const std::vector<std::string>& args);

} // namespace tamrel
