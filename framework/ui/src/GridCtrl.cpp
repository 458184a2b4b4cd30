/*
 * Shows a CGridModel in a wxGrid. The table holds no data: values, attributes and counts are read
 * from the model at the moment the grid asks, and edits are committed back to it. The model
 * reports changes through three callbacks, which resize or repaint the grid and send events to the
 * owner window. Much work is put off with CallAfter so that it runs after wxGrid has finished its
 * own handling; such code looks cells up again instead of keeping pointers. Keys in an open editor
 * are first offered to the model, which decides between moving the caret and leaving the cell.
 */
#include "ui/GridCtrl.h"

#include "ui/Commands.h"
#include "ui/WindowControls.h"

#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/dc.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

wxDEFINE_EVENT(wxEVT_CUSTOMGRID_ITEM_CHANGED, CGridNotifyEvent);
wxDEFINE_EVENT(wxEVT_CUSTOMGRID_NOTIFY, CGridNotifyEvent);
wxDEFINE_EVENT(wxEVT_CUSTOMGRID_SELECTION_CHANGED, CGridNotifyEvent);

namespace {

wxColour ToWx(COLORREF c) {
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Colour swatch over the whole cell with a black frame.
class ColourRenderer : public wxGridCellRenderer {
public:
    explicit ColourRenderer(COLORREF colour) : m_colour(colour) {}
    void Draw(wxGrid&, wxGridCellAttr&, wxDC& dc, const wxRect& rect, int, int, bool) override {
        dc.SetBrush(wxBrush(ToWx(m_colour)));
        dc.SetPen(*wxBLACK_PEN);
        // Drawn one pixel inside the cell so that the grid lines stay visible.
        dc.DrawRectangle(rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2);
    }
    wxSize GetBestSize(wxGrid&, wxGridCellAttr&, wxDC&, int, int) override { return wxSize(40, 20); }
    wxGridCellRenderer* Clone() const override { return new ColourRenderer(m_colour); }

private:
    COLORREF m_colour;
};

// The icon of an image list centred in the cell.
class IconRenderer : public wxGridCellRenderer {
public:
    IconRenderer(wxImageList* images, int icon) : m_images(images), m_icon(icon) {}
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool selected) override {
        wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, selected); // background
        // Without a list or with an index outside it, the cell shows just its background.
        if (!m_images || m_icon < 0 || m_icon >= m_images->GetImageCount()) return;
        int w = 0, h = 0;
        m_images->GetSize(m_icon, w, h);
        m_images->Draw(m_icon, dc, rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2,
                       wxIMAGELIST_DRAW_TRANSPARENT);
    }
    wxSize GetBestSize(wxGrid&, wxGridCellAttr&, wxDC&, int, int) override { return wxSize(20, 20); }
    wxGridCellRenderer* Clone() const override { return new IconRenderer(m_images, m_icon); }

private:
    // Borrowed from the grid and copied as a pointer by Clone, so this class never deletes it.
    wxImageList* m_images;
    int m_icon;
};

// A push button showing the cell's text.
class ButtonRenderer : public wxGridCellStringRenderer {
public:
    // Paints the button face itself and doesn't call the base class, so the cell's own colours and
    // selection state have no effect here.
    void Draw(wxGrid& grid, wxGridCellAttr&, wxDC& dc, const wxRect& rect, int row, int col, bool) override {
        wxRect r = rect;
        r.Deflate(1);
        wxRendererNative::Get().DrawPushButton(&grid, dc, r, 0);
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
        dc.SetFont(grid.GetDefaultCellFont());
        dc.DrawLabel(grid.GetCellValue(row, col), r, wxALIGN_CENTER);
    }
    wxGridCellRenderer* Clone() const override { return new ButtonRenderer; }
};

} // namespace

// The table: rows, columns and looks straight from the model; user edits commit into it.
class CGridCtrl::Table : public wxGridTableBase {
public:
    explicit Table(CGridCtrl& grid) : m_grid(grid) {}

