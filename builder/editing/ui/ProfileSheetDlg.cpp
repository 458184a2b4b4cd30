/*
 * Shows one CProfilePage as a modeless dialog with a grid of profile rows. The page holds the
 * state and the controls mirror it: a handler first pulls the typed name and height into the page
 * with ReadControls, then calls the page, then lets UpdateControls write the page's state back.
 * Grid edits skip that round and go to the page cell by cell. The dialog is also the page's view:
 * it asks for the file path itself and hands camera and fit requests to m_viewSide. OK and Cancel
 * both end in DestroyWindow; PostNcDestroy detaches the page and reports to m_onGone.
 */
#include "editing/ui/ProfileSheetDlg.h"

#include "editing/PropertyPages.h"

#include "vexel/3dObject.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>

using namespace dravik;

CSplineGridCtrl::CSplineGridCtrl(wxWindow* parent, int id, std::function<void(int, int, const CString&)> changed)
    : wxGrid(parent, id, wxDefaultPosition, wxSize(440, 180)), m_changed(std::move(changed)) {
    CreateGrid(0, 4);
    const char* const columns[4] = {"Point Type", "X", "Y", "Direction"};
    for (int c = 0; c < 4; ++c) {
        SetColLabelValue(c, columns[c]);
        SetColSize(c, c == 3 ? 130 : 90);
    }
    HideRowLabels();
    Bind(wxEVT_GRID_CELL_CHANGED, [this](wxGridEvent& e) {
        // ShowRows holds this flag while it writes, so a change event raised by the refill is not
        // taken for typing and sent back to the page.
        if (m_filling) return;
        const int row = e.GetRow(), column = e.GetCol();
        SetRowTextColor(row, wxColour(192, 128, 255));
        if (m_changed) m_changed(row, column, CString(GetCellValue(row, column).utf8_str().data()));
    });
    Bind(wxEVT_GRID_RANGE_SELECTED, [this](wxGridRangeSelectEvent& e) {
        // The test against GetNumberRows ends the loop at the last existing row when the reported
        // range reaches past it.
        for (int row = e.GetTopRow(); row <= e.GetBottomRow() && row < GetNumberRows(); ++row)
            SetRowTextColor(row, e.Selecting() ? wxColour(0, 192, 0) : *wxBLACK);
        e.Skip();
    });
}

void CSplineGridCtrl::SetRowTextColor(int row, const wxColour& colour) {
    if (row < 0 || row >= GetNumberRows()) return;
    for (int c = 0; c < 4; ++c)
        SetCellTextColour(row, c, colour);
    ForceRefresh();
}

void CSplineGridCtrl::ShowRows(const std::vector<ProfileRow>& rows, bool editable) {
    m_filling = true;
    const int want = static_cast<int>(rows.size());
    // Rows are cut or added at the end only, so the rows that stay keep their cell colours. With 5
    // rows shown and 3 wanted this is DeleteRows(3, 2).
    if (GetNumberRows() > want) DeleteRows(want, GetNumberRows() - want);
    if (GetNumberRows() < want) AppendRows(want - GetNumberRows());
    for (int i = 0; i < want; ++i) {
        const ProfileRow& row = rows[static_cast<size_t>(i)];
        // A row of type "-" has no point to show, so its X and Y stay blank; in other rows 1.5
        // appears as "1.50000".
        const bool entry = row.type == "-";
        SetCellValue(i, 0, wxString::FromUTF8(row.type.GetString()));
        SetCellValue(i, 1, entry ? wxString() : wxString::Format("%.5f", row.x));
        SetCellValue(i, 2, entry ? wxString() : wxString::Format("%.5f", row.y));
        SetCellValue(i, 3, wxString::FromUTF8(row.direction.GetString()));
        SetReadOnly(i, 0, true);
        SetReadOnly(i, 1, !editable);
        SetReadOnly(i, 2, !editable);
        // A direction of "-" marks a row without one, and that cell stays locked even while the
        // profile is edited.
        SetReadOnly(i, 3, !editable || row.direction == "-");
    }
    m_filling = false;
}

