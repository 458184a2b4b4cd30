/*
 * Places textures on objects: a map ties a texture to a projection, a transform and tiling, and a
 * list applies its maps to consecutive texture units. For drawing, LoadTextures loads each map's
 * texture matrix, then its coordinate generation and the texture itself; ResetTextures switches
 * texturing off again. Origin, rotation, scale and translation feed the GL texture matrix, the
 * axis display and the computed matrices alike. Serialize keeps the settings as a text block
 * without the map name or the texture. A texture is deleted with its map unless a texture list
 * holds it.
 */
#include "vexel/TextureMap.h"

#include <GL/glew.h>

#include <cstring>

#include "vexel/3dAxis.h"
#include "vexel/3dCamera.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"
#include "vexel/Texture.h"
#include "vexel/Vexel.h"

IMPLEMENT_DYNAMIC(CTextureMap, CObject)
IMPLEMENT_DYNAMIC(CTextureMapArray, CObArray)

namespace {
void ToRows(const double* m, double out[4][4]) { std::memcpy(out, m, sizeof(double) * 16); }
} // namespace

// The texture must still exist here, because its flag is read. Outside a list it may belong to one
// map only, or two destructors would delete it.
CTextureMap::~CTextureMap()
{
    delete m_pTextureCoords;
    // A texture of the world's list is shared: only the list deletes it.
    if (m_pTexture && !m_pTexture->m_bHeldByList)
        delete m_pTexture;
}

// The map takes the texture over unless a list holds it. Its name comes from the file name after
// the last backslash up to the first dot: "C:\tex\wood.old.bmp" with index 3 gives "wood
// <TextureMap No. 3>".
CTextureMap* CTextureMap::Create(CTexture* texture, int index)
{
    if (!texture)
        return nullptr;
    auto* map = new CTextureMap;
    map->m_pTexture = texture;
    map->m_strTextureFileName = texture->m_strFileName;
    CString base = texture->m_strFileName;
    const int slash = base.ReverseFind('\\');
    if (slash >= 0)
        base = base.Mid(slash + 1);
    const int dot = base.Find('.');
    if (dot >= 0)
        base = base.Left(dot);
    map->m_strMapName.Format("%s <TextureMap No. %d>", base.GetString(), index);
    return map;
}

