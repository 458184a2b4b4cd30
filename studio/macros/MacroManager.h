// The macro manager's rows without a window: the macros of the current mode with their syntax
// icons and editor marks, letter type-ahead, and the Delete and Properties walks with their
// Yes / No / All / Cancel questions.
#pragma once

#include "fw/Geometry.h"
#include "fw/String.h"

#include "zelapi.h"

#include <functional>
#include <vector>

namespace quintar {

// Answers of the confirmation dialogs.
inline constexpr int kAnswerYes = 1;
inline constexpr int kAnswerNo = 0;
inline constexpr int kAnswerAll = 2;
inline constexpr int kAnswerCancel = -1;

inline constexpr COLORREF kMacroClosedColour = 0x600000;
inline constexpr COLORREF kMacroOpenColour = 0x800060;
inline constexpr COLORREF kMacroModifiedColour = 192;

// Icon kinds: no syntax lines, syntax check on (image 23), off (image 22).
enum MacroIcon { kIconNone = 0, kIconCheckOn = 1, kIconCheckOff = 2 };

struct MacroRow {
    ZelMacro* macro = nullptr;
    CString name;
    int icon = kIconNone;
    COLORREF colour = kMacroClosedColour;
    bool bold = false;
    bool selected = false;
};

// What the editor of an open macro says: no view for its tab, an unchanged or a modified text.
enum class EditorMark { NoView, Unchanged, Modified };

// The type dialog's values for one macro.
struct MacroTypeChoice {
    CString command;
    CString includeName;
    bool postprocessor = false;
    bool revpost = false;
    bool function = false;
    bool include = false;
    bool checkSyntax = false;
};

class MacroManagerModel {
public:
    std::vector<MacroRow> rows;

    void Fill(GlVar context);
    void UpdateMarks(const std::function<EditorMark(ZelMacro*)>& editor);
    // The row a letter selects after `selected` (-1: none selected), wrapping; -1 when none matches.
    int TypeAhead(int selected, char letter) const;
    int Find(const ZelMacro* macro) const;

    // Deletes the selected macros that are not open, asking `ask`(command text) as the answers
    // say; the number deleted.
    int DeleteSelected(GlVar context, const std::function<int(const CString&)>& ask);
    // Sets the type flags and include names of the selected macros that are not open; the number changed.
    int PropertiesOfSelected(GlVar context, const std::function<int(MacroTypeChoice&)>& ask);
};

MacroTypeChoice TypeChoiceOf(const ZelMacro* macro);
void ApplyTypeChoice(GlVar context, ZelMacro* macro, const MacroTypeChoice& choice);

} // namespace quintar
