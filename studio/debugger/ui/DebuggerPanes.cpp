/*
 * Builds the debugger's panes and connects them to the debugger shell through callbacks. The rows
 * for Autos, Watch and Call Stack live in function statics rather than in the windows, so they
 * survive a pane being closed and created again. A refresh updates those rows from the engine and
 * then redraws the grid; an edit goes the other way, from the cell through the row model to the
 * engine. A small table holds the current window of each kind, and the callbacks look it up at the
 * moment they run.
 */
#include "debugger/ui/DebuggerPanes.h"

#include "debugger/DebuggerCore.h"
#include "debugger/ui/JournalPanes.h"
#include "debugger/ui/ListingPanes.h"

#include "core/FrameModel.h"
#include "core/QuintarDoc.h"
#include "core/Services.h"

#include <wx/sizer.h>

#include <array>

namespace quintar {

namespace {

// One slot per pane kind, indexed by the enum value. A slot is null while no pane of that kind
// exists, so callers of DebuggerPane must test the result.
std::array<CDebuggerGridPane*, 3> g_panes{};

GlVar ActiveContext() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

wxString Utf8(const std::string& s) {
    return wxString::FromUTF8(s.c_str());
}

} // namespace

// Created on first use and shared by everything that shows or edits these rows.
AutosModel& AutosRows() {
    static AutosModel model;
    return model;
}

WatchModel& WatchRows() {
    static WatchModel model;
    return model;
}

std::vector<CallStackRow>& CallStackRows() {
    static std::vector<CallStackRow> rows;
    return rows;
}

CDebuggerGridPane* DebuggerPane(DebuggerPaneKind kind) {
    return g_panes[static_cast<size_t>(kind)];
}

CDebuggerGridPane::CDebuggerGridPane(wxWindow* parent, DebuggerPaneKind kind)
    : wxPanel(parent), m_kind(kind) {
    // The strings are registered before the column titles below are loaded by their ids.
    RegisterVariablePaneStrings();
    // Registers this window as the pane of its kind. A second pane of the same kind would take
    // over the slot, so there should be one at a time.
    g_panes[static_cast<size_t>(kind)] = this;
    m_grid = new wxGrid(this, 2405);
    m_grid->CreateGrid(0, 2);
    m_grid->HideRowLabels();
    m_grid->SetColLabelSize(22);
    const bool stack = kind == DebuggerPaneKind::CallStack;
    m_grid->SetColLabelValue(0, LoadStudioString(stack ? 33307 : 33298).GetString());
    m_grid->SetColLabelValue(1, LoadStudioString(stack ? 33547 : 33310).GetString());
    // The call stack only reports where the run is, so its whole grid is locked; the other two set
    // their name column row by row in ShowRows.
    m_grid->EnableEditing(kind != DebuggerPaneKind::CallStack);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxEXPAND);
    SetSizer(sizer);
    m_grid->Bind(wxEVT_GRID_CELL_CHANGED, &CDebuggerGridPane::OnCellChanged, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        const int width = GetClientSize().x;
        if (width <= 0) return;
        const double first = m_kind == DebuggerPaneKind::CallStack ? 0.35 : 0.5;
        m_grid->SetColSize(0, static_cast<int>(width * first));
        // The second column takes what the first leaves, less 2 pixels: a width of 301 split in
        // half gives 150 and 149.
        m_grid->SetColSize(1, width - static_cast<int>(width * first) - 2);
    });
    ShowRows();
}

CDebuggerGridPane::~CDebuggerGridPane() {
    // Empties the slot so that later callbacks skip this kind instead of using a destroyed window.
    g_panes[static_cast<size_t>(m_kind)] = nullptr;
}

void CDebuggerGridPane::ShowRows() {
    // The three row types are first brought into one form, name and value plus an editable flag,
    // so a single loop can fill the grid for any kind.
    std::vector<std::pair<std::string, std::string>> rows;
    std::vector<bool> nameEditable;
    switch (m_kind) {
    case DebuggerPaneKind::Autos:
        for (const VariableRow& r : AutosRows().rows) {
            rows.emplace_back(r.name, r.value);
            nameEditable.push_back(false);
        }
        break;
    case DebuggerPaneKind::Watch:
        for (const VariableRow& r : WatchRows().rows) {
            rows.emplace_back(r.name, r.value);
            nameEditable.push_back(true);
        }
        break;
    case DebuggerPaneKind::CallStack:
        for (const CallStackRow& r : CallStackRows()) {
            rows.emplace_back(r.macro, r.statement);
            nameEditable.push_back(false);
        }
        break;
    }
    // OnCellChanged returns at once while this is set, so filling the grid can't be mistaken for a
    // user's edit.
    m_inHandler = true;
    m_grid->BeginBatch();
    // The grid is rebuilt from nothing each time, since the number of rows can change between two
    // breaks.
    if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
    m_grid->AppendRows(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i);
        m_grid->SetCellValue(r, 0, Utf8(rows[i].first));
        m_grid->SetCellValue(r, 1, Utf8(rows[i].second));
        m_grid->SetReadOnly(r, 0, !nameEditable[i]);
        // A row without a name gets light grey text, as the blank entry row of Watch does; Autos
        // names are always dark grey.
        const wxColour text = rows[i].first.empty() ? wxColour(0xC0, 0xC0, 0xC0) : *wxBLACK;
        m_grid->SetCellTextColour(r, 0,
                                  m_kind == DebuggerPaneKind::Autos ? wxColour(0x60, 0x60, 0x60) : text);
        m_grid->SetCellTextColour(r, 1, text);
    }
    m_grid->EndBatch();
    m_inHandler = false;
    // Scrolls to the bottom row, where Autos adds newly found locals. The index that Refresh
    // returns is not used for this.
    if (m_kind == DebuggerPaneKind::Autos && !rows.empty())
        m_grid->MakeCellVisible(static_cast<int>(rows.size()) - 1, 0);
}

