/*
 * Owns a frame buffer with two textures into which identifiers are drawn and from which single
 * pixels are read back. Init builds it, EnableWriting and DisableWriting bracket the drawing, and
 * ReadPixel binds it for reading only. The OpenGL context must be current in all of these, and in
 * the destructor too, because it calls Release.
 */
#include <GL/glew.h>

#include "picking_texture.h"

#include <cstdio>

#include "technique.h"

bool PickingTexture::Init(unsigned width, unsigned height)
{
    if (width == 0 || height == 0 || (width == m_width && height == m_height && m_fbo != 0))
        return true;
    Release();
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);

    glGenTextures(1, &m_pickingTexture);
    glBindTexture(GL_TEXTURE_2D, m_pickingTexture);
    // The null pointer reserves storage without uploading texels, so the contents are undefined
    // until a clear or a draw.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pickingTexture, 0);

    glGenTextures(1, &m_depthTexture);
    glBindTexture(GL_TEXTURE_2D, m_depthTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, width, height, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depthTexture, 0);

    // Reading stays switched off except inside ReadPixel, which selects the colour attachment and
    // then restores this state.
    glReadBuffer(GL_NONE);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    bool ok = GLCheckError();

    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (ok && status != GL_FRAMEBUFFER_COMPLETE) {
        std::printf("FB error, status: 0x%x\n", status);
        ok = false;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Release();
        return false;
    }
    m_width = width;
    m_height = height;
    return glGetError() == GL_NO_ERROR;
}

void PickingTexture::EnableWriting()
{
    if (m_fbo != 0)
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_fbo);
}

void PickingTexture::DisableWriting() { glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0); }

PickingPixel PickingTexture::ReadPixel(unsigned x, unsigned y)
{
    PickingPixel pixel;
    // The coordinates are unsigned, so a negative value converted by the caller becomes huge and
    // is turned away here as well.
    if (m_fbo == 0 || x >= m_width || y >= m_height)
        return pixel;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    bool ok = GLCheckError();
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    ok = ok && GLCheckError();
    if (ok) {
        // The four channels land in the fields of PickingPixel in declaration order, so that
        // struct must stay four consecutive floats.
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, &pixel);
        if (!GLCheckError())
            pixel = PickingPixel();
    }
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    GLCheckError();
    return pixel;
}

void PickingTexture::Release()
{
    if (m_fbo != 0)
        glDeleteFramebuffers(1, &m_fbo);
    if (m_pickingTexture != 0)
        glDeleteTextures(1, &m_pickingTexture);
    if (m_depthTexture != 0)
        glDeleteTextures(1, &m_depthTexture);
    // Zeroed names make a second Release harmless and let Init build again even for the same size.
    m_fbo = m_pickingTexture = m_depthTexture = 0;
    m_width = m_height = 0;
}
