#pragma once
// Arithmetic of the palette's shade bar and of the texture backdrop.

namespace dravik {

inline constexpr int kMaxShadeLevel = 255;

struct Shades {
    int level = 0;
    float up[3] = {0, 0, 0};   // per level towards white above the level
    float down[3] = {0, 0, 0}; // per level towards black below it
};
// The brightness level of a colour and its steps towards white and black.
Shades UpdateShades(float r, float g, float b);
// Band i (0 to kMaxShadeLevel) of the shade bar, as bytes: from black at band 0 to the colour at
// its level, then towards white.
void ShadeBandColour(const float colour[3], const Shades& shades, int band, unsigned char out[3]);
// The shade slider at a position: the base colour moved by the steps of the last recomputation, each
// part kept within 0..1.
void ShadeSliderColour(const float base[3], const Shades& shades, int position, float out[3]);

struct BackdropSize {
    float d = 0, h = 0, w = 0;
};
// The backdrop polygon that fills the field of view at depth far - focal.
BackdropSize TextureBackdrop(double farPlane, double focal, double fieldOfViewY, int viewportWidth, int viewportHeight);

} // namespace dravik
