// The "Shape Repetition" page of the motion parameters sheet over its model; it reads the project when
// it is first shown and stores only then.
#pragma once

#include "controller/ShapeRepeat.h"

#include <wx/panel.h>

#include <map>

class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;

namespace quintar::controller {

class CShapeRepeatPage : public wxPanel {
public:
    explicit CShapeRepeatPage(wxWindow* parent);
    bool Opened() const { return m_opened; }
    // Reads the project and shows it (once).
    void Open();
    // The page's part of the sheet's OK: false (reported) when a field fails its check.
    bool Store();
    CShapeRepeatModel& Model() { return m_model; }
    wxWindow* Control(int id) const;

private:
    void ShowValues();
    bool Read();
    CShapeRepeatModel m_model;
    bool m_opened = false;
    wxRadioButton* m_type[3] = {};
    std::map<int, wxCheckBox*> m_checks;
    std::map<int, wxTextCtrl*> m_texts;
};

} // namespace quintar::controller
