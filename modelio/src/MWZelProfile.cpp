/*
 * Builds, walks, reads and writes profiles made of line and arc segments. Segments are appended to
 * one list, and a shared cursor picks the one the query methods answer for. An arc stores no start
 * point; it is looked up from the segment before, so the list order is part of the geometry.
 * Reading collects into a separate array and takes it over only once the whole file is accepted.
 * The extrude and sweep classes add little more than the choice of units and of a depth range.
 */
#include "modelio/MWZelProfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "fw/File.h"
#include "fw/NumText.h"
#include "fw/Paths.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxArcStepDeg = 10.0;
// More segments than any profile holds: a file claiming more is damaged.
constexpr std::size_t kMaxSegments = 1000000;

// Multiplier from one unit to another: from 2 to 1, a length of 10 becomes 254. A 0 on either side
// leaves the numbers as they are.
double UnitFactor(int from, int to)
{
    if (from == to || from == 0 || to == 0)
        return 1.0;
    if (from == 2 && to == 1)
        return 25.4;
    if (from == 1 && to == 2)
        return 1.0 / 25.4;
    return 1.0;
}

// Swept angle in degrees from a0 to a1 in the arc's direction, in (0, 360].
double SweptAngle(double a0, double a1, bool ccw)
{
    double d = ccw ? a1 - a0 : a0 - a1;
    // fmod keeps the sign of the dividend, so a negative rest needs a full turn added:
    // counter-clockwise from 170 to -170 gives -340, then 20.
    d = std::fmod(d, 360.0);
    if (d < 0)
        d += 360.0;
    // Equal angles mean a full turn, not an empty arc; the tolerance takes in rounding noise just
    // above 0.
    if (d < 1e-9)
        d = 360.0;
    return d;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string f; in >> f;)
        out.push_back(f);
    return out;
}

// Wants exactly n numbers after the keyword in f[0]. On failure, out may already hold some of
// them.
bool Numbers(const std::vector<std::string>& f, std::size_t n, double* out)
{
    if (f.size() != n + 1)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!fw::ParseDouble(f[i + 1].c_str(), out[i]) || !std::isfinite(out[i]))
            return false;
    return true;
}
} // namespace

// ---- building and cursor ----------------------------------------------------------------------------

void CMWZelSegmentArray::AddPoint(double x, double y, double z)
{
    CMWZelSegment s;
    s.m_IOenumType = 1;
    s.m_Points[0][0] = x;
    s.m_Points[0][1] = y;
    s.m_Points[0][2] = z;
    m_segments.push_back(s);
}

void CMWZelSegmentArray::AddArc(double cx, double cy, double cz, double ex, double ey, double ez, int kind)
{
    CMWZelSegment s;
    s.m_IOenumType = kind == 2 ? 2 : 3;
    s.m_Points[0][0] = cx;
    s.m_Points[0][1] = cy;
    s.m_Points[0][2] = cz;
    s.m_Points[1][0] = cx;
    s.m_Points[1][1] = cy;
    // The marker's z repeats the direction; GetArcStep goes by the segment type instead.
    s.m_Points[1][2] = kind == 2 ? -1.0 : 1.0;
    s.m_Points[2][0] = ex;
    s.m_Points[2][1] = ey;
    s.m_Points[2][2] = ez;
    m_segments.push_back(s);
}

void CMWZelSegmentArray::RemoveAll()
{
    m_segments.clear();
    m_cursor = 0;
}

// Gives null outside the list, which the cursor methods rely on once the cursor stands past the
// last segment. The pointer is good only until the list changes.
const CMWZelSegment* CMWZelSegmentArray::GetAt(int i) const
{
    return i >= 0 && i < GetCount() ? &m_segments[static_cast<std::size_t>(i)] : nullptr;
}

bool CMWZelSegmentArray::GetType(int& type) const
{
    const CMWZelSegment* s = GetAt(m_cursor);
    if (!s)
        return false;
    type = s->m_IOenumType;
    return true;
}

const CMWZelSegment* CMWZelSegmentArray::GetNext()
{
    // The cursor stops at GetCount(), so further calls keep giving null.
    if (m_cursor < GetCount())
        ++m_cursor;
    return GetAt(m_cursor);
}

bool CMWZelSegmentArray::GetLine(double& x, double& y, double& z) const
{
    const CMWZelSegment* s = GetAt(m_cursor);
    if (!s || s->m_IOenumType != 1)
        return false;
    x = s->m_Points[0][0];
    y = s->m_Points[0][1];
    z = s->m_Points[0][2];
    return true;
}

