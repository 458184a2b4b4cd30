/*
 * Turns user text into numbered blocks of OUTPUT statements inside a command macro, and reads such
 * a block back as text. Writing goes from text to trimmed lines, to statements, to a marked and
 * guarded block that is linked in after a given macro line; reading finds the block's markers and
 * undoes the quoting. WriteNumberedBlocks puts four blocks in place together and recompiles a
 * macro it changes. The register list functions at the end only pass a request on to an installed
 * handler, held in one static.
 */
#include "settings/protocol/MenuBlocks.h"

#include <cctype>

namespace quintar::settings {
namespace {

std::string Upper(std::string s) {
    // std::toupper is undefined for negative values, so a char above 127 has to pass through
    // unsigned char.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return s.substr(a, b - a);
}

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> out;
    std::string piece;
    // CR LF ends two pieces, the second of them empty, so dropping empty pieces makes it count as
    // one break. "A", CR LF, CR LF, " B " gives "A" and "B"; blank lines of the user are lost as
    // well.
    auto flush = [&] {
        const std::string t = Trim(piece);
        if (!t.empty()) out.push_back(t);
        piece.clear();
    };
    for (char c : text) {
        if (c == '\r' || c == '\n')
            flush();
        else
            piece += c;
    }
    flush();
    return out;
}

bool IsBlockMarker(GlVar ctx, ZelLine* l, int block) {
    // The block name is upper-cased before it is handed to the marker test: block 2 is looked for
    // as "MENU_2".
    return l && l->text && ZelAPI_POST_IsMarker(ctx, l->text, Upper(MenuBlockName(block)).c_str(), "-") != 0;
}

// Deletes from start to end, both included. With just one of the two known, only that line goes,
// since the extent of the block is unknown. The end must follow the start in the list, or the walk
// runs on to the end of the list.
void RemoveRange(GlVar ctx, ZelLine* start, ZelLine* end) {
    if (start && end) {
        for (ZelLine* l = start; l;) {
            // The successor is fetched, and the end compared, before the line is deleted and can
            // no longer be read.
            ZelLine* next = l->next;
            const bool last = l == end;
            ZelAPI_POST_MacDeLine(ctx, l);
            if (last) break;
            l = next;
        }
    } else if (start || end) {
        ZelAPI_POST_MacDeLine(ctx, start ? start : end);
    }
}

MemberRegisterList& Handler() {
    static MemberRegisterList handler;
    return handler;
}

} // namespace

std::vector<std::string> SplitTextLines(const std::string& text) {
    return TextLines(text);
}

std::string MenuBlockName(int block) {
    return "Menu_" + std::to_string(block);
}

std::string MenuBlockMarker(int block, bool start) {
    return "* " + MenuBlockName(block) +
           (start ? "-generated code start (do not remove this line)"
                  : "-generated code end (do not remove this line)");
}

std::string MenuBlockGuard(int kind) {
    switch (kind) {
    case 0:
        return "   IF (GLOBAL.FTOOL = -1)";
    case 1:
        return "   IF (GLOBAL.FTOOL >= 0)";
    case 2:
        return "   IF ((GLOBAL.FTOOL = -1) AND (GLOBAL.TOOLCHG_BLOCK=0))";
    case 3:
        return "   IF ((GLOBAL.FTOOL >= 0) AND (GLOBAL.TOOLCHG_BLOCK=0))";
    default:
        return {};
    }
}

std::string MenuOutputLine(const std::string& trimmed, const char* indent) {
    // Two characters are the minimum, so that a lone double quote is not taken for both ends of an
    // expression. The text it's gives OUTPUT('it''s', NEWLIN), while "A" in double quotes goes in
    // unchanged.
    const bool expression = trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"';
    return std::string(indent) + "OUTPUT(" + (expression ? trimmed : SingleQuoted(trimmed)) + ", NEWLIN)";
}

std::string MenuLineOfOutput(const std::string& statement) {
    const size_t open = statement.find('(');
    if (open == std::string::npos) return {};
    std::string rest = statement.substr(open + 1);
    // The last comma separates the NEWLIN argument, so commas in the text survive: OUTPUT('A, B',
    // NEWLIN) gives back A, B.
    const size_t comma = rest.rfind(',');
    if (comma == std::string::npos) return {};
    rest = Trim(rest.substr(0, comma));
    if (rest.size() >= 2 && rest.front() == '\'' && rest.back() == '\'')
        return FromSingleQuoted(rest.substr(1, rest.size() - 2));
    return rest;
}

std::vector<std::string> MenuBlockLines(int block, const std::string& text, int guardKind) {
    std::vector<std::string> out{MenuBlockMarker(block, true)};
    const std::string guard = MenuBlockGuard(guardKind);
    if (!guard.empty()) out.push_back(guard);
    for (const std::string& line : TextLines(text))
        out.push_back(MenuOutputLine(line));
    if (!guard.empty()) out.push_back("   ENDIF");
    out.push_back(MenuBlockMarker(block, false));
    return out;
}

