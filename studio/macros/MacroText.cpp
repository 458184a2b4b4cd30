/*
 * Converts between a macro's chain of line records and the text of an editor, and reworks that
 * text by rows. Rows and records share one numbering that starts at 0 with the head line, and
 * breakpoint markers rely on it in both directions. A save by command text finds the macro, checks
 * that it is open and passes it to the save by pointer, which rebuilds the records between head
 * and closing line. Commenting and indenting work on plain strings and touch no record. Engine
 * calls that edit in place are given an owned copy of the text.
 */
#include "macros/MacroText.h"

#include "debugger/EngineInterface.h"
#include "debugger/StatementBreakpoints.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace quintar {

namespace {

// The reserved-word number by which the engine's lookup reports the closing statement.
// AutoIndentRows tests for the same number as a literal 19, so the two must change together.
constexpr int kClosingWord = 19;

// The engine cleans the buffer it is given, so it works on a copy, and the result is copied into
// the returned string before that buffer is released.
std::string Clean(const std::string& line) {
    EngineText text = CopyEngineText(line.c_str());
    ZelAPI_POST_CleanStr(text.get());
    return text.c_str();
}

// A source line as it is stored: cleaned, upper case unless a comment.
std::string SourceLine(const std::string& line) {
    EngineText text = CopyEngineText(line.c_str());
    ZelAPI_POST_CleanStr(text.get());
    // The comment test looks at the cleaned text, so it sees the first character as it will be
    // stored. Comment lines keep their letter case.
    if (text.c_str()[0] != '*') ZelAPI_POST_StrUcase(1, text.get(), 0, 0);
    return text.c_str();
}

// Only blanks are trimmed; a tab counts as text. A string of blanks alone gives an empty one.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Looks up the word before the first "(" and, failing that, the whole trimmed line. "RETURN(X)" is
// therefore tried as "RETURN" first. Comments and empty lines are ruled out before the engine is
// asked.
bool IsClosingStatement(GlVar context, const std::string& line) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '*') return false;
    const size_t paren = trimmed.find('(');
    const std::string word = Trim(paren == std::string::npos ? trimmed : trimmed.substr(0, paren));
    if (ZelAPI_POST_ZelgEtRes(context, word.c_str()) == kClosingWord) return true;
    return ZelAPI_POST_ZelgEtRes(context, trimmed.c_str()) == kClosingWord;
}

// The old text is taken over by a local owner, which releases it on return, after the line already
// points to its new copy.
void ReplaceLineText(ZelLine* line, const std::string& text) {
    EngineText old(line->text);
    line->text = CopyEngineText(text.c_str()).release();
}

// A breakpoint lifted off its line before the line records are deleted. The text is a copy because
// the record it came from may not survive the save.
struct OldBreakpoint {
    int row;
    std::string text;
    int kind;
    char* condition; // owned until handed to a line or released
    int oneShot;
    bool used = false;
};

} // namespace

// A record without text still gives an empty row, so row numbers stay equal to record positions.
// The walk ends at the macro's last record even if the chain goes on.
CString MacroTextOf(const ZelMacro* macro) {
    CString text;
    if (!macro) return text;
    bool first = true;
    for (const ZelLine* l = macro->first; l; l = l->next) {
        if (!first) text += "\r\n";
        first = false;
        text += l->text ? l->text : "";
        if (l == macro->last) break;
    }
    return text;
}

// The result holds at least one line, which lets the callers use row 0 unchecked. A newline at the
// end opens one more row: "A\r\nB\n" gives "A", "B" and "".
std::vector<std::string> SplitEditorText(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::string JoinEditorText(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += "\r\n";
        text += lines[i];
    }
    return text;
}

