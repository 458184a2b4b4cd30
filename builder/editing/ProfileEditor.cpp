/*
 * Turns picked or typed points into a profile of line points and arcs, keeping the table rows and
 * the path's vertices in step with the segment array. A line point takes one row; an arc takes
 * two, its centre and then its end, and joins the segments only when the end is given. Each filled
 * row has a record at the same index naming its segment and vertices, and an open profile has one
 * more row for entry. Input in the last row goes through AddPickedPoint like a pick, while edits
 * to earlier rows rebuild the segments and then the path.
 */
#include "editing/ProfileEditor.h"

#include "zelapi.h"

#include <cmath>
#include <cstdlib>

namespace dravik {
namespace {

// OnEntryRowEdited compares against these exact texts, including the trailing space of the second,
// so both places must change together.
const char* DirectionText(int direction) {
    switch (direction) {
    case 0: return "Clock-Wise";
    case 1: return "CounterClock-Wise ";
    default: return "Short";
    }
}

} // namespace

ProfileEditor::ProfileEditor(CMWZelSegmentArray& segments, bool lathe, std::function<void(const CString&)> message)
    : m_segments(segments), m_lathe(lathe), m_message(std::move(message)) {
    m_segments.RemoveAll();
    AppendEntryRow();
}

// Compares the last path vertex with the first segment's point, within 1e-8 in x and y. A single
// segment counts as open, since its end is also the start.
bool ProfileEditor::IsProfileOpen() const {
    const int count = m_segments.GetCount();
    if (count <= 1 || m_path.empty()) return true;
    const double* first = m_segments.GetAt(0)->m_Points[0];
    const auto& last = m_path.back();
    return !(std::fabs(last[0] - first[0]) < 1e-8 && std::fabs(last[1] - first[1]) < 1e-8);
}

// The comparison is exact, so only a repeat of the very same coordinates is refused, not a point
// close by.
bool ProfileEditor::IsNewPoint(double x, double y) const {
    const int count = m_segments.GetCount();
    if (count == 0) return true;
    const double* end = m_segments.GetAt(count - 1)->End();
    return !(x == end[0] && y == end[1]);
}

// Measures the arc about the up and the down normal and returns 1 when the up angle is smaller: 90
// against 270 gives 1, which callers turn into type 3. Equal angles give -1, so type 2.
int ProfileEditor::GetShortArcDirection(const double start[2], const double centre[2], const double end[2]) {
    const double s[3] = {start[0], start[1], 0}, c[3] = {centre[0], centre[1], 0}, e[3] = {end[0], end[1], 0};
    const double up[3] = {0, 0, 1.0}, down[3] = {0, 0, -1.0};
    double a = 0, b = 0;
    ZelAPI_Angle_Arc(s, c, e, up, &a);
    ZelAPI_Angle_Arc(s, c, e, down, &b);
    return b > a ? 1 : -1;
}

void ProfileEditor::AppendEntryRow() { m_rows.push_back(ProfileRow{}); }

// Call it after the path has been extended: the test for a new entry row looks at the last vertex,
// and a point that closes the profile must leave the table without one.
void ProfileEditor::FillLastRow(bool arc, double x, double y, int direction) {
    if (m_rows.empty()) return;
    ProfileRow& row = m_rows.back();
    row.type = arc ? "Arc" : "Line";
    row.x = x;
    row.y = y;
    row.direction = arc ? DirectionText(direction) : "-";
    if (IsProfileOpen()) AppendEntryRow();
}

void ProfileEditor::AddPickedPoint(double x, double y, double z) {
    if (!Editing || !IsProfileOpen() || !IsNewPoint(x, y)) return;
    const int k = m_nextKind;
    if (!m_pending && k == Line) {
        m_segments.AddPoint(x, y, z);
        m_cursorStarted = true;
        m_path.push_back({x, y, z});
        const int vertex = static_cast<int>(m_path.size()) - 1;
        m_records.push_back({m_segments.GetCount() - 1, 0, vertex, 1});
        FillLastRow(false, x, y, 0);
    } else if (m_pending) {
        // The pending kind is 0 clockwise, 1 counterclockwise or 2 short; the segment types are 2
        // and 3, so short has to be resolved now that start, centre and end are all known.
        int type = m_pendingKind == 0 ? 2 : 3;
        if (m_pendingKind == 2) {
            const double* last = m_segments.GetAt(m_segments.GetCount() - 1)->End();
            const double start[2] = {last[0], last[1]}, centre[2] = {m_centre[0], m_centre[1]}, end[2] = {x, y};
            type = GetShortArcDirection(start, centre, end) == 1 ? 3 : 2;
        }
        m_segments.AddArc(m_centre[0], m_centre[1], m_centre[2], x, y, z, type);
        // GetArcStep reads the segment under the array's cursor, so the cursor is walked to the
        // arc just added. SetStart already stands on the first, hence two steps for three
        // segments.
        m_segments.SetStart();
        for (int i = 1; i < m_segments.GetCount(); ++i)
            m_segments.GetNext();
        double px = 0, py = 0, pz = 0;
        // Step 0 yields the number of steps; steps 1 to n yield the vertices.
        const int n = m_segments.GetArcStep(px, py, pz, 0);
        for (int i = 1; i <= n; ++i) {
            m_segments.GetArcStep(px, py, pz, i);
            m_path.push_back({px, py, pz});
        }
        const int segment = m_segments.GetCount() - 1;
        const int first = static_cast<int>(m_path.size()) - n;
        // The centre's placeholder record gets the real segment, and both rows of the arc share
        // one vertex span.
        m_records.back() = {segment, 1, first, n};
        m_records.push_back({segment, 2, first, n});
        m_pending = false;
        FillLastRow(false, x, y, 0);
    } else {
        m_centre[0] = x;
        m_centre[1] = y;
        m_centre[2] = z;
        // Segment -1 marks a centre that waits for its end point; OnCellEdited and RebuildPath
        // test for it.
        m_records.push_back({-1, 1, -1, -1});
        m_pending = true;
        m_nextKind = Line;
        m_pendingKind = k - 1;
        FillLastRow(true, x, y, k - 1);
    }
}

void ProfileEditor::SetNextArcKind(int kind) {
    if (m_pending) {
        // The waiting centre is entered again with the new kind.
        const ProfileRow centre = m_rows[m_rows.size() - 2];
        // The undo resets m_nextKind to Line, so the new kind must be set after it and before the
        // centre is added again.
        UndoLastPoint();
        m_nextKind = kind;
        AddPickedPoint(centre.x, centre.y, 0);
    } else if (m_cursorStarted) {
        m_nextKind = kind;
    } else {
        m_message(m_lathe ? "Can't start a lathe object with an arc center point"
                          : "Can't start an extrude object with an arc center point");
    }
}

// Copies all segments but the last by value before emptying the array, then adds them again. Point
// 0 holds a line point or an arc's centre, point 2 an arc's end.
void ProfileEditor::RemoveLastSegment() {
    std::vector<CMWZelSegment> kept;
    for (int i = 0; i + 1 < m_segments.GetCount(); ++i)
        kept.push_back(*m_segments.GetAt(i));
    m_segments.RemoveAll();
    for (const CMWZelSegment& s : kept) {
        if (s.m_IOenumType == 1)
            m_segments.AddPoint(s.m_Points[0][0], s.m_Points[0][1], s.m_Points[0][2]);
        else
            m_segments.AddArc(s.m_Points[0][0], s.m_Points[0][1], s.m_Points[0][2], s.m_Points[2][0],
                              s.m_Points[2][1], s.m_Points[2][2], s.m_IOenumType);
    }
    m_segments.SetStart();
    for (int i = 1; i < m_segments.GetCount(); ++i)
        m_segments.GetNext();
}

void ProfileEditor::UndoLastPoint() {
    if (!Editing) return;
    const bool wasOpen = IsProfileOpen();
    // An open profile ends with the entry row, so the last filled row is second from the end; in a
    // closed one it is the last. It must be read before anything is removed.
    const size_t rowsBack = wasOpen ? 2 : 1;
    if (m_pending) {
        m_nextKind = Line;
        m_pending = false;
        // A waiting centre has only a row and a record; no segment or vertex exists for it yet.
        m_rows.erase(m_rows.end() - static_cast<long>(rowsBack));
        m_records.pop_back();
        return;
    }
    if (m_segments.GetCount() < 2) {
        m_segments.RemoveAll();
        m_path.clear();
        m_rows.clear();
        m_records.clear();
        AppendEntryRow();
        m_cursorStarted = false;
        return;
    }
    const CDialGridExtrCompList last = m_records.back();
    const int vertices = last.vertexCount > 0 ? last.vertexCount : 1;
    RemoveLastSegment();
    m_path.resize(m_path.size() - static_cast<size_t>(vertices));
    // An arc loses its centre and end rows together. With rows point, centre, end, entry, "at" is
    // index 2 and indexes 1 and 2 go, leaving point and entry.
    const size_t rowsToRemove = last.kind == 2 ? 2 : 1;
    const auto at = m_rows.end() - static_cast<long>(rowsBack);
    m_rows.erase(at - static_cast<long>(rowsToRemove - 1), at + 1);
    m_records.resize(m_records.size() - rowsToRemove);
    if (!wasOpen) AppendEntryRow();
}

// Empties the array before reading the argument, so the caller must pass copies, as OnCellEdited
// does.
void ProfileEditor::SetSegments(const std::vector<CMWZelSegment>& segments) {
    m_segments.RemoveAll();
    for (const CMWZelSegment& s : segments) {
        if (s.m_IOenumType == 1)
            m_segments.AddPoint(s.m_Points[0][0], s.m_Points[0][1], s.m_Points[0][2]);
        else
            m_segments.AddArc(s.m_Points[0][0], s.m_Points[0][1], s.m_Points[0][2], s.m_Points[2][0],
                              s.m_Points[2][1], s.m_Points[2][2], s.m_IOenumType);
    }
    m_segments.SetStart();
    for (int i = 1; i < m_segments.GetCount(); ++i)
        m_segments.GetNext();
}

// An edited arc may have a different number of steps, which shifts the vertices behind it, so all
// spans are computed afresh and written back to the records. The cursor moves along with i because
// GetArcStep depends on it.
void ProfileEditor::RebuildPath() {
    m_path.clear();
    std::vector<std::pair<int, int>> spans;
    m_segments.SetStart();
    for (int i = 0; i < m_segments.GetCount(); ++i) {
        if (i > 0) m_segments.GetNext();
        const CMWZelSegment* s = m_segments.GetAt(i);
        const int first = static_cast<int>(m_path.size());
        double x = 0, y = 0, z = 0;
        const int n = s->m_IOenumType == 1 ? 0 : m_segments.GetArcStep(x, y, z, 0);
        // Without arc steps the end point alone stands for the segment, so each span holds at
        // least one vertex.
        if (n == 0) {
            m_path.push_back({s->End()[0], s->End()[1], s->End()[2]});
        } else {
            for (int k = 1; k <= n; ++k) {
                m_segments.GetArcStep(x, y, z, k);
                m_path.push_back({x, y, z});
            }
        }
        spans.emplace_back(first, static_cast<int>(m_path.size()) - first);
    }
    for (CDialGridExtrCompList& r : m_records)
        if (r.segment >= 0 && r.segment < static_cast<int>(spans.size())) {
            r.firstVertex = spans[r.segment].first;
            r.vertexCount = spans[r.segment].second;
        }
}

void ProfileEditor::OnCellEdited(int row, int column, const CString& text) {
    if (!Editing || row < 0 || row >= static_cast<int>(m_rows.size())) return;
    ProfileRow& cells = m_rows[row];
    const double value = std::atof(text.GetString());
    if (column == 0) cells.type = text;
    if (column == 1) cells.x = value;
    if (column == 2) cells.y = value;
    if (column == 3) cells.direction = text;
    // In an open profile this is the entry row; in a closed one it is the closing point, which
    // OnEntryRowEdited takes out and adds again.
    if (row == static_cast<int>(m_records.size()) || row == static_cast<int>(m_rows.size()) - 1) {
        OnEntryRowEdited(row, column);
        return;
    }
    const CDialGridExtrCompList r = m_records[row];
    // The waiting centre is not in the segment array, so only its stored coordinates change.
    if (r.segment < 0) {
        m_centre[0] = cells.x;
        m_centre[1] = cells.y;
        return;
    }
    std::vector<CMWZelSegment> segments;
    for (int i = 0; i < m_segments.GetCount(); ++i)
        segments.push_back(*m_segments.GetAt(i));
    CMWZelSegment& s = segments[r.segment];
    if (r.kind == 1) {
        s.m_Points[0][0] = cells.x;
        s.m_Points[0][1] = cells.y;
        if (column == 3) {
            int type = cells.direction == "Clock-Wise" ? 2 : 3;
            // The arc starts where the previous segment ends, so "Short" can be resolved only from
            // the second segment on.
            if (cells.direction == "Short" && r.segment > 0) {
                const double* start = segments[r.segment - 1].End();
                const double a[2] = {start[0], start[1]}, c[2] = {s.m_Points[0][0], s.m_Points[0][1]},
                             e[2] = {s.m_Points[2][0], s.m_Points[2][1]};
                type = GetShortArcDirection(a, c, e) == 1 ? 3 : 2;
            }
            s.m_IOenumType = type;
            s.m_Points[1][2] = type == 2 ? -1.0 : 1.0;
        }
    } else {
        double* point = r.kind == 0 ? s.m_Points[0] : s.m_Points[2];
        point[0] = cells.x;
        point[1] = cells.y;
    }
    SetSegments(segments);
    RebuildPath();
}

void ProfileEditor::OnEntryRowEdited(int row, int column) {
    ProfileRow& cells = m_rows[row];
    // Type and direction follow each other: "Line" forces "-", and an arc with "-" gets
    // "Clock-Wise". The direction column does the same in reverse.
    if (column == 0) {
        if (cells.type == "Line")
            cells.direction = "-";
        else if (cells.direction == "-")
            cells.direction = "Clock-Wise";
    }
    if (column == 3) {
        if (cells.direction == "-")
            cells.type = "Line";
        else if (cells.type == "Line")
            cells.type = "Arc";
    }
    if (!(cells.type == "Line") && !(cells.type == "Arc")) return;
    // A copy is needed because the undo and the add below change m_rows, which can leave the
    // reference dangling.
    const ProfileRow typed = cells;
    if (typed.type == "Arc") {
        if (row == 0) {
            m_message(m_lathe ? "Can't start a lathe object with an arc center point"
                              : "Can't start an extrude object with an arc center point");
            return;
        }
        if (m_rows[row - 1].type == "Arc") {
            m_message(m_lathe ? "Can't create a lathe object with 2 consecutive arc center points"
                              : "Can't create an extrude object with 2 consecutive arc center points");
            return;
        }
        m_nextKind = typed.direction == "Clock-Wise" ? Clockwise
                     : typed.direction == "CounterClock-Wise " ? CounterClockwise
                                                               : Short;
    }
    if (!IsProfileOpen()) {
        // The closing point moved: its segment (with both rows of an arc) goes, and the typed point is
        // added in the entry row that opens, so every row keeps its record.
        const int kind = m_nextKind;
        m_nextKind = Line;
        UndoLastPoint();
        m_nextKind = kind;
        // The undo has appended a fresh entry row, so back() is that row and not the closing
        // point.
        m_rows.back().type = typed.type;
        m_rows.back().direction = typed.direction;
    }
    AddPickedPoint(typed.x, typed.y, 0);
}

} // namespace dravik
