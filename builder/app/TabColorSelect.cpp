/*
 * Keeps two colours, the base colour that was chosen and the current colour shaded from it, and
 * shows them through child windows. A cube pick or a list entry sets both and then recomputes
 * level and steps, while the slider changes only the current colour. The sample and the shade bar
 * hold no colour of their own and paint from these members, so a change has to be followed by a
 * refresh. The colour reaches a model object only through a click on the sample.
 */
#include "TabColorSelect.h"

#include "ModelAccess.h"
#include "MyglDoc.h"
#include "glwindows/WndGL.h"

#include "ui/Commands.h"
#include "ui/ItemListBinding.h"
#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"

#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/slider.h>

#include <algorithm>

namespace {
constexpr int kMargin = 5, kSampleHeight = 22, kShadeBarWidth = 16, kSliderWidth = 20;
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CTabColorSelect, wxPanel);

bool CTabColorSelect::Create(wxWindow* parent, wxWindowID id) {
    if (!wxPanel::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxWANTS_CHARS)) return false;
    CurrentColor.SetColor4f(1, 1, 1, 1);
    CurrentColor.m_strName = "White";
    BaseColor.SetColor4f(1, 1, 1, 1);
    // The paint handler below fills the whole client area, so the system need not erase the
    // background first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    Cube = new CWndColorPallet(this, wxID_ANY, wxSize(50, 50));
    SampleWnd = new wxWindow(this, 112, wxDefaultPosition, wxSize(-1, kSampleHeight), wxBORDER_SUNKEN);
    ShadeBar = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxSize(kShadeBarWidth, -1), wxBORDER_SUNKEN);
    ShadeSlider = new wxSlider(this, 111, 0, 0, MaxLevel, wxDefaultPosition, wxSize(kSliderWidth, -1),
                               wxSL_VERTICAL | wxSL_LEFT);
    ColorCombo = new wxChoice(this, 110);

    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVEBORDER)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(GetClientRect());
    });
    SampleWnd->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(SampleWnd);
        // Truncates and then clamps, so 0.5 gives 127 and an overbright 1.2, which would be 306,
        // gives 255 instead of wrapping round in the byte.
        const auto byte = [](float v) { return static_cast<unsigned char>(std::clamp(static_cast<int>(v * 255), 0, 255)); };
        dc.SetBrush(wxBrush(wxColour(byte(CurrentColor.m_fRed), byte(CurrentColor.m_fGreen), byte(CurrentColor.m_fBlue))));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(SampleWnd->GetClientRect());
    });
    ShadeBar->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(ShadeBar);
        const wxSize size = ShadeBar->GetClientSize();
        // The band height stays fractional for placing the bands, so rounding does not add up down
        // the bar. The drawn height is at least one pixel, even when the bar has fewer pixels than
        // MaxLevel.
        const float a = static_cast<float>(size.y) / static_cast<float>(MaxLevel);
        const int b = std::max(1, static_cast<int>(a));
        dravik::Shades shades;
        shades.level = Level;
        std::copy(UpStep, UpStep + 3, shades.up);
        const float c[3] = {CurrentColor.m_fRed, CurrentColor.m_fGreen, CurrentColor.m_fBlue};
        dc.SetPen(*wxTRANSPARENT_PEN);
        for (int i = 0; i <= MaxLevel; ++i) {
            unsigned char rgb[3];
            dravik::ShadeBandColour(c, shades, i, rgb);
            dc.SetBrush(wxBrush(wxColour(rgb[0], rgb[1], rgb[2])));
            dc.DrawRectangle(0, static_cast<int>(a * static_cast<float>(i)), size.x, b);
        }
    });
    ShadeSlider->Bind(wxEVT_SLIDER, [this](wxCommandEvent& e) { OnShadeSlider(e.GetInt()); });
    ColorCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { OnColorSelected(e.GetSelection()); });
    SampleWnd->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        // Mouse positions are relative to the sample window, but OnSampleClick tests in this
        // panel's coordinates. With the sample at (5, 244), a click at (3, 4) is passed on as (8,
        // 248).
        OnSampleClick(SampleWnd->GetPosition() + e.GetPosition(), e.ShiftDown());
        e.Skip();
    });
    // The arrow keys turn the cube while the view has the focus.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (Cube) {
            wxKeyEvent forwarded(e);
            forwarded.SetEventObject(Cube);
            Cube->ProcessWindowEvent(forwarded);
        }
        e.Skip();
    });
    // Bound after the children are made, because Layout uses them without checking for null.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        Layout();
        e.Skip();
    });
    // The message carries no colour; the handler reads it from the cube's PickedColor.
    BindMessage(this, WM_COLOR_PICKED, [this](WPARAM, LPARAM) -> LRESULT {
        OnColorPicked();
        return 0;
    });
    BindMessage(this, WM_SHOW_COLOR_LIST, [this](WPARAM, LPARAM world) -> LRESULT {
        ShowColorList(reinterpret_cast<C3dWorld*>(world));
        return 0;
    });
    return true;
}

