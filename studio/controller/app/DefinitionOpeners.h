// The frame commands that open the controller definition windows of this folder.
#pragma once

class wxWindow;

namespace quintar {
class DialogOpeners;
}

namespace quintar::controller {

void RegisterDefinitionOpeners(DialogOpeners& openers, wxWindow* parent);

} // namespace quintar::controller
