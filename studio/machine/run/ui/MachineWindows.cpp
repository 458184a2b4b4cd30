/*
 * Shows two modeless windows that edit a machine model and move the axes in the project's scene.
 * In the jog window a slider or edit changes the jog model, and the row is then shown again from
 * it. In the home window the grid is the working copy: it is read into the home model before
 * adding, testing or saving, and filled from it afterwards where the rows may have changed. Both
 * act on the scene only while their project is the active one, and both destroy themselves through
 * a closing listener when it closes.
 */
#include "machine/run/ui/MachineWindows.h"

#include "machine/run/MachineMotion.h"
#include "machine/run/ui/MachineRunShell.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include "ui/GridCtrl.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>

namespace quintar {

namespace {

constexpr int kRowHeight = 25;

// Without a machine view the window stays where it was created.
void PlaceOnMachineView(wxWindow* window) {
    if (wxWindow* view = ActiveMachineViewWindow()) window->Move(view->ClientToScreen(wxPoint(0, 0)));
}

} // namespace

// ---- jog -------------------------------------------------------------------------------------------

CJogSliderCtrl::CJogSliderCtrl(wxWindow* parent, wxWindowID id, int ticks, const wxPoint& pos, const wxSize& size)
    : wxSlider(parent, id, 0, 0, ticks, pos, size, wxSL_HORIZONTAL) {
    SetBackgroundColour(Background());
}

CDlgScrollable::CDlgScrollable(wxWindow* parent, CMachineJogModel& model)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(350, 260), wxVSCROLL | wxBORDER_SUNKEN),
      m_model(model) {
    // One scroll unit is one pixel vertically and the panel does not scroll sideways, so scroll
    // positions and ScrollRange are both in pixels.
    SetScrollRate(0, 1);
    // These handlers do not skip their events, so the JogScrollPosition steps replace the default
    // scrolling instead of adding to it.
    auto scroll = [this](JogScroll action) {
        return [this, action](wxScrollWinEvent&) {
            ScrollToPosition(JogScrollPosition(GetViewStart().y, ScrollRange(), action));
        };
    };
    Bind(wxEVT_SCROLLWIN_LINEUP, scroll(JogScroll::LineUp));
    Bind(wxEVT_SCROLLWIN_LINEDOWN, scroll(JogScroll::LineDown));
    Bind(wxEVT_SCROLLWIN_PAGEUP, scroll(JogScroll::PageUp));
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, scroll(JogScroll::PageDown));
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
        const JogScroll action = e.GetWheelRotation() < 0 ? JogScroll::WheelDown : JogScroll::WheelUp;
        ScrollToPosition(JogScrollPosition(GetViewStart().y, ScrollRange(), action));
    });
    // Dragging the background scrolls by the mouse's vertical movement.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        m_dragging = true;
        m_dragY = e.GetPosition().y;
        SetCursor(wxCursor(wxCURSOR_SIZENS));
        if (!HasCapture()) CaptureMouse();
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        if (!m_dragging) return;
        // The content follows the mouse: at position 100, a movement of 15 pixels down gives 85.
        // The start is moved along, so each event counts only its own distance.
        const int dy = e.GetPosition().y - m_dragY;
        m_dragY = e.GetPosition().y;
        ScrollToPosition(std::clamp(GetViewStart().y - dy, 0, ScrollRange()));
    });
    auto endDrag = [this] {
        m_dragging = false;
        SetCursor(wxCursor(wxCURSOR_ARROW));
        if (HasCapture()) ReleaseMouse();
    };
    Bind(wxEVT_LEFT_UP, [endDrag](wxMouseEvent&) { endDrag(); });
    // The capture is already lost here, so unlike endDrag this must not release it.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_dragging = false;
        SetCursor(wxCursor(wxCURSOR_ARROW));
    });
}

int CDlgScrollable::ScrollRange() const {
    // Zero when all rows fit, which makes each clamp to this range end at the top.
    return std::max(0, GetVirtualSize().y - GetClientSize().y);
}

void CDlgScrollable::ScrollToPosition(int position) {
    Scroll(0, std::clamp(position, 0, ScrollRange()));
}

