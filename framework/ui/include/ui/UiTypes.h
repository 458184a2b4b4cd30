#pragma once
// Message parameter types of the programs' notifications.

#include "fw/Types.h"

#include <cstdint>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
