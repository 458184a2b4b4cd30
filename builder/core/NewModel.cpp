/*
 * Stores the dialog's answers for the next model, where any units choice but 0, even -1 for none,
 * gives 2, and computes the dialog's clamped position.
 */
#include "core/NewModel.h"

namespace dravik {

CString NewModelName = "Default";
int NewModelUnits = 1;

void NewModelForm::Accept() const {
    NewModelUnits = unitsChoice == 0 ? 1 : 2;
    NewModelName = name;
}

DialogPlace NewModelPlacement(int mainLeft, int mainTop, int clientWidth, int clientHeight) {
    DialogPlace place;
    place.x = mainLeft + static_cast<int>(0.25 * clientWidth);
    place.y = mainTop + static_cast<int>(0.75 * clientHeight);
    if (place.x < 0)
        place.x = 0;
    if (place.y < 0)
        place.y = 0;
    return place;
}

} // namespace dravik
