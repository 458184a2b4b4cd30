/*
 * Keeps one set of fog parameters, stores it as a text block and hands it to OpenGL's
 * fixed-function fog. The storing and loading halves of Serialize go through the same keys in the
 * same order, so a key added to one must be added at the same place in the other. ApplyFog sends
 * whatever the members hold at that moment, and it needs a current GL context on the calling
 * thread.
 */
#include "vexel/3dFog.h"

#include <GL/gl.h>

#include "vexel/DefinitionText.h"

IMPLEMENT_DYNAMIC(C3dFog, CObject)

C3dFog::C3dFog() { FogColor.SetColor4f(0, 0, 0, 0); }

void C3dFog::Serialize(CArchive& ar, int)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "%s\tC3dFog {\r\n", in);
        WriteDefinitionLine(ar, "%s\t\tColor         < %f %f %f %f > // RGBA\r\n", in, FogColor.m_fRed,
                            FogColor.m_fGreen, FogColor.m_fBlue, FogColor.m_fAlpha);
        WriteDefinitionLine(ar, "%s\t\tFog Hint      < %d >\r\n", in, FogHint);
        WriteDefinitionLine(ar, "%s\t\tFog Mode      < %d >\r\n", in, FogMode);
        WriteDefinitionLine(ar, "%s\t\tDensity       < %f >\r\n", in, Density);
        WriteDefinitionLine(ar, "%s\t\tStart         < %f >\r\n", in, Start);
        WriteDefinitionLine(ar, "%s\t\tEnd Location  < %f >\r\n", in, EndLocation);
        WriteDefinitionLine(ar, "%s\t}\r\n", in);
        return;
    }
    // Only the next line may open the block: a missing fog block must not consume the rest of the file.
    CString line;
    do {
        if (!ReadDefinitionLine(ar, line))
            return;
    } while (line.IsEmpty());
    if (line != "C3dFog {") {
        UnreadDefinitionLine(ar, line);
        return;
    }
    ReadDefinitionKey(ar, "Color         < %f %f %f %f >", &FogColor.m_fRed, &FogColor.m_fGreen, &FogColor.m_fBlue,
                      &FogColor.m_fAlpha);
    ReadDefinitionKey(ar, "Fog Hint      < %d >", &FogHint);
    ReadDefinitionKey(ar, "Fog Mode      < %d >", &FogMode);
    // Density, Start and EndLocation are doubles but the colour parts are floats, hence %lf here
    // and %f above; %lf into a float would write past it.
    ReadDefinitionKey(ar, "Density       < %lf >", &Density);
    ReadDefinitionKey(ar, "Start         < %lf >", &Start);
    ReadDefinitionKey(ar, "End Location  < %lf >", &EndLocation);
    if (!ReadDefinitionLine(ar, line))
        DefinitionReadFailure(ar, "the file ends inside the C3dFog block");
    else if (line != "}") {
        // If the failure call returns, the unexpected line is given back so that the next reader
        // still gets it.
        DefinitionReadFailure(ar, "the C3dFog block is not closed by \"}\"");
        UnreadDefinitionLine(ar, line);
    }
}

void C3dFog::ApplyFog()
{
    glEnable(GL_FOG);
    glHint(GL_FOG_HINT, static_cast<GLenum>(FogHint));
    glFogi(GL_FOG_MODE, FogMode);
    glFogf(GL_FOG_DENSITY, static_cast<float>(Density));
    glFogf(GL_FOG_START, static_cast<float>(Start));
    glFogf(GL_FOG_END, static_cast<float>(EndLocation));
    // The alpha test follows the fog colour: alpha 0, as the constructor sets it, turns the test
    // on, and alpha 1 turns it off.
    if (FogColor.m_fAlpha < 1)
        glEnable(GL_ALPHA_TEST);
    else
        glDisable(GL_ALPHA_TEST);
    const float c[4] = {FogColor.m_fRed, FogColor.m_fGreen, FogColor.m_fBlue, FogColor.m_fAlpha};
    glFogfv(GL_FOG_COLOR, c);
}
