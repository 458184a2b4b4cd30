/*
 * Holds a scene: the object tree with its lights and axes, and the colours, materials and textures
 * that the objects use. The constructor fills the default lists and copies display settings from
 * the global Vexel; Initialize then builds the techniques and helper meshes, and needs a current
 * OpenGL context for the techniques. Deletions first detach whatever points at the doomed item,
 * then free it, so the order of calls inside them matters. The counters that number new objects
 * are shared by the whole process, not kept per world, and constructing a world sets them to 0.
 * CNamingCountersKeeper shields them while objects are made that should not use up numbers.
 */
#include <GL/glew.h>

#include "vexel/3dWorld.h"

#include <algorithm>

#include "GraphicMesh.h"
#include "LibraryMessages.h"
#include "picking_technique.h"
#include "vexel/3dGrid.h"
#include "vexel/3dLight.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectNode.h"
#include "vexel/3dPrimitiveSolids.h"
#include "vexel/3dText.h"
#include "vexel/Vexel.h"

// Last: the X headers define short macro names.
#include <GL/glx.h>

IMPLEMENT_DYNAMIC(C3dWorld, CObject)

// ---- naming counters -------------------------------------------------------------------------------

namespace vexel {
namespace {
unsigned int g_copyNum = 0;
unsigned int g_toolNum = 0;
unsigned int g_extrudeNum = 0;
unsigned int g_latheNum = 0;

// The list is built on the first call and lives until the program ends. It holds addresses, so
// reading or writing through it changes the live counters.
std::vector<unsigned int*>& CounterList() {
    // The counters of the object model and of the world come first; other classes add theirs.
    static std::vector<unsigned int*> list = [] {
        // Registered once, together with the list. The callback looks the list up when it runs, so
        // it also clears counters that AddNamingCounter added later.
        AddLibraryStateReset([] {
            for (unsigned int* counter : CounterList())
                *counter = 0;
        });
        return std::vector<unsigned int*>{&NodeCounter(), &TextObjectCounter(), &g_copyNum,
                                          &g_toolNum,     &g_extrudeNum,        &g_latheNum};
    }();
    return list;
}
} // namespace

// The address is stored, so the counter has to outlive every use of the list; a static variable
// does. Registering the same counter again has no effect.
void AddNamingCounter(unsigned int& counter) {
    std::vector<unsigned int*>& list = CounterList();
    if (std::find(list.begin(), list.end(), &counter) == list.end()) list.push_back(&counter);
}

// The result is a copy of the list, so a counter registered during a caller's loop does not
// disturb that loop.
std::vector<unsigned int*> NamingCounters() {
    return CounterList();
}
unsigned int& ObjectCopyNum() {
    return g_copyNum;
}
unsigned int& ToolNameNum() {
    return g_toolNum;
}
unsigned int& SplineExtrudeNameNum() {
    return g_extrudeNum;
}
unsigned int& SplineLatheNameNum() {
    return g_latheNum;
}

// Each value is saved beside its counter's address, because the list may have grown by the time
// the destructor runs. A counter at 7 that rises to 10 while the keeper lives goes back to 7.
CNamingCountersKeeper::CNamingCountersKeeper() {
    for (unsigned int* counter : CounterList())
        m_saved.emplace_back(counter, *counter);
}

CNamingCountersKeeper::~CNamingCountersKeeper() {
    for (auto& [counter, value] : m_saved)
        *counter = value;
    // A counter registered meanwhile (its class was first used) starts again from 0.
    for (unsigned int* counter : CounterList())
        if (std::none_of(m_saved.begin(), m_saved.end(),
                         [counter](const auto& s) { return s.first == counter; }))
            *counter = 0;
}
} // namespace vexel

// ---- construction ----------------------------------------------------------------------------------

