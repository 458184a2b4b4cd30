/*
 * Puts pictures on buttons, in a full-colour or a reduced version. The choice follows the display
 * depth unless a process-wide override is set. Pictures come from CImageStore, so an id not
 * registered there leaves the button as it was.
 */
#include "ui/ImageButtons.h"

#include "ui/ImageStore.h"

#include <wx/anybutton.h>
#include <wx/bmpbndl.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

#include <optional>

namespace {
std::optional<bool> g_fullColour;
}

bool IsFullColourImages() {
    // The override wins even when it holds false; without one, a depth of 8 bits still counts as
    // reduced.
    if (g_fullColour) return *g_fullColour;
    return wxDisplayDepth() > 8;
}

void SetFullColourImages(bool fullColour) {
    g_fullColour = fullColour;
}
void ResetFullColourImages() {
    g_fullColour.reset();
}

UINT ChooseImage(UINT fullColourId, UINT reducedId) {
    return ChooseImage(IsFullColourImages(), fullColourId, reducedId);
}

bool SetButtonImage(wxAnyButton* button, UINT id, wxSize size) {
    if (!button) return false;
    const wxBitmapBundle bitmap = CImageStore::Instance().GetBitmap(id, size);
    if (!bitmap.IsOk()) return false;
    button->SetBitmap(bitmap);
    return true;
}

void SetOkCancelImages(wxWindow* dialog, int okId, int cancelId) {
    if (!dialog) return;
    const bool full = IsFullColourImages();
    // A negative id selects the standard one. A window that is absent or no wxAnyButton casts to
    // null and is passed over.
    if (auto* ok = wxDynamicCast(dialog->FindWindow(okId < 0 ? wxID_OK : okId), wxAnyButton))
        SetButtonImage(ok, ChooseImage(full, IDB_OK_IMAGE, IDB_OK_IMAGE_REDUCED));
    if (auto* cancel = wxDynamicCast(dialog->FindWindow(cancelId < 0 ? wxID_CANCEL : cancelId), wxAnyButton))
        SetButtonImage(cancel, ChooseImage(full, IDB_CANCEL_IMAGE, IDB_CANCEL_IMAGE_REDUCED));
}
