/*
 * Tests the syntax editor as a macro editor would use it: colouring, typing, markers, searching
 * and printing. Settings from XML supply the delimiters, keywords and blocks, and a subclass
 * overrides the colours of single words and supplies the hover help. The fixture loads the
 * settings, sets the text and colours every row before a test starts. The print test draws both
 * printouts into one bitmap and checks the page count, the picture's place and its pixels.
 */
#include "UiTestKit.h"

#include "ui/PrintLayout.h"
#include "ui/SyntaxEditCtrl.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <map>

namespace {

// The dot is not among the delimiters, so GLOBAL.X counts as one word. Colours may be given as hex
// digits or by name.
const char* kSettings = R"(<EditorSettings>
  <WordDelimiters> &#9;&#10;,/?;:"'{}()-+=!</WordDelimiters>
  <Keywords colour="0000ff">IF ENDIF OUTPUT</Keywords>
  <Block start="&quot;" end="&quot;" colour="darkcyan"/>
</EditorSettings>)";

// As the studio's macro editor: comment lines green, variables red, keyword help as tips.
class CMacroEdit : public CSyntaxEditCtrl {
public:
    using CSyntaxEditCtrl::CSyntaxEditCtrl;
    std::map<std::string, std::string> help{{"IF", "Syntax: IF (condition)"}};
    // Makes the protected hover hook callable from the tests.
    bool Tip(CString& text) { return ShowHoverValue(text); }

protected:
    // Returning true replaces the colour from the settings, so on a comment line even the keyword
    // IF turns green. A line that holds a word is never empty, so it has a first character.
    bool OnGetWordColor(const CString& word, COLORREF& colour, long pos) override {
        if (GetLine(LineFromChar(pos)).GetString()[0] == '*') {
            colour = RGB(0, 192, 0);
            return true;
        }
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test.
        if (word.str().rfind("GLOBAL.", 0) == 0) {
            colour = RGB(192, 0, 0);
            return true;
        }
        return false;
    }
    // `text` comes in as the word under the pointer and goes out as its help; it is left as it was
    // when there is none.
    bool ShowHoverValue(CString& text) override {
        auto it = help.find(text.str());
        if (it == help.end()) return false;
        text = it->second.c_str();
        return true;
    }
};

class SyntaxEditGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "Macro", wxPoint(70, 70), wxSize(520, 300));
        edit = new CMacroEdit(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(edit, 1, wxEXPAND);
        frame->SetSizer(sizer);
        ASSERT_TRUE(edit->LoadXMLSettingsFromBuffer(kSettings));
        edit->SetText("* comment IF\nIF (GLOBAL.X) OUTPUT \"IF\"\nENDIF\n");
        // Makes the loaded text count as unmodified, so that only typing sets the modified state.
        edit->SetSavePoint();
        edit->SetLineNumbersMargin(true);
        uitest::ShowAndSettle(frame);
        // Colours the rows directly, so the colour checks do not depend on what has been painted.
        edit->ColourRows(0, edit->GetLineCount() - 1);
    }
    void TearDown() override {
        frame->Destroy();
        uitest::Settle(30);
    }
    // Goes from the character's style number to the colour, so the tests need not know how styles
    // are numbered.
    wxColour ColourAt(long pos) const { return edit->StyleGetForeground(edit->GetStyleAt(pos)); }

    wxFrame* frame = nullptr;
    CMacroEdit* edit = nullptr;
};

TEST_F(SyntaxEditGuiTest, ColoursWordsAndTakesTyping) {
    // Row 1 reads IF (GLOBAL.X) OUTPUT "IF", which puts GLOBAL.X at offsets 4 to 11 and the
    // opening quote at 21. In row 0 the word IF starts at position 10.
    const long row1 = edit->LineIndex(1);
    EXPECT_EQ(ColourAt(row1), wxColour(0, 0, 255));        // IF
    EXPECT_EQ(ColourAt(row1 + 4), wxColour(192, 0, 0));    // GLOBAL.X
    EXPECT_EQ(ColourAt(row1 + 21), wxColour(0, 139, 139)); // "IF" in the string block
    EXPECT_EQ(ColourAt(10), wxColour(0, 192, 0));          // IF on a comment line
    EXPECT_EQ(edit->GetWordFromOffset(row1 + 6), "GLOBAL.X");
    // Offset 2 is the space after IF, a delimiter, so there is no word.
    EXPECT_EQ(edit->GetWordFromOffset(row1 + 2), "");
    CString tip = "IF";
    EXPECT_TRUE(edit->Tip(tip));
    EXPECT_EQ(tip, "Syntax: IF (condition)");
    uitest::SavePng(uitest::CaptureClient(frame), "syntax_edit");

    EXPECT_FALSE(edit->IsModified());
    edit->SetFocus();
    // Rows count from 0 and the caret goes to the start of the row, so the X lands in front of
    // ENDIF.
    edit->GoToLine(2);
    wxUIActionSimulator sim;
    sim.Text("X");
    ASSERT_TRUE(uitest::WaitUntil([&] { return edit->IsModified(); }, 2000));
    EXPECT_EQ(edit->GetLine(2), "XENDIF");
    EXPECT_EQ(edit->GetCurRow(), 2);
}