// Needs a loaded model with its steps set, since the row count and slider ticks come from it. Rows
// are appended to the three vectors, so it is meant to run once per panel; the index of a row is
// the same in the model, the vectors and the control ids.
void CDlgScrollable::BuildRows() {
    for (int i = 0; i < m_model.Count(); ++i) {
        // Row 3 stands at y 85, with its slider two pixels higher at 83.
        const int y = 10 + kRowHeight * i;
        m_labels.push_back(new wxStaticText(this, 1755 + i, m_model.Label(i).GetString(), wxPoint(4, y), wxSize(45, 20)));
        auto* slider = new CJogSliderCtrl(this, 2601 + i, m_model.Rows()[static_cast<size_t>(i)].ticks,
                                          wxPoint(54, y - 2), wxSize(200, 24));
        m_sliders.push_back(slider);
        auto* edit = new wxTextCtrl(this, 2501 + i, "", wxPoint(259, y), wxSize(72, 20), wxTE_PROCESS_ENTER);
        m_edits.push_back(edit);
        // The slider is the source here, so only the edit follows. ChangeValue sends no text
        // event, so the update does not come back as input.
        slider->Bind(wxEVT_SLIDER, [this, i](wxCommandEvent&) {
            m_model.SetFromSlider(i, m_sliders[static_cast<size_t>(i)]->GetValue());
            m_edits[static_cast<size_t>(i)]->ChangeValue(m_model.ValueText(i).GetString());
            m_edits[static_cast<size_t>(i)]->SetBackgroundColour(*wxWHITE);
        });
        edit->Bind(wxEVT_KILL_FOCUS, [this, i](wxFocusEvent& e) {
            CommitEdit(i);
            // The event is passed on because the native text control needs it for its own focus
            // handling.
            e.Skip();
        });
        edit->Bind(wxEVT_TEXT_ENTER, [this, i](wxCommandEvent&) { CommitEdit(i); });
    }
    // The virtual height leaves 50 pixels beyond the rows: 12 axes give 350, so a client height of
    // 250 leaves a scroll range of 100.
    SetVirtualSize(350, m_model.Count() * kRowHeight + 50);
    Scroll(0, 0);
    RefreshAll();
}

void CDlgScrollable::CommitEdit(int row) {
    // The refresh afterwards replaces the typed text by the value the model holds, in the model's
    // own format. An index without a row throws from at().
    m_model.SetFromText(row, m_edits.at(static_cast<size_t>(row))->GetValue().utf8_str());
    RefreshRow(row);
}

void CDlgScrollable::RefreshRow(int row) {
    const size_t i = static_cast<size_t>(row);
    // The range has to be set before the value: new steps can change the number of ticks, and a
    // slider keeps its value within the range it has at that moment.
    m_sliders.at(i)->SetRange(0, m_model.Rows()[i].ticks);
    m_sliders[i]->SetValue(m_model.SliderPosition(row));
    m_edits.at(i)->ChangeValue(m_model.ValueText(row).GetString());
    // Red marks a value outside the axis limits; the colour shows once the edit is repainted.
    m_edits[i]->SetBackgroundColour(m_model.OutOfLimits(row) ? *wxRED : *wxWHITE);
    m_edits[i]->Refresh();
}

// Counts the sliders rather than the model's rows, so it does nothing before BuildRows.
void CDlgScrollable::RefreshAll() {
    for (int i = 0; i < static_cast<int>(m_sliders.size()); ++i)
        RefreshRow(i);
}

CMachineJog::CMachineJog(wxWindow* parent, CQuintarDoc* project) : m_project(project) {
    // The window must exist before the controls below, which take it as their parent.
    CreateModeless(parent, "Machine Jog", wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    // The model gets the project through functions that test Bound at each call. While another
    // project is active it receives null, and a redraw is dropped.
    m_model.context = [this] { return Bound() ? m_project->Context() : nullptr; };
    m_model.world = [this] { return Bound() ? m_project->World() : nullptr; };
    m_model.redraw = [this] {
        if (Bound()) RedrawMachineAndPump();
    };
    // Loading and setting the steps come before BuildRows, which creates one slider per loaded
    // axis with the ticks known by then.
    m_model.Load(project->Context());
    m_model.SetSteps(1.0, 1.0);

    auto* top = new wxBoxSizer(wxVERTICAL);
    m_panel = new CDlgScrollable(this, m_model);
    top->Add(m_panel, 1, wxEXPAND | wxALL, 6);
    auto* steps = new wxFlexGridSizer(2, 4, 4);
    steps->Add(new wxStaticText(this, wxID_ANY, "Linear Step :"), 0, wxALIGN_CENTER_VERTICAL);
    m_linear = new wxTextCtrl(this, 1983, "1.000");
    steps->Add(m_linear);
    steps->Add(new wxStaticText(this, wxID_ANY, "Rotary Step (deg) :"), 0, wxALIGN_CENTER_VERTICAL);
    m_rotary = new wxTextCtrl(this, 1984, "1.000");
    steps->Add(m_rotary);
    top->Add(steps, 0, wxLEFT | wxRIGHT, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, 1962, "Zero"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, 1986, "Reset"), 0, wxALL, 4);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 2);
    SetSizerAndFit(top);

    for (wxTextCtrl* edit : {m_linear, m_rotary})
        edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            ApplySteps();
            e.Skip();
        });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Zero(); }, 1962);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Reset(); }, 1986);

    m_panel->BuildRows();
    // The scene takes the axes' current values; the slaves are solved once.
    m_model.Reset();
    // The rows were filled before the reset, so they are shown again with the values it left.
    m_panel->RefreshAll();
    CentreOnParent();
    Move(GetPosition() + wxPoint(0, 25));
    // Every closing project is announced to this listener, so it compares with its own. The test
    // for a destroyed window keeps it from being destroyed twice.
    m_listener = AddProjectClosingListener([this](CQuintarDoc* closing) {
        if (closing == m_project && !IsWindowDestroyed()) DestroyWindow();
    });
}