// Kind 1 becomes data 1 and kind 2 becomes data 0; a line of another kind gets no marker but still
// counts as a row.
std::vector<EditorBreakpoint> MacroBreakpointMarkers(const ZelMacro* macro) {
    std::vector<EditorBreakpoint> markers;
    if (!macro) return markers;
    int row = 0;
    for (const ZelLine* l = macro->first; l; l = l->next, ++row) {
        if (l->bkKind == 1 || l->bkKind == 2) markers.push_back({row, l->bkKind == 1 ? 1u : 0u});
        if (l == macro->last) break;
    }
    return markers;
}

// The function registration is brought in line with the macro's flag before the open test, so this
// happens even when the result is NotOpen.
SaveResult SaveMacroText(GlVar context, const char* commandText, const std::string& text,
                         const std::vector<EditorBreakpoint>& markers) {
    SaveResult result;
    ZelMacro* macro = FindMacroOfMode(context, commandText);
    if (!macro || !macro->first) return result;
    if (macro->flags & ZM_FUNCTION)
        ZelAPI_POST_AddMacFnc(context, macro);
    else
        ZelAPI_POST_FreeMacFnc(context, macro);
    if ((macro->flags & ZM_OPEN) == 0) {
        result.status = SaveStatus::NotOpen;
        return result;
    }
    return SaveMacroLines(context, macro, text, markers);
}

