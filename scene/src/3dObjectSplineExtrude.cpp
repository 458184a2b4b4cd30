// The profile extrusion: rings, block text, profile readers and copies.
#include "vexel/3dObjectSplineExtrude.h"

#include "LibraryMessages.h"
#include "SweepProfileText.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"
#include "modelio/MWZelProfile.h"

// Sweeps a flat profile path into rings of vertices, either straight along a direction or along a
// sweep path. The shape data has two forms: an owned segment profile, and the profile path from
// which the rings are computed. File readers and current text blocks fill the segment profile and
// derive the path from it, while older blocks fill the path directly. File readers build the mesh
// at once; reading a block only sets init flags, so the rebuild comes later. Whatever changes the
// profile must refresh the path before InitVertices runs, since that method reads only the path.
IMPLEMENT_DYNCREATE(C3dObjectSplineExtrude, C3dObjectSpline)

namespace {
// Blocks from this version on hold the profile's segments.
constexpr int kProfileBlockVersion = 114;
// The float nearest to 0.0001, widened to double. It stands in for a ring scale of exactly zero.
constexpr double kZeroScale = static_cast<double>(9.999999747e-05f);
} // namespace

C3dObjectSplineExtrude::C3dObjectSplineExtrude()
{
    // The counter is shared by all objects of this class and advances on each construction, so
    // copies made with CreateCopy use up numbers too.
    Name.Format("EXTRUDE_%u", vexel::SplineExtrudeNameNum()++);
    m_SweepKind = 0;
}

C3dObjectSplineExtrude::~C3dObjectSplineExtrude() { delete m_ExtrudeProfile; }

// Creates the segment profile on first use; the object owns it and the destructor deletes it. Code
// that must tell whether a profile exists tests m_ExtrudeProfile directly, because calling this
// would make one.
CMWZelExtrude* C3dObjectSplineExtrude::Profile()
{
    if (!m_ExtrudeProfile)
        m_ExtrudeProfile = new CMWZelExtrude;
    return m_ExtrudeProfile;
}

void C3dObjectSplineExtrude::InitVertices()
{
    SolidColor = 1;
    // With a sweep path there is one ring per path point, so 5 points give 4 segments. A missing
    // or empty path gives -1, which the check below turns away.
    if (m_UsePath)
        m_NumSegments = (m_SweepPath ? m_SweepPath->GetCount() : 0) - 1;
    m_PtsPerSeg = m_ProfilePath ? m_ProfilePath->GetCount() : 0;
    const int N = m_NumSegments, P = m_PtsPerSeg;
    // The product is formed in 64 bits so that it can be compared with the limit before it is
    // narrowed to int. Ten segments of a 4-point profile need 11 * 4 = 44 vertices.
    const long long count = static_cast<long long>(N + 1) * P;
    if (N < 0 || count > vexel::kMaxSweepVertices || !CreateVerticeArray(static_cast<int>(count)))
        return;
    for (int i = 0; i <= N; ++i) {
        // The share of the sweep covered at this ring, from 0 at the first to 1 at the last. A
        // single ring (N == 0) takes 0, which avoids dividing by zero.
        const double c = N == 0 ? 0.0 : static_cast<double>(i) / N;
        double pos[3], base[3] = {0, 0, 0}, scale[3], rot[3];
        if (m_UsePath) {
            const C3dPoint* p = m_SweepPath->Vertices->GetPoint(i);
            pos[0] = p->x;
            pos[1] = p->y;
            pos[2] = p->z;
            // In parallel mode every ring takes the direction at path point 0, so the rings do not
            // turn with the path.
            m_SweepPath->GetDirectionRotation(m_Parallel ? 0 : i, base);
        } else
            for (int k = 0; k < 3; ++k)
                pos[k] = m_ProfilePath->Origin[k] + m_Direction[k] * c * m_Depth;
        for (int k = 0; k < 3; ++k) {
            rot[k] = base[k] + c * m_Rotation[k];
            // Scale runs linearly from 1 to the end value: an end scale of 3 gives 1 + 2 * 0.5 = 2
            // halfway along. An end scale of 0, or a negative one passing through 0, can hit zero
            // exactly, and the ring would then collapse along that axis.
            scale[k] = 1 + (m_Scale[k] - 1) * c;
            if (scale[k] == 0)
                scale[k] = kZeroScale;
        }
        double m[16];
        ComposeObjectMatrix(pos[0], pos[1], pos[2], scale[0], scale[1], scale[2], rot[0], rot[1], rot[2], 0, 0, 0,
                            nullptr, nullptr, 0, 0, m);
        for (int j = 0; j < P; ++j) {
            const C3dPoint* q = m_ProfilePath->Vertices->GetPoint(j);
            // The fourth coordinate is 1 so that the matrix's translation applies to the point.
            const double in[4] = {q->x, q->y, q->z, 1};
            double out[4] = {0, 0, 0, 0};
            TransformPoint4d(in, out, m, 1);
            // Ring i holds the indices i * P to i * P + P - 1; with P = 4, point 3 of ring 2 is
            // vertex 11. Code that joins rings depends on this layout.
            Vertices->GetPoint(i * P + j)->SetOrigin(out[0], out[1], out[2]);
        }
    }
}

