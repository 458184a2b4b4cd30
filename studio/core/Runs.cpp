/*
 * Runs the post-processor on lines typed in the test pane or on the files named in the execute
 * pane, and brings the result back to the panes. Start chooses between the two by workspace mode
 * and wraps them in the scene save and restore. Both runs put the file names into the document's
 * context first, then call either the engine directly or the startDebugRun callback, depending on
 * the shared debugRunRequested flag. That flag must be set before Start, and the runs clear it on
 * their way out, early returns included. While runInProgress is set, no second run can be started.
 */
#include "core/Runs.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "core/StudioStrings.h"

#include "fw/BusyCursor.h"
#include "fw/FileSystem.h"
#include "fw/Reporter.h"
#include "fw/Process.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace quintar {
namespace {

// An engine text released at the end of the scope.
struct EngineText {
    // The engine's free takes the address of the pointer. Copying is disabled because two owners
    // would release the same text twice.
    char* p = nullptr;
    explicit EngineText(char* text = nullptr) : p(text) {}
    ~EngineText() { ZelAPI_POST_Free(reinterpret_cast<void**>(&p)); }
    EngineText(const EngineText&) = delete;
    EngineText& operator=(const EngineText&) = delete;
};

// Just the first six characters count, with case, so "PARTNOX" matches "PARTNO" while "partno"
// does not. A shorter word fails at its terminator.
bool StartsWithSix(const char* word, const char* keyword) {
    return std::strncmp(word, keyword, 6) == 0;
}

// Looks up the first node, hands the list over for disposal and then clears the context's pointer,
// so that the next run starts a new list instead of appending to released nodes.
void DisposeGlobalList(GlVar ctx) {
    ZelStrNode* list = ZelAPI_POST_GetGlobList(ctx);
    if (list) {
        int count = 0;
        ZelStrNode* first = nullptr;
        ZelAPI_POST_cnttlist(&count, &first, list);
        ZelAPI_POST_DspModl(first ? first : list);
    }
    ZelAPI_POST_SetGloblList(ctx, nullptr);
}

// On false the caller's text is left alone, which lets RunTestCommands try a second file. An empty
// file counts as read and gives an empty text.
bool ReadWhole(const char* path, CString& text) {
    if (!path || !*path) return false;
    const CString native = fw::ResolveExistingPath(path);
    if (!fw::CanOpenForReading(native.GetString())) return false;
    std::ifstream in(native.GetString(), std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str().c_str();
    return true;
}

} // namespace

CString NormaliseTestLine(const char* line, int emulatorMode) {
    if (!line || ZelAPI_POST_EmptyBuf(line)) return {};
    CString trimmed(line);
    trimmed.Trim();
    if (trimmed.IsEmpty()) return {};
    const char* text = trimmed.GetString();
    // These three carry the split position from one call to the next, so the second split goes on
    // after the first word.
    int pos = 0, len = 0;
    char more = 0;
    // Outside emulator mode the word ends at the slash. PARTNO/HELLO splits into PARTNO and HELLO
    // and comes back as PARTNO/"HELLO"; text that already starts with a quote gets no second pair,
    // and a bare PPRINT becomes "PPRINT/".
    EngineText word(ZelAPI_POST_Split(0, 0, 0, text, emulatorMode ? "" : "/", &pos, &len, &more));
    if (!word.p) return {};
    for (const char* keyword : {"PPRINT", "PARTNO", "DISPLY", "INSERT"}) {
        if (!StartsWithSix(word.p, keyword)) continue;
        EngineText rest(more ? ZelAPI_POST_Split(0, 0, 0, text, "", &pos, &len, &more) : nullptr);
        CString entry;
        if (!rest.p || !*rest.p)
            entry.Format("%s/", word.p);
        else if (rest.p[0] == '"')
            entry.Format("%s/%s", word.p, rest.p);
        else
            entry.Format("%s/\"%s\"", word.p, rest.p);
        return entry;
    }
    // Lines with other words, such as GOTO/1,2,3, are passed on trimmed but otherwise as typed.
    return trimmed;
}

namespace {
// The run folder lives as long as the process that made it; a forked child leaves it alone.
struct RunFolder {
    CString path;
    pid_t owner = getpid();
    RunFolder() {
        // The framework's temporary folder comes first, then TMPDIR, then /tmp, so base is never
        // empty when its last character is read below.
        CString base = fw::GetTempFolder();
        if (base.IsEmpty()) {
            const char* tmp = std::getenv("TMPDIR");
            base = tmp && *tmp ? tmp : "/tmp";
        }
        if (base[base.GetLength() - 1] != '/') base += "/";
        std::string pattern = std::string(base.GetString()) + "quintar-run-XXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer. On
        // failure path stays empty, which is how callers learn that there is no folder.
        if (!mkdtemp(pattern.data())) return;
        chmod(pattern.c_str(), 0700);
        path = CString(pattern.c_str()) + "/";
    }
    ~RunFolder() {
        // A forked child that exits normally also runs static destructors; without the process
        // check it would delete the folder its parent is still using. The error code form keeps
        // remove_all from throwing inside a destructor.
        if (path.IsEmpty() || getpid() != owner) return;
        std::error_code ec;
        std::filesystem::remove_all(path.GetString(), ec);
    }
};
} // namespace

CString PrivateRunFolder() {
    // The folder is made on the first call and removed when the program ends. A failed attempt is
    // remembered too and not repeated.
    static RunFolder folder;
    return folder.path;
}

// The scene states are restored even when a run returns early, for example after a refused
// overwrite. In any other workspace mode nothing is run between the two callbacks.
void RunController::Start(CQuintarDoc& doc) {
    if (saveSceneStates) saveSceneStates();
    if (state.workspaceMode == kTestCommands)
        RunTestCommands(doc);
    else if (state.workspaceMode == kExecute)
        RunExecutePane(doc);
    if (restoreSceneStates) restoreSceneStates();
}

void RunController::StartWithoutDebugging(CQuintarDoc* doc) {
    if (!doc || state.runInProgress) return;
    Studio().debugRunRequested = 0;
    ZelAPI_POST_SetDebugger(doc->Context(), 0);
    Start(*doc);
}

// The runs read debugRunRequested to choose the debugger, so it is set before Start. The workspace
// mode is put back afterwards in case the debug run switched it.
void RunController::StartDebugging(CQuintarDoc* doc) {
    if (!doc || state.runInProgress) return;
    Studio().debugRunRequested = 1;
    const int mode = state.workspaceMode;
    Start(*doc);
    Studio().debugRunRequested = 0;
    state.workspaceMode = mode;
}

void RunController::StopProcessing(CQuintarDoc* doc) {
    // This only raises a flag in the context. The runs without the debugger reset it just before
    // ZelAPI_POST_PostMain, so an old request does not stop a new run.
    if (doc) doc->Context()->debug->stopRequest = 1;
    if (resetProgress) resetProgress();
}

void RunController::RunTestCommands(CQuintarDoc& doc) {
    StudioGlobals& studio = Studio();
    GlVar ctx = doc.Context();
    const int emulator = studio.emulatorMode;
    panes.testOutput.Empty();
    DisposeGlobalList(ctx);

    CString folder = PrivateRunFolder();
    if (folder.IsEmpty()) {
        const char* apt = ZelAPI_POST_GetAptDir();
        folder = apt ? apt : "";
    }
    const CString input = folder + "test.apt";
    const CString output = folder + "test.nc";
    ZelAPI_POST_SetClName(ctx, input.GetString());
    ZelAPI_POST_SetTapeName(ctx, output.GetString());

    // The loop keeps this pointer into the pane's text, so testText must not change until all
    // lines are split.
    const char* text = panes.testText.GetString();
    int pos = 0, len = 0;
    char more = 0;
    for (;;) {
        EngineText line(
            ZelAPI_POST_Split(0, 0, 0, text, studio.lineDelimiters.GetString(), &pos, &len, &more));
        if (!line.p) break;
        const CString entry = NormaliseTestLine(line.p, emulator);
        if (!entry.IsEmpty())
            ZelAPI_POST_SetGloblList(ctx,
                                     ZelAPI_POST_AddToList(ZelAPI_POST_GetGlobList(ctx), entry.GetString()));
        if (!more) break;
    }
    ZelStrNode* list = ZelAPI_POST_GetGlobList(ctx);
    // With only blank or skipped lines there is nothing to run, and the output pane stays empty.
    if (!list) {
        studio.debugRunRequested = 0;
        return;
    }
    // Outside emulator mode the entries are written one per line to the input file. In emulator
    // mode no file is written, and PostMain gets 1 as its second argument instead.
    if (!emulator) {
        int count = 0;
        ZelStrNode* first = nullptr;
        ZelAPI_POST_cnttlist(&count, &first, list);
        std::FILE* file = std::fopen(input.GetString(), "w");
        if (!file) {
            AppMessageBox((LoadStudioString(IDS_FAILED_TO_OPEN) + " " + input).GetString(), nullptr, 0, 16);
            studio.debugRunRequested = 0;
            return;
        }
        for (ZelStrNode* n = first; n && count-- > 0; n = n->next)
            std::fprintf(file, "%s\n", n->text ? n->text : "");
        std::fclose(file);
    }
    state.runInProgress = 1;
    if (studio.debugRunRequested) {
        studio.debugInputSource = emulator ? 1 : 0;
        if (startDebugRun) startDebugRun();
    } else {
        CWaitCursor wait;
        ctx->debug->stopRequest = 0;
        ZelAPI_POST_PostMain(ctx, emulator ? 1 : 0);
    }
    CString result;
    // The device file is tried first and the tape file second; if neither can be read, the output
    // stays empty as set at the start.
    if (ReadWhole(ZelAPI_POST_GetDevName(ctx), result) || ReadWhole(ZelAPI_POST_GetTapeName(ctx), result))
        panes.testOutput = result;
    state.runInProgress = 0;
    studio.debugRunRequested = 0;
}

void RunController::RunExecutePane(CQuintarDoc& doc) {
    StudioGlobals& studio = Studio();
    GlVar ctx = doc.Context();
    const int emulator = studio.emulatorMode;
    // Emulator mode swaps the roles: the input pane names the tape file and the output pane the CL
    // file. With input "a.nc" and output "a.cl", the tape is a.nc and the CL name is a.cl.
    ZelAPI_POST_SetClName(ctx, (emulator ? panes.outputFile : panes.inputFile).GetString());
    ZelAPI_POST_SetTapeName(ctx, (emulator ? panes.inputFile : panes.outputFile).GetString());
    ZelAPI_POST_SetListame(ctx, panes.listFile.GetString());

    // The file to be written follows the same swap, so the overwrite question is about the CL file
    // in emulator mode and the tape file otherwise.
    const char* written = emulator ? ctx->settings->clName : ZelAPI_POST_GetTapeName(ctx);
    if (written && *written && ZelAPI_POST_SioExist(ctx, written)) {
        const CString question = CString(written) + LoadStudioString(IDS_OVERWRITE);
        if (AppMessageBox(question.GetString(), nullptr, 4, 32) != IDYES) {
            studio.debugRunRequested = 0;
            return;
        }
    }
    ZelAPI_POST_SetcReateList(ctx, panes.createList ? 1 : 0);
    ZelAPI_POST_SeTapeNameAptisoInd(ctx, 0, 0);
    const char* clName = ctx->settings->clName;
    if (!clName || !*clName) {
        studio.debugRunRequested = 0;
        return;
    }
    if (studio.debugRunRequested) {
        studio.debugInputSource = 0;
        state.runInProgress = 1;
        if (startDebugRun) startDebugRun();
        state.runInProgress = 0;
    } else {
        CWaitCursor wait;
        state.runInProgress = 1;
        // The count is the total for the progress display, so it is taken and stored before the
        // engine starts.
        const int count = ZelAPI_POST_FlCnt(ctx, clName);
        ctx->progress->total = count;
        ctx->progress->current = 0;
        ctx->progress->on = 1;
        panes.lineCount = count;
        ctx->debug->stopRequest = 0;
        ZelAPI_POST_PostMain(ctx, 0);
        if (resetProgress) resetProgress();
        state.runInProgress = 0;
    }
    if (panes.displayOutput && ZelAPI_POST_GetCnfFedInd(0)) {
        const char* device = ZelAPI_POST_GetDevName(ctx);
        const ZelMfg* mfg = ZelAPI_Get_Mfg();
        CString command;
        // This joined text only goes to the engine's buffer; the editor below is started with its
        // command and the file passed separately.
        command.Format("%s %s", mfg->CnfEdit, device ? device : "");
        ZelAPI_POST_SetBuffer1(ctx, command.GetString());
        // The editor's words and the file as one argument: a name never becomes part of a command.
        if (device && *device) {
            if (openOutput)
                openOutput(mfg->CnfEdit, device);
            else
                fw::StartEditor(mfg->CnfEdit, device);
        }
    }
    studio.debugRunRequested = 0;
}

// Keeps one set of texts: a second save overwrites the first, and a restore without a save empties
// the three fields. The list file and the check boxes are not part of it.
void RunController::SaveRunPaneTexts() {
    m_rememberedInput = panes.inputFile;
    m_rememberedOutput = panes.outputFile;
    m_rememberedTest = panes.testText;
}

void RunController::RestoreRunPaneTexts() {
    panes.inputFile = m_rememberedInput;
    panes.outputFile = m_rememberedOutput;
    panes.testText = m_rememberedTest;
}

} // namespace quintar
