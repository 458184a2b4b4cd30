#pragma once
// "Copy Object" window: the "Circle" and "Matrix" pages over CCopyCircle and CCopyMatrix, each with
// its lists, boxes, LEDs and buttons. The page on show takes the view's clicks.

#include "editing/CopyTool.h"

#include "core/TabHosts.h"
#include "core/ToolSlots.h"

#include "ui/ModelessTool.h"

#include <map>
#include <memory>

class CLed;
class wxCheckBox;
class wxChoice;
class wxNotebook;
class wxPanel;
class wxStaticText;
class wxTextCtrl;

class CCopyObjDlg : public CModelessDialog, public dravik::IBuilderTool {
public:
    explicit CCopyObjDlg(wxWindow* owner);
    // The open copy tool, null without one.
    static CCopyObjDlg* Open();

    dravik::CCopyCircle& Circle() { return m_circle; }
    dravik::CCopyMatrix& Matrix() { return m_matrix; }
    wxPanel* CirclePanel() const { return m_circlePanel; }
    wxPanel* MatrixPanel() const { return m_matrixPanel; }
    // 0 circle, 1 matrix.
    void SelectPage(int page);
    // The tab host over the window's notebook: which page is on show and the pages' copy mode.
    dravik::CTabCobyObjCtrl& Host() { return *m_host; }

    bool CloseTool() override;
    void BringToFront() override;
    bool IsClosed() const override { return IsWindowDestroyed(); }
    void OnClose() override;

protected:
    void PostNcDestroy() override;

private:
    struct CircleView : dravik::CopyPageView {
        CCopyObjDlg* dlg;
        void UpdateControls() override { dlg->UpdateCircle(); }
        void ReadControls() override { dlg->ReadCircle(); }
        void SetStatusText(const CString& text) override { dlg->SetStatus(text); }
        bool EditTypedValue(double xyz[3]) override { return dlg->EditTyped(xyz); }
    };
    struct MatrixView : dravik::CopyPageView {
        CCopyObjDlg* dlg;
        void UpdateControls() override { dlg->UpdateMatrix(); }
        void ReadControls() override { dlg->ReadMatrix(); }
    };
    void BuildCircle();
    void BuildMatrix();
    void UpdateCircle();
    void ReadCircle();
    void UpdateMatrix();
    void ReadMatrix();
    void SetStatus(const CString& text);
    bool EditTyped(double xyz[3]);
    void OnPageChanged(int page);

    dravik::CopyToolState m_state;
    dravik::CCopyCircle m_circle{m_state};
    dravik::CCopyMatrix m_matrix{m_state};
    CircleView m_circleView;
    MatrixView m_matrixView;
    wxNotebook* m_tabs = nullptr;
    std::unique_ptr<dravik::CTabCobyObjCtrl> m_host;
    std::unique_ptr<dravik::CTabHeader> m_header;
    wxPanel* m_circlePanel = nullptr;
    wxPanel* m_matrixPanel = nullptr;
    CLed* m_circleLeds[4] = {};
    std::map<int, wxWindow*> m_circleControls;
    std::map<int, wxWindow*> m_matrixControls;
    std::map<int, CLed*> m_matrixLeds;
    // The matrix page's items shown or hidden by the page's state.
    std::map<int, wxWindow*> m_matrixShown;
    wxTextCtrl* m_count = nullptr;
    wxTextCtrl* m_rowCount = nullptr;
    wxTextCtrl* m_columnCount = nullptr;
    wxTextCtrl* m_rowDistance = nullptr;
    wxTextCtrl* m_columnDistance = nullptr;
    wxTextCtrl* m_rowDirection[3] = {};
    wxTextCtrl* m_columnDirection[3] = {};
    wxCheckBox* m_addColumn = nullptr;
    wxStaticText* m_status = nullptr;
    bool m_updating = false;
    bool m_closing = false;
};
