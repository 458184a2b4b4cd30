#pragma once
// "Home postion" without its window: the model's home positions in a grid ("Name", then a value and a
// priority column per Cut axis), Add, Delete, Test (the axes jump to a row's values) and Reverse, and
// OK storing the table after every value has a priority of at least 1.

#include "ui/GridModel.h"

#include <memory>

#include "fw/String.h"

#include <functional>
#include <vector>

class C3dWorld;

namespace dravik {

inline constexpr const char* kPriorityMessage = " Priority must be More than 0";
inline constexpr const char* kNoValue = "NO_VALUE";

struct HomeAxisColumn {
    CString Name;
    unsigned int Index = 0;
    CString Channel;
};

struct HomeTestUndoEntry {
    double Value = 0;
    CString Name = kNoValue;
    unsigned int Index = 0;
    CString Channel;
};

class HomePostion {
public:
    void OnInitDialog();
    void FillRows();
    void OnAdd();
    void OnDelete();
    void OnTest();
    void OnReverse();
    // False (the dialog stays open with its edits) when a value has no valid priority.
    bool OnOkClicked();
    void OnCancel() { Close(); }
    void OnGridSelChanged();
    // Writes the grid into the table; false (table unchanged) when a priority is missing or below 1.
    bool StoreHomePositions(C3dWorld* world);

    // The rows; a window hands over the model of its grid before OnInitDialog.
    CGridModel& Grid() { return *m_grid; }
    void UseGrid(CGridModel* grid);
    std::vector<HomeAxisColumn> Columns;
    std::vector<int> ColumnWidths;
    std::vector<HomeTestUndoEntry> Undo; // this dialog's Test
    int PreviousRow = -1, PreviousCol = -1;
    bool Testing = false;
    bool Closed = false;
    // The frame forgets the dialog on every close.
    std::function<void()> onClosed;

private:
    std::unique_ptr<CGridModel> m_ownGrid = std::make_unique<CGridModel>();
    CGridModel* m_grid = m_ownGrid.get();
    C3dWorld* World() const;
    void Close();
};

} // namespace dravik
