// The profile revolution: rings, block text, profile readers and copies.
#include "vexel/3dObjectSplineLathe.h"

#include <cmath>

#include "LibraryMessages.h"
#include "SweepProfileText.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "modelio/MWZelProfile.h"

// Turns a flat profile around the Z axis into rings of vertices. The rings are always computed
// from the profile path, which comes either from an owned segment profile or straight from an
// older text block. The file readers fill the segment profile, reset the revolution to a full turn
// and build the mesh immediately. Reading a block instead refreshes the path and sets init flags
// for a later rebuild. A changed segment profile has no effect on the vertices until the path is
// derived from it again.
IMPLEMENT_DYNCREATE(C3dObjectSplineLathe, C3dObjectSpline)

namespace {
constexpr int kProfileBlockVersion = 114;
constexpr double kPi = 3.14159265358979323846;

// The value of a text key line (between "<" and ">"); a line without one is a damaged block.
void ReadExprLine(CArchive& ar, CString& value)
{
    // Reads one whole line and passes back its text value. At the end of the file the failure is
    // reported and the value keeps its former content.
    CString line;
    if (!ReadDefinitionLine(ar, line)) {
        DefinitionReadFailure(ar, "the file ends inside a revolution block");
        return;
    }
    ExtractStr(line, value);
}
} // namespace

C3dObjectSplineLathe::C3dObjectSplineLathe()
{
    Name.Format("SOR_%u", vexel::SplineLatheNameNum()++);
    m_SweepKind = 1;
    // BuildFromFile does not set the segment count, so a shape read from a file keeps this value
    // unless it was changed before.
    m_NumSegments = 10;
}

C3dObjectSplineLathe::~C3dObjectSplineLathe() { delete m_SweepProfile; }

// Makes the segment profile on first use and keeps ownership of it. Saving and path creation test
// the member itself, since a null there means that only the path describes the shape.
CMWZelSweep* C3dObjectSplineLathe::Profile()
{
    if (!m_SweepProfile)
        m_SweepProfile = new CMWZelSweep;
    return m_SweepProfile;
}

void C3dObjectSplineLathe::InitVertices()
{
    SolidColor = 1;
    m_PtsPerSeg = m_ProfilePath ? m_ProfilePath->GetCount() : 0;
    const int N = m_NumSegments, P = m_PtsPerSeg;
    // Widened before multiplying, so a large segment count is caught by the limit and does not
    // overflow int. Ten segments of a 6-point profile need 11 * 6 = 66 vertices.
    const long long count = static_cast<long long>(N + 1) * P;
    if (N < 0 || count > vexel::kMaxSweepVertices || !CreateVerticeArray(static_cast<int>(count)))
        return;
    for (int i = 0; i <= N; ++i) {
        // Ring i stands at its share of the sweep angle, in radians: with 10 segments over 360
        // degrees, ring 5 is at 180. On a full turn the last ring falls on the first but still has
        // vertices of its own.
        const double theta = (N == 0 ? 0.0 : i * m_SweepAngle / N) * kPi / 180.0;
        const double c = std::cos(theta), s = std::sin(theta);
        for (int j = 0; j < P; ++j) {
            const C3dPoint* q = m_ProfilePath->Vertices->GetPoint(j);
            // Profile x plus the radius is the distance from the axis, and profile y becomes the
            // height. With radius 10, the point (5, 2) turned by 90 degrees lands at about (0, 15,
            // 2).
            const double r = q->x + m_Radius;
            Vertices->GetPoint(i * P + j)->SetOrigin(r * c, r * s, q->y);
        }
    }
}

void C3dObjectSplineLathe::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        // A shape from an old block has only its profile path: it is written as line segments.
        CMWZelSweep fromPath;
        // Null means the shape has no segments of its own; the stack profile then serves for this
        // write only and is not stored in the object.
        CMWZelSweep* profile = m_SweepProfile;
        if (!profile) {
            vexel::ProfileFromPath(m_ProfilePath, &fromPath);
            profile = &fromPath;
        }
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectSplineLathe {\r\n", in);
        vexel::WriteProfileBlock(ar, "C3dLatheProfile", profile,
                                 "There was a problem in writing the sor object details into the session file");
        C3dObjectMesh::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    if (version >= kProfileBlockVersion) {
        // Profile() creates the target before the read. When the segments cannot be read, the rest
        // of the block is skipped and no rebuild is requested here.
        if (!vexel::ReadProfileBlock(ar, "C3dLatheProfile", Profile())) {
            SkipDefinitionBlock(ar);
            return;
        }
        C3dObjectMesh::Serialize(ar, version, world);
    } else {
        // In old blocks each number is followed by a line with its expression text, so the four
        // reads must keep this order.
        ReadDefinitionKey(ar, "Radius        < %lf >", &m_Radius);
        ReadExprLine(ar, m_RadiusExpr);
        ReadDefinitionKey(ar, "Sweep Angle   < %lf >", &m_SweepAngle);
        ReadExprLine(ar, m_SweepAngleExpr);
        if (!vexel::ReadBlockHeader(ar, "C3dSplinePath {")) {
            SkipDefinitionBlock(ar);
            return;
        }
        m_ProfilePath->Serialize(ar, version, world);
        C3dObjectSpline::Serialize(ar, version, world);
    }
    // Runs after either kind of block. Without a segment profile it leaves the path as read, and
    // otherwise it replaces the path before the flags ask for new vertices.
    CreateSplineFromProf();
    SetInitFlags(kInitVertices | kInitGroups | kInitAttachmentPoints);
}