    int GetNumberRows() override { return m_grid.Model().GetRowCount(); }
    int GetNumberCols() override { return m_grid.Model().GetColumnCount(); }
    wxString GetValue(int row, int col) override { return ToWxString(m_grid.Model().ReadCell(row, col)); }
    // The grid calls this when an edit ends. The check for read-only is repeated here because a
    // value can also be set by code, without an editor.
    void SetValue(int row, int col, const wxString& value) override {
        const CGridCell* cell = m_grid.Model().GetCell(row, col);
        if (!cell || cell->readOnly) return;
        m_grid.Model().CommitEdit(row, col, ToCString(value));
    }
    wxString GetColLabelValue(int col) override {
        return col < GetNumberCols() ? ToWxString(m_grid.Model().GetColumn(col).title) : wxString();
    }
    // The base version would install a default attribute provider on the way. This one doesn't, so
    // SetHeaderGroup finds none and can put in its own.
    bool CanHaveAttributes() override { return true; }

    // Builds a new attribute from the cell's present state on each call and passes its reference
    // to the grid, which releases it. Null, for a cell the model doesn't have, means the grid's
    // defaults.
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind) override {
        const CGridCell* cell = m_grid.Model().GetCell(row, col);
        if (!cell) return nullptr;
        auto* attr = new wxGridCellAttr;
        if (cell->readOnly) attr->SetReadOnly();
        // CLR_NONE stands for no colour of its own and leaves the grid's default in force, here
        // and for the text.
        if (const COLORREF bg = m_grid.Model().GetCellBackground(row, col); bg != CLR_NONE)
            attr->SetBackgroundColour(ToWx(bg));
        if (const COLORREF fg = m_grid.Model().GetCellTextColour(row, col); fg != CLR_NONE)
            attr->SetTextColour(ToWx(fg));
        switch (cell->kind) {
        case GridCellKind::Double:
            attr->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
            break;
        case GridCellKind::Option: {
            wxArrayString choices;
            for (const CString& o : cell->options)
                choices.Add(ToWxString(o));
            // The last argument decides whether text outside the list may be typed.
            attr->SetEditor(new wxGridCellChoiceEditor(choices, cell->allowTyping));
            break;
        }
        case GridCellKind::Check:
            attr->SetEditor(new wxGridCellBoolEditor);
            attr->SetRenderer(new wxGridCellBoolRenderer);
            attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
            break;
        case GridCellKind::Colour:
            attr->SetReadOnly(); // chosen with the picker only, never typed
            attr->SetRenderer(new ColourRenderer(cell->colour));
            break;
        case GridCellKind::Icon:
            attr->SetReadOnly();
            attr->SetRenderer(new IconRenderer(m_grid.m_images, cell->icon));
            break;
        case GridCellKind::Button:
            attr->SetReadOnly();
            attr->SetRenderer(new ButtonRenderer);
            break;
        case GridCellKind::Font: {
            // Starts from the grid's font, so only weight and style differ from the other cells.
            wxFont font = m_grid.GetDefaultCellFont();
            font.SetWeight(cell->bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
            font.SetStyle(cell->italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
            attr->SetFont(font);
            break;
        }
        case GridCellKind::Text:
            break;
        }
        return attr;
    }

private:
    CGridCtrl& m_grid;
};

// Column header of a two-line header: the group's text is drawn centred on the whole group and clipped
// to this column, so the columns together show one merged item.
class CGridCtrl::HeaderRenderer : public wxGridColumnHeaderRendererDefault {
public:
    HeaderRenderer(CGridCtrl& grid, int col) : m_grid(grid), m_col(col) {}
    // Called for one column at a time. Inside the group the upper half shows the shared text and
    // the lower half the column's own title; outside it the default drawing is used. A negative
    // first column means that there is no group.
    void DrawLabel(const wxGrid& grid, wxDC& dc, const wxString& value, const wxRect& rect, int horizAlign,
                   int vertAlign, int textOrientation) const override {
        const HeaderGroup& g = m_grid.m_headerGroup;
        if (g.first < 0 || m_col < g.first || m_col > g.last) {
            wxGridColumnHeaderRendererDefault::DrawLabel(grid, dc, value, rect, horizAlign, vertAlign,
                                                         textOrientation);
            return;
        }
        // For an odd height the lower half gets the extra pixel: 41 splits into 20 and 21.
        const int half = rect.height / 2;
        const wxRect top(rect.x, rect.y, rect.width, half);
        const wxRect bottom(rect.x, rect.y + half, rect.width, rect.height - half);
        // Finds the group's left edge as seen from this column. With group columns 50, 60 and 70
        // wide, the second starts 50 further left and the width is 180. Each column thus centres
        // the text in the same place and shows its own slice.
        const int groupLeft = rect.x - (m_grid.GetColLeft(m_col) - m_grid.GetColLeft(g.first));
        const int groupWidth = m_grid.GetColRight(g.last) - m_grid.GetColLeft(g.first);
        {
            // The label rectangle lies 2 pixels inside the column: the text may run to its edges.
            wxDCClipper clip(dc, wxRect(top.x - 2, top.y, top.width + 4, top.height));
            dc.DrawLabel(g.text, wxRect(groupLeft, top.y, groupWidth, top.height), wxALIGN_CENTRE);
        }
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
        dc.DrawLine(rect.x, rect.y + half, rect.x + rect.width, rect.y + half);
        wxGridColumnHeaderRendererDefault::DrawLabel(grid, dc, value, bottom, horizAlign, vertAlign,
                                                     textOrientation);
    }

    // The right edge of an inner group column starts at half height; only the last one is drawn
    // from the top. This keeps the upper half free of lines between the group's columns.
    void DrawBorder(const wxGrid& grid, wxDC& dc, wxRect& rect) const override {
        const HeaderGroup& g = m_grid.m_headerGroup;
        if (g.first < 0 || m_col < g.first || m_col > g.last) {
            wxGridColumnHeaderRendererDefault::DrawBorder(grid, dc, rect);
            return;
        }
        // Inside the group the top line has no column borders.
        const int middle = rect.y + rect.height / 2;
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
        dc.DrawLine(rect.GetRight(), m_col == g.last ? rect.GetTop() : middle, rect.GetRight(),
                    rect.GetBottom());
        dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetRight() + 1, rect.GetBottom());
        if (m_col == g.first) dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetLeft(), rect.GetBottom());
        // The label is drawn in what remains of this rectangle, which is why DrawLabel widens its
        // clip by the same 2 pixels.
        rect.Deflate(2);
    }

