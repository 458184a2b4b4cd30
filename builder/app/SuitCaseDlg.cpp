/*
 * Asks for a destination file and a directory name, then writes the active model there as a
 * package. The two text fields and the two string members are kept in step by UpdateData, so the
 * handlers pull the fields in before they use the members, and browsing pushes the members back
 * out. Accepting runs its checks in a fixed order, destination first and outside files second, and
 * packaging starts only after both have passed.
 */
#include "SuitCaseDlg.h"

#include "ModelAccess.h"
#include "MyglDoc.h"
#include "MyglView.h"

#include "core/Packaging.h"

#include "fw/FileRequest.h"
#include "fw/Reporter.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
constexpr int kDestination = 2663, kDirectory = 2647, kBrowse = 2658;
}

CSuitCase::CSuitCase(wxWindow* parent) {
    CreateFromTemplate(parent, "Package Machine", CSize(440, 86));
    Place(new wxStaticText(this, wxID_ANY, "File Destination"), CRect(10, 12, 80, 22));
    Place(new wxTextCtrl(this, kDestination, wxEmptyString), CRect(82, 10, 378, 24));
    Place(new wxButton(this, kBrowse, "Browse..."), CRect(382, 10, 430, 24));
    Place(new wxStaticText(this, wxID_ANY, "Directory Name"), CRect(10, 34, 80, 44));
    Place(new wxTextCtrl(this, kDirectory, wxEmptyString), CRect(82, 32, 250, 46));
    auto* ok = Place(new wxButton(this, wxID_OK, "OK"), CRect(326, 64, 376, 78));
    ok->SetDefault();
    Place(new wxButton(this, wxID_CANCEL, "Cancel"), CRect(380, 64, 430, 78));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, kBrowse);
}

void CSuitCase::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, kDestination, m_Destination);
    DDX_Text(pDX, kDirectory, m_DirectoryName);
}

void CSuitCase::OnBrowse() {
    // Typed text is read in first. Without this, the push at the end would replace a directory
    // name typed since the last exchange with the older member value.
    UpdateData(TRUE);
    fw::FileRequest request;
    request.open = true;
    request.flags = OFN_HIDEREADONLY | OFN_EXPLORER;
    request.defaultExt = "All";
    request.filters = {{"Dravik Files (*.zelmdl)", "*.zelmdl"}, {"All Files (*.*)", "*.*"}};
    if (fw::AskFile(request)) m_Destination = request.GetPathName();
    UpdateData(FALSE);
}

void CSuitCase::OnOK() {
    if (!UpdateData(TRUE)) return;
    CMyglView* view = GetActiveModelView();
    CMyglDoc* doc = view ? view->GetModelDocument() : nullptr;
    C3dWorld* world = doc ? doc->GetWorld() : nullptr;
    // With no active model there is nothing to package, and the dialog closes with IDOK just as
    // after a finished run.
    if (!world) {
        EndDialog(IDOK);
        return;
    }
    // A non-empty text is the reason for the refusal. The dialog then stays open with the fields
    // as typed.
    const CString refused = dravik::CheckPackageDestination(m_Destination);
    if (!refused.IsEmpty()) {
        AfxMessageBox(refused.GetString(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CString modelPath = doc->GetPathName();
    // Files from elsewhere go into a package only when the user says so.
    const auto outside = dravik::FilesOutsideModelFolder(world, modelPath);
    if (!outside.empty() &&
        AfxMessageBox(dravik::OutsideFilesQuestion(outside).GetString(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const dravik::PackageResult result = dravik::PackageMachine(
        *world, m_DirectoryName, m_Destination, modelPath,
        [doc](const CString& path) { return doc->DoSave(path.GetString(), FALSE) != FALSE; });
    // Failures are reported but do not keep the dialog open, so IDOK alone does not tell a caller
    // that every file was written.
    if (result.failures.GetCount() > 0)
        AfxMessageBox(dravik::PackageFailureMessage(result.failures).GetString(), MB_OK | MB_ICONEXCLAMATION);
    EndDialog(IDOK);
}
