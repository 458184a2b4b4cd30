// The technique of picking frames: writes (object type, surface id, draw index, depth or primitive
// index) as four floats per pixel into the picking frame buffer.
#pragma once

#include "technique.h"

class IRenderCallbacks {
public:
    virtual ~IRenderCallbacks() = default;
    virtual void DrawStart(unsigned drawIndex) = 0;
};

class PickingTechnique : public Technique, public IRenderCallbacks {
public:
    PickingTechnique() = default;
    bool Init() override;
    void DrawStart(unsigned drawIndex) override;
    void SetPrimitiveIndex(unsigned index);
    void SetObjectType(unsigned type);

private:
    int m_drawIndexLocation = -1;
    int m_objectTypeLocation = -1;
    int m_primitiveIndexLocation = -1;
};
