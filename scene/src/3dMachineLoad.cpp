// The machine model of a post engine context, built as scene objects and axes of the world.
#include <memory>

#include "vexel/3dObjectLathe.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dObjectSplineExtrude.h"
#include "vexel/3dPoint.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dTriangle.h"
#include "vexel/3dWorld.h"
#include "vexel/PostEngineCalls.h"

namespace {
// Type codes as the engine returns them from GetFirstModelType and GetNextModelType, so the values
// must match the engine's.
constexpr int kModelCube = 1, kModelCylinder = 2, kModelCone = 11, kModelExtrude = 12, kModelRevol = 13,
              kModelMesh = 14, kModelSphere = 16, kModelTorus = 17;

// Largest list the engine may report for one mesh (more is taken as an engine fault).
constexpr int kMaxModelItems = 50000000;

// The engine's text pointers start out null here and may stay so; a null becomes an empty string.
CString Text(const char* s) { return s ? CString(s) : CString(); }

// The engine's mesh as a mesh object; null (and nothing made) when its lists cannot be held.
std::unique_ptr<C3dObjectMesh> MakeMesh(int nv, const double* v, int nn, const double* n, int nt, const unsigned* t)
{
    auto mesh = std::make_unique<C3dObjectMesh>();
    // The signs are checked before the counts are cast to unsigned, where a negative one would
    // turn huge. The upper limit also keeps the index arithmetic inside int: the largest triangle
    // index, 6 * 49999999 + 2, is 299999996. A null list is accepted when its count is 0.
    if (nv < 0 || nn < 0 || nt < 0 || nv > kMaxModelItems || nn > kMaxModelItems || nt > kMaxModelItems ||
        (nv && !v) || (nn && !n) || (nt && !t))
        return nullptr;
    if (nv) {
        // Leaving early destroys the partly filled mesh through its unique_ptr, so a caller gets a
        // whole mesh or nothing.
        if (!mesh->CreateVerticeArray(nv))
            return nullptr;
        for (int i = 0; i < nv; ++i)
            mesh->Vertices->GetPoint(i)->SetOrigin(v[3 * i], v[3 * i + 1], v[3 * i + 2]);
    }
    if (nn) {
        if (!mesh->CreateNormalArray(static_cast<unsigned>(nn)))
            return nullptr;
        for (int i = 0; i < nn; ++i)
            mesh->m_Normals->GetPoint(i)->SetOrigin(n[3 * i], n[3 * i + 1], n[3 * i + 2]);
    }
    if (nt) {
        if (!mesh->CreateTriangleArray(static_cast<unsigned>(nt)))
            return nullptr;
        // The engine gives six numbers per triangle, and the first three are taken as vertex
        // indices. Triangle 2 therefore reads places 12, 13 and 14.
        for (int i = 0; i < nt; ++i)
            for (int k = 0; k < 3; ++k)
                mesh->m_Triangles->GetAt(i)->m_VertexIndices[k] = t[6 * i + k];
    }
    // Indices the engine gives beyond its own vertex list would be read by every later draw.
    mesh->ValidateIndices();
    return mesh;
}

// The engine's extruded profile: an open polyline profile swept by depth along z; null (and nothing
// made) when its point list cannot be held.
std::unique_ptr<C3dObjectSplineExtrude> MakeExtrusion(const CString& name, int count, const double* points,
                                                      double depth)
{
    // The same limit as for meshes, which keeps 3 * i + 2 inside int. An empty list may come with
    // a null pointer.
    if (count < 0 || count > kMaxModelItems || (count && !points))
        return nullptr;
    auto extrusion = std::make_unique<C3dObjectSplineExtrude>();
    extrusion->ObjectType = 14;
    extrusion->m_StartCaps = 1;
    extrusion->m_EndCaps = 1;
    // With the path switched off, the sweep is described by m_Depth and the unit z direction set
    // below.
    extrusion->m_UsePath = 0;
    extrusion->m_Parallel = 0;
    extrusion->m_Depth = depth;
    extrusion->m_Direction[0] = 0;
    extrusion->m_Direction[1] = 0;
    extrusion->m_Direction[2] = 1;
    // The profile belongs to the extrusion and is filled in place, so it goes away with it if the
    // points cannot be held.
    C3dSplinePath* profile = extrusion->m_ProfilePath;
    profile->m_Type = PATH_FREEFORM;
    profile->m_Method = 0;
    profile->m_CloseSpline = 0;
    profile->Name = name;
    if (!profile->CreateVerticeArray(count))
        return nullptr;
    for (int i = 0; i < count; ++i)
        profile->Vertices->GetPoint(i)->SetOrigin(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
    return extrusion;
}

// The engine's revolved point list; null (and nothing made) when it cannot be held.
std::unique_ptr<C3dObjectLathe> MakeRevolution(int count, const double* points, double sweep)
{
    if (count < 0 || count > kMaxModelItems || (count && !points))
        return nullptr;
    auto lathe = std::make_unique<C3dObjectLathe>();
    lathe->m_SweepAngle = sweep;
    // Points are packed as x, y, z triples, so point 2 starts at place 6.
    if (!lathe->CreateVerticeArray(count))
        return nullptr;
    for (int i = 0; i < count; ++i)
        lathe->Vertices->GetPoint(i)->SetOrigin(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
    return lathe;
}
} // namespace

// Loads in two passes: first the models as scene objects, then the axes, which look up the objects
// they carry by name and so need the first pass finished. Nothing already in the world is removed
// beforehand. The result is 1 even when the engine reports no models.
int C3dWorld::LoadAllObjectsFromPost()
{
    CPostEngineCalls& engine = PostEngine();
    GlVar ctx = m_GlVar;
    // Type 0 ends the list. A continue inside the switch still reaches GetNextModelType, so a
    // skipped model does not stop the loop.
    for (int type = engine.GetFirstModelType(ctx); type != 0; type = engine.GetNextModelType(ctx)) {
        char* name = nullptr;
        char* parent = nullptr;
        char* third = nullptr;
        double a = 0, b = 0, c = 0;
        int result = 0;
        // Owned until it is added: an object whose shape call gave nothing is dropped here.
        std::unique_ptr<C3dObject> object;
        switch (type) {
        case kModelCube:
            result = engine.GetModelCube(ctx, &name, &parent, &third, &a, &b, &c);
            if (result) {
                auto cube = std::make_unique<C3dObjectCube>();
                // The engine's three sizes go in reversed: values of 1, 2 and 3 call SetSize(3, 2,
                // 1).
                cube->SetSize(c, b, a);
                object = std::move(cube);
            }
            break;
        case kModelCylinder:
        case kModelCone:
            result = type == kModelCylinder ? engine.GetModelCylinder(ctx, &name, &parent, &third, &a, &b, &c)
                                            : engine.GetModelCone(ctx, &name, &parent, &third, &a, &b, &c);
            if (result) {
                auto cylinder = std::make_unique<C3dObjectCylinder>();
                // The two calls report their values in different orders. From a cylinder, 1, 2 and
                // 3 become SetSize(2, 3, 1, 20); from a cone they keep their order.
                if (type == kModelCylinder)
                    cylinder->SetSize(b, c, a, 20);
                else
                    cylinder->SetSize(a, b, c, 20);
                object = std::move(cylinder);
            }
            break;
        case kModelMesh: {
            int nv = 0, nn = 0, nt = 0;
            double* v = nullptr;
            double* n = nullptr;
            unsigned* t = nullptr;
            result = engine.GetModelMesh(ctx, &name, &parent, &third, &nv, &v, &nn, &n, &nt, &t);
            // A refused mesh leaves object null while result stays set, so the code below still
            // runs but adds nothing.
            if (result)
                object = MakeMesh(nv, v, nn, n, nt, t);
            break;
        }
        case kModelExtrude: {
            int count = 0;
            double* points = nullptr;
            double depth = 0;
            result = engine.GetModelExtrude(ctx, &name, &parent, &third, &count, &points, &depth);
            // The name is also given to the profile path; the object itself is named later with
            // all the others.
            if (result)
                object = MakeExtrusion(Text(name), count, points, depth);
            break;
        }
        case kModelRevol: {
            int count = 0;
            double* points = nullptr;
            double sweep = 0;
            result = engine.GetModelRevol(ctx, &name, &parent, &third, &count, &points, &sweep);
            if (result)
                object = MakeRevolution(count, points, sweep);
            break;
        }
        case kModelSphere:
            result = engine.GetModelSPhere(ctx, &name, &parent, &third, &a);
            break;
        case kModelTorus:
            result = engine.GetModelTorus(ctx, &name, &parent, &third, &a, &b, &c);
            break;
        default:
            // An unknown type has filled no output, so its placement is not asked for either.
            continue;
        }
        if (!result)
            continue;
        C3dObject* added = nullptr;
        if (object) {
            object->Name = Text(name);
            // Ownership passes to the world here. The plain pointer is kept because colour and
            // placement are set after the object has been added.
            added = object.release();
            AddObject(added, nullptr);
        }
        double colour[4] = {1, 1, 1, 1}, origin[3] = {0, 0, 0}, rotation[3] = {0, 0, 0}, m[3][3];
        // The engine is asked even when nothing was added, because the call stands first in the
        // condition. If it reports failure, the object keeps its default colour and placement and
        // gets no parent.
        if (engine.GetModelObject(ctx, colour, origin, rotation, m) && added) {
            added->SetColor4f(static_cast<float>(colour[0]), static_cast<float>(colour[1]),
                              static_cast<float>(colour[2]), static_cast<float>(colour[3]), 0);
            added->SetRotation(static_cast<float>(rotation[0]), static_cast<float>(rotation[1]),
                               static_cast<float>(rotation[2]), 1, 0);
            // The expressions are refreshed straight after the values they belong to, so this call
            // must follow SetRotation, just as UpdateOriginExpr follows SetOrigin.
            added->UpdateRotationExpr();
            added->SetOrigin(static_cast<float>(origin[0]), static_cast<float>(origin[1]),
                             static_cast<float>(origin[2]), 1, 0);
            added->UpdateOriginExpr();
            // Only the parent's name is stored, so the parent may come later in the engine's list
            // than its child.
            added->ParentExpr = Text(parent);
        }
    }

    char* name = nullptr;
    char* objectName = nullptr;
    char* channel = nullptr;
    int type = 0, lowerOff = 0, upperOff = 0;
    double dx = 0, dy = 0, dz = 0, minimum = 0, maximum = 0, cx = 0, cy = 0, cz = 0;
    for (int more = engine.GetModelEnginFirst(ctx, &name, &objectName, &type, &dx, &dy, &dz, &channel, &minimum,
                                              &maximum, &lowerOff, &upperOff, &cx, &cy, &cz);
         more; more = engine.GetModelEnginNext(ctx, &name, &objectName, &type, &dx, &dy, &dz, &channel, &minimum,
                                               &maximum, &lowerOff, &upperOff, &cx, &cy, &cz)) {
        C3dObjectEngin* axis = nullptr;
        // Type 1 is a linear axis, and every other value is treated as rotary. Only a rotary axis
        // has a centre to turn about.
        if (type == 1)
            axis = new C3dObjectEnginLinear;
        else {
            auto* rotary = new C3dObjectEnginRotary;
            rotary->m_Center[0] = cx;
            rotary->m_Center[1] = cy;
            rotary->m_Center[2] = cz;
            axis = rotary;
        }
        axis->m_Name = Text(name);
        // The engine reports limits as switched off, the axis stores them as switched on, so the
        // flag is inverted: upperOff 0 gives m_LimitMaximum 1. The limit values are stored in
        // either case.
        axis->m_LimitMaximum = upperOff == 0 ? 1 : 0;
        axis->m_LimitMinimum = lowerOff == 0 ? 1 : 0;
        // A rotary axis turns about the direction the engine reports, as a linear one moves along it;
        // a zero direction keeps the default.
        if (type == 1 || dx != 0 || dy != 0 || dz != 0) {
            axis->m_Direction[0] = dx;
            axis->m_Direction[1] = dy;
            axis->m_Direction[2] = dz;
        }
        axis->m_Channel = Text(channel);
        axis->m_Minimum = minimum;
        axis->m_Maximum = maximum;
        // The axis goes into the world's list before it is attached, so one whose object is
        // missing is still kept.
        m_EngineList.Append(axis);
        // An axis without an object name, or with one the world does not know, is attached to
        // nothing.
        if (C3dObject* carried = objectName ? FindObject(Text(objectName)) : nullptr)
            carried->SetEngine(axis);
    }
    return 1;
}
