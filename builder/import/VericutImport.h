// Vendor machine import into a world: objects per component or model, axes from the links, placement,
// colours, home and tool-change values, limits and collision pairs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "VendorMachine.h"

class C3dObject;
class C3dObjectEngin;
class C3dWorld;

namespace machimport {

// Spindle numbers of rotary SPINDLE axes; set back to 0 by every polygon file read.
int& VendorSpindleCounter();

// What an import added to a world, so that a failed import can take it out again.
class ImportStaging {
public:
    explicit ImportStaging(C3dWorld* world) : m_world(world) {}
    ~ImportStaging();
    ImportStaging(const ImportStaging&) = delete;
    ImportStaging& operator=(const ImportStaging&) = delete;

    // Adds the object (sets its unit, initialises and rebuilds it) and records it.
    void AddObject(C3dObject* object, C3dObject* parent);
    void AddAxis(C3dObjectEngin* axis);
    // Keeps everything; without it the destructor removes what was added.
    void Commit() { m_committed = true; }

private:
    C3dWorld* m_world;
    std::vector<C3dObject*> m_objects;
    std::vector<C3dObjectEngin*> m_axes;
    bool m_committed = false;
};

// The resolved path of a model file (relative to the machine file's folder), or empty.
std::string ResolveModelPath(GlVar context, const std::string& modelPath, const std::string& folder);

class CVericutObj {
public:
    virtual ~CVericutObj() = default;
    // 1 when the model was built into world; 0 leaves the world as it was, after a message naming the
    // file.
    int ImportMachineFile(const char* path, C3dWorld* world);
    const VendorMachineTree* Tree() const { return m_tree.get(); }

private:
    std::shared_ptr<VendorMachineTree> m_tree;
};

} // namespace machimport
