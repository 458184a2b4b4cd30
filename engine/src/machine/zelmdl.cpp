/*
 * Loads a machine model from a text definition file into the components and axes of a context.
 * ReadModel reads the file into memory, parse turns its lines into a tree of blocks, and readAxis
 * and readObject convert those blocks to plain data in the caller's units. Context records are
 * created only after all of that has succeeded, so a file reported as damaged leaves the context
 * as it was. Objects and axes are joined last, when both lists are complete. IsModelFile is a
 * separate quick test of the first line.
 */
#include "machine/zelmdl.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "base/heap.h"
#include "base/numtext.h"
#include "base/paths.h"
#include "machine/engines.h"
#include "machine/machine.h"
#include "zel/defcodec.h"

namespace zel::machine {

using geom::V3;
using geom::operator*;
using geom::operator-;

namespace {

constexpr size_t kMaxFile = 256u << 20;
constexpr size_t kMaxLine = 1u << 20;
// Also bounds the recursion of readObject, which descends one call per nested block.
constexpr size_t kMaxDepth = 200;
// Announced counts are held to this before they are used in index arithmetic.
constexpr long kMaxCount = 10000000;

// Thrown while the file is being interpreted and caught in ReadModel, which passes line and
// problem on in its result. Lines count from 1.
struct Damaged {
    int line;
    std::string problem;
};

struct KeyLine {
    std::string key;    // text before "<", trimmed; empty for value-only lines
    std::string value;  // text between "<" and the first ">" after it
    int line;
};

// Keys stay in file order with repeats kept, because counted lists and track points depend on
// both. The root block has an empty class.
struct Block {
    std::string cls;
    int line = 0;
    std::vector<KeyLine> keys;
    std::vector<Block> children;

