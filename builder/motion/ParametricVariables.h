#pragma once
// "Parametric Variable Definition" without its window: the model's variables (Variable, Expression,
// Description) in a grid on light yellow cells; Close replaces the model's variables by the rows,
// solves the model, marks it modified and redraws.

#include "ui/GridModel.h"

#include <memory>

namespace dravik {

inline constexpr const char* kFieldEmpty = "Field cannot be empty";
inline constexpr COLORREF kVariableCellColour = RGB(255, 255, 224);

class CEditParametric {
public:
    CEditParametric();
    void OnInitDialog();
    void OnNew();
    // Deletes the row of the current cell, when there is one.
    void OnDelete();
    // False (the dialog stays open, nothing stored) for a row without name or expression.
    bool OnOK();
    // Escape and the close box: nothing is stored.
    void OnCancel() {}

    // The rows; a window hands over the model of its grid before OnInitDialog.
    CGridModel& Grid() { return *m_grid; }
    void UseGrid(CGridModel* grid);

private:
    std::unique_ptr<CGridModel> m_ownGrid = std::make_unique<CGridModel>();
    CGridModel* m_grid = m_ownGrid.get();
};

} // namespace dravik
