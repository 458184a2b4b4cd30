/*
 * Joins one engine context to one 3D scene and takes the pair through load, save and close.
 * Loading fills the context first, then replaces the scene from the machine model the context
 * names, and finally copies the scene's tool chains back into the engine. Shell work goes through
 * m_host, which falls back to a do-nothing host and so is never null. The modified state is kept
 * both here and in Studio(), and the break lines form a sorted list without duplicates.
 */
#include "core/QuintarDoc.h"

#include "core/MachineWorld.h"
#include "core/Services.h"
#include "core/StudioState.h"
#include "core/StudioStrings.h"

#include "fw/BusyCursor.h"
#include "fw/FileSystem.h"
#include "fw/Reporter.h"
#include "vexel/3dBoundingBox.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObject.h"
#include "vexel/3dToolChain.h"
#include "vexel/3dWorld.h"
#include "vexel/AttachBase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace quintar {
namespace {

// ".mch", any letter case.
bool IsVendorMachinePath(const char* path) {
    // A null path counts as length 0 and is rejected. For "a.MCH" the length is 5, so path[1] must
    // be the dot, and setting bit 0x20 turns M, C and H into lower case before the compare.
    const size_t n = path ? std::strlen(path) : 0;
    if (n < 4 || path[n - 4] != '.') return false;
    const char* ext = path + n - 3;
    return (ext[0] | 0x20) == 'm' && (ext[1] | 0x20) == 'c' && (ext[2] | 0x20) == 'h';
}

// The copy comes from the engine's allocator because it is stored in engine chain records. Null
// text becomes an empty string, and the result is null only when the allocation fails.
char* EngineCopy(const char* text) {
    const char* s = text ? text : "";
    const size_t n = std::strlen(s);
    char* copy = ZelAPI_POST_GetCharMalloc(static_cast<int>(n + 1));
    if (copy) std::memcpy(copy, s, n + 1);
    return copy;
}

} // namespace

CQuintarDoc::CQuintarDoc(ProjectHost* host)
    : m_host(host ? host : &m_noHost), m_camera(std::make_unique<C3dCamera>()),
      m_world(std::make_unique<C3dWorld>()) {
    // This is the same grey that ApplyLookBackground uses for any look other than blue.
    m_world->m_BackgroundColor.SetColor3f(0.8f, 0.8f, 0.8f);
    m_context = ZelAPI_CreatGlobalVar();
    const ZelMfg* mfg = ZelAPI_Get_Mfg();
    // The two kinds are copied from the engine-wide configuration before ZelAPI_POST_Initial runs
    // on the new context.
    m_context->settings->CldataType = mfg->CldataType;
    m_context->settings->NciKind = mfg->NciKind;
    ZelAPI_POST_SetCheckList(m_context, 0);
    m_context->run->askUndefined = 1;
    ZelAPI_POST_Initial(m_context, 0, nullptr);
    m_world->m_GlVar = m_context;
}

// Frames and their two texts are released with std::free, so whoever hands a stack to SetCallStack
// must have allocated them with malloc. The walk starts at the top and follows below, reading that
// link before the frame is freed.
CQuintarDoc::~CQuintarDoc() {
    while (m_callStack) {
        CallStackFrame* below = m_callStack->below;
        std::free(m_callStack->macroName);
        std::free(m_callStack->statement);
        std::free(m_callStack);
        m_callStack = below;
    }
    // The world holds the context pointer in m_GlVar, so it has to go before the context is
    // deleted.
    m_world.reset();
    ZelAPI_DeleteGlobalVar(m_context);
}

CString CQuintarDoc::ProjectName() const {
    const char* name = m_context->settings->projName;
    return name ? CString(name) : CString();
}

int CQuintarDoc::WorldObjectCount() const {
    return m_world ? m_world->m_ObjectArray.GetCount() : 0;
}

// The flag is mirrored into the shared studio state. CloseProject asks about saving when either
// copy is set, so clearing one alone would still bring up the question.
void CQuintarDoc::SetModifiedFlag(bool modified) {
    m_modified = modified;
    Studio().projectModified = modified ? 1 : 0;
}

