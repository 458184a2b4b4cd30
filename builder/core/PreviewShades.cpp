#include "core/PreviewShades.h"

#include <cmath>

namespace dravik {

Shades UpdateShades(float r, float g, float b) {
    Shades s;
    s.level = static_cast<int>((r + g + b) / 3 * 255);
    const float c[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        s.up[i] = s.level != kMaxShadeLevel ? (1 - c[i]) / static_cast<float>(kMaxShadeLevel - s.level) : 0;
        s.down[i] = s.level != 0 ? c[i] / static_cast<float>(s.level) : 0;
    }
    return s;
}

BackdropSize TextureBackdrop(double farPlane, double focal, double fieldOfViewY, int viewportWidth, int viewportHeight) {
    BackdropSize out;
    out.d = static_cast<float>(farPlane - focal);
    out.h = static_cast<float>(std::tan(fieldOfViewY / 2 * M_PI / 180) * out.d);
    out.w = viewportHeight != 0 ? out.h * static_cast<float>(viewportWidth) / static_cast<float>(viewportHeight) : out.h;
    return out;
}

} // namespace dravik
