// Pieces of the Open CASCADE kit that the writer and the tests share.
#pragma once

#include <gp_Trsf.hxx>

#include "Kit.h"

namespace corvane {

Placement ToPlacement(const gp_Trsf& trsf);
Kit& OcctKitInstance();

} // namespace corvane
