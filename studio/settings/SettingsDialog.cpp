/*
 * Wraps each dialog's Read and Write with the work they share: finding the active project's
 * context, undoing a refused write and marking the project as modified.
 */
#include "settings/SettingsDialog.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

namespace quintar::settings {

int SettingsDialog::Emulator() {
    return Studio().emulatorMode;
}

bool SettingsDialog::Open() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    if (!doc || !doc->Context()) return false;
    WarnIfMacroOpen(m_initMacro);
    Read(doc->Context());
    return true;
}

bool SettingsDialog::Confirm() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    if (!doc || !doc->Context()) return false;
    // Fingerprint and snapshot must both be taken before Write changes anything; the comparison
    // comes after a possible Restore, so it judges the final state.
    const std::string before = ProjectFingerprint(doc->Context());
    const StartupSnapshot startup(doc->Context());
    const bool done = Write(doc->Context());
    if (!done) startup.Restore(); // a refused write leaves none of the values behind
    MarkModifiedIfChanged(doc->Context(), before);
    return done;
}

} // namespace quintar::settings
