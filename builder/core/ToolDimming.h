#pragma once
// Dimming of the model while the assembly tool is open. The alphas the objects had before are kept
// here, in the tool, so undoing the dimming gives every object its own alpha back and leaves the
// objects' colour expressions alone.

#include <map>
#include <vector>

class C3dObject;
class C3dWorld;

namespace dravik {

class CToolDimming {
public:
    // The world's top-level objects that are no lights, parts, fixtures or tools, with those of their
    // descendants that are no parts, fixtures or tools.
    void CollectDimmableObjects(C3dWorld* world);
    const std::vector<C3dObject*>& Objects() const { return m_objects; }
    bool HasSavedAlpha(const C3dObject* object) const { return m_saved.count(object) != 0; }
    // Keeps the object's alpha before a tool changes it (parts and tools the list leaves out too), so
    // that the restore gives it back; an alpha already kept stays.
    void Remember(C3dObject* object);
    // The alpha kept for the object, or the fallback when none was kept.
    float SavedAlpha(const C3dObject* object, float fallback) const {
        auto found = m_saved.find(object);
        return found == m_saved.end() ? fallback : found->second;
    }

private:
    friend void SetToolTransparency(CToolDimming* tool, double alpha, int save);
    std::vector<C3dObject*> m_objects;
    std::map<const C3dObject*, float> m_saved;
};

// Alpha other than 1: every listed object but lights takes the alpha (its own alpha saved first when
// save is 1, or when it was never saved). Alpha 1: every object still in the world whose alpha was
// kept gets it back; the others keep theirs. Views are redrawn.
// Nothing without an active model.
void SetToolTransparency(CToolDimming* tool, double alpha, int save);

} // namespace dravik
