/*
 * Builds three run pages whose controls are a front for page models that do the work. Each
 * constructor places the controls, binds the buttons to model methods, initialises the model and
 * shows its values. Afterwards an event copies the controls into the model, calls the model and
 * copies the result back, so between events the controls hold the newest text and the model may be
 * behind. Execute follows the same path but also looks at the program-wide run state, since a run
 * or a request to close can overlap with events of the page.
 */
#include "RunPageWnds.h"

#include "core/CldataTypes.h"
#include "core/RunControl.h"

#include "ui/WindowControls.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// The size the rectangles below are drawn up for: the run buttons end at 396 and the lowest
// control of the three pages ends at 112.
constexpr CSize kPageSize(400, 150);

// The position in the list is what the models keep as typeIndex, so the list must be filled before
// ShowValues selects an entry.
void FillTypeList(wxChoice* list) {
    for (int i = 0; i < runner::CldataListSize(runner::CldataList::Page); ++i)
        list->Append(runner::CldataListEntry(runner::CldataList::Page, i));
}

// One file row: label, field and browse button.
template <class Field>
Field* FileRow(CAnchoredPanel* page, int top, const char* label, Field* field, int browseId) {
    // When the page widens, the field stretches and the button moves by its right edge, so the gap
    // between them stays. A row at top 8 has its field from 8 to 21 and its label from 10 to 20;
    // the pages mostly step rows by 18.
    page->Place(new wxStaticText(page, wxID_ANY, label), CRect(8, top + 2, 78, top + 12));
    page->Place(field, CRect(80, top, 320, top + 13), CAnchor::StretchX());
    page->Place(new wxButton(page, browseId, "..."), CRect(324, top, 344, top + 13), CAnchor::MoveRight());
    return field;
}

CString Text(wxWindow* page, int id) {
    return CWindowControls(page).GetText(id);
}

} // namespace

CRunPageWnd::CRunPageWnd(wxWindow* parent, GlVar context)
    : CAnchoredPanel(parent, wxID_ANY, kPageSize), m_ctx(context) {}

// Called from the constructors of the derived pages. The bound handlers call TakeFields, Execute
// and ShowValues only on a click, when the page is fully built and the virtual calls reach its
// overrides. With top 8, Execute spans 8 to 24 and Cancel 28 to 44.
void CRunPageWnd::AddRunButtons(int top) {
    auto* execute = Place(new wxButton(this, IDC_EXECUTE, "Execute"), CRect(350, top, 396, top + 16),
                          CAnchor::MoveRight());
    auto* cancel = Place(new wxButton(this, IDC_CANCEL, "Cancel"), CRect(350, top + 20, 396, top + 36),
                         CAnchor::MoveRight());
    CString tip;
    tip.LoadString(runner::IDS_EXECUTE_TIP);
    execute->SetToolTip(ToWxString(tip));
    tip.LoadString(runner::IDS_CANCEL_TIP);
    cancel->SetToolTip(ToWxString(tip));
    // The run state is tested here as well as in the update handler, because the button is greyed
    // only when an update event is processed and a click may come before that. The test stands
    // before TakeFields, so a refused click does not touch the model a run may be using.
    execute->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (runner::IsRunInProgress()) return; // a second run waits for the first
        TakeFields();
        Execute();
        // A close asked for during the run: the window is about to go.
        if (!runner::IsCloseRequested()) ShowValues();
    });
    // The state is asked for anew at each update event, so the button comes back after a run
    // without any code having to enable it.
    execute->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(!runner::IsRunInProgress()); });
    // Cancel stays enabled and skips TakeFields and ShowValues: it acts on the run through the
    // context, not on the page's values.
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { runner::StopRun(m_ctx); });
}

// The order matters. Without TakeFields first, ShowValues would overwrite text typed since the
// last event with the model's older values. The handler is called before this returns, so it may
// refer to locals of the caller.
void CRunPageWnd::Handle(const std::function<void()>& handler) {
    TakeFields();
    handler();
    ShowValues();
}

