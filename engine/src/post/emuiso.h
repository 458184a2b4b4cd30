// The built-in ISO milling emulation of the reverse post: the words of one NC block to general APT.
//
// Modal state: absolute/incremental (G90/G91, arc centres G90.1/G91.1), units (G20/G21), plane
// (G17/G18/G19), feed per minute/revolution (G94/G95), surface speed (G96/G97), motion (G0-G3),
// canned cycles (G81-G89, G98/G99, G80), cutter compensation (G40/G41/G42), length offsets
// (G43/G44/G49), work coordinate systems (G54-G59, G54.1 P), local and set offsets (G52, G92).
// Positions are kept in machine coordinates and written in the program's coordinates.
//
// Canned cycles become `CYCLE/kind, depth[, STEP, q], RAPTO, 0[, RTRCTO, r], feed unit, feed[, DWELL, s]
// [, RAPID|MANUAL]` with one `GOTO` per hole at its R plane and `CYCLE/OFF` at their end: the depth
// from the R plane to the bottom; RTRCTO (G98 only) from the R plane up to the initial level.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "zelrec.h"

namespace zel::post {

struct IsoWord {
    char address = 0;  // upper-case letter
    double value = 0;
    std::string text;  // the number as written
};

struct IsoBlock {
    std::vector<IsoWord> words;
    std::vector<std::string> comments;
};

// What the block does to the program flow, read before the emulation.
struct IsoFlow {
    bool call = false;     // M98
    bool ret = false;      // M99
    bool end = false;      // M30 / M2
    long program = -1;     // the called program
    int repeat = 1;
};
IsoFlow ReadIsoFlow(const IsoBlock& block);

class IsoEmulation {
public:
    // ctx gives the work offsets of the emulator's origin table ("G54" .. "G59", "G54.1P1" ..,
    // "G30" for the second reference point) and the unit of the run (SYSTEM.UNIT).
    explicit IsoEmulation(GlVar ctx);

    // The G and M codes and the letters the emulation carries out.
    static bool KnowsCode(char address, double code);
    static bool KnowsLetter(char address);

    // Carries out one block; its APT statements go to apt. A block the emulation refuses changes
    // nothing and writes nothing: false with unknown (constructs it does not know) or error set.
    bool Block(const IsoBlock& block, std::vector<std::string>& apt, std::string& unknown, std::string& error);

    // The modal state a multi-axis machine's moves are read with: the motion code (0 rapid, 1 linear,
    // 2 and 3 arcs), absolute positions, a canned cycle in effect.
    int Motion() const { return state_.motion; }
    bool Absolute() const { return state_.absolute; }
    bool CycleActive() const { return state_.cycle != 0; }
    // A move carried out outside the emulation (a multi-axis machine's): the absolute program
    // values of X, Y, Z it gave (null: unchanged) become the position later blocks start from.
    void MovedTo(const double* x, const double* y, const double* z);

private:
    using Vec = std::array<double, 3>;
    using Words = std::array<const IsoWord*, 26>;  // the last word of each letter
    struct State {
        Vec machine{0, 0, 0};
        bool absolute = true, arcAbsolute = false, inch = false, unitsSaid = false;
        int plane = 17, motion = 0, cycle = 0, retract = 98, cutcom = 40;
        bool perRev = false, surface = false;
        double feed = 0, lastFeed = -1, speed = 0;
        bool lastPerRev = false;
        int spindle = 5;  // 3, 4 or 5
        int tool = 0, cutcomD = -1;
        std::string wcs = "G54";
        Vec local{0, 0, 0}, shift{0, 0, 0};
        // Canned cycle data, machine coordinates.
        double initial = 0, rPlane = 0, bottom = 0, q = 0, p = 0;
        bool rSet = false, bottomSet = false;
        size_t lastCycle = 0;  // hash of the CYCLE statement in effect, 0 when none
    };
    Vec Offset(const State& s) const;
    Vec Origin(const std::string& name) const;
    bool Cycle(State& s, const Words& w, int repeat, std::vector<std::string>& apt, std::string& error) const;
    bool Arc(State& s, const Words& w, const Vec& to, std::vector<std::string>& apt, std::string& error) const;
    std::string Goto(const State& s, const Vec& machine) const;
    // SYSTEM.CONTROLLER_RAPID_TYPE 1: rapid moves run each axis at its speed, not on a line.
    bool RapidByAxis() const;
    Vec AxisSpeeds() const; // of the machine axes X, Y, Z when all have a feed, else 1, 1, 1

    GlVar ctx_;
    State state_;
    std::map<std::string, Vec> origins_;  // set by G10 in this run
    // The last work offset looked up, until G10 changes the table.
    mutable std::string cachedWcs_;
    mutable Vec cachedOffset_{0, 0, 0};
    mutable bool cached_ = false;
    std::vector<double> g_, m_;
    std::vector<std::string> out_;
};

}  // namespace zel::post
