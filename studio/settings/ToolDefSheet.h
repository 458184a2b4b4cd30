// "Tool Change" sheet: the tool change page and the turret index page side by side. OK stores the
// active page only; a page whose values are refused keeps the sheet open on it.
#pragma once

#include "settings/ToolChange.h"
#include "settings/TurretIndex.h"

namespace quintar::settings {

class CToolDefSheetModel {
public:
    static constexpr unsigned kCaption = 34010;
    static constexpr int kCommand = 34223;
    enum Page { kToolChangePage = 0, kTurretPage = 1 };

    CToolDefLoadtlPage loadtl;
    CToolDefTurretPage turret;

    // Both pages read the project. False without a project.
    bool Open() { return loadtl.Open() && turret.Open(); }
    // OK with the page active: true when it was stored and the sheet may close.
    bool Confirm(int activePage) {
        if (activePage == kToolChangePage) return loadtl.WriteSettings();
        if (activePage == kTurretPage) return turret.ApplyTurretSettings();
        return true;
    }
};

} // namespace quintar::settings
