/*
 * Implements the three run pages on top of the engine calls. The Browse methods fill a field from
 * a file picker and, after an input is picked, propose the names that follow from it; a cancelled
 * picker leaves the fields as they were. The Execute methods share one order: refuse during a run,
 * check the fields, ask about overwriting, run the engine under a ScopedRun, then open the editor
 * if display is on and the run succeeded. The conversion page chains two engine runs through a
 * temporary file.
 */
#include "core/RunPages.h"

#include "core/CldataTypes.h"
#include "core/FolderPreferences.h"
#include "core/RunControl.h"
#include "core/RunNames.h"
#include "core/RunnerEngine.h"

#include "fw/FileRequest.h"
#include "fw/Reporter.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace runner {
namespace {

// Turns an engine text that may be null into a CString, with null becoming empty, so the pages
// need to test only for emptiness.
CString Text(const char* value) {
    return value ? CString(value) : CString();
}

// The folder must exist but the file may be new, which suits output names; the second set also
// demands the file itself.
constexpr DWORD kMustExist = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
constexpr DWORD kFileMustExist = kMustExist | OFN_FILEMUSTEXIST;

// The project picker of every page; false when cancelled.
bool PickProject(const char* title, CString& chosen) {
    fw::FileRequest request;
    request.flags = kFileMustExist;
    request.title = title;
    request.filters = ProjectFilters();
    request.initialFolder = Text(ZelAPI_GetPrjDirectory());
    request.defaultExt = Text(ZelAPI_GetPrjExtension());
    if (!fw::AskFile(request)) return false;
    chosen = request.GetPathName();
    return true;
}

// Writes to chosen only after the user has confirmed, so callers can pass a page field directly
// and ignore the result.
bool PickFile(const char* title, std::vector<fw::FileFilter> filters, const CString& folder,
              const CString& extension, DWORD flags, CString& chosen) {
    fw::FileRequest request;
    request.flags = flags;
    request.title = title;
    request.filters = std::move(filters);
    request.initialFolder = folder;
    request.defaultExt = extension;
    if (!fw::AskFile(request)) return false;
    chosen = request.GetPathName();
    return true;
}

} // namespace

// The "-cnv" keeps the proposal apart from an input in the same folder: "/in/part.nc" with no
// folder given and extension "nc" becomes "/in/part-cnv.nc".
CString ConversionOutputName(const CString& folder, const CString& pickedPath, const CString& extension) {
    const CString base = folder.IsEmpty() ? WithFolderEnd(FolderOfPath(pickedPath)) : folder;
    const CString stem = StemOfName(NameOfPath(pickedPath)) + "-cnv";
    // With no extension the dot is dropped too; DeriveFileName would keep it.
    return extension.IsEmpty() ? base + stem : base + stem + "." + extension;
}

// ---- Postprocess ----------------------------------------------------------------------------

PostProcessPage::PostProcessPage(GlVar context, RunnerApplication& app) : m_ctx(context), m_app(app) {}

void PostProcessPage::Init() {
    CStringArray files;
    m_app.CopyRecentFiles(files);
    recentProjects.clear();
    // Empty entries are skipped, so the first project proposed below is a real name whenever the
    // list has one.
    for (int i = 0; i < files.GetSize(); ++i)
        if (!files[i].IsEmpty()) recentProjects.push_back(files[i]);
    projectText = recentProjects.empty() ? CString() : recentProjects.front();
    display = 1;
    listFlag = 0;
    LoadInputType();
}

void PostProcessPage::BrowseProject() {
    CString chosen;
    if (PickProject("Sundrel Project File", chosen)) projectText = chosen;
}

