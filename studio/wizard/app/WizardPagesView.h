// The windows of the new-post wizard's own pages (library post, machine type, travel limits,
// reference points) over their models, and how the step loop and the frame open them.
#pragma once

#include "core/NewPostWizard.h"

#include <functional>

class CDialogBase;
class wxWindow;

namespace quintar {
class CQuintarDoc;
class DialogOpeners;
} // namespace quintar

namespace quintar::wizard {

// What the pages need of the frame; unset parts do nothing (the machine is then loaded by the
// model's own loader).
struct WizardPageHost {
    std::function<wxWindow*()> machineView;                      // the pages open at its top-left corner
    std::function<bool(CQuintarDoc&, const char*)> loadMachine;  // Preview and Next of the machine type
    std::function<void()> redrawMachine;                         // after Preview
    std::function<bool(wxWindow* parent)> machineReference;      // "Advanced...": true on OK
};
void SetWizardPageHost(WizardPageHost host);

// Runs the page of a wizard step (1, 3, 4 or 5) modally; the wizard's result, -1 when the step's page
// is not one of these.
int RunWizardPage(wxWindow* parent, const WizardPage& page, NewPostWizardState& wizard);
// The reference points page outside the wizard (command 32798).
void RegisterWizardOpeners(DialogOpeners& openers, wxWindow* parent);
// The page being shown, for tests; null when none.
CDialogBase* ActiveWizardPage();

} // namespace quintar::wizard
