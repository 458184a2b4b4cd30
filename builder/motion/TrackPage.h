#pragma once
// The track curve page without its window: two wheel centres typed or taken from one to four picked
// points, track points picked on faces (point and world normal) or typed into the point grid or read
// from a point file. The page writes points and wheels into the point-vector track only when the
// dialog commits the engine or moves its slider.

#include "MotionPages.h"

#include "core/BuilderGrids.h"

#include <functional>
#include <memory>
#include <string>

class C3dObjectPointVecTrack;

namespace dravik {

// Control ids of the page.
inline constexpr int kWheel1ModeList = 2775, kWheel1ObjectList = 2776, kWheel2ModeList = 2781,
                     kWheel2ObjectList = 2538, kPointModeList = 2669, kImportButton = 2811,
                     kPointGridId = 2405;
inline constexpr int kWheel1Leds[4] = {2777, 2778, 2779, 2780};
inline constexpr int kWheel2Leds[4] = {2782, 2783, 2784, 2785};
inline constexpr int kWheel1Edits[3] = {1217, 1218, 2417};
inline constexpr int kWheel2Edits[3] = {2648, 2754, 2755};

inline constexpr const char* kImportQuestion = "Track Curve exists.\nDo you want to overwrite";
inline constexpr const char* kPointFileTitle = "Dravik Vector Track";
inline constexpr const char* kPointFileFilter = "Point files (*.txt)|*.txt|All Files (*.*)|*.*";
inline constexpr const char* kTrackPointModeTexts[2] = {"Pick", "Point Edit"};

// One record of a point file: exactly six comma-separated numbers x, y, z, i, j, k (white space
// around them allowed). False for blank, header and short or long lines.
bool ParsePointLine(const std::string& line, double out[6]);

// The point grid: X, Y, Z, I, J, K with five decimals and an empty last row; a row is grey while
// its X cell is empty after an edit.
class CMyGridPointVec : public CCustomGridModel {
public:
    static constexpr COLORREF kGrey = RGB(192, 192, 192), kBlack = RGB(0, 0, 0);
    CMyGridPointVec();
    void AddEmptyRow() override;
    int DeleteSelectedRows() override;
    void OnItemChanged(int row, int col);
    // Writes the point into the empty last row, or into a new row when the last one is complete.
    int AddPointRow(const double v[6]);
    // True when all six cells of the row hold text.
    bool RowComplete(int row) const;
    // The owner's item-changed listener.
    std::function<void(int row, int col)> ownerItemChanged;
};

// What the page window does for the page.
class ITrackPageView : public IMotionPageView {
public:
    // The chosen point file; false on Cancel.
    virtual bool ChoosePointFile(CString& path) {
        (void)path;
        return false;
    }
};

class CMotionPointVec : public CMotionPage {
public:
    CMotionPointVec();
    void SetView(ITrackPageView* view) { m_view = view; }

    void GetPickRequest(PickRequest& request) override;
    int CanPickObject(C3dObject* object) override;
    void OnObjectPicked(C3dObject* object, int& stop) override;
    void OnPointPicked(int point, int face, const CString& objectName) override;
    void OnFacePicked(int, const CString&) override {}
    void RefreshAfterPick() override {}

    void OnTabSelected() override;
    void EnablePageControls(bool enable) override;
    void ResetPage() override;
    void RebuildTrackCurve() override;

    void OnInitDialog();
    void EnableWheel1Controls(bool enable);
    void EnableWheel2Controls(bool enable);
    void FillObjectLists();
    void OnWheelModeChange(int wheel, int mode);
    void OnPointModeChange(int mode);
    void OnWheelTextChange(int wheel, int coordinate, const CString& text);
    void OnImportPoints();
    // Reads a point file into the grid; false (with a message, the rows kept) when it cannot be read.
    bool ReadPointFile(const CString& path);
    void LoadPointRows();
    int AddPointRow(double x, double y, double z, double i, double j, double k);

    // The point grid; a window hands over the model of its grid.
    CMyGridPointVec& PointGrid() { return *m_grid; }
    void UseGrid(CMyGridPointVec* grid);
    // The grid's own notifications, when a window grid carries them.
    void OnGridItemChanged(int row, int col);
    void OnGridRowsDeleted() { PointsModified = 1; }
    int ColumnCount = 6;
    int TrackLoaded = 0;
    int PickCount = 0;
    int Wheel1Mode = CentreEdit, Wheel2Mode = CentreEdit;
    int Wheel1ObjectIndex = 0, Wheel2ObjectIndex = 0;
    int PickTarget = 0; // 0 nothing, 1 wheel 1, 2 wheel 2, 3 a track point
    int PointMode = 1;
    int PointsModified = 0;
    CString WheelTexts[6];
    bool Wheel1ObjectChosen = false, Wheel2ObjectChosen = false, TrackObjectChosen = false;
    // A cylinder or ellipse track: shown without its fields.
    bool OtherTrackShown = false;
    std::vector<RowOption> ObjectList1, ObjectList2;
    std::map<int, PageControl> Controls;
    PageControl& Control(int id) { return Controls[id]; }

private:
    C3dObjectPointVecTrack* Track() const;
    C3dObject* Edited() const;
    C3dWorld* World() const;
    void Update() {
        if (m_view) m_view->UpdateControls();
    }
    void ClearPickHighlights();
    void HideWheelPickControls();
    void CompletePick();
    void AbandonPick();
    int ModeOfTarget() const;
    ITrackPageView* m_view = nullptr;
    std::unique_ptr<CMyGridPointVec> m_ownGrid = std::make_unique<CMyGridPointVec>();
    CMyGridPointVec* m_grid = m_ownGrid.get();
};

} // namespace dravik