C3dWorld::C3dWorld() {
    m_Grid = new C3dGrid;
    CreateDefColors(&m_ColorList);
    LoadDefMaterials(&m_MaterialList);

    // These settings are taken over once; a later change in Vexel does not reach a world that
    // already exists.
    m_DisplayAxis = Vexel.m_bDisplayAxis;
    m_DisplayGrid = Vexel.m_bDisplayGrid;
    m_CullFaces = Vexel.m_bCullBackFaces;
    m_CullFrustum = Vexel.m_bFrustumCulling;
    m_LightLocal = Vexel.m_bLightModelLocalViewer;
    m_TwoSidedLight = Vexel.m_bTwoSidedLighting;

    m_BackgroundColor.SetColor(&Vexel.m_BackgroundColor);
    m_AmbientColor.SetColor(&Vexel.m_AmbientColor);
    // The fog takes the world's background colour, so that colour has to be set first.
    m_Fog.FogColor.SetColor(&m_BackgroundColor);
    // The unit is read before it is set back to 1 below; the other way round each world would get
    // 1.
    m_Unit = vexel::CurrentObjectUnit();

    // Numbering restarts for the whole process. Code that makes a temporary world and wants to go
    // on counting can hold a CNamingCountersKeeper around it.
    for (unsigned int* counter : vexel::NamingCounters())
        *counter = 0;
    vexel::CurrentObjectUnit() = 1;

    m_DirectionalLight.Direction.Normalize();
    ClearAssemblySelection();
    ClearCalcHighLight();
    ClearHighLightLine();
}

namespace {
// An axis that an object carries but the list does not hold (given, never committed) is the object's.
void DeleteUnlistedEngines(C3dObject* object, C3dEngineList& list) {
    if (!object) return;
    // The qualified call uses the base class search, which compares pointers. Axes found there are
    // left to the list, so none is deleted twice.
    if (object->Engine && !list.CObList::Find(object->Engine)) {
        delete object->Engine;
        object->Engine = nullptr;
    }
    for (int i = 0; i < object->Children.GetSize(); ++i) DeleteUnlistedEngines(object->Children.GetAt(i), list);
}
} // namespace

C3dWorld::~C3dWorld() {
    delete m_Grid;
    // Lights also stand in the object tree, so the light list is emptied before the tree deletes
    // them.
    m_LightArray.SetObjectAmount(0);
    // This has to run while the objects still exist, since their Engine pointers are read here.
    for (int i = 0; i < m_ObjectArray.GetSize(); ++i) DeleteUnlistedEngines(m_ObjectArray.GetAt(i), m_EngineList);
    m_ObjectArray.DeleteAll();
    m_ColorList.DeleteAll();
    m_MaterialList.DeleteAll();
    // Background maps are made from textures of m_TextureArray, so they go before those textures.
    m_BkgndTextureArray.DeleteAll();
    m_TextureArray.DeleteAll();
    for (int i = 0; i < m_ChainArray.GetSize(); ++i)
        delete m_ChainArray[i];
    m_ChainArray.RemoveAll();
    DeleteAuxiliaryObjects();
    delete m_LightingTechnique;
    delete m_PickingTechnique;
    delete[] m_SelectBuffer;
}

// Both pointers are set to null, so the method can run again: Initialize calls it before making
// new helpers, and the destructor calls it too.
void C3dWorld::DeleteAuxiliaryObjects() {
    delete m_LineMesh;
    m_LineMesh = nullptr;
    delete m_Ball;
    m_Ball = nullptr;
}

namespace {
// Techniques need a current rendering context with the entry points loaded.
bool RenderingContextCurrent() {
    // glCreateProgram is a GLEW function pointer that stays null until GLEW has loaded it, so a
    // current context alone is not enough.
    return glXGetCurrentContext() != nullptr && glCreateProgram != nullptr;
}

// The GPU form of a default wire: the thick lines are drawn with it.
CGraphicMesh* MakeLineMesh(C3dWorld* world) {
    // The wire lives only during this call; the mesh made from it goes to the caller, which has to
    // delete it.
    C3dObjectWire wire;
    wire.Initialize(world);
    return MakePrimitiveGraphicMesh(wire);
}
} // namespace

