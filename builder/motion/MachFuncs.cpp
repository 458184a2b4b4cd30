/*
 * Shows the world's machine-function table in a grid, keeps the object choices in step with the
 * model while the dialog is open, writes the rows back on OK and runs a row's macro as a test.
 * OnInitDialog installs the object observers and sets CurrentMachFuncs, through which two free
 * functions pass additions and deletions to the dialog until Close or the destructor clears it.
 * Objects is the source of the option lists and of the first lookup on commit, so it has to be
 * built before rows are made. The test registers the axes with the post context, runs the macro
 * and unregisters them; the reset replays the mimic undo.
 */
#include "MachFuncs.h"

#include "MimicAnimation.h"

#include "core/ActiveModel.h"
#include "core/ModelDocument.h"

#include "fw/Reporter.h"
#include "fw/StringTable.h"
#include "ui/MessagePump.h"
#include "vexel/3dEngineList.h"
#include "vexel/3dLight.h"
#include "vexel/3dMachineFunction.h"
#include "vexel/3dMacro.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectArray.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dWorld.h"
#include "zelapi.h"

#include <cctype>
#include <set>

namespace dravik {

namespace {

void RegisterBuilderStrings() {
    // Entries 122 to 127 are more than labels: the grid shows them as options, and SortOf and
    // TechnologyOf turn the shown text back into a number. Within each group of three the texts
    // must therefore differ by more than case.
    fw::StringTable::Instance().Register(0, {{114, "Macro"},
                                             {115, "Sort"},
                                             {116, "Function"},
                                             {117, "Object"},
                                             {118, "Mode/Group"},
                                             {119, "Member"},
                                             {120, "Technology"},
                                             {121, " Priority must be More than 0"},
                                             {122, "Start"},
                                             {123, "End"},
                                             {124, "Order"},
                                             {125, "All"},
                                             {126, "Mill"},
                                             {127, "Turn"},
                                             {180, "Field cannot be empty"},
                                             {201, "File Import"},
                                             {264, "Track Curve"},
                                             {446, "Pick Object"},
                                             {61460, "exists.\nDo you want to overwrite"}});
}

bool IsToolOrPart(const C3dObject* object) {
    return object->ObjectType == 4 || object->ObjectType == 5;
}

bool IsLight(const C3dObject* object) {
    return dynamic_cast<const C3dObjectLight*>(object) != nullptr;
}

void AddDescendants(const C3dObject* object, std::vector<C3dObject*>& out) {
    for (int i = 0; i < object->Children.GetCount(); ++i) {
        C3dObject* child = object->Children.GetAt(i);
        // A light ends its branch, children included. A tool or part is only left out itself and
        // its children are still visited: for slide, part, clamp in a chain below the object,
        // slide and clamp are listed.
        if (!child || IsLight(child)) continue;
        if (!IsToolOrPart(child)) out.push_back(child);
        AddDescendants(child, out);
    }
}

void CollectNames(const C3dObject* object, std::set<CString>& names) {
    // Takes in the object itself and everything below it, also the tools, parts and lights that
    // AddDescendants leaves out.
    names.insert(object->Name);
    for (int i = 0; i < object->Children.GetCount(); ++i)
        if (C3dObject* child = object->Children.GetAt(i)) CollectNames(child, names);
}

int TechnologyOf(const CString& text) {
    // Reverses the index FillGrid uses for its technologies: the first text gives 0, the second 1,
    // and whatever else is in the cell gives 2.
    if (text.CompareNoCase(LoadResourceString(125)) == 0) return 0;
    if (text.CompareNoCase(LoadResourceString(126)) == 0) return 1;
    return 2;
}

int SortOf(const CString& text) {
    // Same scheme as TechnologyOf, with 2 for the third text and for unknown ones.
    if (text.CompareNoCase(LoadResourceString(122)) == 0) return 0;
    if (text.CompareNoCase(LoadResourceString(123)) == 0) return 1;
    return 2;
}

bool PlainArgumentChar(unsigned char c) {
    // A slash is not among these characters, so a call with a second one, such as "M6/1/2", is
    // refused by SplitMacroCall.
    return std::isalnum(c) || c == '_' || c == '.' || c == ',' || c == '-' || c == '+' || c == ' ';
}

} // namespace

MachFuncs* CurrentMachFuncs = nullptr;

CString LoadResourceString(UINT id) {
    // The static's initialiser runs on the first call only, so the texts are registered before the
    // first lookup without any start-up step.
    static const bool registered = [] {
        RegisterBuilderStrings();
        return true;
    }();
    (void)registered;
    return fw::StringTable::Instance().Load(id);
}

bool SplitMacroCall(const CString& call, CString& name, CString& arguments) {
    CString text = call;
    text.Trim();
    // Only the first slash separates: "M6/1,2.5" gives "M6" and "1,2.5", "M6" gives empty
    // arguments, and "/1" fails for want of a name. Both outputs are written even when the result
    // is false, so callers must look at the result first.
    const int slash = text.Find('/');
    name = slash < 0 ? text : text.Left(slash);
    arguments = slash < 0 ? CString() : text.Mid(slash + 1);
    name.Trim();
    if (name.IsEmpty()) return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        // std::isalnum is undefined for negative values, which a plain char above 127 can have,
        // hence the cast.
        const auto c = static_cast<unsigned char>(name[i]);
        if (!(std::isalnum(c) || c == '_')) return false;
    }
    for (int i = 0; i < arguments.GetLength(); ++i)
        if (!PlainArgumentChar(static_cast<unsigned char>(arguments[i]))) return false;
    return true;
}

