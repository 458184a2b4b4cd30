/*
 * Implements a light that is both an object of the scene and a source for OpenGL's fixed-function
 * lighting. InitializeLights walks the world's light list and lets EnableLight load position,
 * direction, colours and falloff into a GL light, while RenderObject and RenderImmediateMode draw
 * the marker that stands for the light on screen. Dragging runs from FindVertice to
 * GetObjVerticeOrigin to SetObjVerticeOrigin, which turns the moved handle into a new rotation or
 * cutoff angle. The handles are one static set shared by all lights, and the get call saves the
 * rotation that the set call starts from, so that order must be kept.
 */
#include "vexel/3dLight.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "vexel/3dBoundingBox.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"

IMPLEMENT_DYNCREATE(C3dObjectLight, C3dObject)

namespace {

// One set serves all lights, so its values belong to whichever light is being edited. The methods
// tell the handles apart by address.
struct LightHandles {
    C3dPoint direction;
    C3dPoint cone[4];
    // Rotation at the moment the direction handle was fetched. Drags are measured from it, so
    // repeated moves do not add up.
    double savedRotation[3] = {0, 0, 0};
};

LightHandles& Handles() {
    static LightHandles handles;
    return handles;
}

// Names are numbered from 0 again and the handles get their default values. The static set itself
// stays in place, so handle pointers remain valid.
void ResetLightState() {
    vexel::LightCounter() = 0;
    Handles() = LightHandles();
}

const double* Flat(const double m[4][4]) {
    return &m[0][0];
}

// Cutoff of a cone handle from its offset across the axis: the angle of the handle seen from the light,
// within OpenGL's spot range of 0 to 90 degrees.
float ConeCutoff(double offset, double dz) {
    // Offset 1 at dz 1 gives 45 degrees, and at dz 0 it gives 90. A handle pulled across the axis
    // has a negative offset and closes the cone to 0.
    return static_cast<float>(std::clamp(RadToDeg(std::atan2(offset, dz)), 0.0, 90.0));
}

} // namespace

namespace vexel {
// The function-local static is set up on first use, so a light built during static initialization
// can already count. The reference lets the reset write to it.
unsigned int& LightCounter() {
    static unsigned int counter = 0;
    return counter;
}
} // namespace vexel

C3dPoint* C3dObjectLight::DirectionHandle() {
    return &Handles().direction;
}

// Handle numbers run from 1 to 4 and map to places 0 to 3; other numbers give null.
C3dPoint* C3dObjectLight::ConeHandle(int number) {
    return number >= 1 && number <= 4 ? &Handles().cone[number - 1] : nullptr;
}

C3dObjectLight::C3dObjectLight() {
    // A static initializer runs once, so the reset is registered with the first light and not
    // again for later ones.
    static const bool hooked = (vexel::AddLibraryStateReset(&ResetLightState), true);
    (void)hooked;
    Quadric = gluNewQuadric();
    AmbientColor.SetColor4f(0.3f, 0.3f, 0.3f, 1);
    DiffuseColor.SetColor4f(0.7f, 0.7f, 0.7f, 1);
    SpecularColor.SetColor4f(0.9f, 0.9f, 0.9f, 1);
    ObjectType = 1;
    // The counter is read before it is raised: the first light after a reset is "Light 0", the
    // next "Light 1". It counts constructions, so deleting a light does not free its number.
    Name.Format("Light %u", vexel::LightCounter()++);
    SetOrigin(1, -1, 1, 0, 0, 0);
    SetRotation(0, 0, 0, 0, 0);
}

C3dObjectLight::~C3dObjectLight() {
    // The quadric belongs to this light alone. gluNewQuadric returns null when memory runs out,
    // hence the test.
    if (Quadric) gluDeleteQuadric(Quadric);
    Flares.DeleteAll();
}

void C3dObjectLight::GetDirection(double* x, double* y, double* z) const {
    *x = Direction[0];
    *y = Direction[1];
    *z = Direction[2];
}

void C3dObjectLight::SetDirection(double x, double y, double z) {
    Direction[0] = x;
    Direction[1] = y;
    Direction[2] = z;
}

void C3dObjectLight::GetAttenuation(double* constant, double* linear, double* quadratic) const {
    *constant = ConstantAttenuation;
    *linear = LinearAttenuation;
    *quadratic = QuadraticAttenuation;
}

