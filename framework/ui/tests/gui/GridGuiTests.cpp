/*
 * Works the grid control with simulated mouse and keyboard input and checks what its owner window
 * hears. The model holds the columns and rows, the grid owns the model and shows it, and the test
 * frame records the notifications that reach it in vectors. Notifications may arrive after the
 * input call returns, so the tests wait for a vector to fill before they compare it. A separate
 * test at the end checks theme colours and the scroll hook on a grid of its own.
 */
#include "UiTestKit.h"

#include "ui/Commands.h"
#include "ui/GridCtrl.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

namespace {

// A program's grid: points with the empty entry row at the end.
class CPointGridModel : public CGridModel {
public:
    // These six columns fix the cell order: AddEmptyRow and AddPoint must both supply their cells
    // in this sequence.
    CPointGridModel() {
        InsertColumn(0, "Name", 90);
        InsertColumn(1, "X", 80);
        InsertColumn(2, "Type", 80);
        InsertColumn(3, "On", 40);
        InsertColumn(4, "Color", 60);
        InsertColumn(5, "", 70);
    }
    // Gives the entry row the same kinds of cells as a point row, except for the last column,
    // where a text cell stands in place of the button.
    void AddEmptyRow() override {
        CGridRow row;
        row.cells = {CGridCell::Text(""),
                     CGridCell::Double(0.0),
                     CGridCell::Option("", {"Line", "Arc"}),
                     CGridCell::Check(FALSE),
                     CGridCell::Colour(RGB(255, 255, 255)),
                     CGridCell::Text("", true)};
        AddRow(std::move(row));
    }
    void AddPoint(const char* name, double x, const char* type, bool on, COLORREF colour) {
        CGridRow row;
        row.cells = {
            CGridCell::Text(name), CGridCell::Double(x, 3),   CGridCell::Option(type, {"Line", "Arc"}),
            CGridCell::Check(on),  CGridCell::Colour(colour), CGridCell::Button("More...", 62)};
        row.cells[0].background = RGB(0xF8, 0xF8, 0xF8);
        AddRow(std::move(row));
    }
};

class CGridTestFrame : public wxFrame {
public:
    CGridTestFrame() : wxFrame(nullptr, wxID_ANY, "Grid", wxPoint(60, 60), wxSize(520, 260)) {
        // The handlers are bound on the frame and not on the grid, so an entry in a vector proves
        // that the event got as far as the owner.
        Bind(wxEVT_CUSTOMGRID_NOTIFY, [this](CGridNotifyEvent& e) {
            notes.push_back({e.GetRow(), e.GetCode()});
        });
        Bind(wxEVT_CUSTOMGRID_ITEM_CHANGED, [this](CGridNotifyEvent& e) {
            changes.push_back({e.GetRow(), e.GetCol()});
        });
        // Bound without an id, so it takes any menu command; the wx id is turned back into the
        // program's own number before it is stored.
        Bind(wxEVT_MENU, [this](wxCommandEvent& e) { commands.push_back(CommandIdFromWx(e.GetId())); });
        Bind(wxEVT_CUSTOMGRID_SELECTION_CHANGED, [this](CGridNotifyEvent& e) {
            selections.push_back({e.GetRow(), e.GetCol()});
            // The owner moves the current cell itself: no second notification for that.
            if (auto* grid = dynamic_cast<CGridCtrl*>(e.GetEventObject()); grid && e.GetCol() == 2)
                grid->SetGridCursor(e.GetRow(), 1);
        });
    }
    std::vector<std::pair<int, int>> selections;
    std::vector<std::pair<int, UINT>> notes;
    std::vector<std::pair<int, int>> changes;
    std::vector<UINT> commands;
};

class GridGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CGridTestFrame;
        auto model = std::make_unique<CPointGridModel>();
        // Taken before the move, since the unique_ptr is empty afterwards. The grid owns the model
        // from then on, so this pointer is valid only while the grid lives.
        points = model.get();
        grid = new CGridCtrl(frame, 1597, std::move(model));
        // The rows go in after the grid exists, so the grid has to follow changes of its model.
        // The entry row must be added last.
        points->AddPoint("P1", 1.5, "Line", true, RGB(255, 0, 0));
        points->AddPoint("P2", -2.25, "Arc", false, RGB(0, 0, 255));
        points->AddPoint("P3", 10, "Line", true, RGB(0, 160, 0));
        points->AddEmptyRow();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(grid, 1, wxEXPAND);
        frame->SetSizer(sizer);
        uitest::ShowAndSettle(frame);
    }
    void TearDown() override {
        frame->Destroy();
        uitest::Settle(30);
    }
    // CellToRect answers in unscrolled grid coordinates. The scroll offset is applied first, then
    // the result is taken as a position in the inner grid window, which does not include the
    // header.
    wxPoint CellCentre(int row, int col) const {
        const wxRect r = grid->CellToRect(row, col);
        const wxPoint p = grid->CalcScrolledPosition(r.GetPosition());
        return grid->GetGridWindow()->ClientToScreen(p + wxPoint(r.width / 2, r.height / 2));
    }
    void Click(int row, int col) {
        wxUIActionSimulator sim;
        sim.MouseMove(CellCentre(row, col));
        // Lets the grid handle the pointer's motion before the button goes down; the wait after
        // the click lets the selection and its events arrive.
        uitest::Settle(40);
        sim.MouseClick();
        uitest::Settle(80);
    }

    CGridTestFrame* frame = nullptr;
    CGridCtrl* grid = nullptr;
    CPointGridModel* points = nullptr;
};

