/*
 * Loads a machine file, in its text or XML form, and builds the engine's components, axes, home
 * positions and collision pairs from it. ReadVendorModel controls the sequence: ReadTree parses
 * the file into a tree, Check refuses an inconsistent one, and Apply then fills the context. Check
 * comes before Apply because Apply relies on unique names, known parents and valid axis directions
 * and does not test them again. The collision pairs are kept in a part of the context, from which
 * Collisions returns them.
 */
#include "vendor/vendorload.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "base/heap.h"
#include "base/paths.h"
#include "core/context.h"
#include "geom/vec.h"
#include "machine/engines.h"
#include "machine/machine.h"
#include "zel/vendor/machinetree.h"
#include "zelapi.h"

namespace zel::vendor {

namespace {

using geom::V3;
using geom::operator+;
using geom::operator-;
using geom::operator*;
using machine::Frame;
using machine::ModelLoad;

// Kept per context; the pairs are dropped when the context is initialised and replaced by each
// Apply.
struct VendorParts : ContextPart {
    std::vector<CollisionEntry> collisions;
    void OnInitial() override { collisions.clear(); }
};

// Thrown by Check and caught in ReadVendorModel. A line of 0 means that no line is known, and it
// is reported as -1.
struct Refusal {
    int line;
    std::string problem;
};

// Changes ASCII letters only, whatever the locale, so other bytes of a name stay as they are.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The first character that is not white space (after a byte order mark) is '<'.
bool LooksLikeXml(const std::string& path) {
    // Only the first 512 bytes are looked at. A file that cannot be opened counts as not XML,
    // which sends ReadTree to the text reader.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[512];
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    size_t i = n >= 3 && std::memcmp(buf, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    while (i < n && std::isspace(static_cast<unsigned char>(buf[i]))) ++i;
    return i < n && buf[i] == '<';
}

// The components that get no axis although they have a link.
bool TakesNoAxis(const std::string& type) {
    // Case matters: "spindle" gets no axis, but "Spindle" does if it has a link, and Apply then
    // treats it specially when it sets the output flag.
    return type == "Tool" || type == "tool" || type == "spindle" || type == "attach";
}

// Check and Apply both ask this, so each link that becomes an axis has had its direction tested.
bool MakesAxis(const VendorComponent& c) {
    return c.link && c.type && !TakesNoAxis(*c.type);
}

// "X", "+x", "-Z" ... as a unit vector; false for any other text.
bool AxisDirection(const std::string& text, V3& dir) {
    // For "-y" the text becomes "-Y", the sign is -1, and the remaining "Y" gives index 1, so dir
    // is (0, -1, 0). On false, dir is left unchanged.
    std::string t = Upper(text);
    double sign = 1;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        sign = t[0] == '-' ? -1 : 1;
        t.erase(0, 1);
    }
    if (t.size() != 1 || t[0] < 'X' || t[0] > 'Z') return false;
    dir = {0, 0, 0};
    dir[static_cast<size_t>(t[0] - 'X')] = sign;
    return true;
}

// The type is compared with its exact spelling; a missing or unlisted type makes a static
// component.
int KindOf(const std::optional<std::string>& type) {
    if (!type) return machine::kStatic;
    const std::string& t = *type;
    if (t == "Stock") return machine::kPart;
    if (t == "Tool" || t == "tool") return machine::kTool;
    if (t == "Fixture" || t == "attach") return machine::kFixture;
    if (t == "Design") return machine::kDesign;
    return machine::kStatic;
}

// The rotation of a 4x4 (row-major), made orthonormal: the axis vectors of a file need not be.
geom::M3 RotationOf(const double* m) {
    // The first two columns are read; the third is worked out from them, so the result is
    // right-handed whatever the file says. With x = (2, 0, 0) and y = (1, 1, 0), x becomes (1, 0,
    // 0), z (0, 0, 1) and the new y (0, 1, 0).
    V3 x{m[0], m[4], m[8]}, y{m[1], m[5], m[9]};
    x = geom::unit(x);
    V3 z = geom::unit(geom::cross(x, y));
    // A normalised vector has length 1, so a length below 0.5 means that x was zero or that x and
    // y had no usable cross product. The identity is used then.
    if (geom::norm(x) < 0.5 || geom::norm(z) < 0.5) return geom::identity();
    return geom::fromColumns(x, geom::cross(z, x), z);
}

Frame FrameOf(const double* origin, const double* orientation) {
    Frame f;
    f.r = RotationOf(orientation);
    f.t = geom::v3(origin);
    return f;
}

// Fills place with the position in 0 to 2 and the angles in 3 to 5. Dividing by kDeg is the
// inverse of what Apply does to a rotary home value.
void SetPlace(ZelComponent* c, const Frame& f) {
    const V3 angles = geom::toXyz(f.r);
    for (int i = 0; i < 3; ++i) {
        c->place[i] = f.t[static_cast<size_t>(i)];
        c->place[3 + i] = angles[static_cast<size_t>(i)] / geom::kDeg;
    }
}

// Reads nine numbers: the origin, the x direction and the z direction. Zero or parallel directions
// give a default frame, and the origin is dropped with them.
Frame PlacementFrame(const double* p) {
    Frame f;
    V3 x = geom::v3(p + 3), z = geom::v3(p + 6);
    if (geom::norm(x) < 1e-12 || geom::norm(z) < 1e-12 || geom::parallel(x, z)) return f;
    z = geom::unit(z);
    // z keeps its direction and x is made square to it: with z = (0, 0, 1) and x = (1, 0, 1),
    // taking away 1 * z leaves (1, 0, 0).
    x = geom::unit(x - geom::dot(x, z) * z);
    f.r = geom::fromColumns(x, geom::cross(z, x), z);
    f.t = geom::v3(p);
    return f;
}

// A model path of the file, relative ones (".\" as the reader puts it, back slashes) against the
// machine file's folder.
std::string ModelPath(const std::filesystem::path& folder, std::string path) {
    // The slashes have to be turned first, or ".\" would not match the "./" removed next. With the
    // folder /cell, ".\sub\..\arm.stl" ends as /cell/arm.stl.
    for (char& c : path)
        if (c == '\\') c = '/';
    while (path.compare(0, 2, "./") == 0) path.erase(0, 2);
    std::filesystem::path p(path);
    if (p.is_relative()) p = folder / p;
    return p.lexically_normal().generic_string();
}

// The value of a register in a position row: X Y Z A B C U V W; false for other registers.
bool RowValue(const VendorTableRow& row, const std::string& reg, double scale, double& value) {
    static const char kOrder[] = "XYZABCUVW";
    const std::string r = Upper(reg);
    if (r.size() != 1) return false;
    const char* at = std::strchr(kOrder, r[0]);
    // strchr also finds the terminating zero of kOrder, so a register made of a zero character is
    // ruled out by the second test.
    if (!at || !*at) return false;
    const size_t i = static_cast<size_t>(at - kOrder);
    // X Y Z and U V W are lengths and get the scale, A B C are angles and do not. V has index 7,
    // so a value of 2 at scale 25.4 gives 50.8.
    const bool linear = i < 3 || i > 5;
    value = row.values[i] * (linear ? scale : 1.0);
    return true;
}

const VendorTableRow* FindTableRow(const VendorMachine& m, const char* table, const std::string& subsystem) {
    // A component without a subsystem uses the row named "Default". Only the first table of the
    // wanted name is searched, and the result points into m, so it is valid no longer than the
    // tree.
    const std::string want = subsystem.empty() ? "Default" : subsystem;
    for (const VendorTable& t : m.tables) {
        if (t.name != table) continue;
        for (const VendorTableRow& row : t.rows)
            if (row.subsystem == want) return &row;
        return nullptr;
    }
    return nullptr;
}

// Counts from 1: the first model of "Base" is "Base_V1". Check and AddModel both use this, so the
// names tested are the names created.
std::string ModelName(const VendorComponent& c, size_t k) {
    return c.name + "_V" + std::to_string(k + 1);
}

// Everything the machine needs is there and consistent; nothing is changed.
void Check(const VendorMachineTree& tree, bool xml) {
    if (!xml && tree.unclosedLine) throw Refusal{tree.unclosedLine, "the block that begins here is not closed"};
    if (!tree.machine) throw Refusal{xml ? 0 : std::max(tree.lastLine, 1), xml ? "no VcMachine element" : "no MACHINE block"};
    const VendorMachine& m = *tree.machine;
    if (m.components.empty()) throw Refusal{xml ? 0 : std::max(tree.lastLine, 1), "the machine has no components"};
    std::set<std::string> names;
    auto claim = [&](const std::string& name, const VendorComponent& c) {
        // Names are compared in upper case, so "Base" and "BASE" clash.
        if (!names.insert(Upper(name)).second) throw Refusal{c.line, "the component name " + name + " is used twice"};
    };
    for (const auto& c : m.components) {
        if (c->name.empty()) throw Refusal{c->line, "a component without a name"};
        claim(c->name, *c);
        // The names made up for models are claimed too: a component that is itself called
        // "Base_V1" clashes with the first model of "Base".
        if (c->assembly)
            for (size_t k = 0; k < c->assembly->models.size(); ++k) claim(ModelName(*c, k), *c);
    }
    for (const auto& c : m.components) {
        if (c->parentName && !c->parentName->empty() && !FindComponent(m, *c->parentName))
            throw Refusal{c->line, "component " + c->name + " is attached to " + *c->parentName + ", which is not in the file"};
        // A loop of CONNECT names would mount the component on itself.
        const VendorComponent* at = c.get();
        // The step count catches a loop that does not contain c: if A hangs on B, B on C and C on
        // B, the walk from A never meets A again and ends once the steps exceed the number of
        // components.
        for (size_t steps = 0; at && at->parentName && !at->parentName->empty(); ++steps) {
            at = FindComponent(m, *at->parentName);
            if (at == c.get() || steps > m.components.size())
                throw Refusal{c->line, "component " + c->name + " is attached to itself"};
        }
        V3 dir;
        // The message shows the axis as the file wrote it when the stored one was reversed.
        if (MakesAxis(*c) && !AxisDirection(c->link->axis, dir))
            throw Refusal{c->line, "the AXIS of component " + c->name + " is \"" +
                                       (c->link->axisReversed ? c->link->fileAxis : c->link->axis) +
                                       "\", not X, Y or Z with an optional sign"};
    }
}

void ColourOf(const VendorMachineTree& tree, int assemblyIndex, int modelIndex, double* colour) {
    if (!tree.colorDefinition) return;
    const auto& hues = tree.colorDefinition->shadedHues;
    const VendorHue* hue = FindShadedHue(assemblyIndex, hues);
    // A model index other than 0 takes the place of the assembly's, even if no hue is found for
    // it; the colour then stays as it was.
    if (modelIndex != 0) hue = FindShadedHue(modelIndex, hues);
    if (!hue) return;
    colour[0] = hue->red / 255.0;
    colour[1] = hue->green / 255.0;
    colour[2] = hue->blue / 255.0;
    colour[3] = 1.0;
}

// A model of an assembly as a component below its own: the shape about its centre, as the engine
// keeps shapes, placed where the file puts its reference point.
void AddModel(GlVar ctx, const VendorMachineTree& tree, const VendorComponent& vc, ZelComponent* owner, size_t k,
              const std::filesystem::path& folder, int units) {
    const VendorAssembly& a = *vc.assembly;
    const VendorModel& m = a.models[k];
    // Apply has created the owner already, so the model can take its kind and be mounted on it at
    // once.
    ZelComponent* r = machine::AddComponent(ctx, ModelName(vc, k).c_str());
    r->kind = owner->kind;
    r->mount = owner;
    r->unit = units;
    std::memset(r->geo, 0, sizeof r->geo);
    V3 centre{0, 0, 0};
    switch (m.kind) {
    case kBlock:
        r->shape = machine::kCube;
        r->geo[0] = m.length;
        r->geo[1] = m.width;
        r->geo[2] = m.height;
        // The file places a block by its corner: lengths 100, 60 and 20 put the centre at (50, 30,
        // 10).
        centre = {m.length / 2, m.width / 2, m.height / 2};
        break;
    case kCylinder:
    case kCone:
        r->shape = machine::kCylinder;
        r->geo[0] = m.height;
        r->geo[1] = m.kind == kCone ? m.bottomRadius : m.radius;
        r->geo[2] = m.kind == kCone ? m.topRadius : m.radius;
        r->geo[5] = 1;
        // Cylinders and cones are placed by the centre of their base, so the shape's centre lies
        // half the height up along z.
        centre = {0, 0, m.height / 2};
        break;
    default:
        // The file is not opened here: the component keeps its path and the unit the file is in.
        r->shape = machine::kNode;
        TextFree(r->file);
        if (!m.path.empty()) r->file = TextDup(ModelPath(folder, m.path));
        // The model's own unit comes first, then that of the tree, then the one the caller asked
        // for.
        r->unit = m.unit ? m.unit : tree.unit ? tree.unit : units;
        break;
    }
    ColourOf(tree, a.colorIndex, m.colorIndex, r->color);
    Frame assembly;
    assembly.r = RotationOf(a.orientation);
    const Frame model = FrameOf(m.origin, m.orientation);
    Frame f = assembly * model;
    // The offset is turned with the model before it is added. An unturned block of 100 x 60 x 20
    // with its origin at (10, 0, 0) is placed at (60, 30, 10).
    f.t = f.t + f.turn(centre);
    SetPlace(r, f);
}

// Expects a tree that has passed Check. Components are created first, then mounted, then given
// axes, as each step looks up what an earlier one put into made.
void Apply(GlVar ctx, const VendorMachineTree& tree, double scale, const std::filesystem::path& folder,
           const double* placement, int units) {
    const VendorMachine& m = *tree.machine;
    std::map<std::string, ZelComponent*> made;
    for (const auto& vc : m.components) {
        ZelComponent* r = machine::AddComponent(ctx, vc->name.c_str());
        r->kind = KindOf(vc->type);
        r->shape = machine::kNode;
        std::memset(r->geo, 0, sizeof r->geo);
        r->unit = units;
        Frame local = FrameOf(vc->origin, vc->localOrientation);
        const bool top = !vc->parentName || vc->parentName->empty();
        // Only components without a parent get the placement; the others follow through their
        // mount, and applying it to them as well would move them twice.
        if (placement && top) local = PlacementFrame(placement) * local;
        SetPlace(r, local);
        made[vc->name] = r;
        if (vc->assembly)
            for (size_t k = 0; k < vc->assembly->models.size(); ++k) AddModel(ctx, tree, *vc, r, k, folder, units);
    }
    // A separate pass, because a component may stand in the file before the parent it names.
    for (const auto& vc : m.components)
        if (vc->parentName && !vc->parentName->empty()) made[vc->name]->mount = made[*vc->parentName];

    for (const auto& vc : m.components) {
        if (!MakesAxis(*vc)) continue;
        const VendorLink& l = *vc->link;
        const bool rotary = IsRotaryLinkType(*vc->type);
        // An axis without a register is named after its component type in upper case.
        const std::string name = l.reg.empty() ? Upper(*vc->type) : l.reg;
        ZelAxis* a = machine::AddAxis(ctx, name.c_str());
        a->component = made[vc->name];
        a->type = rotary ? 2 : 1;
        V3 dir{0, 0, 0};
        AxisDirection(l.axis, dir);
        geom::put(dir, a->dir);
        // The sign of the axis text is already in dir: "-Z" gives (0, 0, -1), so sign stays 1.
        a->sign = 1;
        if (!vc->subsystemId.empty()) a->channel = TextDup(vc->subsystemId);
        a->minimum = l.minLimit;
        a->maximum = l.maxLimit;
        // Two zero limits count as no limits; 0 and 360 do limit the axis.
        const bool limited = !l.ignoreLimit && (l.minLimit != 0 || l.maxLimit != 0);
        a->limitMin = a->limitMax = limited ? 1 : 0;
        a->feed = l.rapidRate;
        a->acceleration = l.acceleration;
        a->deceleration = l.deceleration;
        // These bits are set when the file states the value, even if that value is 0.
        if (l.given & kGivenAcceleration) a->flagsA |= 1u << 28;
        if (l.given & kGivenDeceleration) a->flagsA |= 1u << 29;
        const std::string upper = Upper(*vc->type);
        // Every axis gets the output flag except a rotary one on a turret, spindle or tool.
        if (!(rotary && (upper == "TURRET" || upper == "SPINDLE" || upper == "TOOL"))) a->flagsA |= machine::kAxisOutput;
        double value = 0;
        // The row is searched by register, not by axis name, so an axis without a register gets no
        // home value from the table.
        if (const VendorTableRow* row = FindTableRow(m, kInitialLocation, vc->subsystemId);
            row && RowValue(*row, l.reg, scale, value)) {
            a->home = value;
            machine::NewHome(ctx, kInitialLocation);
            machine::SetHomeEntry(ctx, kInitialLocation, name.c_str(), value, 0);
        }
        // Puts the axis at its home position, so it has to follow the lookup above. A rotary value
        // is multiplied by kDeg on the way.
        machine::SetAxisValue(a, rotary ? a->home * geom::kDeg : a->home);
        if (const VendorTableRow* row = FindTableRow(m, kToolChangeLocation, vc->subsystemId);
            row && RowValue(*row, l.reg, scale, value)) {
            // A tool change position marks the axis and makes a home entry of its own, but leaves
            // a->home alone.
            a->flagsA |= machine::kAxisTool;
            machine::NewHome(ctx, kToolChangeLocation);
            machine::SetHomeEntry(ctx, kToolChangeLocation, name.c_str(), value, 0);
        }
    }

    auto& collisions = Part<VendorParts>(ctx).collisions;
    collisions.clear();
    for (const VendorCollision& c : m.collisions)
        collisions.push_back({c.first, c.second, c.tolerance, c.firstSub, c.secondSub});
}

// The XML form is parsed in a context of its own, so that the documents of ctx stay as they are.
std::shared_ptr<VendorMachineTree> ReadTree(const std::string& path, int units, double& scale, bool& xml,
                                            std::string& problem) {
    xml = LooksLikeXml(path);
    if (!xml) return ReadVendorMachineFile(nullptr, path.c_str(), units, &scale, 0);
    GlVar scratch = ZelAPI_CreatGlobalVar();
    if (!scratch) throw std::bad_alloc();
    std::shared_ptr<VendorMachineTree> tree;
    if (ZelAPI_LoadXmlFile(path.c_str(), "Start", scratch))
        tree = ReadVendorMachineFile(scratch, path.c_str(), units, &scale, 1);
    else
        problem = "not a well-formed XML document";
    // The scratch context can go now: the XML reader stores copies of the texts, not nodes. An
    // empty problem with a null tree tells the caller that the file could not be read at all.
    ZelAPI_DeleteGlobalVar(scratch);
    return tree;
}

} // namespace

// The reference is to the context's own list, whose content changes with the next load or
// initialisation.
const std::vector<CollisionEntry>& Collisions(GlVar ctx) {
    return Part<VendorParts>(ctx).collisions;
}

ModelLoad ReadVendorModel(GlVar ctx, const char* path, const double* placement, int units, const char* mode) {
    ModelLoad res;
    const std::string real = ResolveExisting(path);
    if (!FileExists(real.c_str())) {
        res.problem = "cannot be opened";
        return res;
    }
    double scale = 1.0;
    bool xml = false;
    std::string problem;
    // Any unit other than 2 is treated as 1, here and in the call of Apply.
    std::shared_ptr<VendorMachineTree> tree = ReadTree(real, units == 2 ? 2 : 1, scale, xml, problem);
    if (!tree) {
        res.problem = problem.empty() ? "cannot be opened" : problem;
        // Line -1 goes with a problem that has no line number, 0 with a file that could not be
        // opened.
        res.line = problem.empty() ? 0 : -1;
        return res;
    }
    try {
        // A refusal returns before Apply, so ctx has not been given any part of the machine.
        Check(*tree, xml);
    } catch (const Refusal& r) {
        res.line = r.line > 0 ? r.line : -1;
        res.problem = r.problem;
        return res;
    }
    std::error_code ec;
    // Made absolute so that the model paths built from its folder do not depend on the current
    // directory.
    const std::filesystem::path abs = std::filesystem::absolute(real, ec).lexically_normal();
    Apply(ctx, *tree, scale, abs.parent_path(), placement, units == 2 ? 2 : 1);
    // A null or empty mode, or one for which ZeroModeOf gives a negative number, leaves the zero
    // mode as it is.
    const int zero = mode && *mode ? machine::ZeroModeOf(mode) : -1;
    if (zero >= 0) ctx->mach->zeroMode = zero;
    TextAssign(ctx->settings->machineModel, abs.generic_string().c_str());
    res.ok = true;
    return res;
}

} // namespace zel::vendor
