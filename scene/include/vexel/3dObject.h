// The base of every scene object: identity, place in the object tree, placement and its matrices,
// appearance, point arrays, the links to a machine axis and an attachment solver, the text twins of
// the placement for parametric models, and selection and highlight state.
//
// Matrices are 16 doubles, row-major, translation in the fourth column (see Math3d.h). Children,
// point arrays, texture maps and the attach solver are owned; Parent, Material, Engine and the
// textures behind the maps are references.
#pragma once

#include <list>

#include "fw/Archive.h"
#include "fw/Collections.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "vexel/3dColor.h"
#include "vexel/3dObjectArray.h"
#include "vexel/TextureMap.h"

class C3dAxis;
class C3dWorld;
class C3dCamera;
class C3dMaterial;
class C3dPoint;
class C3dPointArray;
class C3dBoundingBox;
class C3dObjectEngin;
class C3dObjectMesh;
class CAttachBase;
class CTexture;

enum enumRenderMode { RenderDisplayListMode = 0, RenderElementsMode = 1, RenderImmediateModeMode = 2,
                      RenderVertexArrayMode = 3 };

// InitFlags bits: pending initialisation steps.
constexpr unsigned int kInitVertices = 0x01;
constexpr unsigned int kInitGroups = 0x02;
constexpr unsigned int kInitAttachmentPoints = 0x04;
constexpr unsigned int kInitNormals = 0x10;
constexpr unsigned int kInitTextureCoords = 0x20;
constexpr unsigned int kInitGpuBuffers = 0x40;
constexpr unsigned int kInitAll = 0x77;

// Version handed to Serialize by the writers of object bodies, and by the file-reference writer.
constexpr int kObjectBodyVersion = 330;
constexpr int kFileReferenceVersion = 125;

// Plain-number test of the parametric texts: 0 plain, otherwise the position of the first character
// that is not part of a plain number (-1 for a null text or a bad first character).
int FindNonNumericChar(const char* text);

class C3dObject : public CObject {
    DECLARE_DYNAMIC(C3dObject)
public:
    C3dObject();
    ~C3dObject() override;
    C3dObject(const C3dObject&) = delete;
    C3dObject& operator=(const C3dObject&) = delete;