void C3dObjectLight::SetAttenuation(double constant, double linear, double quadratic) {
    ConstantAttenuation = static_cast<float>(constant);
    LinearAttenuation = static_cast<float>(linear);
    QuadraticAttenuation = static_cast<float>(quadratic);
}

// OpenGL transforms the position and spot direction by the modelview matrix current at the call,
// so the caller must load the matching view matrix first.
void C3dObjectLight::EnableLight(unsigned int light, C3dWorld*) {
    double m[4][4];
    if (FixedToViewer)
        IdentityMatrix4d(&m[0][0]);
    else
        GetTransformMatrix(m, 1);
    double p[4];
    // Origin is relative to the parent, so a light with a parent finds its place by sending its
    // local zero point through the transform. The w component still comes from Origin[3]: OpenGL
    // reads 0 as a direction and 1 as a place.
    if (Parent && !FixedToViewer) {
        const double zero[3] = {0, 0, 0};
        TransformPoint4d(zero, p, Flat(m), 1);
        p[3] = Origin[3];
    } else
        CopyVec4d(Origin, p);
    double s[3];
    TransformPoint4d(Direction, s, Flat(m), 1);
    SubtractVec3d(s, p, s);
    NormalizeVec3d(s);

    const GLenum id = static_cast<GLenum>(light);
    const float black[4] = {0, 0, 0, 0};
    const float ambient[4] = {AmbientColor.m_fRed, AmbientColor.m_fGreen, AmbientColor.m_fBlue,
                              AmbientColor.m_fAlpha};
    const float diffuse[4] = {DiffuseColor.m_fRed, DiffuseColor.m_fGreen, DiffuseColor.m_fBlue,
                              DiffuseColor.m_fAlpha};
    const float specular[4] = {SpecularColor.m_fRed, SpecularColor.m_fGreen, SpecularColor.m_fBlue,
                               SpecularColor.m_fAlpha};
    glLightfv(id, GL_AMBIENT, ambient);
    // A light of type 0 gives ambient light only. Black is sent explicitly because GL keeps the
    // values an earlier light left under the same id.
    glLightfv(id, GL_DIFFUSE, LightType != 0 ? diffuse : black);
    glLightfv(id, GL_SPECULAR, LightType != 0 ? specular : black);
    const float position[4] = {float(p[0]), float(p[1]), float(p[2]), float(p[3])};
    const float spot[3] = {float(s[0]), float(s[1]), float(s[2])};
    glLightfv(id, GL_POSITION, position);
    glLightfv(id, GL_SPOT_DIRECTION, spot);
    // OpenGL accepts a cutoff from 0 to 90, or 180 for no cone. Cone and attenuation have no
    // effect while the position's w is 0.
    glLightf(id, GL_SPOT_CUTOFF, CutoffAngle);
    glLightf(id, GL_SPOT_EXPONENT, SpotExponent);
    glLightf(id, GL_CONSTANT_ATTENUATION, ConstantAttenuation);
    glLightf(id, GL_LINEAR_ATTENUATION, LinearAttenuation);
    glLightf(id, GL_QUADRATIC_ATTENUATION, QuadraticAttenuation);
    glEnable(id);
}

void C3dObjectLight::DisplayFlares(C3dWorld*, C3dCamera*, int) {
    glLoadName(SelectionName);
}

void C3dObjectLight::RenderObject(unsigned int renderMode, unsigned int parts) {
    // The marker has to show its plain colour, which lighting would shade. The earlier state is
    // put back, so a caller that had lighting off finds it off.
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    glDisable(GL_LIGHTING);
    C3dObject::RenderObject(renderMode, parts);
    if (lighting) glEnable(GL_LIGHTING);
}

