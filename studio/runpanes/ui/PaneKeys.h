// What the run and output panes share: their keys go through the main accelerator table before
// their controls see them (Enter straight to the focused control), the framework's edit commands
// reach the pane that holds the focus, and the button images of the run panes.
#pragma once

class wxButton;
class wxWindow;

namespace quintar {

// A pane that takes the edit commands (copy, cut, paste, select all, undo, redo).
class IEditCommandTarget {
public:
    virtual ~IEditCommandTarget() = default;
    // True when the pane took the command (also when it does nothing with it).
    virtual bool OnEditCommand(unsigned id) = 0;
};

// The main accelerator table's keys work while the focus is in the pane, docked or floating.
void InstallPaneKeys(wxWindow* pane);

// The command to the pane that holds the keyboard focus; false when no pane takes it.
bool RouteEditCommand(unsigned id);

// The image-only Execute (check mark), Debug (ladybird) and Cancel (cross) buttons, in full
// colour or their 256-colour variants by the display.
void SetRunButtonImages(wxButton* execute, wxButton* debug, wxButton* cancel);
// Makes the images of the run panes (541 to 544, 597, 517) where none are installed.
void EnsureRunPaneImages();

} // namespace quintar

class wxTextCtrl;

namespace quintar {

// A flat button that shows its image only; its tooltip names it.
wxButton* MakeRunButton(wxWindow* parent, int id, const char* label);
// Copy, cut, paste or undo on the edit; false for other commands.
bool EditCommandOn(wxTextCtrl* edit, unsigned id);

} // namespace quintar
