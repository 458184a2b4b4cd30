/*
 * A canvas that creates its GL context on the first MakeCurrent while it is shown, and loads the
 * GLEW functions once for the whole process. The pixel reading methods don't make the context
 * current themselves, so MakeCurrent has to succeed first. They convert between GL's bottom-up
 * rows and the top-down rows of windows and images.
 */
#include <GL/glew.h>

#include "ui/GLViewCanvas.h"

#include <GL/glx.h>

#include <vector>

namespace {
bool g_glewReady = false;
}

// The accumulation bits are meant as a total over four channels: 64 asks for 16 in each.
wxGLAttributes CGLViewCanvas::MakeAttributes(const CGLPixelFormat& format) {
    wxGLAttributes attrs;
    attrs.PlatformDefaults().RGBA().MinRGBA(8, 8, 8, 8);
    if (format.doubleBuffer) attrs.DoubleBuffer();
    if (format.depthBits > 0) attrs.Depth(format.depthBits);
    if (format.stencilBits > 0) attrs.Stencil(format.stencilBits);
    if (format.accumBits > 0)
        attrs.MinAcumRGBA(format.accumBits / 4, format.accumBits / 4, format.accumBits / 4,
                          format.accumBits / 4);
    attrs.EndList();
    // A wish the display cannot grant falls back to the platform's default RGBA format.
    if (!wxGLCanvas::IsDisplaySupported(attrs)) {
        attrs.Reset();
        attrs.PlatformDefaults().RGBA().Depth(16);
        if (format.doubleBuffer) attrs.DoubleBuffer();
        attrs.EndList();
    }
    return attrs;
}

CGLViewCanvas::CGLViewCanvas(wxWindow* parent, const CGLPixelFormat& format, wxWindowID id,
                             const wxPoint& pos, const wxSize& size, long style)
    : wxGLCanvas(parent, MakeAttributes(format), id, pos, size, wxFULL_REPAINT_ON_RESIZE | style) {}

CGLViewCanvas::~CGLViewCanvas() {
    // The context dies with the view; it must not stay current on the thread.
    if (m_glx && glXGetCurrentContext() == m_glx) Release();
}

bool CGLViewCanvas::MakeCurrent() {
    // The native window must be on screen before a context can be bound to it, so callers should
    // expect false and try again later.
    if (!IsShownOnScreen()) return false;
    if (!m_context) {
        wxGLContextAttrs ctxAttrs;
        ctxAttrs.PlatformDefaults().CompatibilityProfile().OGLVersion(3, 3).EndList();
        auto context = std::make_unique<wxGLContext>(this, nullptr, &ctxAttrs);
        if (!context->IsOK()) return false;
        m_context = std::move(context);
        if (!m_context->SetCurrent(*this)) return false;
        // The raw handle lets the destructor tell whether its own context is the current one.
        m_glx = glXGetCurrentContext();
        // glewInit needs a current context, so it can't run before SetCurrent.
        if (!g_glewReady) {
            glewExperimental = GL_TRUE;
            g_glewReady = glewInit() == GLEW_OK;
            glGetError(); // glewInit may leave an enum error behind
        }
        glGetIntegerv(GL_MAJOR_VERSION, &m_major);
        glGetIntegerv(GL_MINOR_VERSION, &m_minor);
        GLint mask = 0;
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
        // The profile mask came with GL 3.2, so 3.0 and 3.1 are counted as compatible by version.
        m_compatibility = (mask & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT) != 0 || (m_major == 3 && m_minor < 2);
        return true;
    }
    return m_context->SetCurrent(*this);
}

void CGLViewCanvas::Release() {
    if (Display* display = glXGetCurrentDisplay()) glXMakeCurrent(display, None, nullptr);
}

bool CGLViewCanvas::IsGlewReady() {
    return g_glewReady;
}

// The result holds red in the lowest byte, then green and blue: 255, 128, 0 gives 33023. The wide
// signed type keeps -1 free for a position outside. With height 100, y 0 reads GL row 99.
std::int64_t CGLViewCanvas::ReadPixelAt(int x, int y, int windowHeight, bool backBuffer) {
    if (x < 0 || y < 0 || y >= windowHeight) return -1;
    unsigned char rgb[4] = {0, 0, 0, 0};
    glReadBuffer(backBuffer ? GL_BACK : GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, windowHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgb);
    return static_cast<std::int64_t>(rgb[0]) | (static_cast<std::int64_t>(rgb[1]) << 8) |
           (static_cast<std::int64_t>(rgb[2]) << 16);
}

std::int64_t CGLViewCanvas::ReadPixel(int x, int y, bool backBuffer) const {
    // The client size is in logical units and GL counts physical pixels, so x and y must be
    // physical as well.
    const wxSize size = GetClientSize() * GetContentScaleFactor();
    if (x >= size.x) return -1;
    return ReadPixelAt(x, y, size.y, backBuffer);
}

wxImage CGLViewCanvas::ReadImage(bool backBuffer) const {
    const wxSize size = GetClientSize() * GetContentScaleFactor();
    if (size.x <= 0 || size.y <= 0) return wxImage();
    std::vector<unsigned char> pixels(static_cast<size_t>(size.x) * size.y * 3);
    glReadBuffer(backBuffer ? GL_BACK : GL_FRONT);
    // Without this, rows whose byte count isn't a multiple of 4 would be padded and overrun the
    // buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    wxImage image(size.x, size.y, false);
    unsigned char* out = image.GetData();
    const size_t row = static_cast<size_t>(size.x) * 3;
    for (int y = 0; y < size.y; ++y)
        std::copy_n(pixels.data() + (size.y - 1 - y) * row, row, out + y * row);
    return image;
}
