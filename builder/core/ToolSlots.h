#pragma once
// The modeless tools the main frame starts: one slot per kind, the exclusive set (tools that pick in
// the view) and the order in which each start closes the others, the toggled windows and the windows
// that are brought to the front instead of opening twice.

#include "fw/String.h"
#include "fw/Types.h"

#include <functional>
#include <memory>

namespace dravik {

enum class ToolKind {
    Assembly,
    Measure,
    Motion,
    Turret,
    Chain,
    Extrude,
    Sor,
    MachineFunctions,
    HomePosition,
    Collision,
    MachineJog,
    Lighting,
    Count
};

// What the frame needs of an open tool window.
class IBuilderTool {
public:
    virtual ~IBuilderTool() = default;
    // Closes the tool; false when the tool refused (it stays open).
    virtual bool CloseTool() = 0;
    // The model the tool works on closes: the tool goes without asking.
    virtual void CloseWithModel() { CloseTool(); }
    virtual void BringToFront() = 0;
    // Profile editors: whether the profile page is the active page.
    virtual bool IsProfilePageActive() const { return true; }
    // True once the window is gone (closed by itself).
    virtual bool IsClosed() const = 0;
};

// The caption of each tool's window.
CString ToolCaption(ToolKind kind);
// The command that starts the tool.
UINT ToolCommand(ToolKind kind);

class CToolSlots {
public:
    using Factory = std::function<IBuilderTool*(ToolKind)>;
    // The factory makes and shows the window of a kind; the slot then refers to it (not owned).
    explicit CToolSlots(Factory factory) : m_factory(std::move(factory)) {}

    IBuilderTool* Get(ToolKind kind) const;
    void Clear(ToolKind kind) { m_slots[static_cast<int>(kind)] = nullptr; }
    // The tool cleared its own slot because it closed by itself; only the newest window's slot is cleared.
    void ToolClosed(ToolKind kind, IBuilderTool* tool);

    // Motion, assembly, measure, extrude and SOR: front when open, else close the others and create.
    // False when the start was refused (a tool kept itself open).
    bool StartExclusive(ToolKind kind);
    // Jog and lighting: a second use closes the window.
    void Toggle(ToolKind kind);
    // Machine functions, home position, collision definition: front when open, else create.
    void OpenOrFront(ToolKind kind);
    // Every tool (document close): false when one refused.
    bool CloseAll();

    // The steps each exclusive start runs, in order.
    static const std::vector<ToolKind>& CloseOrder(ToolKind start);

private:
    bool CloseSlot(ToolKind kind, bool profileOnly);
    IBuilderTool* Create(ToolKind kind);

    Factory m_factory;
    IBuilderTool* m_slots[static_cast<int>(ToolKind::Count)] = {};
};

} // namespace dravik
