/*
 * Builds the wizard pages as modal wx dialogs over page models that hold the rules. A page's Open
 * fills its model, creates the controls, adds the buttons through Buttons and Finish, and then
 * blocks in Run until the dialog ends. Next copies the controls into the model and closes the page
 * when the model agrees; the outcome travels in the wizard state's result, not in the dialog's
 * return value. RunWizardPage picks the dialog by class name, and the reference points page can
 * also be opened by a command outside the wizard. The host callbacks and the active page are
 * shared through two statics.
 */
#include "wizard/app/WizardPagesView.h"

#include "wizard/LibraryPage.h"
#include "wizard/MachineTypePage.h"
#include "wizard/ReferencePointsPage.h"
#include "wizard/TravelLimitsPage.h"

#include "settings/protocol/SettingsProtocol.h"

#include "core/Navigator.h"
#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include "ui/DialogBase.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace quintar::wizard {
namespace {

WizardPageHost& Host() {
    static WizardPageHost host;
    return host;
}

// Returns the pointer by reference, so Run can both set it and put the earlier page back.
CDialogBase*& Active() {
    static CDialogBase* page = nullptr;
    return page;
}

// Text is taken as UTF-8 here and turned back into UTF-8 by S, which keeps non-ASCII axis and file
// names whole on the way through the controls.
wxString W(const std::string& s) {
    return wxString::FromUTF8(s.c_str());
}

std::string S(const wxString& s) {
    return std::string(s.utf8_str().data());
}

// Ten significant digits hide the noise of binary fractions: 0.1 + 0.2 shows as 0.3. A longer
// value is shortened when the field is read back, so 12345.678901 returns as 12345.6789.
std::string Number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// Null when no project is active, so the pages may hand a null context on to their models.
GlVar ActiveContext() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

// A number typed into an edit; false (with the message) when it is none.
bool ReadNumber(wxTextCtrl* edit, const std::string& label, double& value) {
    const std::string text = S(edit->GetValue());
    // A nonzero answer is taken as not a number; value then keeps what it had and the focus goes
    // to the field.
    if (ZelAPI_POST_InReal(text.c_str()) != 0) {
        AppMessageBox((label + " Please enter a number.").c_str(), nullptr, 0, 48);
        edit->SetFocus();
        return false;
    }
    value = ZelAPI_POST_GetRel(text.c_str());
    return true;
}

// What every page of these has: the wizard buttons, the place at the machine view and Escape.
class CWizardPageDialog : public CDialogBase {
public:
    CWizardPageDialog(wxWindow* parent, const char* caption, NewPostWizardState& wizard, bool inWizard)
        : m_wizard(wizard), m_inWizard(inWizard) {
        CreateFromTemplate(parent, caption, CSize(260, 200), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    }

    int Run() {
        // The position of a view that is not on screen would be of no use, so the dialog then
        // stays where it was created.
        if (Host().machineView)
            if (wxWindow* view = Host().machineView())
                if (view->IsShownOnScreen()) Move(view->ClientToScreen(wxPoint(0, 0)));
        // Kept so that a page opened from within another hands the active place back when it ends.
        CDialogBase* outer = Active();
        Active() = this;
        const int result = ShowModal();
        Active() = outer;
        return result;
    }

protected:
    // Back, Next and Close with the captions of the mode, and the extra buttons before them.
    wxSizer* Buttons(std::initializer_list<wxButton*> extra = {}) {
        // Back is created even where the mode hides it, so m_back can be used after this call.
        // Extra buttons are created by the caller beforehand, which also puts them earlier in the
        // tab order.
        const settings::NavButtons nav = settings::NavigationButtons(m_inWizard);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (wxButton* b : extra)
            row->Add(b, 0, wxRIGHT, 6);
        row->AddStretchSpacer();
        m_back = new wxButton(this, settings::kBackId, "Back");
        m_next = new wxButton(this, settings::kNextId, W(nav.nextCaption));
        m_close = new wxButton(this, settings::kCloseId, W(nav.closeCaption));
        m_back->Show(nav.backShown);
        for (wxButton* b : {m_back, m_next, m_close})
            row->Add(b, 0, wxLEFT, 6);
        m_back->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBack(); });
        m_next->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNext(); });
        m_close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClose(); });
        return row;
    }
    // The last layout step: the dialog takes its size from the sizer, so controls added to it
    // later would not be counted.
    void Finish(wxSizer* top, wxSizer* buttons) {
        top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
        top->Add(buttons, 0, wxEXPAND | wxALL, 8);
        SetSizerAndFit(top);
    }

    // Back and Close store nothing: result 2 or 3 (outside the wizard Close cancels).
    virtual void OnBack() {
        m_wizard.result = kWizardBack;
        EndModal(wxID_OK);
    }
    // An implementation that returns without EndModal keeps the page open, which is how a refused
    // entry is handled.
    virtual void OnNext() = 0;
    virtual void OnClose() {
        if (m_inWizard) m_wizard.result = kWizardClose;
        EndModal(m_inWizard ? wxID_OK : wxID_CANCEL);
    }
    void OnCancel() override {
        // RunWizardPage returns the stored result and drops the modal code, so Escape has to be
        // recorded in the wizard state.
        if (m_inWizard) settings::WizardDialogEscape(m_wizard);
        EndModal(wxID_CANCEL);
    }

    NewPostWizardState& m_wizard;
    bool m_inWizard;
    wxButton* m_back = nullptr;
    wxButton* m_next = nullptr;
    wxButton* m_close = nullptr;
};

