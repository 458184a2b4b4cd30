/*
 * Draws into an offscreen framebuffer with colour and depth storage and copies it to an image. The
 * order is Create, Bind, draw, ReadImage, Unbind, all with the same GL context current. A zero
 * m_fbo means that there is no buffer, and the other calls then do nothing or return an empty
 * image.
 */
#include <GL/glew.h>

#include "ui/GLOffscreen.h"

#include <vector>

CGLOffscreen::~CGLOffscreen() {
    Destroy();
}

bool CGLOffscreen::Create(int width, int height) {
    Destroy();
    // The GLEW function pointer is null until glewInit has loaded it.
    if (width <= 0 || height <= 0 || !glGenFramebuffers) return false;
    m_width = width;
    m_height = height;
    glGenFramebuffers(1, &m_fbo);
    glGenRenderbuffers(1, &m_colour);
    glGenRenderbuffers(1, &m_depth);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) Destroy();
    return complete;
}

// Keeps the binding found here for Unbind, so calls come in pairs and don't nest. The viewport
// changes too, and Unbind doesn't put it back.
void CGLOffscreen::Bind() {
    if (!m_fbo) return;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, m_width, m_height);
}

void CGLOffscreen::Unbind() {
    if (m_fbo) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_previous));
}

wxImage CGLOffscreen::ReadImage() const {
    if (!m_fbo) return wxImage();
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Rows must be packed tightly: a width of 5 needs 15 bytes, but the default alignment of 4
    // would step 16 and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<unsigned char> pixels(static_cast<size_t>(m_width) * m_height * 3);
    glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    wxImage image(m_width, m_height, false);
    const size_t row = static_cast<size_t>(m_width) * 3;
    // GL delivers the bottom row first and wxImage wants the top one: with height 4, row 0 is
    // copied from row 3.
    for (int y = 0; y < m_height; ++y)
        std::copy_n(pixels.data() + (m_height - 1 - y) * row, row, image.GetData() + y * row);
    return image;
}

void CGLOffscreen::Destroy() {
    // Names are freed only while a context exists (the owner's view keeps it current).
    if (m_fbo && glDeleteFramebuffers) {
        glDeleteFramebuffers(1, &m_fbo);
        glDeleteRenderbuffers(1, &m_colour);
        glDeleteRenderbuffers(1, &m_depth);
    }
    m_fbo = m_colour = m_depth = 0;
    m_width = m_height = 0;
}
