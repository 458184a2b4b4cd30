// Menu-generated blocks and start-up variables, as the settings dialogs read and write them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lang/interp.h"
#include "zelapi.h"

namespace {

// The engine writes marker lines of its own when it makes a block, and the tests compare those
// with these two texts character by character. A change of wording here has to match what the
// engine writes, not merely what it recognises.
const char* kStart = "* Menu-generated code start (do not remove this line)";
const char* kEnd = "* Menu-generated code end (do not remove this line)";

class MenuBlocks : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
    }
    void TearDown() override { ZelAPI_DeleteGlobalVar(ctx); }
    // Appends a macro made of head, body and a closing RETURN; head and RETURN are lines of their
    // own, so lines() lists them too. The last number is 1 for the head, 0 for a body line and 2
    // for the RETURN. The macro type is not set back afterwards.
    ZelMacro* macro(const char* head, const std::vector<const char*>& body, int macType = 1) {
        ZelAPI_POST_SetMacType(ctx, macType);
        ZelAPI_POST_MacAddStat(ctx, head, 1, 1, 1, 1, nullptr);
        for (const char* l : body) ZelAPI_POST_MacAddStat(ctx, l, 1, 1, 2, 0, nullptr);
        ZelAPI_POST_MacAddStat(ctx, "RETURN", 1, 1, 2, 2, nullptr);
        // A new macro goes to the end of the list, so the walk finds the one just built. The list
        // cannot be empty here, as the head line has just made a macro.
        ZelMacro* m = ZelAPI_POST_GetStPntm(ctx);
        while (m->next) m = m->next;
        return m;
    }
    static std::vector<std::string> lines(const ZelMacro* m) {
        std::vector<std::string> out;
        for (ZelLine* l = m->first; l; l = l->next) out.push_back(l->text);
        return out;
    }
    std::string init(const char* name, int sel = 0, int* found = nullptr) {
        char buf[256];
        // Filled without a terminator, so an empty answer has to be written by GetInit itself and
        // cannot come from memory that happened to be zero. The 256 bytes hold the 255 characters
        // copied at most and the NUL.
        std::memset(buf, 'x', sizeof buf);
        int r = ZelAPI_POST_GetInit(ctx, name, buf, sel);
        if (found) *found = r;
        return buf;
    }
    // INIT/* with a top-level value, a guarded one and a menu block.
    ZelMacro* withBlock() {
        return macro("INIT/*", {"   GLOBAL.A = 1", "   IF (GLOBAL.A = 1)", "      GLOBAL.B = 7", "   ENDIF", kStart,
                                "   GLOBAL.A = 2", "   GLOBAL.DEF = 'MIST'", "   SYSTEM.UNIT = \"MM\"", kEnd});
    }
    GlVar ctx = nullptr;
};

struct MarkerCase {
    const char* line;
    const char* kind;
    int expected;
};

class Markers : public MenuBlocks, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(Markers, StartEndOrNone) {
    const MarkerCase& c = GetParam();
    EXPECT_EQ(c.expected, ZelAPI_POST_IsMarker(ctx, c.line, c.kind, "-")) << c.line << " / " << c.kind;
}

// The kind is compared without regard to case and has to reach right up to the "-" separator: a
// Menu_0 line is no marker of MENU (0) but is one of MENU_0 (1). A comment that merely contains a
// dash gives 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, Markers,
    ::testing::Values(MarkerCase{kStart, "MENU", 1}, MarkerCase{kEnd, "MENU", 2},
                      MarkerCase{"* menu-generated code START (do not remove this line)", "MENU", 1},
                      MarkerCase{"* Menu_0-generated code start (do not remove this line)", "MENU", 0},
                      MarkerCase{"* Menu_0-generated code start (do not remove this line)", "MENU_0", 1},
                      MarkerCase{"* Menu_3-generated code end (do not remove this line)", "MENU_3", 2},
                      MarkerCase{"* Menu_1-generated code end (do not remove this line)", "MENU_2", 0},
                      MarkerCase{"   GLOBAL.A = 1", "MENU", 0}, MarkerCase{"* a comment - no marker", "MENU", 0},
                      MarkerCase{"", "MENU", 0}));

