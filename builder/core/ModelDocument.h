#pragma once
// One open machine model without its window: the world with its post-engine context, the edit modes
// and pick flags that the view and the tools share, the object recorded by Copy, the model file, and
// the object, edit and object-file commands. The program's document derives from it and gives the
// hooks their windows (redraw, frame notification, property sheet, tree selection).

#include "fw/String.h"
#include "zelapi.h"

class C3dCamera;
class C3dObject;
class C3dWorld;

namespace dravik {

// The engine-context calls of a document, replaceable in tests.
struct EngineContextCalls {
    GlVar (*create)() = &ZelAPI_CreatGlobalVar;
    int (*initial)(GlVar, int, void*) = &ZelAPI_POST_Initial;
    void (*release)(GlVar) = &ZelAPI_DeleteGlobalVar;
};
EngineContextCalls& DocumentEngineCalls();

// The name and unit flag the next new model takes (the New Model dialog leaves them here).
struct NewModelValues {
    CString name = "Default";
    int unitFlag = 1;
};
NewModelValues& NextNewModel();

// Called with a document's world just before the world (and its engine context) goes.
void AddWorldReleaseObserver(void (*observer)(C3dWorld* world));
// Called after an object entered a document's world, and when one is about to be deleted from it.
void SetObjectObservers(void (*added)(C3dObject* object), void (*deleting)(C3dObject* object));

class CModelDocument {
public:
    CModelDocument();
    virtual ~CModelDocument();
    CModelDocument(const CModelDocument&) = delete;
    CModelDocument& operator=(const CModelDocument&) = delete;

    C3dWorld* GetWorld() const { return world; }
    GlVar GetEngineContext() const;

    // ---- model file ----------------------------------------------------------------------------
    // Reads the file into a new world, taken only when it was read whole (the engine context moves
    // to it); otherwise one message and the model stays as it was. False on failure.
    bool ReadModel(const char* path, C3dCamera* camera);
    // Writes through a temporary file; a failure shows its message and leaves the old file. False then.
    bool WriteModel(const char* path, C3dCamera* camera);
    // Releases the engine context, then the world. The document then has no world.
    void ReleaseWorld();
    // The unit and name of a new model.
    void ApplyNewModelValues(const NewModelValues& values);

    // ---- edit modes ----------------------------------------------------------------------------
    void ResetEditModes();
    void OnSelectCamera();
    void OnSelectObject();
    void SyncEditModeWithSelection();

    // ---- zoom window ---------------------------------------------------------------------------
    // Toggles ZoomWindowMode: on, the tools' pick flags are set aside and the drags stopped; off, the
    // flags come back.
    void OnZoomWindow();
    // Ends the mode (a finished rectangle, the command again or the right button) with the flags back.
    void EndZoomWindow();

    // ---- objects -------------------------------------------------------------------------------
    // Adds under the parent (top level for null) at the insertion point of the active view unless
    // KeepInsertPosition is set, initialises, solves a parametric object, rebuilds, marks the model
    // modified and rebuilds the tree; with the world's skip-next-rebuild flag set and no attachment
    // placement, only clears that flag.
    virtual void InsertObject(C3dObject* object, C3dObject* parent);
    // Inserts at the top level in the world's unit, optionally opens the sheet, shows the tree pane,
    // selects the object. Returns 1.
    virtual int AddNewObject(C3dObject* object, int showSheet);
    // The sheet of the object (or of the selection): 0 without one, 1 when no modal sheet is shown,
    // else the sheet's result.
    int ShowObjectProperties(C3dObject* object);
    // Asks when asking is due, then deletes the object with its subtree, the clones of every object
    // of the subtree, their collision pairs and machine-function references. 0 when null or
    // cancelled, 1 when deleted.
    virtual int DeleteObject(C3dObject* object);
    // 1 when a clone in the world draws the object or one of its descendants.
    int HasClones(C3dObject* object) const;
    // Deletes every clone outside the subtree that draws an object of the subtree. Returns 1.
    int DeleteClones(C3dObject* object);
    void SetNextSplinePointKind(int kind) { NextSplinePointKind = kind; }
    int GetNextSplinePointKind() const { return NextSplinePointKind; }
    // "Do you want to delete object 'NAME' ?\n", or with the copies line.
    static CString DeleteQuestion(const CString& name, bool hasClones);

