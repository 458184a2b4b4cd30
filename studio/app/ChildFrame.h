// The project's window: the document over the engine project, the MDI child frame with its
// splitter (machine view left, macro tabs right), the machine view drawing the project's world and
// the template's placeholder view.
#pragma once

#include "core/FrameModel.h"
#include "core/QuintarDoc.h"

#include "ui/DocView.h"
#include "ui/GLViewCanvas.h"
#include "ui/Splitter.h"
#include "ui/TabWnd.h"

#include <memory>

class C3dCamera;
class CMainFrame;
namespace quintar {
class CMachineViewControl;
}

// The framework's document of one project; the project itself is a CQuintarDoc.
class CQuintarDocument : public CDocBase, public quintar::ProjectHost {
public:
    CQuintarDocument();
    ~CQuintarDocument() override;
    quintar::CQuintarDoc& Project() { return *m_project; }

    // Reads nothing: files are opened through the main frame.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // The close question belongs to CQuintarDoc::CloseProject.
    bool IsModified() const override { return false; }
    bool OnCloseDocument() override;

    // ProjectHost: forwarded to the main frame.
    void SetMainTitle(const CString& title) override;
    void AddRecentFile(const char* path) override;
    void ResetProgressDisplay() override;
    void AddRibbonModes(unsigned bits) override;
    void RemoveRibbonModes(unsigned bits) override;
    void SyncModeAfterLoad() override;
    void CloseMacroEditors() override;
    void SaveModifiedMacroEditors() override;
    void ShowMachineViewOnly() override;
    void CloseDocument() override;
    int ApplicationLook() override;
    C3dCamera* MachineCamera() override;
    void WorldChanged() override;

private:
    std::unique_ptr<quintar::CQuintarDoc> m_project;
};

// The 3D machine view: the project's world drawn with the scene library.
class CMyglView : public CGLViewCanvas {
public:
    explicit CMyglView(wxWindow* parent);
    ~CMyglView() override;
    // The machine view made last, or null.
    static CMyglView* Last();
    C3dCamera& Camera() { return *m_camera; }
    void SetDocument(CQuintarDocument* doc) { m_doc = doc; }
    CQuintarDocument* Document() const { return m_doc; }
    int Paints() const { return m_paints; }
    // The view's commands and mouse navigation.
    quintar::CMachineViewControl& Control() { return *m_control; }

private:
    void OnPaint(wxPaintEvent& event);
    std::unique_ptr<C3dCamera> m_camera;
    std::unique_ptr<quintar::CMachineViewControl> m_control;
    CQuintarDocument* m_doc = nullptr;
    int m_paints = 0;
};

// One tab per open macro editor; image 4 and dark red text mark a modified macro.
class CTabbedView : public CTabWnd {
public:
    explicit CTabbedView(wxWindow* parent);
    static CTabbedView* Last();
    void MarkTabModified(int tabIndex, bool modified);
};

class CChildFrame : public wxDocMDIChildFrame {
public:
    CChildFrame(wxDocument* doc, wxView* view, wxMDIParentFrame* parent);
    ~CChildFrame() override;
    // The child frame made last, or null.
    static CChildFrame* Last();

    void ShowSplitterPanes(bool showTabbedView, bool showMachineView);
    // The columns as the layout says.
    void ApplyColumns(const quintar::PaneLayout& layout);
    quintar::PaneLayout Columns() const;
    CMyglView* MachineView() const { return m_machine; }
    CTabbedView* TabbedView() const { return m_tabs; }
    CSplitter* Splitter() const { return m_splitter; }

private:
    CSplitter* m_splitter = nullptr;
    CMyglView* m_machine = nullptr;
    CTabbedView* m_tabs = nullptr;
};

// The template's view: it draws nothing; the child frame's windows show the project.
class CQuintarView : public CViewBase {
public:
    bool OnCreate(wxDocument* doc, long flags) override;
};

// The machine view of the active project, or null.
CMyglView* GetActiveMachineView();

// Machine view column width: 30 % of the main window's width.
int MachineColumnWidth(int mainWindowWidth);
