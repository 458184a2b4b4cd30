/*
 * Builds a settings page for repeated-shape checking and moves values between its controls and
 * m_model. The constructor only creates the controls; the first time the page is shown, Open loads
 * the model and ShowValues copies it into them. Store goes the other way: Read copies the controls
 * back into the model, then the model's Confirm runs. Controls are looked up by numeric id in
 * m_checks and m_texts, so an id used when building must match the one used in ShowValues and
 * Read. m_opened links both directions, since a page that never loaded has nothing to store.
 */
#include "controller/ui/ShapeRepeatPage.h"

#include "core/Services.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace quintar::controller {
namespace {

wxString Tip(const char* text) {
    return wxString::FromUTF8(std::string("Macro : INIT/*\n") + text);
}

// The multi-line edits give LF; the model keeps CR LF.
std::string WithCrLf(const wxString& text) {
    std::string out;
    for (char c : text.utf8_string()) {
        if (c == '\n') out += '\r';
        // A CR already in the text is dropped, since each LF brings its own. Both "A\nB" and
        // "A\r\nB" therefore come out as "A\r\nB", and the CR is never doubled.
        if (c != '\r') out += c;
    }
    return out;
}

// Counterpart of WithCrLf for display: "A\r\nB" from the model becomes "A\nB" for the edit
// control.
wxString WithoutCr(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return wxString::FromUTF8(out);
}

// One row ties a check box to a bool of the model through a pointer to member. The same tables
// drive creation, ShowValues and Read, so a check box added to one of them is built, loaded and
// stored without further code.
struct CheckDef {
    int id;
    const char* label;
    bool CShapeRepeatModel::*field;
    const char* tip;
};

const CheckDef kRotations[] = {
    {1812, "X-Axis", &CShapeRepeatModel::rotX, "GET_REPEAT(,,,,,ROTX,,,,,,)"},
    {1813, "Y-Axis", &CShapeRepeatModel::rotY, "GET_REPEAT(,,,,,ROTY,,,,,,)"},
    {1814, "Z-Axis", &CShapeRepeatModel::rotZ, "GET_REPEAT(,,,,,ROTZ,,,,,,)"},
    {1809, "Combination", &CShapeRepeatModel::rotComb, "GET_REPEAT(,,,,,ROTCOMB,,,,,,)"},
};
const CheckDef kScale[] = {
    {1815, "Scale Enabled", &CShapeRepeatModel::scale, "GET_REPEAT(,,,,,SCALE,,,,,,)"},
    {1816, "Allow combinations", &CShapeRepeatModel::comb, "GET_REPEAT(,,,,,COMB,,,,,)"},
};
const CheckDef kOptions[] = {
    {1820, "Ignore All Post Commands", &CShapeRepeatModel::ignoreAll, "GET_REPEAT(,,,,,STRING,,,,,)"},
    {1331, "Include Post Command", &CShapeRepeatModel::includeCmd, "GET_REPEAT(,,,,,,INCLUDE,,,,)"},
    {1821, "Exclude Post Command", &CShapeRepeatModel::excludeCmd, "GET_REPEAT(,,,,,,EXCLUDE,,,,)"},
    {1819, "Only check drill cycle points", &CShapeRepeatModel::cycle, "GET_REPEAT(,,,,,,CYCLE,,,,,,)"},
    {1824, "Activate shape repetition checking", &CShapeRepeatModel::active, "SYSTEM.BUFFER_APT"},
};

} // namespace

