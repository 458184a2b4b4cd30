/*
 * Holds four table windows, each a shell of controls around a presenter that keeps the data. In
 * the three grid windows the control owns the grid model while the presenter works on a pointer to
 * it, so handlers copy the selection into the model where the action needs it, call the presenter
 * and then repaint from the model. The collision window mirrors its presenter's rows into a tree
 * whose children are made on expansion. The variables window is ended with EndDialog; the other
 * three are modeless and report to their owner through onGone once they are gone.
 */
#include "TableDlgs.h"

#include "MacroDlg.h"

#include "ui/GridCtrl.h"
#include "ui/TreeGridCtrl.h"

#include "vexel/3dObject.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <wx/msgdlg.h>

using namespace dravik;

// ---- home positions ------------------------------------------------------------------------------

CHomePostionDlg::CHomePostionDlg(wxWindow* owner, std::function<void(CHomePostionDlg*)> onGone)
    : m_onGone(std::move(onGone)) {
    CreateModeless(owner, "Home postion");
    auto model = std::make_unique<CGridModel>();
    // The presenter takes its pointer before the next line moves the model into the grid control,
    // after which the local is empty. The pointer is good for as long as the control lives.
    m_homes.UseGrid(model.get());
    m_grid = new CGridCtrl(this, 2408, std::move(model), wxDefaultPosition, wxSize(560, 220));
    m_grid->SetWholeRowSelection(true);
    // Both this callback and PostNcDestroy can report the end. Whichever comes first empties
    // m_onGone, so the owner hears of it once.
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
        // The action is captured by value because the handler outlives this call of the helper.
        // ShowState follows each action, so the actions need not repaint.
        button->Bind(wxEVT_BUTTON, [this, action](wxCommandEvent&) {
            action();
            ShowState();
        });
        buttons->Add(button, 0, wxRIGHT, 6);
        return button;
    };
    add(2666, "Add", [this] { m_homes.OnAdd(); });
    add(2535, "Delete", [this] {
        // The presenter sees the model, not the control, so the rows selected on screen are copied
        // over first.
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
    // Must follow UseGrid and the creation of the grid, as the presenter works on that model and
    // ShowState repaints from it.
    m_homes.OnInitDialog();
    ShowState();
    Show();
}

// While a test is on, Reverse takes the place of Test, and OK, Cancel, Add and Delete are
// disabled, so the user has to reverse the test before using them again. Layout is needed because
// a hidden button takes no room in its sizer.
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
    // A cell still open for editing is not in the model yet; without this its value would be left
    // out of the store.
    if (m_grid->IsCellEditControlEnabled()) m_grid->SaveEditControlValue();
    // A refused store keeps the dialog and its edits.
    if (m_homes.OnOkClicked())
        DestroyWindow();
    else
        ShowState();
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
    // The callback captures this window, so it is dropped once the window is gone.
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

// The controls are made here and not in the constructor. The presenter starts after it has the
// grid model, and the base class comes last, when the controls exist.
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
    // Labelled "Close" but carrying the OK id, so it ends in OnOK and its check.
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
    // If the presenter refuses, the dialog stays open with its edits.
    if (m_variables.OnOK()) EndDialog(1);
}

// ---- machine functions ---------------------------------------------------------------------------

