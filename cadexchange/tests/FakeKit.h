// A kit of plain records for walking tests: components and nodes built by hand, bodies given as
// meshes or wire curves, failures switched on by flags.
#pragma once

#include <cmath>
#include <deque>
#include <map>
#include <stdexcept>

#include "Kit.h"

namespace corvane::test {

// A straight line with parameter 0 to 1. The derivative is the constant end minus start, so its
// size equals Length(). From x = 0 to 10, t = 0.5 gives position 5 and derivative 10.
struct FakeLine : KitCurve {
    Vec3 a, b;
    FakeLine(Vec3 from, Vec3 to) : a(from), b(to) {}
    double StartParameter() const override { return 0; }
    double EndParameter() const override { return 1; }
    bool Evaluate(double t, Vec3& p, Vec3& d) const override {
        p = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
        d = {b.x - a.x, b.y - a.y, b.z - a.z};
        return true;
    }
    double Length() const override { return std::hypot(b.x - a.x, b.y - a.y, b.z - a.z); }
};

// A node set up by writing its fields; the defaults make a visible, finite body without a carried
// mesh. Children are plain pointers that the node does not own, and a null entry is handed to the
// walk as it is.
struct FakeNode : KitNode {
    int kind = KitBodyNode;
    int blanked = 0;
    int infinite = 0;
    KitRgb color;
    bool hasMesh = false;
    // One mesh serves both purposes, so with hasMesh set, carried mesh and tessellation are
    // identical. CarriedMesh points into the node and is valid only as long as the node is.
    KitMesh mesh; // carried mesh (hasMesh) or the body's tessellation
    bool tessellationFails = false;
    bool tessellationThrows = false;
    std::vector<std::pair<Vec3, Vec3>> lines; // wire curves
    std::vector<FakeNode*> children;

    int Kind() const override { return kind; }
    int ChildCount() const override { return static_cast<int>(children.size()); }
    // An index out of range throws std::out_of_range, so a walk that counts wrongly does not go
    // unnoticed.
    KitNode* Child(int i) override { return children.at(static_cast<size_t>(i)); }
    int BlankedStatus() const override { return blanked; }
    int InfiniteGeometryFlag() const override { return infinite; }
    KitRgb Color() const override { return color; }
    const KitMesh* CarriedMesh() const override { return hasMesh ? &mesh : nullptr; }
};

// A component whose answers are its fields. Its children are not owned, which lets several
// instances refer to the same prototype.
struct FakeComponent : KitComponent {
    int kind = KitPrototype;
    std::string name;
    Placement transfo;
    double unitScale = 1.0;
    unsigned availability = 1;
    int defaultChild = -1;
    int readStatus = 0;
    KitRgb color;
    FakeNode* root = nullptr;
    std::vector<FakeComponent*> children;
    // Counters with which a test can check that content was read as often as expected and that
    // reads were paired with EndRead.
    int reads = 0, ends = 0;

    int Kind() const override { return kind; }
    int ChildCount() const override { return static_cast<int>(children.size()); }
    KitComponent* Child(int i) override { return children.at(static_cast<size_t>(i)); }
    int DefaultChildIndex() const override { return defaultChild; }
    Placement Transfo() const override { return transfo; }
    double UnitScale() const override { return unitScale; }
    std::string Name() const override { return name; }
    unsigned Availability() const override { return availability; }
    KitRgb Color() const override { return color; }
    KitNode* ReadContent(int& status) override {
        ++reads;
        // The root is returned whatever the status is, so a test can combine a failing status with
        // content that is present.
        status = readStatus;
        return root;
    }
    void EndRead() override { ++ends; }
};

// One triangle with its corners at a, b, c.
inline KitMesh Triangle(Vec3 a, Vec3 b, Vec3 c) {
    KitMesh mesh;
    // One face that holds one triangle: the outer braces are the face, the inner ones its three
    // corners.
    mesh.faces.push_back({{a, b, c}});
    return mesh;
}

// Creates and owns the records of a test and counts the calls made on it. Failures are set through
// the fields before the code under test runs.
class FakeKit : public Kit {
public:
    bool readerFails = false;
    int startStatus = 0;
    int tessellatorStatus = 0;
    FakeComponent* root = nullptr; // the document of every path but "missing"
    bool running = false;
    int starts = 0, stops = 0, opens = 0;
    double tolerance = 0;

