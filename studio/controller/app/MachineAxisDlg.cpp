/*
 * Shows the settings of one machine axis in a modal dialog and writes them back on OK. The
 * constructor loads m_details, creates the controls and files them by id in m_controls;
 * ShowDetails then fills them and Arrange shows those that fit the axis type. Changes stay in the
 * controls until OK, when Store has ReadControls check and copy them into m_details before
 * StoreAxisDetails is called. The type is 1 for linear, 2 for rotary and 3 for curve throughout.
 */
#include "controller/app/MachineAxisDlg.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include "fw/Reporter.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>

namespace quintar::controller {
namespace {

wxString Wx(const std::string& s) {
    return wxString::FromUTF8(s);
}

// %g keeps six significant digits and drops trailing zeros, so 360.0 shows as "360" and 12.50 as
// "12.5". Very large or small values switch to exponent form.
std::string Number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Null without an active document, so callers check the result before using it.
GlVar Context() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

// Whether the register named like the axis writes degrees.
bool RegisterInDegrees(const std::string& axis) {
    // Each step may be missing: the context, the register, its format or the unit text. Any gap
    // counts as not degrees. The unit is compared as text and must be exactly "DEG".
    GlVar ctx = Context();
    ZelRegister* r = ctx ? ZelAPI_POST_LookAddr(ctx, axis.c_str()) : nullptr;
    return r && r->format && r->format->unitOut && std::string(r->format->unitOut) == "DEG";
}

} // namespace

// The order matters: the details are loaded first because the title and tooltips use the axis
// name, and the controls must exist before ShowDetails and Arrange look them up.
CMotionAxes::CMotionAxes(wxWindow* parent, bool emulator)
    : wxDialog(parent, 417, "Machine Axis Details", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
    m_loaded = LoadAxisDetails(m_details);
    if (m_loaded && ZelAPI_POST_GetLanguageInp() == 0) SetTitle(Wx(m_details.name) + " Axis Definition");
    // Prefix for the tooltips, which name the variable behind a control. For an axis called X, the
    // Minimum field shows "MACHINE.X.MINIMUM".
    const std::string machine = "MACHINE." + m_details.name + ".";
    auto tip = [&](wxWindow* w, const char* variable) {
        if (variable) w->SetToolTip(Wx(machine + variable));
    };
    // Four columns make two label and field pairs per row, and the growable columns 1 and 3 are
    // the fields. Controls fill the grid in the order they are added, so moving a call moves the
    // field.
    auto* grid = new wxFlexGridSizer(4, 4, 8);
    grid->AddGrowableCol(1);
    grid->AddGrowableCol(3);
    // Adds a label and a text field and files the field under its id. The label is filed only when
    // it has an id of its own, which it needs if Arrange is to show or hide it with the field. A
    // null variable means no tooltip.
    auto edit = [&](int id, const char* label, const char* variable, int labelId = wxID_ANY, long style = 0) {
        auto* text = new wxStaticText(this, labelId, label);
        auto* e = new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(150, -1), style);
        tip(e, variable);
        grid->Add(text, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(e, 1, wxEXPAND);
        m_controls[id] = e;
        if (labelId != wxID_ANY) m_controls[labelId] = text;
        return e;
    };
    edit(ID_NAME, "Name", nullptr, wxID_ANY, wxTE_READONLY);
    edit(ID_COMPONENT, "Component", nullptr, wxID_ANY, wxTE_READONLY);
    grid->Add(new wxStaticText(this, wxID_ANY, "Type"), 0, wxALIGN_CENTER_VERTICAL);
    auto* types = new wxBoxSizer(wxHORIZONTAL);
    m_linear = new wxRadioButton(this, ID_LINEAR, "Linear", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_rotary = new wxRadioButton(this, ID_ROTARY, "Rotary");
    auto* curve = new wxStaticText(this, ID_CURVE, "Curve");
    tip(m_linear, "TYPE");
    tip(m_rotary, "TYPE");
    types->Add(m_linear, 0, wxRIGHT, 8);
    types->Add(m_rotary, 0, wxRIGHT, 8);
    types->Add(curve);
    m_controls[ID_CURVE] = curve;
    grid->Add(types);
    auto* directionLabel = new wxStaticText(this, ID_DIRECTION_LABEL, "Direction");
    wxArrayString directions;
    for (const char* d : kDirectionTexts)
        directions.Add(d);
    m_direction = new wxComboBox(this, ID_DIRECTION, "", wxDefaultPosition, wxDefaultSize, directions);
    tip(m_direction, "DIRECTION");
    m_controls[ID_DIRECTION_LABEL] = directionLabel;
    m_controls[ID_DIRECTION] = m_direction;
    grid->Add(directionLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_direction, 1, wxEXPAND);
    edit(ID_MINIMUM, "Mininum", "MINIMUM");
    edit(ID_MAXIMUM, "Maximum", "MAXIMUM");
    edit(ID_HOME, "Home Position", "HOME");
    edit(ID_FEED, "Maximum Feed", "FEEDRATE");
    edit(ID_MIN_STEP, "Mininum increment", "MINSTEP");
    edit(ID_STEP, "Axis Step", "STEP");
    edit(ID_DELTA, "Delta (co-linear axes)", "INCREMENT", ID_DELTA_LABEL);
    edit(ID_DISCRETE, "Discrete position(s)", nullptr, ID_DISCRETE_LABEL);
    edit(ID_ACC, "Acceleration", "ACCELERATION");
    edit(ID_DEC, "Deceleration", "DECELERATION");
    edit(ID_DEVICE, "Device ID (Catia)", nullptr);
    edit(ID_REGISTER, "Register", "REGISTER");
    edit(ID_CHANNEL, "Channel", "CHANNEL");

    auto* checks = new wxFlexGridSizer(2, 4, 16);
    auto check = [&](int id, const char* label, const std::string& tipText) {
        auto* b = new wxCheckBox(this, id, label);
        if (!tipText.empty()) b->SetToolTip(Wx(tipText));
        checks->Add(b);
        m_controls[id] = b;
    };
    check(ID_USE_ACC, "Use Acc.", machine + "USE_ACCELERATION");
    check(ID_USE_DEC, "Use Dec.", machine + "USE_DECELERATION");
    check(ID_LOCK_LINEAR, "Lock axis for type linear", machine + "LOCKL");
    check(ID_LOCK_ROTARY, "Lock axis for type rotary", machine + "LOCKR");
    // This tooltip names a variable of the register, not of the axis. It is built once from the
    // loaded register name and does not follow later edits in the Register field.
    check(ID_PLUS_MINUS, "+/- for rotary direction (not position)", "REGISTER." + m_details.reg + ".UNIT");
    check(ID_SHORT, "Short Way (Output between 0 to 360)", machine + "SHORT");
    check(ID_LIMIT_MIN, "Limit to Minimum", machine + "LIMITMIN");
    check(ID_LIMIT_MAX, "Limit to Maximum", machine + "LIMITMAX");
    check(ID_TOOL_HOME, "Move to home at tool change", machine + "TOOL");
    check(ID_RETRACT, "Enable Auto Retract", machine + "RETRCT");
    check(ID_RETRACT_LINEAR, "Enable Auto Retract For Linear Move", machine + "RETRCT_LINEAR");

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxEXPAND | wxALL, 8);
    top->Add(checks, 0, wxEXPAND | wxALL, 8);
    top->Add(buttons, 0, wxEXPAND);
    SetSizer(top);
    // Acceleration and deceleration can be edited only in emulator mode. The disabled controls are
    // still filled and read back like the others.
    for (int id : {ID_ACC, ID_DEC, ID_USE_ACC, ID_USE_DEC})
        m_controls[id]->Enable(emulator);
    // Arrange comes before SetSizeHints so that the dialog is sized to the controls that are
    // visible for this axis type.
    ShowDetails();
    Arrange(m_details.type);
    GetSizer()->SetSizeHints(this);
    m_linear->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ChooseType(1); });
    m_rotary->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ChooseType(2); });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Store returns false when an entry is refused, and the dialog then stays open with
            // the user's input.
            if (Store()) EndModal(wxID_OK);
        },
        wxID_OK);
}

