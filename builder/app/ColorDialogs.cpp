/*
 * Edits the colours of a C3dColorList through three dialogs: one mixes a single colour, one asks
 * for a name, and one shows the list. The mixing dialog works on its own copy, m_color, which the
 * cube, gradient, sliders, fields and combo change and are then refreshed from; m_showing and
 * m_dragging keep those controls from setting each other off. The list dialog keeps m_current, a
 * pointer into the list, and checks the fields before storing them there. A new colour passes from
 * the name dialog through AddNewColor to the mixing dialog.
 */
#include "ColorDialogs.h"

#include "glwindows/WndGL.h"
#include "ui/Commands.h"

#include "MainFrame.h"
#include "ModelAccess.h"

#include "core/BuilderIds.h"

#include "fw/Reporter.h"
#include "fw/StringTable.h"
#include "ui/DataExchange.h"
#include "ui/ItemListBinding.h"
#include "ui/WindowControls.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace dravik;

namespace {
wxColour Swatch(const C3dColor& c) {
    // The product is cut, not rounded: 0.5 gives 127.5 and so 127. The mask keeps the low eight
    // bits, so a value above 1 wraps around: 1.01 gives 257 and so 1.
    auto channel = [](float v) { return static_cast<unsigned char>(static_cast<int>(v * 255) & 0xFF); };
    return wxColour(channel(c.m_fRed), channel(c.m_fGreen), channel(c.m_fBlue));
}
// The order has to match the index used by CEditColorDlg::Component and by the field arrays of
// both dialogs.
const char* kComponents[4] = {"R", "G", "B", "A"};
} // namespace

// ---- Edit Color Attributes -----------------------------------------------------------------------

