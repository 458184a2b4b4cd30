// One machine model as the object model and the renderer use it: the object tree, the light list, the
// shared materials, textures and axes, and the display and pick switches.
#pragma once

#include "fw/String.h"
#include "vexel/3dColor.h"
#include "vexel/3dMaterial.h"
#include "vexel/3dObjectArray.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/Texture.h"

class C3dObject;
class C3dCamera;

class C3dWorld : public CObject {
    DECLARE_DYNAMIC(C3dWorld)
public:
    C3dWorld();
    ~C3dWorld() override;
    C3dWorld(const C3dWorld&) = delete;
    C3dWorld& operator=(const C3dWorld&) = delete;

    // Appends to the parent's children (top level for null); a light joins the light list too.
    void AddObject(C3dObject* object, C3dObject* parent);
    // Takes the object out of its parent's list or the top level without deleting it.
    void RemoveObject(C3dObject* object);
    void AddLight(C3dObject* object);
    // Depth first; with after given, the next match after it.
    C3dObject* FindObject(CString name, C3dObject* after = nullptr);
    // The texture of that file name from the world's list, made and listed when new.
    CTexture* AddTexture(const char* path);
    void DeleteMaterial(C3dMaterial* material);
    // Records the camera and initialises every top-level object.
    void Initialize(C3dCamera* camera);

    C3dObjectArray m_ObjectList;
    C3dObjectArray m_LightList{0};
    C3dColorList m_ColorList;
    C3dMaterialList m_MaterialList;
    CTextureArray m_TextureList;
    C3dEngineList m_EngineList;
    C3dCamera* m_pCamera = nullptr;

    C3dColor m_BackgroundColor;
    C3dObject* m_pSelectedObject = nullptr;
    int m_bNormalFrame = 0;
    int EditVertices = 0, EditFaces = 0, ShowNormals = 0;
    int Group = 0;
    int CullFrustum = 0;
    int OpaquePass = 1;
    int m_bCullBackFaces = 0;
    int AssemblyPickMode = 0, MeasurePickMode = 0, MotionPickMode = 0, TurretPickMode = 0, ChainPickMode = 0;
    int AssemblyPickStage = 0;
    int AxisAttachPick = 0;
    // Objects with a non-zero FileType are written as file-reference blocks.
    int m_bFileReferences = 1;
    // An engine line (and the axis block) precedes every child block.
    int m_bEngineLines = 0;
};
