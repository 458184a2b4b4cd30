#pragma once
// The life of an extrude or lathe profile page around the object it edits: the start (the rest of the
// model hidden while a new profile is drawn, the camera kept, a backup of the object), the view's
// points handed to the profile editor and mirrored in a preview path, OK building the swept solid,
// Cancel giving the backup back, and Save To File.

#include "editing/ProfileEditor.h"

#include "core/ProfilePoints.h"
#include "core/ViewCommands.h"

#include "fw/String.h"

#include <map>
#include <memory>
#include <string>

class C3dObject;
class C3dSplinePath;
class C3dWorld;
class CMWZelSegmentArray;

namespace dravik {

class CModelDocument;

// The program's grid settings of the point menu's "Grid Preferences"; nothing without one.
void (*&ProfileGridSettings())();

// What the page's window and view do for the page.
class ProfilePageView {
public:
    virtual ~ProfilePageView() = default;
    virtual void UpdateControls() {}
    // The Save As dialog; false when cancelled.
    virtual bool AskProfilePath(CString& path) {
        (void)path;
        return false;
    }
    virtual void SaveCamera() {}
    virtual void RestoreCamera() {}
    virtual void ShowTopView() {}
    virtual void FitProfileView() {}
};

class CProfilePage : public IProfileEditor, public ProfileEditorPage {
public:
    // The object is a C3dObjectSplineExtrude or C3dObjectSplineLathe; a new one (not in the world) is
    // owned by the page until the start puts it into the world.
    CProfilePage(C3dObject* object, bool lathe);
    ~CProfilePage() override;
    CProfilePage(const CProfilePage&) = delete;
    CProfilePage& operator=(const CProfilePage&) = delete;
    void SetView(ProfilePageView* view) { m_view = view; }

    void Start();
    // OK: false when the new name is refused (the page stays).
    bool OnApply();
    void OnCancel();
    void OnChangeEditing();
    bool OnSaveToFile();

    // ---- the view's point entry ----
    bool AddRubberBandSegment(double x, double y, double z) override;
    void RemoveRubberBandSegment() override;
    void AddPickedPoint(double x, double y, double z) override;
    C3dSplinePath* ProfilePath() override { return m_path; }
    bool PendingArcCentre() const override { return m_editor && m_editor->ArcCentrePending(); }
    void SetNextPointKind(int kind);
    // A grid cell typed (columns 0 type, 1 X, 2 Y, 3 direction).
    void OnCellEdited(int row, int column, const CString& text);
    // ---- the view's point menu ----
    void OnNextPointLine() override { SetNextPointKind(ProfileEditor::Line); }
    void OnNextPointClockwiseArc() override { SetNextPointKind(ProfileEditor::Clockwise); }
    void OnNextPointCounterClockwiseArc() override { SetNextPointKind(ProfileEditor::CounterClockwise); }
    void OnNextPointShortArc() override { SetNextPointKind(ProfileEditor::Short); }
    void UndoLastPoint() override;
    void OnGridPreferences() override;

    ProfileEditor* Editor() { return m_editor.get(); }
    C3dObject* Object() const { return m_object; }
    bool Lathe() const { return m_lathe; }
    bool Editing() const { return m_editor && m_editor->Editing; }
    bool Closed() const { return m_closed; }

    CString NameText;
    double ZHeight = 0;
    CString FilePath;
    bool SavedToFile = false;
    bool Unchanged = true;

private:
    C3dWorld* World() const;
    CModelDocument* Document() const;
    CMWZelSegmentArray* Profile() const;
    void RecordShowStates();
    // hide: everything but the preview path hidden; else every object back to its recorded state.
    void ApplyShowStates(bool hide);
    void SyncPath();
    void BuildIntoObject();
    void DeletePath();
    void DeleteObject();
    void Finish();
    void RestoreBackup();
    // The closing questions of OK and Cancel; false when the object went.
    bool CloseProfile(bool existing);
    void Message(const CString& text);

    C3dObject* m_object;
    bool m_lathe;
    bool m_inWorld = false;
    bool m_existing = false; // the object was in the model when the page started
    bool m_ownsObject = true;
    bool m_closed = false;
    bool m_rubberBand = false;
    C3dSplinePath* m_path = nullptr;
    C3dObject* m_backup = nullptr;
    CString m_backupOrigin[3], m_backupRotation[3];
    std::unique_ptr<ProfileEditor> m_editor;
    std::map<std::string, int> m_showStates;
    ProfilePageView* m_view = nullptr;
};

} // namespace dravik