CMachineJog::~CMachineJog() {
    RemoveProjectClosingListener(m_listener);
}

void CMachineJog::PostNcDestroy() {
    // Removal happens here and in the destructor, whichever comes first. Erasing an id that is
    // gone, or the 0 set below, has no effect.
    RemoveProjectClosingListener(m_listener);
    m_listener = 0;
}

bool CMachineJog::Bound() const {
    // The project pointer may be used for the scene only when all three hold: a project is set, it
    // is the active one, and the window is not yet destroyed.
    return m_project && GetActiveProjectDoc() == m_project && !IsWindowDestroyed();
}

void CMachineJog::ApplySteps() {
    // Reading stops at the first character that is not part of a number: "2.5 mm" gives 2.5, and
    // text without a leading number gives 0.
    m_model.SetSteps(std::strtod(m_linear->GetValue().utf8_str(), nullptr),
                     std::strtod(m_rotary->GetValue().utf8_str(), nullptr));
    // New steps can change the ticks of each slider, so all rows are refreshed.
    m_panel->RefreshAll();
}

void CMachineJog::Zero() {
    m_model.Zero();
    m_panel->RefreshAll();
}

void CMachineJog::Reset() {
    m_model.Reset();
    m_panel->RefreshAll();
}

wxWindow* CreateMachineJog(wxWindow* parent) {
    CQuintarDoc* project = GetActiveProjectDoc();
    // The window loads its axes from the engine context, so a project without one gets no window.
    if (!project || !project->Context()) return nullptr;
    return new CMachineJog(parent, project);
}

// ---- home definition -------------------------------------------------------------------------------

CHome::CHome(wxWindow* parent, CQuintarDoc* project) : m_project(project) {
    CreateModeless(parent, "Home Definition", wxSize(640, 360), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    RegisterMachineRunStrings();
    m_model.Load(project->Context());
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_grid = new CGridCtrl(this, 2405);
    m_grid->ShowHeader(true);
    top->Add(m_grid, 1, wxEXPAND | wxALL, 6);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    m_names = new wxTextCtrl(this, 1328, "");
    bottom->Add(m_names, 1, wxALL, 4);
    bottom->Add(new wxButton(this, 2018, "Add/Copy"), 0, wxALL, 4);
    bottom->Add(new wxButton(this, 2020, "Test"), 0, wxALL, 4);
    bottom->Add(new wxButton(this, 2022, "Reset"), 0, wxALL, 4);
    // If the studio has no text for this id, the button reads "OK".
    bottom->Add(new wxButton(this, wxID_OK, LoadStudioString(34034).IsEmpty() ? "OK" : LoadStudioString(34034).GetString()),
                0, wxALL, 4);
    bottom->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    top->Add(bottom, 0, wxEXPAND);
    SetSizer(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddHomes(); }, 2018);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnTestHome(); }, 2020);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnResetAxes(); }, 2022);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveHomes(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DestroyWindow(); }, wxID_CANCEL);
    // The edited cell must reach the model first, since CheckPriority looks at the model's rows.
    // When it objects, the grid is filled again from the model before the message appears.
    m_grid->Model().onItemChanged = [this](int row, int col) {
        ReadGrid();
        const CString message = m_model.CheckPriority(row, col);
        if (!message.IsEmpty()) {
            FillGrid();
            Tell(message);
        }
    };
    FillGrid();
    PlaceOnMachineView(this);
    m_listener = AddProjectClosingListener([this](CQuintarDoc* closing) {
        if (closing == m_project && !IsWindowDestroyed()) DestroyWindow();
    });
}

CHome::~CHome() {
    RemoveProjectClosingListener(m_listener);
}

void CHome::PostNcDestroy() {
    RemoveProjectClosingListener(m_listener);
    m_listener = 0;
}

bool CHome::Bound() const {
    return m_project && GetActiveProjectDoc() == m_project && !IsWindowDestroyed();
}

