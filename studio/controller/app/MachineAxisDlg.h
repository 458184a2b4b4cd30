// The "Machine Axis Details" dialog over the engine's current machine axis.
#pragma once

#include "controller/MachineAxis.h"

#include <wx/dialog.h>

#include <map>

class wxCheckBox;
class wxComboBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

namespace quintar::controller {

class CMotionAxes : public wxDialog {
public:
    enum {
        ID_NAME = 1630,
        ID_COMPONENT = 1631,
        ID_LINEAR = 1621,
        ID_ROTARY = 1622,
        ID_CURVE = 2044,
        ID_DIRECTION = 1623,
        ID_DIRECTION_LABEL = 2045,
        ID_MINIMUM = 1632,
        ID_MAXIMUM = 1633,
        ID_HOME = 1634,
        ID_FEED = 1627,
        ID_MIN_STEP = 1712,
        ID_STEP = 1628,
        ID_DELTA = 1629,
        ID_DELTA_LABEL = 1713,
        ID_DISCRETE = 1666,
        ID_DISCRETE_LABEL = 1679,
        ID_ACC = 1636,
        ID_USE_ACC = 1638,
        ID_DEC = 1637,
        ID_USE_DEC = 1639,
        ID_DEVICE = 1642,
        ID_LOCK_LINEAR = 1716,
        ID_LOCK_ROTARY = 1717,
        ID_REGISTER = 1332,
        ID_CHANNEL = 1641,
        ID_PLUS_MINUS = 1635,
        ID_SHORT = 1828,
        ID_LIMIT_MIN = 1624,
        ID_LIMIT_MAX = 1625,
        ID_TOOL_HOME = 1626,
        ID_RETRACT = 1865,
        ID_RETRACT_LINEAR = 1866
    };

    CMotionAxes(wxWindow* parent, bool emulator);

    bool HasAxis() const { return m_loaded; }
    AxisDetails& Details() { return m_details; }
    wxTextCtrl* Edit(int id) const;
    wxCheckBox* Box(int id) const;
    // The controls into the details and the current axis; false (reported) for a field that is no number.
    bool Store();
    // The type radios as a click chooses them.
    void ChooseType(int type);

private:
    void Arrange(int type);
    void ShowDetails();
    bool ReadControls();

    AxisDetails m_details;
    bool m_loaded = false;
    std::map<int, wxWindow*> m_controls;
    wxRadioButton *m_linear = nullptr, *m_rotary = nullptr;
    wxComboBox* m_direction = nullptr;
};

// Opens the dialog on the named axis (made the engine's current one); false when there is none.
bool ShowMachineAxisDetails(wxWindow* parent, const std::string& axis);
// Opens the dialog on the engine's current axis.
void ShowCurrentAxisDetails(wxWindow* parent);

} // namespace quintar::controller
