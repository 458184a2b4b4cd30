/*
 * Turns a typed APT command form into editable rows, and those rows into engine modes, registers
 * and a macro. Apply splits the command through Parse and builds the rows; once their functions
 * and registers are filled in, Create checks the cells before it changes anything in the engine.
 * MacroLines and TestStatements parse the command again, so command has to stay as it was when
 * Apply ran: groups and rows are paired by position alone.
 */
#include "macros/NewCommand.h"

#include "macros/MacroText.h"

#include "debugger/EngineInterface.h"

#include "core/Services.h"

#include <algorithm>
#include <cctype>

namespace quintar {

namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes above 127 have where char is signed.
std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Strips blanks but not tabs. An empty or all-blank string comes back empty, which the callers
// here take as a cell not filled in.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

int Hashes(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '#'));
}

// The search resumes behind the inserted text, so a replacement that contains the pattern cannot
// loop. One pass may leave new matches: ",,,," becomes ",,". The pattern must not be empty, since
// an empty one matches at every position.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

void Message(const std::string& text) {
    AppMessageBox(text.c_str(), nullptr, 0, 64);
}

} // namespace

// Without a slash, find returns npos and the whole command is the major word.
std::string CDesignNewMacro::MajorWord() const {
    return Upper(Trim(command.substr(0, command.find('/'))));
}

// Keeps fixed one entry longer than groups. The rest "#,[ON,#],[OFF],#" gives fixed "#,", "," and
// ",#" around the groups "ON,#" and "OFF".
CDesignNewMacro::Parsed CDesignNewMacro::Parse() const {
    Parsed p;
    const size_t slash = command.find('/');
    const std::string rest = slash == std::string::npos ? std::string() : command.substr(slash + 1);
    std::string fixed;
    size_t i = 0;
    while (i < rest.size()) {
        const size_t open = rest.find('[', i);
        const size_t close = open == std::string::npos ? std::string::npos : rest.find(']', open + 1);
        // A bracket that is not closed opens no group: the remaining text, bracket included, joins
        // the fixed part.
        if (open == std::string::npos || close == std::string::npos) {
            fixed += rest.substr(i);
            break;
        }
        fixed += rest.substr(i, open - i);
        p.fixed.push_back(fixed);
        fixed.clear();
        p.groups.push_back(rest.substr(open + 1, close - open - 1));
        i = close + 1;
    }
    // Added even when empty, so that fixed[i + 1] exists for each group i, as TestStatements
    // relies on.
    p.fixed.push_back(fixed);
    return p;
}

