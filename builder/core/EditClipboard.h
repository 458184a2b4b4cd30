#pragma once
// The object that Cut took out of its model, owned by the program until it is pasted or replaced,
// and the flag that makes object deletion ask first. The cut object carries no reference into the
// model it came from: its axes and materials are copies of its own, so it outlives that model.

#include "fw/String.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class C3dMaterial;
class CTextureMap;
class C3dObject;
class C3dObjectEngin;
class C3dWorld;

namespace dravik {

class CEditClipboard {
public:
    CEditClipboard() = default;
    ~CEditClipboard();
    CEditClipboard(const CEditClipboard&) = delete;
    CEditClipboard& operator=(const CEditClipboard&) = delete;

    // Takes the object out of the world as deleting it would drop the world's references to it
    // (collision pairs, machine functions, clones, picking restriction, assembly picks); its linear and
    // rotary axes and its materials become copies held here, other axes are dropped, its textures are
    // kept by file name. A held object is discarded first.
    void Cut(C3dWorld* world, C3dObject* object);
    // Hands the object over: its axes join the world's axis list and its materials become world
    // materials; the caller inserts it. Null when nothing is held.
    C3dObject* TakeForPaste(C3dWorld* world);
    // Deletes the held object.
    void Discard();
    C3dObject* GetCutObject() const { return m_object; }

    int ConfirmObjectDeletion = 1;

private:
    C3dObject* m_object = nullptr;
    std::vector<C3dObjectEngin*> m_engines;
    // The copies made of each material of the model it came from.
    std::map<C3dMaterial*, std::unique_ptr<C3dMaterial>> m_materials;
    std::vector<std::pair<CTextureMap*, CString>> m_textures;
};

// The program's clipboard.
CEditClipboard& EditClipboard();

// Drops the world's references into the object's subtree, as a deletion does, without deleting it.
void DropReferencesTo(C3dWorld* world, C3dObject* object);
// True when candidate is object or lies in its subtree.
bool IsInSubtree(const C3dObject* object, const C3dObject* candidate);

} // namespace dravik