TEST_F(MenuBlocks, GetInitTakesTheBlockFirstThenTheTopLevelAndDropsOneQuotePair) {
    withBlock();
    int found = 0;
    // The top level's 1 stands first in the macro, yet the block's 2 wins: GetInit searches by
    // place. The SetSysVar tests further down get the same 2 by running the assignments in line
    // order.
    EXPECT_EQ("2", init("GLOBAL.A", 0, &found));
    EXPECT_EQ(1, found);
    EXPECT_EQ("MIST", init("global.def"));
    EXPECT_EQ("MM", init("SYSTEM.UNIT"));
    EXPECT_EQ("", init("GLOBAL.B", 0, &found));  // only assigned inside IF
    EXPECT_EQ(0, found);
    EXPECT_EQ("", init("GLOBAL.A", 1, &found));  // no emulator start-up macro
    EXPECT_EQ(0, found);
}

TEST_F(MenuBlocks, GetInitWithoutBlockAndInTheEmulatorMacro) {
    macro("INIT/*", {"   GLOBAL.A = 3", "   !GLOBAL.T = 'x'"});
    macro("INIT_REVPOST/*", {kStart, "   GLOBAL.A = 9", kEnd}, 2);
    EXPECT_EQ("3", init("GLOBAL.A"));
    EXPECT_EQ("x", init("GLOBAL.T"));
    EXPECT_EQ("9", init("GLOBAL.A", 1));
}

TEST_F(MenuBlocks, GetInitCopiesAtMost255Characters) {
    // With its quotes the text has 302 characters. The quotes do not count towards the 255:
    // cutting first would leave the opening quote and 254 letters.
    std::string longText = "'" + std::string(300, 'a') + "'";
    std::string line = "   GLOBAL.L = " + longText;
    macro("INIT/*", {line.c_str()});
    EXPECT_EQ(std::string(255, 'a'), init("GLOBAL.L"));
}

struct SetCase {
    const char* caseName;
    bool block;             // the fixture has a menu block
    const char* name;
    const char* source;
    // 1 when an existing assignment was replaced, 2 when a line was added, 0 when the call was
    // refused.
    int expected;           // SetInit's answer
    std::vector<std::string> after;  // INIT/* lines afterwards (empty: unchanged)
};

class SetInit : public MenuBlocks, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SetInit, ReplacesAppendsOrRefuses) {
    const SetCase& c = GetParam();
    ZelMacro* m = c.block ? macro("INIT/*", {"   GLOBAL.TOP = 1", kStart, "   GLOBAL.A = 2", kEnd})
                          : macro("INIT/*", {"   GLOBAL.TOP = 1"});
    std::vector<std::string> before = lines(m);
    ASSERT_TRUE(zel::lang::Compile(ctx, m));
    ctx->prj->modified = 0;
    EXPECT_EQ(c.expected, ZelAPI_POST_SetInit(ctx, c.name, c.source, 0));
    // A refusal must leave no trace: with the source "1 +" the old line of GLOBAL.A has to be
    // there afterwards, and the project does not count as changed.
    if (c.expected == 0) {
        EXPECT_EQ(before, lines(m));
        EXPECT_EQ(0, ctx->prj->modified);
        return;
    }
    EXPECT_EQ(c.after, lines(m));
    EXPECT_EQ(1, ctx->prj->modified);
    EXPECT_NE(nullptr, m->compiled);  // compiled again
    // GetInit drops the quotes, so the expected text loses them too: 'MIST' has 6 characters and
    // substr(1, 4) leaves MIST. The case with a double quote is refused and does not get here.
    EXPECT_EQ(std::string(c.source).substr(0, 1) == "'" ? std::string(c.source).substr(1, std::strlen(c.source) - 2) : c.source,
              init(c.name));
}