CProfileSheetDlg::CProfileSheetDlg(wxWindow* owner, C3dObject* object, bool lathe,
                                   std::unique_ptr<ProfilePageView> viewSide,
                                   std::function<void(CProfileSheetDlg*)> onGone)
    : m_page(std::make_unique<CProfilePage>(object, lathe)), m_onGone(std::move(onGone)),
      m_viewSide(std::move(viewSide)) {
    // The window has to exist before the controls below are created, because they take it or its
    // static box as their parent.
    CreateModeless(owner, wxString::FromUTF8(ObjectSheetCaption(object).GetString()));
    auto* page = new wxStaticBoxSizer(wxVERTICAL, this, lathe ? "Lathe Definition" : "Extrude Definition");
    wxWindow* box = page->GetStaticBox();
    auto* fields = new wxFlexGridSizer(2, 4, 6);
    fields->Add(new wxStaticText(box, wxID_ANY, "Name"), 0, wxALIGN_CENTER_VERTICAL);
    m_name = new wxTextCtrl(box, 1012, "", wxDefaultPosition, wxSize(200, -1));
    fields->Add(m_name);
    if (!lathe) {
        fields->Add(new wxStaticText(box, wxID_ANY, "Z Height"), 0, wxALIGN_CENTER_VERTICAL);
        // Made for an extrude only. For a lathe m_height stays null, which is why ReadControls and
        // UpdateControls test it.
        m_height = new wxTextCtrl(box, 1013, "0", wxDefaultPosition, wxSize(100, -1));
        fields->Add(m_height);
    }
    fields->Add(new wxStaticText(box, wxID_ANY, "File Path"), 0, wxALIGN_CENTER_VERTICAL);
    m_path = new wxTextCtrl(box, 2380, "", wxDefaultPosition, wxSize(260, -1));
    m_path->Enable(false);
    fields->Add(m_path);
    page->Add(fields, 0, wxALL, 6);
    m_change = new wxCheckBox(box, 2381, lathe ? "Change Lathe" : "Change Extrude");
    m_change->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // Without this read, UpdateControls would overwrite a name or height typed since the last
        // exchange with the page's older values.
        ReadControls();
        m_page->OnChangeEditing();
        UpdateControls();
    });
    page->Add(m_change, 0, wxALL, 6);
    m_rows = new CSplineGridCtrl(box, 2382, [this](int row, int column, const CString& text) {
        m_page->OnCellEdited(row, column, text);
    });
    page->Add(m_rows, 1, wxEXPAND | wxALL, 6);
    auto* save = new wxButton(box, 2383, "Save To File");
    save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        ReadControls();
        m_page->OnSaveToFile();
        UpdateControls();
    });
    page->Add(save, 0, wxALL, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, 2600, "OK");
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressOK(); });
    auto* cancel = new wxButton(this, 2601, "Cancel");
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressCancel(); });
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(cancel, 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(page, 1, wxEXPAND | wxALL, 8);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizerAndFit(sizer);
    // The page gets its view before Start, and both come after the controls are built, since
    // UpdateControls writes to them without null checks, the height field aside.
    m_page->SetView(this);
    m_page->Start();
    UpdateControls();
    Show();
}

CProfileSheetDlg::~CProfileSheetDlg() = default;

void CProfileSheetDlg::ReadControls() {
    m_page->NameText = CString(m_name->GetValue().utf8_str().data());
    // atof yields 0 for text that does not begin with a number and ignores what follows one, so
    // "12abc" is read as 12.
    if (m_height) m_page->ZHeight = std::atof(m_height->GetValue().utf8_str().data());
}

void CProfileSheetDlg::UpdateControls() {
    // The page may still ask for a refresh once the window is gone, when the control pointers no
    // longer lead to live controls.
    if (IsWindowDestroyed()) return;
    // ChangeValue, unlike SetValue, sends no text event, so a refresh does not look like typing.
    m_name->ChangeValue(wxString::FromUTF8(m_page->NameText.GetString()));
    if (m_height) {
        m_height->ChangeValue(wxString::Format("%g", m_page->ZHeight));
        m_height->Enable(m_page->Editing());
    }
    m_path->ChangeValue(wxString::FromUTF8(m_page->FilePath.GetString()));
    m_change->SetValue(m_page->Editing());
    // With no editor the grid keeps the rows it already shows.
    if (ProfileEditor* editor = m_page->Editor()) m_rows->ShowRows(editor->Rows(), m_page->Editing());
}

bool CProfileSheetDlg::AskProfilePath(CString& path) {
    const bool lathe = m_page->Lathe();
    wxFileDialog dialog(this, lathe ? "Save SOR File As" : "Save EXTRUDE File As", "", "",
                        lathe ? "Zel Sor Files (*.sor)|*.sor" : "Zel Extrude Files (*.xtr)|*.xtr",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // On cancel the caller's path is left untouched and false is returned.
    if (dialog.ShowModal() != wxID_OK) return false;
    path = CString(dialog.GetPath().utf8_str().data());
    return true;
}

void CProfileSheetDlg::SaveCamera() {
    if (m_viewSide) m_viewSide->SaveCamera();
}
void CProfileSheetDlg::RestoreCamera() {
    if (m_viewSide) m_viewSide->RestoreCamera();
}
void CProfileSheetDlg::ShowTopView() {
    if (m_viewSide) m_viewSide->ShowTopView();
}
void CProfileSheetDlg::FitProfileView() {
    if (m_viewSide) m_viewSide->FitProfileView();
}

void CProfileSheetDlg::PressOK() {
    ReadControls();
    // When the page refuses, the dialog stays open and shows the page's values again.
    if (!m_page->OnApply()) {
        UpdateControls();
        return;
    }
    // Set before the window goes, so that a PressCancel arriving afterwards, through OnClose or
    // CloseTool, returns at once and does not cancel what was just applied.
    m_closing = true;
    DestroyWindow();
}

void CProfileSheetDlg::PressCancel() {
    // Several routes lead here, and this test keeps OnCancel and DestroyWindow to a single run.
    if (m_closing) return;
    m_closing = true;
    ReadControls();
    m_page->OnCancel();
    DestroyWindow();
}

void CProfileSheetDlg::OnClose() {
    PressCancel();
}

bool CProfileSheetDlg::CloseTool() {
    PressCancel();
    return true;
}

void CProfileSheetDlg::BringToFront() {
    Show();
    Raise();
}

void CProfileSheetDlg::PostNcDestroy() {
    m_page->SetView(nullptr);
    if (m_onGone) {
        // The callback is moved to a local first, so the function object outlives the call even if
        // the callee deletes this dialog and its members.
        auto gone = std::move(m_onGone);
        m_onGone = nullptr;
        gone(this);
    }
}