TEST_F(GridGuiTest, ShowsCellsAndDeleteKeyNotifiesPerRow) {
    // Three points and the entry row.
    EXPECT_EQ(grid->GetNumberRows(), 4);
    EXPECT_EQ(grid->GetCellValue(1, 1), "-2.250");
    const wxImage shot = uitest::CaptureClient(frame);
    // The screenshot covers the frame's client area, so the screen position is converted to that
    // origin before the pixel is looked up.
    uitest::SavePng(shot, "grid");
    // The red swatch of row 0 is drawn in the colour column.
    const wxPoint swatch = frame->ScreenToClient(CellCentre(0, 4));
    // Colours are packed with red in the low byte, so 0x0000FF is the red of P1.
    EXPECT_TRUE(uitest::SameColour(uitest::PixelAt(shot, swatch.x, swatch.y), 0x0000FF, 40));

    Click(1, 0);
    wxUIActionSimulator sim;
    sim.Char(WXK_DELETE);
    ASSERT_TRUE(uitest::WaitUntil([&] { return !frame->notes.empty(); }, 2000));
    EXPECT_EQ(frame->notes, (std::vector<std::pair<int, UINT>>{{1, GRID_NOTIFY_ROW_DELETED}}));
    EXPECT_EQ(grid->GetNumberRows(), 3);
    // P3 has moved up from row 2 to row 1, which makes row 2 the entry row for the next step.
    EXPECT_EQ(grid->GetCellValue(1, 0), "P3");

    // The empty entry row is never deleted.
    Click(2, 0);
    sim.Char(WXK_DELETE);
    uitest::Settle(100);
    EXPECT_EQ(grid->GetNumberRows(), 3);
    // The refused deletion must not notify either: the count stays at the one note from before.
    EXPECT_EQ(frame->notes.size(), 1u);
}