int ReadMenuBlock(GlVar ctx, const char* macroName, int block, std::string& scratch, int emulator) {
    scratch.clear();
    ZelMacro* macro = LookupMacro(ctx, macroName, 0, emulator);
    if (!macro || !macro->first) return 0;
    bool inside = false;
    for (ZelLine* l = macro->first; l; l = l->next) {
        if (IsBlockMarker(ctx, l, block)) {
            // The second marker closes the block; later lines are not read, even if the same
            // marker appears again.
            if (inside) return 1;
            inside = true;
        } else if (inside && l->text && LineStatementKind(ctx, l->text) == 11) {
            const std::string text = l->text;
            // The kind alone does not decide: the word before the parenthesis must also be OUTPUT
            // in any case. Without a parenthesis find gives npos, and the whole line is taken as
            // the word.
            const std::string word = Trim(text.substr(0, text.find('(')));
            if (Upper(word) == "OUTPUT") scratch += MenuLineOfOutput(text) + "\r\n";
        }
        if (l == macro->last) break;
    }
    return inside ? 1 : 0;
}

ZelLine* WriteMenuBlock(ZelLine* after, int block, const std::string& text, int guardKind) {
    return InsertLines(after, MenuBlockLines(block, text, guardKind));
}

BlockOutcome WriteNumberedBlocks(GlVar ctx, const char* macroName, const MenuTexts& texts,
                                 const std::vector<std::string>& body, int emulator) {
    ZelMacro* macro = LookupMacro(ctx, macroName, 0, emulator);
    if (!macro) {
        std::vector<std::string> lines;
        // The block number doubles as the guard kind. Blocks 0 and 1 stand before the body, 2 and
        // 3 after it.
        for (int b : {0, 1})
            for (const std::string& s : MenuBlockLines(b, texts[b], b))
                lines.push_back(s);
        lines.insert(lines.end(), body.begin(), body.end());
        for (int b : {2, 3})
            for (const std::string& s : MenuBlockLines(b, texts[b], b))
                lines.push_back(s);
        return CreateMacro(ctx, macroName, lines, kFixedPlacements) ? BlockOutcome::Created
                                                                    : BlockOutcome::NoMacros;
    }
    // The enclosing block and the numbered blocks in it; the macro's last line is examined too, so an
    // end marker standing last is seen.
    ZelLine* encStart = nullptr;
    ZelLine* encEnd = nullptr;
    ZelLine* start[4] = {};
    ZelLine* end[4] = {};
    for (ZelLine* l = macro->first; l; l = l->next) {
        if (l->text && ZelAPI_POST_IsMarker(ctx, l->text, "MENU", "-")) {
            if (!encStart) {
                encStart = l;
            } else {
                encEnd = l;
                break;
            }
        } else if (encStart) {
            // Numbered markers count only after the enclosing start. For each block the first one
            // met is its start and the second its end; further ones are ignored.
            for (int b = 0; b < 4; ++b)
                if (IsBlockMarker(ctx, l, b)) {
                    if (!start[b])
                        start[b] = l;
                    else if (!end[b])
                        end[b] = l;
                }
        }
        if (l == macro->last) break;
    }
    if (!encStart) {
        if (!AskCustomMacro()) return BlockOutcome::Declined;
        std::vector<std::string> lines;
        for (int b : {0, 1})
            for (const std::string& s : MenuBlockLines(b, texts[b], b))
                lines.push_back(s);
        lines.insert(lines.end(), body.begin(), body.end());
        for (int b : {2, 3})
            for (const std::string& s : MenuBlockLines(b, texts[b], b))
                lines.push_back(s);
        InsertBlockBeforeLast(macro, lines);
        RecompileIfCompiled(ctx, macro);
        return BlockOutcome::Inserted;
    }
    // The old blocks go before any new one is written. The scan stopped at the enclosing end, so
    // these ranges lie inside the enclosing block and its own markers stay valid as anchors.
    for (int b = 0; b < 4; ++b)
        RemoveRange(ctx, start[b], end[b]);
    // Blocks 0 and 1 go directly behind the enclosing start, 2 and 3 directly before its end, so
    // the lines kept from the old content end up between 1 and 2. Without an end marker all four
    // follow one another.
    ZelLine* after1 = WriteMenuBlock(WriteMenuBlock(encStart, 0, texts[0], 0), 1, texts[1], 1);
    ZelLine* after2 = WriteMenuBlock(encEnd ? encEnd->prev : after1, 2, texts[2], 2);
    // encEnd->prev is read again here, because block 2 now stands before the end marker and block
    // 3 must follow it.
    WriteMenuBlock(encEnd ? encEnd->prev : after2, 3, texts[3], 3);
    RecompileIfCompiled(ctx, macro);
    return BlockOutcome::Replaced;
}

void SetMemberRegisterListHandler(MemberRegisterList handler) {
    Handler() = std::move(handler);
}

int SetMemberRegisterList(ZelFunction* previous, ZelFunction* function, const std::vector<std::string>& add,
                          const std::vector<std::string>& takeOut) {
    if (!function || !Handler()) return 0;
    return Handler()(previous, function, add, takeOut);
}

} // namespace quintar::settings
