// The walk of one STEP read over the kit's components and nodes.
#pragma once

#include <string>
#include <vector>

#include "Kit.h"
#include "StlFile.h"
#include "corvane/ZelDtk.h"

namespace corvane {

class StepReadPass {
public:
    StepReadPass(Kit& kit, ZelDtkStepCallback callback, StlByteWriter writer = {})
        : m_kit(kit), m_callback(callback), m_writer(std::move(writer)) {}

    // Reads path (the kit started) and answers a ZelDtkStepStatus.
    int Run(const std::string& path, StepCallbackData_s record);

    // The assembly walk's visitor.
    void EnterComponent(const KitComponent& component, StepCallbackData_s& record);
    StepCallbackData_s WalkRoot(KitNode& root, const Placement& placement, StepCallbackData_s record,
                                KitComponent& component) {
        return WalkNode(root, placement, record, component, "");
    }

private:
    void Fail(int status);
    StepCallbackData_s WalkNode(KitNode& node, const Placement& placement, StepCallbackData_s record,
                                KitComponent& component, const std::string& suffix);
    StepCallbackData_s ReadBodyNode(KitNode& node, const Placement& placement, StepCallbackData_s record,
                                    KitComponent& component, const std::string& suffix);
    StepCallbackData_s ReadMeshNode(KitNode& node, const Placement& placement, StepCallbackData_s record,
                                    KitComponent& component, const std::string& suffix);
    StepCallbackData_s ReportBody(const std::vector<KitMesh>& meshes, const Placement& placement,
                                  StepCallbackData_s record, KitComponent& component,
                                  const std::string& suffix, bool carried = true);
    StepCallbackData_s ReportNode(StepCallbackData_s record, KitComponent& component,
                                  const std::string& suffix);

    Kit& m_kit;
    ZelDtkStepCallback m_callback;
    StlByteWriter m_writer;
    int m_status = 0;
    unsigned m_stlCounter = 0;
    bool m_reported = false;
    double m_scale = 1.0; // coordinates to the unit reported in `units`
};

// True for a folder that a STEP read made under the cache root.
bool IsStepFolder(const std::string& folder);

} // namespace corvane
