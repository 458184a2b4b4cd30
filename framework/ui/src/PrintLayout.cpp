#include "ui/PrintLayout.h"

#include <wx/dc.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <cmath>

CPrintMargins ComputePrintMargins(int ppiX, int ppiY, int ox, int oy, int pw, int ph, int horzRes,
                                  int vertRes) {
    const int unprintableRight = pw - horzRes - ox;
    const int unprintableBottom = ph - vertRes - oy;
    const int marginX = static_cast<int>(0.75 * ppiX);
    const int marginY = static_cast<int>(0.75 * ppiY);
    CPrintMargins m;
    m.top = std::max(0, marginY - oy);
    m.bottom = std::max(0, marginY - unprintableBottom);
    m.left = std::max(0, marginX - ox);
    m.right = std::max(0, marginX - unprintableRight);
    return m;
}

CRect FitPictureOnPage(int horzRes, int vertRes, const CPrintMargins& margins, int pictureWidth,
                       int pictureHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0) return CRect();
    const long long a = std::max(0, horzRes - (margins.left + margins.right));
    const long long b = std::max(0, vertRes - (margins.top + margins.bottom));
    long long w = a;
    long long h = a * pictureHeight / pictureWidth;
    if (h > b) {
        h = b;
        w = b * pictureWidth / pictureHeight;
    }
    const int x = static_cast<int>((a - w) / 2) + margins.left;
    const int y = static_cast<int>((b - h) / 2) + margins.top;
    return CRect(x, y, x + static_cast<int>(w), y + static_cast<int>(h));
}

CPrintSetup::CPrintSetup() = default;

wxPageSetupDialogData CPrintSetup::ToDialogData() const {
    wxPageSetupDialogData data(m_printData);
    auto mm = [](double inches) { return static_cast<int>(std::lround(inches * 25.4)); };
    data.SetMarginTopLeft(wxPoint(mm(margins[0]), mm(margins[1])));
    data.SetMarginBottomRight(wxPoint(mm(margins[2]), mm(margins[3])));
    return data;
}

void CPrintSetup::FromDialogData(const wxPageSetupDialogData& data) {
    m_printData = data.GetPrintData();
    margins[0] = data.GetMarginTopLeft().x / 25.4;
    margins[1] = data.GetMarginTopLeft().y / 25.4;
    margins[2] = data.GetMarginBottomRight().x / 25.4;
    margins[3] = data.GetMarginBottomRight().y / 25.4;
}

bool CPrintSetup::PageSetup(wxWindow* parent) {
    wxPageSetupDialogData data = ToDialogData();
    wxPageSetupDialog dialog(parent, &data);
    if (dialog.ShowModal() != wxID_OK) return false;
    FromDialogData(dialog.GetPageSetupDialogData());
    return true;
}

bool CPrintSetup::Print(wxWindow* parent, wxPrintout* printout, bool prompt) {
    wxPrintDialogData data(m_printData);
    wxPrinter printer(&data);
    const bool ok = printer.Print(parent, printout, prompt);
    if (ok) m_printData = printer.GetPrintDialogData().GetPrintData();
    return ok;
}

bool CPrintSetup::Preview(wxWindow* parent, wxPrintout* view, wxPrintout* print, const wxString& title) {
    wxPrintDialogData data(m_printData);
    auto* preview = new wxPrintPreview(view, print, &data);
    if (!preview->IsOk()) {
        delete preview;
        return false;
    }
    auto* frame = new wxPreviewFrame(preview, parent, title, wxDefaultPosition, wxSize(800, 700));
    frame->Initialize();
    frame->Show();
    return true;
}

CPicturePrintout::CPicturePrintout(const wxString& title, const wxImage& picture)
    : wxPrintout(title), m_picture(picture) {}

void CPicturePrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

bool CPicturePrintout::OnPrintPage(int) {
    wxDC* dc = GetDC();
    if (!dc) return false;
    int ppiX = 0, ppiY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    int pageW = 0, pageH = 0;
    GetPageSizePixels(&pageW, &pageH);
    const wxRect paper = GetPaperRectPixels(); // the page relative to the printable area
    const CPrintMargins margins =
        ComputePrintMargins(ppiX, ppiY, -paper.x, -paper.y, paper.width, paper.height, pageW, pageH);

    // Device pixels of the printer; a preview DC is scaled to them.
    int dcW = 0, dcH = 0;
    dc->GetSize(&dcW, &dcH);
    const double scale = pageW > 0 ? static_cast<double>(dcW) / pageW : 1.0;
    dc->SetUserScale(scale, scale);
    dc->SetBackground(*wxWHITE_BRUSH);
    dc->Clear();
    m_lastRect = FitPictureOnPage(pageW, pageH, margins, m_picture.IsOk() ? m_picture.GetWidth() : 0,
                                  m_picture.IsOk() ? m_picture.GetHeight() : 0);
    if (m_lastRect.IsRectEmpty()) return true;
    const wxImage scaled = m_picture.Scale(std::max(1, static_cast<int>(m_lastRect.Width() * scale)),
                                           std::max(1, static_cast<int>(m_lastRect.Height() * scale)));
    dc->SetUserScale(1.0, 1.0);
    dc->DrawBitmap(wxBitmap(scaled), static_cast<int>(m_lastRect.left * scale),
                   static_cast<int>(m_lastRect.top * scale));
    return true;
}
