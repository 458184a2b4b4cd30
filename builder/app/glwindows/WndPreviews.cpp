/*
 * Draws the preview windows for clouds, height maps, skies, terrain, lights, lens flares,
 * materials and textures, plus a plain picture window that uses no GL. Some scenes go through a
 * private C3dWorld that is initialized on the first frame, when the context is current; others are
 * drawn directly with fixed-function GL after PlainState. Both kinds run inside DrawScene, called
 * by the base's RenderFrame with the camera loaded. GPU objects belong to the window's context, so
 * destructors make it current before freeing them.
 */
#include <GL/glew.h>

#include "WndPreviews.h"

#include "core/PreviewShades.h"

#include "vexel/3dBoundingBox.h"
#include "vexel/3dFlare.h"
#include "vexel/3dLight.h"
#include "vexel/3dMaterial.h"
#include "vexel/3dObjectCloud.h"
#include "vexel/3dObjectGrid.h"
#include "vexel/3dObjectSkyBox.h"
#include "vexel/3dObjectTerrain.h"
#include "vexel/3dWorld.h"
#include "vexel/Texture.h"
#include "vexel/TextureMap.h"

#include <GL/glu.h>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstring>

namespace {

// Fixes the order in which the CameraSettings overrides pass their literals: projection kind,
// look-at point, focal length, rotation, near and far plane. The sky box's call thus looks at (0,
// 0, 100) with focal length 50, rotation (15, 0, 15) and depth from 10 to 1000000.
dravik::PreviewCameraSettings Settings(int perspective, double lx, double ly, double lz, double focal, double rx,
                                     double ry, double rz, double nearPlane, double farPlane) {
    dravik::PreviewCameraSettings s;
    s.perspective = perspective;
    s.lookAt[0] = lx, s.lookAt[1] = ly, s.lookAt[2] = lz;
    s.focal = focal;
    s.rotation[0] = rx, s.rotation[1] = ry, s.rotation[2] = rz;
    s.nearPlane = nearPlane, s.farPlane = farPlane;
    return s;
}

void Light0(float ambient, float diffuse, const float* position) {
    const float a[4] = {ambient, ambient, ambient, 1}, d[4] = {diffuse, diffuse, diffuse, 1},
                s[4] = {0.9f, 0.9f, 0.9f, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, a);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, d);
    glLightfv(GL_LIGHT0, GL_SPECULAR, s);
    // GL transforms the position by the modelview matrix current at this call. With the camera's
    // view loaded first, the light stays fixed in the scene while the camera turns. Switching on
    // GL_LIGHTING is left to the caller.
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
}