// ---- grid ----------------------------------------------------------------------------------------

CMyGridCtrl::CMyGridCtrl() {
    // The order must follow MachFuncColumn, not the ids: 114 stands sixth for ColMacro and 115
    // last for ColSort. FillGrid and OnAdd push their cells in this same order.
    for (UINT id : {116u, 117u, 118u, 119u, 120u, 114u, 115u})
        InsertColumn(GetColumnCount(), LoadResourceString(id));
    onItemChanged = [this](int row, int col) { OnItemChanged(row, col); };
}

void CMyGridCtrl::OnItemChanged(int row, int) {
    // The whole row takes the colour, whichever column was edited.
    SetRowTextColor(row, kEdited);
}

// ---- dialog --------------------------------------------------------------------------------------

MachFuncs::~MachFuncs() {
    // The comparison keeps the end of an older dialog from cutting off a newer one that has
    // already taken the pointer.
    if (CurrentMachFuncs == this) CurrentMachFuncs = nullptr;
}

C3dWorld* MachFuncs::World() const {
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    return world;
}

void MachFuncs::SetToolFlag(int on) {
    CModelDocument* doc = nullptr;
    GetActiveDocWorld(&doc, nullptr);
    if (doc) doc->MachFuncPicking = on;
}

namespace {
void ObjectAdded(C3dObject* object) {
    if (CurrentMachFuncs) CurrentMachFuncs->OnObjectAdded(object);
}
void ObjectDeleting(C3dObject* object) {
    if (CurrentMachFuncs) CurrentMachFuncs->OnObjectDeleted(object);
}
} // namespace

void MachFuncs::OnInitDialog() {
    // The observers are not taken off in Close. They find CurrentMachFuncs null after it and do
    // nothing.
    SetObjectObservers(&ObjectAdded, &ObjectDeleting);
    Grid().RemoveAll();
    Objects.clear();
    FillGrid();
    Initialised = 1;
    SetToolFlag(1);
    // Set last, so object notices reach the dialog only once the list and the grid are filled.
    CurrentMachFuncs = this;
}

void MachFuncs::BuildObjectList() {
    Objects.clear();
    C3dWorld* world = World();
    if (!world) return;
    // Kept apart from Objects because AddDescendants appends to Objects, which could move its
    // storage while it was being walked. The result holds the top-level objects first, then their
    // descendants. A top-level tool or part is skipped with all that hangs below it, unlike one
    // further down.
    std::vector<C3dObject*> tops;
    for (int i = 0; i < world->m_ObjectArray.GetCount(); ++i) {
        C3dObject* object = world->m_ObjectArray.GetAt(i);
        if (object && !IsLight(object) && !IsToolOrPart(object)) tops.push_back(object);
    }
    Objects = tops;
    for (C3dObject* top : tops)
        AddDescendants(top, Objects);
}

std::vector<CString> MachFuncs::ObjectOptions() const {
    // The leading blank option stands for a function without an object.
    std::vector<CString> options{CString()};
    for (C3dObject* object : Objects)
        options.push_back(object->Name);
    return options;
}

C3dObject* MachFuncs::FindListedObject(const CString& name) const {
    // The first object of that name wins when names repeat.
    for (C3dObject* object : Objects)
        if (object->Name == name) return object;
    return nullptr;
}