void PostProcessPage::BrowseInput() {
    const CString aptDir = Text(ZelAPI_GetAptDirectory());
    const CString aptExt = Text(ZelAPI_GetAptExtension());
    // The engine's type picks the starting filter only once; later calls keep the filter the user
    // left the picker with.
    if (m_firstPick) {
        m_firstPick = false;
        m_filterIndex = m_type == kMastercamNci ? 3 : m_type == 17 ? 2 : m_type == 22 ? 4 : 1;
    }
    // A set APT extension overrides both the type and the remembered filter: "cls" selects 2,
    // whatever was chosen before.
    if (!aptExt.IsEmpty()) m_filterIndex = InputFilterIndex(aptExt);

    fw::FileRequest request;
    request.flags = kFileMustExist;
    request.title = "Sundrel Input File";
    request.filters = AptInputFilters(m_filterIndex, aptExt);
    request.filterIndex = m_filterIndex;
    request.initialFolder = aptDir;
    request.defaultExt = aptExt;
    // Leaving here on cancel keeps input, output and list name together as they were.
    if (!fw::AskFile(request)) return;

    input = request.GetPathName();
    m_filterIndex = request.filterIndex;
    // Both names are replaced on every new pick, including ones typed by hand. Picking
    // "/in/part.apt" with extension "nc" and no output folder proposes "/in/part.nc".
    output = DeriveFileName(Text(ZelAPI_GetCodDirectory()), input, Text(ZelAPI_GetCodExtension()));
    listName = DeriveFileName(Text(ZelAPI_GetLstDirectory()), input, Text(ZelAPI_GetLstExtension()));
}

void PostProcessPage::BrowseOutput() {
    PickFile("Sundrel Output File", {{"NC Output Files (*.NC)", "*.nc"}, {"All Files (*.*)", "*.*"}},
             Text(ZelAPI_GetCodDirectory()), Text(ZelAPI_GetCodExtension()), kMustExist, output);
}

void PostProcessPage::BrowseList() {
    PickFile("Sundrel List File",
             {{"List Output Files (*.lst,*.lis)", "*.lst;*.lis"}, {"All Files (*.*)", "*.*"}},
             Text(ZelAPI_GetLstDirectory()), Text(ZelAPI_GetLstExtension()), kFileMustExist, listName);
}

void PostProcessPage::StoreInputType() {
    RunnerEngine engine(m_ctx);
    StoreCldataSelection(CldataList::Page, typeIndex, engine, m_type, m_kind);
}

void PostProcessPage::LoadInputType() {
    RunnerEngine engine(m_ctx);
    // Refreshes the page's copy of the type along with the list entry, since another page or the
    // preferences may have changed the engine's.
    m_type = engine.GetCldataInp();
    typeIndex = LoadCldataSelection(CldataList::Page, engine, m_kind);
}

void PostProcessPage::SetProject(const CString& name) {
    // An empty name is ignored, so the current project survives.
    if (!name.IsEmpty()) projectText = name;
}

ExecuteResult PostProcessPage::Execute() {
    // The display's change callback may pump messages while the engine runs, so this handler can
    // be entered again before the first call has returned.
    if (IsRunInProgress()) return ExecuteResult::NotRun;
    if (projectText.IsEmpty() || input.IsEmpty() || output.IsEmpty()) {
        ShowEmptyFieldMessage();
        return ExecuteResult::NotRun;
    }
    // Whichever page or dialog set the type last, the run uses it.
    m_type = ZelAPI_POST_GetCldataInp(m_ctx);
    // The list name goes to the engine only when the flag is set; otherwise an empty text is
    // passed.
    const CString list = listFlag && !listName.IsEmpty() ? listName : CString();
    if (!ConfirmOverwrite(m_ctx, output)) return ExecuteResult::NotRun;
    int result = 0;
    {
        // The inner block ends the guard as soon as the engine returns, before the editor is
        // started.
        ScopedRun run;
        result = ZelAPI_RunPost(projectText.GetString(), input.GetString(), output.GetString(),
                                list.GetString(), nullptr, m_type, 0, display, 0, m_ctx);
    }
    if (display && result) OpenOutputInEditor(m_ctx);
    // The project is remembered after a failed run as well, but not when one of the checks above
    // ended the call.
    m_app.AddRecentProject(projectText.GetString());
    return result ? ExecuteResult::Succeeded : ExecuteResult::Failed;
}

