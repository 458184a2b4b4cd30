/*
 * Shows macros in a list under a toolbar and carries out the toolbar's commands. Rows live in
 * m_model and the grid mirrors them by index: filling or marking changes the model, then ShowRows
 * copies it to the grid. Selection travels the other way, so ReadSelection has to run before code
 * relies on the rows' selected flags. A tool click enters RunCommand, which reads the selection,
 * tests IsCommandEnabled and then starts a dialog, a file transfer or an editor action. ZM_OPEN
 * and tabId tie a macro to its editor tab.
 */
#include "macros/ui/MacroManagerPane.h"

#include "macros/GetData.h"
#include "macros/MacroFiles.h"
#include "macros/ui/MacroDialogs.h"
#include "macros/ui/MacroEditorDialog.h"
#include "macros/ui/MacroSheets.h"
#include "macros/ui/MacroEditorView.h"

#include "controller/ImportProject.h"
#include "debugger/EngineInterface.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"
#include "core/StudioState.h"

#include "fw/File.h"
#include "fw/FileRequest.h"
#include "fw/FileSystem.h"
#include "fw/Process.h"
#include "ui/ImageStore.h"

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include <ctime>
#include <fstream>
#include <sstream>

namespace quintar {

namespace {

// Set by the constructor and cleared by the destructor, so it is null before the pane exists and
// after it is gone; users of MacroManagerPane() have to allow for that.
CDynamicPaneMacroMgr* g_pane = nullptr;

GlVar ActiveContext() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    return doc ? doc->Context() : nullptr;
}

// A COLORREF holds red in its lowest byte, unlike 0xRRGGBB, so the macros pick the channels:
// 0x00FF8000 gives red 0, green 128, blue 255.
wxColour ToWx(COLORREF c) {
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Images 22 (syntax check off) and 23 (on) of the strip, or plain clipboards drawn here.
wxImageList* MacroImages() {
    auto* list = new wxImageList(16, 16, true);
    std::vector<wxImage> strip = CImageStore::Instance().GetStrip(527, 16, 16);
    if (strip.size() > 23) {
        list->Add(wxBitmap(strip[22]));
        list->Add(wxBitmap(strip[23]));
        return list;
    }
    // False comes first so that the plain sheet becomes image 0 and the ticked one image 1, the
    // same positions that strip images 22 and 23 get. ShowRows relies on these two numbers.
    for (bool tick : {false, true}) {
        wxBitmap bitmap(16, 16);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(wxColour(96, 64, 0)));
        dc.SetBrush(wxBrush(wxColour(255, 250, 230)));
        dc.DrawRectangle(3, 2, 10, 13);
        if (tick) {
            dc.SetPen(wxPen(wxColour(0, 160, 0), 2));
            dc.DrawLine(5, 9, 7, 12);
            dc.DrawLine(7, 12, 12, 5);
        }
        // The bitmap has to leave the device context before the image list uses it. White is the
        // mask colour, so the cleared background turns transparent and the cream sheet stays
        // visible.
        dc.SelectObject(wxNullBitmap);
        list->Add(bitmap, *wxWHITE);
    }
    return list;
}

// Toolbar order from left to right; id 0 is a separator, so loops test the id first. A new command
// needs an entry here and a case in both IsCommandEnabled and RunCommand, whose defaults refuse
// unknown ids.
const std::pair<int, const char*> kButtons[] = {
    {ID_MACRO_NEW, "New"},
    {ID_MACRO_EDIT, "Edit"},
    {ID_MACRO_MGR_SAVE, "Save"},
    {ID_MACRO_SAVE_ALL, "SaveAll"},
    {0, nullptr},
    {ID_MACRO_DELETE, "Delete"},
    {0, nullptr},
    {ID_MACRO_EXPORT, "Export"},
    {ID_MACRO_IMPORT, "Import"},
    {0, nullptr},
    {ID_MACRO_EXPORT_SYNTAX, "Export Syntax"},
    {ID_MACRO_IMPORT_SYNTAX, "Import Syntax"},
    {0, nullptr},
    {ID_MACRO_PROPERTIES, "Properties"},
    {ID_MACRO_SEARCH, "Search"},
    {0, nullptr},
    {ID_MACRO_MSP, "MSP"},
};

wxArtID ToolArt(int id) {
    switch (id) {
    case ID_MACRO_NEW:
        return wxART_NEW;
    case ID_MACRO_EDIT:
        return wxART_EDIT;
    case ID_MACRO_MGR_SAVE:
        return wxART_FILE_SAVE;
    case ID_MACRO_SAVE_ALL:
        return wxART_FILE_SAVE_AS;
    case ID_MACRO_DELETE:
        return wxART_DELETE;
    case ID_MACRO_EXPORT:
        return wxART_GO_FORWARD;
    case ID_MACRO_IMPORT:
        return wxART_GO_BACK;
    case ID_MACRO_EXPORT_SYNTAX:
        return wxART_GO_UP;
    case ID_MACRO_IMPORT_SYNTAX:
        return wxART_GO_DOWN;
    case ID_MACRO_PROPERTIES:
        return wxART_REPORT_VIEW;
    case ID_MACRO_SEARCH:
        return wxART_FIND;
    default:
        return wxART_HELP_BOOK;
    }
}

// Handed to the model's UpdateMarks as a callback. The mark comes from the live editor and not
// from ZM_OPEN, so a macro whose tab no longer exists gets NoView even if its flag is still set.
EditorMark MarkOf(ZelMacro* macro) {
    CMacroEditorView* view = GetTabViewById(macro->tabId);
    if (!view || !view->Edit()) return EditorMark::NoView;
    return view->Edit()->IsModified() ? EditorMark::Modified : EditorMark::Unchanged;
}

} // namespace

