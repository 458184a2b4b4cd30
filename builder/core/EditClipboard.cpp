/*
 * Moves one object subtree out of a world into a holder, and later hands it to the same or another
 * world. Cut clears the world's pointers into the subtree, unhooks the object, then walks it and
 * replaces axes and materials by copies and textures by file names. TakeForPaste resolves these
 * against the receiving world and gives up ownership, so its caller must insert the object or
 * delete it. Whatever is still held goes through Discard, which also runs before a new cut and at
 * destruction.
 */
#include "core/EditClipboard.h"

#include "vexel/3dMaterial.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectClone.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dTriangleGroup.h"
#include "vexel/Texture.h"
#include "vexel/TextureMap.h"
#include "vexel/3dWorld.h"

#include <functional>

namespace dravik {

namespace {

// Visits an object before its children; a null object simply ends that branch.
void Walk(C3dObject* object, const std::function<void(C3dObject*)>& visit) {
    if (!object) return;
    visit(object);
    for (int i = 0; i < object->Children.GetCount(); ++i)
        Walk(object->Children.GetAt(i), visit);
}

void WalkWorld(C3dWorld* world, const std::function<void(C3dObject*)>& visit) {
    for (int i = 0; i < world->m_ObjectArray.GetCount(); ++i)
        Walk(world->m_ObjectArray.GetAt(i), visit);
}

// The engine's Copy fills the object passed to it, the reverse of C3dMaterial::Copy in Cut, which
// reads from its argument. A null engine fails both casts and gives null.
C3dObjectEngin* CopyEngine(C3dObjectEngin* engine) {
    if (auto* linear = dynamic_cast<C3dObjectEnginLinear*>(engine)) {
        auto* copy = new C3dObjectEnginLinear;
        linear->Copy(copy);
        return copy;
    }
    if (auto* rotary = dynamic_cast<C3dObjectEnginRotary*>(engine)) {
        auto* copy = new C3dObjectEnginRotary;
        rotary->Copy(copy);
        return copy;
    }
    return nullptr; // tracks live in the engine context of their model
}

} // namespace

bool IsInSubtree(const C3dObject* object, const C3dObject* candidate) {
    // Climbs the Parent links, so the cost is the depth of candidate, and a null candidate gives
    // false.
    for (const C3dObject* o = candidate; o; o = o->Parent)
        if (o == object) return true;
    return false;
}

void DropReferencesTo(C3dWorld* world, C3dObject* object) {
    if (!world || !object) return;
    world->m_PairCompArray.Delete(object);
    Walk(object, [world](C3dObject* o) { world->m_MachFuncArray.ClearObj(o); });
    // Clones elsewhere in the model that draw a part of the subtree keep only the name.
    WalkWorld(world, [object](C3dObject* o) {
        auto* clone = dynamic_cast<C3dObjectClone*>(o);
        // Clones inside the subtree are passed over here; Cut settles those that draw something
        // outside it.
        if (!clone || IsInSubtree(object, clone) || !clone->m_ClonedObject) return;
        if (IsInSubtree(object, clone->m_ClonedObject)) {
            clone->m_OriginalName = clone->m_ClonedObject->Name;
            clone->m_ClonedObject = nullptr;
        }
    });
    // Looping over the addresses of the fields lets the body reset the fields themselves, also
    // when one points deep into the subtree.
    for (C3dObject** ref :
         {&world->m_SelectedObject, &world->m_AssemChild, &world->m_AssemParent, &world->m_OldSelectedObject})
        if (*ref && IsInSubtree(object, *ref)) *ref = nullptr;
}

CEditClipboard::~CEditClipboard() {
    Discard();
}

void CEditClipboard::Discard() {
    m_textures.clear();
    // The object goes before the axes and materials it points to. After a paste the pointer is
    // null and the lists are empty, so nothing is deleted twice.
    delete m_object;
    m_object = nullptr;
    for (C3dObjectEngin* engine : m_engines)
        delete engine;
    m_engines.clear();
    m_materials.clear();
}

void CEditClipboard::Cut(C3dWorld* world, C3dObject* object) {
    if (!world || !object) return;
    Discard();
    DropReferencesTo(world, object);
    world->RemoveObject(object);
    object->Parent = nullptr;
    object->ParentExpr = "";
    Walk(object, [this, object](C3dObject* o) {
        if (o->Engine) {
            C3dObjectEngin* copy = CopyEngine(o->Engine);
            if (copy) m_engines.push_back(copy);
            // Null for an axis that CopyEngine does not copy, which leaves the object without one.
            o->Engine = copy;
        }
        auto own = [this](C3dMaterial* material) -> C3dMaterial* {
            if (!material) return nullptr;
            // One copy per original, so sharing survives: three objects using one material all end
            // up with the same single copy. The original's address serves only as a key and is not
            // followed after the cut.
            auto& copy = m_materials[material];
            if (!copy) {
                copy = std::make_unique<C3dMaterial>();
                copy->Copy(material);
            }
            return copy.get();
        };
        auto keepTextures = [this](CTextureMapArray& maps) {
            for (int i = 0; i < maps.GetCount(); ++i) {
                CTextureMap* map = maps.GetAt(i);
                if (!map || !map->m_pTexture) continue;
                // The map belongs to the cut subtree, so this pointer is valid only while that
                // subtree exists.
                m_textures.emplace_back(map, map->m_pTexture->m_strFileName);
                map->m_pTexture = nullptr;
            }
        };
        o->Material = own(o->Material);
        keepTextures(o->TextureMaps);
        // Mesh groups carry materials and textures of their own, besides those of the object.
        if (auto* mesh = dynamic_cast<C3dObjectMesh*>(o))
            for (POSITION pos = mesh->m_Groups.GetHeadPosition(); pos;) {
                C3dTriangleGroup* group = mesh->m_Groups.GetNext(pos);
                group->m_Material = own(group->m_Material);
                keepTextures(group->m_Textures);
            }
        // A clone inside the subtree that draws an object outside it keeps only the name.
        if (auto* clone = dynamic_cast<C3dObjectClone*>(o))
            if (clone->m_ClonedObject && !IsInSubtree(object, clone->m_ClonedObject)) {
                clone->m_OriginalName = clone->m_ClonedObject->Name;
                clone->m_ClonedObject = nullptr;
            }
    });
    // The originals are carried by no object of the model any more.
    world->RemoveNoObjectEngin();
    m_object = object;
}

C3dObject* CEditClipboard::TakeForPaste(C3dWorld* world) {
    if (!m_object || !world) return nullptr;
    C3dObject* object = m_object;
    // From here on neither Discard nor the destructor deletes the object.
    m_object = nullptr;
    for (C3dObjectEngin* engine : m_engines)
        world->m_EngineList.Append(engine);
    // Cleared without deleting, since the world's list now holds these axes.
    m_engines.clear();
    // Each material becomes the world's material of that name, made when the world has none.
    for (auto& [original, copy] : m_materials) {
        (void)original;
        // The lookup goes by name alone: if the world already has a material of that name, it is
        // used even when its properties differ from the copy's.
        C3dMaterial* own = world->FindMaterial(copy->m_strName.GetString());
        if (!own) {
            world->CreateMaterial(copy.get());
            own = world->FindMaterial(copy->m_strName.GetString());
        }
        if (own) Walk(object, [own](C3dObject* o) { o->ReplaceMaterial(own); });
    }
    // Destroys the copies, so the replacement walks above have to come first.
    m_materials.clear();
    for (auto& [map, file] : m_textures)
        map->m_pTexture = world->AddTexture(file.GetString());
    m_textures.clear();
    world->m_EngineList.SetIndex();
    return object;
}

CEditClipboard& EditClipboard() {
    // Built on the first call and destroyed at program exit, when a cut object that was never
    // pasted is deleted.
    static CEditClipboard clipboard;
    return clipboard;
}

} // namespace dravik