void C3dObjectLight::RenderImmediateMode(unsigned int, int, int) {
    // An ambient light sends no diffuse colour, so its marker shows the ambient one. The choice is
    // also stored in Color, so drawing changes the object.
    C3dColor& shown = LightType == 0 ? AmbientColor : DiffuseColor;
    glColor4f(shown.m_fRed, shown.m_fGreen, shown.m_fBlue, shown.m_fAlpha);
    Color.SetColor4f(shown.m_fRed, shown.m_fGreen, shown.m_fBlue, shown.m_fAlpha);
    const double r = Radius, l = CylinderLength;
    switch (DisplayAs) {
    case 1:
        gluSphere(Quadric, r, 10, 10);
        break;
    case 2:
        glTranslated(0, 1, 0);
        // gluCylinder builds along positive z; the quarter turn about x points that axis down
        // negative y and stands the cylinder upright.
        glRotated(90, 1, 0, 0);
        gluCylinder(Quadric, r, r, l, 10, 10);
        glTranslated(0, 0, l);
        gluDisk(Quadric, 0, r, 10, 1);
        glTranslated(0, 0, -l);
        // gluDisk faces positive z, so the disk at the base is turned half round to face out of
        // the cylinder.
        glRotated(180, 1, 0, 0);
        gluDisk(Quadric, 0, r, 10, 1);
        break;
    case 3:
        glBegin(GL_POLYGON);
        glVertex3d(-r, r, 0);
        glVertex3d(r, r, 0);
        glVertex3d(r, -r, 0);
        glVertex3d(-r, -r, 0);
        glEnd();
        break;
    default:
        break;
    }
}

// The box is in the light's own frame. Type 0 has no shape and returns false with a zeroed box,
// while an unknown type returns false and leaves the box untouched.
bool C3dObjectLight::GetShapeBounds(C3dBoundingBox* box) {
    if (!box) return false;
    const double r = Radius, l = CylinderLength;
    double lo[3], hi[3];
    switch (DisplayAs) {
    case 0:
        std::fill(box->m_dMin, box->m_dMin + 3, 0.0);
        std::fill(box->m_dMax, box->m_dMax + 3, 0.0);
        return false;
    case 1:
    case 4:
        lo[0] = lo[1] = lo[2] = -r;
        hi[0] = hi[1] = hi[2] = r;
        break;
    case 2:
        lo[0] = lo[2] = -r;
        hi[0] = hi[2] = r;
        lo[1] = -l / 2;
        hi[1] = l / 2;
        break;
    case 3:
        lo[0] = lo[1] = -r;
        hi[0] = hi[1] = r;
        lo[2] = hi[2] = 0;
        break;
    default:
        return false;
    }
    std::copy(lo, lo + 3, box->m_dMin);
    std::copy(hi, hi + 3, box->m_dMax);
    return true;
}

// The direction handle is tested first and wins where handles overlap; the cone handles count for
// spot lights only.
C3dPoint* C3dObjectLight::FindVertice(C3dCamera* camera, double x, double y, double z) {
    double m[4][4];
    GetTransformMatrix(m, 1);
    LightHandles& h = Handles();
    if (h.direction.HitTest(camera, Flat(m), x, y, z) > 0) return &h.direction;
    if (!SpotLight) return nullptr;
    for (C3dPoint& cone : h.cone)
        if (cone.HitTest(camera, Flat(m), x, y, z) > 0) return &cone;
    return nullptr;
}

// Call this when a drag starts. Cone handles 0 and 2 lie off the direction point in x, 1 and 3 in
// y. An unknown handle gives zeros, and null leaves the outputs unchanged.
void C3dObjectLight::GetObjVerticeOrigin(C3dPoint* handle, double* x, double* y, double* z) {
    if (!handle) return;
    LightHandles& h = Handles();
    *x = Direction[0];
    *y = Direction[1];
    *z = Direction[2];
    if (handle == &h.direction) {
        std::copy(Rotation, Rotation + 3, h.savedRotation);
    } else if (handle == &h.cone[0] || handle == &h.cone[2]) {
        *x += handle->x;
    } else if (handle == &h.cone[1] || handle == &h.cone[3]) {
        *y += handle->y;
    } else {
        *x = *y = *z = 0;
    }
}

