// One machine model: the object tree with its lights, the world's colours, materials, textures and axes,
// the fog, variables and macros, the tool-chain magazines, the display switches, the post-engine context
// and the interaction state that the programs' tools share. The fields are public: the programs read and
// write many of them directly between calls.
//
// Ownership: the world deletes the objects of m_ObjectArray (each owns its children), the colours,
// materials, textures, background maps, axes, chains, techniques, the ball and the line mesh. The light
// array, the selected objects and point, the camera and the engine context are references.
#pragma once

#include <vector>

#include "fw/Collections.h"
#include "fw/String.h"
#include "lighting_technique.h"
#include "picking_texture.h"
#include "vexel/3dAxis.h"
#include "vexel/3dColor.h"
#include "vexel/3dFog.h"
#include "vexel/3dMacro.h"
#include "vexel/3dMaterial.h"
#include "vexel/3dObjectArray.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dPoint.h"
#include "vexel/3dVariable.h"
#include "vexel/Texture.h"
#include "vexel/TextureMap.h"
#include "zelapi.h"

class C3dObject;
class C3dCamera;
class CGraphicMesh;
class PickingTechnique;

class C3dWorld : public CObject {
    DECLARE_DYNAMIC(C3dWorld)
public:
    C3dWorld();
    ~C3dWorld() override;
    C3dWorld(const C3dWorld&) = delete;
    C3dWorld& operator=(const C3dWorld&) = delete;

    // Makes the techniques (when a rendering context is current), initialises every object and makes
    // the marker ball. The library's naming counters are the same afterwards as before.
    void Initialize(C3dCamera* camera);
    void InitializeCloneObjects();

    // ---- object tree -----------------------------------------------------------------------------
    // Appends to the parent's children (top level for null); a light joins the light list too.
    void AddObject(C3dObject* object, C3dObject* parent);
    void AddLight(C3dObject* object);
    // Takes the object and its descendants out of the light list; deletes nothing.
    void RemoveLightObject(C3dObject* object);
    void InitializeLights(C3dCamera* camera);
    // Depth first, children right after their parent; with after given, the next match after it.
    C3dObject* FindObject(CString name, C3dObject* after = nullptr);
    C3dObject* FindObjectByFileName(CString path, C3dObject* after = nullptr);
    // The object itself when it is anywhere in the tree.
    C3dObject* FindObject(C3dObject* object);
    // Deletes the object with its subtree and clears the references that pointed into it.
    void DeleteObject(C3dObject* object);
    // Takes the object out of its parent's list or the top level without deleting it.
    void RemoveObject(C3dObject* object);
    void RebuildAllObjects();
    void ShowHideAllObjects(int show);
    void ShowHideChildren(C3dObject* object, int show);
    void SetDisplayMode(unsigned int mode);
    int IsLightingEnabled() const { return m_LightingEnabled; }
    void EnableLighting(int enable) { m_LightingEnabled = enable; }
    void ChangeGroop() { m_Group = m_Group == 0 ? 1 : 0; }
    void RenameAttachObjectNames(CString oldName, CString newName);
    void DeleteAttachObjectNames();

    // ---- axes ------------------------------------------------------------------------------------
    C3dObject* GetObjectFromEngine(C3dObjectEngin* engine);
    C3dObject* GetChildObjectFromEngine(C3dObject* object, C3dObjectEngin* engine);
    // Drops (and deletes) every axis that no object of the tree carries.
    void RemoveNoObjectEngin();

    // ---- colours and materials -------------------------------------------------------------------
    void AddColor(C3dColor* colour);
    int CreateDefColors(C3dColorList* list);
    int CreateDefMaterials(C3dMaterialList* list);
    int LoadDefMaterials(C3dMaterialList* list);
    void AddMaterial(C3dMaterial* material);
    void CreateMaterial(C3dMaterial* material);
    void DeleteMaterial(C3dMaterial* material);
    int IsMaterialUsed(C3dMaterial* material);
    // Letter case ignored.
    C3dMaterial* FindMaterial(const char* name);
    // Makes the materials the object uses (and those of the top-level objects) world materials.
    void CopyAndReplaceMaterials(C3dObject* object);

    // ---- textures --------------------------------------------------------------------------------
    // The texture of that file name from the world's list, made and listed when new.
    CTexture* AddTexture(const char* path);
    // Deletes the texture unless an object or a background map uses it.
    void DeleteTexture(CTexture* texture);
    void DeleteAllUnusedTextures();
    int IsTextureUsed(CTexture* texture);
    CTextureMap* AddBkgndTexture(const char* path);
    void DeleteBkgndTexture(CTextureMap* map);

    // ---- naming counters -------------------------------------------------------------------------
    void DecreaseExtrNameNum();
    void DecreaseLatheNameNum();
    void DetermineObjectCopyNum(int number);
    void DetermineToolNum(int number);

    // ---- value extraction of the definition-file readers -----------------------------------------
    // The text between the first "<" (or the start, without one) and the first ">", trimmed; empty when
    // the ">" does not follow.
    static void ExtractStr(CString line, CString& value);
    // The same up to the last ">", trimmed on the right only.
    static void ExtractStrFromRight(CString line, CString& value);