// ---- "Select startup postprocessor from library" ----
class CLibraryPageView : public CWizardPageDialog {
public:
    CLibraryPageView(wxWindow* parent, NewPostWizardState& wizard)
        : CWizardPageDialog(parent, "Select startup postprocessor from library", wizard, true) {}

    // The model lists the libraries first, since the tree is filled from its items and the state
    // of Next comes from nextEnabled.
    int Open() {
        m_model.Open(ActiveContext());
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* columns = new wxBoxSizer(wxHORIZONTAL);
        auto* left = new wxBoxSizer(wxVERTICAL);
        left->Add(new wxStaticText(this, 1767, "Postprocessor Listing :"));
        m_tree = new wxTreeCtrl(this, 1560, wxDefaultPosition, wxSize(220, 260),
                                wxTR_HIDE_ROOT | wxTR_SINGLE | wxTR_NO_LINES | wxTR_HAS_BUTTONS);
        // The root is hidden, so the files appear as top-level entries. m_items keeps the order of
        // m_model.items, which lets the selection handler use a position in one as the index into
        // the other.
        const wxTreeItemId root = m_tree->AddRoot("");
        for (const CWizardControl::LibraryItem& item : m_model.items)
            m_items.push_back(m_tree->AppendItem(root, W(item.file)));
        left->Add(m_tree, 1, wxEXPAND | wxTOP, 4);
        auto* right = new wxBoxSizer(wxVERTICAL);
        right->Add(new wxStaticText(this, 1753, "Description :"));
        m_description = new wxTextCtrl(this, 1328, "", wxDefaultPosition, wxSize(320, 110),
                                       wxTE_MULTILINE | wxTE_READONLY);
        right->Add(m_description, 1, wxEXPAND | wxTOP | wxBOTTOM, 4);
        right->Add(new wxStaticText(this, 1768, "Sample Code :"));
        m_sample = new wxTextCtrl(this, 1564, "", wxDefaultPosition, wxSize(320, 110),
                                  wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL);
        right->Add(m_sample, 1, wxEXPAND | wxTOP, 4);
        columns->Add(left, 0, wxEXPAND | wxRIGHT, 8);
        columns->Add(right, 1, wxEXPAND);
        top->Add(columns, 1, wxEXPAND | wxALL, 8);
        auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
        nameRow->Add(new wxStaticText(this, 1769, "Enter new (file) name :"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        m_name = new wxTextCtrl(this, 1563);
        nameRow->Add(m_name, 1, wxEXPAND);
        auto* browse = new wxButton(this, 1046, "Browse...");
        browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
        nameRow->Add(browse, 0, wxLEFT, 6);
        top->Add(nameRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
        Finish(top, Buttons());
        // Back is there in the wizard but the first page has nothing before it.
        m_back->Enable(false);
        m_next->Enable(m_model.nextEnabled);
        m_tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& e) {
            for (size_t i = 0; i < m_items.size(); ++i)
                if (m_items[i] == e.GetItem()) Select(static_cast<int>(i));
        });
        return Run();
    }

private:
    // ChangeValue sends no text event. The proposed name replaces whatever was typed, so a name of
    // one's own has to be entered after the library is chosen.
    void Select(int index) {
        m_model.Select(index);
        m_description->ChangeValue(W(m_model.description));
        m_sample->ChangeValue(W(m_model.sample));
        m_name->ChangeValue(W(m_model.newName));
    }
    // The chosen path just lands in the name field; the model gets it when Next or Close reads
    // that field.
    void OnBrowse() {
        const char* files = ZelAPI_LangGetString(1104);
        const char* all = ZelAPI_LangGetString(1105);
        const char* title = ZelAPI_LangGetString(1126);
        // wx expects descriptions and patterns in turn, split by bars. With both fallback texts
        // this gives "Postprocessor files (*.lib,*.prj,*.ce)|*.lib;*.prj;*.ce|All files
        // (*.*)|*.*".
        const std::string filter = std::string(files && *files ? files : "Postprocessor files") +
                                   " (*.lib,*.prj,*.ce)|*.lib;*.prj;*.ce|" + (all && *all ? all : "All files") +
                                   " (*.*)|*.*";
        const ZelMfg* mfg = ZelAPI_Get_Mfg();
        wxFileDialog dialog(this, W(title && *title ? title : "Open"),
                            W(mfg && mfg->ProjDirectory ? mfg->ProjDirectory : ""), "", W(filter),
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() == wxID_OK) m_name->ChangeValue(dialog.GetPath());
    }
    void OnNext() override {
        m_model.newName = S(m_name->GetValue());
        if (m_model.OnNext(m_wizard)) EndModal(wxID_OK);
    }
    void OnClose() override {
        m_model.newName = S(m_name->GetValue());
        m_model.OnClose(m_wizard);
        EndModal(wxID_OK);
    }
    void OnCancel() override {
        // Escape is Close: the wizard ends and no project is made.
        OnClose();
    }

    CWizardControl m_model;
    wxTreeCtrl* m_tree = nullptr;
    std::vector<wxTreeItemId> m_items;
    wxTextCtrl* m_description = nullptr;
    wxTextCtrl* m_sample = nullptr;
    wxTextCtrl* m_name = nullptr;
};

// ---- "Select machine type" ----
struct CodeData : wxTreeItemData {
    // The tree control owns the data of its items and deletes it with them, so a node gets its own
    // heap object.
    explicit CodeData(int c) : code(c) {}
    int code;
};

// Shows the machine templates as a tree over CWizardMachine. The model works on the shared
// MachineState, so what is chosen here reaches the later pages without being passed on.
class CMachineTypePageView : public CWizardPageDialog {
public:
    CMachineTypePageView(wxWindow* parent, NewPostWizardState& wizard)
        : CWizardPageDialog(parent, "Select machine type", wizard, true) {
        // Copied at construction, so the host must be set before the page is made. An unset
        // callback leaves the model's own loader in use.
        if (Host().loadMachine) m_model.load = Host().loadMachine;
    }