void C3dObjectLight::SetObjVerticeOrigin(C3dPoint* handle, double x, double y, double z) {
    if (!handle) return;
    LightHandles& h = Handles();
    // Read before the direction branch overwrites Direction[2], so the angles use the old depth.
    const double dz = Direction[2];
    if (handle == &h.direction) {
        // The handle's ratios across the direction become turns about x and y in the light's frame.
        const double a = dz != 0 ? std::atan(y / dz) : 0;
        // With dz 1 and x 1 this is 45 degrees. A dz of 0 cannot be divided by and counts as no
        // turn.
        const double b = dz != 0 ? std::atan(x / dz) : 0;
        const double turn[3] = {a != 0 ? RadToDeg(a) : 0, b != 0 ? RadToDeg(b) : 0, 0};
        double m[16], uv[3];
        // The turns were found in a frame spun by Rotation[2]; turning them back by that angle
        // shares them between the first two rotations. With Rotation[2] at 0, a b of 45 degrees
        // makes Rotation[1] the saved value plus 45.
        AxisRotationMatrix4d(2, -Rotation[2], m);
        TransformPoint4d(turn, uv, m, 1);
        Rotation[0] = h.savedRotation[0] - uv[0];
        Rotation[1] = h.savedRotation[1] + uv[1];
        Direction[2] = z;
    } else if (handle == &h.cone[0]) {
        handle->x = x;
        CutoffAngle = ConeCutoff(x, dz);
    } else if (handle == &h.cone[1]) {
        handle->y = y;
        CutoffAngle = ConeCutoff(y, dz);
    } else if (handle == &h.cone[2]) {
        handle->x = x;
        // Handles 2 and 3 lie on the negative side, so the sign is flipped: x of -1 at dz 1 gives
        // 45 degrees.
        CutoffAngle = ConeCutoff(-x, dz);
    } else if (handle == &h.cone[3]) {
        handle->y = y;
        CutoffAngle = ConeCutoff(-y, dz);
    }
}

void C3dObjectLight::Copy(C3dObject* target, int withChildren, int unused) {
    if (!target) return;
    // A target of another class receives only the base part copied at the end.
    if (target->IsKindOf(C3dObjectLight::GetThisClass())) {
        auto* light = static_cast<C3dObjectLight*>(target);
        light->ConstantAttenuation = ConstantAttenuation;
        light->LinearAttenuation = LinearAttenuation;
        light->QuadraticAttenuation = QuadraticAttenuation;
        light->SpotLight = SpotLight;
        light->Radius = Radius;
        light->SpotExponent = SpotExponent;
        light->CutoffAngle = CutoffAngle;
        light->DisplayAs = DisplayAs;
        light->LightType = LightType;
        light->AmbientColor.SetColor(&AmbientColor);
        light->DiffuseColor.SetColor(&DiffuseColor);
        light->SpecularColor.SetColor(&SpecularColor);
        // Copying a light onto itself must not delete the flares that are about to be copied.
        if (light != this) {
            light->Flares.DeleteAll();
            Flares.CopyAll(&light->Flares);
        }
    }
    C3dObject::Copy(target, withChildren, unused);
}

C3dObject* C3dObjectLight::CreateCopy(int withChildren, int unused) {
    // The caller owns the result. Constructing it uses up one number of the name counter.
    auto* light = new C3dObjectLight;
    Copy(light, withChildren, unused);
    return light;
}

void C3dObjectLight::Rebuild() {
    Flares.Rebuild();
    for (int i = 0; i < Children.GetCount(); ++i)
        Children.GetAt(i)->Rebuild();
}

