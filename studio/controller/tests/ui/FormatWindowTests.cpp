// The format, report and sequence editors in the running studio, each opened through its frame
// command, driven as a user would and kept as a shot.
#include "MainFrame.h"
#include "QuintarApp.h"

#include "StudioTestFolder.h"

#include "controller/app/MotionParametersSheet.h"
#include "controller/ui/FormatDialogs.h"
#include "controller/ui/RegisterDefView.h"
#include "controller/ui/ReportViews.h"
#include "controller/ui/SequenceOutputView.h"
#include "controller/ui/ScrollEdit.h"
#include "controller/ui/ShapeRepeatPage.h"
#include "core/MachineLoad.h"
#include "core/QuintarDoc.h"
#include "core/StudioState.h"
#include "macros/ui/MacroDialogs.h"
#include "ui/Commands.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>

// Last: it takes in X11, whose macros break toolkit headers read after it.
#include "StudioWindowKit.h"

using namespace quintar;
using namespace quintar::controller;

namespace {

using namespace studio_window_kit;

// Finds an open dialog by its type, which is how the tests here reach the window a frame command
// has just opened. That command blocks while its dialog is open, so the steps are queued with
// CallAfter first and run in the dialog's event loop; a prompt opened from such a step needs a
// further queued step of its own. After the command returns, the stored result is read from the
// project through its context, and the checks follow once RunApp is over. The scroll edit and
// import tests need no queue, since neither waits in a modal dialog.
template <class T> T* Shown() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<T*>(w); d && d->IsShown()) return d;
    return nullptr;
}

