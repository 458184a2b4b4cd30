/*
 * Walks the context's components as typed model entries, and its axes in a second, independent
 * walk. The First calls set a cursor kept in the context's MachineState, the Next calls move it,
 * and CurrentModel and CurrentTexts read it in place, so a First call has to come before them. The
 * mesh check is separate from both cursors and works on the shape data of the component it is
 * given.
 */
#include "machine/modelwalk.h"

#include "machine/machine.h"

namespace zel::machine {

namespace {

struct WalkBuffers : ContextPart {
    std::vector<unsigned> triangles;
};

ZelComponent* advance(ZelComponent* from) {
    for (ZelComponent* c = from; c; c = c->next)
        if (ModelType(c->shape)) return c;
    return nullptr;
}

} // namespace

int ModelType(int shape) {
    switch (shape) {
        case kCube: return 1;
        case kCylinder: return 2;
        case kCone: return 11;
        case kExtrude: return 12;
        case kRevolve: return 13;
        case kMesh: return 14;
        case kSphere: return 16;
        case kTorus: return 17;
        default: return 0;
    }
}

int FirstModel(GlVar ctx) {
    MachineState& s = State(ctx);
    s.walk = advance(ctx->mach->components);
    return s.walk ? ModelType(s.walk->shape) : 0;
}

int NextModel(GlVar ctx) {
    MachineState& s = State(ctx);
    // A cursor that is no longer one of the context's components ends the walk, and its next link
    // is not read.
    if (!s.walk || !IsComponent(ctx, s.walk)) {
        s.walk = nullptr;
        return 0;
    }
    s.walk = advance(s.walk->next);
    return s.walk ? ModelType(s.walk->shape) : 0;
}

ZelComponent* CurrentModel(GlVar ctx, int want) {
    MachineState& s = State(ctx);
    if (!s.walk || !IsComponent(ctx, s.walk)) return nullptr;
    if (want && ModelType(s.walk->shape) != want) return nullptr;
    return s.walk;
}

ModelTexts CurrentTexts(GlVar ctx) {
    MachineState& s = State(ctx);
    const ZelComponent* c = s.walk;
    s.walkName = c && c->name ? c->name : "";
    s.walkParent = c && c->mount && IsComponent(ctx, c->mount) && c->mount->name ? c->mount->name : "";
    s.walkThird = c && c->file ? c->file : "";
    return {s.walkName.data(), s.walkParent.data(), s.walkThird.data()};
}

const std::vector<unsigned>& CheckedTriangles(GlVar ctx, ZelComponent* c, int& count) {
    // The list belongs to the context and is refilled by each call, so a caller must finish with
    // one mesh before asking for another.
    std::vector<unsigned>& out = Part<WalkBuffers>(ctx).triangles;
    out.clear();
    const ShapeData& d = State(ctx).shapes[c];
    size_t nv = d.vertices.size() / 3, nn = d.normals.size() / 3;
    // Three vertex indices are followed by three normal indices; an incomplete group at the end is
    // dropped, so 14 indices give two triangles.
    for (size_t t = 0; t + 6 <= d.triangles.size(); t += 6) {
        bool ok = true;
        for (int k = 0; k < 3; ++k) ok = ok && d.triangles[t + k] < nv;
        // A mesh without normals keeps its triangles with unchecked normal indices, which must
        // then not be used for lookups.
        for (int k = 3; k < 6; ++k) ok = ok && (nn == 0 || d.triangles[t + k] < nn);
        if (ok) out.insert(out.end(), d.triangles.begin() + static_cast<long>(t), d.triangles.begin() + static_cast<long>(t) + 6);
    }
    count = static_cast<int>(out.size() / 6);
    return out;
}

ZelAxis* FirstModelAxis(GlVar ctx) {
    MachineState& s = State(ctx);
    s.walkAxis = ctx->mach->axes;
    return s.walkAxis;
}

ZelAxis* NextModelAxis(GlVar ctx) {
    MachineState& s = State(ctx);
    s.walkAxis = s.walkAxis && IsAxis(ctx, s.walkAxis) ? s.walkAxis->next : nullptr;
    return s.walkAxis;
}

} // namespace zel::machine
