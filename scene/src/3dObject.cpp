// The scene object base: construction, ownership, tree queries, colours, texture maps, modes and the
// lazy build.
#include "vexel/3dObject.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "vexel/3dBoundingBox.h"
#include "vexel/3dCamera.h"
#include "vexel/3dMaterial.h"
#include "vexel/3dPoint.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"
#include "vexel/DefinitionText.h"
#include "vexel/Math3d.h"
#include "vexel/Texture.h"
#include "vexel/Vexel.h"
#include "zel/defcodec.h"
#include "LibraryMessages.h"

IMPLEMENT_DYNAMIC(C3dObject, CObject)

namespace vexel {
// Held in a function so that it exists at its first use, even from a static constructor elsewhere.
// The C3dObject constructor takes the value and then adds one: the first object gets 10, the next
// 11.
unsigned int& SelectionNameCounter()
{
    static unsigned int counter = 10;
    return counter;
}
int& CurrentObjectUnit()
{
    static int unit = 0;
    return unit;
}
namespace {
std::vector<void (*)()>& ResetHooks()
{
    static std::vector<void (*)()> hooks;
    return hooks;
}
} // namespace
void AddLibraryStateReset(void (*reset)())
{
    for (auto* r : ResetHooks())
        if (r == reset)
            return;
    ResetHooks().push_back(reset);
}
// Objects that outlive this call keep their selection names while new ones start at 10 again, so
// names are unique only between two resets. The hooks run last and find the counters already
// reset.
void ResetLibraryState()
{
    SelectionNameCounter() = 10;
    CurrentObjectUnit() = 0;
    DefinitionIndent = "";
    ResetDefinitionLineCodec();
    for (auto* r : ResetHooks())
        r();
}
} // namespace vexel

C3dObject::C3dObject()
{
    SelectionName = vexel::SelectionNameCounter()++;
    PairCompareIndex = static_cast<int>(SelectionName);
    Unit = FileUnit = vexel::CurrentObjectUnit();
    Vertices = new C3dPointArray;
    AttachmentPoints = new C3dPointArray;
    FaceNormals = new C3dPointArray;
    IdentityMatrix4d(RotationMatrix);
    IdentityMatrix4d(LocalMatrix);
    IdentityMatrix4d(WorldMatrix);
    IdentityMatrix4d(EngineWorldMatrix);
    IdentityMatrix4d(EngineMatrix);
    Color.SetColor4f(1, 1, 1, 1);
    SetOrigin(0, 0, 0, 0, 0, 0);
    // SetRotation(0, 0, 0, 0, 0) with its matrix worked out once.
    static const std::array<double, 16> noRotation = [] {
        std::array<double, 16> m{};
        RotationMatrixXYZ(0, 0, 0, m.data());
        return m;
    }();
    CopyMatrix4d(noRotation.data(), RotationMatrix);
    Rotation[0] = Rotation[1] = Rotation[2] = 0;
    SetScale(1, 1, 1, 0, 0);
    SetTranslation(0, 0, 0);
    ClearSelectedHighLighted();
    ViewIds.RemoveAll();
}

C3dObject::~C3dObject()
{
    // Children go first, while the members of this parent still exist. Material is not deleted
    // here, since the object only borrows it.
    Children.DeleteAll();
    if (DisplayList != 0)
        glDeleteLists(DisplayList, 1);
    // Both pointers may name one array; dropping the second keeps it from being deleted twice.
    if (AttachmentPoints == Vertices)
        AttachmentPoints = nullptr;
    delete Vertices;
    delete AttachmentPoints;
    delete FaceNormals;
    TextureMaps.DeleteAll();
    delete AttachSolver;
}

// Climbs the run-time class chain from the object's real class to its bases, so a derived class
// also answers to the names of its ancestors. The comparison is case-sensitive. Asking by name
// lets the base class test for a derived one without its header.
bool C3dObject::IsKindOfName(const char* className) const
{
    if (!className)
        return false;
    for (const CRuntimeClass* rc = GetRuntimeClass(); rc; rc = rc->GetBaseClass())
        if (std::strcmp(rc->GetClassName(), className) == 0)
            return true;
    return false;
}

