#pragma once
// The palette view: the colour cube, a shade bar with its slider, a colour sample and the model's
// named colours. A pick on the cube or a named colour becomes the current colour; the slider shades
// it towards black or white; a click on the sample colours the selected object of the active model
// (with Shift its children too). A host sends it the world whose colours it lists.

#include "core/PreviewShades.h"

#include "vexel/3dColor.h"

#include <wx/panel.h>

class C3dWorld;
class CWndColorPallet;
class wxChoice;
class wxSlider;

inline constexpr unsigned WM_SHOW_COLOR_LIST = 1134;

class CTabColorSelect : public wxPanel {
    wxDECLARE_DYNAMIC_CLASS(CTabColorSelect);

public:
    // Made by its run-time class (wxCreateDynamicObject), then Create.
    CTabColorSelect() = default;
    explicit CTabColorSelect(wxWindow* parent, wxWindowID id = wxID_ANY) { Create(parent, id); }
    // The view with its five children.
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY);

    CWndColorPallet* Cube = nullptr;
    wxWindow* SampleWnd = nullptr;
    wxWindow* ShadeBar = nullptr;
    wxSlider* ShadeSlider = nullptr;
    wxChoice* ColorCombo = nullptr;
    C3dColor CurrentColor;
    C3dColor BaseColor;
    int MaxLevel = dravik::kMaxShadeLevel;
    int Level = 0;
    float UpStep[3] = {0, 0, 0};
    float DownStep[3] = {0, 0, 0};
    wxRect SampleRect;

    // Level and steps from the current colour; the slider and the shade bar follow.
    void UpdateShades();
    // The slider moved to a position: the current colour from the base colour and the steps.
    void OnShadeSlider(int position);
    // A named colour chosen by its entry (entry 0, "<None>", changes nothing).
    void OnColorSelected(int entry);
    // The cube's pick became the current and the base colour.
    void OnColorPicked();
    // The list of the world's colours; a null world disables the list.
    void ShowColorList(C3dWorld* world);
    // A click on the sample at a point of this view: strictly inside the sample, the selected object
    // of the active model takes the current colour (its children too with children set).
    void OnSampleClick(const wxPoint& point, bool children);
    // The children placed after a size change.
    bool Layout() override;

private:
    void PaintSample();
};
