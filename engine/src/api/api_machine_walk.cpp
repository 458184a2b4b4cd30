// extern "C" wrappers of the machine walk the scene library builds a world from.
#include "api/guard.h"
#include "geom/vec.h"
#include "machine/machine.h"
#include "machine/modelwalk.h"
#include "zelapi.h"

using namespace zel;
using namespace zel::machine;

namespace {

// Runs body with ctx as the current context and returns the int that body gives. The wrappers
// below all go through it, so they share one failure value: 0 for a ctx that IsContext refuses,
// for a failure caught by Guard, and for a body that finds nothing.
template <class F>
int Walk(const char* fn, GlVar ctx, F&& body) {
    if (!IsContext(ctx)) return BadArgument(fn, 0);
    // The scope object is built before Guard starts and lives until Walk returns, so body and
    // whatever Guard does on a failure both run with ctx current.
    CurrentContextScope scope(ctx);
    return Guard(fn, 0, body);
}

// Passes on the three pointers from CurrentTexts without copying the texts. Callers first make
// sure that CurrentModel gave an entry, so the texts belong to the entry whose numbers they
// return.
bool texts(GlVar ctx, char** name, char** parent, char** third) {
    ModelTexts t = CurrentTexts(ctx);
    *name = t.name;
    *parent = t.parent;
    *third = t.third;
    return true;
}

// Three sizes of the current entry of that model type.
int sizes(const char* fn, GlVar ctx, int type, char** name, char** parent, char** third, double* a, double* b,
          double* c) {
    // The output pointers are checked before the context, so nothing is written unless all six can
    // be filled. The sphere getter meets this rule with two local doubles.
    if (!name || !parent || !third || !a || !b || !c) return BadArgument(fn, 0);
    return Walk(fn, ctx, [&] {
        // A null here means that the current entry does not answer to this type. The result is
        // then 0 and the outputs keep their old values, so a caller must test the result before
        // reading them.
        ZelComponent* k = CurrentModel(ctx, type);
        if (!k) return 0;
        texts(ctx, name, parent, third);
        *a = k->geo[0];
        *b = k->geo[1];
        *c = k->geo[2];
        return 1;
    });
}

// Shared by the extrusion and the revolution, which differ in the type number and in what geo[0]
// means to them: a depth for one, a sweep angle for the other.
int profile(const char* fn, GlVar ctx, int type, char** name, char** parent, char** third, int* count,
            double** points, double* number) {
    if (!name || !parent || !third || !count || !points || !number) return BadArgument(fn, 0);
    return Walk(fn, ctx, [&] {
        ZelComponent* k = CurrentModel(ctx, type);
        if (!k) return 0;
        texts(ctx, name, parent, third);
        // This has to be a reference, because *points leads straight into the stored vector and
        // would dangle if p were a local copy. The caller may read it as long as that vector is
        // neither resized nor destroyed. Three doubles make one point, so 12 doubles give a count
        // of 4; an empty vector gives count 0 and a null pointer.
        std::vector<double>& p = State(ctx).shapes[k].points;
        *count = static_cast<int>(p.size() / 3);
        *points = p.empty() ? nullptr : p.data();
        *number = k->geo[0];
        return 1;
    });
}

// Fills the outputs of the First and Next axis getters from one axis. A null axis gives 0 and
// touches no output, which is how a caller's loop ends. The two Off flags are the inverse of
// limitMin and limitMax: a set limitMin gives *lowerOff = 0. The minimum and maximum are written
// whether or not the limits are on.
int engine(GlVar ctx, ZelAxis* a, char** name, char** object, int* type, double* dx, double* dy,
           double* dz, char** channel, double* minimum, double* maximum, int* lowerOff, int* upperOff, double* cx,
           double* cy, double* cz) {
    if (!a) return 0;
    MachineState& s = State(ctx);
    // The texts are copied into strings held by the context's state, and the caller gets pointers
    // into those. The next axis call on the same context overwrites them, so a caller that needs a
    // name longer must copy it. A null name turns into an empty text, not a null pointer.
    s.walkAxisName = a->name ? a->name : "";
    // The order of the tests matters: the component pointer is confirmed by IsComponent before its
    // name is read, so a pointer the context does not know gives an empty object name.
    s.walkObject = a->component && IsComponent(ctx, a->component) && a->component->name ? a->component->name : "";
    s.walkChannel = a->channel ? a->channel : "";
    *name = s.walkAxisName.data();
    *object = s.walkObject.data();
    *channel = s.walkChannel.data();
    *type = a->type;
    // Folds the sign into the direction, so the caller gets one vector and no separate sign. With
    // dir[2] = 1 and sign = -1, *dz is -1. A sign of 0 counts as positive.
    double sign = a->sign < 0 ? -1.0 : 1.0;
    *dx = a->dir[0] * sign;
    *dy = a->dir[1] * sign;
    *dz = a->dir[2] * sign;
    *minimum = a->minimum;
    *maximum = a->maximum;
    *lowerOff = a->limitMin ? 0 : 1;
    *upperOff = a->limitMax ? 0 : 1;
    // An axis without an entry in centres reports the origin as its centre, and the call still
    // returns 1.
    geom::V3 c{0, 0, 0};
    if (auto it = s.centres.find(a); it != s.centres.end()) c = it->second;
    *cx = c[0];
    *cy = c[1];
    *cz = c[2];
    return 1;
}

} // namespace