    int Open() {
        m_model.Open();
        auto* top = new wxBoxSizer(wxVERTICAL);
        m_tree = new wxTreeCtrl(this, 1565, wxDefaultPosition, wxSize(300, 420),
                                wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE);
        m_tree->SetBackgroundColour(*wxWHITE);
        m_tree->SetForegroundColour(wxColour(0, 0, 0x80));
        const wxTreeItemId root = m_tree->AddRoot("");
        wxTreeItemId select;
        Fill(root, MachineTemplateTree(), 0, select);
        top->Add(m_tree, 1, wxEXPAND | wxALL, 8);
        auto* preview = new wxButton(this, 1784, "Preview");
        preview->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPreview(); });
        Finish(top, Buttons({preview}));
        // Done before the handler is bound, because the model's Open has already selected code 6
        // and needs no second call.
        if (select.IsOk()) m_tree->SelectItem(select);
        m_tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& e) {
            auto* data = dynamic_cast<CodeData*>(m_tree->GetItemData(e.GetItem()));
            m_model.Select(data ? data->code : 0);
        });
        return Run();
    }

    CWizardMachine& Model() { return m_model; }

private:
    // Adds the nodes depth first. select is shared by all levels of the recursion, so the first
    // item with code 6 wins and later ones leave it alone.
    void Fill(const wxTreeItemId& parent, const std::vector<MachineTemplateNode>& nodes, int depth,
              wxTreeItemId& select) {
        for (const MachineTemplateNode& node : nodes) {
            const wxTreeItemId item = m_tree->AppendItem(parent, W(node.text), -1, -1, new CodeData(node.code));
            // The vertical 3-axis mill is the page's first choice.
            if (node.code == 6 && !select.IsOk()) select = item;
            Fill(item, node.children, depth + 1, select);
            const bool open = node.text == "Milling" || node.text == "Vertical" || node.text == "Horizontal" ||
                              node.text == "5-axis";
            // An item can be expanded once it has children, so this follows the recursive call.
            // The match is on the node's text: a group under another name starts closed.
            if (open && !node.children.empty()) m_tree->Expand(item);
        }
    }
    void OnPreview() {
        CQuintarDoc* doc = GetActiveProjectDoc();
        if (!doc || !m_model.OnPreview(*doc)) return;
        if (Host().redrawMachine) Host().redrawMachine();
    }
    void OnNext() override {
        CQuintarDoc* doc = GetActiveProjectDoc();
        if (!doc) return;
        // A template that cannot be opened was reported: the page stays for another choice.
        if (!m_model.OnNext(*doc, m_wizard)) return;
        // The model's OnNext has just collected the axes, so the rotary count published here is
        // that of the loaded template. Publishing earlier would hand over the old count.
        PublishMachineChoice(MachineState(), m_wizard);
        EndModal(wxID_OK);
    }

    CWizardMachine m_model;
    wxTreeCtrl* m_tree = nullptr;
};