// Gives each test a project file of its own. The path is returned even if the file could not be
// written, and the test then fails when it opens the project.
std::string CopySample(StudioTestFolder& folder) {
    const std::string project = folder.Path("mill3x.prj");
    if (std::FILE* f = std::fopen(project.c_str(), "wb")) {
        const std::string text = StudioTestFolder::Read(SAMPLES_DIR "/mill3x.prj");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return project;
}

// Joins the lines of the named macro, one newline after each. The walk ends at the macro's last
// line and not at the end of the chain; with no macro of that name the result is empty.
std::string MacroLines(GlVar ctx, const char* name) {
    std::string lines;
    ZelMacro* first = ZelAPI_POST_GetStPntm(ctx);
    ZelMacro* m = first ? ZelAPI_POST_GetMacPntp(first, name, 0, 0) : nullptr;
    for (ZelLine* l = m ? m->first : nullptr; l; l = l->next) {
        lines += std::string(l->text ? l->text : "") + "\n";
        if (l == m->last) break;
    }
    return lines;
}

// SetCellValue sends no change event, and a click has to be made up as well, so the tests send the
// grid's events through here.
void GridEvent(wxGrid* grid, wxEventType type, int row, int col) {
    wxGridEvent event(grid->GetId(), type, grid, row, col);
    grid->ProcessWindowEvent(event);
}

TEST(OutputSequencesWindow, NewSequenceTypedLineSeqnoAndOk) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopySample(folder);
    bool shown = false, applyHidden = false, movesDrawn = false;
    std::string entries, seqno, words, lines, tokens;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        wxTheApp->CallAfter([&] {
            Settle(4);
            CSequenceOutput* dialog = Shown<CSequenceOutput>();
            if (!dialog) return;
            shown = dialog->IsShownOnScreen();
            auto* apply = dynamic_cast<wxButton*>(dialog->FindWindow(kSequenceApplyId));
            applyHidden = apply && !apply->IsShown() && apply->GetLabel() == "Apply";
            // Up, Down and Adv show three different images of their own size.
            std::vector<wxImage> moves;
            // A button that is missing adds no image, so the count of three below also proves that
            // all of them exist.
            for (int id : {kMoveUpId, kMoveDownId, kAdvancedId})
                if (auto* b = dynamic_cast<wxBitmapButton*>(dialog->FindWindow(id)))
                    moves.push_back(b->GetBitmap().ConvertToImage());
            const auto same = [](const wxImage& a, const wxImage& b) {
                return std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
            };
            movesDrawn = moves.size() == 3 && !same(moves[0], moves[1]) && !same(moves[0], moves[2]) &&
                         !same(moves[1], moves[2]);
            for (const wxImage& m : moves)
                movesDrawn = movesDrawn && m.GetWidth() == 20 && m.GetHeight() == 20;
            // Queued before the selection, because choosing <New...> opens the name prompt and
            // does not return until it is answered.
            wxTheApp->CallAfter([&] {
                Settle(2);
                if (CGetDataDlg* get = Shown<CGetDataDlg>()) {
                    get->Entry()->SetValue("A");
                    get->PressOk();
                }
            });
            // The list ends with <New...> and <Delete ...>, so the last but one entry starts a new
            // sequence. Afterwards the list reads A, <New...>, <Delete ...>.
            dialog->SelectSequence(dialog->List()->GetCount() - 2);
            for (unsigned i = 0; i < dialog->List()->GetCount(); ++i)
                entries += dialog->List()->GetString(i).utf8_string() + "|";
            wxGrid* grid = dialog->Grid();
            grid->SetCellValue(0, kSeqText, "G01 X Y");
            // Lets the dialog take the typed line apart. The text comes back as "G01 X Y " with a
            // blank at its end, and an empty row for the next line follows, which makes two rows.
            GridEvent(grid, wxEVT_GRID_CELL_CHANGED, 0, kSeqText);
            Settle(2);
            Press(dialog, kAdvancedId);
            // After this click the cell is expected to show 0 and the stored line to carry
            // SEQNO="ON".
            GridEvent(grid, wxEVT_GRID_CELL_LEFT_CLICK, 0, kSeqSeqno);
            Settle(4);
            seqno = grid->GetCellValue(0, kSeqSeqno).utf8_string();
            words = grid->GetCellValue(0, kSeqText).utf8_string() + "|" + std::to_string(grid->GetNumberRows());
            Keep(dialog, "quintar-output-sequences.png");
            // The line's words: Y forced, X given a value.
            wxTheApp->CallAfter([&] {
                Settle(4);
                auto* leaf = Shown<CSequenceLeafOutput>();
                if (!leaf) return;
                // This grid hides the outer string of the same name, which was filled before the
                // word editor opened.
                wxGrid* words = leaf->Grid();
                // The words stand in rows 0 to 2 as G01, X and Y, so row 2 forces Y and the value
                // typed into row 1 belongs to X.
                leaf->CellButton(2);
                words->SetCellValue(1, 2, "12.5");
                wxGridEvent typed(words->GetId(), wxEVT_GRID_CELL_CHANGED, words, 1, 2);
                words->ProcessWindowEvent(typed);
                tokens = words->GetCellValue(0, 0).utf8_string() + words->GetCellValue(1, 0).utf8_string() +
                         words->GetCellValue(2, 0).utf8_string() + "|" + words->GetCellValue(2, 1).utf8_string();
                Settle(2);
                Keep(leaf, "quintar-sequence-tokens.png");
                Press(leaf, wxID_OK);
            });
            // Opens the word editor for the first line and returns when the queued steps have
            // pressed its OK; the condition prompt is therefore queued after this call and not
            // before.
            dialog->CellButton(0, kSeqButtonFirst);
            // The sequence's condition keeps the case it was typed in.
            wxTheApp->CallAfter([&] {
                Settle(2);
                if (CGetDataDlg* get = Shown<CGetDataDlg>()) {
                    get->Entry()->SetValue("global.a == 'x'");
                    get->PressOk();
                }
            });
            Press(dialog, kConditionAllId);
            // Both inner dialogs are closed by now, so their entries are in the sequence that this
            // OK stores.
            Press(dialog, wxID_OK);
        });
        Command(frame, 34296);
        if (CQuintarDoc* doc = frame->ActiveProject()) {
            lines = MacroLines(doc->Context(), "SEQUENCE/*");
            doc->SetModifiedFlag(false);
        }
        Studio().projectModified = 0;
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(applyHidden);
    EXPECT_TRUE(movesDrawn);
    EXPECT_EQ(entries, "A|<New...>|<Delete ...>|");
    EXPECT_EQ(seqno, "0");
    EXPECT_EQ(words, "G01 X Y |2");
    EXPECT_EQ(tokens, "G01XY|5");
    EXPECT_NE(lines.find("SEQUENCE(NAME=\"A\", CONDITION_ALL=\"global.a == 'x'\")"), std::string::npos) << lines;
    // Lines count from 1 in the stored statement. The value follows X and the force mark follows
    // Y, while G01 has neither.
    EXPECT_NE(lines.find("SEQUENCE(NAME=\"A\", LINE=1, SEQNO=\"ON\", G01, X, VALUE=\"12.5\", Y, WFORCE=\"1\")"),
              std::string::npos)
        << lines;
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-output-sequences.png"));
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

TEST(TableReportWindow, NewTableHeaderAndOk) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopySample(folder);
    bool shown = false;
    std::string caption, columns, header;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        wxTheApp->CallAfter([&] {
            Settle(4);
            auto* sheet = Shown<CReportTablePropertySheet>();
            if (!sheet) return;
            shown = sheet->IsShownOnScreen();
            Press(sheet, kReportNewTableId);
            sheet->Name()->SetValue("parts");
            // Row 1 holds the variables, and grid column 1 is the first column of the report. The
            // name is typed in lower case and stored in upper case.
            sheet->Grid()->SetCellValue(1, 1, "register.x.value");
            caption = sheet->GetTitle().utf8_string();
            Settle(2);
            Keep(sheet, "quintar-table-report.png");
            sheet->Pages()->SetSelection(1);
            Settle(2);
            // The header is stored as one node per line, each in quotes, so this text gives two
            // nodes.
            sheet->Section(kReportHeader)->Text()->SetValue("Parts list\nsecond");
            Press(sheet, wxID_OK);
        });
        Command(frame, 32837);
        if (CQuintarDoc* doc = frame->ActiveProject()) {
            // Without a stored table t is null, the loops do nothing, and the checks fail on empty
            // strings.
            ZelRptTable* t = doc->Context()->prj->reports.first;
            for (ZelRptColumn* c = t ? t->first : nullptr; c; c = c->next)
                columns += std::string(c->variable) + ";";
            for (ZelStrNode* n = t ? t->header : nullptr; n; n = n->next)
                header += std::string(n->text) + "|";
            // The table name is put in front after the loop has collected the variables, which
            // gives PARTS: and then the list.
            if (t) columns = std::string(t->name) + ":" + columns;
            doc->SetModifiedFlag(false);
        }
        Studio().projectModified = 0;
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, "Table Report New");
    // A new table has three columns; the two left alone keep their placeholder text.
    EXPECT_EQ(columns, "PARTS:REGISTER.X.VALUE;ADD VARIABLE NAME;ADD VARIABLE NAME;");
    EXPECT_EQ(header, "\"Parts list\"|\"second\"|");
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-table-report.png"));
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

