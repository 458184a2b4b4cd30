#pragma once
// The "Macro" dialog without its window: the model's macros in a sorted list, the macro and its
// initialisation text, new, delete and save, and the test that runs the edited text in the post engine
// while the model moves, with "Reset" putting the model back.

#include "fw/String.h"

#include <functional>
#include <vector>

class C3dMacro;
class C3dWorld;

namespace dravik {

class CDialogMacro {
public:
    struct Entry {
        CString text;
        C3dMacro* macro = nullptr;
    };

    // Asks the name of a new macro ("Dialog"); false on Cancel.
    std::function<bool(CString& name)> AskNewMacroName;

    void OnInitDialog();
    void OnMacroSelected(int index);
    void OnNewMacro();
    void OnDeleteMacro();
    // Stores the texts; the dialog then closes.
    void OnSave();
    // False when refused: another run or replay is under way, or no model.
    bool RunMacroTest();
    bool ResetMacroTest();
    void FillMacroList();
    void ClearEditor();

    // The text up to and including its first "*" (all of it without one).
    static CString Header(const CString& text);
    // The first line of a new macro named so: cut after its first "/" with "*", or the name and "/*".
    static CString NewMacroFirstLine(const CString& name);
    // The lines of a text as the engine's splitter cuts them, trimmed.
    static std::vector<CString> SplitLines(const CString& text);
    // A temporary macro name no macro of the world's table uses ("TEMP", "TEMP_1", ...).
    static CString TemporaryName(C3dWorld* world);

    CString AptText, MacroText, InitText, CallLine;
    int Selection = -1;
    int OneMacro = 0;
    std::vector<Entry> List;
    bool EditsEnabled = true, ListShown = true, ListEnabled = true, NewShown = true, NewEnabled = true;
    bool DeleteEnabled = true, SaveEnabled = true, CallEnabled = true, TestShown = true, ResetShown = false;

private:
    void SelectMacro(const C3dMacro* macro);
    void Tested(bool tested);
};

} // namespace dravik
