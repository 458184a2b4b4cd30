#pragma once
// "Lighting": the modeless editor of the active world's directional light, redrawn live; Reset and
// Cancel put back the light of the moment it opened.

#include "core/ColorLight.h"
#include "core/ToolSlots.h"

#include "ui/ModelessTool.h"

#include <functional>

class wxSlider;
class wxTextCtrl;

class CLightingDlg : public CModelessDialog, public dravik::IBuilderTool {
public:
    CLightingDlg(wxWindow* owner, std::function<void(CLightingDlg*)> onGone);

    bool CloseTool() override;
    void BringToFront() override;
    bool IsClosed() const override { return IsWindowDestroyed(); }

    // The world's light into the sliders, the sliders into the world.
    void LoadFromWorld();
    void ApplyToWorld();
    void OnReset();
    void OnCancel() override;
    void OnOK() override { DestroyWindow(); }
    dravik::LightPositions Positions() const;
    void SetPositions(const dravik::LightPositions& positions);

protected:
    void PostNcDestroy() override;

private:
    void ShowValues();
    wxSlider* m_sliders[4] = {};
    wxTextCtrl* m_values[4] = {};
    double m_savedAmbient = 0, m_savedDiffuse = 0;
    float m_savedDirection[3] = {0, 0, -1};
    std::function<void(CLightingDlg*)> m_onGone;
};