private:
    CGridCtrl& m_grid;
    int m_col;
};

class CGridCtrl::HeaderProvider : public wxGridCellAttrProvider {
public:
    explicit HeaderProvider(CGridCtrl& grid) : m_grid(grid) {}
    const wxGridColumnHeaderRenderer& GetColumnHeaderRenderer(int col) override {
        // Renderers are made on demand, and the position in the list is the column number. The
        // list holds pointers, so references already handed out stay valid when it grows.
        while (static_cast<int>(m_renderers.size()) <= col)
            m_renderers.push_back(
                std::make_unique<HeaderRenderer>(m_grid, static_cast<int>(m_renderers.size())));
        return *m_renderers[static_cast<size_t>(std::max(0, col))];
    }

private:
    CGridCtrl& m_grid;
    std::vector<std::unique_ptr<HeaderRenderer>> m_renderers;
};

// A negative first column removes the group and brings back the low header. A last column before
// the first is raised to it, so 2 and 0 give a group of column 2 alone.
void CGridCtrl::SetHeaderGroup(int firstCol, int lastCol, const wxString& text) {
    m_headerGroup = HeaderGroup{firstCol, std::max(firstCol, lastCol), text};
    // Installed once and then kept: it reads m_headerGroup at drawing time, so a new group needs
    // only a repaint. The table owns it.
    if (!m_table->GetAttrProvider()) m_table->SetAttrProvider(new HeaderProvider(*this));
    SetColLabelSize(FromDIP(firstCol >= 0 ? 40 : 22));
    GetGridColLabelWindow()->Refresh();
}

