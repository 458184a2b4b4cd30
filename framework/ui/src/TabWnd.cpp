/*
 * Draws notebook tabs with their own text and background colours and icons, on top of the wxAUI
 * notebook. Each page gets an id when it is added, and its look is stored under that id, so the
 * look follows the page when its index changes. While painting, CTabArt calls back into the window
 * with the page pointer; LookOf turns that into id and index, and CTabLooks::Resolve combines the
 * stored look with the automatic colours. Setters store the value and then repaint.
 */
#include "ui/TabWnd.h"

#include "ui/ImageStore.h"
#include "ui/Indicators.h"

#include <wx/aui/tabart.h>
#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>

void CTabLooks::EnableAutoColour(bool enable, std::vector<COLORREF> colours) {
    m_auto = enable;
    // An empty list keeps the earlier colours, so a caller can switch the feature off and on
    // without passing them again.
    if (!colours.empty()) m_autoColours = std::move(colours);
}

CTabLooks::Look CTabLooks::Resolve(int id, int index) const {
    Look look;
    if (auto it = m_looks.find(id); it != m_looks.end()) look = it->second;
    // A background set for the tab wins over the automatic one. Otherwise the colours repeat by
    // position: with 3 colours, index 4 takes 4 % 3 = 1, the second. A negative index gets no
    // automatic colour, and the size test keeps the modulo from dividing by zero.
    if (look.background == CLR_NONE && m_auto && !m_autoColours.empty() && index >= 0)
        look.background = m_autoColours[static_cast<size_t>(index) % m_autoColours.size()];
    return look;
}

namespace {

// Flat tabs drawn with the window's per-tab colours; fonts, colours and the close bitmap are
// the generic art's.
class CTabArt : public wxAuiGenericTabArt {
public:
    using LookOf = std::function<CTabLooks::Look(const wxWindow*)>;
    explicit CTabArt(LookOf lookOf) : m_lookOf(std::move(lookOf)) {}

    // The notebook makes copies of its art for its tab strips. The copy must carry the callback,
    // fonts and flags, or those strips would lose the per-tab looks.
    wxAuiTabArt* Clone() override {
        auto* art = new CTabArt(m_lookOf);
        art->SetNormalFont(m_normalFont);
        art->SetSelectedFont(m_selectedFont);
        art->SetMeasuringFont(m_measuringFont);
        art->SetFlags(m_flags);
        return art;
    }

    // Adds up the same paddings that DrawTab uses, so both must change together. At normal scale,
    // a caption 40 wide with a 16 pixel icon and a 16 pixel close button gives 6 + 40 + 6 + 16 + 3
    // + 16 + 2 = 89.
    wxSize GetTabSize(wxDC& dc, wxWindow* wnd, const wxString& caption, const wxBitmapBundle& bitmap,
                      bool active, int closeButtonState, int* xExtent) override {
        (void)active;
        // Measured in the wider font so that a tab keeps its width when it becomes active.
        dc.SetFont(m_selectedFont.IsOk() ? m_selectedFont : m_normalFont);
        wxCoord textW = 0, textH = 0;
        // Sample letters give an empty caption a normal text height; its width is set back to 0
        // below.
        dc.GetTextExtent(caption.empty() ? wxString("Xg") : caption, &textW, &textH);
        if (caption.empty()) textW = 0;
        const int pad = wnd->FromDIP(6);
        int width = pad + textW + pad;
        int height = textH;
        if (bitmap.IsOk()) {
            const wxSize b = bitmap.GetPreferredLogicalSizeFor(wnd);
            width += b.x + wnd->FromDIP(3);
            height = std::max(height, b.y);
        }
        if (closeButtonState != wxAUI_BUTTON_STATE_HIDDEN)
            width += m_activeCloseBmp.GetPreferredLogicalSizeFor(wnd).x + wnd->FromDIP(2);
        *xExtent = width;
        return wxSize(width, height + wnd->FromDIP(10));
    }

