/*
 * Stores sweep profiles as text blocks in a definition file and converts them to and from spline
 * paths. A profile is a list of segments, type 1 for a line point and 2 or 3 for arcs;
 * WriteProfileBlock and ReadProfileBlock must agree on the block's layout. The conversions walk
 * the profile with its own cursor (SetStart, GetType, GetNext), so a profile cannot be walked by
 * two loops at once. Going to a path turns arcs into points, and coming back does not restore
 * them.
 */
#include "SweepProfileText.h"

#include <cstring>

#include "LibraryMessages.h"
#include "vexel/3dObjectSpline.h"
#include "vexel/3dSplinePath.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "modelio/MWZelProfile.h"

namespace {
// More segments than any profile holds: a block claiming more is damaged.
constexpr int kMaxProfileSegments = 1000000;
} // namespace

namespace vexel {

// Returns 1 with the outputs set, or 0 with them untouched. A line sets just x, y and isArc; an
// arc sets the other values and leaves x and y alone. The call rewinds the profile's cursor, so it
// must not be used inside a GetNext walk.
int ProfileSegmentDetails(CMWZelSegmentArray* profile, int i, double* x, double* y, double* cx, double* cy,
                          double* ex, double* ey, CString* direction, bool* isArc)
{
    if (!profile)
        return 0;
    profile->SetStart();
    const CMWZelSegment* s = profile->GetAt(i);
    if (!s)
        return 0;
    if (s->m_IOenumType == 1) {
        *x = s->m_Points[0][0];
        *y = s->m_Points[0][1];
        *isArc = false;
        return 1;
    }
    if (s->m_IOenumType != 2 && s->m_IOenumType != 3)
        return 0;
    // The turning direction is read from this slot, not from the segment type: exactly -1.0 is
    // "CLW", exactly 1.0 is "CCLW", and other values reject the segment.
    const double marker = s->m_Points[1][2];
    if (marker != -1.0 && marker != 1.0)
        return 0;
    *cx = s->m_Points[0][0];
    *cy = s->m_Points[0][1];
    *ex = s->m_Points[2][0];
    *ey = s->m_Points[2][1];
    *direction = marker == -1.0 ? "CLW" : "CCLW";
    *isArc = true;
    return 1;
}

void WriteProfileBlock(CArchive& ar, const char* header, CMWZelSegmentArray* profile, const char* problem)
{
    CDefinitionIndent deeper;
    const char* in = DefinitionIndent;
    // A null profile is written as a block with a count of 0.
    const int n = profile ? profile->GetCount() : 0;
    WriteDefinitionLine(ar, "\r\n");
    WriteDefinitionLine(ar, "%s%s {\r\n", in, header);
    WriteDefinitionLine(ar, "%s\tSegment Amount    < %d >\r\n", in, n);
    // Numbers are written with the six decimals of %f, so 0.12345678 is stored as 0.123457. The
    // third coordinate is always written as 0.
    for (int i = 0; i < n; ++i) {
        double x = 0, y = 0, cx = 0, cy = 0, ex = 0, ey = 0;
        CString direction;
        bool arc = false;
        if (!ProfileSegmentDetails(profile, i, &x, &y, &cx, &cy, &ex, &ey, &direction, &arc)) {
            ShowLibraryError(problem);
            continue;
        }
        if (!arc)
            WriteDefinitionLine(ar, "%s\tLine     < %f, %f, %f >\r\n", in, x, y, 0.0);
        else if (direction == "CLW")
            WriteDefinitionLine(ar, "%s\tClw     < %f, %f, %f, %f, %f, %f >\r\n", in, cx, cy, 0.0, ex, ey, 0.0);
        else
            WriteDefinitionLine(ar, "%s\tCclw     < %f, %f, %f, %f, %f, %f >\r\n", in, cx, cy, 0.0, ex, ey, 0.0);
    }
    WriteDefinitionLine(ar, "%s}\r\n", in);
}

// Skips blank lines, including the one WriteProfileBlock puts before its header, then needs an
// exact match. Only trailing blanks are trimmed here, and case counts. On a mismatch the line read
// is used up.
bool ReadBlockHeader(CArchive& ar, const char* header)
{
    CString line;
    do {
        if (!ReadDefinitionLine(ar, line)) {
            DefinitionReadFailure(ar, "the file ends inside a block");
            return false;
        }
        line.TrimRight();
    } while (line.IsEmpty());
    if (line != header) {
        CString what;
        what.Format("\"%s\" found where \"%s\" was expected", line.GetString(), header);
        DefinitionReadFailure(ar, what);
        // Another block in its place is passed over whole, so the caller's block still ends at its own line.
        if (IsDefinitionBlockOpener(line))
            SkipDefinitionBlock(ar);
        return false;
    }
    return true;
}

// False means a failure was reported. A bad count leaves the old contents in the profile, but a
// failure in a later segment leaves the segments read so far.
bool ReadProfileBlock(CArchive& ar, const char* header, CMWZelSegmentArray* profile)
{
    CString opener;
    opener.Format("%s {", header);
    if (!ReadBlockHeader(ar, opener))
        return false;
    // A failure inside the profile block passes over the rest of it, so that the caller is left
    // where it would be after a good one.
    auto fail = [&](const char* what) {
        DefinitionReadFailure(ar, what);
        SkipDefinitionBlock(ar);
        return false;
    };
    int n = 0;
    if (!ReadDefinitionKey(ar, "Segment Amount    < %d >", &n))
        return fail("the profile has no segment count");
    if (n < 0 || n > kMaxProfileSegments)
        return fail("a profile segment count is out of range");
    profile->RemoveAll();
    for (int i = 0; i < n; ++i) {
        CString line;
        if (!ReadDefinitionLine(ar, line)) {
            DefinitionReadFailure(ar, "the file ends inside a profile block");
            return false;
        }
        line.TrimRight();
        if (line == "}") {
            // Fewer segments than counted: the profile block has ended here.
            DefinitionReadFailure(ar, "a profile block holds fewer segments than its count");
            // Does not go through fail: the closing brace is already consumed, and skipping
            // further would swallow the rest of the caller's block.
            return false;
        }
        const int blank = line.Find(' ');
        CString word = blank < 0 ? line : line.Left(blank);
        word.Trim();
        const int open = line.Find('<');
        double v[6] = {0, 0, 0, 0, 0, 0};
        const char* values = open < 0 ? "" : line.GetString() + open;
        // The word before the first blank picks the kind, ignoring case, so the "Clw" that is
        // written matches "CLW" here. A word other than LINE or CLW is taken as a type 3 arc if
        // six numbers follow.
        if (word.CompareNoCase("LINE") == 0) {
            if (ScanDefinitionKey(values, "< %lf, %lf, %lf >", &v[0], &v[1], &v[2]) != 3)
                return fail("a profile line segment does not match");
            profile->AddPoint(v[0], v[1], 0);
        } else {
            if (ScanDefinitionKey(values, "< %lf, %lf, %lf, %lf, %lf, %lf >", &v[0], &v[1], &v[2], &v[3], &v[4],
                                  &v[5]) != 6)
                return fail("a profile arc segment does not match");
            // The third and sixth numbers are read but replaced by 0. "Clw < 0, 0, 0, 5, 0, 0 >"
            // becomes AddArc(0, 0, 0, 5, 0, 0, 2).
            profile->AddArc(v[0], v[1], 0, v[3], v[4], 0, word.CompareNoCase("CLW") == 0 ? 2 : 3);
        }
    }
    CString closing;
    if (!ReadDefinitionLine(ar, closing)) {
        DefinitionReadFailure(ar, "the file ends inside a profile block");
        return false;
    }
    return true;
}

// Step 0 of GetArcStep returns the number of steps. A line point, an arc of 8 steps and another
// line point count as 10. The cursor is left rewound.
int ProfilePointCount(CMWZelSegmentArray* profile)
{
    if (!profile)
        return 0;
    int count = 0, type = 0;
    double x, y, z;
    for (profile->SetStart(); profile->GetType(type); profile->GetNext())
        count += type == 1 ? 1 : profile->GetArcStep(x, y, z, 0);
    profile->SetStart();
    return count;
}

// Sizes the vertex array once from ProfilePointCount, then fills it by the same walk; both must
// count points alike, and the checks against n keep the writes inside the array. A null profile
// asks for an array of 0 points.
bool FillPathFromProfile(C3dSplinePath* path, CMWZelSegmentArray* profile)
{
    const int n = ProfilePointCount(profile);
    if (!path || !path->CreateVerticeArray(n))
        return false;
    if (!profile)
        return true;
    int i = 0, type = 0;
    double x = 0, y = 0, z = 0;
    for (profile->SetStart(); profile->GetType(type) && i < n; profile->GetNext()) {
        if (type == 1) {
            profile->GetLine(x, y, z);
            path->Vertices->GetPoint(i++)->SetOrigin(x, y, z);
            continue;
        }
        const int steps = profile->GetArcStep(x, y, z, 0);
        // Points start at step 1, since step 0 is the query for the count.
        for (int k = 1; k <= steps && i < n; ++k) {
            profile->GetArcStep(x, y, z, k);
            path->Vertices->GetPoint(i++)->SetOrigin(x, y, z);
        }
    }
    profile->SetStart();
    return true;
}

// Builds the same points as FillPathFromProfile but appends them one by one to a new path, which
// the caller owns. A null profile gives an empty path, not null.
C3dSplinePath* NewPathFromProfile(CMWZelSegmentArray* profile)
{
    auto* path = new C3dSplinePath(PATH_FREEFORM);
    path->m_Method = 0;
    if (!profile)
        return path;
    int type = 0;
    double x = 0, y = 0, z = 0;
    for (profile->SetStart(); profile->GetType(type); profile->GetNext()) {
        if (type == 1) {
            profile->GetLine(x, y, z);
            path->AddVertice(x, y, z);
        } else {
            const int steps = profile->GetArcStep(x, y, z, 0);
            for (int k = 1; k <= steps; ++k) {
                profile->GetArcStep(x, y, z, k);
                path->AddVertice(x, y, z);
            }
        }
        path->SetInitFlags(kInitGpuBuffers);
    }
    profile->SetStart();
    return path;
}

// Each vertex becomes a plain point with z dropped. The profile's old segments are removed first,
// unless an argument is null, when nothing changes.
void ProfileFromPath(const C3dSplinePath* path, CMWZelSegmentArray* profile)
{
    if (!path || !profile)
        return;
    profile->RemoveAll();
    for (int i = 0; i < path->GetCount(); ++i) {
        const C3dPoint* p = path->Vertices->GetPoint(i);
        profile->AddPoint(p->x, p->y, 0);
    }
}

// Needs m_ProfilePath to be present in the source. The name gets a copy number, so "Rail" with
// number 3 becomes "Rail_3". Without a source PathName the copy keeps its own file fields and
// Unit.
void PrepareShapeCopy(const C3dObjectSpline& source, C3dObjectSpline* copy)
{
    CString name;
    name.Format("%s_%d", source.Name.GetString(), static_cast<int>(ObjectCopyNum()));
    copy->Name = name;
    if (!source.PathName.IsEmpty()) {
        copy->FileType = source.FileType;
        copy->PathName = source.PathName;
        copy->FileName = source.FileName;
        copy->Unit = source.Unit;
    }
    source.m_ProfilePath->Copy(copy->m_ProfilePath, 0);
    if (source.m_ProfilePath->Vertices) {
        if (!copy->Vertices)
            copy->Vertices = new C3dPointArray;
        source.m_ProfilePath->Vertices->Copy(copy->Vertices);
    }
    // Marks the buffers, vertices, groups and attachment points as pending, because the data they
    // depend on has just been replaced.
    copy->SetInitFlags(kInitGpuBuffers | kInitVertices | kInitGroups | kInitAttachmentPoints);
}
} // namespace vexel
