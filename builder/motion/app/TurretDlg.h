#pragma once
// "Turret Tools Assembly" window over CTurretModeless: seven LEDs and labels for the pick steps, the
// mode lists, the turret details, the tool angle slider and box, the options and New, Back, Reset
// and Compute. Typed points and vectors are asked in a small X, Y, Z entry dialog.

#include "TurretWizard.h"

#include "core/ToolSlots.h"

#include "ui/ModelessTool.h"

#include <functional>
#include <map>

class CLed;
class wxCheckBox;
class wxChoice;
class wxSlider;
class wxStaticText;
class wxTextCtrl;

class CTurretDlg : public CModelessDialog, public dravik::IBuilderTool, public dravik::ITurretView {
public:
    CTurretDlg(wxWindow* owner, std::function<void(CTurretDlg*)> onGone);

    dravik::CTurretModeless& Presenter() { return m_wizard; }

    bool CloseTool() override;
    void BringToFront() override;
    bool IsClosed() const override { return IsWindowDestroyed(); }
    void OnClose() override;

    void UpdateControls() override;
    void SetStatusText(const CString& text) override;
    bool EditTypedValue(double xyz[3]) override;

protected:
    void PostNcDestroy() override;

private:
    void TakeDetails();
    dravik::CTurretModeless m_wizard;
    std::function<void(CTurretDlg*)> m_onGone;
    CLed* m_leds[7] = {};
    wxStaticText* m_labels[7] = {};
    std::map<int, wxWindow*> m_controls;
    wxTextCtrl* m_start = nullptr;
    wxTextCtrl* m_amount = nullptr;
    wxTextCtrl* m_angle = nullptr;
    wxSlider* m_slider = nullptr;
    wxCheckBox* m_reverse = nullptr;
    wxCheckBox* m_ccw = nullptr;
    bool m_closing = false;
};
