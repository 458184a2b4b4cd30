#pragma once
// Printing and print preview: the page arithmetic of the picture printout (headless), a printout
// that draws a captured picture centred inside the margins, and the page-setup margin units.

#include "fw/Geometry.h"

#include <wx/image.h>
#include <wx/print.h>

struct CPrintMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Margins of 0.75 inch in device pixels, less the unprintable edges: printing offset (ox, oy),
// physical page (pw, ph) and printable area (horzRes, vertRes); negative values become 0.
CPrintMargins ComputePrintMargins(int ppiX, int ppiY, int ox, int oy, int pw, int ph, int horzRes,
                                  int vertRes);

// Where a picture goes on the page: as wide as the area inside the margins, or as high when that is
// too tall, aspect kept (integer arithmetic), centred in the area. Empty for an empty picture.
CRect FitPictureOnPage(int horzRes, int vertRes, const CPrintMargins& margins, int pictureWidth,
                       int pictureHeight);

// Page-setup margins: inches <-> the dialog's units (1/100 mm when it asks for them, else 1/1000 inch).
int MarginToDialogUnits(double inches, bool hundredthsOfMillimetres);
double MarginFromDialogUnits(int units, bool hundredthsOfMillimetres);

// One page with the picture centred inside 0.75-inch margins on a white page.
class CPicturePrintout : public wxPrintout {
public:
    CPicturePrintout(const wxString& title, const wxImage& picture);
    void SetPicture(const wxImage& picture) { m_picture = picture; }
    bool OnPrintPage(int page) override;
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    // The rectangle the last page used (device units), for checks.
    CRect GetLastPictureRect() const { return m_lastRect; }

private:
    wxImage m_picture;
    CRect m_lastRect;
};
