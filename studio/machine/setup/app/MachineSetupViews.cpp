#include "machine/setup/app/MachineSetupViews.h"

#include "machine/setup/FitPages.h"
#include "machine/setup/MachineChooser.h"
#include "machine/setup/MachineComponents.h"
#include "machine/setup/MachineGrid.h"
#include "machine/setup/MachineMotion.h"
#include "machine/setup/MachineReference.h"
#include "machine/setup/MultiAxis.h"
#include "machine/setup/Strategy.h"

#include "controller/MachineAxis.h"
#include "controller/app/MotionParametersSheet.h"
#include "core/Navigator.h"
#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "settings/app/SettingsCommands.h"
#include "settings/app/SettingsView.h"

#include "fw/Reporter.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <cstdlib>
#include <memory>

namespace quintar::machine {

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }
std::string U(const wxString& s) { return s.utf8_string(); }

wxDialog*& Active() {
    static wxDialog* active = nullptr;
    return active;
}

// Makes the dialog the active one while it runs modally.
int RunModal(wxDialog& dialog) {
    wxDialog* outer = Active();
    Active() = &dialog;
    const int result = dialog.ShowModal();
    Active() = outer;
    return result;
}

const wxColour kGrey(0xD8, 0xD8, 0xD8);

// The dialog's top-left corner at the top-left of the machine view's client area, when there is one.
void PlaceAtMachineView(wxDialog* dialog) {
    if (wxWindow* view = settings::MachineViewWindow(); view && view->IsShownOnScreen())
        dialog->SetPosition(view->ClientToScreen(wxPoint(0, 0)));
}

class TreeCode : public wxTreeItemData {
public:
    explicit TreeCode(int c) : code(c) {}
    int code;
};

} // namespace

wxDialog* ActiveMachineDialog() { return Active(); }

// ---- grid dialogs

CMachineGridView::CMachineGridView(wxWindow* parent, const std::string& caption, GridAdapter adapter)
    : wxDialog(parent, wxID_ANY, W(caption), wxDefaultPosition, wxSize(900, 480),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_adapter(std::move(adapter)) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_grid = new wxGrid(this, 2405);
    const int columns = static_cast<int>(m_adapter.headers.size()) + (m_adapter.more ? 1 : 0);
    m_grid->CreateGrid(0, columns);
    m_grid->HideRowLabels();
    for (size_t c = 0; c < m_adapter.headers.size(); ++c) m_grid->SetColLabelValue(static_cast<int>(c), W(m_adapter.headers[c]));
    if (m_adapter.more) {
        m_moreColumn = columns - 1;
        m_grid->SetColLabelValue(m_moreColumn, "");
    }
    const int width = 900 - 40;
    for (int c = 0; c < columns; ++c) {
        const double f = c < static_cast<int>(m_adapter.widths.size()) ? m_adapter.widths[static_cast<size_t>(c)] : 0.14;
        m_grid->SetColSize(c, static_cast<int>(width * f));
    }
    top->Add(m_grid, 1, wxEXPAND | wxALL, 4);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    if (m_adapter.add) {
        m_addText = new wxTextCtrl(this, 1328, "");
        auto* add = new wxButton(this, m_adapter.addButtonId, "Add");
        bottom->Add(m_addText, 1, wxALL, 4);
        bottom->Add(add, 0, wxALL, 4);
        add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressAdd(); });
    }
    if (m_adapter.priority) {
        bottom->Add(new wxStaticText(this, 1903, "Priority"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        m_priority = new wxTextCtrl(this, 1479, W(*m_adapter.priority));
        bottom->Add(m_priority, 1, wxALL, 4);
    }
    if (m_adapter.reset) {
        auto* reset = new wxButton(this, 1448, "Reset");
        bottom->Add(reset, 0, wxALL, 4);
        reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_adapter.reset();
            Refill();
        });
    }
    bottom->AddStretchSpacer();
    bottom->Add(new wxButton(this, wxID_OK, LoadStudioString(34034).GetString()), 0, wxALL, 4);
    bottom->Add(new wxButton(this, wxID_CANCEL, LoadStudioString(34036).GetString()), 0, wxALL, 4);
    top->Add(bottom, 0, wxEXPAND);
    SetSizer(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressOK(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressCancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { PressCancel(); });
    m_grid->Bind(wxEVT_GRID_CELL_CHANGED, [this](wxGridEvent& e) {
        const int row = e.GetRow(), col = e.GetCol();
        m_adapter.edited(row, col, U(m_grid->GetCellValue(row, col)));
        CallAfter([this] { Refill(); });
    });
    m_grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent& e) {
        if (e.GetCol() == m_moreColumn && m_adapter.more) {
            m_adapter.more(e.GetRow());
            Refill();
            return;
        }
        e.Skip();
    });
    m_grid->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_DELETE && m_adapter.deleteRow && !m_grid->IsCellEditControlShown()) {
            const int row = m_grid->GetGridCursorRow();
            if (row >= 0) {
                m_adapter.deleteRow(row);
                Refill();
                return;
            }
        }
        e.Skip();
    });
    Refill();
    PlaceAtMachineView(this);
}

