// Editing functions of the project store: the rules between a call and the records it changes, and
// a saved-then-reloaded project keeping what they made.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "zelapi.h"

namespace {

// Errors land at file scope because the callback receives two strings and no context pointer
// through which it could reach a fixture.
std::vector<std::string> g_errors;
// The first argument is ignored. A null message is stored as an empty string, so the report still
// counts as one entry and std::string is not built from null.
void recordError(const char*, const char* message) { g_errors.push_back(message ? message : ""); }

class Editing : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so a test starts with its own context. The list is
    // cleared before the callback is installed, which drops messages left by an earlier test and
    // keeps anything reported while the context is initialised out of the list.
    void SetUp() override {
        ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        g_errors.clear();
        ZelAPI_LoadErrorCallback(recordError);
    }
    // The callback is removed before the context is deleted, so messages raised during deletion do
    // not reach g_errors. The directory is removed only when the test called tempDir(), because
    // dir is empty otherwise.
    void TearDown() override {
        ZelAPI_LoadErrorCallback(nullptr);
        ZelAPI_DeleteGlobalVar(ctx);
        if (!dir.empty()) std::system(("rm -rf '" + dir + "'").c_str());
    }
    // mkdtemp writes the generated name over the six X characters, which is why the template is a
    // local array and not a pointer to a literal. The fixture remembers one directory, so call
    // this at most once per test; a second call would overwrite the path that TearDown removes.
    std::string tempDir() {
        char tmpl[] = "/tmp/zeleditXXXXXX";
        dir = mkdtemp(tmpl);
        return dir;
    }
    GlVar ctx = nullptr;
    std::string dir;
};

// Works on any record type that has next and name. A null head gives an empty vector, so an
// emptied list can be compared with V{}. A null name becomes "(null)" because std::string cannot
// be built from a null pointer.
template <class T>
std::vector<std::string> Names(T* head) {
    std::vector<std::string> v;
    for (T* r = head; r; r = r->next) v.push_back(r->name ? r->name : "(null)");
    return v;
}

// Adds a star to a name when bit 0x2 is set in the entry's flags. Entries X, Y, Z with the bit on
// the first and third come out as X*, Y, Z*.
std::vector<std::string> UseNames(const ZelUseEntry* u) {
    std::vector<std::string> v;
    for (; u; u = u->next) v.push_back(std::string(u->name) + ((u->flags & 0x2) ? "*" : ""));
    return v;
}

using V = std::vector<std::string>;

// Steps back over prev to the first node, so the caller need not care which node of the list it
// was handed. Null comes back as null.
ZelStrNode* ZelListHeadForTest(ZelStrNode* n) {
    while (n && n->prev) n = n->prev;
    return n;
}

TEST_F(Editing, RegistersAreUniqueOrderedAndLeaveUseListsWhenDeleted) {
    ZelRegister* x = ZelAPI_POST_AddAddr(ctx, "X");
    ASSERT_NE(x, nullptr);
    // The next checks pin the defaults a new register gets from its name alone, here inches with 3
    // integer and 4 decimal digits.
    ASSERT_NE(x->format, nullptr);
    EXPECT_STREQ(x->format->unitOut, "INCH");
    EXPECT_EQ(x->format->intDigits, 3);
    EXPECT_EQ(x->format->decDigits, 4);
    EXPECT_EQ(x->modal, 1);
    // Compares pointers, not names: the second call must hand back the existing record and not an
    // equal copy.
    EXPECT_EQ(ZelAPI_POST_AddAddr(ctx, "x"), x);  // same name, any case
    ZelAPI_POST_AddAddr(ctx, "Y");
    ZelAPI_POST_AddAddr(ctx, "Z");
    EXPECT_EQ(Names(ZelAPI_POST_GetConAddr(ctx)), (V{"X", "Y", "Z"}));
    // A name made of blanks is refused, and the list checked above gains nothing.
    EXPECT_EQ(ZelAPI_POST_AddAddr(ctx, "  "), nullptr);

    ZelFunction* f = ZelAPI_POST_CrFunc(ctx, "G01", 1, 0, 0, 0, 0, 1, 1);
    // Blanks around names are trimmed, and the empty item and the word None are skipped, so this
    // text leaves three entries: X, Y and Z.
    ZelAPI_POST_ConFuncUse(ctx, f, " X, None,,Y ,Z", 0);
    // The digits are matched by position to the entries that were kept, not to the items of the
    // original text. With X, Y, Z and 1,0,1 the first and third get the flag.
    ZelAPI_POST_ConFuncUseAxis(f, "1,0,1");
    EXPECT_EQ(UseNames(f->use), (V{"X*", "Y", "Z*"}));
    // Resolves the names in the use list to register records, which is what fills in reg for the
    // next check.
    ZelAPI_POST_ConConAddr(ctx, f, 0);
    EXPECT_EQ(f->use->reg, x);

    // Lookup ignores case, so "y" removes Y. The same name then returns 0 because nothing is left
    // to delete.
    EXPECT_EQ(ZelAPI_POST_DeltAddr(ctx, "y"), 1);
    EXPECT_EQ(ZelAPI_POST_DeltAddr(ctx, "Y"), 0);
    EXPECT_EQ(Names(ZelAPI_POST_GetConAddr(ctx)), (V{"X", "Z"}));
    EXPECT_EQ(UseNames(f->use), (V{"X*", "Z*"}));

    // Passing null as the new head empties the register list. The use entries of the code stay,
    // which is why f->use can still be read below, but their reg must be reset.
    ZelAPI_POST_SetConAddr(ctx, nullptr);
    EXPECT_EQ(ZelAPI_POST_GetConAddr(ctx), nullptr);
    EXPECT_EQ(f->use->reg, nullptr);  // no dangling link to a freed register
}

// One row of the table: calls are run in order on a fresh project, and results[k] is the expected
// return of calls[k], so both vectors need the same length.
struct ModeCase {
    const char* name;
    std::vector<const char*> calls;  // "+path" AdMode, "-path" DelMode, "!path" IniMode
    std::vector<int> results;
    const char* expect;              // groups and members with their bound codes
    const char* initial;             // initial member of the first group
};

// Writes the groups as one string so a whole mode tree can be compared at once. Members are
// separated by a blank and bound codes follow their member after a colon: LINEAR without codes and
// POSITION with G00 and G01 give MOTION(LINEAR POSITION:G00:G01). A project without groups gives
// an empty string.
std::string Dump(GlVar ctx) {
    std::string s;
    for (ZelModeGroup* g = ctx->prj->groups;
         g; g = g->next) {
        s += std::string(g->name) + "(";
        for (ZelMember* m = g->first; m; m = m->next) {
            s += m->name;
            for (int k = 0; k < m->nfuncs; ++k) s += std::string(":") + m->funcs[k]->name;
            s += m->next ? " " : "";
        }
        s += ")";
    }
    return s;
}

