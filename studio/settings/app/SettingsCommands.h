// How the shell opens the settings dialogs: ribbon commands, wizard pages, placement.
#pragma once

#include "core/NewPostWizard.h"

#include <functional>
#include <string>
#include <vector>

class wxWindow;

namespace quintar {
class DialogOpeners;
}

namespace quintar::settings {

// Where the dialogs go: the top-left corner of the machine view's client area, when there is one.
void SetMachineViewSource(std::function<wxWindow*()> source);
// The machine view of the active project, or null.
wxWindow* MachineViewWindow();
// The register editor behind the block number dialog's "Format..." command (1121), modal over the dialog.
void SetRegisterFormatOpener(std::function<void(wxWindow* parent)> opener);

// The dialogs' tooltip control: it gets each control's text with the dialog's template number (the
// program sets its CCustomToolTipCtrl here); unset, the toolkit's own tooltip shows the text.
using ToolTipInstaller = std::function<void(int templateId, wxWindow* control, const std::string& text)>;
void SetToolTipInstaller(ToolTipInstaller installer);
// Gives the control its text through the installed tooltip control.
void RelayTooltipMessages(int templateId, wxWindow* control, const std::string& text);

// The program-lifetime dialogs behind the ribbon commands and navigator topics.
void BindSettingsCommands(wxWindow* frame);
// The commands that open a settings dialog.
std::vector<int> SettingsCommandIds();
// Opens the dialog of a command (32784 ...); false when it is not one of these.
bool OpenSettingsCommand(wxWindow* parent, int command);
// The navigator's settings topics (both modes) in the opener table.
void RegisterSettingsOpeners(DialogOpeners& openers, wxWindow* parent);
// The emulator's tool and origin tables, shown modally; wxID_OK when written.
int ShowToolDataTable(wxWindow* parent);
int ShowOriginDataTable(wxWindow* parent);

// One wizard page (steps 6 .. 18) on fresh instances; the wizard's result, -1 when the page is not
// one of these dialogs.
int RunWizardStepDialog(wxWindow* parent, const WizardPage& page, NewPostWizardState& wizard);

} // namespace quintar::settings