    // The first of several equal keys wins. The pointer refers into keys and is good only while
    // that vector is unchanged.
    const KeyLine* find(const char* key) const {
        for (const KeyLine& k : keys)
            if (k.key == key) return &k;
        return nullptr;
    }
};

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Numbers of a value, separated by blanks, commas or slashes; stops at the first non-number.
std::vector<double> numbers(const std::string& v) {
    std::vector<double> out;
    size_t i = 0;
    while (i < v.size()) {
        while (i < v.size() && (v[i] == ' ' || v[i] == '\t' || v[i] == ',' || v[i] == '/')) ++i;
        if (i >= v.size()) break;
        double d = 0;
        size_t n = ParseReal(v.c_str() + i, d);
        // Whatever was read so far is kept: "10, 20/30 mm" gives 10, 20 and 30.
        if (!n) break;
        out.push_back(d);
        i += n;
    }
    return out;
}

double num(const Block& b, const char* key, double fallback, size_t index = 0) {
    const KeyLine* k = b.find(key);
    if (!k) return fallback;
    std::vector<double> v = numbers(k->value);
    // A key that is present but holds too few numbers counts as missing.
    return index < v.size() ? v[index] : fallback;
}

// A whole number of the block, its fraction dropped; one that is no int (not finite, out of range)
// reads as missing.
int whole(const Block& b, const char* key, int fallback) {
    double v = num(b, key, fallback);
    // Both bounds are exclusive and exact in a double, so 2147483647.9 still truncates to
    // 2147483647. NaN fails both comparisons and takes the fallback. Checking comes first because
    // converting an out-of-range double to int is undefined.
    return v > -2147483649.0 && v < 2147483648.0 ? static_cast<int>(v) : fallback;
}

std::string text(const Block& b, const char* key) {
    const KeyLine* k = b.find(key);
    // A missing key and an empty value look the same to the caller.
    return k ? trim(k->value) : std::string();
}

// ---------------------------------------------------------------------------------------------
// Lines to blocks

Block parse(const std::string& data) {
    Block root;
    // Path from the root to the innermost open block. The pointers stay valid because only the
    // innermost block gains children, and by then its earlier children are closed and no longer on
    // the path.
    std::vector<Block*> open{&root};
    DefinitionLineReadState codec;
    bool started = false;
    size_t pos = 0;
    int lineNo = 0;
    while (pos < data.size()) {
        size_t end = data.find('\n', pos);
        // A last line without a newline is still processed.
        if (end == std::string::npos) end = data.size();
        std::string raw = data.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (raw.size() > kMaxLine) throw Damaged{lineNo, "line too long"};
        if (raw.find('\0') != std::string::npos) throw Damaged{lineNo, "binary data"};
        // The same codec state passes through the lines in file order, so this call has to come
        // before any test that skips a line, including those ahead of the version line.
        UnscrambleDefinitionLine(raw, codec);
        std::string t = trim(raw);
        if (!started) {
            if (t.rfind("// Version:", 0) != 0) continue;  // lines before the version line
            started = true;
            continue;
        }
        if (t.empty() || t.rfind("//", 0) == 0) continue;
        size_t lt = t.find('<');
        // A line containing "<" is taken as a key line even if it ends in a brace.
        if (lt == std::string::npos && t.back() == '{') {
            // The root occupies one entry, so 200 nested levels are accepted and the next one is
            // refused.
            if (open.size() > kMaxDepth) throw Damaged{lineNo, "blocks nested too deep"};
            Block b;
            b.cls = trim(t.substr(0, t.size() - 1));
            b.line = lineNo;
            open.back()->children.push_back(std::move(b));
            open.push_back(&open.back()->children.back());
            continue;
        }
        if (t == "}") {
            // The root is never popped, so open.back() is valid throughout the loop.
            if (open.size() == 1) throw Damaged{lineNo, "\"}\" without a block"};
            open.pop_back();
            continue;
        }
        if (lt == std::string::npos) continue;  // captions such as "Background Color:"
        size_t gt = t.find('>', lt + 1);
        // "Num Vertices < 3 >" gives the key "Num Vertices" and the value " 3 ", while "< 1, 2, 3
        // >" gives an empty key. Without a closing ">" the rest of the line is the value.
        KeyLine k{trim(t.substr(0, lt)), t.substr(lt + 1, gt == std::string::npos ? std::string::npos : gt - lt - 1),
                  lineNo};
        open.back()->keys.push_back(std::move(k));
    }
    if (!started) throw Damaged{1, "no definition-file version line"};
    // Names the innermost block still open, at the line where it began.
    if (open.size() > 1) throw Damaged{open.back()->line, "block " + open.back()->cls + " is not closed"};
    return root;
}

// ---------------------------------------------------------------------------------------------
// Blocks to machine data

bool isAxisClass(const std::string& c) {
    return c == "C3dObjectEnginLinear" || c == "C3dObjectEnginRotary" || c == "C3dObjectPointVecTrack" ||
           c == "C3dObjectElipsTrack" || c == "C3dObjectCylinderTrack";
}

// Blocks of other classes are passed over together with everything nested in them.
bool isObjectClass(const std::string& c) {
    static const char* const kClasses[] = {
        "C3dObjectClone",  "C3dObjectCloud",     "C3dObjectCone",         "C3dObjectCube",        "C3dObjectWire",
        "C3dObjectSensor", "C3dObjectCylinder",  "C3dObjectDisk",         "C3dObjectGrid",        "C3dObjectHeightMap",
        "C3dObjectLathe",  "C3dObjectMesh",      "C3dObjectNURB",         "C3dObjectPlane",       "C3dObjectSkyBox",
        "C3dObjectSphere", "C3dObjectSplineExtrude", "C3dObjectSplineLathe", "C3dObjectSplinePipe", "C3dObjectSplineSkin",
        "C3dObjectTerrain", "C3dObjectTorus",    "C3dObjectTriangle",     "C3dObjectTTF",         "C3dObjectPart",
        "C3dObjectFixture", "C3dObjectTool",     "C3dObjectNode",         "C3dObjectFile"};
    for (const char* k : kClasses)
        if (c == k) return true;
    return false;
}

// Holds an axis between reading and creation, with lengths already in the caller's units and
// angles in degrees.
struct AxisData {
    std::string name, regName, channel, slaveExpr;
    int type = 1, index = 0;
    V3 dir{1, 0, 0}, centre{0, 0, 0};
    bool hasCentre = false;
    int sign = 1, limitMin = 1, limitMax = 1;
    double minimum = 9999.999, maximum = 9999.999, home = 0, feed = 0, minStep = 0, hp = 0, acc = 0, dec = 0;
    unsigned flagsA = 0, flagsB = 0;
    std::vector<double> discrete;  // curve track: x, y, z, i, j, k per point
};

struct CompData {
    std::string name, file, engine, engineChannel;
    // parent is an index into the component list, -1 at the top level. An index survives the
    // growth of that vector, where a pointer would not.
    int engineIndex = 0, kind = kTable, shape = kNode, parent = -1;
    double geo[9] = {};
    double place[6] = {};
    double color[4] = {0.7, 0.7, 0.7, 1.0};
    ShapeData shapeData;
};

AxisData readAxis(const Block& b, double k) {
    AxisData a;
    a.name = text(b, "Name");
    a.regName = text(b, "RegName");
    // The three track classes share type 3.
    a.type = b.cls == "C3dObjectEnginLinear" ? 1 : b.cls == "C3dObjectEnginRotary" ? 2 : 3;
    bool linear = a.type == 1;
    double lk = linear ? k : 1.0;  // rotary values are degrees
    std::vector<double> d = numbers(text(b, "Direction"));
    if (d.size() >= 3) a.dir = {d[0], d[1], d[2]};
    // A reversed linear axis gets the opposite direction vector; rotary and track axes keep theirs
    // and carry the reversal in sign.
    if (num(b, "Reverse", 0) != 0) {
        if (linear) a.dir = -1.0 * a.dir;
        else a.sign = -1;
    }
    a.maximum = num(b, "Maximum", a.maximum) * lk;
    a.minimum = num(b, "Minimum", a.minimum) * lk;
    // Both limits are active unless the file switches them off.
    a.limitMin = num(b, "Limit Minimum", 1) != 0;
    a.limitMax = num(b, "Limit Maximum", 1) != 0;
    a.feed = num(b, "Rapid Move", 0) * lk;
    a.minStep = num(b, "Minimum Step", 0) * lk;
    a.hp = num(b, "HP", 0);
    a.home = num(b, "Home", 0) * lk;
    a.acc = num(b, "Acceleration", 0);
    a.dec = num(b, "Deceleration", 0);
    a.channel = text(b, "Channel");
    a.index = whole(b, "Index", 0);
    if (num(b, "Move For Tool", 0) != 0) a.flagsA |= kAxisTool;
    if (num(b, "Use Acce", 0) != 0) a.flagsA |= 1u << 28;
    if (num(b, "Use Dec", 0) != 0) a.flagsA |= 1u << 29;
    if (num(b, "Cut", 1) != 0) a.flagsA |= kAxisOutput;
    if (num(b, "Slave", 0) != 0) {
        a.flagsB |= kAxisSlave;
        // The expression is read only for an axis marked as slave; otherwise it stays empty even
        // if the file has one.
        a.slaveExpr = text(b, "SlaveExpr");
    }
    if (b.cls == "C3dObjectPointVecTrack")
        for (const KeyLine& l : b.keys)
            if (l.key == "Point") {
                std::vector<double> p = numbers(l.value);
                // Incomplete points are dropped, which keeps discrete a multiple of six long.
                // Position takes the unit factor, the i, j, k part does not.
                if (p.size() < 6) continue;
                for (int i = 0; i < 6; ++i) a.discrete.push_back(i < 3 ? k * p[static_cast<size_t>(i)] : p[static_cast<size_t>(i)]);
            }
    std::vector<double> c = numbers(text(b, "Center"));
    if (c.size() >= 3) {
        a.centre = k * V3{c[0], c[1], c[2]};
        a.hasCentre = true;
    }
    return a;
}

// Count line "key < n >" followed by n value lines: the values' numbers, appended to out.
void countedLines(const Block& b, size_t& i, std::vector<std::vector<double>>* out) {
    const KeyLine& head = b.keys[i];
    std::vector<double> n = numbers(head.value);
    long count = n.empty() ? 0 : static_cast<long>(n[0]);
    if (count < 0 || count > kMaxCount) throw Damaged{head.line, "count out of range: " + head.key};
    size_t end = i + 1 + static_cast<size_t>(count);
    if (end > b.keys.size()) throw Damaged{head.line, head.key + ": fewer lines than announced"};
    for (size_t k = i + 1; k < end; ++k) {
        if (!b.keys[k].key.empty()) throw Damaged{b.keys[k].line, head.key + ": value line expected"};
        // With no out the rows are still checked for number and form, then discarded.
        if (out) out->push_back(numbers(b.keys[k].value));
    }
    // Leaves i on the last value line, so the caller's loop increment moves to the next key.
    i = end - 1;
}

void readMesh(const Block& b, double k, ShapeData& d) {
    for (size_t i = 0; i < b.keys.size(); ++i) {
        const std::string& key = b.keys[i].key;
        std::vector<std::vector<double>> rows;
        if (key == "Num Vertices" || key == "Num Normals" || key == "Triangles") {
            countedLines(b, i, &rows);
            for (const auto& r : rows) {
                if (key == "Triangles") {
                    for (int c = 0; c < 6; ++c) {
                        // Short rows are filled up with 0 to six entries.
                        double v = c < static_cast<int>(r.size()) ? r[static_cast<size_t>(c)] : 0;
                        // Negative, oversized and NaN values become 0xffffffff, since converting
                        // them to unsigned directly would be undefined.
                        d.triangles.push_back(v >= 0 && v < 4294967295.0 ? static_cast<unsigned>(v) : 0xffffffffu);
                    }
                } else {
                    double s = key == "Num Vertices" ? k : 1.0;
                    for (int c = 0; c < 3; ++c)
                        (key == "Num Vertices" ? d.vertices : d.normals)
                            .push_back(c < static_cast<int>(r.size()) ? s * r[static_cast<size_t>(c)] : 0);
                }
            }
        } else if (key == "Num Attachment Points" || key == "Num Face Normals" || key == "Vertex Colors") {
            // The lists are not stored, but a truncated one is still reported as damage.
            countedLines(b, i, nullptr);
        }
    }
}

// Appends the object and then its children depth first, so a parent's index is always lower than
// those of its children. ReadModel relies on this when it mounts them.
void readObject(const Block& b, int parent, double k, std::vector<CompData>& out) {
    CompData c;
    c.name = text(b, "Name");
    c.parent = parent;
    const std::string& cls = b.cls;
    std::vector<double> o = numbers(text(b, "Origin")), r = numbers(text(b, "Rotation")),
                        col = numbers(text(b, "Color"));
    for (int i = 0; i < 3; ++i) {
        // Origin is a length and is scaled; rotation stays in degrees. Either is ignored unless it
        // has three numbers.
        if (o.size() >= 3) c.place[i] = k * o[static_cast<size_t>(i)];
        if (r.size() >= 3) c.place[3 + i] = r[static_cast<size_t>(i)];
    }
    if (col.size() >= 4)
        for (int i = 0; i < 4; ++i) c.color[i] = col[static_cast<size_t>(i)];
    if (num(b, "File Type", 0) != 0 || cls == "C3dObjectFile") {
        c.file = text(b, "File Path");
        // The path keys are tried in turn until one is not empty.
        if (c.file.empty()) c.file = text(b, "Path Name");
        if (c.file.empty()) c.file = text(b, "File Name");
    }
    std::string engine = text(b, "Engine Name");
    if (engine != "None") c.engine = engine;
    c.engineChannel = text(b, "Engine Channel");
    c.engineIndex = whole(b, "Engine Index", 0);
    // Three classes fix the kind outright; for the others it is derived from the component's name.
    c.kind = cls == "C3dObjectPart" ? kPart : cls == "C3dObjectFixture" ? kFixture : cls == "C3dObjectTool" ? kTool
                                                                                                           : GuessKind(c.name);
    double* g = c.geo;
    if (cls == "C3dObjectCube" || cls == "C3dObjectFixture") {
        c.shape = kCube;
        g[0] = k * num(b, "Width", 1);
        g[1] = k * num(b, "Depth", 1);
        g[2] = k * num(b, "Height", 1);
    } else if (cls == "C3dObjectCylinder" || cls == "C3dObjectWire") {
        c.shape = kCylinder;
        g[0] = k * num(b, "Height", 2);
        g[1] = k * num(b, "BaseRadius", 1);
        // g[1] is already scaled, so the fallback is divided by k to avoid applying the factor
        // twice. With k = 25.4 and BaseRadius 2, g[1] is 50.8, the fallback 2 and g[2] again 50.8.
        g[2] = k * num(b, "TopRadius", g[1] / k);
        g[5] = 1;
    } else if (cls == "C3dObjectCone") {
        c.shape = kCone;
        g[0] = k * num(b, "BaseRadius", 1);
        g[2] = k * num(b, "Height", 2);
        g[6] = 1;
    } else if (cls == "C3dObjectSphere" || cls == "C3dObjectPart" || cls == "C3dObjectTool") {
        c.shape = kSphere;
        g[0] = k * num(b, "Radius", 1);
    } else if (cls == "C3dObjectTorus") {
        c.shape = kTorus;
        g[0] = k * num(b, "MajorRadius", 1);
        g[1] = k * num(b, "MinorRadius", 0.25);
        g[5] = 1;
    } else if (cls == "C3dObjectMesh" || cls == "C3dObjectFile") {
        c.shape = kMesh;
        readMesh(b, k, c.shapeData);
    } else if (cls == "C3dObjectSplineExtrude" || cls == "C3dObjectLathe") {
        bool lathe = cls == "C3dObjectLathe";
        c.shape = lathe ? kRevolve : kExtrude;
        // The sweep is an angle and takes no unit factor; the depth is a length and does.
        g[0] = lathe ? num(b, "SweepAngle", 360) : k * num(b, "Depth", 1);
        if (!lathe) g[6] = 1;
        for (const KeyLine& l : b.keys)
            if (l.key.empty()) {
                std::vector<double> p = numbers(l.value);
                if (p.size() >= 3)
                    for (int i = 0; i < 3; ++i) c.shapeData.points.push_back(k * p[static_cast<size_t>(i)]);
            }
    }
    // Taken before the push, so it is this object's own index. After the move c must not be read
    // again.
    int self = static_cast<int>(out.size());
    out.push_back(std::move(c));
    for (const Block& child : b.children)
        if (isObjectClass(child.cls)) readObject(child, self, k, out);
}

// p holds nine numbers: origin, x direction and z direction. If the directions are zero or
// parallel, the default frame is returned and the origin is not used either.
Frame placementFrame(const double* p) {
    Frame f;
    V3 x = geom::v3(p + 3), z = geom::v3(p + 6);
    if (geom::norm(x) < 1e-12 || geom::norm(z) < 1e-12 || geom::parallel(x, z)) return f;
    z = geom::unit(z);
    // z is kept and x is made perpendicular to it: z = (0, 0, 1) with x = (1, 0, 1) leaves x = (1,
    // 0, 0), and the cross product gives y = (0, 1, 0).
    x = geom::unit(x - geom::dot(x, z) * z);
    f.r = geom::fromColumns(x, geom::cross(z, x), z);
    f.t = geom::v3(p);
    return f;
}

} // namespace

// Stricter than parse, which accepts the version line further down: here it has to be the first
// line, apart from leading blanks.
bool IsModelFile(const char* path) {
    std::string real = ResolveExisting(path);
    std::ifstream in(real, std::ios::binary);
    if (!in) return false;
    std::string first;
    std::getline(in, first);
    if (first.size() > kMaxLine) return false;
    if (!first.empty() && first.back() == '\r') first.pop_back();
    DefinitionLineReadState codec;
    UnscrambleDefinitionLine(first, codec);
    size_t a = first.find_first_not_of(" \t");
    return a != std::string::npos && first.compare(a, 11, "// Version:") == 0;
}

ModelLoad ReadModel(GlVar ctx, const char* path, const double* placement, int units, const char* mode) {
    ModelLoad res;
    std::string real = ResolveExisting(path);
    std::ifstream in(real, std::ios::binary);
    if (!in) {
        res.problem = "cannot be opened";
        return res;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // tellg answers -1 on failure, so the sign is tested before the cast to unsigned.
    if (size < 0 || static_cast<unsigned long long>(size) > kMaxFile) {
        res.problem = "file too large";
        return res;
    }
    in.seekg(0);
    std::string data(static_cast<size_t>(size), '\0');
    in.read(data.data(), size);

    std::vector<AxisData> axes;
    std::vector<CompData> comps;
    try {
        Block root = parse(data);
        const Block* world = nullptr;
        // With several world blocks the last one decides.
        for (const Block& b : root.children)
            if (b.cls == "C3dWorld") world = &b;
        int modelUnit = world ? whole(*world, "Unit", units) : units;
        // Factor from model units to the caller's: a length of 2 in a unit 2 model becomes 50.8
        // when units is 1. Equal units or any other pairing leave lengths unchanged.
        double k = modelUnit == 2 && units == 1 ? 25.4 : modelUnit == 1 && units == 2 ? 1 / 25.4 : 1.0;
        for (const Block& b : root.children) {
            if (isAxisClass(b.cls)) axes.push_back(readAxis(b, k));
            else if (isObjectClass(b.cls)) readObject(b, -1, k, comps);
        }
        if (const KeyLine* n = root.find("Num Engines")) {
            std::vector<double> v = numbers(n->value);
            if (v.empty() || v[0] < 0 || v[0] > kMaxCount) throw Damaged{n->line, "axis count out of range"};
            // Finding more axes than announced is accepted; finding fewer is treated as damage.
            if (static_cast<size_t>(v[0]) > axes.size())
                throw Damaged{n->line, std::to_string(static_cast<long>(v[0])) + " axes announced, " +
                                           std::to_string(axes.size()) + " found"};
        }
    } catch (const Damaged& d) {
        res.line = d.line;
        res.problem = d.problem;
        return res;
    }

    // The file is sound: it becomes components and axes.
    std::vector<ZelComponent*> made;
    for (const CompData& c : comps) {
        // Unnamed components are numbered by position in the list: the third one becomes
        // COMPONENT_3 even if the first two have names.
        std::string name = c.name.empty() ? "COMPONENT_" + std::to_string(made.size() + 1) : c.name;
        ZelComponent* r = AddComponent(ctx, name.c_str());
        r->kind = c.kind;
        r->shape = c.shape;
        // The copy length comes from the destination, so the arrays in CompData must be at least
        // as large as those of the record.
        std::memcpy(r->geo, c.geo, sizeof r->geo);
        std::memcpy(r->place, c.place, sizeof r->place);
        std::memcpy(r->color, c.color, sizeof r->color);
        r->unit = units;
        // The parent was created in an earlier pass, because readObject lists it first.
        r->mount = c.parent >= 0 ? made[static_cast<size_t>(c.parent)] : nullptr;
        TextFree(r->file);
        if (!c.file.empty()) r->file = TextDup(c.file);
        State(ctx).shapes[r] = c.shapeData;
        // Only top-level components are moved, since the others are mounted on a parent that
        // already carries the placement.
        if (placement && c.parent < 0) {
            Frame p = placementFrame(placement);
            Frame local;
            local.r = geom::fromXyz({c.place[3] * geom::kDeg, c.place[4] * geom::kDeg, c.place[5] * geom::kDeg});
            local.t = {c.place[0], c.place[1], c.place[2]};
            // The component's own placement acts first and the caller's second. Angles go through
            // radians for the frame and return to degrees below.
            Frame placed = p * local;
            V3 angles = geom::toXyz(placed.r);
            for (int i = 0; i < 3; ++i) {
                r->place[i] = placed.t[static_cast<size_t>(i)];
                r->place[3 + i] = angles[static_cast<size_t>(i)] / geom::kDeg;
            }
        }
        made.push_back(r);
    }
    std::vector<ZelAxis*> madeAxes;
    for (const AxisData& a : axes) {
        ZelAxis* r = AddAxis(ctx, a.name.c_str());
        if (!a.regName.empty() && a.regName != a.name) r->regName = TextDup(a.regName);
        if (!a.channel.empty()) r->channel = TextDup(a.channel);
        if (!a.slaveExpr.empty()) r->slaveExpr = TextDup(a.slaveExpr);
        r->type = a.type;
        geom::put(a.dir, r->dir);
        r->sign = a.sign;
        r->minimum = a.minimum;
        r->maximum = a.maximum;
        r->limitMin = a.limitMin;
        r->limitMax = a.limitMax;
        r->feed = a.feed;
        r->minStep = a.minStep;
        r->horsepower = a.hp;
        r->acceleration = a.acc;
        r->deceleration = a.dec;
        r->home = a.home;
        r->flagsA = a.flagsA;
        r->flagsB = a.flagsB;
        // The current value of a rotary axis is in radians although home stays in degrees: a home
        // of 90 sets about 1.5708.
        SetAxisValue(r, a.type == 2 ? a.home * geom::kDeg : a.home);
        if (a.hasCentre) State(ctx).centres[r] = a.centre;
        if (!a.discrete.empty()) {
            // The list is not empty here, so a null result can only mean that memory ran out.
            r->discrete = static_cast<double*>(std::malloc(a.discrete.size() * sizeof(double)));
            if (!r->discrete) throw std::bad_alloc();
            std::memcpy(r->discrete, a.discrete.data(), a.discrete.size() * sizeof(double));
            // Counts doubles, not points: two track points give 12.
            r->ndiscrete = static_cast<int>(a.discrete.size());
        }
        madeAxes.push_back(r);
    }
    // Each object names the axis that moves it by name, channel and index.
    for (size_t i = 0; i < comps.size(); ++i) {
        const CompData& c = comps[i];
        if (c.engine.empty()) continue;
        ZelAxis* best = nullptr;
        for (size_t k = 0; k < axes.size(); ++k) {
            if (axes[k].name != c.engine) continue;
            // The first axis of the right name is kept as a fallback; one that also agrees in
            // channel and index replaces it and ends the search.
            if (!best) best = madeAxes[k];
            if (axes[k].channel == c.engineChannel && axes[k].index == c.engineIndex) {
                best = madeAxes[k];
                break;
            }
        }
        if (best) best->component = made[i];
    }
    // Without a mode, or with one that yields a negative number, the machine's zero mode is left
    // alone.
    int zero = mode && *mode ? ZeroModeOf(mode) : -1;
    if (zero >= 0) ctx->mach->zeroMode = zero;
    std::error_code ec;
    // The path is made absolute, cleared of "." and ".." steps and written with forward slashes
    // before it is stored.
    std::string abs = std::filesystem::absolute(real, ec).lexically_normal().generic_string();
    TextAssign(ctx->settings->machineModel, abs.c_str());
    res.ok = true;
    return res;
}

} // namespace zel::machine
