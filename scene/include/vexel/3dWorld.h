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
#include "vexel/3dCollision.h"
#include "vexel/3dHomePosition.h"
#include "vexel/3dMachineFunction.h"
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
class C3dObjectChain;
class C3dAttachmentPoint;
class C3dBoundingBox;
class C3dCamera;
class C3dGrid;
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

    // ---- world file -----------------------------------------------------------------------------
    // Writes the world file when the archive is storing, reads it into this world when loading; the
    // camera (not null) writes or reads the view block. Reading problems are recorded on the
    // archive's CDefinitionFile (the line where reading stopped).
    virtual void Serialize(CArchive& ar, C3dCamera* camera);
    using CObject::Serialize;
    // Saves through a temporary file renamed over path: a failed save leaves the old file and says
    // why. A world that was loaded incompletely is not written over the file it came from.
    bool SaveWorldFile(const char* path, C3dCamera* camera, CString* error);
    // Reads a world file into a new world (the caller's document stays as it is until it takes the
    // result). Null with the reason, and the line where reading stopped, when the file cannot be
    // read whole; warnings list what was skipped (blocks this library does not know), and a world
    // with skipped blocks is marked incomplete ("incomplete load") so it is not saved over its file.
    static C3dWorld* ReadWorldFile(const char* path, C3dCamera* camera, CString* error, CString* warnings);
    // Asks for a missing external file: its new path, or empty (Cancel also stops the loading). The
    // bare name of path goes to fileName (at least 256 characters).
    CString EnterFileManually(CString path, int fileType, char* fileName);

    // ---- machine load from the post engine (3dMachineLoad.cpp) --------------------------------------
    // Adds the shapes and axes of the engine context's machine model to the world; returns 1.
    int LoadAllObjectsFromPost();

    // ---- model import and export (3dWorldImport.cpp) ------------------------------------------------
    // Each reads one file into a new object, or null after the reader's message; with add set the
    // object goes under the selected object (or to the top level), else the caller owns it.
    C3dObject* ImportWavefrontOBJ(const char* path, int a, int b, int add);
    C3dObject* ImportSTLOBJ(const char* path, const char* name, int worldUnit, int fileUnit, int add);
    C3dObject* ImportGTSOBJ(const char* path, int a, int b, int add);
    C3dObject* ImportAutoCADDXF(const char* path, int add);
    // The reader adds its objects and axes itself; returns 1.
    int ImportOrvello(const char* path);
    // Write the selected mesh only: the writer's result, -1 when the selection is not a mesh.
    int ExportWavefrontOBJ(const char* path, unsigned flags);
    int ExportAutoCADDXF(const char* path, unsigned flags);

    // ---- tool chains (3dToolChain.cpp) --------------------------------------------------------------
    // Places every pocket of the chain for the travel value (flag and n have no effect).
    void CreateChain(C3dObjectChain* chain, double travel, bool flag, int n);
    void CreateSpecificChildChain(C3dObjectChain* chain, C3dObject* child, double travel, bool flag, int n);
    C3dObjectChain* GetChainByName(const char* name);
    int ReturnChainPlaceInArray(const char* name);

    // ---- packing (3dPacking.cpp) -------------------------------------------------------------------
    // Copies the model file to targetPath (creating its folders) and the external files of world's
    // objects into the target folder (or its sub-folder subFolder), repointing each object at its copy
    // and keeping the old path in OldPathName. Clashing names get unique ones; nothing is written
    // outside the target folder. A file that cannot be copied keeps its object's path and is listed in
    // failures. True when everything was copied.
    bool SaveCase(CString subFolder, CString targetPath, CString scratch, CString sourcePath, C3dWorld* world,
                  CStringArray* failures = nullptr);
    // Copies the object's external file into the folder (and those of its subtree); false when a copy failed.
    bool SaveObj(C3dObject* object, CString folder, C3dWorld* world, CStringArray* failures = nullptr);
    static bool checkFileExists(const char* path);

    // ---- drawing and picking ----------------------------------------------------------------------
    // One frame into the current context (initialising the world first when it is pending); the view
    // swaps its buffers afterwards.
    void DisplayWorld(C3dCamera* camera, double unused = 0);
    void SetupRC() {}
    void RenderScene(C3dCamera* camera, int picking);
    void DisplayGradientBackground(C3dCamera*) {}
    // The object under window pixel (x, y) (origin top-left); face: the mesh surface, or the face
    // group of an attachment point; depth: the window depth of a surface hit.
    C3dObject* ProcessSelection(C3dCamera* camera, int x, int y, int unused, float* depth, int* face,
                                unsigned* unused2 = nullptr, bool unused3 = false);
    // The objects drawn inside the rectangle of that size centred on (x, y); a new array owned by the
    // caller, or null when nothing was hit. Top-level objects answer for their subtrees.
    C3dObjectArray* WindowSelection(C3dCamera* camera, int x, int y, int width, int height);
    int IsSplinePath();
    bool GetBounds(C3dBoundingBox* box);
    C3dObjectArray* FindIntersectingBoundingVolumes(C3dObject* object, int refreshFrustum);
    double FindClosestPointToEye(double corner[3]);
    void DisplayCalcHighlightedPoints();
    void DisplayDistLines(double* from, double* to);
    void DrawCircle();
    void drawLine(const Vector3f& from, const Vector3f& to, const float* rgba, float thickness, long drawIndex);

    // ---- selection and assembly state ------------------------------------------------------------
    void ClearSelectedObject();
    void SetSelectedObject(C3dObject* object);
    void SetOldSeletedObj(C3dObject* object) { m_OldSelectedObject = object; }
    C3dObject* GetOldSeletedObj() const { return m_OldSelectedObject; }
    void ClearAssemblySelection();
    void ClearAssemblyChildren(C3dObject* object);
    void ClearCalcHighLight();
    void ClearHighLightLine();
    bool IsPartRoot(C3dObject* object);
    C3dObject* GetPartObject(C3dObject* object);
    C3dObject* GetToolObject(C3dObject* object);
    C3dObject* GetFirstAncestor(C3dObject* object);
    void RemoveOldAssem();
    void RemoveOldAssemChildren(C3dObject* object);

    // ---- re-parenting ----------------------------------------------------------------------------
    // Moves the object under newParent (null: top level) keeping its place in the world; the axis
    // definition is re-expressed in the new frame and the object is no longer attached. A parent
    // inside the object's own subtree is refused (false, nothing changes).
    bool DragAndDrop(C3dObject* object, C3dObject* newParent);
    // The new local placement and axis definition under newParent, without moving the object.
    void CalcObjToParent(C3dObject* object, C3dObject* newParent);
    double PointDiff3D(C3dObject* object1, C3dPoint* point1, C3dObject* object2, C3dPoint* point2,
                       C3dObject* reference, double diff[3]);
    void FitDragToDrop(C3dObject*, C3dAttachmentPoint*, C3dObject*, C3dAttachmentPoint*) {}
    void FitDragToDrop(C3dObject* drag, C3dPoint* point, C3dPoint* normal, C3dObject* drop, C3dPoint* point2,
                       C3dPoint* normal2);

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
    // The collision pairs (3dCollision.h).
    CPairCompArray m_PairCompArray;
    // The machine functions and home positions (3dMachineFunction.h, 3dHomePosition.h).
    CMiscMachFuncArray m_MachFuncArray;
    CGHomePostinArray m_HomePostinArray;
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
    int m_CalcPointShown[6] = {0, 0, 0, 0, 0, 0};
    int m_HighLightLineShown = 0;
    int m_CircleShown = 0;
    int m_OpaqueSelection = 0;
    double m_CircleRadius = 0;
    int m_ContinueLoading = 1;
    GlVar m_GlVar = nullptr;
    // Picks of the assembly tool: faces of up to three sub-picks, points of up to four.
    C3dObject* m_AssemChild = nullptr;
    C3dObject* m_AssemParent = nullptr;
    int m_AssemChildFace = -1;
    int m_AssemParentFace = -1;
    int m_AssemChildFaceGroup[3] = {-1, -1, -1};
    int m_AssemParentFaceGroup[3] = {-1, -1, -1};
    int m_AssemChildFaceVertex[3] = {-1, -1, -1};
    int m_AssemParentFaceVertex[3] = {-1, -1, -1};
    int m_AssemChildPointGroup[3][4];
    int m_AssemParentPointGroup[3][4];
    int m_AssemChildPointVertex[3][4];
    int m_AssemParentPointVertex[3][4];
    double m_AssemChildFaceVector[3] = {0, 0, 1};
    double m_AssemParentFaceVector[3] = {0, 0, 1};
    double m_AssemChildPoints[3][3];
    double m_AssemParentPoints[3][3];
    CString m_AssemParentFaceName[3];
    CString m_AssemChildFaceName[3];
    CString m_AssemParentPointName[3][4];
    CString m_AssemChildPointName[3][4];
    // Sub-picks of the axis pages: the points of a direction pick and of a centre pick (the rotary
    // page uses four centre slots, the track page 24), and the face of a one-face direction pick.
    struct SubPickSlot {
        int point = -1;
        int face = -1;
        CString object;
    };
    SubPickSlot m_DirectionPicks[3];
    SubPickSlot m_CenterPicks[24];
    SubPickSlot m_DirectionFacePick;
    // Assembly pick state of the builder's pick tools: objects are taken one by one, parts and tools
    // may be picked (the axis page), and the last attachment insertion was solved.
    int PickObjectsSingly = 0;
    int PartsAndToolsPickable = 0;
    int AssemblyResultOk = 0;
    // A load that was stopped before the end of its file, or passed over blocks it cannot read:
    // saving over m_LoadedPath is refused.
    int m_LoadIncomplete = 0;
    CString m_LoadedPath;
    // What the last read skipped ("line N: ..."): blocks of kinds this library does not hold.
    CStringArray m_LoadWarnings;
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
    // The floor grid, drawn while m_DisplayGrid is on.
    C3dGrid* m_Grid = nullptr;
    // GPU mesh of a wire for thick lines.
    CGraphicMesh* m_LineMesh = nullptr;
    // The axis triad objects show their axes with; made by Initialize.
    C3dAxis m_AxisTriad;
    int m_RubberBandShown = 0;
    int m_RubberBand[2][2] = {{0, 0}, {0, 0}};

    // Interaction state the builder's view and tools share.
    int m_HoverFace = -1;          // face under the cursor at the last hover pick
    int m_FaceLock = 0;            // hover neither sets nor resets face highlights
    int m_LockedFace = -1;         // first face seen while the lock is on
    int m_LockedFaceTaken = 0;
    int m_PickToolOpen = 0;        // a modeless pick tool is open
    int m_PickHint = 0;            // raised by the view, cleared by the tools
    int m_PickRetry = 0;
    int m_MouseDown = 0;
    int m_ZoomRectShown = 0;       // zoom rectangle, window corners
    int m_ZoomRect[2][2] = {{0, 0}, {0, 0}};
    int m_ExtrudeProfile = 0;      // a profile page is open
    int m_LatheProfile = 0;
    int m_ProfileEditing = 0;
    int m_SkipNextRebuild = 0;     // the next insertion leaves the rebuild to its caller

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
    // Target names of the packing in progress (lower-case name -> source path).
    std::vector<std::pair<CString, CString>> m_PackedNames;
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