// ---- Postprocess ----------------------------------------------------------------------------

CPostPro::CPostPro(wxWindow* parent, GlVar context, runner::RunnerApplication& app)
    : CRunPageWnd(parent, context), m_page(context, app) {
    FileRow(this, 8, "Postprocessor", new wxComboBox(this, IDC_POSTPROCESSOR), IDC_BROWSE_PROJECT);
    FileRow(this, 26, "APT/CL file", new wxTextCtrl(this, IDC_INPUT), IDC_BROWSE_INPUT);
    FileRow(this, 44, "Output file", new wxTextCtrl(this, IDC_OUTPUT), IDC_BROWSE_OUTPUT);
    // This row is placed by hand because a check box stands where FileRow puts a label. Its field
    // and button keep FileRow's geometry for top 62, the next step after 44.
    Place(new wxCheckBox(this, IDC_LIST_FLAG, "List file"), CRect(8, 64, 78, 74));
    Place(new wxTextCtrl(this, IDC_LIST_NAME), CRect(80, 62, 320, 75), CAnchor::StretchX());
    Place(new wxButton(this, IDC_BROWSE_LIST, "..."), CRect(324, 62, 344, 75), CAnchor::MoveRight());
    Place(new wxStaticText(this, wxID_ANY, "Input type"), CRect(8, 84, 78, 94));
    FillTypeList(Place(new wxChoice(this, IDC_INPUT_TYPE), CRect(80, 82, 240, 95)));
    Place(new wxCheckBox(this, IDC_DISPLAY, "Display output file on completion"), CRect(80, 102, 260, 112));
    AddRunButtons(8);

    // Binds a control to a method of the page model, wrapped in Handle. The type list sends a
    // choice event, the other ids are buttons. The method pointer is captured by value because the
    // bound handler outlives this local helper.
    auto on = [this](int id, void (runner::PostProcessPage::*handler)()) {
        FindWindow(id)->Bind(
            id == IDC_INPUT_TYPE ? wxEVT_CHOICE : wxEVT_BUTTON,
            [this, handler](wxCommandEvent&) { Handle([this, handler] { (m_page.*handler)(); }); });
    };
    on(IDC_BROWSE_PROJECT, &runner::PostProcessPage::BrowseProject);
    on(IDC_BROWSE_INPUT, &runner::PostProcessPage::BrowseInput);
    on(IDC_BROWSE_OUTPUT, &runner::PostProcessPage::BrowseOutput);
    on(IDC_BROWSE_LIST, &runner::PostProcessPage::BrowseList);
    // The list field and its button follow the list box.
    FindWindow(IDC_LIST_FLAG)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Handle([] {}); });
    on(IDC_INPUT_TYPE, &runner::PostProcessPage::StoreInputType);

    // Init comes before the recent projects are read from the model and before ShowValues, which
    // would otherwise show a model not yet set up.
    m_page.Init();
    auto* projects = static_cast<wxComboBox*>(FindWindow(IDC_POSTPROCESSOR));
    for (const CString& p : m_page.recentProjects)
        projects->Append(ToWxString(p));
    ShowValues();
}

void CPostPro::TakeFields() {
    CWindowControls c(this);
    // The text of the combo box is taken, not its position, so a typed project counts as much as
    // one picked from the list.
    m_page.projectText = c.GetText(IDC_POSTPROCESSOR);
    m_page.input = c.GetText(IDC_INPUT);
    m_page.output = c.GetText(IDC_OUTPUT);
    m_page.listName = c.GetText(IDC_LIST_NAME);
    m_page.listFlag = c.GetCheck(IDC_LIST_FLAG);
    m_page.display = c.GetCheck(IDC_DISPLAY);
    m_page.typeIndex = c.GetCurSel(IDC_INPUT_TYPE);
}

