/*
 * Checks the editing of a list cell in a text box laid over it, and the prefix search of a bound
 * list box. A double click activates the row, the handler asks the editor which cell is under the
 * mouse, and Begin shows the box there with the cell's text. When the box loses the focus, the
 * text is written to the cell and OnCommitted is called; End(false) drops it instead.
 */
#include "UiTestKit.h"

#include "ui/ItemListBinding.h"
#include "ui/ListCellEditor.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

namespace {

TEST(ListCellEditorGui, DoubleClickEditsTheCellAndLeavingTheBoxWritesIt) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Variable Definition", wxPoint(40, 40), wxSize(420, 300));
    auto* panel = new wxPanel(frame);
    auto* list =
        new wxListCtrl(panel, 1419, wxPoint(10, 10), wxSize(300, 200), wxLC_REPORT | wxLC_SINGLE_SEL);
    auto* ok = new wxButton(panel, wxID_OK, "&OK", wxPoint(320, 10));
    // The box is a child of the panel, beside the list and not inside it. It stays hidden until an
    // edit begins.
    auto* edit = new wxTextCtrl(panel, 1857, "", wxPoint(0, 0));
    edit->Hide();
    list->InsertColumn(0, "Index", wxLIST_FORMAT_LEFT, 90);
    list->InsertColumn(1, "Value/Expresiion", wxLIST_FORMAT_LEFT, 200);
    const char* values[3] = {"CLDATAN.1", "CLDATAN.2", "CLDATAN.3"};
    for (long i = 0; i < 3; ++i) {
        list->InsertItem(i, wxString::Format("#%ld", i + 1));
        list->SetItem(i, 1, values[i]);
    }
    CListCellEditor editor(list, edit);
    std::vector<std::pair<long, CString>> commits;
    editor.OnCommitted = [&](long item, int column, const CString& text) {
        EXPECT_EQ(column, 1);
        commits.emplace_back(item, text);
    };
    // The dialog's double-click handler: only the second column is edited.
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [&](wxListEvent&) {
        long item = -1;
        int column = -1;
        if (editor.CellAt(wxGetMousePosition(), item, column) && column == 1) editor.Begin(item, column);
    });
    uitest::ShowAndSettle(frame);

    wxRect cell;
    // Rows and columns count from zero: this is "#2" with "CLDATAN.2". The rectangle is relative
    // to the list.
    ASSERT_TRUE(list->GetSubItemRect(1, 1, cell, wxLIST_RECT_BOUNDS));
    wxUIActionSimulator sim;
    sim.MouseMove(list->ClientToScreen(cell.GetPosition() + wxPoint(20, cell.height / 2)));
    uitest::Settle(30);
    sim.MouseDblClick();
    ASSERT_TRUE(uitest::WaitUntil([&] { return editor.IsEditing(); }, 2000));
    EXPECT_EQ(editor.GetItem(), 1);
    EXPECT_TRUE(edit->IsShown());
    EXPECT_EQ(edit->GetValue(), "CLDATAN.2");
    // Over the cell: same top edge and left edge, the column's width.
    const wxRect box = edit->GetScreenRect();
    const wxPoint cellScreen = list->ClientToScreen(cell.GetPosition());
    EXPECT_EQ(box.x, cellScreen.x);
    EXPECT_EQ(box.y, cellScreen.y);
    EXPECT_EQ(box.width, 200);
    uitest::Settle(50);
    uitest::SavePng(uitest::CaptureClient(panel), "list_cell_editor");

    // The whole text is selected: typing replaces it.
    sim.Text("X+1");
    uitest::Settle(50);
    EXPECT_EQ(edit->GetValue(), "X+1");
    // Moving the focus is enough to commit; OK is not clicked.
    ok->SetFocus();
    ASSERT_TRUE(uitest::WaitUntil([&] { return !editor.IsEditing(); }, 2000));
    EXPECT_FALSE(edit->IsShown());
    EXPECT_EQ(list->GetItemText(1, 1), "X+1");
    // Hiding the box can move the focus again, and that must not commit a second time.
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0].first, 1);
    EXPECT_EQ(commits[0].second, "X+1");

    // The first column is not edited; a cancelled edit leaves the cell.
    ASSERT_TRUE(list->GetSubItemRect(0, 0, cell, wxLIST_RECT_BOUNDS));
    sim.MouseMove(list->ClientToScreen(cell.GetPosition() + wxPoint(10, cell.height / 2)));
    uitest::Settle(30);
    sim.MouseDblClick();
    // A fixed wait, because nothing is expected to happen that could be waited for.
    uitest::Settle(100);
    EXPECT_FALSE(editor.IsEditing());
    // Begin can also be called without a mouse. ChangeValue alters the box only, so End(false)
    // leaves both the cell and the commit count as they were.
    ASSERT_TRUE(editor.Begin(2, 1));
    edit->ChangeValue("changed");
    editor.End(false);
    EXPECT_EQ(list->GetItemText(2, 1), "CLDATAN.3");
    EXPECT_EQ(commits.size(), 1u);
    // The list has rows 0 to 2, so row 3 is refused.
    EXPECT_FALSE(editor.Begin(3, 1));
    frame->Destroy();
    uitest::Settle(30);
}

TEST(ListCellEditorGui, PrefixSearchOfABoundListIgnoresCase) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Sort output", wxPoint(40, 40), wxSize(300, 200));
    auto* box = new wxListBox(frame, 1332);
    CWxItemList items(box);
    for (const char* name : {"XPOS", "YPOS", "Feed", "FEEDRATE"})
        items.AddString(name);
    // The search starts after the given index, so -1 covers the list from its top. "feed" matches
    // "Feed" at 2 before it gets to "FEEDRATE" at 3.
    EXPECT_EQ(items.FindString(-1, "feed"), 2);
    EXPECT_EQ(items.FindString(2, "FEED"), 3); // after the entry it started after
    EXPECT_EQ(items.FindString(3, "feed"), 2); // wraps round
    EXPECT_EQ(items.FindString(-1, "Z"), CB_ERR);
    frame->Destroy();
    uitest::Settle(30);
}

} // namespace