bool C3dObject::IsLight() const { return IsKindOfName("C3dObjectLight"); }

// ---- tree ------------------------------------------------------------------------------------------

void C3dObject::AddChildObject(C3dObject* child, C3dWorld* world)
{
    if (!child)
        return;
    // This object now owns the child, whose parent pointer is set before UpdateParentExpr runs.
    // Nothing here detaches the child from a former parent, so take it out there first, or both
    // destructors would delete it.
    child->Parent = this;
    Children.Append(child);
    // Only the child itself is registered as a light here, not lights further down its subtree,
    // and with a null world not even the child.
    if (world && child->ObjectType == 1)
        world->AddLight(child);
    child->UpdateParentExpr();
}

CTextureMap* C3dObject::FindTextureMap(const char* mapName) { return mapName ? TextureMaps.Find(mapName) : nullptr; }

// Writes from this object into target, whose point arrays are sized before they are filled.
// Material is shared as a pointer, and texture maps are not carried over here.
void C3dObject::Copy(C3dObject* target, int withChildren, int)
{
    if (!target)
        return;
    target->ShowObjectFlag = ShowObjectFlag;
    target->SolidColor = SolidColor;
    target->DisplayMode = DisplayMode;
    target->ObjectType = ObjectType;
    target->Material = Material;
    target->SetColor4fv(&Color, withChildren);
    target->SetOrigin(Origin, 0);
    target->SetRotation(Rotation, 0);
    target->SetScale(Scale, 0);
    target->SetTranslation(Translate);
    target->UpdateOriginExpr();
    target->UpdateRotationExpr();
    if (Vertices) {
        target->CreateVerticeArray(Vertices->GetCount());
        for (int i = 0; i < Vertices->GetCount(); ++i)
            *target->Vertices->GetPoint(i) = *Vertices->GetPoint(i);
    }
    if (AttachmentPoints) {
        target->CreateAttachmentPointArray(AttachmentPoints->GetCount());
        for (int i = 0; i < AttachmentPoints->GetCount(); ++i)
            *target->AttachmentPoints->GetPoint(i) = *AttachmentPoints->GetPoint(i);
    }
    if (FaceNormals) {
        if (!target->FaceNormals)
            target->FaceNormals = new C3dPointArray;
        target->FaceNormals->Create(FaceNormals->GetCount());
        for (int i = 0; i < FaceNormals->GetCount(); ++i)
            *target->FaceNormals->GetPoint(i) = *FaceNormals->GetPoint(i);
    }
    // A child whose class does not override CreateCopy yields null and is left out with its whole
    // subtree. The null world means that AddChildObject registers no copied light.
    if (withChildren)
        for (int i = 0; i < Children.GetCount(); ++i)
            if (C3dObject* copy = Children.GetAt(i)->CreateCopy(1, 1))
                target->AddChildObject(copy, nullptr);
}

C3dObject* C3dObject::CreateCopy(int, int) { return nullptr; }

// With returnTop set, each level swaps the hit for itself, so the caller gets back the object it
// asked. For A over B over C, where C has name 12, A.IsName(12, 1) returns A and A.IsName(12, 0)
// returns C.
C3dObject* C3dObject::IsName(unsigned int id, int returnTop)
{
    if (SelectionName == id)
        return this;
    for (int i = 0; i < Children.GetCount(); ++i)
        if (C3dObject* hit = Children.GetAt(i)->IsName(id, returnTop))
            return returnTop ? this : hit;
    return nullptr;
}

int C3dObject::IsMaterialUsed(C3dMaterial* material)
{
    if (!material)
        return 0;
    if (Material == material)
        return 1;
    for (int i = 0; i < Children.GetCount(); ++i)
        if (Children.GetAt(i)->IsMaterialUsed(material))
            return 1;
    return 0;
}

