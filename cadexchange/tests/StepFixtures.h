// STEP files the tests build with Open CASCADE, written into a fresh folder per test program.
#pragma once

#include <string>

namespace corvane::test {

enum class Fixture {
    BoxPart,       // one part "Box", 10 x 20 x 30
    TubePart,      // one part "Tube": cylinder r 10, h 20 with a hole r 4
    TwoInstances,  // "Pair": "Box" at (100, 0, 0) and at (0, 200, 0)
    SingleChild,   // "Single": one component of "Box" at (5, 0, 0)
    Nested,        // "Top": "Sub" ("Box", "Tube") at (0, 0, 50) and "Tube" at (40, 0, 0)
    ColoredHidden, // "Paint": "Red" coloured (1, 0, 0) and "Hidden" invisible
    InchBox,       // "Box" written in inches: its far corner (10, 20, 30) mm
    Wires,         // "Wires": lines (10,0,0)-(20,0,0) then (0,0,0)-(10,0,0)
    Solids,        // "Multi": compound of a box and a compound of two boxes (STEP flattens it)
    Big,           // "Grid": about 40 instances of five parts (benchmark)
};

// Path of the fixture's STEP file, built on first use.
std::string FixturePath(Fixture fixture);
// A folder of the test program's own, removed at exit.
std::string ScratchFolder();

} // namespace corvane::test
