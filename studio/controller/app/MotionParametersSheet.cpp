#include "controller/app/MotionParametersSheet.h"
#include "controller/ui/ShapeRepeatPage.h"

#include "controller/app/MotionNurbsPage.h"

#include "core/Services.h"

#include "fw/Reporter.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/listbook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>

namespace quintar::controller {
namespace {

wxTextCtrl* Edit(wxWindow* page, wxSizer* sizer, const char* label, const std::string& value, const std::string& tip) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    auto* edit = new wxTextCtrl(page, wxID_ANY, wxString::FromUTF8(value));
    edit->SetToolTip(wxString::FromUTF8(tip));
    row->Add(edit, 1);
    sizer->Add(row, 0, wxEXPAND | wxALL, 3);
    return edit;
}

wxCheckBox* Check(wxWindow* page, wxSizer* sizer, const char* label, bool on, const char* variable) {
    auto* box = new wxCheckBox(page, wxID_ANY, label);
    box->SetValue(on);
    box->SetToolTip(wxString::FromUTF8(MotionVariableTip(variable)));
    sizer->Add(box, 0, wxALL, 3);
    return box;
}

std::string Value(wxTextCtrl* e) { return e->GetValue().utf8_string(); }

bool Number(wxTextCtrl* e, double& out) {
    const std::string t = Value(e);
    if (t.empty()) {
        out = 0;
        return true;
    }
    if (ZelAPI_POST_InReal(t.c_str()) != 0) return false;
    out = std::atof(t.c_str());
    return true;
}

std::function<std::vector<MotionSheetPage>()>& ExtraPages() {
    static std::function<std::vector<MotionSheetPage>()> pages;
    return pages;
}

} // namespace

void SetMotionSheetExtraPages(std::function<std::vector<MotionSheetPage>()> pages) {
    ExtraPages() = std::move(pages);
}

