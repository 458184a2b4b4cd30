// Track axes: blocks, copies, the point-vector store and the engine's track objects.
#include "vexel/3dObjectTrack.h"

#include <algorithm>
#include <cstring>

#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"
#include "vexel/PostEngineCalls.h"

// Stores, loads and copies three kinds of track axis and has the geometry engine create the
// matching track. NewTrackForOpener picks the class from a block's opening line, Serialize reads
// the rest of the block, and CreateTrack then passes the stored geometry to the engine and keeps
// the returned handle in m_pTrack. TrackMatrix depends on that handle and reports false without
// it. The handle is not written to the file, so a loaded track needs CreateTrack before it can
// place anything. The point-vector kind also manages a growing flat store of six numbers per
// point.
IMPLEMENT_DYNAMIC(C3dObjectTrack, C3dObjectEngin)
IMPLEMENT_DYNAMIC(C3dObjectCylinderTrack, C3dObjectTrack)
IMPLEMENT_DYNAMIC(C3dObjectElipsTrack, C3dObjectTrack)
IMPLEMENT_DYNAMIC(C3dObjectPointVecTrack, C3dObjectTrack)

namespace {
// The key and its spacing must stay in step with the template the matching ReadVec3 call passes.
void WriteVec3(CArchive& ar, const char* key, const double* v)
{
    WriteDefinitionLine(ar, "%s\t%s     < %lf %lf %lf >\r\n", DefinitionIndent.GetString(), key, v[0], v[1], v[2]);
}
void WriteWheel(CArchive& ar, const char* key, const double* w)
{
    WriteDefinitionLine(ar, "%s\t%s          <  %lf %lf %lf %lf >\r\n", DefinitionIndent.GetString(), key, w[0], w[1],
                        w[2], w[3]);
}
void ReadVec3(CArchive& ar, const char* keyTemplate, double* v) { ReadDefinitionKey(ar, keyTemplate, &v[0], &v[1], &v[2]); }
void ReadWheel(CArchive& ar, const char* keyTemplate, double* w)
{
    ReadDefinitionKey(ar, keyTemplate, &w[0], &w[1], &w[2], &w[3]);
}
// The closing line of a track block (read, not parsed).
void ReadClosingLine(CArchive& ar)
{
    CString line;
    if (!ReadDefinitionLine(ar, line))
        DefinitionReadFailure(ar, "the file ends inside a track block");
}
// Lets the CreateTrack methods run without a world; the engine then receives a null context.
GlVar ContextOf(C3dWorld* world) { return world ? world->m_GlVar : nullptr; }
} // namespace

// The comparison is exact, so the line must arrive without the indentation that WriteBlockStart
// puts before it and without its line ending. The keywords have to match those the Serialize
// methods write. The caller owns the new object; nullptr means the line opens something else.
C3dObjectTrack* NewTrackForOpener(const CString& line)
{
    if (line == "C3dObjectCylinderTrack {")
        return new C3dObjectCylinderTrack;
    if (line == "C3dObjectElipsTrack {")
        return new C3dObjectElipsTrack;
    if (line == "C3dObjectPointVecTrack {")
        return new C3dObjectPointVecTrack;
    return nullptr;
}

// Writes the opening line and then the base class data, which is why the loading branches call
// C3dObjectEngin::Serialize before reading their own fields.
void C3dObjectTrack::WriteBlockStart(CArchive& ar, const char* keyword, int version, C3dWorld* world)
{
    WriteDefinitionLine(ar, "%s%s {\r\n", DefinitionIndent.GetString(), keyword);
    C3dObjectEngin::Serialize(ar, version, world);
}

