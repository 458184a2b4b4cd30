/*
 * Runs modal dialogs and message boxes for real and operates them from inside their own event
 * loops. Because a modal call blocks, each test first queues a callback with CallAfter, then opens
 * the dialog; the callback types, clicks, takes notes in local variables and ends the dialog, and
 * the checks follow once the call returns. One sample dialog covers field exchange, validation,
 * reopening and anchoring, while the message box tests bind the wx reporter and search the windows
 * it creates. The callbacks capture locals by reference, which holds because those locals outlive
 * the modal call.
 */
#include "UiTestKit.h"

#include "ui/DialogBase.h"
#include "ui/Indicators.h"
#include "ui/MessageBoxes.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/richmsgdlg.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <functional>
#include <vector>

namespace {

enum {
    IDC_SCALE = 1200,
    IDC_COUNT,
    IDC_NAME,
    IDC_MODE_A,
    IDC_MODE_B,
    IDC_LED_FRAME,
};

// Sample dialog whose public members are both the starting values and the results. The constructor
// builds the controls once; each DoModal fills them from the members, and an accepted OK writes
// them back.
class CScaleDialog : public CDialogBase {
public:
    double scale = 1.5;
    int count = 10;
    CString name = "Cube";
    int mode = 1;
    int initCalls = 0;
    CLed* led = nullptr;

