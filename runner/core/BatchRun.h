// The batch run of the runner's window: many APT/CL files posted with one project, and the script
// that repeats those runs through the runner's command line. The script is a POSIX shell script in
// which each name is one single-quoted word, so a blank, quote, "$" or backquote in a name can only
// name its file; names the command line cannot carry (a double quote, a control character, the
// form of an option) are refused.
#pragma once

#include "core/RunnerApplication.h"

#include "fw/String.h"

#include "zelapi.h"

#include <vector>

namespace runner {

inline constexpr const char* kBatchScriptName = "Mirtan.sh";
inline constexpr const char* kBatchCaption = "Sundrel Batch Process";

// Kept while the program runs; the dialog shows them again when it is reopened.
struct BatchOptions {
    bool run = true;
    bool script = false;
    bool progress = false;
    bool display = false;
    int type = 4;
    int kind = 0;
};
BatchOptions& BatchSettings();

// The output folder with a separator unless empty or ending in one, the name cut at its first "."
// and, when the engine has one, "." + the output extension.
CString MakeOutputPath(const CString& outputFolder, const CString& name, const char* outputExtension);

// The text as one word of a POSIX shell: in single quotes, each quote written as '\''.
CString QuoteShellWord(const CString& text);
// True when the runner's command line can carry the name as one argument.
bool IsCommandLineName(const CString& name);

// One line of the script: program, project, input and output, then /v: /s: /c:.
CString BatchScriptLine(const CString& program, const CString& project, const CString& input,
                        const CString& output, int view, int display, int type);

// The script text: "#!/bin/sh", then one line a job.
struct BatchJob {
    CString input;
    CString output;
};
CString BatchScriptText(const CString& program, const CString& project, const std::vector<BatchJob>& jobs,
                        int view, int display, int type);

// Writes the script through a temporary file in the same folder renamed over the target, executable
// by its owner. False with a reason when it cannot be written (an existing script stays as it was).
bool WriteBatchScript(const CString& path, const CString& text, CString& error);

// Start of the batch dialog, after the chosen entry's type was handed to the engine.
enum class BatchOutcome {
    StayOpen, // no post-processor: the dialog stays open
    Close,
};
struct BatchRequest {
    CString outputFolder;
    CString project;
    std::vector<CString> inputs; // full paths, in the order of the selection
    CString program = "sundrel";
};
BatchOutcome StartBatch(GlVar context, const BatchRequest& request, const BatchOptions& options);

} // namespace runner