    void DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page, const wxRect& inRect,
                 int closeButtonState, wxRect* outTabRect, wxRect* outButtonRect, int* xExtent) override {
        int extent = 0;
        const wxSize size =
            GetTabSize(dc, wnd, page.caption, page.bitmap, page.active, closeButtonState, &extent);
        const int height = std::min(size.y, inRect.height);
        // The tab sits on the bottom edge of the strip: a height of 26 in a strip of 30 starts 4
        // pixels down.
        const wxRect tab(inRect.x, inRect.y + inRect.height - height, size.x, height);
        const CTabLooks::Look look = m_lookOf ? m_lookOf(page.window) : CTabLooks::Look();

        // A colour from the look comes first; without one the active tab takes the window colour
        // and the others the art's base colour.
        wxColour back = look.background != CLR_NONE
                            ? ToWxColour(look.background)
                            : (page.active ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW) : m_baseColour);
        // The active tab has the same stored colour as before it was selected, so a slightly
        // lighter shade sets it apart.
        if (page.active && look.background != CLR_NONE) back = back.ChangeLightness(108);
        dc.SetPen(m_borderPen);
        dc.SetBrush(wxBrush(back));
        // The active tab opens into its page below.
        dc.DrawRectangle(tab.x, tab.y, tab.width, tab.height + (page.active ? 1 : 0));

        const int pad = wnd->FromDIP(6);
        int x = tab.x + pad;
        if (page.bitmap.IsOk()) {
            const wxBitmap bmp = page.bitmap.GetBitmapFor(wnd);
            dc.DrawBitmap(bmp, x, tab.y + (tab.height - bmp.GetLogicalHeight()) / 2, true);
            x += bmp.GetLogicalWidth() + wnd->FromDIP(3);
        }
        // The font can be narrower here than the one GetTabSize measured with; the spare width
        // stays to the right of the text.
        dc.SetFont(page.active && m_selectedFont.IsOk() ? m_selectedFont : m_normalFont);
        dc.SetTextForeground(look.text != CLR_NONE ? ToWxColour(look.text)
                                                   : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
        wxCoord textW = 0, textH = 0;
        dc.GetTextExtent(page.caption, &textW, &textH);
        dc.DrawText(page.caption, x, tab.y + (tab.height - textH) / 2);

        if (closeButtonState != wxAUI_BUTTON_STATE_HIDDEN) {
            const wxBitmap bmp = m_activeCloseBmp.GetBitmapFor(wnd);
            // GetRight is the last pixel inside the tab: for a tab at 0 that is 89 wide, a 16
            // pixel button starts at 88 - 16 - 2 = 70. The rectangle is handed back for the
            // notebook's hit test on the button.
            const wxRect button(tab.GetRight() - bmp.GetLogicalWidth() - wnd->FromDIP(2),
                                tab.y + (tab.height - bmp.GetLogicalHeight()) / 2, bmp.GetLogicalWidth(),
                                bmp.GetLogicalHeight());
            dc.DrawBitmap(bmp, button.x, button.y, true);
            *outButtonRect = button;
        }
        *outTabRect = tab;
        *xExtent = extent;
    }

private:
    LookOf m_lookOf;
};

} // namespace

CTabWnd::CTabWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxAuiNotebook(parent, id, pos, size, style) {
    ApplyArt();
}

void CTabWnd::ApplyArt() {
    // The callback holds this window, and copies of the art share it. The notebook takes ownership
    // of the art in SetArtProvider, which also drops the previous one.
    auto* art = new CTabArt([this](const wxWindow* page) { return LookOf(page); });
    const wxFont normal = GetFont();
    art->SetNormalFont(normal);
    art->SetSelectedFont(m_bold ? normal.Bold() : normal);
    // Measuring uses the bold font too when the active tab is bold, so the strip reserves enough
    // height and width.
    art->SetMeasuringFont(m_bold ? normal.Bold() : normal);
    SetArtProvider(art);
    Refresh();
}

CTabLooks::Look CTabWnd::LookOf(const wxWindow* page) const {
    auto it = m_ids.find(page);
    // A page without an id gets the default look and no automatic colour.
    if (it == m_ids.end()) return {};
    return m_looks.Resolve(it->second, GetPageIndex(const_cast<wxWindow*>(page)));
}

int CTabWnd::AddTab(wxWindow* page, const wxString& label, int image, bool select) {
    const int id = m_looks.NewId();
    // Entered before AddPage, so a lookup for this page during that call already finds its id.
    m_ids[page] = id;
    AddPage(page, label, select);
    // AddPage appends, so the new tab is the last one.
    SetTabIcon(static_cast<int>(GetPageCount()) - 1, image);
    return id;
}

