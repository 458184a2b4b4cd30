// The "Nurbs" page of the motion parameters sheet over the NURBS page model.
#pragma once

#include "controller/NurbsPage.h"

#include <wx/panel.h>

class wxCheckBox;
class wxChoice;
class wxTextCtrl;

namespace quintar::controller {

class CMotionNurbs : public wxPanel {
public:
    enum {
        ID_STYLE = 1780,
        ID_CODE = 1328,
        ID_ORDER_REGISTER = 1469,
        ID_WEIGHT_REGISTER = 1466,
        ID_KNOT_REGISTER = 1467,
        ID_MAX_ORDER = 1470,
        ID_TOLERANCE = 1468,
        ID_DEVIATION = 1471,
        ID_OPTIMIZE = 1591,
        ID_BEFORE = 1464,
        ID_AFTER = 1465
    };

    explicit CMotionNurbs(wxWindow* parent);
    NurbsPageModel& Model() { return m_model; }
    // The controls into the model and the project; false (reported) when a value is refused.
    bool Store();

private:
    bool ReadControls();

    NurbsPageModel m_model;
    wxChoice *m_style = nullptr, *m_maxOrder = nullptr, *m_roles[3] = {};
    wxTextCtrl *m_code = nullptr, *m_tolerance = nullptr, *m_deviation = nullptr, *m_before = nullptr,
               *m_after = nullptr;
    wxCheckBox* m_optimize = nullptr;
};

} // namespace quintar::controller
