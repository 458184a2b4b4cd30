// Texture maps: the placement of one texture on an object, a face group of a mesh or the world's
// background (projection kind and texture matrix), and the owner's list of maps with multitexturing.
// A map owns its texture coordinates, and its texture unless the world's texture list holds it.
#pragma once

#include "fw/Archive.h"
#include "fw/Collections.h"
#include "fw/Object.h"
#include "fw/String.h"

class C3dWorld;
class CTexture;
class C3dPointArray;
class C3dBoundingBox;

class CTextureMap : public CObject {
    DECLARE_DYNAMIC(CTextureMap)
public:
    CTextureMap() = default;
    ~CTextureMap() override;
    CTextureMap(const CTextureMap&) = delete;
    CTextureMap& operator=(const CTextureMap&) = delete;

    // A map for the texture named "<base name> <TextureMap No. index>"; null for a null texture.
    static CTextureMap* Create(CTexture* texture, int index);

    void LoadTexture();
    void LoadTextureMatrix();
    // The map's S and T arrows at its placement, sized by the world camera's focal length.
    void DisplayAxis(C3dWorld* world);
    void SetAll(CTextureMap* other);

    void GetOrigin3f(double* x, double* y, double* z) const;
    void SetOrigin3f(double x, double y, double z);
    void GetRotation3f(double* x, double* y, double* z) const;
    void SetRotation3f(double x, double y, double z);
    void GetScale3f(double* x, double* y, double* z) const;
    void SetScale3f(double x, double y, double z);
    void GetTranslation3f(double* x, double* y, double* z) const;
    void SetTranslation3f(double x, double y, double z);
    // Length = scale x 100.
    void GetLength3f(double* x, double* y, double* z) const;
    void SetLength3f(double x, double y, double z);
    void GetTile3i(int* x, int* y, int* z) const;
    void SetTile3i(int x, int y, int z);

    // Object-style matrix of the map (the box is not used), its inverse, and the rotation alone.
    void GetTransformMatrix(C3dBoundingBox* box, double m[4][4]);
    void GetInvTransformMatrix(double m[4][4]);
    void GetRotationMatrix(double m[4][4]);
    void GetInvRotationMatrix(double m[4][4]);

    CTexture* GetTexture() const { return m_pTexture; }
    // The map's block; reading takes the head only when it is the next line.
    void Serialize(CArchive& ar, int version);
    using CObject::Serialize;

    CString m_strTextureFileName;
    CString m_strMapName;
    int m_nProjectionMap = 4;
    int m_enFace = 1028; // GL_FRONT
    int m_bEnableTile = 0;
    int m_nWrap = 1;
    C3dPointArray* m_pTextureCoords = nullptr;
    CTexture* m_pTexture = nullptr;
    double m_dOrigin[3] = {0, 0, 0};
    double m_dRotation[3] = {0, 0, 0};
    double m_dScale[3] = {1, 1, 1};
    double m_dTranslate[3] = {0, 0, 0};
    int m_nTile[3] = {1, 1, 1};
};

class CTextureMapArray : public CObArray {
    DECLARE_DYNAMIC(CTextureMapArray)
public:
    CTextureMapArray();
    ~CTextureMapArray() override;
    CTextureMapArray(const CTextureMapArray&) = delete;
    CTextureMapArray& operator=(const CTextureMapArray&) = delete;

    void Append(CTextureMap* map);
    int Remove(CTextureMap* map);
    void Delete(CTextureMap* map);
    void DeleteAll();
    // The texture when some map uses it.
    CTexture* Find(CTexture* texture);
    CTextureMap* Find(CTextureMap* map);
    CTextureMap* Find(const char* name);
    int GetCount() const { return m_nCount; }
    CTextureMap* GetAt(int index) const;
    // Multitexturing: map i on texture unit i.
    void LoadTextures();
    void ResetTextures();

    int m_nCount = 0;
    int m_bOwnsElements = 1;
};