void CMachineGridView::Refill() {
    const int rows = m_adapter.rows();
    if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
    if (rows > 0) m_grid->AppendRows(rows);
    const int columns = static_cast<int>(m_adapter.headers.size());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            m_grid->SetCellValue(r, c, W(m_adapter.cell(r, c)));
            m_grid->SetCellTextColour(r, c, *wxBLACK);
            const bool ro = m_adapter.readOnly && m_adapter.readOnly(r, c);
            m_grid->SetReadOnly(r, c, ro);
            m_grid->SetCellBackgroundColour(r, c, ro ? kGrey : *wxWHITE);
            if (m_adapter.choices) {
                const std::vector<std::string> options = m_adapter.choices(r, c);
                if (!options.empty()) {
                    wxArrayString list;
                    for (const std::string& o : options) list.Add(W(o));
                    m_grid->SetCellEditor(r, c, new wxGridCellChoiceEditor(list, true));
                }
            }
        }
        if (m_moreColumn >= 0) {
            m_grid->SetCellValue(r, m_moreColumn, LoadStudioString(33918).GetString());
            m_grid->SetReadOnly(r, m_moreColumn, true);
        }
    }
    m_grid->ForceRefresh();
}

void CMachineGridView::EditCell(int row, int column, const std::string& text) {
    m_grid->SetCellValue(row, column, W(text));
    m_adapter.edited(row, column, text);
    Refill();
}

void CMachineGridView::TypeAddText(const std::string& text) {
    if (m_addText) m_addText->SetValue(W(text));
}

void CMachineGridView::PressAdd() {
    if (!m_addText || !m_adapter.add) return;
    m_adapter.add(U(m_addText->GetValue()));
    m_addText->Clear();
    Refill();
}

void CMachineGridView::PressMore(int row) {
    if (!m_adapter.more) return;
    m_adapter.more(row);
    Refill();
}

void CMachineGridView::PressOK() {
    if (m_grid->IsCellEditControlShown()) m_grid->SaveEditControlValue();
    if (m_priority && m_adapter.priority) *m_adapter.priority = U(m_priority->GetValue());
    if (m_adapter.ok && !m_adapter.ok()) {
        Refill();
        return;
    }
    EndModal(wxID_OK);
}

void CMachineGridView::PressCancel() {
    if (m_adapter.cancel) m_adapter.cancel();
    if (IsModal()) EndModal(wxID_CANCEL);
}

int ShowMachineComponents(wxWindow* parent) {
    if (!ActiveContext()) return wxID_CANCEL;
    COGComponent model;
    model.Open();
    GridAdapter a;
    a.headers = {"Name", "Type", "Mount", "Motion", "Shape", "Direction", "Device ID (Catia)"};
    a.widths = {0.25, 0.10, 0.25, 0.10, 0.10, 0.10, 0.10};
    a.rows = [&] { return static_cast<int>(model.rows.size()); };
    a.cell = [&](int r, int c) { return model.rows[static_cast<size_t>(r)].cells[c]; };
    a.edited = [&](int r, int c, const std::string& t) { return model.OnGridItemChanged(r, c, t); };
    a.readOnly = [](int, int c) { return c == kCompName; };
    a.choices = [&](int r, int c) -> std::vector<std::string> {
        if (c == kCompType) return ComponentKindChoices();
        if (c == kCompShape) return ComponentShapeChoices();
        if (c == kCompMount) return model.MountChoices(r);
        if (c == kCompDirection) return std::vector<std::string>(controller::kDirectionTexts, controller::kDirectionTexts + 6);
        return {};
    };
    a.add = [&](const std::string& t) { model.OnAddComponents(t); };
    a.deleteRow = [&](int r) { model.DeleteRow(r); };
    a.ok = [&] { return model.OnOK(); };
    CMachineGridView view(parent, "Machine Components", std::move(a));
    return RunModal(view);
}