// Turns the engine's answer for position m_Home into a 4 x 4 matrix for column vectors, with the
// translation in elements 3, 7 and 11. On false, out is left untouched, because it is first
// written after both checks.
bool C3dObjectTrack::TrackMatrix(double out[16]) const
{
    if (!m_pTrack)
        return false;
    double R[3][3], t[3], p[3];
    if (!PostEngine().TrackPosition(static_cast<ZelTrack*>(m_pTrack), m_Home, R, t, p))
        return false;
    IdentityMatrix4d(out);
    for (int r = 0; r < 3; ++r) {
        double rp = 0;
        for (int c = 0; c < 3; ++c) {
            out[r * 4 + c] = R[r][c];
            rp += R[r][c] * p[c];
        }
        // The rotation R turns about the point p and t is added afterwards, so the translation is
        // t + p - R p. With a quarter turn about z, p = (1, 0, 0) and t = 0, R p is (0, 1, 0) and
        // the translation (1, -1, 0), which brings p back to itself.
        out[r * 4 + 3] = t[r] + p[r] - rp;
    }
    return true;
}

// ---- cylinder --------------------------------------------------------------------------------------

void C3dObjectCylinderTrack::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteBlockStart(ar, "C3dObjectCylinderTrack", version, world);
        WriteVec3(ar, "Axis", m_Axis);
        WriteVec3(ar, "Cen", m_Cen);
        WriteVec3(ar, "Start", m_Start);
        WriteVec3(ar, "End", m_End);
        WriteDefinitionLine(ar, "%s\tRad          < %lf >\r\n", in, m_Rad);
        WriteWheel(ar, "Wheel1", m_Wheel1);
        WriteWheel(ar, "Wheel2", m_Wheel2);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        WriteDefinitionLine(ar, "\r\n");
        return;
    }
    // The opening line has already been consumed by whoever chose this class, so reading starts
    // with the base data and then follows the order of the writing branch.
    C3dObjectEngin::Serialize(ar, version, world);
    ReadVec3(ar, "Axis     < %lf %lf %lf >", m_Axis);
    ReadVec3(ar, "Cen     < %lf %lf %lf >", m_Cen);
    ReadVec3(ar, "Start     < %lf %lf %lf >", m_Start);
    ReadVec3(ar, "End     < %lf %lf %lf >", m_End);
    ReadDefinitionKey(ar, "Rad          < %lf >", &m_Rad);
    ReadWheel(ar, "Wheel1     < %lf %lf %lf %lf >", m_Wheel1);
    ReadWheel(ar, "Wheel2     < %lf %lf %lf %lf >", m_Wheel2);
    // Takes the closing brace off the input, so that the reader after this block does not meet it.
    ReadClosingLine(ar);
}

bool C3dObjectCylinderTrack::CreateTrack(C3dWorld* world)
{
    // The start point is the engine's second and sixth argument.
    ZelTrack* track = PostEngine().TrackNewCylinder(ContextOf(world), m_Start, m_Cen, m_End, m_Axis, m_Start, m_Rad,
                                                    m_Wheel1, m_Wheel2);
    // Stored even if the engine returned null, so a failed creation leaves no older handle behind
    // and TrackMatrix answers false.
    m_pTrack = track;
    return track != nullptr;
}

void C3dObjectCylinderTrack::Copy(C3dObjectCylinderTrack* target) const
{
    if (!target)
        return;
    C3dObjectEngin::Copy(target);
    // The handle is shared, not duplicated: both objects refer to the same engine track until one
    // of them runs CreateTrack again.
    target->m_pTrack = m_pTrack;
    std::copy(m_Axis, m_Axis + 3, target->m_Axis);
    target->m_Rad = m_Rad;
    std::copy(m_Cen, m_Cen + 3, target->m_Cen);
    std::copy(m_Start, m_Start + 3, target->m_Start);
    std::copy(m_End, m_End + 3, target->m_End);
    std::copy(m_Wheel1, m_Wheel1 + 4, target->m_Wheel1);
    std::copy(m_Wheel2, m_Wheel2 + 4, target->m_Wheel2);
}

// ---- ellipse ---------------------------------------------------------------------------------------

