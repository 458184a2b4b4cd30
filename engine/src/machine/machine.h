// The machine of a context: components, axes, homes, references, channels, chain records, units,
// the machining zero and the set-up, and the kinematics MachBuild derives from them.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/context.h"
#include "geom/vec.h"
#include "zelrec.h"

struct ZelTrack;

namespace zel::machine {

// Flag bits of the axis and component records.
enum : unsigned {
    kAxisTool = 1u << 1,
    kAxisLock = 1u << 2,     // also "skipped by move-all"
    kAxisScratch = 1u << 15,
    kAxisOutput = 1u << 30,  // CUT: the axis has a register in the output
    kAxisSlave = 1u << 8,    // flagsB
    kAxisSolved = 1u << 9,   // flagsB: changed by the slave solver
    kCompRemake = 0x4,
    kCompActive = 0x8,
};

enum ShapeKind : int { kCube = 1, kCylinder, kCone, kSphere, kTorus, kExtrude, kRevolve, kMesh, kNode };
enum CompKind : int { kStatic = 0, kTable, kHead, kTool, kFixture, kPart, kDesign };

// A rigid placement: x -> r·x + t.
struct Frame {
    geom::M3 r = geom::identity();
    geom::V3 t{0, 0, 0};
    geom::V3 apply(const geom::V3& x) const;
    geom::V3 turn(const geom::V3& v) const { return geom::mul(r, v); }
};
Frame operator*(const Frame& a, const Frame& b);
Frame Inverse(const Frame& f);
// Row-major 4x4 with the translation in the fourth column.
void ToMatrix(const Frame& f, double m[16]);

// Geometry of a component that has no field in the record: profile points, mesh arrays.
struct ShapeData {
    std::vector<double> points;        // extrude / revolve profile, x y z each
    std::vector<double> vertices;      // mesh
    std::vector<double> normals;
    std::vector<unsigned> triangles;   // 6 per triangle: 3 vertex, 3 normal indices
};

// Cut-way data: the axes met from the part to the tool, table side first.
struct WayData {
    ZelComponent* part = nullptr;
    ZelComponent* tool = nullptr;
    std::vector<ZelAxis*> axes;
};

struct SetUpData {
    std::string names[2];     // the two rotary axes of reference 1
    geom::V3 ref1{0, 0, 0};
    std::string pivot;        // head axis of reference 2
    geom::V3 ref2{0, 0, 0};
    double frame[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    int state = 0;            // 1 after a SetUp that named an axis
};

// Engine-private machine state of a context. It owns the machine records: they go with MachInit,
// ZelAPI_POST_Initial and the context.
struct MachineState : ContextPart {
    std::unordered_map<const ZelAxis*, geom::V3> centres;       // rotary centres from models
    std::unordered_map<const ZelComponent*, ShapeData> shapes;
    struct CurveTrack {
        std::vector<double> points;  // the discrete positions the track was made from
        ZelTrack* track = nullptr;   // process-wide arena
    };
    std::unordered_map<const ZelAxis*, CurveTrack> tracks;  // curve axes
    std::vector<std::vector<ZelAxis*>> channels;                // BuildMachChannel
    SetUpData setup;
    int wizardZero = 0;
    // Model walk cursors and the texts they hand out.
    ZelComponent* walk = nullptr;
    ZelAxis* walkAxis = nullptr;
    std::string walkName, walkParent, walkThird, walkChannel, walkAxisName, walkObject;

    void OnInitial() override;
    ~MachineState() override;
    void clear();
};

MachineState& State(GlVar ctx);

// Components (names compare without ASCII case).
ZelComponent* FindComponent(GlVar ctx, const char* name);
ZelComponent* AddComponent(GlVar ctx, const char* name);
bool IsComponent(GlVar ctx, const ZelComponent* c);
// Unlinks and frees a component; every link to it is cleared. False when it is not in the list.
bool DeleteComponent(GlVar ctx, ZelComponent* c);
void DropReference(ZelComponent* c);
void ReplaceComponent(GlVar ctx, ZelComponent* old, ZelComponent* found);

// Axes.
bool IsAxis(GlVar ctx, const ZelAxis* a);
ZelAxis* NewAxis(GlVar ctx, const char* name);  // the existing one, or a new one set up by its letter
bool DeleteAxis(GlVar ctx, ZelAxis* a);
void SetAxisValue(ZelAxis* a, double value);    // internal units; the display value follows

// Homes (names compare exactly).
ZelHome* FindHome(GlVar ctx, const char* name);
ZelHome* NewHome(GlVar ctx, const char* name);
bool DeleteHome(GlVar ctx, const char* name);
bool SetHomeEntry(GlVar ctx, const char* home, const char* axis, double value, int priority);
bool DeleteHomeEntry(GlVar ctx, const char* home, const char* axis);

// Chain records.
ZelChain* NewChain(GlVar ctx, int wheels);
ZelChain* FindChain(GlVar ctx, const char* name);
void DeleteAllChains(GlVar ctx);
// Tool change on the first chain magazine: a Chain motion record for the tool's pocket.
// False when the machine has no chain.
bool ChainToolChange(GlVar ctx, int tool);

// Empties the machine (components, axes, homes, chains, derived data); units and zero are kept.
void ClearMachine(GlVar ctx);
// Exchanges the whole machines of two contexts (records, derived data and the model file name), so
// that an import takes the other context's machine and the old one goes with that context.
void SwapMachines(GlVar a, GlVar b);

// Rebuilds links, axis chains, ways, placements and the system plane. False when a mount cycle
// was broken (message 72).
bool Build(GlVar ctx);
void FreeWay(GlVar ctx);
void FreeParty(GlVar ctx);
void RebuildWay(GlVar ctx);
int BuildChannels(GlVar ctx);

// World placement of a component at the current axis values.
Frame WorldOf(GlVar ctx, const ZelComponent* c);
// The tool point of the machining-zero mode in the part's frame, with the tool direction.
bool ToolInPart(GlVar ctx, geom::V3& point, geom::V3& direction);
void UpdateSystemPlane(GlVar ctx);
// Pivot of a rotary axis in world coordinates.
bool AxisPivot(GlVar ctx, const ZelAxis* a, geom::V3& out);

// Set-up and references.
bool SetUp(GlVar ctx, const char* const names[2], const double ref1[3], const char* pivot, const double ref2[3],
           const double frame[9], const char* mode);
int ZeroModeOf(const char* mode);  // -1 for an unknown name
bool RotRef(GlVar ctx, const char* partner, const char* axis, double out[3]);
bool RotPartRef(GlVar ctx, const char* axis, double out[3]);
bool PivotRef(GlVar ctx, const char* axis, double out[3]);

// Units: "MM" or "INCH" (any case) into the context and the axis registers' formats.
bool InputUnits(GlVar ctx, const char* units);
bool OutputUnits(GlVar ctx, const char* statement);  // UNIT("MM") / UNIT("INCH")

// Run-time motion: every axis whose register the block outputs takes the register's value, the
// move-axis callback follows each change and move-all ends a block that moved any. Returns the
// number of axes moved.
int MoveAxesOfBlock(GlVar ctx, const ZelBlock* block);
void MoveAllAxes();

// Guessed component kind from a name, as the studio guesses it.
int GuessKind(const std::string& name);

} // namespace zel::machine