void CPostPro::ShowValues() {
    CWindowControls c(this);
    c.SetText(IDC_POSTPROCESSOR, m_page.projectText);
    c.SetText(IDC_INPUT, m_page.input);
    c.SetText(IDC_OUTPUT, m_page.output);
    c.SetText(IDC_LIST_NAME, m_page.listName);
    c.SetCheck(IDC_LIST_FLAG, m_page.listFlag);
    c.SetCheck(IDC_DISPLAY, m_page.display);
    c.SetCurSel(IDC_INPUT_TYPE, m_page.typeIndex);
    // The list name and its browse button are usable only while the flag is set. Toggling the
    // check box runs Handle with an empty handler, which stores the new flag and arrives here.
    FindWindow(IDC_LIST_NAME)->Enable(m_page.listFlag != 0);
    FindWindow(IDC_BROWSE_LIST)->Enable(m_page.listFlag != 0);
}

void CPostPro::Execute() {
    m_page.Execute();
}

// The other fields are taken first, so a project set from outside does not discard what the user
// has typed in them.
void CPostPro::SetProject(const CString& name) {
    TakeFields();
    m_page.SetProject(name);
    ShowValues();
}

// ---- Controller emulation -------------------------------------------------------------------

CPostRev::CPostRev(wxWindow* parent, GlVar context) : CRunPageWnd(parent, context), m_page(context) {
    // The box is created before the controls it surrounds, as wxWidgets expects of a static box
    // and its siblings. Its span of 0 to 62 holds the two file rows and the type list, which ends
    // at 57.
    Place(new wxStaticBox(this, 1060, "Input"), CRect(4, 0, 348, 62), CAnchor::StretchX());
    FileRow(this, 10, "Controller Emulator", new wxTextCtrl(this, IDC_PROJECT), IDC_BROWSE_PROJECT);
    FileRow(this, 28, "ISO file", new wxTextCtrl(this, IDC_INPUT), IDC_BROWSE_INPUT);
    Place(new wxStaticText(this, wxID_ANY, "File type"), CRect(8, 46, 78, 56));
    FillTypeList(Place(new wxChoice(this, IDC_INPUT_TYPE), CRect(80, 44, 240, 57)));
    Place(new wxStaticBox(this, 1007, "Output"), CRect(4, 66, 348, 104), CAnchor::StretchX());
    FileRow(this, 76, "Output file", new wxTextCtrl(this, IDC_OUTPUT), IDC_BROWSE_OUTPUT);
    Place(new wxCheckBox(this, IDC_DISPLAY, "Display output file on completion"), CRect(80, 92, 260, 102));
    AddRunButtons(8);

    // The same binding as on the Postprocess page; it is repeated because the method pointer's
    // type names this page's model.
    auto on = [this](int id, void (runner::EmulationPage::*handler)()) {
        FindWindow(id)->Bind(
            id == IDC_INPUT_TYPE ? wxEVT_CHOICE : wxEVT_BUTTON,
            [this, handler](wxCommandEvent&) { Handle([this, handler] { (m_page.*handler)(); }); });
    };
    on(IDC_BROWSE_PROJECT, &runner::EmulationPage::BrowseEmulator);
    on(IDC_BROWSE_INPUT, &runner::EmulationPage::BrowseInput);
    on(IDC_BROWSE_OUTPUT, &runner::EmulationPage::BrowseOutput);
    on(IDC_INPUT_TYPE, &runner::EmulationPage::StoreInputType);
    m_page.Init();
    ShowValues();
}

void CPostRev::TakeFields() {
    CWindowControls c(this);
    m_page.project = c.GetText(IDC_PROJECT);
    m_page.input = c.GetText(IDC_INPUT);
    m_page.output = c.GetText(IDC_OUTPUT);
    m_page.display = c.GetCheck(IDC_DISPLAY);
    m_page.typeIndex = c.GetCurSel(IDC_INPUT_TYPE);
}