void C3dObjectSplineLathe::CreateSplineFromProf()
{
    if (!m_SweepProfile)
        return;
    // The path is replaced by a new object, so no pointer to the old one may be kept across this
    // call.
    delete m_ProfilePath;
    m_ProfilePath = vexel::NewPathFromProfile(m_SweepProfile);
}

void C3dObjectSplineLathe::BuildFromFile(CMWZelSweep* profile)
{
    if (!profile)
        return;
    m_SweepKind = 1;
    ObjectType = 14;
    m_UsePath = 0;
    // With no added radius, the profile's x values are themselves the distances from the axis.
    m_Radius = 0;
    m_SweepAngle = 360;
    m_StartCaps = 1;
    m_EndCaps = 1;
    m_ProfilePath->m_Type = PATH_FREEFORM;
    m_ProfilePath->m_Method = 0;
    m_ProfilePath->m_CloseSpline = 0;
    // When the path cannot be filled, the method stops before any vertices or groups are rebuilt.
    if (!vexel::FillPathFromProfile(m_ProfilePath, profile))
        return;
    InitVertices();
    InitAttachmentPoints();
    InitGroups();
}

int C3dObjectSplineLathe::ReadDornik(const char* path, int unit, int)
{
    // Profile() makes sure that there is an object to read into, and a failed read returns 0
    // before the mesh or FileType is touched.
    if (!Profile()->ResadFile(path, unit)) {
        ShowLibraryError("Could not open sweep file.");
        return 0;
    }
    BuildFromFile(m_SweepProfile);
    FileType = 11;
    return 1;
}

int C3dObjectSplineLathe::ReadVericut(void* element, const char* name, int unit, int fileUnit)
{
    if (!Profile()->ReadVericut(element, name, unit, fileUnit)) {
        ShowLibraryError("Could not open sweep file.");
        return 0;
    }
    BuildFromFile(m_SweepProfile);
    FileType = 22;
    FileUnit = fileUnit;
    return 1;
}

int C3dObjectSplineLathe::ReadMachineWorkRotate(void* element, const char* name, int, int fileUnit)
{
    if (!Profile()->ReadMachineWorksRot(element, name)) {
        ShowLibraryError("Could not open Xml file.");
        return 0;
    }
    BuildFromFile(m_SweepProfile);
    FileType = 23;
    FileUnit = fileUnit;
    return 1;
}

int C3dObjectSplineLathe::GetExtrudeSegmentDetails(int i, double* x, double* y, double* cx, double* cy, double* ex,
                                                   double* ey, CString* direction, bool* isArc)
{
    // Passes the member without creating it, so asking for segment details leaves a path-only
    // shape as it is.
    return vexel::ProfileSegmentDetails(m_SweepProfile, i, x, y, cx, cy, ex, ey, direction, isArc);
}

void C3dObjectSplineLathe::Copy(C3dObject* target, int withChildren, int unused)
{
    // Only a different object of this class gets the revolution's own values; the base copy below
    // runs for other targets as well.
    if (auto* other = dynamic_cast<C3dObjectSplineLathe*>(target); other && other != this) {
        other->m_Radius = m_Radius;
        other->m_SweepAngle = m_SweepAngle;
        other->Profile();
        if (m_SweepProfile)
            m_SweepProfile->Copy(other->m_SweepProfile);
    }
    C3dObjectSpline::Copy(target, withChildren, unused);
}

C3dObject* C3dObjectSplineLathe::CreateCopy(int withChildren, int unused)
{
    auto* copy = new C3dObjectSplineLathe;
    vexel::PrepareShapeCopy(*this, copy);
    Copy(copy, withChildren, unused);
    return copy;
}

// Both solver methods call C3dObject directly, so overrides in the classes between are bypassed.
void C3dObjectSplineLathe::SolverPutObject() { C3dObject::SolverPutObject(); }

void C3dObjectSplineLathe::SolverSetObject(char* key, void* value, int type, C3dWorld* world)
{
    C3dObject::SolverSetObject(key, value, type, world);
}
