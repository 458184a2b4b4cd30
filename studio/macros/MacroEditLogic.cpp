/*
 * Supplies the text and colours a macro editor shows: word colours, keyword help, value tips and
 * the settings document. HoverTipText joins the parts: it looks in KeywordHelpMap first, and only
 * during a debug run does it have the engine evaluate the word and pass the result to
 * FormatTipValue, which leaves pointers to PointerText. The help map and the settings text are
 * each built on first use and shared by later callers. A tip for a block pointer is not a pure
 * read, because the block is sorted and an engine setting is switched meanwhile.
 */
#include "macros/MacroEditLogic.h"

#include "debugger/EngineInterface.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace quintar {

namespace {

// Each entry ends in its dot, so GLOBAL alone does not match and GLOBAL.X does. The dot also means
// that CLDATA. does not cover CLDATAM.X, which is why CLDATAM. and CLDATAN. have entries of their
// own.
const char* const kVariablePrefixes[] = {"GLOBAL.",    "SYSTEM.",    "MODE.",    "CLDATA.",   "CLDATAM.",
                                         "CLDATAN.",   "REGISTER.",  "MACHINE.", "FUNCTION.", "SOLUTION.",
                                         "COMPONENT.", "REFERENCE.", "HOME.",    "TAPE."};

// Runs vsnprintf twice, first to measure and then to write, so the result has no fixed length
// limit. The first pass works on a copy because a va_list cannot be reused once it has been read.
// For "%d" with 42 the first pass gives 2, and the second gets a size of 3 to leave room for the
// closing null. An empty result or a format error gives an empty string.
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    return out;
}

// value must not be null; FormatTipValue checks that. The emulator flag has to match the run that
// produced the value, since the same rec pointer is read as a record with a text pointer at its
// start in one case and as a ZelBlock in the other. A null record, or outside the emulator another
// record kind, gives just the label.
std::string PointerText(GlVar context, const ZelValue* value, bool emulator) {
    void* record = value->u.p.rec;
    if (!record) return "Pointer: ";
    if (emulator) {
        // Every emulator record leads with its text.
        const char* lead = *static_cast<char* const*>(record);
        return std::string("Pointer: ") + (lead ? lead : "");
    }
    if (value->u.p.recKind != ZP_BLOCK) return "Pointer: ";
    auto* block = static_cast<ZelBlock*>(record);
    // csOnOff is set to 0 for the sort and then put back, so a mouse hover does not leave the
    // setting changed.
    const int saved = context && context->settings ? context->settings->csOnOff : 0;
    if (context) ZelAPI_POST_SetCsOnOff(context, 0);
    ZelAPI_POST_SortBlock(block);
    if (context) ZelAPI_POST_SetCsOnOff(context, saved);
    std::string text = "Pointer: ";
    // block->first is read after the sort, because sorting can change which word leads. Words G/1
    // and X/10 give "Pointer: G1 X10 ", with a space after the last word too.
    for (ZelWord* w = block->first; w; w = w->next) {
        text += w->address ? w->address : "";
        text += w->value ? w->value : "";
        text += ' ';
    }
    return text;
}

} // namespace

// The line test comes first, so GLOBAL.X on a comment line gets the comment colour. Only a star in
// the very first position counts; with a space before it the line is an ordinary one. rfind with
// position 0 accepts the prefix at the start of the word only, so MYGLOBAL.X gets no colour here.
std::optional<COLORREF> MacroWordColour(const std::string& line, const std::string& word) {
    if (!line.empty() && line[0] == '*') return kCommentColour;
    for (const char* prefix : kVariablePrefixes)
        if (word.rfind(prefix, 0) == 0) return kVariableColour;
    return std::nullopt;
}

// The entries come from the included list, and the map is built once, on the first call. Keys
// should be unique, since a repeated key would keep just one of its texts.
const std::map<std::string, std::string>& KeywordHelpMap() {
    static const std::map<std::string, std::string> help = {
#include "macros/KeywordHelp.inc"
    };
    return help;
}

