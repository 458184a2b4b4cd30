// A grouping node: an object without geometry of its own that holds children, so that a sub-assembly
// can be placed, moved by an axis, shown or hidden as one.
#pragma once

#include "vexel/3dObject.h"

class C3dObjectNode : public C3dObject {
    DECLARE_DYNCREATE(C3dObjectNode)
public:
    C3dObjectNode();
    ~C3dObjectNode() override = default;
    using C3dObject::Serialize;
    // A new node named after this one with "_%d" and the world's copy number, then the base copy.
    C3dObject* CreateCopy(int withChildren, int unused) override;
    void Serialize(CArchive& ar, int version, C3dWorld* world) override;
};

namespace vexel {
// Number in the name of the next node ("NODE_%u"); 0 at library start and in every new world.
unsigned int& NodeCounter();
} // namespace vexel