    // ---- fields ----------------------------------------------------------------------------------
    int m_NeedInitialize = 1;
    unsigned int* m_SelectBuffer = nullptr; // owned, allocated by the pick
    int m_SelectBufferSize = 64;
    C3dObject* m_OldSelectedObject = nullptr;
    int m_Group = 0;
    CString m_Name;
    C3dObjectArray m_LightArray{0};
    C3dObjectArray m_ObjectArray;
    C3dColorList m_ColorList;
    C3dMaterialList m_MaterialList;
    C3dEngineList m_EngineList;
    C3dColor m_BackgroundColor;
    C3dColor m_AmbientColor;
    C3dCamera* m_Camera = nullptr;
    CTextureArray m_TextureArray;
    CTextureMapArray m_BkgndTextureArray;
    C3dObject* m_SelectedObject = nullptr;
    C3dPoint* m_SelectedPoint = nullptr;
    // The tool-chain magazines; owned, deleted with the world.
    CObArray m_ChainArray;
    C3dVariableArray m_VariableArray;
    C3dMacroArray m_MacroArray;
    int m_DisplayAxis = 1;
    int m_DisplayObjectAxis = 1;
    int m_DisplayGrid = 0;
    int m_DisplayVertices = 0;
    int m_DisplaySelectedFaces = 0;
    int m_DisplayNormals = 0;
    unsigned int m_DisplayMode = 2;
    int m_OpaquePass = 1;
    int m_TransparentCount = 0;
    int m_SaveObjectFile = 0;
    int m_AssemblyPick = 0;
    int m_AttachPartTool = 0;
    // Builder pick-tool switches, read by the object drawing.
    int MeasurePickMode = 0, MotionPickMode = 0, TurretPickMode = 0, ChainPickMode = 0;
    int AssemblyPickStage = 0;
    int AxisAttachPick = 0;
    C3dPoint m_CalcPoints[6];
    C3dPoint m_HighLightLine[2];
    int m_CalcPointShown = 0;
    int m_HighLightLineShown = 0;
    int m_CircleShown = 0;
    int m_OpaqueSelection = 0;
    double m_CircleRadius = 0;
    int m_ContinueLoading = 1;
    GlVar m_GlVar = nullptr;
    C3dObject* m_AssemChild = nullptr;
    C3dObject* m_AssemParent = nullptr;
    int m_LightingEnabled = 1;
    int m_CullFaces = 0;
    int m_CullFrustum = 0;
    int m_LightLocal = 1;
    int m_TwoSidedLight = 1;
    int m_EnableFog = 0;
    C3dFog m_Fog;
    int m_Unit = 0;
    int m_SaveAsFileRef = 1;
    DirectionalLight m_DirectionalLight;
    LightingTechnique* m_LightingTechnique = nullptr;
    PickingTechnique* m_PickingTechnique = nullptr;
    PickingTexture m_PickingTexture;
    bool m_NormalFrame = false;
    // Draws points and attachment points (a CBall); made by Initialize.
    C3dObject* m_Ball = nullptr;
    // GPU mesh of a wire for thick lines.
    CGraphicMesh* m_LineMesh = nullptr;
    // The axis triad objects show their axes with; made by Initialize.
    C3dAxis m_AxisTriad;
    int m_RubberBandShown = 0;
    int m_RubberBand[2][2] = {{0, 0}, {0, 0}};

    // The names the object model reads the same fields by.
    C3dObjectArray& m_ObjectList = m_ObjectArray;
    C3dObjectArray& m_LightList = m_LightArray;
    CTextureArray& m_TextureList = m_TextureArray;
    C3dCamera*& m_pCamera = m_Camera;
    C3dObject*& m_pSelectedObject = m_SelectedObject;
    int& Group = m_Group;
    int& CullFrustum = m_CullFrustum;
    int& OpaquePass = m_OpaquePass;
    int& m_bCullBackFaces = m_CullFaces;
    int& EditVertices = m_DisplayVertices;
    int& EditFaces = m_DisplaySelectedFaces;
    int& ShowNormals = m_DisplayNormals;
    int& AssemblyPickMode = m_AssemblyPick;
    int& m_bFileReferences = m_SaveAsFileRef;
    int& m_bEngineLines = m_SaveObjectFile;

private:
    void DeleteAuxiliaryObjects();
};

namespace vexel {
// Naming counters of new objects ("CUBE_%u", "TOOL_%u", ...) and the copy counter: library-wide, set to 0
// by every world constructor. A class that keeps its own counter registers it once, so that worlds
// reset it and Initialize leaves it as it was.
void AddNamingCounter(unsigned int& counter);
// Every naming counter, in registration order.
std::vector<unsigned int*> NamingCounters();
unsigned int& ObjectCopyNum();
unsigned int& ToolNameNum();
unsigned int& SplineExtrudeNameNum();
unsigned int& SplineLatheNameNum();

// Keeps every naming counter and puts it back when it goes out of scope.
class CNamingCountersKeeper {
public:
    CNamingCountersKeeper();
    ~CNamingCountersKeeper();
    CNamingCountersKeeper(const CNamingCountersKeeper&) = delete;
    CNamingCountersKeeper& operator=(const CNamingCountersKeeper&) = delete;

private:
    std::vector<std::pair<unsigned int*, unsigned int>> m_saved;
};
} // namespace vexel