// ---- "Machine travel limits" ----
class CTravelLimitsPageView : public CWizardPageDialog {
public:
    CTravelLimitsPageView(wxWindow* parent, NewPostWizardState& wizard)
        : CWizardPageDialog(parent, "Machine travel limits", wizard, true) {}

    int Open() {
        m_model.Open();
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* columns = new wxBoxSizer(wxHORIZONTAL);
        // Minimum and maximum ids of each row, and the ids of their labels.
        static const int linearIds[3][4] = {{1725, 1726, 1729, 1730}, {1338, 1339, 1731, 1732}, {1340, 1341, 1733, 1734}};
        static const int rotaryIds[2][4] = {{1342, 1343, 1735, 1736}, {1344, 1345, 1737, 1738}};
        // Adds two lines per row, side 0 the minimum and side 1 the maximum. In ids the first two
        // numbers are the fields and the last two the labels: row 1, side 1 of the linear axes
        // uses field 1339 and label 1732.
        auto column = [&](int headingId, const char* heading, CWizardLinear::Row* rows, const int (*ids)[4], int count,
                          bool shown) {
            auto* grid = new wxFlexGridSizer(2, 4, 8);
            grid->AddGrowableCol(1, 1);
            auto* box = new wxBoxSizer(wxVERTICAL);
            auto* label = new wxStaticText(this, headingId, heading);
            label->Show(shown);
            box->Add(label, 0, wxBOTTOM, 6);
            for (int k = 0; k < count; ++k) {
                CWizardLinear::Row& r = rows[k];
                for (int side = 0; side < 2; ++side) {
                    auto* text = new wxStaticText(this, ids[k][2 + side], W(side ? r.maximumLabel : r.minimumLabel));
                    auto* edit = new wxTextCtrl(this, ids[k][side], W(Number(side ? r.maximum : r.minimum)));
                    text->Show(r.shown);
                    edit->Show(r.shown);
                    grid->Add(text, 0, wxALIGN_CENTER_VERTICAL);
                    grid->Add(edit, 1, wxEXPAND);
                    // The row pointer stays good because the rows are fixed arrays inside m_model,
                    // which lives as long as the page.
                    m_edits.push_back({edit, &r, side == 1, side ? r.maximumLabel : r.minimumLabel});
                }
            }
            box->Add(grid, 1, wxEXPAND);
            columns->Add(box, 1, wxEXPAND | wxALL, 8);
        };
        column(1728, "Linear Axes", m_model.linear, linearIds, CWizardLinear::kLinearShown,
               m_model.linear[0].shown);
        column(1727, "Rotary Axes", m_model.rotary, rotaryIds, CWizardLinear::kRotaryShown,
               m_model.rotaryColumnShown);
        top->Add(columns, 1, wxEXPAND);
        Finish(top, Buttons());
        return Run();
    }

private:
    // Ties a text field to the row and the side it edits. The label opens the number message, so a
    // bad entry for axis X is reported as "X - Minimum Please enter a number."
    struct Edit {
        wxTextCtrl* edit;
        CWizardLinear::Row* row;
        bool maximum;
        std::string label;
    };
    void OnNext() override {
        // Stops at the first bad number. Rows read before it are already changed, but the wizard
        // state and the engine are not, as the model writes those once all shown fields have
        // passed.
        for (const Edit& e : m_edits) {
            if (!e.row->shown) continue;
            if (!ReadNumber(e.edit, e.label, e.maximum ? e.row->maximum : e.row->minimum)) return;
        }
        if (m_model.OnNext(ActiveContext(), m_wizard)) EndModal(wxID_OK);
    }