void CMWZelSegmentArray::StartOf(int i, double out[3]) const
{
    // The first segment has none before it and falls back to its own end; start and end angle are
    // then equal, which SweptAngle turns into 360 degrees.
    const CMWZelSegment* s = GetAt(i > 0 ? i - 1 : i);
    const double* p = s ? s->End() : nullptr;
    for (int k = 0; k < 3; ++k)
        out[k] = p ? p[k] : 0.0;
}

int CMWZelSegmentArray::GetArcStep(double& x, double& y, double& z, int k) const
{
    const CMWZelSegment* s = GetAt(m_cursor);
    if (!s || s->m_IOenumType == 1)
        return 0;
    double start[3];
    StartOf(m_cursor, start);
    const double* c = s->m_Points[0];
    const double* e = s->m_Points[2];
    const double a0 = std::atan2(start[1] - c[1], start[0] - c[0]) * 180.0 / kPi;
    const double a1 = std::atan2(e[1] - c[1], e[0] - c[0]) * 180.0 / kPi;
    const bool ccw = s->m_IOenumType == 3;
    const double sweep = SweptAngle(a0, a1, ccw);
    // Rounds up so that no step exceeds the limit: 95 degrees give 10 steps of 9.5. The 1e-9 keeps
    // rounding noise on an exact 90 from adding a tenth step, and max keeps at least one step for
    // a tiny sweep.
    const int n = std::max(1, static_cast<int>(std::ceil(sweep / kMaxArcStepDeg - 1e-9)));
    if (k == 0)
        return n;
    if (k < 1 || k > n)
        return 0;
    // The end point is handed out as stored, not computed, so the next segment joins it without a
    // rounding gap.
    if (k == n) {
        x = e[0];
        y = e[1];
        z = e[2];
        return k;
    }
    const double f = static_cast<double>(k) / n;
    const double r0 = std::hypot(start[0] - c[0], start[1] - c[1]);
    const double r1 = std::hypot(e[0] - c[0], e[1] - c[1]);
    // Start and end may lie at different distances from the centre; radii of 10 and 12 give 11
    // halfway.
    const double r = r0 + (r1 - r0) * f;
    // Clockwise arcs count the angle down: from 90 to 0 in 9 steps, point 3 lies at 60 degrees.
    const double a = (a0 + (ccw ? 1 : -1) * sweep * f) * kPi / 180.0;
    x = c[0] + r * std::cos(a);
    y = c[1] + r * std::sin(a);
    z = start[2] + (e[2] - start[2]) * f;
    return k;
}

void CMWZelSegmentArray::CopySegments(CMWZelSegmentArray* target) const
{
    if (!target || target == this)
        return;
    target->m_segments = m_segments;
    target->m_cursor = 0;
}

// ---- files ------------------------------------------------------------------------------------------

