/*
 * Shows the project's description in a five-page notebook and edits it through a DescriptionEdit
 * working copy. The constructor fills the pages from that copy, and Store copies the controls back
 * and calls Apply. The History and Macro pages have one text box for many entries, so the text of
 * the current entry must be kept before another is shown. The list positions double as indexes
 * into the copy's vectors, which means lists and vectors must change together.
 */
#include "DescriptionSheet.h"

#include "core/Services.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <ctime>

namespace {

// The text boxes of four pages share this id, so a lookup by id has to start from one page's
// panel, not from the sheet.
constexpr int kEdit = 1296;
// The position is the index exchanged with DateLists: Jan is 0, Dec is 11.
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The position is the stored value, PROVE being 0 and TRY 6. Reordering the names would change
// what existing records show.
const char* const kConfidence[7] = {"PROVE", "ZEL", "PPCC", "PARTNER", "AGENT", "USER", "TRY"};

wxString Wx(const CString& s) {
    return wxString::FromUTF8(s.GetString());
}
CString Text(const wxString& s) {
    return CString(s.utf8_str().data());
}

// The panel belongs to the notebook and the box to the panel, so the returned pointer must not be
// deleted.
wxTextCtrl* TextPage(wxNotebook* book, const char* caption, int dialog) {
    auto* page = new wxPanel(book, dialog);
    auto* edit = new wxTextCtrl(page, kEdit, "", wxDefaultPosition, wxSize(460, 300), wxTE_MULTILINE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(edit, 1, wxEXPAND | wxALL, 6);
    page->SetSizer(sizer);
    book->AddPage(page, caption);
    return edit;
}

// tm_year counts from 1900, so 124 gives 2024; the year is that of the local time zone.
int CurrentYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// %g keeps six significant digits: 1.5 gives "1.5" and 1234.5678 gives "1234.57". Store compares
// against the same text, so this rounding alone does not count as a change by the user.
std::string VersionText(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

} // namespace

CDescripPropertySheet::CDescripPropertySheet(wxWindow* parent, GlVar ctx)
    : wxDialog(parent, wxID_ANY, Wx(quintar::LoadStudioString(33978)), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_edit(std::make_unique<quintar::DescriptionEdit>(ctx, CurrentYear())) {
    quintar::DescriptionEdit& e = *m_edit;
    m_pages = new wxNotebook(this, wxID_ANY);

    m_user = TextPage(m_pages, "Description", 206);
    m_user->SetValue(Wx(e.user));

    auto* history = new wxPanel(m_pages, 210);
    m_historyText = new wxTextCtrl(history, kEdit, "", wxDefaultPosition, wxSize(320, 300), wxTE_MULTILINE);
    m_historyList = new wxListBox(history, 1381, wxDefaultPosition, wxSize(130, 240));
    auto* add = new wxButton(history, 1298, "&New");
    m_delete = new wxButton(history, 1299, "&Delete");
    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(m_historyList, 1, wxEXPAND | wxBOTTOM, 6);
    side->Add(add, 0, wxEXPAND | wxBOTTOM, 4);
    side->Add(m_delete, 0, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_historyText, 1, wxEXPAND | wxALL, 6);
    row->Add(side, 0, wxEXPAND | wxALL, 6);
    history->SetSizer(row);
    m_pages->AddPage(history, "History");
    // The list must stay unsorted and in the order of e.history, because a selected position is
    // used directly as the entry's index.
    for (const auto& h : e.history) m_historyList->Append(Wx(quintar::FormatHistoryDate(h.date)));
    // The order matters: the box still holds the text of the entry shown before, and ShowHistory
    // replaces both that text and m_history.
    m_historyList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        KeepHistoryText();
        ShowHistory(m_historyList->GetSelection());
    });
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNewHistory(); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteHistory(); });
    // This has to come after the list, the box and the Delete button exist, since ShowHistory sets
    // all three.
    ShowHistory(e.history.empty() ? -1 : 0);

    auto* detail = new wxPanel(m_pages, 207);
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    // The supported CAM inputs are kept but not offered.
    const char* cams[5] = {"APT", "STRIM", "EUCLID", "PRELUDE", "MACHINIST"};
    for (int i = 0; i < 5; ++i) {
        auto* box = new wxCheckBox(detail, 1300 + i, cams[i]);
        box->Hide();
        box->Disable();
    }
    auto* confidence = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < 7; ++i) {
        // Only the first button opens a group, which makes the seven exclude one another.
        m_confidence[i] = new wxRadioButton(detail, 1305 + i, kConfidence[i], wxDefaultPosition, wxDefaultSize,
                                            i == 0 ? wxRB_GROUP : 0);
        confidence->Add(m_confidence[i], 0, wxRIGHT, 6);
    }
    // A stored value outside 0 to 6 has no button, and the test keeps it from indexing past the
    // array.
    if (e.confidence >= 0 && e.confidence < 7) m_confidence[e.confidence]->SetValue(true);
    // The sizer fills its two columns from left to right, so each label must be added just before
    // its field.
    auto label = [&](const char* text) { grid->Add(new wxStaticText(detail, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL); };
    label("Confidence");
    grid->Add(confidence);
    m_controller = new wxTextCtrl(detail, 1312, Wx(e.controller));
    m_controller->SetMaxLength(512);
    label("Controller");
    grid->Add(m_controller, 1, wxEXPAND);
    m_machine = new wxTextCtrl(detail, 1313, Wx(e.machine));
    m_machine->SetMaxLength(512);
    label("Machine");
    grid->Add(m_machine, 1, wxEXPAND);
    const struct {
        const char* caption;
        int id;
        double value;
        const char* tip;
    } versions[3] = {{"Project Version", 1314, e.projectVersion, "SYSTEM.PROJECT_VERSION"},
                     {"Post Version", 1315, e.postVersion, "SYSTEM.POST_VERSION"},
                     {"User Version", 1322, e.userVersion, "SYSTEM.USER_VERSION"}};
    for (int i = 0; i < 3; ++i) {
        m_versions[i] = new wxTextCtrl(detail, versions[i].id, VersionText(versions[i].value));
        m_versions[i]->SetToolTip(versions[i].tip);
        label(versions[i].caption);
        grid->Add(m_versions[i]);
    }
    // The ids do not rise in day, month, year order throughout: Modify has its day at 1320 and its
    // month at 1319. The rows must keep the order created, modified, frozen, which Store relies
    // on.
    const struct {
        const char* caption;
        int ids[3]; // day, month, year
        quintar::DateLists* lists;
    } dates[3] = {{"Create", {1316, 1317, 1318}, &*e.created},
                  {"Modify", {1320, 1319, 1321}, &*e.modified},
                  {"Freeze", {1324, 1323, 1325}, &*e.frozen}};
    for (int k = 0; k < 3; ++k) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        wxArrayString days, months, years;
        for (int d = 1; d <= 31; ++d) days.Add(wxString::Format("%02d", d));
        for (const char* m : kMonths) months.Add(m);
        for (const CString& y : dates[k].lists->Years()) years.Add(Wx(y));
        const wxArrayString* items[3] = {&days, &months, &years};
        const int selected[3] = {dates[k].lists->DayIndex(), dates[k].lists->MonthIndex(), dates[k].lists->YearIndex()};
        for (int j = 0; j < 3; ++j) {
            m_dates[k][j] = new wxChoice(detail, dates[k].ids[j], wxDefaultPosition, wxDefaultSize, *items[j]);
            // A negative index means no matching entry, and the choice then stays without a
            // selection.
            m_dates[k][j]->SetSelection(selected[j] >= 0 ? selected[j] : wxNOT_FOUND);
            line->Add(m_dates[k][j], 0, wxRIGHT, 4);
        }
        label(dates[k].caption);
        grid->Add(line);
    }
    grid->AddGrowableCol(1);
    auto* detailSizer = new wxBoxSizer(wxVERTICAL);
    detailSizer->Add(grid, 1, wxEXPAND | wxALL, 8);
    detail->SetSizer(detailSizer);
    m_pages->AddPage(detail, "Detail");

    auto* macro = new wxPanel(m_pages, 209);
    m_macroText = new wxTextCtrl(macro, kEdit, "", wxDefaultPosition, wxSize(320, 300), wxTE_MULTILINE);
    m_macroList = new wxChoice(macro, 1327);
    for (const auto& m : e.macros) m_macroList->Append(Wx(m.name));
    auto* macroRow = new wxBoxSizer(wxHORIZONTAL);
    macroRow->Add(m_macroText, 1, wxEXPAND | wxALL, 6);
    macroRow->Add(m_macroList, 0, wxALL, 6);
    macro->SetSizer(macroRow);
    m_pages->AddPage(macro, "Macro");
    // As on the History page, the old macro's text is kept before the box is given the new one.
    m_macroList->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        KeepMacroText();
        ShowMacro(m_macroList->GetSelection());
    });
    ShowMacro(e.macros.empty() ? -1 : 0);

    m_iso = TextPage(m_pages, "IsoCode", 208);
    m_iso->SetValue(Wx(e.iso));

    auto* done = new wxButton(this, wxID_OK, wxString::FromUTF8(quintar::LoadStudioString(34045).GetString()));
    // The handler does not skip the event, so the dialog's own OK handling stays out and a refused
    // Store leaves the sheet open.
    done->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Store()) EndModal(wxID_OK);
    });
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    cancel->Hide();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(done, 0, wxALL, 6);
    buttons->Add(cancel, 0, wxALL, 6);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pages, 1, wxEXPAND | wxALL, 6);
    sizer->Add(buttons, 0, wxEXPAND);
    SetSizerAndFit(sizer);
    SetEscapeId(wxID_CANCEL);
    m_user->SetFocus();
}

