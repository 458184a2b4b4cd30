// The path object: point editing, direction queries, copy, block text and drawing.
#include "vexel/3dSplinePath.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "lighting_technique.h"
#include "math_3d.h"
#include "picking_technique.h"
#include "vexel/3dCamera.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"
#include "vexel/Vexel.h"

// The class factory reads a "C3dSplinePath {" block into a line path.
CObject* C3dSplinePath::CreateObject() { return new C3dSplinePath(PATH_LINE); }
FW_IMPLEMENT_RUNTIMECLASS(C3dSplinePath, C3dObject, &C3dSplinePath::CreateObject)

namespace {
constexpr double kPi = 3.14159265358979323846;
// Larger point lists are taken as a damaged file.
constexpr int kMaxPathPoints = 1 << 24;
constexpr float kPathColour[4] = {0.1f, 0.1f, 0.9f, 1.0f};

double Deg(double rad) { return rad * 180.0 / kPi; }
} // namespace

// Building a path this way runs none of the Init steps: it takes no number from the naming
// counter, sets no kind and makes no points.
C3dSplinePath::C3dSplinePath() = default;

C3dSplinePath::C3dSplinePath(PathType kind)
{
    // The order of the three steps matters: the first resets the members to common values, the
    // second overrides them for the kind, and the third builds points from the resulting
    // dimensions and method.
    InitMemberVariables(kind);
    InitDefaultSettings();
    InitCtrlPoints();
}

C3dSplinePath::~C3dSplinePath() { DeleteSplinePointArrays(); }

// Frees both point lists, which the path owns. Both pointers are null afterwards, so a second call
// does nothing and EditedList can make new lists.
void C3dSplinePath::DeleteSplinePointArrays()
{
    // AttachmentPoints may refer to the same array as Vertices. It has to be cleared before the
    // delete, or it would be left pointing at freed memory.
    if (AttachmentPoints == Vertices)
        AttachmentPoints = nullptr;
    delete Vertices;
    Vertices = nullptr;
    delete m_CtrlPoints;
    m_CtrlPoints = nullptr;
}

// ---- point editing -----------------------------------------------------------------------------------

C3dPointArray* C3dSplinePath::EditedList(bool create)
{
    // m_Method decides which list the user edits. With 0 the linear points are the path itself;
    // with 1 to 3 they are computed from the control points, so an edit to them would be lost at
    // the next InitVertices.
    if (m_Method == 0) {
        if (!Vertices && create)
            Vertices = new C3dPointArray;
        return Vertices;
    }
    if (m_Method >= 1 && m_Method <= 3) {
        if (!m_CtrlPoints && create)
            m_CtrlPoints = new C3dPointArray;
        return m_CtrlPoints;
    }
    // Any other method value has no editable list, so the callers report failure: AddVertice and
    // DeleteVertice return -1, the pointer queries return null.
    return nullptr;
}

int C3dSplinePath::AddVertice(double x, double y, double z)
{
    // Adding is the one edit that may create the missing list; inserting, deleting and stepping
    // pass false and fail when there is none.
    C3dPointArray* list = EditedList(true);
    return list ? list->Add(x, y, z) : -1;
}

C3dPoint* C3dSplinePath::InsertVertice(C3dPoint* after, double x, double y, double z)
{
    C3dPointArray* list = EditedList(false);
    return list ? list->Insert(after, x, y, z) : nullptr;
}

int C3dSplinePath::DeleteVertice(C3dPoint* point)
{
    C3dPointArray* list = EditedList(false);
    return list ? list->Remove(point) : -1;
}

C3dPoint* C3dSplinePath::GetNextPoint(C3dPoint* point)
{
    C3dPointArray* list = EditedList(false);
    return list ? list->GetNextPoint(point) : nullptr;
}

C3dPoint* C3dSplinePath::GetPreviousPoint(C3dPoint* point)
{
    C3dPointArray* list = EditedList(false);
    return list ? list->GetPreviousPoint(point) : nullptr;
}