int ShowMachineMotion(wxWindow* parent) {
    if (!ActiveContext()) return wxID_CANCEL;
    COGMotion model;
    model.Open();
    GridAdapter a;
    a.headers = {"Name", "Component", "Type", "Direction", "Minimum", "Maximum"};
    a.rows = [&] { return static_cast<int>(model.rows.size()); };
    a.cell = [&](int r, int c) { return model.rows[static_cast<size_t>(r)].cells[c]; };
    a.edited = [&](int r, int c, const std::string& t) { return model.OnGridItemChanged(r, c, t); };
    a.readOnly = [&](int r, int c) {
        const bool curve = model.rows[static_cast<size_t>(r)].curve();
        return c == kMotName || c == kMotComponent || (curve && (c == kMotType || c == kMotDirection));
    };
    a.choices = [&](int r, int c) -> std::vector<std::string> {
        if (model.rows[static_cast<size_t>(r)].curve()) return {};
        if (c == kMotType) return {"LINEAR", "ROTARY"};
        if (c == kMotDirection) return std::vector<std::string>(controller::kDirectionTexts, controller::kDirectionTexts + 6);
        return {};
    };
    a.add = [&](const std::string& t) { model.OnAddAxes(t); };
    a.addButtonId = 1400;
    a.deleteRow = [&](int r) { model.DeleteRow(r); };
    a.priority = &model.priority;
    a.more = [&](int r) {
        model.OnMoreAxisData(r, [&] {
            // The axis details: the engine's current axis as plain values.
            controller::AxisDetails d;
            if (!controller::LoadAxisDetails(d)) return;
            wxDialog details(parent, wxID_ANY, "Machine Axis Details");
            auto* s = new wxFlexGridSizer(4, 4, 8);
            std::vector<std::pair<wxTextCtrl*, std::string*>> texts;
            std::vector<std::pair<wxTextCtrl*, double*>> numbers;
            std::vector<std::pair<wxCheckBox*, bool*>> checks;
            auto text = [&](const char* label, std::string* v) {
                s->Add(new wxStaticText(&details, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
                auto* t = new wxTextCtrl(&details, wxID_ANY, W(*v));
                s->Add(t, 1, wxEXPAND);
                texts.push_back({t, v});
            };
            auto number = [&](const char* label, double* v) {
                s->Add(new wxStaticText(&details, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
                auto* t = new wxTextCtrl(&details, wxID_ANY, wxString::Format("%f", *v));
                s->Add(t, 1, wxEXPAND);
                numbers.push_back({t, v});
            };
            s->Add(new wxStaticText(&details, wxID_ANY, "Name"));
            s->Add(new wxStaticText(&details, wxID_ANY, W(d.name + "  (" + d.component + ")")));
            text("Register", &d.reg);
            text("Channel", &d.channel);
            text("Direction", &d.direction);
            number("Minimum", &d.minimum);
            number("Maximum", &d.maximum);
            number("Home", &d.home);
            number("Rapid feed", &d.feed);
            number("Step", &d.step);
            number("Minimum step", &d.minStep);
            number("Delta", &d.delta);
            number("Acceleration", &d.acceleration);
            number("Deceleration", &d.deceleration);
            if (d.type == 3) text("Positions", &d.discrete);
            for (auto [label, v] : std::initializer_list<std::pair<const char*, bool*>>{
                     {"Limit minimum", &d.limitMin}, {"Limit maximum", &d.limitMax}, {"Tool change home", &d.toolHome},
                     {"Short way", &d.shortWay},     {"Retract", &d.retract},        {"Retract linear", &d.retractLinear}}) {
                auto* box = new wxCheckBox(&details, wxID_ANY, label);
                box->SetValue(*v);
                s->Add(box);
                checks.push_back({box, v});
            }
            auto* top = new wxBoxSizer(wxVERTICAL);
            top->Add(s, 1, wxEXPAND | wxALL, 8);
            top->Add(details.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
            details.SetSizerAndFit(top);
            details.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
                for (auto& [t, v] : numbers) {
                    const std::string value = Trim(U(t->GetValue()));
                    if (value.empty() || ZelAPI_POST_InReal(value.c_str()) != 0) {
                        AppMessageBox(LoadStudioString(IDS_CELL_NUMBER).GetString(), nullptr, 0, MB_ICONERROR);
                        return;
                    }
                }
                details.EndModal(wxID_OK);
            }, wxID_OK);
            if (RunModal(details) != wxID_OK) return;
            for (auto& [t, v] : texts) *v = U(t->GetValue());
            for (auto& [t, v] : numbers) *v = std::atof(Trim(U(t->GetValue())).c_str());
            for (auto& [b, v] : checks) *v = b->GetValue();
            controller::StoreAxisDetails(d);
        });
    };
    a.ok = [&] { return model.OnOK(); };
    a.cancel = [&] { model.OnCancel(); };
    CMachineGridView view(parent, "Machine Motion", std::move(a));
    return RunModal(view);
}

int ShowMachineReference(wxWindow* parent) {
    if (!ActiveContext()) return wxID_CANCEL;
    COGReference model;
    model.Open();
    GridAdapter a;
    a.headers = {"From", "To", "Horizontal", "Into", "Vertical", "Horizontal Orientation", "Into Orientation"};
    a.widths = {0.30, 0.30, 0.10, 0.10, 0.10, 0.10, 0.10};
    a.rows = [&] { return static_cast<int>(model.rows.size()); };
    a.cell = [&](int r, int c) { return model.rows[static_cast<size_t>(r)].cells[c]; };
    a.edited = [&](int r, int c, const std::string& t) { return model.OnGridItemChanged(r, c, t); };
    a.readOnly = [](int, int c) { return c == kRefFrom || c == kRefTo; };
    a.choices = [](int, int c) -> std::vector<std::string> {
        if (c == kRefHorizontalDir || c == kRefIntoDir)
            return std::vector<std::string>(controller::kDirectionTexts, controller::kDirectionTexts + 6);
        return {};
    };
    a.reset = [&] { model.OnReset(); };
    a.ok = [&] {
        model.OnOK();
        return true;
    };
    CMachineGridView view(parent, "Machine Reference", std::move(a));
    return RunModal(view);
}

// ---- "Select Machine"

CMachineLoadView::CMachineLoadView(wxWindow* parent, std::function<bool(const char*)> load)
    : wxDialog(parent, wxID_ANY, "Select Machine", wxDefaultPosition, wxSize(420, 520),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_load(std::move(load)) {
    m_tree = new wxTreeCtrl(this, 1565, wxDefaultPosition, wxDefaultSize, wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT);
    m_tree->SetBackgroundColour(*wxWHITE);
    m_tree->SetForegroundColour(wxColour(0, 0, 128));
    const wxTreeItemId root = m_tree->AddRoot("");
    std::vector<wxTreeItemId> expand;
    auto fill = [&](auto& self, const std::vector<MachineTemplateNode>& nodes, wxTreeItemId parentItem, int depth) -> void {
        for (const MachineTemplateNode& n : nodes) {
            const wxTreeItemId item = m_tree->AppendItem(parentItem, W(n.text), -1, -1, new TreeCode(n.code));
            if (n.text == "Milling" || n.text == "Vertical" || n.text == "Horizontal" || (n.text == "5-axis" && depth == 2))
                expand.push_back(item);
            self(self, n.children, item, depth + 1);
        }
    };
    fill(fill, MachineTemplateTree(), root, 0);
    for (const wxTreeItemId& item : expand) m_tree->Expand(item);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "Load Machine"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_tree, 1, wxEXPAND | wxALL, 4);
    top->Add(buttons, 0, wxEXPAND);
    SetSizer(top);
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& e) {
        if (auto* data = dynamic_cast<TreeCode*>(m_tree->GetItemData(e.GetItem()))) {
            CMachineLoad chooser;
            chooser.OnSelChanged(data->code);
        }
        Refresh();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressLoad(); }, wxID_OK);
    PlaceAtMachineView(this);
}

bool CMachineLoadView::SelectCode(int code) {
    std::function<wxTreeItemId(wxTreeItemId)> find = [&](wxTreeItemId item) -> wxTreeItemId {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = m_tree->GetFirstChild(item, cookie); c.IsOk(); c = m_tree->GetNextChild(item, cookie)) {
            if (auto* data = dynamic_cast<TreeCode*>(m_tree->GetItemData(c)); data && data->code == code) return c;
            if (wxTreeItemId deeper = find(c); deeper.IsOk()) return deeper;
        }
        return {};
    };
    const wxTreeItemId item = find(m_tree->GetRootItem());
    if (!item.IsOk()) return false;
    m_tree->EnsureVisible(item);
    m_tree->SelectItem(item);
    return true;
}

