/*
 * Runs one editing session on an extrude or lathe object, from backup and preview to the built
 * solid or the restored original. Start must come first: it makes the backup, the preview path and
 * the profile editor, and replays stored segments through that editor. Picks, undo and typed cells
 * then go to the editor, and SyncPath copies its vertices into the preview. OnApply and OnCancel
 * both end in Finish, which clears the picking modes, gives the other objects their visibility
 * back and marks the page closed. The editor works directly on the object's own profile array, so
 * Cancel needs the backup to undo changes.
 */
#include "editing/ProfilePage.h"

#include "editing/ProfileFiles.h"

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"
#include "core/SolverBridge.h"

#include "fw/Reporter.h"
#include "modelio/MWZelProfile.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectArray.h"
#include "vexel/3dObjectSplineExtrude.h"
#include "vexel/3dObjectSplineLathe.h"
#include "vexel/3dPoint.h"
#include "vexel/3dSplinePath.h"
#include "vexel/3dWorld.h"

#include <functional>
#include <vector>

namespace dravik {
namespace {

// Depth first, a parent before its children. A light is skipped together with whatever hangs below
// it, and so is a null entry.
void ForEach(const C3dObjectArray& objects, const std::function<void(C3dObject*)>& f) {
    for (int i = 0; i < objects.GetSize(); ++i) {
        C3dObject* o = objects.GetAt(i);
        if (!o || o->IsLight()) continue;
        f(o);
        ForEach(o->Children, f);
    }
}

// The segments of an existing profile replayed through the editor, so rows and records follow them.
void Replay(ProfileEditor& editor, const std::vector<CMWZelSegment>& segments) {
    // The mode is kept and put back at the end, so a replay does not switch the page into or out
    // of editing.
    const bool editing = editor.Editing;
    editor.Editing = true;
    for (const CMWZelSegment& s : segments) {
        if (s.m_IOenumType == 1) {
            editor.OnNextPointLine();
            editor.AddPickedPoint(s.m_Points[0][0], s.m_Points[0][1], s.m_Points[0][2]);
        } else {
            // An arc takes two picks, as it does by hand: the centre from point 0, then the end
            // from point 2. Type 2 runs clockwise, and a type other than 1 or 2 is replayed
            // counter-clockwise.
            if (s.m_IOenumType == 2)
                editor.OnNextPointClockwiseArc();
            else
                editor.OnNextPointCounterClockwiseArc();
            editor.AddPickedPoint(s.m_Points[0][0], s.m_Points[0][1], s.m_Points[0][2]);
            editor.AddPickedPoint(s.m_Points[2][0], s.m_Points[2][1], s.m_Points[2][2]);
        }
    }
    // Without this the next pick after a profile ending in an arc would still be taken as an arc
    // centre.
    editor.OnNextPointLine();
    editor.Editing = editing;
}

} // namespace

// Returns a reference to the stored pointer, so the program can assign its own function through
// the call. It is null until then, which is why OnGridPreferences tests it first.
void (*&ProfileGridSettings())() {
    static void (*open)() = nullptr;
    return open;
}

void CProfilePage::OnGridPreferences() {
    if (ProfileGridSettings()) ProfileGridSettings()();
    if (CModelDocument* doc = Document()) doc->RedrawViews();
}

CProfilePage::CProfilePage(C3dObject* object, bool lathe) : m_object(object), m_lathe(lathe) {
    if (m_object) NameText = m_object->Name;
}

CProfilePage::~CProfilePage() {
    // Each global is cleared only while it still points here. A page opened later may have
    // registered itself, and its entry must survive this one's end.
    if (ProfileEditors().extrude == this) ProfileEditors().extrude = nullptr;
    if (ProfileEditors().lathe == this) ProfileEditors().lathe = nullptr;
    if (OpenExtrudeProfilePage == this) OpenExtrudeProfilePage = nullptr;
    if (OpenLatheProfilePage == this) OpenLatheProfilePage = nullptr;
    // True only for a new object that Start never put into the world. After that the world holds
    // it, and deleting it here would free it twice.
    if (m_ownsObject) delete m_object;
    delete m_backup;
}

C3dWorld* CProfilePage::World() const {
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    return world;
}

CModelDocument* CProfilePage::Document() const {
    CModelDocument* doc = nullptr;
    GetActiveDocWorld(&doc, nullptr);
    return doc;
}

// Makes the profile record on first use, so this const method can still change the edited object.
// Null comes back only when the object is neither an extrude nor a lathe, or is null itself.
CMWZelSegmentArray* CProfilePage::Profile() const {
    if (auto* e = dynamic_cast<C3dObjectSplineExtrude*>(m_object)) {
        if (!e->m_ExtrudeProfile) e->m_ExtrudeProfile = new CMWZelExtrude;
        return e->m_ExtrudeProfile;
    }
    if (auto* l = dynamic_cast<C3dObjectSplineLathe*>(m_object)) {
        if (!l->m_SweepProfile) l->m_SweepProfile = new CMWZelSweep;
        return l->m_SweepProfile;
    }
    return nullptr;
}

void CProfilePage::Message(const CString& text) {
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void CProfilePage::RecordShowStates() {
    // States are keyed by object name. An object renamed or added after this point has no entry
    // and is shown when ApplyShowStates looks it up.
    m_showStates.clear();
    if (C3dWorld* world = World())
        ForEach(world->m_ObjectArray, [&](C3dObject* o) { m_showStates[o->Name.GetString()] = o->ShowObjectFlag; });
}

void CProfilePage::ApplyShowStates(bool hide) {
    C3dWorld* world = World();
    if (!world) return;
    ForEach(world->m_ObjectArray, [&](C3dObject* o) {
        // The preview path follows the editing mode instead of the recorded map, both when hiding
        // and when restoring.
        if (o == m_path) {
            o->ShowObjectFlag = Editing() ? 1 : 0;
            return;
        }
        if (hide) {
            o->ShowObjectFlag = 0;
            return;
        }
        auto found = m_showStates.find(o->Name.GetString());
        o->ShowObjectFlag = found == m_showStates.end() ? 1 : found->second;
    });
}

void CProfilePage::Start() {
    CModelDocument* doc = Document();
    C3dWorld* world = World();
    if (!doc || !world || !m_object) return;
    (m_lathe ? ProfileEditors().lathe : ProfileEditors().extrude) = this;
    (m_lathe ? OpenLatheProfilePage : OpenExtrudeProfilePage) = this;
    doc->ExtrudeProfilePicking = m_lathe ? 0 : 1;
    doc->LatheProfilePicking = m_lathe ? 1 : 0;
    doc->AssemblyPicking = doc->MotionPicking = doc->MeasurePicking = doc->TurretPicking = doc->ChainPicking =
        doc->CopyPicking = 0;
    doc->PointEntry = 0;
    doc->ProfilePointPicking = 0;
    world->m_ExtrudeProfile = m_lathe ? 0 : 1;
    world->m_LatheProfile = m_lathe ? 1 : 0;
    world->m_DisplayGrid = world->m_DisplayVertices = 0;
    // Recorded before the preview path and a new object are added and before anything is hidden,
    // so the map holds the model as the user left it.
    RecordShowStates();
    world->ClearSelectedObject();
    if (m_view) m_view->SaveCamera();

    // Looked up before the object is added below. m_existing keeps this answer for the whole
    // session, since OK and Cancel treat an object of the model differently from a new one, while
    // m_inWorld changes once the object is added.
    m_inWorld = world->FindObject(m_object) != nullptr;
    m_existing = m_inWorld;
    m_ownsObject = !m_inWorld;
    // The backup: the object as it was, with its children.
    m_backup = m_lathe ? static_cast<C3dObject*>(new C3dObjectSplineLathe) : new C3dObjectSplineExtrude;
    if (m_lathe)
        world->DecreaseLatheNameNum();
    else
        world->DecreaseExtrNameNum();
    // Copy writes into its first argument: here from the object to the backup, in RestoreBackup
    // the other way round.
    m_object->Copy(m_backup, 1, 1);
    // The placement texts are kept apart from the backup object, and RestoreBackup writes them
    // back itself after its Copy.
    for (int i = 0; i < 3; ++i)
        m_backupOrigin[i] = m_object->OriginExpr[i], m_backupRotation[i] = m_object->RotationExpr[i];

    // The preview path and the editor over the object's profile record.
    m_path = new C3dSplinePath(PATH_FREEFORM);
    m_path->m_CloseSpline = 0;
    const int keep = doc->KeepInsertPosition;
    doc->KeepInsertPosition = 1;
    doc->AddNewObject(m_path, 0);
    m_path->SetOrigin(0, 0, 0, 0, 1);
    m_path->UpdateOriginExpr();
    CMWZelSegmentArray* profile = Profile();
    // Copied by value first, because the editor is built on this same array and the replay goes
    // through that editor. Reading the array directly would mean walking it while it may be
    // changing.
    std::vector<CMWZelSegment> existing;
    for (int i = 0; profile && i < profile->GetCount(); ++i)
        existing.push_back(*profile->GetAt(i));
    m_editor = std::make_unique<ProfileEditor>(*profile, m_lathe, [this](const CString& m) { Message(m); });
    Replay(*m_editor, existing);
    if (auto* e = dynamic_cast<C3dObjectSplineExtrude*>(m_object)) ZHeight = existing.empty() ? 0 : e->m_Depth;

    if (!m_inWorld) {
        // A new object: into the world hidden, drawn from the top with only the profile shown.
        doc->AddNewObject(m_object, 0);
        // From here the world holds the object, so the destructor must leave it alone.
        m_ownsObject = false;
        m_inWorld = true;
        m_object->SetOrigin(0, 0, 0, 0, 1);
        m_object->UpdateOriginExpr();
        m_object->ShowObjectFlag = 0;
        // Must be set before ApplyShowStates below, which shows the preview path only when the
        // editor is in editing mode.
        m_editor->Editing = true;
        world->m_DisplayGrid = world->m_DisplayVertices = 1;
        doc->PointEntry = 1;
        doc->ProfilePointPicking = 1;
        world->m_ProfileEditing = 1;
        if (m_view) m_view->ShowTopView();
        ApplyShowStates(true);
        world->SetSelectedObject(m_path);
        if (m_view) m_view->FitProfileView();
    } else {
        // An existing object opens for viewing: nothing is hidden and no picking starts until
        // OnChangeEditing turns editing on.
        m_editor->Editing = false;
        m_path->ShowObjectFlag = 0;
    }
    doc->KeepInsertPosition = keep;
    FilePath = m_object->PathName;
    SyncPath();
    doc->RebuildTree();
    doc->RedrawViews();
    if (m_view) m_view->UpdateControls();
}

void CProfilePage::SyncPath() {
    if (!m_path || !m_editor) return;
    // The vertices are laid out afresh from the editor, which also drops a rubber band vertex, as
    // the editor does not know of it. That is why the flag is cleared at the end.
    delete m_path->Vertices;
    m_path->Vertices = nullptr;
    for (const auto& v : m_editor->PathVertices())
        m_path->AddVertice(v[0], v[1], v[2]);
    m_rubberBand = false;
}

bool CProfilePage::AddRubberBandSegment(double x, double y, double z) {
    // A rubber band needs a last point to start from and an open profile to continue, so nothing
    // is drawn before the first point or after the shape is closed.
    if (!m_path || !Editing() || m_editor->PathVertices().empty() || !m_editor->IsProfileOpen()) return false;
    // At most one temporary vertex hangs on the path: the old one goes before the new cursor
    // position is added.
    if (m_rubberBand) RemoveRubberBandSegment();
    m_path->AddVertice(x, y, z);
    m_rubberBand = true;
    return true;
}

void CProfilePage::RemoveRubberBandSegment() {
    if (m_rubberBand) SyncPath();
}

void CProfilePage::AddPickedPoint(double x, double y, double z) {
    if (!m_editor || !Editing()) return;
    // The editor returns nothing from a pick, so the record count before and after tells whether
    // the point was taken. A pick that leaves the count alone does not mark the profile as
    // changed, and OK then asks no save question because of it.
    const int before = static_cast<int>(m_editor->Records().size());
    m_editor->AddPickedPoint(x, y, z);
    if (static_cast<int>(m_editor->Records().size()) != before) {
        Unchanged = false;
        SavedToFile = false;
    }
    SyncPath();
    if (CModelDocument* doc = Document()) doc->RedrawViews();
    if (m_view) m_view->UpdateControls();
}

void CProfilePage::UndoLastPoint() {
    if (!m_editor || !Editing()) return;
    m_editor->UndoLastPoint();
    Unchanged = false;
    SavedToFile = false;
    SyncPath();
    if (CModelDocument* doc = Document()) doc->RedrawViews();
    if (m_view) m_view->UpdateControls();
}

void CProfilePage::OnCellEdited(int row, int column, const CString& text) {
    if (!m_editor || !Editing()) return;
    RemoveRubberBandSegment();
    m_editor->OnCellEdited(row, column, text);
    Unchanged = false;
    SavedToFile = false;
    SyncPath();
    if (CModelDocument* doc = Document()) doc->RedrawViews();
    if (m_view) m_view->UpdateControls();
}

void CProfilePage::SetNextPointKind(int kind) {
    if (!m_editor) return;
    switch (kind) {
    case ProfileEditor::Clockwise: m_editor->OnNextPointClockwiseArc(); break;
    case ProfileEditor::CounterClockwise: m_editor->OnNextPointCounterClockwiseArc(); break;
    case ProfileEditor::Short: m_editor->OnNextPointShortArc(); break;
    default: m_editor->OnNextPointLine(); break;
    }
    // The kind is read back from the editor instead of passed on from the argument, so the
    // document shows what the editor really holds.
    if (CModelDocument* doc = Document()) doc->SetNextSplinePointKind(m_editor->NextPointKind());
}

void CProfilePage::BuildIntoObject() {
    if (auto* e = dynamic_cast<C3dObjectSplineExtrude*>(m_object)) {
        // The height has to be in the profile record before the build below reads that record.
        // Start has made the record through Profile(), so the pointer is set by the time this
        // runs. Despite its name, BuildFromFile is given the record in memory here.
        StoreZHeight(*e->m_ExtrudeProfile, ZHeight);
        e->BuildFromFile(e->m_ExtrudeProfile);
    } else if (auto* l = dynamic_cast<C3dObjectSplineLathe*>(m_object)) {
        l->BuildFromFile(l->m_SweepProfile);
    }
    m_object->SetInitFlags(64 | 1 | 2 | 4);
}

void CProfilePage::OnChangeEditing() {
    CModelDocument* doc = Document();
    C3dWorld* world = World();
    // A closed page no longer has its preview path or backup, so switching is ignored from then
    // on.
    if (!doc || !world || !m_editor || m_closed) return;
    RemoveRubberBandSegment();
    m_editor->Editing = !m_editor->Editing;
    if (m_editor->Editing) {
        world->m_DisplayGrid = world->m_DisplayVertices = 1;
        world->m_ProfileEditing = 1;
        doc->PointEntry = doc->ProfilePointPicking = 1;
        if (m_view) m_view->ShowTopView();
        m_object->ShowObjectFlag = 0;
        ApplyShowStates(true);
        world->SetSelectedObject(m_path);
        if (m_view) m_view->FitProfileView();
    } else {
        world->m_DisplayGrid = world->m_DisplayVertices = 0;
        world->m_ProfileEditing = 0;
        doc->PointEntry = doc->ProfilePointPicking = 0;
        // With fewer than two vertices there is nothing to sweep, and the object keeps the solid
        // it had.
        if (m_editor->PathVertices().size() >= 2) BuildIntoObject();
        ApplyShowStates(false);
        // Comes after the restore, which would otherwise overwrite it: an object that was hidden
        // when the page started has 0 in the map, yet should be seen once editing stops.
        m_object->ShowObjectFlag = 1;
        if (m_view) m_view->RestoreCamera();
    }
    doc->RedrawViews();
    doc->RebuildTree();
    if (m_view) m_view->UpdateControls();
}

bool CProfilePage::OnSaveToFile() {
    RemoveRubberBandSegment();
    if (!m_editor || m_editor->PathVertices().size() < 2) {
        Message(m_lathe ? "Can not create lathe object from less than two points"
                        : "Can not create extrude object from less than two points");
        return false;
    }
    if (CModelDocument* doc = Document()) doc->PointEntry = 0;
    ProfileSaveRequest request{Profile(), m_lathe, ZHeight,
                               [this](CString& path) { return m_view && m_view->AskProfilePath(path); },
                               [this](const CString& m) { Message(m); }};
    // A local copy goes to the dialog, so FilePath and the object's file data stay as they were
    // after a cancel or a failed write.
    CString path = FilePath;
    if (!SaveProfileToFile(request, path)) return false;
    FilePath = path;
    // The same two numbers the import functions give: 11 for a lathe file, 12 for an extrude file.
    m_object->FileType = m_lathe ? 11 : 12;
    m_object->PathName = path;
    const std::string p = path.GetString();
    // Both kinds of slash are accepted. "models\\a.xtr" gives "a.xtr", and a path with no slash is
    // used whole.
    const size_t slash = p.find_last_of("/\\");
    m_object->FileName = (slash == std::string::npos ? p : p.substr(slash + 1)).c_str();
    SavedToFile = true;
    if (m_view) m_view->UpdateControls();
    return true;
}

void CProfilePage::DeletePath() {
    CModelDocument* doc = Document();
    C3dWorld* world = World();
    if (m_path && doc && world && world->FindObject(m_path)) {
        // The document's setting is put to 0 for this one delete and then returned to the value it
        // had, whatever that was.
        const int ask = doc->ObjectEditAllowed;
        doc->ObjectEditAllowed = 0;
        doc->DeleteObject(m_path);
        doc->ObjectEditAllowed = ask;
    }
    // Cleared even when nothing was deleted. ApplyShowStates compares objects with this pointer,
    // and a stale one could match a new object at the same address.
    m_path = nullptr;
}

void CProfilePage::DeleteObject() {
    CModelDocument* doc = Document();
    C3dWorld* world = World();
    if (m_object && doc && world && world->FindObject(m_object)) {
        const int ask = doc->ObjectEditAllowed;
        doc->ObjectEditAllowed = 0;
        doc->DeleteObject(m_object);
        doc->ObjectEditAllowed = ask;
    }
    m_object = nullptr;
    // Together with the null pointer this keeps the destructor from deleting the object again.
    // Callers must test m_object after this.
    m_ownsObject = false;
}

void CProfilePage::RestoreBackup() {
    if (!m_backup || !m_object) return;
    // The object's own data back; its children stay where they are.
    m_backup->Copy(m_object, 0, 1);
    for (int i = 0; i < 3; ++i)
        m_object->OriginExpr[i] = m_backupOrigin[i], m_object->RotationExpr[i] = m_backupRotation[i];
    CMWZelSegmentArray* profile = Profile();
    CMWZelSegmentArray* saved = nullptr;
    if (auto* e = dynamic_cast<C3dObjectSplineExtrude*>(m_backup)) saved = e->m_ExtrudeProfile;
    if (auto* l = dynamic_cast<C3dObjectSplineLathe*>(m_backup)) saved = l->m_SweepProfile;
    // If both objects shared one array, RemoveAll would empty the source before it was copied,
    // hence the comparison of the two pointers.
    if (profile && saved && saved != profile) {
        profile->RemoveAll();
        for (int i = 0; i < saved->GetCount(); ++i) {
            const CMWZelSegment* seg = saved->GetAt(i);
            // The segments are added one by one to the array the object already has. A line needs
            // its single point, an arc its centre and end with the type number carried over.
            if (seg->m_IOenumType == 1)
                profile->AddPoint(seg->m_Points[0][0], seg->m_Points[0][1], seg->m_Points[0][2]);
            else
                profile->AddArc(seg->m_Points[0][0], seg->m_Points[0][1], seg->m_Points[0][2], seg->m_Points[2][0],
                                seg->m_Points[2][1], seg->m_Points[2][2], seg->m_IOenumType);
        }
    }
    m_object->SetInitFlags(64 | 1 | 2 | 4);
}

// True means the object stays, also when the user answers No and the backup is put back. After
// false, m_object is null.
bool CProfilePage::CloseProfile(bool existing) {
    const bool tooFew = !m_editor || m_editor->PathVertices().size() <= 1;
    if (tooFew) {
        if (existing) {
            // An object of the model is not deleted without asking: No keeps it as it was.
            CString text;
            text.Format("The profile of \"%s\" has less than two points. Delete the object?", m_object->Name.GetString());
            if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES) {
                RestoreBackup();
                return true;
            }
        } else {
            Message(m_lathe ? "Can not create lathe object from less than two points"
                            : "Can not create extrude object from less than two points");
        }
        DeletePath();
        DeleteObject();
        return false;
    }
    // Asked only when something changed and the last change was not saved. The result of the save
    // is not used, so OK goes on after a cancelled or failed save.
    if (!SavedToFile && !Unchanged &&
        AfxMessageBox(m_lathe ? "Do you want to save this sor object to a file"
                              : "Do you want to save this extrude object to a file",
                      MB_YESNO | MB_ICONQUESTION) == IDYES)
        OnSaveToFile();
    return true;
}

void CProfilePage::Finish() {
    CModelDocument* doc = Document();
    C3dWorld* world = World();
    // The path goes first, so the restore below no longer meets it, and the hidden preview is out
    // of the tree when that is rebuilt.
    DeletePath();
    if (world) {
        world->m_DisplayGrid = world->m_DisplayVertices = 0;
        world->m_ExtrudeProfile = world->m_LatheProfile = world->m_ProfileEditing = 0;
    }
    if (doc) {
        doc->ExtrudeProfilePicking = doc->LatheProfilePicking = 0;
        doc->PointEntry = doc->ProfilePointPicking = 0;
    }
    ApplyShowStates(false);
    // Set after the restore for the same reason as in OnChangeEditing. The world is asked first
    // because OK or Cancel may have deleted the object.
    if (m_object && world && world->FindObject(m_object)) m_object->ShowObjectFlag = 1;
    if (m_view) m_view->RestoreCamera();
    delete m_backup;
    m_backup = nullptr;
    if (ProfileEditors().extrude == this) ProfileEditors().extrude = nullptr;
    if (ProfileEditors().lathe == this) ProfileEditors().lathe = nullptr;
    if (OpenExtrudeProfilePage == this) OpenExtrudeProfilePage = nullptr;
    if (OpenLatheProfilePage == this) OpenLatheProfilePage = nullptr;
    // From here OnApply, OnCancel and OnChangeEditing return at once, so a second close cannot
    // finish twice.
    m_closed = true;
    if (doc) {
        doc->MarkModified();
        doc->RebuildTree();
        doc->RedrawViews();
    }
}

bool CProfilePage::OnApply() {
    C3dWorld* world = World();
    if (!world || !m_object || m_closed) return true;
    // The name is settled before the profile is touched. A refusal is the one case that returns
    // false, and it leaves the page open with the old name back in its box.
    if (NameText != m_object->Name) {
        C3dObject* holder = world->FindObject(NameText);
        if (holder && holder != m_object) {
            Message("Same name for 2 different objects is not allowed");
            NameText = m_object->Name;
            if (m_view) m_view->UpdateControls();
            return false;
        }
        const CString old = m_object->Name;
        m_object->Name = NameText;
        // Runs after the object has its new name; the old one was kept so that attachments naming
        // it can be found.
        world->RenameAttachObjectNames(old, NameText);
    }
    RemoveRubberBandSegment();
    const bool wasInModel = m_existing;
    if (m_editor && m_editor->IsProfileOpen() && m_editor->PathVertices().size() >= 2) {
        Message(m_lathe ? "The lathe object hasn't been defined as a closed shape.\n A line will be added from the "
                          "last defined point to the first defined point"
                        : "The extrude object hasn't been defined as a closed shape.\n A line will be added from the "
                          "last defined point to the first defined point");
        // Copied by value, because adding the closing point changes the vector it comes from.
        // Vertices (0,0), (10,0), (10,5) get a closing line back to (0,0).
        const auto first = m_editor->PathVertices().front();
        m_editor->Editing = true;
        m_editor->OnNextPointLine();
        m_editor->AddPickedPoint(first[0], first[1], 0);
        SyncPath();
    }
    // CloseProfile has to run first, as it may delete the object and null the pointer tested next.
    // After a No there, the vertices are still fewer than two, so the restored object is not
    // rebuilt. An unchanged profile keeps its existing solid.
    if (CloseProfile(wasInModel) && m_object && m_editor && m_editor->PathVertices().size() >= 2 && !Unchanged)
        BuildIntoObject();
    Finish();
    SolveParametricModel();
    return true;
}

void CProfilePage::OnCancel() {
    if (m_closed || !m_object) return;
    RemoveRubberBandSegment();
    RestoreBackup();
    const bool wasInModel = m_existing;
    // Counted after the restore, so this is the profile as it was at the start, not as drawn. A
    // new object that came with no segments counts 0 and is deleted, however many points were
    // picked; an existing one is kept either way.
    const bool tooFew = !m_backup || !Profile() || Profile()->GetCount() <= 1;
    if (tooFew && !wasInModel) {
        Message(m_lathe ? "Can not create lathe object from less than two points"
                        : "Can not create extrude object from less than two points");
        DeletePath();
        DeleteObject();
    } else if (!tooFew) {
        // The restore brought back the segments, and the solid has to be built from them again.
        BuildIntoObject();
    }
    Finish();
    SolveParametricModel();
}

} // namespace dravik
