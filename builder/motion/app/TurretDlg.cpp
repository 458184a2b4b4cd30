/*
 * Shows a seven-step wizard in a modeless window and passes each user action to m_wizard, which
 * holds the state. The constructor builds the controls, attaches itself as the wizard's view and
 * then starts it; UpdateControls repaints everything from the wizard's fields. Buttons and tick
 * boxes first copy the typed index and amount into the wizard, since those two boxes have no
 * events of their own. On closing, OnClose tells the wizard and destroys the window, and
 * PostNcDestroy detaches the view and reports to the owner's callback.
 */
#include "TurretDlg.h"

#include "assembly/ui/AssemblyDialogs.h"
#include "ui/DialogBase.h"
#include "ui/Indicators.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>

using namespace dravik;

namespace {

// Shares its index 0 to 6 with the LEDs, the labels and the lists array in the constructor, so all
// four must keep the same order.
const char* const kStepTexts[7] = {
    "1. Turret Object : select OBJECT",     "2. Center Point : select POINT",
    "3.ROTATION_VECTOR: Select Face",       "4. Tool : select Axis X,Y OR Z",
    "5. Connection Object : select Object", "6. First Tool Point : select POINT",
    "7. Tool's Direction : select Face"};
// The position in the list is the mode number sent to the wizard, so reordering these texts
// changes what a choice selects.
const char* const kPointModes[6] = {"Pick",       "2pt Center",         "3pt Center",
                                    "4pt Center", "Lines Intersection", "Edit"};
const char* const kFaceModes[4] = {"Pick", "Three Points", "Vector Edit", "Vector Two Points"};

} // namespace