extern "C" {

// Starts the walk over the models. The GetModel functions below read the current entry, so call
// this first, then the getter that fits the returned type, then ZelAPI_GetNextModelType.
int ZelAPI_GetFirstModelType(GlVar ctx) {
    return Walk(__func__, ctx, [&] { return FirstModel(ctx); });
}

int ZelAPI_GetNextModelType(GlVar ctx) {
    return Walk(__func__, ctx, [&] { return NextModel(ctx); });
}

int ZelAPI_GetModelCube(GlVar ctx, char** name, char** parent, char** third, double* a, double* b, double* c) {
    return sizes(__func__, ctx, 1, name, parent, third, a, b, c);
}

int ZelAPI_GetModelCylinder(GlVar ctx, char** name, char** parent, char** third, double* a, double* b, double* c) {
    return sizes(__func__, ctx, 2, name, parent, third, a, b, c);
}

int ZelAPI_GetModelCone(GlVar ctx, char** name, char** parent, char** third, double* a, double* b, double* c) {
    return sizes(__func__, ctx, 11, name, parent, third, a, b, c);
}

int ZelAPI_GetModelTorus(GlVar ctx, char** name, char** parent, char** third, double* a, double* b, double* c) {
    return sizes(__func__, ctx, 17, name, parent, third, a, b, c);
}

// A sphere has one size, so geo[1] and geo[2] land in locals that are dropped. They also keep the
// null checks in sizes satisfied.
int ZelAPI_GetModelSPhere(GlVar ctx, char** name, char** parent, char** third, double* r) {
    double b = 0, c = 0;
    return sizes(__func__, ctx, 16, name, parent, third, r, &b, &c);
}

int ZelAPI_GetModelExtrude(GlVar ctx, char** name, char** parent, char** third, int* count, double** points,
                           double* depth) {
    return profile(__func__, ctx, 12, name, parent, third, count, points, depth);
}

int ZelAPI_GetModelRevol(GlVar ctx, char** name, char** parent, char** third, int* count, double** points,
                         double* sweepDeg) {
    return profile(__func__, ctx, 13, name, parent, third, count, points, sweepDeg);
}

int ZelAPI_GetModelMesh(GlVar ctx, char** name, char** parent, char** third, int* nvertices, double** vertices,
                        int* nnormals, double** normals, int* ntriangles, unsigned** triangles) {
    if (!name || !parent || !third || !nvertices || !vertices || !nnormals || !normals || !ntriangles || !triangles)
        return BadArgument(__func__, 0);
    return Walk(__func__, ctx, [&] {
        ZelComponent* k = CurrentModel(ctx, 14);
        if (!k) return 0;
        texts(ctx, name, parent, third);
        // A reference again, since the vertex and normal pointers lead into these vectors. Counts
        // are in triples: 24 doubles in vertices give *nvertices = 8. The normals are counted on
        // their own and need not match the vertices in number.
        ShapeData& d = State(ctx).shapes[k];
        *nvertices = static_cast<int>(d.vertices.size() / 3);
        *vertices = d.vertices.empty() ? nullptr : d.vertices.data();
        *nnormals = static_cast<int>(d.normals.size() / 3);
        *normals = d.normals.empty() ? nullptr : d.normals.data();
        // Here *ntriangles is handed to CheckedTriangles instead of being worked out from a vector
        // size as the two counts above are. The const_cast only fits the pointer to the C
        // signature; the indices are not copied, so the caller should treat them as read-only.
        const std::vector<unsigned>& t = CheckedTriangles(ctx, k, *ntriangles);
        *triangles = t.empty() ? nullptr : const_cast<unsigned*>(t.data());
        return 1;
    });
}

int ZelAPI_GetModelObject(GlVar ctx, double colour[4], double origin[3], double rotationDeg[3], double m[3][3]) {
    // The matrix m is left out of this check because it is optional: with a null m the caller
    // still gets colour, origin and angles.
    if (!colour || !origin || !rotationDeg) return BadArgument(__func__, 0);
    return Walk(__func__, ctx, [&] {
        ZelComponent* k = CurrentModel(ctx, 0);
        if (!k) return 0;
        for (int i = 0; i < 4; ++i) colour[i] = k->color[i];
        for (int i = 0; i < 3; ++i) {
            origin[i] = k->place[i];
            rotationDeg[i] = k->place[3 + i];
        }
        if (m) {
            // place[3] to place[5] go to the caller unchanged in degrees, but fromXyz needs them
            // scaled by kDeg, so the matrix and rotationDeg describe the same rotation in two
            // forms.
            geom::M3 r = geom::fromXyz({k->place[3] * geom::kDeg, k->place[4] * geom::kDeg, k->place[5] * geom::kDeg});
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) m[i][j] = r[i][j];
        }
        return 1;
    });
}

