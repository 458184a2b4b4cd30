/*
 * Keeps the rows of the macro list and carries out deletions and property changes on the selected
 * ones. Fill builds the rows from the engine's macro chain, and UpdateMarks then sets their bold
 * type and colour. The rows hold plain pointers to engine macros, so they have to be filled again
 * once macros have been unloaded; DeleteSelected does this itself. Macros with ZM_OPEN set are
 * passed over by both bulk operations.
 */
#include "macros/MacroManager.h"

#include "debugger/EngineInterface.h"

#include <cctype>

namespace quintar {

void MacroManagerModel::Fill(GlVar context) {
    // Starting afresh also drops selections and marks, so UpdateMarks has to follow.
    rows.clear();
    if (!context) return;
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(context); m; m = m->next) {
        if (!InCurrentMode(m) || !ZelAPI_POST_MSPShow(context, m)) continue;
        const CString name = MacroCommandText(m);
        if (name.IsEmpty()) continue;
        MacroRow row;
        row.macro = m;
        row.name = name;
        row.icon = !m->syntaxText ? kIconNone : (m->flags & ZM_SYNTAX) ? kIconCheckOn : kIconCheckOff;
        rows.push_back(row);
    }
}

void MacroManagerModel::UpdateMarks(const std::function<EditorMark(ZelMacro*)>& editor) {
    for (MacroRow& row : rows) {
        if (!row.macro) continue;
        row.bold = false;
        row.colour = kMacroClosedColour;
        // The callback is asked only about macros flagged open; without a callback the answer
        // counts as NoView and the row stays plain.
        if ((row.macro->flags & ZM_OPEN) == 0) continue;
        const EditorMark mark = editor ? editor(row.macro) : EditorMark::NoView;
        if (mark == EditorMark::NoView) continue;
        row.bold = true;
        row.colour = mark == EditorMark::Modified ? kMacroModifiedColour : kMacroOpenColour;
    }
}

int MacroManagerModel::TypeAhead(int selected, char letter) const {
    if (!std::isalpha(static_cast<unsigned char>(letter))) return -1;
    const char want = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    const int n = static_cast<int>(rows.size());
    auto hit = [&](int i) {
        const CString& name = rows[static_cast<size_t>(i)].name;
        return !name.IsEmpty() && std::toupper(static_cast<unsigned char>(name[0])) == want;
    };
    if (selected < 0 || selected >= n) {
        for (int i = 0; i < n; ++i)
            if (hit(i)) return i;
        return -1;
    }
    // The search starts below the selection and wraps round to it. With names A1, B1, A2 and row 0
    // selected, "a" gives row 2, and a second "a" gives row 0. A sole match that is already
    // selected is found again.
    for (int i = selected + 1; i < n; ++i)
        if (hit(i)) return i;
    for (int i = 0; i <= selected; ++i)
        if (hit(i)) return i;
    return -1;
}

int MacroManagerModel::Find(const ZelMacro* macro) const {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].macro == macro) return static_cast<int>(i);
    return -1;
}

int MacroManagerModel::DeleteSelected(GlVar context, const std::function<int(const CString&)>& ask) {
    int answer = kAnswerYes, deleted = 0;
    bool asked = false;
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i) {
        MacroRow& row = rows[static_cast<size_t>(i)];
        if (!row.selected || !row.macro || (row.macro->flags & ZM_OPEN)) continue;
        const CString name = MacroCommandText(row.macro);
        if (name.IsEmpty()) continue;
        // After kAnswerAll the remaining macros go without a question; an answer other than yes,
        // all or cancel skips just this one.
        if (!asked || (answer != kAnswerAll && answer != kAnswerCancel))
            answer = ask ? ask(name) : kAnswerCancel;
        asked = true;
        if (answer == kAnswerYes || answer == kAnswerAll) {
            ZelAPI_POST_MacUnld(context, row.macro);
            // The engine has unloaded the macro, so the pointer must not be used again.
            row.macro = nullptr;
            SetProjectModified();
            ++deleted;
        }
        if (answer == kAnswerCancel) break;
    }
    // Macros deleted before a cancel stay deleted, so the list is rebuilt then too.
    if (deleted) Fill(context);
    return deleted;
}

MacroTypeChoice TypeChoiceOf(const ZelMacro* macro) {
    MacroTypeChoice c;
    c.command = MacroCommandText(macro);
    c.includeName = macro->includeName ? macro->includeName : "";
    c.postprocessor = macro->flags & ZM_POST;
    c.revpost = macro->flags & ZM_EMU;
    c.function = macro->flags & ZM_FUNCTION;
    c.include = macro->flags & ZM_INCLUDE;
    c.checkSyntax = macro->flags & ZM_SYNTAX;
    return c;
}

void ApplyTypeChoice(GlVar context, ZelMacro* macro, const MacroTypeChoice& c) {
    const unsigned typeBits = ZM_POST | ZM_EMU | ZM_FUNCTION | ZM_INCLUDE | ZM_SYNTAX;
    // Bits outside these five, such as ZM_OPEN, keep their value.
    unsigned flags = macro->flags & ~typeBits;
    if (c.postprocessor) flags |= ZM_POST;
    if (c.revpost) flags |= ZM_EMU;
    if (c.function) flags |= ZM_FUNCTION;
    if (c.include) flags |= ZM_INCLUDE;
    if (c.checkSyntax) flags |= ZM_SYNTAX;
    macro->flags = flags;
    // old holds the previous name until the function returns; release hands the new copy over to
    // the macro.
    EngineText old(macro->includeName);
    macro->includeName =
        c.includeName.IsEmpty() ? nullptr : CopyEngineText(c.includeName.GetString()).release();
    if (c.function)
        ZelAPI_POST_AddMacFnc(context, macro);
    else
        ZelAPI_POST_FreeMacFnc(context, macro);
    SetProjectModified();
}

int MacroManagerModel::PropertiesOfSelected(GlVar context, const std::function<int(MacroTypeChoice&)>& ask) {
    int answer = kAnswerYes, changed = 0;
    bool asked = false;
    MacroTypeChoice last;
    for (MacroRow& row : rows) {
        if (!row.selected || !row.macro || (row.macro->flags & ZM_OPEN)) continue;
        if (MacroCommandText(row.macro).IsEmpty()) continue;
        if (asked && answer == kAnswerCancel) break;
        MacroTypeChoice choice = TypeChoiceOf(row.macro);
        if (!asked || answer != kAnswerAll) {
            answer = ask ? ask(choice) : kAnswerCancel;
            last = choice;
        }
        asked = true;
        if (answer == kAnswerYes || answer == kAnswerAll) {
            // After kAnswerAll this is the choice from the last dialog, not the macro's own, so
            // its include name and type flags go to each later selected macro.
            ApplyTypeChoice(context, row.macro, last);
            ++changed;
        }
    }
    return changed;
}

} // namespace quintar
