#include "controller/app/MotionNurbsPage.h"

#include "controller/MotionParameters.h"
#include "core/Services.h"

#include "fw/Reporter.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>

namespace quintar::controller {
namespace {

wxString Wx(const std::string& s) {
    return wxString::FromUTF8(s);
}

std::string Real(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

bool ReadNumber(wxTextCtrl* e, double& out) {
    const std::string t = e->GetValue().Strip(wxString::both).utf8_string();
    if (t.empty()) {
        out = 0;
        return true;
    }
    if (ZelAPI_POST_InReal(t.c_str()) != 0) return false;
    out = std::atof(t.c_str());
    return true;
}

} // namespace

CMotionNurbs::CMotionNurbs(wxWindow* parent) : wxPanel(parent, 107) {
    m_model.Load();
    const NurbsPage& p = m_model.page;
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->AddGrowableCol(1);
    auto row = [&](const char* label, wxWindow* control, const std::string& tip) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 1, wxEXPAND);
        control->SetToolTip(Wx(tip));
    };
    wxArrayString styles;
    for (const char* s : kNurbsFormatStyles)
        styles.Add(s);
    m_style = new wxChoice(this, ID_STYLE, wxDefaultPosition, wxDefaultSize, styles);
    m_style->SetSelection(p.style);
    row("Format style :", m_style, MotionVariableTip("SYSTEM.NURBS_TYPE"));
    m_code = new wxTextCtrl(this, ID_CODE, Wx(p.code));
    row("Nurbs motion function code :", m_code, MotionCodeTip("NURBS"));
    wxArrayString registers;
    registers.Add("None");
    for (const std::string& r : m_model.Registers())
        registers.Add(Wx(r));
    const char* labels[3] = {
        "Register used for order value:", "Register used for weight value:", "Register used for knot value:"};
    const char* variables[3] = {"GLOBAL.NURBS_ORDER", "GLOBAL.NURBS_WEIGHT", "GLOBAL.NURBS_KNOT"};
    const int ids[3] = {ID_ORDER_REGISTER, ID_WEIGHT_REGISTER, ID_KNOT_REGISTER};
    const std::string* chosen[3] = {&p.order, &p.weight, &p.knot};
    for (int i = 0; i < 3; ++i) {
        m_roles[i] = new wxChoice(this, ids[i], wxDefaultPosition, wxDefaultSize, registers);
        const int at = chosen[i]->empty() ? 0 : m_roles[i]->FindString(Wx(*chosen[i]), true);
        m_roles[i]->SetSelection(at == wxNOT_FOUND ? 0 : at);
        row(labels[i], m_roles[i], MotionVariableTip(variables[i]));
    }
    m_maxOrder = new wxChoice(this, ID_MAX_ORDER);
    for (const char* o : {"2", "3", "4"})
        m_maxOrder->Append(o);
    m_maxOrder->SetSelection(p.maxOrder);
    row("Maximum order:", m_maxOrder, MotionVariableTip("SYSTEM.NURBS_ORDER"));
    m_tolerance = new wxTextCtrl(this, ID_TOLERANCE, Wx(Real(p.tolerance)));
    row("Nurbs tolerance:", m_tolerance, MotionVariableTip("SYSTEM.NURBS_TOLER"));
    m_deviation = new wxTextCtrl(this, ID_DEVIATION, Wx(Real(p.deviation)));
    row("Deviation constant:", m_deviation, MotionVariableTip("SYSTEM.NURBS_DEVIATION"));
    m_optimize = new wxCheckBox(this, ID_OPTIMIZE, "Activate nurbs optimization");
    m_optimize->SetValue(p.optimize);
    m_optimize->SetToolTip("OPTIMIZE(NURBS,#,ACTIVE,#)");
    auto* outputs = new wxBoxSizer(wxHORIZONTAL);
    auto field = [&](const char* title, int id, const std::string& text, const char* marker) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, title);
        auto* edit = new wxTextCtrl(box->GetStaticBox(), id, Wx(text), wxDefaultPosition, wxSize(-1, 90),
                                    wxTE_MULTILINE);
        edit->SetToolTip(wxString("Macro : NURBS/*\nSearch for string \"") + marker + "\"");
        box->Add(edit, 1, wxEXPAND | wxALL, 2);
        outputs->Add(box, 1, wxEXPAND | wxALL, 2);
        return edit;
    };
    m_before = field("Output before nurbs:", ID_BEFORE, p.before, "Menu_1-generated code start");
    m_after = field("Output after nurbs:", ID_AFTER, p.after, "Menu_2-generated code start");
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxEXPAND | wxALL, 6);
    top->Add(m_optimize, 0, wxALL, 6);
    top->Add(outputs, 1, wxEXPAND | wxALL, 4);
    SetSizer(top);
}

bool CMotionNurbs::ReadControls() {
    NurbsPage& p = m_model.page;
    if (!ReadNumber(m_tolerance, p.tolerance) || !ReadNumber(m_deviation, p.deviation)) {
        AppMessageBox("Nurbs: enter a number for the tolerance and the deviation constant.", nullptr, 0,
                      MB_ICONERROR);
        return false;
    }
    p.style = m_style->GetSelection();
    p.maxOrder = m_maxOrder->GetSelection() < 0 ? 2 : m_maxOrder->GetSelection();
    p.code = m_code->GetValue().Strip(wxString::both).utf8_string();
    std::string* roles[3] = {&p.order, &p.weight, &p.knot};
    for (int i = 0; i < 3; ++i)
        *roles[i] =
            m_roles[i]->GetSelection() <= 0 ? std::string() : m_roles[i]->GetStringSelection().utf8_string();
    p.optimize = m_optimize->GetValue();
    p.before = m_before->GetValue().utf8_string();
    p.after = m_after->GetValue().utf8_string();
    return true;
}

bool CMotionNurbs::Store() {
    if (!ReadControls()) return false;
    std::string error;
    if (m_model.Apply(&error)) return true;
    AppMessageBox(error.c_str(), nullptr, 0, MB_ICONERROR);
    return false;
}

} // namespace quintar::controller
