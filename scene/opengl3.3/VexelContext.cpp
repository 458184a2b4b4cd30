// The OpenGL side of the library context: the one-time version check of the first view, the
// rendering context of a view, the capabilities and the extension entry points.
#include <GL/glew.h>

#include "vexel/Vexel.h"

#include <GL/glx.h>
#include <wx/app.h>

#include "fw/Reporter.h"
#include "technique.h"
#include "ui/GLViewCanvas.h"

namespace {

template <class F> void FetchEntryPoint(F& target, const char* name)
{
    target = reinterpret_cast<F>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

} // namespace

int CVexel::SetWindowPixelFormat(CGLViewCanvas* window)
{
    if (!window)
        return 0;
    if (!m_bVersionCheckPending)
        return 1;
    // The canvas makes its context with a 3.3 compatibility profile and sets GLEW up once. A window
    // that cannot give a context yet (not shown) leaves the check pending.
    if (!window->MakeCurrent())
        return 1;
    int result = 1;
    if (!CGLViewCanvas::IsGlewReady() || !GLCheckError()) {
        // Without the entry points nothing can be drawn: this view fails, the program goes on.
        if (m_bShowErrors)
            AppMessageBox(GLRenderFailure().empty() ? "The OpenGL entry points could not be loaded."
                                                    : GLRenderFailure().c_str(),
                          "", MB_OK, MB_ICONERROR);
        result = 0;
    } else if (!CheckVersionText(reinterpret_cast<const char*>(glGetString(GL_VERSION)))) {
        result = 0;
    } else {
        GetRenderingCapabilities();
        m_bVersionCheckPending = 0;
    }
    window->Release();
    return result;
}

int CVexel::EnableRC(CGLViewCanvas* window, int enable)
{
    if (!enable) {
        if (Display* display = glXGetCurrentDisplay())
            glXMakeCurrent(display, None, nullptr);
        return 1;
    }
    if (!window)
        return 0;
    if (m_bVersionCheckPending && !SetWindowPixelFormat(window))
        return 0;
    if (!window->MakeCurrent()) {
        DisplayError("CVexel::EnableRC");
        return 0;
    }
    return 1;
}

void CVexel::GetRenderingCapabilities()
{
    if (!wxApp::GetInstance())
        return;
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    m_nMaxTextureSize = size;
    InitExtensions();
}

void CVexel::InitExtensions()
{
    m_bTextureObjectSupported = IsExtensionSupported("GL_EXT_texture_object");
    if (m_bTextureObjectSupported) {
        FetchEntryPoint(m_glBindTextureEXT, "glBindTextureEXT");
        FetchEntryPoint(m_glDeleteTexturesEXT, "glDeleteTexturesEXT");
        FetchEntryPoint(m_glGenTexturesEXT, "glGenTexturesEXT");
    }
    if (IsExtensionSupported("GL_ARB_multitexture")) {
        GLint units = 0;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        if (glGetError() == GL_NO_ERROR && units > 0)
            m_nMaxTextureUnits = units;
        FetchEntryPoint(m_glActiveTextureARB, "glActiveTextureARB");
        FetchEntryPoint(m_glMultiTexCoord2fARB, "glMultiTexCoord2fARB");
        FetchEntryPoint(m_glClientActiveTextureARB, "glClientActiveTextureARB");
    }
}

int CVexel::IsExtensionSupported(const char* name)
{
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!list) {
        glGetError();
        return 0;
    }
    return IsExtensionInList(list, name);
}