bool CDesignNewMacro::Apply(GlVar context) {
    registerColumns = 0;
    const std::string major = MajorWord();
    for (ZelMacro* m = context ? ZelAPI_POST_GetStPntm(context) : nullptr; m; m = m->next) {
        // A macro without ZM_POST may share the major word, and one without a name cannot be
        // compared.
        if (!(m->flags & ZM_POST) || !m->name || !m->name->major) continue;
        if (Upper(m->name->major) + " " == major + " ") {
            Message(major + " " + LoadStudioString(IDS_MACRO_EXISTS).GetString());
            return false;
        }
    }
    const Parsed p = Parse();
    std::string fixedPart;
    for (const std::string& f : p.fixed)
        fixedPart += f;
    // Taking the groups out leaves their separators side by side, and one pass may not merge them
    // all: "#,,,#" first becomes "#,,#" and then "#,#".
    while (fixedPart.find(",,") != std::string::npos)
        ReplaceAll(fixedPart, ",,", ",");
    // The widest part sets the column count for all rows. With two # signs in the fixed part and
    // at most one in a group, each row gets two cells.
    registerColumns = Hashes(fixedPart);
    for (const std::string& g : p.groups)
        registerColumns = std::max(registerColumns, Hashes(g));
    rows.clear();
    for (const std::string& g : p.groups) {
        NewCommandRow row;
        size_t start = 0;
        // The bound includes g.size(), so an empty group still yields one empty token and then
        // ends at the missing comma.
        while (start <= g.size()) {
            const size_t comma = g.find(',', start);
            const std::string token =
                Trim(g.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            // The first token that is neither empty nor a bare # names the group, wherever it
            // stands: "#,ON" gives ON. A group such as "#" has no word and becomes OPTIONAL, which
            // MacroLines treats apart.
            if (!token.empty() && token != "#") {
                row.minorWord = Upper(token);
                break;
            }
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (row.minorWord.empty()) row.minorWord = "OPTIONAL";
        row.editable = Hashes(g);
        rows.push_back(row);
    }
    // A separator is enough for this row: "[ON],[OFF]" leaves "," as the fixed part, so a DEFAULT
    // row appears with nothing to type in.
    if (!fixedPart.empty()) {
        NewCommandRow row;
        row.minorWord = "DEFAULT";
        row.fixedPart = true;
        row.editable = Hashes(fixedPart);
        rows.push_back(row);
    }
    for (NewCommandRow& r : rows)
        r.registers.assign(static_cast<size_t>(registerColumns), std::string());
    return true;
}

// The checks for shared functions, engine groups and empty cells come first, so a refusal leaves
// no half-added modes or registers behind. The calls that add to the engine start after them.
bool CDesignNewMacro::Create(GlVar context) {
    if (!context) return false;
    const std::string attach = LoadStudioString(IDS_CANNOT_ATTACH).GetString();
    const std::string assigned = LoadStudioString(IDS_FUNCTION_ASSIGNED).GetString();
    for (size_t i = 0; i < rows.size(); ++i) {
        const NewCommandRow& a = rows[i];
        if (a.fixedPart || a.minorWord.empty()) continue;
        const std::string f = Upper(Trim(a.function));
        if (f.empty()) continue;
        // Comparing with the earlier rows is enough to find a pair, because the later row of the
        // two meets the earlier one.
        for (size_t j = 0; j < i; ++j) {
            const NewCommandRow& b = rows[j];
            if (!b.fixedPart && !b.minorWord.empty() && Upper(Trim(b.function)) == f) {
                Message(attach + " " + f + ", " + assigned);
                return false;
            }
        }
        // A function the engine does not know passes, as does one without a group; one that
        // already has a group is refused.
        ZelFunction* code = ZelAPI_POST_GpFunc(context, f.c_str());
        if (code && code->group) {
            Message(attach + " " + f + ", " + assigned);
            return false;
        }
    }
    // Every register cell that can be typed into must be.
    for (const NewCommandRow& r : rows)
        for (int c = 0; c < r.editable && c < static_cast<int>(r.registers.size()); ++c)
            if (Trim(r.registers[static_cast<size_t>(c)]).empty()) {
                Message(LoadStudioString(IDS_NOT_ALL_FILLED).GetString());
                return false;
            }

    const std::string major = MajorWord();
    // Looks the register up again after adding it, so the result tells whether it exists now and
    // not merely that an add was tried.
    auto ensureRegister = [&](const std::string& name) {
        if (!ZelAPI_POST_LookAddr(context, name.c_str())) ZelAPI_POST_AddAddr(context, name.c_str());
        return ZelAPI_POST_LookAddr(context, name.c_str()) != nullptr;
    };
    // The fixed part's registers as one comma list, such as "X,Y". It must be complete before the
    // group loop, which combines it with the groups' own registers.
    std::string defaults;
    for (const NewCommandRow& r : rows)
        if (r.fixedPart)
            for (const std::string& cell : r.registers) {
                const std::string reg = Upper(Trim(cell));
                if (reg.empty()) continue;
                if (ensureRegister(reg)) defaults += (defaults.empty() ? "" : ",") + reg;
            }
    for (const NewCommandRow& r : rows) {
        if (r.fixedPart || r.minorWord.empty()) continue;
        const std::string f = Upper(Trim(r.function));
        ZelAPI_POST_AdMode(context, Upper(major + "." + r.minorWord + "." + f).c_str());
        std::string list;
        for (size_t c = 0; c < r.registers.size(); ++c) {
            const std::string reg = Upper(Trim(r.registers[c]));
            if (reg.empty()) continue;
            ensureRegister(reg);
            if (c) list += ",";
            list += reg;
            if (!defaults.empty()) list += "," + defaults;
        }
        if (ZelFunction* code = f.empty() ? nullptr : ZelAPI_POST_GpFunc(context, f.c_str())) {
            // A group without registers of its own is tied to the fixed part's registers; with
            // neither, the function gets no tie.
            const std::string& tie = list.empty() ? defaults : list;
            if (!tie.empty()) {
                ZelAPI_POST_ConFuncUse(context, code, tie.c_str(), 0);
                ZelAPI_POST_ConConAddr(context, code, 0);
            }
        }
    }
    if (major.empty()) return true;

    // The major word's formal statement serves to test existing macros. The first macro of that
    // word whose head pattern accepts it becomes the work macro, and no new one is generated.
    // Without a formal statement the search is skipped and a macro is built.
    ZelFormal* formal = ZelAPI_POST_GetFormal(context, major.c_str());
    ZelMacro* accepting = nullptr;
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(context); m && formal && !accepting; m = m->next)
        if (m->headPattern && m->name && m->name->major && Upper(m->name->major) == major &&
            ZelAPI_POST_IsMacrOk(m, 0) &&
            ZelAPI_POST_MaCldCom(m->headPattern, reinterpret_cast<ZelStatement*>(formal), m->patternCount, 2))
            accepting = m;
    if (accepting) {
        SetWorkMacro(context, accepting);
    } else {
        // The macro type is a setting of the whole context, so it is put back once the lines are
        // added.
        const int savedType = context->settings->macType;
        ZelAPI_POST_SetMacType(context, 1);
        ZelLine* head = nullptr;
        for (const GeneratedLine& l : MacroLines()) {
            ZelLine* added = ZelAPI_POST_MacAddStat(context, l.text.c_str(), 1, 1, l.kind, l.place, nullptr);
            // The first line added identifies the new macro: the list is then searched for the
            // macro whose first line is this one.
            if (!head) head = added;
        }
        ZelAPI_POST_SetMacType(context, savedType);
        ZelMacro* built = nullptr;
        for (ZelMacro* m = ZelAPI_POST_GetStPntm(context); m && head; m = m->next)
            if (m->first == head) built = m;
        if (built) {
            // Indented as Auto Indent does it.
            const std::string text = MacroTextOf(built).GetString();
            // Indenting changes the text of lines but the loop below pairs old and new by
            // position, so it stops at whichever runs out first, or at the macro's last line.
            const std::vector<std::string> indented =
                SplitEditorText(AutoIndentRows(context, text, 0, 0, true));
            size_t i = 0;
            for (ZelLine* l = built->first; l && i < indented.size(); l = l->next, ++i) {
                EngineText old(l->text);
                // release() hands the new copy over to the line, which owns its text from then on.
                l->text = CopyEngineText(indented[i].c_str()).release();
                if (l == built->last) break;
            }
            // ZM_POST makes the macro one that Apply finds, so a second attempt at the same major
            // word is refused there.
            built->flags = (built->flags | ZM_POST) & ~static_cast<unsigned>(ZM_EMU);
        }
        SetWorkMacro(context, built);
    }
    if (formal) ZelAPI_POST_EnvDispFormal(formal);
    // The rows end up in the upper case used for the engine's names; blanks typed around a name
    // stay in the cells.
    for (NewCommandRow& r : rows) {
        r.minorWord = Upper(r.minorWord);
        r.function = Upper(r.function);
        for (std::string& c : r.registers)
            c = Upper(c);
    }
    SetProjectModified();
    return true;
}

// Builds the text from the rows and a fresh parse without touching the engine. The first line has
// place 1, the closing RETURN place 2 and the lines between them place 0.
std::vector<GeneratedLine> CDesignNewMacro::MacroLines() const {
    const std::string major = MajorWord();
    std::vector<GeneratedLine> lines;
    lines.push_back({major + "/*", 1, 1});
    auto add = [&](const std::string& text, int kind = 2) { lines.push_back({text, kind, 0}); };
    auto filled = [](const std::string& s) { return !Trim(s).empty(); };

    const NewCommandRow* fixedRow = nullptr;
    std::vector<const NewCommandRow*> groupRows;
    for (const NewCommandRow& r : rows) {
        if (r.fixedPart)
            fixedRow = &r;
        else
            groupRows.push_back(&r);
    }
    // g counts groups with a word, v the filled cells of the fixed part and a those of the groups.
    // Since a is counted just when v is above 0, a > 0 means that both kinds of value occur and
    // their positions must be told apart when the macro runs.
    int g = 0, v = 0, a = 0;
    for (const NewCommandRow* r : groupRows)
        if (!r->minorWord.empty()) ++g;
    if (fixedRow)
        for (const std::string& c : fixedRow->registers)
            v += filled(c) ? 1 : 0;
    if (v > 0)
        for (const NewCommandRow* r : groupRows)
            for (const std::string& c : r->registers)
                a += filled(c) ? 1 : 0;

    const Parsed p = Parse();
    int k = 0;
    if (g > 0) {
        // The generated array A marks the CLDATAN positions that a group has used; it is cleared
        // first so that unmarked positions read 0.
        if (a > 0)
            for (const char* l : {"I = 1", "WHILE(I <= CLDATAN.0)", "A[I] = 0", "I = I + 1", "ENDWHILE"})
                add(l);
        const NewCommandRow* optional = nullptr;
        int optionalBase = 0;
        bool caseOpen = false;
        for (size_t i = 0; i < p.groups.size() && i < groupRows.size(); ++i) {
            // k counts the # signs of the fixed part ahead of this group. Values of earlier groups
            // are not added, which fits a statement that carries one group at a time.
            k += Hashes(p.fixed[i]);
            if (!caseOpen) {
                add("CASE(CLDATAM)");
                caseOpen = true;
            }
            const NewCommandRow& r = *groupRows[i];
            // A group without a word has no label to match in the CASE. It is put aside with its
            // position and written after ENDCASE.
            if (r.minorWord == "OPTIONAL") {
                optional = &r;
                optionalBase = k;
                continue;
            }
            if (filled(r.function))
                add(Upper("'" + r.minorWord + "':MODE." + major + " = '" + r.minorWord + "'"));
            for (size_t j = 0; j < r.registers.size(); ++j) {
                if (!filled(r.registers[j])) continue;
                // For "#,[ON,#],[OFF],#" one fixed value precedes ON, so its first register reads
                // CLDATAN.2.
                const std::string n = std::to_string(k + static_cast<int>(j) + 1);
                if (v > 0) add("A[" + n + "] = 1");
                add(Upper("REGISTER." + Trim(r.registers[j]) + ".VALUE = CLDATAN." + n));
            }
        }
        if (caseOpen) add("ENDCASE");
        // The group without a word applies when no named group was given. With ON and OFF the line
        // reads "IF((CLDATAM.ON = 0) AND (CLDATAM.OFF = 0))".
        if (optional) {
            std::string condition;
            for (const NewCommandRow* r : groupRows) {
                if (r->minorWord == "OPTIONAL" || !filled(r->function)) continue;
                condition += (condition.empty() ? "IF((" : " AND (") + std::string("CLDATAM.") +
                             r->minorWord + " = 0)";
            }
            add(condition.empty() ? "IF()" : condition + ")");
            for (size_t j = 0; j < optional->registers.size(); ++j) {
                if (!filled(optional->registers[j])) continue;
                const std::string n = std::to_string(optionalBase + static_cast<int>(j) + 1);
                add("A[" + n + "] = 1");
                add(Upper("REGISTER." + Trim(optional->registers[j]) + ".VALUE = CLDATAN." + n));
            }
            add("ENDIF");
        }
        // Adds the # signs behind the last group, so that k becomes the number of values in the
        // whole fixed part.
        for (size_t i = p.groups.size(); i < p.fixed.size(); ++i)
            k += Hashes(p.fixed[i]);
        // The generated loop stores in B[I] the position of the I-th value that no group has
        // marked. With ON in "#,[ON,#],[OFF],#", A[2] is 1 and NUMOFDEF is 2, so B[1] becomes 1
        // and B[2] becomes 3.
        if (a > 0) {
            add("COUNT = 0");
            add("I = 0");
            add("NUMOFDEF = " + std::to_string(k), 3);
            for (const char* l :
                 {"WHILE(I < NUMOFDEF)", "I = I + 1", "NFIND = 1", "WHILE(NFIND)", "COUNT = COUNT + 1",
                  "IF(A[COUNT] = 0)", "B[I] = COUNT", "NFIND = 0", "ENDIF", "ENDWHILE", "ENDWHILE"})
                add(l);
        }
    }
    if (fixedRow) {
        int n = 0;
        for (const std::string& c : fixedRow->registers) {
            if (!filled(c)) continue;
            ++n;
            // With group values in play a fixed value's position is known only when the macro
            // runs, so it is read through B; otherwise the n-th filled cell reads value n
            // directly.
            const std::string index = a > 0 ? "[B[" + std::to_string(n) + "]]" : std::to_string(n);
            add(Upper("REGISTER." + Trim(c) + ".VALUE = CLDATAN." + index));
        }
    }
    if (outputChoice == 0)
        add(Upper("OUTPUT(MODE.MODAL." + major + ",NEWLIN)"));
    else
        add(Upper("CALL(USE1SET/\"MODE.MODAL." + major + "\",LINEAR,POSITION,NURBS,CLW,CCLW,CYCLE)"));
    lines.push_back({"RETURN", 2, 2});
    return lines;
}

// Puts group k alone between the fixed parts and numbers the # signs from left to right.
// "MAJOR/#,[ON,#],[OFF],#" gives "MAJOR/1,ON,2,3" and "MAJOR/1,OFF,2". A command without groups
// gives an empty text.
std::string CDesignNewMacro::TestStatements() const {
    const Parsed p = Parse();
    const std::string major = MajorWord();
    std::string out;
    for (size_t k = 0; k < p.groups.size(); ++k) {
        std::string body = p.fixed[0];
        for (size_t i = 0; i < p.groups.size(); ++i) {
            if (i == k) body += p.groups[i];
            // A part that is just "," separates two groups; as one group is written at a time, it
            // is dropped.
            if (p.fixed[i + 1] != ",") body += p.fixed[i + 1];
        }
        std::string statement = major + "/" + body;
        // Without values the commas have nothing to separate, so "[ON],[OFF]" gives "MAJOR/ON" and
        // "MAJOR/OFF".
        if (statement.find('#') == std::string::npos) {
            statement.erase(std::remove(statement.begin(), statement.end(), ','), statement.end());
        } else {
            int number = 0;
            std::string numbered;
            for (char c : statement)
                numbered += c == '#' ? std::to_string(++number) : std::string(1, c);
            statement = numbered;
            ReplaceAll(statement, ",,,", ",");
            ReplaceAll(statement, ",,", ",");
            // The group left out may have stood first or last. For "[ON,#],#,[OFF]" the OFF
            // statement starts as "/,1,OFF" and loses that comma, while the ON statement ends in a
            // comma that turns into a blank.
            ReplaceAll(statement, "/,", "/");
            if (!statement.empty() && statement.back() == ',') statement.back() = ' ';
        }
        out += statement + "\r\n";
    }
    return out;
}

// Takes the first macro of the word whatever its flags, unlike Apply, and marks it as a
// post-processor macro. The method is const for this object, yet it changes the engine's macro.
ZelMacro* CDesignNewMacro::ViewMacro(GlVar context) const {
    const std::string major = MajorWord();
    for (ZelMacro* m = context ? ZelAPI_POST_GetStPntm(context) : nullptr; m; m = m->next)
        if (m->name && m->name->major && Upper(m->name->major) == major) {
            SetWorkMacro(context, m);
            m->flags = (m->flags | ZM_POST) & ~static_cast<unsigned>(ZM_EMU);
            return m;
        }
    return nullptr;
}

// Without a context there is no macro list to sort, and closing goes on quietly.
void CDesignNewMacro::Finish(GlVar context) const {
    if (context) ZelAPI_POST_SortMac(context);
}

} // namespace quintar