// Null for an unknown id and also for a control of another kind: Edit(ID_SHORT) is null because
// that id belongs to a check box. find is used because operator[] would add an empty entry, and
// does not compile in a const method.
wxTextCtrl* CMotionAxes::Edit(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : dynamic_cast<wxTextCtrl*>(it->second);
}

wxCheckBox* CMotionAxes::Box(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : dynamic_cast<wxCheckBox*>(it->second);
}

// Fills the controls from m_details. Each id in the two tables must have been created by edit or
// check in the constructor, as the lookup results are used without a null check.
void CMotionAxes::ShowDetails() {
    const AxisDetails& d = m_details;
    const std::pair<int, std::string> texts[] = {{ID_NAME, d.name},
                                                 {ID_COMPONENT, d.component},
                                                 {ID_MINIMUM, Number(d.minimum)},
                                                 {ID_MAXIMUM, Number(d.maximum)},
                                                 {ID_HOME, Number(d.home)},
                                                 {ID_FEED, Number(d.feed)},
                                                 {ID_MIN_STEP, Number(d.minStep)},
                                                 {ID_STEP, Number(d.step)},
                                                 {ID_DELTA, Number(d.delta)},
                                                 {ID_DISCRETE, d.discrete},
                                                 {ID_ACC, Number(d.acceleration)},
                                                 {ID_DEC, Number(d.deceleration)},
                                                 {ID_DEVICE, std::to_string(d.device)},
                                                 {ID_REGISTER, d.reg},
                                                 {ID_CHANNEL, d.channel}};
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    for (const auto& [id, text] : texts)
        Edit(id)->ChangeValue(Wx(text));
    const std::pair<int, bool> boxes[] = {{ID_USE_ACC, d.useAcc},
                                          {ID_USE_DEC, d.useDec},
                                          {ID_LOCK_LINEAR, d.lockLinear},
                                          {ID_LOCK_ROTARY, d.lockRotary},
                                          {ID_PLUS_MINUS, d.plusMinus},
                                          {ID_SHORT, d.shortWay},
                                          {ID_LIMIT_MIN, d.limitMin},
                                          {ID_LIMIT_MAX, d.limitMax},
                                          {ID_TOOL_HOME, d.toolHome},
                                          {ID_RETRACT, d.retract},
                                          {ID_RETRACT_LINEAR, d.retractLinear}};
    for (const auto& [id, on] : boxes)
        Box(id)->SetValue(on);
    m_direction->SetValue(Wx(d.direction));
    // A curve (3) matches neither button, and Arrange hides both.
    m_linear->SetValue(d.type == 1);
    m_rotary->SetValue(d.type == 2);
}

