/*
 * Collects input files, a project, an output folder and options, and hands them to
 * runner::StartBatch. The constructor creates the controls and binds their handlers; OnInitDialog
 * then fills them from the engine, the recent files and the shared batch settings. The file list
 * and the check boxes write to shared state as soon as they change, and nothing here takes that
 * back on Cancel. Folder, project and input type stay in their controls until Start reads them.
 */
#include "BatchDlg.h"

#include "core/BatchRun.h"
#include "core/CldataTypes.h"
#include "core/RunNames.h"
#include "core/RunnerEngine.h"

#include "ui/WindowControls.h"

#include "fw/FileRequest.h"
#include "fw/Reporter.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Turns a null pointer into an empty string, so callers need only test IsEmpty, as the output
// folder's fallback does.
CString Text(const char* value) {
    return value ? CString(value) : CString();
}

} // namespace

// One list serves every instance of the dialog, so reopening it shows the earlier choice. It is
// returned by reference, and SelectFiles replaces its contents through that.
std::vector<CString>& CMyOpenDlg::Selection() {
    static std::vector<CString> selection;
    return selection;
}

CMyOpenDlg::CMyOpenDlg(wxWindow* parent, runner::RunnerApplication& app) : m_app(app) {
    CString title;
    title.LoadString(runner::IDS_BATCH_TITLE);
    CreateFromTemplate(parent, ToWxString(title), CSize(300, 210), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    Place(new wxListBox(this, IDC_BATCH_FILES), CRect(6, 6, 230, 70), CAnchor::StretchX());
    Place(new wxButton(this, IDC_BATCH_SELECT, "Files..."), CRect(236, 6, 294, 20), CAnchor::MoveRight());
    Place(new wxStaticText(this, wxID_ANY, "Input type:"), CRect(6, 78, 60, 88));
    Place(new wxChoice(this, IDC_BATCH_TYPE), CRect(62, 76, 230, 89));
    Place(new wxStaticBox(this, 1038, " Output options "), CRect(6, 94, 294, 150), CAnchor::StretchX());
    Place(new wxCheckBox(this, IDC_BATCH_RUN, "Postprocess (execute) selected files"),
          CRect(12, 104, 200, 114));
    Place(new wxCheckBox(this, IDC_BATCH_SCRIPT, "Save batch (script) file"), CRect(12, 116, 200, 126));
    // Hidden, and placed on the same rectangle as the display box below. It must still exist,
    // because the binding loop and OnInitDialog look it up by its identifier.
    Place(new wxCheckBox(this, IDC_BATCH_PROGRESS, "Show progress window"), CRect(12, 128, 200, 138))->Hide();
    Place(new wxCheckBox(this, IDC_BATCH_DISPLAY, "Display output files"), CRect(12, 128, 200, 138));
    Place(new wxStaticText(this, wxID_ANY, "Output Folder"), CRect(6, 156, 60, 166));
    Place(new wxTextCtrl(this, IDC_BATCH_OUTPUT_FOLDER), CRect(62, 154, 236, 167), CAnchor::StretchX());
    Place(new wxButton(this, IDC_BATCH_BROWSE_FOLDER, "Browse..."), CRect(240, 154, 294, 167),
          CAnchor::MoveRight());
    Place(new wxStaticText(this, wxID_ANY, "Postprocessor"), CRect(6, 174, 60, 184));
    Place(new wxTextCtrl(this, IDC_BATCH_POST), CRect(62, 172, 236, 185), CAnchor::StretchX());
    Place(new wxButton(this, IDC_BATCH_BROWSE_POST, "Browse..."), CRect(240, 172, 294, 185),
          CAnchor::MoveRight());
    Place(new wxButton(this, wxID_OK, "Start"), CRect(180, 192, 234, 206), CAnchor::MoveRightDown());
    Place(new wxButton(this, wxID_CANCEL, "Cancel"), CRect(240, 192, 294, 206), CAnchor::MoveRightDown());

    // The lookups from here on use their result unchecked, so every control named must have been
    // placed above.
    FindWindow(IDC_BATCH_SELECT)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectFiles(); });
    FindWindow(IDC_BATCH_BROWSE_FOLDER)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        OnSelectOutputFolder();
    });
    FindWindow(IDC_BATCH_BROWSE_POST)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseProject(); });
    // Pairs each check box with the option it controls, which lets one handler body serve all
    // four. A new box needs an entry here and a SetCheck in OnInitDialog.
    const std::pair<int, bool runner::BatchOptions::*> boxes[] = {
        {IDC_BATCH_RUN, &runner::BatchOptions::run},
        {IDC_BATCH_SCRIPT, &runner::BatchOptions::script},
        {IDC_BATCH_PROGRESS, &runner::BatchOptions::progress},
        {IDC_BATCH_DISPLAY, &runner::BatchOptions::display}};
    for (const auto& [id, member] : boxes)
        FindWindow(id)->Bind(wxEVT_CHECKBOX, [this, id = id, member = member](wxCommandEvent&) {
            // The stored option is flipped and then written back to the box, so the box follows
            // the setting, not the click. If run was true, a click stores false and clears the
            // box.
            runner::BatchSettings().*member = !(runner::BatchSettings().*member);
            Controls().SetCheck(id, runner::BatchSettings().*member ? 1 : 0);
        });
}

