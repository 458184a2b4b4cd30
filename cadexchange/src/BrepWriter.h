// The B-rep builder: entities built one by one through the ZelDtkAddTopo exports, then made into an
// Open CASCADE shape (real parameter-space curves, healed) and written as STEP.
#pragma once

#include <Geom_Surface.hxx>
#include <TopoDS_Shape.hxx>

#include <string>

namespace corvane {

// The shape of a body handle; a null shape for a bad handle or a body without faces.
TopoDS_Shape BuildBodyShape(void* body);
// The surface of a face handle (null when it got none).
Handle(Geom_Surface) FaceSurface(void* face);

} // namespace corvane
