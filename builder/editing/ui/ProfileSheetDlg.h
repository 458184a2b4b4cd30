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
class wxGrid;
class wxTextCtrl;

#include <wx/grid.h>

// The profile grid: "Point Type", "X", "Y", "Direction"; a typed cell colours its row and goes to the
// page, selected rows are green.
class CSplineGridCtrl : public wxGrid {
public:
    CSplineGridCtrl(wxWindow* parent, int id, std::function<void(int row, int column, const CString& text)> changed);
    void SetRowTextColor(int row, const wxColour& colour);
    // The rows shown, their cells' colours kept; editable only while the profile is edited.
    void ShowRows(const std::vector<dravik::ProfileRow>& rows, bool editable);

private:
    std::function<void(int, int, const CString&)> m_changed;
    bool m_filling = false;
};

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
    CSplineGridCtrl* m_rows = nullptr;
    bool m_closing = false;
};