// Sets coordinate generation for the active texture unit, then loads the texture. The last branch
// must switch generation off, since GL would otherwise keep the setting of a map drawn before.
void CTextureMap::LoadTexture()
{
    if (m_nProjectionMap == 3) {
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    } else if (m_nProjectionMap == 6) {
        // s becomes the object-space x and t the y, so a vertex at (2, 5, 7) gets (2, 5) before
        // the texture matrix is applied.
        static const float planeS[4] = {1, 0, 0, 0}, planeT[4] = {0, 1, 0, 0};
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
        glTexGenfv(GL_S, GL_OBJECT_PLANE, planeS);
        glTexGenfv(GL_T, GL_OBJECT_PLANE, planeT);
    } else {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
    if (m_pTexture)
        m_pTexture->LoadTexture();
}

// GL applies the last call first, so coordinates are scaled, translated, rotated about z, y and x,
// and then moved by the origin. With scale 2, translation 1 and no rotation or origin, 0.5 becomes
// 0.5 * 2 + 1 = 2. Modelview mode is selected on return, whatever was current before.
void CTextureMap::LoadTextureMatrix()
{
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslated(m_dOrigin[0], m_dOrigin[1], m_dOrigin[2]);
    glRotated(m_dRotation[0], 1, 0, 0);
    glRotated(m_dRotation[1], 0, 1, 0);
    glRotated(m_dRotation[2], 0, 0, 1);
    glTranslated(m_dTranslate[0], m_dTranslate[1], m_dTranslate[2]);
    glScaled(m_dScale[0], m_dScale[1], m_dScale[2]);
    glMatrixMode(GL_MODELVIEW);
}

void CTextureMap::DisplayAxis(C3dWorld* world)
{
    // The arrows grow with the focal length, 150 giving a size of 10, and fall back to 1 without a
    // world or camera.
    const double size = world && world->m_Camera ? world->m_Camera->GetFocalLength() / 15 : 1;
    glPushMatrix();
    glTranslated(-m_dOrigin[0], -m_dOrigin[1], -m_dOrigin[2]);
    glRotated(-m_dRotation[0], 1, 0, 0);
    glRotated(-m_dRotation[1], 0, 1, 0);
    glRotated(-m_dRotation[2], 0, 0, 1);
    glTranslated(-m_dTranslate[0], -m_dTranslate[1], -m_dTranslate[2]);
    DisplayAxisArrow(3, 0.03, 0.3, 0.1, size, 6, 2, nullptr, nullptr, nullptr, 1);
    glPopMatrix();
}

// Copies settings only. The map name, the texture and m_pTextureCoords stay, as the coordinates
// are deleted by each map and must not be shared.
void CTextureMap::SetAll(CTextureMap* other)
{
    if (!other)
        return;
    m_nWrap = other->m_nWrap;
    m_bEnableTile = other->m_bEnableTile;
    m_enFace = other->m_enFace;
    m_nProjectionMap = other->m_nProjectionMap;
    for (int i = 0; i < 3; ++i) {
        m_dOrigin[i] = other->m_dOrigin[i];
        m_dRotation[i] = other->m_dRotation[i];
        m_dScale[i] = other->m_dScale[i];
        m_dTranslate[i] = other->m_dTranslate[i];
        m_nTile[i] = other->m_nTile[i];
    }
}

void CTextureMap::GetOrigin3f(double* x, double* y, double* z) const { GetVec3d(m_dOrigin, x, y, z); }
void CTextureMap::SetOrigin3f(double x, double y, double z) { SetVec3d(x, y, z, m_dOrigin); }
void CTextureMap::GetRotation3f(double* x, double* y, double* z) const { GetVec3d(m_dRotation, x, y, z); }
void CTextureMap::SetRotation3f(double x, double y, double z) { SetVec3d(x, y, z, m_dRotation); }
void CTextureMap::GetScale3f(double* x, double* y, double* z) const { GetVec3d(m_dScale, x, y, z); }
void CTextureMap::SetScale3f(double x, double y, double z) { SetVec3d(x, y, z, m_dScale); }
void CTextureMap::GetTranslation3f(double* x, double* y, double* z) const { GetVec3d(m_dTranslate, x, y, z); }
void CTextureMap::SetTranslation3f(double x, double y, double z) { SetVec3d(x, y, z, m_dTranslate); }

// A length is the scale times 100: scale 2.5 reads as 250, and SetLength3f turns 250 back into
// 2.5. The three pointers must not be null.
void CTextureMap::GetLength3f(double* x, double* y, double* z) const
{
    *x = m_dScale[0] * 100;
    *y = m_dScale[1] * 100;
    *z = m_dScale[2] * 100;
}

void CTextureMap::SetLength3f(double x, double y, double z) { SetVec3d(x / 100, y / 100, z / 100, m_dScale); }

void CTextureMap::GetTile3i(int* x, int* y, int* z) const
{
    *x = m_nTile[0];
    *y = m_nTile[1];
    *z = m_nTile[2];
}

void CTextureMap::SetTile3i(int x, int y, int z)
{
    m_nTile[0] = x;
    m_nTile[1] = y;
    m_nTile[2] = z;
}

void CTextureMap::GetTransformMatrix(C3dBoundingBox*, double m[4][4])
{
    double out[16];
    ComposeObjectMatrix(m_dOrigin[0], m_dOrigin[1], m_dOrigin[2], m_dScale[0], m_dScale[1], m_dScale[2],
                        m_dRotation[0], m_dRotation[1], m_dRotation[2], m_dTranslate[0], m_dTranslate[1],
                        m_dTranslate[2], nullptr, nullptr, 0, 0, out);
    ToRows(out, m);
}

void CTextureMap::GetInvTransformMatrix(double m[4][4])
{
    double out[16];
    ComposeInverseObjectMatrix(m_dOrigin[0], m_dOrigin[1], m_dOrigin[2], m_dScale[0], m_dScale[1], m_dScale[2],
                               m_dRotation[0], m_dRotation[1], m_dRotation[2], m_dTranslate[0], m_dTranslate[1],
                               m_dTranslate[2], nullptr, nullptr, 0, 0, out);
    ToRows(out, m);
}

// Passes zero origin and translation and unit scale, so that the rotation alone remains.
void CTextureMap::GetRotationMatrix(double m[4][4])
{
    double out[16];
    ComposeObjectMatrix(0, 0, 0, 1, 1, 1, m_dRotation[0], m_dRotation[1], m_dRotation[2], 0, 0, 0, nullptr, nullptr,
                        0, 0, out);
    ToRows(out, m);
}

void CTextureMap::GetInvRotationMatrix(double m[4][4])
{
    double out[16];
    ComposeInverseObjectMatrix(0, 0, 0, 1, 1, 1, m_dRotation[0], m_dRotation[1], m_dRotation[2], 0, 0, 0, nullptr,
                               nullptr, 0, 0, out);
    ToRows(out, m);
}

// Keep labels, padding and order the same in both halves. Numbers are stored with six decimals, so
// a scale of 0.0000001 is written as 0.000000.
void CTextureMap::Serialize(CArchive& ar, int)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "%sCTextureMap {\r\n", in);
        WriteDefinitionLine(ar, "%s\tFace          < %d >\r\n", in, m_enFace);
        WriteDefinitionLine(ar, "%s\tProjectionMap < %d >\r\n", in, m_nProjectionMap);
        WriteDefinitionLine(ar, "%s\tWrap          < %d >\r\n", in, m_nWrap);
        WriteDefinitionLine(ar, "%s\tEnable Tile   < %d >\r\n", in, m_bEnableTile);
        WriteDefinitionLine(ar, "%s\tTile          < %d %d %d >\r\n", in, m_nTile[0], m_nTile[1], m_nTile[2]);
        // The fourth number repeats the x rotation. The reader's format expects four numbers too
        // and puts it in m_dRotation[0], which the Rotation line then sets again.
        WriteDefinitionLine(ar, "%s\tOrigin        < %f %f %f %f >\r\n", in, m_dOrigin[0], m_dOrigin[1], m_dOrigin[2],
                            m_dRotation[0]);
        WriteDefinitionLine(ar, "%s\tRotation      < %f %f %f >\r\n", in, m_dRotation[0], m_dRotation[1],
                            m_dRotation[2]);
        WriteDefinitionLine(ar, "%s\tScale         < %f %f %f >\r\n", in, m_dScale[0], m_dScale[1], m_dScale[2]);
        WriteDefinitionLine(ar, "%s\tTranslate     < %f %f %f >\r\n", in, m_dTranslate[0], m_dTranslate[1],
                            m_dTranslate[2]);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    CString line;
    do {
        if (!ReadDefinitionLine(ar, line))
            return;
    } while (line.IsEmpty());
    if (line != "CTextureMap {") {
        UnreadDefinitionLine(ar, line);
        return;
    }
    ReadDefinitionKey(ar, "Face          < %d >", &m_enFace);
    ReadDefinitionKey(ar, "ProjectionMap < %d >", &m_nProjectionMap);
    ReadDefinitionKey(ar, "Wrap          < %d >", &m_nWrap);
    ReadDefinitionKey(ar, "Enable Tile   < %d >", &m_bEnableTile);
    ReadDefinitionKey(ar, "Tile          < %d %d %d >", &m_nTile[0], &m_nTile[1], &m_nTile[2]);
    ReadDefinitionKey(ar, "Origin        < %lf %lf %lf %lf >", &m_dOrigin[0], &m_dOrigin[1], &m_dOrigin[2],
                      &m_dRotation[0]);
    ReadDefinitionKey(ar, "Rotation      < %lf %lf %lf >", &m_dRotation[0], &m_dRotation[1], &m_dRotation[2]);
    ReadDefinitionKey(ar, "Scale         < %lf %lf %lf >", &m_dScale[0], &m_dScale[1], &m_dScale[2]);
    ReadDefinitionKey(ar, "Translate     < %lf %lf %lf >", &m_dTranslate[0], &m_dTranslate[1], &m_dTranslate[2]);
    // The closing line; extra lines before it (a newer writer's) are skipped, but never past a
    // block opener, which belongs to the owner.
    while (ReadDefinitionLine(ar, line)) {
        if (line == "}")
            return;
        if (IsDefinitionBlockOpener(line)) {
            DefinitionReadFailure(ar, "the CTextureMap block is not closed by \"}\"");
            UnreadDefinitionLine(ar, line);
            return;
        }
    }
    DefinitionReadFailure(ar, "the file ends inside the CTextureMap block");
}