CDescripPropertySheet::~CDescripPropertySheet() = default;

// Makes an entry current without keeping the text shown before; callers do that first. With -1 the
// box is emptied and disabled. Delete depends on there being any entry, not on the index.
void CDescripPropertySheet::ShowHistory(int index) {
    m_history = index;
    m_historyList->SetSelection(index >= 0 ? index : wxNOT_FOUND);
    const bool any = index >= 0 && index < static_cast<int>(m_edit->history.size());
    m_historyText->SetValue(any ? Wx(m_edit->history[static_cast<size_t>(index)].text) : wxString());
    m_historyText->Enable(any);
    m_delete->Enable(!m_edit->history.empty());
}

// With no current entry (m_history is -1) there is nothing to write to, and the text is dropped.
void CDescripPropertySheet::KeepHistoryText() {
    if (m_history >= 0 && m_history < static_cast<int>(m_edit->history.size()))
        m_edit->history[static_cast<size_t>(m_history)].text = Text(m_historyText->GetValue());
}

// The new line goes to the end of the list, so list and history stay in step as long as the index
// NewHistory returns is the last one.
void CDescripPropertySheet::OnNewHistory() {
    KeepHistoryText();
    ZelDate today{};
    ZelAPI_POST_dGetDate(&today);
    const int index = m_edit->NewHistory(today);
    m_historyList->Append(Wx(quintar::FormatHistoryDate(today)));
    ShowHistory(index);
}