void MachFuncs::FillGrid() {
    C3dWorld* world = World();
    if (!world) return;
    CMiscMachFuncArray& table = world->m_MachFuncArray;
    // With an empty table no row needs options yet; OnAdd builds the list when a row is added.
    if (table.GetArrayLen() > 0) BuildObjectList();
    const std::vector<CString> technologies{LoadResourceString(125), LoadResourceString(126),
                                            LoadResourceString(127)};
    const std::vector<CString> sorts{LoadResourceString(122), LoadResourceString(123),
                                     LoadResourceString(124)};
    for (int i = 0; i < table.GetArrayLen(); ++i) {
        const CMiscMachFunc* f = table.GetFuncLine(i);
        if (!f) continue;
        CGridRow row;
        row.cells.push_back(CGridCell::Text(f->GetFuncName()));
        CGridCell object = CGridCell::Option(f->GetObjName(), ObjectOptions());
        object.readOnly = true; // set by picking only
        row.cells.push_back(object);
        row.cells.push_back(CGridCell::Text(f->GetMode()));
        row.cells.push_back(CGridCell::Text(f->GetMem()));
        // A stored number outside 0 to 2 is shown as the first option, which keeps the index
        // within the three texts: 5 appears as "All". Sort is treated the same way below.
        const int tech = f->GetTech() >= 0 && f->GetTech() <= 2 ? f->GetTech() : 0;
        row.cells.push_back(CGridCell::Option(technologies[static_cast<size_t>(tech)], technologies));
        row.cells.push_back(CGridCell::Text(f->GetMacro()));
        const int sort = f->GetSort() >= 0 && f->GetSort() <= 2 ? f->GetSort() : 0;
        row.cells.push_back(CGridCell::Option(sorts[static_cast<size_t>(sort)], sorts));
        Grid().AddRow(std::move(row));
    }
}

void MachFuncs::OnAdd() {
    // Rebuilt for each new row, so its options match the model as it is now.
    BuildObjectList();
    const std::vector<CString> technologies{LoadResourceString(125), LoadResourceString(126),
                                            LoadResourceString(127)};
    const std::vector<CString> sorts{LoadResourceString(122), LoadResourceString(123),
                                     LoadResourceString(124)};
    CGridRow row;
    row.cells.push_back(CGridCell::Text(""));
    row.cells.push_back(CGridCell::Option("", ObjectOptions()));
    row.cells.push_back(CGridCell::Text(""));
    row.cells.push_back(CGridCell::Text(""));
    row.cells.push_back(CGridCell::Option(technologies[0], technologies));
    row.cells.push_back(CGridCell::Text(""));
    row.cells.push_back(CGridCell::Option(sorts[0], sorts));
    Grid().AddRow(std::move(row));
}

void MachFuncs::OnDelete() {
    const std::vector<int> rows = Grid().GetSelectedRows();
    // From the back, so that ascending row numbers stay right while rows go.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        Grid().RemoveRow(*it);
    Grid().ClearSelection();
}

void MachFuncs::OnObjectPicked(C3dObject* object) {
    if (!object) return;
    // One pick fills the object of all selected rows, and does nothing when none is selected.
    for (int row : Grid().GetSelectedRows())
        Grid().WriteCell(row, ColObject, object->Name);
}

void MachFuncs::OnObjectAdded(C3dObject* object) {
    if (!object) return;
    Objects.push_back(object);
    for (int r = 0; r < Grid().GetRowCount(); ++r)
        if (CGridCell* cell = Grid().GetCell(r, ColObject)) cell->options.push_back(object->Name);
}

void MachFuncs::OnObjectDeleted(C3dObject* object) {
    if (!object) return;
    // Rows of the deleted object itself disappear, while rows of its descendants only lose their
    // object further down. Going from the last row up means a removal does not skip the next one.
    for (int r = Grid().GetRowCount() - 1; r >= 0; --r)
        if (Grid().ReadCell(r, ColObject) == object->Name) Grid().RemoveRow(r);
    // Reads the names and children of the object, so this has to run while it and its descendants
    // still exist.
    std::vector<C3dObject*> going{object};
    AddDescendants(object, going);
    for (C3dObject* gone : going)
        for (auto it = Objects.begin(); it != Objects.end(); ++it)
            if ((*it)->Name == gone->Name) {
                // The erase invalidates the iterator, so the inner loop must end here. One listed
                // entry goes for each removed object.
                Objects.erase(it);
                break;
            }
    // Rows naming the object's descendants (listed or not) lose their object; others keep theirs.
    std::set<CString> goneNames;
    CollectNames(object, goneNames);
    for (int r = 0; r < Grid().GetRowCount(); ++r) {
        CGridCell* cell = Grid().GetCell(r, ColObject);
        if (!cell) continue;
        // Built after Objects has been trimmed; earlier, the lists would still offer the deleted
        // names.
        cell->options = ObjectOptions();
        if (goneNames.count(cell->text)) cell->text.Empty();
        cell->readOnly = true;
    }
}