// Deriving from Editing gives each row its own context, so no groups or codes carry over from the
// row before.
class Modes : public Editing, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(Modes, PathsAddBindMoveAndDelete) {
    const ModeCase& c = GetParam();
    for (size_t k = 0; k < c.calls.size(); ++k) {
        // Skips the operation character. The row entry "+" therefore passes an empty path.
        const char* p = c.calls[k] + 1;
        int r = c.calls[k][0] == '+' ? ZelAPI_POST_AdMode(ctx, p)
              : c.calls[k][0] == '-' ? ZelAPI_POST_DelMode(ctx, p)
                                     : ZelAPI_POST_IniMode(ctx, p);
        EXPECT_EQ(r, c.results[k]) << c.calls[k];
    }
    EXPECT_EQ(Dump(ctx), c.expect);
    // Null when the calls left no MOTION group. The initial name then falls back to an empty
    // string and the loop below has nothing to visit.
    ZelModeGroup* g = ZelAPI_POST_ModeGtitle(ctx, "MOTION");
    const char* initial = g && g->initial ? g->initial->name : "";
    EXPECT_STREQ(initial, c.initial);
    // Every bound code points back at its member and group.
    for (ZelModeGroup* gr = g; gr; gr = gr->next)
        for (ZelMember* m = gr->first; m; m = m->next)
            for (int k = 0; k < m->nfuncs; ++k) {
                // Matters most after a move: once G01 has gone from LINEAR to POSITION, its back
                // pointer must name POSITION, and Dump alone would not show a stale one.
                EXPECT_EQ(m->funcs[k]->member, m);
                EXPECT_EQ(m->funcs[k]->group, gr);
            }
}

