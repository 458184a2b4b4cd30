/*
 * Keeps the input and output listings and shows each in a grid that asks for its text cell by
 * cell. The listings are function statics that exist independently of the panes, so they can be
 * loaded or reset while no pane is open. The shell callbacks change a listing first and then call
 * ShowLines, which brings the grid's row count in step with it. Any code that changes the number
 * of lines has to follow with ShowLines, because the grid does not notice by itself.
 */
#include "debugger/ui/ListingPanes.h"

#include "debugger/DebuggerCore.h"

#include "core/FrameModel.h"
#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include <wx/artprov.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/sizer.h>

namespace quintar {

namespace {

CListingPane* g_input = nullptr;
CListingPane* g_output = nullptr;
constexpr int kToggleInputBreakpoint = 34218;
constexpr int kClearInputBreakpoints = 34256;

GlVar ActiveContext() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

// The lines asked for cell by cell.
class CListingTable : public wxGridTableBase {
public:
    // One table class serves both listings; the flag selects which shared listing is read, and no
    // lines are stored here.
    explicit CListingTable(bool input) : m_input(input) {}
    int GetNumberRows() override {
        return static_cast<int>(m_input ? InputLines().lines.size() : OutputLines().lines.size());
    }
    int GetNumberCols() override { return 2; }
    wxString GetValue(int row, int col) override {
        const std::vector<std::string>& lines = m_input ? InputLines().lines : OutputLines().lines;
        // The grid may still have its old row count after the listing has shrunk, so rows past the
        // end yield an empty cell.
        if (row < 0 || row >= static_cast<int>(lines.size())) return {};
        if (col == 1) return wxString::FromUTF8(lines[static_cast<size_t>(row)].c_str());
        // Column 0 holds the marks and is filled only for the input listing; the output listing
        // leaves it blank.
        if (!m_input) return {};
        CQuintarDoc* doc = GetActiveProjectDoc();
        GlVar ctx = ActiveContext();
        // The engine is asked about the line index only when there is a context. Without a
        // document the icon is -1, which shows nothing.
        const int icon = doc ? InputLines().Icon(*doc, row, ctx && ZelAPI_GetAptLineIndexIsClread(ctx)) : -1;
        // Icons 0, 1, 2 and 4 have a glyph; any other value, 3 included, leaves the cell empty.
        switch (icon) {
        case 0:
            return wxString::FromUTF8("\u25B6");
        case 1:
            return wxString::FromUTF8("\u25B7");
        case 2:
            return wxString::FromUTF8("\u25CF");
        case 4:
            return wxString::FromUTF8("\u25C9");
        default:
            return {};
        }
    }
    void SetValue(int, int, const wxString&) override {}

private:
    bool m_input;
};

} // namespace

InputListing& InputLines() {
    static InputListing listing;
    return listing;
}

OutputListing& OutputLines() {
    static OutputListing listing;
    return listing;
}

CListingPane* ListingPane(bool input) {
    return input ? g_input : g_output;
}

CListingPane::CListingPane(wxWindow* parent, bool input) : wxPanel(parent), m_input(input) {
    (input ? g_input : g_output) = this;
    m_grid = new wxGrid(this, input ? 1349 : 1612);
    // Passing true hands the table to the grid, which deletes it.
    m_grid->SetTable(new CListingTable(input), true);
    m_grid->SetColLabelSize(0);
    m_grid->SetRowLabelSize(40);
    m_grid->EnableEditing(false);
    m_grid->SetDefaultCellFont(wxFont(wxFontInfo(9).FaceName("Courier New")));
    m_grid->SetDefaultCellBackgroundColour(wxColour(240, 240, 240));
    m_grid->SetColSize(0, 20);
    m_grid->SetColSize(1, 400);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxEXPAND);
    SetSizer(sizer);
    if (input) {
        m_grid->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, [this](wxGridEvent& e) {
            m_grid->SelectRow(e.GetRow());
            wxMenu menu;
            menu.Append(kToggleInputBreakpoint, "Toggle Breakpoint\tF9");
            menu.Append(kClearInputBreakpoints, "Clear Breakpoints");
            // The row is copied because the menu handler runs after the click event's data was
            // read; it tells ToggleBreakpoint which line to change. Clearing ignores the row.
            const int row = e.GetRow();
            menu.Bind(wxEVT_MENU, [this, row](wxCommandEvent& event) {
                if (CQuintarDoc* doc = GetActiveProjectDoc()) {
                    if (event.GetId() == kClearInputBreakpoints)
                        InputListing::ClearBreakpoints(*doc);
                    else
                        InputLines().ToggleBreakpoint(*doc, row);
                }
                ShowLines();
            });
            PopupMenu(&menu);
        });
    }
}

