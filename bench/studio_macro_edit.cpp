// The macro editor with a 10 000-line macro: opening it (text loaded, first screen coloured) and
// one keystroke in its middle until the shown lines are coloured again, beside a bare
// wxStyledTextCtrl holding the same text without owner colouring, in the same run. Needs a display
// (xvfb-run). Prints the medians and both ratios.
#include "macros/MacroEditLogic.h"
#include "macros/ui/MacroEditCtrl.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// An odd number, so the median is one measured value, the fifth of nine.
constexpr int kRuns = 9;
constexpr int kLines = 10000;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes a copy, so the caller's order is kept. The list must hold at least one value.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string BigMacro() {
    std::string text = "BIG/*\r\n";
    const char* body[] = {"* set the coolant and the spindle",
                          "   IF (GLOBAL.COOLANT_DEF == 'FLOOD')",
                          "      MODE.COOLNT = 'ON'",
                          "      OUTPUT (MODE.MODAL.COOLNT, REGISTER.S, \"comment text\", NEWLIN)",
                          "   ELSE",
                          "      REGISTER.X.VALUE = CLDATAN.1 + SQRT(ABS(TAPE.LINE))",
                          "   ENDIF"};
    // The heading and the final RETURN are the other two lines: 1 + 9998 + 1 = 10000. The seven
    // body lines repeat in turn, and RETURN has no line end that would add an empty line.
    for (int i = 0; i < kLines - 2; ++i)
        text += std::string(body[i % 7]) + "\r\n";
    return text + "RETURN";
}

// The shown lines are styled.
bool ShownStyled(wxStyledTextCtrl* edit) {
    // Reaches one line past the full screen, so a partly shown line counts too; near the end of
    // the text it is held to the last line.
    const int last = std::min(edit->GetLineCount() - 1, edit->GetFirstVisibleLine() + edit->LinesOnScreen());
    return edit->GetEndStyled() >= edit->GetLineEndPosition(last);
}

// Paints at once, then handles events until the shown lines are coloured. The limit of 2000 rounds
// keeps a control that never gets there from hanging the run. Without owner colouring the loop is
// skipped and only the paint is timed.
void Settle(wxStyledTextCtrl* edit, bool coloured) {
    edit->Refresh();
    edit->Update();
    for (int i = 0; i < 2000 && coloured && !ShownStyled(edit); ++i) {
        wxYield();
        edit->Update();
    }
}

class BenchApp : public wxApp {
public:
    bool OnInit() override {
        // Run ends with ExitMainLoop, so it is put off until the main loop is going.
        CallAfter([this] { Run(); });
        return true;
    }

private:
    struct Figures {
        std::vector<double> open, key;
    };

    Figures Measure(const std::function<wxStyledTextCtrl*(wxWindow*)>& make, bool coloured) {
        Figures f;
        const wxString text = wxString::FromUTF8(BigMacro());
        for (int run = 0; run < kRuns; ++run) {
            // A new window for each run, so no text, styling or undo history carries over from the
            // one before.
            auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1000, 800));
            wxStyledTextCtrl* edit = make(frame);
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(edit, 1, wxEXPAND);
            frame->SetSizer(sizer);
            frame->Show();
            // Lets the show and size events through before the clock starts, so they are not
            // counted as opening the text.
            for (int i = 0; i < 20; ++i)
                wxYield();

            const auto t0 = Clock::now();
            edit->SetText(text);
            edit->SetSavePoint();
            Settle(edit, coloured);
            f.open.push_back(Ms(Clock::now() - t0));

            const int middle = kLines / 2;
            edit->ScrollToLine(middle - 10);
            edit->GotoPos(edit->PositionFromLine(middle) + 6);
            Settle(edit, coloured);
            const auto t1 = Clock::now();
            // Inserts at the caret through the control's own call; the handling of a key event is
            // not part of the time.
            edit->AddText("X");
            Settle(edit, coloured);
            f.key.push_back(Ms(Clock::now() - t1));
            // Destroy only schedules the deletion of a top-level window; the yields give pending
            // events a chance to run before the next frame is made.
            frame->Destroy();
            for (int i = 0; i < 20; ++i)
                wxYield();
        }
        return f;
    }

    void Run() {
        const Figures ours = Measure(
            [](wxWindow* parent) {
                auto* edit = new CCustomMacroEditCtrl(parent);
                // Loaded while the control is being made, before the clock starts, so reading the
                // settings is not charged to the opening time.
                edit->LoadXMLSettingsFromBuffer(quintar::MacroEditorSettingsXml());
                return static_cast<wxStyledTextCtrl*>(edit);
            },
            true);
        const Figures bare = Measure([](wxWindow* parent) { return new wxStyledTextCtrl(parent); }, false);
        // The first letter stands for the control, ours or bare, and the second for open or key. A
        // bare median of zero prints a ratio of 0 instead of dividing by it.
        const double oo = Median(ours.open), bo = Median(bare.open), ok = Median(ours.key),
                     bk = Median(bare.key);
        std::printf("studio_macro_edit: %d-line macro, median of %d runs\n", kLines, kRuns);
        std::printf("  open       macro editor %8.2f ms   bare wxStyledTextCtrl %8.2f ms   ratio %.2f\n", oo,
                    bo, bo > 0 ? oo / bo : 0.0);
        std::printf("  keystroke  macro editor %8.2f ms   bare wxStyledTextCtrl %8.2f ms   ratio %.2f\n", ok,
                    bk, bk > 0 ? ok / bk : 0.0);
        // No user closes this program: leaving the loop is what lets wxEntry return.
        ExitMainLoop();
    }
};

} // namespace

// Registers BenchApp as the class wxEntry creates, without the main function the usual macro adds;
// it is written out below.
wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
    return wxEntry(argc, argv);
}
