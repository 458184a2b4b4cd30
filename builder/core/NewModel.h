#pragma once
// The answers of the New Model dialog, kept for the next new document.

#include "fw/String.h"

namespace dravik {

// Title and unit flag (1 MM, 2 INCH) of the next new model.
extern CString NewModelName;
extern int NewModelUnits;

// The dialog's values: name and units choice (0 MM, 1 INCH, -1 none).
struct NewModelForm {
    CString name;
    int unitsChoice = -1;
    // What the dialog shows when it opens.
    void Init() {
        name = "Default";
        unitsChoice = 0;
    }
    // OK: the answers become the next new model's.
    void Accept() const;
};

struct DialogPlace {
    int x = 0, y = 0;
};
// A quarter of the dialog's width right of and three quarters of its height below the main
// window's top-left corner, never negative.
DialogPlace NewModelPlacement(int mainLeft, int mainTop, int clientWidth, int clientHeight);

} // namespace dravik
