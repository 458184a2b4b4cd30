/*
 * Maps words of the language to numeric codes and picks the word that a source line's statement
 * starts with. Two fixed tables, one for reserved words and one for MIMIC kinds, are turned into
 * hash maps on first use and only read afterwards. StatementWord works on the raw characters
 * without the lexer or the tables, so the word it returns needn't be reserved. That word is
 * already in upper case and can go straight to ResWordUpper, where 0 means no entry.
 */
#include "lang/reswords.h"

#include <unordered_map>

namespace zel::lang {

namespace {

struct Entry {
    const char* word;
    int code;
};

// The fixed table: codes programs rely on, and ours, fixed from the first stage on.
const Entry kWords[] = {
    {"IF", 1}, {"ELSE", 2}, {"ENDIF", 3}, {"CASE", 4}, {"ENDCASE", 5}, {"WHILE", 6}, {"ENDWHILE", 7},
    {"BREAK", 8}, {"CALL", 9}, {"STOP", 10}, {"OUTPUT", 11}, {"PRINT", 12}, {"DISPLAY", 13},
    {"LABEL", 14}, {"JUMP", 15}, {"TRACE", 16}, {"SORT", 17}, {"SEQNO", 18}, {"RETURN", 19},
    {"NEWLIN", 20}, {"DEFAULT", 21}, {"CEERROR", 22}, {"MIMIC", 23}, {"MOVE", 24}, {"UNIT", 25},
    {"USER", 26}, {"USERI", 27}, {"TABLE", 28}, {"REPORT", 29}, {"PRIORITY", 30}, {"CUT", 31},
    {"GET_REPEAT", 32}, {"OPTIMIZE", 33}, {"SEQUENCE", 34}, {"SET_NURBS", 35}, {"CLRETURN", 36},
    {"DLL", 37}, {"RUN", 38}, {"FILE", 39}, {"FOLDER", 40}, {"SUBROUTINE", 41}, {"PUSH", 42},
    {"POP", 43}, {"SETAT", 44}, {"LOCATE", 45}, {"COPY", 46}, {"DELETE", 47}, {"UPDATE", 48},
    {"ADD", 49}, {"GRAPHIC", 50}, {"APT", 51}, {"TOKEN", 52}, {"PARSER", 53}, {"PARS_GRAMMAR", 54},
    {"XML", 55}, {"ASSIGN", 56}, {"VARDEF", 57}, {"VARIABLE", 58}, {"DYNAMIC_VAR", 59},
    {"CHANNEL", 60}, {"TOOL_ALONG", 61}, {"FLEXTRACK", 62}, {"ROBOT", 63}, {"BOUND", 64},
    {"AND", 65}, {"OR", 66}, {"FUNCTION", 67}, {"GLOBAL", 68}, {"CLDATAN", 69}, {"CLDATAM", 70},
    {"TAPE", 71}, {"COMPONENT", 72}, {"REFERENCE", 73}, {"HOME", 74}, {"REGISTER", 75}, {"MODE", 76},
    {"MODAL", 77}, {"GROUP", 78}, {"NOT", 79}, {"SYSTEM", 80}, {"ON", 81}, {"OFF", 82}, {"ONCE", 83},
    {"ACTIVE", 84}, {"START", 85}, {"INCR", 86}, {"SPACE", 87}, {"ADDSPACE", 88}, {"POINTS", 89},
    {"TOLER", 90}, {"FROM", 91}, {"TO", 92}, {"SOLUTION", 93}, {"MACHINE", 94}, {"SAME", 95},
    {"TRANS", 96}, {"ROTX", 97}, {"ROTY", 98}, {"ROTZ", 99}, {"ROTCOMB", 100}, {"CIRCLE", 101},
    {"SCALE", 102}, {"COMB", 103}, {"STRING", 104}, {"IGNORE", 105}, {"INCLUDE", 106},
    {"EXCLUDE", 107}, {"PART", 108}, {"RTCP", 109}, {"ORIGIN", 110}, {"CENTER", 111}, {"TIP", 112},
    {"AXIS", 113}, {"GOTO", 114}, {"PERFORM", 115}, {"RAPID", 116}, {"NAME", 117},
    {"FORCE_ALL", 118}, {"SEQNO_ALL", 119}, {"CONDITION_ALL", 120}, {"CLDATA", 121}, {"CLREAD", 122},
    {"GET_MANIPULATE", 124}, {"GET_FRAME", 125}, {"GET_VERIFY", 126}, {"GET_GRAMMAR", 127},
    {"GETAPT", 128}, {"GETISO", 129}, {"CYCLE", 130}, {"HOOK", 149}, {"CLREADS", 155},
    {"CLREADM", 156}, {"CLREADN", 157}, {"TOOL", 183}, {"NURBS", 191}, {"XYPLANE", 192},
    {"YZPLANE", 193}, {"ZXPLANE", 194}, {"ALLPLANE", 195}, {"LINE", 200}, {"ALL", 204},
    {"ENDALL", 205}, {"WPLANE", 218}, {"TANGENT", 219}, {"SCREW", 224}, {"MULTAX", 237},
    {"PLANE", 242}, {"MANIPULATE", 304}, {"TOKENIZE", 334}, {"SPIRAL", 354},
    // Built-in functions in the order of the language description, then the later ones that have no
    // code above.
    {"ABS", 400}, {"INT", 401}, {"ROUND", 402}, {"FLOOR", 403}, {"CEIL", 404}, {"SQRT", 405},
    {"EXP", 406}, {"LOG", 407}, {"LOG10", 408}, {"POW", 409}, {"MOD", 410}, {"MIN", 411},
    {"MAX", 412}, {"SIN", 413}, {"COS", 414}, {"TAN", 415}, {"ASIN", 416}, {"ACOS", 417},
    {"ATAN", 418}, {"ATAN2", 419}, {"SINH", 420}, {"COSH", 421}, {"TANH", 422}, {"UCASE", 423},
    {"LCASE", 424}, {"STRLEN", 425}, {"STRSTR", 426}, {"STREXT", 427}, {"TRIMLEFT", 428},
    {"TRIMRIGHT", 429}, {"SPRINT", 430}, {"EXIST", 431}, {"GETTYPE", 432}, {"ISIDENT", 433},
    {"BCD", 434}, {"BIN", 435}, {"POINT", 436}, {"VECTOR", 437}, {"VECLEN", 438}, {"VECPROD", 439},
    {"VECANG", 440}, {"MATIDNT", 441}, {"SPLIT", 442}, {"GETENV", 443}, {"ARC", 444},
    {"MATRIX", 445}, {"QUATERNION", 446}, {"PROFILE", 447}, {"MATROT", 448}, {"MATPNTVEC", 449},
    {"BACKMAT", 450}, {"PNTONPLN", 451}, {"PERPTO", 452}, {"CIR2LIN", 453}, {"LINTOL", 454},
    {"COORDINATE", 455}, {"VECPERVEC", 456}, {"GETAT", 457}, {"GETATINT", 458}, {"FEEDRATE", 459},
    {"XTXN", 460},
};

// The same word can have a code in both tables: AXIS is 600 here and 113 in kWords, INCR 602 and
// 86. The caller picks the table by the lookup it calls.
const Entry kMimicKinds[] = {
    {"AXIS", 600}, {"POS", 601}, {"INCR", 602}, {"MIN", 603}, {"MAX", 604}, {"DELAY", 605},
    {"VALUE", 606}, {"REFRESH", 607}, {"ATTACH", 608}, {"FEED", 609}, {"STEP", 610},
    {"TRANSLATE", 611}, {"COLOR", 612}, {"SHOW", 613}, {"ALPHA", 614}, {"CHAIN", 615},
};

template <size_t N>
const std::unordered_map<std::string, int>& MapOf(const Entry (&entries)[N]) {
    // The map is built once, on the first call, and belongs to the template instance for N. Arrays
    // of equal length would therefore share the map of whichever came first; the two tables here
    // differ in length, and any further table must too.
    static const std::unordered_map<std::string, int> m = [&] {
        std::unordered_map<std::string, int> r;
        // emplace keeps the first entry if a word is listed twice.
        for (const Entry& e : entries) r.emplace(e.word, e.code);
        return r;
    }();
    return m;
}

std::string Upper(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '@';
}

} // namespace

// The word is looked up as it stands, so "if" gives 0 where ResWord gives 1. No table entry has
// the code 0, which keeps the result unambiguous.
int ResWordUpper(const std::string& word) {
    const auto& m = MapOf(kWords);
    auto it = m.find(word);
    return it == m.end() ? 0 : it->second;
}

int ResWord(const std::string& word) {
    return ResWordUpper(Upper(word));
}

int MimicKindCode(const std::string& word) {
    const auto& m = MapOf(kMimicKinds);
    auto it = m.find(Upper(word));
    return it == m.end() ? 0 : it->second;
}

std::string StatementWord(const std::string& line) {
    // The "*" counts as a comment mark only in the first column. An indented one also ends in "",
    // because no word can be read at it.
    if (line.empty() || line[0] == '*') return {};
    size_t p = 0, n = line.size();
    auto skipBlanks = [&] {
        while (p < n && (line[p] == ' ' || line[p] == '\t' || line[p] == '\r' || line[p] == '\n')) ++p;
    };
    skipBlanks();
    // One leading "!" and the blanks around it are passed over, so "! STOP" gives STOP.
    if (p < n && line[p] == '!') {
        ++p;
        skipBlanks();
    }
    // A case label: a quoted text, a number or DEFAULT, then ":".
    size_t q = p;
    if (q < n && (line[q] == '\'' || line[q] == '"')) {
        char quote = line[q++];
        while (q < n && line[q] != quote) ++q;
        // q now stands just past the closing quote, or at the end of the line if the quote is
        // never closed.
        if (q < n) ++q;
    } else {
        while (q < n && (IsWordChar(line[q]) || line[q] == '.' || line[q] == '-' || line[q] == '+')) ++q;
    }
    size_t r = q;
    while (r < n && (line[r] == ' ' || line[r] == '\t')) ++r;
    // Only now is it known whether the scanned piece was a label. In "10 : STOP" the ":" follows,
    // so p moves on to STOP. In "OUTPUT(A)" the scan stops at "(", so p stays and OUTPUT is read
    // again as the word. A ":" with nothing before it is no label.
    if (q > p && r < n && line[r] == ':') {
        p = r + 1;
        skipBlanks();
    }
    size_t b = p;
    while (p < n && IsWordChar(line[p])) ++p;
    std::string word = Upper(line.substr(b, p - b));
    // Nothing is left when the line is blank, ends after its label or goes on with a character
    // that can't be in a word.
    if (word.empty()) return {};
    // An assignment: the path goes on (".", "[") or "=" follows.
    size_t k = p;
    while (k < n && (line[k] == ' ' || line[k] == '\t')) ++k;
    // This test comes before any table lookup, so even a reserved word can be the target: "TOOL.X
    // = 1" and "MODE = 2" both give "". Blanks before the sign make no difference, while "OUTPUT
    // (A)" still gives OUTPUT.
    if (k < n && (line[k] == '=' || line[k] == '.' || line[k] == '[')) return {};
    return word;
}

} // namespace zel::lang
