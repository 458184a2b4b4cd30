// Generated landscape: a square patch of diamond-square heights repeated in tiles, split into face
// groups, flattened below a sea level and coloured per corner in four height bands.
#pragma once

#include <memory>

#include "vexel/3dColor.h"
#include "vexel/3dObjectMesh.h"

class CColouredTriangles;

class C3dObjectTerrain : public C3dObjectMesh {
    DECLARE_DYNCREATE(C3dObjectTerrain)
public:
    C3dObjectTerrain();
    ~C3dObjectTerrain() override;

    void Copy(C3dObject* target, int children, int flags) override;
    C3dObject* CreateCopy(int children, int flags) override;
    void InitVertices() override;
    void InitGroups() override;
    using C3dObject::Serialize;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    // The triangles in their height bands' colours.
    void DisplayOpenGL3dot3style(C3dWorld* world, int picking, std::list<C3dObjectMesh*>* transparent,
                                 bool withChildren) override;

    // Recolours the corners from the heights and the four colours.
    void InitTerrainColor();

    int m_ArraySize = 32;
    int m_TilesX = 1;
    int m_TilesY = 1;
    int m_GroupsTileX = 1;
    int m_GroupsTileY = 1;
    double m_Width = 50.0;
    double m_Depth = 50.0;
    double m_Height = static_cast<double>(1.1f);
    int m_HeightSeed = 0;
    double m_SeaLevel = static_cast<double>(0.3f);
    C3dColor m_SnowColor, m_RockColor, m_GrassColor, m_WaterColor;
    // Highest height, snow line, rock line, lowest height.
    double m_Bands[4] = {0, 0, 0, 0};

    // The patch of (N + 1) x (N + 1) points, point (i, j) at i x (N + 1) + j. A size that is not a power
    // of two above 1 leaves a flat patch at height 0.
    void FillFractualArray(C3dPoint* patch, int n, double amplitude, double roughness);
    double AvgSquareVals(int i, int j, int stride, int rowLength, const C3dPoint* patch) const;
    double AvgDiamondVals(int i, int j, int stride, int rowLength, int n, const C3dPoint* patch) const;
    static double RandNum(double low, double high);
    static int PowerOf2(int n);
    void InitColorHeightValues(const C3dPoint* points, int count);

private:
    double m_SeaHeight = 0;
    std::unique_ptr<CColouredTriangles> m_Surface;
};

namespace vexel {
// Number in the default name "Terrain %u"; reset by every new world.
unsigned int& TerrainNameNum();
} // namespace vexel
