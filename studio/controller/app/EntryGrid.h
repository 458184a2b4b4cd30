// A grid of entries that always ends with one empty row, the row a new entry is typed in. Typing
// into it appends the next empty row; selected rows (never the empty one) are deleted with Delete.
// Empty cells show grey text. The owner keeps its rows in step through the two callbacks.
#pragma once

#include <wx/grid.h>

#include <functional>
#include <string>
#include <vector>

namespace quintar::controller {

class CEntryGrid : public wxGrid {
public:
    // checkColumn: the index of a check column (-1 for none).
    CEntryGrid(wxWindow* parent, const std::vector<wxString>& titles, int checkColumn = -1);

    // Rows without the trailing empty one.
    int EntryCount() const { return GetNumberRows() - 1; }
    std::string Text(int row, int col) const { return GetCellValue(row, col).utf8_string(); }
    bool Checked(int row, int col) const { return GetCellValue(row, col) == "1"; }

    // Sets a cell as typing does (the trailing row then gets its successor).
    void Enter(int row, int col, const std::string& text);
    // Appends a filled row before the trailing one (while filling: no callback).
    void AddEntry(const std::vector<std::string>& cells);
    void DeleteEntry(int row);
    // The cursor's row when it holds an entry, else -1.
    int CurrentEntry() const;
    // Columns share the width by these parts.
    void SetWidthParts(std::vector<int> parts);
    // Ends a cell edit in progress so its value is taken.
    void CommitEdit();

    std::function<void()> onAppend;        // a new entry row was started
    std::function<void(int row)> onDelete; // an entry row is gone
    std::function<void(int row, int col)> onChange;

private:
    void AppendEmptyRow();
    void Paint(int row);
    void OnChanged(wxGridEvent& event);
    void OnKey(wxKeyEvent& event);
    void FitColumns();

    int m_check;
    std::vector<int> m_parts;
    bool m_busy = false;
};

} // namespace quintar::controller