SaveResult SaveMacroLines(GlVar context, ZelMacro* macro, const std::string& text,
                          const std::vector<EditorBreakpoint>& markers) {
    SaveResult result;
    if (!context || !macro || !macro->first) return result;
    if (macro->flags & ZM_FUNCTION)
        ZelAPI_POST_AddMacFnc(context, macro);
    else
        ZelAPI_POST_FreeMacFnc(context, macro);
    SetProjectModified();
    // Noted before the lines are rebuilt, because the decision to compile again is taken only at
    // the end.
    const bool wasCompiled = macro->compiled != nullptr;

    // The breakpoints as they stand, to be found again by their line.
    std::vector<OldBreakpoint> old;
    int row = 0;
    for (ZelLine* l = macro->first; l; l = l->next, ++row) {
        if (l->bkKind > 0) {
            old.push_back({row, l->text ? l->text : "", l->bkKind, l->bkCond, l->bkOneShot});
            // The condition now belongs to the saved entry. Left on the line as well, it would
            // have two owners once the line is deleted.
            l->bkCond = nullptr;
        }
        if (l == macro->last) break;
    }
    // The head and closing records stay in place, so pointers to them remain valid; only what lies
    // between them is deleted.
    while (macro->first->next && macro->first->next != macro->last)
        ZelAPI_POST_MacDeLine(context, macro->first->next);

    std::vector<std::string> lines = SplitEditorText(text);
    // Row 0 is left out: the head record keeps its own text, and what the editor holds in that row
    // is not written back.
    for (size_t i = 1; i < lines.size(); ++i)
        lines[i] = SourceLine(lines[i]);
    // Only the last non-empty line can close the macro; blank lines after it are not kept.
    int closingRow = -1;
    for (int i = static_cast<int>(lines.size()) - 1; i >= 1; --i) {
        if (ZelAPI_POST_EmptyBuf(lines[static_cast<size_t>(i)].c_str())) continue;
        if (IsClosingStatement(context, lines[static_cast<size_t>(i)])) closingRow = i;
        break;
    }
    // With rows head, "A", "RETURN" and "", closingRow is 2 and only row 1 is added as a new
    // record. Without a closing statement every row after the head is added, trailing blank ones
    // too.
    const int bodyEnd = closingRow >= 0 ? closingRow : static_cast<int>(lines.size());
    // Maps each editor row to its record. Rows that get no record, such as blanks after the
    // closing statement or those after a failed insertion, stay null and their markers are
    // dropped.
    std::vector<ZelLine*> rowLines(lines.size(), nullptr);
    rowLines[0] = macro->first;
    ZelLine* previous = macro->first;
    for (int i = 1; i < bodyEnd; ++i) {
        ZelLine* added = ZelAPI_POST_MacAlin(previous, lines[static_cast<size_t>(i)].c_str());
        if (!added) break;
        rowLines[static_cast<size_t>(i)] = previous = added;
    }
    if (closingRow >= 0 && macro->last && macro->last != macro->first) {
        EngineText closing = CopyEngineText(lines[static_cast<size_t>(closingRow)].c_str());
        ReplaceLineText(macro->last, ZelAPI_POST_ChopStart(closing.get()));
        rowLines[static_cast<size_t>(closingRow)] = macro->last;
    }
    const int lastRow = closingRow >= 0 ? closingRow : bodyEnd - 1;
    if (macro->last && macro->last != macro->first && closingRow < 0) {
        // The closing line follows the text's last row.
        rowLines.push_back(macro->last);
        // Keeps lines as long as rowLines. For a text of rows 0 to 2 the closing record becomes
        // row 3, so a marker on that row is accepted.
        lines.push_back(macro->last->text ? macro->last->text : "");
    }

    // Every line starts without a breakpoint; markers give theirs back.
    for (ZelLine* l = macro->first; l; l = l->next) {
        l->bkKind = 0;
        l->bkOneShot = 0;
        if (l == macro->last) break;
    }
    (void)lastRow;
    for (const EditorBreakpoint& marker : markers) {
        if (marker.row <= 0 || marker.row >= static_cast<int>(rowLines.size())) continue;
        ZelLine* line = rowLines[static_cast<size_t>(marker.row)];
        // A comment or an empty line never breaks: its marker is not kept.
        if (!line || !line->text || line->text[0] == '*' || ZelAPI_POST_EmptyBuf(line->text)) continue;
        const std::string lineText = line->text ? line->text : "";
        OldBreakpoint* match = nullptr;
        // Takes the unused old breakpoint with the same text whose row is nearest. With "X=1"
        // formerly at rows 3 and 9, a marker on row 8 takes the one from row 9. On equal distance
        // the earlier row wins.
        for (OldBreakpoint& o : old)
            if (!o.used && o.text == lineText &&
                (!match || std::abs(o.row - marker.row) < std::abs(match->row - marker.row)))
                match = &o;
        if (match) {
            // An entry serves one marker only, so two equal lines cannot end up sharing one
            // condition.
            match->used = true;
            line->bkKind = match->kind;
            line->bkCond = std::exchange(match->condition, nullptr);
            line->bkOneShot = match->oneShot;
        } else {
            line->bkKind = 1;
        }
    }
    // Releases the conditions of breakpoints whose marker is gone. Matched entries hold null by
    // now, since their condition moved to the line.
    for (OldBreakpoint& o : old)
        EngineText released(o.condition);
    RecountBreakpoints(macro);

    if (wasCompiled) {
        ZelAPI_POST_SetSynChk(1);
        ZelAPI_POST_DspCheck(context->syntaxErrors);
        ZelAPI_POST_SetSynList(context, nullptr);
        ZelAPI_POST_DoComp(context, macro->first);
        // The messages are copied out here because the engine's list is disposed of right after
        // the loop.
        for (ZelSyntaxError* e = context->syntaxErrors; e; e = e->next)
            result.errors.push_back({e->line, e->text ? e->text : ""});
        ZelAPI_POST_DspCheck(context->syntaxErrors);
        ZelAPI_POST_SetSynList(context, nullptr);
        ZelAPI_POST_SetSynChk(0);
        result.compiled = true;
    }
    macro->flags |= CurrentModeFlag();
    result.status = SaveStatus::Saved;
    return result;
}

// Commenting also puts "*" before empty rows and rows that are comments already, so "*X" becomes
// "**X" and one uncomment brings "*X" back.
std::string CommentRows(const std::string& text, int firstRow, int lastRow, bool comment) {
    std::vector<std::string> lines = SplitEditorText(text);
    for (std::string& l : lines)
        l = Clean(l);
    for (int r = std::max(firstRow, 1); r <= lastRow && r < static_cast<int>(lines.size()); ++r) {
        std::string& l = lines[static_cast<size_t>(r)];
        if (comment)
            l.insert(l.begin(), '*');
        else if (!l.empty() && l[0] == '*')
            l.erase(l.begin());
    }
    return JoinEditorText(lines);
}