// A null model is replaced by an empty one, so the rest of the class can use m_model without
// checking. The model is set up before the table, which reaches it through this grid.
CGridCtrl::CGridCtrl(wxWindow* parent, wxWindowID id, std::unique_ptr<CGridModel> model, const wxPoint& pos,
                     const wxSize& size)
    : wxGrid(parent, id, pos, size, wxWANTS_CHARS | wxBORDER_SUNKEN),
      m_model(model ? std::move(model) : std::make_unique<CGridModel>()) {
    m_table = new Table(*this);
    // The true makes the grid own the table; m_table is kept for the size messages and the header
    // provider.
    SetTable(m_table, true, wxGridSelectCells);
    SetDefaultRowSize(FromDIP(22), true);
    SetRowLabelSize(0);
    SetColLabelSize(FromDIP(22));
    DisableDragRowSize();
    SetTabBehaviour(Tab_Wrap);

    m_model->onLayoutChanged = [this] { UpdateFromModel(); };
    // Sent at once, so the owner's handler has finished before the model's call returns.
    m_model->onNotify = [this](int row, int col, UINT code) {
        CGridNotifyEvent event(wxEVT_CUSTOMGRID_NOTIFY, GetId(), row, col, code);
        event.SetEventObject(this);
        if (wxWindow* owner = GetOwnerWindow()) owner->GetEventHandler()->ProcessEvent(event);
    };
    // Queued instead, so the owner's handler runs only after the edit or click that caused the
    // change is over. wxQueueEvent takes ownership of the event.
    m_model->onItemChanged = [this](int row, int col) {
        if (wxWindow* owner = GetOwnerWindow()) {
            auto* event = new CGridNotifyEvent(wxEVT_CUSTOMGRID_ITEM_CHANGED, GetId(), row, col, 0);
            event->SetEventObject(this);
            wxQueueEvent(owner->GetEventHandler(), event);
        }
        ForceRefresh();
    };

    Bind(wxEVT_GRID_SELECT_CELL, [this](wxGridEvent& e) {
        // Skip lets the grid go on with its own handling of the event.
        e.Skip();
        SelectionChanged();
    });
    Bind(wxEVT_GRID_RANGE_SELECTED, [this](wxGridRangeSelectEvent& e) {
        e.Skip();
        SelectionChanged();
    });
    Bind(wxEVT_KEY_DOWN, &CGridCtrl::OnKeyDown, this);
    Bind(wxEVT_GRID_EDITOR_CREATED, &CGridCtrl::OnEditorCreated, this);
    Bind(wxEVT_GRID_CELL_LEFT_CLICK, &CGridCtrl::OnCellLeftClick, this);
    Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &CGridCtrl::OnCellLeftDClick, this);
    Bind(wxEVT_GRID_LABEL_LEFT_CLICK, &CGridCtrl::OnLabelLeftClick, this);
    UpdateFromModel();
}

// The callbacks capture this, so they are cleared before the members and the base grid are torn
// down.
CGridCtrl::~CGridCtrl() {
    m_model->onLayoutChanged = nullptr;
    m_model->onNotify = nullptr;
    m_model->onItemChanged = nullptr;
}

// Several grid events can come from one action; m_selectionPending folds them into a single
// notice, which reports the cursor cell as it is when sent. m_inSelectionChanged covers the
// handler's run.
void CGridCtrl::SelectionChanged() {
    // Told once the grid has moved; a handler that changes the selection is not told again.
    if (m_inSelectionChanged || m_selectionPending) return;
    m_selectionPending = true;
    CallAfter([this] {
        m_selectionPending = false;
        wxWindow* owner = GetOwnerWindow();
        if (!owner) return;
        m_inSelectionChanged = true;
        CGridNotifyEvent event(wxEVT_CUSTOMGRID_SELECTION_CHANGED, GetId(), GetGridCursorRow(),
                               GetGridCursorCol(), 0);
        event.SetEventObject(this);
        owner->GetEventHandler()->ProcessEvent(event);
        // Moves made by the handler arrive as events before this returns or right after it.
        CallAfter([this] { m_inSelectionChanged = false; });
    });
}