int C3dObject::IsTextureUsed(CTexture* texture)
{
    if (texture && TextureMaps.Find(texture))
        return 1;
    for (int i = 0; i < Children.GetCount(); ++i)
        if (Children.GetAt(i)->IsTextureUsed(texture))
            return 1;
    return 0;
}

// Frees nothing: it clears the pointers to the material in this subtree, and has to run before the
// material is deleted.
void C3dObject::DeleteMaterial(C3dMaterial* material)
{
    if (!material)
        return;
    if (Material == material)
        Material = nullptr;
    for (int i = 0; i < Children.GetCount(); ++i)
        Children.GetAt(i)->DeleteMaterial(material);
}

void C3dObject::ReplaceMaterial(C3dMaterial* material)
{
    if (!material)
        return;
    // Matches by name without regard to case, not by pointer, and reads the name from the old
    // material, which must therefore still exist during the call.
    if (Material && Material->m_strName.CompareNoCase(material->m_strName) == 0)
        Material = material;
    // The whole subtree: a grandchild left on the old pointer would dangle once it is deleted.
    for (int i = 0; i < Children.GetCount(); ++i)
        Children.GetAt(i)->ReplaceMaterial(material);
}

// Only marks textures for a new upload; vertices, normals and display lists stay as they are.
void C3dObject::Rebuild()
{
    for (int i = 0; i < TextureMaps.GetCount(); ++i)
        if (CTexture* t = TextureMaps.GetAt(i)->GetTexture())
            t->m_bNeedsUpload = 1;
    for (int i = 0; i < Children.GetCount(); ++i)
        Children.GetAt(i)->Rebuild();
}

// ---- points and colours ----------------------------------------------------------------------------

int C3dObject::AddVertexColor(C3dPoint*, float, float, float, float) { return -1; }

int C3dObject::AddVertexColor(C3dPoint* point, C3dColor* colour)
{
    if (!colour)
        return -1;
    return AddVertexColor(point, colour->m_fRed, colour->m_fGreen, colour->m_fBlue, colour->m_fAlpha);
}

int C3dObject::AddVertice(double, double, double) { return -1; }

C3dPoint* C3dObject::FindVertice(C3dCamera* camera, double x, double y, double z)
{
    return Vertices ? Vertices->Find(camera, nullptr, x, y, z) : nullptr;
}

void C3dObject::GetObjVerticeOrigin(C3dPoint* point, double* x, double* y, double* z)
{
    if (point)
        point->GetOrigin(x, y, z);
}

void C3dObject::SetObjVerticeOrigin(C3dPoint* point, double x, double y, double z)
{
    if (point)
        point->SetOrigin(x, y, z);
}

void C3dObject::SetColor4f(float r, float g, float b, float a, int toChildren)
{
    Color.SetColor4f(r, g, b, a);
    if (toChildren)
        for (int i = 0; i < Children.GetCount(); ++i)
            Children.GetAt(i)->SetColor4f(r, g, b, a, toChildren);
}

void C3dObject::SetColor4fv(C3dColor* colour, int toChildren)
{
    if (!colour)
        return;
    const C3dColor copy = *colour; // the argument may be this object's own Color
    Color.SetColor4f(copy.m_fRed, copy.m_fGreen, copy.m_fBlue, copy.m_fAlpha);
    if (toChildren)
        for (int i = 0; i < Children.GetCount(); ++i)
            Children.GetAt(i)->SetColor4fv(const_cast<C3dColor*>(&copy), toChildren);
}

void C3dObject::VericutOffset(double* x, double* y, double* z)
{
    if (x)
        *x = 0;
    if (y)
        *y = 0;
    if (z)
        *z = 0;
}

// ---- texture maps ----------------------------------------------------------------------------------

CTextureMap* C3dObject::AddTextureMap(C3dWorld* world, const char* fileName)
{
    if (!fileName || !*fileName)
        return nullptr;
    CTexture* texture = world ? world->AddTexture(fileName) : CTexture::Create(fileName);
    if (!texture)
        return nullptr;
    return AddTextureMap(texture);
}