void C3dObjectSplineExtrude::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        // A shape from an old block has only its profile path: it is written as line segments.
        CMWZelExtrude fromPath;
        // The fallback profile lives on the stack, so this pointer must not be kept beyond the
        // write. The object's own profile stays unset, and saving does not change the shape.
        CMWZelExtrude* profile = m_ExtrudeProfile;
        if (!profile) {
            vexel::ProfileFromPath(m_ProfilePath, &fromPath);
            fromPath.SetZValues(0, m_Depth);
            profile = &fromPath;
        }
        double z1 = 0, z2 = 0;
        profile->GetZValues(z1, z2);
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "%sC3dObjectSplineExtrude {\r\n", in);
        WriteDefinitionLine(ar, "%s\tDirection     < %f, %f, %f >\r\n", in, m_Direction[0], m_Direction[1],
                            m_Direction[2]);
        WriteDefinitionLine(ar, "%s\tDepth         < %f >\r\n", in, m_Depth);
        WriteDefinitionLine(ar, "%s\tDepth Details    < %f, %f >\r\n", in, z1, z2);
        vexel::WriteProfileBlock(ar, "C3dExtrudeProfile", profile,
                                 "There was a problem in writing the extrude object details into the session file");
        // The mesh level is called by name, passing over C3dObjectSpline, and the reading branch
        // for current blocks does the same. The two must stay paired, or the reader would look for
        // keys that were not written.
        C3dObjectMesh::Serialize(ar, version, world);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    if (version >= kProfileBlockVersion) {
        // The keys are read in the order in which the storing branch writes them.
        ReadDefinitionKey(ar, "Direction     < %lf, %lf, %lf >", &m_Direction[0], &m_Direction[1], &m_Direction[2]);
        ReadDefinitionKey(ar, "Depth         < %lf >", &m_Depth);
        double z1 = 0, z2 = 0;
        ReadDefinitionKey(ar, "Depth Details    < %lf, %lf >", &z1, &z2);
        // Profile() has to run before the next call, which uses m_ExtrudeProfile directly.
        Profile()->SetZValues(z1, z2);
        if (!vexel::ReadProfileBlock(ar, "C3dExtrudeProfile", m_ExtrudeProfile)) {
            // The segments cannot be told from the rest: the block is passed over (the file is
            // reported as damaged by its reader).
            SkipDefinitionBlock(ar);
            return;
        }
        C3dObjectMesh::Serialize(ar, version, world);
    } else {
        ReadDefinitionKey(ar, "Parallel      < %d >", &m_Parallel);
        ReadDefinitionKey(ar, "Use Path      < %d >", &m_UsePath);
        // An old block holds either a nested sweep path or a direction with a depth, depending on
        // this flag, and then the profile path in both cases.
        if (m_UsePath) {
            if (!vexel::ReadBlockHeader(ar, "C3dSplinePath {")) {
                SkipDefinitionBlock(ar);
                return;
            }
            m_SweepPath->Serialize(ar, version, world);
        } else {
            ReadDefinitionKey(ar, "Direction     < %lf, %lf, %lf >", &m_Direction[0], &m_Direction[1],
                              &m_Direction[2]);
            ReadDefinitionKey(ar, "Depth         < %lf >", &m_Depth);
        }
        if (!vexel::ReadBlockHeader(ar, "C3dSplinePath {")) {
            SkipDefinitionBlock(ar);
            return;
        }
        m_ProfilePath->Serialize(ar, version, world);
        C3dObjectSpline::Serialize(ar, version, world);
    }
    // This does nothing when no segment profile is held, which keeps the path just read from an
    // old block.
    CreateSplineFromProf();
    SetInitFlags(kInitVertices | kInitGroups | kInitAttachmentPoints);
}

