/*
 * Builds the 3D scene of a machine from the engine's component and axis records.
 * BuildWorldFromMachine sets the world's unit, has Builder make one object per component with
 * mounts before the parts they carry, and then adds the axes. The map from component to object
 * links the two passes: the first fills it, and the second looks up the object that an axis moves.
 */
#include "core/MachineWorld.h"

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <strings.h>

#include "fw/FileSystem.h"
#include "fw/Reporter.h"

#include "vexel/3dObjectEngin.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"

namespace quintar {

namespace {

constexpr int kShapeCube = 1, kShapeCylinder = 2, kShapeCone = 3;

bool IsStlPath(const char* path) {
    const size_t n = path ? std::strlen(path) : 0;
    // The name must be longer than the extension, so a bare ".stl" does not count; case is ignored
    // and null has length 0.
    return n > 4 && strcasecmp(path + n - 4, ".stl") == 0;
}

// Gives an object for every component: a mesh if an STL file can be read, a solid for the three
// known shapes, otherwise a plain node. A failed mesh import ends in that node too, so parts
// mounted on it still have a parent.
C3dObject* MakeObject(C3dWorld& world, const ZelComponent& c) {
    // A model file of a vendor machine: the file is named in the status line before it is read.
    if (c.shape != kShapeCube && c.shape != kShapeCylinder && c.shape != kShapeCone && IsStlPath(c.file) &&
        fw::CanOpenForReading(c.file)) {
        fw::SetStatusText((std::string("Reading model file '") + c.file + "'").c_str());
        if (C3dObject* mesh = world.ImportSTLOBJ(c.file, c.name, world.m_Unit, c.unit, 0)) return mesh;
    }
    switch (c.shape) {
    case kShapeCube: {
        auto* cube = new C3dObjectCube;
        // The sizes go in reverse order: geo {10, 20, 30} becomes SetSize(30, 20, 10).
        cube->SetSize(c.geo[2], c.geo[1], c.geo[0]);
        return cube;
    }
    case kShapeCylinder: {
        auto* cylinder = new C3dObjectCylinder;
        cylinder->SetSize(c.geo[1], c.geo[2], c.geo[0], 20);
        return cylinder;
    }
    case kShapeCone: {
        auto* cone = new C3dObjectCylinder;
        // A cone is a cylinder whose second size is 0; geo[1] is not used.
        cone->SetSize(c.geo[0], 0, c.geo[2], 20);
        return cone;
    }
    default:
        return new C3dObjectNode;
    }
}

class Builder {
public:
    Builder(C3dWorld& world, GlVar ctx) : m_world(world), m_ctx(ctx) {}

    // Mounts first, so each object goes below its parent's; a mount loop is cut at the top level.
    C3dObject* Add(const ZelComponent* c) {
        // A component may already have been made as the mount of an earlier one; it is then
        // returned, not built twice.
        if (auto it = m_made.find(c); it != m_made.end()) return it->second;
        // A component that is open but not yet made means a mount loop. With A on B and B on A,
        // Add(A) calls Add(B), whose call for A gets null here; B goes to the top level and A
        // below it.
        if (!m_open.insert(c).second) return nullptr;
        C3dObject* parent = c->mount ? Add(c->mount) : nullptr;
        C3dObject* object = MakeObject(m_world, *c);
        object->Name = c->name ? c->name : "";
        object->Unit = m_world.m_Unit;
        m_world.AddObject(object, parent);
        object->SetOrigin(c->place[0], c->place[1], c->place[2], 0, 1);
        object->UpdateOriginExpr();
        object->SetRotation(c->place[3], c->place[4], c->place[5], 0, 1);
        object->UpdateRotationExpr();
        // A fourth colour value of zero or less is passed as 1, while 0.4 stays 0.4.
        object->SetColor4f(static_cast<float>(c->color[0]), static_cast<float>(c->color[1]),
                           static_cast<float>(c->color[2]), static_cast<float>(c->color[3] > 0 ? c->color[3] : 1), 0);
        object->Initialize(&m_world);
        object->Rebuild();
        m_made[c] = object;
        return object;
    }

    // The axes of the machine, in world terms at the objects' places before any axis moves them.
    void AddAxes() {
        for (const ZelAxis* a = m_ctx->mach->axes; a; a = a->next) {
            // An axis without a known component is still added to the world's list; it keeps its
            // own direction and drives no object.
            auto it = m_made.find(a->component);
            C3dObject* object = it == m_made.end() ? nullptr : it->second;
            double m[4][4];
            if (object) object->GetObjectTransform(&m_world, m);
            C3dObjectEngin* axis = nullptr;
            if (a->type == 2) {
                auto* rotary = new C3dObjectEnginRotary;
                // The last column of the transform is the object's world position, which becomes
                // the centre of rotation. The test on `object` keeps the unset matrix from being
                // read.
                for (int i = 0; object && i < 3; ++i) rotary->m_Center[i] = m[i][3];
                axis = rotary;
            } else {
                axis = new C3dObjectEnginLinear;
            }
            const double sign = a->sign < 0 ? -1 : 1;
            for (int i = 0; i < 3; ++i) {
                double d = 0;
                // Turns the direction by the object's rotation, or by the identity without an
                // object. For a quarter turn about z, (1, 0, 0) becomes (0, 1, 0), and a negative
                // sign makes it (0, -1, 0).
                for (int k = 0; k < 3; ++k) d += (object ? m[i][k] : (i == k ? 1 : 0)) * a->dir[k];
                axis->m_Direction[i] = sign * d;
            }
            axis->m_Name = a->name ? a->name : "";
            axis->m_RegName = a->regName ? a->regName : axis->m_Name;
            axis->m_Channel = a->channel ? a->channel : "";
            axis->m_Minimum = a->minimum;
            axis->m_Maximum = a->maximum;
            axis->m_LimitMinimum = a->limitMin;
            axis->m_LimitMaximum = a->limitMax;
            axis->m_RapidMove = a->feed;
            axis->m_Acceleration = a->acceleration;
            axis->m_Deceleration = a->deceleration;
            axis->m_Home = a->displayValue;
            axis->m_MoveForTool = (a->flagsA & 2u) ? 1 : 0;
            axis->m_Unit = m_world.m_Unit;
            m_world.m_EngineList.Append(axis);
            if (object) object->SetEngine(axis);
        }
    }

    int Count() const { return static_cast<int>(m_made.size()); }

private:
    C3dWorld& m_world;
    GlVar m_ctx;
    std::map<const ZelComponent*, C3dObject*> m_made;
    // Components whose building has begun. They are not removed afterwards, which works because
    // Add looks in m_made first.
    std::set<const ZelComponent*> m_open;
};

} // namespace

int BuildWorldFromMachine(C3dWorld& world, GlVar ctx) {
    if (!ctx || !ctx->mach) return 0;
    // Set before the first Add, which reads it for mesh imports and object units. A value other
    // than 2 becomes 1.
    world.m_Unit = ctx->mach->units == 2 ? 2 : 1;
    Builder builder(world, ctx);
    for (const ZelComponent* c = ctx->mach->components; c; c = c->next) builder.Add(c);
    // Runs after all components are placed, since it needs their final world transforms.
    builder.AddAxes();
    return builder.Count();
}

} // namespace quintar
