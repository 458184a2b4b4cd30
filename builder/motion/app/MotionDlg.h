/*
 * The declared window serves two sides: IBuilderTool for the code that raises and closes it, and
 * IMotionView for the presenter it contains. The presenter points back to its view, so the order
 * of the members below matters.
 */
#pragma once
// The "Machine Motion" window over CMotionModeless: the engine property list, the page tabs that
// follow the engine, the buttons, the slider and the value box.

#include "MotionModeless.h"
#include "MotionPages.h"

#include "core/ToolSlots.h"

#include "ui/ModelessTool.h"

#include <functional>

class CPropertyList;
class CTabHost;
class wxBitmapButton;
class wxChoice;
class wxSlider;
class wxStaticText;
class wxTextCtrl;
class wxPropertyGridEvent;
class CTrackPageView;

class CMotionModelessDlg : public CModelessDialog, public dravik::IBuilderTool, public dravik::IMotionView {
public:
    // onGone is called at most once, from PostNcDestroy, with this window as its argument.
    CMotionModelessDlg(wxWindow* frame, std::function<void(CMotionModelessDlg*)> onGone);
    CTrackPageView* TrackView() const { return m_trackView.get(); }
    ~CMotionModelessDlg() override;

    dravik::CMotionModeless& Presenter() { return m_presenter; }
    wxSlider* Slider() const { return m_slider; }

    // IBuilderTool
    bool CloseTool() override;
    void BringToFront() override;
    bool IsClosed() const override { return IsWindowDestroyed(); }
    void OnClose() override;

    // IMotionView
    void ShowRows() override;
    void EnableButton(int id, bool on) override;
    void SetSliderPosition(int position) override;
    void ShowValue(double value) override;
    bool ReadValue(double& value) override;
    void SetCaption(const CString& caption) override;
    // The qualified call takes the presenter's request to the base class; unqualified, it would
    // call itself.
    void DestroyWindow() override { CModelessDialog::DestroyWindow(); }

protected:
    void PostNcDestroy() override;

private:
    void FillRows();
    void OnRowChanged(wxPropertyGridEvent& event);

    // Declared ahead of the header and page views, so it is destroyed after them; they refer to
    // its pages or are referred to by its tab host.
    dravik::CMotionModeless m_presenter;
    std::function<void(CMotionModelessDlg*)> m_onGone;
    CPropertyList* m_rows = nullptr;
    CTabHost* m_tabs = nullptr;
    wxStaticText* m_caption = nullptr;
    wxSlider* m_slider = nullptr;
    wxTextCtrl* m_value = nullptr;
    std::map<int, wxBitmapButton*> m_buttons;
    // True while a queued refill waits.
    bool m_rowsPending = false;
    // Raised only during TabHeader::SetCurFocus; the tab guard returns it.
    bool m_pageFromCode = false;
    struct TabHeader;
    std::unique_ptr<TabHeader> m_header;
    struct PageView;
    std::vector<std::unique_ptr<PageView>> m_pageViews;
    std::unique_ptr<CTrackPageView> m_trackView;
};
