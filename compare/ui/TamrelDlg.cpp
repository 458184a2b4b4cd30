/*
 * Builds the compare options window in code and keeps its controls in step with m_options. Values
 * pass both ways through DoDataExchange: handlers call UpdateData(TRUE) to fetch what the user
 * entered, act on m_options, and call UpdateData(FALSE) where the controls must show the result.
 * The table from OptionBoxes() drives the layout, exchange and enabling of the check boxes, so the
 * three loops work on the same list.
 */
#include "TamrelDlg.h"

#include "AboutDlg.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace tamrel;

namespace {

// The title is both the visible caption and the key matched against an option's group, so changing
// one side alone drops that group's check boxes from the window.
struct Group {
    const char* title;
    CRect box;
};
// Check boxes by group, in the order of the option table: group box, then its rows.
const Group kGroups[] = {
    {"Output Options", CRect(7, 88, 107, 126)},
    {"Macro Options", CRect(112, 88, 212, 162)},
    {"General", CRect(217, 88, 317, 138)},
    {"Controller", CRect(322, 88, 414, 162)},
    {"Machine", CRect(7, 130, 107, 180)},
    {"Post Processor", CRect(217, 142, 317, 180)},
    {"Controller Emulation", CRect(322, 166, 414, 240)},
    {"Output Format", CRect(112, 184, 317, 222)},
};

// DDX_Text works on a CString, so the value goes through a temporary. The copy back is what
// delivers the control's text to m_options when fetching.
void ExchangeText(CDataExchange* pDX, int id, std::string& value) {
    CString text = value.c_str();
    DDX_Text(pDX, id, text);
    value = text.GetString();
}

} // namespace