void C3dObjectElipsTrack::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteBlockStart(ar, "C3dObjectElipsTrack", version, world);
        WriteVec3(ar, "Axis", m_Axis);
        WriteVec3(ar, "Axis2", m_Axis2);
        WriteVec3(ar, "Cen", m_Cen);
        WriteVec3(ar, "Start", m_Start);
        WriteVec3(ar, "End", m_End);
        WriteDefinitionLine(ar, "%s\tRadLength          < %lf >\r\n", in, m_RadLength);
        WriteDefinitionLine(ar, "%s\tRadWidth         < %lf >\r\n", in, m_RadWidth);
        WriteWheel(ar, "Wheel1", m_Wheel1);
        WriteWheel(ar, "Wheel2", m_Wheel2);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        WriteDefinitionLine(ar, "\r\n");
        return;
    }
    C3dObjectEngin::Serialize(ar, version, world);
    ReadVec3(ar, "Axis     < %lf %lf %lf >", m_Axis);
    ReadVec3(ar, "Axis2     < %lf %lf %lf >", m_Axis2);
    ReadVec3(ar, "Cen     < %lf %lf %lf >", m_Cen);
    ReadVec3(ar, "Start     < %lf %lf %lf >", m_Start);
    ReadVec3(ar, "End     < %lf %lf %lf >", m_End);
    ReadDefinitionKey(ar, "RadLength          < %lf >", &m_RadLength);
    ReadDefinitionKey(ar, "RadWidth           < %lf >", &m_RadWidth);
    ReadWheel(ar, "Wheel1     < %lf %lf %lf %lf >", m_Wheel1);
    ReadWheel(ar, "Wheel2     < %lf %lf %lf %lf >", m_Wheel2);
    ReadClosingLine(ar);
}

// Works as for the cylinder, with the start point passed twice, but gives the engine a length and
// a width radius in place of a single one.
bool C3dObjectElipsTrack::CreateTrack(C3dWorld* world)
{
    ZelTrack* track = PostEngine().TrackNewElips(ContextOf(world), m_Start, m_Cen, m_End, m_Axis, m_Start,
                                                 m_RadLength, m_RadWidth, m_Wheel1, m_Wheel2);
    m_pTrack = track;
    return track != nullptr;
}

// As with the cylinder, the target takes over the same engine handle along with its own copies of
// the geometry.
void C3dObjectElipsTrack::Copy(C3dObjectElipsTrack* target) const
{
    if (!target)
        return;
    C3dObjectEngin::Copy(target);
    target->m_pTrack = m_pTrack;
    std::copy(m_Axis, m_Axis + 3, target->m_Axis);
    std::copy(m_Axis2, m_Axis2 + 3, target->m_Axis2);
    target->m_RadLength = m_RadLength;
    target->m_RadWidth = m_RadWidth;
    std::copy(m_Cen, m_Cen + 3, target->m_Cen);
    std::copy(m_Start, m_Start + 3, target->m_Start);
    std::copy(m_End, m_End + 3, target->m_End);
    std::copy(m_Wheel1, m_Wheel1 + 4, target->m_Wheel1);
    std::copy(m_Wheel2, m_Wheel2 + 4, target->m_Wheel2);
}

// ---- point-vector ----------------------------------------------------------------------------------

void C3dObjectPointVecTrack::AddPointVec(double record[6])
{
    if (m_NumOfPoint >= m_Capacity) {
        m_Capacity += 10;
        m_PointVec.resize(static_cast<size_t>(m_Capacity) * 6, 0.0);
    }
    std::copy(record, record + 6, m_PointVec.begin() + static_cast<std::ptrdiff_t>(m_NumOfPoint) * 6);
    ++m_NumOfPoint;
}

