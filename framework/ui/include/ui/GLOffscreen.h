#pragma once
// An off-screen frame buffer in the current GL context, for previews drawn to a bitmap.

#include <wx/image.h>

class CGLOffscreen {
public:
    CGLOffscreen() = default;
    ~CGLOffscreen();
    CGLOffscreen(const CGLOffscreen&) = delete;
    CGLOffscreen& operator=(const CGLOffscreen&) = delete;

    // Makes a colour and depth buffer of the size; a context must be current (GLEW ready).
    bool Create(int width, int height);
    // Draws go to the buffer until Unbind.
    void Bind();
    void Unbind();
    // The buffer's pixels, top row first.
    wxImage ReadImage() const;
    void Destroy();

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

private:
    unsigned m_fbo = 0;
    unsigned m_colour = 0;
    unsigned m_depth = 0;
    int m_width = 0;
    int m_height = 0;
    int m_previous = 0;
};