void C3dObjectSplineExtrude::CreateSplineFromProf()
{
    if (!m_ExtrudeProfile)
        return;
    // The old path is deleted, so pointers to it taken earlier are no longer valid.
    delete m_ProfilePath;
    m_ProfilePath = vexel::NewPathFromProfile(m_ExtrudeProfile);
}

void C3dObjectSplineExtrude::BuildFromFile(CMWZelExtrude* profile)
{
    if (!profile)
        return;
    double z1 = 0, z2 = 0;
    profile->GetZValues(z1, z2);
    m_SweepKind = 0;
    ObjectType = 14;
    m_UsePath = 0;
    m_Parallel = 0;
    m_Direction[0] = 0;
    m_Direction[1] = 0;
    m_Direction[2] = 1;
    // Z values of 5 and 25 give a depth of 20 along +Z, the direction set above.
    m_Depth = z2 - z1;
    m_StartCaps = 1;
    m_EndCaps = 1;
    m_ProfilePath->m_Type = PATH_FREEFORM;
    m_ProfilePath->m_Method = 0;
    m_ProfilePath->m_CloseSpline = 0;
    // The existing path object is refilled in place, unlike in CreateSplineFromProf. If that
    // fails, the mesh is not rebuilt.
    if (!vexel::FillPathFromProfile(m_ProfilePath, profile))
        return;
    InitVertices();
    InitAttachmentPoints();
    InitGroups();
}

int C3dObjectSplineExtrude::ReadDornik(const char* path, int unit, int)
{
    // Profile() guarantees an object to read into, so m_ExtrudeProfile is not null when
    // BuildFromFile receives it. FileType changes only after a successful read.
    if (!Profile()->ResadFile(path, unit)) {
        ShowLibraryError("Could not open extrude file.");
        return 0;
    }
    BuildFromFile(m_ExtrudeProfile);
    FileType = 12;
    return 1;
}

int C3dObjectSplineExtrude::ReadVericut(void* element, const char* name, int unit, int fileUnit)
{
    if (!Profile()->ReadVericut(element, name, unit, fileUnit)) {
        ShowLibraryError("Could not open sweep file.");
        return 0;
    }
    BuildFromFile(m_ExtrudeProfile);
    FileType = 23;
    FileUnit = fileUnit;
    return 1;
}

int C3dObjectSplineExtrude::ReadMachineWork(void* element, const char* name, int, int fileUnit)
{
    if (!Profile()->ReadMachineWorksExt(element, name)) {
        ShowLibraryError("Could not open Xml file.");
        return 0;
    }
    BuildFromFile(m_ExtrudeProfile);
    FileType = 23;
    FileUnit = fileUnit;
    return 1;
}

int C3dObjectSplineExtrude::GetExtrudeSegmentDetails(int i, double* x, double* y, double* cx, double* cy,
                                                     double* ex, double* ey, CString* direction, bool* isArc)
{
    // The member is passed as it is, possibly null, so that a query does not create a profile.
    return vexel::ProfileSegmentDetails(m_ExtrudeProfile, i, x, y, cx, cy, ex, ey, direction, isArc);
}

void C3dObjectSplineExtrude::Copy(C3dObject* target, int withChildren, int unused)
{
    // The cast gives null for a target of another class, which then receives only what the base
    // class copies. Copying onto itself also skips this part.
    if (auto* other = dynamic_cast<C3dObjectSplineExtrude*>(target); other && other != this) {
        other->m_Parallel = m_Parallel;
        other->m_Depth = m_Depth;
        for (int k = 0; k < 4; ++k)
            other->m_Direction[k] = m_Direction[k];
        other->Profile();
        m_ProfilePath->Copy(other->m_ProfilePath, 1);
        if (m_ExtrudeProfile)
            m_ExtrudeProfile->Copy(other->m_ExtrudeProfile);
    }
    C3dObjectSpline::Copy(target, withChildren, unused);
}

C3dObject* C3dObjectSplineExtrude::CreateCopy(int withChildren, int unused)
{
    // The copy is a new heap object handed to the caller. It is prepared from this shape before
    // Copy fills in the geometry.
    auto* copy = new C3dObjectSplineExtrude;
    vexel::PrepareShapeCopy(*this, copy);
    Copy(copy, withChildren, unused);
    return copy;
}

void C3dObjectSplineExtrude::SolverPutObject() { C3dObject::SolverPutObject(); }

void C3dObjectSplineExtrude::SolverSetObject(char* key, void* value, int type, C3dWorld* world)
{
    C3dObject::SolverSetObject(key, value, type, world);
}
