#pragma once
// "Chain Objects Assembly" window over CChainModeless: a row of LED, label and list or mode combo per
// pick step, the wheel radii, the chain's name, link count, tool axis and options, the child and
// chain lists, and New, Back, Reset, Compute and Test. Typed points come from the point-entry dialog.

#include "editing/ChainModeless.h"

#include "core/ToolSlots.h"

#include "ui/ModelessTool.h"

#include <functional>
#include <map>

class CLed;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

// The window id of the Compute button (the dialog's own OK id stays with the framework).
inline constexpr int kChainComputeButton = 2600;

class CChainDlg : public CModelessDialog, public dravik::IBuilderTool, public dravik::ChainView {
public:
    CChainDlg(wxWindow* owner, std::function<void(CChainDlg*)> onGone);

    dravik::CChainModeless& Presenter() { return m_tool; }

    bool CloseTool() override;
    void BringToFront() override;
    bool IsClosed() const override { return IsWindowDestroyed(); }
    void OnClose() override;

    void UpdateControls() override;
    void ReadControls() override;
    void SetStatusText(const CString& text) override;
    bool EditTypedValue(double xyz[3]) override;
    void ShowTestPosition() override;

protected:
    void PostNcDestroy() override;

private:
    void FillChoice(int id, const std::vector<dravik::ChainListEntry>& entries, int selection);
    dravik::CChainModeless m_tool;
    std::function<void(CChainDlg*)> m_onGone;
    std::map<int, CLed*> m_leds;            // by step
    std::map<int, wxWindow*> m_controls;    // by control id of the tool
    std::map<int, std::vector<CString>> m_shownLists;
    wxTextCtrl* m_firstRadius = nullptr;
    wxTextCtrl* m_radius = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_linkCount = nullptr;
    wxChoice* m_toolAxis = nullptr;
    wxChoice* m_chains = nullptr;
    wxCheckBox* m_inFirstWheel = nullptr;
    wxCheckBox* m_inWheel = nullptr;
    wxCheckBox* m_ccw = nullptr;
    wxCheckBox* m_reverse = nullptr;
    wxCheckBox* m_addTool = nullptr;
    bool m_closing = false;
    bool m_updating = false;
};