    // ---- virtual operations, in slot order -----------------------------------------------------
    using CObject::Serialize;
    virtual CTextureMap* AddTextureMap(CTexture* texture);
    virtual CTextureMap* AddTextureMap(C3dWorld* world, const char* fileName);
    virtual int AddVertexColor(C3dPoint* point, float r, float g, float b, float a);
    virtual int AddVertexColor(C3dPoint* point, C3dColor* colour);
    virtual int AddVertice(double x, double y, double z);
    virtual void BuildObject();
    virtual void BuildDisplayList();
    virtual void BuildElements() {}
    virtual void BuildVertexArray() {}
    virtual void Copy(C3dObject* target, int withChildren, int unused);
    virtual C3dObject* CreateCopy(int withChildren, int unused);
    virtual void CreateFlatNormals() {}
    virtual void CreateSmoothNormals() {}
    virtual void CreateTextureCoordinates() {}
    virtual void DeleteMaterial(C3dMaterial* material);
    virtual void DeleteTextureMap(CTextureMap* map);
    virtual void DisplayBoundingVolume();
    virtual void DisplayNormals() {}
    virtual void DisplayOpenGL3dot3style(C3dWorld* world, int picking, std::list<C3dObjectMesh*>* transparent,
                                         bool withChildren);
    virtual void DisplayObject(C3dWorld* world, C3dCamera* camera, int drawAll);
    virtual void CalculateHideObject(C3dWorld* world, C3dCamera* camera, int drawAll);
    virtual void DisplaySelectedFaces(C3dWorld*, C3dCamera*) {}
    virtual void DisplayVertices(C3dWorld* world, C3dCamera* camera, int lines);
    virtual void DisplayAttachmentPoints(C3dWorld* world, C3dCamera* camera);
    virtual C3dPoint* FindVertice(C3dCamera* camera, double x, double y, double z);
    virtual void GetObjVerticeOrigin(C3dPoint* point, double* x, double* y, double* z);
    virtual bool GetShapeBounds(C3dBoundingBox* box);
    virtual void InitVertices() {}
    virtual void InitAttachmentPoints() {}
    virtual void InitGroups() {}
    virtual int IsMaterialUsed(C3dMaterial* material);
    // This object or, for a hit in a child's tree, this object (returnTop set) or the child's answer.
    virtual C3dObject* IsName(unsigned int id, int returnTop);
    virtual int IsObjectInFrustum(C3dCamera* camera);
    virtual int IsTextureUsed(CTexture* texture);
    virtual void OptimizeDrawingPrimitives() {}
    virtual void PreBuildObject() {}
    virtual void Rebuild();
    virtual void RenderObject(unsigned int renderMode, unsigned int parts);
    virtual void RenderDisplayList(unsigned int list);
    virtual void RenderElements(unsigned int, int, int) {}
    virtual void RenderImmediateMode(unsigned int, int, int) {}
    virtual void RenderVertexArray(unsigned int, int, int) {}
    // Replaces a material of the same name (letter case ignored) in the whole subtree.
    virtual void ReplaceMaterial(C3dMaterial* material);
    // Reading only: the common keys after the name line, the children and the closing line.
    virtual void SerializeNoName(CArchive& ar, int version, C3dWorld* world);
    // Storing: the common keys and the children. Loading: the name line, then SerializeNoName.
    virtual void Serialize(CArchive& ar, int version, C3dWorld* world);
    virtual void SetObjVerticeOrigin(C3dPoint* point, double x, double y, double z);
    virtual void SetColor4f(float r, float g, float b, float a, int toChildren);
    virtual void SetColor4fv(C3dColor* colour, int toChildren);
    virtual void SetMaterial(C3dMaterial* material) { Material = material; }
    virtual void SetEngine(C3dObjectEngin* engine) { Engine = engine; }
    virtual void SetTexture(CTexture*) {}
    virtual void TransformObject(C3dWorld* world, bool flag);
    virtual void TransformObjectbyMatrix(C3dWorld* world);
    virtual int TransformSingleObject(C3dWorld* world);
    virtual void GetObjectTransform(C3dWorld* world, double out[4][4]);
    virtual void GetSingleObjectTransform(C3dWorld* world, double out[4][4]);
    virtual bool GetBounds(C3dBoundingBox* box, int inWorld, int children, int visibleOnly);
    virtual int Initialize(C3dWorld* world);
    virtual void SolverPutObject();
    virtual void SolverSetObject(char* name, void* value, int type, C3dWorld* world);
    virtual void SetFaceHighlight(unsigned int) {}
    virtual void ResetFaceHighlight(unsigned int) {}
    virtual void ToVericut() {}
    virtual void FromVericut() {}
    virtual void VericutOffset(double* x, double* y, double* z);

    // ---- tree, identity, modes -------------------------------------------------------------------
    // Appends the child (not removed from a former parent); a light child is registered with the world.
    void AddChildObject(C3dObject* child, C3dWorld* world);
    CTextureMap* FindTextureMap(const char* mapName);
    unsigned int GetName() const { return SelectionName; }
    void SetName(unsigned int name) { SelectionName = name; }
    unsigned int GetDisplayMode() const { return DisplayMode; }
    void SetDisplayMode(unsigned int mode);
    enumRenderMode GetRenderMode() const { return RenderMode; }
    void SetRenderMode(int mode);
    int IsObjectEnabled() const { return ShowObjectFlag; }
    void ShowObject(C3dWorld* world, int show);
    void AddRemoveFromGroop(C3dWorld* world, int group);
    void SetAttributes(C3dWorld* world);

    // ---- initialisation and build ----------------------------------------------------------------
    unsigned int GetInitFlags() const { return InitFlags; }
    void SetInitFlags(unsigned int bits) { InitFlags |= bits; }
    void ResetInitFlags(unsigned int bits) { InitFlags &= ~bits; }
    void SetAllInitFlags(unsigned int value) { InitFlags = value; }
    void CreateNormals(unsigned int mode);
    int CreateVerticeArray(int count);
    int CreateAttachmentPointArray(int count);
    // Resolves the clones below this object against the world's objects (reporting failures) or
    // against the tree of root (silently).
    void InitializeCloneObjects(C3dWorld* world);
    void InitializeCloneObjects(C3dObject* root);
    // A clone names its source and where its source pointer lives; other objects return false.
    virtual bool GetCloneSource(CString&, C3dObject**&) { return false; }

