// Shader program base of the renderer, and the GL error check that guards the renderer's calls.
#pragma once

#include <list>
#include <string>

#include "math_3d.h"

// Checks for an OpenGL error after a guarded call. On an error it writes
// "OpenGL error in <file> line <n>: <text>" to the debugger output, marks the renderer failed and
// answers false; the frame that made the call stops drawing. The process goes on.
bool GLCheckErrorAt(const char* file, int line);
#define GLCheckError() GLCheckErrorAt(__FILE__, __LINE__)
// The first error text since the last reset, empty while none happened; a view shows it and stops
// drawing until the renderer is set up again.
const std::string& GLRenderFailure();
void ResetGLRenderFailure();

class Technique {
public:
    Technique() = default;
    virtual ~Technique();
    Technique(const Technique&) = delete;
    Technique& operator=(const Technique&) = delete;

    virtual bool Init();
    // Makes the program current; false (and nothing done) while the program did not build.
    bool Enable();
    // True after a successful Init of the derived technique.
    bool IsReady() const { return m_ready; }
    void SetWVP(const Matrix4f& wvp);
    void SetObjectMatrix(const Matrix4f& m);
    int GetUniformLocation(const char* name);

protected:
    bool AddShader(unsigned shaderType, std::string text);
    bool Finalize();

    unsigned m_shaderProg = 0;
    int m_objectLocation = -1;
    int m_WVPLocation = -1;
    bool m_ready = false;

private:
    std::list<unsigned> m_shaderObjList;
};
