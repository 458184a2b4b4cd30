#pragma once
// The extrude and lathe profile sheet on screen: the "Extrude Definition" / "Lathe Definition" page with
// the name, the Z height (extrude), "Change Extrude" / "Change Lathe", the profile rows, the file path
// and "Save To File", and OK and Cancel, over CProfilePage. The view's clicks reach the page directly.

#include "editing/ProfilePage.h"

#include "core/ToolSlots.h"

#include "ui/ModelessTool.h"

#include <functional>
#include <memory>

class C3dObject;
class wxCheckBox;
class wxListCtrl;
class wxTextCtrl;

class CProfileSheetDlg : public CModelessDialog, public dravik::IBuilderTool, public dravik::ProfilePageView {
public:
    // The object is new (owned until the page puts it into the model) or one of the model.
    // viewSide does the camera, Top view and fit of the program's model view.
    CProfileSheetDlg(wxWindow* owner, C3dObject* object, bool lathe, std::unique_ptr<dravik::ProfilePageView> viewSide,
                     std::function<void(CProfileSheetDlg*)> onGone);
    ~CProfileSheetDlg() override;

    dravik::CProfilePage& Page() { return *m_page; }
    void PressOK();
    void PressCancel();

    bool CloseTool() override;
    void BringToFront() override;
    bool IsClosed() const override { return IsWindowDestroyed(); }
    void OnClose() override;

    void UpdateControls() override;
    bool AskProfilePath(CString& path) override;
    void SaveCamera() override;
    void RestoreCamera() override;
    void ShowTopView() override;
    void FitProfileView() override;

protected:
    void PostNcDestroy() override;

private:
    void ReadControls();
    std::unique_ptr<dravik::CProfilePage> m_page;
    std::function<void(CProfileSheetDlg*)> m_onGone;
    std::unique_ptr<dravik::ProfilePageView> m_viewSide;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_height = nullptr;
    wxTextCtrl* m_path = nullptr;
    wxCheckBox* m_change = nullptr;
    wxListCtrl* m_rows = nullptr;
    bool m_closing = false;
};
