// STEP assembly reading: one STL file per body and one callback per reported product node.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "AssemblyWalk.h"
#include "KitState.h"
#include "StlFile.h"
#include "StepReadPass.h"
#include "corvane/ZelDtk.h"

namespace corvane {

namespace {

// Keeps a colour channel within 0 to 255. A negative value becomes full intensity, not zero: -1
// gives 255, 300 gives 255 and 128 stays 128.
int Channel(int value) {
    return value < 0 ? 255 : (value > 255 ? 255 : value);
}

void SetColor(StepCallbackData_s& record, const KitRgb& rgb) {
    record.color[0] = Channel(rgb.r);
    record.color[1] = Channel(rgb.g);
    record.color[2] = Channel(rgb.b);
    record.color[3] = Channel(rgb.a);
}

} // namespace

// Sets the reported unit and m_scale together, since a record's `units` only holds for coordinates
// written with the matching scale. A component in metres has scale 1000, so a coordinate of 2 is
// written as 2000 with units 1; an inch component writes 2 as 2 with units 2. A scale of zero or
// less counts as 1.
void StepReadPass::EnterComponent(const KitComponent& component, StepCallbackData_s& record) {
    const double scale = component.UnitScale();
    // Inch parts keep their numbers and say so; parts in any other unit are converted to millimetres.
    if (scale == 25.4) {
        record.units = 2;
        m_scale = 1.0;
    } else {
        record.units = 1;
        m_scale = scale > 0 ? scale : 1.0;
    }
}

// The first failure is the one Run answers; later ones leave it alone, and the walk goes on after
// either.
void StepReadPass::Fail(int status) {
    if (m_status == ZELDTK_STEP_OK) m_status = status;
}

// Reports the node itself before its children. The record travels by value: what the callback
// returns for this node is handed to every child, while the children's own results are dropped, so
// siblings start from the same record.
StepCallbackData_s StepReadPass::WalkNode(KitNode& node, const Placement& placement,
                                          StepCallbackData_s record, KitComponent& component,
                                          const std::string& suffix) {
    const int blanked = node.BlankedStatus();
    const int kind = node.Kind();
    // A blanked body or mesh node is not reported, yet its children are still walked. For other
    // kinds, status 1 cuts off the whole subtree.
    if (blanked == 0) {
        if (kind == KitBodyNode)
            record = ReadBodyNode(node, placement, record, component, suffix);
        else if (kind == KitMeshNode)
            record = ReadMeshNode(node, placement, record, component, suffix);
        else if (kind == KitGroupNode && component.ChildCount() > 1)
            record = ReportNode(record, component, suffix);
    } else if (blanked == 1 && kind != KitBodyNode && kind != KitMeshNode) {
        return record;
    }
    const int count = node.ChildCount();
    for (int i = 0; i < count; ++i) {
        KitNode* child = node.Child(i);
        if (!child) continue;
        // An only child adds nothing to the name. With three children, the second one's first of
        // two children gets the suffix "_1_0". Null children are skipped but still use up their
        // index.
        const std::string childSuffix = count < 2 ? suffix : suffix + "_" + std::to_string(i);
        WalkNode(*child, placement, record, component, childSuffix);
    }
    return record;
}

StepCallbackData_s StepReadPass::ReadBodyNode(KitNode& node, const Placement& placement,
                                              StepCallbackData_s record, KitComponent& component,
                                              const std::string& suffix) {
    if (node.InfiniteGeometryFlag() != 0) return record;
    SetColor(record, node.Color());
    // A mesh the node already carries wins over tessellating. ReportBody then replaces the node's
    // colour set above with the component's.
    if (const KitMesh* mesh = node.CarriedMesh())
        return ReportBody({*mesh}, placement, record, component, suffix);
    std::vector<KitMesh> meshes;
    const int status = m_kit.Tessellate(node, meshes);
    // Success without meshes is no failure: the body simply goes unreported. A real failure is
    // recorded and the walk continues with the unchanged record.
    if (status != 0 || meshes.empty()) {
        if (status != 0) Fail(ZELDTK_STEP_TESSELLATION);
        return record;
    }
    return ReportBody(meshes, placement, record, component, suffix, false);
}

StepCallbackData_s StepReadPass::ReadMeshNode(KitNode& node, const Placement& placement,
                                              StepCallbackData_s record, KitComponent& component,
                                              const std::string& suffix) {
    if (const KitMesh* mesh = node.CarriedMesh())
        return ReportBody({*mesh}, placement, record, component, suffix);
    return record;
}

StepCallbackData_s StepReadPass::ReportBody(const std::vector<KitMesh>& meshes, const Placement& placement,
                                            StepCallbackData_s record, KitComponent& component,
                                            const std::string& suffix, bool carried) {
    if (carried) SetColor(record, component.Color());
    // The counter lasts for the whole pass, so bodies of different components get different file
    // names. After a failed write the record is still reported, with an empty stlPath.
    record.stlPath = WriteNewStlFile(record.folder, m_stlCounter, meshes, placement, m_scale, m_writer);
    if (record.stlPath.empty()) {
        Fail(ZELDTK_STEP_STL);
        PrintLine("STL file could not be written in " + record.folder + "\n");
    }
    record.name = component.Name() + suffix;
    record.assemblyNode = 0;
    // Set before the callback runs, so that Run keeps the folder even when the callback throws:
    // the record may already have been seen by then.
    m_reported = true;
    return m_callback(record);
}

StepCallbackData_s StepReadPass::ReportNode(StepCallbackData_s record, KitComponent& component,
                                            const std::string& suffix) {
    record.assemblyNode = 1;
    record.name = component.Name() + suffix;
    for (int& c : record.color)
        c = 255;
    m_reported = true;
    return m_callback(record);
}

int StepReadPass::Run(const std::string& path, StepCallbackData_s record) {
    // A tessellator that does not start does not end the read, because nodes that carry their own
    // mesh can still be reported.
    if (const int status = m_kit.StartTessellator(0.05); status != 0) {
        PrintLine("Tesselation failed to start : " + m_kit.StatusName(status) + " \n");
        Fail(ZELDTK_STEP_TESSELLATION);
    }
    record.folder = MakeCallFolder("step");
    if (record.folder.empty()) {
        m_kit.EndTessellator();
        PrintLine("No folder for the STL files could be made\n");
        return ZELDTK_STEP_FOLDER;
    }
    // File names are appended directly to the folder, so the slash must be in place before the log
    // file is set. Records carry the folder with this slash.
    record.folder += '/';
    m_kit.SetLogFile(record.folder + "DtkLogFile.txt");
    // Declared outside the try block so that, also after an exception, the document is released
    // only once the tessellator has ended.
    std::unique_ptr<KitDocument> document;
    try {
        int status = 0;
        document = m_kit.Open(path, status);
        KitComponent* root = document ? document->Root() : nullptr;
        if (status != 0 || !root) {
            PrintLine("Error Loading Assembly Tree : " + std::to_string(status) + "\n");
            // Assigned directly and not through Fail, so a file that does not open outranks a
            // tessellator failure recorded earlier.
            m_status = ZELDTK_STEP_FILE;
        } else {
            record.parent = nullptr;
            WalkAssembly(*root, Placement::Identity(), record, *this);
        }
    } catch (...) {
        // Nothing the kit throws leaves the library; the nodes reported so far stand.
        PrintLine("Error Loading Assembly Tree : " + path + "\n");
        Fail(ZELDTK_STEP_FILE);
    }
    m_kit.EndTessellator();
    document.reset();
    // A folder that no record carried out is nobody else's to remove.
    if (!m_reported) {
        // The log was set to a file inside this folder, so that setting is cleared before the
        // folder is removed.
        m_kit.SetLogFile({});
        std::error_code ec;
        std::filesystem::remove_all(record.folder, ec);
    }
    return m_status;
}

// Accepts only a direct child of the cache root whose name is "step" plus six characters. Paths
// are compared as written, without resolving links or "..".
bool IsStepFolder(const std::string& folder) {
    std::filesystem::path p(folder);
    // A path ending in a slash has an empty filename, so the slash is dropped first; records carry
    // the folder in that form.
    if (p.filename().empty()) p = p.parent_path();
    const std::string root = CacheRoot();
    if (root.empty() || p.parent_path() != std::filesystem::path(root)) return false;
    const std::string name = p.filename().string();
    struct stat st {};
    // lstat does not follow links, so a link to a directory is refused.
    return name.size() == 10 && name.rfind("step", 0) == 0 && ::lstat(p.c_str(), &st) == 0 &&
           S_ISDIR(st.st_mode);
}

} // namespace corvane

using namespace corvane;

// StopKit is reached only after StartKit has succeeded. A null path or callback is answered with
// ZELDTK_STEP_FILE, after the kit was started and stopped again.
int ZelDtkReadStep(const char* path, ZelDtkStepCallback callback, StepCallbackData_s record) {
    Kit& kit = CurrentKit();
    if (!kit.EnableStepReader()) {
        ShowMessage("Step Reader could not be enabled!", "datakit readers");
        return ZELDTK_STEP_READER;
    }
    if (StartKit()) return ZELDTK_STEP_KIT;
    int status = ZELDTK_STEP_FILE;
    if (path && callback) {
        StepReadPass pass(kit, callback);
        status = pass.Run(path, record);
    }
    StopKit();
    return status;
}

bool ZelDtkRemoveStepFolder(const char* folder) {
    // This check must come before the recursive removal, which would otherwise delete whatever
    // tree the caller names.
    if (!folder || !IsStepFolder(folder)) return false;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return !ec;
}
