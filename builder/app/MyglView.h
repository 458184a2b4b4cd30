#pragma once
// The model window: an MDI child frame holding a splitter whose first column is the OpenGL model view
// (the second, an empty pane, stays hidden), and the view that draws the document's world with its own
// camera on its own rendering context.

#include "ui/DocView.h"
#include "ui/Splitter.h"

#include <wx/panel.h>
#include "vexel/3dCamera.h"

#include <wx/docmdi.h>
#include <wx/image.h>

class C3dBoundingBox;
class CGLViewCanvas;
class CMyglDoc;
class wxPanel;

// The empty form of a model window's second column, which stays hidden.
class SplitterWndFormView1 : public wxPanel {
public:
    explicit SplitterWndFormView1(wxWindow* parent) : wxPanel(parent, 472) {}
};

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
    // Standard views, animated in 20 steps (0: at once).
    void ShowIsoView() { ShowStandardView(0, true); }
    void ShowFrontView() { ShowStandardView(1, true); }
    void ShowSideView() { ShowStandardView(2, true); }
    void ShowTopView() { ShowStandardView(3, true); }
    void ShowStandardView(int viewType, bool animate);
    void AnimateCameraTo(double rx, double ry, double rz, double ux, double uy, double uz, int steps);
    void ZoomIn();
    void ZoomOut();
    void FitAll();
    void FitSelected();
    void FitProfileView();
    void OnZoomWindow();
    void TogglePerspective();
    // Frames the animation showed (tests).
    int AnimationFramesShown() const { return m_framesShown; }

    // ---- mouse and keys ------------------------------------------------------------------------
    void OnLButtonDown(bool ctrl, bool shift, int x, int y);
    void OnLButtonUp(int x, int y);
    void OnRButtonDown(bool ctrl, int x, int y);
    void OnRButtonUp(int x, int y);
    void OnMouseMove(bool left, bool right, bool ctrl, bool shift, int x, int y);
    void OnLButtonDblClk(int x, int y);
    void OnRButtonDblClk(int x, int y);
    // One zoom step per wheel message.
    void OnMouseWheel(int delta);
    void OnKeyDown(int key);
    // The world point on the focal plane under a window point.
    void FocalPoint(int x, int y, double out[3]) const;

    // ---- picture -------------------------------------------------------------------------------
    // The view's pixels now, as an image of the viewport's size; invalid without a context.
    wxImage CaptureImage();
    // Writes the captured picture; false (with its message shown) when it could not be written.
    bool ExportImageTo(const CString& path);
    void OnExportImage();
    void OnPrint(bool preview);

    // The caption of the child frame: the document title and the view's suffix.
    void UpdateCaption();

private:
    void PanCamera(int dx, int dy);
    void OrbitCamera(int dx, int dy);
    void NavigateCamera(bool ctrl, bool shift, int x, int y);
    void DragSelectedObject(int x, int y, const double p[3]);
    void FitBox(C3dBoundingBox* box);
    bool MakeCurrent();
    void ReleaseCurrent();

    C3dCamera m_camera;
    int m_lastMouse[2] = {0, 0};
    double m_clickPoint[3] = {0, 0, 0};
    double m_pivot[3] = {0, 0, 0};
    int m_zoomStartPixel[2] = {0, 0};
    double m_zoomStartPoint[3] = {0, 0, 0};
    bool m_pannedSinceRightPress = false;
    bool m_firstMovePending = false;
    int m_framesShown = 0;
    wxImage m_picture;
    CGLViewCanvas* m_canvas = nullptr;
    wxPanel* m_secondPane = nullptr;
};