CDynamicPaneMacroMgr* MacroManagerPane() {
    return g_pane;
}

CDynamicPaneMacroMgr::CDynamicPaneMacroMgr(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    g_pane = this;
    m_toolbar = new wxToolBar(this, 422, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    m_toolbar->SetToolBitmapSize(wxSize(16, 16));
    for (const auto& [id, label] : kButtons) {
        if (!id) {
            m_toolbar->AddSeparator();
            continue;
        }
        // The text may hold a prompt and a tooltip divided by a newline. With "Create a macro", a
        // newline and "New", Find gives 14 and Mid(15) gives "New". Without a newline Find gives
        // -1 and the label serves as tooltip.
        const CString prompt = LoadStudioString(static_cast<UINT>(id));
        const int nl = prompt.Find('\n');
        // The buttons' own images are not in the tree: the desktop's stock images stand in.
        m_toolbar->AddTool(id, label,
                           wxArtProvider::GetBitmapBundle(ToolArt(id), wxART_TOOLBAR, wxSize(16, 16)),
                           nl > 0 ? wxString::FromUTF8(prompt.Mid(nl + 1).GetString()) : wxString(label));
    }
    m_toolbar->Realize();
    m_grid = new wxListCtrl(this, 2405, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_NO_HEADER | wxBORDER_SIMPLE);
    // AssignImageList hands the list over to the grid, which deletes it; SetImageList would leave
    // that to the pane.
    m_grid->AssignImageList(MacroImages(), wxIMAGE_LIST_SMALL);
    m_grid->AppendColumn("Label", wxLIST_FORMAT_LEFT, 200);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_toolbar, 0, wxEXPAND);
    sizer->Add(m_grid, 1, wxEXPAND);
    SetSizer(sizer);

    Bind(wxEVT_TOOL, [this](wxCommandEvent& e) { RunCommand(e.GetId()); });
    m_grid->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OpenSelectedMacro(); });
    m_grid->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateToolbar(); });
    m_grid->Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    // Plain ASCII letters search the list. The range is tested before std::isalpha, which is
    // undefined for values that do not fit an unsigned char. Skip leaves other keys, such as the
    // arrows, to the list itself.
    m_grid->Bind(wxEVT_CHAR, [this](wxKeyEvent& e) {
        const int key = e.GetUnicodeKey();
        if (key < 128 && std::isalpha(key) && !e.ControlDown())
            TypeAhead(static_cast<char>(key));
        else
            e.Skip();
    });
    m_grid->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        m_grid->SetColumnWidth(0, std::max(60, m_grid->GetClientSize().x - 2));
        e.Skip();
    });
    UpdateToolbar();
}

