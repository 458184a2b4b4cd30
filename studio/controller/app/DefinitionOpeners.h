// The frame commands that open the controller definition windows of this folder.
#pragma once

class wxWindow;

namespace quintar {
class DialogOpeners;
}

namespace quintar::controller {

// The key of the machine axis dialog (on the engine's current axis) in the table.
inline constexpr int kMachineAxisOpener = 417;

void RegisterDefinitionOpeners(DialogOpeners& openers, wxWindow* parent);

} // namespace quintar::controller