    // ---- placement -------------------------------------------------------------------------------
    void GetTransformMatrix(double out[4][4], int chain);
    void GetInvTransformMatrix(double out[4][4], int chain);
    void GetRotationMatrix(double out[4][4], int chain);
    void GetInvRotationMatrix(double out[4][4], int chain);
    void GetGeneralRotationMatrix(double out[4][4], int chain);
    void GetInvGeneralRotationMatrix(double out[4][4], int chain);
    void GetOrigin(double* x, double* y, double* z, int chain);
    void GetOrigin(double* x, double* y, double* z, double* w, int chain);
    void GetRotation(double* ax, double* ay, double* az, int chain);
    void GetScale(double* x, double* y, double* z, int inWorld);
    void GetScale(double* x, double* y, double* z, C3dObject* ref);
    void GetTranslation(double* x, double* y, double* z) const;
    void SetOrigin(double* const p, int force);
    void SetOrigin(double x, double y, double z, int inWorld, int force);
    void SetOrigin(double x, double y, double z, double w, int inWorld, int force);
    void SetRotationMatrix(double m[4][4], int inWorld);
    void SetRotation(double* const a, int force);
    void SetRotation(double ax, double ay, double az, int inWorld, int force);
    void SetScale(double* const s, int force);
    void SetScale(double x, double y, double z, int inWorld, int force);
    void SetScale(double x, double y, double z, C3dObject* ref, int force);
    void SetTranslation(double* const t);
    void SetTranslation(double x, double y, double z);
    void GetEnginTransform(double* const centre, double* const direction, double& value, int& kind);
    void CalcObjectWorld(C3dWorld* world, bool flag);
    void FillMatrices(C3dWorld* world);
    void FillChildMatrices(C3dWorld* world, C3dObject* stopAt);
    int ComputeOrigin(C3dWorld* world, bool noChildren);
    void ComputeChildOrigins(C3dWorld* world);
    void TransformVertices(double ox, double oy, double oz, double sx, double sy, double sz, double ax, double ay,
                           double az, double tx, double ty, double tz);
    void TransformVertices(double m[4][4]);
    // Moves the object under newParent (null: top level) keeping its place in the world. Refuses a
    // parent inside the object's own subtree (returns 0).
    int ChangeParent(C3dObject* newParent, C3dWorld* world);
    // The object's own axis motion in its local frame: a translation, or T(c) x R x T(-c) about the
    // axis centre (kind 2), with the world direction and centre carried into the frame of worldMatrix.
    // Identity for no motion and for tracks.
    void LocalEngineMotion(const double* worldMatrix, double out[16]);
    // Placement without axis motion: the chain of T(o) x R x S x T(t) up to the top level.
    void GetStaticWorldMatrix(double out[16]);

    // ---- axis and assembly updates ---------------------------------------------------------------
    void UpdateSingleEngineMat(int kind, C3dWorld* world);
    void UpDateRotMatWorld();
    void UpdateRotEngMatWorld();
    int UpDateAssemOffSet(double* oldAngles, C3dWorld* world);
    int UpDateAssemOffSet(double* const oldAngles, double* const newAngles, C3dWorld* world);
    void UpdateChildrenAssemOffSet(double delta[4][4], C3dWorld* world);

    // ---- parametric texts and solver -------------------------------------------------------------
    // 1: an origin text is not a plain number; 2: a rotation text is not; 0 otherwise.
    int IsParametric();
    void UpdateOriginExpr();
    void UpdateRotationExpr();
    void UpdateParentExpr();
    void RenameAttachObjectNames(CString oldName, CString newName);
    void DeleteAttachObjectNames(C3dWorld* world);
    // Takes part in the parametric solve (by run-time class).
    bool IsSolverClass() const;

    // ---- display and selection -------------------------------------------------------------------
    void DisplayChildObjects(C3dWorld* world, C3dCamera* camera, int drawAll);
    // Draws the triad at EngineWorldMatrix, sized by the world camera's focal length.
    // The world's axis triad placed on this object.
    void DisplayAxis(C3dWorld* world);
    void DisplayAxis(C3dWorld* world, C3dAxis* triad);
    void DisplaySelected(C3dWorld* world, int inWorld);
    void ChangAllChildAsParent(C3dWorld* world, int show);
    void ChangAllGroupChildAsParent(C3dWorld* world, int group);
    void SetPointHighlight(unsigned int index, unsigned int value);
    // The position, in the face group's list, of the group's attachment point that lies within 10
    // pixels of the window point, the nearest to the eye winning; -1 when none. The group is one of
    // the mesh's GPU face groups.
    int FindAttachmentPointIndex(C3dCamera* camera, C3dObject* mesh, int group, int x, int y, C3dWorld* world);
    // The same list, measured by the distance in object coordinates to (x, y, z): the smallest
    // distance above 0 wins.
    int FindAttachmentPointIndex(C3dCamera* camera, C3dObject* mesh, int group, double x, double y, double z);
    void ResetPointHighlight();
    void ClearSelectedHighLighted();
    void AddViewID(unsigned int id);
    void RemoveViewID(unsigned int id);
    void RemoveAllViewIDs();
    int IsObjectEnabledInView(unsigned int id) const;