CDynamicPaneMacroMgr::~CDynamicPaneMacroMgr() {
    // If another pane was created meanwhile, g_pane already points to that one and has to stay.
    if (g_pane == this) g_pane = nullptr;
}

// Items are rebuilt only when their number differs from the model's; otherwise they are rewritten
// in place, which keeps selection and scroll position. After a refill with an equal number of rows
// the selection therefore stays at its index, whichever macro now stands there. Freeze needs its
// Thaw, so no return may come between them.
void CDynamicPaneMacroMgr::ShowRows() {
    m_grid->Freeze();
    if (m_grid->GetItemCount() != static_cast<int>(m_model.rows.size())) {
        m_grid->DeleteAllItems();
        for (size_t i = 0; i < m_model.rows.size(); ++i)
            m_grid->InsertItem(static_cast<long>(i), "");
    }
    for (size_t i = 0; i < m_model.rows.size(); ++i) {
        const MacroRow& row = m_model.rows[i];
        const long item = static_cast<long>(i);
        m_grid->SetItem(item, 0, wxString::FromUTF8(row.name.GetString()),
                        row.icon == kIconNone      ? -1
                        : row.icon == kIconCheckOn ? 1
                                                   : 0);
        m_grid->SetItemTextColour(item, ToWx(row.colour));
        wxFont font = m_grid->GetFont();
        font.SetWeight(row.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
        m_grid->SetItemFont(item, font);
    }
    m_grid->Thaw();
    UpdateToolbar();
}

// Relies on grid item i showing model row i. Code that changes the model's rows has to call
// ShowRows before this.
void CDynamicPaneMacroMgr::ReadSelection() {
    for (size_t i = 0; i < m_model.rows.size(); ++i)
        m_model.rows[i].selected = m_grid->GetItemState(static_cast<long>(i), wxLIST_STATE_SELECTED) != 0;
}

// With only set, the other rows are deselected, so row -1 clears the selection; with only false
// the row is added to it. The closing ReadSelection brings the model in line at once.
void CDynamicPaneMacroMgr::SelectRow(int row, bool only) {
    for (int i = 0; i < m_grid->GetItemCount(); ++i) {
        if (i == row)
            m_grid->SetItemState(i, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        else if (only)
            m_grid->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    }
    if (row >= 0 && row < m_grid->GetItemCount()) m_grid->EnsureVisible(row);
    ReadSelection();
}

// The lowest selected index, or -1 without a selection. With rows 2 and 5 selected it gives 2, so
// Edit and Save act on that one macro.
int CDynamicPaneMacroMgr::SelectedRow() const {
    return static_cast<int>(m_grid->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CDynamicPaneMacroMgr::RefreshMacroList() {
    FillMacroManagerGrid(this);
    UpdateMacroManagerMarks(this);
    Layout();
}

void CDynamicPaneMacroMgr::OpenSelectedMacro() {
    OpenMacroFromManager(this);
}

void CDynamicPaneMacroMgr::TypeAhead(char letter) {
    const int row = m_model.TypeAhead(SelectedRow(), letter);
    if (row >= 0) SelectRow(row);
}

// Sets the look of the buttons through UpdateToolbar and is the gate in RunCommand. MSP is enabled
// even without a project, so its case there tests the context itself.
bool CDynamicPaneMacroMgr::IsCommandEnabled(int id) const {
    switch (id) {
    case ID_MACRO_NEW:
        return ActiveContext() != nullptr;
    case ID_MACRO_EDIT:
    case ID_MACRO_MGR_SAVE:
    case ID_MACRO_DELETE:
    case ID_MACRO_PROPERTIES:
        return SelectedRow() >= 0;
    case ID_MACRO_SAVE_ALL:
        return !m_model.rows.empty();
    case ID_MACRO_SEARCH:
    case ID_MACRO_EXPORT:
        return ActiveContext() != nullptr;
    case ID_MACRO_IMPORT:
        return ActiveContext() != nullptr && m_importReview != nullptr;
    case ID_MACRO_MSP:
        return true;
    case ID_MACRO_EXPORT_SYNTAX:
    case ID_MACRO_IMPORT_SYNTAX:
        return ActiveContext() != nullptr && !Studio().emulatorMode;
    default:
        return false;
    }
}

void CDynamicPaneMacroMgr::UpdateToolbar() {
    for (const auto& [id, label] : kButtons)
        if (id) m_toolbar->EnableTool(id, IsCommandEnabled(id));
}

void CDynamicPaneMacroMgr::NewMacro() {
    if (Studio().debugRunRequested) return;
    GlVar context = ActiveContext();
    if (!context) return;
    CGetData::Instance().kind = kGetMacro;
    CGetDataDlg dialog(wxGetTopLevelParent(this));
    dialog.ShowModal();
    // The model is refilled before Find, or a macro just created would not be among its rows. If
    // the context has no work macro, row is -1, which clears the selection and opens nothing.
    FillMacroManagerGrid(this);
    ZelMacro* work = WorkMacro(context);
    const int row = work ? m_model.Find(work) : -1;
    SelectRow(row);
    if (row >= 0) {
        // OpenMacroFromManager takes its macro from the grid's selection, so the row must be
        // selected first. It is selected again afterwards because opening can redraw the rows.
        OpenMacroFromManager(this);
        SelectRow(row);
    }
}

// True means that the command was known and enabled, not that it achieved something: a cancelled
// file choice also ends in true.
bool CDynamicPaneMacroMgr::RunCommand(int id) {
    ReadSelection();
    // Tested again because the buttons are updated at certain events only and the active project
    // may have changed since. Past this line, Edit, Save, Delete and Properties can count on a
    // selected row.
    if (!IsCommandEnabled(id)) return false;
    GlVar context = ActiveContext();
    switch (id) {
    case ID_MACRO_NEW:
        NewMacro();
        break;
    case ID_MACRO_EDIT:
        OpenSelectedMacro();
        break;
    case ID_MACRO_MGR_SAVE: {
        const int row = SelectedRow();
        ZelMacro* macro = m_model.rows[static_cast<size_t>(row)].macro;
        SetWorkMacro(context, macro);
        if (macro && (macro->flags & ZM_OPEN))
            if (CMacroEditorView* view = GetTabViewById(macro->tabId)) view->SaveMacro();
        break;
    }
    case ID_MACRO_SAVE_ALL:
        // The size is cast to int before the subtraction, so an empty list starts at -1 and the
        // loop does not run; an unsigned size would wrap round.
        for (int i = static_cast<int>(m_model.rows.size()) - 1; i >= 0; --i) {
            ZelMacro* macro = m_model.rows[static_cast<size_t>(i)].macro;
            if (macro && (macro->flags & ZM_OPEN))
                if (CMacroEditorView* view = GetTabViewById(macro->tabId)) view->SaveMacro();
        }
        break;
    case ID_MACRO_DELETE:
        if (m_model.DeleteSelected(context, [this](const CString& name) {
                return AskConfirmDeleteMacro(wxGetTopLevelParent(this), name);
            }))
            RefreshMacroList();
        break;
    case ID_MACRO_PROPERTIES:
        m_model.PropertiesOfSelected(context, [this](MacroTypeChoice& choice) {
            return AskConfirmMacroType(wxGetTopLevelParent(this), choice);
        });
        break;
    case ID_MACRO_EXPORT:
    case ID_MACRO_EXPORT_SYNTAX:
    case ID_MACRO_IMPORT_SYNTAX: {
        const std::string path = ChooseFile(id != ID_MACRO_IMPORT_SYNTAX);
        if (path.empty()) break;
        if (id == ID_MACRO_EXPORT)
            ExportMacrosTo(path);
        else if (id == ID_MACRO_EXPORT_SYNTAX)
            ExportSyntaxTo(path);
        else
            ImportSyntaxFrom(path);
        break;
    }
    case ID_MACRO_IMPORT:
        ImportMacros();
        break;
    case ID_MACRO_MSP: {
        if (!context) break;
        CMacroMSPDlg dialog(wxGetTopLevelParent(this));
        dialog.ShowModal();
        break;
    }
    case ID_MACRO_SEARCH: {
        SetTemporaryMacro(context, nullptr);
        CMacroSearchDlg dialog(wxGetTopLevelParent(this));
        dialog.ShowModal();
        break;
    }
    default:
        return false;
    }
    UpdateToolbar();
    return true;
}

std::string CDynamicPaneMacroMgr::ChooseFile(bool save) {
    const ZelMfg* mfg = ZelAPI_Get_Mfg();
    const wxString folder = mfg && mfg->TmpDirectory ? wxString::FromUTF8(mfg->TmpDirectory) : wxString();
    // There is no wxFD_OVERWRITE_PROMPT because WriteAndShow asks its own question, and the user
    // would be asked twice.
    wxFileDialog dialog(this, save ? "Export" : "Import", folder, "", "All files (*.*)|*",
                        save ? wxFD_SAVE : wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK) return std::string();
    return dialog.GetPath().utf8_string();
}

// Reads the selection itself, so the public export methods also work without RunCommand. Macros
// with empty command text are left out, so the result can be empty although rows are selected.
std::vector<ZelMacro*> CDynamicPaneMacroMgr::SelectedMacros() {
    ReadSelection();
    std::vector<ZelMacro*> macros;
    for (const MacroRow& row : m_model.rows)
        if (row.selected && row.macro && !MacroCommandText(row.macro).IsEmpty()) macros.push_back(row.macro);
    return macros;
}

bool CDynamicPaneMacroMgr::WriteAndShow(const std::string& path, const std::string& text) {
    // Both exports ask before they replace a file.
    if (wxFileExists(wxString::FromUTF8(path))) {
        const CString question = CString(path.c_str()) + LoadStudioString(33541);
        if (AppMessageBox(question.GetString(), nullptr, 4, 32) != 6) return false;
    }
    CFileException error;
    if (!fw::WriteFileAtomically(path.c_str(), text, &error)) {
        AppMessageBox(("Cannot write " + path).c_str(), nullptr, 0, 16);
        return false;
    }
    const ZelMfg* mfg = ZelAPI_Get_Mfg();
    // The file is written by now, so an editor that fails to start brings a message but does not
    // change the result.
    if (!fw::StartEditor(mfg ? mfg->CnfEdit : "", path.c_str()))
        AppMessageBox(("The editor could not be started for " + path).c_str(), nullptr, 0, 48);
    return true;
}

bool CDynamicPaneMacroMgr::ExportMacrosTo(const std::string& path) {
    CQuintarDoc* doc = GetActiveProjectDoc();
    if (!doc) return false;
    return WriteAndShow(
        path, MacroExportText(doc->ProjectName().GetString(), SelectedMacros(), std::time(nullptr)));
}

bool CDynamicPaneMacroMgr::ExportSyntaxTo(const std::string& path) {
    CQuintarDoc* doc = GetActiveProjectDoc();
    if (!doc || Studio().emulatorMode) return false;
    return WriteAndShow(
        path, MacroSyntaxText(doc->ProjectName().GetString(), SelectedMacros(), std::time(nullptr)));
}

bool CDynamicPaneMacroMgr::ImportSyntaxFrom(const std::string& path) {
    GlVar context = ActiveContext();
    // ZelAPI_POST_GetStPntm gives the head of the macro list, so a project without macros is
    // refused, as is emulator mode.
    if (!context || Studio().emulatorMode || !ZelAPI_POST_GetStPntm(context)) return false;
    std::ifstream in(fw::ResolveExistingPath(path.c_str()).GetString(), std::ios::binary);
    if (!in) {
        AppMessageBox(("Cannot open " + path).c_str(), nullptr, 0, 16);
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const SyntaxImportResult result = ImportSyntaxText(context, bytes.str());
    RefreshMacroList();
    const std::string summary = DescribeSyntaxImport(result);
    if (!summary.empty()) AppMessageBox(summary.c_str(), nullptr, 0, 64);
    return true;
}

void CDynamicPaneMacroMgr::SetImportReview(ImportReview review) {
    m_importReview = std::move(review);
    UpdateToolbar();
}

bool CDynamicPaneMacroMgr::ImportMacros() {
    if (!m_importReview) return false;
    controller::ImportHost host;
    // The import runs in the controller and reaches the user through this host. An empty string
    // from chooseFile means that the user cancelled.
    host.chooseFile = [](const std::string& filter, const std::string& title, const std::string& folder,
                         const std::string& extension) {
        fw::FileRequest request;
        request.flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
        request.title = title.c_str();
        request.filters = fw::ParseFilterText(filter.c_str(), '|');
        request.initialFolder = folder.c_str();
        request.defaultExt = extension.c_str();
        if (!fw::AskFile(request)) return std::string();
        return std::string(request.GetPathName().GetString());
    };
    host.reviewMacros = m_importReview;
    const bool imported = controller::ImportFromProjectFile(controller::kImportMacros, host);
    RefreshMacroList();
    return imported;
}

void FillMacroManagerGrid(CDynamicPaneMacroMgr* pane) {
    if (!pane) return;
    pane->Model().Fill(ActiveContext());
    pane->ShowRows();
}

int UpdateMacroManagerMarks(CDynamicPaneMacroMgr* pane) {
    if (!pane) return 0;
    pane->Model().UpdateMarks(MarkOf);
    pane->ShowRows();
    return 0;
}

void OpenMacroFromManager(CDynamicPaneMacroMgr* pane) {
    if (!pane) return;
    const int row = pane->SelectedRow();
    GlVar context = ActiveContext();
    if (row < 0 || !context || row >= static_cast<int>(pane->Model().rows.size())) return;
    // The macro to open travels in the context as its temporary macro, because OpenMacroEditorTab
    // gets nothing but the context.
    SetTemporaryMacro(context, pane->Model().rows[static_cast<size_t>(row)].macro);
    ZelMacro* macro = TemporaryMacro(context);
    if (!macro || MacroCommandText(macro).IsEmpty()) return;
    CQuintarDoc* doc = GetActiveProjectDoc();
    // Looking at a macro is not a change to the project, so both modified marks are noted here and
    // put back at the end. A return added in between would skip that.
    const bool modified = doc && doc->IsModified();
    const int projectFlag = Studio().projectModified;
    // The flag alone does not prove an open tab. If tabId no longer finds a view, a new tab is
    // opened and its id replaces the old one.
    if ((macro->flags & ZM_OPEN) && GetTabViewById(macro->tabId)) {
        ActivateTabById(macro->tabId);
    } else {
        const int id = OpenMacroEditorTab(context);
        if (id >= 0) {
            macro->tabId = id;
            macro->flags |= ZM_OPEN;
            ActivateTabById(id);
        }
        UpdateMacroManagerMarks(pane);
        pane->Layout();
    }
    if (doc) doc->SetModifiedFlag(modified);
    Studio().projectModified = projectFlag;
}

void CloseMacroEditors() {
    GlVar context = ActiveContext();
    if (context)
        for (ZelMacro* m = ZelAPI_POST_GetStPntm(context); m; m = m->next) {
            if (!(m->flags & ZM_OPEN)) continue;
            if (CMacroEditorView* view = GetTabViewById(m->tabId)) {
                ActivateTabById(m->tabId);
                view->CloseView();
            }
            // Runs even if no view was found, so stale open flags go too; the mask leaves the
            // macro's other flags alone.
            m->flags &= ~static_cast<unsigned>(ZM_OPEN | ZM_DBGOPEN);
        }
    UpdateMacroManagerMarks(MacroManagerPane());
}

void SaveModifiedMacroEditors() {
    GlVar context = ActiveContext();
    if (!context) return;
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(context); m; m = m->next) {
        if (!InCurrentMode(m) || !(m->flags & ZM_OPEN)) continue;
        CMacroEditorView* view = GetTabViewById(m->tabId);
        // Any answer but 6 leaves the changes unsaved in the editor, and the loop goes on with the
        // next macro.
        if (view && view->Edit()->IsModified() && view->AskSaveChanges() == 6) view->SaveMacro();
    }
}

} // namespace quintar