void CPostRev::ShowValues() {
    CWindowControls c(this);
    c.SetText(IDC_PROJECT, m_page.project);
    c.SetText(IDC_INPUT, m_page.input);
    c.SetText(IDC_OUTPUT, m_page.output);
    c.SetCheck(IDC_DISPLAY, m_page.display);
    c.SetCurSel(IDC_INPUT_TYPE, m_page.typeIndex);
}

void CPostRev::Execute() {
    m_page.Execute();
}

// Goes through TakeFields and ShowValues for the same reason as CPostPro::SetProject.
void CPostRev::SetProject(const CString& name) {
    TakeFields();
    m_page.SetProject(name);
    ShowValues();
}

// ---- ISO conversion -------------------------------------------------------------------------

CPostConv::CPostConv(wxWindow* parent, GlVar context) : CRunPageWnd(parent, context), m_page(context) {
    Place(new wxStaticBox(this, 1060, "Input"), CRect(4, 0, 348, 44), CAnchor::StretchX());
    FileRow(this, 10, "Controller Emulator", new wxTextCtrl(this, IDC_PROJECT), IDC_BROWSE_PROJECT);
    FileRow(this, 28, "Input ISO File", new wxTextCtrl(this, IDC_INPUT), IDC_BROWSE_INPUT);
    Place(new wxStaticBox(this, 1008, "Output"), CRect(4, 48, 348, 104), CAnchor::StretchX());
    // Some ids here equal ids of the Postprocess page: IDC_CNV_POST and IDC_LIST_NAME are both
    // 1012. That works because FindWindow is called on the page and searches only its own
    // children; a search from a common parent could find the wrong control.
    FileRow(this, 58, "Postprocessor", new wxTextCtrl(this, IDC_CNV_POST), IDC_CNV_BROWSE_POST);
    FileRow(this, 76, "Output ISO file", new wxTextCtrl(this, IDC_CNV_OUTPUT), IDC_CNV_BROWSE_OUTPUT);
    Place(new wxCheckBox(this, IDC_CNV_DISPLAY, "Display output file on completion"),
          CRect(80, 92, 260, 102));
    AddRunButtons(8);

    // This page has no type list, so the helper binds button events only.
    auto on = [this](int id, void (runner::ConversionPage::*handler)()) {
        FindWindow(id)->Bind(wxEVT_BUTTON, [this, handler](wxCommandEvent&) {
            Handle([this, handler] { (m_page.*handler)(); });
        });
    };
    on(IDC_BROWSE_PROJECT, &runner::ConversionPage::BrowseEmulator);
    on(IDC_BROWSE_INPUT, &runner::ConversionPage::BrowseInput);
    on(IDC_CNV_BROWSE_POST, &runner::ConversionPage::BrowsePost);
    on(IDC_CNV_BROWSE_OUTPUT, &runner::ConversionPage::BrowseOutput);
    m_page.Init();
    ShowValues();
}

void CPostConv::TakeFields() {
    m_page.emulator = Text(this, IDC_PROJECT);
    m_page.input = Text(this, IDC_INPUT);
    m_page.post = Text(this, IDC_CNV_POST);
    m_page.output = Text(this, IDC_CNV_OUTPUT);
    m_page.display = CWindowControls(this).GetCheck(IDC_CNV_DISPLAY);
}

void CPostConv::ShowValues() {
    CWindowControls c(this);
    c.SetText(IDC_PROJECT, m_page.emulator);
    c.SetText(IDC_INPUT, m_page.input);
    c.SetText(IDC_CNV_POST, m_page.post);
    c.SetText(IDC_CNV_OUTPUT, m_page.output);
    c.SetCheck(IDC_CNV_DISPLAY, m_page.display);
}

// Reached from the Execute button after TakeFields, so the model already holds what the page
// shows.
void CPostConv::Execute() {
    m_page.Execute();
}
