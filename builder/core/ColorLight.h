#pragma once
// The arithmetic of the colour dialogs (gradient, sliders, value fields) and of the lighting dialog
// (slider positions of the directional light).

#include "fw/String.h"

#include <optional>

namespace dravik {

constexpr int kGradientSteps = 255;

struct Rgb {
    float r = 1, g = 1, b = 1;
};

// The gradient of a base colour: its slider position and the slopes per step towards white and black.
struct ColorGradient {
    Rgb base;
    int position = 0;
    float towardsWhite[3] = {0, 0, 0};
    float towardsBlack[3] = {0, 0, 0};
};
ColorGradient BuildGradient(const Rgb& base);
// The colour at a gradient slider position, relative to the gradient's base, clamped to 0..1.
Rgb GradientColorAt(const ColorGradient& gradient, int sliderPosition);
// The colour of gradient row k of 0..255 (black at the top, the base at its position, white at the end).
Rgb GradientRow(const ColorGradient& gradient, int row);

// A component shown in a value field ("%1.3f") and a component slider position (times 255, truncated).
CString ComponentText(float value);
int ComponentSlider(float value);
// The first line of a field, at most maxChars characters, as a float; none when it is not a number.
std::optional<float> ParseComponent(const CString& text, int maxChars = 10);
// A slider position as the component the field then holds (the value read back from its text).
float SliderComponent(int position);
// The four typed colour values, refused unless each lies in 0..1.
bool ColorFieldsInRange(const float rgba[4]);
// The name last accepted by the new-name dialog (emptied when it opens).
CString& LastEnteredObjectName();

// The typed colour values are taken only when each lies in 0..1.
bool ValidColorFields(const float rgba[4]);

// "%02x%02x%02x" of three components (each times 255, truncated, lowest 8 bits).
CString ColorCellText(float r, float g, float b);

// The directional light as the four slider positions of the lighting dialog.
struct LightPositions {
    int ambient = 0, diffuse = 0, azimuth = 0, elevation = 0;
};
LightPositions LightToPositions(float ambient, float diffuse, const float direction[3]);
void PositionsToLight(const LightPositions& positions, float& ambient, float& diffuse, float direction[3]);

} // namespace dravik
