// The command-line run: one post-processor job (APT/CL in, NC out) or one controller emulation
// (NC in, APT out), parsed from the program's command line and run without a window.
#pragma once

#include "fw/String.h"

#include <vector>

namespace runner {

// The engine calls a command-line run makes; the program's forwards them to the engine context.
class CommandLineEngine {
public:
    virtual ~CommandLineEngine() = default;
    virtual void SetQcStatusFlag(int flag) = 0;
    virtual void SetInterFile(const char* file) = 0;
    virtual void SetUserInter(const char* file) = 0;
    virtual void SetCldataInp(int type) = 0;
    // 1 when the run ended normally, else 0.
    virtual int RunPost(const char* project, const char* input, const char* output, const char* list,
                        int type, int view, int display) = 0;
    virtual int RunRevPost(const char* project, const char* input, const char* output, int type, int view,
                           int display) = 0;
    // Errors the last run reported (its summary's count).
    virtual int ErrorsReported() = 0;
};

enum class InputKind { Apt, Iso };

// What a command line asks for. Options that act at once (/@:, /F:, /U:) have already reached the
// engine when the parse ends, also when the line turns out wrong.
struct CommandLineJob {
    enum Outcome {
        Run,   // run the job
        Help,  // /? or /H: asked for the usage text
        Wrong, // more names than four, a bad /C: value, nothing but delimiters, or an empty name
    };
    Outcome outcome = Run;
    CString project;
    CString input;
    CString output;
    CString list;
    InputKind inputKind = InputKind::Apt;
    int cldataType = 4;
    int view = 2;
    int display = 1;
};

// One command-line text, split into names and options as the usage text describes.
CommandLineJob ParseCommandLine(const char* text, CommandLineEngine& engine);
// The program's arguments as the system hands them over: each one is one name or one option, never
// split or joined; an empty argument makes the line wrong.
CommandLineJob ParseCommandLineArguments(const std::vector<CString>& arguments, CommandLineEngine& engine);

// Exit status of a command-line run.
enum CommandLineStatus {
    kRunSucceeded = 0, // also: the usage text was asked for, or the run gave warnings only
    kRunFailed = 1,    // the run failed or reported an error; its messages went to standard error
    kUsageShown = 2,   // the command line was wrong; the usage text says how it goes
};

// Parses the command line and runs the job; the usage text for a help request or a wrong line.
int RunFromCommandLine(const char* text, CommandLineEngine& engine);
int RunFromCommandLineArguments(const std::vector<CString>& arguments, CommandLineEngine& engine);

CString CommandLineUsageText();
// Shows the usage text (information icon); returns the box's answer.
int ShowCommandLineUsage();

} // namespace runner
