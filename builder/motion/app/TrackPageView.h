#pragma once
// The "Track Curve" page's controls over CMotionPointVec: the two wheel centres with their modes,
// object lists and LEDs, the track point mode, the "File Import" button and the point grid.

#include "TrackPage.h"

class wxWindow;

class CTrackPageView : public dravik::ITrackPageView {
public:
    explicit CTrackPageView(dravik::CMotionPointVec& page);
    ~CTrackPageView() override;
    wxWindow* Build(wxWindow* parent);
    void UpdateControls() override;
    bool ChoosePointFile(CString& path) override;

private:
    struct Controls;
    dravik::CMotionPointVec& m_page;
    Controls* m_controls = nullptr;
};
