/*
 * Compiles a shader pair that draws a mesh in one colour under ambient and directional light, and
 * sets its uniforms. Init has to succeed first, because it looks up the locations the setters
 * write to. The setters act on the program in use, so this one must be active when they are
 * called.
 */
#include <GL/glew.h>

#include "lighting_technique.h"

namespace {

const char* kVertexShader = R"(#version 330
layout (location = 0) in vec3 Position;
layout (location = 1) in vec3 Normal;
layout (location = 2) in float iSurfID;
uniform mat4 gWVP;
uniform mat4 gWorld;
uniform mat4 gObject;
out vec3 Normal0;
void main()
{
    gl_Position = gWVP * gObject * vec4(Position, 1.0);
    Normal0 = (gWorld * gObject * vec4(Normal, 0.0)).xyz;
}
)";

// The absolute value lights both sides of a face alike. With ambient 0.2, diffuse 0.8 and a dot
// product of -0.5 the colour is scaled by 0.2 + 0.4 = 0.6. Alpha is set last, so light does not
// change transparency.
const char* kFragmentShader = R"(#version 330
in vec3 Normal0;
out vec4 FragColor;
struct DirectionalLight
{
    float AmbientIntensity;
    float DiffuseIntensity;
    vec3 Direction;
};
uniform DirectionalLight gDirectionalLight;
uniform vec4 gColor;
void main()
{
    vec3 n = normalize(Normal0);
    vec4 AmbientColor = gColor * gDirectionalLight.AmbientIntensity;
    float DiffuseFactor = abs(dot(n, gDirectionalLight.Direction));
    vec4 DiffuseColor = gColor * gDirectionalLight.DiffuseIntensity * DiffuseFactor;
    FragColor = max(AmbientColor + DiffuseColor, vec4(0.0, 0.0, 0.0, 0.0));
    FragColor.a = gColor.a;
}
)";

} // namespace

bool LightingTechnique::Init()
{
    // Cleared first, so every early return leaves the technique not ready.
    m_ready = false;
    if (!Technique::Init() || !AddShader(GL_VERTEX_SHADER, kVertexShader) ||
        !AddShader(GL_FRAGMENT_SHADER, kFragmentShader) || !Finalize())
        return false;
    m_WVPLocation = GetUniformLocation("gWVP");
    m_objectLocation = GetUniformLocation("gObject");
    m_worldLocation = GetUniformLocation("gWorld");
    m_colorLocation = GetUniformLocation("gColor");
    m_ambientLocation = GetUniformLocation("gDirectionalLight.AmbientIntensity");
    m_directionLocation = GetUniformLocation("gDirectionalLight.Direction");
    m_diffuseLocation = GetUniformLocation("gDirectionalLight.DiffuseIntensity");
    m_ready = GLCheckError() && glGetError() == GL_NO_ERROR;
    return m_ready;
}

void LightingTechnique::SetWorldMatrix(const Matrix4f& world)
{
    // GL_TRUE makes OpenGL transpose the matrix, which is passed row by row.
    glUniformMatrix4fv(m_worldLocation, 1, GL_TRUE, world.Data());
}

void LightingTechnique::SetDirectionalLight(const DirectionalLight& light)
{
    glUniform1f(m_ambientLocation, light.AmbientIntensity);
    // Normalizes a copy, since the shader uses the direction as it comes.
    Vector3f direction = light.Direction;
    direction.Normalize();
    glUniform3f(m_directionLocation, direction.x, direction.y, direction.z);
    glUniform1f(m_diffuseLocation, light.DiffuseIntensity);
}

void LightingTechnique::SetColor(float r, float g, float b, float a) { glUniform4f(m_colorLocation, r, g, b, a); }