// Both halves must keep the same line order and key text, down to the spelling "Atenuation", or
// saved files no longer read back.
void C3dObjectLight::Serialize(CArchive& ar, int version, C3dWorld* world) {
    if (ar.IsStoring()) {
        const char* in = DefinitionIndent;
        WriteDefinitionLine(ar, "%sC3dObjectLight {\r\n", in);
        WriteDefinitionLine(ar, "%s\tRadius        < %f >\r\n", in, Radius);
        WriteDefinitionLine(ar, "%s\tDirection     < %f %f %f >\r\n", in, Direction[0], Direction[1],
                            Direction[2]);
        WriteDefinitionLine(ar, "%s\tLight Type    < %i >\r\n", in, LightType);
        WriteDefinitionLine(ar, "%s\tSpot Light    < %i >\r\n", in, SpotLight);
        WriteDefinitionLine(ar, "%s\tDisplay As    < %i >\r\n", in, DisplayAs);
        const struct {
            const char* format;
            C3dColor& c;
        } colours[] = {{"%s\tAmbientColor  < %f %f %f %f > //RGBA\r\n", AmbientColor},
                       {"%s\tDiffuseColor  < %f %f %f %f > //RGBA\r\n", DiffuseColor},
                       {"%s\tSpecularColor < %f %f %f %f > //RGBA\r\n", SpecularColor}};
        for (const auto& k : colours)
            WriteDefinitionLine(ar, k.format, in, k.c.m_fRed, k.c.m_fGreen, k.c.m_fBlue, k.c.m_fAlpha);
        WriteDefinitionLine(ar, "%s\tSpot Exponent < %f >\r\n", in, SpotExponent);
        WriteDefinitionLine(ar, "%s\tCutoff Angle  < %f >\r\n", in, CutoffAngle);
        WriteDefinitionLine(ar, "%s\tConstant Attenuation  < %f >\r\n", in, ConstantAttenuation);
        WriteDefinitionLine(ar, "%s\tLinear Attenuation    < %f >\r\n", in, LinearAttenuation);
        WriteDefinitionLine(ar, "%s\tQuadratic Atenuation  < %f >\r\n", in, QuadraticAttenuation);
        Flares.Serialize(ar, version);
        C3dObject::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    // The opener has been read by the factory; the lines come in the writer's order.
    ReadDefinitionKey(ar, "Radius        < %f >", &Radius);
    ReadDefinitionKey(ar, "Direction     < %lf %lf %lf >", &Direction[0], &Direction[1], &Direction[2]);
    ReadDefinitionKey(ar, "Light Type    < %d >", &LightType);
    ReadDefinitionKey(ar, "Spot Light    < %d >", &SpotLight);
    ReadDefinitionKey(ar, "Display As    < %d >", &DisplayAs);
    for (auto [key, c] : {std::pair{"AmbientColor  < %f %f %f %f >", &AmbientColor},
                          std::pair{"DiffuseColor  < %f %f %f %f >", &DiffuseColor},
                          std::pair{"SpecularColor < %f %f %f %f >", &SpecularColor}})
        ReadDefinitionKey(ar, key, &c->m_fRed, &c->m_fGreen, &c->m_fBlue, &c->m_fAlpha);
    ReadDefinitionKey(ar, "Spot Exponent < %f >", &SpotExponent);
    ReadDefinitionKey(ar, "Cutoff Angle  < %f >", &CutoffAngle);
    ReadDefinitionKey(ar, "Constant Attenuation  < %f >", &ConstantAttenuation);
    ReadDefinitionKey(ar, "Linear Attenuation    < %f >", &LinearAttenuation);
    ReadDefinitionKey(ar, "Quadratic Atenuation  < %f >", &QuadraticAttenuation);
    Flares.Serialize(ar, version);
    C3dObject::Serialize(ar, version, world);
    // Origin[3] is the w that EnableLight sends, so a loaded light of type 2 is always positional.
    if (LightType == 2) Origin[3] = 1;
}

int GetMaxFixedFunctionLights() {
    GLint n = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &n);
    // OpenGL promises at least 8 lights. The floor also covers a query that fails and leaves n at
    // 0.
    return n >= 8 ? n : 8;
}

// One call handles one group: without a camera the lights fixed to the viewer, with a camera the
// others. The result counts that group only.
int InitializeLights(C3dWorld* world, C3dCamera* camera) {
    if (!world) return 0;
    const int count = world->m_LightList.GetCount();
    const int usable = std::min(count, GetMaxFixedFunctionLights());
    int enabled = 0;
    for (int i = 0; i < usable; ++i) {
        C3dObject* object = world->m_LightList.GetAt(i);
        if (!object || !object->IsKindOf(C3dObjectLight::GetThisClass())) continue;
        auto* light = static_cast<C3dObjectLight*>(object);
        if ((light->FixedToViewer && !camera) || (!light->FixedToViewer && camera)) {
            // The id follows the place in the list and not the number enabled, so the two groups
            // cannot claim the same id. A viewer light at place 0 and a world light at place 1 get
            // GL_LIGHT0 and GL_LIGHT1.
            light->EnableLight(GL_LIGHT0 + static_cast<unsigned>(i), world);
            ++enabled;
        }
    }
    // With 3 lights listed this turns off GL_LIGHT3, which a list one longer would have used. The
    // test keeps the id within the range GL has.
    if (count < GetMaxFixedFunctionLights()) glDisable(GL_LIGHT0 + static_cast<GLenum>(count));
    return enabled;
}
