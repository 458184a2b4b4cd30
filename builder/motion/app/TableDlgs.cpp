#include "TableDlgs.h"

#include "MacroDlg.h"

#include "ui/GridCtrl.h"

#include <wx/button.h>
#include <wx/sizer.h>

using namespace dravik;

// ---- home positions ------------------------------------------------------------------------------

CHomePostionDlg::CHomePostionDlg(wxWindow* owner, std::function<void(CHomePostionDlg*)> onGone)
    : m_onGone(std::move(onGone)) {
    CreateModeless(owner, "Home postion");
    auto model = std::make_unique<CGridModel>();
    m_homes.UseGrid(model.get());
    m_grid = new CGridCtrl(this, 2408, std::move(model), wxDefaultPosition, wxSize(560, 220));
    m_grid->SetWholeRowSelection(true);
    m_homes.onClosed = [this] {
        if (m_onGone) {
            auto gone = std::move(m_onGone);
            m_onGone = nullptr;
            gone(this);
        }
    };
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto add = [&](int id, const char* text, std::function<void()> action) {
        auto* button = new wxButton(this, id, text);
        button->Bind(wxEVT_BUTTON, [this, action](wxCommandEvent&) {
            action();
            ShowState();
        });
        buttons->Add(button, 0, wxRIGHT, 6);
        return button;
    };
    add(2666, "Add", [this] { m_homes.OnAdd(); });
    add(2535, "Delete", [this] {
        m_grid->SyncSelectionToModel();
        m_homes.OnDelete();
    });
    m_test = add(2507, "Test", [this] {
        m_grid->SyncSelectionToModel();
        m_homes.OnTest();
    });
    m_reverse = add(2668, "Reverse", [this] { m_homes.OnReverse(); });
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);
    m_grid->Bind(wxEVT_CUSTOMGRID_SELECTION_CHANGED, [this](CGridNotifyEvent& e) {
        m_homes.OnGridSelChanged();
        m_grid->UpdateFromModel();
        e.Skip();
    });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxALL | wxEXPAND, 8);
    sizer->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    SetSizerAndFit(sizer);
    m_homes.OnInitDialog();
    ShowState();
    Show();
}

void CHomePostionDlg::ShowState() {
    m_grid->UpdateFromModel();
    const bool testing = m_homes.Testing;
    m_test->Show(!testing);
    m_reverse->Show(testing);
    for (int id : {int(wxID_OK), int(wxID_CANCEL), 2666, 2535})
        if (wxWindow* w = FindWindow(id)) w->Enable(!testing);
    Layout();
}

void CHomePostionDlg::OnOK() {
    if (m_grid->IsCellEditControlEnabled()) m_grid->SaveEditControlValue();
    // A refused store keeps the dialog and its edits.
    if (m_homes.OnOkClicked()) DestroyWindow();
    else ShowState();
}

void CHomePostionDlg::OnCancel() {
    m_homes.OnCancel();
    DestroyWindow();
}

bool CHomePostionDlg::CloseTool() {
    DestroyWindow();
    return true;
}

void CHomePostionDlg::BringToFront() {
    Show();
    Raise();
}

void CHomePostionDlg::PostNcDestroy() {
    m_homes.onClosed = nullptr;
    if (m_onGone) {
        auto gone = std::move(m_onGone);
        m_onGone = nullptr;
        gone(this);
    }
}

// ---- model variables -----------------------------------------------------------------------------

CEditParametricDlg::CEditParametricDlg(wxWindow* parent) {
    CreateFromTemplate(parent, "Parametric Variable Definition", CSize(300, 180));
}

BOOL CEditParametricDlg::OnInitDialog() {
    auto model = std::make_unique<CGridModel>();
    m_variables.UseGrid(model.get());
    m_grid = new CGridCtrl(this, 2405, std::move(model), wxDefaultPosition, wxSize(460, 240));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* add = new wxButton(this, 2406, "New");
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_variables.OnNew();
        m_grid->UpdateFromModel();
    });
    auto* remove = new wxButton(this, 1178, "Delete");
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_grid->SyncSelectionToModel();
        m_variables.OnDelete();
        m_grid->UpdateFromModel();
    });
    buttons->Add(add, 0, wxRIGHT, 6);
    buttons->Add(remove, 0);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "Close"), 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxALL | wxEXPAND, 8);
    sizer->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    SetSizerAndFit(sizer);
    m_variables.OnInitDialog();
    m_grid->UpdateFromModel();
    return CDialogBase::OnInitDialog();
}

