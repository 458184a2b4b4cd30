// G and M function codes brought into the digit format of the "G" and "M" registers.
#pragma once

#include "zelapi.h"

namespace quintar::settings {

// Rewrites every G code (with a "G" register) and M code (with an "M" register) of the controller
// in its register's format; a code already in that form is left alone. The code lookup is rebuilt.
// Returns the number of codes changed.
int ReformatGMFunctionCodes(GlVar ctx);

} // namespace quintar::settings
