// The format, report and sequence editors in the running studio, each opened through its frame
// command, driven as a user would and kept as a shot.
#include "MainFrame.h"
#include "QuintarApp.h"

#include "StudioTestFolder.h"

#include "controller/ui/ReportViews.h"
#include "controller/ui/SequenceOutputView.h"
#include "core/QuintarDoc.h"
#include "core/StudioState.h"
#include "macros/ui/MacroDialogs.h"
#include "ui/Commands.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <string>

// Last: it takes in X11, whose macros break toolkit headers read after it.
#include "StudioWindowKit.h"

using namespace quintar;
using namespace quintar::controller;

namespace {

using namespace studio_window_kit;

template <class T> T* Shown() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<T*>(w); d && d->IsShown()) return d;
    return nullptr;
}

std::string CopySample(StudioTestFolder& folder) {
    const std::string project = folder.Path("mill3x.prj");
    if (std::FILE* f = std::fopen(project.c_str(), "wb")) {
        const std::string text = StudioTestFolder::Read(SAMPLES_DIR "/mill3x.prj");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return project;
}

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

void GridEvent(wxGrid* grid, wxEventType type, int row, int col) {
    wxGridEvent event(grid->GetId(), type, grid, row, col);
    grid->ProcessWindowEvent(event);
}

TEST(OutputSequencesWindow, NewSequenceTypedLineSeqnoAndOk) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopySample(folder);
    bool shown = false;
    std::string entries, seqno, words, lines;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        wxTheApp->CallAfter([&] {
            Settle(4);
            CSequenceOutput* dialog = Shown<CSequenceOutput>();
            if (!dialog) return;
            shown = dialog->IsShownOnScreen();
            wxTheApp->CallAfter([&] {
                Settle(2);
                if (CGetDataDlg* get = Shown<CGetDataDlg>()) {
                    get->Entry()->SetValue("A");
                    get->PressOk();
                }
            });
            dialog->SelectSequence(dialog->List()->GetCount() - 2);
            for (unsigned i = 0; i < dialog->List()->GetCount(); ++i)
                entries += dialog->List()->GetString(i).utf8_string() + "|";
            wxGrid* grid = dialog->Grid();
            grid->SetCellValue(0, kSeqText, "G01 X Y");
            GridEvent(grid, wxEVT_GRID_CELL_CHANGED, 0, kSeqText);
            Settle(2);
            Press(dialog, kAdvancedId);
            GridEvent(grid, wxEVT_GRID_CELL_LEFT_CLICK, 0, kSeqSeqno);
            Settle(4);
            seqno = grid->GetCellValue(0, kSeqSeqno).utf8_string();
            words = grid->GetCellValue(0, kSeqText).utf8_string() + "|" + std::to_string(grid->GetNumberRows());
            Keep(dialog, "quintar-output-sequences.png");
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
    EXPECT_EQ(entries, "A|<New...>|<Delete ...>|");
    EXPECT_EQ(seqno, "0");
    EXPECT_EQ(words, "G01 X Y |2");
    EXPECT_NE(lines.find("SEQUENCE(NAME=\"A\", LINE=1, SEQNO=\"ON\", G01, X, Y)"), std::string::npos) << lines;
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
            sheet->Grid()->SetCellValue(1, 1, "register.x.value");
            caption = sheet->GetTitle().utf8_string();
            Settle(2);
            Keep(sheet, "quintar-table-report.png");
            sheet->Pages()->SetSelection(1);
            Settle(2);
            sheet->Section(kReportHeader)->Text()->SetValue("Parts list\nsecond");
            Press(sheet, wxID_OK);
        });
        Command(frame, 32837);
        if (CQuintarDoc* doc = frame->ActiveProject()) {
            ZelRptTable* t = doc->Context()->prj->reports.first;
            for (ZelRptColumn* c = t ? t->first : nullptr; c; c = c->next)
                columns += std::string(c->variable) + ";";
            for (ZelStrNode* n = t ? t->header : nullptr; n; n = n->next)
                header += std::string(n->text) + "|";
            if (t) columns = std::string(t->name) + ":" + columns;
            doc->SetModifiedFlag(false);
        }
        Studio().projectModified = 0;
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, "Table Report New");
    EXPECT_EQ(columns, "PARTS:REGISTER.X.VALUE;ADD VARIABLE NAME;ADD VARIABLE NAME;");
    EXPECT_EQ(header, "\"Parts list\"|\"second\"|");
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-table-report.png"));
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

TEST(ListFormatWindow, BlockAddedSectionAndPageSize) {
    Assertions().clear();
    StudioTestFolder folder;
    const std::string project = CopySample(folder);
    bool shown = false;
    std::string blocks, footer;
    int columns = 0;
    RunApp({project}, [&](CScenarioApp& app) {
        CMainFrame* frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        wxTheApp->CallAfter([&] {
            Settle(4);
            auto* sheet = Shown<CReportListPropertySheet>();
            if (!sheet) return;
            shown = sheet->IsShownOnScreen();
            for (int i = 0; i < 2; ++i)
                Press(sheet, kReportAddId);
            wxGrid* grid = sheet->Blocks();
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
            if (auto* edit = dynamic_cast<wxTextCtrl*>(sheet->FindWindow(1435))) edit->SetValue("120");
            if (auto* edit = dynamic_cast<wxTextCtrl*>(sheet->FindWindow(1434))) edit->SetValue("60");
            Press(sheet, wxID_OK);
        });
        Command(frame, 32836);
        if (CQuintarDoc* doc = frame->ActiveProject()) {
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
    EXPECT_EQ(blocks, "Pos X=REGISTER.X.VALUE;Feed=REGISTER.F.VALUE;");
    EXPECT_EQ(footer, "\"End of list\"|");
    EXPECT_EQ(columns, 120);
    EXPECT_TRUE(wxFileExists(wxString(STUDIO_SHOT_DIR) + "/quintar-list-format.png"));
    EXPECT_TRUE(Assertions().empty()) << Assertions().front();
}

} // namespace
