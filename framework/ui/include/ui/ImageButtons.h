#pragma once
// Images of buttons: the programs' image pairs (a full-colour image and a reduced one for
// displays of 256 colours or fewer) chosen by the display, taken from the image store.

#include "fw/Types.h"

#include <wx/gdicmn.h>

class wxAnyButton;
class wxWindow;

// The display flag of the image pairs: true when the screen shows more than 256 colours.
// It follows the display unless set (SetFullColourImages) for a test or a forced look.
bool IsFullColourImages();
void SetFullColourImages(bool fullColour);
void ResetFullColourImages();

// `fullColourId` when `fullColour`, else `reducedId`.
constexpr UINT ChooseImage(bool fullColour, UINT fullColourId, UINT reducedId) {
    return fullColour ? fullColourId : reducedId;
}
// The same by the display flag.
UINT ChooseImage(UINT fullColourId, UINT reducedId);

// Gives the button the image of resource `id`, scaled to `size` when one is given, beside its
// text (an image-only button has none). False when the store has no such image.
bool SetButtonImage(wxAnyButton* button, UINT id, wxSize size = wxDefaultSize);

// The OK/Cancel images of the programs: check mark 541 (reduced 542) and cross 543 (544).
inline constexpr UINT IDB_OK_IMAGE = 541;
inline constexpr UINT IDB_OK_IMAGE_REDUCED = 542;
inline constexpr UINT IDB_CANCEL_IMAGE = 543;
inline constexpr UINT IDB_CANCEL_IMAGE_REDUCED = 544;
// Gives the window's buttons `okId` and `cancelId` (wxID_OK, wxID_CANCEL by default) the OK and
// Cancel images by the display flag; a missing button is left alone.
void SetOkCancelImages(wxWindow* dialog, int okId = -1, int cancelId = -1);
