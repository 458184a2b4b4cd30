// The working-plane record of a context and the WPLANE statement that fills it.
#pragma once

#include <string>

#include "zelrec.h"

namespace zel::machine {

// An empty record: no flags, no axes, identity matrix.
void WplaneInit(ZelWPlane& w);

// Parses "WPLANE(ON|OFF, KEY, value, ..., AXIS, "name", x, y, z, min, max, step, ...)" into w. On
// failure w is unchanged and why names the offending part.
bool WplaneParse(const char* statement, ZelWPlane& w, std::string& why);

} // namespace zel::machine