void CDescripPropertySheet::OnDeleteHistory() {
    const int index = m_historyList->GetSelection();
    if (index == wxNOT_FOUND) return;
    m_edit->DeleteHistory(index);
    m_historyList->Delete(static_cast<unsigned>(index));
    // The box still holds the deleted entry's text. Without a current index, that text cannot be
    // kept into the entry that has moved up to this position.
    m_history = -1;
    // The entry before the deleted one is shown: deleting 2 shows 1, deleting 0 shows the new 0,
    // and deleting the last remaining one gives -1.
    ShowHistory(m_edit->history.empty() ? -1 : std::max(index - 1, 0));
}

// The macro counterpart of ShowHistory, with the same duty for callers to keep the old text first.
void CDescripPropertySheet::ShowMacro(int index) {
    m_macro = index;
    m_macroList->SetSelection(index >= 0 ? index : wxNOT_FOUND);
    const bool any = index >= 0 && index < static_cast<int>(m_edit->macros.size());
    m_macroText->SetValue(any ? Wx(m_edit->macros[static_cast<size_t>(index)].text) : wxString());
    m_macroText->Enable(any);
}

void CDescripPropertySheet::KeepMacroText() {
    if (m_macro >= 0 && m_macro < static_cast<int>(m_edit->macros.size()))
        m_edit->macros[static_cast<size_t>(m_macro)].text = Text(m_macroText->GetValue());
}

// The versions are read into local values and nothing is copied to the working copy until all
// three have passed, so a refusal leaves it as it was.
bool CDescripPropertySheet::Store() {
    quintar::DescriptionEdit& e = *m_edit;
    // A version the user did not touch is kept as stored, even outside the range.
    double values[3] = {e.projectVersion, e.postVersion, e.userVersion};
    for (int i = 0; i < 3; ++i)
        if (m_versions[i]->GetValue() != VersionText(values[i]) &&
            !quintar::ReadVersion(m_versions[i]->GetValue().utf8_str().data(), values[i])) {
            // 2 is the Detail page's position in the order of the AddPage calls; a page added
            // before it would shift this number.
            m_pages->SetSelection(2);
            quintar::AppMessageBox("Please enter a number between 1 and 9999.999.", nullptr, 0, 48);
            m_versions[i]->SetFocus();
            return false;
        }
    e.projectVersion = values[0];
    e.postVersion = values[1];
    e.userVersion = values[2];
    e.user = Text(m_user->GetValue());
    e.iso = Text(m_iso->GetValue());
    // Entries left earlier were kept when the selection changed; the two on display now have not
    // been.
    KeepHistoryText();
    KeepMacroText();
    e.controller = Text(m_controller->GetValue());
    e.machine = Text(m_machine->GetValue());
    // If no button is set, the confidence keeps its former value.
    for (int i = 0; i < 7; ++i)
        if (m_confidence[i]->GetValue()) e.confidence = i;
    quintar::DateLists* lists[3] = {&*e.created, &*e.modified, &*e.frozen};
    for (int k = 0; k < 3; ++k)
        lists[k]->Select(m_dates[k][0]->GetSelection(), m_dates[k][1]->GetSelection(), m_dates[k][2]->GetSelection());
    e.Apply();
    return true;
}
