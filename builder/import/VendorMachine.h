// The vendor machine tree and its reader live in the engine; the builder adds the keyword text writer.
#pragma once

#include "MachineText.h"
#include "zel/vendor/machinetree.h"

namespace machimport {

// Writes the tree as keyword text (through a temporary file renamed over path): 1 when written. The
// lengths are written in the unit they are in; workpiece axes are written as the file had them.
int WriteVendorMachineFile(const char* path, const VendorMachineTree* tree);
int WriteVendorMachineFile(const char* path);
// "%.*f" with trailing zeros (and a trailing point) cut.
void FormatNumber(std::string& buffer, double value, int decimals, const char* suffix = "");
void FormatNumbers(std::string& buffer, const double* values, int decimals, const char* separator, int count);

} // namespace machimport
