/*
 * Searches macro lines, keeps the recent search texts, and reads and replaces a macro's syntax
 * lines and description. A search walks the engine's macro chain and copies each hit's line text
 * into its result. Replacing syntax lines rebuilds the stored list and registers with the engine
 * the command forms expanded from each line. Descriptions live in a separate list and are found
 * through the text of the macro's head line. Both kinds of replacement mark the project as
 * modified.
 */
#include "macros/MacroTools.h"

#include "debugger/EngineInterface.h"

#include "core/Description.h"
#include "core/StudioState.h"

#include <algorithm>
#include <cctype>

namespace quintar {

namespace {

std::string Upper(const std::string& text, int mode) {
    EngineText t = CopyEngineText(text.c_str());
    ZelAPI_POST_StrUcase(mode, t.get(), 0, 0);
    return t.c_str();
}

// The cast is needed because isalnum is undefined for negative char values, which letters beyond
// ASCII can have.
bool WordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace

std::vector<MacroSearchHit> SearchMacros(GlVar context, const std::string& typed, bool matchCase,
                                         bool wholeWord, ZelMacro* onlyMacro) {
    std::vector<MacroSearchHit> hits;
    // A pattern of blanks alone finds nothing, but blanks around other text stay part of the
    // pattern.
    const size_t a = typed.find_first_not_of(' ');
    if (!context || a == std::string::npos) return hits;
    const std::string pattern = matchCase ? typed : Upper(typed, 1);
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(context); m; m = m->next) {
        // A given macro is searched whatever its mode; the mode test applies only when all macros
        // are searched.
        if (onlyMacro ? m != onlyMacro : !InCurrentMode(m)) continue;
        const CString command = MacroCommandText(m);
        int number = 1;
        for (ZelLine* l = m->first ? m->first->next : nullptr; l; l = l->next) {
            ++number;
            if (l->text && *l->text) {
                const std::string text = matchCase ? std::string(l->text) : Upper(l->text, 0);
                // The search resumes one character after each hit, so hits may overlap: "AA" is
                // found in "AAA" at 0 and at 1.
                for (size_t at = text.find(pattern); at != std::string::npos;
                     at = text.find(pattern, at + 1)) {
                    const size_t end = at + pattern.size();
                    if (wholeWord &&
                        ((at > 0 && WordChar(text[at - 1])) || (end < text.size() && WordChar(text[end]))))
                        continue;
                    // The end is exclusive. Offsets found in the upper-cased copy are reported
                    // with the original text, which relies on both having the same length.
                    hits.push_back(
                        {m, command, number, l->text, static_cast<int>(at), static_cast<int>(end)});
                }
            }
            if (l == m->last) break;
        }
    }
    return hits;
}

SearchHistory& SearchHistory::Instance() {
    static SearchHistory history;
    return history;
}

// A repeated text moves to the front instead of appearing twice. Trailing blanks are removed
// before the comparison, which is case-sensitive.
void SearchHistory::Add(std::string text) {
    text = TrimRight(std::move(text));
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), text), m_entries.end());
    m_entries.insert(m_entries.begin(), text);
    if (m_entries.size() > 10) m_entries.resize(10);
}

// "CUT/A,[B],C" gives "CUT/A,C " and "CUT/A,B,C ". An optional item starts from the fixed text so
// far, and later fixed characters are added to every form, so no form holds two optional items. A
// line without "/" gives just its text with "/" added.
std::vector<std::string> SyntaxForms(const std::string& line) {
    const size_t slash = line.find('/');
    const std::string prefix = line.substr(0, slash) + "/";
    if (slash == std::string::npos || slash + 1 >= line.size()) return {prefix};
    std::string fixed;
    std::vector<std::string> optional;
    std::vector<bool> open;
    const std::string rest = line.substr(slash + 1);
    for (size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        // After 24 optional items a further "[" is treated as an ordinary character. An item
        // without "]" runs to the end of the line.
        if (c == '[' && optional.size() < 24) {
            const size_t close = rest.find(']', i + 1);
            const size_t stop = close == std::string::npos ? rest.size() : close;
            optional.push_back(fixed + rest.substr(i + 1, stop - i - 1) + ",");
            i = stop + 1; // the character after "]" is passed over
            continue;
        }
        fixed += c;
        for (std::string& o : optional)
            o += c;
    }
    // The comma left by a dropped or final item becomes the closing blank, so "A," ends as "A "
    // and not as "A, ".
    auto finish = [&](std::string form) {
        if (!form.empty() && form.back() == ',')
            form.back() = ' ';
        else
            form += ' ';
        return prefix + form;
    };
    std::vector<std::string> forms;
    if (!fixed.empty()) forms.push_back(finish(fixed));
    for (const std::string& o : optional)
        forms.push_back(finish(o));
    return forms;
}