// May be called repeatedly: techniques and helper objects of an earlier run are replaced.
// DisplayWorld calls it when m_NeedInitialize is set.
void C3dWorld::Initialize(C3dCamera*) {
    m_RubberBandShown = 0;
    delete m_LightingTechnique;
    m_LightingTechnique = nullptr;
    delete m_PickingTechnique;
    m_PickingTechnique = nullptr;
    // Without a usable context both techniques stay null, and RenderScene and the picking methods
    // then return without drawing.
    if (RenderingContextCurrent()) {
        m_LightingTechnique = new LightingTechnique;
        m_LightingTechnique->Init();
        m_PickingTechnique = new PickingTechnique;
        m_PickingTechnique->Init();
    }

    // Directions and centres placed by attachments follow the geometry they were picked on.
    m_EngineList.Initialize(this);
    const int n = m_ObjectArray.GetCount();
    for (int i = 0; i < n; ++i) {
        // The call comes before the object's work, with a position counted from 1: four objects
        // report 1, 2, 3, 4.
        if (Vexel.m_pfnProgress) Vexel.m_pfnProgress("Initializing objects..", n, i + 1, n, 0);
        m_ObjectArray.GetAt(i)->Initialize(this);
    }
    // The closing call has a null text and 1 as its last argument, where the calls in the loop
    // pass 0.
    if (Vexel.m_pfnProgress) Vexel.m_pfnProgress(nullptr, 0, 0, 0, 1);

    // The auxiliary objects of a former Initialize go; making new ones takes no object number.
    DeleteAuxiliaryObjects();
    {
        // The counters go back when keep leaves this block, so an auxiliary object made outside
        // the braces would use up a number.
        vexel::CNamingCountersKeeper keep;
        m_Ball = new CBall(this);
        m_LineMesh = MakeLineMesh(this);
        m_AxisTriad.Initialize(this);
    }

    // While this is set, picking draws that one object alone; null lets a pick reach the whole
    // world again.
    m_OldSelectedObject = nullptr;
    m_NeedInitialize = 0;
    m_NormalFrame = false;
    m_OpaqueSelection = 0;
}

// Works in two passes: first the source pointers of the top-level clones are filled from their
// names, then each top-level object initialises its clones. With a single pass, a clone could be
// set up before the source pointer of another clone it builds on was known.
void C3dWorld::InitializeCloneObjects() {
    for (int i = 0; i < m_ObjectArray.GetCount(); ++i) {
        C3dObject* object = m_ObjectArray.GetAt(i);
        CString sourceName;
        C3dObject** source = nullptr;
        // source receives the address of the clone's own pointer, so the assignment below writes
        // straight into the object. If the name is not found, that pointer keeps its former value.
        if (object->GetCloneSource(sourceName, source) && source) {
            if (C3dObject* found = FindObject(sourceName, nullptr))
                *source = found;
            else
                ShowLibraryMessage("Clone object invalid.  Original object\r\ncould not be found.");
        }
    }
    for (int i = 0; i < m_ObjectArray.GetCount(); ++i)
        m_ObjectArray.GetAt(i)->InitializeCloneObjects(this);
}

// ---- object tree -----------------------------------------------------------------------------------

void C3dWorld::AddObject(C3dObject* object, C3dObject* parent) {
    // With a parent, the whole registration is left to AddChildObject; the steps below serve
    // top-level objects only.
    if (!object) return;
    if (parent) {
        parent->AddChildObject(object, this);
        return;
    }
    AddLight(object);
    m_ObjectArray.Append(object);
    object->Parent = nullptr;
    // Parent is cleared first, so the expressions are updated for an object without a parent.
    object->UpdateParentExpr();
}

void C3dWorld::AddLight(C3dObject* object) {
    if (object && object->ObjectType == 1) m_LightArray.Append(object);
}

