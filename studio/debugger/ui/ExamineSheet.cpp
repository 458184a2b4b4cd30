/*
 * Shows engine data as property pages inside a modal sheet and maps the mouse position to rows and
 * columns of report lists. Each page wraps a model: a command makes the model read again or look a
 * name up, and ShowRows then rebuilds the whole grid from the model's rows. The sheet makes one
 * page for each spec of the studio's mode. The hit tests only gather rectangles and widths and
 * leave the decision to shared helper functions.
 */
#include "debugger/ui/ExamineSheet.h"

#include "debugger/EngineInterface.h"
#include "macros/GetData.h"
#include "macros/ui/MacroDialogs.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include "ui/Commands.h"
#include "ui/ListCellEditor.h"
#include "ui/PropertyList.h"

#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/propgrid/props.h>
#include <wx/utils.h>

namespace quintar {

namespace {

// The command ids of a page's two links, in their order.
constexpr unsigned kExamineCommands[] = {32990, 32991};

wxString Wx(const std::string& text) {
    return wxString::FromUTF8(text);
}

// The question and its answer travel through the one CGetData instance, so its fields are set
// before the dialog opens and read after it closes. The name is upper-cased in an engine text
// copy; on Cancel the caller's string stays untouched.
bool AskExamineName(const ExaminePageSpec& spec, wxWindow* parent, std::string& name) {
    CGetData& data = CGetData::Instance();
    data.kind = kGetQuestion;
    data.message1 = spec.prompt ? spec.prompt : "";
    data.message2 = "";
    CGetDataDlg dialog(parent);
    if (dialog.ShowModal() != wxID_OK) return false;
    EngineText upper = CopyEngineText(data.value.GetString());
    ZelAPI_POST_StrUcase(1, upper.get(), 0, 0);
    name = upper.c_str();
    return true;
}

} // namespace

CExaminePage::CExaminePage(const ExaminePageSpec& spec)
    : CPropertyPage(spec.caption, CSize(391, 225)), m_model(spec) {}

void CExaminePage::CreateControls() {
    SetId(m_model.Spec().dialog);
    m_list = Place(new CPropertyList(this, 2405), CRect(7, 7, 384, 218), CAnchor::StretchBoth());
    const std::vector<std::string> commands = m_model.GridCommands();
    // The loop stops at whichever runs out first, the model's commands or the two ids. The handler
    // captures i by value, since it runs long after the loop has ended.
    for (size_t i = 0; i < commands.size() && i < std::size(kExamineCommands); ++i) {
        m_list->AddCommandLink(kExamineCommands[i], Wx(commands[i]));
        m_list->Bind(
            wxEVT_MENU, [this, i](wxCommandEvent&) { OnGridCommand(static_cast<int>(i)); },
            WxCommandId(kExamineCommands[i]));
    }
}

BOOL CExaminePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    const ExamineLookup lookup = m_model.Spec().lookup;
    // Pages that look up a function or an axis hide the sheet's OK, Cancel and Apply buttons; a
    // page without a parent sheet skips this.
    if (CPropertySheet* sheet = GetParentSheet();
        sheet && (lookup == ExamineLookup::Function || lookup == ExamineLookup::Axis))
        for (int id : {ID_APPLY_NOW, static_cast<int>(wxID_CANCEL), static_cast<int>(wxID_OK)})
            sheet->HideButton(id);
    CPropertyListColours colours;
    colours.background = RGB(248, 243, 254);
    colours.text = RGB(46, 70, 165);
    colours.groupBackground = RGB(200, 209, 236);
    colours.groupText = RGB(33, 49, 102);
    colours.descriptionBackground = RGB(238, 238, 254);
    colours.descriptionText = RGB(0, 0, 164);
    colours.line = RGB(159, 159, 255);
    m_list->SetColours(colours);
    Refresh();
    return TRUE;
}

void CExaminePage::Refresh() {
    m_model.Refresh();
    ShowRows();
}

