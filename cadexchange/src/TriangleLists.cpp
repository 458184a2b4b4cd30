// The meshes of a STEP assembly handed to the caller as flat triangle lists in a chosen unit.
#include <memory>

#include "AssemblyWalk.h"
#include "KitState.h"
#include "corvane/ZelDtk.h"

namespace corvane {

namespace {

// Millimetres per requested unit, by which Deliver divides. Every value not listed, 0 and 3 among
// them, leaves the result in millimetres.
double Divisor(int32_t units) {
    switch (units) {
    case 1:
        return 25.4;
    case 2:
        return 304.8;
    case 4:
        return 1000.0;
    default:
        return 1.0;
    }
}

// Walks one file and hands out one list per mesh. EnterComponent has to run before a component's
// nodes are walked, because Deliver uses the unit scale it stores.
class TriangleListPass {
public:
    // The walk passes a context from component to component; this pass has nothing to hand down.
    struct NoContext {};

    TriangleListPass(Kit& kit, void* user, int32_t units, ZelDtkTriangleCallback callback)
        : m_kit(kit), m_user(user), m_divisor(Divisor(units)), m_callback(callback) {}

    // Failures are only printed, and the caller does not learn of them through a result. Without a
    // tessellator, carried meshes are still delivered.
    void Run(const std::string& path) {
        if (const int status = m_kit.StartTessellator(0.1); status != 0)
            PrintLine("Tesselation failed to start : " + m_kit.StatusName(status) + " \n");
        int status = 0;
        std::unique_ptr<KitDocument> document = m_kit.Open(path, status);
        KitComponent* root = document ? document->Root() : nullptr;
        if (status != 0 || !root)
            PrintLine("Error Loading Assembly Tree : " + std::to_string(status) + "\n");
        else
            WalkAssembly(*root, Placement::Identity(), NoContext{}, *this);
        m_kit.EndTessellator();
    }

    // The assembly walk's visitor. Every unit is converted by its own scale: millimetres per unit.
    void EnterComponent(const KitComponent& component, NoContext&) {
        const double scale = component.UnitScale();
        m_unitScale = scale > 0 ? scale : 1.0;
    }
    NoContext WalkRoot(KitNode& root, const Placement& placement, NoContext context, KitComponent&) {
        WalkNode(root, placement);
        return context;
    }

private:
    void WalkNode(KitNode& node, const Placement& placement) {
        const int blanked = node.BlankedStatus();
        const int kind = node.Kind();
        if (blanked == 0) {
            // Unlike the reading pass with STL files, a carried mesh does not replace
            // tessellating: a body with both yields two deliveries, the carried mesh first.
            if (kind == KitMeshNode || kind == KitBodyNode) {
                if (const KitMesh* mesh = node.CarriedMesh()) Deliver(*mesh, placement);
            }
            if (kind == KitBodyNode && node.InfiniteGeometryFlag() == 0) {
                std::vector<KitMesh> meshes;
                // A body that fails to tessellate is passed over without a message, and its
                // children are still walked.
                if (m_kit.Tessellate(node, meshes) == 0)
                    for (const KitMesh& mesh : meshes)
                        Deliver(mesh, placement);
            }
        } else if (blanked == 1 && kind != KitBodyNode && kind != KitMeshNode) {
            return;
        }
        for (int i = 0; i < node.ChildCount(); ++i)
            if (KitNode* child = node.Child(i)) WalkNode(*child, placement);
    }

    // Makes nine numbers per triangle, three corners of x, y, z. The placement is applied in the
    // component's own unit, and the factor follows: 1 in an inch part asked for in metres becomes
    // 25.4 / 1000 = 0.0254. A mesh without triangles still causes a call, with an empty list.
    void Deliver(const KitMesh& mesh, const Placement& placement) {
        const double f = m_unitScale / m_divisor;
        std::vector<double> list;
        for (const auto& face : mesh.faces) {
            for (const KitTriangle& tri : face) {
                for (const Vec3& corner : tri) {
                    const Vec3 p = placement.Apply(corner);
                    list.push_back(p.x * f);
                    list.push_back(p.y * f);
                    list.push_back(p.z * f);
                }
            }
        }
        m_callback(m_user, std::move(list));
    }

    Kit& m_kit;
    void* m_user;
    double m_divisor;
    ZelDtkTriangleCallback m_callback;
    double m_unitScale = 1.0;
};

} // namespace

} // namespace corvane

using namespace corvane;

// True means that the kit was started and the read was tried, not that the file opened. Format and
// pointers are checked first, so a refused call leaves the kit untouched.
bool ZelDtkAnyFormat2MachineWorks(const char* path, int32_t format, void* user, int32_t units,
                                  ZelDtkTriangleCallback callback) {
    if (format != 0) {
        ShowMessage("Undupported format!", "datakit readers");
        return false;
    }
    if (!path || !callback) return false;
    Kit& kit = CurrentKit();
    if (!kit.EnableStepReader()) {
        ShowMessage("Step Reader could not be enabled!", "datakit readers");
        return false;
    }
    if (StartKit()) return false;
    // Catching everything, including what the callback throws, makes sure StopKit is reached.
    // Lists delivered before the exception stay with the caller, and the answer is still true.
    try {
        TriangleListPass pass(kit, user, units, callback);
        pass.Run(path);
    } catch (...) {
        PrintLine("Error Loading Assembly Tree : " + std::string(path) + "\n");
    }
    StopKit();
    return true;
}