// ---- Controller emulation -------------------------------------------------------------------

EmulationPage::EmulationPage(GlVar context) : m_ctx(context) {}

void EmulationPage::Init() {
    project = Text(ZelAPI_GetMRUFile(1));
    display = 0;
    LoadInputType();
}

void EmulationPage::BrowseEmulator() {
    PickProject("Sundrel Project File", project);
}

// Picks the ISO file to emulate and proposes the APT output from its stem.
void EmulationPage::BrowseInput() {
    const CString codExt = Text(ZelAPI_GetCodExtension());
    CString chosen;
    if (!PickFile("Controller Emulation Input File", IsoFilters(codExt), Text(ZelAPI_GetCodDirectory()),
                  codExt, kMustExist, chosen))
        return;
    input = chosen;
    const CString aptDir = Text(ZelAPI_GetAptDirectory());
    // The test is for a null pointer only, and the engine's extension itself is not used.
    // "part.nc" proposes "part.aptconvert" when there is one and plain "part" when the getter
    // returns null.
    if (ZelAPI_GetAptExtension())
        output = DeriveFileName(aptDir, chosen, "aptconvert");
    else
        output = (aptDir.IsEmpty() ? WithFolderEnd(FolderOfPath(chosen)) : aptDir) +
                 StemOfName(NameOfPath(chosen));
}

void EmulationPage::BrowseOutput() {
    const CString aptExt = Text(ZelAPI_GetAptExtension());
    PickFile("Revpost/Convert Input File", AptOutputFilters(aptExt), Text(ZelAPI_GetAptDirectory()), aptExt,
             kMustExist, output);
}

void EmulationPage::StoreInputType() {
    RunnerEngine engine(m_ctx);
    StoreCldataSelection(CldataList::Page, typeIndex, engine, m_type, m_kind);
}

void EmulationPage::LoadInputType() {
    RunnerEngine engine(m_ctx);
    m_type = engine.GetCldataInp();
    typeIndex = LoadCldataSelection(CldataList::Page, engine, m_kind);
}

void EmulationPage::SetProject(const CString& name) {
    if (!name.IsEmpty()) project = name;
}

// Unlike the postprocess page, the type is not read again here: the run uses the one from the last
// load or store of the input type.
ExecuteResult EmulationPage::Execute() {
    if (IsRunInProgress()) return ExecuteResult::NotRun;
    if (project.IsEmpty() || input.IsEmpty() || output.IsEmpty()) {
        ShowEmptyFieldMessage();
        return ExecuteResult::NotRun;
    }
    if (!ConfirmOverwrite(m_ctx, output)) return ExecuteResult::NotRun;
    int result = 0;
    {
        ScopedRun run;
        result = ZelAPI_RunRevPost(project.GetString(), input.GetString(), output.GetString(), m_type, 0,
                                   display, m_ctx);
    }
    if (display && result) OpenOutputInEditor(m_ctx);
    return result ? ExecuteResult::Succeeded : ExecuteResult::Failed;
}

// ---- ISO conversion -------------------------------------------------------------------------

namespace {

// A folder only this user can enter, made below the first usable parent.
CString MakePrivateFolder(const std::vector<CString>& parents) {
    // Parents are tried in order until one works, so the caller lists the preferred place first.
    // An empty result means that none did.
    for (const CString& parent : parents) {
        if (parent.IsEmpty()) continue;
        std::string pattern = WithFolderEnd(parent).str();
        pattern += "sundrel-cnv-XXXXXX";
        // mkdtemp replaces the six X in the pattern's own buffer and creates the folder with
        // access for its owner only, so pattern holds the real name afterwards.
        if (::mkdtemp(pattern.data())) return CString(pattern) + "/";
    }
    return CString();
}

// Ties the temporary folder's life to a scope, so the early and late returns after its
// construction need no cleanup of their own.
class FolderRemover {
public:
    explicit FolderRemover(const CString& folder) : m_folder(folder) {}
    ~FolderRemover() {
        // The error code form keeps a failed removal from throwing out of a destructor; the
        // failure is ignored.
        std::error_code ec;
        std::filesystem::remove_all(m_folder.str(), ec);
    }
    FolderRemover(const FolderRemover&) = delete;
    FolderRemover& operator=(const FolderRemover&) = delete;

private:
    CString m_folder;
};

} // namespace

