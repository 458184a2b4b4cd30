/*
 * Builds and parses the macro lines behind the Nurbs page as plain strings, without touching a
 * document. The functions work in pairs: NurbsOptimizeState reads what NurbsOptimizeLine writes,
 * and NurbsFieldLine undoes one OUTPUT line of NurbsOutputBlock. A change to one format therefore
 * needs the matching change in its reader. NurbsCaseBlock wraps both output blocks into the full
 * CASE statement.
 */
#include "controller/NurbsText.h"

#include "zelapi.h"

#include <cstdlib>

namespace quintar::controller {
namespace {

// Also strips CR, because the field text is split at LF while its lines end in CR LF.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// blanks must not be negative: the cast would turn it into an enormous length.
std::string Pad(int blanks, const std::string& text) { return std::string(static_cast<size_t>(blanks), ' ') + text; }

} // namespace

std::string NurbsOptimizeLine(bool active) {
    return std::string("   OPTIMIZE(") + (active ? "NURBS,1,ACTIVE,1" : "NURBS,0") + ")";
}

// Returns -1 for any other line, else 1 or 0. Blanks are dropped before comparing, so spacing does
// not matter, but upper case does. For "OPTIMIZE(NURBS,1,ACTIVE,1)" the rest is "1,ACTIVE,1)",
// where atof stops at the comma and yields 1.
int NurbsOptimizeState(const std::string& line) {
    std::string packed;
    for (char c : line)
        if (c != ' ' && c != '\t') packed += c;
    const std::string head = "OPTIMIZE(NURBS,";
    if (packed.compare(0, head.size(), head) != 0) return -1;
    const std::string rest = packed.substr(head.size());
    return std::atof(rest.c_str()) != 0 ? 1 : 0;
}

// An empty field still gives the two marker lines, so the block can be found and filled later.
std::vector<std::string> NurbsOutputBlock(int block, const std::string& field) {
    const std::string n = block == 2 ? "2" : "1";
    std::vector<std::string> out{"* Menu_" + n + "-generated code start (do not remove this line)"};
    size_t pos = 0;
    while (pos <= field.size()) {
        size_t end = field.find('\n', pos);
        if (end == std::string::npos) end = field.size();
        const std::string line = Trim(field.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty()) continue;
        // Text already in double quotes is passed on as it is; other text is put in single quotes,
        // so G05 becomes OUTPUT('G05', NEWLIN).
        const bool quoted = line.size() >= 2 && line.front() == '"' && line.back() == '"';
        out.push_back(Pad(14, quoted ? "OUTPUT(" + line + ", NEWLIN)" : "OUTPUT('" + line + "', NEWLIN)"));
    }
    out.push_back("* Menu_" + n + "-generated code end (do not remove this line)");
    return out;
}

std::string NurbsFieldLine(const std::string& outputLine) {
    const size_t open = outputLine.find('(');
    if (open == std::string::npos) return {};
    std::string text = outputLine.substr(open + 1);
    // The last comma is the one before NEWLIN, so commas within the text survive: OUTPUT('A,B',
    // NEWLIN) gives A,B. Double quotes are kept, which lets NurbsOutputBlock recognise such a line
    // again.
    const size_t comma = text.rfind(',');
    if (comma != std::string::npos) text = text.substr(0, comma);
    if (!text.empty() && text.back() == '\'') text.pop_back();
    if (!text.empty() && text.front() == '\'') text.erase(0, 1);
    return text + "\r\n";
}

std::vector<std::string> NurbsCaseBlock(const std::string& before, const std::string& after) {
    std::vector<std::string> out{
        Pad(3, "CASE (CLDATAM)"),
        Pad(6, "'START':IF (GLOBAL.NURBS_ORDER AND CLDATAM.ORDER)"),
        Pad(17, "REGISTER.[GLOBAL.NURBS_ORDER].VALUE=CLDATAN.RIGHT.ORDER"),
        Pad(14, "ENDIF")};
    // Placed after the ENDIF, so these lines still belong to the 'START' case.
    for (const std::string& l : NurbsOutputBlock(1, before)) out.push_back(l);
    const std::vector<std::string> middle{
        Pad(6, "'POINT':SOLUTION(GOTO/CLDATAN.RIGHT.POINT.1,CLDATAN.RIGHT.POINT.2,CLDATAN.RIGHT.POINT.3,SYSTEM.I,"
               "SYSTEM.J,SYSTEM.K,\"MOVE\",\"REGISTER\")"),
        Pad(14, "IF (GLOBAL.NURBS_WEIGHT)"),
        Pad(17, "IF (CLDATAM.WEIGHT)"),
        Pad(20, "REGISTER.[GLOBAL.NURBS_WEIGHT].VALUE=CLDATAN.RIGHT.WEIGHT"),
        Pad(17, "ENDIF"),
        Pad(16, "!REGISTER.[GLOBAL.NURBS_WEIGHT].MODAL='N'"),
        Pad(14, "ENDIF"),
        Pad(14, "IF (GLOBAL.NURBS_KNOT)"),
        Pad(16, "IF (CLDATAM.KNOT)"),
        Pad(19, "REGISTER.[GLOBAL.NURBS_KNOT].VALUE=CLDATAN.RIGHT.KNOT"),
        Pad(16, "ENDIF"),
        Pad(15, "!REGISTER.[GLOBAL.NURBS_KNOT].MODAL='N'"),
        Pad(14, "ENDIF"),
        Pad(14, "!REGISTER.X.MODAL='N'"),
        Pad(14, "!REGISTER.Y.MODAL='N'"),
        Pad(14, "!REGISTER.Z.MODAL='N'"),
        Pad(14, "OUTPUT(MODE.MOTION.NURBS,NEWLIN)"),
        // The knots after the poles: a block of the knot alone (a pole's own knot went out with it).
        Pad(6, "'KNOT':IF (GLOBAL.NURBS_KNOT AND CLDATAM.POINT = 0)"),
        Pad(16, "REGISTER.[GLOBAL.NURBS_KNOT].VALUE=CLDATAN.RIGHT.KNOT"),
        Pad(16, "!REGISTER.[GLOBAL.NURBS_KNOT].MODAL='N'"),
        Pad(16, "OUTPUT(MODE.MOTION.NURBS,NEWLIN)"),
        Pad(14, "ENDIF"),
        Pad(8, "'END':")};
    // The middle part ends with the 'END' label, so the second output block must follow directly
    // to become its body.
    out.insert(out.end(), middle.begin(), middle.end());
    for (const std::string& l : NurbsOutputBlock(2, after)) out.push_back(l);
    out.push_back(Pad(3, "ENDCASE"));
    return out;
}

} // namespace quintar::controller