// Walks the whole subtree, because a light may hang below an object that is not a light itself. It
// reads the children, so it has to run before they are deleted.
void C3dWorld::RemoveLightObject(C3dObject* object) {
    if (!object) return;
    if (object->ObjectType == 1) m_LightArray.Remove(object);
    for (int i = 0; i < object->Children.GetCount(); ++i)
        RemoveLightObject(object->Children.GetAt(i));
}

void C3dWorld::InitializeLights(C3dCamera* camera) {
    ::InitializeLights(this, camera);
}

C3dObject* C3dWorld::FindObject(CString name, C3dObject* after) {
    return m_ObjectArray.Find(name, after, 1);
}

C3dObject* C3dWorld::FindObjectByFileName(CString path, C3dObject* after) {
    return m_ObjectArray.FindByFile(path, after, 1);
}

C3dObject* C3dWorld::FindObject(C3dObject* object) {
    return object ? m_ObjectArray.Find(object) : nullptr;
}

// Takes the object and its subtree out of the world without deleting them; the caller is then
// responsible for them. DeleteObject is the variant that frees them.
void C3dWorld::RemoveObject(C3dObject* object) {
    if (!object) return;
    RemoveLightObject(object);
    if (object->Parent)
        object->Parent->Children.Remove(object);
    else
        m_ObjectArray.Remove(object);
}

void C3dWorld::DeleteObject(C3dObject* object) {
    if (!object) return;
    // The pairs point at the objects that are about to go.
    m_PairCompArray.Delete(object);
    // The vector grows while it is being walked, so the loop goes by index: a range-based loop
    // would break when push_back moves the storage. For an object with children A and B, and C
    // below A, the result is object, A, B, C.
    std::vector<C3dObject*> gone{object};
    for (size_t i = 0; i < gone.size(); ++i)
        for (int c = 0; c < gone[i]->Children.GetCount(); ++c) gone.push_back(gone[i]->Children.GetAt(c));
    // Each object of the subtree is cleared from the functions, not just the topmost, and while
    // the pointers are still valid.
    for (C3dObject* o : gone) m_MachFuncArray.ClearObj(o);
    RemoveLightObject(object);
    if (object->Parent)
        object->Parent->Children.Delete(object);
    else
        m_ObjectArray.Delete(object);
    // Only pointers are compared: nothing that went is read.
    for (C3dObject** ref : {&m_SelectedObject, &m_AssemChild, &m_AssemParent, &m_OldSelectedObject})
        if (*ref && !FindObject(*ref)) *ref = nullptr;
    // Comes last, when the tree no longer holds the deleted objects.
    DeleteAttachObjectNames();
}

void C3dWorld::RebuildAllObjects() {
    for (int i = 0; i < m_ObjectArray.GetCount(); ++i)
        m_ObjectArray.GetAt(i)->Rebuild();
}

// Visits the whole tree itself: ShowObject is called for the top-level objects here and for their
// descendants in ShowHideChildren.
void C3dWorld::ShowHideAllObjects(int show) {
    for (int i = 0; i < m_ObjectArray.GetCount(); ++i) {
        C3dObject* object = m_ObjectArray.GetAt(i);
        object->ShowObject(this, show);
        ShowHideChildren(object, show);
    }
}

void C3dWorld::ShowHideChildren(C3dObject* object, int show) {
    if (!object) return;
    for (int i = 0; i < object->Children.GetCount(); ++i) {
        C3dObject* child = object->Children.GetAt(i);
        child->ShowObject(this, show);
        ShowHideChildren(child, show);
    }
}

// Only top-level objects are called here, unlike in ShowHideAllObjects; passing the mode on to
// children is up to the object.
void C3dWorld::SetDisplayMode(unsigned int mode) {
    m_DisplayMode = mode;
    for (int i = 0; i < m_ObjectArray.GetCount(); ++i)
        m_ObjectArray.GetAt(i)->SetDisplayMode(mode);
}

void C3dWorld::RenameAttachObjectNames(CString oldName, CString newName) {
    for (int i = 0; i < m_ObjectArray.GetCount(); ++i)
        m_ObjectArray.GetAt(i)->RenameAttachObjectNames(oldName, newName);
}