C3dPoint* C3dSplinePath::FindVertice(C3dCamera* camera, double x, double y, double z)
{
    // The choice here is wider than in EditedList: any method other than 0 searches the control
    // points, including values outside 1 to 3.
    C3dPointArray* list = m_Method != 0 ? m_CtrlPoints : Vertices;
    return list ? list->Find(camera, this, x, y, z) : nullptr;
}

// Copies the linear points one for one into the control points, replacing what was there. m_Method
// is left as it is, so the path does not become a curve by this call alone.
void C3dSplinePath::LinearToCtrlPoint()
{
    const int n = GetCount();
    if (!m_CtrlPoints)
        m_CtrlPoints = new C3dPointArray;
    if (!m_CtrlPoints->Create(n))
        return;
    for (int i = 0; i < n; ++i)
        m_CtrlPoints->GetPoint(i)->SetOrigin(Vertices->GetPoint(i)->x, Vertices->GetPoint(i)->y,
                                             Vertices->GetPoint(i)->z);
}

// The reverse copy: the control points themselves become the linear points and no curve is
// evaluated. Without a control list n is 0 and an empty vertex array is requested.
void C3dSplinePath::CtrlToLinearPoint()
{
    const int n = m_CtrlPoints ? m_CtrlPoints->GetCount() : 0;
    if (!CreateVerticeArray(n))
        return;
    for (int i = 0; i < n; ++i)
        Vertices->GetPoint(i)->SetOrigin(m_CtrlPoints->GetPoint(i)->x, m_CtrlPoints->GetPoint(i)->y,
                                         m_CtrlPoints->GetPoint(i)->z);
}

// ---- queries ---------------------------------------------------------------------------------------

C3dPoint* C3dSplinePath::GetPoint(int i)
{
    const int n = GetCount();
    // This test must come first: with n = 0 the modulo below would divide by zero and the clamp
    // would get an upper bound under its lower one.
    if (n == 0)
        return nullptr;
    // A closed path wraps the index and an open one stops at its ends. With 5 points, -1 gives
    // point 4 when closed and point 0 when open; 7 gives point 2 or point 4. The extra addition is
    // needed because % keeps the sign of a negative index.
    if (m_CloseSpline) {
        i %= n;
        if (i < 0)
            i += n;
    } else
        i = std::clamp(i, 0, n - 1);
    return Vertices->GetPoint(i);
}

// Gives the unit vector from point i to the next one. The result 0 means that i is out of range,
// as it is not wrapped here; the result 1 can still come with a zero vector, when there is a
// single point or the two points coincide.
int C3dSplinePath::GetDirectionVec(int i, double dir[3])
{
    dir[0] = dir[1] = dir[2] = 0;
    const int n = GetCount();
    if (i < 0 || i >= n)
        return 0;
    const C3dPoint* from = nullptr;
    const C3dPoint* to = nullptr;
    if (i < n - 1) {
        from = Vertices->GetPoint(i);
        to = Vertices->GetPoint(i + 1);
    } else if (m_CloseSpline) {
        // The last point of a closed path looks towards the first one, along the closing line that
        // DisplayPath draws.
        from = Vertices->GetPoint(n - 1);
        to = Vertices->GetPoint(0);
    } else if (n >= 2) {
        // The last point of an open path has no successor, so it takes the direction of the
        // segment that ends in it.
        from = Vertices->GetPoint(n - 2);
        to = Vertices->GetPoint(n - 1);
    }
    if (from && to) {
        dir[0] = to->x - from->x;
        dir[1] = to->y - from->y;
        dir[2] = to->z - from->z;
        const double len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
        // Coincident points leave the zero vector as it is instead of dividing by zero.
        if (len > 0)
            for (int k = 0; k < 3; ++k)
                dir[k] /= len;
    }
    return 1;
}

