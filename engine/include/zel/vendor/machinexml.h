// The XML form of vendor machine files, read from the engine's XML reader into the same tree.
#pragma once

#include <string>

#include "zel/vendor/machinetree.h"
#include "zelapi.h"

namespace zel::vendor {

// Reads the "VcMachine" element of the document the context holds under "Start" into tree; the
// engine's XML reader is reset afterwards. Every text is copied out of the engine.
void ReadVendorMachineXml(GlVar context, VendorMachineTree& tree, int targetUnit, double& scale);

// Copies an engine text and releases it; empty for none.
std::string TakeEngineText(char* text);
std::string XmlName(ZelXmlNode* node);
std::string XmlValue(ZelXmlNode* node);

} // namespace zel::vendor