// ---- CTextureMapArray ----------------------------------------------------------------------------

CTextureMapArray::CTextureMapArray() { SetSize(2, 2); }

CTextureMapArray::~CTextureMapArray()
{
    if (m_bOwnsElements)
        for (int i = 0; i < m_nCount; ++i)
            delete GetAt(i);
}

CTextureMap* CTextureMapArray::GetAt(int index) const
{
    return index >= 0 && index < m_nCount ? static_cast<CTextureMap*>(CObArray::GetAt(index)) : nullptr;
}

// Refusing null and duplicates lets the loops use entries unchecked and DeleteAll delete each map
// once.
void CTextureMapArray::Append(CTextureMap* map)
{
    if (!map || Find(map))
        return;
    SetAtGrow(m_nCount++, map);
}

// The map is not deleted and passes to the caller; later entries move down, and with them the
// texture units LoadTextures gives them.
int CTextureMapArray::Remove(CTextureMap* map)
{
    for (int i = 0; i < m_nCount; ++i)
        if (GetAt(i) == map) {
            RemoveAt(i);
            --m_nCount;
            return 1;
        }
    return 0;
}

void CTextureMapArray::Delete(CTextureMap* map)
{
    if (map && Remove(map))
        delete map;
}

// Deletes the maps whatever m_bOwnsElements says. Textures that no list holds go with them.
void CTextureMapArray::DeleteAll()
{
    for (int i = 0; i < m_nCount; ++i) {
        delete GetAt(i);
        SetAt(i, nullptr);
    }
    RemoveAll();
    SetSize(2, 2);
    m_nCount = 0;
}

