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

// The program's printer and page margins in inches (0.75 each at start), shown by the page-setup
// dialog in its millimetres and taken back on OK; print, print direct (no dialog) and preview.
class CPrintSetup {
public:
    CPrintSetup();

    double margins[4] = {0.75, 0.75, 0.75, 0.75}; // left, top, right, bottom
    wxPrintData& GetPrintData() { return m_printData; }

    // The page-setup dialog; false when cancelled (nothing changes).
    bool PageSetup(wxWindow* parent);
    // The dialog data for the margins, and the margins back from it.
    wxPageSetupDialogData ToDialogData() const;
    void FromDialogData(const wxPageSetupDialogData& data);

    // Prints (asking with the print dialog when `prompt`); false when cancelled or failed.
    bool Print(wxWindow* parent, wxPrintout* printout, bool prompt);
    // A preview frame over the two printouts (view and print), taken over; false when they cannot preview.
    bool Preview(wxWindow* parent, wxPrintout* view, wxPrintout* print, const wxString& title);

private:
    wxPrintData m_printData;
};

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
