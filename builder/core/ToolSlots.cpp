/*
 * Keeps one slot per tool kind and decides what a new start does to the windows already open. A
 * start brings the open window forward, closes it, or asks the factory for a new one, in the
 * exclusive case after the kinds from CloseOrder have been closed. Slots hold plain pointers, and
 * the starting and closing methods read them through Get, which treats a window that reports
 * itself closed as absent.
 */
#include "core/ToolSlots.h"

#include "core/BuilderIds.h"

#include <vector>

namespace dravik {

CString ToolCaption(ToolKind kind) {
    switch (kind) {
    case ToolKind::Assembly:
        return "Component Assembly";
    case ToolKind::Measure:
        return "Measure";
    case ToolKind::Motion:
        return "Machine Motion";
    case ToolKind::Turret:
        return "Turret Tools Assembly";
    case ToolKind::Chain:
        return "Chain Objects Assembly";
    case ToolKind::Extrude:
        return "Edit Attributes of object";
    case ToolKind::Sor:
        return "Edit Attributes of object";
    case ToolKind::MachineFunctions:
        return "Misc. Machine Functions";
    case ToolKind::HomePosition:
        return "Home postion";
    case ToolKind::Collision:
        return "Collision Definition";
    case ToolKind::MachineJog:
        return "Machine Jog";
    case ToolKind::Lighting:
        return "Lighting";
    default:
        return CString();
    }
}

UINT ToolCommand(ToolKind kind) {
    switch (kind) {
    case ToolKind::Assembly:
        return ID_ASSEMBLY;
    case ToolKind::Measure:
        return ID_MEASURE;
    case ToolKind::Motion:
        return ID_MOTION;
    case ToolKind::Turret:
        return ID_TURRET;
    case ToolKind::Chain:
        return ID_CHAIN;
    case ToolKind::Extrude:
        return ID_EXTRUDE;
    case ToolKind::Sor:
        return ID_SOR;
    case ToolKind::MachineFunctions:
        return ID_MACHINE_FUNCTIONS;
    case ToolKind::HomePosition:
        return ID_HOME_POSITION;
    case ToolKind::Collision:
        return ID_COLLISION;
    case ToolKind::MachineJog:
        return ID_MACHINE_JOG;
    case ToolKind::Lighting:
        return ID_LIGHTING;
    default:
        return 0;
    }
}

const std::vector<ToolKind>& CToolSlots::CloseOrder(ToolKind start) {
    using K = ToolKind;
    static const std::vector<K> motion{K::Assembly, K::Measure, K::Turret, K::Chain, K::Extrude, K::Sor};
    static const std::vector<K> assembly{K::Motion, K::Measure, K::Turret, K::Chain, K::Extrude, K::Sor};
    static const std::vector<K> measure{K::Assembly, K::Motion, K::Turret, K::Chain, K::Extrude, K::Sor};
    static const std::vector<K> extrude{K::Assembly, K::Measure, K::Motion, K::Turret, K::Chain, K::Sor};
    static const std::vector<K> sor{K::Assembly, K::Measure, K::Motion, K::Turret, K::Chain, K::Extrude};
    static const std::vector<K> none;
    switch (start) {
    case K::Motion:
        return motion;
    case K::Assembly:
        return assembly;
    case K::Measure:
        return measure;
    case K::Extrude:
        return extrude;
    case K::Sor:
        return sor;
    // The turret and chain tools start with the same closing as the motion tool.
    case K::Turret:
    case K::Chain:
        return motion;
    // Kinds outside the exclusive set close nothing when they start.
    default:
        return none;
    }
}

IBuilderTool* CToolSlots::Get(ToolKind kind) const {
    // IsClosed is called through the stored pointer, so a window has to leave its slot, by
    // ToolClosed or Clear, before its object is destroyed.
    IBuilderTool* tool = m_slots[static_cast<int>(kind)];
    return tool && !tool->IsClosed() ? tool : nullptr;
}

void CToolSlots::ToolClosed(ToolKind kind, IBuilderTool* tool) {
    // A late report from an older window does not match the pointer and leaves the newer window in
    // place.
    if (m_slots[static_cast<int>(kind)] == tool) Clear(kind);
}

bool CToolSlots::CloseSlot(ToolKind kind, bool profileOnly) {
    IBuilderTool* tool = Get(kind);
    if (!tool) {
        Clear(kind);
        return true;
    }
    // A profile editor showing another page stays open beside the next tool.
    if (profileOnly && (kind == ToolKind::Extrude || kind == ToolKind::Sor) && !tool->IsProfilePageActive())
        return true;
    // After a refusal the slot keeps its pointer, so the tool is still found by the next Get.
    if (!tool->CloseTool()) return false;
    Clear(kind);
    return true;
}

IBuilderTool* CToolSlots::Create(ToolKind kind) {
    IBuilderTool* tool = m_factory ? m_factory(kind) : nullptr;
    m_slots[static_cast<int>(kind)] = tool;
    return tool;
}

// The other tools are closed in list order up to the first refusal. Those closed before it stay
// closed, and the new tool is not created.
bool CToolSlots::StartExclusive(ToolKind kind) {
    if (IBuilderTool* open = Get(kind)) {
        open->BringToFront();
        return true;
    }
    for (ToolKind other : CloseOrder(kind))
        // A tool that keeps itself open (No to the assembly question) stops the start.
        if (!CloseSlot(other, true)) return false;
    return Create(kind) != nullptr;
}

void CToolSlots::Toggle(ToolKind kind) {
    if (IBuilderTool* open = Get(kind)) {
        if (open->CloseTool()) Clear(kind);
        return;
    }
    Create(kind);
}

void CToolSlots::OpenOrFront(ToolKind kind) {
    if (IBuilderTool* open = Get(kind)) {
        open->BringToFront();
        return;
    }
    Create(kind);
}

bool CToolSlots::CloseAll() {
    bool all = true;
    for (int k = 0; k < static_cast<int>(ToolKind::Count); ++k) {
        const auto kind = static_cast<ToolKind>(k);
        // CloseWithModel may already have closed the window; CloseSlot then finds no open tool and
        // just empties the slot. A refusal is noted but does not end the loop, so the remaining
        // kinds still get their turn.
        if (IBuilderTool* tool = Get(kind)) tool->CloseWithModel();
        if (!CloseSlot(kind, false)) all = false;
    }
    return all;
}

} // namespace dravik
