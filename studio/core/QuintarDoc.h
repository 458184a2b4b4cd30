// The project document: one engine context and one scene world per project, loaded, saved and
// closed through the engine, with the APT input line breakpoints and the debugger call stack.
// The shell (frame, panes, recent-file list) is reached through ProjectHost.
#pragma once

#include "fw/String.h"

#include "zelapi.h"

#include <memory>
#include <vector>

class C3dCamera;
class C3dObjectChain;
class C3dWorld;

namespace quintar {

// What the document asks of the shell around it; every operation may do nothing.
class ProjectHost {
public:
    virtual ~ProjectHost() = default;
    virtual void SetMainTitle(const CString& title) { (void)title; }
    virtual void AddRecentFile(const char* path) { (void)path; }
    virtual void ResetProgressDisplay() {}
    virtual void AddRibbonModes(unsigned bits) { (void)bits; }
    virtual void RemoveRibbonModes(unsigned bits) { (void)bits; }
    virtual void SyncModeAfterLoad() {}
    // The navigator and macro manager refill themselves for the loaded project.
    virtual void RefreshProjectPanes() {}
    // Before the close: modified macro editors offered for saving, then every editor closed.
    virtual void CloseMacroEditors() {}
    // Before a save: modified macro editors offered for saving.
    virtual void SaveModifiedMacroEditors() {}
    // Before the close: the machine view alone in the child frame.
    virtual void ShowMachineViewOnly() {}
    // The framework's close of the document; the document is gone afterwards.
    virtual void CloseDocument() {}
    // The command id of the application look (34112 .. 34116).
    virtual int ApplicationLook() { return 34116; }
    // The machine view's camera, null for the document's own.
    virtual C3dCamera* MachineCamera() { return nullptr; }
    // The world was replaced (the machine view draws the new one).
    virtual void WorldChanged() {}
};

struct CallStackFrame {
    char* macroName = nullptr;
    char* statement = nullptr;
    void* data = nullptr;
    CallStackFrame* below = nullptr;
    CallStackFrame* above = nullptr;
};

class CQuintarDoc {
public:
    static constexpr int kBreakLineCapacity = 1024;
    static constexpr int kBreakLineWarning = 1000;

    explicit CQuintarDoc(ProjectHost* host = nullptr);
    ~CQuintarDoc();
    CQuintarDoc(const CQuintarDoc&) = delete;
    CQuintarDoc& operator=(const CQuintarDoc&) = delete;

    void SetHost(ProjectHost* host) { m_host = host ? host : &m_noHost; }

    void LoadProject(const char* path, const char* name);
    // An empty name keeps the project's name; false when nothing was saved.
    bool SaveProject(const char* newName);
    // Asks whether to save a modified project; false when the project stays open (Cancel, or a
    // save that failed). True when the document was closed (it is gone) or a debug run was told
    // to stop.
    bool CloseProject();
    void LoadMachineModel();
    void SetTitle();

    void AddAptBreakLine(int line);
    void RemoveAptBreakLine(int line);
    int IsAptBreakLine(int line) const;
    const std::vector<int>& AptBreakLines() const { return m_breakLines; }

    GlVar Context() const { return m_context; }
    C3dWorld* World() const { return m_world.get(); }
    int WorldObjectCount() const;
    CString ProjectName() const;
    CallStackFrame* CallStack() const { return m_callStack; }
    void SetCallStack(CallStackFrame* top) { m_callStack = top; }

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true);

    // The background of the world by the application look.
    void ApplyLookBackground(int look);

private:
    void RebuildEngineChains();
    bool BuildEngineChainWheels(C3dObjectChain* chain);

    ProjectHost m_noHost;
    ProjectHost* m_host;
    GlVar m_context = nullptr;
    std::unique_ptr<C3dCamera> m_camera;
    std::unique_ptr<C3dWorld> m_world;
    std::vector<int> m_breakLines;
    CallStackFrame* m_callStack = nullptr;
    bool m_modified = false;
};

inline constexpr int kLookBlue = 34115;
inline constexpr int kLookSilver = 34116;

} // namespace quintar
