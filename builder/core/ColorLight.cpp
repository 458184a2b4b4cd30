/*
 * Converts between the numbers the colour and lighting dialogs keep and what their sliders and
 * fields show. BuildGradient works out a base colour's position and slopes once, and
 * GradientColorAt and GradientRow then step along them. ParseComponent is the way back from typed
 * text, and SliderComponent goes through it so that a slider and its field agree. The light
 * functions map a direction vector to angles shifted to start at zero, and back.
 */
#include "core/ColorLight.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace dravik {

namespace {

float Clamp01(float v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

float* Channels(Rgb& c, int i) {
    return i == 0 ? &c.r : i == 1 ? &c.g : &c.b;
}

float Channel(const Rgb& c, int i) {
    return i == 0 ? c.r : i == 1 ? c.g : c.b;
}

} // namespace

ColorGradient BuildGradient(const Rgb& base) {
    ColorGradient g;
    g.base = base;
    // The position is the mean of the channels on the 0..255 scale, truncated: (1, 0.5, 0) has
    // mean 0.5, so 127.5 becomes 127.
    g.position = static_cast<int>((base.r + base.g + base.b) / 3.0f * kGradientSteps);
    for (int i = 0; i < 3; ++i) {
        const float c = Channel(base, i);
        // At either end of the scale one side has no steps left, so its slope is set to 0 instead
        // of dividing by zero.
        g.towardsWhite[i] = g.position == kGradientSteps ? 0.0f : (1 - c) / float(kGradientSteps - g.position);
        g.towardsBlack[i] = g.position == 0 ? 0.0f : c / float(g.position);
    }
    return g;
}

Rgb GradientColorAt(const ColorGradient& g, int sliderPosition) {
    // Below the base d is negative, so adding towardsBlack darkens: at slider 0 it is -position,
    // which brings c down to 0.
    const int d = sliderPosition - g.position;
    Rgb out;
    for (int i = 0; i < 3; ++i) {
        const float c = Channel(g.base, i);
        *Channels(out, i) = Clamp01(d > 0 ? c + g.towardsWhite[i] * d : c + g.towardsBlack[i] * d);
    }
    return out;
}

Rgb GradientRow(const ColorGradient& g, int row) {
    Rgb out;
    for (int i = 0; i < 3; ++i) {
        // The row at the base position takes the second branch and yields the base itself, so a
        // position of 0 is not used as a divisor.
        const float c = Channel(g.base, i);
        *Channels(out, i) =
            row < g.position ? c * row / float(g.position) : c + g.towardsWhite[i] * (row - g.position);
    }
    return out;
}

CString ComponentText(float value) {
    CString text;
    text.Format("%1.3f", value);
    return text;
}

int ComponentSlider(float value) {
    return static_cast<int>(value * 255);
}

std::optional<float> ParseComponent(const CString& text, int maxChars) {
    std::string line(text.GetString());
    line = line.substr(0, line.find_first_of("\r\n"));
    line = line.substr(0, static_cast<size_t>(maxChars));
    const char* begin = line.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    // An empty or non-numeric field leaves end at the start. After a number, blanks may follow but
    // nothing else: "0.5 " is taken, "0.5x" is refused.
    if (end == begin) return std::nullopt;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0') return std::nullopt;
    return value;
}

float SliderComponent(int position) {
    // Position 128 is 0.50196..., shown as "0.502", so the result is 0.502.
    return ParseComponent(ComponentText(position / 255.0f)).value_or(0);
}

bool ColorFieldsInRange(const float rgba[4]) {
    // Written as a negated test so that NaN, which fails both comparisons, is refused too.
    for (int i = 0; i < 4; ++i)
        if (!(rgba[i] >= 0 && rgba[i] <= 1)) return false;
    return true;
}

CString& LastEnteredObjectName() {
    static CString name;
    return name;
}

bool ValidColorFields(const float rgba[4]) {
    return ColorFieldsInRange(rgba);
}

CString ColorCellText(float r, float g, float b) {
    CString text;
    text.Format("%02x%02x%02x", static_cast<int>(r * 255) & 0xFF, static_cast<int>(g * 255) & 0xFF,
                static_cast<int>(b * 255) & 0xFF);
    return text;
}

LightPositions LightToPositions(float ambient, float diffuse, const float direction[3]) {
    LightPositions p;
    p.ambient = static_cast<int>(double(ambient) * 100);
    p.diffuse = static_cast<int>(double(diffuse) * 100);
    const float x = direction[0], y = direction[1], z = direction[2];
    // The angles are kept as floats, computed from the float components.
    const float el = static_cast<float>(std::atan2(double(z), std::sqrt(double(x) * x + double(y) * y)));
    // Straight up or down the azimuth has no meaning, so it is fixed at 0, which puts the slider
    // at 180.
    const bool vertical = std::fabs(el - M_PI / 2) < 1e-6 || std::fabs(el + M_PI / 2) < 1e-6;
    const float az = vertical ? 0.0f : static_cast<float>(std::atan2(double(y), double(x)));
    // The offsets move -180..180 and -90..90 degrees to ranges starting at 0; direction (1, 0, 0)
    // gives azimuth 180 and elevation 90.
    p.azimuth = static_cast<int>(double(az) * 180 / M_PI) + 180;
    p.elevation = static_cast<int>(double(el) * 180 / M_PI) + 90;
    return p;
}

void PositionsToLight(const LightPositions& p, float& ambient, float& diffuse, float direction[3]) {
    ambient = p.ambient * 0.01f;
    diffuse = p.diffuse * 0.01f;
    // Takes the slider offsets off again before converting to radians; the direction built from
    // these angles has length 1.
    const double az = (p.azimuth - 180) * M_PI / 180, el = (p.elevation - 90) * M_PI / 180;
    direction[0] = static_cast<float>(std::cos(az) * std::cos(el));
    direction[1] = static_cast<float>(std::sin(az) * std::cos(el));
    direction[2] = static_cast<float>(std::sin(el));
}

} // namespace dravik