// The grid keeps its own row and column counts, so a change in the model must be announced by
// table messages. On a difference everything is deleted and appended anew: with 5 rows shown and 8
// in the model, 5 go and 8 come. Equal counts send no message and lead to a repaint only.
void CGridCtrl::UpdateFromModel() {
    BeginBatch();
    const int rows = m_model->GetRowCount();
    const int shownRows = GetNumberRows();
    if (rows != shownRows) {
        // The editor is taken away first, since its row is about to be deleted. Hiding doesn't
        // commit the text.
        if (IsCellEditControlEnabled()) HideCellEditControl();
        if (shownRows > 0) {
            wxGridTableMessage del(m_table, wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, shownRows);
            ProcessTableMessage(del);
        }
        if (rows > 0) {
            wxGridTableMessage add(m_table, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, rows);
            ProcessTableMessage(add);
        }
    }
    const int cols = m_model->GetColumnCount();
    const int shownCols = GetNumberCols();
    if (cols != shownCols) {
        if (shownCols > 0) {
            wxGridTableMessage del(m_table, wxGRIDTABLE_NOTIFY_COLS_DELETED, 0, shownCols);
            ProcessTableMessage(del);
        }
        if (cols > 0) {
            wxGridTableMessage add(m_table, wxGRIDTABLE_NOTIFY_COLS_APPENDED, cols);
            ProcessTableMessage(add);
        }
    }
    // Widths and hidden flags are applied again from the model on each call, so a change made to
    // the grid alone is lost here.
    for (int c = 0; c < cols; ++c) {
        const CGridColumn& column = m_model->GetColumn(c);
        SetColMinimalWidth(c, column.minWidth);
        if (column.hidden)
            HideCol(c);
        else
            SetColSize(c, FromDIP(column.width));
    }
    EndBatch();
    ForceRefresh();
}

// A theme colour of CLR_NONE falls back to the matching system colour. The model gets the theme
// too, because the table asks it for the colours of single cells.
void CGridCtrl::SetColorTheme(const CGridColors& colors) {
    m_model->SetColorTheme(colors);
    const auto pick = [](COLORREF c, wxSystemColour fallback) {
        return c != CLR_NONE ? ToWx(c) : wxSystemSettings::GetColour(fallback);
    };
    SetDefaultCellBackgroundColour(pick(colors.background, wxSYS_COLOUR_WINDOW));
    SetDefaultCellTextColour(pick(colors.text, wxSYS_COLOUR_WINDOWTEXT));
    GetGridWindow()->SetBackgroundColour(pick(colors.background, wxSYS_COLOUR_WINDOW));
    SetSelectionBackground(pick(colors.selection, wxSYS_COLOUR_HIGHLIGHT));
    SetSelectionForeground(pick(colors.selectionText, wxSYS_COLOUR_HIGHLIGHTTEXT));
    SetLabelBackgroundColour(pick(colors.header, wxSYS_COLOUR_BTNFACE));
    SetLabelTextColour(pick(colors.headerText, wxSYS_COLOUR_WINDOWTEXT));
    SetGridLineColour(pick(colors.lines, wxSYS_COLOUR_3DLIGHT));
    ForceRefresh();
}

// After the normal scroll each direction that moved gets its hook. With m_repaintOnScroll set, the
// hooks repaint the whole cell area instead of leaving the shifted pixels.
void CGridCtrl::ScrollWindow(int dx, int dy, const wxRect* rect) {
    wxGrid::ScrollWindow(dx, dy, rect);
    if (dy != 0) OnUpdateVScrollPos(dy);
    if (dx != 0) OnUpdateHScrollPos(dx);
}

void CGridCtrl::OnUpdateVScrollPos(int dy) {
    (void)dy;
    if (m_repaintOnScroll) GetGridWindow()->Refresh(true);
}

void CGridCtrl::OnUpdateHScrollPos(int dx) {
    (void)dx;
    if (m_repaintOnScroll) GetGridWindow()->Refresh(true);
}

void CGridCtrl::SetWholeRowSelection(bool wholeRow) {
    SetSelectionMode(wholeRow ? wxGridSelectRows : wxGridSelectCells);
}

void CGridCtrl::ShowHeader(bool show) {
    // 40 fits the two lines of a header group, 22 a single line; SetHeaderGroup uses the same
    // pair.
    SetColLabelSize(show ? FromDIP(m_headerGroup.first >= 0 ? 40 : 22) : 0);
}