    CWizardLinear m_model;
    std::vector<Edit> m_edits;
};

// ---- "Machine reference points" ----
class CReferencePointsPageView : public CWizardPageDialog {
public:
    CReferencePointsPageView(wxWindow* parent, NewPostWizardState& wizard, bool inWizard)
        : CWizardPageDialog(parent, "Machine reference points", wizard, inWizard) {}

    int Open() {
        m_model.Open(ActiveContext(), m_inWizard);
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* refs = new wxBoxSizer(wxHORIZONTAL);
        static const int ids[2][3] = {{1722, 1723, 1724}, {1725, 1726, 1727}};
        static const int labels[2][3] = {{1774, 1777, 1776}, {1773, 1772, 1775}};
        static const char* const axes[3] = {"X (Horizontal)", "Y (Into)", "Z (Vertical)"};
        for (int r = 0; r < 2; ++r) {
            auto* box = new wxBoxSizer(wxVERTICAL);
            box->Add(new wxStaticText(this, r ? 1770 : 1771, r ? "Reference 2" : "Reference 1"), 0, wxBOTTOM, 4);
            m_description[r] = new wxStaticText(this, r ? 1740 : 1739, "", wxDefaultPosition, wxSize(250, 36));
            box->Add(m_description[r], 0, wxEXPAND | wxBOTTOM, 4);
            auto* grid = new wxFlexGridSizer(2, 4, 8);
            grid->AddGrowableCol(1, 1);
            for (int k = 0; k < 3; ++k) {
                grid->Add(new wxStaticText(this, labels[r][k], axes[k]), 0, wxALIGN_CENTER_VERTICAL);
                m_edit[r][k] = new wxTextCtrl(this, ids[r][k]);
                grid->Add(m_edit[r][k], 1, wxEXPAND);
            }
            box->Add(grid, 0, wxEXPAND);
            refs->Add(box, 1, wxEXPAND | wxALL, 8);
        }
        top->Add(refs, 0, wxEXPAND);
        auto* zero = new wxStaticBoxSizer(wxVERTICAL, this, "Set Up Machine Zero");
        // Every mode the engine knows is offered, so a stored CENTER or TIP stays what it is.
        static const int radioIds[4] = {1779, 1637, 1638, 1640};
        for (int m = 0; m < 4; ++m) {
            // wxRB_GROUP on the first button joins the four into one group. The button index is
            // the zeroMode value, so the order of kModeNames must stay in step with it.
            m_mode[m] = new wxRadioButton(zero->GetStaticBox(), radioIds[m], wxString(CWizardAxisDef::kModeNames[m]),
                                          wxDefaultPosition, wxDefaultSize, m == 0 ? wxRB_GROUP : 0);
            zero->Add(m_mode[m], 0, wxALL, 3);
        }
        top->Add(zero, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
        auto* advanced = new wxButton(this, 1800, "Advanced...");
        advanced->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdvanced(); });
        // Back and "Advanced..." share their place: Back in the wizard, "Advanced..." outside it.
        advanced->Show(!m_inWizard);
        Finish(top, Buttons({advanced}));
        ToControls();
        return Run();
    }

