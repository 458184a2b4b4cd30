/*
 * Carries out the commands on one open model: loading, saving, mode switching, inserting,
 * deleting, cutting, pasting and finishing a drag. The document owns one world, and the commands
 * tell the window about changes through the virtual hooks. Paste and AddNewObject both go through
 * InsertObject, which places, initialises and rebuilds the object. A paste draws on either the
 * edit clipboard or CopySource, so cut and copy each clear the other source. Before an object
 * goes, pointers to it such as CopySource, collision pairs and machine functions must be dropped.
 */
#include "core/ModelDocument.h"

#include <vector>

#include "core/BuilderTexts.h"
#include "core/EditClipboard.h"
#include "core/EngineAxes.h"
#include "core/SolverBridge.h"

#include "fw/Reporter.h"
#include "vexel/3dCamera.h"
#include "vexel/3dLight.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectClone.h"
#include "vexel/3dWorld.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace dravik {

namespace {

constexpr const char* kInvalidExtension = "Invalid File Extension!  Select files with 'obj' extension.";

// Depth first, parents before children. The children are read after the visit, so a visitor must
// not delete the object it is given.
void ForEachObject(C3dWorld* world, const std::function<void(C3dObject*)>& visit) {
    std::function<void(C3dObject*)> walk = [&](C3dObject* o) {
        visit(o);
        for (int i = 0; i < o->Children.GetCount(); ++i)
            walk(o->Children.GetAt(i));
    };
    for (int i = 0; i < world->m_ObjectArray.GetCount(); ++i)
        walk(world->m_ObjectArray.GetAt(i));
}

} // namespace

// One table serves all documents. The constructor reads create and initial from it, but release is
// looked up only when the world goes, so a replacement has to stay in place for the document's
// whole life.
EngineContextCalls& DocumentEngineCalls() {
    static EngineContextCalls calls;
    return calls;
}

NewModelValues& NextNewModel() {
    static NewModelValues values;
    return values;
}

// A dot before the last separator belongs to a folder: "C:\v1.2\part" gives an empty string, while
// "C:\v1.2\part.obj" gives "obj" without the dot.
CString FileExtension(const CString& path) {
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    const int dot = path.ReverseFind('.');
    if (dot < 0 || dot < slash) return CString();
    return path.Mid(dot + 1);
}

namespace {
// Kept inside a function so that the list exists even when another static initialiser registers
// first.
std::vector<void (*)(C3dWorld*)>& WorldReleaseObservers() {
    static std::vector<void (*)(C3dWorld*)> observers;
    return observers;
}
void WorldGoes(C3dWorld* world) {
    for (auto observer : WorldReleaseObservers()) observer(world);
}
} // namespace

// Registering the same function twice has no effect, so it runs once for each world that goes.
void AddWorldReleaseObserver(void (*observer)(C3dWorld* world)) {
    for (auto known : WorldReleaseObservers())
        if (known == observer) return;
    WorldReleaseObservers().push_back(observer);
}

namespace {
void (*g_objectAdded)(C3dObject*) = nullptr;
void (*g_objectDeleting)(C3dObject*) = nullptr;
} // namespace

// There is one pair of observers: a new call replaces both, and null switches one off.
// InsertObject calls the first before the object is positioned or initialised; DeleteObject calls
// the second with the root of the subtree while it is still alive.
void SetObjectObservers(void (*added)(C3dObject*), void (*deleting)(C3dObject*)) {
    g_objectAdded = added;
    g_objectDeleting = deleting;
}

CModelDocument::CModelDocument() {
    world = new C3dWorld;
    const EngineContextCalls& calls = DocumentEngineCalls();
    world->m_GlVar = calls.create ? calls.create() : nullptr;
    // Without a context the initial call is skipped and the document still has a usable world, so
    // GetEngineContext can return null.
    if (world->m_GlVar && calls.initial) calls.initial(world->m_GlVar, 0, nullptr);
}

CModelDocument::~CModelDocument() {
    ReleaseWorld();
}

GlVar CModelDocument::GetEngineContext() const {
    return world ? world->m_GlVar : nullptr;
}

