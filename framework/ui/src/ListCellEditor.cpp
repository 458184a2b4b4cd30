/*
 * Edits the cells of a list control in place by laying a text control over one cell at a time.
 * CellAt turns a screen point into an item and column, Begin places and fills the text control,
 * and End writes the text back and reports it through OnCommitted. Losing the focus commits. While
 * a cell is edited, an event filter holds the list's scrolling, since the text control would not
 * move along with the cell.
 */
#include "ui/ListCellEditor.h"

#include "ui/WindowControls.h"

#include <algorithm>

int ListColumnAt(const std::vector<int>& widths, int scrollPos, int x, int maxColumns) {
    const int count = maxColumns < 0 ? static_cast<int>(widths.size())
                                     : std::min(maxColumns, static_cast<int>(widths.size()));
    int left = -scrollPos;
    for (int column = 0; column < count; ++column) {
        const int right = left + widths[column];
        // Both edges count, so a shared border goes to the left column. With widths 50 and 30 and
        // scrollPos 10, the columns span -10 to 40 and 40 to 70: x = 40 gives column 0 and x = 41
        // gives column 1.
        if (x >= left && x <= right) return column;
        left = right;
    }
    return -1;
}

wxWindow* ListItemArea(wxListCtrl* list) {
    // wx's own list on GTK: a header window over the item window, the larger of the two.
    wxWindow* area = list;
    int height = -1;
    for (wxWindow* child : list->GetChildren())
        if (child->GetSize().y > height) {
            height = child->GetSize().y;
            area = child;
        }
    return area;
}

namespace {

bool IsWithin(const wxObject* object, const wxWindow* list) {
    // Scroll events may come from a child window of the list, so the whole parent chain is
    // searched.
    for (auto* w = wxDynamicCast(object, wxWindow); w; w = w->GetParent())
        if (w == list) return true;
    return false;
}

// Keeps the list from scrolling (wheel, scroll bars, keys) while a cell is edited.
class CScrollBlock : public wxEventFilter {
public:
    // The filter sees the events of the whole application from here until the destructor removes
    // it, which is why FilterEvent checks where each one came from.
    explicit CScrollBlock(wxListCtrl* list) : m_list(list) { wxEvtHandler::AddFilter(this); }
    ~CScrollBlock() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        const bool scroll =
            type == wxEVT_MOUSEWHEEL || (type >= wxEVT_SCROLLWIN_TOP && type <= wxEVT_SCROLLWIN_THUMBRELEASE);
        // Event_Ignore ends the handling of the event at once; Event_Skip lets it take its normal
        // course.
        if (scroll && m_list && IsWithin(event.GetEventObject(), m_list.get())) return Event_Ignore;
        return Event_Skip;
    }

private:
    wxWeakRef<wxListCtrl> m_list;
};

} // namespace

CListCellEditor::CListCellEditor(wxListCtrl* list, wxTextCtrl* edit) : m_list(list), m_edit(edit) {
    if (!m_edit) {
        // Created as a sibling of the list, so that it can lie on top of it. Its parent window
        // destroys it, not this class.
        m_edit = new wxTextCtrl(list->GetParent(), wxID_ANY);
        m_edit->Hide();
    }
    m_edit->Bind(wxEVT_KILL_FOCUS, &CListCellEditor::OnKillFocus, this);
}

CListCellEditor::~CListCellEditor() {
    m_scrollBlock.reset();
    // The handler is bound to this object, and the text control can live longer, so a later focus
    // loss would otherwise call into a destroyed editor.
    if (m_edit) m_edit->Unbind(wxEVT_KILL_FOCUS, &CListCellEditor::OnKillFocus, this);
}

bool CListCellEditor::Begin(long item, int column) {
    if (!m_list || !m_edit) return false;
    // An open edit is committed before the arguments are checked, because OnCommitted may change
    // the number of items.
    if (IsEditing()) End(true);
    if (item < 0 || item >= m_list->GetItemCount() || column < 0 || column >= m_list->GetColumnCount())
        return false;
    wxRect cell;
    if (!m_list->GetSubItemRect(item, column, cell, wxLIST_RECT_BOUNDS)) return false;
    // The cell's left edge after horizontal scrolling, the item's top, the column's width.
    const wxPoint at = m_edit->GetParent()->ScreenToClient(m_list->ClientToScreen(cell.GetTopLeft()));
    m_edit->SetSize(at.x, at.y, m_list->GetColumnWidth(column), m_edit->GetSize().y);
    // ChangeValue sends no text event, so filling the field does not look like typing.
    m_edit->ChangeValue(m_list->GetItemText(item, column));
    m_item = item;
    m_column = column;
    m_scrollBlock = std::make_unique<CScrollBlock>(m_list.get());
    m_edit->Show();
    m_edit->Raise();
    m_edit->SetFocus();
    m_edit->SelectAll();
    return true;
}

void CListCellEditor::End(bool commit) {
    if (!IsEditing()) return;
    const long item = m_item;
    const int column = m_column;
    // The cell is cleared before Hide, since hiding a focused control can raise a focus loss that
    // calls End(true) again. That nested call must find no edit in progress, or a cancelled edit
    // would be committed.
    m_item = -1;
    m_column = -1;
    m_scrollBlock.reset();
    if (!m_edit) return;
    m_edit->Hide();
    // If the item has been removed from the end of the list meanwhile, the text is dropped.
    if (!commit || !m_list || item >= m_list->GetItemCount()) return;
    const wxString text = m_edit->GetValue();
    // The list is updated before OnCommitted runs, so the callback already reads the new text
    // there.
    m_list->SetItem(item, column, text);
    if (OnCommitted) OnCommitted(item, column, ToCString(text));
}

bool CListCellEditor::CellAt(const wxPoint& screen, long& item, int& column) const {
    item = -1;
    column = -1;
    if (!m_list) return false;
    const wxPoint at = ListItemArea(m_list)->ScreenToClient(screen);
    int flags = 0;
    const long hit = m_list->HitTest(at, flags);
    if (hit < 0) return false;
    std::vector<int> widths;
    for (int c = 0; c < m_list->GetColumnCount(); ++c)
        widths.push_back(m_list->GetColumnWidth(c));
    // The first column's left edge tells the horizontal scroll in pixels.
    wxRect first;
    if (!m_list->GetSubItemRect(hit, 0, first, wxLIST_RECT_BOUNDS)) return false;
    // A first cell at x = -20 means the list is scrolled by 20 pixels, hence the changed sign.
    // Only when a column is found too are item and column set; until then both stay -1.
    const int col = ListColumnAt(widths, -first.x, at.x);
    if (col < 0) return false;
    item = hit;
    column = col;
    return true;
}

void CListCellEditor::OnKillFocus(wxFocusEvent& event) {
    // Text controls need to see the focus loss themselves, so the event is passed on.
    event.Skip();
    End(true);
}
