/*
 * Runs the life of the tool around its pages: Open claims the shared session and the dimming and
 * starts page 0, and Close gives both back. The pages work on the world's child and parent
 * pointers and its pick flags, so both ways of switching clear flags and highlights before the
 * next page is selected. A page sends a child to another page through the session's callback,
 * which ends in ReopenInPage. AssemblyPickTarget finds the open tool through a file-level pointer
 * and hands out its shown page.
 */
#include "assembly/AssemblyTool.h"

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"

#include "vexel/3dObject.h"
#include "vexel/3dWorld.h"

namespace dravik {

namespace {

// The order must match AssemblyPageIndex, because pages are addressed by position: index 1 is the
// three-point page and index 2 the two-point page. Every entry must derive from CAssemblyPage,
// since Page() and SetView() cast without a check.
std::vector<std::unique_ptr<CTabPage>> SixPages() {
    std::vector<std::unique_ptr<CTabPage>> pages;
    pages.push_back(std::make_unique<CAssemblyTab1>());
    pages.push_back(std::make_unique<CAssemblyPointsPage>(3));
    pages.push_back(std::make_unique<CAssemblyPointsPage>(2));
    pages.push_back(std::make_unique<CAssemblyTab4>());
    pages.push_back(std::make_unique<CAssemblyTab5>());
    pages.push_back(std::make_unique<CAssemblyTab6>());
    return pages;
}

void ResetFaceLock(C3dWorld* world) {
    world->m_FaceLock = 0;
    world->m_LockedFaceTaken = 0;
    world->m_LockedFace = -1;
}

// Turns the other pick modes off in both document and world, so that a click cannot reach two
// tools. The document may be null, the world may not.
void ClearToolFlags(CModelDocument* doc, C3dWorld* world, int assembly) {
    if (doc) {
        doc->AssemblyPicking = assembly;
        doc->MeasurePicking = doc->MotionPicking = doc->TurretPicking = doc->CopyPicking = 0;
        doc->ChainPicking = doc->ExtrudeProfilePicking = doc->LatheProfilePicking = 0;
    }
    world->m_AssemblyPick = assembly;
    world->MeasurePickMode = world->MotionPickMode = world->TurretPickMode = world->ChainPickMode = 0;
    world->m_ExtrudeProfile = world->m_LatheProfile = 0;
}

CAssemblyTool* OpenTool = nullptr;

} // namespace

CAssemblyTool::CAssemblyTool() : Host(SixPages()) {
    OpenTool = this;
}

// The session is reset only while it still belongs to this tool, so destroying an old tool leaves
// a newer one's session alone. The saved axes are deleted before the session is overwritten,
// because its array holds the owned records.
CAssemblyTool::~CAssemblyTool() {
    if (OpenTool == this) OpenTool = nullptr;
    if (OpenToolDimming() == &Dimming) OpenToolDimming() = nullptr;
    AssemblySession& session = Assembly();
    if (session.Tool == this) {
        ClearSavedAxes();
        session = AssemblySession{};
    }
}

PickTargetProtocol* AssemblyPickTarget() {
    if (!OpenTool) return nullptr;
    CAssemblyPage* page = OpenTool->ShownPage();
    return page && page->Steps().size() > 1 ? page : nullptr;
}

void CAssemblyTool::SetView(CPickPageView* view) {
    m_view = view;
    for (auto& page : Host.Pages)
        static_cast<CAssemblyPage*>(page.get())->SetView(view);
}

CAssemblyPage* CAssemblyTool::Page(int index) const {
    if (index < 0 || index >= Host.PageCount) return nullptr;
    return static_cast<CAssemblyPage*>(Host.Pages[static_cast<size_t>(index)].get());
}

int CAssemblyTool::CollectDimmableObjects() {
    GetActiveDocWorld(nullptr, nullptr);
    C3dWorld* world = CPickStepMachine::ActiveWorld();
    Dimming.CollectDimmableObjects(world);
    return static_cast<int>(Dimming.Objects().size());
}

void CAssemblyTool::ClearPickState(C3dWorld* world) {
    world->PickObjectsSingly = world->PartsAndToolsPickable = world->AssemblyResultOk = 0;
    ClearSavedAxes();
    ResetFaceLock(world);
    world->m_HighLightLineShown = 0;
    world->ClearCalcHighLight();
    world->ClearHighLightLine();
}

void CAssemblyTool::Open() {
    AssemblySession& session = Assembly();
    ClearSavedAxes();
    session = AssemblySession{};
    OpenToolDimming() = &Dimming;
    session.Tool = this;
    session.ReopenInPage = [](void* tool, int page) {
        static_cast<CAssemblyTool*>(tool)->ReopenInPage(page);
    };
    C3dWorld* world = CPickStepMachine::ActiveWorld();
    CModelDocument* doc = CPickStepMachine::ActiveDocument();
    SetToolTransparency(&Dimming, 0.3, 1);
    for (int i = 0; i < Host.PageCount; ++i)
        Page(i)->FillObjectCombos(Dimming.Objects());
    if (world) {
        ClearToolFlags(doc, world, 1);
        ClearPickState(world);
        world->m_PickToolOpen = 1;
        world->SetOldSeletedObj(nullptr);
    }
    Host.CreatePages();
    if (world) Page(0)->OnTabSelected();
}

// Undoes the left page's work first: ShownPage() must still mean the old page when
// RestoreChildState runs, so SelectPage comes last. The child pointer is cleared only after that
// restore.
void CAssemblyTool::OnTabSelChange(int index) {
    C3dWorld* world = CPickStepMachine::ActiveWorld();
    if (!world || index < 0 || index >= Host.PageCount) return;
    if (C3dObject* child = world->m_AssemChild) {
        world->SetOldSeletedObj(nullptr);
        child->ClearSelectedHighLighted();
        ResetObjectHighlights(child);
        ShownPage()->RestoreChildState();
        world->m_AssemChild = nullptr;
    }
    SetToolTransparency(&Dimming, 0.3, 0);
    ClearPickState(world);
    if (C3dObject* parent = world->m_AssemParent) {
        world->SetOldSeletedObj(nullptr);
        parent->ClearSelectedHighLighted();
        ResetObjectHighlights(parent);
    }
    Assembly().ReopenObject = nullptr;
    Host.SelectPage(index);
}

// Unlike a tab change, this does not call RestoreChildState, since the child is wanted as it
// stands. The object is read from the session before the switch, and it becomes the world's child
// after SelectPage, so whatever the page's start does to that pointer does not last.
void CAssemblyTool::ReopenInPage(int index) {
    C3dWorld* world = CPickStepMachine::ActiveWorld();
    if (!world || index < 0 || index >= Host.PageCount) return;
    C3dObject* object = Assembly().ReopenObject;
    SetToolTransparency(&Dimming, 0.3, 0);
    ClearPickState(world);
    for (C3dObject* o : {world->m_AssemChild, world->m_AssemParent}) {
        if (!o) continue;
        world->SetOldSeletedObj(nullptr);
        o->ClearSelectedHighLighted();
        ResetObjectHighlights(o);
    }
    Host.SelectPage(index);
    world->m_AssemChild = object;
}

// The question comes only with ask set, a child picked but not flagged as assembled, and a view to
// ask through; in other cases the tool closes at once. Without a world only the session and the
// dimming pointer are reset.
bool CAssemblyTool::Close(bool ask) {
    C3dWorld* world = CPickStepMachine::ActiveWorld();
    CModelDocument* doc = CPickStepMachine::ActiveDocument();
    if (world) {
        world->SetOldSeletedObj(nullptr);
        if (world->m_AssemChild) {
            // Asked first: on No the page's work stays as it is.
            if (ask && !Assembly().ChildAssembledFlag && m_view &&
                !m_view->AskYesNo(
                    "current child object is not assembled, would you like to close the assembly "
                    "dialog anyway"))
                return false;
            ShownPage()->RestoreChildState();
        }
        Dimming.CollectDimmableObjects(world); // objects deleted meanwhile are gone from it
        // Highlights are reset and opacity goes back to 1.0 over the freshly collected list, so no
        // deleted object is touched.
        for (C3dObject* o : Dimming.Objects())
            ResetObjectHighlights(o);
        SetToolTransparency(&Dimming, 1.0, 0);
        if (m_view) m_view->SetStatusText("Ready");
        world->ClearAssemblySelection();
        ClearToolFlags(doc, world, 0);
        ClearPickState(world);
        world->m_PickToolOpen = 0;
        if (doc) doc->RedrawViews();
    }
    ClearSavedAxes();
    Assembly() = AssemblySession{};
    if (OpenToolDimming() == &Dimming) OpenToolDimming() = nullptr;
    return true;
}

} // namespace dravik