// In delete_member_unbinds the removed member was also the initial one, so the expected empty
// initial proves that the group dropped its pointer. In initial_member the last call names an
// unknown member, returns 0 and must leave CLW in place. In bad_paths an empty group or member
// part is refused without creating anything, so the dump stays empty. The row name becomes the
// gtest name, so it must be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Modes,
    ::testing::Values(
        ModeCase{"group_then_members", {"+MOTION", "+MOTION.LINEAR", "+MOTION.POSITION"}, {1, 1, 1},
                 "MOTION(LINEAR POSITION)", ""},
        ModeCase{"code_binds_and_creates", {"+MOTION.LINEAR.G01", "+MOTION.LINEAR.G01"}, {1, 1},
                 "MOTION(LINEAR:G01)", ""},
        ModeCase{"empty_code_binds_nothing", {"+MOTION.LINEAR."}, {1}, "MOTION(LINEAR)", ""},
        ModeCase{"code_moves_between_members",
                 {"+MOTION.LINEAR.G01", "+MOTION.POSITION.G00", "+MOTION.POSITION.G01"}, {1, 1, 1},
                 "MOTION(LINEAR POSITION:G00:G01)", ""},
        ModeCase{"delete_member_unbinds", {"+MOTION.LINEAR.G01", "!MOTION.LINEAR", "-MOTION.LINEAR"}, {1, 1, 1},
                 "MOTION()", ""},
        ModeCase{"initial_member", {"+MOTION.LINEAR", "+MOTION.CLW", "!MOTION.CLW", "!MOTION.NONE"}, {1, 1, 1, 0},
                 "MOTION(LINEAR CLW)", "CLW"},
        ModeCase{"bad_paths", {"+", "+.X", "+MOTION..G01", "-NOGROUP", "-MOTION.NONE"}, {0, 0, 0, 0, 0}, "",
                 ""},
        ModeCase{"delete_group_keeps_codes", {"+MOTION.LINEAR.G01", "-MOTION"}, {1, 1}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Editing, DeletingGroupsMembersAndCodesLeavesNoDanglingLinks) {
    ZelAPI_POST_AdMode(ctx, "MOTION.LINEAR.G01");
    ZelFunction* g01 = ZelAPI_POST_GpFunc(ctx, "G01");
    ASSERT_NE(g01, nullptr);
    // The three lookups must agree on one record.
    EXPECT_EQ(ZelAPI_POST_LookFunc(ctx, "G01"), g01);
    EXPECT_EQ(ZelAPI_POST_gpFunc(ctx, "G01"), g01);
    ZelModeGroup* g = ZelAPI_POST_ModeGtitle(ctx, "MOTION");
    // Goes from a group and a member name to the bound code. The next line goes the other way,
    // from the code to its member.
    EXPECT_EQ(ZelAPI_POST_MrtFunc(ctx, g, "LINEAR"), g01);
    EXPECT_EQ(ZelAPI_POST_Gmodfunc(g01), g->first);

    // Frees the group and its member, so g must not be used after this line. The later steps fetch
    // the group again.
    ZelAPI_POST_DelMode(ctx, "MOTION");
    EXPECT_EQ(g01->group, nullptr);
    EXPECT_EQ(g01->member, nullptr);
    EXPECT_EQ(ZelAPI_POST_GpFunc(ctx, "G01"), g01);  // the code stays

    // The surviving G01 is bound again rather than created anew: deleting g01 below empties this
    // member.
    ZelAPI_POST_AdMode(ctx, "MOTION.LINEAR.G01");
    ZelMember* m = ZelAPI_POST_ModeGtitle(ctx, "MOTION")->first;
    ZelAPI_POST_ConDispFunc(ctx, g01);  // deleting the code unbinds it
    EXPECT_EQ(m->nfuncs, 0);
    EXPECT_EQ(ZelAPI_POST_GpFunc(ctx, "G01"), nullptr);

    // g01 was deleted above, so this path creates a new G01 record and the old pointer must not be
    // used again. The member m is still the same one.
    ZelAPI_POST_AdMode(ctx, "MOTION.LINEAR.G01");
    ZelAPI_POST_AdMode(ctx, "MOTION.LINEAR.G02");
    // The member holds two codes, G01 at index 0 and G02 at index 1, so index 5 is refused and
    // changes nothing.
    EXPECT_EQ(ZelAPI_POST_RemoveFuncFromMember(m, 5), 0);
    // Removing index 0 closes the gap: G02 moves down to index 0 and the count drops to 1. The
    // code itself remains in the project with its member link cleared.
    EXPECT_EQ(ZelAPI_POST_RemoveFuncFromMember(m, 0), 1);
    EXPECT_EQ(m->nfuncs, 1);
    EXPECT_STREQ(m->funcs[0]->name, "G02");
    EXPECT_EQ(ZelAPI_POST_GpFunc(ctx, "G01")->member, nullptr);
    // Deletes the codes as a list, and the member must lose its binding to G02 just as it does
    // when a single code is deleted.
    ZelAPI_POST_SetConFunc(ctx, nullptr);
    EXPECT_EQ(m->nfuncs, 0);
    EXPECT_EQ(ZelAPI_POST_GetConFunc(ctx), nullptr);
}

TEST_F(Editing, CrFuncReturnsExistingAndStoresSettings) {
    // After the name come the modal setting, four option switches, the output setting and the
    // technology. The switches 1,0,1,0 are packed from the lowest bit up, which gives 0x1 | 0x4 =
    // 0x5.
    ZelFunction* f = ZelAPI_POST_CrFunc(ctx, "M03", 0, 1, 0, 1, 0, 1, 2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->modal, 0);
    EXPECT_EQ(f->options, 0x5u);
    EXPECT_EQ(f->output, 1);
    EXPECT_EQ(f->technology, 2);
    ASSERT_NE(f->value, nullptr);
    EXPECT_STREQ(f->value->u.s, "M03");
    // A second call with other settings returns the first record and discards the new values, so
    // modal stays 0 although 1 was passed.
    EXPECT_EQ(ZelAPI_POST_CrFunc(ctx, "M03", 1, 0, 0, 0, 0, 1, 1), f);
    EXPECT_EQ(f->modal, 0);
}

TEST_F(Editing, GMCodeRecognition) {
    // The expected value is the upper-case letter, or 0 when the text is not a code. Accepted is G
    // or M in either case, then digits, then at most one decimal point with digits on both sides:
    // G43.4 passes, while G1., G.5 and G1.2.3 do not. Signs and inner blanks are refused.
    struct { const char* text; int letter; } cases[] = {
        {"G01", 'G'}, {"M3", 'M'}, {"G43.4", 'G'}, {"g1", 'G'}, {"G", 0}, {"G1.", 0}, {"G.5", 0},
        {"G1.2.3", 0}, {"T1", 0}, {"G-1", 0}, {"G 1", 0}, {"", 0}};
    for (auto& c : cases) EXPECT_EQ(ZelAPI_POST_GMfUnc(c.text), c.letter) << c.text;
}

TEST_F(Editing, TablesUniqueUpperCasedAndUnlinkedWhenDeleted) {
    // Names may be separated by commas or blanks and are upper-cased before the duplicate check.
    // Three words are given, but the last equals the first, so the return value, the number of
    // tables added, is 2.
    EXPECT_EQ(ZelAPI_POST_AddTabl(ctx, "tools, offsets  TOOLS"), 2);
    EXPECT_EQ(ZelAPI_POST_AddTabl(ctx, "TOOLS"), 0);
    EXPECT_EQ(Names(ZelAPI_POST_GcOnTabl(ctx, "TOOLS")), (V{"TOOLS", "OFFSETS"}));
    // An index in brackets is left out of the name match, so a reference to an element finds its
    // table.
    ZelCtlTable* t = ZelAPI_POST_GcOnTabl(ctx, "OFFSETS[2]");
    ASSERT_NE(t, nullptr);

    const double a[1] = {1.5}, b[3] = {2, 3, 4};
    ZelAPI_POST_ConAddTable(t, 1, a, 1);
    // The width follows the longest entry. The first entry had one value and becomes 1.5, 0, 0;
    // the new cells must be zero because they are read by index like the others.
    ZelAPI_POST_ConAddTable(t, 2, b, 3);  // the table widens; the older entry widens with it
    EXPECT_EQ(t->columns, 3);
    EXPECT_EQ(t->first->values[0], 1.5);
    EXPECT_EQ(t->first->values[2], 0.0);
    EXPECT_EQ(t->last->values[2], 4.0);
    // A count without values is refused, and null is returned.
    EXPECT_EQ(ZelAPI_POST_ConAddTable(t, 3, nullptr, 2), nullptr);

    ZelRegister* r = ZelAPI_POST_AddAddr(ctx, "D");
    // The link is attached to the register when it is created, so filling in its fields here is
    // enough to connect the register to the table.
    ZelTableLink* link = ZelAPI_POST_GetMallocTabl(r);
    link->table = t;
    link->column = 2;
    // Deleting the table must also drop links that registers hold to it; otherwise r->table would
    // lead to a freed record.
    EXPECT_EQ(ZelAPI_POST_DelTabl(ctx, "offsets"), 1);
    EXPECT_EQ(r->table, nullptr);
    EXPECT_EQ(ZelAPI_POST_GcOnTabl(ctx, "OFFSETS"), nullptr);

    ZelCtlTable* tools = ZelAPI_POST_GcOnTabl(ctx, "TOOLS");
    ZelAPI_POST_ConAddTable(tools, 1, b, 3);
    // Empties the table but keeps the table record. Both ends of the entry list must be reset, or
    // a later append would follow a freed last entry.
    ZelAPI_POST_ConDispTabl(tools, 3);
    EXPECT_EQ(tools->first, nullptr);
    EXPECT_EQ(tools->last, nullptr);
}

// Flattens each statement to its text, then its expressions after bars, then its condition after a
// question mark. An entry without a statement shows as "~", and a null condition adds nothing, so
// an empty condition string would be visible as a difference.
std::vector<std::string> AptTexts(const ZelFuncApt* a) {
    std::vector<std::string> v;
    for (; a; a = a->next) {
        std::string t = a->stmt ? a->stmt->text : "~";
        if (a->stmt)
            for (ZelStrNode* e = a->stmt->exprs; e; e = e->next) t += std::string("|") + e->text;
        v.push_back(t + (a->condition ? std::string(" ?") + a->condition : ""));
    }
    return v;
}

TEST_F(Editing, AptStatementsReplaceAppendAndBuildFromModes) {
    ZelFunction* f = ZelAPI_POST_CrFunc(ctx, "M08", 1, 0, 0, 0, 0, 1, 1);
    // Text between two \x01 marks is an expression. It is moved to the expression list and a #
    // takes its place, so the stored text reads COOLNT/#,MIST,#. The # typed by hand stays as it
    // is and adds no expression, which leaves three parameters but one expression. The condition
    // loses its outer blanks.
    ZelAPI_POST_FncAptCom(ctx, f, "COOLNT/\x01GLOBAL.C\x01,MIST,#", " X>0 ", 0);
    ZelAPI_POST_FncAptAdCom(ctx, f, "COOLNT/ON", "");
    EXPECT_EQ(AptTexts(f->apt), (V{"COOLNT/#,MIST,#|GLOBAL.C| ?X>0", "COOLNT/ON"}));
    ASSERT_EQ(f->apt->stmt->nparams, 3);
    // Parameter 1 is the plain word MIST: its kind is 0 and its text is kept in fixed at the same
    // index.
    EXPECT_EQ(f->apt->stmt->kinds[1], 0);
    EXPECT_STREQ(f->apt->stmt->fixed[1], "MIST");
    ZelAPI_POST_FncAptCom(ctx, f, "COOLNT/OFF", nullptr, 0);  // the only statement now
    EXPECT_EQ(AptTexts(f->apt), (V{"COOLNT/OFF"}));
    // A null text removes the statements and adds none.
    ZelAPI_POST_FncAptCom(ctx, f, nullptr, "", 0);
    EXPECT_EQ(f->apt, nullptr);

    EXPECT_EQ(ZelAPI_POST_FncBuildModApt(ctx, f), 0);  // no member
    ZelAPI_POST_AddAddr(ctx, "X");
    ZelAPI_POST_AddAddr(ctx, "Y");
    ZelAPI_POST_AdMode(ctx, "MOTION.LINEAR.G01");
    ZelFunction* g01 = ZelAPI_POST_GpFunc(ctx, "G01");
    // MODE.MODAL.COOLNT is in the use list but names no register, so the statement built below
    // must pass over it.
    ZelAPI_POST_ConFuncUse(ctx, g01, "X,MODE.MODAL.COOLNT,Y", 0);
    // The statement is built from the code's own links: the group gives the major word, the member
    // the first parameter, and each register in use adds a # with its VALUE expression. MOTION,
    // LINEAR, X and Y therefore give MOTION/LINEAR,#,# with two expressions, in use-list order.
    EXPECT_EQ(ZelAPI_POST_FncBuildModApt(ctx, g01), 1);
    EXPECT_EQ(AptTexts(g01->apt), (V{"MOTION/LINEAR,#,#|REGISTER.X.VALUE|REGISTER.Y.VALUE"}));
}

TEST_F(Editing, UserSettingsReplaceTheSameLeftSide) {
    ZelAPI_POST_UAddFunc(ctx, "X.MAXIMUM = 10.000000", 1);
    ZelAPI_POST_UAddFunc(ctx, "Y.MAXIMUM = 5", 1);
    // The left sides are compared without regard to case or the blanks before the equals sign. The
    // new text takes over the position of the old one, so it stays ahead of the Y line, and it is
    // stored as typed.
    ZelAPI_POST_UAddFunc(ctx, "x.maximum=20.000000", 1);
    // Text without an equals sign has no left side to compare, so it is refused and adds no line.
    EXPECT_EQ(ZelAPI_POST_UAddFunc(ctx, "no assignment", 1), 0);
    std::vector<std::string> lines;
    for (ZelStrNode* n = ctx->prj->userSettings; n; n = n->next) lines.push_back(n->text);
    EXPECT_EQ(lines, (V{"x.maximum=20.000000", "Y.MAXIMUM = 5"}));
}

// Some columns count only under a flag: from and to are compared when 0x4 is expected, and initial
// when 0x8 is. The flags, notExist and macro are compared for each accepted record, so a row must
// state them even when they are zero or null.
struct VarDefCase {
    const char* record;
    int result;
    const char* name;
    unsigned flags;
    int from, to;
    double initial, notExist;
    const char* macro;
};

class VarDefs : public Editing, public ::testing::WithParamInterface<VarDefCase> {};

TEST_P(VarDefs, RecordParses) {
    const VarDefCase& c = GetParam();
    EXPECT_EQ(ZelAPI_POST_LoadVarDef(ctx, c.record), c.result);
    ZelVarDef* d = ZelAPI_POST_GetVarDef(ctx);
    if (!c.result) {
        // A refused record must leave nothing behind, not even a partly filled definition.
        EXPECT_EQ(d, nullptr);
        return;
    }
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->name, c.name);
    EXPECT_EQ(d->flags, c.flags);
    if (c.flags & 0x4) {
        ASSERT_EQ(d->ndims, 1);
        EXPECT_EQ(d->dims[0].from, c.from);
        EXPECT_EQ(d->dims[0].to, c.to);
    }
    if (c.flags & 0x8) {
        ASSERT_NE(d->initial, nullptr);
        // With 0x40 the initial value is held as text, so the numeric column of the row is not
        // used.
        if (c.flags & 0x40) EXPECT_STREQ(d->initial->u.s, "A,B");
        else EXPECT_EQ(d->initial->u.d, c.initial);
    }
    EXPECT_EQ(d->notExist, c.notExist);
    if (c.macro) EXPECT_STREQ(d->macro, c.macro);
    else EXPECT_EQ(d->macro, nullptr);
}