CMotionParametersSheet::CMotionParametersSheet(wxWindow* parent, bool emulator)
    : wxDialog(parent, wxID_ANY, "Motion Parameters", wxDefaultPosition, wxSize(900, 620),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_emulator(emulator) {
    m_model.Load();
    m_header = new wxStaticText(this, wxID_ANY, "");
    m_header->SetFont(m_header->GetFont().Bold());
    m_book = new wxListbook(this, wxID_ANY);
    m_book->AddPage(BuildRapid(), "Rapid / From");
    if (!emulator) m_book->AddPage(BuildLinear(), "Linear");
    m_book->AddPage(BuildCircle(), "Circle");
    if (!emulator) {
        m_nurbs = new CMotionNurbs(m_book);
        m_book->AddPage(m_nurbs, "Nurbs");
    }
    if (!emulator && ExtraPages())
        for (MotionSheetPage& p : ExtraPages()()) {
            Extra e;
            e.panel = new wxPanel(m_book);
            m_book->AddPage(e.panel, wxString::FromUTF8(p.title));
            e.page = std::move(p);
            m_extra.push_back(std::move(e));
        }
    if (!emulator) {
        m_shapeRepeat = new CShapeRepeatPage(m_book);
        m_book->AddPage(m_shapeRepeat, "Shape Repetition");
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_header, 0, wxALL, 10);
    top->Add(m_book, 1, wxEXPAND | wxALL, 4);
    top->Add(buttons, 0, wxEXPAND);
    SetSizer(top);
    ShowHeader();
    m_book->Bind(wxEVT_LISTBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        ShowHeader();
        BuildShownExtra();
        e.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { if (Store()) EndModal(wxID_OK); }, wxID_OK);
}

int CMotionParametersSheet::PageCount() const { return static_cast<int>(m_book->GetPageCount()); }

int CMotionParametersSheet::PageIndex(const std::string& title) const {
    for (size_t i = 0; i < m_book->GetPageCount(); ++i)
        if (m_book->GetPageText(i).utf8_string() == title) return static_cast<int>(i);
    return -1;
}

void CMotionParametersSheet::SelectPage(int index) {
    m_book->SetSelection(static_cast<size_t>(index));
    ShowHeader();
    BuildShownExtra();
}

void CMotionParametersSheet::BuildShownExtra() {
    wxWindow* shown = m_book->GetCurrentPage();
    for (Extra& e : m_extra)
        if (e.panel == shown && !e.built) {
            e.built = true;
            if (e.page.build) e.page.build(e.panel);
            e.panel->Layout();
        }
}

std::string CMotionParametersSheet::HeaderText() const { return m_header->GetLabel().utf8_string(); }

void CMotionParametersSheet::ShowHeader() {
    int index = m_book->GetSelection();
    if (index < 0) index = 0;
    std::string header = MotionPageHeader(m_emulator, index);
    if (header.empty() && index < PageCount())
        header = "Page " + std::to_string(index + 1) + " ... " + m_book->GetPageText(static_cast<size_t>(index)).utf8_string();
    m_header->SetLabel(wxString::FromUTF8(header));
}

wxWindow* CMotionParametersSheet::BuildRapid() {
    auto* page = new wxPanel(m_book);
    auto* s = new wxBoxSizer(wxVERTICAL);
    const RapidPage& r = m_model.rapid;
    m_rapidCode = Edit(page, s, "Rapid Motion Code :", r.code, MotionCodeTip("POSITION"));
    m_special = Edit(page, s, "Rapid block, special codes :", r.special, MotionVariableTip("GLOBAL.RAPID_SPECIAL"));
    m_rapidBreak = Check(page, s, "Break up rapid moves", r.breakUp, "GLOBAL.RAPID_TYPE");
    m_restore = Check(page, s, "Restore feedrate after rapid move", r.restoreFeed, "GLOBAL.RAPID_RESTORE_FEED");
    if (!m_emulator) {
        auto* from = new wxStaticBoxSizer(wxVERTICAL, page, "From ");
        const char* labels[4] = {"Output from command as rapid motion", "Output from command as linear motion",
                                 "Save as home position (no output)", "Ignore from command"};
        for (int i = 0; i < 4; ++i) {
            m_from[i] = new wxRadioButton(page, wxID_ANY, labels[i], wxDefaultPosition, wxDefaultSize, i ? 0 : wxRB_GROUP);
            m_from[i]->SetValue(r.from == i);
            m_from[i]->SetToolTip(wxString::FromUTF8(MotionVariableTip("GLOBAL.FROM")));
            from->Add(m_from[i], 0, wxALL, 2);
        }
        m_firstOnly = Check(page, from, "Apply to first from command only", r.fromFirstOnly, "GLOBAL.FROM_FIRST_ONLY");
        s->Add(from, 0, wxEXPAND | wxALL, 4);
    } else {
        auto* type = new wxStaticBoxSizer(wxVERTICAL, page, "Controller Rapid Move Type");
        const char* labels[2] = {"Linear Interpolation (straight line)", "Position Move (each axis maximum speed)"};
        for (int i = 0; i < 2; ++i) {
            m_controllerRapid[i] = new wxRadioButton(page, wxID_ANY, labels[i], wxDefaultPosition, wxDefaultSize, i ? 0 : wxRB_GROUP);
            m_controllerRapid[i]->SetValue(r.controllerRapid == i);
            m_controllerRapid[i]->SetToolTip(wxString::FromUTF8(MotionVariableTip("SYSTEM.CONTROLLER_RAPID_TYPE")));
            type->Add(m_controllerRapid[i], 0, wxALL, 2);
        }
        s->Add(type, 0, wxEXPAND | wxALL, 4);
    }
    page->SetSizer(s);
    return page;
}

wxWindow* CMotionParametersSheet::BuildLinear() {
    auto* page = new wxPanel(m_book);
    auto* s = new wxBoxSizer(wxVERTICAL);
    const LinearPage& l = m_model.linear;
    m_linearCode = Edit(page, s, "Linear motion function code :", l.code, MotionCodeTip("LINEAR"));
    m_linearBreak = Check(page, s, "Activate linear break up", l.breakUp, "GLOBAL.LINEAR_TYPE");
    m_surface = Check(page, s, "Process motion internally (not with GOTO macro)", l.surface, "GLOBAL.SURFACE");
    auto* box = new wxStaticBoxSizer(wxVERTICAL, page, "Linear break description ");
    m_breakGrid = new wxGrid(page, 2405);
    m_breakGrid->CreateGrid(5, 5);
    m_breakGrid->HideRowLabels();
    const char* titles[5] = {"Count", "Linear equation", "Feed equation", "Speed equation", "Condition"};
    for (int c = 0; c < 5; ++c) {
        m_breakGrid->SetColLabelValue(c, titles[c]);
        m_breakGrid->SetColSize(c, 130);
        for (int k = 0; k < 5; ++k)
            m_breakGrid->SetCellValue(k, c, wxString::FromUTF8(l.rows[static_cast<size_t>(k)].cells[static_cast<size_t>(c)]));
    }
    box->Add(m_breakGrid, 1, wxEXPAND);
    s->Add(box, 1, wxEXPAND | wxALL, 4);
    page->SetSizer(s);
    return page;
}

wxWindow* CMotionParametersSheet::BuildCircle() {
    auto* page = new wxPanel(m_book);
    auto* s = new wxBoxSizer(wxVERTICAL);
    const CirclePage& c = m_model.circle;
    const char* labels[4] = {"Clockwise code used :", "Counter-clockwise code used :", "3d Clockwise code used :",
                             "3d Counter-clockwise code used :"};
    const char* members[4] = {"CLW", "CCLW", "CLW_3D", "CCLW_3D"};
    for (int i = 0; i < 4; ++i) m_circleCodes[i] = Edit(page, s, labels[i], c.codes[static_cast<size_t>(i)], MotionCodeTip(members[i]));
    auto* format = new wxStaticBoxSizer(wxVERTICAL, page, "Radius format");
    const char* types[6] = {"I,J,K : absolute center coordinates", "I,J,K : distance from circle start to circle center",
                            "I,J,K : distance from circle center to circle start", "I,J,K : unsigned distance from center to start",
                            "R : circle radius", "Break into linear moves"};
    for (int i = 0; i < 6; ++i) {
        m_circleType[i] = new wxRadioButton(page, wxID_ANY, types[i], wxDefaultPosition, wxDefaultSize, i ? 0 : wxRB_GROUP);
        m_circleType[i]->SetValue(c.type == i);
        m_circleType[i]->SetToolTip(wxString::FromUTF8(MotionVariableTip("GLOBAL.CIRCLE_TYPE")));
        format->Add(m_circleType[i], 0, wxALL, 2);
    }
    s->Add(format, 0, wxEXPAND | wxALL, 4);
    m_quadrants = Check(page, s, "Break up circle on quadrant boundaries", c.quadrants, "GLOBAL.CIRCLE_90");
    m_helical = Check(page, s, "Helical interpolation supported", c.helical, "SYSTEM.HELICAL");
    m_allPlanes = Check(page, s, "Support circular interpolation in any plane", c.allPlanes, "GLOBAL.CIRCLE_ALLPLANE");
    auto* lin = new wxStaticBoxSizer(wxVERTICAL, page, "Linearization Parameters");
    m_tolerance = Edit(page, lin, "Linear Tolerance Break", std::to_string(c.tolerance), MotionVariableTip("SYSTEM.CIRCLE_TOLER"));
    m_maxRadius = Edit(page, lin, "Maximum radius for circular interpolation", std::to_string(c.maxRadius),
                       MotionVariableTip("GLOBAL.CIRCLE_MAXRAD"));
    m_minRadius = Edit(page, lin, "Minimum radius for circular interpolation", std::to_string(c.minRadius),
                       MotionVariableTip("GLOBAL.CIRCLE_MINRAD"));
    m_chord = Edit(page, lin, "Maximum chord length", std::to_string(c.maxChord), MotionVariableTip("SYSTEM.CIRCLE_MAX_CHORD"));
    lin->Show(m_maxRadius->GetContainingSizer(), c.hasMaxRadius);
    lin->Show(m_minRadius->GetContainingSizer(), c.hasMinRadius);
    s->Add(lin, 0, wxEXPAND | wxALL, 4);
    auto dependents = [this] {
        const bool on = !m_circleType[5]->GetValue();
        for (wxWindow* w : std::initializer_list<wxWindow*>{m_maxRadius, m_minRadius, m_quadrants, m_helical}) w->Enable(on);
    };
    for (wxRadioButton* r : m_circleType) r->Bind(wxEVT_RADIOBUTTON, [dependents](wxCommandEvent&) { dependents(); });
    if (c.type >= 0) dependents();
    page->SetSizer(s);
    return page;
}

void CMotionParametersSheet::ReadControls() {
    RapidPage& r = m_model.rapid;
    r.code = Value(m_rapidCode);
    r.special = Value(m_special);
    r.breakUp = m_rapidBreak->GetValue();
    r.restoreFeed = m_restore->GetValue();
    for (int i = 0; i < 4; ++i)
        if (m_from[i] && m_from[i]->GetValue()) r.from = i;
    if (m_firstOnly) r.fromFirstOnly = m_firstOnly->GetValue();
    for (int i = 0; i < 2; ++i)
        if (m_controllerRapid[i] && m_controllerRapid[i]->GetValue()) r.controllerRapid = i;
    if (m_linearCode) {
        LinearPage& l = m_model.linear;
        if (m_breakGrid->IsCellEditControlEnabled()) m_breakGrid->SaveEditControlValue();
        l.code = Value(m_linearCode);
        l.breakUp = m_linearBreak->GetValue();
        l.surface = m_surface->GetValue();
        for (int k = 0; k < 5; ++k)
            for (int c = 0; c < 5; ++c)
                l.rows[static_cast<size_t>(k)].cells[static_cast<size_t>(c)] = m_breakGrid->GetCellValue(k, c).utf8_string();
    }
    CirclePage& c = m_model.circle;
    for (int i = 0; i < 4; ++i) c.codes[static_cast<size_t>(i)] = Value(m_circleCodes[i]);
    for (int i = 0; i < 6; ++i)
        if (m_circleType[i]->GetValue()) c.type = i;
    c.quadrants = m_quadrants->GetValue();
    c.helical = m_helical->GetValue();
    c.allPlanes = m_allPlanes->GetValue();
}

bool CMotionParametersSheet::Store() {
    ReadControls();
    CirclePage& c = m_model.circle;
    if (!Number(m_tolerance, c.tolerance) || !Number(m_maxRadius, c.maxRadius) || !Number(m_minRadius, c.minRadius) ||
        !Number(m_chord, c.maxChord)) {
        AppMessageBox("Enter a number from 0 to 1e15.", nullptr, 0, MB_ICONERROR);
        return false;
    }
    std::string error;
    const bool ok = m_model.ApplyRapid(&error) && (!m_linearCode || m_model.ApplyLinear(&error)) &&
                    m_model.ApplyCircle(&error);
    if (!ok) {
        AppMessageBox(error.c_str(), nullptr, 0, MB_ICONERROR);
        return false;
    }
    if (m_nurbs && !m_nurbs->Store()) return false;
    for (Extra& e : m_extra)
        if (e.built && e.page.store && !e.page.store()) return false; // the page reported it
    return !m_shapeRepeat || m_shapeRepeat->Store();
}

void ShowMotionParameters(wxWindow* parent, bool emulator) {
    if (!GetActiveProjectDoc()) return;
    CMotionParametersSheet sheet(parent, emulator);
    sheet.ShowModal();
}

} // namespace quintar::controller
