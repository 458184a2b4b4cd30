/*
 * Lets the user edit, add, delete and try out the macros of the active world as plain text. The
 * list holds pointers to the world's macros, sorted by first line, so it is filled again after a
 * macro is added or deleted. Selecting an entry copies the macro into the text fields, and saving
 * or deleting finds its macro through the first line of the edited text, not through the
 * selection. A test runs the edited text as a temporary macro and then locks the controls until
 * the reset has undone its effects.
 */
#include "DialogMacro.h"

#include "MimicAnimation.h"

#include "core/ActiveModel.h"

#include "ui/MessagePump.h"
#include "vexel/3dMacro.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dWorld.h"
#include "zelapi.h"

#include <algorithm>

namespace dravik {

namespace {

C3dWorld* ActiveWorld() {
    C3dWorld* world = nullptr;
    GetActiveDocWorld(nullptr, &world);
    return world;
}

CString FirstLine(const C3dMacro& macro) {
    return macro.m_BodyLines.GetSize() > 0 ? macro.m_BodyLines[0] : CString();
}

// Compares the whole first line, and the first match in the array wins. Macros without lines are
// passed over.
C3dMacro* FindByFirstLine(C3dWorld* world, const CString& header) {
    for (int i = 0; i < world->m_MacroArray.GetCount(); ++i) {
        C3dMacro* macro = world->m_MacroArray.GetItemFromIndex(i);
        if (macro && macro->m_BodyLines.GetSize() > 0 && macro->m_BodyLines[0] == header.GetString())
            return macro;
    }
    return nullptr;
}

void SetLines(CStringArray& target, const std::vector<CString>& lines) {
    target.RemoveAll();
    for (const CString& line : lines)
        target.Add(line);
}

// The last line gets a line end as well: A and B become "A\r\nB\r\n". SplitLines turns such text
// back into lines.
CString JoinLines(const CStringArray& lines) {
    CString text;
    for (int i = 0; i < lines.GetSize(); ++i)
        text += lines[i] + "\r\n";
    return text;
}

// The macro a call line names: its text before the first "/" after the first character.
CString CallName(const CString& call) {
    // Searching from the second character lets a name begin with a slash: "TEMP/1,2" gives "TEMP"
    // and "/A/1" gives "/A".
    const int slash = call.Find('/', 1);
    return slash > 0 ? call.Left(slash) : call;
}

} // namespace

CString CDialogMacro::Header(const CString& text) {
    const int star = text.Find('*');
    return star < 0 ? text : text.Left(star + 1);
}

CString CDialogMacro::NewMacroFirstLine(const CString& name) {
    const int slash = name.Find('/');
    return slash < 0 ? name + "/*" : name.Left(slash + 1) + "*";
}

std::vector<CString> CDialogMacro::SplitLines(const CString& text) {
    std::vector<CString> lines;
    if (text.IsEmpty()) return lines;
    CString buffer = text;
    // These three carry the splitter's state from one call to the next, so they are set once,
    // outside the loop.
    int position = 0, count = 0;
    char more = 1;
    while (more) {
        char* piece = ZelAPI_POST_Split(0, 0, 0, buffer.GetString(), "\r\n", &position, &count, &more);
        if (!piece) break;
        ZelAPI_POST_ChopSpace(piece);
        // The text is copied into the list before the piece is freed. The caller of the splitter
        // has to free each piece.
        lines.emplace_back(piece);
        void* p = piece;
        ZelAPI_POST_Free(&p);
    }
    return lines;
}

CString CDialogMacro::TemporaryName(C3dWorld* world) {
    CString name = "TEMP";
    for (int n = 1; world && world->m_MacroArray.GetMacro(name + "/*"); ++n)
        name.Format("TEMP_%d", n);
    return name;
}

void CDialogMacro::FillMacroList() {
    List.clear();
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    for (int i = 0; i < world->m_MacroArray.GetCount(); ++i) {
        C3dMacro* macro = world->m_MacroArray.GetItemFromIndex(i);
        if (macro && macro->m_BodyLines.GetSize() > 0) List.push_back({FirstLine(*macro), macro});
    }
    // A stable sort keeps macros with the same first line in array order. Positions in the list
    // are not positions in the array.
    std::stable_sort(List.begin(), List.end(),
                     [](const Entry& a, const Entry& b) { return a.text < b.text; });
}

void CDialogMacro::ClearEditor() {
    AptText.Empty();
    MacroText.Empty();
    InitText.Empty();
    Selection = -1;
    FillMacroList();
}

// Looks for the pointer, not the text, since two macros may have the same first line. If it is not
// listed, the editor stays as it is.
void CDialogMacro::SelectMacro(const C3dMacro* macro) {
    for (size_t i = 0; i < List.size(); ++i)
        if (List[i].macro == macro) {
            OnMacroSelected(static_cast<int>(i));
            return;
        }
}

void CDialogMacro::OnInitDialog() {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    ResetShown = false;
    if (!OneMacro) {
        EditsEnabled = false;
        FillMacroList();
        // With a single macro in the world nothing is selected, and the edit fields stay disabled
        // until the user picks it.
        if (world->m_MacroArray.GetCount() > 1 && !List.empty()) OnMacroSelected(0);
        return;
    }
    ListShown = NewShown = false;
    // Here MacroText was set beforehand and names the macro wanted. The header must be taken
    // before the fields are emptied.
    const CString header = Header(MacroText);
    if (C3dMacro* macro = FindByFirstLine(world, header)) {
        AptText.Empty();
        MacroText.Empty();
        InitText.Empty();
        FillMacroList();
        SelectMacro(macro);
    } else if (MacroText.Find('/') >= 0) {
        MacroText = MacroText.Left(MacroText.Find('/') + 1) + "*\r\nRETURN";
        AptText.Empty();
        FillMacroList();
    }
}

void CDialogMacro::OnMacroSelected(int index) {
    if (!ActiveWorld() || index < 0 || index >= static_cast<int>(List.size())) return;
    Selection = index;
    const C3dMacro& macro = *List[index].macro;
    AptText = macro.m_strAptFunction;
    if (macro.m_BodyLines.GetSize() >= 2) {
        MacroText = JoinLines(macro.m_BodyLines);
    } else {
        const CString line = FirstLine(macro);
        const int slash = line.Find('/');
        MacroText = (slash >= 0 ? line.Left(slash + 1) + "*" : line + "/*") + "\r\nRETURN";
    }
    InitText = JoinLines(macro.m_InitLines);
    EditsEnabled = true;
}

void CDialogMacro::OnNewMacro() {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    CString name;
    if (AskNewMacroName && AskNewMacroName(name)) {
        const int index = world->m_MacroArray.Add("");
        world->m_MacroArray.GetItemFromIndex(index)->m_BodyLines.Add(NewMacroFirstLine(name));
    }
    // SelectMacro searches the list, so the new macro has to be in it first. The last macro of the
    // array is then selected, even if no name was given.
    FillMacroList();
    const int count = world->m_MacroArray.GetCount();
    if (count > 0) SelectMacro(world->m_MacroArray.GetItemFromIndex(count - 1));
}

void CDialogMacro::OnDeleteMacro() {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    if (C3dMacro* macro = FindByFirstLine(world, Header(MacroText))) world->m_MacroArray.Remove(macro);
    // Fills the list again, which drops the pointer to the removed macro.
    ClearEditor();
}

void CDialogMacro::OnSave() {
    C3dWorld* world = ActiveWorld();
    if (!world) return;
    // The header is the key: if the user changes the first line, no macro matches and a new one is
    // added beside the old.
    C3dMacro* macro = FindByFirstLine(world, Header(MacroText));
    if (macro) {
        macro->m_BodyLines.RemoveAll();
    } else {
        const int index = world->m_MacroArray.Add(AptText);
        macro = world->m_MacroArray.GetItemFromIndex(index);
    }
    SetLines(macro->m_BodyLines, SplitLines(MacroText));
    SetLines(macro->m_InitLines, SplitLines(InitText));
    macro->m_strAptFunction = AptText;
}

void CDialogMacro::Tested(bool tested) {
    SaveEnabled = EditsEnabled = ListEnabled = CallEnabled = NewEnabled = DeleteEnabled = !tested;
    TestShown = !tested;
    ResetShown = tested;
}

bool CDialogMacro::RunMacroTest() {
    C3dWorld* world = ActiveWorld();
    // One run at a time: a test is refused while another run is going on. The guard below is held
    // until the function returns.
    if (!world || CRunGuard::IsRunning()) return false;
    CRunGuard run;
    // A name of its own: a model macro "TEMP/*" is not run in place of the edited text.
    const CString temporary = TemporaryName(world);
    std::vector<CString> body = SplitLines(MacroText);
    if (body.empty())
        body.push_back(temporary + "/*");
    else
        body[0] = temporary + "/*";
    const int index = world->m_MacroArray.Add(AptText);
    C3dMacro* macro = world->m_MacroArray.GetItemFromIndex(index);
    SetLines(macro->m_BodyLines, body);
    SetLines(macro->m_InitLines, SplitLines(InitText));

    GlVar context = world->m_GlVar;
    std::vector<CString> axes;
    for (POSITION pos = world->m_EngineList.GetHeadPosition(); pos;) {
        auto* engine = static_cast<C3dObjectEngin*>(world->m_EngineList.GetNext(pos));
        // The names are kept so that the same axes are taken out of the context after the run,
        // whatever the macro did to the engine list.
        axes.push_back(engine->m_Name);
        ZelAPI_POST_AddEngn(context, engine->m_Name);
        ZelAPI_SetEnginIndex(engine->m_Name, static_cast<int>(engine->m_Index), context);
    }
    CString call = CallLine;
    call.Trim();
    if (call.IsEmpty())
        call = temporary + "/*";
    else if (CallName(call) == "TEMP")
        call = temporary + call.Mid(CallName(call).GetLength());
    world->m_MacroArray.RunMacro(call, context);
    for (const CString& axis : axes)
        ZelAPI_POST_DelEngn(context, axis);
    // The table may have moved while the macro ran: find the temporary macro again.
    if (C3dMacro* added = world->m_MacroArray.GetMacro(temporary + "/*")) world->m_MacroArray.Remove(added);
    FillMacroList();
    Tested(true);
    return true;
}

bool CDialogMacro::ResetMacroTest() {
    // If the undo cannot be replayed, the controls stay locked and the reset is still offered.
    if (!ReplayMimicUndo()) return false;
    Tested(false);
    return true;
}

} // namespace dravik
