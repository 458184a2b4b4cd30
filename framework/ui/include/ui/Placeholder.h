#pragma once
// Hidden static placeholders of dialog templates whose rectangles host run-time windows
// (grids, LEDs, swatches, GL previews).

class wxWindow;

// Gives `child` (a child of the placeholder's parent) the placeholder's rectangle and tab
// place, and hides the placeholder. False when there is no control of that id.
bool ReplacePlaceholder(wxWindow* parent, int placeholderId, wxWindow* child);