CString SyntaxTextOf(const ZelMacro* macro) {
    CString text;
    if (!macro) return text;
    for (ZelStrNode* n = macro->syntaxText; n; n = n->next)
        text += CString(n->text ? n->text : "") + "\r\n";
    return text;
}

void ApplySyntaxText(GlVar context, ZelMacro* macro, const std::string& text, bool active, bool upperCase) {
    if (!context || !macro) return;
    // The forms are registered in a command environment of their own.
    ZelEnv* env = ZelAPI_POST_EnvNew(context, "");
    ZelMacro* savedWork = WorkMacro(context);
    // FormatFunc is given no macro, so this one is made the work macro while its forms are
    // registered, and the former one is put back afterwards.
    SetWorkMacro(context, macro);
    if (macro->syntaxForm) ZelAPI_POST_SynDispSynFrm(macro->syntaxForm);
    macro->syntaxForm = nullptr;
    if (macro->syntaxText) ZelAPI_POST_DspModl(macro->syntaxText);
    // Must be null before the loop, which takes the first node it adds as the new head of the
    // list.
    macro->syntaxText = nullptr;
    size_t start = 0;
    ZelStrNode* last = nullptr;
    // The "<=" lets a last line without a newline be handled; start then becomes size + 1 and ends
    // the loop.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(start, nl - start);
        start = nl + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (ZelAPI_POST_EmptyBuf(line.c_str())) continue;
        if (upperCase) line = Upper(line, 1);
        last = ZelAPI_POST_SynAddSynTxt(last, line.c_str());
        if (!macro->syntaxText) macro->syntaxText = last;
        for (const std::string& form : SyntaxForms(line))
            ZelAPI_POST_FormatFunc(context, form.c_str());
    }
    if (active)
        macro->flags |= ZM_SYNTAX;
    else
        macro->flags &= ~static_cast<unsigned>(ZM_SYNTAX);
    SetWorkMacro(context, savedWork);
    if (env) ZelAPI_POST_EnvDisp(context, env);
    SetProjectModified();
}

namespace {

ZelMacDesc* DescriptionEntry(GlVar context, const ZelMacro* macro) {
    ZelDescription* d = context ? ZelAPI_POST_GetPostDescr(context) : nullptr;
    if (!d || !macro || !macro->first || !macro->first->text) return nullptr;
    // The stored pointer may stand inside the list, so the search first goes back to its
    // beginning.
    ZelMacDesc* e = d->macros;
    while (e && e->prev)
        e = e->prev;
    for (; e; e = e->next) {
        // The entry's name is cut to 100 characters and upper-cased, while the head text is
        // compared as stored.
        const std::string key = Upper(std::string(e->name ? e->name : "").substr(0, 100), 1);
        if (key == macro->first->text) return e;
    }
    return nullptr;
}

} // namespace

CString DescriptionTextOf(GlVar context, const ZelMacro* macro) {
    ZelMacDesc* e = DescriptionEntry(context, macro);
    return e ? LinesToText(e->text) : CString();
}

void ApplyDescription(GlVar context, const ZelMacro* macro, const CString& text) {
    ZelDescription* d = context ? ZelAPI_POST_GetPostDescr(context) : nullptr;
    if (!d || !macro || !macro->first) return;
    ZelMacDesc* e = DescriptionEntry(context, macro);
    if (!e && text.IsEmpty()) return;
    if (!e) {
        // A new entry is built behind the last one; in an empty list it also becomes the list's
        // start.
        ZelMacDesc* last = d->macros;
        while (last && last->next)
            last = last->next;
        e = ZelAPI_POST_BuildMac(last, macro->first->text);
        if (!d->macros) d->macros = e;
    }
    e->text = TextToLines(text, e->text);
    SetProjectModified();
}

} // namespace quintar