// Gives -1 both for an index out of range and for a page that was not added through AddTab.
int CTabWnd::GetTabId(int index) const {
    if (index < 0 || index >= static_cast<int>(GetPageCount())) return -1;
    auto it = m_ids.find(GetPage(index));
    return it == m_ids.end() ? -1 : it->second;
}

// Searches by position each time, because an index can change while the id stays with its page.
int CTabWnd::GetTabFromId(int id) const {
    for (int i = 0; i < static_cast<int>(GetPageCount()); ++i)
        if (GetTabId(i) == id) return i;
    return -1;
}

wxWindow* CTabWnd::GetTabWnd(int index) const {
    if (index < 0 || index >= static_cast<int>(GetPageCount())) return nullptr;
    return GetPage(index);
}

void CTabWnd::SetImageList(std::vector<wxBitmap> images) {
    m_images = std::move(images);
    // Looks up each tab's stored image number in the new list, so bitmaps change while the numbers
    // stay.
    for (int i = 0; i < static_cast<int>(GetPageCount()); ++i)
        SetTabIcon(i, GetTabIcon(i));
}

bool CTabWnd::SetImageStrip(UINT resourceId, int cellWidth) {
    const wxImage strip = CImageStore::Instance().GetImage(resourceId);
    if (!strip.IsOk() || cellWidth <= 0) return false;
    std::vector<wxBitmap> images;
    // Each cell is as high as the whole strip; only the width has to be given.
    for (const wxImage& cell : CImageStore::Instance().GetStrip(resourceId, cellWidth, strip.GetHeight()))
        images.emplace_back(cell);
    SetImageList(std::move(images));
    return true;
}

void CTabWnd::SetTabIcon(int index, int image) {
    const int id = GetTabId(index);
    if (id < 0) return;
    // The number is stored even when no such image exists yet. The tab then shows no icon, and
    // SetImageList brings it up once the list is long enough.
    m_looks.SetImage(id, image);
    const bool valid = image >= 0 && image < static_cast<int>(m_images.size());
    SetPageBitmap(index, valid ? wxBitmapBundle(m_images[image]) : wxBitmapBundle());
}

int CTabWnd::GetTabIcon(int index) const {
    const int id = GetTabId(index);
    return id < 0 ? -1 : m_looks.Resolve(id, index).image;
}

void CTabWnd::SetTabTextColor(int index, COLORREF colour) {
    const int id = GetTabId(index);
    if (id < 0) return;
    m_looks.SetTextColour(id, colour);
    Refresh();
}

void CTabWnd::SetTabBkColor(int index, COLORREF colour) {
    const int id = GetTabId(index);
    if (id < 0) return;
    m_looks.SetBackground(id, colour);
    Refresh();
}

COLORREF CTabWnd::GetTabTextColor(int index) const {
    const int id = GetTabId(index);
    return id < 0 ? CLR_NONE : m_looks.Resolve(id, index).text;
}

// Returns the resolved colour, so with automatic colours on, a tab without a background of its own
// reports the one from its position. CLR_NONE means there is neither, or no such tab.
COLORREF CTabWnd::GetTabBkColor(int index) const {
    const int id = GetTabId(index);
    return id < 0 ? CLR_NONE : m_looks.Resolve(id, index).background;
}

void CTabWnd::EnableAutoColor(bool enable, std::vector<COLORREF> colours) {
    m_looks.EnableAutoColour(enable, std::move(colours));
    Refresh();
}

void CTabWnd::SetActiveTabBoldFont(bool bold) {
    m_bold = bold;
    // The fonts live in the art object, so a change of weight needs a new one.
    ApplyArt();
}

void CTabWnd::HideScrollButtons(bool hide) {
    long style = GetWindowStyleFlag();
    // Changes just this one bit and keeps the other style flags; the parameter says hide, so true
    // clears it.
    style = hide ? (style & ~wxAUI_NB_SCROLL_BUTTONS) : (style | wxAUI_NB_SCROLL_BUTTONS);
    SetWindowStyleFlag(style);
}

void CTabWnd::EnableActiveTabCloseButton(bool enable) {
    long style = GetWindowStyleFlag();
    // Here true sets the bit, the reverse of HideScrollButtons.
    style = enable ? (style | wxAUI_NB_CLOSE_ON_ACTIVE_TAB) : (style & ~wxAUI_NB_CLOSE_ON_ACTIVE_TAB);
    SetWindowStyleFlag(style);
}
