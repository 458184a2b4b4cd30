// Fog settings of a world: held and stored in the world file; ApplyFog sets the OpenGL fog state.
#pragma once

#include "fw/Archive.h"
#include "fw/Object.h"
#include "vexel/3dColor.h"

class C3dFog : public CObject {
    DECLARE_DYNAMIC(C3dFog)
public:
    C3dFog();
    ~C3dFog() override = default;

    // Writes the fog block; reading expects the block's opener as the next line (blank lines aside)
    // and leaves any other line, and the settings, as they were.
    void Serialize(CArchive& ar, int version);
    using CObject::Serialize;
    void ApplyFog();

    int FogHint = 4353;  // GL_FASTEST
    int FogMode = 2048;  // GL_EXP
    double Density = 0.05f;
    double Start = 1;
    double EndLocation = 500;
    C3dColor FogColor;
};