void CMachineLoadView::PressLoad() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    if (doc) {
        CMachineLoad chooser;
        chooser.load = [this](CQuintarDoc&, const char* path) { return m_load ? m_load(path) : false; };
        chooser.OnLoadMachine(*doc);
    }
    EndModal(wxID_OK);
}

int ShowSelectMachine(wxWindow* parent, std::function<bool(const char*)> load) {
    CMachineLoadView view(parent, std::move(load));
    return RunModal(view);
}

// ---- the settings forms

namespace {

using settings::FormField;

FormField Check(int id, const char* label, int* member, const char* variable) {
    FormField f(id, FormField::Check, label, nullptr, member);
    f.tip = settings::VariableToolText(variable);
    return f;
}

FormField Real(int id, const char* label, double* member, const char* variable) {
    FormField f(id, FormField::Double, label, nullptr, nullptr, member);
    f.tip = settings::VariableToolText(variable);
    return f;
}

FormField Text(int id, const char* label, std::string* member, const char* variable) {
    FormField f(id, FormField::Text, label, member);
    f.tip = settings::VariableToolText(variable);
    return f;
}

FormField Choice(int id, const char* label, int* member, std::vector<std::string> options, const char* variable) {
    FormField f(id, FormField::Choice, label, nullptr, member);
    f.options = std::move(options);
    f.tip = settings::VariableToolText(variable);
    return f;
}

FormField When(FormField f, std::function<bool()> rule, bool hide = false) {
    f.enabled = std::move(rule);
    f.hideInstead = hide;
    return f;
}

} // namespace