CEditColorDlg::CEditColorDlg(C3dColorList* list, const C3dColor* initial, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Edit Color Attributes"), m_list(list) {
    // The starting colour is copied, so the caller's object stays as it is until the caller takes
    // the result. Without one, the dialog starts from opaque white.
    if (initial) {
        m_color.SetColor4f(initial->m_fRed, initial->m_fGreen, initial->m_fBlue, initial->m_fAlpha);
        m_color.m_strName = initial->m_strName;
    } else {
        m_color.SetColor4f(1, 1, 1, 1);
        m_color.m_strName = "White";
    }
    auto* cube = new CWndColorPallet(this, 1010, wxSize(150, 150));
    m_cube = cube;
    BindMessage(this, WM_COLOR_PICKED, [this](WPARAM, LPARAM) -> LRESULT {
        const C3dColor& picked = m_cube->PickedColor;
        // The pick supplies red, green and blue; the alpha already set is kept, and
        // ShowColor(false) leaves its field alone.
        m_color.SetColor4f(picked.m_fRed, picked.m_fGreen, picked.m_fBlue, m_color.m_fAlpha);
        ShowColor(false);
        return 0;
    });
    m_gradientWindow = new wxPanel(this, 1155, wxDefaultPosition, wxSize(24, 150), wxBORDER_SIMPLE);
    m_gradientSlider = new wxSlider(this, 1121, 0, 0, kGradientSteps, wxDefaultPosition, wxSize(-1, 150),
                                    wxSL_VERTICAL);
    m_swatch = new wxPanel(this, 1158, wxDefaultPosition, wxSize(60, 40), wxBORDER_SIMPLE);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(cube, 0, wxALL, 6);
    top->Add(m_gradientWindow, 0, wxALL, 6);
    top->Add(m_gradientSlider, 0, wxALL, 6);
    top->Add(m_swatch, 0, wxALL, 6);
    auto* rows = new wxFlexGridSizer(3, 4, 6);
    rows->AddGrowableCol(1);
    for (int i = 0; i < 4; ++i) {
        rows->Add(new wxStaticText(this, wxID_ANY, kComponents[i]), 0, wxALIGN_CENTER_VERTICAL);
        // Slider and field ids alternate: component 2 gets 1185 for the slider and 1186 for the
        // field.
        m_sliders[i] = new wxSlider(this, 1181 + 2 * i, 0, 0, 255, wxDefaultPosition, wxSize(200, -1));
        rows->Add(m_sliders[i], 1, wxEXPAND);
        m_fields[i] = new wxTextCtrl(this, 1182 + 2 * i, "", wxDefaultPosition, wxSize(70, -1));
        rows->Add(m_fields[i], 0);
        // i is captured by value because the handlers run long after the loop variable is gone.
        m_sliders[i]->Bind(wxEVT_SLIDER, [this, i](wxCommandEvent& e) { OnComponentSlider(i, e.GetInt()); });
        m_fields[i]->Bind(wxEVT_TEXT, [this, i](wxCommandEvent& e) { OnFieldText(i, e.GetString()); });
    }
    m_combo = new wxChoice(this, 1111);
    m_combo->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { OnComboSelected(e.GetSelection()); });
    // Tracking events arrive while the thumb is held, and the changed event ends the movement,
    // which is what clears m_dragging.
    m_gradientSlider->Bind(wxEVT_SCROLL_THUMBTRACK, [this](wxScrollEvent& e) { OnGradientScroll(e.GetPosition(), false); });
    m_gradientSlider->Bind(wxEVT_SCROLL_CHANGED, [this](wxScrollEvent& e) { OnGradientScroll(e.GetPosition(), true); });
    m_swatch->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(m_swatch);
        dc.SetBrush(wxBrush(Swatch(m_color)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(m_swatch->GetClientRect());
    });
    m_gradientWindow->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(m_gradientWindow);
        const int h = m_gradientWindow->GetClientSize().y, w = m_gradientWindow->GetClientSize().x;
        // At least one pixel, so the rows still show when the strip has fewer pixels than steps.
        const int rowHeight = std::max(1, h / kGradientSteps);
        dc.SetPen(*wxTRANSPARENT_PEN);
        for (int k = 0; k <= kGradientSteps; ++k) {
            const Rgb c = GradientRow(m_gradient, k);
            auto ch = [](float v) { return static_cast<unsigned char>(static_cast<int>(v * 255) & 0xFF); };
            dc.SetBrush(wxBrush(wxColour(ch(c.r), ch(c.g), ch(c.b))));
            // Each top edge is worked out from k and not by adding up rowHeight, so integer
            // rounding does not build up down the strip.
            dc.DrawRectangle(0, h * k / kGradientSteps, w, rowHeight);
        }
    });
    auto* buttons = CreateStdDialogButtonSizer(wxOK | wxCANCEL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxALL, 4);
    sizer->Add(rows, 0, wxALL | wxEXPAND, 8);
    sizer->Add(m_combo, 0, wxALL | wxEXPAND, 8);
    sizer->Add(buttons, 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(sizer);
    if (m_list) {
        CWxItemList items(m_combo);
        m_list->LoadComboBox(&items, &m_color);
    }
    // ShowColor has to come before RebuildGradient: it replaces each component by the value its
    // text stands for, and the gradient is built from those values.
    ShowColor();
    RebuildGradient();
}

// Returns a reference, so callers write straight into m_color. Any index other than 0, 1 or 2
// means alpha.
float& CEditColorDlg::Component(int i) {
    return i == 0 ? m_color.m_fRed : i == 1 ? m_color.m_fGreen : i == 2 ? m_color.m_fBlue : m_color.m_fAlpha;
}