    FakeNode& Node(int kind = KitBodyNode) {
        // References returned earlier stay valid, because a deque does not move its elements when
        // one is added at the end.
        FakeNode& n = m_nodes.emplace_back();
        n.kind = kind;
        return n;
    }
    FakeComponent& Component(int kind, std::string name = {}) {
        FakeComponent& c = m_components.emplace_back();
        c.kind = kind;
        c.name = std::move(name);
        return c;
    }
    // A prototype whose content is one body node with one triangle.
    FakeComponent& Part(std::string name, Vec3 corner = {0, 0, 0}) {
        FakeNode& body = Node();
        // A right triangle with legs of length 1 along x and y, starting at the corner. Corner (5,
        // 0, 0) gives (5, 0, 0), (6, 0, 0) and (5, 1, 0).
        body.mesh = Triangle(corner, {corner.x + 1, corner.y, corner.z}, {corner.x, corner.y + 1, corner.z});
        FakeComponent& part = Component(KitPrototype, std::move(name));
        part.root = &body;
        return part;
    }
    FakeComponent& Instance(FakeComponent& of, Placement at) {
        FakeComponent& c = Component(KitInstance, "instance of " + of.name);
        c.transfo = at;
        // The instance refers to the part and does not copy it, so later changes to the part show
        // in all its instances.
        c.children.push_back(&of);
        return c;
    }

    bool EnableStepReader() override { return !readerFails; }
    int Start(const std::string&) override {
        // Failed starts are counted too, but only a start with status 0 sets running.
        ++starts;
        if (startStatus == 0) running = true;
        return startStatus;
    }
    void Stop() override {
        ++stops;
        running = false;
    }
    bool Running() const override { return running; }
    void SetLogFile(const std::string&) override {}
    std::unique_ptr<KitDocument> Open(const std::string& path, int& status) override {
        ++opens;
        struct Doc : KitDocument {
            KitComponent* root;
            KitComponent* Root() override { return root; }
        };
        // Without a root every path fails to open, just as "missing" does: status 3 and no
        // document.
        if (path == "missing" || !root) {
            status = 3;
            return nullptr;
        }
        status = 0;
        auto doc = std::make_unique<Doc>();
        // The document only points to the root; the component belongs to the kit and outlives it.
        doc->root = root;
        return doc;
    }
    int StartTessellator(double t) override {
        // Kept even when the start is set to fail, so tests can check which tolerance was asked
        // for.
        tolerance = t;
        return tessellatorStatus;
    }
    void EndTessellator() override {}
    int Tessellate(KitNode& node, std::vector<KitMesh>& meshes) override {
        auto& n = static_cast<FakeNode&>(node);
        // Throwing comes before the status checks, so it wins if both failures are set on a node.
        if (n.tessellationThrows) throw std::runtime_error("kit failure");
        // A tessellator that failed to start makes every body fail as well, not only those
        // flagged.
        if (tessellatorStatus != 0 || n.tessellationFails) return 7;
        // Replaces what the vector held. A node whose mesh was never filled still yields one mesh,
        // without faces, and not an empty vector.
        meshes = {n.mesh};
        return 0;
    }
    std::vector<std::unique_ptr<KitCurve>> WireCurves(KitNode& node) override {
        std::vector<std::unique_ptr<KitCurve>> curves;
        for (const auto& [a, b] : static_cast<FakeNode&>(node).lines)
            curves.push_back(std::make_unique<FakeLine>(a, b));
        return curves;
    }
    std::string StatusName(int status) const override { return "fake status " + std::to_string(status); }

private:
    std::deque<FakeNode> m_nodes;
    std::deque<FakeComponent> m_components;
};

// Binds a fake kit for its lifetime.
class ScopedFakeKit : public FakeKit {
public:
    // The base class is complete before SetKit receives this, and the destructor puts the previous
    // kit back before the base goes. Nested fakes must therefore end in reverse order, as local
    // variables do.
    ScopedFakeKit() : m_previous(SetKit(this)) {}
    ~ScopedFakeKit() override { SetKit(m_previous); }

private:
    Kit* m_previous;
};

} // namespace corvane::test