int ShowMultiAxis(wxWindow* parent) {
    CMultiAxis m;
    settings::SettingsForm form(
        "Multi-axis", [&m] {
            const bool emulator = Studio().emulatorMode != 0;
            std::vector<FormField> f;
            f.push_back(Check(1641, "Use RTCP output", &m.rtcp, "SYSTEM.COORD_RTCP"));
            FormField points(1636, FormField::Radio, "Output using... ", nullptr, &m.toolPoint);
            points.options = {"RTCP", "ORIGIN", "CENTER", "TIP"};
            points.tip = m.RadioToolText(m.toolPoint);
            f.push_back(points);
            if (!emulator) {
                f.push_back(Check(1676, "Multax on by default", &m.multax, "SYSTEM.MULTAX"));
                f.push_back(Check(1675, "Lintol on by default", &m.lintol, "SYSTEM.LINTOL"));
                f.push_back(When(Real(1677, "Lintol linear", &m.lintolLinear, "SYSTEM.LINTOL_LINEAR"),
                                 [&m] { return m.lintol != 0; }));
                f.push_back(Text(1640, "Solution Condition : ", &m.forceWay, "SYSTEM.FORCE_WAY"));
                f.push_back(Check(1801, "Enable read ahead to choose best solution", &m.bestSolution,
                                  "GLOBAL.RAPID_BEST_SOLUTION"));
                f.push_back(Check(1642, "Enable auto retract / reorient for rotary axes", &m.autoRetract,
                                  "SYSTEM.AUTO_RETRACT"));
                auto retract = [&m] { return m.autoRetract != 0; };
                f.push_back(When(Real(1643, "Auto retract angle :", &m.retractAngle, "SYSTEM.AUTO_RETRACT_ANGLE"), retract));
                f.push_back(When(Real(1678, "Clearance distance :", &m.retractSafe, "SYSTEM.AUTO_RETRACT_SAFE"), retract));
                f.push_back(When(Real(1679, "Feed in/out distance :", &m.retractOut, "SYSTEM.AUTO_RETRACT_OUT"), retract));
            } else {
                f.push_back(Check(1935, "Calculate gauge length even if no linear axes in the block", &m.headMove,
                                  "SYSTEM.RTCP_HEAD_MOVE"));
                f.push_back(Check(1937,
                                  "Force calculation of gauge length even though 'Output using...' is not set to pivot",
                                  &m.controllerRtcp, "SYSTEM.CONTROLLER_RTCP"));
                f.push_back(Check(1936,
                                  "Calculate linear axes result from rotary move even if only rotary motion in the block",
                                  &m.tableMove, "SYSTEM.RTCP_TABLE_MOVE"));
                f.push_back(Check(1938, "Force tip of the tool to maintain fixed position if only rotary axes moves",
                                  &m.autoLintol, "SYSTEM.CONTROLLER_AUTO_LINTOL"));
                f.push_back(Real(1940, "Divide rotational moves to steps not greater than", &m.maxMoveAngle,
                                 "SYSTEM.MAXMOVE_ANGLE"));
                f.push_back(When(Real(1942, "Step allowed in deg", &m.autoLintolStep, "SYSTEM.CONTROLLER_AUTO_LINTOL_STEP"),
                                 [&m] { return m.autoLintol != 0; }, true));
            }
            return f;
        });
    settings::CSettingsDialogView view(parent, m, std::move(form), WizardState());
    return view.Run();
}