void CEditColorDlg::ShowColor(bool alphaToo) {
    // SetValue on a text control sends a text event. The flag makes OnFieldText ignore it;
    // otherwise every field filled here would rebuild the gradient from a colour that is half
    // updated.
    m_showing = true;
    for (int i = 0; i < 4; ++i) {
        m_sliders[i]->SetValue(ComponentSlider(Component(i)));
        // The alpha slider is set in either case. The alpha field and the value read back from it
        // are left alone when alphaToo is false, so an alpha being typed survives changes to the
        // other three.
        if (i < 3 || alphaToo) {
            m_fields[i]->SetValue(ToWxString(ComponentText(Component(i))));
            // The field's text is what the colour holds.
            if (auto v = ParseComponent(ComponentText(Component(i)))) Component(i) = *v;
        }
    }
    m_showing = false;
    m_swatch->Refresh();
}

void CEditColorDlg::RebuildGradient() {
    // While the thumb is held, its position refers to the present gradient. A rebuild would change
    // the colours under it and move the thumb.
    if (m_dragging) return;
    m_gradient = BuildGradient({m_color.m_fRed, m_color.m_fGreen, m_color.m_fBlue});
    m_gradientSlider->SetValue(m_gradient.position);
    m_gradientWindow->Refresh();
}

int CEditColorDlg::GradientPosition() const {
    return m_gradientSlider->GetValue();
}

wxString CEditColorDlg::FieldText(int component) const {
    return m_fields[component]->GetValue();
}

// Takes red, green and blue from the gradient and keeps alpha. The gradient is not rebuilt, even
// at the end of the drag, so the strip stays the same and the thumb stays where it was released.
void CEditColorDlg::OnGradientScroll(int position, bool endTrack) {
    m_dragging = true;
    const Rgb c = GradientColorAt(m_gradient, position);
    m_color.m_fRed = c.r, m_color.m_fGreen = c.g, m_color.m_fBlue = c.b;
    m_gradientSlider->SetValue(position);
    ShowColor(false);
    if (endTrack) m_dragging = false;
}

void CEditColorDlg::OnComponentSlider(int component, int position) {
    // Dividing by a float keeps the fraction: position 51 gives 0.2. The value is then written as
    // text and read back, so the colour equals what the field shows.
    Component(component) = position / 255.0f;
    m_showing = true;
    m_fields[component]->SetValue(ToWxString(ComponentText(Component(component))));
    m_showing = false;
    if (auto v = ParseComponent(ComponentText(Component(component)))) Component(component) = *v;
    m_swatch->Refresh();
    RebuildGradient();
}

void CEditColorDlg::OnFieldText(int component, const wxString& text) {
    // Text set by the dialog itself ends here; the rest handles what the user types.
    if (m_showing) return;
    // Text that ParseComponent refuses leaves the component at its last value, and the slider
    // shows that value. The field is not corrected, so typing can go on.
    if (auto v = ParseComponent(ToCString(text))) Component(component) = *v;
    m_sliders[component]->SetValue(ComponentSlider(Component(component)));
    m_swatch->Refresh();
    RebuildGradient();
}

void CEditColorDlg::OnComboSelected(int index) {
    if (index < 0) return;
    auto* picked = static_cast<C3dColor*>(m_combo->GetClientData(static_cast<unsigned>(index)));
    if (!picked) return; // "<None>"
    // Values and name are copied from the list's colour, so later changes in this dialog do not
    // reach the list entry. Alpha comes along too, unlike a pick from the cube.
    m_color.SetColor4f(picked->m_fRed, picked->m_fGreen, picked->m_fBlue, picked->m_fAlpha);
    m_color.m_strName = picked->m_strName;
    ShowColor();
    RebuildGradient();
}

// ---- New Object Name -----------------------------------------------------------------------------

CEditNameDlg::CEditNameDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "New Object Name :") {
    // The shared name is emptied at the start, so after Cancel it is empty and does not hold the
    // name from an earlier use.
    LastEnteredObjectName().Empty();
    m_name = new wxTextCtrl(this, 1012, "", wxDefaultPosition, wxSize(240, -1));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_name, 0, wxALL | wxEXPAND, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(sizer);
}