CMachFuncsDlg::CMachFuncsDlg(wxWindow* owner, std::function<void(CMachFuncsDlg*)> onGone)
    : m_onGone(std::move(onGone)) {
    CreateModeless(owner, "Misc. Machine Functions");
    // In spite of its name, CMyGridCtrl serves as the model here; the control is the CGridCtrl
    // that takes it over.
    auto model = std::make_unique<CMyGridCtrl>();
    m_functions.UseGrid(model.get());
    m_grid = new CGridCtrl(this, 1016, std::move(model), wxDefaultPosition, wxSize(640, 220));
    m_grid->SetWholeRowSelection(true);
    m_grid->Bind(wxEVT_CUSTOMGRID_ITEM_CHANGED, [this](CGridNotifyEvent& e) {
        // The presenter's grid may adjust other cells in answer to the change, so the control is
        // repainted from the model afterwards.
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
            // Done for every button of this helper, so each action can rely on the model's
            // selection.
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
    // Runs the macro dialog on top of this one. Both values are set before DoModal, so they are in
    // place when the dialog's OnInitDialog starts its presenter.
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
    // After a test only Reset is left: it replaces Test, and editing and both exit buttons stay
    // disabled until Tested is false again.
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
    // A presenter that has already closed is not cancelled a second time.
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
        // The receiver may delete this window, so the callback runs from a local and nothing
        // follows it.
        auto gone = std::move(m_onGone);
        m_onGone = nullptr;
        gone(this);
    }
}

// ---- collision pairs -----------------------------------------------------------------------------

namespace {
// Cuts a name at its first line break, so a tree row stays one line high: "Arm\r\nleft" gives
// "Arm". A name without a break is returned whole, and one that starts with a break gives an empty
// text.
CString FirstLineOf(const CString& name) {
    int cut = name.GetLength();
    for (int i = 0; i < name.GetLength(); ++i)
        if (name[i] == '\r' || name[i] == '\n') {
            cut = i;
            break;
        }
    return name.Left(cut);
}
} // namespace

CObjectsGridDlg::CObjectsGridDlg(wxWindow* owner, std::function<void(CObjectsGridDlg*)> onGone)
    : m_onGone(std::move(onGone)) {
    CreateModeless(owner, "Collision Definition");
    auto model = std::make_unique<CTreeGridModel>();
    model->AddColumn("Component", TreeGridColumnKind::Text, 220);
    model->AddColumn("Compare", TreeGridColumnKind::Check, 80);
    model->onItemChanged = [this](CTreeGridRow* row, int col) { OnItemChanged(row, col); };
    model->onCreateChildren = [this](CTreeGridRow* row) {
        // Top rows carry their index plus one, so data 3 means Rows[2], and a row with data 0
        // gives -1 and is turned away by the check below.
        const int k = static_cast<int>(row->data) - 1;
        // The presenter is told first, so that it can prepare the partners before they are read.
        m_pairs.OnRowExpanded(k);
        if (k < 0 || k >= static_cast<int>(m_pairs.Rows.size())) return;
        for (const CollisionPartnerRow& partner : m_pairs.Rows[static_cast<size_t>(k)].Partners) {
            CTreeGridRow* child = Tree().AddRow(row, {FirstLineOf(partner.Partner->Name)});
            child->GetCell(1).check = partner.Box;
        }
    };
    m_tree = new CTreeGridCtrl(this, 1218, std::move(model));
    m_tree->SetMinSize(wxSize(320, 260));
    m_tree->BuildColumns();
    m_pairs.onClosed = [this] {
        // Destruction is queued, so the presenter's method and the event handler that led here can
        // return before the window goes.
        if (!IsWindowDestroyed()) CallAfter([this] { DestroyWindow(); });
    };
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto add = [&](int id, const char* text, std::function<void()> action) {
        auto* button = new wxButton(this, id, text);
        button->Bind(wxEVT_BUTTON, [action](wxCommandEvent&) { action(); });
        buttons->Add(button, 0, wxRIGHT, 6);
    };
    // Set All and Clear All alter boxes only, so the tree keeps its rows and just the checks are
    // refreshed. Default rebuilds the tree, which drops the expanded children.
    add(2554, "Set All", [this] {
        m_pairs.OnSetAll();
        ShowChecks();
    });
    add(2555, "Clear All", [this] {
        m_pairs.OnClearAll();
        ShowChecks();
    });
    add(2552, "Default", [this] {
        m_pairs.OnDefault();
        FillTree();
    });
    auto* soft = new wxBoxSizer(wxHORIZONTAL);
    soft->Add(new wxStaticText(this, 2812, "Soft Tolerance"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_soft = new wxTextCtrl(this, 2553, "0", wxDefaultPosition, wxSize(80, -1));
    soft->Add(m_soft, 0);
    auto* ok = new wxBoxSizer(wxHORIZONTAL);
    ok->AddStretchSpacer();
    ok->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 6);
    ok->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tree, 1, wxALL | wxEXPAND, 8);
    sizer->Add(buttons, 0, wxLEFT | wxRIGHT, 8);
    sizer->Add(soft, 0, wxALL, 8);
    sizer->Add(ok, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    SetSizerAndFit(sizer);
    m_pairs.OnInitDialog();
    FillTree();
    Show();
}

CTreeGridModel& CObjectsGridDlg::Tree() {
    return m_tree->Model();
}

// Only top rows are made; SetLazyChildren leaves the partners to onCreateChildren. While m_filling
// is raised, OnItemChanged ignores changes, so filling the tree is not taken for user input.
void CObjectsGridDlg::FillTree() {
    m_filling = true;
    Tree().RemoveAll();
    for (size_t k = 0; k < m_pairs.Rows.size(); ++k) {
        const CollisionObjectRow& source = m_pairs.Rows[k];
        CTreeGridRow* row = Tree().AddRow(nullptr, {FirstLineOf(source.Object->Name)}, k + 1);
        row->GetCell(1).check = source.Box;
        Tree().SetLazyChildren(row);
    }
    m_filling = false;
    m_tree->Reload();
}

void CObjectsGridDlg::ShowChecks() {
    m_filling = true;
    for (int k = 0; k < Tree().GetTopCount(); ++k) {
        CTreeGridRow* row = Tree().GetTop(k);
        if (k >= static_cast<int>(m_pairs.Rows.size())) break;
        const CollisionObjectRow& source = m_pairs.Rows[static_cast<size_t>(k)];
        // Child p stands for Partners[p], because the children were added in that order. The loop
        // ends at the shorter of the two; a row not yet expanded has no children and reads its
        // boxes when it is opened.
        for (int p = 0; p < row->GetChildCount() && p < static_cast<int>(source.Partners.size()); ++p)
            row->GetChild(p)->GetCell(1).check = source.Partners[static_cast<size_t>(p)].Box;
    }
    m_filling = false;
    m_tree->Reload();
}

// Column 1 of a top row is the box of the whole object, and changing it may alter its partners, so
// the checks are shown again. A child is known by its place: the third child under a row with data
// 2 is reported as object 1, partner 2.
void CObjectsGridDlg::OnItemChanged(CTreeGridRow* row, int col) {
    if (m_filling || col != 1 || !row) return;
    if (!row->GetParent()) {
        m_pairs.OnObjectBoxChanged(static_cast<int>(row->data) - 1, row->GetCell(1).check ? 1 : 0);
        ShowChecks();
        return;
    }
    CTreeGridRow* parent = row->GetParent();
    int p = 0;
    while (p < parent->GetChildCount() && parent->GetChild(p) != row)
        ++p;
    m_pairs.OnPartnerBoxChanged(static_cast<int>(parent->data) - 1, p, row->GetCell(1).check ? 1 : 0);
}

void CObjectsGridDlg::OnOK() {
    // The tolerance goes over as typed, and a refusal keeps the window open. When it is accepted,
    // nothing is destroyed here; that is left to the onClosed callback.
    if (!m_pairs.OnOK(m_soft->GetValue().utf8_str().data())) {
        wxMessageBox("Please enter a number.", "Collision Definition");
        return;
    }
}

void CObjectsGridDlg::OnCancel() {
    m_pairs.OnCancel();
}

bool CObjectsGridDlg::CloseTool() {
    if (!m_pairs.Closed) m_pairs.OnCancel();
    // Called directly, since the destruction requested by onClosed would only run from the event
    // queue.
    DestroyWindow();
    return true;
}

void CObjectsGridDlg::BringToFront() {
    Show();
    Raise();
}

void CObjectsGridDlg::PostNcDestroy() {
    // Dropped before the owner is told, because the callback captures this window.
    m_pairs.onClosed = nullptr;
    if (m_onGone) {
        auto gone = std::move(m_onGone);
        m_onGone = nullptr;
        gone(this);
    }
}