void MachFuncs::CommitTable() {
    C3dWorld* world = World();
    if (!world) return;
    CMiscMachFuncArray& table = world->m_MachFuncArray;
    // The table is rebuilt from the grid alone, in row order.
    table.RemoveWholeArray();
    for (int r = 0; r < Grid().GetRowCount(); ++r) {
        const CString objectName = Grid().ReadCell(r, ColObject);
        // A blank name keeps the row and stores it with a null object. A name found neither in the
        // list nor in the world drops the row from the table.
        C3dObject* object = nullptr;
        if (!objectName.IsEmpty()) {
            // Parts, fixtures and tools below a listed object are not listed but are still the model's.
            object = FindListedObject(objectName);
            if (!object) object = world->FindObject(objectName);
            if (!object) continue;
        }
        auto* f = new CMiscMachFunc;
        f->InsertLineDetails(Grid().ReadCell(r, ColFunction), object, Grid().ReadCell(r, ColMode),
                             Grid().ReadCell(r, ColMember), TechnologyOf(Grid().ReadCell(r, ColTechnology)),
                             Grid().ReadCell(r, ColMacro), SortOf(Grid().ReadCell(r, ColSort)));
        table.AddFunc(f);
    }
    CModelDocument* doc = nullptr;
    GetActiveDocWorld(&doc, nullptr);
    if (doc) doc->MarkModified(true);
}

void MachFuncs::Close() {
    SetToolFlag(0);
    if (CurrentMachFuncs == this) CurrentMachFuncs = nullptr;
    Closed = true;
    // Comes last because the owner may let go of the dialog in this call; nothing after it uses a
    // member, here or in the two callers.
    if (onClosed) onClosed();
}

void MachFuncs::OnOkClicked() {
    // The rows have to be read before Close, which hands control to the owner.
    CommitTable();
    Close();
}

void MachFuncs::OnCancelClicked() {
    Close();
}

bool MachFuncs::RunMachineFunctionTest() {
    C3dWorld* world = World();
    const CPoint current = Grid().GetCurrentCell();
    if (!world || current.y < 0 || current.y >= Grid().GetRowCount() || CRunGuard::IsRunning()) return false;
    CString name, arguments;
    const CString call = Grid().ReadCell(current.y, ColMacro);
    // The call is checked before anything is registered or run, so a refusal leaves the context
    // and Tested untouched.
    if (!SplitMacroCall(call, name, arguments)) {
        AfxMessageBox("The macro call of this row is not a macro name with plain arguments.",
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Created after the IsRunning test and held until the method returns, so it spans the macro
    // and the axis clean-up.
    CRunGuard run;
    GlVar context = world->m_GlVar;
    // Names of the axes added to the context, kept as text so that the clean-up after the macro
    // does not walk the engine list again.
    std::vector<CString> axes;
    for (POSITION pos = world->m_EngineList.GetHeadPosition(); pos;) {
        auto* engine = static_cast<C3dObjectEngin*>(world->m_EngineList.GetNext(pos));
        axes.push_back(engine->m_Name);
        ZelAPI_POST_AddEngn(context, engine->m_Name);
        ZelAPI_SetEnginIndex(engine->m_Name, static_cast<int>(engine->m_Index), context);
    }
    // Put together from the checked parts, which drops blanks around the name. The slash stays
    // even without arguments: "M6/" remains "M6/" and "M6" remains "M6".
    CString rebuilt = name;
    if (call.Find('/') >= 0) rebuilt += "/" + arguments;
    world->m_MacroArray.RunMacro(rebuilt, context);
    for (const CString& axis : axes)
        ZelAPI_POST_DelEngn(context, axis);
    Tested = true;
    return true;
}

bool MachFuncs::ResetMachineFunctionTest() {
    // Tested stays set when the replay does not succeed, so the reset can be asked for again.
    if (!ReplayMimicUndo()) return false;
    Tested = false;
    return true;
}

bool MachFuncs::EditMacroText(CString& preset) const {
    const CPoint current = Grid().GetCurrentCell();
    if (current.y < 0 || current.y >= Grid().GetRowCount()) return false;
    CString text = Grid().ReadCell(current.y, ColMacro);
    text.Trim();
    const int slash = text.Find('/');
    preset = (slash >= 0 ? text.Left(slash + 1) + "*" : text + "/*") + "\r\nRETURN";
    return true;
}

void MachFuncs::OnEditMacro() {
    CString preset;
    // Calling an empty std::function throws, so a dialog without this hook does nothing instead.
    if (EditMacroText(preset) && OpenMacroDialog) OpenMacroDialog(preset);
}

} // namespace dravik
