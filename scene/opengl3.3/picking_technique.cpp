/*
 * Builds a shader program whose pixels carry identifiers instead of colours, and feeds it the
 * numbers that change from draw to draw. Init must succeed first, since it looks up the uniform
 * locations; the setters then write to whichever program is current, so Enable has to come before
 * them.
 */
#include <GL/glew.h>

#include "picking_technique.h"

namespace {

const char* kVertexShader = R"(#version 330
layout (location = 0) in vec3 Position;
layout (location = 1) in vec3 Normal;
layout (location = 2) in float iSurfID;
uniform mat4 gWVP;
uniform mat4 gObject;
out float SurfID;
void main()
{
    gl_Position = gWVP * gObject * vec4(Position, 1.0);
    SurfID = iSurfID;
}
)";

// Type 1 puts the window depth in the fourth channel, other types the primitive index. The
// integers travel as float32, which is exact only up to 16777216.
const char* kFragmentShader = R"(#version 330
uniform uint gObjectType;
uniform uint gParentIndex;
uniform uint gPrimitiveIndex;
in float SurfID;
layout (location = 0) out vec4 FragColor;
void main()
{
    if (gObjectType == 1u)
        FragColor = vec4(float(gObjectType), SurfID, float(gParentIndex), gl_FragCoord.z);
    else
        FragColor = vec4(float(gObjectType), SurfID, float(gParentIndex), float(gPrimitiveIndex));
}
)";

} // namespace

bool PickingTechnique::Init()
{
    // Cleared first, so after a failed Init the technique refuses Enable.
    m_ready = false;
    if (!Technique::Init() || !AddShader(GL_VERTEX_SHADER, kVertexShader) ||
        !AddShader(GL_FRAGMENT_SHADER, kFragmentShader) || !Finalize())
        return false;
    // Locations exist only once Finalize has linked the program.
    m_WVPLocation = GetUniformLocation("gWVP");
    m_objectLocation = GetUniformLocation("gObject");
    m_drawIndexLocation = GetUniformLocation("gParentIndex");
    m_primitiveIndexLocation = GetUniformLocation("gPrimitiveIndex");
    m_objectTypeLocation = GetUniformLocation("gObjectType");
    m_ready = GLCheckError() && glGetError() == GL_NO_ERROR;
    return m_ready;
}

void PickingTechnique::DrawStart(unsigned drawIndex)
{
    glUniform1ui(m_drawIndexLocation, drawIndex);
    GLCheckError();
}

void PickingTechnique::SetPrimitiveIndex(unsigned index)
{
    glUniform1ui(m_primitiveIndexLocation, index);
    GLCheckError();
}

void PickingTechnique::SetObjectType(unsigned type)
{
    glUniform1ui(m_objectTypeLocation, type);
    GLCheckError();
}