CTamrelDlg::CTamrelDlg(wxWindow* parent) {
    // Must run before CreateWindowMenu loads IDS_ABOUTBOX, which gives no menu when the text is
    // empty.
    RegisterTamrelStrings();
    CreateFromTemplate(parent, "Tamrel", CSize(421, 250));
    auto label = [this](const char* text, CRect r) { Place(new wxStaticText(this, wxID_ANY, text), r); };
    auto edit = [this](int id, CRect r) { Place(new wxTextCtrl(this, id, wxEmptyString), r); };
    auto browse = [this](int id, CRect r) {
        auto* b = new wxBitmapButton(this, id,
                                     wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_BUTTON, wxSize(16, 16)));
        Place(b, r);
    };
    label("PP/CE lib1", CRect(7, 7, 120, 16));
    edit(IDC_LIB1, CRect(7, 17, 390, 29));
    browse(IDC_BROWSE_LIB1, CRect(394, 16, 414, 30));
    label("PP/CE lib2", CRect(7, 33, 120, 42));
    edit(IDC_LIB2, CRect(7, 43, 390, 55));
    browse(IDC_BROWSE_LIB2, CRect(394, 42, 414, 56));
    label("Result Diff", CRect(7, 59, 120, 68));
    edit(IDC_RESULT, CRect(7, 69, 390, 81));
    browse(IDC_BROWSE_RESULT, CRect(394, 68, 414, 82));

    for (const Group& g : kGroups)
        Place(new wxStaticBox(this, wxID_ANY, g.title), g.box);
    // Rows already used in each group, indexed like kGroups; options fill a group in table order.
    int row[std::size(kGroups)] = {};
    for (const OptionBox& b : OptionBoxes()) {
        // This box stands outside the groups, just above the macro folder field, and takes no row.
        if (b.id == IDC_CREATE_MACRO_TEXT) {
            Place(new wxCheckBox(this, b.id, b.label), CRect(7, 186, 107, 196));
            continue;
        }
        size_t k = 0;
        while (k < std::size(kGroups) && std::string(kGroups[k].title) != b.group)
            ++k;
        // An option whose group matches no title gets no check box.
        if (k == std::size(kGroups)) continue;
        const CRect& box = kGroups[k].box;
        // Rows start 10 units below the group's top and are 12 apart: in "General", with top 88,
        // they lie at 98, 110 and 122.
        int top = box.top + 10 + 12 * row[k]++;
        // In the first row of "Output Format" (top 184) it would lie at 194, level with the radio
        // buttons; this moves it to 206.
        if (b.id == IDC_OPEN_RESULT) top += 12; // below the two format buttons
        Place(new wxCheckBox(this, b.id, b.label), CRect(box.left + 5, top, box.right - 3, top + 10));
    }
    // wxRB_GROUP starts a new radio group, which the TEXT button created next joins, so the two
    // exclude each other.
    Place(new wxRadioButton(this, IDC_HTML, "HTML", wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
          CRect(117, 194, 160, 204));
    Place(new wxRadioButton(this, IDC_TEXT, "TEXT"), CRect(165, 194, 210, 204));

    edit(IDC_MACRO_FOLDER, CRect(7, 198, 88, 210));
    browse(IDC_BROWSE_MACRO_FOLDER, CRect(90, 197, 108, 211));

    label("Diff Color", CRect(7, 226, 50, 236));
    m_colour = Place(new wxColourPickerCtrl(this, IDC_DIFF_COLOR, *wxBLACK), CRect(52, 222, 100, 238),
                     CAnchor::MoveRightDown());
    auto* colourText = Place(new wxTextCtrl(this, IDC_COLOR_TEXT, wxEmptyString), CRect(104, 224, 160, 236),
                             CAnchor::MoveRightDown());
    // The field stays hidden but still carries colourText through the data exchange; the user sees
    // the picker.
    colourText->Hide();

    Place(new wxButton(this, wxID_OK, "Compare"), CRect(180, 228, 230, 242));
    Place(new wxButton(this, wxID_CANCEL, "Cancel"), CRect(236, 228, 286, 242));

    // Bound without an id, so it serves all the check boxes, whose command events travel up to the
    // dialog.
    Bind(wxEVT_CHECKBOX, &CTamrelDlg::OnCheckBox, this);
    Bind(wxEVT_COLOURPICKER_CHANGED, &CTamrelDlg::OnColourChanged, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseLib1(); }, IDC_BROWSE_LIB1);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseLib2(); }, IDC_BROWSE_LIB2);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseResult(); }, IDC_BROWSE_RESULT);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseMacroFolder(); }, IDC_BROWSE_MACRO_FOLDER);
    // GTK dialogs have no window menu of their own: its entries are the dialog's context menu, and
    // F1 shows the About box.
    Bind(wxEVT_CONTEXT_MENU, &CTamrelDlg::OnContextMenu, this);
    Bind(wxEVT_CHAR_HOOK, &CTamrelDlg::OnKey, this);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent& e) { OnSysCommand(UINT(e.GetId())); }, int(IDM_ABOUTBOX));
}

// The caller owns the returned menu and must delete it.
wxMenu* CTamrelDlg::CreateWindowMenu() const {
    CString about;
    about.LoadString(IDS_ABOUTBOX);
    if (about.IsEmpty()) return nullptr;
    auto* menu = new wxMenu;
    menu->Append(int(IDM_ABOUTBOX), ToWxString(about));
    return menu;
}

void CTamrelDlg::OnContextMenu(wxContextMenuEvent& event) {
    // Edit fields keep their own menu (cut, copy, paste).
    if (dynamic_cast<wxTextCtrl*>(event.GetEventObject())) {
        event.Skip();
        return;
    }
    wxMenu* menu = CreateWindowMenu();
    if (!menu) return;
    wxPoint at = event.GetPosition();
    // A menu opened from the keyboard may carry no position. The default value is passed on as it
    // is, since converting it would turn it into an arbitrary point.
    at = at == wxDefaultPosition ? wxDefaultPosition : ScreenToClient(at);
    PopupMenu(menu, at);
    // PopupMenu returns once the menu is closed and does not take ownership.
    delete menu;
}