// Tells whether a map in the list uses the texture; the result is the texture itself, not the map,
// or null.
CTexture* CTextureMapArray::Find(CTexture* texture)
{
    for (int i = 0; i < m_nCount; ++i)
        if (texture && GetAt(i)->m_pTexture == texture)
            return texture;
    return nullptr;
}

CTextureMap* CTextureMapArray::Find(CTextureMap* map)
{
    for (int i = 0; i < m_nCount; ++i)
        if (GetAt(i) == map)
            return map;
    return nullptr;
}

CTextureMap* CTextureMapArray::Find(const char* name)
{
    for (int i = 0; name && i < m_nCount; ++i)
        if (GetAt(i)->m_strMapName == name)
            return GetAt(i);
    return nullptr;
}

// Map i goes to texture unit i, so the order of the list is the order in which the layers are
// combined.
void CTextureMapArray::LoadTextures()
{
    for (int i = 0; i < m_nCount; ++i) {
        if (Vexel.m_glActiveTextureARB)
            Vexel.m_glActiveTextureARB(GL_TEXTURE0 + static_cast<unsigned>(i));
        glMatrixMode(GL_TEXTURE);
        glEnable(GL_TEXTURE_2D);
        GetAt(i)->LoadTextureMatrix();
        GetAt(i)->LoadTexture();
        if (i > 0) {
            // Must follow LoadTexture, whose list sets GL_TEXTURE_ENV_MODE for this unit.
            // GL_ADD_SIGNED adds the layer to the result so far and subtracts 0.5: 0.7 and 0.6
            // give 0.8, and a layer of 0.5 changes nothing.
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD_SIGNED);
        }
    }
}

// Run it while the list still has the maps that were loaded: a unit beyond the current count would
// stay enabled.
void CTextureMapArray::ResetTextures()
{
    for (int i = 0; i < m_nCount; ++i) {
        if (Vexel.m_glActiveTextureARB)
            Vexel.m_glActiveTextureARB(GL_TEXTURE0 + static_cast<unsigned>(i));
        glDisable(GL_TEXTURE_2D);
    }
}