    // ---- edit commands -------------------------------------------------------------------------
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnDeleteObject();
    bool CanCut() const;
    bool CanPaste() const;
    bool CanDelete() const { return CanCut(); }

    // ---- import ----------------------------------------------------------------------------------
    // The Import command (core/ImportDispatch.h).
    void OnImport();

    // ---- object files --------------------------------------------------------------------------
    // Reads an object file under the selected object; false when nothing was added.
    bool OpenObjectFile(const CString& path);
    // The name Save Object As proposes ("BASE.obj"); empty without a selected object.
    CString ProposedObjectFileName() const;
    // Checks before the save dialog: a selected object and a single tree row (189, 291).
    bool CanSaveObject();
    // Writes the selected object to the path (".obj" appended to a name without an extension);
    // another extension shows 188 and writes nothing.
    bool SaveObjectFile(CString path);

    // ---- hooks ---------------------------------------------------------------------------------
    virtual void RedrawViews() {}
    // The frame is told that the model changed (refresh with wParam 2).
    virtual void ModelChanged() {}
    virtual void MarkModified(bool modified = true) { m_modified = modified; }
    virtual bool IsModelModified() const { return m_modified; }
    // The camera of the active model view, null without one.
    virtual C3dCamera* InsertionCamera() { return nullptr; }
    // Opens the sheet with the title: modeless for profile objects (1), else modal (its result).
    virtual int OpenPropertySheet(const CString& title, C3dObject* object) {
        (void)title, (void)object;
        return 1;
    }
    // The component tree pane is shown (made on first use).
    virtual void ShowTreePane() {}
    // Rows selected in the component tree.
    virtual int SelectedTreeRows() const { return 1; }
    virtual void RebuildTree() {}
    // The tree's selection becomes the object's row.
    virtual void SelectTreeRowOf(C3dObject*) {}
    // The active model view is fitted to all objects.
    virtual void FitActiveView() {}

    // ---- button releases -----------------------------------------------------------------------
    // Left: after an object drag the rotation texts follow the turn, the children's assembly offsets
    // and the saved engine axes follow it (not while the face lock is on); saved axes serve only the
    // drag that saved them. Right: after an object drag the origin texts follow the move. Only a
    // real change marks the model modified.
    void FinishLeftRelease();
    void FinishRightRelease();
    // Called by the drag step when it moved or turned the selected object.
    void NoteObjectDragged() { ObjectDragged = 1; }

    // ---- shared state --------------------------------------------------------------------------
    C3dWorld* world = nullptr;
    int ShowAxis = 0;
    void* TurretTool = nullptr;
    void* ChainTool = nullptr;
    int CameraMode = 1;
    int ObjectMode = 0;
    int ObjectMoveMode = 0;
    int TurretPicking = 0;
    int AssemblyPicking = 0;
    int MotionPicking = 0;
    int MotionLinearPicking = 0, MotionRotaryPicking = 0, MotionTrackPicking = 0;
    int MachFuncPicking = 0;
    int MeasurePicking = 0;
    int ExtrudeProfilePicking = 0;
    int LatheProfilePicking = 0;
    int SavedAssemblyPicking = 0, SavedMotionPicking = 0, SavedMeasurePicking = 0;
    int ChainPicking = 0;
    int CopyPicking = 0;
    int MoveDrag = 0;
    int RotateDrag = 0;
    int PointEntry = 0;
    int ProfilePointPicking = 0;
    int ZoomWindowMode = 0;
    int KeepInsertPosition = 0;
    int ToolEditAllowed = 1;
    int ObjectEditAllowed = 1;
    int ProfileRubberBandShown = 0;
    C3dObject* CopySource = nullptr;
    int NextSplinePointKind = 0;
    // An object drag changed the selection since the press; the engine axes and start angles saved
    // at the press of a Ctrl drag.
    int ObjectDragged = 0;
    int ObjectDragAxesSaved = 0;
    double ObjectDragStartAngles[3] = {0, 0, 0};

private:
    // Drops CopySource when it lies in the object's subtree.
    void ForgetCopySourceIn(C3dObject* object);
    bool m_modified = false;
};

// True when the path's extension is "obj" (letter case ignored); empty: no extension.
CString FileExtension(const CString& path);

} // namespace dravik