// The fixed-function state the directly drawn previews start from.
void PlainState() {
    glUseProgram(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The index buffer binding is part of the vertex array object, so this must follow
    // glBindVertexArray(0); the other way round it would strip the index buffer from the object a
    // world frame left bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// The camera's projection and view loaded again after a world frame changed them.
void LoadCamera(C3dCamera& camera) {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(camera.m_dProjection);
    // Leaves the modelview matrix selected, which the drawing that follows relies on for its push,
    // pop and identity calls.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera.PositionCamera();
}

// Returns a new world that the caller owns; both callers put it straight into m_world. The single
// argument is a grey level used for all three channels.
C3dWorld* NewPreviewWorld(float background) {
    auto* world = new C3dWorld;
    world->m_DisplayAxis = 0;
    world->m_DisplayGrid = 0;
    world->m_BackgroundColor.SetColor4f(background, background, background, 1);
    return world;
}

} // namespace

// ---- previews through a private world --------------------------------------------------------------

CWndWorldPreview::CWndWorldPreview(wxWindow* parent, wxWindowID id, const wxSize& size)
    : CWndGL(parent, id, size), m_world(NewPreviewWorld(0)) {}

CWndWorldPreview::~CWndWorldPreview() {
    // The world's GPU objects belong to this window's context.
    if (m_worldReady && MakeCurrent()) {
        m_world.reset();
        Release();
    }
}

void CWndWorldPreview::DrawWorld() {
    // Put off until the first frame because the constructors have no current context. Hosts and
    // derived constructors can therefore add and change objects before any GPU work is done.
    if (!m_worldReady) {
        m_world->Initialize(m_camera.get());
        m_worldReady = true;
    }
    // An object the host changed since the last frame is made again first, as drawing an object does.
    for (int i = 0; i < m_world->m_ObjectArray.GetCount(); ++i)
        if (C3dObject* o = m_world->m_ObjectArray.GetAt(i); o->InitFlags) {
            // Adds the buffer flag to whatever the host has set, so Initialize also remakes the
            // GPU side. It has to run inside the frame, with the context current, and before
            // RenderScene.
            o->SetInitFlags(kInitGpuBuffers);
            o->Initialize(m_world.get());
        }
    m_world->RenderScene(m_camera.get(), 0);
    // A world frame may leave its own program and buffers bound, which would disturb
    // fixed-function drawing after it.
    PlainState();
}

void CWndWorldPreview::DrawScene() {
    DrawWorld();
}

CWndCloud::CWndCloud(wxWindow* parent, wxWindowID id, const wxSize& size) : CWndWorldPreview(parent, id, size) {
    m_world->m_BackgroundColor.SetColor4f(1, 1, 1, 1);
    PreviewObject = new C3dObjectCloud;
    // The world gets the object while PreviewObject keeps a plain pointer to it, through which it
    // can be changed between frames.
    m_world->AddObject(PreviewObject, nullptr);
    InitCamera();
}

dravik::PreviewCameraSettings CWndCloud::CameraSettings() const {
    return Settings(1, 0, 0, 0, 25, 90, 0, 0, 0.5, 100);
}

CWndHeightMap::CWndHeightMap(wxWindow* parent, wxWindowID id, const wxSize& size)
    : CWndWorldPreview(parent, id, size) {
    PreviewObject = new C3dObjectHeightMap;
    m_world->AddObject(PreviewObject, nullptr);
    InitCamera();
}

dravik::PreviewCameraSettings CWndHeightMap::CameraSettings() const {
    return Settings(1, 0, 0, 0, 100, -30, 0, -30, 2, 1000);
}

// Moves the camera so that the height map's bounds fill the view. Without bounds, or without a
// context, the camera stays as it is and no repaint is asked for.
void CWndHeightMap::FitView() {
    C3dBoundingBox box;
    if (!PreviewObject->GetBounds(&box, 1, 1, 0)) return;
    if (!MakeCurrent()) return;
    m_camera->FitBounds(&box);
    Release();
    Refresh(true);
}

CWndSkybox::CWndSkybox(wxWindow* parent, wxWindowID id, const wxSize& size) : CWndWorldPreview(parent, id, size) {
    PreviewObject = new C3dObjectSkyBox;
    m_world->AddObject(PreviewObject, nullptr);
    InitCamera();
}

dravik::PreviewCameraSettings CWndSkybox::CameraSettings() const {
    return Settings(1, 0, 0, 100, 50, 15, 0, 15, 10, 1000000);
}

CWndTerrain::CWndTerrain(wxWindow* parent, wxWindowID id, const wxSize& size) : CWndWorldPreview(parent, id, size) {
    PreviewObject = new C3dObjectTerrain;
    m_world->AddObject(PreviewObject, nullptr);
    InitCamera();
}

dravik::PreviewCameraSettings CWndTerrain::CameraSettings() const {
    return Settings(1, 0, 0, 0, 50, -15, 0, -15, 0.5, 1000);
}

CWndLightEffects::CWndLightEffects(wxWindow* parent, wxWindowID id, const wxSize& size)
    : CWndWorldPreview(parent, id, size) {
    m_world->m_BackgroundColor.SetColor4f(0.2f, 0.2f, 0.2f, 1);
    PreviewLight = new C3dObjectLight;
    m_world->AddObject(PreviewLight, nullptr);
    PreviewLight->SetOrigin(-10, 5, 5, 0, 0);
    InitCamera();
}

dravik::PreviewCameraSettings CWndLightEffects::CameraSettings() const {
    return Settings(1, 0, 0, 0, 20, -15, 0, -15, 0.5, 100);
}

// ---- lens flare -------------------------------------------------------------------------------------

CWndLensFlare::CWndLensFlare(wxWindow* parent, wxWindowID id, const wxSize& size)
    : CWndGL(parent, id, size), PreviewObject(std::make_unique<CFlare>()) {
    InitCamera();
}

CWndLensFlare::~CWndLensFlare() {
    // A texture uploaded here lives in this window's context.
    if (PreviewObject && PreviewObject->m_pTexture && MakeCurrent()) {
        PreviewObject.reset();
        Release();
    }
}

dravik::PreviewCameraSettings CWndLensFlare::CameraSettings() const {
    return Settings(1, 0, 0, 0, 50, -90, 0, 0, 0.5, 500);
}

void CWndLensFlare::DrawScene() {
    PlainState();
    glClearColor(0, 0, 0, 1);
    glEnable(GL_COLOR_MATERIAL);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    // Lights both faces, so the quad does not go dark when a drag turns the camera behind it. The
    // light model persists in the context, hence the reset to 0 at the end.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const float position[4] = {-33, 54, 30, 1};
    Light0(0.2f, 0.9f, position);
    // Without a flare or a texture the window shows just the cleared black background.
    if (PreviewObject && PreviewObject->m_pTexture) {
        glEnable(GL_TEXTURE_2D);
        PreviewObject->m_pTexture->LoadTexture();
        const C3dColor& c = PreviewObject->m_Color;
        // Tripling brightens dim flares: a red of 0.2 is passed as 0.6. The factor is not clamped
        // here, so a red of 0.5 goes in as 1.5.
        glColor3f(c.m_fRed * 3, c.m_fGreen * 3, c.m_fBlue * 3);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0), glVertex3f(-20, -20, 0);
        glTexCoord2f(1, 0), glVertex3f(20, -20, 0);
        glTexCoord2f(1, 1), glVertex3f(20, 20, 0);
        glTexCoord2f(0, 1), glVertex3f(-20, 20, 0);
        glEnd();
        glDisable(GL_TEXTURE_2D);
    }
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glDisable(GL_LIGHTING);
}

