// Off-screen frame buffer of picking frames: an RGBA 32-bit float colour texture and a depth texture.
#pragma once

struct PickingPixel {
    float ObjectType = 0;
    float SurfaceID = 0;
    float DrawIndex = 0;
    float PrimID = 0; // window depth for mesh triangles, point number for attachment points
};

class PickingTexture {
public:
    PickingTexture() = default;
    ~PickingTexture() { Release(); }
    PickingTexture(const PickingTexture&) = delete;
    PickingTexture& operator=(const PickingTexture&) = delete;

    // Makes the frame buffer for the size; a zero side or the size it has keeps what there is. An
    // incomplete frame buffer is released and unbound again, and no size is kept, so no later frame
    // draws into it.
    bool Init(unsigned width, unsigned height);
    void EnableWriting();
    void DisableWriting();
    // One pixel (origin bottom left); zero when there is no frame buffer.
    PickingPixel ReadPixel(unsigned x, unsigned y);
    void Release();

    unsigned GetWidth() const { return m_width; }
    unsigned GetHeight() const { return m_height; }
    bool IsValid() const { return m_fbo != 0; }

private:
    unsigned m_fbo = 0;
    unsigned m_pickingTexture = 0;
    unsigned m_depthTexture = 0;
    unsigned m_width = 0;
    unsigned m_height = 0;
};