TEST(ListFormatWindow, BlockAddedSectionAndPageSize) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopySample(folder);
    bool shown = false, applyHidden = false;
    std::string blocks, footer;
    // The two widths start out different, so their comparison fails if the sheet never opened.
    int columns = 0, columnWidth = 0, expectedWidth = -1;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        wxTheApp->CallAfter([&] {
            Settle(4);
            auto* sheet = Shown<CReportListPropertySheet>();
            if (!sheet) return;
            shown = sheet->IsShownOnScreen();
            auto* apply = dynamic_cast<wxButton*>(sheet->FindWindow(kReportApplyId));
            applyHidden = apply && !apply->IsShown();
            // The block columns share the page's width less 14 pixels in thirds.
            columnWidth = sheet->Blocks()->GetColSize(2);
            // For example, a page 714 pixels wide leaves 700, and a third of that at 0.33 is 231.
            expectedWidth = static_cast<int>(0.33 * (sheet->Blocks()->GetParent()->GetClientSize().x - 14));
            for (int i = 0; i < 2; ++i)
                Press(sheet, kReportAddId);
            wxGrid* grid = sheet->Blocks();
            // The two rows just added are the last ones, so the cells are addressed from the end
            // of the grid. No change event is sent, so OK has to take the text from the cells.
            // Titles keep their case, while variables are stored in upper case.
            const char* cells[2][3] = {{"Pos X", "register.x.value", "8.3"}, {"Feed", "register.f.value", "6.1"}};
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 3; ++c)
                    grid->SetCellValue(grid->GetNumberRows() - 2 + r, c, cells[r][c]);
            Settle(2);
            Keep(sheet, "quintar-list-format.png");
            sheet->Pages()->SetSelection(2);
            Settle(2);
            sheet->Section(kReportFooter)->Text()->SetValue("End of list");
            sheet->Pages()->SetSelection(5);
            Settle(2);
            // This field is read back below as the 120 columns of the page.
            if (auto* edit = dynamic_cast<wxTextCtrl*>(sheet->FindWindow(1435))) edit->SetValue("120");
            if (auto* edit = dynamic_cast<wxTextCtrl*>(sheet->FindWindow(1434))) edit->SetValue("60");
            Press(sheet, wxID_OK);
        });
        Command(frame, 32836);
        if (CQuintarDoc* doc = frame->ActiveProject()) {
            // The blocks form a chain in the order of the grid's rows, so the joined text checks
            // their order too.
            for (ZelListBlock* b = ZelAPI_POST_GetIwashPtr(doc->Context()); b; b = b->next)
                blocks += std::string(b->title) + "=" + b->variable + ";";
            for (ZelStrNode* n = ZelAPI_POST_GetPtFootf(doc->Context()); n; n = n->next)
                footer += std::string(n->text) + "|";
            columns = ZelAPI_POST_GetPrCols(doc->Context());
            doc->SetModifiedFlag(false);
        }
        Studio().projectModified = 0;
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(applyHidden);
    EXPECT_EQ(columnWidth, expectedWidth);
    EXPECT_EQ(blocks, "Pos X=REGISTER.X.VALUE;Feed=REGISTER.F.VALUE;");
    EXPECT_EQ(footer, "\"End of list\"|");
    EXPECT_EQ(columns, 120);
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-list-format.png"));
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// The tape format, table, subprogram and word order editors: each opened by its command, edited,
// confirmed, and what reached the project read back. Message boxes are answered by the recorder.
TEST(FormatDialogWindows, EditedAndConfirmed) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopySample(folder);
    std::vector<std::string> shown;
    std::string tape, table, subprogram, sort;
    size_t warnings = 0;
    int refused = 0;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        // Has to exist before the first dialog opens, as it answers the message boxes of all four;
        // an unanswered box would hold up the run.
        fw::RecordingReporter boxes;
        // Opens one dialog and returns when it has closed. The steps are copied into the queued
        // call, because the parameter would be gone if that call ran after this helper had
        // returned.
        auto open = [&](UINT command, std::function<void()> drive) {
            wxTheApp->CallAfter([&, drive] {
                Settle(4);
                drive();
            });
            Command(frame, command);
        };
        open(32791, [&] {
            auto* d = Shown<CTapeFormDlg>();
            if (!d) return;
            shown.push_back("tape");
            // The leading blank belongs to the value and has to survive storing.
            d->Field(1043)->SetValue(" ;");
            d->Field(1044)->SetValue("%START");
            // Bad numbers keep the dialog open with a message and store nothing.
            for (auto [id, text] : {std::pair{1330, "1e27"}, {1329, "abc"}, {1704, "2.5"}}) {
                const wxString kept = d->Field(id)->GetValue();
                d->Field(id)->SetValue(text);
                Press(d, wxID_OK);
                // The dialog still being shown after OK counts as a refusal, so refused reaches 3.
                refused += d->IsShown() ? 1 : 0;
                d->Field(id)->SetValue(kept);
            }
            Settle(2);
            Keep(d, "quintar-tape-format.png");
            Press(d, wxID_OK);
        });
        open(32790, [&] {
            auto* d = Shown<CTableDefDlg>();
            if (!d) return;
            shown.push_back("table");
            // Queued before the button is pressed, since the press opens the name prompt and waits
            // for it.
            wxTheApp->CallAfter([&] {
                Settle(2);
                if (CGetDataDlg* get = Shown<CGetDataDlg>()) {
                    get->Entry()->SetValue("extra");
                    get->PressOk();
                }
            });
            Press(d, 1184);
            wxGrid* grid = d->Grid();
            grid->SetCellValue(0, 0, "7");
            wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, 0, 0);
            grid->ProcessWindowEvent(changed);
            Settle(2);
            Keep(d, "quintar-table-definition.png");
            Press(d, wxID_OK);
        });
        open(32812, [&] {
            auto* d = Shown<CSubprogramDlg>();
            if (!d) return;
            shown.push_back("subprogram");
            d->SetStyle(2);
            Settle(2);
            if (wxWindow* end = d->FindWindow(1293)) subprogram = end->IsShown() ? "end shown" : "end hidden";
            Keep(d, "quintar-subprogram-setup.png");
            Press(d, wxID_OK);
        });
        open(32815, [&] {
            auto* d = Shown<CSortOutDlg>();
            if (!d) return;
            shown.push_back("sort");
            // Registers are picked in the order they should be output. The search starts over for
            // each name and stops right after the double click, since picking an entry may change
            // the list being walked.
            for (const char* name : {"N", "F", "X"}) {
                const std::vector<SortItem>& registers = d->Model().registers;
                for (size_t i = 0; i < registers.size(); ++i)
                    if (registers[i].text == name) {
                        d->Model().RegisterDoubleClick(i);
                        break;
                    }
            }
            // The model was changed directly, so the dialog has to fill its lists again before the
            // shot shows the new order.
            d->Refill();
            Settle(2);
            Keep(d, "quintar-sort-output.png");
            Press(d, wxID_OK);
        });
        warnings = boxes.Boxes().size();
        if (CQuintarDoc* doc = frame->ActiveProject()) {
            GlVar ctx = doc->Context();
            ZelTape* t = ZelAPI_POST_GeTapeBlk(ctx);
            // A missing text is shown as a dash, which keeps it apart from an empty one when the
            // check fails.
            tape = std::string(t && t->blockEnd ? t->blockEnd : "-") + "|" + (t && t->startOfFile ? t->startOfFile : "-");
            for (ZelCtlTable* c = ctx->prj->tables; c; c = c->next)
                table += std::string(c->name ? c->name : "") + ";";
            subprogram += MacroLines(ctx, "INIT/*").find("GLOBAL.SUB_EXIST = 2") != std::string::npos ? " stored" : "";
            const std::string cfg = MacroLines(ctx, "INIT_CFG/*");
            // On a mismatch the whole macro is kept, so the failure message shows what was
            // written.
            sort = cfg.find("SORT(N,F,X)") != std::string::npos ? "SORT(N,F,X)" : cfg;
            doc->SetModifiedFlag(false);
        }
        Studio().projectModified = 0;
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"tape", "table", "subprogram", "sort"}));
    EXPECT_EQ(tape, " ;|%START");
    EXPECT_NE(table.find("EXTRA;"), std::string::npos) << table;
    EXPECT_EQ(subprogram, "end shown stored");
    EXPECT_EQ(refused, 3);
    EXPECT_EQ(warnings, 4u); // three refused numbers; the sample has none of the subprogram macros
    EXPECT_EQ(sort, "SORT(N,F,X)");
    for (const char* shot : {"tape-format", "table-definition", "subprogram-setup", "sort-output"})
        EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-" + shot + ".png")) << shot;
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// The register editor opens where it was last moved to, with its last size.
TEST(RegisterDefinitionWindow, OpensAtItsLastPlace) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopySample(folder);
    wxPoint second;
    wxSize secondSize;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        // Both rounds run in one application: the first moves and resizes the editor, the second
        // opens it again and notes where it stands.
        for (int round = 0; round < 2; ++round) {
            wxTheApp->CallAfter([&, round] {
                Settle(4);
                auto* d = Shown<CRegisterDefDlg>();
                if (!d) return;
                if (round == 0) {
                    d->SetSize(900, 500);
                    d->Move(210, 160);
                    // Gives the window system time to carry out the move before the dialog closes
                    // and its place is kept.
                    Settle(4);
                } else {
                    second = d->GetPosition();
                    secondSize = d->GetSize();
                }
                // Closed with Cancel in both rounds, so the place has to be remembered without an
                // OK.
                Press(d, wxID_CANCEL);
            });
            Command(frame, 32788);
        }
    });
    EXPECT_EQ(second, wxPoint(210, 160));
    EXPECT_EQ(secondSize, wxSize(900, 500));
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// The motion parameters sheet's "Shape Repetition" page: read when first shown, its statement written
// at the sheet's OK.
TEST(ShapeRepetitionPage, ShownEditedAndStored) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopySample(folder);
    std::string header, shownPoints, lines;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        wxTheApp->CallAfter([&] {
            Settle(4);
            auto* sheet = Shown<CMotionParametersSheet>();
            if (!sheet || !sheet->ShapeRepeat()) return;
            // The page is found by its title and selected before its controls are read, because
            // its values are filled in when it is first shown.
            sheet->SelectPage(sheet->PageIndex("Shape Repetition"));
            Settle(2);
            header = sheet->HeaderText();
            CShapeRepeatPage* page = sheet->ShapeRepeat();
            shownPoints = static_cast<wxTextCtrl*>(page->Control(1330))->GetValue().utf8_string();
            // Setting a radio button or check box from code sends no event, so the page has to
            // look at their state when OK writes the statement.
            static_cast<wxRadioButton*>(page->Control(1804))->SetValue(true);
            // The blank line in the middle is dropped, the words are put in upper case and joined
            // with a bar: "GOTO|FEDRAT".
            static_cast<wxTextCtrl*>(page->Control(1781))->SetValue("goto\n\nfedrat");
            static_cast<wxCheckBox*>(page->Control(1824))->SetValue(true);
            Settle(2);
            Keep(sheet, "quintar-shape-repetition.png");
            Press(sheet, wxID_OK);
        });
        Command(frame, 32842);
        if (CQuintarDoc* doc = frame->ActiveProject()) {
            lines = MacroLines(doc->Context(), "INIT/*");
            doc->SetModifiedFlag(false);
        }
        Studio().projectModified = 0;
    });
    EXPECT_EQ(header, "Page 7 ... Shape repetition");
    EXPECT_EQ(shownPoints, "7");
    // The 7 after POINTS is the number the page showed on opening, written back unchanged.
    EXPECT_NE(lines.find("   GET_REPEAT(POINTS,7,TOLER,0.001000,0.001000,SAME,TRANS,INCLUDE,\"GOTO|FEDRAT\")\n"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("SYSTEM.BUFFER_APT = 1"), std::string::npos) << lines;
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-shape-repetition.png"));
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// The multi-line edit decides its bars from its text and hands right clicks to its parent.
TEST(ScrollEditWindow, BarsFollowTheTextAndTheParentGetsTheMenu) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopySample(folder);
    std::vector<std::string> seen;
    int menus = 0;
    RunApp({project}, [&](CScenarioApp& app) {
        // The dialog lives on the stack and owns the edit, so the edit is destroyed with it and
        // must not be deleted here.
        wxDialog dialog(app.Frame(), wxID_ANY, "Scroll Edit");
        auto* edit = new CScrollEdit(&dialog, 1328, "", wxPoint(5, 5), wxSize(240, 120));
        dialog.SetClientSize(250, 130);
        dialog.Bind(wxEVT_CONTEXT_MENU, [&](wxContextMenuEvent&) { ++menus; });
        // Shown without a modal loop, so the code below runs on directly and needs no queued
        // steps.
        dialog.Show();
        Settle(4);
        // 400 wide letters on one line cannot fit an edit 240 pixels wide, and the 40 lines below
        // cannot fit its height of 120. Each bar can thus be called for separately or together
        // with the other.
        const std::string wide(400, 'W');
        std::string tall;
        for (int i = 0; i < 40; ++i)
            tall += "line\r\n";
        const std::pair<std::string, const char*> cases[] = {
            {"short", "--"}, {wide, "h-"}, {tall, "-v"}, {wide + "\r\n" + tall, "hv"}, {"", "--"}};
        // The cases run in one edit, one after the other, so the last one also checks that both
        // bars go away when the text is emptied.
        for (const auto& [text, expected] : cases) {
            edit->SetValue(wxString::FromUTF8(text)); // the change notification decides
            seen.push_back(std::string(edit->HorizontalShown() ? "h" : "-") + (edit->VerticalShown() ? "v" : "-"));
            EXPECT_EQ(seen.back(), expected) << text.substr(0, 20);
        }
        edit->SetValue(wxString::FromUTF8(wide + "\r\n" + tall));
        Settle(2);
        Keep(&dialog, "quintar-scroll-edit.png");
        wxContextMenuEvent click(wxEVT_CONTEXT_MENU, edit->GetId(), wxPoint(20, 20));
        click.SetEventObject(edit);
        // Sent to the edit and not to the dialog: the count of one shows that the edit passes the
        // event on to its parent, and does so once.
        edit->GetEventHandler()->ProcessEvent(click);
        dialog.Hide();
    });
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

// The frame's controller import (32816) goes through the controller's import: another project's
// controller data come in; a damaged file is reported and changes nothing.
TEST(ImportControllerCommand, TakesAnotherProjectAndRefusesADamagedFile) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopySample(folder);
    const std::string damaged = folder.Write("damaged.prj", "#ZELPROJECT 1.0\n[register \"X\"\nformat.1 = ~~~\n");
    // The flags start at the opposite of what is expected, except modified, so the checks fail if
    // the body is left early. An ASSERT inside it leaves only the lambda.
    bool importedDamaged = true, imported = false, tableBefore = true, tableAfter = false, modified = false;
    size_t reported = 0;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        CQuintarDoc* doc = frame ? frame->ActiveProject() : nullptr;
        ASSERT_NE(doc, nullptr);
        fw::RecordingReporter boxes;
        // The sample must lack the OFFSETS table at first; otherwise finding it later would prove
        // nothing about the import.
        tableBefore = ZelAPI_POST_GcOnTabl(doc->Context(), "OFFSETS") != nullptr;
        // The damaged file goes first, while the document is still unmodified, so the message
        // count and the modified flag read next belong to this import alone.
        importedDamaged = frame->ImportFromProject(damaged.c_str(), quintar::kImportController);
        reported = boxes.Boxes().size();
        modified = doc->IsModified();
        imported = frame->ImportFromProject(SAMPLES_DIR "/mill3x_rev.prj", quintar::kImportController);
        tableAfter = ZelAPI_POST_GcOnTabl(doc->Context(), "OFFSETS") != nullptr;
        doc->SetModifiedFlag(false);
        Studio().projectModified = 0;
    });
    EXPECT_FALSE(tableBefore);
    EXPECT_FALSE(importedDamaged);
    EXPECT_EQ(reported, 1u);
    EXPECT_FALSE(modified);
    EXPECT_TRUE(imported);
    EXPECT_TRUE(tableAfter);
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

} // namespace
