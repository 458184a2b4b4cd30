#pragma once
// Preview windows of scene things, each in its own context with its own camera: the object previews
// (cloud, height map, sky box, terrain, light) draw through a private world made ready in their
// context; the lens flare, material and texture previews draw their picture directly; the bitmap
// material preview renders off screen and hands out the picture; CWndDIB shows a texture's image.

#include "WndGL.h"

#include "ui/GLOffscreen.h"

#include <wx/image.h>
#include <wx/window.h>

#include <memory>

class C3dMaterial;
class C3dObject;
class C3dObjectCloud;
class C3dObjectHeightMap;
class C3dObjectLight;
class C3dObjectSkyBox;
class C3dObjectTerrain;
class C3dWorld;
class CFlare;
class CTexture;
class CTextureMap;
struct GLUquadric;

// A preview that draws its world: the world is initialised in the window's context before the first
// frame, and its objects rebuilt before each.
class CWndWorldPreview : public CWndGL {
public:
    ~CWndWorldPreview() override;
    C3dWorld* PreviewWorld() const { return m_world.get(); }

protected:
    CWndWorldPreview(wxWindow* parent, wxWindowID id, const wxSize& size);
    void DrawScene() override;
    // The world's background colour and its frame's objects, in the context.
    void DrawWorld();

    std::unique_ptr<C3dWorld> m_world;
    bool m_worldReady = false;
};

class CWndCloud : public CWndWorldPreview {
public:
    explicit CWndCloud(wxWindow* parent, wxWindowID id = wxID_ANY, const wxSize& size = wxDefaultSize);
    C3dObjectCloud* PreviewObject = nullptr; // the world's

protected:
    dravik::PreviewCameraSettings CameraSettings() const override;
};

class CWndHeightMap : public CWndWorldPreview {
public:
    explicit CWndHeightMap(wxWindow* parent, wxWindowID id = wxID_ANY, const wxSize& size = wxDefaultSize);
    // Fits the camera to the height map's bounds; nothing without bounds.
    void FitView();
    C3dObjectHeightMap* PreviewObject = nullptr;

protected:
    dravik::PreviewCameraSettings CameraSettings() const override;
};

class CWndSkybox : public CWndWorldPreview {
public:
    explicit CWndSkybox(wxWindow* parent, wxWindowID id = wxID_ANY, const wxSize& size = wxDefaultSize);
    C3dObjectSkyBox* PreviewObject = nullptr;

protected:
    dravik::PreviewCameraSettings CameraSettings() const override;
};

class CWndTerrain : public CWndWorldPreview {
public:
    explicit CWndTerrain(wxWindow* parent, wxWindowID id = wxID_ANY, const wxSize& size = wxDefaultSize);
    C3dObjectTerrain* PreviewObject = nullptr;

protected:
    dravik::PreviewCameraSettings CameraSettings() const override;
};

class CWndLightEffects : public CWndWorldPreview {
public:
    explicit CWndLightEffects(wxWindow* parent, wxWindowID id = wxID_ANY, const wxSize& size = wxDefaultSize);
    C3dObjectLight* PreviewLight = nullptr;

protected:
    dravik::PreviewCameraSettings CameraSettings() const override;
};

// One flare element on a quad of 40 x 40 about the origin; without a texture only the black
// background shows.
class CWndLensFlare : public CWndGL {
public:
    explicit CWndLensFlare(wxWindow* parent, wxWindowID id = wxID_ANY, const wxSize& size = wxDefaultSize);
    ~CWndLensFlare() override;
    std::unique_ptr<CFlare> PreviewObject;

protected:
    dravik::PreviewCameraSettings CameraSettings() const override;
    void DrawScene() override;
};

// A red sphere of radius 60 lit by one light, with the shown material's specular, shininess and
// emission over it.
class CWndMaterial : public CWndGL {
public:
    explicit CWndMaterial(wxWindow* parent, wxWindowID id = wxID_ANY, const wxSize& size = wxDefaultSize);
    ~CWndMaterial() override;
    C3dMaterial* ShownMaterial = nullptr; // the host's

protected:
    void DrawScene() override;
    void DrawMaterialSphere();
    GLUquadric* Quadric = nullptr;
};

// The material sphere rendered off screen at the creation size; nothing is drawn on the window. The
// host takes the picture (GetImage) or has it drawn into a device context.
class CWndMaterialBitmap : public CWndMaterial {
public:
    CWndMaterialBitmap(wxWindow* parent, wxWindowID id, const wxSize& size);
    ~CWndMaterialBitmap() override;
    // Renders the picture; false when the context or the buffer could not be made.
    bool RenderBitmap();
    const wxImage& GetImage() const { return m_image; }
    // The picture at (x, y); nothing without a device context.
    void DrawBitmap(wxDC* dc, int x, int y) const;
    // The picture stretched into the rectangle.
    void StretchBitmap(wxDC* dc, const wxRect& rect) const;
    int BitmapWidth = 0, BitmapHeight = 0;

private:
    CGLOffscreen m_buffer;
    wxImage m_image;
};

// The backdrop: a polygon filling the field of view at depth far - focal, grey at the bottom, white
// at the top.
class CWndTexture : public CWndGL {
public:
    explicit CWndTexture(wxWindow* parent, wxWindowID id = wxID_ANY, const wxSize& size = wxDefaultSize);

protected:
    dravik::PreviewCameraSettings CameraSettings() const override;
    void DrawScene() override;
    void DrawBackdrop();
};

// The backdrop with the shown object drawn before it through a private world (the object stays its
// own world's).
class CWndTextureMap : public CWndTexture {
public:
    explicit CWndTextureMap(wxWindow* parent, wxWindowID id = wxID_ANY, const wxSize& size = wxDefaultSize);
    ~CWndTextureMap() override;
    CTexture* GetTexture() const;
    CTextureMap* GetTextureMap() const { return ShownTextureMap; }
    CTextureMap* ShownTextureMap = nullptr;
    C3dObject* ShownObject = nullptr;

protected:
    void DrawScene() override;

private:
    std::unique_ptr<C3dWorld> m_world;
    bool m_worldReady = false;
};

// A texture's image stretched over the window, on the background colour.
class CWndDIB : public wxWindow {
public:
    explicit CWndDIB(wxWindow* parent, wxWindowID id = wxID_ANY, const wxSize& size = wxDefaultSize);
    ~CWndDIB() override;
    // An empty path keeps the picture and answers false; otherwise the picture becomes the file's
    // (none when it cannot be read).
    bool SetImageFile(const char* path);
    CTexture* ImageTexture = nullptr;
    int OwnsTexture = 0;
    // The picture as the window paints it (the image, top row first), empty without one.
    wxImage PictureImage() const;

private:
    void OnPaint(wxPaintEvent& event);
};
