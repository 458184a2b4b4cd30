#pragma once
// The profile being drawn for an extrude or lathe object, kept in three forms in step: the segment
// list that is swept and saved, the preview path's vertices, and the grid rows with one record per
// filled row (record i describes row i).

#include "fw/String.h"
#include "modelio/MWZelProfile.h"

#include <array>
#include <functional>
#include <vector>

namespace dravik {

// One grid row: "Line" (a point or an arc's end), "Arc" (an arc centre) or "-" (the entry row).
struct ProfileRow {
    CString type = "-";
    double x = 0, y = 0;
    CString direction = "-";
};

// What a filled row is: kind 0 line point, 1 arc centre, 2 arc end; segment -1 and vertices -1 while
// an arc centre waits for its end.
struct CDialGridExtrCompList {
    int segment = -1;
    int kind = 0;
    int firstVertex = -1;
    int vertexCount = -1;
};

class ProfileEditor {
public:
    // Kinds of the next point: 0 line, 1 clockwise, 2 counter-clockwise, 3 the shorter way.
    enum NextKind { Line = 0, Clockwise = 1, CounterClockwise = 2, Short = 3 };

    // lathe: the messages speak of a lathe object.
    ProfileEditor(CMWZelSegmentArray& segments, bool lathe, std::function<void(const CString&)> message);

    void AddPickedPoint(double x, double y, double z);
    void UndoLastPoint();
    void OnNextPointLine() { m_nextKind = Line; }
    void OnNextPointClockwiseArc() { SetNextArcKind(Clockwise); }
    void OnNextPointCounterClockwiseArc() { SetNextArcKind(CounterClockwise); }
    void OnNextPointShortArc() { SetNextArcKind(Short); }

    // A grid cell typed (columns 0 type, 1 X, 2 Y, 3 direction); the last row is the entry row, or the
    // closing row of a closed profile, which is then opened again and moved.
    void OnCellEdited(int row, int column, const CString& text);

    bool IsProfileOpen() const;
    bool IsNewPoint(double x, double y) const;
    // +1 counter-clockwise, -1 clockwise (also on a tie).
    static int GetShortArcDirection(const double start[2], const double centre[2], const double end[2]);

    const std::vector<ProfileRow>& Rows() const { return m_rows; }
    const std::vector<CDialGridExtrCompList>& Records() const { return m_records; }
    const std::vector<std::array<double, 3>>& PathVertices() const { return m_path; }
    bool ArcCentrePending() const { return m_pending; }
    int NextPointKind() const { return m_nextKind; }
    bool Editing = true;

private:
    void SetNextArcKind(int kind);
    void FillLastRow(bool arc, double x, double y, int direction);
    void AppendEntryRow();
    void RemoveLastSegment();
    void OnEntryRowEdited(int row, int column);
    // Segments replaced from a copy, then the path and every record's vertices laid out again.
    void SetSegments(const std::vector<CMWZelSegment>& segments);
    void RebuildPath();
    int LastSegmentVertices() const;

    CMWZelSegmentArray& m_segments;
    bool m_lathe;
    std::function<void(const CString&)> m_message;
    std::vector<ProfileRow> m_rows;
    std::vector<CDialGridExtrCompList> m_records;
    std::vector<std::array<double, 3>> m_path;
    bool m_pending = false;
    double m_centre[3] = {0, 0, 0};
    int m_pendingKind = 0;
    int m_nextKind = Line;
    bool m_cursorStarted = false;
};

} // namespace dravik
