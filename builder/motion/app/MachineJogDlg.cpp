/*
 * Shows a window with one row per axis, made of a label, a slider and a value box, plus step
 * fields and Zero and Reset buttons. Edits go to m_jog and its Panel, and the window serves as the
 * panel's view: RowsChanged rebuilds the rows and ShowRow refreshes one from the axis data. The
 * control vectors share the axis index, so BuildRows clears and refills them together.
 */
#include "MachineJogDlg.h"

#include <wx/button.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace dravik;

namespace {
// COLORREF keeps red in the low byte, so 0x0000FF gives wxColour(255, 0, 0).
wxColour Colour(COLORREF c) {
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}
} // namespace

CMachineJogDlg::CMachineJogDlg(wxWindow* owner, std::function<void(CMachineJogDlg*)> onGone)
    : m_onGone(std::move(onGone)) {
    CreateModeless(owner, "Machine Jog");
    m_panel =
        new wxScrolledWindow(this, 2605, wxDefaultPosition, wxSize(340, 260), wxVSCROLL | wxBORDER_THEME);
    m_panel->SetScrollRate(0, kJogRowHeight);
    auto* steps = new wxFlexGridSizer(2, 4, 6);
    steps->Add(new wxStaticText(this, 2607, "Linear Step :"), 0, wxALIGN_CENTER_VERTICAL);
    m_linear = new wxTextCtrl(this, 2609, "1.000", wxDefaultPosition, wxSize(70, -1), wxTE_PROCESS_ENTER);
    steps->Add(m_linear);
    steps->Add(new wxStaticText(this, 2608, "Rotary Step  :"), 0, wxALIGN_CENTER_VERTICAL);
    m_rotary = new wxTextCtrl(this, 2610, "1.000", wxDefaultPosition, wxSize(70, -1), wxTE_PROCESS_ENTER);
    steps->Add(m_rotary);
    // Both fields are passed together, whichever lost the focus, and a refusal sounds the bell.
    // Skip lets the text control finish its own focus handling.
    auto applySteps = [this](wxEvent& event) {
        if (!m_jog.OnStepKillFocus(m_linear->GetValue().utf8_str().data(),
                                   m_rotary->GetValue().utf8_str().data()))
            wxBell();
        event.Skip();
    };
    m_linear->Bind(wxEVT_KILL_FOCUS, applySteps);
    m_rotary->Bind(wxEVT_KILL_FOCUS, applySteps);
    auto* zero = new wxButton(this, 2606, "Zero");
    zero->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_jog.OnZero(); });
    auto* reset = new wxButton(this, 2446, "Reset");
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_jog.OnReset(); });
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(zero, 0, wxRIGHT, 6);
    buttons->Add(reset, 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_panel, 1, wxALL | wxEXPAND, 8);
    sizer->Add(steps, 0, wxLEFT | wxRIGHT, 8);
    sizer->Add(buttons, 0, wxALL, 8);
    SetSizerAndFit(sizer);
    // The view is connected only after m_panel exists, because RowsChanged builds its controls
    // there.
    m_jog.Panel.SetView(this);
    m_jog.OnInitDialog();
    if (owner) {
        const wxPoint at = GetPosition();
        SetPosition(wxPoint(at.x, at.y + 25));
    }
    Show();
}

void CMachineJogDlg::RowsChanged() {
    BuildRows();
}

void CMachineJogDlg::BuildRows() {
    // This deletes the old controls, so the pointers in the vectors are dead until they are
    // cleared just below.
    m_panel->DestroyChildren();
    m_labels.clear();
    m_sliders.clear();
    m_values.clear();
    CDlgScrollable& panel = m_jog.Panel;
    for (int j = 0; j < panel.AxisCount(); ++j) {
        const int y = 10 + kJogRowHeight * j;
        m_labels.push_back(new wxStaticText(m_panel, kJogLabelId + j, panel.Axes[j].Name.GetString(),
                                            wxPoint(4, y), wxSize(45, 20), wxST_NO_AUTORESIZE));
        // The range 0 to 500 is a starting value; ShowRow sets the axis's own range at the end of
        // the rebuild.
        auto* slider = new wxSlider(m_panel, kJogSliderId + j, 0, 0, 500, wxPoint(54, y), wxSize(200, 20));
        slider->SetBackgroundColour(Colour(kJogSliderBackground));
        slider->Bind(wxEVT_SLIDER,
                     [this, j](wxCommandEvent& e) { m_jog.Panel.OnSliderMoved(j, e.GetInt()); });
        m_sliders.push_back(slider);
        auto* value =
            new wxTextCtrl(m_panel, kJogValueId + j, "", wxPoint(259, y), wxSize(65, 20), wxTE_PROCESS_ENTER);
        // Enter and loss of focus both commit the text. The captured value pointer stays valid
        // because the handler is bound to that same control.
        auto commit = [this, j, value](wxEvent& e) {
            m_jog.Panel.OnValueKillFocus(j, value->GetValue().utf8_str().data());
            e.Skip();
        };
        value->Bind(wxEVT_KILL_FOCUS, commit);
        value->Bind(wxEVT_TEXT_ENTER, commit);
        m_values.push_back(value);
    }
    m_panel->SetVirtualSize(340, panel.ContentHeight());
    for (int j = 0; j < panel.AxisCount(); ++j)
        ShowRow(j);
}

void CMachineJogDlg::ShowRow(int j) {
    // Tests against the controls built, not the axis count, so a call before the first BuildRows
    // does nothing.
    if (j < 0 || j >= static_cast<int>(m_sliders.size())) return;
    const JogAxis& axis = m_jog.Panel.Axes[static_cast<size_t>(j)];
    // The range goes first, since a position above the old maximum could otherwise be cut off.
    m_sliders[static_cast<size_t>(j)]->SetRange(0, axis.Range);
    m_sliders[static_cast<size_t>(j)]->SetValue(axis.SliderPos);
    wxTextCtrl* value = m_values[static_cast<size_t>(j)];
    // ChangeValue, unlike SetValue, sends no text event.
    value->ChangeValue(axis.ValueText.GetString());
    value->SetBackgroundColour(Colour(axis.ValueColour));
    value->Refresh();
}

wxSlider* CMachineJogDlg::Slider(int axis) const {
    // The pointer lasts only until the next BuildRows, which destroys the sliders.
    return axis >= 0 && axis < static_cast<int>(m_sliders.size()) ? m_sliders[static_cast<size_t>(axis)]
                                                                  : nullptr;
}

wxTextCtrl* CMachineJogDlg::ValueBox(int axis) const {
    return axis >= 0 && axis < static_cast<int>(m_values.size()) ? m_values[static_cast<size_t>(axis)]
                                                                 : nullptr;
}

bool CMachineJogDlg::CloseTool() {
    DestroyWindow();
    return true;
}

void CMachineJogDlg::BringToFront() {
    Show();
    Raise();
}

void CMachineJogDlg::PostNcDestroy() {
    // The panel is detached first, so it cannot call into a window that is going away.
    m_jog.Panel.SetView(nullptr);
    if (m_onGone) {
        // The callback may delete this dialog and m_onGone with it, so a local copy keeps the
        // function alive during the call. Emptying the member keeps it from running twice.
        auto gone = std::move(m_onGone);
        m_onGone = nullptr;
        gone(this);
    }
}
