// The openers of the format, table, report and sequence editors in the frame's command table.
#pragma once

#include "core/Navigator.h"

class wxWindow;

namespace quintar::controller {

void RegisterFormatOpeners(DialogOpeners& openers, wxWindow* parent);

} // namespace quintar::controller