CShapeRepeatPage::CShapeRepeatPage(wxWindow* parent) : wxPanel(parent) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Generic over defs because the three tables have different lengths. Each box is registered in
    // m_checks under its id, which ShowValues and Read rely on.
    auto addChecks = [this](wxSizer* sizer, wxWindow* box, const auto& defs) {
        for (const CheckDef& d : defs) {
            auto* c = new wxCheckBox(box, d.id, d.label);
            c->SetToolTip(Tip(d.tip));
            m_checks[d.id] = c;
            sizer->Add(c, 0, wxALL, 2);
        }
    };
    auto* type = new wxStaticBoxSizer(wxHORIZONTAL, this, "1. Repitition type ");
    auto* translation = new wxStaticBoxSizer(wxVERTICAL, type->GetStaticBox(), "Translation");
    const std::pair<int, const char*> types[3] = {{1803, "None"}, {1457, "Same Location"}, {1804, "Other Location"}};
    const char* typeTips[3] = {"GET_REPEAT(,,,,,)", "GET_REPEAT(,,,,,SAME,,,,,,)", "GET_REPEAT(,,,,,SAME,TRANS,,,,,)"};
    // The index is also the value of m_model.type, so the order of types and typeTips must stay in
    // step with it. wxRB_GROUP on the first button alone starts the group that makes the three
    // mutually exclusive.
    for (int i = 0; i < 3; ++i) {
        m_type[i] = new wxRadioButton(translation->GetStaticBox(), types[i].first, types[i].second, wxDefaultPosition,
                                      wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        m_type[i]->SetToolTip(Tip(typeTips[i]));
        translation->Add(m_type[i], 0, wxALL, 2);
    }
    type->Add(translation, 1, wxEXPAND | wxALL, 3);
    auto* rotation = new wxStaticBoxSizer(wxVERTICAL, type->GetStaticBox(), "Rotation");
    addChecks(rotation, rotation->GetStaticBox(), kRotations);
    type->Add(rotation, 1, wxEXPAND | wxALL, 3);
    auto* scale = new wxStaticBoxSizer(wxVERTICAL, type->GetStaticBox(), "Scale");
    addChecks(scale, scale->GetStaticBox(), kScale);
    type->Add(scale, 1, wxEXPAND | wxALL, 3);
    top->Add(type, 0, wxEXPAND | wxALL, 4);

    auto* options = new wxStaticBoxSizer(wxHORIZONTAL, this, "2. Include/Exclude options");
    auto* left = new wxBoxSizer(wxVERTICAL);
    addChecks(left, options->GetStaticBox(), kOptions);
    options->Add(left, 1, wxEXPAND);
    for (auto [id, tip] : {std::pair{1781, "GET_REPEAT(,,,,,,INCLUDE,\".....\",,,,,)"},
                           {1782, "GET_REPEAT(,,,,,,EXCLUDE,\".....\",,,,,)"}}) {
        auto* t = new wxTextCtrl(options->GetStaticBox(), id, "", wxDefaultPosition, wxSize(150, 90), wxTE_MULTILINE);
        t->SetToolTip(Tip(tip));
        // Upper-cases the text as it is typed. ChangeValue sends no wxEVT_TEXT, so the handler
        // does not trigger itself, and the caret is put back because replacing the text moves it.
        t->Bind(wxEVT_TEXT, [t](wxCommandEvent& e) {
            const wxString upper = t->GetValue().Upper();
            if (upper != t->GetValue()) {
                const long at = t->GetInsertionPoint();
                t->ChangeValue(upper);
                t->SetInsertionPoint(at);
            }
            e.Skip();
        });
        m_texts[id] = t;
        options->Add(t, 1, wxEXPAND | wxALL, 3);
    }
    top->Add(options, 0, wxEXPAND | wxALL, 4);

    auto* conditions = new wxStaticBoxSizer(wxVERTICAL, this, "3. Conditions");
    // Four columns, filled left to right as label, edit, label, edit. Each row must receive
    // exactly four cells, or everything after it shifts.
    auto* grid = new wxFlexGridSizer(4, 4, 6);
    auto field = [&](int id, const char* label, const char* tip, int width) {
        // A null label adds no cell, so the caller has to fill that column itself.
        if (label) grid->Add(new wxStaticText(conditions->GetStaticBox(), wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* t = new wxTextCtrl(conditions->GetStaticBox(), id, "", wxDefaultPosition, wxSize(width, -1));
        t->SetToolTip(Tip(tip));
        m_texts[id] = t;
        grid->Add(t);
    };
    field(1328, "Distance Tolerance", "GET_REPEAT(,,,,,TOLER,#,,,,,)", 110);
    field(1329, "Angle Tolerance", "GET_REPEAT(,,,,,TOLER,,#,,,,,)", 110);
    field(1330, "Minimum Points", "GET_REPEAT(POINTS,#,,,,,,,)", 110);
    // Two spacers fill the second pair of columns, so "Start check at command" begins a new row.
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    field(1822, "Start check at command", "GET_REPEAT(,,,,,FROM,\".....\",,,,,,)", 140);
    field(1825, "Occurance", "GET_REPEAT(,,,,,FROM,\".....\",#,,,,,)", 60);
    field(1823, "End check at command", "GET_REPEAT(,,,,,TO,\".....\",,,,,,)", 140);
    // Stands in for the missing label of the next edit, keeping it in the fourth column under the
    // other count.
    grid->AddSpacer(0);
    field(1826, nullptr, "GET_REPEAT(,,,,,TO,\".....\",#,,,,,)", 60);
    conditions->Add(grid, 0, wxALL, 4);
    top->Add(conditions, 0, wxEXPAND | wxALL, 4);
    SetSizer(top);
    // Loading waits for the first show; later shows return early in Open, so edits not yet stored
    // are not overwritten.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        if (e.IsShown()) Open();
        e.Skip();
    });
}

