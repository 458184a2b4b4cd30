// Engine messages: built-in definitions, raising, language texts.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "zelrec.h"

namespace zel {

enum : int {
    kMsgInvalidArgument = 1,
    kMsgSolveFailed = 45,
    kMsgCannotOpen = 50,
    kMsgInternal = 60,
    kMsgNotAvailable = 61,
    kMsgCannotWrite = 54,
    kMsgRunInProgress = 65,
    kMsgFileDamaged = 68,
    kMsgNewerVersion = 69,
};

// Hooks of a running post on its context's messages: decorate adds the run's position (flags line,
// command, macro, statement) to a text; act carries out the run flags (pprint, list, stop), with
// shown false when skip-error silences the message.
// locate gives where in the run an error or warning was raised ("pocket.apt:12: GOTO/1: macro
// GOTO/* line 4: "), empty when the run has nothing to say.
// Raise calls decorate only for messages with ZMSG_LINE, ZMSG_COMMAND, ZMSG_MACRO or ZMSG_STATEMENT,
// and act only for errors and messages with ZMSG_STOP, ZMSG_PPRINT or ZMSG_LIST.
struct RunMessageHooks {
    void (*decorate)(GlVar ctx, unsigned flags, std::string& text) = nullptr;
    void (*act)(GlVar ctx, int number, unsigned flags, const std::string& text, bool shown) = nullptr;
    std::string (*locate)(GlVar ctx) = nullptr;
};
void SetRunMessageHooks(const RunMessageHooks& hooks);

// Raises message number on ctx (null: no context) with text arguments for its format.
void Raise(GlVar ctx, int number, std::initializer_list<std::string_view> args = {});
// Raise(ctx, number, {arg}); a repeat that is only counted is told with fewer checks.
void RaiseOne(GlVar ctx, int number, const char* arg);
// Text of a message: the message-text callback, the project's definitions, the built-in text.
std::string MessageText(GlVar ctx, int number, unsigned* flags = nullptr);
// Substitutes %s, %d, %i, %f, %g and %c in order by the arguments ("%%" is one '%'); never
// interprets the format as printf would.
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args);

// One line on standard error for a message no callback took: "program: error 26: text" ("warning"
// for warnings, "message" for the rest); a located message is "program: where error 26: text".
void MessageToStderr(int number, unsigned flags, const std::string& text, const std::string& where = {});

// A message number shown more than this many times in one run is only counted from then on.
constexpr int kShownRepeats = 20;
// Starts counting the messages of a run on ctx (from nothing).
void BeginRunMessages(GlVar ctx);
// Ends the run's counting: one line per message number that was held back, through the error
// callback (standard error without one), in the order the numbers first came.
void ReportHeldBackMessages(GlVar ctx);

// Message 1 naming the function, on the current context.
void InvalidArgument(const char* function);
// Message 61 for a function of a later stage.
void NotAvailableYet(GlVar ctx, const char* function);

// Language text number (language file of the language folder, else the built-in English text);
// the pointer stays valid until the next call.
const char* LangText(int number);
// "\n"-separated file-dialog filter to the '|'-separated form, in place.
char* LangFilter(char* filter);

}  // namespace zel