// ---- material ---------------------------------------------------------------------------------------

CWndMaterial::CWndMaterial(wxWindow* parent, wxWindowID id, const wxSize& size)
    : CWndGL(parent, id, size), Quadric(gluNewQuadric()) {
    InitCamera();
}

CWndMaterial::~CWndMaterial() {
    // gluNewQuadric returns null when memory runs out, so the pointer is tested here and before
    // the sphere is drawn. A quadric is plain client memory and needs no current context to be
    // freed.
    if (Quadric) gluDeleteQuadric(Quadric);
}

// Shared by the window's DrawScene and by RenderBitmap. It draws into whatever framebuffer is
// bound and expects the camera's matrices to be loaded already, as the light position depends on
// them.
void CWndMaterial::DrawMaterialSphere() {
    PlainState();
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    const float position[4] = {950, 950, 500, 1};
    Light0(0.2f, 0.7f, position);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    if (ShownMaterial)
        ShownMaterial->SetMaterialAttrib();
    else
        C3dMaterial::ResetMaterialAttrib();
    // Set after the material, so that where GL_COLOR_MATERIAL is still enabled the ambient and
    // diffuse terms follow this red.
    glColor4f(0.9f, 0, 0, 1);
    if (Quadric) gluSphere(Quadric, 60, 40, 40);
    glPopMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
}

void CWndMaterial::DrawScene() {
    DrawMaterialSphere();
}

CWndMaterialBitmap::CWndMaterialBitmap(wxWindow* parent, wxWindowID id, const wxSize& size)
    : CWndMaterial(parent, id, size), BitmapWidth(std::max(1, size.x)), BitmapHeight(std::max(1, size.y)) {
    // Painting renders into the buffer; the window itself shows nothing of it.
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        // wxWidgets tries the handler bound last first, and this one does not call Skip, so the
        // base's handler with its RenderFrame and swap does not run for this window.
        wxPaintDC dc(this);
        RenderBitmap();
    });
}

CWndMaterialBitmap::~CWndMaterialBitmap() {
    if (m_buffer.GetWidth() && MakeCurrent()) {
        m_buffer.Destroy();
        Release();
    }
}