// The observers run first, while world and context are both still there. The context pointer is
// cleared before the world is deleted, and a second call returns at once, which lets the
// destructor follow an explicit release.
void CModelDocument::ReleaseWorld() {
    if (!world) return;
    CopySource = nullptr;
    WorldGoes(world);
    if (world->m_GlVar && DocumentEngineCalls().release) DocumentEngineCalls().release(world->m_GlVar);
    world->m_GlVar = nullptr;
    delete world;
    world = nullptr;
}

bool CModelDocument::ReadModel(const char* path, C3dCamera* camera) {
    if (!world) return false;
    C3dCamera scratch;
    CString error, warnings;
    // Reading into a separate world keeps the current model untouched until the read has
    // succeeded. The scratch camera takes the file's view when the caller has none.
    C3dWorld* read = C3dWorld::ReadWorldFile(path, camera ? camera : &scratch, &error, &warnings);
    if (!read) {
        AfxMessageBox(error.GetString(), MB_OK | MB_ICONERROR);
        return false;
    }
    // The context stays with the document; it moves to the world that replaces the old one.
    read->m_GlVar = world->m_GlVar;
    // Only one world may hold the context. It is taken from the old world before the observers
    // run, so here they see that world with a null context.
    world->m_GlVar = nullptr;
    CopySource = nullptr;
    WorldGoes(world);
    delete world;
    world = read;
    // Left-out blocks are only a warning: the new world is already in place and the result is
    // still true.
    if (!warnings.IsEmpty()) {
        CString text;
        text.Format("The model '%s' was read with these blocks left out:\n%s", path, warnings.GetString());
        AfxMessageBox(text.GetString(), MB_OK | MB_ICONWARNING);
    }
    MarkModified(false);
    return true;
}