int C3dSplinePath::GetInvDirectionVec(int i, double dir[3])
{
    if (!GetDirectionVec(i, dir))
        return 0;
    for (int k = 0; k < 3; ++k)
        dir[k] = -dir[k];
    return 1;
}

// Turns the direction at point i into three angles in degrees, measured from the +y axis. For (0,
// 0.6, 0.8) the heading z is 0 and the result is (53.13, 0, 0); for (0.707, 0.707, 0) it is (0, 0,
// -45).
int C3dSplinePath::GetDirectionRotation(int i, double rot[3])
{
    double d[3];
    rot[0] = rot[1] = rot[2] = 0;
    if (!GetDirectionVec(i, d))
        return 0;
    // Normalising can leave a component a rounding step beyond 1, for which asin would return NaN.
    const double dz = std::clamp(d[2], -1.0, 1.0);
    if (d[1] != 0) {
        const double z = -std::atan2(d[0], d[1]);
        // The elevation asin(dz) is shared between x and y according to the heading: at heading 0
        // all of it goes to x, at -90 degrees it would all go to y with its sign reversed.
        rot[0] = std::cos(z) * Deg(std::asin(dz));
        rot[1] = std::sin(z) * Deg(std::asin(dz));
        rot[2] = Deg(z);
    } else {
        // Directions without a y part are tilted by 90 degrees and then turned by their angle in
        // the xz plane. (0, 0, 1) gives (90, 0, 0) and (1, 0, 0) gives (90, 0, -90). A zero
        // direction also ends here, as (90, 0, 0).
        rot[0] = 90;
        rot[1] = 0;
        rot[2] = Deg(-std::atan2(d[0], d[2]));
    }
    return 1;
}

int C3dSplinePath::GetDirectionRotation(int i, double* a, double* b)
{
    double d[3];
    *a = *b = 0;
    if (!GetDirectionVec(i, d))
        return 0;
    // The same split on the y part, but with the elevation kept whole in b and the heading in a:
    // (0, 0.6, 0.8) gives b = 90 - 36.87 = 53.13 and a = 0.
    if (d[1] != 0) {
        *b = 90 - Deg(std::acos(std::clamp(d[2], -1.0, 1.0)));
        *a = -Deg(std::atan2(d[0], d[1]));
    } else {
        *b = 90;
        *a = -Deg(std::atan2(d[0], d[2]));
    }
    return 1;
}

void C3dSplinePath::GetNormalVec(double n[3])
{
    double m[4][4];
    GetRotationMatrix(m, 1);
    // The generated outlines lie in the plane y = 0, so this is a normal of that plane before the
    // object's rotation. The fourth component is 0 because a direction must not be moved by a
    // translation.
    const double v[4] = {0, -1, 0, 0};
    double out[4] = {0, 0, 0, 0};
    TransformPoint4d(v, out, &m[0][0], 0);
    const double len = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    for (int k = 0; k < 3; ++k)
        n[k] = len > 0 ? out[k] / len : out[k];
}

// ---- copy --------------------------------------------------------------------------------------------

