// The "Motion Parameters" sheet: the Rapid / From, Linear and Circle pages over their model.
#pragma once

#include "controller/MotionParameters.h"

#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxCheckBox;
class wxGrid;
class wxListbook;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

namespace quintar::controller {

class CMotionNurbs;
class CShapeRepeatPage;
// A page that another part adds after the sheet's own pages (post-processor mode only): it is set up
// when first shown, and only a page that was shown stores at the sheet's OK.
struct MotionSheetPage {
    std::string title;
    std::function<void(wxWindow* page)> build;
    std::function<bool()> store;
};
void SetMotionSheetExtraPages(std::function<std::vector<MotionSheetPage>()> pages);

class CMotionParametersSheet : public wxDialog {
public:
    CMotionParametersSheet(wxWindow* parent, bool emulator);

    int PageCount() const;
    int PageIndex(const std::string& title) const; // -1 when the sheet has no such page
    void SelectPage(int index);
    std::string HeaderText() const;
    MotionParametersModel& Model() { return m_model; }
    CShapeRepeatPage* ShapeRepeat() const { return m_shapeRepeat; }
    // Writes every page; false (reported, the sheet stays open) when a page refused its values.
    bool Store();

private:
    wxWindow* BuildRapid();
    wxWindow* BuildLinear();
    wxWindow* BuildCircle();
    void ShowHeader();
    void ReadControls();

    MotionParametersModel m_model;
    bool m_emulator;
    wxListbook* m_book = nullptr;
    wxStaticText* m_header = nullptr;
    wxTextCtrl *m_rapidCode = nullptr, *m_special = nullptr, *m_linearCode = nullptr;
    wxCheckBox *m_rapidBreak = nullptr, *m_restore = nullptr, *m_firstOnly = nullptr, *m_linearBreak = nullptr,
               *m_surface = nullptr, *m_quadrants = nullptr, *m_helical = nullptr, *m_allPlanes = nullptr;
    wxRadioButton* m_from[4] = {};
    wxRadioButton* m_controllerRapid[2] = {};
    wxRadioButton* m_circleType[6] = {};
    wxTextCtrl* m_circleCodes[4] = {};
    wxTextCtrl *m_tolerance = nullptr, *m_maxRadius = nullptr, *m_minRadius = nullptr, *m_chord = nullptr;
    wxGrid* m_breakGrid = nullptr;
    CShapeRepeatPage* m_shapeRepeat = nullptr; // post-processor mode only
    CMotionNurbs* m_nurbs = nullptr;  // post-processor mode only
    struct Extra {
        MotionSheetPage page;
        wxWindow* panel = nullptr;
        bool built = false;
    };
    std::vector<Extra> m_extra;
    void BuildShownExtra();
};

void ShowMotionParameters(wxWindow* parent, bool emulator);

} // namespace quintar::controller
