// An OpenGL 3.3 compatibility context on a pbuffer of the X display, made current, with GLEW set up
// and the lighting technique built: what the benchmarks that draw need. Without a display (run them
// under xvfb-run) error says why and nothing is drawn.
#pragma once

#include <GL/glew.h>

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "lighting_technique.h"

// Brings up off-screen drawing in its constructor: X display, frame-buffer configuration, context
// and pbuffer, then GLEW, then the lighting technique. Each step uses what the one before left
// behind, so their order is fixed. The first failure sets error and returns, and later members
// keep their defaults. A caller tests error before its first GL call.
struct BenchGlContext {
    Display* display = nullptr;
    GLXContext context = nullptr;
    GLXPbuffer pbuffer = 0;
    std::unique_ptr<LightingTechnique> lighting;
    // Empty means ready to draw. Test this rather than lighting, which is already non-null when
    // its Init fails.
    std::string error;

    BenchGlContext() {
        display = XOpenDisplay(nullptr);
        if (!display) {
            error = "no X display: run under xvfb-run to measure drawing";
            return;
        }
        // Pairs of name and value, ended by None. The colour and depth sizes are minimums, so the
        // chosen configuration may have more bits.
        const int fbAttrs[] = {GLX_DRAWABLE_TYPE,
                               GLX_PBUFFER_BIT,
                               GLX_RENDER_TYPE,
                               GLX_RGBA_BIT,
                               GLX_RED_SIZE,
                               8,
                               GLX_GREEN_SIZE,
                               8,
                               GLX_BLUE_SIZE,
                               8,
                               GLX_DEPTH_SIZE,
                               24,
                               None};
        int n = 0;
        GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), fbAttrs, &n);
        if (!configs || n == 0) {
            error = "no frame-buffer configuration";
            return;
        }
        using CreateContext = GLXContext (*)(Display*, GLXFBConfig, GLXContext, Bool, const int*);
        // An extension function, so it is looked up at run time. A null pointer leaves context
        // null, which the check before glXMakeContextCurrent reports.
        auto create = reinterpret_cast<CreateContext>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
        const int ctxAttrs[] = {GLX_CONTEXT_MAJOR_VERSION_ARB,
                                3,
                                GLX_CONTEXT_MINOR_VERSION_ARB,
                                3,
                                GLX_CONTEXT_PROFILE_MASK_ARB,
                                GLX_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB,
                                None};
        context = create ? create(display, configs[0], nullptr, True, ctxAttrs) : nullptr;
        const int pbAttrs[] = {GLX_PBUFFER_WIDTH, 800, GLX_PBUFFER_HEIGHT, 600, None};
        pbuffer = glXCreatePbuffer(display, configs[0], pbAttrs);
        // Frees the array only after configs[0] has served both the context and the pbuffer, which
        // must match to be made current together.
        XFree(configs);
        if (!context || !glXMakeContextCurrent(display, pbuffer, pbuffer, context)) {
            error = "no OpenGL 3.3 compatibility context";
            return;
        }
        // Must be set before glewInit, which reads it when deciding which entry points to load.
        glewExperimental = GL_TRUE;
        if (glewInit() != GLEW_OK) {
            error = "GLEW could not be set up";
            return;
        }
        // Drops an error flag glewInit may have left, so that a later glGetError does not report
        // it.
        glGetError();
        lighting = std::make_unique<LightingTechnique>();
        if (!lighting->Init()) {
            error = "the lighting technique did not build";
            return;
        }
        glViewport(0, 0, 800, 600);
        glEnable(GL_DEPTH_TEST);
        lighting->Enable();
    }
};