// A null value gives an empty string, and so does a kind without a case. A new kind therefore
// needs a case here before its tip shows anything after the equals sign. context and emulator
// matter to pointer values only.
std::string FormatTipValue(GlVar context, const ZelValue* value, bool emulator) {
    if (!value) return std::string();
    // The geometry cases read different numbers of elements from v: 3 for a point, 4 for a plane,
    // 6 for a line, 7 for a circle, 12 for a matrix or an arc.
    const double* v = value->u.v;
    std::string text;
    switch (value->kind) {
    case ZV_REAL:
        text = Format("%f", value->u.d);
        break;
    case ZV_INT:
        text = Format("%d", value->u.i);
        break;
    case ZV_TEXT:
        text = "\"" + std::string(value->u.s ? value->u.s : "") + "\"";
        break;
    case ZV_POINTER:
        text = PointerText(context, value, emulator);
        break;
    case ZV_POINT:
        text = Format("Point: X=%f\tY=%f\tZ=%f", v[0], v[1], v[2]);
        break;
    case ZV_VECTOR:
        text = Format("Vector: X=%f\tY=%f\tZ=%f", v[0], v[1], v[2]);
        break;
    case ZV_MATRIX:
        // v holds the matrix row by row, four to a row: A[1] is v[0], B[1] is v[4] and C[4] is
        // v[11].
        text = Format("Matrix:\n\tA[1]=%f\tA[2]=%f\tA[3]=%f\tA[4]=%f\n\tB[1]=%f\tB[2]=%f\tB[3]=%f\tB[4]=%f\n"
                      "\tC[1]=%f\tC[2]=%f\tC[3]=%f\tC[4]=%f",
                      v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]);
        break;
    case ZV_LINE:
        text = Format("Line: X[1]=%f\tY[1]=%f\tZ[1]=%f\tX[2]=%f\tY[2]=%f\tZ[2]=%f", v[0], v[1], v[2], v[3],
                      v[4], v[5]);
        break;
    case ZV_CIRCLE:
        text = Format("Circle: X=%f\tY=%f\tZ=%f\tI=%f\tJ=%f\tK=%f\tR=%f", v[0], v[1], v[2], v[3], v[4], v[5],
                      v[6]);
        break;
    case ZV_PLANE:
        text = Format("Plane: A=%f\tB=%f\tC=%f\tD=%f", v[0], v[1], v[2], v[3]);
        break;
    case ZV_ARC:
        text =
            Format("Arc: X[1]=%f\tY[1]=%f\tZs=%f\tXc=%f\tYc=%f\tZc=%f\tI=%f\tJ=%f\tK=%f\tXe=%f\tYe=%f\tZe=%f",
                   v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]);
        break;
    case ZV_PROFILE: {
        const auto& p = value->u.prof;
        // Counts is the sum of the two numbers after it, so 3 points and 2 arcs show 5; the
        // elements themselves are not listed.
        text = Format("Profile: Counts=%d    Points=%d    Arcss=%d    Plane=%f,%f,%f,%f", p.points + p.arcs,
                      p.points, p.arcs, p.plane[0], p.plane[1], p.plane[2], p.plane[3]);
        break;
    }
    case ZV_QUATERNION:
        text = Format("Quaternion: W=%f\tX=%f\tY=%f\tZ=%f", v[0], v[1], v[2], v[3]);
        break;
    default:
        break;
    }
    // The dots count towards the limit: a text of 600 characters keeps its first 508 and ends up
    // at 511, while one of exactly 511 stays whole. A long quoted text loses its closing quote
    // this way. The word and equals sign that HoverTipText puts in front come on top of the limit.
    if (text.size() > kTipValueLimit) text = text.substr(0, kTipValueLimit - 3) + "...";
    return text;
}

std::string HoverTipText(GlVar context, const std::string& word, bool debugRun, bool emulator) {
    const auto& help = KeywordHelpMap();
    // Help wins over the value, so a variable named like a keyword shows its help text even during
    // a debug run.
    if (auto it = help.find(word); it != help.end()) return it->second;
    // A word that ends in a dot, such as GLOBAL., names a family without a member, so it is not
    // evaluated.
    if (!debugRun || word.empty() || word.back() == '.' || !context) return std::string();
    // value holds the engine's result until the function returns; the tip is a separate string and
    // does not point into it. An integer 5 in GLOBAL.N gives "GLOBAL.N = 5".
    EngineValue value(EvaluateForDisplay(context, word.c_str()));
    if (!value) return std::string();
    return word + " = " + FormatTipValue(context, value.get(), emulator);
}