// wxWidgets calls this when OK is pressed, before the dialog closes; returning true lets it close.
// This is what fills the shared name that CEditColorsDlg reads after ShowModal.
bool CEditNameDlg::TransferDataFromWindow() {
    LastEnteredObjectName() = ToCString(m_name->GetValue());
    return true;
}

// ---- Edit Colors ---------------------------------------------------------------------------------

CEditColorsDlg::CEditColorsDlg(C3dColorList* list, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Edit Colors"), m_list(list) {
    m_listBox = new wxListBox(this, 1138, wxDefaultPosition, wxSize(180, 200));
    m_name = new wxTextCtrl(this, 1137, "");
    auto* fields = new wxFlexGridSizer(2, 4, 6);
    for (int i = 0; i < 4; ++i) {
        fields->Add(new wxStaticText(this, wxID_ANY, kComponents[i]), 0, wxALIGN_CENTER_VERTICAL);
        m_fields[i] = new wxTextCtrl(this, 1182 + 2 * i, "0.000", wxDefaultPosition, wxSize(70, -1));
        fields->Add(m_fields[i], 0);
    }
    auto* colorButton = new wxButton(this, 1158, "color button");
    m_swatch = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(60, 30), wxBORDER_SIMPLE);
    auto* newButton = new wxButton(this, 1099, "New");
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(m_name, 0, wxEXPAND | wxBOTTOM, 6);
    right->Add(fields, 0, wxBOTTOM, 6);
    right->Add(m_swatch, 0, wxBOTTOM, 6);
    right->Add(colorButton, 0, wxBOTTOM, 6);
    right->Add(newButton, 0);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(m_listBox, 1, wxALL | wxEXPAND, 8);
    body->Add(right, 0, wxALL, 8);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(body, 1, wxEXPAND);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(sizer);

    m_swatch->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        // A paint handler has to create its wxPaintDC even when there is nothing to draw, so this
        // comes before the test for a current colour.
        wxPaintDC dc(m_swatch);
        if (!m_current) return;
        dc.SetBrush(wxBrush(Swatch(*m_current)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(m_swatch->GetClientRect());
    });
    m_listBox->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelectionChanged(); });
    // Renames as the user types: the first line, cut to 59 characters, goes straight into the
    // list's colour and into the selected row. Cancel does not take this back.
    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        const CString name = ToCString(m_name->GetValue().BeforeFirst('\n').Left(59));
        if (!m_current) return;
        m_current->m_strName = name;
        const int sel = m_listBox->GetSelection();
        if (sel != wxNOT_FOUND) m_listBox->SetString(static_cast<unsigned>(sel), ToWxString(name));
    });
    colorButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnColorButton(); });
    newButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        CEditNameDlg name(this);
        if (name.ShowModal() == wxID_OK) AddNewColor(LastEnteredObjectName());
    });
    // OK and Cancel hide the dialog instead of destroying it, so its contents are still there when
    // it is shown again. If StoreFields refuses, the handler returns without Skip and the dialog
    // stays open. Other buttons are passed on.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        if (e.GetId() == wxID_OK) {
            if (m_current && !StoreFields()) return;
            if (CMainFrame* frame = TheMainFrame()) SendMessage(frame, WM_COLORS_EDITED, 0, 0);
            Hide();
        } else if (e.GetId() == wxID_CANCEL) {
            Hide();
        } else {
            e.Skip();
        }
    });
    Refill();
}

void CEditColorsDlg::Refill() {
    if (!m_list) return;
    CWxItemList items(m_listBox);
    m_list->LoadListBox(&items);
}

// A null colour changes neither m_current nor the fields and just repaints the swatch. ChangeValue
// is used because, unlike SetValue, it sends no text event, so filling in the name does not start
// the rename handler.
void CEditColorsDlg::ShowColor(C3dColor* colour) {
    if (colour) {
        m_current = colour;
        m_name->ChangeValue(ToWxString(colour->m_strName));
        const float v[4] = {colour->m_fRed, colour->m_fGreen, colour->m_fBlue, colour->m_fAlpha};
        for (int i = 0; i < 4; ++i)
            m_fields[i]->ChangeValue(ToWxString(ComponentText(v[i])));
    }
    m_swatch->Refresh();
}