// Places from the bottom up: the list, the sample above it, then cube, bar and slider in the
// height that is left. For a 200 by 300 client and a list 24 high, the list starts at y 271 and
// the sample at 244. The upper row then ends at 239, the slider starts at x 175, the bar at 159,
// and the cube is 144 wide and 234 high. The max calls keep sizes from going negative in a tiny
// window.
bool CTabColorSelect::Layout() {
    const wxSize client = GetClientSize();
    const int W = client.x, H = client.y;
    const int h = ColorCombo->GetSize().y;
    const wxRect combo(kMargin, H - h - kMargin, std::max(0, W - 2 * kMargin), h);
    ColorCombo->SetSize(combo);
    SampleRect = wxRect(kMargin, combo.y - kSampleHeight - kMargin, std::max(0, W - 2 * kMargin), kSampleHeight);
    SampleWnd->SetSize(SampleRect);
    const int sliderLeft = W - kSliderWidth - kMargin;
    const int barBottom = SampleRect.y - kMargin;
    ShadeSlider->SetSize(wxRect(sliderLeft, kMargin, kSliderWidth, std::max(0, barBottom - kMargin)));
    const int barLeft = sliderLeft - kShadeBarWidth;
    ShadeBar->SetSize(wxRect(barLeft, kMargin, kShadeBarWidth, std::max(0, barBottom - kMargin)));
    Cube->SetSize(wxRect(kMargin, kMargin, std::max(0, barLeft - 10 - kMargin), std::max(0, barBottom - kMargin)));
    Refresh();
    return true;
}

void CTabColorSelect::PaintSample() {
    SampleWnd->Refresh();
}

void CTabColorSelect::UpdateShades() {
    const dravik::Shades s = dravik::UpdateShades(CurrentColor.m_fRed, CurrentColor.m_fGreen, CurrentColor.m_fBlue);
    Level = s.level;
    std::copy(s.up, s.up + 3, UpStep);
    std::copy(s.down, s.down + 3, DownStep);
    ShadeSlider->SetValue(Level);
    ShadeBar->Refresh();
}

// Shades from BaseColor and not from the last result, so moving the slider back and forth does not
// accumulate error. Level and steps stay those of the last UpdateShades, and the alpha is kept.
void CTabColorSelect::OnShadeSlider(int position) {
    dravik::Shades shades;
    shades.level = Level;
    std::copy(UpStep, UpStep + 3, shades.up);
    std::copy(DownStep, DownStep + 3, shades.down);
    const float base[3] = {BaseColor.m_fRed, BaseColor.m_fGreen, BaseColor.m_fBlue};
    float out[3];
    dravik::ShadeSliderColour(base, shades, position, out);
    CurrentColor.SetColor4f(out[0], out[1], out[2], CurrentColor.m_fAlpha);
    PaintSample();
}

void CTabColorSelect::OnColorSelected(int entry) {
    // Also catches wxNOT_FOUND, which is -1. An entry without client data leaves both colours
    // alone.
    if (entry < 0 || entry >= static_cast<int>(ColorCombo->GetCount())) return;
    const auto* colour = static_cast<const C3dColor*>(ColorCombo->GetClientData(static_cast<unsigned>(entry)));
    if (!colour) return;
    for (C3dColor* c : {&CurrentColor, &BaseColor}) {
        c->SetColor4f(colour->m_fRed, colour->m_fGreen, colour->m_fBlue, colour->m_fAlpha);
        c->m_strName = colour->m_strName;
    }
    PaintSample();
    // Runs after both colours are set, because the level and steps are derived from CurrentColor.
    UpdateShades();
}

void CTabColorSelect::OnColorPicked() {
    const C3dColor& p = Cube->PickedColor;
    CurrentColor.SetColor4f(p.m_fRed, p.m_fGreen, p.m_fBlue, 1);
    BaseColor.SetColor4f(p.m_fRed, p.m_fGreen, p.m_fBlue, 1);
    // The picked colour is no named one, so the list goes back to its first entry. SetSelection
    // sends no choice event, so OnColorSelected does not run and undo the pick.
    if (ColorCombo->GetCount() > 0) ColorCombo->SetSelection(0);
    PaintSample();
    UpdateShades();
}

void CTabColorSelect::ShowColorList(C3dWorld* world) {
    if (!world) {
        ColorCombo->Disable();
        return;
    }
    ColorCombo->Enable();
    CWxItemList items(ColorCombo);
    world->m_ColorList.LoadComboBox(&items, &CurrentColor);
    const int sel = ColorCombo->GetSelection();
    // If the fill selected nothing, the first entry is shown and the current colour stays.
    // Otherwise the selected entry is applied as if the user had chosen it.
    if (sel == wxNOT_FOUND) {
        ColorCombo->SetSelection(0);
        return;
    }
    OnColorSelected(sel);
}

void CTabColorSelect::OnSampleClick(const wxPoint& point, bool children) {
    // Strictly inside: the border does nothing.
    if (point.x <= SampleRect.GetLeft() || point.x >= SampleRect.GetRight() + 1 || point.y <= SampleRect.GetTop() ||
        point.y >= SampleRect.GetBottom() + 1)
        return;
    if (!GetActiveModelView()) return;
    CMyglDoc* doc = GetActiveModelDocument();
    C3dWorld* world = doc ? doc->GetWorld() : nullptr;
    if (!world || !world->m_SelectedObject) return;
    world->m_SelectedObject->SetColor4fv(&CurrentColor, children ? 1 : 0);
    doc->RedrawViews();
}