const CString& MacroEditorSettingsXml() {
    static const CString xml = [] {
        std::string groupOne;
        // These words go into the document as they stand, separated by spaces. An added word must
        // therefore have no space, which would split it in two, and no "<" or "&", which would
        // break the XML. The group is marked caseSensitive, so the spelling here has to match the
        // case used in macros.
        for (const char* w : {"IF",
                              "ELSE",
                              "CASE",
                              "ENDCASE",
                              "ENDIF",
                              "BREAK",
                              "OUTPUT",
                              "WHILE",
                              "ENDWHILE",
                              "RETURN",
                              "ADD",
                              "ARC",
                              "ATAN2",
                              "ALL",
                              "APT",
                              "ACOS",
                              "ASIN",
                              "ATAN",
                              "ABS",
                              "ASSIGN",
                              "BACKMAT",
                              "BOUND",
                              "CALL",
                              "CEERROR",
                              "CEIL",
                              "CHANNEL",
                              "CIRCLE",
                              "CIR2LIN",
                              "CLREAD",
                              "CLRETURN",
                              "COPY",
                              "COORDINATE",
                              "COS",
                              "COSH",
                              "CUT",
                              "CYCLE",
                              "DEFAULT",
                              "DELETE",
                              "DISPLAY",
                              "DLL",
                              "DYNAMIC_VAR",
                              "ENDALL",
                              "EXIST",
                              "EXP",
                              "FEEDRATE",
                              "FILE",
                              "FLEXTRACK",
                              "FLOOR",
                              "FOLDER",
                              "GETAT",
                              "GETATINT",
                              "GETENV",
                              "GET_GRAMMAR",
                              "GET_REPEAT",
                              "GETTYPE",
                              "GETAPT",
                              "GETISO",
                              "GET_VERIFY",
                              "GET_MANIPULATE",
                              "GET_FRAME",
                              "GOTO",
                              "GRAPHIC",
                              "HOOK",
                              "INT",
                              "ISIDENT",
                              "JUMP",
                              "LABEL",
                              "LCASE",
                              "LINE",
                              "LINE_ANGLE_LINE",
                              "LINE_DIST_PARREL",
                              "LINE_PARREL",
                              "LINE_PNT_TAN_CIR",
                              "LOCATE",
                              "LINTOL",
                              "LOG",
                              "LOG10",
                              "MANIPULATE",
                              "MAX",
                              "MATIDNT",
                              "MATPNTVEC",
                              "MATRIX",
                              "MIMIC",
                              "MIN",
                              "MATROT",
                              "MOD",
                              "MOVE",
                              "OPTIMIZE",
                              "PARS_GRAMMAR",
                              "PARSER",
                              "PERFORM",
                              "PERPTO",
                              "PLANE",
                              "PNT_LINE_ARC_INTRSC",
                              "PNT_LINE_INTRSC",
                              "PNT_LINE_CIR_INTRSC",
                              "PNT_LINE_PROFILE_INTRSC",
                              "PNTONPLN",
                              "POINT",
                              "POP",
                              "PRINT",
                              "PRIORITY",
                              "PROFILE",
                              "PROFILE_GET_MAX",
                              "PROFILE_GET_MIN",
                              "PROFILE_MERGE",
                              "PROFILE_OFFSET",
                              "PROFILE_SLICE",
                              "PUSH",
                              "QUATERNION",
                              "REPORT",
                              "ROBOT",
                              "ROUND",
                              "RUN",
                              "SIN",
                              "SINH",
                              "SEQNO",
                              "SEQUENCE",
                              "SETAT",
                              "SET_NURBS",
                              "SOLUTION",
                              "SORT",
                              "SQRT",
                              "SPLIT",
                              "SUBROUTINE",
                              "STOP",
                              "SPRINT",
                              "STREXT",
                              "STRLEN",
                              "STRSTR",
                              "TABLE",
                              "TAN",
                              "TANH",
                              "TOKEN",
                              "TOOL_ALONG",
                              "TRIMLEFT",
                              "TRIMRIGHT",
                              "UPDATE",
                              "UCASE",
                              "UNIT",
                              "USER",
                              "USERI",
                              "VECANG",
                              "VECPROD",
                              "VECLEN",
                              "VECPERVEC",
                              "VECTOR",
                              "VARDEF",
                              "VARIABLE",
                              "WPLANE",
                              "XML",
                              "XML_ADD_NXT_TAG",
                              "XML_ADD_PRV_TAG",
                              "XML_ADD_TAG",
                              "XML_GET_ATTRIB_NAME",
                              "XML_GET_ATTRIB_VAL",
                              "XML_GET_CHILD_BY_NAME",
                              "XML_GET_CHILD_BY_PLACE",
                              "XML_GET_HOLDER_FILE_NAME",
                              "XML_GET_HOLDER_FILE_TITLE",
                              "XML_GET_HOLDER_TAG",
                              "XML_GET_NEXT_TAG",
                              "XML_GET_PRV_TAG",
                              "XML_GET_TAG_ATTRIB_AMOUNT",
                              "XML_GET_TAG_CHILD_AMOUNT",
                              "XML_GET_TAG_NAME",
                              "XML_GET_TAG_PARENT",
                              "XML_GET_TAG_VAL"}) {
            groupOne += w;
            groupOne += ' ';
        }
        // The delimiters "<", ">" and "&" are written as entities; "." is no delimiter, so
        // GLOBAL.X stays one word.
        std::string doc =
            "<EditorSettings>\n"
            "  <WordDelimiters> \t\n,/?&lt;&gt;;:&quot;'{}~`%^&amp;*()-+=!</WordDelimiters>\n"
            "  <SpecialDelimiters>;.{}\n</SpecialDelimiters>\n"
            "  <IntelliSenseChars>.&gt;:</IntelliSenseChars>\n"
            "  <EscapeSequences>\\&quot; \\\\</EscapeSequences>\n"
            "  <Keywords colour=\"0000ff\" caseSensitive=\"true\">" +
            groupOne +
            "</Keywords>\n"
            "  <Keywords colour=\"e00000\" caseSensitive=\"true\">SYSTEM GLOBAL SOLUTION REGISTER "
            "CLDATA CLDATAM CLDATAN CLREADM CLREADN FUNCTION MACHINE COMPONENT REFERENCE MODE "
            "GROUP TAPE</Keywords>\n"
            "  <Block start=\"&quot;\" end=\"&quot;\" colour=\"darkcyan\"/>\n"
            "  <Hyperlinks colour=\"0000ff\">http:// ftp:// mailto: news: file:// telnet: gopher: "
            "prospero: wais: nntp:</Hyperlinks>\n"
            "</EditorSettings>\n";
        return CString(doc.c_str());
    }();
    return xml;
}

} // namespace quintar