CTurretDlg::CTurretDlg(wxWindow* owner, std::function<void(CTurretDlg*)> onGone)
    : m_onGone(std::move(onGone)) {
    // The controls below take this window as their parent, so it has to be created first.
    CreateModeless(owner, "Turret Tools Assembly");
    auto* steps = new wxFlexGridSizer(3, 4, 6);
    const int lists[7] = {kTurretObjectList,     kTurretCentreMode,     kTurretRotationMode, kTurretToolAxis,
                          kTurretConnectionList, kTurretFirstPointMode, kTurretDirectionMode};
    for (int i = 0; i < 7; ++i) {
        m_leds[i] = new CLed(this, kTurretLeds[i]);
        m_labels[i] = new wxStaticText(this, kTurretLabels[i], kStepTexts[i]);
        auto* choice = new wxChoice(this, lists[i], wxDefaultPosition, wxSize(150, -1));
        if (i == 1 || i == 5)
            for (const char* t : kPointModes)
                choice->Append(t);
        if (i == 2 || i == 6)
            for (const char* t : kFaceModes)
                choice->Append(t);
        if (i == 3)
            for (const char* t : {"AXIS-X", "AXIS-Y", "AXIS-Z"})
                choice->Append(t);
        // The two object steps have a single entry, so there is no mode to report and no handler
        // is bound for them.
        if (i == 0 || i == 4) choice->Append("Pick");
        choice->SetSelection(0);
        // Copied for the handler, which runs long after the lists array and the loop index are
        // gone.
        const int id = lists[i];
        if (i != 0 && i != 4)
            choice->Bind(wxEVT_CHOICE,
                         [this, id](wxCommandEvent& e) { m_wizard.OnModeChanged(id, e.GetInt()); });
        m_controls[id] = choice;
        steps->Add(m_leds[i], 0, wxALIGN_CENTER_VERTICAL);
        steps->Add(m_labels[i], 0, wxALIGN_CENTER_VERTICAL);
        steps->Add(choice, 0);
    }
    auto* details = new wxFlexGridSizer(2, 4, 6);
    details->Add(new wxStaticText(this, 2432, "Tool Starting Index :"), 0, wxALIGN_CENTER_VERTICAL);
    m_start = new wxTextCtrl(this, 2575, "0", wxDefaultPosition, wxSize(70, -1));
    details->Add(m_start);
    details->Add(new wxStaticText(this, 2433, "Amount Of Tools :"), 0, wxALIGN_CENTER_VERTICAL);
    m_amount = new wxTextCtrl(this, 2577, "1", wxDefaultPosition, wxSize(70, -1));
    details->Add(m_amount);
    m_slider = new wxSlider(this, 1207, 50, 0, 100, wxDefaultPosition, wxSize(160, -1));
    m_slider->Bind(wxEVT_SLIDER, [this](wxCommandEvent& e) { m_wizard.OnSliderMoved(e.GetInt()); });
    // Without wxTE_PROCESS_ENTER the box would send no wxEVT_TEXT_ENTER.
    m_angle = new wxTextCtrl(this, 2578, "0", wxDefaultPosition, wxSize(70, -1), wxTE_PROCESS_ENTER);
    // Shared by Enter and loss of focus. Text that does not start with a number counts as 0. Skip
    // lets the control do its own focus handling, which wxWidgets needs for wxEVT_KILL_FOCUS.
    auto angle = [this](wxEvent& e) {
        m_wizard.OnToolAngleEdited(std::atof(m_angle->GetValue().utf8_str().data()));
        e.Skip();
    };
    m_angle->Bind(wxEVT_KILL_FOCUS, angle);
    m_angle->Bind(wxEVT_TEXT_ENTER, angle);
    details->Add(m_slider);
    details->Add(m_angle);
    m_reverse = new wxCheckBox(this, kTurretReverse, "Reverse");
    // The tick itself is not passed on; UpdateControls later sets the box from m_wizard.Reverse.
    m_reverse->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        TakeDetails();
        m_wizard.OnReverse();
    });
    m_ccw = new wxCheckBox(this, kTurretCounterClockwise, "Counter- Clock Wise");
    m_ccw->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        TakeDetails();
        m_wizard.OnCounterClockwise();
    });
    details->Add(m_reverse);
    details->Add(m_ccw);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const struct {
        int id;
        const char* text;
        void (CTurretModeless::*action)();
    } actions[] = {{kTurretNew, "New", &CTurretModeless::OnNew},
                   {kTurretBack, "Back", &CTurretModeless::OnBack},
                   {kTurretReset, "Reset", &CTurretModeless::OnReset},
                   {kTurretCompute, "Compute", &CTurretModeless::OnCompute}};
    for (const auto& a : actions) {
        // Compute has a window id of its own, but is still filed in m_controls under
        // kTurretCompute, the id the wizard is asked about.
        auto* button = new wxButton(this, a.id == kTurretCompute ? 2600 : a.id, a.text);
        auto action = a.action;
        button->Bind(wxEVT_BUTTON, [this, action](wxCommandEvent&) {
            // The action must see the current numbers, and the repaint must see the action's
            // result, hence this order.
            TakeDetails();
            (m_wizard.*action)();
            UpdateControls();
        });
        m_controls[a.id] = button;
        buttons->Add(button, 0, wxRIGHT, 6);
    }
    m_controls[kTurretReverse] = m_reverse;
    m_controls[kTurretCounterClockwise] = m_ccw;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(buttons, 0, wxALL, 8);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(steps, 0, wxALL, 8);
    body->Add(details, 0, wxALL, 8);
    sizer->Add(body, 0);
    SetSizerAndFit(sizer);
    // Attached once all controls exist, because the wizard may call back into UpdateControls, and
    // before OnInitDialog so that such calls reach the window.
    m_wizard.SetView(this);
    m_wizard.OnInitDialog();
    UpdateControls();
    Show();
}

// Empty or non-numeric text becomes 0, and "3x" becomes 3.
void CTurretDlg::TakeDetails() {
    m_wizard.StartIndex = std::atoi(m_start->GetValue().utf8_str().data());
    m_wizard.AmountOfTools = std::atoi(m_amount->GetValue().utf8_str().data());
}