// A project named "Mill" gives "Quintar - Mill"; without a name the title is just "Quintar".
void CQuintarDoc::SetTitle() {
    const CString name = ProjectName();
    m_host->SetMainTitle(name.IsEmpty() ? CString("Quintar") : "Quintar - " + name);
}

void CQuintarDoc::LoadProject(const char* path, const char* name) {
    {
        // The inner block ends the wait cursor and the error collecting before the shell is told
        // about the project.
        CWaitCursor wait;
        EngineErrorCollector errors;
        // Here a nonzero answer means success, the reverse of ZelAPI_POST_PostSave in SaveProject.
        const int answer = ZelAPI_POST_RsLoad(m_context, path);
        // Without the errors pane nobody would see why a project did not load.
        if (answer == 0 && !errors.Text().IsEmpty()) AppMessageBox(errors.Text().GetString(), nullptr, 0, 16);
        ZelAPI_POST_SetProjna(m_context, name);
        SetTitle();
        if (answer != 0) {
            Studio().projectLoaded = 1;
            SetModifiedFlag(false);
        }
        LoadMachineModel();
    }
    m_host->AddRecentFile(path);
    m_host->ResetProgressDisplay();
    m_host->RemoveRibbonModes(kModeEditing);
    // The machine ribbon depends on the scene that LoadMachineModel has just built, so this test
    // must follow it.
    if (WorldObjectCount() > 0)
        m_host->AddRibbonModes(kModeMachine);
    else
        m_host->RemoveRibbonModes(kModeMachine);
    m_host->RemoveRibbonModes(kModeDebugging);
    m_host->SyncModeAfterLoad();
    m_host->RefreshProjectPanes();
}

bool CQuintarDoc::SaveProject(const char* newName) {
    // Macro editors go first so that text accepted there is in the project when the engine writes
    // it.
    m_host->SaveModifiedMacroEditors();
    if (newName && *newName) ZelAPI_POST_SetProjna(m_context, newName);
    const CString name = ProjectName();
    if (name.IsEmpty()) return false;
    int answer;
    CString errors;
    {
        CWaitCursor wait;
        EngineErrorCollector collector;
        answer = ZelAPI_POST_PostSave(m_context, 0);
        // The text is copied out because the collector dies with this block, while the message box
        // appears after it, when the wait cursor is gone.
        errors = collector.Text();
    }
    SetTitle();
    // Zero is success here. On failure the modified flag stays as it was, so a later close still
    // asks.
    if (answer != 0) {
        if (!errors.IsEmpty()) AppMessageBox(errors.GetString(), nullptr, 0, 16);
        return false;
    }
    m_host->AddRecentFile(name.GetString());
    AppMessageBox(("Save completed for file " + name).GetString(), nullptr, 0, 64);
    SetModifiedFlag(false);
    return true;
}

bool CQuintarDoc::CloseProject() {
    StudioGlobals& studio = Studio();
    // During a debug run nothing is closed: the run is only asked to stop and the document stays
    // open, although the result is true. A caller cannot take true as proof that the document is
    // gone.
    if (studio.debugRunRequested) {
        m_context->debug->stopRequest = 1;
        m_context->debug->breakRequest = 0;
        studio.breakState = 0;
        return true;
    }
    studio.closeAborted = 0;
    m_host->CloseMacroEditors();
    // Cancel and a failed save both set closeAborted and keep the project; any other answer than
    // Yes or Cancel goes on and drops the changes.
    if (m_modified || studio.projectModified) {
        const CString question = "Do you wish to save..." + ProjectName() + "?";
        const int answer = AppMessageBox(question.GetString(), nullptr, 3, 32);
        if (answer == IDCANCEL) {
            studio.closeAborted = 1;
            return false;
        }
        // A save that did not happen keeps the project open: its changes would be lost.
        if (answer == IDYES && !SaveProject("")) {
            studio.closeAborted = 1;
            return false;
        }
    }
    // The name is cleared before SetTitle so that the title falls back to the bare program name.
    ZelAPI_POST_SetProjna(m_context, "");
    SetTitle();
    m_host->ShowMachineViewOnly();
    // The host is kept in a local and m_host is detached first, because CloseDocument may destroy
    // this object. After that call only locals may be used; studio refers to the shared state, not
    // to a member.
    ProjectHost* host = m_host;
    m_host = &m_noHost;
    host->CloseDocument(); // may delete this
    studio.projectLoaded = 0;
    return true;
}