// An existing assignment is replaced where it stands, in the block or at the top level. A new one
// goes just above the end marker; without a block, one is made just above RETURN. The comma in
// [1,2] and the bracketed part of a COMPONENT path belong to the name. A LOCAL name, an incomplete
// expression and an open quote are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetInit,
    ::testing::Values(
        SetCase{"ReplaceInBlock", true, "GLOBAL.A", "12", 1, {"INIT/*", "   GLOBAL.TOP = 1", kStart, "   GLOBAL.A = 12", kEnd, "RETURN"}},
        SetCase{"ReplaceTopLevel", true, "GLOBAL.TOP", "1.500000", 1, {"INIT/*", "   GLOBAL.TOP = 1.500000", kStart, "   GLOBAL.A = 2", kEnd, "RETURN"}},
        SetCase{"AppendInBlock", true, "SYSTEM.NEW", "'MIST'", 2,
                {"INIT/*", "   GLOBAL.TOP = 1", kStart, "   GLOBAL.A = 2", "   SYSTEM.NEW = 'MIST'", kEnd, "RETURN"}},
        SetCase{"MakeBlock", false, "GLOBAL.NEW", "3", 2, {"INIT/*", "   GLOBAL.TOP = 1", kStart, "   GLOBAL.NEW = 3", kEnd, "RETURN"}},
        SetCase{"TwoSubscripts", true, "GLOBAL.WPLANE_AXIS[1,2]", "0.500000", 2,
                {"INIT/*", "   GLOBAL.TOP = 1", kStart, "   GLOBAL.A = 2", "   GLOBAL.WPLANE_AXIS[1,2] = 0.500000", kEnd, "RETURN"}},
        SetCase{"NotGlobal", true, "LOCAL.A", "1", 0, {}},
        SetCase{"ComponentPath", true, "COMPONENT.[SYSTEM.CUT_PART_COMPONENT].REFERENCE.DIRECTION.INTO", "'0.0,1.0,0.0'", 2,
                {"INIT/*", "   GLOBAL.TOP = 1", kStart, "   GLOBAL.A = 2",
                 "   COMPONENT.[SYSTEM.CUT_PART_COMPONENT].REFERENCE.DIRECTION.INTO = '0.0,1.0,0.0'", kEnd, "RETURN"}},
        SetCase{"DoesNotCompile", true, "GLOBAL.A", "1 +", 0, {}},
        SetCase{"UnterminatedText", true, "GLOBAL.A", "\"MM", 0, {}}),
    [](const auto& info) { return std::string(info.param.caseName); });

TEST_F(MenuBlocks, SetInitWithoutStartupMacroIsRefused) {
    macro("COOLNT/*", {});
    EXPECT_EQ(0, ZelAPI_POST_SetInit(ctx, "GLOBAL.A", "1", 0));
    EXPECT_EQ(0, ZelAPI_POST_SetInit(ctx, "GLOBAL.A", "1", 1));
}

TEST_F(MenuBlocks, BlockStatementsAreFoundReplacedAndAdded) {
    ZelMacro* m = macro("INIT/*", {"   CUT(OFF)", kStart, "   GET_REPEAT(ON, TOLER = 0.1)", "   GLOBAL.X = 4", kEnd});
    char buf[1024];
    // With "(" the call looks for a statement with an argument list and puts what stands between
    // the parentheses into buf, comma and "=" included. "MENU" and "-" limit the search to the
    // block.
    ZelLine* l = ZelAPI_POST_GetMacroLine(ctx, "INIT/*", "GET_REPEAT", "(", buf, "MENU", "-", 0);
    ASSERT_NE(nullptr, l);
    EXPECT_STREQ("ON, TOLER = 0.1", buf);
    EXPECT_EQ(nullptr, ZelAPI_POST_GetMacroLine(ctx, "INIT/*", "CUT", "(", buf, "MENU", "-", 0));  // outside the block
    EXPECT_STREQ("", buf);

    // Both setters replace a line they find in the block. For a missing name they part: SetMacLine
    // answers 0, while SetAdMaLine adds the line above the end marker and answers 1 as for a
    // replacement. GLOBAL.Z with its open parenthesis is refused, so it is absent from the list
    // below.
    EXPECT_EQ(1, ZelAPI_POST_SetAdMaLine(ctx, "INIT/*", "GET_REPEAT", "   GET_REPEAT(OFF)", "(", "MENU", "-"));
    EXPECT_EQ(1, ZelAPI_POST_SetMacLine(ctx, "INIT/*", "GLOBAL.X", "   GLOBAL.X = 5", "=", "MENU", "-"));
    EXPECT_EQ(0, ZelAPI_POST_SetMacLine(ctx, "INIT/*", "GLOBAL.Y", "   GLOBAL.Y = 5", "=", "MENU", "-"));
    EXPECT_EQ(1, ZelAPI_POST_SetAdMaLine(ctx, "INIT/*", "GLOBAL.Y", "   GLOBAL.Y = 'A'", "=", "MENU", "-"));
    EXPECT_EQ(0, ZelAPI_POST_SetAdMaLine(ctx, "INIT/*", "GLOBAL.Z", "   GLOBAL.Z = (", "=", "MENU", "-"));
    EXPECT_EQ((std::vector<std::string>{"INIT/*", "   CUT(OFF)", kStart, "   GET_REPEAT(OFF)", "   GLOBAL.X = 5",
                                        "   GLOBAL.Y = 'A'", kEnd, "RETURN"}),
              lines(m));
    // The text returned is the caller's to free and has lost its quote pair. Free takes the
    // address of the pointer, and v is filled again afterwards.
    char* v = ZelAPI_POST_ZelGetVar(ctx, "INIT/*", "GLOBAL.Y");
    ASSERT_NE(nullptr, v);
    EXPECT_STREQ("A", v);
    ZelAPI_POST_Free(reinterpret_cast<void**>(&v));
    v = ZelAPI_POST_ZelGetVar(ctx, "INIT/*", "GLOBAL.X");
    EXPECT_STREQ("5", v);
    ZelAPI_POST_Free(reinterpret_cast<void**>(&v));
    EXPECT_EQ(1, ZelAPI_POST_IsVarStr(ctx, "   !global.x = 5", "GLOBAL.X"));
    EXPECT_EQ(0, ZelAPI_POST_IsVarStr(ctx, "   IF (GLOBAL.X = 5)", "GLOBAL.X"));
    EXPECT_EQ(0, ZelAPI_POST_IsVarStr(ctx, "* GLOBAL.X = 5", "GLOBAL.X"));
}