TEST_F(GridGuiTest, EditsAndClicksReachTheOwner) {
    // Typing into a cell and Enter commits it: the owner hears of it once, posted.
    Click(0, 0);
    wxUIActionSimulator sim;
    // Typing on a selected cell opens its editor and replaces the old text: the cell ends as "Q7",
    // not "P1Q7".
    sim.Text("Q7");
    uitest::Settle(80);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(uitest::WaitUntil([&] { return !frame->changes.empty(); }, 2000));
    EXPECT_EQ(frame->changes.front(), std::make_pair(0, 0));
    EXPECT_EQ(points->ReadCell(0, 0), "Q7");

    // Selecting a cell tells the owner once, even when its handler moves the current cell.
    frame->selections.clear();
    Click(1, 2);
    ASSERT_TRUE(uitest::WaitUntil([&] { return !frame->selections.empty(); }, 2000));
    // The wait above ends at the first entry; this one gives an unwanted second notification time
    // to arrive before the comparison.
    uitest::Settle(100);
    EXPECT_EQ(frame->selections, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(grid->GetGridCursorCol(), 1);

    // A check cell toggles with one click.
    frame->changes.clear();
    Click(1, 3);
    ASSERT_TRUE(uitest::WaitUntil([&] { return !frame->changes.empty(); }, 2000));
    // P2 was added unchecked, so a single click has to bring it to "1".
    EXPECT_EQ(points->ReadCell(1, 3), "1");

    // The push-button cell sends its command.
    Click(2, 5);
    ASSERT_TRUE(uitest::WaitUntil([&] { return !frame->commands.empty(); }, 2000));
    EXPECT_EQ(frame->commands.front(), 62u);

    // A two-line header with one item over columns 1..3.
    grid->SetHeaderGroup(1, 3, "Format");
    uitest::Settle(100);
    EXPECT_EQ(grid->GetColLabelSize(), grid->FromDIP(40));
    uitest::SavePng(uitest::CaptureClient(frame), "grid_two_line_header");

    // Header click sorts by the column; the entry row stays last.
    grid->SortByColumn(1, false);
    // The false asks for descending order: by X the rows run 10, 1.5, -2.25, so P3 comes first and
    // P2 third, with the empty row still at index 3.
    EXPECT_EQ(grid->GetCellValue(0, 0), "P3");
    EXPECT_EQ(grid->GetCellValue(2, 0), "P2");
    EXPECT_EQ(grid->GetCellValue(3, 0), "");
}

TEST_F(GridGuiTest, EnterEndsTheEditAndReopensTheEditor) {
    // Row 0: Enter commits, moves down and opens the next cell's editor with the caret at the end.
    Click(0, 0);
    wxUIActionSimulator sim;
    sim.Text("Z");
    uitest::Settle(80);
    sim.Char(WXK_RETURN);
    // The committed editor closes before the next one opens, so the cursor row checked below tells
    // which cell the open editor belongs to.
    ASSERT_TRUE(uitest::WaitUntil([&] { return grid->IsCellEditControlShown(); }, 2000));
    EXPECT_EQ(points->ReadCell(0, 0), "Z");
    EXPECT_EQ(grid->GetGridCursorRow(), 1);
    wxGridCellEditor* editor = grid->GetCellEditor(1, 0);
    auto* text = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    // GetCellEditor hands out a counted reference that the caller must give back. The control
    // stays alive because the grid holds a reference of its own.
    editor->DecRef();
    ASSERT_NE(text, nullptr);
    long from = -1, to = -1;
    text->GetSelection(&from, &to);
    // Equal ends mean that nothing is selected, and the match with the last position puts the
    // caret at the end: for "P2" both values are 2.
    EXPECT_EQ(from, to);
    EXPECT_EQ(to, text->GetLastPosition());
    // Closes the reopened editor, so that the next click starts from a grid that is not editing.
    sim.Char(WXK_ESCAPE);
    uitest::Settle(80);

    // The last row: the cell stays current and its editor opens again, also when the cell past the
    // end is asked for (there is none).
    points->m_switches.enterPastLastRow = true;
    // Row 3 is the entry row and the last one, so Enter has no row below to move to.
    Click(3, 0);
    sim.Text("N");
    uitest::Settle(80);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(uitest::WaitUntil([&] { return grid->IsCellEditControlShown(); }, 2000));
    EXPECT_EQ(grid->GetGridCursorRow(), 3);
    EXPECT_EQ(points->ReadCell(3, 0), "N");
    sim.Char(WXK_ESCAPE);
    uitest::Settle(80);
}

// A grid that counts its scroll hooks.
class CCountingGrid : public CGridCtrl {
public:
    using CGridCtrl::CGridCtrl;
    int vertical = 0;

protected:
    // Counts the call and passes it on to the base class, so that the grid still does its own work
    // on scrolling.
    void OnUpdateVScrollPos(int dy) override {
        ++vertical;
        CGridCtrl::OnUpdateVScrollPos(dy);
    }
};

TEST(GridThemeGui, ThemeColoursCellsAndScrollingCallsTheHook) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Theme", wxPoint(60, 60), wxSize(300, 200));
    auto* grid = new CCountingGrid(frame, 2405);
    grid->Model().InsertColumn(0, "Label", 200);
    // Forty rows are far more than a frame 200 pixels high can show, so reaching row 39 later has
    // to scroll.
    for (int i = 0; i < 40; ++i)
        grid->Model().AddRow();
    CGridColors theme;
    theme.background = RGB(240, 240, 240);
    theme.oddRows = RGB(0, 0, 200);
    grid->SetColorTheme(theme);
    grid->SetRepaintOnScroll(true);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND);
    frame->SetSizer(sizer);
    uitest::ShowAndSettle(frame);

    const wxImage shot = uitest::CaptureClient(frame);
    uitest::SavePng(shot, "grid_theme");
    // Samples 150 pixels into the 200-pixel column and 8 below the row's top edge. The rows have
    // no text, so the point shows the background.
    const auto pixelOfRow = [&](int row) {
        const wxRect r = grid->CellToRect(row, 0);
        const wxPoint p = frame->ScreenToClient(
            grid->GetGridWindow()->ClientToScreen(grid->CalcScrolledPosition(r.GetPosition()) + wxPoint(150, 8)));
        return uitest::PixelAt(shot, p.x, p.y);
    };
    // Row 1 is odd and takes the theme's blue: 200 is 0xC8, in the high byte. Row 2 takes the
    // general background, 240 or 0xF0 in each byte.
    EXPECT_TRUE(uitest::SameColour(pixelOfRow(1), 0xC80000, 30));
    EXPECT_TRUE(uitest::SameColour(pixelOfRow(2), 0xF0F0F0, 12));

    grid->MakeCellVisible(39, 0);
    uitest::Settle(80);
    EXPECT_GT(grid->vertical, 0);
    frame->Destroy();
    uitest::Settle(30);
}

} // namespace