int C3dSplinePath::Copy(C3dSplinePath* target, int transform)
{
    // Copying a path onto itself counts as success and must stop here, since CreateVerticeArray
    // below would otherwise rebuild the array that is being read.
    if (!target || target == this)
        return target ? 1 : 0;
    const int n = GetCount();
    // The target's array is sized before any other member changes, so on this failure its name,
    // type and flags are still its own.
    if (!target->CreateVerticeArray(n))
        return 0;
    double m[4][4];
    // The matrix is filled just when transform is set; the loop reads it under the same condition.
    if (transform)
        GetTransformMatrix(m, 1);
    for (int i = 0; i < n; ++i) {
        const C3dPoint* p = Vertices->GetPoint(i);
        if (transform) {
            const double in[4] = {p->x, p->y, p->z, 1};
            double out[4] = {0, 0, 0, 0};
            TransformPoint4d(in, out, &m[0][0], 1);
            target->Vertices->GetPoint(i)->SetOrigin(out[0], out[1], out[2]);
        } else
            target->Vertices->GetPoint(i)->SetOrigin(p->x, p->y, p->z);
    }
    // Besides the points, the name, type, direction flag and closing flag are carried over. The
    // target keeps its own m_Method, control points and dimensions.
    target->Name = Name;
    target->m_Type = m_Type;
    target->m_CCW = m_CCW;
    target->m_CloseSpline = m_CloseSpline;
    if (transform) {
        target->SetOrigin(Origin[0], Origin[1], Origin[2], 0, 0);
        target->SetScale(Scale[0], Scale[1], Scale[2], 0, 0);
        target->SetRotation(Rotation[0], Rotation[1], Rotation[2], 0, 0);
        target->SetTranslation(Translate[0], Translate[1], Translate[2]);
    }
    return 1;
}

// ---- block -------------------------------------------------------------------------------------------

void C3dSplinePath::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    // The keys are written in the same order as they are read below, so a new key has to be added
    // at the same place in both halves. Reals are written with %f, which keeps six decimals.
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dSplinePath {\r\n", in);
        WriteDefinitionLine(ar, "%s\tType          < %d >\r\n", in, m_Type);
        WriteDefinitionLine(ar, "%s\tMethod        < %d >\r\n", in, m_Method);
        WriteDefinitionLine(ar, "%s\tCCW           < %d >\r\n", in, m_CCW);
        WriteDefinitionLine(ar, "%s\tClose Spline  < %d >\r\n", in, m_CloseSpline);
        WriteDefinitionLine(ar, "%s\tAngle         < %f >\r\n", in, m_Angle);
        WriteDefinitionLine(ar, "%s\tMinor Angle   < %f >\r\n", in, m_MinorAngle);
        WriteDefinitionLine(ar, "%s\tAngular Inc   < %f >\r\n", in, m_AngularInc);
        WriteDefinitionLine(ar, "%s\tHeight        < %f >\r\n", in, m_Height);
        WriteDefinitionLine(ar, "%s\tIncrement     < %f >\r\n", in, m_Increment);
        WriteDefinitionLine(ar, "%s\tLength        < %f >\r\n", in, m_Length);
        WriteDefinitionLine(ar, "%s\tMinor Length  < %f >\r\n", in, m_MinorLength);
        WriteDefinitionLine(ar, "%s\tRadius        < %f >\r\n", in, m_Radius);
        WriteDefinitionLine(ar, "%s\tMinor Radius  < %f >\r\n", in, m_MinorRadius);
        WriteDefinitionLine(ar, "%s\tScale Factor  < %f >\r\n", in, m_ScaleFactor);
        WriteDefinitionLine(ar, "%s\tWidth         < %f >\r\n", in, m_Width);
        WriteDefinitionLine(ar, "%s\tPointsPerSeg  < %d >\r\n", in, m_PointsPerSeg);
        WriteDefinitionLine(ar, "%s\tSides         < %d >\r\n", in, m_Sides);
        WriteDefinitionLine(ar, "%s\tRepeat        < %d >\r\n", in, m_Repeat);
        // One list is stored: the control points of a curve, or the linear points when the method
        // is 0. Computed curve points are not written, because they can be made again.
        C3dPointArray* list = m_Method != 0 ? m_CtrlPoints : Vertices;
        WriteDefinitionLine(ar, "%s\tNum Points    < %d >\r\n", in, list ? list->GetCount() : 0);
        if (list)
            list->Serialize(ar, version);
        // The base object's data goes inside the braces, after the points, and is read back at
        // that same place.
        C3dObject::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    ReadDefinitionKey(ar, "Type          < %d >", &m_Type);
    ReadDefinitionKey(ar, "Method        < %d >", &m_Method);
    ReadDefinitionKey(ar, "CCW           < %d >", &m_CCW);
    ReadDefinitionKey(ar, "Close Spline  < %d >", &m_CloseSpline);
    ReadDefinitionKey(ar, "Angle         < %lf >", &m_Angle);
    ReadDefinitionKey(ar, "Minor Angle   < %lf >", &m_MinorAngle);
    ReadDefinitionKey(ar, "Angular Inc   < %lf >", &m_AngularInc);
    ReadDefinitionKey(ar, "Height        < %lf >", &m_Height);
    ReadDefinitionKey(ar, "Increment     < %lf >", &m_Increment);
    ReadDefinitionKey(ar, "Length        < %lf >", &m_Length);
    ReadDefinitionKey(ar, "Minor Length  < %lf >", &m_MinorLength);
    ReadDefinitionKey(ar, "Radius        < %lf >", &m_Radius);
    ReadDefinitionKey(ar, "Minor Radius  < %lf >", &m_MinorRadius);
    ReadDefinitionKey(ar, "Scale Factor  < %lf >", &m_ScaleFactor);
    ReadDefinitionKey(ar, "Width         < %lf >", &m_Width);
    ReadDefinitionKey(ar, "PointsPerSeg  < %d >", &m_PointsPerSeg);
    ReadDefinitionKey(ar, "Sides         < %d >", &m_Sides);
    ReadDefinitionKey(ar, "Repeat        < %d >", &m_Repeat);
    int count = 0;
    ReadDefinitionKey(ar, "Num Points    < %d >", &count);
    // The check comes before any allocation, so a damaged count cannot request a huge array. The
    // limit is 16,777,216 points.
    if (count < 0 || count > kMaxPathPoints) {
        // The rest of the block cannot be told apart from its points: it is passed over and the
        // file is reported as damaged; the path keeps what was read.
        DefinitionReadFailure(ar, "a path point count is out of range");
        SkipDefinitionBlock(ar);
        return;
    }
    // A reference, so that a newly made array is stored in the member itself. The choice depends
    // on m_Method, which has therefore to be read before the points.
    C3dPointArray*& list = m_Method != 0 ? m_CtrlPoints : Vertices;
    if (!list)
        list = new C3dPointArray;
    list->Create(count);
    list->Serialize(ar, version);
    C3dObject::Serialize(ar, version, world);
    // Rebuilds the curve from the control points just read. It also needs m_PointsPerSeg and
    // m_CloseSpline, so it has to follow the keys.
    if (m_Method != 0)
        InitVertices();
}

