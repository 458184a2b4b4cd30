/*
 * Works out how a colour fades to black on one side of its brightness level and to white on the
 * other, and how large a backdrop must be to fill the view. UpdateShades yields the level and
 * steps which the band and slider functions then apply to the same colour.
 */
#include "core/PreviewShades.h"

#include <algorithm>
#include <cmath>

namespace dravik {

Shades UpdateShades(float r, float g, float b) {
    Shades s;
    // The mean is truncated: (1, 0.5, 0) gives 127.5 and so level 127, with a green up step of 0.5
    // / 128. White (level 255) and black (level 0) would divide by zero below and get zero steps
    // instead.
    s.level = static_cast<int>((r + g + b) / 3 * 255);
    const float c[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        s.up[i] = s.level != kMaxShadeLevel ? (1 - c[i]) / static_cast<float>(kMaxShadeLevel - s.level) : 0;
        s.down[i] = s.level != 0 ? c[i] / static_cast<float>(s.level) : 0;
    }
    return s;
}

void ShadeBandColour(const float colour[3], const Shades& shades, int band, unsigned char out[3]) {
    for (int k = 0; k < 3; ++k) {
        float v = 0;
        if (band < shades.level)
            v = colour[k] * (static_cast<float>(band) / static_cast<float>(shades.level));
        else
            v = colour[k] + shades.up[k] * static_cast<float>(band - shades.level);
        out[k] = static_cast<unsigned char>(std::clamp(static_cast<int>(v * 255), 0, 255));
    }
}

void ShadeSliderColour(const float base[3], const Shades& shades, int position, float out[3]) {
    // The signed distance lets one formula serve both ways: below the level it is negative, so the
    // down step is subtracted.
    const int delta = position - shades.level;
    for (int k = 0; k < 3; ++k) {
        const float step = delta > 0 ? shades.up[k] : shades.down[k];
        out[k] = std::clamp(base[k] + step * static_cast<float>(delta), 0.f, 1.f);
    }
}

BackdropSize TextureBackdrop(double farPlane, double focal, double fieldOfViewY, int viewportWidth, int viewportHeight) {
    BackdropSize out;
    out.d = static_cast<float>(farPlane - focal);
    // Both h and w are half extents, and the angle is in degrees. Far 300, focal 15 and 90 degrees
    // give d = 285 and h = 285; a viewport twice as wide as high gives w = 570.
    out.h = static_cast<float>(std::tan(fieldOfViewY / 2 * M_PI / 180) * out.d);
    out.w = viewportHeight != 0 ? out.h * static_cast<float>(viewportWidth) / static_cast<float>(viewportHeight) : out.h;
    return out;
}

} // namespace dravik