CListingPane::~CListingPane() {
    (m_input ? g_input : g_output) = nullptr;
}

// The table gives the listing's present row count, while the grid gives the count it was last
// told. The difference is sent as a message, since the grid changes its own count only when
// notified.
void CListingPane::ShowLines() {
    const int rows = m_grid->GetTable()->GetNumberRows();
    const int shown = m_grid->GetNumberRows();
    if (rows > shown) {
        // With 10 lines and 7 rows shown, 3 rows are appended.
        wxGridTableMessage msg(m_grid->GetTable(), wxGRIDTABLE_NOTIFY_ROWS_APPENDED, rows - shown);
        m_grid->ProcessTableMessage(msg);
    } else if (rows < shown) {
        // With 4 lines and 7 rows shown, 3 rows are deleted from row 4 on.
        wxGridTableMessage msg(m_grid->GetTable(), wxGRIDTABLE_NOTIFY_ROWS_DELETED, rows, shown - rows);
        m_grid->ProcessTableMessage(msg);
    }
    // The input pane follows the current line, the output pane its last one. An empty listing
    // gives -1 for the output, which the range test rejects.
    const int focus = m_input ? InputLines().current : rows - 1;
    if (focus >= 0 && focus < rows) m_grid->MakeCellVisible(focus, 1);
    // Needed even when the row count is unchanged, because texts and marks may differ.
    m_grid->ForceRefresh();
}

wxWindow* MakeListingPane(wxWindow* parent, int pane) {
    if (pane == kPaneAptListing) return new CListingPane(parent, true);
    if (pane == kPaneIsoListing) return new CListingPane(parent, false);
    return nullptr;
}

void InstallListingPanes(DebuggerShell& shell) {
    // Both listings are emptied before either pane is redrawn, and this works with one pane or
    // none open.
    shell.resetListings = [] {
        InputLines().Reset();
        OutputLines().Reset();
        for (bool input : {true, false})
            if (CListingPane* pane = ListingPane(input)) pane->ShowLines();
    };
    shell.loadInputListing = [] {
        // Without an active context the listing keeps its lines, and an open pane is still
        // redrawn.
        if (GlVar ctx = ActiveContext())
            InputLines().Load(ctx, Studio().debugInputSource != 0, Studio().emulatorMode != 0);
        if (CListingPane* pane = ListingPane(true)) pane->ShowLines();
    };
    shell.showCurrentInputLine = [] {
        if (GlVar ctx = ActiveContext()) InputLines().ShowCurrent(ctx, Studio().emulatorMode != 0);
        if (CListingPane* pane = ListingPane(true)) pane->ShowLines();
    };
    shell.hasOutputListing = [] { return ListingPane(false) != nullptr; };
    // The output listing is refreshed at every call, but the pane is redrawn only at a break,
    // which spares the grid work while running.
    shell.refreshOutputListing = [](int atBreak) {
        if (GlVar ctx = ActiveContext()) OutputLines().Refresh(ctx);
        if (atBreak)
            if (CListingPane* pane = ListingPane(false)) pane->ShowLines();
    };
}

} // namespace quintar
