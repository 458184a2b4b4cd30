// The XML form of vendor machine files is read by the engine's vendor reader.
#pragma once

#include "VendorMachine.h"
#include "zel/vendor/machinexml.h"