CTextureMap* C3dObject::AddTextureMap(CTexture* texture)
{
    if (!texture)
        return nullptr;
    CTextureMap* map = CTextureMap::Create(texture, TextureMaps.GetCount());
    if (!map)
        return nullptr;
    if (IsKindOfName("C3dObjectTTF"))
        map->m_nProjectionMap = 6;
    // The next BuildObject creates the texture coordinates for the new map, so a build has to
    // follow before they exist.
    SetInitFlags(kInitTextureCoords);
    texture->m_bNeedsUpload = 1;
    TextureMaps.Append(map);
    return map;
}

void C3dObject::DeleteTextureMap(CTextureMap* map)
{
    if (map && TextureMaps.Find(map))
        TextureMaps.Delete(map);
}

// ---- modes -----------------------------------------------------------------------------------------

void C3dObject::SetDisplayMode(unsigned int mode)
{
    DisplayMode = mode;
    // Normals depend on the mode, flat for 1 and smooth for other values, so they must be made
    // again at the next build.
    SetInitFlags(kInitNormals);
    for (int i = 0; i < Children.GetCount(); ++i)
        Children.GetAt(i)->SetDisplayMode(mode);
}

void C3dObject::SetRenderMode(int mode)
{
    // A value outside 0 to 3 leaves the former mode in place. Children keep theirs. BuildObject
    // reads the mode, so build again afterwards to get the data for it.
    if (mode >= 0 && mode <= 3)
        RenderMode = static_cast<enumRenderMode>(mode);
}

void C3dObject::ShowObject(C3dWorld* world, int show)
{
    ShowObjectFlag = show;
    // KeepChildStates guards only this level: ChangAllChildAsParent sets the flag in the whole
    // subtree without asking the descendants for theirs. A null world changes this object alone.
    if (KeepChildStates == 0 && world)
        ChangAllChildAsParent(world, show);
}

void C3dObject::AddRemoveFromGroop(C3dWorld* world, int group)
{
    GroupObject = group;
    if (KeepChildStates == 0 && world)
        ChangAllGroupChildAsParent(world, group);
}

void C3dObject::ChangAllChildAsParent(C3dWorld* world, int show)
{
    if (!world)
        return;
    for (int i = 0; i < Children.GetCount(); ++i) {
        Children.GetAt(i)->ShowObjectFlag = show;
        Children.GetAt(i)->ChangAllChildAsParent(world, show);
    }
}

void C3dObject::ChangAllGroupChildAsParent(C3dWorld* world, int group)
{
    if (!world)
        return;
    for (int i = 0; i < Children.GetCount(); ++i) {
        Children.GetAt(i)->GroupObject = group;
        Children.GetAt(i)->ChangAllGroupChildAsParent(world, group);
    }
}

// ---- initialisation and build ----------------------------------------------------------------------

int C3dObject::Initialize(C3dWorld* world)
{
    bool groupsDone = false;
    // New vertices make the data derived from them stale, so the flags in kInitAll are raised
    // before InitVertices and the later steps see them. A flag is cleared only after its step has
    // run.
    if (InitFlags & kInitVertices) {
        SetInitFlags(kInitAll);
        InitVertices();
        ResetInitFlags(kInitVertices);
    }
    if (InitFlags & kInitGroups) {
        SetInitFlags(kInitNormals);
        InitGroups();
        ResetInitFlags(kInitGroups);
        groupsDone = true;
    }
    if (InitFlags & kInitAttachmentPoints) {
        // Attachment points need the groups. If the block above ran, groupsDone keeps InitGroups
        // from running twice; if only the attachment flag was set, it runs here.
        if (!groupsDone)
            InitGroups();
        InitAttachmentPoints();
        ResetInitFlags(kInitAttachmentPoints);
    }
    // The origin is computed before the build, and the children come after their parent. Their
    // results are dropped; the caller gets only this object's.
    const int result = ComputeOrigin(world, true);
    BuildObject();
    for (int i = 0; i < Children.GetCount(); ++i)
        Children.GetAt(i)->Initialize(world);
    return result;
}

