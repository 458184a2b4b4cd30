// The technique of normal frames: one directional light, ambient plus two-sided diffuse.
#pragma once

#include "technique.h"

struct DirectionalLight {
    float AmbientIntensity = 0.15f;
    float DiffuseIntensity = 0.85f;
    Vector3f Direction = Vector3f(0, 0, -1);
};

class LightingTechnique : public Technique {
public:
    LightingTechnique() = default;
    bool Init() override;
    void SetWorldMatrix(const Matrix4f& world);
    // Loads a normalised copy of the direction; the record stays as it is.
    void SetDirectionalLight(const DirectionalLight& light);
    void SetColor(float r, float g, float b, float a);

private:
    int m_worldLocation = -1;
    int m_colorLocation = -1;
    int m_ambientLocation = -1;
    int m_diffuseLocation = -1;
    int m_directionLocation = -1;
};