// The two S rows expect the same result: a comma ends a value only when another key follows, so
// INITIAL=A,B,STRING=1 yields A,B even without quotes. Blanks around keys and values are ignored,
// and MACRO may stand before NAME. Refused are an empty name, a repeated key, a number with
// trailing characters such as 1x, and a list that gives FROM but no TO.
INSTANTIATE_TEST_SUITE_P(
    Table, VarDefs,
    ::testing::Values(
        VarDefCase{"NAME=P", 1, "P", 0, 0, 0, 0, 0, nullptr},
        VarDefCase{"NAME=R,LIST=1,FROM=1,TO=99,LOCAL=1", 1, "R", 0x6, 1, 99, 0, 0, nullptr},
        VarDefCase{"NAME=H,INITIAL=2.5,EXIST=-1,VACANCY=1,MACRO=HMAC,SHARE=1", 1, "H", 0x1 | 0x8 | 0x10 | 0x80,
                   0, 0, 2.5, -1, "HMAC"},
        VarDefCase{"  MACRO=M2 , NAME = Q ,CONDITION=3", 1, "Q", 0x20, 0, 0, 0, 0, "M2"},
        VarDefCase{"NAME=S,INITIAL=\"A,B\",STRING=1", 1, "S", 0x8 | 0x40, 0, 0, 0, 0, nullptr},
        VarDefCase{"NAME=S,INITIAL=A,B,STRING=1", 1, "S", 0x8 | 0x40, 0, 0, 0, 0, nullptr},
        VarDefCase{"NAME=", 0, "", 0, 0, 0, 0, 0, nullptr},
        VarDefCase{"NAME=X,FROM=abc,LIST=1,TO=2", 0, "", 0, 0, 0, 0, 0, nullptr},
        VarDefCase{"NAME=X,LIST=1,FROM=1", 0, "", 0, 0, 0, 0, 0, nullptr},
        VarDefCase{"NAME=X,NAME=Y", 0, "", 0, 0, 0, 0, 0, nullptr},
        VarDefCase{"NAME=X,INITIAL=1x", 0, "", 0, 0, 0, 0, 0, nullptr},
        VarDefCase{"LIST=1,NAME=X", 0, "", 0, 0, 0, 0, 0, nullptr},
        VarDefCase{"", 0, "", 0, 0, 0, 0, 0, nullptr}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Editing, GrammarListsAppendInOrderAndEmpty) {
    ZelAPI_POST_GramAddSymbl(ctx, "X", nullptr, "X", "", nullptr, 0, 0x20, 1, 0x20, 0);
    ZelGramSym* s = ZelAPI_POST_GramAddSymbl(ctx, "(", nullptr, "(", nullptr, "MSG", 0, 0, 2, 0, 0x400);
    // The second symbol must follow the first, since the order of the list is the order of the
    // calls.
    EXPECT_EQ(ZelAPI_POST_GetEdGrammar(ctx)->next, s);
    EXPECT_EQ(ZelAPI_POST_GetEdGrammar(ctx)->ctlSyntax, nullptr);  // empty text is none
    // The name lookup takes an array of tokens and its length. One token pointing at the symbol is
    // enough to get that symbol's name into buf.
    ZelGramToken tok{s, nullptr, nullptr, nullptr};
    char buf[128];
    EXPECT_EQ(ZelAPI_POST_GetGramUserName(nullptr, &tok, 1, buf), 1);
    EXPECT_STREQ(buf, "(");
    // Frees the symbols, so s and the pointer inside tok are stale from here on.
    ZelAPI_POST_ConDispGrammarAll(ctx, 1, 0);
    EXPECT_EQ(ZelAPI_POST_GetEdGrammar(ctx), nullptr);

    // The bits passed in are kept and the text can add more: the leading question mark adds 0x4000
    // to 0x20, giving 0x4020, and "()" adds 0x400. Plain X adds nothing.
    EXPECT_EQ(ZelAPI_POST_GramFlag("?X", 0, 0x20), 0x4020u);
    EXPECT_EQ(ZelAPI_POST_GramFlag("()", 0, 0), 0x400u);
    EXPECT_EQ(ZelAPI_POST_GramFlag("X", 0, 1), 1u);

    // The last seven arguments are switches, packed into options from the lowest bit up. Here
    // 1,0,1,0,0,0,1 gives 0x1 | 0x4 | 0x40; for the second variable 0,0,0,1,1,1,0 gives 0x8 | 0x10
    // | 0x20.
    ZelFreeVar* a = ZelAPI_POST_BuildFreeVar(ctx, "#", "", "", 1, 8, nullptr, nullptr, 1, 99, "", "", 0, 0, 0, 1, 0,
                                             1, 0, 0, 0, 1);
    ZelFreeVar* b = ZelAPI_POST_BuildFreeVar(ctx, "$", "", "", 1, 8, nullptr, nullptr, 0, 0, "", "", 0, 0, 0, 0, 0,
                                             0, 1, 1, 1, 0);
    EXPECT_EQ(a->options, 0x1u | 0x4 | 0x40);
    EXPECT_EQ(b->options, 0x8u | 0x10 | 0x20);
    EXPECT_EQ(a->endChars, nullptr);
    EXPECT_EQ(ZelAPI_POST_GetStFreeVarDef(ctx)->next, b);
    // The deleted record is the head of the list, so the head must move on to b.
    ZelAPI_POST_DelFreeVar(ctx, a);
    EXPECT_EQ(ZelAPI_POST_GetStFreeVarDef(ctx), b);
    size_t before = g_errors.size();
    ZelAPI_POST_DelFreeVar(ctx, a == b ? nullptr : reinterpret_cast<ZelFreeVar*>(&tok));  // not in the list
    EXPECT_GT(g_errors.size(), before);

    // Makes the texts with the engine's allocator, with one byte more for the terminator. The test
    // hands them to the error list and does not free them itself.
    auto dup = [](const char* s) { char* p = ZelAPI_POST_GetCharMalloc(static_cast<int>(std::strlen(s)) + 1);
                                   std::strcpy(p, s); return p; };
    ZelAPI_POST_CEerrAppend(ctx, 1, dup("E1"), nullptr, dup("X>1"), dup("too far"), nullptr, 0x80 | 0x200);
    ZelAPI_POST_CEerrAppend(ctx, 2, dup("E2"), nullptr, nullptr, nullptr, nullptr, 0x100);
    EXPECT_EQ(Names(ZelAPI_POST_GetStCEerror(ctx)), (V{"E1", "E2"}));
    ZelAPI_POST_SetStCEerror(ctx, nullptr);
    EXPECT_EQ(ZelAPI_POST_GetStCEerror(ctx), nullptr);
}

TEST_F(Editing, DialogsDeleteDetachAndFree) {
    ZelUserDialog* d1 = ZelAPI_POST_AdNod(ctx, "FIRST");
    ZelUserDialog* d2 = ZelAPI_POST_AdNod(ctx, "SECOND");
    ZelAPI_POST_AddEntityNode(d1, 1, 2, 0, 0, 10, "M", "GLOBAL.A", 0, "1", "A");
    ZelAPI_POST_AddEntityNode(d1, 2, 1, 1, 0, 10, nullptr, "GLOBAL.B", 1, nullptr, "B");
    // The third argument is a kind: 2 and 1 were accepted above, while 7 is refused with null and
    // adds no entry.
    EXPECT_EQ(ZelAPI_POST_AddEntityNode(d1, 3, 7, 0, 0, 1, nullptr, nullptr, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(d1->first->next->id, 2);
    EXPECT_EQ(Names(ZelAPI_POST_GetfDlgSt(ctx)), (V{"FIRST", "SECOND"}));
    // Makes the dialog about to be deleted the current one, so the check below shows that deletion
    // also clears the current pointer.
    ZelAPI_POST_SetcDlgSt(ctx, d1);
    ZelAPI_POST_DelNode(ctx, d1);
    EXPECT_EQ(ZelAPI_POST_GetfDlgSt(ctx), d2);
    EXPECT_EQ(ctx->prj->curDialog, nullptr);

    // The import protocol: detach the project's list, let the engine fill its own, free that, restore.
    ZelUserDialog* mine = ZelAPI_POST_GetfDlgSt(ctx);
    // Setting the head to null only detaches the list. The records stay alive and belong to the
    // holder of mine until they are put back.
    ZelAPI_POST_SetfDlgSt(ctx, nullptr);
    ZelAPI_POST_AdNod(ctx, "IMPORTED");
    // The argument is the context passed through the dialog type, not a dialog. The function then
    // empties the list that the context holds at that moment, so the detached one is untouched.
    ZelAPI_POST_DelAllNode(reinterpret_cast<ZelUserDialog*>(ctx));
    EXPECT_EQ(ZelAPI_POST_GetfDlgSt(ctx), nullptr);
    ZelAPI_POST_SetPdlgLst(ctx, mine);
    EXPECT_EQ(Names(ZelAPI_POST_GetfDlgSt(ctx)), (V{"SECOND"}));
}

TEST_F(Editing, DescriptionEntriesLinkAfterTheLast) {
    ZelMacDesc* a = ZelAPI_POST_BuildMac(nullptr, "A VERY LONG MACRO HEAD TEXT THAT IS KEPT WHOLE/*");
    ZelMacDesc* c = ZelAPI_POST_BuildMac(a, "C");
    // An entry is inserted right after the one passed in, not at the end of the list. That puts B
    // between A and C, and C's prev must be moved to B.
    ZelMacDesc* b = ZelAPI_POST_BuildMac(a, "B");  // after a, before c
    EXPECT_EQ(Names(a), (V{"A VERY LONG MACRO HEAD TEXT THAT IS KEPT WHOLE/*", "B", "C"}));
    EXPECT_EQ(c->prev, b);
    ZelAPI_POST_DescDisMac(c), b->next = nullptr;
    ZelAPI_POST_DescDisMac(b);
    ZelAPI_POST_DescDisMac(a);

    // Dates are checked against the calendar: 30 February and month 13 give null, while 29
    // February 2024 is accepted because 2024 is a leap year.
    EXPECT_EQ(ZelAPI_POST_BuildHisTory(nullptr, 2024, 2, 30), nullptr);
    EXPECT_EQ(ZelAPI_POST_BuildHisTory(nullptr, 2024, 13, 1), nullptr);
    ZelHistory* h = ZelAPI_POST_BuildHisTory(nullptr, 2024, 2, 29);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->text, nullptr);
    ZelAPI_POST_DescDisPhist(h);
    // Starts at zero, so a call that filled in nothing would fail the range checks. The exact date
    // cannot be compared, because it is read from the clock.
    ZelDate d{};
    ZelAPI_POST_dGetDate(&d);
    EXPECT_GE(d.year, 2024);
    EXPECT_TRUE(d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31);
}

TEST_F(Editing, SavedProjectKeepsWhatTheEditorsMade) {
    ZelAPI_POST_AddAddr(ctx, "X");
    ZelAPI_POST_AddAddr(ctx, "Y");
    ZelAPI_POST_AddTabl(ctx, "TOOLS");
    const double v[2] = {10, 0.5};
    ZelAPI_POST_ConAddTable(ZelAPI_POST_GcOnTabl(ctx, "TOOLS"), 1, v, 2);
    // The table has to exist before this step, because the link stores a pointer to it. Saving has
    // to turn that pointer into something that can be resolved again on loading.
    ZelTableLink* link = ZelAPI_POST_GetMallocTabl(ZelAPI_POST_LookAddr(ctx, "Y"));
    link->table = ZelAPI_POST_GcOnTabl(ctx, "TOOLS");
    link->column = 1;
    // POSITION is added before LINEAR, out of alphabetical order, so the reloaded list shows that
    // creation order is kept.
    ZelAPI_POST_AdMode(ctx, "MOTION.POSITION.G00");
    ZelAPI_POST_AdMode(ctx, "MOTION.LINEAR.G01");
    ZelAPI_POST_IniMode(ctx, "MOTION.LINEAR");
    ZelFunction* g01 = ZelAPI_POST_GpFunc(ctx, "G01");
    ZelAPI_POST_ConFuncUse(ctx, g01, "X,Y", 0);
    ZelAPI_POST_ConFuncUseAxis(g01, "1,0");
    ZelAPI_POST_ConFuncActive(ctx, "G01", "MOTION.LINEAR");
    ZelAPI_POST_LoadVarDef(ctx, "NAME=R,LIST=1,FROM=1,TO=9,INITIAL=2");
    ZelAPI_POST_AdNod(ctx, "ASK");
    ZelAPI_POST_AddEntityNode(ZelAPI_POST_GetfDlgSt(ctx), 1, 2, 0, 0, 8, nullptr, "GLOBAL.A", 0, "1", "A");
    ZelAPI_POST_UAddFunc(ctx, "X.MAXIMUM = 100", 1);

    std::string path = tempDir() + "/edited.prj";
    // Sets the path that the next call writes to, so it must come first. PostSave reports success
    // with 0, whereas LoadProject further down reports it with 1.
    ZelAPI_POST_SetProjna(ctx, path.c_str());
    ASSERT_EQ(ZelAPI_POST_PostSave(ctx, 0), 0);

    // Loads into a second context, so that the values checked below can come only from the file.
    GlVar back = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(back, 0, nullptr);
    ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), back), 1);
    EXPECT_EQ(Names(ZelAPI_POST_GetConAddr(back)), (V{"X", "Y"}));
    ZelRegister* y = ZelAPI_POST_LookAddr(back, "Y");
    ASSERT_NE(y->table, nullptr);
    // Compares pointers: the link must lead to the table of the reloaded project, not merely to
    // one with the same name.
    EXPECT_EQ(y->table->table, ZelAPI_POST_GcOnTabl(back, "TOOLS"));
    EXPECT_EQ(y->table->column, 1);
    EXPECT_EQ(ZelAPI_POST_GcOnTabl(back, "TOOLS")->first->values[1], 0.5);
    ZelModeGroup* g = ZelAPI_POST_ModeGtitle(back, "MOTION");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Names(g->first), (V{"POSITION", "LINEAR"}));
    EXPECT_STREQ(g->initial->name, "LINEAR");
    // Finds the code through its group and member, which shows that the binding was restored and
    // not just the three names.
    ZelFunction* f = ZelAPI_POST_MrtFunc(back, g, "LINEAR");
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->name, "G01");
    EXPECT_EQ(UseNames(f->use), (V{"X*", "Y"}));
    ASSERT_NE(f->activates, nullptr);
    EXPECT_STREQ(f->activates->text, "MOTION.LINEAR");
    ZelVarDef* d = ZelAPI_POST_GetVarDef(back);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->flags, 0x4 | 0x8);
    ASSERT_EQ(d->ndims, 1);
    EXPECT_EQ(d->dims[0].to, 9);
    ASSERT_NE(ZelAPI_POST_GetfDlgSt(back), nullptr);
    EXPECT_STREQ(ZelAPI_POST_GetfDlgSt(back)->first->variable, "GLOBAL.A");
    ASSERT_NE(back->prj->userSettings, nullptr);
    EXPECT_STREQ(back->prj->userSettings->text, "X.MAXIMUM = 100");
    // TearDown deletes only ctx, so a second context has to be released by the test that made it.
    ZelAPI_DeleteGlobalVar(back);
}