void C3dWorld::DeleteAttachObjectNames() {
    for (int i = 0; i < m_ObjectArray.GetCount(); ++i)
        m_ObjectArray.GetAt(i)->DeleteAttachObjectNames(this);
}

// ---- axes ------------------------------------------------------------------------------------------

C3dObject* C3dWorld::GetObjectFromEngine(C3dObjectEngin* engine) {
    // The search goes depth first, a whole subtree before the next top-level object. The engine
    // must not be null, since null would match the first object without an axis.
    for (int i = 0; i < m_ObjectArray.GetCount(); ++i) {
        C3dObject* object = m_ObjectArray.GetAt(i);
        if (object->Engine == engine) return object;
        if (C3dObject* found = GetChildObjectFromEngine(object, engine)) return found;
    }
    return nullptr;
}

C3dObject* C3dWorld::GetChildObjectFromEngine(C3dObject* object, C3dObjectEngin* engine) {
    if (!object) return nullptr;
    for (int i = 0; i < object->Children.GetCount(); ++i) {
        C3dObject* child = object->Children.GetAt(i);
        if (child->Engine == engine) return child;
        if (C3dObject* found = GetChildObjectFromEngine(child, engine)) return found;
    }
    return nullptr;
}

void C3dWorld::RemoveNoObjectEngin() {
    for (POSITION pos = m_EngineList.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the entry is removed, so removing at leaves the walk intact.
        const POSITION at = pos;
        auto* engine = static_cast<C3dObjectEngin*>(m_EngineList.GetNext(pos));
        if (!GetObjectFromEngine(engine)) {
            m_EngineList.RemoveAt(at);
            delete engine;
        }
    }
}

// ---- colours and materials -------------------------------------------------------------------------

void C3dWorld::AddColor(C3dColor* colour) {
    if (colour) m_ColorList.Append(colour);
}

// Appends new colour objects with alpha 1 and does not look at what the list already holds.
// Returns 0 for a null list.
int C3dWorld::CreateDefColors(C3dColorList* list) {
    struct Def {
        const char* name;
        float r, g, b;
    };
    static const Def defs[] = {{"Black", 0, 0, 0},
                               {"White", 1, 1, 1},
                               {"Red", 1, 0, 0},
                               {"Green", 0, 1, 0},
                               {"Blue", 0, 0, 1},
                               {"Yellow", 1, 1, 0.3f},
                               {"Brown", 0.6f, 0.4f, 0},
                               {"Orange", 1, 0.5f, 0.25f},
                               {"Purple", 0.7f, 0, 0.7f},
                               {"Cyan", 0, 0.7f, 0.7f},
                               {"Magenta", 1, 0, 1},
                               {"DarkGray", 0.5f, 0.5f, 0.5f},
                               {"LightGray", 0.7f, 0.7f, 0.7f},
                               {"DarkRed", 0.5f, 0, 0},
                               {"LightRed", 1, 0.3f, 0.3f},
                               {"DarkGreen", 0, 0.5f, 0},
                               {"LightGreen", 0.3f, 1, 0.3f},
                               {"DarkBlue", 0, 0, 0.5f},
                               {"LightBlue", 0, 1, 1}};
    if (!list) return 0;
    for (const Def& d : defs)
        list->Append(C3dColor::Create(d.name, d.r, d.g, d.b, 1));
    return 1;
}

