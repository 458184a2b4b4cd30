// Profiles drawn point by point: segments, preview vertices, rows and records kept in step.
#include "editing/ProfileEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dravik;

namespace {

// The coordinates matter for 'p' alone; their defaults let the other commands be written as just a
// letter.
struct Pick {
    char command;  // 'p' point, 'L' line, 'C' clockwise, 'W' counter-clockwise, 'S' short, 'U' undo
    double x = 0, y = 0;
};

// The order of the members matters: the editor works on the profile and reports into the messages,
// so both must be constructed before it. The callback captures this, so a copied or moved Drawn
// would still report into the old one.
struct Drawn {
    CMWZelExtrude profile;
    std::vector<std::string> messages;
    ProfileEditor editor{profile, false, [this](const CString& m) { messages.push_back(m.GetString()); }};

    // Commands act on the current state, so Run may be called again to continue a drawing.
    void Run(const std::vector<Pick>& picks) {
        for (const Pick& p : picks) switch (p.command) {
            case 'p': editor.AddPickedPoint(p.x, p.y, 0); break;
            case 'L': editor.OnNextPointLine(); break;
            case 'C': editor.OnNextPointClockwiseArc(); break;
            case 'W': editor.OnNextPointCounterClockwiseArc(); break;
            case 'S': editor.OnNextPointShortArc(); break;
            case 'U': editor.UndoLastPoint(); break;
            }
    }
    // Every filled row has its record, every record of a segment names that segment's vertices.
    void ExpectInStep() const {
        const auto& rows = editor.Rows();
        const auto& records = editor.Records();
        // An open profile ends in an empty entry row for the next point, which has no record yet.
        // A closed one has no such row.
        const size_t filled = rows.size() - (editor.IsProfileOpen() ? 1 : 0);
        ASSERT_EQ(records.size(), filled);
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(std::string(rows[i].type.GetString()), records[i].kind == 1 ? "Arc" : "Line") << i;
            // A negative segment means there is no segment to compare with, and it must not be
            // used as an index.
            if (records[i].segment < 0) continue;
            const CMWZelSegment* s = profile.GetAt(records[i].segment);
            // An arc takes two rows, first its centre and then its end. The Arc row is compared
            // with the segment's first point, the centre, and the other rows with the segment's
            // end.
            const double* at = records[i].kind == 1 ? s->m_Points[0] : s->End();
            EXPECT_EQ(rows[i].x, at[0]) << i;
            EXPECT_EQ(rows[i].y, at[1]) << i;
            // The last vertex of the record's run is where the segment ends, also for an arc
            // broken into many vertices. The index needs a vertexCount of at least 1.
            const auto& v = editor.PathVertices()[records[i].firstVertex + records[i].vertexCount - 1];
            EXPECT_DOUBLE_EQ(v[0], s->End()[0]) << i;
        }
    }
};

} // namespace

