// A flat cloud layer: a generated, tileable fractal image between the object's colour (the sky) and a
// highlight colour (the cloud), with alpha steps that make thin cloud transparent, repeated Tile x Tile.
#pragma once

#include <vector>

#include "vexel/3dColor.h"
#include "vexel/3dObject.h"

class C3dObjectCloud : public C3dObject {
    DECLARE_DYNCREATE(C3dObjectCloud)
public:
    C3dObjectCloud();
    ~C3dObjectCloud() override;

    void Copy(C3dObject* target, int children, int flags) override;
    C3dObject* CreateCopy(int children, int flags) override;
    bool GetShapeBounds(C3dBoundingBox* box) override;
    void InitVertices() override;
    // Regenerates the fractal array and the image (uploaded on the next draw).
    void PreBuildObject() override;
    // The Tile x Tile layers, centred on the origin; needs the texture bound state of a draw.
    void RenderImmediateMode(unsigned int flags, int, int) override;
    void DisplayOpenGL3dot3style(C3dWorld* world, int picking, std::list<C3dObjectMesh*>* transparent,
                                 bool withChildren) override;
    using C3dObject::Serialize;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    // The points for editing; only a single tile can be edited.
    virtual void DisplayVertices(C3dWorld* world, C3dCamera* camera);
    using C3dObject::DisplayVertices;

    // 1 when the image was made (and the texture is to be uploaded), 0 when memory ran out.
    int RenderCloudTextureMap();
    // One textured layer (a fan of four triangles around the centre).
    void RenderCloudImageMap();
    void SetSkyPixelColor(int n, unsigned char* pixels);
    void FillFractualArray(int n, double heightScale);
    double AvgDiamondVals(int i, int j, int stride, int size, int n) const;
    double AvgSquareVals(int i, int j, int stride, int size) const;
    static double RandNum(double low, double high);
    static int PowerOf2(int n);
    // The (n + 1) x (n + 1) array; false (with a message) when memory is short.
    bool Alloc2DFractArray(int n);
    void FreeFractArray();
    // Pixels per image side: 2 to the power of Size, Size taken between 1 and 12.
    int ImageSide() const;
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 12;

    double m_Width = 50;
    double m_Depth = 50;
    double m_BumpHeight = static_cast<double>(0.7f);
    double m_Opacity = 1;
    double m_Density = static_cast<double>(0.2f);
    int m_HeightSeed = 0;
    int m_Size = 8;
    int m_TextureWrap = 3;
    int m_Tile = 1;
    C3dColor m_HighlightColor;

    unsigned int m_TextureName = 0;
    // Heights of the last build, value (i, j) at i x (n + 1) + j.
    std::vector<double> m_FractArray;
    int m_FractSide = 0;
    // The RGBA image of the last build, side x side pixels, until it is uploaded.
    std::vector<unsigned char> m_Pixels;
    int m_PixelSide = 0;
    bool m_UploadPending = false;
};

namespace vexel {
// Number in the default name "Cloud %u"; reset by every new world.
unsigned int& CloudNameNum();
} // namespace vexel