void CQuintarDoc::LoadMachineModel() {
    // The old scene is dropped before anything is read, so a missing or unreadable model leaves an
    // empty world, never the previous project's machine.
    m_world = std::make_unique<C3dWorld>();
    m_world->m_GlVar = m_context;
    C3dCamera* camera = m_host->MachineCamera();
    if (!camera) camera = m_camera.get();
    const char* model = ZelAPI_POST_GetOrvelloFileName(m_context);
    const CString path = model ? fw::ResolveExistingPath(model) : CString();
    if (IsVendorMachinePath(model)) {
        // A vendor machine file has no world file: the scene is built from the engine's machine and
        // the camera takes in all of it.
        BuildWorldFromMachine(*m_world, m_context);
        C3dBoundingBox box;
        // When the world reports no bounds, the camera keeps its view.
        if (camera && m_world->GetBounds(&box)) camera->FitBounds(&box);
    } else if (!path.IsEmpty() && fw::CanOpenForReading(path.GetString())) {
        CString error, warnings;
        C3dWorld* read = C3dWorld::ReadWorldFile(path.GetString(), camera, &error, &warnings);
        if (read) {
            // The document takes ownership of the world that was read. The context pointer set
            // above belonged to the world replaced here, so it must be set again before the chains
            // are rebuilt.
            m_world.reset(read);
            m_world->m_GlVar = m_context;
            RebuildEngineChains();
        } else {
            // The project stays usable without its machine.
            AppMessageBox(error.GetString(), nullptr, 0, 48);
        }
    }
    // The background is stored in the world, so it has to be applied again to each new one, before
    // the view is told to draw it.
    ApplyLookBackground(m_host->ApplicationLook());
    m_host->WorldChanged();
}

void CQuintarDoc::ApplyLookBackground(int look) {
    if (!m_world) return;
    if (look == kLookBlue)
        m_world->m_BackgroundColor.SetColor3f(0.875f, 0.922f, 0.97f);
    else
        m_world->m_BackgroundColor.SetColor3f(0.8f, 0.8f, 0.8f);
}

// Creates the engine's wheels from the chain's first centre point, its normal and its directions.
// The returned handle replaces m_EngineChain and is then used to refresh the normal; on false the
// old handle stays.
bool CQuintarDoc::BuildEngineChainWheels(C3dObjectChain* chain) {
    if (chain->m_CenterPoints.GetSize() == 0 || !chain->m_CenterPoints[0] || !chain->m_WheelDirection)
        return false;
    double normal[3];
    chain->EngineNormal(normal);
    void* handle = chain->AddWheel(chain->m_EngineChain, chain->m_NumWheels, chain->m_Radius.data(),
                                   chain->m_CenterPoints[0], normal, chain->m_WheelDirection.get());
    if (!handle) return false;
    chain->m_EngineChain = handle;
    chain->NewNormal(handle);
    return true;
}