void CGridCtrl::ShowRowHeader(bool show) {
    SetRowLabelSize(show ? FromDIP(30) : 0);
}

void CGridCtrl::SetLockedColumns(int count) {
    FreezeTo(0, count);
}

void CGridCtrl::SetColumnHidden(int col, bool hidden) {
    if (col < 0 || col >= m_model->GetColumnCount()) return;
    // Written to the model as well; otherwise the next UpdateFromModel would undo it.
    m_model->GetColumn(col).hidden = hidden;
    if (hidden)
        HideCol(col);
    else
        ShowCol(col);
}

// Copies the grid's selection into the model, which its row operations work on. Block corners are
// inclusive. If no block is selected, the cursor cell counts as selected.
void CGridCtrl::SyncSelectionToModel() {
    m_model->ClearSelection();
    for (const wxGridBlockCoords& block : GetSelectedBlocks())
        for (int r = block.GetTopRow(); r <= block.GetBottomRow(); ++r)
            for (int c = block.GetLeftCol(); c <= block.GetRightCol(); ++c)
                m_model->SelectCell(r, c);
    if (m_model->GetSelectedCells().empty() && GetGridCursorRow() >= 0)
        m_model->SelectCell(GetGridCursorRow(), GetGridCursorCol());
    m_model->SetCurrentCell(GetGridCursorRow(), GetGridCursorCol());
}

// Does nothing while an editor is open. Returns the number of rows removed.
int CGridCtrl::DeleteSelectedRows() {
    if (IsCellEditControlEnabled()) return 0;
    SyncSelectionToModel();
    const int removed = m_model->DeleteSelectedRows();
    if (removed > 0) {
        // The old selection refers to row numbers that now mean other rows or none.
        ClearSelection();
        const CPoint current = m_model->GetCurrentCell();
        // In the model's cell points y is the row and x the column. A cursor outside the remaining
        // rows is left alone, and a column of -1 becomes 0.
        if (current.y >= 0 && current.y < GetNumberRows()) SetGridCursor(current.y, std::max(0, current.x));
    }
    return removed;
}

// The colour goes in as the dialog's start value and comes out as the choice; on cancel it is
// unchanged.
bool CGridCtrl::ChooseColour(int row, int col, COLORREF& colour) {
    (void)row;
    (void)col;
    wxColourData data;
    data.SetColour(ToWx(colour));
    data.SetChooseFull(true); // the "Other" colours
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK) return false;
    const wxColour chosen = dialog.GetColourData().GetColour();
    colour = RGB(chosen.Red(), chosen.Green(), chosen.Blue());
    return true;
}