void C3dObject::BuildObject()
{
    PreBuildObject();
    if (InitFlags & kInitNormals) {
        CreateNormals(DisplayMode);
        ResetInitFlags(kInitNormals);
    }
    if (InitFlags & kInitTextureCoords) {
        CreateTextureCoordinates();
        ResetInitFlags(kInitTextureCoords);
    }
    OptimizeDrawingPrimitives();
    // Must come last: a display list records the calls made while it is compiled, so normals and
    // texture coordinates have to be ready.
    switch (RenderMode) {
    case RenderDisplayListMode:
        BuildDisplayList();
        break;
    case RenderElementsMode:
        BuildElements();
        break;
    case RenderVertexArrayMode:
        BuildVertexArray();
        break;
    default:
        break;
    }
}

void C3dObject::BuildDisplayList()
{
    // The list number is kept, and glNewList replaces its content on a later build. glGenLists
    // returns 0 when it cannot make a list, and then nothing is compiled. The call needs a current
    // OpenGL context.
    if (DisplayList == 0)
        DisplayList = glGenLists(1);
    if (DisplayList == 0)
        return;
    int units = 0;
    // One unit per map, up to the limit: 3 maps give 2 with a limit of 2, and 3 with a limit of 4.
    if (TextureMaps.GetCount() > 0)
        units = TextureMaps.GetCount() < Vexel.m_nMaxTextureUnits ? TextureMaps.GetCount() : Vexel.m_nMaxTextureUnits;
    glNewList(DisplayList, GL_COMPILE);
    RenderImmediateMode(15, 0, units);
    glEndList();
}

void C3dObject::CreateNormals(unsigned int mode)
{
    if (mode == 1)
        CreateFlatNormals();
    else
        CreateSmoothNormals();
}

int C3dObject::CreateVerticeArray(int count)
{
    if (!Vertices)
        Vertices = new C3dPointArray;
    return Vertices->Create(count);
}

int C3dObject::CreateAttachmentPointArray(int count)
{
    if (!AttachmentPoints)
        AttachmentPoints = new C3dPointArray;
    return AttachmentPoints->Create(count);
}

// Gives the clones below this object a pointer to their original, found by name in the whole
// world. GetCloneSource hands out the name and the address of the pointer to fill; one already
// filled is left alone, so the call can be repeated.
void C3dObject::InitializeCloneObjects(C3dWorld* world)
{
    for (int i = 0; i < Children.GetCount(); ++i) {
        C3dObject* child = Children.GetAt(i);
        CString sourceName;
        C3dObject** source = nullptr;
        if (world && child->GetCloneSource(sourceName, source) && source && !*source) {
            C3dObject* found = world->m_ObjectList.Find(sourceName, nullptr, 1);
            // An original that contains the clone would make the clone contain itself, so the
            // search goes on behind that match for the next object of the same name.
            if (found && found->Children.Find(child))
                found = world->m_ObjectList.Find(sourceName, found, 0);
            *source = found;
            if (!found) {
                CString text;
                text.Format("Clone object '%s' is invalid.\r\n - Original object'%s' could not be found.",
                            child->Name.GetString(), sourceName.GetString());
                ShowLibraryError(text);
            }
        }
        child->InitializeCloneObjects(world);
    }
}

// The same search inside one tree: only objects below root are candidates, not root itself. An
// original that is not found leaves the pointer null without a message, so a later call can try
// again.
void C3dObject::InitializeCloneObjects(C3dObject* root)
{
    for (int i = 0; i < Children.GetCount(); ++i) {
        C3dObject* child = Children.GetAt(i);
        CString sourceName;
        C3dObject** source = nullptr;
        if (root && child->GetCloneSource(sourceName, source) && source && !*source) {
            C3dObject* found = root->Children.Find(sourceName, nullptr, 1);
            if (found && found->Children.Find(child))
                found = root->Children.Find(sourceName, found, 0);
            *source = found;
        }
        child->InitializeCloneObjects(root);
    }
}