    explicit CScaleDialog(wxWindow* parent) {
        CreateFromTemplate(parent, "Scale", CSize(180, 90), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        Place(new wxStaticText(this, wxID_ANY, "Scale:"), CRect(7, 9, 50, 19));
        // Anchors say what a control does when the dialog grows: stretch, move, or, with none
        // given as for the count box, stay put.
        Place(new wxTextCtrl(this, IDC_SCALE), CRect(55, 7, 173, 21), CAnchor::StretchX());
        Place(new wxStaticText(this, wxID_ANY, "Count:"), CRect(7, 27, 50, 37));
        Place(new wxTextCtrl(this, IDC_COUNT), CRect(55, 25, 110, 39));
        Place(new wxTextCtrl(this, IDC_NAME), CRect(115, 25, 173, 39), CAnchor::MoveRight());
        // wxRB_GROUP starts the group, so the next radio button joins it and the two exclude each
        // other.
        Place(new wxRadioButton(this, IDC_MODE_A, "Pick", wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
              CRect(7, 45, 60, 57));
        Place(new wxRadioButton(this, IDC_MODE_B, "Point Edit"), CRect(65, 45, 140, 57));
        Place(new wxStaticText(this, IDC_LED_FRAME, ""), CRect(150, 45, 160, 55));
        led = new CLed(this, wxID_ANY);
        // The placeholder must already be placed, since the LED takes over its rectangle. The
        // placeholder itself ends up hidden.
        PlaceAtPlaceholder(IDC_LED_FRAME, led, CAnchor::MoveRight());
        Place(new wxButton(this, wxID_OK, "OK"), CRect(69, 69, 119, 83), CAnchor::MoveRightDown());
        Place(new wxButton(this, wxID_CANCEL, "Cancel"), CRect(123, 69, 173, 83), CAnchor::MoveRightDown());
    }

protected:
    BOOL OnInitDialog() override {
        ++initCalls;
        return CDialogBase::OnInitDialog();
    }
    // The same code serves both directions, depending on pDX. Each DDV check follows the DDX of
    // its own field, so that it tests the value just read.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_SCALE, scale);
        DDV_MinMaxDouble(pDX, scale, 1e-10, 99999999);
        DDX_Text(pDX, IDC_COUNT, count);
        DDV_MinMaxInt(pDX, count, 1, 999);
        DDX_Text(pDX, IDC_NAME, name);
        DDV_MaxChars(pDX, name, 16);
        // The radio group is held as a zero-based index, named by its first button: 0 is
        // IDC_MODE_A and 1 is IDC_MODE_B, so the default of 1 checks "Point Edit".
        DDX_Radio(pDX, IDC_MODE_A, mode);
    }
};

// Uses the real pointer, so the button must be on screen. It returns without waiting after the
// click; callers that need the effect settle or poll themselves.
void ClickButton(wxWindow* button) {
    wxUIActionSimulator sim;
    sim.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
    uitest::Settle(30);
    sim.MouseClick();
}

void TypeInto(wxWindow* dialog, int id, const char* text) {
    auto* edit = static_cast<wxTextCtrl*>(dialog->FindWindow(id));
    edit->SetFocus();
    // With the old text selected, the typed text replaces it: "25" over "10" gives "25", not a
    // mixture of both.
    edit->SelectAll();
    uitest::Settle(30);
    wxUIActionSimulator sim;
    sim.Text(text);
    uitest::Settle(50);
}

class DialogTest : public ::testing::Test {
protected:
    void TearDown() override { uitest::Settle(30); }
};

TEST_F(DialogTest, BadFieldKeepsDialogOpenWithMessageFocusAndOldValues) {
    // Under a comma locale "1,5" must still be refused and "2.5" accepted.
    const std::string savedLocale = std::setlocale(LC_NUMERIC, nullptr);
    // Changes the whole process, so the saved name is put back after the dialog returns. If the
    // locale is not installed, setlocale returns null and leaves the current one in force.
    std::setlocale(LC_NUMERIC, "de_DE.utf8");

    fw::RecordingReporter reporter;
    CScaleDialog dlg(nullptr);
    int answer = 0;
    bool stayedOpen = false;
    bool focusOnScale = false;
    double scaleAfterFailure = 0;
    wxTheApp->CallAfter([&] {
        uitest::Settle(100);
        EXPECT_EQ(dlg.initCalls, 1);
        EXPECT_EQ(static_cast<wxTextCtrl*>(dlg.FindWindow(IDC_SCALE))->GetValue(), "1.5");
        EXPECT_TRUE(static_cast<wxRadioButton*>(dlg.FindWindow(IDC_MODE_B))->GetValue());
        TypeInto(&dlg, IDC_SCALE, "1,5");
        TypeInto(&dlg, IDC_COUNT, "25");
        ClickButton(dlg.FindWindow(wxID_OK));
        uitest::Settle(100);
        // Noted now and checked after DoModal, because by then the dialog has closed and the focus
        // has moved on.
        stayedOpen = dlg.IsModal();
        focusOnScale = wxWindow::FindFocus() == dlg.FindWindow(IDC_SCALE);
        // The refused text must not have reached the member, which still holds 1.5.
        scaleAfterFailure = dlg.scale;
        uitest::SavePng(uitest::CaptureClient(&dlg), "dialog_after_bad_field");

        TypeInto(&dlg, IDC_SCALE, "2.5");
        ClickButton(dlg.FindWindow(IDC_MODE_A));
        ClickButton(dlg.FindWindow(wxID_OK));
        // The click is handled asynchronously, so poll for up to 2 seconds instead of checking at
        // once.
        uitest::WaitUntil([&] { return !dlg.IsModal(); }, 2000);
        // Without this a refused OK would leave DoModal blocked and the test hanging; wxID_ABORT
        // makes the check on the answer fail instead.
        if (dlg.IsModal()) dlg.EndModal(wxID_ABORT);
    });
    answer = dlg.DoModal();
    std::setlocale(LC_NUMERIC, savedLocale.c_str());

    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(focusOnScale);
    EXPECT_DOUBLE_EQ(scaleAfterFailure, 1.5);
    // Exactly one message: the first OK was refused and the second passed without a word.
    ASSERT_EQ(reporter.Boxes().size(), 1u);
    EXPECT_EQ(reporter.LastText(), "Please enter a number.");
    EXPECT_EQ(answer, IDOK);
    EXPECT_DOUBLE_EQ(dlg.scale, 2.5);
    // Typed before the refused OK and not typed again, so the failed attempt also left the text of
    // the other fields alone.
    EXPECT_EQ(dlg.count, 25);
    EXPECT_EQ(dlg.mode, 0);
}

TEST_F(DialogTest, EscapeCancelsAndLeavesMembers) {
    CScaleDialog dlg(nullptr);
    wxTheApp->CallAfter([&] {
        uitest::Settle(80);
        TypeInto(&dlg, IDC_COUNT, "500");
        wxUIActionSimulator sim;
        sim.Char(WXK_ESCAPE);
        uitest::WaitUntil([&] { return !dlg.IsModal(); }, 2000);
        if (dlg.IsModal()) dlg.EndModal(wxID_ABORT);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The typed 500 lies within the allowed 1 to 999, so it is the cancel, not the validation,
    // that kept it out of the member.
    EXPECT_EQ(dlg.count, 10);

    // A dialog kept for the program's life is opened again: it initialises again, from the
    // members, not from what was typed last time.
    bool refilled = false;
    wxTheApp->CallAfter([&] {
        uitest::Settle(50);
        // The box held 500 when the dialog was cancelled; 10 shows that it was filled again from
        // the member.
        refilled = static_cast<wxTextCtrl*>(dlg.FindWindow(IDC_COUNT))->GetValue() == "10";
        dlg.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.initCalls, 2);
    EXPECT_TRUE(refilled);
}

TEST_F(DialogTest, AnchoredControlsFollowAResize) {
    CScaleDialog dlg(nullptr);
    uitest::ShowAndSettle(&dlg);
    wxWindow* ok = dlg.FindWindow(wxID_OK);
    wxWindow* scale = dlg.FindWindow(IDC_SCALE);
    wxWindow* count = dlg.FindWindow(IDC_COUNT);
    // Copies taken before the resize, which the later checks use as the base for each expected
    // offset.
    const wxRect okBefore = ok->GetRect(), scaleBefore = scale->GetRect(), countBefore = count->GetRect();
    const wxRect ledBefore = dlg.led->GetRect();
    EXPECT_EQ(ledBefore, dlg.FindWindow(IDC_LED_FRAME)->GetRect());
    EXPECT_FALSE(dlg.FindWindow(IDC_LED_FRAME)->IsShown());
    dlg.SetClientSize(dlg.GetClientSize() + wxSize(120, 60));
    uitest::Settle(100);
    // The client area grows by 120 by 60. MoveRightDown shifts by both amounts, StretchX adds 120
    // to the width, and MoveRight shifts by 120 across and 0 down.
    EXPECT_EQ(ok->GetRect().GetPosition(), okBefore.GetPosition() + wxPoint(120, 60));
    EXPECT_EQ(scale->GetRect().GetWidth(), scaleBefore.GetWidth() + 120);
    EXPECT_EQ(count->GetRect(), countBefore);
    EXPECT_EQ(dlg.led->GetRect().GetPosition(), ledBefore.GetPosition() + wxPoint(120, 0));
    uitest::SavePng(uitest::CaptureClient(&dlg), "dialog_resized");
    dlg.Hide();
}

// The reporter bound to real boxes: a Yes/No/Cancel box with a check box.
TEST_F(DialogTest, ReporterShowsRealBoxAndMapsAnswer) {
    CWxReporter wxReporter;
    // Declared after the reporter it binds, so it is destroyed before it.
    fw::ScopedReporter bind(wxReporter);
    bool sawBox = false;
    wxTheApp->CallAfter([&] {
        uitest::WaitUntil([&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (dynamic_cast<wxRichMessageDialog*>(w) && w->IsShown()) return true;
            return false;
        });
        for (wxWindow* w : wxTopLevelWindows) {
            auto* box = dynamic_cast<wxRichMessageDialog*>(w);
            // The list holds the other top-level windows too, so skip whatever is not a visible
            // message box.
            if (!box || !box->IsShown()) continue;
            sawBox = true;
            uitest::Settle(100);
            uitest::SavePng(uitest::CaptureClient(box), "message_box");
            wxWindowList children = box->GetChildren();
            // A std::function because the lambda calls itself by name. The check box may sit at
            // any depth among nested panels, so the whole tree is walked.
            std::function<void(wxWindow*)> tick = [&](wxWindow* parent) {
                for (wxWindow* c : parent->GetChildren()) {
                    if (auto* check = dynamic_cast<wxCheckBox*>(c)) check->SetValue(true);
                    tick(c);
                }
            };
            tick(box);
            // Ends the box as if No had been chosen; the tick set above has to come back through
            // the checked argument of the blocked call.
            box->EndModal(wxID_NO);
        }
    });
    bool checked = false;
    const int answer =
        fw::MessageBoxWithCheck("Delete the selected object?", "Dravik", MB_YESNOCANCEL | MB_ICONQUESTION,
                                "Delete all selected items?", checked);
    EXPECT_TRUE(sawBox);
    EXPECT_EQ(answer, IDNO);
    EXPECT_TRUE(checked);
}

// Every icon and button choice as a real box: the icon the user sees is the one asked for (none for a
// plain box), the buttons are those of the choice, and the button pressed is the answer.
TEST_F(DialogTest, BoxesShowTheirIconAndButtonsAndAnswerTheButtonPressed) {
    const struct {
        UINT type;
        long icon; // wx art of the icon, 0: no icon
        std::vector<int> buttons;
        int press;
        int answer;
        const char* shot;
    } cases[] = {
        {MB_OK, 0, {wxID_OK}, wxID_OK, IDOK, "message_box_plain"},
        {MB_OK | MB_ICONERROR, wxICON_ERROR, {wxID_OK}, wxID_OK, IDOK, "message_box_error"},
        {MB_OKCANCEL | MB_ICONWARNING,
         wxICON_WARNING,
         {wxID_OK, wxID_CANCEL},
         wxID_CANCEL,
         IDCANCEL,
         "message_box_warning"},
        {MB_YESNO | MB_ICONQUESTION,
         wxICON_QUESTION,
         {wxID_YES, wxID_NO},
         wxID_YES,
         IDYES,
         "message_box_question"},
        {MB_YESNOCANCEL | MB_ICONINFORMATION,
         wxICON_INFORMATION,
         {wxID_YES, wxID_NO, wxID_CANCEL},
         wxID_NO,
         IDNO,
         "message_box_information"},
        {MB_YESNO, 0, {wxID_YES, wxID_NO}, wxID_NO, IDNO, "message_box_plain_yes_no"},
    };
    CWxReporter wxReporter;
    fw::ScopedReporter bind(wxReporter);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        // Fresh for each case, so that nothing found in one box counts towards the next.
        std::vector<wxImage> icons;
        std::vector<int> buttons;
        bool pressed = false;
        wxTheApp->CallAfter([&] {
            uitest::WaitUntil(
                [] { return uitest::CurrentModal() && uitest::CurrentModal()->IsShownOnScreen(); });
            wxDialog* box = uitest::CurrentModal();
            // No box appeared in time: leave pressed false, so that the case fails on that check.
            if (!box) return;
            uitest::Settle(100);
            uitest::SavePng(uitest::CaptureClient(box), c.shot);
            std::function<void(wxWindow*)> scan = [&](wxWindow* parent) {
                for (wxWindow* child : parent->GetChildren()) {
                    if (auto* bitmap = dynamic_cast<wxStaticBitmap*>(child))
                        icons.push_back(bitmap->GetBitmap().ConvertToImage());
                    // Keeps ids only, since the expected set is written as wx ids; buttons at any
                    // depth count.
                    if (dynamic_cast<wxButton*>(child)) buttons.push_back(child->GetId());
                    scan(child);
                }
            };
            scan(box);
            if (auto* button = dynamic_cast<wxButton*>(box->FindWindow(c.press))) {
                // Sends the button's event directly instead of moving the pointer, so the answer
                // does not depend on where the box appears.
                wxCommandEvent click(wxEVT_BUTTON, c.press);
                click.SetEventObject(button);
                button->GetEventHandler()->ProcessEvent(click);
                pressed = true;
            }
            // Still modal means the press did not end the box, or that the button was missing.
            // Ending it here keeps AfxMessageBox from blocking for good.
            if (box->IsModal()) box->EndModal(wxID_ABORT);
        });
        const int answer = AfxMessageBox("Tool 3 is not in the magazine.", c.type);
        EXPECT_TRUE(pressed);
        EXPECT_EQ(answer, c.answer);
        // Both lists are sorted because the order of buttons in the window is not under test.
        // Duplicates still show: a second OK would make the lists differ.
        std::sort(buttons.begin(), buttons.end());
        std::vector<int> want = c.buttons;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(buttons, want);
        if (c.icon == 0) {
            EXPECT_TRUE(icons.empty());
        } else {
            // Guards icons[0] below. A failed ASSERT returns from the whole test, so the remaining
            // cases would not run.
            ASSERT_EQ(icons.size(), 1u);
            const wxImage art = wxArtProvider::GetMessageBoxIcon(static_cast<int>(c.icon)).ConvertToImage();
            // Equal sizes are required before the byte comparison, which takes its length from art
            // and would otherwise read past a smaller image.
            ASSERT_EQ(icons[0].GetSize(), art.GetSize());
            // wxImage keeps 3 bytes of RGB per pixel, so a 48 by 48 icon would compare 6912 bytes.
            // Alpha is stored apart and is not compared.
            EXPECT_EQ(0, std::memcmp(icons[0].GetData(), art.GetData(),
                                     static_cast<size_t>(art.GetWidth()) * art.GetHeight() * 3));
        }
    }
}

} // namespace