// Command 0 means that the cell has none.
void CGridCtrl::SendCellCommand(UINT command) {
    if (command == 0) return;
    wxCommandEvent event(wxEVT_MENU, WxCommandId(command));
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

// The actions are deferred so that the grid can finish with the click before a handler opens a
// dialog or changes the model.
void CGridCtrl::OnCellLeftClick(wxGridEvent& event) {
    event.Skip();
    CGridCell* cell = m_model->GetCell(event.GetRow(), event.GetCol());
    if (!cell) return;
    if (cell->kind == GridCellKind::Icon || cell->kind == GridCellKind::Button) {
        // Copied now, because the cell pointer may no longer be valid when the deferred call runs.
        const UINT command = cell->command;
        CallAfter([this, command] { SendCellCommand(command); });
    } else if (cell->kind == GridCellKind::Check && !cell->readOnly) {
        // One click toggles, as the programs' check cells do.
        const int row = event.GetRow(), col = event.GetCol();
        CallAfter([this, row, col] {
            // Looked up again by position: the cell may be gone by now, and then nothing is
            // toggled.
            if (CGridCell* c = m_model->GetCell(row, col)) {
                c->check = c->check ? FALSE : TRUE;
                m_model->NotifyItemChanged(row, col);
                ForceRefresh();
            }
        });
        // Takes back the Skip from above, so the grid doesn't act on this click as well.
        event.Skip(false);
    } else if (cell->kind == GridCellKind::Colour && !cell->readOnly) {
        const int row = event.GetRow(), col = event.GetCol();
        CallAfter([this, row, col] {
            CGridCell* c = m_model->GetCell(row, col);
            COLORREF colour = c ? c->colour : 0;
            if (c && ChooseColour(row, col, colour)) {
                m_model->GetCell(row, col)->colour = colour;
                m_model->NotifyItemChanged(row, col);
                ForceRefresh();
            }
        });
    }
}

void CGridCtrl::OnCellLeftDClick(wxGridEvent& event) {
    const CGridCell* cell = m_model->GetCell(event.GetRow(), event.GetCol());
    // A font cell with a command sends it, and without Skip the grid doesn't go on to open a text
    // editor. Other double clicks keep their usual effect.
    if (cell && cell->kind == GridCellKind::Font && cell->command != 0) {
        SendCellCommand(cell->command);
        return;
    }
    event.Skip();
}

void CGridCtrl::OnLabelLeftClick(wxGridEvent& event) {
    // A column label click has a row of -1; clicks on row labels or the corner are passed on.
    if (event.GetRow() >= 0 || event.GetCol() < 0) {
        event.Skip();
        return;
    }
    // The first click on a column sorts upwards and the next one on it reverses: column 2 goes up,
    // then down, and a click on column 3 starts upwards again.
    const bool ascending = m_sortColumn == event.GetCol() ? !m_sortAscending : true;
    SortByColumn(event.GetCol(), ascending);
}

void CGridCtrl::SortByColumn(int col, bool ascending) {
    m_sortColumn = col;
    m_sortAscending = ascending;
    m_model->SortRows(col, ascending);
    // Only sets the arrow in the header; the rows were already sorted by the model.
    SetSortingColumn(col, ascending);
    ForceRefresh();
}

// Delete outside an editor removes rows, and Enter in an editor ends the edit. Enter without an
// editor reaches the grid only if the model allows an edit to begin with it. Ctrl+Enter in an
// editor is left to the normal handling.
void CGridCtrl::OnKeyDown(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_DELETE && !IsCellEditControlEnabled()) {
        DeleteSelectedRows(); // and nothing else
        return;
    }
    const bool enter = event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER;
    if (enter && IsCellEditControlEnabled() && !event.ControlDown()) {
        EndEditWithEnter();
        return;
    }
    if (enter && !IsCellEditControlEnabled() && !m_model->CanBeginEditOnKey(GRID_VK_RETURN)) return;
    event.Skip();
}

// The cell is noted before the commit, because handlers run by it may move the cursor. The model
// names the next cell; if that is the same row or outside the grid, the cursor stays, yet the
// editor is still reopened.
void CGridCtrl::EndEditWithEnter() {
    const int row = GetGridCursorRow(), col = GetGridCursorCol();
    DisableCellEditControl(); // commits the text
    const CPoint next = m_model->CellAfterEnter(row, col);
    if (next.y >= 0 && next.y < GetNumberRows() && next.y != row) {
        SetGridCursor(next.y, next.x);
        MakeCellVisible(next.y, next.x);
    }
    ReopenEditor(GRID_BEGINEDIT_AFTER_ENTER);
}

void CGridCtrl::ReopenEditor(UINT reason) {
    // After the handlers of the ended edit ran, the current cell's editor opens again.
    CallAfter([this, reason] {
        // Checked when the deferred call runs, not when it was asked for: by then the cursor may
        // be gone, an editor open or the cell read-only.
        if (GetGridCursorRow() < 0 || IsCellEditControlEnabled() || !CanEnableCellControl()) return;
        EnableCellEditControl();
        ApplyEditSelection(reason);
    });
}

// Only CaretAtEnd changes anything; with any other answer the selection made by the editor
// remains. An empty selection at the last position places the caret there.
void CGridCtrl::ApplyEditSelection(UINT reason) {
    const CGridCell* cell = m_model->GetCell(GetGridCursorRow(), GetGridCursorCol());
    if (!cell || m_model->OnInplaceEditSetSel(*cell, reason) != GridEditSelection::CaretAtEnd) return;
    if (wxTextCtrl* text = EditorText()) {
        const long end = text->GetLastPosition();
        text->SetSelection(end, end);
    }
}

