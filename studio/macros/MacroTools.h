// The search across macro lines with its history, the syntax lines of a macro and the command
// forms they register, and a macro's description text.
#pragma once

#include "fw/String.h"

#include "zelapi.h"

#include <string>
#include <vector>

namespace quintar {

struct MacroSearchHit {
    ZelMacro* macro = nullptr;
    CString command;
    int line = 0; // 1 = the head line
    CString text;
    int start = 0, end = 0;
};

// Every hit of the pattern in the lines after the head of the current mode's macros (only
// `onlyMacro` when given).
std::vector<MacroSearchHit> SearchMacros(GlVar context, const std::string& pattern, bool matchCase,
                                         bool wholeWord, ZelMacro* onlyMacro);

// Ten texts, most recent first, kept while the program runs.
class SearchHistory {
public:
    static SearchHistory& Instance();
    void Add(std::string text);
    const std::vector<std::string>& Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }

private:
    std::vector<std::string> m_entries;
};

// The command forms of one syntax line "NAME/items,[optional],...": the fixed form, then one per
// optional item, each ending in a blank.
std::vector<std::string> SyntaxForms(const std::string& line);
// The macro's syntax lines, each followed by "\r\n".
CString SyntaxTextOf(const ZelMacro* macro);
// Replaces the macro's syntax lines by the text's (upper-cased unless told otherwise, empty lines
// skipped), registers their forms and sets the syntax-check flag.
void ApplySyntaxText(GlVar context, ZelMacro* macro, const std::string& text, bool active,
                     bool upperCase = true);

// The macro's description, its lines joined with "\r\n".
CString DescriptionTextOf(GlVar context, const ZelMacro* macro);
// Stores the text as the macro's description; an empty text for a macro without one changes nothing.
void ApplyDescription(GlVar context, const ZelMacro* macro, const CString& text);

} // namespace quintar
