/*
 * Draws four small button pictures in code and puts them on buttons in place of their text.
 * SetToolButtonImage first has EnsureToolButtonImages fill the gaps in the shared image store,
 * then sets the picture by its id. Each picture function passes its drawing steps to Picture,
 * which supplies the canvas and the mask background.
 */
#include "editing/ui/ToolButtonImages.h"

#include "ui/ImageButtons.h"
#include "ui/ImageStore.h"

#include <wx/button.h>
#include <wx/dcmemory.h>

namespace {

constexpr int kSize = 16;

// A 16 x 16 picture on the magenta mask colour.
template <class Draw> wxImage Picture(Draw draw) {
    wxBitmap bitmap(kSize, kSize, 24);
    {
        // The inner block ends the DC's life before the conversion: a bitmap should not be read
        // while it is still selected into a memory DC.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
        dc.Clear();
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

// An arrow turning back on itself.
wxImage ResetPicture() {
    return Picture([](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(0, 90, 200), 2));
        // DrawArc fills its sector with the current brush, so a transparent one leaves just the
        // curve; the solid brush is set afterwards for the head.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // Runs counterclockwise from upper right to lower right around (8, 8), leaving the right
        // side open. The radius is 5, from offsets of 4 and 3.
        dc.DrawArc(12, 5, 12, 11, 8, 8);
        dc.SetBrush(wxBrush(wxColour(0, 90, 200)));
        const wxPoint head[3] = {{9, 1}, {15, 4}, {10, 8}};
        dc.DrawPolygon(3, head);
    });
}

// A green run triangle.
wxImage ComputePicture() {
    return Picture([](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(0, 110, 0)));
        dc.SetBrush(wxBrush(wxColour(0, 180, 0)));
        const wxPoint run[3] = {{4, 2}, {13, 8}, {4, 14}};
        dc.DrawPolygon(3, run);
    });
}

// An arrow to the left.
wxImage BackPicture() {
    return Picture([](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(0, 90, 200)));
        dc.SetBrush(wxBrush(wxColour(0, 90, 200)));
        const wxPoint arrow[7] = {{1, 8}, {8, 2}, {8, 6}, {15, 6}, {15, 10}, {8, 10}, {8, 14}};
        dc.DrawPolygon(7, arrow);
    });
}

// A blank sheet with a plus.
wxImage NewPicture() {
    return Picture([](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(90, 90, 90)));
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(2, 1, 10, 14);
        dc.SetPen(wxPen(wxColour(0, 150, 0), 2));
        dc.DrawLine(11, 7, 11, 15);
        dc.DrawLine(7, 11, 15, 11);
    });
}

} // namespace

void EnsureToolButtonImages() {
    CImageStore& store = CImageStore::Instance();
    const auto ensure = [&](unsigned id, wxImage (*make)()) {
        // An image already in the store wins, and make runs only for a missing one, so repeated
        // calls draw nothing again.
        if (!store.GetImage(id).IsOk()) store.Register(id, make());
    };
    ensure(kResetImage, ResetPicture);
    ensure(kComputeImage, ComputePicture);
    ensure(kBackImage, BackPicture);
    ensure(kNewImage, NewPicture);
}

void SetToolButtonImage(wxButton* button, unsigned id) {
    if (!button) return;
    EnsureToolButtonImages();
    const wxString text = button->GetLabel();
    // If the image cannot be set, the button keeps its text and stays readable.
    if (!SetButtonImage(button, id, wxSize(kSize, kSize))) return;
    button->SetToolTip(text);
    button->SetLabel("");
}
