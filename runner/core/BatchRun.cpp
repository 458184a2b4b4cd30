/*
 * Turns a list of input files into jobs with output paths, then writes them as a shell script,
 * runs them here, or does both, as the options say. StartBatch drives the whole path; the helpers
 * build names, quote and check words and write the file. A script line and a direct run are given
 * the same project, files, view, display and type. The options live in one shared object, while
 * the request comes from the caller.
 */
#include "core/BatchRun.h"

#include "fw/File.h"

#include "core/FolderPreferences.h"
#include "core/RunControl.h"
#include "core/RunNames.h"

#include "fw/Reporter.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runner {

// The object is made on the first call and lasts until the program ends, so changes made through
// the reference are seen by later callers.
BatchOptions& BatchSettings() {
    static BatchOptions options;
    return options;
}

// Folder "/out", stem "part" and extension "nc" give "/out/part.nc"; an empty folder gives
// "part.nc", and a null extension adds no dot. An empty name gives an empty path.
CString MakeOutputPath(const CString& outputFolder, const CString& name, const char* outputExtension) {
    if (name.IsEmpty()) return CString();
    CString path = outputFolder;
    if (!path.IsEmpty()) {
        const char last = path[path.GetLength() - 1];
        if (last != '/' && last != '\\') path += '/';
    }
    path += StemOfName(NameOfPath(name));
    if (outputExtension) path += CString(".") + outputExtension;
    return path;
}

// Within single quotes the shell treats no character as special except the quote itself. That one
// is written by closing the word, adding an escaped quote and opening it again: it's becomes
// 'it'\''s'. Empty text gives '', which still counts as an argument.
CString QuoteShellWord(const CString& text) {
    CString word = "'";
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '\'')
            word += "'\\''";
        else
            word += text[i];
    }
    return word + "'";
}

bool IsCommandLineName(const CString& name) {
    if (name.IsEmpty()) return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        // Without the cast, bytes of UTF-8 letters would be negative where char is signed, and
        // would be refused as control characters.
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7f || c == '"') return false;
    }
    // "/x:..." would read as an option.
    return !(name.GetLength() >= 3 && name[0] == '/' && name[2] == ':');
}

CString BatchScriptLine(const CString& program, const CString& project, const CString& input,
                        const CString& output, int view, int display, int type) {
    CString options;
    options.Format(" /v:%d /s:%d /c:%d\n", view, display, type);
    return QuoteShellWord(program) + " " + QuoteShellWord(project) + " " + QuoteShellWord(input) + " " +
           QuoteShellWord(output) + options;
}

CString BatchScriptText(const CString& program, const CString& project, const std::vector<BatchJob>& jobs,
                        int view, int display, int type) {
    CString text = "#!/bin/sh\n";
    for (const BatchJob& job : jobs)
        text += BatchScriptLine(program, project, job.input, job.output, view, display, type);
    return text;
}

bool WriteBatchScript(const CString& path, const CString& text, CString& error) {
    // The framework's save file: unnamed until it is complete, so a killed save leaves nothing behind.
    std::string target = path.str();
    // A bare file name gets "./" in front, so the target always names a folder.
    if (FolderOfPath(path).IsEmpty()) target = "./" + target;
    std::string temp;
    // Mode 0700 lets the owner run the script as well as read and write it.
    const int fd = fw::OpenSaveFile(target, 0700, temp);
    if (fd < 0) {
        error.Format("The batch script %s cannot be created.", path.GetString());
        return false;
    }
    const std::string& data = text.str();
    size_t written = 0;
    // write may accept fewer bytes than asked, so the loop goes on from where it stopped. An error
    // or a zero count ends it, and the short total then makes the save fail.
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // The data is flushed to disk before the file gets its name, and a failed step skips those
    // after it.
    const bool ok = written == data.size() && ::fsync(fd) == 0 && fw::PlaceSaveFile(fd, temp, target) == 0;
    if (!ok) fw::DropSaveFile(temp);
    // close stands first in the condition so that the descriptor is closed on the failed path too.
    if (::close(fd) != 0 || !ok) {
        error.Format("The batch script %s cannot be written.", path.GetString());
        return false;
    }
    return true;
}

BatchOutcome StartBatch(GlVar context, const BatchRequest& request, const BatchOptions& options) {
    if (request.project.IsEmpty()) {
        AppMessageBox("No postprocessor selected", kBatchCaption, MB_OK, 0);
        return BatchOutcome::StayOpen;
    }
    // The project is remembered as recently used even if no files were selected.
    ZelAPI_SetMRUFile(request.project.GetString());
    const int view = options.progress ? 4 : 0;
    if (request.inputs.empty()) {
        AppMessageBox("No files selected", kBatchCaption, MB_OK, 0);
        return BatchOutcome::Close;
    }
    std::vector<BatchJob> jobs;
    for (const CString& input : request.inputs)
        jobs.push_back({input, MakeOutputPath(request.outputFolder, input, ZelAPI_GetCodExtension())});

    // The script is checked and written before any run, so that a refusal leaves nothing half done.
    if (options.script) {
        // Keeps the first name that fails the check; later ones are not reported.
        CString bad;
        for (const CString& name : {request.program, request.project})
            if (bad.IsEmpty() && !IsCommandLineName(name)) bad = name;
        for (const BatchJob& job : jobs)
            for (const CString& name : {job.input, job.output})
                if (bad.IsEmpty() && !IsCommandLineName(name)) bad = name;
        CString error;
        if (!bad.IsEmpty()) {
            error.Format("The batch script is not written: the name\n%s\ncannot be passed on a command line.",
                         bad.GetString());
        } else {
            const CString folder =
                request.outputFolder.IsEmpty() ? CString("./") : WithFolderEnd(request.outputFolder);
            WriteBatchScript(folder + kBatchScriptName,
                             BatchScriptText(request.program, request.project, jobs, view,
                                             options.display ? 1 : 0, options.type),
                             error);
        }
        if (!error.IsEmpty()) AppMessageBox(error.GetString(), kBatchCaption, MB_OK, MB_ICONEXCLAMATION);
    }
    if (options.run && !IsRunInProgress()) {
        for (const BatchJob& job : jobs) {
            // A close of the window waits for the run in progress, not for the rest of the list.
            if (IsCloseRequested()) break;
            // A refused overwrite skips this job only, and the rest of the list goes on.
            if (!ConfirmOverwrite(context, job.output)) continue;
            int result = 0;
            {
                // The inner block ends the run state before the editor is opened for the output.
                ScopedRun run;
                result =
                    ZelAPI_RunPost(request.project.GetString(), job.input.GetString(), job.output.GetString(),
                                   "", nullptr, options.type, view, options.display ? 1 : 0, 0, context);
            }
            if (options.display && result) OpenOutputInEditor(context);
        }
    }
    // The outcome says only that the dialog may close; it does not tell whether the jobs
    // succeeded.
    return BatchOutcome::Close;
}

} // namespace runner
