/*
 * Swaps the alpha of the model's objects for a temporary one and puts the original back on
 * request. SetToolTransparency refills the object list from the active world on each call, so
 * objects added since the last call are dimmed too. The saved alphas outlive the calls: they build
 * up while alpha is not 1, and a call with exactly 1 writes them back and empties the map.
 */
#include "core/ToolDimming.h"

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"

#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"

namespace dravik {

namespace {

bool IsMachineObject(const C3dObject* o) {
    return o->IsKindOfName("C3dObjectPart") || o->IsKindOfName("C3dObjectFixture") ||
           o->IsKindOfName("C3dObjectTool");
}

// Lights stay out with their subtrees; a part or tool stays out itself while its children come in.
void CollectChildren(C3dObject* object, std::vector<C3dObject*>& out) {
    for (int i = 0; i < object->Children.GetCount(); ++i) {
        C3dObject* child = object->Children.GetAt(i);
        if (child->IsLight()) continue;
        if (!IsMachineObject(child)) out.push_back(child);
        CollectChildren(child, out);
    }
}

} // namespace

void CToolDimming::CollectDimmableObjects(C3dWorld* world) {
    m_objects.clear();
    if (!world) return;
    for (int i = 0; i < world->m_ObjectArray.GetCount(); ++i) {
        C3dObject* top = world->m_ObjectArray.GetAt(i);
        if (top->IsLight() || IsMachineObject(top)) continue;
        m_objects.push_back(top);
        CollectChildren(top, m_objects);
    }
}

void CToolDimming::Remember(C3dObject* object) {
    if (object && !HasSavedAlpha(object)) m_saved[object] = object->Color.m_fAlpha;
}

void SetToolTransparency(CToolDimming* tool, double alpha, int save) {
    CModelDocument* document = nullptr;
    C3dWorld* world = nullptr;
    GetActiveDocWorld(&document, &world);
    if (!tool || !world) return;
    tool->CollectDimmableObjects(world);
    for (C3dObject* object : tool->m_objects) {
        if (object->IsLight()) continue;
        if (alpha != 1.0) {
            // With save 1 the current alpha replaces one already kept, which suits the first
            // dimming. With 0, a second call at 0.3 keeps the 0.8 saved earlier instead of the 0.3
            // now showing.
            if (save == 1 || !tool->HasSavedAlpha(object)) tool->m_saved[object] = object->Color.m_fAlpha;
            C3dColor colour;
            colour.SetColor(&object->Color);
            colour.m_fAlpha = static_cast<float>(alpha);
            object->SetColor4fv(&colour, 0);
        }
    }
    if (alpha == 1.0) {
        // Every object whose alpha was kept, listed or not; one added meanwhile was never dimmed.
        for (const auto& [object, saved] : tool->m_saved) {
            // The object may have been deleted since its alpha was kept, so the pointer serves as
            // a lookup key until the world finds it.
            C3dObject* live = world->FindObject(const_cast<C3dObject*>(object));
            if (!live) continue;
            C3dColor colour;
            colour.SetColor(&live->Color);
            colour.m_fAlpha = saved;
            live->SetColor4fv(&colour, 0);
        }
        tool->m_saved.clear();
    }
    document->RedrawViews();
}

} // namespace dravik