// Fits the controls to the type without changing their values. Hidden and disabled controls keep
// their contents, and ReadControls still reads them.
void CMotionAxes::Arrange(int type) {
    const bool linear = type == 1, rotary = type == 2, curve = type == 3;
    m_linear->Show(!curve);
    m_rotary->Show(!curve);
    m_controls[ID_CURVE]->Show(curve);
    m_controls[ID_DIRECTION]->Show(!curve);
    m_controls[ID_DIRECTION_LABEL]->Show(!curve);
    for (int id : {ID_DISCRETE, ID_DISCRETE_LABEL, ID_SHORT, ID_PLUS_MINUS, ID_RETRACT, ID_RETRACT_LINEAR})
        m_controls[id]->Show(rotary);
    m_controls[ID_DELTA]->Show(linear);
    m_controls[ID_DELTA_LABEL]->Show(!rotary);
    // The limits can be switched only for a linear axis; for a rotary one they stay as ChooseType
    // or the loaded details set them.
    m_controls[ID_LIMIT_MIN]->Enable(linear);
    m_controls[ID_LIMIT_MAX]->Enable(linear);
    m_controls[ID_LOCK_ROTARY]->Enable(rotary);
    // Closes the gaps that hidden controls leave and makes room for those shown again.
    wxDialog::Layout();
}

// Reacts to a click on Linear or Rotary by setting the check boxes that go with the type.
// m_details.type is left alone until ReadControls, so Cancel keeps the old type. A curve axis
// cannot be changed to another type.
void CMotionAxes::ChooseType(int type) {
    if (m_details.type == 3) return;
    if (type == 2) {
        // Both limits are switched on here, and Arrange then disables their boxes. Going back to
        // linear clears them and makes them editable again.
        Box(ID_LIMIT_MIN)->SetValue(true);
        Box(ID_LIMIT_MAX)->SetValue(true);
        // The starting value comes from the register that has the axis's own name, not from the
        // Register field. The user can still change the box afterwards.
        Box(ID_PLUS_MINUS)->SetValue(RegisterInDegrees(m_details.name));
    } else {
        Box(ID_LIMIT_MIN)->SetValue(false);
        Box(ID_LIMIT_MAX)->SetValue(false);
    }
    m_linear->SetValue(type == 1);
    m_rotary->SetValue(type == 2);
    Arrange(type);
}