// A callable askName replaces the dialog. If no name is entered, neither the model nor the grid
// changes.
void CExaminePage::LookUpName() {
    std::string name;
    const bool entered =
        askName ? askName(name) : AskExamineName(m_model.Spec(), wxGetTopLevelParent(this), name);
    if (!entered) return;
    m_model.LookUp(name);
    ShowRows();
}

void CExaminePage::OnGridCommand(int index) {
    // Index 0 is the name command only on a page that has a lookup. On such a page index 1
    // updates; on a page without one, index 0 does.
    if (index == 0 && m_model.HasLookup())
        LookUpName();
    else
        Refresh();
}

void CExaminePage::ShowRows() {
    wxPropertyGrid* grid = m_list->GetGrid();
    // The grid is frozen while its rows are cleared and rebuilt, so the half-filled states are not
    // drawn. Each Freeze needs its Thaw.
    grid->Freeze();
    grid->Clear();
    wxPGProperty* group = m_list->AddGroup(Wx(m_model.GroupName()));
    // Rows may repeat a name (hooks, statement lists): each property gets a name of its own.
    int n = 0;
    for (const ExamineRow& row : m_model.Rows()) {
        wxPGProperty* p = m_list->GetManager()->GetPage(0)->AppendIn(
            group, new wxStringProperty(Wx(row.name), wxString::Format("row%d", n++), Wx(row.value)));
        if (!row.description.empty()) p->SetHelpString(Wx(row.description));
    }
    grid->Thaw();
    grid->Refresh();
}

CExaminePropertySheet::CExaminePropertySheet(wxWindow* parent)
    : CPropertySheet(LoadStudioString(IDS_DEBUGGER_VARIABLES).GetString(), parent, 0, PropertySheetLook::List,
                     150) {
    // The emulator mode is read once here, so a sheet that is already open keeps its set of pages.
    for (const ExaminePageSpec* spec : ExaminePages(Studio().emulatorMode != 0))
        AddPage(new CExaminePage(*spec));
    SetPageHeader(0);
    SetSize(FromDIP(wxSize(820, 520)));
}

void ShowExamineSheet() {
    CExaminePropertySheet sheet(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    sheet.DoModal();
}

int ListItemUnderCursor(wxListCtrl* list) {
    if (!list) return -1;
    const wxPoint cursor = wxGetMousePosition();
    const wxRect window = list->GetScreenRect();
    // Item rectangles are relative to the list while the cursor is in screen coordinates, so the
    // window's top is passed along to relate the two.
    std::vector<std::pair<int, int>> spans;
    for (long i = 0; i < list->GetItemCount(); ++i) {
        wxRect rect;
        // An item whose rectangle is not obtained can hold no point.
        if (!list->GetItemRect(i, rect, wxLIST_RECT_LABEL)) rect = wxRect(0, 1, 0, -1);
        // An item without a rectangle is still added, with top 1 and bottom -1, so that a span's
        // index remains the item's index.
        spans.emplace_back(rect.GetTop(), rect.GetBottom());
    }
    return ListItemIndexAt(spans, window.GetTop(), cursor.y);
}

int ListColumnUnderCursor(wxListCtrl* list) {
    if (!list) return -1;
    const wxPoint cursor = wxGetMousePosition();
    const wxRect window = list->GetScreenRect();
    std::vector<int> widths;
    for (int c = 0; c < list->GetColumnCount(); ++c)
        widths.push_back(list->GetColumnWidth(c));
    // The first column's left edge tells the horizontal scroll in pixels.
    int scroll = 0;
    wxRect first;
    // Scrolled 40 pixels to the right, the first cell starts at x -40, which gives a scroll of 40.
    // An empty list has no cell to measure and counts as unscrolled.
    if (list->GetItemCount() > 0 && list->GetSubItemRect(0, 0, first, wxLIST_RECT_BOUNDS)) scroll = -first.x;
    return ListColumnAt(widths, scroll, cursor.x - window.GetLeft(), 2);
}

} // namespace quintar