// Renders the sphere off screen and keeps a copy in m_image, which DrawBitmap and StretchBitmap
// use without touching GL. The result is false when the context, the buffer or the read-back
// fails.
bool CWndMaterialBitmap::RenderBitmap() {
    if (!MakeCurrent()) return false;
    // A width of 0 means the buffer does not exist yet. It is created on the first call and kept;
    // after a failed creation the context is released and the next call tries again.
    if (!m_buffer.GetWidth() && !m_buffer.Create(BitmapWidth, BitmapHeight)) {
        Release();
        return false;
    }
    m_buffer.Bind();
    m_camera->ResetView(BitmapWidth, BitmapHeight);
    glViewport(0, 0, BitmapWidth, BitmapHeight);
    // The draw buffer is state of the bound framebuffer, and GL_COLOR_ATTACHMENT0 is valid just
    // for a framebuffer object, so m_buffer.Bind has to come first.
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    LoadCamera(*m_camera);
    DrawMaterialSphere();
    glFinish();
    // Must happen while the buffer is still bound, and after glFinish.
    m_image = m_buffer.ReadImage();
    m_buffer.Unbind();
    // Later sizes change only the camera's viewport, the picture keeps its size.
    m_camera->ResetView(GetClientSize().x, GetClientSize().y);
    Release();
    return m_image.IsOk();
}

void CWndMaterialBitmap::DrawBitmap(wxDC* dc, int x, int y) const {
    if (!dc || !m_image.IsOk()) return;
    dc->DrawBitmap(wxBitmap(m_image), x, y);
}

void CWndMaterialBitmap::StretchBitmap(wxDC* dc, const wxRect& rect) const {
    // wxImage::Scale needs a positive width and height. It returns a new image, so m_image keeps
    // its full size for later calls.
    if (!dc || !m_image.IsOk() || rect.width <= 0 || rect.height <= 0) return;
    dc->DrawBitmap(wxBitmap(m_image.Scale(rect.width, rect.height)), rect.x, rect.y);
}

// ---- texture backdrop and texture map ---------------------------------------------------------------

CWndTexture::CWndTexture(wxWindow* parent, wxWindowID id, const wxSize& size) : CWndGL(parent, id, size) {
    InitCamera();
}

dravik::PreviewCameraSettings CWndTexture::CameraSettings() const {
    return Settings(1, 0, 0, 0, 15, -30, 0, 45, 0.5, 50);
}

void CWndTexture::DrawBackdrop() {
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    const float position[4] = {0, 0, 50, 1};
    Light0(0.2f, 0.7f, position);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_TEXTURE_2D);
    // Gives the half width, half height and depth of a rectangle, worked out from the camera's far
    // plane, focal length, vertical field of view and viewport size.
    const dravik::BackdropSize b = dravik::TextureBackdrop(m_camera->m_dFar, m_camera->GetFocalLength(),
                                                           m_camera->m_dFieldOfViewY, m_camera->m_nViewport[2],
                                                           m_camera->m_nViewport[3]);
    glPushMatrix();
    // With the view replaced by identity the polygon is in eye space and stays put on screen when
    // the camera turns; the eye looks along -Z, hence -b.d. The light was placed before this,
    // under the camera's view, so it does move relative to the backdrop.
    glLoadIdentity();
    glBegin(GL_POLYGON);
    glNormal3f(0, 0, 1);
    glColor3f(0.6f, 0.6f, 0.6f), glVertex3f(b.w, -b.h, -b.d);
    glColor3f(1, 1, 1), glVertex3f(b.w, b.h, -b.d);
    // Uses the white set for the previous vertex, so the backdrop shades from grey at the bottom
    // edge to white at the top.
    glVertex3f(-b.w, b.h, -b.d);
    glColor3f(0.6f, 0.6f, 0.6f), glVertex3f(-b.w, -b.h, -b.d);
    glEnd();
    glPopMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
}

void CWndTexture::DrawScene() {
    PlainState();
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawBackdrop();
}

