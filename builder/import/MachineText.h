// The text helpers of machine files come from the engine's vendor reader.
#pragma once

#include "zel/vendor/machinetext.h"

namespace machimport {
using namespace zel::vendor;
} // namespace machimport