namespace {

// Returns 0 for keys without special treatment, which the editor's key handler passes on.
UINT VirtualKey(int wxKey) {
    switch (wxKey) {
    case WXK_TAB:
        return GRID_VK_TAB;
    case WXK_END:
        return GRID_VK_END;
    case WXK_HOME:
        return GRID_VK_HOME;
    case WXK_LEFT:
        return GRID_VK_LEFT;
    case WXK_UP:
        return GRID_VK_UP;
    case WXK_RIGHT:
        return GRID_VK_RIGHT;
    case WXK_DOWN:
        return GRID_VK_DOWN;
    default:
        return 0;
    }
}

} // namespace

// Returns whether the cursor moved. At the edge of the grid an arrow key commits the edit and
// leaves the editor closed. Home and End go to the first and last column of the row and always
// count as a move.
bool CGridCtrl::EndEditAndMove(UINT key) {
    // Must come before hiding, which alone would drop the typed text.
    SaveEditControlValue();
    HideCellEditControl();
    bool moved = false;
    switch (key) {
    // The false means that the move doesn't extend the selection.
    case GRID_VK_UP:
        moved = MoveCursorUp(false);
        break;
    case GRID_VK_DOWN:
        moved = MoveCursorDown(false);
        break;
    case GRID_VK_LEFT:
        moved = MoveCursorLeft(false);
        break;
    case GRID_VK_RIGHT:
        moved = MoveCursorRight(false);
        break;
    case GRID_VK_HOME:
        SetGridCursor(GetGridCursorRow(), 0);
        moved = true;
        break;
    case GRID_VK_END:
        SetGridCursor(GetGridCursorRow(), std::max(0, GetNumberCols() - 1));
        moved = true;
        break;
    default:
        break;
    }
    // The next cell's editor opens at once.
    if (moved) ReopenEditor(GRID_BEGINEDIT_AFTER_MOVE);
    return moved;
}

// Hooks the keys of a text editor when its control is created; editors with another kind of
// control are left alone.
void CGridCtrl::OnEditorCreated(wxGridEditorCreatedEvent& event) {
    event.Skip();
    auto* text = dynamic_cast<wxTextCtrl*>(event.GetControl());
    if (!text) return;
    text->Bind(wxEVT_KEY_DOWN, [this, text](wxKeyEvent& key) {
        const UINT vk = VirtualKey(key.GetKeyCode());
        // Tab is passed on, so the grid's own wrap behaviour applies.
        if (vk == 0 || vk == GRID_VK_TAB) {
            key.Skip();
            return;
        }
        long from = 0, to = 0;
        text->GetSelection(&from, &to);
        long caret = 0;
        bool ends = false;
        // There are three outcomes: the model places the caret and the key is used up, it asks to
        // end the edit and move on, or the key goes to the text control as usual.
        if (m_model->HandleEditCaretKey(vk, key.ShiftDown(), from, to, text->GetLastPosition(), caret,
                                        ends)) {
            text->SetSelection(caret, caret);
            text->ShowPosition(caret);
            return;
        }
        if (ends) {
            EndEditAndMove(vk);
            return;
        }
        key.Skip();
    });
}

// Null if no editor is shown or if its control isn't a text field.
wxTextCtrl* CGridCtrl::EditorText() const {
    if (!IsCellEditControlShown()) return nullptr;
    wxGridCellEditor* editor = GetCellEditor(GetGridCursorRow(), GetGridCursorCol());
    auto* text = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    // GetCellEditor hands out a counted reference, which must be given back on each call.
    editor->DecRef();
    return text;
}

// The result of this and the next two methods tells whether a text editor was there to act on, not
// whether any text was transferred.
bool CGridCtrl::CutToEditor() {
    wxTextCtrl* text = EditorText();
    if (text) text->Cut();
    return text != nullptr;
}

bool CGridCtrl::CopyFromEditor() {
    wxTextCtrl* text = EditorText();
    if (text) text->Copy();
    return text != nullptr;
}

bool CGridCtrl::PasteToEditor() {
    wxTextCtrl* text = EditorText();
    if (text) text->Paste();
    return text != nullptr;
}
