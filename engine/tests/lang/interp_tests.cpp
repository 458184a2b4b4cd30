/*
 * Parses single statements into trees, compiles and runs whole macros in a test context, and
 * compares results, errors, call frames and built statement records with expected ones. Most run
 * tests wrap a few lines between a macro header and RETURN (R), so a body hands its result over in
 * the local R, and a statement that fails shows by R keeping its earlier value. Globals and
 * families belong to the context, so they last from one run to the next within a test. Hooks and
 * statement handlers are plain functions that report through file-scope variables, which a test
 * sets or clears before it runs. Many tests run one macro or reuse one record several times,
 * because kept look-ups, frames and records show their faults from the second use on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "lang/env.h"
#include "lang/families.h"
#include "lang/reswords.h"
#include "lang/statements.h"
#include "macro_fixture.h"

using namespace zel::lang;
using langtest::LangFixture;

namespace {

// ------------------------------------------------------------------------------------------------
// Statement texts and their trees.

struct StmtCase {
    const char* text;
    const char* tree;
    // Drops the priority of operators: x=2+3*4 then gives ((2 + 3) * 4).
    bool leftToRight = false;
};

// The tree text shows what parsing settles: names are folded to upper case, text contents keep
// theirs, a label before a colon wraps the statement after it, and a leading "!" stays in front.
// The number behind a command word is its reserved word code, as in OUTPUT#11 and SPLIT#442, so a
// change to the codes shows up here too.
TEST(Statements, GoldenTrees) {
    const StmtCase cases[] = {
        {"A = 1 + 2 * 3", "ASSIGN A = (1 + (2 * 3))"},
        {"x=2+3*4", "ASSIGN X = ((2 + 3) * 4)", true},
        {"!SYSTEM.CODE_SPACE = 0", "!ASSIGN SYSTEM.CODE_SPACE = 0"},
        {"REGISTER.[SYSTEM.SPINDLE_NAME].VALUE = s", "ASSIGN REGISTER.[SYSTEM.SPINDLE_NAME].VALUE = S"},
        {"a[i+1] = 'It''s'", "ASSIGN A[(I + 1)] = 'It's'"},
        {"global.wplane_axis[k,j+1] = 1", "ASSIGN GLOBAL.WPLANE_AXIS[K,(J + 1)] = 1"},
        {"T = \"a \\\"b\\\" c:\\d\"", "ASSIGN T = 'a \"b\" c:\\d'"},
        {"IF (X > 1 AND NOT Y)", "IF ((X > 1) AND (NOT Y))"},
        {"  while (i < 10)", "WHILE (I < 10)"},
        {"CASE (CLDATAM, CLDATAN.1)", "CASE CLDATAM, CLDATAN.1"},
        {"'START':IF (A)", "LABEL 'START': IF A"},
        {"\"X\": B = 2", "LABEL 'X': ASSIGN B = 2"},
        {"-2: B = 1", "LABEL -2: ASSIGN B = 1"},
        {"DEFAULT:", "LABEL DEFAULT:"},
        {"ALL (V = REGISTER)", "ALL V = REGISTER"},
        {"RETURN", "RETURN"},
        {"RETURN (A + 1)", "RETURN (A + 1)"},
        {"CALL (GOTO/1, X, 'T')", "CALL GOTO/1, X, 'T'"},
        {"CALL(RAPID/)", "CALL RAPID/"},
        {"OUTPUT (MODE.SPINDLE.OFF, NEWLIN)", "CMD OUTPUT#11(MODE.SPINDLE.OFF, NEWLIN)"},
        {"SEQNO (START=10, INCR=5, ON)", "CMD SEQNO#18(START=10, INCR=5, ON)"},
        {"SPLIT (',', T, A, B)", "CMD SPLIT#442(',', T, A, B)"},
        {"STOP", "CMD STOP#10"},
        {"ENDIF", "ENDIF"},
        {"*  Comment keeps its case", "COMMENT"},
        {"   ", "EMPTY"},
        {"!DISPLAY ('x')", "!CMD DISPLAY#13('x')"},
    };
    for (const StmtCase& c : cases) {
        StmtPtr s;
        StmtError err;
        // Stops the test on failure, since the statement is dereferenced on the next line.
        ASSERT_TRUE(ParseLine(c.text, c.leftToRight, s, err)) << c.text << " -> " << err.message;
        EXPECT_EQ(DumpStmt(*s), c.tree) << c.text;
    }
}

// ------------------------------------------------------------------------------------------------
// Syntax errors of broken macros: line numbers and texts.

class SyntaxErrors : public LangFixture {};

TEST_F(SyntaxErrors, ListInCheckMode) {
    struct Case {
        const char* source;
        // Expected entries as "line:text", in the order of the list; one compile can report
        // several.
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"M/*\nIF (A)\nB = 1\nRETURN", {"4:missing ENDIF"}},
        {"M/*\nB = 1\nENDIF\nRETURN", {"3:ENDIF without IF"}},
        {"M/*\nELSE\nRETURN", {"2:ELSE without IF"}},
        {"M/*\n  * after blanks\nRETURN", {"2:statement expected"}},
        {"M/*\nA = (1 + 2\nRETURN", {"2:unbalanced parentheses"}},
        {"M/*\nA = 'abc\nRETURN", {"2:unterminated text"}},
        {"M/*\nFOO (1)\nRETURN", {"2:unknown statement FOO"}},
        {"M/*\nSEQNO (START=1, BOGUS)\nRETURN", {"2:unknown option BOGUS"}},
        {"M/*\nALL (V = SPINDLE)\nENDALL\nRETURN", {"2:unknown option SPINDLE"}},
        {"M/*\nIF A\nENDIF\nRETURN", {"2:wrong number of arguments for IF"}},
        {"M/*\nJUMP (NOWHERE)\nRETURN", {"2:label NOWHERE not found"}},
        {"M/*\nJUMP (L1)\nIF (1)\nLABEL (L1)\nENDIF\nRETURN", {"2:label L1 not found"}},
        {"M/*\nA = 1 % 2\nRETURN", {"2:unexpected character %"}},
        {"M/*\nBREAK\n'X': A = 1\nRETURN", {"2:BREAK without WHILE", "3:'X' without CASE"}},
        {"M/*\nWHILE (1)\nCASE (A)\n*\nRETURN", {"5:missing ENDCASE", "5:missing ENDWHILE"}},
        {"M/*\nA = 1 + $\n   2\nB = * 2\nRETURN", {"4:statement expected"}},
        {"M/*\nSORT (N, G, 'X', 3, X + 1, ORDER=2)\nRETURN", {"2:unknown option (X + 1)", "2:unknown option ORDER"}},
        {"M/*\nPRIORITY (X, Y, 3, MACHINE.Z)\nRETURN", {"2:unknown option 3", "2:unknown option MACHINE.Z"}},
        {"M/*\nWPLANE (ON, TOOL, 1, SIDEWAYS, 1)\nRETURN", {"2:unknown option SIDEWAYS"}},
        {"M/*\nWPLANE (ON, MODE=1)\nRETURN", {"2:unknown option MODE"}},
        {"M/*\nWPLANE (ON, AXIS, 'A', 1, AXIS, 'B', 2, AXIS, 'C', 3, AXIS, 'D', 4)\nRETURN",
         {"2:wrong number of arguments for WPLANE"}},
        {"M/*\nSEQUENCE (NAME='S1', ACTIVE=TWICE)\nRETURN", {"2:unknown option TWICE"}},
        {"M/*\nSEQUENCE (NAME='S1', SPEED=2, X, Y)\nRETURN", {"2:unknown option SPEED"}},
        {"M/*\nTRACE (SOMETIMES)\nTRACE (1)\nRETURN", {"2:unknown option SOMETIMES", "3:unknown option 1"}},
        {"M/*\nTRACE ()\nTRACE (BREAK)\nTRACE (ON, 2)\nTRACE (BREAK, 2, 3)\nRETURN",
         {"2:wrong number of arguments for TRACE", "3:wrong number of arguments for TRACE",
          "4:wrong number of arguments for TRACE", "5:wrong number of arguments for TRACE"}},
    };
    // The switch takes no context, so it must be turned off again at the end, or later tests would
    // collect errors in the list instead of getting them through the callback.
    ZelAPI_POST_SetSynChk(1);
    for (const Case& c : cases) {
        ZelMacro* m = Add(c.source);
        // Starts the case with an empty list, so the errors compared below come from this compile
        // alone.
        ZelAPI_POST_SetSynList(ctx, nullptr);
        EXPECT_EQ(ZelAPI_POST_DoComp(ctx, m->first), 0) << c.source;
        // A macro with a syntax error has no compiled form at all, not a partial one.
        EXPECT_EQ(m->compiled, nullptr);
        std::vector<std::string> got;
        for (ZelSyntaxError* e = ctx->syntaxErrors; e; e = e->next) got.push_back(std::to_string(e->line) + ":" + e->text);
        EXPECT_EQ(got, c.errors) << c.source;
        // The list is handed over before the context's pointer to it is cleared; the other way
        // round the argument would already be null.
        ZelAPI_POST_DspCheck(ctx->syntaxErrors);
        ZelAPI_POST_SetSynList(ctx, nullptr);
    }
    ZelAPI_POST_SetSynChk(0);
    EXPECT_TRUE(errors().empty()) << "check mode reports through the list only";
}

// With check mode off the same kind of fault arrives at the error callback, without its line
// number, and the context's list stays null.
TEST_F(SyntaxErrors, OutsideCheckModeGoToTheErrorCallbackAndGoodMacrosCompile) {
    ZelMacro* bad = Add("BAD/*\nENDWHILE\nRETURN");
    EXPECT_EQ(ZelAPI_POST_DoComp(ctx, bad->first), 0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "ENDWHILE without WHILE");
    EXPECT_EQ(ctx->syntaxErrors, nullptr);
    ZelMacro* good = Add("GOOD/*\nA = 1 + $\n  2\nSEQNO (START = 5, ON)\nRETURN");
    EXPECT_EQ(ZelAPI_POST_DoComp(ctx, good->first), 1);
    EXPECT_NE(good->compiled, nullptr);
    // Three steps from the header lead to SEQNO, because the continuation "  2" keeps a line
    // record of its own. The parsed command hangs on the line it was written on.
    ASSERT_NE(good->first->next->next->next->stmt, nullptr);
    EXPECT_STREQ(good->first->next->next->next->stmt->major, "SEQNO");
    // Frees by the first and last line, yet the macro's compiled form has to be gone afterwards
    // too.
    ZelAPI_POST_FrComp(good->first, good->last);
    EXPECT_EQ(good->compiled, nullptr);
}

// Statements with option words that compile, and the flag words the programs read back.
TEST_F(SyntaxErrors, OptionWordsGiveTheFlagWord) {
    struct Case {
        const char* line;
        unsigned flags;
    };
    const Case cases[] = {
        {"GET_REPEAT (SAME, TRANS, ROTX, POINTS, 3, INCLUDE, 'A|B')", 0x2 | 0x4},
        {"GET_REPEAT (SAME, ALL)", 0x1 | 0x800},
        {"OPTIMIZE (CIRCLE, 1, ACTIVE, 1, TANGENT, 0)", 0x1 | 0x2 | 0x400},
        {"CUT (PART, TOOL, TOOL.TIP)", 3},
        {"CUT (PART, TOOL, SPINDLE.ORIGIN)", 1},
        {"WPLANE (ON,TOOL,1,MACHINE,1,INDEPENDENT,0,BACK,0,ONCE,0,CHANGE,0,MACRO,0,LINEAR,0,RAPID,0,CYCLE,0)",
         0x1 | 0x8 | 0x10},
        {"WPLANE (OFF,IJK,1,PLANE,1,VECTOR,1,INDEPENDENT,1,BACK,1,ONCE,1,CHANGE,1,MACRO,1,LINEAR,1,RAPID,1,CYCLE,1)",
         0x100 | 0x10000 | 0x4000 | 0x200 | 0x400 | 0x2 | 0x4 | 0x40 | 0x800 | 0x1000 | 0x2000},
        {"WPLANE (ON,TOOL,1,AXIS,\"B\",0,1,0,-120.0000,120.0000,0.0010,AXIS,\"C\",0,0,1,-360,360,0.001,CHANGE,1)",
         0x1 | 0x8 | 0x4},
        {"SORT (N, G, X, 'F', MODE.SPINDLE.ON, 3)", 0},
        {"PRIORITY (Z, X, 'Y')", 0},
        {"PRIORITY ()", 0},
        {"SEQUENCE (NAME=\"S1\", ACTIVE=ONCE, FORCE_ALL=1, SEQNO_ALL=ON, CONDITION_ALL=\"A>1\")", 0},
        {"SEQUENCE (NAME=\"S1\", FORCE=0, SEQNO=OFF, CONDITION=\"B\", X, Y)", 0},
    };
    ZelAPI_POST_SetSynChk(1);
    for (const Case& c : cases) {
        // The statement is put on the second line, which is why it is read back below through
        // first->next.
        ZelMacro* m = Add(std::string("M/*\n") + c.line + "\nRETURN");
        ZelAPI_POST_SetSynList(ctx, nullptr);
        EXPECT_EQ(ZelAPI_POST_DoComp(ctx, m->first), 1) << c.line;
        // A failed compile would otherwise show just a return value of 0; this adds the error
        // texts while the list still exists.
        for (ZelSyntaxError* e = ctx->syntaxErrors; e; e = e->next) ADD_FAILURE() << c.line << ": " << e->text;
        ZelAPI_POST_DspCheck(ctx->syntaxErrors);
        ZelAPI_POST_SetSynList(ctx, nullptr);
        ASSERT_NE(m->first->next->stmt, nullptr) << c.line;
        EXPECT_EQ(m->first->next->stmt->flags, c.flags) << c.line;
    }
    ZelAPI_POST_SetSynChk(0);
}

// ------------------------------------------------------------------------------------------------
// Evaluation through running macros.

// A family over a map, with a fixed item list.
class MapFamily : public Family {
public:
    // Keyed by the whole path with the family name in front, such as "REGISTER.X.VALUE".
    std::map<std::string, Value> values;
    bool Get(GlVar, const std::string& path, Value& out, EvalError& err) override {
        auto it = values.find(path);
        if (it == values.end()) {
            err = {kMsgUndefined, path};
            return false;
        }
        out = it->second;
        return true;
    }
    // Accepts unknown paths and creates them, so an assignment to this family cannot fail.
    bool Set(GlVar, const std::string& path, const Value& v, EvalError&) override {
        values[path] = v;
        return true;
    }
    // The items do not depend on the stored values: ALL (V = REGISTER) goes through X, Y, Z even
    // when the map is empty.
    void List(GlVar, std::vector<std::string>& items) override { items = {"X", "Y", "Z"}; }
};

// Any end other than a normal return gives "status", whether the cause was STOP or the loop guard;
// tests that care look at the errors as well. Reals are written by textForm with six decimals, so
// 7 / 2 reads "r:3.500000".
std::string Show(const RunResult& r) {
    if (r.status != RunStatus::Returned) return "status";
    if (!r.hasValue) return "none";
    const char* k = r.value.kind == ZV_INT ? "i:" : r.value.kind == ZV_REAL ? "r:" : r.value.kind == ZV_TEXT ? "t:" : "?:";
    return k + textForm(r.value);
}

class Runs : public LangFixture {
protected:
    void SetUp() override {
        LangFixture::SetUp();
        auto fam = std::make_unique<MapFamily>();
        // The context owns the family after the move below, and this pointer merely looks into it.
        // A test that registers another REGISTER family has to clear it.
        family = fam.get();
        RegisterFamily(ctx, "REGISTER", std::move(fam));
    }
    // Runs "T/*", body, "RETURN (R)" with the statement text as CLDATA.
    std::string Run(const std::string& body, const char* stmt = "T/", bool leftToRight = false) {
        // Set on each call, so a left-to-right case does not change the mode of the case after it.
        ctx->settings->leftToRight = leftToRight ? 1 : 0;
        ZelMacro* m = Add("T/*\n" + body + "\nRETURN (R)");
        ZelStatement* s = ParseStatement(stmt);
        RunResult r = RunMacro(ctx, m, s);
        // Freed before the result is shown, so a returned value must not point into the statement.
        FreeStatement(s);
        return Show(r);
    }
    MapFamily* family = nullptr;
};

// Runs the bodies in one context, so globals and family values set by one row are still there for
// the rows after it; rows that use them assign them first. Expected errors are not looked at here:
// a failing assignment is visible by R keeping the value set before, as in "R = 0" followed by "R
// = 'ab' * 2".
TEST_F(Runs, EvaluationTable) {
    struct Case {
        // Loops appear in many bodies because the second pass goes through look-ups kept by the
        // first. In the flag row each of two passes adds 1 for 0.5 and 1000 for 3 and nothing for
        // the two zeros, which gives 2002.
        const char* body;
        const char* result;
        bool leftToRight = false;
        // The statement the macro is run for. CLDATAN counts its numbers, CLDATAM its minor words
        // and CLDATA its arguments of either sort, with item 0 as the count. GOTO/1,,2,TOOL,'txt'
        // has two numbers, one word and four arguments, the empty place not counted, hence 2 * 100
        // + 1 * 10 + 4 = 214.
        const char* stmt = "T/";
    };
    // A CASE selector with several values runs the block once per value: CLDATAM of
    // CYCLE/DRILL,2.0,RAPTO,0.1,IPM,10 gives DRILL, RAPTO and IPM in turn and so "DRI". BREAK ends
    // the whole CASE, not just the current value, which is why 'LAST' adds nothing in the "r."
    // row. Subscripts are rounded to the nearest element: A[2] + A[2.6] is 4 + 9 = 13.
    // One-subscript and two-subscript elements of a name live side by side.
    const Case cases[] = {
        // Precedence in both modes.
        {"R = 2 + 3 * 4", "i:14"},
        {"R = 2 + 3 * 4", "i:20", true},
        {"R = 2 ^ 3 ^ 2", "r:512.000000"},
        {"R = 2 ^ 3 ^ 2", "r:64.000000", true},
        {"R = 10 - 4 - 3", "i:3"},
        {"R = -2 ^ 2", "r:4.000000"},
        {"R = 1 + 2 = 3 AND 2 < 1 OR 1", "i:1"},
        {"R = 1 + 2 = 3 AND 2 < 1 OR 1", "i:1", true},
        // Conversions.
        {"R = 7 / 2", "r:3.500000"},
        {"R = 2147483647 + 1", "r:2147483648.000000"},
        {"R = 'T' + 5", "t:T5"},
        {"R = 'T' + 2.5", "t:T2.500000"},
        {"R = '12' * 2", "i:24"},
        {"R = 0\nR = 'ab' * 2", "i:0"},
        {"R = 'abc' < 'abd'", "i:1"},
        {"R = '10' = 10", "i:1"},
        {"R = 'x' <> 1", "i:1"},
        {"R = 'x' = 1", "i:0"},
        {"R = 1 = 1.0000000001", "i:1"},
        // The same rules on locals (the numeric fast path).
        {"I = 2147483647\nR = I + 1", "r:2147483648.000000"},
        {"A = -2147483647 - 1\nR = -A", "r:2147483648.000000"},
        {"A = 1000000000\nB = 1000000001\nR = (A = B) * 10 + (A < B)", "i:10"},
        {"A = 1.5\nB = 1.5000000000001\nR = (A = B) * 10 + (A < B) + (B >= A) * 100", "i:110"},
        {"A = 7\nB = 2\nR = A / B", "r:3.500000"},
        {"X = 2\nR = X ^ 2 + X / 4", "r:4.500000"},
        {"A = 2.5\nR = A * 2 + 1", "r:6.000000"},
        {"A = 3\nR = -A + (A > 2) * 10 - (NOT A) + (A <> 3 OR A) * 100", "i:107"},
        {"A = 'T'\nR = A + 5", "t:T5"},
        {"A = '12'\nB = 2\nR = A * B - B", "i:22"},
        {"A = 5\nZ = 0\nR = 1\nR = A / Z", "i:1"},
        {"R = 1\nR = NOPE + 1", "i:1"},
        {"I = 0\nR = 0\nWHILE (I < 5)\nR = R + I * I - 0\nI = I + 1\nENDWHILE", "i:30"},
        // Truthiness.
        {"R = 0\nIF ('')\nR = 1\nELSE\nR = 2\nENDIF", "i:2"},
        {"R = 0\nIF ('x')\nR = 1\nELSE\nR = 2\nENDIF", "i:1"},
        {"R = 0\nIF (0.0)\nR = 1\nENDIF", "i:0"},
        {"R = 0\nIF (UNSET)\nR = 1\nELSE\nR = 2\nENDIF", "i:2"},
        {"R = 2 AND 'x'", "i:1"},
        {"R = NOT ''", "i:1"},
        // CASE over multi-valued selectors: every minor word in order, first matching label each.
        {"R = ''\nCASE (CLDATAM)\n'DRILL': R = R + 'D'\n'RAPTO': R = R + 'R'\n'IPM': R = R + 'I'\nDEFAULT: R = R + '?'\nENDCASE",
         "t:DRI", false, "CYCLE/DRILL, 2.0, RAPTO, 0.1, IPM, 10"},
        {"R = ''\nCASE (CLDATAN.1, CLDATAN.3)\n2: R = R + 'a'\n10:\nR = R + 'b'\nDEFAULT: R = R + 'x'\nENDCASE",
         "t:ab", false, "CYCLE/DRILL, 2.0, RAPTO, 0.1, IPM, 10"},
        {"R = ''\nCASE (CLDATAM, 'LAST')\n'rapto':\nR = R + 'r'\nBREAK\n'last': R = R + 'L'\nENDCASE\nR = R + '.'",
         "t:r.", false, "CYCLE/DRILL,RAPTO"},
        {"R = ''\nCASE ('A')\n'B': R = 'b'\nENDCASE\nR = R + '-'", "t:-"},
        // Statement lists.
        {"R = CLDATAN.0 * 100 + CLDATAM.0 * 10 + CLDATA.0", "i:214", false, "GOTO/1,,2,TOOL,'txt'"},
        {"R = CLDATA + CLDATA.5 + CLDATAM + CLDATAM.TOOL + CLDATAM.OFF", "t:GOTOtxtTOOL10", false, "GOTO/1,2,TOOL,X,'txt'"},
        {"R = CLDATAN.2 * 10 + CLDATAN.01", "r:21.000000", false, "GOTO/1,TOOL,2"},
        {"R = CLDATAM.2 + CLDATA.2 + CLDATAM.0", "t:XTOOL2", false, "GOTO/1,TOOL,X"},
        {"R = 1\nR = CLDATAN.3", "i:1", false, "GOTO/1,TOOL,2"},
        // The same CLDATAN.k assignment again, through the look-up its first run kept.
        {"I = 0\nR = 0\nWHILE (I < 2)\nX = CLDATAN.2\nR = R * 10 + X\nI = I + 1\nENDWHILE", "r:22.000000", false,
         "GOTO/1,TOOL,2"},
        {"R = 1\nI = 0\nWHILE (I < 2)\nR = CLDATAN.3\nI = I + 1\nENDWHILE", "i:1", false, "GOTO/1,TOOL,2"},
        {"R = 1\nR = CLDATAM.1", "i:1", false, "GOTO/1,2"},
        {"GLOBAL.L = CLDATAM\nR = GLOBAL.L", "t:TOOL", false, "GOTO/1,TOOL"},
        {"R = CLDATAN.RIGHT.IPM + CLDATAN.RIGHT.RAPTO.0 + CLDATAN.RIGHT.NONE", "r:11.000000", false,
         "CYCLE/DRILL, 2.0, RAPTO, 0.1, IPM, 10"},
        // A global changing kind: integer, real, text and back (a number is written over in place).
        {"GLOBAL.Q = 1\nGLOBAL.Q = 2.5\nR = GLOBAL.Q * 2", "r:5.000000"},
        {"GLOBAL.Q = 2.5\nGLOBAL.Q = 7\nR = GLOBAL.Q * 2", "i:14"},
        {"GLOBAL.Q = 4\nGLOBAL.Q = 'T'\nGLOBAL.Q = GLOBAL.Q + 'U'\nR = GLOBAL.Q", "t:TU"},
        {"GLOBAL.Q = 'T'\nGLOBAL.Q = 3\nR = GLOBAL.Q + 1", "i:4"},
        // A global flag tested through its kept look-up: reals and integers, zero and not.
        {"I = 0\nR = 0\nWHILE (I < 2)\nGLOBAL.Q = 0.5\nIF (GLOBAL.Q)\nR = R + 1\nENDIF\nGLOBAL.Q = 0.0\nIF (GLOBAL.Q)\n"
         "R = R + 10\nENDIF\nGLOBAL.Q = 0\nIF (GLOBAL.Q)\nR = R + 100\nENDIF\nGLOBAL.Q = 3\nIF (GLOBAL.Q)\nR = R + 1000\n"
         "ENDIF\nI = I + 1\nENDWHILE",
         "i:2002"},
        // Indirection and arrays.
        {"SYSTEM.SPINDLE_NAME = 's'\nGLOBAL.S = 5\nR = GLOBAL.[SYSTEM.SPINDLE_NAME]", "i:5"},
        {"I = 2\nR = CLDATAN.[I]", "r:20.000000", false, "GOTO/10,20"},
        {"I = 1\nWHILE (I <= 3)\nA[I] = I * I\nI = I + 1\nENDWHILE\nR = A[2] + A[2.6]", "i:13"},
        // Two subscripts: their own elements beside the one-subscript ones, locals and families alike.
        {"I = 2\nA[I,1] = 5\nA[2] = 7\nA[1,2] = 1\nR = A[2,1] * 10 + A[2.4] + A[1,I] * 100", "i:157"},
        {"J = 3\nGLOBAL.M[1,J] = 4\nGLOBAL.M[1] = 2\nR = GLOBAL.M[1,3] * GLOBAL.M[1] + EXIST('GLOBAL.M[3,1]') + EXIST('GLOBAL.M[1,3]') * 10", "i:18"},
        {"R = 0\nA[1,1] = 1\nR = A[1,'X']", "i:0"},
        {"REGISTER.X.VALUE = 3\nV = 'x'\nR = REGISTER.[V].VALUE", "i:3"},
        {"R = ''\nALL (V = REGISTER)\nR = R + V\nENDALL", "t:XYZ"},
        {"R = ''\nALL (V = REGISTER)\nIF (V = 'Y')\nBREAK\nENDIF\nR = R + V\nENDALL", "t:X"},
        // Loops, jumps, built-ins.
        {"R = 0\nWHILE (1)\nR = R + 1\nIF (R = 5)\nBREAK\nENDIF\nENDWHILE", "i:5"},
        {"R = 0\nLABEL (AGAIN)\nR = R + 1\nJUMP (DONE)\nR = 100\nLABEL (DONE)", "i:1"},
        {"SPLIT (',', 'a,b,c', X, Y)\nR = X + Y", "t:ab"},
        {"R = SPRINT('%d-%.2f-%s%%', 3.7, 2.5, 'x')", "t:3-2.50-x%"},
        {"R = STRSTR('ABCD', 'CD') * 10 + STRLEN(STREXT('ABCD', 2, 2))", "i:32"},
        {"R = EXIST(GLOBAL.NOPE) + EXIST(SYSTEM.UNIT) * 2", "i:2"},
        {"R = GETENV('HOME') + ISIDENT('A_1') + ISIDENT('1A')", "t:10"},
        {"R = BCD(12) + 0 * 1", "i:18"},
        {"R = BIN(5)", "t:101"},
        {"R = 1\nRETURN (7)\nR = 2", "i:7"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.body, c.stmt, c.leftToRight), c.result) << c.body;
}

// SUB sees its own temporary values, so GLOBAL.Y becomes 5 + 3 = 8. Back in the caller GLOBAL.X is
// 1 again and GLOBAL.NEW is gone, which gives 1 * 100 + 8 + 0 = 108. The same restoring has to
// work for a family value, which goes back through the family's own Set.
TEST_F(Runs, CallsFramesAndTemporaryAssignments) {
    // "!" assignments of the callee are restored when it returns; new ones disappear.
    Add("SUB/*\n!GLOBAL.X = 5\n!GLOBAL.NEW = 3\n!REGISTER.X.MODAL = 'N'\nGLOBAL.Y = GLOBAL.X + GLOBAL.NEW\nRETURN");
    // The function mark lets an expression call the macro, with the arguments as its statement:
    // F(20) is 20 * 2 + 1 = 41 and F(1, 2) is 1 * 2 + 2 = 4, together 45.
    Add("F/*\nRETURN (CLDATAN.1 * 2 + CLDATAN.0)", ZM_POST | ZM_FUNCTION);
    Add("PEEK/*\nGLOBAL.SEEN = EXIST(LOC)\nRETURN");
    family->values["REGISTER.X.MODAL"] = Value::text("Y");
    EXPECT_EQ(Run("GLOBAL.X = 1\nCALL (SUB/)\nR = GLOBAL.X * 100 + GLOBAL.Y + EXIST(GLOBAL.NEW)"), "i:108");
    EXPECT_EQ(textForm(family->values["REGISTER.X.MODAL"]), "Y");
    EXPECT_EQ(Run("R = F(20) + F(1, 2)"), "r:45.000000");
    EXPECT_EQ(Run("LOC = 1\nCALL (PEEK/)\nR = GLOBAL.SEEN"), "i:0") << "a callee does not see its caller's locals";
    // The callee reads the numbers of its statement, integers and reals, and their count.
    Add("SUM/*\nGLOBAL.S = CLDATAN.1 + CLDATAN.2 * 10 + CLDATAN.3 * 100 + CLDATAN.0 * 1000\nRETURN");
    // 1 + 2.5 * 10 - 3 * 100 + 3 * 1000 = 2726. The weights make a swapped, lost or stale argument
    // change a different digit.
    EXPECT_EQ(Run("Z = -3\nCALL (SUM/1, 2.5, Z)\nR = GLOBAL.S"), "r:2726.000000");
    EXPECT_EQ(Run("CALL (SUM/0.5, 0, -1)\nR = GLOBAL.S"), "r:2900.500000");
    // A CALL without a macro reports an error but does not end the run, so R is still returned.
    EXPECT_EQ(Run("R = 0\nCALL (MISSING/1)"), "i:0");
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().back(), "no macro for statement MISSING/1");
    // After all the runs, the failed call included, the frame stack must be back at its bottom and
    // the depth at 0.
    EXPECT_EQ(ctx->frames->top, ctx->frames->bottom);
    EXPECT_EQ(ctx->run->depth, 0);
}

// Calls made one after another and nested take the memory of finished calls: each frame shows
// its own locals in the order they were set, the value slots start unset, the loops from zero.
std::vector<std::string> g_frameLocals;
void OnCallStack(int push, const char* head, const char*, void* frame) {
    // Reports are taken when a frame is popped, since its list of locals is complete by then.
    if (push) return;
    std::string names = std::string(head) + ":";
    for (const ZelStrNode* n = static_cast<ZelFrame*>(frame)->localNames; n; n = n->next)
        names += std::string(n->text) + (n->next ? "," : "");
    g_frameLocals.push_back(names);
}

// SUB runs three times, twice from T and once from OUTER, and adds 3 each time, so 9 shows that
// the loop variable started from zero in each reused frame. The nested SUB comes before OUTER in
// the expected list because it returns first.
TEST_F(Runs, FramesMadeAgainFromFinishedCalls) {
    Add("SUB/*\nIF (CLDATAN.1 = 1)\nA_LONGER_LOCAL_NAME_THAN_MOST = 1\nB = 2\nELSE\nC = EXIST(B)\n"
        "ENDIF\nI = 0\nWHILE (I < 3)\nI = I + 1\nENDWHILE\nGLOBAL.SUM = GLOBAL.SUM + I\nRETURN");
    Add("OUTER/*\nZ = 1\nCALL (SUB/1)\nY = 2\nRETURN");
    g_frameLocals.clear();
    // The hook takes no context, so it is removed right after the run and cannot record frames of
    // other tests.
    ZelAPI_LoadCallStackCallback(&OnCallStack);
    EXPECT_EQ(Run("GLOBAL.SUM = 0\nCALL (SUB/1)\nCALL (SUB/2)\nCALL (OUTER/)\nR = GLOBAL.SUM"), "i:9");
    ZelAPI_LoadCallStackCallback(nullptr);
    EXPECT_EQ(g_frameLocals, (std::vector<std::string>{"SUB/*:A_LONGER_LOCAL_NAME_THAN_MOST,B,I",
                                                       "SUB/*:C,I", "SUB/*:A_LONGER_LOCAL_NAME_THAN_MOST,B,I",
                                                       "OUTER/*:Z,Y", "T/*:R"}));
}

// One frame for call after call of one macro: the local names of each call in its own order, when
// the call before set the same locals, the first of them only, others, or names made at run time.
TEST_F(Runs, FrameLocalNamesOfCallAfterCall) {
    // The argument decides which locals are set: 1 gives K, B and I; 3 puts C in the place of B; 2
    // adds L[2]; values above 3 give L[K] and L[1]. An array element is listed under its finished
    // name, so L[K] with K = 4 appears as L[4].
    Add("SUB/*\nK = CLDATAN.1\nIF (K = 3)\nC = 3\nENDIF\nIF (K < 3)\nB = 2\nENDIF\nIF (K = 2)\nL[K] = 1\nENDIF\n"
        "IF (K > 3)\nL[K] = 1\nL[1] = 1\nENDIF\nI = 1\nRETURN");
    g_frameLocals.clear();
    ZelAPI_LoadCallStackCallback(&OnCallStack);
    // The order of the calls is the point: a repeat of the same set, then a change to another one
    // and back, then names made at run time, whose spelling differs between the calls with 4 and
    // 5.
    EXPECT_EQ(Run("CALL (SUB/1)\nCALL (SUB/1)\nCALL (SUB/3)\nCALL (SUB/1)\nCALL (SUB/2)\nCALL (SUB/4)\n"
                  "CALL (SUB/5)\nCALL (SUB/2)\nCALL (SUB/1)\nR = 1"),
              "i:1");
    ZelAPI_LoadCallStackCallback(nullptr);
    EXPECT_EQ(g_frameLocals, (std::vector<std::string>{"SUB/*:K,B,I", "SUB/*:K,B,I", "SUB/*:K,C,I", "SUB/*:K,B,I",
                                                       "SUB/*:K,B,L[2],I", "SUB/*:K,L[4],L[1],I",
                                                       "SUB/*:K,L[5],L[1],I", "SUB/*:K,B,L[2],I", "SUB/*:K,B,I", "T/*:R"}));
}

// The statement a CALL makes (its text names it when no macro takes it), one call after another
// so that each is made over the parts of the one before.
TEST_F(Runs, CallStatementsOneAfterAnother) {
    // Numbers are written with up to fifteen digits, so 0.1 + 0.2 becomes 0.3. A name without a
    // value travels as a word, as in MISSING/X, while V, which holds a text, is replaced by 'v'.
    // Long and short statements take turns, so parts reused from a longer one must not leave a
    // tail behind.
    const std::pair<const char*, const char*> cases[] = {
        {"CALL (MISSING/1, 2.5, ON, 'a b', V)", "MISSING/1,2.5,ON,'a b','v'"},
        {"CALL (MISSING/)", "MISSING/"},
        {"CALL (MISSING/0.1 + 0.2, 1/3, -7, 2^40)", "MISSING/0.3,0.333333333333333,-7,1099511627776"},
        {"CALL (MISSING/10^20, 0.000015, -25/100000000, 0.0001)", "MISSING/1e+20,1.5e-05,-2.5e-07,0.0001"},
        {"CALL (MISSING/NEWLIN, 'a much longer text than the ones before it, to need more room', 3)",
         "MISSING/NEWLIN,'a much longer text than the ones before it, to need more room',3"},
        {"CALL (MISSING/x)", "MISSING/X"},
        {"CALL (MISSING/1, 2, 3.25, -4, 5, 6, 7, 8)", "MISSING/1,2,3.25,-4,5,6,7,8"},
        {"CALL (MISSING/1, 2, 3, 4, 5, 6, 7, 8, 0, -0.5)", "MISSING/1,2,3,4,5,6,7,8,0,-0.5"},
    };
    for (const auto& c : cases) {
        // Emptied so that the last error below can come from this call alone.
        errors().clear();
        EXPECT_EQ(Run(std::string("V = 'v'\nR = 0\n") + c.first), "i:0") << c.first;
        ASSERT_FALSE(errors().empty()) << c.first;
        EXPECT_EQ(errors().back(), std::string("no macro for statement ") + c.second) << c.first;
    }
}

// A statement's argument list is the one its instruction kept from the last run: each run sees
// its own words and values only, also when the same statement runs again inside one of its
// arguments (a function macro that posts it once more).
std::vector<std::string> g_printed;
// Writes one argument as a letter and its text: w for a bare word, t for a text, n for a number, ?
// for other kinds. The entry ends in ";", or in "!;" when the argument still carries something
// from an earlier value, so a plain comparison of the lines also catches leftovers that the text
// form would hide.
bool RecordPrint(GlVar, int, const ZelStatement*, const std::vector<StmtArg>& args, EvalError&) {
    std::string line;
    for (const StmtArg& a : args) {
        const Value& v = a.value;
        line += a.word.empty() ? (v.kind == ZV_TEXT ? "t:" : v.isNumber() ? "n:" : "?:") + textForm(v) : "w:" + a.word;
        // Left over from another value: a text, reals, a record.
        bool leftOver = (v.kind != ZV_TEXT && !v.s.empty()) || v.rec || (!a.word.empty() && v.kind != ZV_UNDEF);
        // Places in v beyond those the kind uses must be zero; coordinates of an earlier point
        // under a number would be found here.
        for (int k = realCount(v.kind); k < 12; ++k) leftOver = leftOver || v.v[static_cast<size_t>(k)] != 0;
        line += leftOver ? "!;" : ";";
    }
    // Stored when the handler runs, after the arguments have been worked out, so nested statements
    // are listed before the one that contains them.
    g_printed.push_back(line);
    return true;
}

// P/2 evaluates DEEPER(2) as the third argument of its PRINT, and DEEPER calls P/1, which runs the
// very same PRINT while the outer list is half filled. The inner line with 1 therefore comes
// first, and the outer one must still show 2 and its own texts afterwards.
TEST_F(Runs, StatementArgumentsAreMadeAgainOnEveryRun) {
    RegisterStatement(ctx, kPrint, &RecordPrint);
    // NEWLIN is set as a local just for arguments above 0, so the same argument is a text in one
    // run and a bare word in another.
    Add("P/*\nIF (CLDATAN.1 > 0)\nNEWLIN = 'set'\nENDIF\nR = 0\nPRINT (NEWLIN, CLDATAN.1, DEEPER(CLDATAN.1), 'end')\nRETURN (1)");
    // Returns a point, a value with reals, so that an argument list used again has something to
    // leave behind.
    Add("DEEPER/*\nR = 0\nIF (CLDATAN.1 > 1)\nCALL (P/CLDATAN.1 - 1)\nENDIF\nRETURN (POINT(1, 2, 3))", ZM_POST | ZM_FUNCTION);
    g_printed.clear();
    EXPECT_EQ(Run("CALL (P/0)\nCALL (P/2)\nCALL (P/0)\nR = 1"), "i:1");
    // Takes the recorder out again; a null handler ends the registration.
    RegisterStatement(ctx, kPrint, nullptr);
    // The inner run (P/1) finishes first; the word is a value while the local of that name is set.
    EXPECT_EQ(g_printed, (std::vector<std::string>{"w:NEWLIN;n:0.000000;?:1.000000,2.000000,3.000000;t:end;",
                                                   "t:set;n:1.000000;?:1.000000,2.000000,3.000000;t:end;",
                                                   "t:set;n:2.000000;?:1.000000,2.000000,3.000000;t:end;",
                                                   "w:NEWLIN;n:0.000000;?:1.000000,2.000000,3.000000;t:end;"}));
}

// A local of a frame made again from a finished call holds its new value only, whatever the
// call before left in it (a text, reals, a number).
TEST_F(Runs, LocalsOfAFrameMadeAgainHoldTheirNewValueOnly) {
    RegisterStatement(ctx, kPrint, &RecordPrint);
    // The argument picks the kind of V, and the calls below go from text to number, to point, to
    // number and to number again. W is a number in each call, so its place is checked for
    // disturbance as well.
    Add("Q/*\nIF (CLDATAN.1 = 1)\nV = 'abc'\nENDIF\nIF (CLDATAN.1 = 2)\nV = POINT(1, 2, 3)\nENDIF\n"
        "IF (CLDATAN.1 = 0)\nV = 5\nENDIF\nW = 2.5\nPRINT (V, W)\nRETURN");
    g_printed.clear();
    EXPECT_EQ(Run("CALL (Q/1)\nCALL (Q/0)\nCALL (Q/2)\nCALL (Q/0)\nCALL (Q/0)\nR = 1"), "i:1");
    RegisterStatement(ctx, kPrint, nullptr);
    EXPECT_EQ(g_printed, (std::vector<std::string>{"t:abc;n:2.500000;", "n:5;n:2.500000;",
                                                   "?:1.000000,2.000000,3.000000;n:2.500000;", "n:5;n:2.500000;",
                                                   "n:5;n:2.500000;"}));
}

// Numbers in built statements read as "%.15g" writes them: edge values of the layout (fixed or
// exponent, the 15-digit limit, zero, subnormal, huge) and a sweep of values of all sizes.
TEST(StatementRecords, BuiltNumbersReadAsPrintfWritesThem) {
    // 999999999999999 is the largest integer of fifteen digits, and 1e15 and above switch to an
    // exponent. 0.0001 is still written in fixed form, while 0.00001 becomes 1e-05.
    std::vector<double> values = {0.1 + 0.2, 1.0 / 3, 2.0 / 3, 1e15, 1e14, 999999999999999.0, 123456789012345.0,
                                  1234567890123456.0, 0.0001, 0.00001, 0.00012345, 1e-4 * 0.999999, -0.0, 0.0,
                                  5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 1e100, 1e-100, 2.5,
                                  -7.125, 100, 1e21, 0.05, 12.3456789, -1234.5, 9.999999999999999e14, 0.3};
    // A constant start makes the sweep produce the same numbers on each run, so a mismatch can be
    // reproduced.
    unsigned long long seed = 12345;
    auto next = [&] {
        // Relies on unsigned arithmetic wrapping modulo 2^64. The shift drops the eleven low bits,
        // the weakest ones of such a generator, and leaves 53 bits, as many as a double holds
        // exactly.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 11;
    };
    for (int k = 0; k < 20000; ++k) {
        // Lies from 0 up to but not including 1, and the division by 2^53 is exact.
        double unit = static_cast<double>(next()) / static_cast<double>(1ULL << 53);
        // Scales by powers of two from -100 to 99, which covers both the fixed and the exponent
        // layout.
        double scaled = std::ldexp(unit, static_cast<int>(next() % 200) - 100);
        values.push_back(k % 2 ? scaled : -scaled);
        // Up to six significant digits with the decimal point moved: 123456 with k % 7 = 2 is
        // divided by 10^3 and gives 123.456.
        values.push_back(std::round(unit * 1e6) / std::pow(10.0, 1 + k % 7));  // as CL files write them
    }
    std::vector<std::string> wrong;
    for (double d : values) {
        ZelStatement* s = BuildStatement("N", {Value::real(d)}, {});
        char want[64];
        std::snprintf(want, sizeof want, "%.15g", d);
        // The parameter's own text and the text of the whole statement are stored separately, so
        // both are compared with printf's.
        if (std::string(s->params[0].text) != want || std::string(s->text) != std::string("N/") + want)
            wrong.push_back(std::string(want) + " written as " + s->params[0].text);
        FreeStatement(s);
        // Five mismatches are enough to see a pattern and keep the failure message readable. The
        // record has been freed by this point, so leaving the loop loses nothing.
        if (wrong.size() == 5) break;
    }
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

// Records kept whole for the next statement of as many numbers come back as new ones would:
// texts, numbers, kinds, no key, the other fields cleared; any other statement takes their parts.
TEST(StatementRecords, RecordsKeptWholeAreMadeAsNewOnes) {
    // Builds an argument list of plain values and, if a word is given, puts it last. The word
    // carries an undefined value, the same form the statement handlers receive.
    auto args = [](std::initializer_list<Value> vs, const char* word = nullptr) {
        std::vector<StmtArg> a;
        for (const Value& v : vs) a.push_back(StmtArg{"", "", v});
        if (word) a.push_back(StmtArg{"", word, Value{}});
        return a;
    };
    // Flattens a record into one line: text, major word, then code, flags, line number and whether
    // source lines hang on it, then kind and text per parameter. In the expected strings kind 1 is
    // a number, 3 a text and 4 a word.
    auto form = [](const ZelStatement* s) {
        std::string f = std::string(s->text) + "|" + s->major + "|" + std::to_string(s->code) + "," +
                        std::to_string(s->flags) + "," + std::to_string(s->lineNo) + "," + (s->lines ? "L" : "-");
        for (int k = 0; k < s->nparams; ++k)
            f += "|" + std::to_string(s->params[k].kind) + ":" + s->params[k].text + (s->params[k].key ? "+key" : "");
        return f;
    };
    struct Case {
        std::vector<StmtArg> a;
        const char* major;
        const char* want;
    };
    // The order matters, because a record is made over one that an earlier row gave back.
    // Neighbouring rows agree in the number of arguments but differ in length, kind or major word;
    // LONGMAJORWORD and LONGMAJORWORE differ in the last letter, so a check of the length alone
    // would keep the wrong word.
    const std::vector<Case> cases = {
        {args({Value::real(1.5), Value::integer(-2)}), "GOTO", "GOTO/1.5,-2|GOTO|0,0,0,-|1:1.5|1:-2"},
        {args({Value::real(0.25), Value::real(1e-7)}), "FEDRAT", "FEDRAT/0.25,1e-07|FEDRAT|0,0,0,-|1:0.25|1:1e-07"},
        {args({Value::real(3)}), "SPINDL", "SPINDL/3|SPINDL|0,0,0,-|1:3"},
        {args({Value::real(12345.678), Value::integer(7)}), "GOTO", "GOTO/12345.678,7|GOTO|0,0,0,-|1:12345.678|1:7"},
        {args({Value::real(4)}, "ON"), "COOLNT", "COOLNT/4,ON|COOLNT|0,0,0,-|1:4|4:ON"},
        {args({Value::text("AB"), Value::real(2)}), "PPRINT", "PPRINT/'AB',2|PPRINT|0,0,0,-|3:AB|1:2"},
        {args({Value::real(9), Value::real(8)}), "GOTO", "GOTO/9,8|GOTO|0,0,0,-|1:9|1:8"},
        // As many arguments as the record kept whole, but not all numbers of a short text.
        {args({Value::real(6)}, "ON"), "GOTO", "GOTO/6,ON|GOTO|0,0,0,-|1:6|4:ON"},
        {args({Value::real(5), Value::real(4)}), "GOTO", "GOTO/5,4|GOTO|0,0,0,-|1:5|1:4"},
        {args({Value::real(7), Value::real(1e-320)}), "GOTO",
         "GOTO/7,9.99988867182683e-321|GOTO|0,0,0,-|1:7|1:9.99988867182683e-321"},
        {args({Value::integer(3), Value::real(-2.5)}), "GOTO", "GOTO/3,-2.5|GOTO|0,0,0,-|1:3|1:-2.5"},
        // The record kept whole taken again: longer numbers, a major word of the same length.
        {args({Value::real(1)}), "MOVE", "MOVE/1|MOVE|0,0,0,-|1:1"},
        {args({Value::real(-123456.125)}), "MOVE", "MOVE/-123456.125|MOVE|0,0,0,-|1:-123456.125"},
        {args({Value::real(2)}), "MOVF", "MOVF/2|MOVF|0,0,0,-|1:2"},
        {args({Value::real(2)}), "LONGMAJORWORD", "LONGMAJORWORD/2|LONGMAJORWORD|0,0,0,-|1:2"},
        {args({Value::real(0.5)}), "LONGMAJORWORE", "LONGMAJORWORE/0.5|LONGMAJORWORE|0,0,0,-|1:0.5"},
        {args({Value::real(3)}), "LONGMAJORWORE", "LONGMAJORWORE/3|LONGMAJORWORE|0,0,0,-|1:3"},
        {args({Value::real(4)}), "M", "M/4|M|0,0,0,-|1:4"},
        {args({Value::real(5)}), "N", "N/5|N|0,0,0,-|1:5"},
        // Numbers of more than 15 digits, zeros and the far ends, kept whole and taken again.
        {args({Value::real(0.1 + 0.2)}), "N", "N/0.3|N|0,0,0,-|1:0.3"},
        {args({Value::real(0.0)}), "N", "N/0|N|0,0,0,-|1:0"},
        {args({Value::real(-0.0), Value::real(1.0 / 3)}), "GOTO",
         "GOTO/-0,0.333333333333333|GOTO|0,0,0,-|1:-0|1:0.333333333333333"},
        {args({Value::real(-1.2345678901234567e-300), Value::real(-1.7976931348623157e308)}), "GOTO",
         "GOTO/-1.23456789012346e-300,-1.79769313486232e+308|GOTO|0,0,0,-|1:-1.23456789012346e-300|"
         "1:-1.79769313486232e+308"},
        {args({Value::real(2), Value::real(-4.9e-324)}), "GOTO",
         "GOTO/2,-4.94065645841247e-324|GOTO|0,0,0,-|1:2|1:-4.94065645841247e-324"},
    };
    // Outlives both rounds, so in the second one even the first row can be built from records left
    // by the first round.
    StatementPool pool;
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            ZelStatement* s = BuildStatement(c.major, c.a, &pool);
            // Without a pool the record is made from nothing and serves as the reference for the
            // one taken from the pool.
            ZelStatement* fresh = BuildStatement(c.major, c.a, nullptr);
            EXPECT_EQ(form(s), c.want);
            EXPECT_EQ(form(s), form(fresh));
            // The two records go different ways: this one is freed, the other is handed back to
            // the pool below.
            FreeStatement(fresh);
            // What a handler may leave behind is not seen by the next record.
            s->code = 5;
            s->flags = 3;
            s->lineNo = 9;
            // From here on the record belongs to the pool and must not be freed or used through s.
            pool.Keep(s);
        }
}

// IF on a GLOBAL number compared with a number constant takes the branch the comparison's value
// gives: integers and reals, the comparison tolerance, a text, a variable that is not there.
TEST_F(Runs, IfOnAComparedGlobalTakesTheBranchOfTheComparison) {
    // "1 + 1e-12" lies within the comparison tolerance of 1, so it must count as equal in both
    // forms. The null entry stands for a variable that was not set.
    const char* values[] = {"0", "1", "-2", "2.5", "1 + 1e-12", "'abc'", nullptr};
    const char* ops[] = {"=", "<>", "<", "<=", ">", ">="};
    const char* constants[] = {"0", "1", "2.5", "-2"};
    for (const char* v : values)
        for (const char* op : ops)
            for (const char* c : constants) {
                std::string set = v ? std::string("GLOBAL.G = ") + v + "\n" : "";
                // The missing variable needs a name of its own, because GLOBAL.G keeps its value
                // from earlier rounds in the same context.
                std::string cmp = std::string(v ? "GLOBAL.G " : "GLOBAL.NEVER ") + op + " " + c;
                errors().clear();
                // R starts at 7, so a comparison that fails gives neither 0 nor 1 and is expected
                // to take the ELSE branch below.
                std::string value = Run(set + "R = 7\nR = (" + cmp + ")");
                size_t valueErrors = errors().size();
                errors().clear();
                // Three times: the later ones read the variable where the first one found it.
                std::string branch = Run(set + "R = 0\nN = 0\nWHILE (N < 3)\nIF (" + cmp +
                                         ")\nR = R + 1\nELSE\nR = R - 1\nENDIF\nN = N + 1\nENDWHILE");
                // Three passes add 1 each or take 1 away each, so a mixed result such as 1 or -1
                // would show that a later pass chose differently from the first.
                EXPECT_EQ(branch, value == "i:1" ? "i:3" : "i:-3") << cmp << " with " << (v ? v : "none");
                // The comparison is evaluated three times in the loop against once in the
                // assignment, so it must report three times as many errors.
                EXPECT_EQ(errors().size(), 3 * valueErrors) << cmp;
            }
}

// A macro keeps its look-ups of GLOBAL variables, of families and of statement items from run to
// run: a variable removed and made again, the globals reset, a family replaced or removed and
// another statement are all seen.
TEST_F(Runs, KeptLookUpsFollowVariableAndFamilyChanges) {
    // The macro is added once and run by its pointer, so whatever it keeps from a run is still
    // there in the next; Runs::Run would add a new macro for each run.
    ZelMacro* m = Add("T/*\nGLOBAL.B = GLOBAL.A + CLDATAN.1\nREGISTER.X.VALUE = GLOBAL.B\nRETURN (REGISTER.X.VALUE)");
    auto run = [&](const char* stmt = "T/1") {
        ZelStatement* s = ParseStatement(stmt);
        RunResult r = RunMacro(ctx, m, s);
        FreeStatement(s);
        return Show(r);
    };
    ZelEnv* g = GlobalEnv(ctx);
    SetVar(g, "GLOBAL.A", Value::integer(1));
    EXPECT_EQ(run(), "r:2.000000");
    RemoveVar(g, "GLOBAL.A");
    RemoveVar(g, "GLOBAL.B");
    SetVar(g, "GLOBAL.A", Value::integer(10));
    // 10 + 1. A look-up still tied to the removed variable would not find the new value.
    EXPECT_EQ(run(), "r:11.000000");
    ASSERT_NE(FindVar(g, "GLOBAL.B"), nullptr);
    EXPECT_EQ(textForm(fromRecord(FindVar(g, "GLOBAL.B")->value)), "11.000000");

    ResetGlobals(ctx);
    // The environment is asked for again after the reset instead of going on with g.
    SetVar(GlobalEnv(ctx), "GLOBAL.A", Value::integer(20));
    auto fam = std::make_unique<MapFamily>();
    MapFamily* second = fam.get();
    RegisterFamily(ctx, "REGISTER", std::move(fam));
    // The fixture's pointer refers to the family just replaced, so it is cleared.
    family = nullptr;
    EXPECT_EQ(run("T/5"), "r:25.000000");
    // The assignment must have reached the new family as well, not just the read that returned 25.
    EXPECT_EQ(textForm(second->values["REGISTER.X.VALUE"]), "25.000000");

    RegisterFamily(ctx, "REGISTER", nullptr);
    errors().clear();
    run();
    EXPECT_FALSE(errors().empty()) << "REGISTER is no longer known";
}

// A statement handler that changes the global environment while a macro runs: the macro's reads,
// tests and assignments of GLOBAL variables after it see the environment as it is then.
std::function<void(GlVar)> g_globalChange;
// Stands in for PRINT and runs whatever change the current case has stored, in the middle of the
// macro. It reports success, so the macro goes on with its next line.
bool ChangeGlobals(GlVar ctx, int, const ZelStatement*, const std::vector<StmtArg>&, EvalError&) {
    g_globalChange(ctx);
    return true;
}

TEST_F(Runs, KeptGlobalLookUpsFollowChangesMadeDuringTheRun) {
    // X holds the value 1 from before the change. A change to 100 makes the test true, the
    // assignment raises it to 101, and 101 - 1 = 100 is returned. Without a change the test fails
    // and 1 - 1 = 0 comes back. Read, test and assignment after the change thus all have to find
    // the new variable for the result to be right.
    ZelMacro* m = Add("S/*\nX = GLOBAL.A\nPRINT (1)\nIF (GLOBAL.A = 100)\nGLOBAL.A = GLOBAL.A + 1\nENDIF\n"
                      "RETURN (GLOBAL.A - X)");
    const struct {
        const char* what;
        std::function<void(GlVar)> change;
        const char* result;
    } cases[] = {
        {"nothing changed", [](GlVar) {}, "i:0"},
        {"replaced by a new environment",
         [](GlVar c) {
             // The new environment may be given the address just freed, so comparing addresses is
             // not enough to notice the change.
             FreeEnv(c->work->global);
             c->work->global = NewEnv();
             SetVar(c->work->global, "GLOBAL.A", Value::integer(100));
         },
         "i:100"},
        {"cleared and made again",
         [](GlVar c) {
             // Here the environment itself stays and its variables go, so what was kept about a
             // variable is outdated although the environment is the same one.
             ClearEnv(c->work->global);
             SetVar(c->work->global, "GLOBAL.A", Value::integer(100));
         },
         "i:100"},
        {"the variable removed and made again",
         [](GlVar c) {
             RemoveVar(c->work->global, "GLOBAL.A");
             // A real instead of an integer, so the kind of the result shows as well that the new
             // variable was read.
             SetVar(c->work->global, "GLOBAL.A", Value::real(100));
         },
         "r:100.000000"},
    };
    RegisterStatement(ctx, kPrint, &ChangeGlobals);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the case before left behind, including a GLOBAL.A raised to 101.
        ResetGlobals(ctx);
        SetVar(GlobalEnv(ctx), "GLOBAL.A", Value::integer(1));
        g_globalChange = c.change;
        ZelStatement* s = ParseStatement("S/1");
        EXPECT_EQ(Show(RunMacro(ctx, m, s)), c.result);
        FreeStatement(s);
    }
    RegisterStatement(ctx, kPrint, nullptr);
}

// A family that binds some of its paths: they are answered by their number from the first use on,
// the others by their path; RebindFamilies makes the macros bind again.
class BindingFamily : public MapFamily {
public:
    // The position of a path in this list is its number, so the list must not be reordered while
    // macros hold bindings.
    std::vector<std::string> bindable;
    int binds = 0, byPath = 0;
    std::set<std::string> pathsByPath, pathsBound;
    // Gives the position of the path in the list, or -1 to say that the path has no number and is
    // to be asked for by name.
    int Bind(GlVar, const std::string& path) override {
        ++binds;
        for (size_t k = 0; k < bindable.size(); ++k)
            if (bindable[k] == path) return static_cast<int>(k);
        return -1;
    }
    // Finds the value through the number and uses the path just for the record, so a wrong number
    // would give a wrong value and not pass unnoticed.
    bool GetBound(GlVar ctx, int slot, const std::string& path, Value& out, EvalError& err) override {
        pathsBound.insert(path);
        return MapFamily::Get(ctx, bindable[static_cast<size_t>(slot)], out, err);
    }
    bool SetBound(GlVar ctx, int slot, const std::string& path, const Value& v, EvalError& err) override {
        pathsBound.insert(path);
        return MapFamily::Set(ctx, bindable[static_cast<size_t>(slot)], v, err);
    }
    bool Get(GlVar ctx, const std::string& path, Value& out, EvalError& err) override {
        pathsByPath.insert(path);
        return MapFamily::Get(ctx, path, out, err);
    }
    bool Set(GlVar ctx, const std::string& path, const Value& v, EvalError& err) override {
        pathsByPath.insert(path);
        return MapFamily::Set(ctx, path, v, err);
    }
};

// Only REGISTER.X.VALUE can be bound; REGISTER.Y.VALUE is answered by its path. With Y at 2, the
// runs take X from 1 to 3, 5 and 7.
TEST_F(Runs, BoundFamilyPathsAreAnsweredByTheirNumber) {
    auto fam = std::make_unique<BindingFamily>();
    BindingFamily* b = fam.get();
    b->bindable = {"REGISTER.X.VALUE"};
    b->values["REGISTER.X.VALUE"] = Value::integer(1);
    b->values["REGISTER.Y.VALUE"] = Value::integer(2);
    RegisterFamily(ctx, "REGISTER", std::move(fam));
    family = nullptr;
    ZelMacro* m = Add("T/*\nREGISTER.X.VALUE = REGISTER.X.VALUE + REGISTER.Y.VALUE\nRETURN (REGISTER.X.VALUE)");
    auto run = [&] {
        RunResult r = RunMacro(ctx, m, nullptr);
        return Show(r);
    };
    EXPECT_EQ(run(), "i:3");
    // The count after the first run is the yardstick: it must stay the same in the second run and
    // double after RebindFamilies.
    int binds = b->binds;
    EXPECT_GT(binds, 0);
    EXPECT_EQ(run(), "i:5");
    EXPECT_EQ(b->binds, binds) << "bindings are kept from run to run";
    EXPECT_EQ(b->pathsBound, (std::set<std::string>{"REGISTER.X.VALUE"}));
    EXPECT_EQ(b->pathsByPath, (std::set<std::string>{"REGISTER.Y.VALUE"}));
    RebindFamilies(ctx);
    EXPECT_EQ(run(), "i:7");
    EXPECT_EQ(b->binds, 2 * binds) << "every path is bound again";
    // Paths built at run time and "!" assignments go by their path.
    b->pathsByPath.clear();
    // The path with [V] is known only when the line runs, so it has no binding. The value 7 is
    // read before the temporary assignment of 0, and both go by the path X.
    ZelMacro* d = Add("D/*\nV = 'X'\nR = REGISTER.[V].VALUE\n!REGISTER.X.VALUE = 0\nRETURN (R)");
    EXPECT_EQ(Show(RunMacro(ctx, d, nullptr)), "i:7");
    EXPECT_EQ(b->pathsByPath, (std::set<std::string>{"REGISTER.X.VALUE"}));
}

TEST_F(Runs, StopAndLaterStatements) {
    EXPECT_EQ(Run("R = 1\nSTOP\nR = 2"), "status");
    // The stop request outlasts the run that made it; BeginRun clears the way for the next one.
    EXPECT_TRUE(StopRequested(ctx));
    BeginRun(ctx);
    errors().clear();
    // OUTPUT cannot be carried out here, yet the macro runs on to R = 2. Two such statements give
    // one message.
    EXPECT_EQ(Run("R = 1\nOUTPUT (R, NEWLIN)\nOUTPUT (NEWLIN)\nR = 2"), "i:2");
    EXPECT_EQ(errors().size(), 1u) << "message 61 once per run";
}

// Built-in functions of later stages are known: not available, in runs and in display evaluations
// alike; a name nobody knows is undefined.
TEST_F(Runs, LaterBuiltinsAreNotAvailable) {
    const std::string notAvailable = "statement not available in this engine: ";
    const struct {
        const char* call;
        std::string message;
    } cases[] = {
        {"CIRCLE(1, 2, 3)", notAvailable + "CIRCLE"},
        {"LINE(1, 2)", notAvailable + "LINE"},
        {"GETAPT(1)", notAvailable + "GETAPT"},
        {"XML_OPEN('a.xml')", notAvailable + "XML_OPEN"},
        {"NOPE(1)", "undefined variable NOPE"},
    };
    for (const auto& c : cases) {
        errors().clear();
        Run(std::string("R = 0\nR = ") + c.call);
        // Compares the whole list, so a second message for the same call would fail as well.
        EXPECT_EQ(errors(), std::vector<std::string>{c.message}) << c.call;
        errors().clear();
        // The display evaluation has to give null and the same single message as the macro run
        // before it.
        EXPECT_EQ(ZelAPI_POST_EvAluaTe(ctx, c.call), nullptr);
        EXPECT_EQ(errors(), std::vector<std::string>{c.message}) << c.call;
    }
}

TEST_F(Runs, LoopGuardStopsAnEndlessLoop) {
    // The loop body is empty, so the guard has to count passes of the loop and not just statements
    // inside it.
    EXPECT_EQ(Run("R = 0\nWHILE (1)\nENDWHILE"), "status");
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().back().find("loop guard"), std::string::npos);
}

// A macro that calls itself without end: the call past the deepest one allowed is refused and the run
// stops; every frame is given back, and the next run starts from the top.
TEST_F(Runs, CallsPastTheDeepestAreRefused) {
    Add("DEEP/*\nGLOBAL.N = GLOBAL.N + 1\nCALL (DEEP/)\nRETURN");
    EXPECT_EQ(Run("GLOBAL.N = 0\nCALL (DEEP/)\nR = 1"), "status");
    // One message for the whole unwinding; the 199 callers must not add their own. Checked before
    // the next run, which could add errors.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors().back().find("loop guard"), std::string::npos);
    // Globals outlive a stopped run, so the count can be read by a second macro. That this run
    // returns normally also shows that the stop did not carry over.
    EXPECT_EQ(Run("R = GLOBAL.N"), "i:199") << "T and the DEEP calls before the one refused";
    EXPECT_EQ(CurrentMacroLine(ctx), 0);
    EXPECT_EQ(ctx->run->depth, 0);
}

// ------------------------------------------------------------------------------------------------
// Re-entrancy: a statement callback evaluates and assigns while the macro is paused.

struct Paused {
    // The callback has no parameters, so the test leaves the context here for it.
    GlVar ctx = nullptr;
    std::vector<int> lines;
    std::string seen;
};
Paused g_paused;

void OnStatement() {
    GlVar ctx = g_paused.ctx;
    g_paused.lines.push_back(ctx->debug->currentLine);
    if (ctx->debug->currentLine != 4) return;
    // Works on the paused frame: A is 1 and GLOBAL.G is 100, so 101 is seen. Both the local and
    // the global must be found.
    ZelValue* a = ZelAPI_POST_EvAluaTe(ctx, "A + GLOBAL.G");
    g_paused.seen = a ? textForm(fromRecord(a)) : "null";
    // The result of an evaluation belongs to the caller and is disposed of once its text has been
    // taken.
    ZelAPI_POST_EnvDisposItm(a);
    EXPECT_EQ(ZelAPI_POST_EvAluaTe(ctx, "F(1)"), nullptr) << "function macros are refused in display evaluations";
    EXPECT_EQ(ZelAPI_POST_EvAluaTe(ctx, "CIRCLE(1)"), nullptr);
    EXPECT_EQ(ZelAPI_POST_AssAtm(ctx, "A=41"), 1);
    // The name is found in lower case too; the 0 asks for the locals and not the globals.
    ZelValue* v = ZelAPI_POST_EnvGetVar(ctx, "a", 0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->u.i, 41);
    ZelVariable* g = ZelAPI_POST_ExistVar(ctx, "GLOBAL.G");
    ASSERT_NE(g, nullptr);
    ASSERT_NE(ctx->frames->top->localNames, nullptr);
    EXPECT_STREQ(ctx->frames->top->localNames->text, "A");
}

TEST_F(Runs, StatementCallbackEvaluatesAndAssignsWhilePaused) {
    Add("F/*\nGLOBAL.SIDE = 1\nRETURN (1)", ZM_POST | ZM_FUNCTION);
    g_paused = {};
    g_paused.ctx = ctx;
    ZelAPI_LoadPostDbmainCallback(&OnStatement);
    // The callback comes just while this switch is on, so turning it off below ends the calls for
    // later runs in this context.
    ctx->debug->debuggerOn = 1;
    EXPECT_EQ(Run("GLOBAL.G = 100\nA = 1\nR = A + 1"), "i:42");
    ctx->debug->debuggerOn = 0;
    EXPECT_EQ(g_paused.seen, "101");
    EXPECT_EQ(g_paused.lines, (std::vector<int>{2, 3, 4, 5}));
    // Compared before the evaluations below, which may report errors of their own.
    EXPECT_EQ(errors(), (std::vector<std::string>{"refused in a display evaluation: F",
                                                  "statement not available in this engine: CIRCLE"}));
    // F was refused before its first line, so the global it would have set does not exist.
    EXPECT_EQ(ZelAPI_POST_EvAluaTe(ctx, "GLOBAL.SIDE"), nullptr);
    EXPECT_EQ(ZelAPI_POST_AssAtm(ctx, "A=1"), 0) << "no assignment outside a break or run";
}

// With the debugger on, the callback comes before each statement line, whichever way the line's
// assignment or test is taken (fast form, constant, statement number, kept flag, kept number
// compared, the whole expression).
std::vector<int> g_hookLines;
void OnHookLine() {
    // Uses nothing but the context from g_paused, so the line list can be compared on its own.
    g_hookLines.push_back(g_paused.ctx->debug->currentLine);
}

TEST_F(Runs, StatementCallbackBeforeEveryKindOfLine) {
    g_paused = {};
    g_paused.ctx = ctx;
    g_hookLines.clear();
    ZelAPI_LoadPostDbmainCallback(&OnHookLine);
    ctx->debug->debuggerOn = 1;
    // B starts as 2 + 1 = 3 for the two numbers in T/5,6, and the four tests, all true, raise it
    // to 7. They differ in form: a global flag, a local number, a global number and a text.
    EXPECT_EQ(Run("GLOBAL.F = 1\nGLOBAL.N = 0\nI = 1\nA = 'x'\nB = CLDATAN.0 + 1\nIF (GLOBAL.F)\nB = B + 1\nENDIF\n"
                  "IF (I = 1)\nB = B + 1\nENDIF\nIF (GLOBAL.N = 0)\nB = B + 1\nENDIF\nIF (A = 'x')\nB = B + 1\nENDIF\n"
                  "C = CLDATAN.1\nGLOBAL.C = CLDATAN.2\nR = B",
                  "T/5,6"),
              "i:7");
    ctx->debug->debuggerOn = 0;
    ZelAPI_LoadPostDbmainCallback(nullptr);
    // The missing numbers 9, 12, 15 and 18 are the ENDIF lines, which do not get a callback.
    EXPECT_EQ(g_hookLines, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14, 16, 17, 19, 20, 21, 22}));
}

// The studio edits and recompiles a macro at a breakpoint inside it: the paused frame runs on with the
// form it started with, the next call runs the new one.
struct Recompile {
    GlVar ctx = nullptr;
    ZelMacro* macro = nullptr;
    std::vector<int> lines;
    bool done = false;
};
Recompile g_recompile;

// Plays the part of an editor at a breakpoint: adds a line behind "R = A * 10", drops the compiled
// form and compiles again, all while a frame of the macro is still in the middle of its run.
void RecompileAtLine3() {
    GlVar ctx = g_recompile.ctx;
    g_recompile.lines.push_back(ctx->debug->currentLine);
    if (ctx->debug->currentLine != 3 || g_recompile.done) return;
    g_recompile.done = true;
    ZelMacro* m = g_recompile.macro;
    ZelLine* times = m->first->next->next->next; // "R = A * 10"
    // Zeroed memory leaves the fields not set here null, so the new line starts without a parsed
    // statement.
    ZelLine* added = static_cast<ZelLine*>(std::calloc(1, sizeof(ZelLine)));
    added->text = strdup("R = R + 5");
    added->prev = times;
    added->next = times->next;
    // Must come before times->next is changed, since it reaches the old follower through it.
    times->next->prev = added;
    times->next = added;
    // The compiled form is detached from the macro here, but the paused frame still needs it to
    // finish.
    ZelAPI_POST_FrComp(m->first, m->last);
    ASSERT_EQ(m->compiled, nullptr);
    ASSERT_TRUE(Compile(ctx, m));
}

TEST_F(Runs, MacroRecompiledAtABreakpointRunsOnAndTheNextCallTakesTheEdit) {
    ZelMacro* m = Add("T/*\nA = 1\nA = A + 1\nR = A * 10\nRETURN (R)");
    g_recompile = {};
    g_recompile.ctx = ctx;
    g_recompile.macro = m;
    ZelAPI_LoadPostDbmainCallback(&RecompileAtLine3);
    ctx->debug->debuggerOn = 1;
    ZelStatement* s = ParseStatement("T/");
    EXPECT_EQ(Show(RunMacro(ctx, m, s)), "i:20") << "the paused call finishes with its own form";
    EXPECT_TRUE(g_recompile.done);
    EXPECT_EQ(g_recompile.lines, (std::vector<int>{2, 3, 4, 5}));
    g_recompile.lines.clear();
    EXPECT_EQ(Show(RunMacro(ctx, m, s)), "i:25");
    EXPECT_EQ(g_recompile.lines, (std::vector<int>{2, 3, 4, 5, 6}));
    ctx->debug->debuggerOn = 0;
    FreeStatement(s);
    EXPECT_TRUE(errors().empty());
}

// ------------------------------------------------------------------------------------------------
// Environments and value records through the C interface.

TEST_F(LangFixture, EnvironmentsAndValueRecords) {
    // A text makes an environment with a parsed statement, its words folded to upper case; the
    // empty text further down makes a plain one.
    ZelEnv* cmd = ZelAPI_POST_EnvNew(ctx, "goto/1, 2.5, tool, 'Txt'");
    ASSERT_NE(cmd, nullptr);
    ASSERT_NE(cmd->stmt, nullptr);
    EXPECT_STREQ(cmd->stmt->major, "GOTO");
    EXPECT_EQ(cmd->stmt->nparams, 4);
    ZelEnv* eval = ZelAPI_POST_EnvNew(ctx, "");
    // The record is handed over to the environment, which is why it is not disposed of here as s
    // is below.
    ZelAPI_POST_EnvAddGrabage(eval, ZelAPI_POST_EnvBuildReal(2.5));
    ZelValue* s = ZelAPI_POST_EnvBuildStr("MM");
    EXPECT_EQ(ZelAPI_POST_EnvAssItm(ctx, "system.unit", s), 1);
    // Can go at once, because the assignment made its own copy: the evaluation after it still
    // reads MM.
    ZelAPI_POST_EnvDisposItm(s);
    ZelValue* u = ZelAPI_POST_EvAluaTe(ctx, "SYSTEM.UNIT + SPRINT('%d', 2)");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->kind, ZV_TEXT);
    EXPECT_STREQ(u->u.s, "MM2");
    ZelAPI_POST_EnvDisposItm(u);
    // The last argument chooses the place: 1 looks among the globals and finds SYSTEM.UNIT, 0
    // looks for a local and does not.
    EXPECT_NE(ZelAPI_POST_EnvGetVar(ctx, "SYSTEM.UNIT", 1), nullptr);
    EXPECT_EQ(ZelAPI_POST_EnvGetVar(ctx, "SYSTEM.UNIT", 0), nullptr);
    // While this is on, failed evaluations still give null but report nothing, neither for an
    // unknown name nor for a syntax error.
    ZelAPI_POST_SetSkipError(ctx, 1);
    EXPECT_EQ(ZelAPI_POST_EvAluaTe(ctx, "NOPE + 1"), nullptr);
    EXPECT_EQ(ZelAPI_POST_EvAluaTe(ctx, "1 +"), nullptr);
    ZelAPI_POST_SetSkipError(ctx, 0);
    EXPECT_TRUE(errors().empty());
    ZelAPI_POST_EnvDisp(ctx, eval);
    ZelAPI_POST_EnvDisp(ctx, cmd);
}

// ------------------------------------------------------------------------------------------------
// Reserved words.

TEST(ReservedWords, CodesProgramsRelyOn) {
    // Pins the numbers, since programs rely on them. Words are found in either case, and an
    // unknown word such as COOLANT or an empty one gives 0, so 0 cannot serve as a code.
    const std::pair<const char*, int> codes[] = {
        {"IF", 1}, {"else", 2}, {"ENDIF", 3}, {"CASE", 4}, {"ENDCASE", 5}, {"WHILE", 6}, {"ENDWHILE", 7},
        {"OUTPUT", 11}, {"SORT", 17}, {"SEQNO", 18}, {"RETURN", 19}, {"FUNCTION", 67}, {"GLOBAL", 68},
        {"CLDATAN", 69}, {"CLDATAM", 70}, {"TAPE", 71}, {"COMPONENT", 72}, {"REFERENCE", 73}, {"HOME", 74},
        {"REGISTER", 75}, {"MODE", 76}, {"MODAL", 77}, {"GROUP", 78}, {"NOT", 79}, {"SYSTEM", 80},
        {"CIRCLE", 101}, {"SOLUTION", 93}, {"MACHINE", 94}, {"PERFORM", 115}, {"CLDATA", 121},
        {"HOOK", 149}, {"CLREADS", 155}, {"CLREADM", 156}, {"CLREADN", 157}, {"TOOL", 183}, {"NURBS", 191},
        {"XYPLANE", 192}, {"YZPLANE", 193}, {"ZXPLANE", 194}, {"ALLPLANE", 195}, {"LINE", 200},
        {"ALL", 204}, {"ENDALL", 205}, {"WPLANE", 218}, {"TANGENT", 219}, {"SCREW", 224}, {"MULTAX", 237},
        {"PLANE", 242}, {"MANIPULATE", 304}, {"TOKENIZE", 334}, {"SPIRAL", 354}, {"ABS", 400},
        {"GETENV", 443}, {"SPLIT", 442}, {"COOLANT", 0}, {"", 0},
    };
    for (const auto& [word, code] : codes) EXPECT_EQ(ZelAPI_POST_ZelgEtRes(nullptr, word), code) << word;
    EXPECT_EQ(MimicKindCode("axis"), 600);
    EXPECT_EQ(MimicKindCode("CHAIN"), 615);
}

TEST(ReservedWords, StatementWordOfALine) {
    // A label before a colon is skipped, so 'START':IF (A) gives IF. Assignments, with or without
    // "!", subscripts or a path, and comment lines give an empty word.
    const std::pair<const char*, const char*> lines[] = {
        {"   OUTPUT (X, NEWLIN)", "OUTPUT"}, {"seqno(on)", "SEQNO"}, {"'START':IF (A)", "IF"},
        {"DEFAULT: SORT (X)", "SORT"},      {"A = 1", ""},        {"REGISTER.X.VALUE=1", ""},
        {"* OUTPUT (X)", ""},               {"", ""},             {"RETURN", "RETURN"},
        {"!SYSTEM.CODE_SPACE = 0", ""},     {"A[1] = 2", ""},     {"ENDIF", "ENDIF"},
    };
    for (const auto& [line, word] : lines) {
        char* w = ZelAPI_POST_GetStmt(line, nullptr);
        // A line without a statement word gives an empty string and not null, so a caller can
        // compare and free it without a special case.
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w, word) << line;
        // The word is the caller's to free; the function takes the address of the pointer.
        ZelAPI_POST_Free(reinterpret_cast<void**>(&w));
    }
}

TEST(SyntaxForms, RegisteredFormsDecideTheCallCheck) {
    ZelMacro* m = langtest::BuildMacro("LOADTL/*\nRETURN");
    // With no forms registered there is nothing to check against, so even a null statement passes.
    EXPECT_TRUE(MatchesSyntaxForms(m, nullptr));
    GlVar ctx = zel::CreateContext();
    // FormatFunc has no macro argument and adds the form to the one the context is working on.
    ctx->prj->work = m;
    // In a form # stands for a number and words must match, whatever their case. LOADTL/3 fits the
    // second form and LOADTL/3,adjust,4 the first; LENGTH in place of ADJUST fits neither, nor
    // does a statement without arguments. One fitting form is enough.
    EXPECT_EQ(ZelAPI_POST_FormatFunc(ctx, "LOADTL/#,ADJUST,# "), 1);
    EXPECT_EQ(ZelAPI_POST_FormatFunc(ctx, "LOADTL/# "), 1);
    for (const auto& [text, ok] : std::vector<std::pair<const char*, bool>>{
             {"LOADTL/3", true}, {"LOADTL/3,adjust,4", true}, {"LOADTL/3,LENGTH,4", false}, {"LOADTL/", false}}) {
        ZelStatement* s = ParseStatement(text);
        EXPECT_EQ(MatchesSyntaxForms(m, s), ok) << text;
        FreeStatement(s);
    }
    ZelStrNode* list = ZelAPI_POST_SynAddSynTxt(nullptr, "LOADTL/N");
    // Adding to a list gives back the new node, linked to the one before, while adding to null
    // starts a list. The head has to be kept, because disposal begins there.
    EXPECT_EQ(ZelAPI_POST_SynAddSynTxt(list, "LOADTL/N,[ADJUST,N]")->prev, list);
    ZelAPI_POST_syn_dispose_syntax(list);
    ZelAPI_POST_SynDispSynFrm(m->syntaxForm);
    // Cleared after the forms are disposed of, so that dropping the macro below does not meet a
    // pointer to freed memory.
    m->syntaxForm = nullptr;
    // The context goes first, while the macro it points to as its current work still exists.
    zel::DeleteContext(ctx);
    langtest::DropMacro(m);
}

} // namespace
