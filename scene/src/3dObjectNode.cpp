/*
 * Implements a scene object that adds no geometry or fields of its own here: it takes a numbered
 * name and leaves its block contents and copying to the base class.
 */
#include "vexel/3dObjectNode.h"

#include <charconv>

#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"

IMPLEMENT_DYNCREATE(C3dObjectNode, C3dObject)

namespace vexel {
unsigned int& NodeCounter()
{
    static unsigned int counter = 0;
    return counter;
}
} // namespace vexel

namespace {
// The initialiser runs at load time and has numbering restart at NODE_0 when the library state is
// reset.
const bool registered = (vexel::AddLibraryStateReset([] { vexel::NodeCounter() = 0; }), true);
}

C3dObjectNode::C3dObjectNode()
{
    ObjectType = 8;
    SolidColor = 1;
    char name[16] = "NODE_";
    // Digits start after the five letters of the prefix. to_chars writes no terminator, so the
    // length is passed on.
    const auto end = std::to_chars(name + 5, name + sizeof name, vexel::NodeCounter()++).ptr;
    Name = CString(name, static_cast<int>(end - name));
}

void C3dObjectNode::Serialize(CArchive& ar, int version, C3dWorld* world)
{
    if (!ar.IsStoring()) {
        C3dObject::Serialize(ar, version, world);
        return;
    }
    WriteDefinitionLine(ar, "\r\n");
    WriteDefinitionLine(ar, "%sC3dObjectNode {\r\n", DefinitionIndent.GetString());
    C3dObject::Serialize(ar, version, world);
    WriteDefinitionLine(ar, "%s}\r\n", DefinitionIndent.GetString());
}

C3dObject* C3dObjectNode::CreateCopy(int withChildren, int unused)
{
    auto* copy = new C3dObjectNode;
    copy->Name.Format("%s_%d", Name.GetString(), static_cast<int>(vexel::ObjectCopyNum()));
    Copy(copy, withChildren, unused);
    return copy;
}