namespace {

// Position just past a case label's ":" outside quotes, or npos.
size_t CaseLabelEnd(const std::string& trimmed) {
    // A colon inside quotes is passed over: for 'A:B':X the result is 6, just past the second
    // colon. The other kind of quote within a quoted part is plain text.
    char quote = 0;
    for (size_t i = 0; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ':') {
            return i + 1;
        }
    }
    return std::string::npos;
}

// The word ends at a blank or "(", so "IF(X)" gives "IF". It is empty when nothing follows the
// starting position.
std::string FirstWord(const std::string& s, size_t from) {
    while (from < s.size() && s[from] == ' ')
        ++from;
    size_t end = from;
    while (end < s.size() && s[end] != ' ' && s[end] != '(')
        ++end;
    std::string word = s.substr(from, end - from);
    for (char& c : word)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

} // namespace

std::string AutoIndentRows(GlVar context, const std::string& text, int firstRow, int lastRow, bool all) {
    std::vector<std::string> lines = SplitEditorText(text);
    const std::string unit = "   ";
    int level = 1, caseDepth = 0;
    size_t labelWidth = 0;
    for (size_t r = 0; r < lines.size(); ++r) {
        const std::string trimmed = Trim(Clean(lines[r]));
        // Rows outside the selection are evaluated too, because the level at the first selected
        // row depends on all the rows above it.
        const bool selected = all || (static_cast<int>(r) >= firstRow && static_cast<int>(r) <= lastRow);
        if (r == 0) {
            lines[r] = trimmed;
            level = 1;
            continue;
        }
        if (trimmed.empty() || trimmed[0] == '*') {
            lines[r] = trimmed;
            continue;
        }
        bool labelled = false;
        std::string word;
        if (caseDepth > 0) {
            const size_t end = CaseLabelEnd(trimmed);
            if (end != std::string::npos) {
                // The label's width is remembered so that later rows line up with the statement
                // behind it. At level 2 the row "1:X=A" gets 6 blanks and a following "Y=B" gets 6
                // + 2 = 8, which puts Y under X.
                labelWidth = end;
                labelled = true;
                word = FirstWord(trimmed, end);
            }
        }
        if (!labelled) word = FirstWord(trimmed, 0);
        const int code = word.empty() ? 0 : ZelAPI_POST_ZelgEtRes(context, word.c_str());
        int w = level, next = level;
        bool opener = false;
        // w is the level of this row and next that of the rows after it. From level 1, a row with
        // code 1 gets 3 blanks and moves the level to 2; code 2 then steps out to 3 blanks for its
        // own row only, and code 3 returns both to level 1.
        switch (code) {
        case 1:
        case 6:
        case 204:
            next = level + 1;
            break;
        case 2:
            w = level - 1;
            break;
        case 3:
        case 7:
        case 205:
            w = next = level - 1;
            break;
        case 4:
            next = level + 1;
            ++caseDepth;
            labelWidth = 0;
            labelled = opener = true;
            break;
        case 5:
            w = next = level - 1;
            caseDepth = std::max(0, caseDepth - 1);
            break;
        case 19:
            w = 0;
            next = 1;
            break;
        default:
            break;
        }
        if (selected) {
            std::string out;
            // Surplus closing words can bring the level below zero; the loop then adds no blanks.
            for (int i = 0; i < w; ++i)
                out += unit;
            if (caseDepth > 0 && !labelled && !opener && code != 5) out += std::string(labelWidth, ' ');
            lines[r] = out + trimmed;
        }
        level = next;
    }
    return JoinEditorText(lines);
}

} // namespace quintar
