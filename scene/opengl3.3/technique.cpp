/*
 * Carries a shader program from creation to use and funnels OpenGL errors into one stored message.
 * A derived technique calls Init, then AddShader for each stage, then Finalize, and sets m_ready
 * itself; until then Enable refuses. The matrix setters write to the current program, so they
 * follow Enable. The failure text is shared by the whole renderer, not kept per technique.
 */
#include <GL/glew.h>

#include "technique.h"

#include <GL/glu.h>

#include <cstdio>

#include "fw/Diagnostics.h"

namespace {
// Holds only the first error until it is reset, because later ones are often consequences of it.
std::string g_failure;
} // namespace

bool GLCheckErrorAt(const char* file, int line)
{
    // glGetError also clears the flag it returns, so an error left by an earlier unchecked call is
    // reported at this place.
    const GLenum err = glGetError();
    if (err == GL_NO_ERROR)
        return true;
    const char* text = reinterpret_cast<const char*>(gluErrorString(err));
    char buf[1024];
    std::snprintf(buf, sizeof buf, "OpenGL error in %s line %d: %s\n", file, line, text ? text : "unknown error");
    OutputDebugStringA(buf);
    // An error ends this frame's drawing, never the program: unsaved models stay in memory.
    if (g_failure.empty())
        g_failure = buf;
    return false;
}

const std::string& GLRenderFailure() { return g_failure; }
void ResetGLRenderFailure() { g_failure.clear(); }

Technique::~Technique()
{
    // The list still holds shaders only when Finalize did not get as far as deleting them.
    for (unsigned shader : m_shaderObjList)
        glDeleteShader(shader);
    if (m_shaderProg != 0) {
        glDeleteProgram(m_shaderProg);
        m_shaderProg = 0;
    }
}

// Makes an empty program only; m_ready is left to the derived Init, as PickingTechnique does after
// its uniform lookups.
bool Technique::Init()
{
    m_shaderProg = glCreateProgram();
    GLCheckError();
    if (m_shaderProg == 0) {
        std::fprintf(stderr, "Error creating shader program\n");
        return false;
    }
    return true;
}

bool Technique::AddShader(unsigned shaderType, std::string text)
{
    const GLuint shader = glCreateShader(shaderType);
    if (shader == 0) {
        std::fprintf(stderr, "Error creating shader type %d\n", static_cast<int>(shaderType));
        return false;
    }
    // Listed before compiling, so a shader that fails is still deleted.
    m_shaderObjList.push_back(shader);
    const GLchar* source = text.c_str();
    const GLint length = static_cast<GLint>(text.size());
    glShaderSource(shader, 1, &source, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLchar log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "Error compiling '%s': '%s'\n", text.c_str(), log);
        return false;
    }
    glAttachShader(m_shaderProg, shader);
    return GLCheckError();
}

bool Technique::Finalize()
{
    GLint ok = 0;
    GLchar log[1024] = {};
    glLinkProgram(m_shaderProg);
    glGetProgramiv(m_shaderProg, GL_LINK_STATUS, &ok);
    if (!ok) {
        glGetProgramInfoLog(m_shaderProg, sizeof log, nullptr, log);
        std::fprintf(stderr, "Error linking shader program: '%s'\n", log);
        return false;
    }
    // Validation judges the program against the OpenGL state of this moment, so a negative answer
    // is printed but does not fail the build.
    glValidateProgram(m_shaderProg);
    glGetProgramiv(m_shaderProg, GL_VALIDATE_STATUS, &ok);
    if (!ok) {
        glGetProgramInfoLog(m_shaderProg, sizeof log, nullptr, log);
        std::fprintf(stderr, "Invalid shader program: '%s'\n", log);
    }
    // Deleting an attached shader only marks it; OpenGL frees it once the program that uses it is
    // gone.
    for (unsigned shader : m_shaderObjList)
        glDeleteShader(shader);
    m_shaderObjList.clear();
    // The second read catches a further error flag, as one glGetError call returns just one.
    return GLCheckError() && glGetError() == GL_NO_ERROR;
}

bool Technique::Enable()
{
    if (!m_ready)
        return false;
    glUseProgram(m_shaderProg);
    return GLCheckError();
}

void Technique::SetWVP(const Matrix4f& wvp)
{
    glUniformMatrix4fv(m_WVPLocation, 1, GL_TRUE, wvp.Data());
    GLCheckError();
}

void Technique::SetObjectMatrix(const Matrix4f& m)
{
    glUniformMatrix4fv(m_objectLocation, 1, GL_TRUE, m.Data());
    GLCheckError();
}

int Technique::GetUniformLocation(const char* name)
{
    const GLint location = glGetUniformLocation(m_shaderProg, name);
    // A uniform the shader does not use may be dropped by the linker and has no location either.
    // OpenGL silently ignores writes to -1, so this is a warning and not a failure.
    if (location == -1)
        std::fprintf(stderr, "Warning! Unable to get the location of uniform '%s'\n", name);
    return location;
}