// The first point is a segment of its own, so a square closed by five points has five. In the
// types 1 is a line, 2 a clockwise and 3 a counter-clockwise arc.
TEST(ProfileEditorModel, EditSequences) {
    // The counts differ in a fixed way: an arc adds one segment but two rows and two records, and
    // an open profile has one row more than records. For (10,0), centre (0,0), end (0,10) that
    // gives 2 segments, 4 rows and 3 records.
    struct Case {
        const char* what;
        std::vector<Pick> picks;
        int segments, rows, records;
        bool open;
        std::vector<int> types;
    } cases[] = {
        {"closed square, a sixth pick ignored",
         {{'p', 0, 0}, {'p', 10, 0}, {'p', 10, 10}, {'p', 0, 10}, {'p', 0, 0}, {'p', 5, 5}}, 5, 5, 5, false,
         {1, 1, 1, 1, 1}},
        {"a repeated point is no new point", {{'p', 0, 0}, {'p', 0, 0}, {'p', 4, 0}}, 2, 3, 2, true, {1, 1}},
        {"short way with 90 against 270 turns counter-clockwise",
         {{'p', 10, 0}, {'S'}, {'p', 0, 0}, {'p', 0, 10}}, 2, 4, 3, true, {1, 3}},
        {"short way on a tie turns clockwise", {{'p', 10, 0}, {'S'}, {'p', 0, 0}, {'p', -10, 0}}, 2, 4, 3, true, {1, 2}},
        {"undoing an arc removes its two rows and records",
         {{'p', 10, 0}, {'C'}, {'p', 0, 0}, {'p', 0, -10}, {'U'}}, 1, 2, 1, true, {1}},
        {"undoing a waiting centre", {{'p', 10, 0}, {'W'}, {'p', 0, 0}, {'U'}}, 1, 2, 1, true, {1}},
        {"a new arc kind enters the waiting centre again",
         {{'p', 10, 0}, {'C'}, {'p', 0, 0}, {'W'}, {'p', 0, 10}}, 2, 4, 3, true, {1, 3}},
        {"undo of a closed profile re-opens it",
         {{'p', 0, 0}, {'p', 10, 0}, {'p', 10, 10}, {'p', 0, 0}, {'U'}}, 3, 4, 3, true, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawn d;
        d.Run(c.picks);
        EXPECT_EQ(d.profile.GetCount(), c.segments);
        EXPECT_EQ(static_cast<int>(d.editor.Rows().size()), c.rows);
        EXPECT_EQ(static_cast<int>(d.editor.Records().size()), c.records);
        EXPECT_EQ(d.editor.IsProfileOpen(), c.open);
        std::vector<int> types;
        for (int i = 0; i < d.profile.GetCount(); ++i)
            types.push_back(d.profile.GetAt(i)->m_IOenumType);
        EXPECT_EQ(types, c.types);
        d.ExpectInStep();
        // None of these sequences may complain, not even the ignored pick or the repeated point.
        EXPECT_TRUE(d.messages.empty());
    }
}

TEST(ProfileEditorModel, AnArcCannotStartTheProfile) {
    Drawn d;
    d.Run({{'C'}});
    EXPECT_EQ(d.messages, std::vector<std::string>{"Can't start an extrude object with an arc center point"});
    // The refusal also leaves the kind at Line, so the point picked next starts the profile
    // normally instead of being taken for a centre.
    EXPECT_EQ(d.editor.NextPointKind(), ProfileEditor::Line);
    d.Run({{'p', 3, 4}});
    EXPECT_EQ(d.profile.GetCount(), 1);
    EXPECT_FALSE(d.editor.ArcCentrePending());
}

// Rows and columns count from 0: column 0 holds the type, 1 the X value and 3 the direction. An
// edit goes through the same records as drawing, so the same consistency check applies after it.
TEST(ProfileEditorModel, RowEditsKeepEveryRowOnItsOwnSegmentAndVertices) {
    // Moving a closing point off the start brings the entry row back: the square goes from 5 rows
    // to 6. The closing arc turns into a line, so its centre row goes while the entry row comes,
    // and the count stays at 4.
    struct Case {
        const char* what;
        std::vector<Pick> picks;
        int row, column;
        const char* text;
        int segments, rows;
        bool open;
        std::vector<int> types;
    } cases[] = {
        {"a direction edit re-tessellates the arc, later rows follow",
         {{'p', 10, 0}, {'C'}, {'p', 0, 0}, {'p', 0, 10}, {'p', 5, 15}}, 1, 3, "CounterClock-Wise ", 3, 5, true,
         {1, 3, 1}},
        {"moving the closing line point opens the profile",
         {{'p', 0, 0}, {'p', 10, 0}, {'p', 10, 10}, {'p', 0, 10}, {'p', 0, 0}}, 4, 1, "1", 5, 6, true,
         {1, 1, 1, 1, 1}},
        {"moving the end of a closing arc opens the profile",
         {{'p', 0, 0}, {'p', 10, 0}, {'C'}, {'p', 5, 0}, {'p', 0, 0}}, 3, 1, "2", 3, 4, true, {1, 1, 1}},
        {"a direction alone leaves an untyped entry row as it is", {{'p', 10, 0}}, 1, 3, "Short", 1, 2, true, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawn d;
        d.Run(c.picks);
        const size_t verticesBefore = d.editor.PathVertices().size();
        d.editor.OnCellEdited(c.row, c.column, c.text);
        EXPECT_EQ(d.profile.GetCount(), c.segments);
        EXPECT_EQ(static_cast<int>(d.editor.Rows().size()), c.rows);
        EXPECT_EQ(d.editor.IsProfileOpen(), c.open);
        std::vector<int> types;
        for (int i = 0; i < d.profile.GetCount(); ++i)
            types.push_back(d.profile.GetAt(i)->m_IOenumType);
        EXPECT_EQ(types, c.types);
        d.ExpectInStep();
        // Singles out the direction edit. The arc from (10,0) to (0,10) sweeps 270 degrees
        // clockwise but 90 the other way, so it needs fewer vertices afterwards. The last case
        // edits the same cell but has one segment.
        if (c.row == 1 && c.column == 3 && c.segments == 3) {
            EXPECT_LT(d.editor.PathVertices().size(), verticesBefore);
        }
    }

    // Typing Arc into the first row meets the same rule as the arc command, and nothing may be
    // added to the profile.
    Drawn first;
    first.editor.OnCellEdited(0, 0, "Arc");
    EXPECT_EQ(first.messages, std::vector<std::string>{"Can't start an extrude object with an arc center point"});
    EXPECT_EQ(first.profile.GetCount(), 0);
}
