// The machine walk of the scene library: the machine's components as model entries, then its axes.
#pragma once

#include <vector>

#include "zelrec.h"

namespace zel::machine {

// Model type of a component shape: cube 1, cylinder 2, cone 11, extrude 12, revolve 13, mesh 14,
// sphere 16, torus 17; 0 for nodes and unknown shapes, which the walk passes over.
int ModelType(int shape);

int FirstModel(GlVar ctx);
int NextModel(GlVar ctx);
// The current entry when its model type is want (0: any type), else null.
ZelComponent* CurrentModel(GlVar ctx, int want);
// Names of the current entry, kept until the next walk call.
struct ModelTexts {
    char* name;
    char* parent;
    char* third;
};
ModelTexts CurrentTexts(GlVar ctx);
// The triangles of a mesh whose six indices are inside the vertex and normal counts.
const std::vector<unsigned>& CheckedTriangles(GlVar ctx, ZelComponent* c, int& count);

ZelAxis* FirstModelAxis(GlVar ctx);
ZelAxis* NextModelAxis(GlVar ctx);

} // namespace zel::machine
