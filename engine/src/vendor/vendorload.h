// Vendor machine files (".mch", keyword text or "VcMachine" XML) read into the engine's machine.
#pragma once

#include <string>
#include <vector>

#include "machine/zelmdl.h"
#include "zelrec.h"

namespace zel::vendor {

// The collision entries of the last vendor machine read into a context, names as in the file and
// tolerances in the machine's units.
struct CollisionEntry {
    std::string first, second;
    double tolerance = 0;
    int firstSub = 0, secondSub = 0;
};
const std::vector<CollisionEntry>& Collisions(GlVar ctx);

// Names of the homes that take the two position tables of a vendor file.
inline constexpr const char* kInitialLocation = "Initial Machine Location";
inline constexpr const char* kToolChangeLocation = "Tool Change Location";

// Reads the whole file first; only a sound machine is added to the machine of ctx (lengths in
// units, 1 MM or 2 INCH). placement (origin, X direction, Z direction) places the top-level
// components when given; mode names the machining zero. A refused file adds nothing and says why,
// with the line where one is known.
machine::ModelLoad ReadVendorModel(GlVar ctx, const char* path, const double* placement, int units,
                                   const char* mode);

} // namespace zel::vendor
