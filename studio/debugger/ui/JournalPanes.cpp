/*
 * Builds the journal pane and the error pane and ties each to an engine callback. Each constructor
 * records its pane in a file-level pointer, which other code reads through JournalPane and
 * ErrorsPane and the destructor clears. Journal text is held outside the pane and copied in by
 * RefreshJournalPane, while errors go straight into grid rows. The journal callback is set only
 * while the journal is switched on; the error handler is installed for as long as its pane lives.
 */
#include "debugger/ui/JournalPanes.h"

#include "core/JobFile.h"
#include "core/Services.h"
#include "runpanes/RunPaneLogic.h"

#include "ui/ImageButtons.h"
#include "ui/ImageStore.h"

#include <wx/button.h>
#include <wx/tglbtn.h>
#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace quintar {

namespace {
// These pointers own nothing and are null while no such pane exists, so callers test them before
// use.
CDataTabBar4* g_journal = nullptr;
CDataTabBar5* g_errors = nullptr;
} // namespace

CDataTabBar4* JournalPane() {
    return g_journal;
}

CDataTabBar5* ErrorsPane() {
    return g_errors;
}

CDataTabBar4::CDataTabBar4(wxWindow* parent) : wxPanel(parent) {
    g_journal = this;
    SetJournalPaneOpen(true);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_edit = new controller::CScrollEdit(this, 1328, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY | wxVSCROLL);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetFaceName("Courier New");
    font.SetWeight(wxFONTWEIGHT_NORMAL);
    m_edit->SetFont(font);
    m_edit->SetForegroundColour(*wxBLACK);
    m_edit->SetBackgroundColour(*wxWHITE);
    sizer->Add(m_edit, 1, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    EnsureRunPaneImages();
    auto* clear = MakeRunButton(this, 1962, "Clear");
    SetButtonImage(clear, 517, wxSize(16, 16));
    clear->SetToolTip("Clear");
    CImageStore& images = CImageStore::Instance();
    const wxSize size(16, 16);
    m_box = new wxBitmapToggleButton(
        this, 1963, images.GetBitmap(ChooseImage(IDB_CANCEL_IMAGE, IDB_CANCEL_IMAGE_REDUCED), size));
    m_box->SetBitmapPressed(images.GetBitmap(ChooseImage(IDB_OK_IMAGE, IDB_OK_IMAGE_REDUCED), size));
    m_box->SetToolTip("Journal");
    row->Add(clear, 0, wxALL, 2);
    row->Add(m_box, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    sizer->Add(row, 0);
    SetSizer(sizer);
    clear->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ResetJournal(); });
    // The button has already changed its state when this event arrives, so the new value is read
    // back from it.
    m_box->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { SetJournalOn(m_box->GetValue()); });
    InstallPaneKeys(this);
}

CDataTabBar4::~CDataTabBar4() {
    // Only the registered pane undoes the registration. Destroying an older pane after a newer one
    // was made leaves the newer one's pointer and callback in place.
    if (g_journal == this) {
        g_journal = nullptr;
        SetJournalPaneOpen(false);
        ZelAPI_LoadJournalCallback(nullptr);
    }
}

// Box and engine callback are set together so that they agree. Setting the value from code raises
// no toggle event, so the handler bound in the constructor is not entered again.
void CDataTabBar4::SetJournalOn(bool on) {
    m_box->SetValue(on);
    ZelAPI_LoadJournalCallback(on ? OnJournalText : nullptr);
}

// Copy is reported as handled even when the focus is elsewhere and nothing is copied; other
// commands return false.
bool CDataTabBar4::OnEditCommand(unsigned id) {
    if (id != ID_EDIT_COPY) return false;
    if (wxWindow::FindFocus() == m_edit) m_edit->Copy();
    return true;
}

// The shared text is emptied along with the control, otherwise the next RefreshJournalPane would
// bring the old text back.
void CDataTabBar4::ResetJournal() {
    JournalText().Empty();
    m_edit->Clear();
    SetJournalOn(false);
}

void CDataTabBar4::RefreshJournalPane() {
    m_edit->ChangeValue(wxString::FromUTF8(JournalText().GetString()));
    m_edit->UpdateScrollBars();
    // Scrolls to the end, so the newest text is in view after each refresh.
    m_edit->ShowPosition(m_edit->GetLastPosition());
}

CDataTabBar5::CDataTabBar5(wxWindow* parent) : wxPanel(parent) {
    g_errors = this;
    m_grid = new wxGrid(this, 2405);
    m_grid->CreateGrid(0, 2);
    m_grid->HideRowLabels();
    m_grid->EnableEditing(false);
    m_grid->SetColLabelValue(0, "Macro");
    m_grid->SetColLabelValue(1, "Message");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        const int width = GetClientSize().x;
        if (width <= 0) return;
        // The columns share the width about one to four: a client width of 500 gives 100 and 398,
        // with 2 pixels left over.
        m_grid->SetColSize(0, width / 5);
        m_grid->SetColSize(1, width - width / 5 - 2);
    });
    // The handler gets the macro first, whereas AddErrorPaneRow takes the message first. It looks
    // the pane up at each call instead of capturing this.
    SetEngineErrorHandler([](const char* macro, const char* message) {
        if (CDataTabBar5* pane = ErrorsPane()) pane->AddErrorPaneRow(message, macro);
    });
}

CDataTabBar5::~CDataTabBar5() {
    if (g_errors == this) {
        g_errors = nullptr;
        SetEngineErrorHandler({});
    }
}

void CDataTabBar5::AddErrorPaneRow(const char* message, const char* macro) {
    // Errors reported while no project is active are dropped. Null texts become empty cells.
    if (!GetActiveProjectDoc()) return;
    const int row = m_grid->GetNumberRows();
    m_grid->AppendRows(1);
    m_grid->SetCellValue(row, 0, wxString::FromUTF8(macro ? macro : ""));
    m_grid->SetCellValue(row, 1, wxString::FromUTF8(message ? message : ""));
}

void CDataTabBar5::Clear() {
    if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
    m_grid->ForceRefresh();
}

} // namespace quintar