int ShowStrategy(wxWindow* parent) {
    CStrategy m;
    int lockIndex = 0, polarIndex = 0;
    auto axial = std::vector<std::string>(CStrategy::kAxialChoices, CStrategy::kAxialChoices + 6);
    settings::SettingsForm form(
        "General Strategy",
        [&] {
            const std::vector<std::string> linear = m.LinearAxisNames();
            lockIndex = 0;
            for (size_t i = 0; i < linear.size(); ++i)
                if (linear[i] == m.polarLock) lockIndex = static_cast<int>(i);
            polarIndex = 0;
            for (size_t i = 0; i < m.tableRotaryAxes.size(); ++i)
                if (SameText(m.tableRotaryAxes[i], m.polarAxis)) polarIndex = static_cast<int>(i);
            const bool table = !m.tableRotaryAxes.empty();
            auto rules = [&m] { return m.ApplyEnablingRules(false); };
            std::vector<FormField> f;
            f.push_back(Choice(2004, "Use RTCP", &m.rtcp, {"None", "Table+Head", "Head"}, "GLOBAL.STRATEGY_RTCP"));
            f.push_back(Text(2019, "Best solution (first motion only)", &m.bestSolution5x, "GLOBAL.STRATEGY_BEST_SOL_5X"));
            f.push_back(Choice(2007, "Transformation - Milling Operation", &m.milling3x,
                               {"Pivot Point", "Working Plane", "RTCP"}, "GLOBAL.STRATEGY_3X_MILLING"));
            f.push_back(Choice(2008, "Transformation - Drilling Operation", &m.cycle3x,
                               {"Pivot Point", "Working Plane", "RTCP"}, "GLOBAL.STRATEGY_3X_CYCLE"));
            f.push_back(Text(2021, "Best solution", &m.bestSolution3x, "GLOBAL.STRATEGY_BEST_SOL_3X"));
            f.push_back(When(Choice(2009, "Millng", &m.axialMilling, axial, "GLOBAL.STRATEGY_AXIAL_MILLING"),
                             [table] { return table; }));
            f.push_back(When(Choice(2010, "Drilling", &m.axialCycle, axial, "GLOBAL.STRATEGY_AXIAL_CYCLE"),
                             [table] { return table; }));
            f.push_back(When(Choice(2011, "Position of rotary axis", &m.rotaryPosition, {"Auto", "Predefined", "ROTABL"},
                                    "GLOBAL.STRATEGY_LINEAR_ROT_POS"),
                             [rules, table] { return table && rules().rotaryPosition; }));
            f.push_back(When(Real(2015, "Value if pre-defined", &m.rotaryValue, "GLOBAL.STRATEGY_LINEAR_ROT_POS_VALUE"),
                             [rules, table] { return table && rules().rotaryValue; }));
            f.push_back(When(Choice(2012, "Table rotary axis/Tool Direction", &polarIndex, m.tableRotaryAxes,
                                    "GLOBAL.STRATEGY_POLAR_AXIS"),
                             [table] { return table; }));
            f.push_back(When(Choice(2013, "Lock Linear Axis", &lockIndex, linear, "GLOBAL.STRATEGY_POLAR_LOCK"),
                             [rules, table] { return table && rules().lock; }));
            f.push_back(When(Real(2017, "Locked Position", &m.lockValue, "GLOBAL.STRATEGY_POLAR_LOCK_VALUE"),
                             [rules, table] { return table && rules().lock; }));
            f.push_back(When(Choice(2016, "Axis Position", &m.linearDirection, {"Positive", "Negative"},
                                    "GLOBAL.STRATEGY_POLAR_LINEAR_DIR"),
                             [table] { return table; }));
            auto functions = [rules] { return rules().controllerFunctions; };
            // The controller's POLAR codes are shown, not written.
            FormField on = Text(2018, "On", &m.polarOn, "");
            on.tip = "MODE.POLAR.ON";
            f.push_back(When(on, functions));
            f.push_back(When(Text(2022, "On axes", &m.polarAxis1, "GLOBAL.STRATEGY_POLAR_AXIS1"), functions));
            FormField off = Text(2020, "Off", &m.polarOff, "");
            off.tip = "MODE.POLAR.OFF";
            f.push_back(When(off, functions));
            f.push_back(When(Text(2023, "Off axes", &m.polarAxis2, "GLOBAL.STRATEGY_POLAR_AXIS2"), functions));
            return f;
        },
        [&] {
            const std::vector<std::string> linear = m.LinearAxisNames();
            if (lockIndex >= 0 && lockIndex < static_cast<int>(linear.size())) m.polarLock = linear[static_cast<size_t>(lockIndex)];
            if (polarIndex >= 0 && polarIndex < static_cast<int>(m.tableRotaryAxes.size()))
                m.polarAxis = m.tableRotaryAxes[static_cast<size_t>(polarIndex)];
        });
    settings::CSettingsDialogView view(parent, m, std::move(form), WizardState());
    return view.Run();
}