    // ---- serialization, factory and object files ------------------------------------------------
    void SerializeBase(CArchive& ar, int version, C3dWorld* world);
    // The factories create the class named by a block opener through its run-time class
    // (IMPLEMENT_DYNCREATE); an opener of a class that is not built into the library gives null.
    static C3dObject* IsShapeClass(const char* line);
    static C3dObject* IsLightClass(const char* line);
    static C3dObject* LoadObject(const char* path, int* isLight, C3dWorld* world);
    // 1 when the file was written (through a temporary file renamed over the target).
    int SaveObject(const char* path, C3dWorld* world);
    void LoadChildObjects(CArchive& ar, int version, C3dWorld* world);
    void SaveChildObjects(CArchive& ar, int version, C3dWorld* world);
    // True for a C3dObjectLight (or a class derived from it).
    bool IsLight() const;
    // True when the object is of the named class or one derived from it (classes of other modules are
    // told by name, so the object model needs none of their headers).
    bool IsKindOfName(const char* className) const;

    // ---- fields ----------------------------------------------------------------------------------
    int ShowObjectFlag = 1; // "ShowObject": the field carries this name beside the ShowObject setter
    unsigned int SelectionName = 0;
    CString NameExpr;
    unsigned int DisplayList = 0;
    unsigned int InitFlags = kInitAll;
    CUIntArray ViewIds;
    int GroupObject = 0;
    int PairMarked = 0;
    int KeepChildStates = 1;
    int ParametricShape = 0;
    int SolidColor = 1;
    int ShowAttachmentPoints = 1;
    enumRenderMode RenderMode = RenderDisplayListMode;
    int ObjectType = 0;
    unsigned int DisplayMode = 2;
    C3dObject* Parent = nullptr;
    CString ParentExpr;
    CString Name;
    double Origin[4] = {0, 0, 0, 0};
    CString OriginExpr[4] = {"0.0", "0.0", "0.0", ""};
    double Scale[3] = {1, 1, 1};
    CString ScaleExpr[3];
    double Rotation[3] = {0, 0, 0};
    CString RotationExpr[3] = {"0.0", "0.0", "0.0"};
    double RotationMatrix[16];
    double LocalMatrix[16];
    double WorldMatrix[16];
    double EngineWorldMatrix[16];
    double EngineMatrix[16];
    double Translate[3] = {0, 0, 0};
    CString TranslateExpr[3] = {"0.0", "0.0", "0.0"};
    C3dColor Color;
    CString ColorExpr;
    C3dMaterial* Material = nullptr;
    CString MaterialExpr;
    C3dPointArray* Vertices = nullptr;
    C3dObjectArray Children;
    int Unit = 0;
    int FileUnit = 0;
    CStringArray SolverParameters;
    CTextureMapArray TextureMaps;
    C3dPointArray* AttachmentPoints = nullptr;
    C3dPointArray* FaceNormals = nullptr;
    int AttachmentPoint = 0;
    C3dObjectEngin* Engine = nullptr;
    int ShowAxis = 0;
    int FaceSelectMode = 0;
    int PickTables[2][4][4];
    int HighlightedFace = -1;
    int PickHighlightActive = 0;
    int Selected = 0;
    int PointHighlight = 0;
    int PointHighlightValue = -1;
    int PointHighlightIndex = -1;
    CAttachBase* AttachSolver = nullptr;
    CString FileName;
    CString PathName;
    CString OldPathName;
    int FileType = 0;
    int PairCompareIndex = 0;
    int MatricesFilled = 0;
    int TreeExpanded = 1;

protected:
    // Reads the blocks of one child list entry starting at line (already decoded and trimmed).
    // Returns false when the line was not used.
    bool ReadChildBlock(CArchive& ar, CString& line, int version, C3dWorld* world);
};

// Library-wide state of the object model.
namespace vexel {
// Selection name of the next object (10 at library start).
unsigned int& SelectionNameCounter();
// Unit of new objects (0 at library start, 1 once a world is built).
int& CurrentObjectUnit();
// Hooks of other modules' library-wide state, run by ResetLibraryState after the object model's own.
void AddLibraryStateReset(void (*reset)());
// Puts every library-wide counter, list and codec state back to its start value (tests).
void ResetLibraryState();
} // namespace vexel