// All four fields are parsed and range-checked before anything is stored, so a refusal leaves the
// colour untouched: with 0.5 in R and 1.2 in G, R is not stored either. With no current colour it
// returns true, so callers can go on.
bool CEditColorsDlg::StoreFields() {
    if (!m_current) return true;
    float v[4];
    for (int i = 0; i < 4; ++i) {
        const auto value = ParseComponent(ToCString(m_fields[i]->GetValue()));
        if (!value) {
            AfxMessageBox(DataExchangeMessage(AFX_IDP_PARSE_REAL).GetString(), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        v[i] = *value;
    }
    // Values outside 0..1 are refused before they reach the colour.
    if (!ValidColorFields(v)) {
        AfxMessageBox(DataExchangeMessage(AFX_IDP_PARSE_REAL_RANGE, "0", "1").GetString(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_current->m_strName = ToCString(m_name->GetValue());
    m_current->SetColor4f(v[0], v[1], v[2], v[3]);
    return true;
}

void CEditColorsDlg::OnSelectionChanged() {
    // m_current still points to the colour being left, so its fields are stored first. If they are
    // refused, it remains current and the typed text stays for correction.
    if (m_current && !StoreFields()) return;
    const int sel = m_listBox->GetSelection();
    auto* colour = sel == wxNOT_FOUND ? nullptr : static_cast<C3dColor*>(m_listBox->GetClientData(unsigned(sel)));
    m_current = colour;
    if (colour) ShowColor(colour);
}

void CEditColorsDlg::OnColorButton() {
    if (!m_current) {
        AfxMessageBox("A Color has not been selected.  Create a new color or select one from the list.", MB_OK);
        return;
    }
    // Typed values are stored first, so the mixing dialog starts from what the fields show. That
    // dialog works on a copy, and Cancel there changes nothing here.
    if (!StoreFields()) return;
    CEditColorDlg edit(m_list, m_current, this);
    if (edit.ShowModal() == wxID_OK) {
        const C3dColor& c = edit.GetColor();
        // The name is not copied back, so choosing a named colour in the mixing dialog changes the
        // values and leaves this entry's name.
        m_current->SetColor4f(c.m_fRed, c.m_fGreen, c.m_fBlue, c.m_fAlpha);
        ShowColor(m_current);
    }
}

// Does nothing without a list or when Find already knows the name. The colour is appended as white
// before it is mixed, so cancelling the mixing dialog leaves a white entry in the list.
void CEditColorsDlg::AddNewColor(const CString& name) {
    if (!m_list || m_list->Find(name)) return;
    auto* colour = new C3dColor;
    colour->SetColor4f(1, 1, 1, 1);
    colour->m_strName = name;
    m_list->Append(colour);
    Refill();
    // The last row is taken to be the colour just appended. Setting the selection from code sends
    // no list box event, so ShowColor is called directly.
    m_listBox->SetSelection(static_cast<int>(m_listBox->GetCount()) - 1);
    ShowColor(colour);
    OnColorButton();
}

void CEditColorsDlg::SetColorList(C3dColorList* list) {
    if (!list || list == m_list) return;
    m_list = list;
    // The pointer refers to a colour of the previous list, so it is cleared before the controls
    // are filled from the new one.
    m_current = nullptr;
    m_name->ChangeValue("");
    CWxItemList items(m_listBox);
    C3dColor* last = m_list->LoadListBox(&items);
    m_listBox->SetSelection(wxNOT_FOUND);
    // The colour returned by LoadListBox becomes current although no row is selected. If it is
    // null, m_current stays null and the swatch is just repainted.
    ShowColor(last);
}