// The base class runs first, then each control gets its starting value. Folder and project are
// worked out afresh on every opening, so text typed into them last time is not kept.
BOOL CMyOpenDlg::OnInitDialog() {
    CDialogBase::OnInitDialog();
    CStringArray recent;
    m_app.CopyRecentFiles(recent);
    // The first recent file is the default project; with no recent files the field is cleared.
    Controls().SetText(IDC_BATCH_POST, recent.GetSize() > 0 ? recent[0] : CString());
    const CString codDir = Text(ZelAPI_GetCodDirectory());
    // The output folder defaults to the COD directory, and to the APT directory when the first is
    // null or empty.
    Controls().SetText(IDC_BATCH_OUTPUT_FOLDER, codDir.IsEmpty() ? Text(ZelAPI_GetAptDirectory()) : codDir);
    const runner::BatchOptions& options = runner::BatchSettings();
    Controls().SetCheck(IDC_BATCH_RUN, options.run);
    Controls().SetCheck(IDC_BATCH_SCRIPT, options.script);
    Controls().SetCheck(IDC_BATCH_PROGRESS, options.progress);
    Controls().SetCheck(IDC_BATCH_DISPLAY, options.display);
    // FillCamSystemCombo: the 24 names; the engine's type selected.
    auto* list = static_cast<wxChoice*>(FindWindow(IDC_BATCH_TYPE));
    list->Clear();
    for (int i = 0; i < runner::CldataListSize(runner::CldataList::Batch); ++i)
        list->Append(runner::CldataListEntry(runner::CldataList::Batch, i));
    runner::RunnerEngine engine(m_app.Context());
    // The engine's current input type replaces the stored one at each opening, while the stored
    // kind is passed on to help find the row to select.
    runner::BatchSettings().type = engine.GetCldataInp();
    list->SetSelection(
        runner::LoadCldataSelection(runner::CldataList::Batch, engine, runner::BatchSettings().kind));
    ShowSelection();
    return TRUE;
}

void CMyOpenDlg::ShowSelection() {
    auto* files = static_cast<wxListBox*>(FindWindow(IDC_BATCH_FILES));
    // Clearing first lets this run after every choice without listing a path twice.
    files->Clear();
    for (const CString& path : Selection())
        files->Append(ToWxString(path));
}

// A new choice replaces the old one and does not add to it: picking 2 files after 3 leaves 2.
void CMyOpenDlg::SelectFiles() {
    fw::FileRequest request;
    request.flags = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    CString title;
    title.LoadString(runner::IDS_BATCH_TITLE);
    request.title = title;
    request.filters = runner::AptInputFilters(1, CString());
    request.initialFolder = Text(ZelAPI_GetAptDirectory());
    // Cancelling returns before the assignment, so the earlier selection stays.
    if (!fw::AskFile(request)) return;
    Selection() = request.GetPathNames();
    ShowSelection();
}

void CMyOpenDlg::OnSelectOutputFolder() {
    fw::FolderRequest request;
    request.title = "Select Output Folder";
    // A cancelled request or an empty folder leaves the present text alone.
    if (fw::AskFolder(request) && !request.folder.IsEmpty())
        Controls().SetText(IDC_BATCH_OUTPUT_FOLDER, request.folder);
}

// Picks a single project. The edit field is the only place the path is kept until Start reads it.
void CMyOpenDlg::OnBrowseProject() {
    fw::FileRequest request;
    request.flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    request.title = "Sundrel Project File";
    request.filters = runner::ProjectFilters();
    request.initialFolder = Text(ZelAPI_GetPrjDirectory());
    request.defaultExt = Text(ZelAPI_GetPrjExtension());
    if (fw::AskFile(request)) Controls().SetText(IDC_BATCH_POST, request.GetPathName());
}

// Gathers the request and starts the batch. The result runs opposite to what the name suggests:
// true means StartBatch answered StayOpen.
bool CMyOpenDlg::OnFileNameOK() {
    runner::BatchOptions& options = runner::BatchSettings();
    runner::RunnerEngine engine(m_app.Context());
    // Comes before StartBatch because the type and kind of the chosen row travel in the same
    // options object.
    runner::StoreCldataSelection(runner::CldataList::Batch, Controls().GetCurSel(IDC_BATCH_TYPE), engine,
                                 options.type, options.kind);
    runner::BatchRequest request;
    request.outputFolder = Controls().GetText(IDC_BATCH_OUTPUT_FOLDER);
    request.project = Controls().GetText(IDC_BATCH_POST);
    request.inputs = Selection();
    return runner::StartBatch(m_app.Context(), request, options) == runner::BatchOutcome::StayOpen;
}

void CMyOpenDlg::OnOK() {
    // The base OnOK is not called, so when the batch asks to stay open the dialog remains with its
    // entries intact.
    if (!OnFileNameOK()) EndDialog(IDOK);
}