// Rebuilds the grid from nothing, rows first and then columns, because the number of columns
// depends on the model.
void CHome::FillGrid() {
    CGridModel& grid = m_grid->Model();
    grid.RemoveAll();
    while (grid.GetColumnCount() > 0)
        grid.DeleteColumn(0);
    // A column takes 7 percent of the client width but at least 60 pixels: 1000 gives 70, while
    // 640 would give 44 and so becomes 60.
    const int width = std::max(60, GetClientSize().x * 7 / 100);
    for (int c = 0; c < m_model.ColumnCount(); ++c)
        grid.InsertColumn(c, m_model.Header(c).GetString(), width);
    for (const CHomeDefinitionModel::Row& r : m_model.Rows()) {
        CGridRow row;
        for (const CString& cell : r)
            row.cells.push_back(CGridCell::Text(cell.GetString()));
        grid.AddRow(row);
    }
    m_grid->UpdateFromModel();
}

// Makes the model match what is on the screen. The rows are resized to the grid's count, so rows
// that the grid no longer has are dropped from the model too.
void CHome::ReadGrid() {
    const CGridModel& grid = m_grid->Model();
    auto& rows = m_model.Rows();
    rows.resize(static_cast<size_t>(grid.GetRowCount()));
    for (int r = 0; r < grid.GetRowCount(); ++r) {
        rows[static_cast<size_t>(r)].resize(static_cast<size_t>(m_model.ColumnCount()));
        for (int c = 0; c < m_model.ColumnCount(); ++c)
            rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = grid.ReadCell(r, c);
    }
}

// A selected row wins over the cursor row, and the first one listed is taken if there are several.
// The result is -1 when neither gives a valid row, and the model's actions receive that value as
// it is.
int CHome::SelectedRow() const {
    const std::vector<int> rows = m_grid->Model().GetSelectedRows();
    if (!rows.empty()) return rows.front();
    const int current = m_grid->GetGridCursorRow();
    return current >= 0 && current < m_grid->Model().GetRowCount() ? current : -1;
}

void CHome::Tell(const CString& message) {
    // Stored before the box opens, so LastMessage already answers while the box is waiting.
    m_message = message;
    AppMessageBox(message.GetString(), nullptr, 0, 48);
}

void CHome::MoveAxis(const CString& axis, double value) {
    // Asked again for each axis, because the pump after the previous move may have changed the
    // active project.
    if (!Bound()) return;
    GlVar ctx = m_project->Context();
    // The axis is looked up by name on each move instead of keeping a record pointer. An unknown
    // name or a missing world moves nothing.
    ZelAxis* record = FindEngineAxis(ctx, axis.GetString(), nullptr);
    if (!record || !m_project->World()) return;
    MoveSceneAxis(*m_project->World(), ctx, record, record->name, value);
    // Each axis is drawn as soon as it has moved, so a home with several axes is seen axis by
    // axis.
    RedrawMachineAndPump();
}

void CHome::OnAddHomes() {
    if (!Bound()) return;
    ReadGrid();
    const CString message =
        m_model.Add(m_project->Context(), CString(m_names->GetValue().utf8_str()), SelectedRow());
    // The grid is filled whether or not the homes were accepted. After a refusal the typed names
    // stay in the edit, so they can be corrected.
    FillGrid();
    if (!message.IsEmpty()) {
        Tell(message);
        return;
    }
    m_names->ChangeValue("");
}

void CHome::OnTestHome() {
    if (!Bound()) return;
    // Cells edited since the last read are taken in first, so the test moves to the values on the
    // screen.
    ReadGrid();
    const CString message = m_model.Test(SelectedRow(), [this](const CString& a, double v) { MoveAxis(a, v); });
    if (!message.IsEmpty()) Tell(message);
}

void CHome::OnResetAxes() {
    if (!Bound()) return;
    // The grid is not read here: this moves axes and leaves the edited rows alone.
    m_model.ResetAxes([this](const CString& a, double v) { MoveAxis(a, v); });
}

void CHome::OnSaveHomes() {
    if (!Bound()) return;
    // Saves what the grid shows, including edits not yet taken over by another action.
    ReadGrid();
    const CString message = m_model.Save(m_project->Context());
    if (!message.IsEmpty()) {
        Tell(message);
        return;
    }
    // Destroying the window is the last step, after which no member is used.
    DestroyWindow();
}

wxWindow* CreateHomeDefinition(wxWindow* parent) {
    CQuintarDoc* project = GetActiveProjectDoc();
    // Loading and saving homes both go through the engine context, so it must exist before the
    // window does.
    if (!project || !project->Context()) return nullptr;
    return new CHome(parent, project);
}

} // namespace quintar