bool CModelDocument::WriteModel(const char* path, C3dCamera* camera) {
    if (!world) return false;
    C3dCamera scratch;
    CString error;
    if (!world->SaveWorldFile(path, camera ? camera : &scratch, &error)) {
        AfxMessageBox(error.GetString(), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void CModelDocument::ApplyNewModelValues(const NewModelValues& values) {
    if (!world) return;
    world->m_Unit = values.unitFlag;
    world->m_Name = values.name;
}

// TurretPicking, the profile picks, the drags and the zoom window are not touched here.
void CModelDocument::ResetEditModes() {
    CameraMode = 0;
    ObjectMode = 0;
    ObjectMoveMode = 0;
    AssemblyPicking = 0;
    MotionPicking = 0;
    MeasurePicking = 0;
}

// A toggle: switching off leaves neither mode on, while switching on also ends object mode and the
// assembly, motion and measure picks.
void CModelDocument::OnSelectCamera() {
    if (CameraMode) {
        CameraMode = 0;
    } else {
        ResetEditModes();
        CameraMode = 1;
    }
    RedrawViews();
}

// Switching off ends the motion and measure picks but leaves AssemblyPicking alone.
void CModelDocument::OnSelectObject() {
    if (ObjectMode) {
        ObjectMode = 0;
        MotionPicking = 0;
        MeasurePicking = 0;
    } else {
        // The reset would clear these three picks, so they are carried across it; a tool that is
        // waiting for a pick keeps running when object mode comes on.
        const int assembly = AssemblyPicking, motion = MotionPicking, measure = MeasurePicking;
        ResetEditModes();
        AssemblyPicking = assembly;
        MotionPicking = motion;
        MeasurePicking = measure;
        ObjectMode = 1;
    }
    if (world) world->m_DisplayObjectAxis = ShowAxis ? 1 : 0;
    RedrawViews();
}

// Both handlers are toggles, so each is called only when CameraMode shows that it will switch the
// right way. With a selection and CameraMode 1, object mode comes on; with a selection and
// CameraMode 0, nothing happens.
void CModelDocument::SyncEditModeWithSelection() {
    if (!world) return;
    if (world->m_SelectedObject && CameraMode)
        OnSelectObject();
    else if (!world->m_SelectedObject && !CameraMode)
        OnSelectCamera();
}

void CModelDocument::OnZoomWindow() {
    if (ZoomWindowMode) {
        EndZoomWindow();
        return;
    }
    // The picks must be saved before they are zeroed below. CameraMode and the drags are not
    // saved, so the end of the zoom does not bring them back.
    SavedAssemblyPicking = AssemblyPicking;
    SavedMotionPicking = MotionPicking;
    SavedMeasurePicking = MeasurePicking;
    CameraMode = MoveDrag = RotateDrag = 0;
    AssemblyPicking = MotionPicking = MeasurePicking = 0;
    // A profile being drawn keeps its point entry during the zoom.
    if (!ExtrudeProfilePicking && !LatheProfilePicking) PointEntry = 0;
    ZoomWindowMode = 1;
}

void CModelDocument::EndZoomWindow() {
    // Without this test, a call outside the mode would overwrite live picks with old saved values;
    // FinishRightRelease calls here whether or not a zoom is on.
    if (!ZoomWindowMode) return;
    ZoomWindowMode = 0;
    AssemblyPicking = SavedAssemblyPicking;
    MotionPicking = SavedMotionPicking;
    MeasurePicking = SavedMeasurePicking;
}

// The order matters: the object joins the world first, then gets its origin, is initialised and
// solved, and only then are its world matrices brought up to date and its geometry rebuilt.
void CModelDocument::InsertObject(C3dObject* object, C3dObject* parent) {
    if (!world || !object) return;
    world->AddObject(object, parent);
    if (g_objectAdded) g_objectAdded(object);
    if (!KeepInsertPosition) {
        if (C3dCamera* camera = InsertionCamera()) {
            double point[3] = {0, 0, 0};
            camera->GetCornerCoord(1, 250, 150, point);
            object->SetOrigin(point[0], point[1], point[2], 0, 0);
        }
    }
    // The origin texts must follow the position just set, and this comes before Initialize.
    object->UpdateOriginExpr();
    const int placed = object->Initialize(world);
    // An attachment that could not be solved tells the assembly tools.
    if (placed == 0 && object->AttachSolver && object->AttachmentPoint && object->Parent) world->AssemblyResultOk = 0;
    // A plain object under a parametric parent also triggers the solver.
    if (object->IsParametric() || (parent && parent->IsParametric())) SolveParametricModel();
    object->UpDateRotMatWorld();
    object->UpdateRotEngMatWorld();
    // The flag is used up only when Initialize returned 0. The object is already in the world by
    // then; what is skipped is the rebuild, the modified mark, the tree and the redraw.
    if (placed == 0 && world->m_SkipNextRebuild) {
        world->m_SkipNextRebuild = 0;
        return;
    }
    object->Rebuild();
    MarkModified();
    RebuildTree();
    RedrawViews();
}

int CModelDocument::AddNewObject(C3dObject* object, int showSheet) {
    if (!world || !object) return 1;
    // Set before the insertion so that Initialize and Rebuild already see the world's unit.
    object->Unit = world->m_Unit;
    InsertObject(object, nullptr);
    if (showSheet) ShowObjectProperties(object);
    ShowTreePane();
    world->SetSelectedObject(object);
    return 1;
}

int CModelDocument::ShowObjectProperties(C3dObject* object) {
    // A null object stands for the selection.
    if (!object && world) object = world->m_SelectedObject;
    if (!object) return 0;
    // ObjectEditAllowed counts only while ChainTool is set: with ObjectEditAllowed 0 and no chain
    // tool, the sheet still opens for an ordinary object.
    if ((!ToolEditAllowed && object->IsKindOfName("C3dObjectTool")) || (!ObjectEditAllowed && ChainTool))
        return 1;
    CString title;
    title.Format("Edit Attributes of object \"%s\"", FirstLine(object->Name).GetString());
    return OpenPropertySheet(title, object);
}

// Covers descendants too, since they go with the object and CopySource would be left dangling.
void CModelDocument::ForgetCopySourceIn(C3dObject* object) {
    if (CopySource && IsInSubtree(object, CopySource)) CopySource = nullptr;
}

namespace {

// The clone of the world (outside the subtree) that draws an object of the subtree; null when none.
C3dObjectClone* FindCloneOfSubtree(C3dWorld* world, C3dObject* subtree) {
    C3dObjectClone* found = nullptr;
    // The walk cannot be stopped, so once a clone is found the remaining visits return at once.
    ForEachObject(world, [&](C3dObject* o) {
        if (found) return;
        auto* clone = dynamic_cast<C3dObjectClone*>(o);
        if (clone && clone->m_ClonedObject && IsInSubtree(subtree, clone->m_ClonedObject) &&
            !IsInSubtree(subtree, clone))
            found = clone;
    });
    return found;
}

// ClearObj is called for each object, so the recursion is needed to reach descendants.
void ClearMachineFunctions(C3dWorld* world, C3dObject* object) {
    world->m_MachFuncArray.ClearObj(object);
    for (int i = 0; i < object->Children.GetCount(); ++i)
        ClearMachineFunctions(world, object->Children.GetAt(i));
}

} // namespace

int CModelDocument::HasClones(C3dObject* object) const {
    return world && object && FindCloneOfSubtree(world, object) ? 1 : 0;
}

int CModelDocument::DeleteClones(C3dObject* object) {
    if (!world || !object) return 1;
    // The search starts again from the top after each deletion, because deleting changes the
    // arrays it walks. Clones inside the subtree are not found here; they go with the object
    // itself.
    while (C3dObjectClone* clone = FindCloneOfSubtree(world, object)) {
        ForgetCopySourceIn(clone);
        world->m_PairCompArray.Delete(clone);
        ClearMachineFunctions(world, clone);
        if (world->GetOldSeletedObj() && IsInSubtree(clone, world->GetOldSeletedObj()))
            world->SetOldSeletedObj(nullptr);
        world->DeleteObject(clone);
    }
    return 1;
}

CString CModelDocument::DeleteQuestion(const CString& name, bool hasClones) {
    CString text;
    text.Format("%s '%s'", "Do you want to delete object", name.GetString());
    if (hasClones)
        text += "\n and all of it's copies?";
    else
        text += " ?\n";
    return text;
}

int CModelDocument::DeleteObject(C3dObject* object) {
    if (!world || !object) return 0;
    // Found before the question, whose wording depends on it.
    const bool hasClones = HasClones(object) != 0;
    CEditClipboard& app = EditClipboard();
    // Any one of these conditions suppresses the question. While a profile is being picked, for
    // example, deletion goes ahead unasked even with ConfirmObjectDeletion set.
    const bool ask = (!object->IsKindOfName("C3dObjectTool") || ToolEditAllowed) && ObjectEditAllowed &&
                     !object->IsKindOfName("C3dSplinePath") && !ExtrudeProfilePicking &&
                     !LatheProfilePicking && !world->m_ProfileEditing && app.ConfirmObjectDeletion;
    if (ask) {
        bool all = false;
        const CString text = DeleteQuestion(object->Name, hasClones);
        if (fw::MessageBoxWithCheck(text.GetString(), "", MB_OKCANCEL | MB_ICONQUESTION,
                                    "Delete all selected items?", all) != IDOK)
            return 0;
        // Reached only after OK, so a ticked box followed by Cancel leaves later questions on.
        if (all) app.ConfirmObjectDeletion = 0;
    }
    // Clones go first, while the objects they point to still exist.
    if (hasClones) DeleteClones(object);
    ForgetCopySourceIn(object);
    world->m_PairCompArray.Delete(object);
    ClearMachineFunctions(world, object);
    if (g_objectDeleting) g_objectDeleting(object);
    world->ClearSelectedObject();
    if (world->GetOldSeletedObj() && IsInSubtree(object, world->GetOldSeletedObj()))
        world->SetOldSeletedObj(nullptr);
    world->DeleteObject(object);
    world->RemoveNoObjectEngin();
    // Clones of what went keep only the name.
    ForEachObject(world, [this](C3dObject* o) {
        if (auto* clone = dynamic_cast<C3dObjectClone*>(o)) clone->CheckClonedObject(world);
    });
    ModelChanged();
    MarkModified();
    RedrawViews();
    return 1;
}

void CModelDocument::FinishLeftRelease() {
    if (!world) return;
    world->m_MouseDown = 0;
    world->m_ZoomRectShown = 0;
    C3dObject* selected = world->m_SelectedObject;
    const bool dragged = ObjectDragged != 0;
    // An object with an attachment point takes no part in this update; a drag of it ends without a
    // modified mark.
    if (selected && !selected->AttachmentPoint && dragged) {
        selected->UpdateRotationExpr();
        if (ObjectDragAxesSaved && !world->m_FaceLock) {
            // Needs the angles from the start of the drag, so it must run before they are
            // overwritten below.
            selected->UpDateAssemOffSet(ObjectDragStartAngles, world);
            selected->UpdateRotEngMatWorld();
            RestoreEngineAxes(world, selected, EngineAxisRecords());
            ClearEngineAxisRecords(EngineAxisRecords());
            for (int i = 0; i < 3; ++i)
                ObjectDragStartAngles[i] = selected->Rotation[i];
            ObjectDragAxesSaved = 0;
        }
        MarkModified();
    }
    // Reached with the flag still set when nothing was dragged, the face lock is on or the object
    // is attached. The saved axes are then dropped unused, so that a later drag cannot pick them
    // up.
    if (ObjectDragAxesSaved) {
        ClearEngineAxisRecords(EngineAxisRecords());
        ObjectDragAxesSaved = 0;
    }
    ObjectDragged = 0;
    // An active pick tool keeps its drag state across the release.
    if (!AssemblyPicking && !MotionPicking && !MeasurePicking && !TurretPicking) MoveDrag = RotateDrag = 0;
}

void CModelDocument::FinishRightRelease() {
    if (!world) return;
    C3dObject* selected = world->m_SelectedObject;
    if (selected && ObjectDragged) {
        selected->UpdateOriginExpr();
        MarkModified();
    }
    if (ObjectDragAxesSaved) {
        // Unlike the left button, this restores the axes even when no drag was noted.
        if (selected) RestoreEngineAxes(world, selected, EngineAxisRecords());
        ClearEngineAxisRecords(EngineAxisRecords());
        ObjectDragAxesSaved = 0;
    }
    ObjectDragged = 0;
    // The right button also ends point entry and the zoom window, but not while a tool or a
    // profile is picking.
    if (!AssemblyPicking && !MotionPicking && !MeasurePicking && !TurretPicking && !ExtrudeProfilePicking &&
        !LatheProfilePicking) {
        MoveDrag = RotateDrag = PointEntry = 0;
        EndZoomWindow();
    }
}

bool CModelDocument::CanCut() const {
    return world && world->m_SelectedObject;
}

bool CModelDocument::CanPaste() const {
    return EditClipboard().GetCutObject() || CopySource;
}

void CModelDocument::OnEditCut() {
    if (!world) return;
    // Held locally because the selection is cleared before the clipboard takes the object.
    C3dObject* selected = world->m_SelectedObject;
    if (!selected) {
        AfxMessageBox("You have not selected an object to cut!", MB_OK);
        return;
    }
    ForgetCopySourceIn(selected);
    world->ClearSelectedObject();
    EditClipboard().Cut(world, selected);
    world->m_SelectedObject = nullptr;
    // A cut replaces an earlier copy, even of an unrelated object.
    CopySource = nullptr;
    ModelChanged();
    MarkModified();
    RedrawViews();
}

void CModelDocument::OnEditCopy() {
    if (!world || !world->m_SelectedObject) return;
    C3dObject* selected = world->m_SelectedObject;
    if (selected->ObjectType == 1 || selected->IsLight()) {
        AfxMessageBox("You cannot copy light objects, sorry.", MB_OK);
        return;
    }
    if (dynamic_cast<C3dObjectClone*>(selected)) {
        AfxMessageBox("You cannot copy a clone object, sorry.", MB_OK);
        return;
    }
    CopySource = selected;
    // Paste looks at the cut object first, so it has to be discarded for the new copy to be used.
    if (EditClipboard().GetCutObject()) EditClipboard().Discard();
}

void CModelDocument::OnEditPaste() {
    if (!world) return;
    if (EditClipboard().GetCutObject()) {
        // The cut object goes under the current selection, or to the top level when nothing is
        // selected.
        C3dObject* parent = world->m_SelectedObject;
        C3dObject* object = EditClipboard().TakeForPaste(world);
        InsertObject(object, parent);
        return;
    }
    // The source may have left the world since the copy, so it is looked up before its pointer is
    // followed.
    if (CopySource && !world->FindObject(CopySource)) CopySource = nullptr;
    if (CopySource) {
        if (world->m_SelectedObject == CopySource) {
            AfxMessageBox(
                "You cannot add a clone object as a child\n of the object you wish to copy.  Please\n "
                "select either the name of the 3dWorld or\n another object.",
                MB_OK);
            return;
        }
        auto* clone = new C3dObjectClone;
        clone->m_ClonedObject = CopySource;
        clone->m_OriginalName = CopySource->Name;
        // Copying "BASE" gives "BASE (Clone)". The clone goes in at the top level, whatever is
        // selected.
        clone->Name.Format("%s (%s)", CopySource->Name.GetString(), "Clone");
        AddNewObject(clone, 1);
        return;
    }
    AfxMessageBox(
        "Before you can clone or paste an object, you\nmust first choose an object and copy it to\nthe "
        "clipboard.",
        MB_OK);
}

void CModelDocument::OnDeleteObject() {
    if (world && world->m_SelectedObject) DeleteObject(world->m_SelectedObject);
}

bool CModelDocument::OpenObjectFile(const CString& path) {
    if (!world) return false;
    if (FileExtension(path).CompareNoCase("obj") != 0) {
        AfxMessageBox(kInvalidExtension, MB_OK);
        return false;
    }
    // A higher count after loading shows that the loader added the objects itself; InsertObject is
    // then skipped.
    const int topLevel = world->m_ObjectArray.GetCount();
    int isLight = 0;
    C3dObject* object = C3dObject::LoadObject(path.GetString(), &isLight, world);
    if (!object) return false;
    if (world->m_ObjectArray.GetCount() > topLevel) {
        // The file put its objects into the world itself.
        RebuildTree();
        return true;
    }
    // Vertices and groups are set up before InsertObject, which rebuilds the object.
    object->InitVertices();
    object->InitGroups();
    InsertObject(object, world->m_SelectedObject);
    return true;
}

CString CModelDocument::ProposedObjectFileName() const {
    if (!world || !world->m_SelectedObject) return CString();
    CString name;
    name.Format("%s.obj", world->m_SelectedObject->Name.GetString());
    return name;
}

bool CModelDocument::CanSaveObject() {
    if (!world || !world->m_SelectedObject) {
        AfxMessageBox("Object not Selected. Please select an object and try again.", MB_OK);
        return false;
    }
    if (SelectedTreeRows() > 1) {
        AfxMessageBox("Please select a single object", MB_OK);
        return false;
    }
    return true;
}

// "part" is written as "part.obj", "part.OBJ" is accepted as it stands, and "part.stl" is refused.
bool CModelDocument::SaveObjectFile(CString path) {
    if (!world || !world->m_SelectedObject) return false;
    CString ext = FileExtension(path);
    if (ext.IsEmpty()) {
        path += ".obj";
        ext = "obj";
    }
    if (ext.CompareNoCase("obj") != 0) {
        AfxMessageBox(kInvalidExtension, MB_OK);
        return false;
    }
    // The flag is up only during SaveObject and comes down again whether or not the write
    // succeeded.
    world->m_SaveObjectFile = 1;
    const bool written = world->m_SelectedObject->SaveObject(path.GetString(), world) != 0;
    world->m_SaveObjectFile = 0;
    return written;
}

} // namespace dravik