// Searches check boxes, then edits, then radio buttons, and returns null for an unknown id. Using
// find leaves the maps unchanged on a miss.
wxWindow* CShapeRepeatPage::Control(int id) const {
    if (const auto c = m_checks.find(id); c != m_checks.end()) return c->second;
    if (const auto t = m_texts.find(id); t != m_texts.end()) return t->second;
    for (wxRadioButton* r : m_type)
        if (r && r->GetId() == id) return r;
    return nullptr;
}

void CShapeRepeatPage::Open() {
    if (m_opened) return;
    // When the model fails to open, m_opened stays false, so the next show tries again and Store
    // leaves the model alone.
    if (!m_model.Open()) return;
    m_opened = true;
    ShowValues();
}

void CShapeRepeatPage::ShowValues() {
    // A type outside 0 to 2 selects the first button; a stored 7, for example, shows as "None"
    // instead of indexing past the array.
    m_type[m_model.type >= 0 && m_model.type <= 2 ? m_model.type : 0]->SetValue(true);
    for (const CheckDef& d : kRotations)
        m_checks[d.id]->SetValue(m_model.*d.field);
    for (const CheckDef& d : kScale)
        m_checks[d.id]->SetValue(m_model.*d.field);
    for (const CheckDef& d : kOptions)
        m_checks[d.id]->SetValue(m_model.*d.field);
    // ChangeValue raises no text event, so loading does not run the upper-casing handler; loaded
    // text appears in its stored case until the user edits it.
    m_texts[1781]->ChangeValue(WithoutCr(m_model.include));
    m_texts[1782]->ChangeValue(WithoutCr(m_model.exclude));
    // FromCDouble writes a decimal point whatever the locale, matching ToCDouble in Read. With a
    // comma locale, 0.5 still shows as "0.5" and reads back.
    m_texts[1328]->ChangeValue(wxString::FromCDouble(m_model.distance));
    m_texts[1329]->ChangeValue(wxString::FromCDouble(m_model.angle));
    m_texts[1330]->ChangeValue(wxString::Format("%d", m_model.points));
    m_texts[1822]->ChangeValue(wxString::FromUTF8(m_model.from));
    m_texts[1825]->ChangeValue(wxString::Format("%d", m_model.fromCount));
    m_texts[1823]->ChangeValue(wxString::FromUTF8(m_model.to));
    m_texts[1826]->ChangeValue(wxString::Format("%d", m_model.toCount));
}

// Copies the controls into the model and returns false, after a message, if a numeric field does
// not parse.
bool CShapeRepeatPage::Read() {
    for (int i = 0; i < 3; ++i)
        if (m_type[i]->GetValue()) m_model.type = i;
    for (const CheckDef& d : kRotations)
        m_model.*d.field = m_checks[d.id]->GetValue();
    for (const CheckDef& d : kScale)
        m_model.*d.field = m_checks[d.id]->GetValue();
    for (const CheckDef& d : kOptions)
        m_model.*d.field = m_checks[d.id]->GetValue();
    m_model.include = WithCrLf(m_texts[1781]->GetValue());
    m_model.exclude = WithCrLf(m_texts[1782]->GetValue());
    m_model.from = m_texts[1822]->GetValue().utf8_string();
    m_model.to = m_texts[1823]->GetValue().utf8_string();
    // The numbers are parsed into locals first, so one bad field leaves all five numeric members
    // as they were.
    double distance = 0, angle = 0;
    long points = 0, fromCount = 0, toCount = 0;
    // An empty field or trailing text counts as a failure, as does "0,5" in a tolerance.
    // Evaluation stops at the first bad field, so the user gets a single message.
    if (!m_texts[1328]->GetValue().ToCDouble(&distance) || !m_texts[1329]->GetValue().ToCDouble(&angle) ||
        !m_texts[1330]->GetValue().ToLong(&points) || !m_texts[1825]->GetValue().ToLong(&fromCount) ||
        !m_texts[1826]->GetValue().ToLong(&toCount)) {
        AppMessageBox("Please enter a number.", nullptr, 0, 0x30);
        return false;
    }
    m_model.distance = distance;
    m_model.angle = angle;
    m_model.points = static_cast<int>(points);
    m_model.fromCount = static_cast<int>(fromCount);
    m_model.toCount = static_cast<int>(toCount);
    return true;
}

// A page never opened reports success without reading its controls: its numeric edits are still
// empty and would fail in Read. Otherwise Confirm runs only after Read has succeeded, and the
// result is true only if both succeed.
bool CShapeRepeatPage::Store() {
    if (!m_opened) return true;
    return Read() && m_model.Confirm();
}

} // namespace quintar::controller