void CTurretDlg::UpdateControls() {
    const int state = m_wizard.State;
    for (int i = 0; i < 7; ++i) {
        // The labels of a state: 0 -> 1, 1 -> 2, 2 -> 3, 3 -> 4 and 5, 4 -> 4 and 6, 5 -> 4 and 7.
        const bool bold = state < 6 && (state < 3 ? i == state : (i == 3 || i == state + 1));
        // Done wins over bold. In state 4, i < 5 turns LEDs 0 to 4 green, LED 5 is lit red as the
        // current step and LED 6 stays dark, while labels 3 and 5 are bold. From state 6 on, all
        // are green and no label is bold.
        const bool done = state >= 6 || i < (state < 3 ? state : state + 1) || (state >= 4 && i == 3) ||
                          (state == 4 && i == 4) || (state == 5 && (i == 4 || i == 5));
        const bool current = !done && bold;
        m_leds[i]->SetLed(done ? CLed::Green : CLed::Red, done || current ? CLed::On : CLed::Off);
        wxFont font = m_labels[i]->GetFont();
        font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
        m_labels[i]->SetFont(font);
    }
    // Covers the lists, buttons and tick boxes. The index, amount and angle boxes and the slider
    // are not in the map, so they are not switched here.
    for (auto& [id, window] : m_controls)
        window->Enable(m_wizard.ControlEnabled(id));
    const std::pair<int, int> modes[] = {{kTurretCentreMode, m_wizard.CentreMode},
                                         {kTurretRotationMode, m_wizard.RotationMode},
                                         {kTurretToolAxis, m_wizard.ToolAxis},
                                         {kTurretFirstPointMode, m_wizard.FirstPointMode},
                                         {kTurretDirectionMode, m_wizard.DirectionMode}};
    // Indexing a map adds a null entry for an unknown id, which the Enable loop would dereference
    // on the next refresh, so each id here must be one the constructor has stored.
    for (const auto& [id, mode] : modes)
        if (auto* choice = dynamic_cast<wxChoice*>(m_controls[id])) choice->SetSelection(mode);
    m_slider->SetValue(m_wizard.SliderPos);
    // Sends no text event; %g drops trailing zeros, so 30.0 reads "30".
    m_angle->ChangeValue(wxString::Format("%g", m_wizard.ToolAngle));
    m_reverse->SetValue(m_wizard.Reverse != 0);
    m_ccw->SetValue(m_wizard.CounterClockwise != 0);
    // Bold text is wider, so the labels need a new layout.
    Layout();
}

void CTurretDlg::SetStatusText(const CString& text) {
    // Under a parent that is not a wxFrame the text is dropped.
    if (auto* frame = dynamic_cast<wxFrame*>(GetParent())) frame->SetStatusText(text.GetString());
}

// Blocks until the entry dialog closes; xyz is written only on OK.
bool CTurretDlg::EditTypedValue(double xyz[3]) {
    CAssemblyEdit dialog(this);
    if (dialog.ShowModal() != wxID_OK) return false;
    xyz[0] = dialog.x;
    xyz[1] = dialog.y;
    xyz[2] = dialog.z;
    return true;
}

void CTurretDlg::OnClose() {
    if (m_closing) return;
    // Set before the wizard is told, so a close request raised from within m_wizard.OnClose
    // returns at once instead of destroying the window twice.
    m_closing = true;
    m_wizard.OnClose();
    DestroyWindow();
}

// Also true when the window is already closing.
bool CTurretDlg::CloseTool() {
    OnClose();
    return true;
}

void CTurretDlg::BringToFront() {
    Show();
    Raise();
}

void CTurretDlg::PostNcDestroy() {
    m_wizard.SetView(nullptr);
    if (m_onGone) {
        // Moved to a local because the callback may delete this window, and m_onGone with it,
        // while it is still running. For the same reason no member is touched after the call.
        auto gone = std::move(m_onGone);
        m_onGone = nullptr;
        gone(this);
    }
}
