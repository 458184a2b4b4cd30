// The walk of an assembly's components shared by the STEP readers: instances compose their
// placement, prototypes read their content and hand its root node to the visitor, catalogs take
// their default child, virtual components all children. The visitor's Context travels by value:
// what the root node's walk returns is the context of the prototype's child components.
#pragma once

#include "Kit.h"

namespace corvane {

// Visitor: void EnterComponent(const KitComponent&, Context&);
//          Context WalkRoot(KitNode& root, const Placement&, Context, KitComponent&);
template <class Visitor, class Context>
void WalkAssembly(KitComponent& component, const Placement& placement, Context context, Visitor& visitor) {
    visitor.EnterComponent(component, context);
    auto walkChild = [&](int index, const Placement& at) {
        if (index < 0 || index >= component.ChildCount()) return;
        if (KitComponent* child = component.Child(index)) WalkAssembly(*child, at, context, visitor);
    };
    switch (component.Kind()) {
    case KitInstance: {
        const Placement composed = Compose(placement, component.Transfo());
        for (int i = 0; i < component.ChildCount(); ++i)
            walkChild(i, composed);
        break;
    }
    case KitPrototype: {
        // Without content, or with content that cannot be read, the prototype and its children are skipped.
        if (component.Availability() == 0) return;
        int status = 0;
        KitNode* root = component.ReadContent(status);
        if (status != 0 || !root) {
            if (root) component.EndRead();
            return;
        }
        visitor.EnterComponent(component, context);
        context = visitor.WalkRoot(*root, placement, context, component);
        component.EndRead();
        for (int i = 0; i < component.ChildCount(); ++i)
            walkChild(i, placement);
        break;
    }
    case KitCatalog:
        walkChild(component.DefaultChildIndex(), placement);
        break;
    case KitVirtual:
        for (int i = 0; i < component.ChildCount(); ++i)
            walkChild(i, placement);
        break;
    default:
        break;
    }
}

} // namespace corvane