// Works in two passes: all numbers are checked first, and m_details is written only when they have
// passed. A refused entry therefore leaves the details as they were.
bool CMotionAxes::ReadControls() {
    AxisDetails& d = m_details;
    struct Field {
        int id;
        double* value;
        const char* label;
    };
    // Ties each number field to its target and to the label used in the message. The entries of
    // values are collected in this order, so values[i] belongs to fields[i].
    const Field fields[] = {{ID_MINIMUM, &d.minimum, "Mininum"},
                            {ID_MAXIMUM, &d.maximum, "Maximum"},
                            {ID_HOME, &d.home, "Home Position"},
                            {ID_FEED, &d.feed, "Maximum Feed"},
                            {ID_MIN_STEP, &d.minStep, "Mininum increment"},
                            {ID_STEP, &d.step, "Axis Step"},
                            {ID_DELTA, &d.delta, "Delta (co-linear axes)"},
                            {ID_ACC, &d.acceleration, "Acceleration"},
                            {ID_DEC, &d.deceleration, "Deceleration"}};
    std::vector<double> values;
    for (const Field& f : fields) {
        const std::string t = Edit(f.id)->GetValue().Strip(wxString::both).utf8_string();
        // An empty field counts as 0 and is not refused. Spaces around the number are stripped, so
        // " 12.5 " is checked as "12.5" and stored as 12.5.
        if (!t.empty() && ZelAPI_POST_InReal(t.c_str()) != 0) {
            const std::string message = std::string(f.label) + ": enter a number.";
            AppMessageBox(message.c_str(), nullptr, 0, ::MB_ICONERROR);
            Edit(f.id)->SetFocus();
            return false;
        }
        values.push_back(t.empty() ? 0.0 : std::atof(t.c_str()));
    }
    long device = 0;
    // Unlike the fields above, an empty device id is refused, because ToLong fails on empty text.
    if (!Edit(ID_DEVICE)->GetValue().Strip(wxString::both).ToLong(&device)) {
        AppMessageBox("Device ID (Catia): enter a whole number.", nullptr, 0, ::MB_ICONERROR);
        return false;
    }
    for (size_t i = 0; i < values.size(); ++i)
        *fields[i].value = values[i];
    d.device = static_cast<int>(device);
    d.discrete = Edit(ID_DISCRETE)->GetValue().utf8_string();
    d.reg = Edit(ID_REGISTER)->GetValue().Strip(wxString::both).utf8_string();
    d.channel = Edit(ID_CHANNEL)->GetValue().Strip(wxString::both).utf8_string();
    d.direction = m_direction->GetValue().utf8_string();
    // A curve keeps its type: its radio buttons are hidden, and reading them would turn it into 1
    // or 2.
    if (d.type != 3) d.type = m_rotary->GetValue() ? 2 : 1;
    d.useAcc = Box(ID_USE_ACC)->GetValue(), d.useDec = Box(ID_USE_DEC)->GetValue();
    d.lockLinear = Box(ID_LOCK_LINEAR)->GetValue(), d.lockRotary = Box(ID_LOCK_ROTARY)->GetValue();
    d.plusMinus = Box(ID_PLUS_MINUS)->GetValue(), d.shortWay = Box(ID_SHORT)->GetValue();
    d.limitMin = Box(ID_LIMIT_MIN)->GetValue(), d.limitMax = Box(ID_LIMIT_MAX)->GetValue();
    d.toolHome = Box(ID_TOOL_HOME)->GetValue(), d.retract = Box(ID_RETRACT)->GetValue();
    d.retractLinear = Box(ID_RETRACT_LINEAR)->GetValue();
    return true;
}

bool CMotionAxes::Store() {
    if (!m_loaded) return true; // no axis: nothing to write
    if (!ReadControls()) return false;
    StoreAxisDetails(m_details);
    return true;
}

// Returns false without opening anything when there is no context, the name is empty or the axis
// is not found. True means only that the dialog was called up, not that the user pressed OK.
bool ShowMachineAxisDetails(wxWindow* parent, const std::string& axis) {
    GlVar ctx = Context();
    ZelAxis* a = ctx && !axis.empty() ? ZelAPI_POST_gEngin(ctx, axis.c_str()) : nullptr;
    if (!a) return false;
    // The dialog is given no axis name, so the axis has to be made current before it opens. It
    // stays current after the dialog closes.
    ZelAPI_POST_SetCurEngn(ctx, a);
    ShowCurrentAxisDetails(parent);
    return true;
}

void ShowCurrentAxisDetails(wxWindow* parent) {
    if (!GetActiveProjectDoc()) return;
    CMotionAxes dialog(parent, Studio().emulatorMode != 0);
    dialog.ShowModal();
}

} // namespace quintar::controller
