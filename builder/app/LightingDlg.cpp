/*
 * Edits the directional light of the active world through four sliders, with each move written to
 * the world and redrawn at once. The world holds the real values: sliders are loaded from it, and
 * the number fields only repeat the sliders. The light is saved when the dialog opens, so Reset
 * and Cancel can put it back, while OK just closes. The active document is looked up again for
 * each operation, and nothing happens without one. When the window is gone, the owner hears of it
 * once through the callback.
 */
#include "LightingDlg.h"

#include "ModelAccess.h"
#include "MyglDoc.h"

#include "vexel/3dWorld.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace dravik;

namespace {
C3dWorld* ActiveWorld() {
    CMyglDoc* doc = GetActiveModelDocument();
    return doc ? doc->GetWorld() : nullptr;
}
} // namespace

CLightingDlg::CLightingDlg(wxWindow* owner, std::function<void(CLightingDlg*)> onGone)
    : m_onGone(std::move(onGone)) {
    CreateModeless(owner, "Lighting");
    auto* grid = new wxFlexGridSizer(3, 6, 8);
    grid->AddGrowableCol(1);
    const char* labels[4] = {"Ambient Intensity :", "Diffuse Intensity :", "Azimuth :", "Elevation :"};
    // The upper ends belong to the labels above in the same order: both intensities run from 0 to
    // 100, azimuth to 360 and elevation to 180.
    const int ranges[4] = {100, 100, 360, 180};
    for (int i = 0; i < 4; ++i) {
        grid->Add(new wxStaticText(this, wxID_ANY, labels[i]), 0, wxALIGN_CENTER_VERTICAL);
        m_sliders[i] = new wxSlider(this, 2814 + i, 0, 0, ranges[i], wxDefaultPosition, wxSize(220, -1));
        grid->Add(m_sliders[i], 1, wxEXPAND);
        m_values[i] = new wxTextCtrl(this, 2819 + i, "", wxDefaultPosition, wxSize(50, -1), wxTE_READONLY);
        grid->Add(m_values[i], 0);
        m_sliders[i]->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { ApplyToWorld(); });
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* reset = new wxButton(this, 2813, "Reset");
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); });
    buttons->Add(reset, 0, wxRIGHT, 20);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxALL | wxEXPAND, 10);
    sizer->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 10);
    SetSizerAndFit(sizer);
    // The light is saved before any slider can change it. Without a world the defaults from the
    // class stay in place.
    if (C3dWorld* world = ActiveWorld()) {
        m_savedAmbient = world->m_DirectionalLight.AmbientIntensity;
        m_savedDiffuse = world->m_DirectionalLight.DiffuseIntensity;
        m_savedDirection[0] = world->m_DirectionalLight.Direction.x;
        m_savedDirection[1] = world->m_DirectionalLight.Direction.y;
        m_savedDirection[2] = world->m_DirectionalLight.Direction.z;
    }
    if (owner) {
        const wxPoint at = owner->GetPosition();
        const wxSize client = GetClientSize();
        // The offset is a quarter of the dialog's width and three quarters of its height. With the
        // owner at (100,100) and a client area of 400 by 200 the dialog goes to (200,250);
        // negative results are raised to 0.
        SetPosition(wxPoint(std::max(0, at.x + int(0.25 * client.x)), std::max(0, at.y + int(0.75 * client.y))));
    }
    LoadFromWorld();
    Show();
}

LightPositions CLightingDlg::Positions() const {
    return {m_sliders[0]->GetValue(), m_sliders[1]->GetValue(), m_sliders[2]->GetValue(), m_sliders[3]->GetValue()};
}

void CLightingDlg::SetPositions(const LightPositions& p) {
    // Setting a wxSlider from code sends no slider event, so this does not call ApplyToWorld and
    // write rounded values back to the world.
    m_sliders[0]->SetValue(p.ambient);
    m_sliders[1]->SetValue(p.diffuse);
    m_sliders[2]->SetValue(p.azimuth);
    m_sliders[3]->SetValue(p.elevation);
    ShowValues();
}

void CLightingDlg::ShowValues() {
    for (int i = 0; i < 4; ++i)
        m_values[i]->ChangeValue(wxString::Format("%d", m_sliders[i]->GetValue()));
}

void CLightingDlg::LoadFromWorld() {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    const DirectionalLight& light = world->m_DirectionalLight;
    const float direction[3] = {light.Direction.x, light.Direction.y, light.Direction.z};
    SetPositions(LightToPositions(light.AmbientIntensity, light.DiffuseIntensity, direction));
}

void CLightingDlg::ApplyToWorld() {
    CMyglDoc* doc = GetActiveModelDocument();
    if (!doc || !doc->GetWorld()) return;
    DirectionalLight& light = doc->GetWorld()->m_DirectionalLight;
    float direction[3];
    // The intensities are written straight into the world's light by reference; the direction
    // comes back as an array and is turned into a vector below.
    PositionsToLight(Positions(), light.AmbientIntensity, light.DiffuseIntensity, direction);
    light.Direction = Vector3f(direction[0], direction[1], direction[2]);
    ShowValues();
    doc->RedrawViews();
}

void CLightingDlg::OnReset() {
    CMyglDoc* doc = GetActiveModelDocument();
    if (!doc || !doc->GetWorld()) return;
    DirectionalLight& light = doc->GetWorld()->m_DirectionalLight;
    // The saved values go to the world directly and not by way of the whole-number sliders, so the
    // old light returns without rounding. The sliders are then loaded from the world.
    light.AmbientIntensity = static_cast<float>(m_savedAmbient);
    light.DiffuseIntensity = static_cast<float>(m_savedDiffuse);
    light.Direction = Vector3f(m_savedDirection[0], m_savedDirection[1], m_savedDirection[2]);
    LoadFromWorld();
    doc->RedrawViews();
}

void CLightingDlg::OnCancel() {
    // The light has to be restored before the window is destroyed; OK leaves this step out and so
    // keeps the changes.
    OnReset();
    DestroyWindow();
}

bool CLightingDlg::CloseTool() {
    // Closing from outside keeps the current light, as OK does. The true result tells the main
    // frame that it may clear the tool's slot.
    DestroyWindow();
    return true;
}

void CLightingDlg::BringToFront() {
    Show();
    Raise();
}

void CLightingDlg::PostNcDestroy() {
    if (m_onGone) {
        // The callback is moved out and the member emptied before the call, so it can run only
        // once and does not depend on this object's member while it runs.
        auto gone = std::move(m_onGone);
        m_onGone = nullptr;
        gone(this);
    }
}
