// Two generated scenery meshes: a flat checkerboard of cells in two colours, and a relief whose heights
// come from the brightness of an image.
#pragma once

#include <memory>

#include "vexel/3dColor.h"
#include "vexel/3dObjectMesh.h"

class CColouredTriangles;
class CTexture;

class C3dObjectGrid : public C3dObjectMesh {
    DECLARE_DYNCREATE(C3dObjectGrid)
public:
    C3dObjectGrid();
    ~C3dObjectGrid() override;

    void Copy(C3dObject* target, int children, int flags) override;
    C3dObject* CreateCopy(int children, int flags) override;
    void InitVertices() override;
    void InitGroups() override;
    using C3dObject::Serialize;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
    // The "even" cells in the object's colour, the "odd" ones in the alternate colour.
    void DisplayOpenGL3dot3style(C3dWorld* world, int picking, std::list<C3dObjectMesh*>* transparent,
                                 bool withChildren) override;

    void SetSize(double width, double depth, int divisionsX, int divisionsY, C3dColor* colour);

    C3dColor m_AltColor;
    double m_Width = 11.0;
    double m_Depth = 11.0;
    int m_DivisionsX = 11;
    int m_DivisionsY = 11;

private:
    std::unique_ptr<CColouredTriangles> m_Surface;
};

class C3dObjectHeightMap : public C3dObjectMesh {
    DECLARE_DYNCREATE(C3dObjectHeightMap)
public:
    C3dObjectHeightMap();
    ~C3dObjectHeightMap() override;

    void Copy(C3dObject* target, int children, int flags) override;
    C3dObject* CreateCopy(int children, int flags) override;
    void InitVertices() override;
    void InitGroups() override;
    using C3dObject::Serialize;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;

    // Loads the image; 0 for an empty path (nothing changes) or an image that does not load.
    int SetHeightMap(const char* path);
    int SetHeightMap(const char* path, double resolution, double depth, double width);
    // Height of the sample whose pixel starts at byte offset; bytes past the image read as the
    // image's last byte.
    double GetPixel(unsigned char* pixels, unsigned offset);

    CString m_HeightMapPath;
    CTexture* m_Image = nullptr;
    int m_Columns = 0;
    int m_Rows = 0;
    int m_Invert = 0;
    double m_Depth = 50.0;
    double m_Width = 50.0;
    double m_Resolution = static_cast<double>(0.2f);
    double m_HeightScale = 10.0;
    int m_GroupsX = 1;
    int m_GroupsY = 1;
};

namespace vexel {
// Numbers in the default names "Grid %u" and "HeightMap %u"; reset by every new world.
unsigned int& GridNameNum();
unsigned int& HeightMapNameNum();
} // namespace vexel
