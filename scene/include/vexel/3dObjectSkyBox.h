// A large box whose inner faces carry six images (front, left, back, right, top and, with the ground
// plane, bottom), drawn unlit around the scene.
#pragma once

#include "vexel/3dObject.h"

class C3dObjectSkyBox : public C3dObject {
    DECLARE_DYNCREATE(C3dObjectSkyBox)
public:
    C3dObjectSkyBox();
    ~C3dObjectSkyBox() override;

    void BuildDisplayList() override;
    void Copy(C3dObject* target, int children, int flags) override;
    C3dObject* CreateCopy(int children, int flags) override;
    void DisplayObject(C3dWorld* world, C3dCamera* camera, int flags) override;
    void InitVertices() override;
    void RenderObject(unsigned int renderMode, unsigned int passes) override;
    // Faces 0 .. faceCount - 1 (the bottom only with the ground plane), each with its texture map.
    void RenderImmediateMode(unsigned int passes, int, int faceCount) override;
    void DisplayOpenGL3dot3style(C3dWorld* world, int picking, std::list<C3dObjectMesh*>* transparent,
                                 bool withChildren) override;
    using C3dObject::Serialize;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;

    // Replaces the texture maps by the folder's Front, Left, Back, Right, Top and (with the ground
    // plane) Bottom images, of the kind of the folder's first image in name order. 1 when all of them
    // loaded; 0 (maps unchanged, a missing or unreadable image reported by name) otherwise.
    int LoadTextures(const char* folder);
    CString GetDirectoryPath() const { return m_DirPath; }
    // Far clip plane while the box is drawn.
    double FarPlane() const;
    // Faces drawn for a number of texture maps.
    int FacesDrawn(int maps) const;

    CString m_DirPath;
    int m_GroundPlane = 1;
    int m_MirrorHoriz = 0;
    int m_CenterSkyBox = 1;
    double m_Depth = 5000;
    double m_Height = 5000;
    double m_Width = 5000;

    // Corners of each face, in drawing order.
    static constexpr int kFaces[6][4] = {{0, 5, 6, 3}, {5, 4, 7, 6}, {4, 1, 2, 7},
                                         {1, 0, 3, 2}, {1, 4, 5, 0}, {3, 6, 7, 2}};
    static constexpr const char* kImageNames[6] = {"Front", "Left", "Back", "Right", "Top", "Bottom"};
};