const char* const kLibrary =
    "#ZELPROJECT 1.0\n[project]\nkind = library\nname = \"LIB\"\n\n"
    "[macro \"COOLNT/*\"]\nflags = 0x1\nlines <<\n|COOLNT/*\n|   OUTPUT 'M08'\n|RETURN\n>>\n\n"
    "[macro \"SPINDL/*\"]\nflags = 0x1\nlines <<\n|SPINDL/*\n|RETURN\n>>\n";

// Lists each macro by its first line, with +L for the library flag and +H for the hidden flag, so
// one comparison covers order, names and flags.
std::vector<std::string> Heads(GlVar ctx) {
    std::vector<std::string> v;
    for (ZelMacro* m = ctx->prj->macros; m; m = m->next)
        v.push_back(std::string(m->first->text) + ((m->flags & ZM_LIBRARY) ? "+L" : "") +
                    ((m->flags & ZM_HIDDEN) ? "+H" : ""));
    return v;
}

TEST_F(Editing, LibraryMacrosLoadOnceAndUnload) {
    std::string lib = tempDir() + "/shop.lib";
    { FILE* f = std::fopen(lib.c_str(), "w"); std::fputs(kLibrary, f); std::fclose(f); }
    ZelAPI_POST_MacAddStat(ctx, "COOLNT/*", 1, 1, 1, 1, nullptr);
    ZelAPI_POST_MacAddStat(ctx, "RETURN", 1, 1, 2, 2, nullptr);
    EXPECT_EQ(ZelAPI_POST_MSPLoad(ctx), 0);  // no setting

    // Only stores the setting: where the library is and which prefix its macro heads get. The
    // macros are read by MSPLoad.
    ASSERT_NE(ZelAPI_POST_CreatImpMacLib(ctx, lib.c_str(), "MSP@", 0, 1, 0, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(ZelAPI_POST_MSPLoad(ctx), 1);
    EXPECT_EQ(ZelAPI_POST_MSPLoad(ctx), 1);  // a second load replaces the first
    EXPECT_EQ(Heads(ctx), (V{"COOLNT/*", "MSP@COOLNT/*+L+H", "MSP@SPINDL/*+L+H"}));
    EXPECT_NE(ctx->prj->macros->next->last, nullptr);

    ZelAPI_POST_MSPFree(ctx);  // the studio frees the setting before unloading
    EXPECT_EQ(ZelAPI_POST_MSPUnLoad(ctx), 1);
    EXPECT_EQ(Heads(ctx), (V{"COOLNT/*"}));

    // A variable naming a file outside the projects and home folders is refused.
    setenv("ZEL_TEST_LIBRARY", lib.c_str(), 1);
    // The text is now the name of an environment variable instead of a path. The file is the one
    // loaded above, so the refusal comes from the way it is named and not from its content.
    ZelAPI_POST_CreatImpMacLib(ctx, "ZEL_TEST_LIBRARY", "MSP@", 0, 0, 0, 2, 0, 0, 0, 0);
    // Cleared so that the check below can be met only by an error from the following load.
    g_errors.clear();
    EXPECT_EQ(ZelAPI_POST_MSPLoad(ctx), 0);
    EXPECT_FALSE(g_errors.empty());
    EXPECT_EQ(Heads(ctx), (V{"COOLNT/*"}));
    // The environment belongs to the whole process, so the variable is removed before later tests
    // run.
    unsetenv("ZEL_TEST_LIBRARY");
}

TEST_F(Editing, ImportListsViewsCommitsAndReplacesParts) {
    // The source project, saved by the engine.
    GlVar src = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(src, 0, nullptr);
    // The last two numbers follow the role of the line: 1, 1 on the macro head, 2, 0 on a body
    // line and 2, 2 on the closing RETURN.
    ZelAPI_POST_MacAddStat(src, "COOLNT/*", 1, 1, 1, 1, nullptr);
    ZelAPI_POST_MacAddStat(src, "   OUTPUT 'M09'", 1, 1, 2, 0, nullptr);
    ZelAPI_POST_MacAddStat(src, "RETURN", 1, 1, 2, 2, nullptr);
    ZelAPI_POST_MacAddStat(src, "SPINDL/*", 1, 1, 1, 1, nullptr);
    ZelAPI_POST_MacAddStat(src, "RETURN", 1, 1, 2, 2, nullptr);
    ZelAPI_POST_MacAddStat(src, "INIT/*", 1, 1, 1, 1, nullptr);
    ZelAPI_POST_MacAddStat(src, "RETURN", 1, 1, 2, 2, nullptr);
    ZelMacDesc* md = ZelAPI_POST_BuildMac(nullptr, "COOLNT/*");
    // calloc leaves the links of the node null, so it ends the list by itself. The 16 bytes
    // requested next hold the 13 characters of the text and its terminator.
    md->text = static_cast<ZelStrNode*>(std::calloc(1, sizeof(ZelStrNode)));
    md->text->text = ZelAPI_POST_GetCharMalloc(16);
    std::strcpy(md->text->text, "coolant codes");
    ZelAPI_POST_GetPostDescr(src)->macros = md;
    ZelAPI_POST_AddAddr(src, "S");
    ZelAPI_POST_AdMode(src, "SPINDL.CLW.M03");
    ZelAPI_POST_ConFuncUse(src, ZelAPI_POST_GpFunc(src, "M03"), "S", 0);
    ZelAPI_POST_AdNod(src, "FROMFILE");
    std::string file = tempDir() + "/source.prj";
    ZelAPI_POST_SetProjna(src, file.c_str());
    ASSERT_EQ(ZelAPI_POST_PostSave(src, 0), 0);
    // From here on the file is the only source of the imported parts.
    ZelAPI_DeleteGlobalVar(src);

    ZelAPI_POST_MacAddStat(ctx, "COOLNT/*", 1, 1, 1, 1, nullptr);
    ZelAPI_POST_MacAddStat(ctx, "RETURN", 1, 1, 2, 2, nullptr);
    ZelAPI_POST_MacAddStat(ctx, "INIT/*", 1, 1, 1, 1, nullptr);
    ZelAPI_POST_MacAddStat(ctx, "RETURN", 1, 1, 2, 2, nullptr);
    ZelAPI_POST_AddAddr(ctx, "OLD");
    ZelAPI_POST_AdNod(ctx, "MINE");

    // A file that cannot be opened gives 0 and leaves no macro list behind.
    EXPECT_EQ(ZelAPI_POST_Import(ctx, (dir + "/none.prj").c_str(), 1, 0, 0, 0, 1, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(ZelAPI_POST_GetImpMac(ctx), nullptr);

    // The switches after the path choose what a call does, and the same function serves each step
    // of an import. In the calls of this test, counting ctx as the first argument, the seventh
    // lists the macros, the tenth views the marked one, the eighth commits the marked ones, the
    // fifth replaces registers, codes and modes, and the eleventh reads the dialogs.
    ASSERT_EQ(ZelAPI_POST_Import(ctx, file.c_str(), 1, 0, 0, 0, 1, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(Names(ZelAPI_POST_GetImpMac(ctx)), (V{"COOLNT/*", "SPINDL/*", "INIT/*"}));
    // The mark on a list entry selects the macro for the view and commit steps.
    ZelAPI_POST_GetImpMac(ctx)->mark = 1;
    // Runs the view twice. The three lines must appear once, so each run has to replace the
    // earlier view and not append to it.
    for (int k = 0; k < 2; ++k) ASSERT_EQ(ZelAPI_POST_Import(ctx, file.c_str(), 1, 0, 0, 0, 0, 0, 0, 1, 0, 0), 1);
    std::vector<std::string> view;
    for (ZelStrNode* n = ZelListHeadForTest(ZelAPI_POST_GetViewImpMac(ctx)); n; n = n->next) view.push_back(n->text);
    EXPECT_EQ(view, (V{"COOLNT/*", "   OUTPUT 'M09'", "RETURN"}));
    ASSERT_NE(ZelAPI_POST_GetViewImpDes(ctx), nullptr);
    EXPECT_STREQ(ZelAPI_POST_GetViewImpDes(ctx)->text, "coolant codes");
    ZelAPI_POST_DispViewImpMac(ctx);
    EXPECT_EQ(ZelAPI_POST_GetViewImpMac(ctx), nullptr);

    ZelAPI_POST_GetImpMac(ctx)->next->next->mark = 1;
    ASSERT_EQ(ZelAPI_POST_Import(ctx, file.c_str(), 1, 0, 0, 0, 0, 1, 0, 0, 0, 0), 1);
    // The list is freed before the project is checked, so the committed macros cannot depend on
    // it.
    ZelAPI_POST_DispImpMac(ctx);
    // COOLNT/* replaced, not doubled; start-up macros may repeat, the studio unloads the one it replaces.
    ASSERT_EQ(Heads(ctx), (V{"INIT/*", "COOLNT/*", "INIT/*"}));
    EXPECT_STREQ(ctx->prj->macros->next->first->next->text, "   OUTPUT 'M09'");

    ASSERT_EQ(ZelAPI_POST_Import(ctx, file.c_str(), 1, 0, 1, 0, 0, 0, 0, 0, 0, 0), 1);
    // OLD is gone: this part replaces the project's registers and does not merge them.
    EXPECT_EQ(Names(ZelAPI_POST_GetConAddr(ctx)), (V{"S"}));
    ZelFunction* m03 = ZelAPI_POST_GpFunc(ctx, "M03");
    ASSERT_NE(m03, nullptr);
    EXPECT_EQ(ZelAPI_POST_MrtFunc(ctx, ZelAPI_POST_ModeGtitle(ctx, "SPINDL"), "CLW"), m03);
    // The use entry must lead to the register of this project, so the links are resolved again
    // after the import.
    EXPECT_EQ(m03->use->reg, ZelAPI_POST_LookAddr(ctx, "S"));

    ZelUserDialog* mine = ZelAPI_POST_GetfDlgSt(ctx);
    ZelAPI_POST_SetfDlgSt(ctx, nullptr);
    ASSERT_EQ(ZelAPI_POST_Import(ctx, file.c_str(), 1, 0, 0, 0, 0, 0, 0, 0, 1, 0), 1);
    EXPECT_EQ(Names(ZelAPI_POST_GetfDlgSt(ctx)), (V{"FROMFILE"}));
    ZelAPI_POST_DelAllNode(reinterpret_cast<ZelUserDialog*>(ctx));
    ZelAPI_POST_SetPdlgLst(ctx, mine);
    EXPECT_EQ(ZelAPI_POST_AfterLoad(ctx), 1);
}

// Null stays null, so an absent text remains different from an empty one. The copies are released
// with std::free at the end of the sequence test.
char* EngineText(const char* s) {
    if (!s) return nullptr;
    char* p = ZelAPI_POST_GetCharMalloc(static_cast<int>(std::strlen(s)) + 1);
    std::strcpy(p, s);
    return p;
}

// Zero-filled memory leaves the pointers null and the numbers 0, so a test sets only the fields it
// needs. T must be a plain record, since no constructor runs; release it with std::free.
template <class T>
T* Rec() { return static_cast<T*>(std::calloc(1, sizeof(T))); }

// Turns a chain of sequences, with its lines and words, into text so that separate copies can be
// compared by content. A null text shows as "~" and so differs from an empty one. A field takes
// part in the comparison only if it is written here.
std::string SeqDump(const ZelSequence* s) {
    auto t = [](const char* x) { return x ? std::string(x) : std::string("~"); };
    std::string out;
    for (; s; s = s->next) {
        out += "[" + t(s->name) + " " + t(s->active) + " " + t(s->forceAll) + " " + t(s->seqnoAll) + " " +
               t(s->conditionAll) + "]";
        for (const ZelSeqLine* l = s->first; l; l = l->next) {
            out += " <" + std::to_string(l->number) + " " + t(l->seqno) + " " + t(l->force) + " " + t(l->condition) +
                   " " + t(l->macro) + " " + t(l->mp) + " " + t(l->tool) + " " + t(l->report);
            for (const ZelSeqWord* w = l->first; w; w = w->next)
                out += " " + t(w->name) + "=" + t(w->value) + "/" + t(w->force) + "/" + t(w->condition);
            out += ">";
        }
    }
    return out;
}

TEST_F(Editing, SequencesRoundTripThroughTheirMacro) {
    // Without the macro there is nothing to read, and the result is null.
    EXPECT_EQ(ZelAPI_POST_SequenceReadMacro(ctx), nullptr);
    ZelSequence* a = Rec<ZelSequence>();
    // The texts are chosen to be awkward to store in a macro line: double quotes here, a comma and
    // comparison signs in the condition, a backslash in the macro name and single quotes in a word
    // value. They must come back unchanged.
    a->name = EngineText("TOOL \"CHANGE\"");
    a->seqnoAll = EngineText("ON");
    a->conditionAll = EngineText("A>0, B<1");
    ZelSeqLine* l1 = Rec<ZelSeqLine>();
    l1->number = 1;
    l1->seqno = EngineText("OFF");
    l1->macro = EngineText("M\\X");
    l1->tool = EngineText("2");
    ZelSeqWord* w1 = Rec<ZelSeqWord>();
    w1->name = EngineText("G");
    w1->value = EngineText("'G00'");
    w1->force = EngineText("1");
    ZelSeqWord* w2 = Rec<ZelSeqWord>();
    w2->name = EngineText("X");
    w2->condition = EngineText("X<>0");
    // The chains are linked by hand, so next, prev and the owner's first and last all have to be
    // set.
    w1->next = w2, w2->prev = w1;
    l1->first = w1, l1->last = w2;
    // A line with nothing but its number, and below it a sequence without lines, check that empty
    // parts survive and are not dropped.
    ZelSeqLine* l2 = Rec<ZelSeqLine>();
    l2->number = 2;
    l1->next = l2, l2->prev = l1;
    a->first = l1, a->last = l2;
    ZelSequence* b = Rec<ZelSequence>();
    b->name = EngineText("EMPTY");
    b->forceAll = EngineText("0");
    a->next = b, b->prev = a;

    ASSERT_EQ(ZelAPI_POST_SequenceWriteMacro(a, ctx), 1);
    ASSERT_EQ(ZelAPI_POST_SequenceWriteMacro(a, ctx), 1);  // written again: one macro
    EXPECT_EQ(Heads(ctx), (V{"SEQUENCE/*"}));
    ZelSequence* back = ZelAPI_POST_SequenceReadMacro(ctx);
    EXPECT_EQ(SeqDump(back), SeqDump(a));

    // A saved project keeps them.
    std::string path = tempDir() + "/seq.prj";
    ZelAPI_POST_SetProjna(ctx, path.c_str());
    ASSERT_EQ(ZelAPI_POST_PostSave(ctx, 0), 0);
    GlVar other = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(other, 0, nullptr);
    ASSERT_EQ(ZelAPI_LoadProject(path.c_str(), other), 1);
    ZelSequence* loaded = ZelAPI_POST_SequenceReadMacro(other);
    EXPECT_EQ(SeqDump(loaded), SeqDump(a));
    // The loaded chain is still used after its context is gone, so a chain that was read belongs
    // to the caller and not to the project.
    ZelAPI_DeleteGlobalVar(other);

    // Writing a null list removes the macro altogether instead of leaving an empty one.
    ASSERT_EQ(ZelAPI_POST_SequenceWriteMacro(nullptr, ctx), 1);
    EXPECT_EQ(Heads(ctx), (V{}));
    // Three separate chains need freeing: the one built by hand and the two that were read. In
    // each loop the next pointer is taken before its record is freed, and std::free accepts the
    // texts that are null.
    for (ZelSequence* chain : {a, back, loaded}) {
        for (ZelSequence* s = chain; s;) {
            ZelSequence* ns = s->next;
            for (ZelSeqLine* l = s->first; l;) {
                ZelSeqLine* nl = l->next;
                for (ZelSeqWord* w = l->first; w;) {
                    ZelSeqWord* nw = w->next;
                    for (char* t : {w->name, w->value, w->force, w->condition}) std::free(t);
                    std::free(w);
                    w = nw;
                }
                for (char* t : {l->seqno, l->force, l->condition, l->macro, l->mp, l->wplane, l->rtcp, l->tool,
                                l->hook, l->report})
                    std::free(t);
                std::free(l);
                l = nl;
            }
            for (char* t : {s->name, s->forceAll, s->seqnoAll, s->conditionAll, s->active}) std::free(t);
            std::free(s);
            s = ns;
        }
    }
}

}  // namespace
