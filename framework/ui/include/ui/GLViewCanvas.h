#pragma once
// Hosting of an OpenGL view: one rendering context per view, kept for the view's life, made
// current around every use and released after. The scene library draws through it.

#include <wx/glcanvas.h>
#include <wx/image.h>

#include <cstdint>
#include <memory>

// Pixel-format wishes of a view (RGBA always).
struct CGLPixelFormat {
    bool doubleBuffer = true;
    int depthBits = 24;
    int stencilBits = 0;
    int accumBits = 0;
};

class CGLViewCanvas : public wxGLCanvas {
public:
    // Extra window styles (scroll bars) are added to the canvas's own.
    CGLViewCanvas(wxWindow* parent, const CGLPixelFormat& format = CGLPixelFormat(), wxWindowID id = wxID_ANY,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    ~CGLViewCanvas() override;

    // Makes the view's context current, creating it (3.3 compatibility profile) on first
    // use; GLEW is initialised once after the first context. False when the window is not
    // shown yet or no context can be made.
    bool MakeCurrent();
    // Leaves no context current on this thread.
    void Release();

    bool HasContext() const { return m_context != nullptr; }
    wxGLContext* GetContext() const { return m_context.get(); }

    // The context's version as reported by GL, and whether it is a compatibility profile.
    int GetGLMajor() const { return m_major; }
    int GetGLMinor() const { return m_minor; }
    bool IsCompatibilityProfile() const { return m_compatibility; }

    // Colour of one pixel (window coordinates, origin top left) as R | G<<8 | B<<16, read
    // from the back buffer; the context must be current. -1 outside the window.
    static std::int64_t ReadPixelAt(int x, int y, int windowHeight, bool backBuffer = true);
    std::int64_t ReadPixel(int x, int y, bool backBuffer = true) const;
    // The whole client area as an image (top row first).
    wxImage ReadImage(bool backBuffer = true) const;

    static bool IsGlewReady();

private:
    static wxGLAttributes MakeAttributes(const CGLPixelFormat& format);

    std::unique_ptr<wxGLContext> m_context;
    void* m_glx = nullptr; // the platform context behind m_context
    int m_major = 0;
    int m_minor = 0;
    bool m_compatibility = false;
};