void CQuintarDoc::RebuildEngineChains() {
    // Existing engine chains are removed first; otherwise each load would add its chains to those
    // already there.
    ZelAPI_DeleteAllChain(m_context);
    for (int i = 0; i < m_world->m_ChainArray.GetSize(); ++i) {
        auto* chain = dynamic_cast<C3dObjectChain*>(m_world->m_ChainArray[i]);
        if (!chain) continue;
        // The smaller of the two counts keeps the copy loop below within m_Radius. The next test
        // also makes sure there are that many centre points before the wheels are built.
        const int wheels = std::min<int>(chain->m_NumWheels, static_cast<int>(chain->m_Radius.size()));
        if (wheels < 1 || chain->m_CenterPoints.GetSize() < wheels || !BuildEngineChainWheels(chain)) {
            AppMessageBox(("The tool chain " + chain->m_Name +
                           " has no wheel centre points; it is left out of the machine.")
                              .GetString(),
                          nullptr, 0, 48);
            continue;
        }
        ZelChain* record = ZelAPI_CreateChain(wheels, m_context);
        if (!record) continue;
        record->name = EngineCopy(chain->m_Name.GetString());
        for (int w = 0; w < record->nwheels && w < wheels; ++w) {
            const CAttachPoint* centre = chain->m_CenterPoints[w];
            // A missing centre point is stored as the origin.
            for (int k = 0; k < 3; ++k)
                record->wheels[w].centre[k] = centre ? centre->m_Point[k] : 0.0;
            record->wheels[w].radius = chain->m_Radius[static_cast<size_t>(w)];
            record->wheels[w].direction = chain->m_WheelDirection[static_cast<size_t>(w)] ? 1 : 0;
        }
        for (int k = 0; k < 3; ++k) {
            record->normal[k] = chain->m_Normal ? chain->m_Normal->m_Direction[k] : 0.0;
            record->connection[k] = chain->m_ConnectionPoint ? chain->m_ConnectionPoint->m_Point[k] : 0.0;
        }
        // Direction is stored twice: as bit 0 of the flags and as the sign of the normal. A
        // counter-clockwise chain whose normal has Z = 1 gets Z = -1 and the bit set; the two must
        // change together.
        if (chain->m_CounterClockwise) {
            record->flags |= 1u;
            for (double& n : record->normal)
                n = -n;
        } else {
            record->flags &= ~1u;
        }
        record->copiedAmount = chain->m_CopiedAmount;
        record->stepLength = chain->m_StepLength;
        record->stepAngle = chain->m_StepAngle;
        record->currentAngle = chain->m_CurrentAngle;
        record->parent = EngineCopy(chain->m_Parent ? chain->m_Parent->Name.GetString() : "");
        const int children = static_cast<int>(chain->m_Children.GetSize());
        record->nchildren = children;
        if (children > 0) {
            record->children = reinterpret_cast<char**>(
                ZelAPI_POST_GetCharMalloc(static_cast<int>(children * sizeof(char*))));
            // The count is put back to 0 so that the record never announces children without an
            // array behind it.
            if (!record->children) {
                record->nchildren = 0;
                continue;
            }
            for (int c = 0; c < children; ++c)
                if (chain->m_Children[c])
                    record->children[c] = EngineCopy(chain->m_Children[c]->Name.GetString());
        }
    }
}

void CQuintarDoc::AddAptBreakLine(int line) {
    if (IsAptBreakLine(line)) return;
    const int count = static_cast<int>(m_breakLines.size());
    // The warning starts before the list is full. With 1000 lines the next is added silently, with
    // 1001 to 1023 it is added after the warning, and with 1024 it is refused.
    if (count > kBreakLineWarning) {
        AfxMessageBox(LoadStudioString(IDS_LIMIT_MAX).GetString(), MB_ICONWARNING);
        if (count >= kBreakLineCapacity) return; // the list is full
    }
    // Inserting at the lower bound keeps the list sorted, which the binary searches below rely on:
    // 20 added to 10, 30 gives 10, 20, 30.
    m_breakLines.insert(std::lower_bound(m_breakLines.begin(), m_breakLines.end(), line), line);
}

void CQuintarDoc::RemoveAptBreakLine(int line) {
    // The lower bound is the first entry not less than the line, so it must be compared again; a
    // line that is not in the list changes nothing.
    auto it = std::lower_bound(m_breakLines.begin(), m_breakLines.end(), line);
    if (it != m_breakLines.end() && *it == line) m_breakLines.erase(it);
}

int CQuintarDoc::IsAptBreakLine(int line) const {
    return std::binary_search(m_breakLines.begin(), m_breakLines.end(), line) ? 1 : 0;
}

} // namespace quintar
