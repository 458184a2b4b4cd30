#pragma once
// The model window: an MDI child frame holding a splitter whose first column is the OpenGL model view
// (the second, an empty pane, stays hidden), and the view that draws the document's world with its own
// camera on its own rendering context.

#include "ui/DocView.h"
#include "ui/Splitter.h"
#include "vexel/3dCamera.h"

#include <wx/docmdi.h>

class CGLViewCanvas;
class CMyglDoc;
class wxPanel;

class CChildFrame : public wxDocMDIChildFrame {
public:
    CChildFrame(wxDocument* doc, wxView* view, wxMDIParentFrame* parent);
    CSplitter* GetSplitter() const { return m_splitter; }

private:
    CSplitter* m_splitter = nullptr;
};

class CMyglView : public CViewBase {
public:
    CMyglView();
    ~CMyglView() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnInitialUpdate() override;
    void OnUpdate(CViewBase* sender, LPARAM hint, CObject* object) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    void OnChangeFilename() override;
    bool OnClose(bool deleteWindow) override;

    CMyglDoc* GetModelDocument() const;
    CGLViewCanvas* GetCanvas() const { return m_canvas; }
    C3dCamera& Camera() { return m_camera; }

    // Draws the world now (paint); nothing without a world, while the main window is minimised or
    // without a current context.
    void DrawModel();
    // The camera's projection for the new client size.
    void OnSizeView(int width, int height);
    // Invalidates without erasing.
    void RequestRedraw();
    // Display modes 2, 0 and 1 on the selected object, or on the whole world.
    void ShowSmoothShaded();
    void ShowWireframe();
    void OnFlatShade();
    unsigned CurrentDisplayMode() const;
    // The standard view of the camera (0 ISO, 1 front, 2 side, 3 top).
    int GetViewType() const { return m_camera.m_nViewType; }
    // The view operations the navigation fills in.
    void ShowIsoView() {}
    void ShowFrontView() {}
    void ShowSideView() {}
    void ShowTopView() {}
    void ZoomIn() {}
    void ZoomOut() {}
    void FitAll() {}
    void FitSelected() {}
    // The caption of the child frame: the document title and the view's suffix.
    void UpdateCaption();

private:
    C3dCamera m_camera;
    CGLViewCanvas* m_canvas = nullptr;
    wxPanel* m_secondPane = nullptr;
};