// ---- the fit pages of the motion sheet

namespace {

struct FitControls {
    std::vector<std::pair<wxCheckBox*, int*>> checks;
    std::vector<std::pair<wxTextCtrl*, double*>> numbers;
    wxTextCtrl* points = nullptr;
    unsigned* pointsValue = nullptr;
};

wxCheckBox* AddCheck(wxWindow* page, wxSizer* s, FitControls& c, int id, const char* label, int* v, const std::string& tip) {
    auto* box = new wxCheckBox(page, id, label);
    box->SetValue(*v != 0);
    box->SetToolTip(W(tip));
    s->Add(box, 0, wxALL, 3);
    c.checks.push_back({box, v});
    return box;
}

wxTextCtrl* AddNumber(wxWindow* page, wxSizer* s, FitControls& c, int id, const char* label, double* v,
                      const std::string& tip) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    auto* edit = new wxTextCtrl(page, id, wxString::Format("%g", *v));
    edit->SetToolTip(W(tip));
    row->Add(edit, 1);
    s->Add(row, 0, wxEXPAND | wxALL, 3);
    c.numbers.push_back({edit, v});
    return edit;
}

// The controls back into the model; false (reported) when a number does not read.
bool Take(FitControls& c) {
    for (auto& [box, v] : c.checks) *v = box->GetValue() ? 1 : 0;
    for (auto& [edit, v] : c.numbers) {
        const std::string t = Trim(U(edit->GetValue()));
        if (t.empty() || ZelAPI_POST_InReal(t.c_str()) != 0) {
            AppMessageBox("Enter a number.", nullptr, 0, MB_ICONERROR);
            return false;
        }
        *v = std::atof(t.c_str());
    }
    if (c.points) {
        const std::string t = Trim(U(c.points->GetValue()));
        *c.pointsValue = static_cast<unsigned>(std::strtoul(t.c_str(), nullptr, 10));
    }
    return true;
}