int C3dWorld::CreateDefMaterials(C3dMaterialList* list) {
    struct Def {
        const char* name;
        float ambient, diffuse, specular, power, reflection, translucency, refraction;
    };
    // Grey levels; alpha 1, emissive (0, 0, 0, 0).
    static const Def defs[] = {{"<None>", 0, 0, 0, 0, 0, 0, 0},
                               {"Shiny", 0.1f, 1, 1, 20, 0, 0, 0},
                               {"Matte", 0.1f, 0.2f, 0.2f, 10, 0, 0, 0},
                               {"Metallic", 0.1f, 0.5f, 0.6f, 6, 0.25f, 0, 0},
                               {"Reflective", 0.1f, 0.5f, 0.5f, 7, 0.5f, 0, 0},
                               {"Mirror", 0, 0, 1, 20, 1, 0, 0},
                               {"Glass", 0, 0, 0.2f, 6, 0.15f, 1, 1.56f}};
    if (!list) return 0;
    // One grey level serves red, green and blue, so Matte gets the ambient colour (0.1, 0.1, 0.1,
    // 1). The last arguments go in another order than the table's columns: power, refraction,
    // reflection, translucency. Glass thus passes 6, 1.56, 0.15, 1.
    for (const Def& d : defs)
        list->Append(C3dMaterial::Create(d.name, d.ambient, d.ambient, d.ambient, 1, d.diffuse, d.diffuse,
                                         d.diffuse, 1, d.specular, d.specular, d.specular, 1, 0, 0, 0, 0,
                                         d.power, d.refraction, d.reflection, d.translucency));
    return 1;
}

int C3dWorld::LoadDefMaterials(C3dMaterialList* list) {
    if (!list) return 1;
    const CString folder = Vexel.GetInstallDirectory();
    // An empty folder is tested first, so no path starting at the root is tried. If the file
    // cannot be loaded, the built-in set takes its place.
    if (folder.IsEmpty() || !list->LoadMaterials(folder + "/Materials/Default.mtl")) CreateDefMaterials(list);
    return 1;
}

void C3dWorld::AddMaterial(C3dMaterial* material) {
    // The list takes over this very object, and it goes with the world; CreateMaterial appends a
    // copy and leaves the original to the caller.
    if (material) m_MaterialList.Append(material);
}

void C3dWorld::CreateMaterial(C3dMaterial* material) {
    if (!material) return;
    C3dMaterial* copy = C3dMaterial::Create();
    copy->Copy(material);
    m_MaterialList.Append(copy);
}

// Names are compared without regard to case, and the first match wins, so "Steel" also finds
// "STEEL".
C3dMaterial* C3dWorld::FindMaterial(const char* name) {
    if (!name) return nullptr;
    for (POSITION pos = m_MaterialList.GetHeadPosition(); pos;) {
        C3dMaterial* material = m_MaterialList.GetNext(pos);
        if (material->m_strName.CompareNoCase(name) == 0) return material;
    }
    return nullptr;
}

int C3dWorld::IsMaterialUsed(C3dMaterial* material) {
    if (!material) return 0;
    for (int i = 0; i < m_ObjectArray.GetCount(); ++i)
        if (m_ObjectArray.GetAt(i)->IsMaterialUsed(material)) return 1;
    return 0;
}

// Objects let go of the material before it is freed. One that is not in this world's list is left
// alone.
void C3dWorld::DeleteMaterial(C3dMaterial* material) {
    if (!material || !m_MaterialList.Find(material)) return;
    for (int i = 0; i < m_ObjectArray.GetCount(); ++i)
        m_ObjectArray.GetAt(i)->DeleteMaterial(material);
    m_MaterialList.Delete(material);
}

// Makes the object use materials from this world's list, matched by name. When a name is already
// there, the world's material is used even if its values differ. The loop then does the same for
// the top-level objects.
void C3dWorld::CopyAndReplaceMaterials(C3dObject* object) {
    if (!object) return;
    auto worldMaterial = [this](C3dMaterial* used) {
        C3dMaterial* found = FindMaterial(used->m_strName);
        if (!found) {
            CreateMaterial(used);
            // CreateMaterial returns nothing, so the copy is fetched by name.
            found = FindMaterial(used->m_strName);
        }
        return found;
    };
    if (object->Material) object->ReplaceMaterial(worldMaterial(object->Material));
    for (int i = 0; i < m_ObjectArray.GetCount(); ++i) {
        C3dObject* top = m_ObjectArray.GetAt(i);
        if (top->Material) top->ReplaceMaterial(worldMaterial(top->Material));
    }
}

// ---- textures --------------------------------------------------------------------------------------

