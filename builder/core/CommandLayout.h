#pragma once
// The builder's command layout without a window: ribbon categories and the Options menu, the
// quick-access defaults and their store, the accelerator table and the rule that enables each
// command the frame handles.

#include "fw/Settings.h"
#include "fw/Types.h"
#include "ui/Commands.h"
#include "ui/RibbonModel.h"

#include <vector>

namespace dravik {

// The File (application) menu, the Home category and the Options menu.
void BuildFileCategory(CApplicationMenu& menu);
void BuildHomeCategory(CRibbonModel& model);
std::vector<CRibbonElement> BuildOptionsMenu();
// Captions, prompts and tooltips of the commands.
void RegisterCommands(CCommandRegistry& registry);
// Table 128.
std::vector<CAccelEntry> MainAccelerators();

// New (visible), Open (hidden), Save, Save As.
std::vector<CQuickAccessList::Entry> QuickAccessDefaults();
// The saved commands under the QAT key (at most 99, up to the first missing or zero value).
std::vector<UINT> LoadQuickAccessCommands(fw::SettingsStore& store);
bool SaveQuickAccessCommands(fw::SettingsStore& store, const std::vector<UINT>& ids);

// What the enable rules look at.
struct CommandState {
    bool hasModelView = false;     // a model view exists
    bool hasModelDocument = false; // a model document is active
    bool zoomWindowMode = false;
    bool displaysAxis = false;
    int viewType = -1; // standard view of the active view
    UINT look = 0;     // current application look
    // The document's rules for its tools (check marks of the five exclusive tools).
    bool assemblyPicking = false, motionPicking = false, measurePicking = false;
    bool extrudePicking = false, lathePicking = false;
};
struct CommandUi {
    bool enabled = false;
    bool checked = false;
};
// The frame's rule for a command (the document's rule where it takes precedence).
CommandUi FrameCommandUi(UINT id, const CommandState& state);

} // namespace dravik