void C3dSplinePath::SolverPutObject() { C3dObject::SolverPutObject(); }

void C3dSplinePath::SolverSetObject(char* key, void* value, int type, C3dWorld* world)
{
    C3dObject::SolverSetObject(key, value, type, world);
}

// ---- drawing -----------------------------------------------------------------------------------------

void C3dSplinePath::DisplayVertices(C3dWorld* world, C3dCamera* camera, int flag)
{
    if (Vertices && Vertices->GetCount() > 0)
        Vertices->Display(world, camera, this, 1.0, nullptr, flag);
    // Curves show both lists: the computed points above, and the control points in blue with the
    // larger factor 1.5.
    if (m_Method != 0 && m_CtrlPoints && m_CtrlPoints->GetCount() > 0) {
        C3dColor blue;
        blue.SetColor4f(0, 0, 1, 0);
        m_CtrlPoints->Display(world, camera, this, 1.5, &blue, 0);
    }
}

void C3dSplinePath::RenderImmediateMode(unsigned int, int, int)
{
    // Curves are recomputed on each call, so edited control points take effect. With method 0
    // existing points are kept; an empty list leads to InitVertices, which then fills it for a
    // tool arc.
    if (m_Method != 0 || GetCount() == 0)
        InitVertices();
}

void C3dSplinePath::DisplayOpenGL3dot3style(C3dWorld* world, int picking, std::list<C3dObjectMesh*>* transparent,
                                            bool withChildren)
{
    DisplayPath(world, picking);
    C3dObject::DisplayOpenGL3dot3style(world, picking, transparent, withChildren);
}

