#pragma once
// "Parametric Variable Definition" without its window: the model's variables (Variable, Expression,
// Description) in a grid on light yellow cells; Close replaces the model's variables by the rows,
// solves the model, marks it modified and redraws.

#include "ui/GridModel.h"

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

    CGridModel Grid; // variable rows only; the header is the grid's column titles
};

} // namespace dravik