TEST_F(SyntaxEditGuiTest, MarkersWithDataWordsAndBookmarks) {
    EXPECT_TRUE(edit->ToggleMarker(1, EDIT_MARKER_BREAKPOINT, 1));
    EXPECT_TRUE(edit->ToggleMarker(2, EDIT_MARKER_BREAKPOINT, 0));
    EXPECT_TRUE(edit->ToggleMarker(2, EDIT_MARKER_CURRENT));
    // Starts at 7 so that a stored 0 can be told from a word that was never written.
    DWORD data = 7;
    ASSERT_TRUE(edit->GetMarker(1, EDIT_MARKER_BREAKPOINT, &data));
    EXPECT_EQ(data, 1u);
    // The mask 0x30000 finds the breakpoint as well; deleting by it below removes breakpoints but
    // leaves the current-line marker and the bookmarks.
    ASSERT_TRUE(edit->GetMarker(2, 0x30000, &data));
    EXPECT_EQ(data, 0u);
    EXPECT_FALSE(edit->ToggleMarker(1, EDIT_MARKER_BREAKPOINT, 1)); // toggled off
    EXPECT_FALSE(edit->GetMarker(1, EDIT_MARKER_BREAKPOINT));

    edit->ToggleMarker(0, EDIT_MARKER_BOOKMARK);
    edit->ToggleMarker(2, EDIT_MARKER_BOOKMARK);
    edit->GoToLine(0);
    // With bookmarks on rows 0 and 2 the steps are 0 to 2, round to 0, then backwards round to 2.
    EXPECT_TRUE(edit->GoToNextMarker(EDIT_MARKER_BOOKMARK));
    EXPECT_EQ(edit->GetCurRow(), 2);
    EXPECT_TRUE(edit->GoToNextMarker(EDIT_MARKER_BOOKMARK)); // wraps
    EXPECT_EQ(edit->GetCurRow(), 0);
    EXPECT_TRUE(edit->GoToNextMarker(EDIT_MARKER_BOOKMARK, false));
    EXPECT_EQ(edit->GetCurRow(), 2);

    edit->DeleteAllMarkers(0x30000);
    EXPECT_FALSE(edit->HasMarkers(EDIT_MARKER_BREAKPOINT));
    EXPECT_TRUE(edit->HasMarkers(EDIT_MARKER_CURRENT | EDIT_MARKER_BOOKMARK));
    edit->DeleteAllMarkers();
    EXPECT_FALSE(edit->HasMarkers(EDIT_MARKER_ALL));
    EXPECT_FALSE(edit->GoToNextMarker(EDIT_MARKER_BOOKMARK));

    edit->GoToLine(0);
    // The second argument asks for matching case: with false "output" finds OUTPUT, with true it
    // finds nothing. The match is left selected, so the selection is 6 characters long.
    EXPECT_TRUE(edit->FindText("output", false, true));
    long from = 0, to = 0;
    edit->GetSel(from, to);
    EXPECT_EQ(edit->LineFromChar(from), 1);
    EXPECT_EQ(to - from, 6);
    // Past the last match the search wraps to the first, backwards too.
    const long first = from;
    edit->SetSel(edit->GetLength(), edit->GetLength());
    EXPECT_TRUE(edit->FindText("output", false, true));
    edit->GetSel(from, to);
    EXPECT_EQ(from, first);
    edit->SetSel(0, 0);
    EXPECT_TRUE(edit->FindText("output", false, true, false));
    edit->GetSel(from, to);
    EXPECT_EQ(from, first);
    edit->GoToLine(0);
    EXPECT_FALSE(edit->FindText("output", true, true));
}

// Both printouts drawn into a memory bitmap standing in for a 100 dpi page.
TEST_F(SyntaxEditGuiTest, PrintoutsPaginateAndCentre) {
    wxString text;
    for (int i = 0; i < 200; ++i)
        text += wxString::Format("OUTPUT line %d\n", i);
    edit->SetText(text);
    wxBitmap page(850, 1100);
    wxMemoryDC dc(page);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();

    CEditPrintout printout(edit, "Macro");
    printout.SetDC(&dc);
    // The page size, resolution and paper are set before preparing, since the division into pages
    // depends on them. At 100 dpi the page is 8.5 x 11 inches.
    printout.SetPageSizePixels(850, 1100);
    printout.SetPPIPrinter(100, 100);
    printout.SetPaperRectPixels(wxRect(0, 0, 850, 1100));
    printout.OnPreparePrinting();
    EXPECT_GT(printout.GetPageCount(), 2);
    EXPECT_TRUE(printout.OnPrintPage(1));
    EXPECT_FALSE(printout.HasPage(printout.GetPageCount() + 1));

    wxImage picture(400, 200);
    picture.SetRGB(wxRect(0, 0, 400, 200), 255, 0, 0);
    CPicturePrintout pictureOut("View", picture);
    pictureOut.SetDC(&dc);
    pictureOut.SetPageSizePixels(850, 1100);
    pictureOut.SetPPIPrinter(100, 100);
    // The paper reaches 20 pixels beyond the printable page on each side, so a 0.75 inch margin of
    // 75 pixels, measured from the paper's edge, starts at 55 on the page.
    pictureOut.SetPaperRectPixels(wxRect(-20, -20, 890, 1140));
    ASSERT_TRUE(pictureOut.OnPrintPage(1));
    // The bitmap is released from the drawing context before it is read back as an image.
    dc.SelectObject(wxNullBitmap);
    // Margins 75 - 20 = 55 on each side: area 740 wide, picture 740 x 370 centred vertically.
    EXPECT_EQ(pictureOut.GetLastPictureRect(),
              CRect(55, 55 + (990 - 370) / 2, 795, 55 + (990 - 370) / 2 + 370));
    const wxImage printed = page.ConvertToImage();
    // The picture covers rows 365 to 735, so the page centre at row 550 is red, while row 60 is
    // still white.
    EXPECT_EQ(printed.GetRed(425, 550), 255);
    EXPECT_EQ(printed.GetGreen(425, 550), 0);
    EXPECT_EQ(printed.GetGreen(425, 60), 255); // white margin above the picture
}

} // namespace