ConversionPage::ConversionPage(GlVar context) : m_ctx(context) {}

void ConversionPage::Init() {
    emulator = Text(ZelAPI_GetMRUFile(1));
    display = 0;
    m_lastIntermediate.Empty();
}

void ConversionPage::BrowseEmulator() {
    PickProject("Sundrel Project File", emulator);
}

void ConversionPage::BrowsePost() {
    PickProject("Zel Post Project File", post);
}

void ConversionPage::BrowseInput() {
    const CString codExt = Text(ZelAPI_GetCodExtension());
    const CString codDir = Text(ZelAPI_GetCodDirectory());
    CString chosen;
    if (!PickFile("Convert Input File", IsoFilters(codExt), codDir, codExt, kMustExist, chosen)) return;
    input = chosen;
    output = ConversionOutputName(codDir, chosen, codExt);
}

void ConversionPage::BrowseOutput() {
    const CString codExt = Text(ZelAPI_GetCodExtension());
    PickFile("ISO Conversion Input File", IsoFilters(codExt), Text(ZelAPI_GetCodDirectory()), codExt,
             kMustExist, output);
}

// Runs the emulator on the input and then the post-processor on its result. The folder is created
// only after the checks and the overwrite question, so a refused call leaves nothing on disk.
ExecuteResult ConversionPage::Execute() {
    if (IsRunInProgress()) return ExecuteResult::NotRun;
    if (emulator.IsEmpty() || input.IsEmpty() || post.IsEmpty() || output.IsEmpty()) {
        ShowEmptyFieldMessage();
        return ExecuteResult::NotRun;
    }
    if (!ConfirmOverwrite(m_ctx, output)) return ExecuteResult::NotRun;

    std::error_code ec;
    // On an error this overload returns an empty path instead of throwing, and MakePrivateFolder
    // skips empty parents.
    const CString systemTemp = std::filesystem::temp_directory_path(ec).string();
    const CString folder =
        MakePrivateFolder({systemTemp, Text(ZelAPI_POST_GetAptDir()), FolderOfPath(input), CString(".")});
    if (folder.IsEmpty()) {
        ShowEngineMessageBox("No folder for the intermediate file can be created.", nullptr, MB_OK,
                             MB_ICONERROR);
        return ExecuteResult::NotRun;
    }
    // Declared outside the run's block so that the folder outlives both engine runs; it is removed
    // when Execute returns.
    FolderRemover remover(folder);
    // Input "/in/part.v2.nc" gives "part.tmp" in the new folder.
    m_lastIntermediate = folder + StemOfName(NameOfPath(input)) + ".tmp";

    int result = 0;
    {
        ScopedRun run;
        // Both runs must name the same type, kGeneralApt, since the second reads what the first
        // writes. Display is 0 here because this output is only an intermediate step.
        result = ZelAPI_RunRevPost(emulator.GetString(), input.GetString(), m_lastIntermediate.GetString(),
                                   kGeneralApt, 0, 0, m_ctx);
        // A failed or stopped emulation leaves no intermediate file worth posting.
        if (result && !IsCloseRequested()) {
            // One guard covers both runs, so no other run can slip in between; only the progress
            // display is put back to percent mode for the second.
            RunProgress().BeginRun();
            result = ZelAPI_RunPost(post.GetString(), m_lastIntermediate.GetString(), output.GetString(), "",
                                    nullptr, kGeneralApt, 0, display, 0, m_ctx);
        }
    }
    if (display && result) OpenOutputInEditor(m_ctx);
    return result ? ExecuteResult::Succeeded : ExecuteResult::Failed;
}

} // namespace runner
