// The CAD kit: the model the library's readers walk (documents, components, nodes, meshes, curves)
// and the services they call. OcctKit implements it on Open CASCADE; tests put a fake in its place.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace corvane {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// Affine placement: p' = r * p + t.
struct Placement {
    double r[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double t[3] = {0, 0, 0};

    static Placement Identity() { return {}; }
    static Placement Translation(double x, double y, double z);
    Vec3 Apply(const Vec3& p) const;
};

// The child's frame expressed in the parent's frame: Compose(parent, child).Apply(p) ==
// parent.Apply(child.Apply(p)).
Placement Compose(const Placement& parent, const Placement& child);

// A kit colour; -1 marks an unset channel.
struct KitRgb {
    int r = -1, g = -1, b = -1, a = -1;
};

using KitTriangle = std::array<Vec3, 3>;

// A mesh: faces, each a list of plain triangles (strips and fans already split).
struct KitMesh {
    std::vector<std::vector<KitTriangle>> faces;
};

class KitCurve {
public:
    virtual ~KitCurve() = default;
    virtual double StartParameter() const = 0;
    virtual double EndParameter() const = 0;
    // Point and first derivative at t; false when the curve cannot be evaluated there.
    virtual bool Evaluate(double t, Vec3& point, Vec3& derivative) const = 0;
    virtual double Length() const = 0;
};

enum KitComponentKind { KitInstance = 0, KitPrototype = 1, KitCatalog = 2, KitVirtual = 3 };
enum KitNodeKind { KitBodyNode = 1, KitMeshNode = 2, KitGroupNode = 12 };

class KitNode {
public:
    virtual ~KitNode() = default;
    virtual int Kind() const = 0;
    virtual int ChildCount() const = 0;
    virtual KitNode* Child(int index) = 0;
    virtual int BlankedStatus() const = 0;          // 0 when absent
    virtual int InfiniteGeometryFlag() const = 0;   // 0 when absent
    virtual KitRgb Color() const = 0;               // the body's colour
    virtual const KitMesh* CarriedMesh() const = 0; // a mesh the file gives the node, or null
};

class KitComponent {
public:
    virtual ~KitComponent() = default;
    virtual int Kind() const = 0;
    virtual int ChildCount() const = 0;
    virtual KitComponent* Child(int index) = 0;
    virtual int DefaultChildIndex() const = 0; // a catalog's default child, -1 when none
    virtual Placement Transfo() const = 0;
    virtual double UnitScale() const = 0; // millimetres per unit
    virtual std::string Name() const = 0;
    virtual unsigned Availability() const = 0; // 0: no content
    virtual KitRgb Color() const = 0;
    // Reads the content; the root node stays valid until EndRead.
    virtual KitNode* ReadContent(int& status) = 0;
    virtual void EndRead() = 0;
};

class KitDocument {
public:
    virtual ~KitDocument() = default;
    virtual KitComponent* Root() = 0;
};

class Kit {
public:
    virtual ~Kit() = default;
    virtual bool EnableStepReader() = 0;
    // 0 when started (a kit already started is kept), else a status.
    virtual int Start(const std::string& workFolder) = 0;
    virtual void Stop() = 0;
    virtual bool Running() const = 0;
    // The kit log goes to this file (empty: nowhere) until the kit stops.
    virtual void SetLogFile(const std::string& path) = 0;
    virtual std::unique_ptr<KitDocument> Open(const std::string& path, int& status) = 0;
    virtual int StartTessellator(double tolerance) = 0;
    virtual void EndTessellator() = 0;
    // The body of a body node as meshes in the node's frame; 0 when done.
    virtual int Tessellate(KitNode& node, std::vector<KitMesh>& meshes) = 0;
    // The wire curves of a body node.
    virtual std::vector<std::unique_ptr<KitCurve>> WireCurves(KitNode& node) = 0;
    virtual std::string StatusName(int status) const = 0;
};

// The kit in use: the Open CASCADE kit unless a test bound another.
Kit& CurrentKit();
// Binds a kit (null: the Open CASCADE kit); answers the previous binding.
Kit* SetKit(Kit* kit);

// Messages through the bound hook.
void ShowMessage(const std::string& text, const char* caption);
void PrintLine(const std::string& text);

} // namespace corvane