TEST_F(MenuBlocks, SetAdMaLineMakesTheMacroAndItsBlock) {
    macro("OTHER/*", {});
    EXPECT_EQ(1, ZelAPI_POST_SetAdMaLine(ctx, "INIT_CFG/*", "WPLANE", "   WPLANE(ON)", "(", "MENU", "-"));
    ZelMacro* m = ZelAPI_POST_GetStPntm(ctx);
    while (m && std::strcmp(m->name->text, "INIT_CFG/*") != 0) m = m->next;
    ASSERT_NE(nullptr, m);
    EXPECT_EQ((std::vector<std::string>{"INIT_CFG/*", kStart, "   WPLANE(ON)", kEnd, "RETURN"}), lines(m));
    char buf[1024];
    ZelLine* l = ZelAPI_POST_GetMacroLine(ctx, "INIT_CFG/*", "WPLANE", "(", buf, "MENU", "-", 0);
    ASSERT_NE(nullptr, l);
    EXPECT_STREQ("ON", buf);
    // RETURN is the fifth line, four steps from first. lines() follows next alone and would not
    // notice a last pointer left on an earlier line after the insertions.
    EXPECT_EQ(m->last, m->first->next->next->next->next);
}

}  // namespace

namespace {

// The value of expr as text ("?" when it does not evaluate).
std::string Eval(GlVar ctx, const char* expr) {
    ZelAPI_POST_SetSkipError(ctx, 1);
    ZelValue* v = ZelAPI_POST_EvAluaTe(ctx, expr);
    ZelAPI_POST_SetSkipError(ctx, 0);
    if (!v) return "?";
    // The number kind shows in the text: an integer 20 gives "20", a double would give
    // "20.000000", so the expected values also demand an integer. The text is copied before v is
    // disposed of.
    std::string out = v->kind == ZV_TEXT ? std::string(v->u.s ? v->u.s : "")
                      : v->kind == ZV_INT ? std::to_string(v->u.i)
                                          : std::to_string(v->u.d);
    ZelAPI_POST_EnvDisposItm(v);
    return out;
}

TEST_F(MenuBlocks, SysVarBracketShowsStartupValuesAndRestoresTheGlobals) {
    withBlock();
    macro("INIT_CFG/*", {"   GLOBAL.C = GLOBAL.A * 10", "   GLOBAL.F = UNKNOWN_FN(1)", "   LOCAL_X = 5"});
    macro("COOLNT/*", {"   GLOBAL.Z = 1"});
    ZelAPI_POST_SetMacType(ctx, 1);
    EXPECT_EQ("?", Eval(ctx, "GLOBAL.A"));
    ZelAPI_POST_SetSysVar(ctx);
    // block and top level in line order; guarded lines, other macros and failures are left out
    EXPECT_EQ("2", Eval(ctx, "GLOBAL.A"));
    EXPECT_EQ("MIST", Eval(ctx, "GLOBAL.DEF"));
    EXPECT_EQ("MM", Eval(ctx, "SYSTEM.UNIT"));
    EXPECT_EQ("20", Eval(ctx, "GLOBAL.C"));
    for (const char* unset : {"GLOBAL.B", "GLOBAL.F", "GLOBAL.Z"}) EXPECT_EQ("?", Eval(ctx, unset)) << unset;
    // nested brackets: only the outermost end discards the values
    ZelAPI_POST_SetSysVar(ctx);
    ZelAPI_POST_FreeSysVar(ctx);
    EXPECT_EQ("2", Eval(ctx, "GLOBAL.A"));
    ZelAPI_POST_FreeSysVar(ctx);
    EXPECT_EQ("?", Eval(ctx, "GLOBAL.A"));
    ZelAPI_POST_FreeSysVar(ctx);  // unbalanced end: nothing happens
    EXPECT_EQ("?", Eval(ctx, "GLOBAL.A"));
}

TEST_F(MenuBlocks, SysVarBracketSurvivesAProjectChangeAndInitial) {
    withBlock();
    ZelAPI_POST_SetSysVar(ctx);
    ZelAPI_POST_Initial(ctx, 0, nullptr);  // drops the bracket with everything else
    EXPECT_EQ("?", Eval(ctx, "GLOBAL.A"));
    // Initial has already ended the bracket, so this end is one too many and must do nothing. The
    // macros went with it, which is why the block is built anew for the next brackets.
    ZelAPI_POST_FreeSysVar(ctx);
    withBlock();
    ZelAPI_POST_SetSysVar(ctx);
    ZelAPI_POST_SetSysVar(ctx);
    // leaving the context with open brackets frees both environments (checked under ASan)
}

struct TableVarCase {
    const char* name;
    const char* macro;     // null: no record
    const char* variable;
};

class TableVars : public MenuBlocks, public ::testing::WithParamInterface<TableVarCase> {};

TEST_P(TableVars, StartupMacroAndNameAsWritten) {
    macro("INIT/*", {"   SYSTEM.BREAK_LINE_MUL[1] = 2", "   IF (1)", "      GLOBAL.T[2] = 1", "   ENDIF", kStart,
                     "   system.break_line_exp[ 1 ] = 3", "   GLOBAL.PLAIN = 1", kEnd});
    macro("INIT_CFG/*", {kStart, "   !SYSTEM.BREAK_LINE_FED[2] = 'F'", kEnd});
    ZelAPI_POST_SetMacType(ctx, 1);
    const TableVarCase& c = GetParam();
    // The search disregards case and blanks in the subscript: SYSTEM.BREAK_LINE_EXP[1] finds
    // system.break_line_exp[ 1 ], and the record keeps the spelling of the line.
    ZelTableVar* t = ZelAPI_POST_InterGetTable(ctx, c.name);
    if (!c.macro) {
        EXPECT_EQ(t, nullptr) << c.name;
        return;
    }
    ASSERT_NE(t, nullptr) << c.name;
    EXPECT_STREQ(t->macro, c.macro);
    EXPECT_STREQ(t->variable, c.variable);
    // what the caller then does with the record finds the line
    ZelMacro* m = ZelAPI_POST_GetMacPntp(ZelAPI_POST_GetStPntm(ctx), t->macro, 0, 0);
    ASSERT_NE(m, nullptr);
    bool seen = false;
    for (ZelLine* l = m->first; l; l = l->next) seen = seen || ZelAPI_POST_IsVarStr(ctx, l->text, t->variable);
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TableVars,
    ::testing::Values(TableVarCase{"SYSTEM.BREAK_LINE_MUL[1]", "INIT/*", "SYSTEM.BREAK_LINE_MUL[1]"},
                      TableVarCase{"SYSTEM.BREAK_LINE_EXP[1]", "INIT/*", "system.break_line_exp[ 1 ]"},
                      TableVarCase{"SYSTEM.BREAK_LINE_FED[2]", "INIT_CFG/*", "SYSTEM.BREAK_LINE_FED[2]"},
                      TableVarCase{"SYSTEM.BREAK_LINE_MUL[2]", nullptr, nullptr},
                      TableVarCase{"GLOBAL.T[2]", nullptr, nullptr},      // inside IF, outside a block
                      TableVarCase{"GLOBAL.PLAIN", nullptr, nullptr}));   // no subscript

}  // namespace