bool CMWZelSegmentArray::ReadProfileFile(const char* path, int unit, int fileUnit, bool depth, double* zLow,
                                         double* zHigh)
{
    if (!path || !*path)
        return false;
    const CString native = fw::ToNativePath(path);
    struct stat st {};
    // Only an ordinary file: a device or pipe named by a model would never end.
    if (::stat(native.GetString(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    std::ifstream in(native.GetString(), std::ios::binary);
    if (!in)
        return false;

    std::vector<CMWZelSegment> read;
    // Segments gather here, so that every early return below leaves this object's own list and
    // cursor untouched.
    CMWZelSegmentArray built;
    int fileOwnUnit = fileUnit;
    double z[2] = {0, 0};
    bool header = false, ended = false;
    for (std::string line; std::getline(in, line);) {
        // getline removes only the "\n", and the binary stream leaves the "\r" in place.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> f = Fields(line);
        if (f.empty() || f[0][0] == '#')
            continue;
        // After END only blank lines and comments may follow.
        if (ended)
            return false;
        if (!header) {
            if (f.size() != 3 || f[0] != "ZEL" || f[1] != "PROFILE" || f[2] != "1")
                return false;
            header = true;
            continue;
        }
        double v[4];
        if (f[0] == "UNIT") {
            if (!Numbers(f, 1, v) || (v[0] != 1 && v[0] != 2))
                return false;
            // Only noted here; the scaling comes after the last line, so UNIT also covers segments
            // listed before it, and a later UNIT line replaces an earlier one.
            fileOwnUnit = static_cast<int>(v[0]);
        } else if (f[0] == "DEPTH" && depth) {
            if (!Numbers(f, 2, z))
                return false;
        } else if (f[0] == "LINE") {
            if (!Numbers(f, 2, v))
                return false;
            built.AddPoint(v[0], v[1], 0);
        } else if (f[0] == "CLW" || f[0] == "CCLW") {
            if (!Numbers(f, 4, v))
                return false;
            built.AddArc(v[0], v[1], 0, v[2], v[3], 0, f[0] == "CLW" ? 2 : 3);
        } else if (f[0] == "END") {
            ended = true;
        } else {
            // Unknown keywords fail the whole file, and so does DEPTH when the caller reads no
            // depth range.
            return false;
        }
        if (built.m_segments.size() > kMaxSegments)
            return false;
    }
    // A file cut short has no END and is refused, even if each line so far was good.
    if (!header || !ended)
        return false;
    // The file's UNIT line wins over fileUnit; with neither, the coordinates count as already
    // being in the wanted unit.
    const double k = UnitFactor(fileOwnUnit ? fileOwnUnit : unit, unit);
    for (CMWZelSegment& s : built.m_segments)
        for (auto& p : s.m_Points) {
            // Only x and y are scaled: z holds the direction marker in an arc's point 1 and is 0
            // elsewhere.
            p[0] *= k;
            p[1] *= k;
        }
    m_segments = std::move(built.m_segments);
    m_cursor = 0;
    // Without a DEPTH line both limits are set to 0, replacing an earlier range.
    if (depth && zLow && zHigh) {
        *zLow = z[0] * k;
        *zHigh = z[1] * k;
    }
    return true;
}

bool CMWZelSegmentArray::WriteProfileFile(const char* path, bool depth, double zLow, double zHigh) const
{
    if (!path || !*path)
        return false;
    // No UNIT line is written, so a later reader has to know the unit. The z of the points is not
    // written either and comes back as 0.
    std::string text = "ZEL PROFILE 1\r\n";
    if (depth)
        text += fw::FormatC("DEPTH %.10g %.10g\r\n", zLow, zHigh);
    for (const CMWZelSegment& s : m_segments) {
        if (s.m_IOenumType == 1)
            text += fw::FormatC("LINE %.10g %.10g\r\n", s.m_Points[0][0], s.m_Points[0][1]);
        else
            text += fw::FormatC("%s %.10g %.10g %.10g %.10g\r\n", s.m_IOenumType == 2 ? "CLW" : "CCLW",
                                s.m_Points[0][0], s.m_Points[0][1], s.m_Points[2][0], s.m_Points[2][1]);
    }
    text += "END\r\n";
    return fw::WriteFileAtomically(fw::ToNativePath(path), text);
}

// ---- extrude and revolution profiles ----------------------------------------------------------------

bool CMWZelExtrude::ResadFile(const char* path, int unit)
{
    return ReadProfileFile(path, unit, 0, true, &m_z1, &m_z2);
}

bool CMWZelExtrude::ReadVericut(void*, const char* name, int unit, int fileUnit)
{
    return ReadProfileFile(name, unit, fileUnit, true, &m_z1, &m_z2);
}

bool CMWZelExtrude::ReadMachineWorksExt(void*, const char* name)
{
    // Unit 0 keeps the coordinates as written, even if the file has a UNIT line.
    return ReadProfileFile(name, 0, 0, true, &m_z1, &m_z2);
}

bool CMWZelExtrude::WriteFile(const char* path, double zLow, double zHigh) const
{
    // The range written is the caller's, not the one held in m_z1 and m_z2.
    return WriteProfileFile(path, true, zLow, zHigh);
}

void CMWZelExtrude::Copy(CMWZelExtrude* target) const
{
    // CopySegments checks for null itself, but the depth values below are written through target
    // directly.
    if (!target)
        return;
    CopySegments(target);
    target->m_z1 = m_z1;
    target->m_z2 = m_z2;
}

bool CMWZelSweep::ResadFile(const char* path, int unit) { return ReadProfileFile(path, unit, 0, false, nullptr, nullptr); }

bool CMWZelSweep::ReadVericut(void*, const char* name, int unit, int fileUnit)
{
    return ReadProfileFile(name, unit, fileUnit, false, nullptr, nullptr);
}

bool CMWZelSweep::ReadMachineWorksRot(void*, const char* name)
{
    return ReadProfileFile(name, 0, 0, false, nullptr, nullptr);
}

bool CMWZelSweep::WriteFile(const char* path) const { return WriteProfileFile(path, false, 0, 0); }

void CMWZelSweep::Copy(CMWZelSweep* target) const { CopySegments(target); }