int ZelAPI_GetModelEnginFirst(GlVar ctx, char** name, char** object, int* type, double* dx, double* dy, double* dz,
                              char** channel, double* minimum, double* maximum, int* lowerOff, int* upperOff,
                              double* cx, double* cy, double* cz) {
    if (!name || !object || !type || !dx || !dy || !dz || !channel || !minimum || !maximum || !lowerOff || !upperOff ||
        !cx || !cy || !cz)
        return BadArgument(__func__, 0);
    // FirstModelAxis is called inside the body, so it too runs with ctx current and under Guard.
    // The axis goes straight to engine, which turns a null into the result 0.
    return Walk(__func__, ctx, [&] {
        return engine(ctx, FirstModelAxis(ctx), name, object, type, dx, dy, dz, channel, minimum, maximum,
                      lowerOff, upperOff, cx, cy, cz);
    });
}

int ZelAPI_GetModelEnginNext(GlVar ctx, char** name, char** object, int* type, double* dx, double* dy, double* dz,
                             char** channel, double* minimum, double* maximum, int* lowerOff, int* upperOff,
                             double* cx, double* cy, double* cz) {
    if (!name || !object || !type || !dx || !dy || !dz || !channel || !minimum || !maximum || !lowerOff || !upperOff ||
        !cx || !cy || !cz)
        return BadArgument(__func__, 0);
    // Differs from the First getter just in where the axis comes from. The name, object and
    // channel pointers of the previous call are no longer good once this one succeeds.
    return Walk(__func__, ctx, [&] {
        return engine(ctx, NextModelAxis(ctx), name, object, type, dx, dy, dz, channel, minimum, maximum,
                      lowerOff, upperOff, cx, cy, cz);
    });
}

} // extern "C"