void C3dSplinePath::DisplayPath(C3dWorld* world, int picking)
{
    const int n = GetCount();
    if (!world || n == 0 || !ShowObjectFlag)
        return;
    TransformObject(world, false);
    double m[4][4];
    GetTransformMatrix(m, 1);
    // The points are transformed here once, and the balls, the rectangle and the lines below all
    // use the results.
    std::vector<Vector3f> p(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const C3dPoint* v = Vertices->GetPoint(i);
        const double in[4] = {v->x, v->y, v->z, 1};
        double out[4] = {0, 0, 0, 0};
        TransformPoint4d(in, out, &m[0][0], 1);
        p[static_cast<std::size_t>(i)] =
            Vector3f(static_cast<float>(out[0]), static_cast<float>(out[1]), static_cast<float>(out[2]));
    }
    const double focal = world->m_Camera ? world->m_Camera->GetFocalLength() : Vexel.m_fCameraFocalLength;
    // Line width grows with the focal length: a focal length of 40 and a line width of 2 give 1.0.
    const float w = static_cast<float>(focal * Vexel.m_fLineWidth / 80.0);
    // The light is kept so that it can be put back after drawing. The path itself is lit with
    // diffuse light alone.
    const DirectionalLight saved = world->m_DirectionalLight;
    if (!picking && world->m_LightingTechnique) {
        DirectionalLight flat = saved;
        flat.AmbientIntensity = 0;
        flat.DiffuseIntensity = 1;
        world->m_LightingTechnique->SetDirectionalLight(flat);
        world->m_LightingTechnique->SetColor(kPathColour[0], kPathColour[1], kPathColour[2], kPathColour[3]);
    }
    // Lets fragments at a depth equal to the stored one pass, so lines can show on a surface they
    // lie in.
    glDepthFunc(GL_LEQUAL);
    Technique* technique = picking ? static_cast<Technique*>(world->m_PickingTechnique)
                                   : static_cast<Technique*>(world->m_LightingTechnique);
    if (auto* ball = dynamic_cast<CBall*>(world->m_Ball)) {
        const float size = static_cast<float>(focal / 200.0 * Vexel.m_fPointSize);
        for (const Vector3f& q : p)
            ball->displayBall(technique, q, size);
    }
    // Draws the rectangle around the points' x and y extents, at the z of the first point. Two
    // points or fewer get none.
    if (n > 2) {
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vector3f& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        const float z = p[0].z;
        // drawLine receives the colour as a pointer to floats, so the other components must
        // directly follow m_fRed in memory.
        const float* c = &Vexel.m_BoundingBoxColor.m_fRed;
        world->drawLine(Vector3f(x0, y1, z), Vector3f(x0, y0, z), c, w, -1);
        world->drawLine(Vector3f(x0, y1, z), Vector3f(x1, y1, z), c, w, -1);
        world->drawLine(Vector3f(x1, y0, z), Vector3f(x1, y1, z), c, w, -1);
        world->drawLine(Vector3f(x1, y0, z), Vector3f(x0, y0, z), c, w, -1);
    }
    for (int i = 0; i + 1 < n; ++i)
        world->drawLine(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(i) + 1], kPathColour, 1.3f * w, -1);
    // Closing needs two points; a single one would give a line from the point to itself.
    if (m_CloseSpline && n > 1)
        world->drawLine(p.back(), p.front(), kPathColour, 1.3f * w, -1);
    // The condition repeats the one under which the light was changed, so the two have to stay
    // alike.
    if (!picking && world->m_LightingTechnique)
        world->m_LightingTechnique->SetDirectionalLight(saved);
}
