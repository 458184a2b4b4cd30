#pragma once
// "Machine Jog" window over CMachineJog: a scrolled panel with a label, a slider and a value box per
// axis, the two step boxes, "Zero" and "Reset". Escape leaves it open; the jog command toggles it.

#include "MachineJog.h"

#include "core/ToolSlots.h"

#include "ui/ModelessTool.h"

#include <functional>
#include <vector>

class wxScrolledWindow;
class wxSlider;
class wxStaticText;
class wxTextCtrl;

class CMachineJogDlg : public CModelessDialog, public dravik::IBuilderTool, public dravik::IJogPanelView {
public:
    CMachineJogDlg(wxWindow* owner, std::function<void(CMachineJogDlg*)> onGone);

    dravik::CMachineJog& Presenter() { return m_jog; }
    wxSlider* Slider(int axis) const;
    wxTextCtrl* ValueBox(int axis) const;

    bool CloseTool() override;
    void BringToFront() override;
    bool IsClosed() const override { return IsWindowDestroyed(); }
    void OnCancel() override {}
    void OnOK() override {}

    void ShowRow(int axis) override;
    void RowsChanged() override;

protected:
    void PostNcDestroy() override;

private:
    void BuildRows();
    dravik::CMachineJog m_jog;
    std::function<void(CMachineJogDlg*)> m_onGone;
    wxScrolledWindow* m_panel = nullptr;
    wxTextCtrl* m_linear = nullptr;
    wxTextCtrl* m_rotary = nullptr;
    std::vector<wxStaticText*> m_labels;
    std::vector<wxSlider*> m_sliders;
    std::vector<wxTextCtrl*> m_values;
};
