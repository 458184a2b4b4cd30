// The run-time user dialog window: the model's controls, made on demand and placed as it lays them out.
#pragma once

#include "controller/UserDialog.h"

#include <wx/dialog.h>

#include <vector>

namespace quintar::controller {

class CUserDialog : public wxDialog {
public:
    explicit CUserDialog(wxWindow* parent);
    // Lays the current definition out; false when there is none.
    bool Build();
    CUserDialogModel& Model() { return m_model; }
    const std::vector<wxWindow*>& Windows() const { return m_windows; }
    // Takes the controls' values into the model and writes them.
    void Confirm();

private:
    CUserDialogModel m_model;
    std::vector<wxWindow*> m_windows; // one per model control
};

// Shows the active project's current definition modally: 1 for OK, 2 for Cancel, 0 when there is none.
int ShowUserDialogModal(wxWindow* parent);

// Connects USER requests of post runs and the studio's message boxes to the engine.
void ConnectUserDialogs();

} // namespace quintar::controller
