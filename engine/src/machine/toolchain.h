// Tool-chain magazines: wheels, the belt path around them and pocket placement along it.
// Wheels and chains live in a process-wide arena, like tracks.
#pragma once

#include "geom/vec.h"

struct ZelWheel;
struct ZelToolChain;

namespace zel::machine {

using geom::M3;
using geom::V3;

// sense 1: the chain runs counter-clockwise around the wheel (about the normal), 0: clockwise.
ZelWheel* addWheel(ZelWheel** first, ZelWheel* prev, int number, double radius, const V3& centre, int sense);

ZelToolChain* createChain(ZelWheel* first, int count, const V3& normal, const V3& ref);

// Normalises the normal and builds the path; 0 for a zero normal.
int prepareChain(ZelToolChain* chain);

double chainLength(ZelToolChain* chain);

struct ChainPocket {
    V3 position{};
    M3 rotation = geom::identity();
};

// Pocket k sits at s_ref + k·stepLength + travel·r1 (modulo the length). stepLength <= 0 is replaced by
// length / count; stepAngle = stepLength / r1.
void placePockets(ZelToolChain* chain, double travel, const V3& ref, int count, ChainPocket* pockets,
                  double& stepLength, double& stepAngle);

} // namespace zel::machine
