#include "core/CommandLine.h"

#include "core/CldataTypes.h"

#include "fw/Environment.h"
#include "fw/NumText.h"
#include "fw/Reporter.h"

namespace runner {
namespace {

// /V: takes any number: the leading number of the whole value, truncated toward zero; 0 when there
// is none.
int ViewNumber(const char* value) {
    return fw::TruncToInt(fw::AtoF(value));
}

bool IsOption(const CString& token) {
    return token.GetLength() >= 3 && token[0] == '/' && token[2] == ':';
}

// Applies one option token; false when it asks for help or is unusable.
bool ApplyOption(const CString& token, CommandLineJob& job, CommandLineEngine& engine) {
    const char letter = token[1];
    const CString value = token.Mid(3);
    switch (letter) {
    case '?':
    case 'h':
    case 'H':
        job.outcome = CommandLineJob::Help;
        return false;
    case '@':
        if (value == "1") engine.SetQcStatusFlag(1);
        return true;
    case 'c':
    case 'C':
        if (!ParseCommandLineCldataType(value.GetString(), job.cldataType)) {
            job.outcome = CommandLineJob::Wrong;
            return false;
        }
        return true;
    case 'f':
    case 'F':
        engine.SetInterFile(value.GetString());
        return true;
    case 'i':
    case 'I':
        if (value.CompareNoCase("A") == 0)
            job.inputKind = InputKind::Apt;
        else if (value.CompareNoCase("I") == 0)
            job.inputKind = InputKind::Iso;
        return true;
    case 's':
    case 'S':
        if (!value.IsEmpty() && value[0] == '0') job.display = 0;
        return true;
    case 'u':
    case 'U':
        engine.SetUserInter(value.GetString());
        return true;
    case 'v':
    case 'V':
        job.view = ViewNumber(value.GetString());
        return true;
    default:
        return true; // other letters are ignored
    }
}

CommandLineJob ParseTokens(const std::vector<CString>& tokens, CommandLineEngine& engine) {
    CommandLineJob job;
    if (tokens.empty()) {
        // Four empty names cannot be a job.
        job.outcome = CommandLineJob::Wrong;
        return job;
    }
    CString* const positional[] = {&job.project, &job.input, &job.output, &job.list};
    int taken = 0;
    for (const CString& token : tokens) {
        if (IsOption(token)) {
            if (!ApplyOption(token, job, engine)) return job;
            continue;
        }
        if (taken >= 4) {
            job.outcome = CommandLineJob::Wrong;
            return job;
        }
        const CString head = token.Left(4).MakeUpper();
        if (head == "/FP:")
            job.project = token.Mid(4);
        else if (head == "/FI:")
            job.input = token.Mid(4);
        else if (head == "/FO:")
            job.output = token.Mid(4);
        else if (head == "/FL:")
            job.list = token.Mid(4);
        else
            *positional[taken++] = token;
    }
    return job;
}

int RunJob(const CommandLineJob& job, CommandLineEngine& engine) {
    if (job.outcome != CommandLineJob::Run) {
        ShowCommandLineUsage();
        return job.outcome == CommandLineJob::Help ? kRunSucceeded : kUsageShown;
    }
    int ok = 0;
    if (job.inputKind == InputKind::Apt) {
        engine.SetCldataInp(job.cldataType);
        ok = engine.RunPost(job.project.GetString(), job.input.GetString(), job.output.GetString(),
                            job.list.GetString(), job.cldataType, job.view, job.display);
    } else {
        ok = engine.RunRevPost(job.project.GetString(), job.input.GetString(), job.output.GetString(),
                               job.cldataType, job.view, job.display);
    }
    if (ok) return engine.ErrorsReported() > 0 ? kRunFailed : kRunSucceeded;
    AfxMessageBox(job.inputKind == InputKind::Apt ? "The post-processor run failed."
                                                  : "The controller emulation run failed.",
                  MB_ICONERROR);
    return kRunFailed;
}

} // namespace

CommandLineJob ParseCommandLine(const char* text, CommandLineEngine& engine) {
    return ParseTokens(fw::SplitCommandLine(text), engine);
}

CommandLineJob ParseCommandLineArguments(const std::vector<CString>& arguments, CommandLineEngine& engine) {
    for (const CString& argument : arguments)
        if (argument.IsEmpty()) {
            CommandLineJob job;
            job.outcome = CommandLineJob::Wrong;
            return job;
        }
    return ParseTokens(arguments, engine);
}

int RunFromCommandLine(const char* text, CommandLineEngine& engine) {
    return RunJob(ParseCommandLine(text, engine), engine);
}

int RunFromCommandLineArguments(const std::vector<CString>& arguments, CommandLineEngine& engine) {
    return RunJob(ParseCommandLineArguments(arguments, engine), engine);
}

CString CommandLineUsageText() {
    CString text = "Sundrel Input Specifications\n\n"
                   "Sundrel <project file> <input file> <output file> <list file> </options>\n\n"
                   "Options:\n"
                   "\t/I:A\tInput APT format (def)\n"
                   "\t/I:I\tInput ISO format\n\n"
                   "\t/V:2\tFull window display (def)\n"
                   "\t/V:1\tInformation window display\n"
                   "\t/V:0\tNo window display\n\n"
                   "If APT input option, specify cldata type:\n";
    const auto& entries = CldataUsageEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        text.AppendFormat("\t/C:%d\t%s\n%s", entries[i].type, entries[i].name,
                          i + 1 == entries.size() ? "\n" : "");
    text += "File names must be output in following order:\n"
            "\t<project> <input> <output>\n\n"
            "File names must use complete path name.\n\n";
    return text;
}

int ShowCommandLineUsage() {
    return AfxMessageBox(CommandLineUsageText().GetString(), MB_ICONINFORMATION);
}

} // namespace runner