void CEditParametricDlg::OnOK() {
    if (m_grid->IsCellEditControlEnabled()) m_grid->SaveEditControlValue();
    if (m_variables.OnOK()) EndDialog(1);
}

// ---- machine functions ---------------------------------------------------------------------------

CMachFuncsDlg::CMachFuncsDlg(wxWindow* owner, std::function<void(CMachFuncsDlg*)> onGone)
    : m_onGone(std::move(onGone)) {
    CreateModeless(owner, "Misc. Machine Functions");
    auto model = std::make_unique<CMyGridCtrl>();
    m_functions.UseGrid(model.get());
    m_grid = new CGridCtrl(this, 1016, std::move(model), wxDefaultPosition, wxSize(640, 220));
    m_grid->SetWholeRowSelection(true);
    m_grid->Bind(wxEVT_CUSTOMGRID_ITEM_CHANGED, [this](CGridNotifyEvent& e) {
        m_functions.Grid().OnItemChanged(e.GetRow(), e.GetCol());
        m_grid->UpdateFromModel();
    });
    m_grid->Bind(wxEVT_CUSTOMGRID_SELECTION_CHANGED, [this](CGridNotifyEvent& e) {
        m_grid->SyncSelectionToModel();
        e.Skip();
    });
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto add = [&](int id, const char* text, std::function<void()> action) {
        auto* button = new wxButton(this, id, text);
        button->Bind(wxEVT_BUTTON, [this, action](wxCommandEvent&) {
            m_grid->SyncSelectionToModel();
            action();
            ShowState();
        });
        buttons->Add(button, 0, wxRIGHT, 6);
    };
    add(kMachFuncAdd, "Add", [this] { m_functions.OnAdd(); });
    add(kMachFuncDelete, "Delete", [this] { m_functions.OnDelete(); });
    add(kMachFuncEditMacro, "Edit Macro", [this] { m_functions.OnEditMacro(); });
    add(kMachFuncTest, "Test", [this] { m_functions.RunMachineFunctionTest(); });
    add(kMachFuncReset, "Reset", [this] { m_functions.ResetMachineFunctionTest(); });
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxALL | wxEXPAND, 8);
    sizer->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    SetSizerAndFit(sizer);
    m_functions.OpenMacroDialog = [this](const CString& preset) {
        CDialogMacroDlg dlg(this);
        dlg.Presenter().OneMacro = 1;
        dlg.Presenter().MacroText = preset;
        dlg.DoModal();
    };
    m_functions.OnInitDialog();
    ShowState();
    Show();
}

void CMachFuncsDlg::ShowState() {
    m_grid->UpdateFromModel();
    const bool tested = m_functions.Tested;
    for (int id : {int(wxID_OK), int(wxID_CANCEL), kMachFuncAdd, kMachFuncDelete, kMachFuncEditMacro})
        if (wxWindow* w = FindWindow(id)) w->Enable(!tested);
    if (wxWindow* w = FindWindow(kMachFuncTest)) w->Show(!tested);
    if (wxWindow* w = FindWindow(kMachFuncReset)) w->Show(tested);
    Layout();
}

void CMachFuncsDlg::OnOK() {
    if (m_grid->IsCellEditControlEnabled()) m_grid->SaveEditControlValue();
    m_functions.OnOkClicked();
    DestroyWindow();
}

void CMachFuncsDlg::OnCancel() {
    m_functions.OnCancelClicked();
    DestroyWindow();
}

bool CMachFuncsDlg::CloseTool() {
    if (!m_functions.Closed) m_functions.OnCancelClicked();
    DestroyWindow();
    return true;
}

void CMachFuncsDlg::BringToFront() {
    Show();
    Raise();
}

void CMachFuncsDlg::PostNcDestroy() {
    if (m_onGone) {
        auto gone = std::move(m_onGone);
        m_onGone = nullptr;
        gone(this);
    }
}
