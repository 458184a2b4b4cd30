// The examine tools' interpreter: "exam" commands over the engine's records, appending
// "name\nvalue[\ninfo]" entries to the context's examine list, and the output listing rebuilt
// from the run's output records.
#pragma once

#include "zelapi.h"

#include <string>
#include <vector>

namespace quintar {

inline constexpr int kOutputListingBlocks = 9999;
inline constexpr double kRadiansToDegrees = 57.29577951308232;

// The words of an "exam ..." command as the interpreter takes them: comma-separated, a quoted
// literal kept whole, an opening parenthesis taking the rest of the command.
std::vector<std::string> SplitExamTokens(const char* command);

// The value text of an examine entry ("*** UNDEFINED ***" without a value or for other kinds).
std::string ExamValueText(GlVar context, const ZelValue* value);
// Appends "name\nvalue" (and "\ndescription" for a described variable) to the examine list.
void FormatExamValue(const char* name, const ZelValue* value);
// Runs one command on the active project's context; the command text is left as it was.
void RunExamCommand(char* command);

// The text of an output block: its output words' addresses and values.
std::string BlockText(const ZelBlock* block);
// The texts of the run's last 9999 non-empty blocks; reads the records only.
std::vector<std::string> OutputBlockTexts(GlVar context);
// Appends them to the examine list.
void BuildOutputListing();

// The examine list's entries, and the list disposed of.
std::vector<std::string> TakeExamList(GlVar context);

} // namespace quintar