private:
    void ToControls() {
        for (int r = 0; r < 2; ++r) {
            double* v = r ? m_model.ref2 : m_model.ref1;
            const bool on = r ? m_model.ref2Enabled : m_model.ref1Enabled;
            m_description[r]->SetLabel(W(r ? m_model.ref2Description : m_model.ref1Description));
            for (int k = 0; k < 3; ++k) {
                m_edit[r][k]->ChangeValue(W(Number(v[k])));
                // A reference that no axis needs is shown but locked; FromControls relies on this
                // to skip it.
                m_edit[r][k]->Enable(on);
            }
        }
        for (int m = 0; m < 4; ++m)
            m_mode[m]->SetValue(m_model.zeroMode == m);
    }
    // Writes straight into the model, so a bad number leaves the earlier ones stored there; the
    // engine is untouched until the model's OnNext runs. The message names the field, such as
    // "Reference 2 Y".
    bool FromControls() {
        static const char* const names[3] = {"X", "Y", "Z"};
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 3; ++k)
                if (m_edit[r][k]->IsEnabled() &&
                    !ReadNumber(m_edit[r][k], std::string(r ? "Reference 2 " : "Reference 1 ") + names[k],
                                (r ? m_model.ref2 : m_model.ref1)[k]))
                    return false;
        for (int m = 0; m < 4; ++m)
            if (m_mode[m]->GetValue()) m_model.zeroMode = m;
        return true;
    }
    void OnAdvanced() {
        if (!Host().machineReference) return;
        if (!FromControls()) return;
        // Open takes the mode from the machine and would drop a choice made on this page but not
        // yet stored. The typed distances are not kept: the second Open replaces them.
        const int mode = m_model.zeroMode;
        if (!Host().machineReference(this)) return;
        // The reference dialog may have moved the machine: the page reads it again, keeping the mode.
        m_model.Open(ActiveContext(), m_inWizard);
        m_model.zeroMode = mode;
        ToControls();
    }
    void OnNext() override {
        if (!FromControls()) return;
        if (m_model.OnNext(ActiveContext(), m_inWizard, m_wizard)) EndModal(wxID_OK);
    }

    CWizardAxisDef m_model;
    wxStaticText* m_description[2] = {};
    wxTextCtrl* m_edit[2][3] = {};
    wxRadioButton* m_mode[4] = {};
};

} // namespace

// Replaces the whole set of callbacks, so one left unset in host clears the earlier one.
void SetWizardPageHost(WizardPageHost host) {
    Host() = std::move(host);
}

CDialogBase* ActiveWizardPage() {
    return Active();
}

// Runs the named page to its end and returns the result it left in wizard. A missing or unknown
// class name gives -1 and leaves wizard untouched, which tells an unhandled page from a finished
// one.
int RunWizardPage(wxWindow* parent, const WizardPage& page, NewPostWizardState& wizard) {
    if (!page.pageClass) return -1;
    const std::string name = page.pageClass;
    if (name == "CWizardControl") {
        CLibraryPageView view(parent, wizard);
        view.Open();
    } else if (name == "CWizardMachine") {
        CMachineTypePageView view(parent, wizard);
        view.Open();
    } else if (name == "CWizardLinear") {
        CTravelLimitsPageView view(parent, wizard);
        view.Open();
    } else if (name == "CWizardAxisDef") {
        CReferencePointsPageView view(parent, wizard, true);
        view.Open();
    } else {
        return -1;
    }
    return wizard.result;
}

void RegisterWizardOpeners(DialogOpeners& openers, wxWindow* parent) {
    // parent is captured as a plain pointer, so it must live as long as the registered opener.
    openers.Set(CWizardAxisDef::kCommand, [parent] {
        GlVar ctx = ActiveContext();
        if (!ctx) return;
        ZelAPI_POST_SetSysVar(ctx);
        // A throw-away state: outside the wizard the page leaves its effect in the engine machine,
        // and the result is not read.
        NewPostWizardState outside;
        CReferencePointsPageView view(parent, outside, false);
        view.Open();
        ZelAPI_POST_FreeSysVar(ctx);
    });
}

} // namespace quintar::wizard