std::vector<controller::MotionSheetPage> FitPages() {
    auto arc = std::make_shared<CArcFitDlg>();
    auto arcControls = std::make_shared<FitControls>();
    auto line = std::make_shared<CLineFit>();
    auto lineControls = std::make_shared<FitControls>();
    controller::MotionSheetPage arcPage{
        "Arc Fit",
        [arc, arcControls](wxWindow* page) {
            arc->Open();
            FitControls& c = *arcControls;
            auto* s = new wxBoxSizer(wxVERTICAL);
            c.points = new wxTextCtrl(page, 1497, wxString::Format("%u", arc->minPoints));
            c.pointsValue = &arc->minPoints;
            auto* row = new wxBoxSizer(wxHORIZONTAL);
            row->Add(new wxStaticText(page, wxID_ANY, "Minimum # of points"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
            row->Add(c.points, 1);
            s->Add(row, 0, wxEXPAND | wxALL, 3);
            const struct {
                int id;
                const char* label;
                double* v;
            } numbers[] = {{1471, "Minimum angle", &arc->minAngle},          {1469, "Minimum radius", &arc->minRadius},
                           {1470, "Maximum radius", &arc->maxRadius},        {1472, "Plane Tolerance", &arc->planeTolerance},
                           {1473, "Radius Tolerance", &arc->radiusTolerance}, {1475, "Points Tolerance", &arc->pointsTolerance},
                           {1474, "Vector change tolerance (deg)", &arc->vectorTolerance}};
            for (const auto& n : numbers) AddNumber(page, s, c, n.id, n.label, n.v, CArcFitDlg::ToolText(n.id));
            const struct {
                int id;
                const char* label;
                int* v;
            } checks[] = {{2001, "Multax", &arc->multax},         {1499, "XY Plane", &arc->xyPlane},
                          {1500, "YZ Plane", &arc->yzPlane},      {1501, "ZX Plane", &arc->zxPlane},
                          {1502, "ALL Plane", &arc->allPlane},    {1864, "Parallel To Tool", &arc->parallelToTool},
                          {1456, "Major Plane", &arc->majorPlane}, {1863, "All", &arc->allDirection},
                          {1778, "Screw", &arc->screw},           {1928, "Spiral", &arc->spiral},
                          {1503, "Use exact end points", &arc->exactEndPoints}, {1672, "Use tangents", &arc->tangents},
                          {1498, "Activate arc-fit optimization", &arc->active}};
            std::map<int, wxCheckBox*> boxes;
            auto* grid = new wxGridSizer(3, 2, 12);
            for (const auto& k : checks) boxes[k.id] = AddCheck(page, grid, c, k.id, k.label, k.v, CArcFitDlg::ToolText(k.id));
            s->Add(grid, 0, wxEXPAND | wxALL, 3);
            wxTextCtrl* dirs[3] = {AddNumber(page, s, c, 1929, "Direction X", &arc->spiralX, CArcFitDlg::ToolText(1929)),
                                   AddNumber(page, s, c, 1931, "Y", &arc->spiralY, CArcFitDlg::ToolText(1931)),
                                   AddNumber(page, s, c, 1932, "Z", &arc->spiralZ, CArcFitDlg::ToolText(1932))};
            auto rules = [boxes, dirs, page] {
                const bool allPlane = boxes.at(1502)->GetValue();
                for (int id : {1499, 1500, 1501}) {
                    if (allPlane) boxes.at(id)->SetValue(true);
                    boxes.at(id)->Enable(!allPlane);
                }
                const bool all = boxes.at(1863)->GetValue();
                for (int id : {1864, 1456}) {
                    if (all) boxes.at(id)->SetValue(true);
                    boxes.at(id)->Enable(!all);
                }
                for (wxTextCtrl* d : dirs)
                    if (wxSizer* row = d->GetContainingSizer()) row->ShowItems(boxes.at(1928)->GetValue());
                page->Layout();
            };
            for (int id : {1502, 1863, 1928}) boxes[id]->Bind(wxEVT_CHECKBOX, [rules](wxCommandEvent&) { rules(); });
            page->SetSizer(s);
            rules();
        },
        [arc, arcControls] { return Take(*arcControls) && arc->OnOK(); }};
    controller::MotionSheetPage linePage{
        "Line Fit",
        [line, lineControls](wxWindow* page) {
            line->Open();
            auto* s = new wxBoxSizer(wxVERTICAL);
            AddNumber(page, s, *lineControls, 1503, "Tolerance", &line->tolerance,
                      settings::VariableToolText("SYSTEM.LINEFIT_TOLER"));
            AddCheck(page, s, *lineControls, 1504, "Activate line fit optimization", &line->active,
                     settings::VariableToolText("OPTIMIZE(LINE,#)"));
            page->SetSizer(s);
        },
        [line, lineControls] { return Take(*lineControls) && line->OnOK(); }};
    return {arcPage, linePage};
}

} // namespace

void RegisterMachineSetupOpeners(DialogOpeners& openers, wxWindow* parent, std::function<bool(const char*)> loadModel) {
    RegisterMachineSetupStrings();
    openers.Set(COGComponent::kCommand, [parent] { ShowMachineComponents(parent); });
    openers.Set(COGMotion::kCommand, [parent] { ShowMachineMotion(parent); });
    openers.Set(CMachineLoad::kCommand, [parent, loadModel] { ShowSelectMachine(parent, loadModel); });
    openers.Set(CMultiAxis::kCommand, [parent] { ShowMultiAxis(parent); });
    openers.Set(CStrategy::kCommand, [parent] { ShowStrategy(parent); });
    controller::SetMotionSheetExtraPages(FitPages);
}

} // namespace quintar::machine