void CDebuggerGridPane::RefreshFromEngine() {
    GlVar ctx = ActiveContext();
    // Without an active document the rows and the grid stay as they were.
    if (!ctx) return;
    switch (m_kind) {
    case DebuggerPaneKind::Autos:
        AutosRows().Refresh(ctx);
        break;
    case DebuggerPaneKind::Watch:
        WatchRows().Refresh(ctx);
        break;
    case DebuggerPaneKind::CallStack:
        // The stack is built anew at each refresh, unlike Autos, which updates its rows in place.
        CallStackRows() = BuildCallStackRows(ctx);
        break;
    }
    ShowRows();
}

void CDebuggerGridPane::Clear() {
    // Watch has no branch here: its names are the user's own and outlast a run, so its grid is
    // only redrawn.
    if (m_kind == DebuggerPaneKind::Autos) AutosRows().Clear();
    if (m_kind == DebuggerPaneKind::CallStack) CallStackRows().clear();
    ShowRows();
}

void CDebuggerGridPane::OnCellChanged(wxGridEvent& event) {
    if (m_inHandler) return;
    GlVar ctx = ActiveContext();
    const size_t row = static_cast<size_t>(event.GetRow());
    // The text is read before any model call and passed on by value, so later changes to rows or
    // grid can't affect it.
    const std::string typed = m_grid->GetCellValue(event.GetRow(), event.GetCol()).utf8_string();
    if (ctx && m_kind == DebuggerPaneKind::Watch) {
        if (event.GetCol() == 0)
            WatchRows().EditName(ctx, row, typed);
        else
            WatchRows().EditValue(ctx, row, typed);
    } else if (ctx && m_kind == DebuggerPaneKind::Autos && event.GetCol() == 1) {
        AutosRows().EditValue(ctx, row, typed);
        // Assigning one local can change another that refers to it, so all the locals are read
        // again.
        AutosRows().Refresh(ctx);
    }
    // Redrawing waits until the grid has finished this event. It also runs after a refused edit,
    // where it puts the model's text back in place of what was typed.
    CallAfter([this] { ShowRows(); });
}

wxWindow* MakeDebuggerPane(wxWindow* parent, int pane) {
    switch (pane) {
    case kPaneAutos:
        return new CDebuggerGridPane(parent, DebuggerPaneKind::Autos);
    case kPaneWatch:
        return new CDebuggerGridPane(parent, DebuggerPaneKind::Watch);
    case kPaneCallStack:
        return new CDebuggerGridPane(parent, DebuggerPaneKind::CallStack);
    case kPaneJournal:
        return new CDataTabBar4(parent);
    case kPaneErrors:
        return new CDataTabBar5(parent);
    default:
        // Any other pane number is passed on to the listing panes.
        return MakeListingPane(parent, pane);
    }
}

void InstallDebuggerPanes(DebuggerShell& shell) {
    const auto refresh = [](DebuggerPaneKind kind) {
        // The inner callback copies `kind`, because it is stored in the shell and called long
        // after this parameter is gone.
        return [kind] {
            // Looked up at each call, so the callback works with a pane created later and does
            // nothing while there is none.
            if (CDebuggerGridPane* pane = DebuggerPane(kind)) pane->RefreshFromEngine();
        };
    };
    InstallListingPanes(shell);
    shell.refreshAutos = refresh(DebuggerPaneKind::Autos);
    shell.refreshWatch = refresh(DebuggerPaneKind::Watch);
    shell.refreshCallStack = refresh(DebuggerPaneKind::CallStack);
    shell.clearRunPanes = [] {
        // Watch is left out, so the watched names and their last values stay visible between runs.
        for (DebuggerPaneKind k : {DebuggerPaneKind::Autos, DebuggerPaneKind::CallStack})
            if (CDebuggerGridPane* pane = DebuggerPane(k)) pane->Clear();
        if (CDataTabBar5* errors = ErrorsPane()) errors->Clear();
    };
    shell.resetJournal = [] {
        if (CDataTabBar4* journal = JournalPane()) journal->ResetJournal();
    };
    shell.refreshJournal = [] {
        if (CDataTabBar4* journal = JournalPane()) journal->RefreshJournalPane();
    };
}

} // namespace quintar