void CTamrelDlg::OnKey(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers()) {
        OnSysCommand(IDM_ABOUTBOX);
        return;
    }
    // Without Skip the other keys would not reach the focused control.
    event.Skip();
}

void CTamrelDlg::OnSysCommand(UINT nID) {
    if (nID != IDM_ABOUTBOX) return;
    CAboutDlg about(this);
    about.DoModal();
}

BOOL CTamrelDlg::OnInitDialog() {
    m_options.SetStartValues();
    // The start values must be set first, because both the controls and the enabling rules read
    // m_options.
    UpdateData(FALSE);
    ApplyEnabling();
    return TRUE;
}

void CTamrelDlg::DoDataExchange(CDataExchange* pDX) {
    ExchangeText(pDX, IDC_COLOR_TEXT, m_options.colourText);
    ExchangeText(pDX, IDC_LIB1, m_options.lib1);
    ExchangeText(pDX, IDC_LIB2, m_options.lib2);
    ExchangeText(pDX, IDC_RESULT, m_options.report);
    ExchangeText(pDX, IDC_MACRO_FOLDER, m_options.macroFolder);
    for (const OptionBox& b : OptionBoxes())
        DDX_Check(pDX, b.id, m_options.CheckValue(b.id));
    DDX_Radio(pDX, IDC_HTML, m_options.outputFormat);
}

void CTamrelDlg::ApplyEnabling() {
    for (const OptionBox& b : OptionBoxes())
        if (wxWindow* w = GetDlgItem(b.id)) w->Enable(m_options.IsEnabled(b.id));
    // The macro folder is a text field placed apart from the option table, so the loop does not
    // cover it.
    if (wxWindow* w = GetDlgItem(IDC_MACRO_FOLDER)) w->Enable(m_options.IsEnabled(IDC_MACRO_FOLDER));
}

void CTamrelDlg::OnCheckBox(wxCommandEvent& event) {
    // Fetching first lets the enabling rules see the new check state instead of the one before the
    // click.
    UpdateData(TRUE);
    ApplyEnabling();
    event.Skip();
}

// The fetch keeps text typed since the last exchange, which the final UpdateData(FALSE) would
// otherwise overwrite. The result of ask is ignored, so the controls are refreshed either way.
void CTamrelDlg::Browse(bool (TamrelOptions::*ask)()) {
    UpdateData(TRUE);
    (m_options.*ask)();
    UpdateData(FALSE);
}

void CTamrelDlg::OnBrowseLib1() {
    UpdateData(TRUE);
    // BrowseLib takes the library number, so it does not fit the argument-free member pointer of
    // Browse.
    m_options.BrowseLib(1);
    UpdateData(FALSE);
}

void CTamrelDlg::OnBrowseLib2() {
    UpdateData(TRUE);
    m_options.BrowseLib(2);
    UpdateData(FALSE);
}

void CTamrelDlg::OnBrowseResult() {
    Browse(&TamrelOptions::BrowseResult);
}
void CTamrelDlg::OnBrowseMacroFolder() {
    Browse(&TamrelOptions::BrowseMacroFolder);
}

void CTamrelDlg::OnDiffColor(uint32_t rgb) {
    UpdateData(TRUE);
    m_options.ChooseDiffColor(rgb);
    // Red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0xFF8000 gives 255, 128, 0.
    if (m_colour) m_colour->SetColour(wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    UpdateData(FALSE);
}

void CTamrelDlg::OnColourChanged(wxColourPickerEvent& event) {
    wxColour c = event.GetColour();
    OnDiffColor((uint32_t(c.Red()) << 16) | (uint32_t(c.Green()) << 8) | c.Blue());
}

void CTamrelDlg::OnCompare() {
    // Brings the current control values into m_options, which is what Compare works from.
    UpdateData(TRUE);
    m_options.Compare();
}

// Reached from the "Compare" button, which carries wxID_OK.
void CTamrelDlg::OnOK() {
    OnCompare();
}
