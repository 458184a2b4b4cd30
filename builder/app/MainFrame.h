#pragma once
// The builder's main window: ribbon, status bar, the docking component tree pane and the modeless
// tools; the program-wide record of the active model view and its world.

#include "core/BuilderIds.h"
#include "core/CommandLayout.h"
#include "core/ToolSlots.h"

#include "fw/String.h"
#include "ui/AppLook.h"
#include "ui/Commands.h"
#include "ui/RibbonBar.h"
#include "ui/RibbonModel.h"

#include <wx/docmdi.h>

#include <memory>

class C3dObject;
class C3dWorld;
class CDockingManager;
class CMyglDoc;
class CMyglView;
class CStatusBarEx;

class CMainFrame : public wxDocMDIParentFrame {
public:
    explicit CMainFrame(wxDocManager* manager);
    ~CMainFrame() override;

    void SetStatusText(const CString& text);
    void SetUnitsText(int unitFlag);
    void ShowCursorCoordinates(const double point[3]);
    void SetCoordinatesText(const CString& text);
    CString GetPaneText(int pane) const;

    void CreateComponentTreePane();
    void ShowComponentTreePane(bool show);
    bool IsTreePaneShown() const { return m_treeShown; }
    void SetApplicationLook(UINT id);
    UINT GetApplicationLook() const { return m_look; }
    static int PumpMessages();
    // Scene library progress: the text pane is emptied when done.
    static void ReportProgress(const char* text, int range, int position, int total, int done);

    CMyglView* GetActiveModelViewRecord() const { return m_activeView; }
    C3dWorld* GetActiveWorldRecord() const { return m_activeWorld; }
    dravik::CToolSlots& Tools() { return m_tools; }
    CRibbonFrameBar* GetRibbon() const { return m_ribbon; }
    CQuickAccessList& QuickAccess() { return m_quickAccess; }
    CDockingManager* Docking() const { return m_docking.get(); }

    // The document is closing: its tools and the tree pane go, the records are cleared.
    void OnModelClosing(CMyglDoc* doc);
    void ForgetView(CMyglView* view);
    void SwitchToTopView();
    // The assembly, measure and motion tools close, and the profile editors showing their profile page.
    void CloseExclusiveTools();
    // The profile sheet of an extrude or lathe object of the model (its kind's sheet slot).
    void EditProfileObject(C3dObject* object);

private:
    LRESULT OnActiveDocumentChanged(WPARAM wParam);
    LRESULT OnRebuildTree();
    void BuildRibbon();
    void BuildStatusBar();
    void BindFrameCommands();
    dravik::CommandState CurrentState() const;
    dravik::IBuilderTool* CreateTool(dravik::ToolKind kind);
    void StartTool(dravik::ToolKind kind);
    void OnCloseFrame(wxCloseEvent& event);

    CRibbonModel m_ribbonModel;
    CQuickAccessList m_quickAccess;
    CApplicationMenu m_appMenu;
    CCommandRegistry m_registry;
    CRibbonFrameBar* m_ribbon = nullptr;
    CStatusBarEx* m_status = nullptr;
    std::unique_ptr<CDockingManager> m_docking;
    dravik::CToolSlots m_tools;
    // The object the next profile sheet edits; null: a new one.
    C3dObject* m_profileObject = nullptr;
    CMyglView* m_activeView = nullptr;
    C3dWorld* m_activeWorld = nullptr;
    C3dWorld* m_treeWorld = nullptr;
    bool m_treeShown = false;
    CAppLooks m_looks{dravik::ID_LOOK_FIRST};
    UINT m_look = dravik::ID_LOOK_SILVER;
};