CTexture* C3dWorld::AddTexture(const char* path) {
    if (!path) return nullptr;
    // A path already loaded returns the existing texture, so objects naming the same path share
    // one. The array owns it, not the caller.
    if (CTexture* texture = m_TextureArray.Find(CString(path))) return texture;
    CTexture* texture = CTexture::Create(path);
    if (!texture) return nullptr;
    m_TextureArray.Append(texture);
    texture->m_bHeldByList = 1;
    texture->m_bNeedsUpload = 1;
    return texture;
}

// Background maps count as use too, so a texture shown only behind the scene is kept by
// DeleteTexture.
int C3dWorld::IsTextureUsed(CTexture* texture) {
    if (!texture) return 0;
    for (int i = 0; i < m_ObjectArray.GetCount(); ++i)
        if (m_ObjectArray.GetAt(i)->IsTextureUsed(texture)) return 1;
    return m_BkgndTextureArray.Find(texture) ? 1 : 0;
}

void C3dWorld::DeleteTexture(CTexture* texture) {
    if (texture && !IsTextureUsed(texture)) m_TextureArray.Delete(texture);
}

void C3dWorld::DeleteAllUnusedTextures() {
    // Runs from the end, because a deletion moves later entries down. Deleting index 1 of three
    // moves entry 2 to index 1; going upwards would skip it.
    for (int i = m_TextureArray.GetCount() - 1; i >= 0; --i)
        DeleteTexture(m_TextureArray.GetAt(i));
}

CTextureMap* C3dWorld::AddBkgndTexture(const char* path) {
    CTexture* texture = AddTexture(path);
    if (!texture) return nullptr;
    // The map's number is the count before it is added, so the first gets 0. If no map can be
    // made, the texture still stays in m_TextureArray.
    CTextureMap* map = CTextureMap::Create(texture, m_BkgndTextureArray.GetCount());
    if (map) m_BkgndTextureArray.Append(map);
    return map;
}

void C3dWorld::DeleteBkgndTexture(CTextureMap* map) {
    if (map && m_BkgndTextureArray.Find(map)) m_BkgndTextureArray.Delete(map);
}

// ---- naming counters -------------------------------------------------------------------------------

namespace {
// A counter at 0 stays there: an unsigned step below it would give the next object number 4294967295.
void StepBack(unsigned int& counter) {
    if (counter > 0) --counter;
}
} // namespace

void C3dWorld::DecreaseExtrNameNum() {
    StepBack(vexel::SplineExtrudeNameNum());
}
void C3dWorld::DecreaseLatheNameNum() {
    StepBack(vexel::SplineLatheNameNum());
}
void C3dWorld::DetermineObjectCopyNum(int number) {
    // The number has to be 0 or more: the cast would turn -1 into 4294967295.
    vexel::ObjectCopyNum() = static_cast<unsigned int>(number);
}
void C3dWorld::DetermineToolNum(int number) {
    vexel::ToolNameNum() = static_cast<unsigned int>(number);
}

// ---- value extraction ------------------------------------------------------------------------------

void C3dWorld::ExtractStr(CString line, CString& value) {
    // Takes the text between the first "<" and the first ">": "Name < Box 1 >" has them at 5 and
    // 13, and the seven characters between trim to "Box 1". With neither bracket both positions
    // are -1 and the value is emptied.
    const int open = line.Find('<');
    const int close = line.Find('>');
    if (open < close) {
        value = line.Mid(open + 1, close - open - 1);
        value.Trim(" \t");
    } else
        value.Empty();
}

// Runs to the last ">", so the value may contain that sign itself, and trims only the right end.
// From "< a > b >" it takes " a > b" with the leading blank, where ExtractStr gives "a".
void C3dWorld::ExtractStrFromRight(CString line, CString& value) {
    const int open = line.Find('<');
    const int close = line.ReverseFind('>');
    if (open < close) {
        value = line.Mid(open + 1, close - open - 1);
        value.TrimRight(" \t");
    } else
        value.Empty();
}