void C3dObjectPointVecTrack::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteBlockStart(ar, "C3dObjectPointVecTrack", version, world);
        WriteDefinitionLine(ar, "%s\tNumOfPoint          < %d >\r\n", in, m_NumOfPoint);
        for (int i = 0; i < m_NumOfPoint; ++i) {
            const double* r = GetPointVec(i);
            WriteDefinitionLine(ar, "%s\tPoint     < %lf %lf %lf %lf %lf %lf>\r\n", in, r[0], r[1], r[2], r[3], r[4],
                                r[5]);
        }
        WriteWheel(ar, "Wheel1", m_Wheel1);
        WriteWheel(ar, "Wheel2", m_Wheel2);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    C3dObjectEngin::Serialize(ar, version, world);
    int count = 0;
    ReadDefinitionKey(ar, "NumOfPoint          < %d >", &count);
    if (count < 0 || count > kMaxPoints) {
        DefinitionReadFailure(ar, "a point-vector track gives an impossible number of points");
        // Reading goes on with a count forced into range, which bounds the loop below after the
        // failure has been reported.
        count = std::clamp(count, 0, kMaxPoints);
    }
    // The store holds what the Point lines give: a count larger than the lines that follow cannot
    // make the reader take the wheel lines as points.
    m_PointVec.clear();
    // Both counters must return to 0 together with the vector, since AddPointVec trusts them for
    // where to write and when to grow.
    m_NumOfPoint = m_Capacity = 0;
    for (int i = 0; i < count; ++i) {
        CString line;
        if (!ReadDefinitionLine(ar, line)) {
            DefinitionReadFailure(ar, "the file ends inside a point-vector track");
            return;
        }
        if (std::strncmp(line.GetString(), "Point", 5) != 0) {
            // The line belongs to what follows the points, so it is put back for the wheel readers
            // before the loop ends.
            UnreadDefinitionLine(ar, line);
            DefinitionReadFailure(ar, "a point-vector track holds fewer points than it says");
            break;
        }
        // Starting from zeros gives a defined value to any number the line fails to supply.
        double r[6] = {0, 0, 0, 0, 0, 0};
        ScanDefinitionKey(line, "Point     < %lf %lf %lf %lf %lf %lf>", &r[0], &r[1], &r[2], &r[3], &r[4], &r[5]);
        AddPointVec(r);
    }
    // Drops the spare room left by growing in tens: 12 points had grown the store to 20 and now
    // occupy exactly 72 numbers.
    m_Capacity = m_NumOfPoint;
    m_PointVec.resize(static_cast<size_t>(m_Capacity) * 6);
    ReadWheel(ar, "Wheel1     < %lf %lf %lf %lf >", m_Wheel1);
    ReadWheel(ar, "Wheel2     < %lf %lf %lf %lf >", m_Wheel2);
    ReadClosingLine(ar);
}

bool C3dObjectPointVecTrack::CreateTrack(C3dWorld* world)
{
    // The engine gets the point count and the flat array; any spare room behind the last point is
    // not counted. An empty track passes null, not the address of an empty vector.
    ZelTrack* track = PostEngine().TrackNewCurve(ContextOf(world), m_NumOfPoint,
                                                 m_NumOfPoint > 0 ? m_PointVec.data() : nullptr, m_Wheel1, m_Wheel2);
    m_pTrack = track;
    return track != nullptr;
}

void C3dObjectPointVecTrack::Copy(C3dObjectPointVecTrack* target) const
{
    if (!target)
        return;
    C3dObjectEngin::Copy(target);
    target->m_pTrack = m_pTrack;
    target->m_NumOfPoint = target->m_Capacity = m_NumOfPoint;
    // Copies the used part and leaves out spare room, which is why the target's capacity equals
    // its point count. The target must be another object, because a vector may not be assigned
    // from its own elements.
    target->m_PointVec.assign(m_PointVec.begin(), m_PointVec.begin() + static_cast<std::ptrdiff_t>(m_NumOfPoint) * 6);
    std::copy(m_Wheel1, m_Wheel1 + 4, target->m_Wheel1);
    std::copy(m_Wheel2, m_Wheel2 + 4, target->m_Wheel2);
}