CWndTextureMap::CWndTextureMap(wxWindow* parent, wxWindowID id, const wxSize& size)
    : CWndTexture(parent, id, size), m_world(NewPreviewWorld(0.5f)) {}

CWndTextureMap::~CWndTextureMap() {
    // Outside DrawScene the private world's array does not hold ShownObject, so dropping the world
    // leaves that object alone.
    if (m_worldReady && MakeCurrent()) {
        m_world.reset();
        Release();
    }
}

CTexture* CWndTextureMap::GetTexture() const {
    return ShownTextureMap ? ShownTextureMap->GetTexture() : nullptr;
}

void CWndTextureMap::DrawScene() {
    if (!ShownObject) {
        CWndTexture::DrawScene();
        return;
    }
    if (!m_worldReady) {
        m_world->Initialize(m_camera.get());
        m_worldReady = true;
    }
    // The object is drawn by the private world for this frame only; it stays its own world's.
    m_world->m_ObjectArray.Append(ShownObject);
    // Nothing returns between Append and Remove, so the borrowed object is in this world just for
    // this call.
    m_world->RenderScene(m_camera.get(), 0);
    m_world->m_ObjectArray.Remove(ShownObject);
    PlainState();
    LoadCamera(*m_camera);
    // Drawn after the object and without a clear: the depth test keeps what the world frame drew
    // nearer and lets the backdrop fill the rest.
    DrawBackdrop();
}

// ---- picture ----------------------------------------------------------------------------------------

CWndDIB::CWndDIB(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxWindow(parent, id, wxDefaultPosition, size, wxFULL_REPAINT_ON_RESIZE) {
    // Tells wxWidgets not to erase the background itself; OnPaint fills the whole client area, so
    // there is no flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CWndDIB::OnPaint, this);
}

CWndDIB::~CWndDIB() {
    if (OwnsTexture) delete ImageTexture;
}

// A null or empty path returns false and keeps the present picture. For any other path the old
// picture is dropped first, so a failed load leaves the window without one.
bool CWndDIB::SetImageFile(const char* path) {
    if (!path || !*path) return false;
    if (OwnsTexture) delete ImageTexture;
    // Cleared before Create so that a failure cannot leave a pointer to the deleted texture for
    // OnPaint or the destructor.
    ImageTexture = nullptr;
    OwnsTexture = 1;
    const int made = CTexture::Create(path, &ImageTexture);
    Refresh();
    return made != 0 && ImageTexture;
}

wxImage CWndDIB::PictureImage() const {
    const CTexture* t = ImageTexture;
    if (!t || !t->m_pBits || t->m_nWidth <= 0 || t->m_nHeight <= 0) return wxImage();
    const int w = t->m_nWidth, h = t->m_nHeight;
    // Zero from the texture falls back to 4 bytes per pixel and to rows without padding. Formats
    // under 3 bytes have no separate colour bytes and give an empty image.
    const unsigned bpp = t->GetBytesPerPixel() ? t->GetBytesPerPixel() : 4;
    const unsigned row = t->GetBytesPerRow() ? t->GetBytesPerRow() : static_cast<unsigned>(w) * bpp;
    if (bpp < 3) return wxImage();
    wxImage image(w, h, false);
    // The bits run bottom-up in blue, green, red order.
    for (int y = 0; y < h; ++y) {
        // Row 0 of the image is the last row of the bits: with h = 4 and row = 30, y = 0 starts at
        // byte 90 and y = 3 at byte 0. Stepping by bpp skips a fourth byte where there is one.
        const BYTE* src = t->m_pBits + static_cast<size_t>(h - 1 - y) * row;
        for (int x = 0; x < w; ++x, src += bpp)
            image.SetRGB(x, y, src[2], src[1], src[0]);
    }
    return image;
}

void CWndDIB::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_DESKTOP)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, size.x, size.y);
    const wxImage picture = PictureImage();
    // An empty picture leaves the desktop colour showing. Otherwise the picture is stretched to
    // the client area without keeping its proportions, and the size test keeps Scale from getting
    // a zero.
    if (picture.IsOk() && size.x > 0 && size.y > 0)
        dc.DrawBitmap(wxBitmap(picture.Scale(size.x, size.y)), 0, 0);
}
