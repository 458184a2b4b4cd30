// The macro store through the C entry points, driven as the studio's dialogs drive it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lang/interp.h"
#include "project/heads.h"
#include "project/macros.h"
#include "zelapi.h"

namespace {

// Kept at file scope because the error callback is a plain function without a context argument.
// SetUp empties it, so the counts the tests compare cover one test only.
std::vector<std::string> g_errors;
// A null message is stored as an empty string: it still counts as one error, and no std::string is
// built from a null pointer.
void recordError(const char*, const char* message) {
    g_errors.push_back(message ? message : "");
}

// Gives "-" for null, so a lookup that finds nothing can be compared and printed like any other
// result. The tables hold nullptr for such rows and turn it into "-" the same way.
std::string headOf(const ZelMacro* m) {
    return m ? m->name->text : "-";
}

class Macros : public ::testing::Test {
protected:
    // The callback is registered last, so anything reported while the context is created and
    // initialised stays out of g_errors.
    void SetUp() override {
        ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        g_errors.clear();
        ZelAPI_LoadErrorCallback(recordError);
    }
    // The callback goes first, so a message raised while the context is being deleted no longer
    // reaches the list.
    void TearDown() override {
        ZelAPI_LoadErrorCallback(nullptr);
        ZelAPI_DeleteGlobalVar(ctx);
    }
    // head + RETURN in the given mode, as the name entry dialog writes a macro.
    ZelMacro* make(const char* head, int macType = 1) {
        // The mode has to be set before the head line is added, since the new macro takes its
        // flags and mode from it. A test that adds further lines by hand after make() relies on
        // the mode given here.
        ZelAPI_POST_SetMacType(ctx, macType);
        ZelAPI_POST_MacAddStat(ctx, head, 1, 1, 1, 1, nullptr);
        ZelAPI_POST_MacAddStat(ctx, "RETURN", 1, 1, 2, 2, nullptr);
        return tail();
    }
    // New macros are appended, so the last node is the one just built. An empty list gives null.
    // After SortMac the last node is merely the one that sorts last.
    ZelMacro* tail() {
        ZelMacro* m = ZelAPI_POST_GetStPntm(ctx);
        while (m && m->next) m = m->next;
        return m;
    }
    std::vector<std::string> heads() {
        std::vector<std::string> out;
        for (ZelMacro* m = ZelAPI_POST_GetStPntm(ctx); m; m = m->next) out.push_back(m->name->text);
        return out;
    }
    // Includes the head as the first entry and, for a finished macro, the closing line as the
    // last. The macro must not be null.
    static std::vector<std::string> lines(const ZelMacro* m) {
        std::vector<std::string> out;
        for (ZelLine* l = m->first; l; l = l->next) out.push_back(l->text);
        return out;
    }
    GlVar ctx = nullptr;
};

// ---- building: the kind/place sequences of every caller ----

struct Step {
    const char* text;
    // The place decides what a line does to the macro under construction: 1 opens a new one, 0
    // adds a body line, 2 adds the closing line. The kind is only stored with the line.
    int kind, place;
};
struct BuildCase {
    // Also becomes the test's name, so two cases must still differ once punctuation and blanks
    // have been replaced by underscores.
    const char* caller;
    int macType;
    std::vector<Step> steps;
};

class Build : public Macros, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(Build, EveryCallerSequenceGivesOneClosedMacro) {
    const BuildCase& c = GetParam();
    make("OTHER/*"); // the new macro is appended after what exists
    ZelAPI_POST_SetMacType(ctx, c.macType);
    std::vector<ZelLine*> got;
    // The returned records are kept so that the loop below can compare addresses: equal text alone
    // would not show that the call answered the very line it linked in.
    for (const Step& s : c.steps) got.push_back(ZelAPI_POST_MacAddStat(ctx, s.text, 1, 1, s.kind, s.place, nullptr));
    ZelMacro* m = tail();
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->first->text, c.steps.front().text);
    // Compared for equality rather than by masking one bit, so a stray extra flag on a freshly
    // built macro fails as well.
    EXPECT_EQ(m->flags, c.macType == 2 ? unsigned(ZM_EMU) : unsigned(ZM_POST));
    EXPECT_EQ(m->mode, c.macType == 2 ? 2 : 1);
    ZelLine* l = m->first;
    // Steps and lines advance together. A list that is too short stops at the ASSERT before the
    // null is read, and one that is too long leaves l non-null after the loop.
    for (size_t k = 0; k < c.steps.size(); ++k, l = l->next) {
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(got[k], l); // each call answers the record it added
        EXPECT_STREQ(l->text, c.steps[k].text);
        EXPECT_EQ(l->kind, c.steps[k].kind);
    }
    EXPECT_EQ(l, nullptr);
    EXPECT_EQ(m->last, got.back());
    // Has to come before the next call, which is refused on purpose and adds the one error
    // expected at the end.
    EXPECT_TRUE(g_errors.empty());
    // Closed: a further body line has no macro to go to.
    EXPECT_EQ(ZelAPI_POST_MacAddStat(ctx, "X = 1", 1, 1, 4, 0, nullptr), nullptr);
    EXPECT_EQ(g_errors.size(), 1u);
}

// The marker lines arrive with differing kinds: the end marker has kind 2 in the start-up case but
// 8 in the two other cases that use it.
const char* kStart = "* Menu-generated code start (do not remove this line)";
const char* kEnd = "* Menu-generated code end (do not remove this line)";

// Each sequence has one step with place 1 at its start, one with place 2 at its end and zeros
// between. The kind of the closing line varies (2, 5 or 9), so closing must depend on the place
// and not on the kind.
INSTANTIATE_TEST_SUITE_P(
    Callers, Build,
    ::testing::Values(
        BuildCase{"undefined macro, name entry", 1, {{"COOLNT/*", 1, 1}, {"RETURN", 2, 2}}},
        BuildCase{"emulator mode", 2, {{"G81/*", 1, 1}, {"RETURN", 2, 2}}},
        BuildCase{"command designer", 1,
                  {{"DRILL/*", 1, 1}, {"CASE(CLDATAM)", 2, 0}, {"REGISTER.Z.VALUE = CLDATAN.1", 3, 0},
                   {"ENDCASE", 2, 0}, {"RETURN", 2, 2}}},
        BuildCase{"condition template", 2,
                  {{"ERR1/*", 1, 1},
                   {"* Add logical expression that if to return 1 it will generate an error", 4, 0},
                   {"   EXPR = 1", 4, 0},
                   {"RETURN(EXPR)", 9, 2}}},
        BuildCase{"start-up variable", 1,
                  {{"INIT/*", 1, 1}, {kStart, 2, 0}, {"   GLOBAL.UNIT = 1", 3, 0}, {kEnd, 2, 0}, {"RETURN", 5, 2}}},
        BuildCase{"NURBS block", 1,
                  {{"NURBS/*", 1, 1}, {kStart, 2, 0}, {"CASE(CLDATAM)", 8, 0}, {"ENDCASE", 8, 0}, {kEnd, 8, 0},
                   {"RETURN", 9, 2}}},
        BuildCase{"command macro with menu blocks", 1,
                  {{"LOADTL/*", 1, 1},
                   {kStart, 2, 0},
                   {"* Menu_0-generated code start (do not remove this line)", 2, 0},
                   {"   OUTPUT('T1', NEWLIN)", 2, 0},
                   {"* Menu_0-generated code end (do not remove this line)", 8, 0},
                   {"   GLOBAL.FTOOL = 1", 4, 0},
                   {kEnd, 8, 0},
                   {"RETURN", 9, 2}}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores: "undefined macro, name entry"
        // becomes "undefined_macro__name_entry". The cast to unsigned char keeps isalnum defined
        // for bytes that are negative as plain char.
        std::string n = info.param.caller;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Macros, BuildingOutOfOrder) {
    // A body line before any head, and an unknown place, are refused.
    EXPECT_EQ(ZelAPI_POST_MacAddStat(ctx, "X = 1", 1, 1, 2, 0, nullptr), nullptr);
    ZelAPI_POST_MacAddStat(ctx, "A/*", 1, 1, 1, 1, nullptr);
    EXPECT_EQ(ZelAPI_POST_MacAddStat(ctx, "X = 1", 1, 1, 2, 3, nullptr), nullptr);
    EXPECT_EQ(g_errors.size(), 2u);
    // A new head ends the unfinished macro where it stopped.
    ZelAPI_POST_MacAddStat(ctx, "X = 1", 1, 1, 2, 0, nullptr);
    ZelAPI_POST_MacAddStat(ctx, "B/*", 1, 1, 1, 1, nullptr);
    ZelMacro* a = ZelAPI_POST_GetStPntm(ctx);
    // An unfinished macro keeps a valid last pointer, here its only body line, although no closing
    // line was ever added.
    ASSERT_NE(a->last, nullptr);
    EXPECT_STREQ(a->last->text, "X = 1");
    ZelAPI_POST_MacAddStat(ctx, "RETURN", 1, 1, 2, 2, nullptr);
    EXPECT_EQ(lines(a->next), (std::vector<std::string>{"B/*", "RETURN"}));
    // Unloading the macro being built leaves nothing to append to.
    ZelAPI_POST_MacAddStat(ctx, "C/*", 1, 1, 1, 1, nullptr);
    EXPECT_EQ(ZelAPI_POST_MacUnld(ctx, tail()), 1);
    EXPECT_EQ(ZelAPI_POST_MacAddStat(ctx, "RETURN", 1, 1, 2, 2, nullptr), nullptr);
    EXPECT_EQ(heads(), (std::vector<std::string>{"A/*", "B/*"}));
}

TEST_F(Macros, NewMacIsTheWorkMacro) {
    ZelAPI_POST_SetMacType(ctx, 2);
    ZelMacro* m = ZelAPI_POST_NewMac(ctx, "cycle");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(ZelAPI_POST_GetWrkPntm(ctx), m);
    EXPECT_STREQ(m->name->text, "CYCLE/*"); // a head without "/" stands for every parameter
    EXPECT_STREQ(m->headPattern, "CYCLE/*");
    EXPECT_EQ(m->patternCount, 1);
    EXPECT_EQ(m->flags, unsigned(ZM_EMU));
    EXPECT_EQ(lines(m), (std::vector<std::string>{"cycle", "RETURN"}));
    EXPECT_EQ(m->last, m->first->next);
    char* t = ZelAPI_POST_gCldTxt(m->name);
    EXPECT_STREQ(t, "CYCLE/*");
    EXPECT_NE(t, m->name->text); // the caller's own copy
    // The copy belongs to the caller and has to be released through the library. Free takes the
    // address of the pointer, hence the cast to void**.
    ZelAPI_POST_Free(reinterpret_cast<void**>(&t));
}

// ---- sorting ----

TEST_F(Macros, SortOrder) {
    struct In {
        const char* head;
        int macType;
    };
    const In in[] = {{"ZED/*", 1},    {"G81/*", 2},         {"CYCLE/*", 1}, {"CYCLE/DRILL,#", 1},
                     {"CYCLE/DRILL", 1}, {"CYCLE/TAP", 1}, {"COOLNT/*", 1}, {"ABC/*", 2}, {"CYCLE/*", 1}};
    for (const In& i : in) make(i.head, i.macType);
    ZelAPI_CreateModelMacro(1, "MODEL/*", ctx);
    ZelAPI_CreateModelMacro(2, "RETURN", ctx);
    ZelMacro* dup = ZelAPI_POST_GetStPntm(ctx);
    while (dup->next) dup = dup->next; // the second CYCLE/*, created last
    ZelAPI_POST_SortMac(ctx);
    EXPECT_EQ(heads(), (std::vector<std::string>{"MODEL/*", "COOLNT/*", "CYCLE/DRILL,#", "CYCLE/DRILL",
                                                 "CYCLE/TAP", "CYCLE/*", "CYCLE/*", "ZED/*", "ABC/*",
                                                 "G81/*"}));
    ZelMacro* m = ZelAPI_POST_GetStPntm(ctx);
    EXPECT_EQ(m->prev, nullptr);
    std::vector<ZelMacro*> order;
    for (; m; m = m->next) {
        // Sorting relinks nodes, so both directions are walked: each successor has to point back
        // to the node that leads to it. The last node has none to check.
        if (m->next) {
            EXPECT_EQ(m->next->prev, m);
        }
        order.push_back(m);
    }
    EXPECT_EQ(order[6], dup); // equal keys keep their creation order
}

// ---- lookup by head text ----

TEST_F(Macros, LookupByHeadText) {
    // SPINDL and SPINDLE share their first six letters, so a lookup that stops comparing too early
    // would return the wrong one of the two.
    make("SPINDL/*");
    make("SPINDLE/ON");
    make("INIT/*", 2);
    make("CYCLE/*");
    ZelMacro* first = ZelAPI_POST_GetStPntm(ctx);
    struct Case {
        const char* text;
        int n, emu;
        const char* found;
    };
    const Case cases[] = {
        {"SPINDL/*", 0, 0, "SPINDL/*"},   {"SPINDLE/ON", 0, 0, "SPINDLE/ON"}, {"SPINDLE/*", 0, 0, nullptr},
        {"SPINDL/*", 6, 0, "SPINDL/*"},   {"CYCLE/*", 6, 0, "CYCLE/*"},       {"INIT/*", 0, 0, nullptr},
        {"INIT/*", 0, 1, "INIT/*"},       {"init", 0, 1, "INIT/*"},           {"CYCLE/*", 0, 1, nullptr},
        {"SPINDLE/ON", 7, 0, "SPINDLE/ON"}, {"", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(headOf(ZelAPI_POST_GetMacPntp(first, c.text, c.n, c.emu)), c.found ? c.found : "-")
            << c.text << " " << c.n << " " << c.emu;
    }
    EXPECT_EQ(ZelAPI_POST_GetMacPntp(nullptr, "CYCLE/*", 0, 0), nullptr);
}

// ---- head matching ----

// A statement record as EnvNew parses one: numbers kind 1, quoted texts 3, words 4.
class Stmt {
public:
    // The record points into this object's own strings and vectors, so it is valid only while the
    // object lives and stays where it was built. Only the statement text is a separate allocation,
    // freed by the destructor.
    explicit Stmt(const std::string& text) {
        s_.text = strdup(text.c_str());
        size_t slash = text.find('/');
        major_ = text.substr(0, slash);
        s_.major = major_.data();
        // Without a slash the parameter count and pointer keep their zero values, and the major
        // word is the whole text.
        if (slash == std::string::npos) return;
        std::string rest = text.substr(slash + 1);
        size_t p = 0;
        // The comparison is <= so that an empty last item is kept: "1," gives "1" and an empty
        // word, and nothing after the slash gives one empty word.
        while (p <= rest.size()) {
            size_t e = rest.find(',', p);
            if (e == std::string::npos) e = rest.size();
            words_.push_back(rest.substr(p, e - p));
            p = e + 1;
        }
        // Runs only once words_ is complete. Adding a word could move the strings, and with them
        // the buffers that q.text points to. For the same reason params_.data() is taken after the
        // last push_back.
        for (std::string& w : words_) {
            ZelParam q{};
            char* end = nullptr;
            q.d = std::strtod(w.c_str(), &end);
            // A number must use up the whole word: "5" is kind 1, while "5X" stops at the X and
            // becomes kind 4. For an empty word strtod also ends at the terminator, so the empty()
            // check is what keeps it from counting as a number.
            q.kind = (!w.empty() && *end == 0) ? 1 : w[0] == '"' ? 3 : 4;
            q.text = w.data();
            params_.push_back(q);
        }
        s_.nparams = static_cast<int>(params_.size());
        s_.params = params_.data();
    }
    ~Stmt() { free(s_.text); }
    ZelStatement* get() { return &s_; }

private:
    ZelStatement s_{};
    std::string major_;
    std::vector<std::string> words_;
    std::vector<ZelParam> params_;
};

TEST(HeadMatching, StatementsAgainstHeads) {
    struct Case {
        const char* pattern;
        const char* stmt;
        int expected;
    };
    // A # takes only numbers, and @ only words, neither numbers nor quoted texts. A * takes
    // whatever is left, including nothing: CYCLE/DRILL,* accepts plain CYCLE/DRILL. Without a *
    // the item counts must agree, so GOTO/#,#,# refuses GOTO/1,2. A pattern without a slash is
    // held against the items alone, and FEDRAT is ignored.
    const Case cases[] = {
        {"COOLNT/*", "COOLNT/ON", 1},          {"COOLNT/*", "COOLNT", 1},
        {"COOLNT/*", "SPINDL/ON", 0},          {"COOLNT/ON", "COOLNT/on", 1},
        {"COOLNT/ON", "COOLNT/OFF", 0},        {"COOLNT/ON", "COOLNT/ON,2", 0},
        {"CYCLE/DRILL,*", "CYCLE/DRILL,1,2", 1}, {"CYCLE/DRILL,*", "CYCLE/DRILL", 1},
        {"GOTO/#,#,#", "GOTO/1,2,3", 1},       {"GOTO/#,#,#", "GOTO/1,2", 0},
        {"GOTO/#,#,#", "GOTO/1,X,3", 0},       {"LOAD/@,#", "LOAD/TOOL,3", 1},
        {"LOAD/@,#", "LOAD/3,3", 0},           {"PPRINT/*", "PPRINT/\"HI\"", 1},
        {"PPRINT/@", "PPRINT/\"HI\"", 0},      {"#,ADJUST,#", "FEDRAT/1,ADJUST,2", 1}, // items only
        {"*", "ANY/THING", 1},
    };
    for (const Case& c : cases) {
        Stmt s(c.stmt);
        EXPECT_EQ(ZelAPI_POST_MaCldCom(c.pattern, s.get(), 0, 0), c.expected) << c.pattern << " ~ " << c.stmt;
    }
}

TEST(HeadMatching, FormsAgainstTheFirstItems) {
    struct Case {
        const char* pattern;
        int count;
        const char* form;
        int expected;
    };
    // Only the first count items are compared: CYCLE/DRILL with 1 accepts a form of three items,
    // while CYCLE/DRILL,# with 2 refuses a form that has just one. In the last row the expression
    // between the \x01 marks belongs to its #, so the form still has two items.
    const Case cases[] = {
        {"CYCLE/*", 1, "CYCLE/DRILL,#,#", 1}, {"CYCLE/DRILL", 1, "CYCLE/DRILL,#,#", 1},
        {"CYCLE/TAP", 1, "CYCLE/DRILL,#", 0}, {"CYCLE/DRILL,#", 2, "CYCLE/DRILL", 0},
        {"CYCLE/@,#", 2, "CYCLE/DRILL,#", 1}, {"CYCLE/@", 1, "CYCLE/#", 0},
        {"DRILL/*", 1, "CYCLE/DRILL", 0},     {"GOTO/#,#", 2, "GOTO/#\x01X+1\x01,5", 1},
    };
    for (const Case& c : cases) {
        ZelFormal f{};
        f.text = const_cast<char*>(c.form);
        // With 2 as the last argument the pointer is passed as a ZelFormal in spite of its
        // declared type, hence the cast. Only its text is filled in; the rest stays zero.
        EXPECT_EQ(ZelAPI_POST_MaCldCom(c.pattern, reinterpret_cast<ZelStatement*>(&f), c.count, 2), c.expected)
            << c.pattern << " ~ " << c.form;
    }
}

TEST_F(Macros, TheMostFixedItemsWinThenListOrder) {
    make("CYCLE/*");
    make("CYCLE/DRILL,*");
    make("CYCLE/DRILL,#");
    make("CYCLE/@,#");
    make("CYCLE/DRILL,#", 2);
    struct Case {
        const char* stmt;
        const char* winner;
    };
    const Case cases[] = {{"CYCLE/DRILL,5", "CYCLE/DRILL,#"}, // 2 fixed, before CYCLE/@,# in list order
                          {"CYCLE/DRILL,X", "CYCLE/DRILL,*"},
                          {"CYCLE/TAP,5", "CYCLE/@,#"},
                          {"CYCLE/OFF", "CYCLE/*"},
                          {"GOTO/1", nullptr}};
    for (const Case& c : cases) {
        Stmt s(c.stmt);
        EXPECT_EQ(headOf(zel::project::MatchMacro(ctx, s.get(), false)), c.winner ? c.winner : "-") << c.stmt;
    }
    Stmt s("CYCLE/DRILL,5");
    ZelMacro* emu = zel::project::MatchMacro(ctx, s.get(), true);
    ASSERT_NE(emu, nullptr);
    // Both modes hold a macro with the head CYCLE/DRILL,#, so the head would not show which one
    // was returned; the flags do.
    EXPECT_EQ(emu->flags, unsigned(ZM_EMU));
}

// ---- editing ----

TEST_F(Macros, LineEditingKeepsTheMacroWhole) {
    ZelMacro* m = make("TURRET/*");
    // MacAlin inserts after the line it is given and returns the new one, so passing each result
    // to the next call keeps the lines in reading order, ahead of the closing RETURN.
    ZelLine* a = ZelAPI_POST_MacAlin(m->first, "A = 1");
    ZelLine* b = ZelAPI_POST_MacAlin(a, "B = 2");
    ZelLine* c = ZelAPI_POST_MacAlin(b, "C = 3");
    EXPECT_EQ(lines(m), (std::vector<std::string>{"TURRET/*", "A = 1", "B = 2", "C = 3", "RETURN"}));
    EXPECT_EQ(m->last->prev, c);
    // The breakpoint is set by hand in both places, on the line and in the macro's count, so that
    // deleting the line has something to take off.
    b->bkKind = 1;
    m->bkCount = 1;
    ASSERT_TRUE(zel::lang::Compile(ctx, m));
    ASSERT_NE(m->compiled, nullptr);
    EXPECT_EQ(ZelAPI_POST_MacDeLine(ctx, b), 1);
    EXPECT_EQ(m->bkCount, 0);           // the count stays exact
    EXPECT_EQ(m->compiled, nullptr);     // it pointed into the lines; the next run compiles again
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->prev, a);
    // The head and the closing line stay; a line of no macro of this context is refused.
    EXPECT_EQ(ZelAPI_POST_MacDeLine(ctx, m->first), 0);
    EXPECT_EQ(ZelAPI_POST_MacDeLine(ctx, m->last), 0);
    // A record on the stack that belongs to no macro. It must be refused before anything is
    // unlinked or freed.
    ZelLine stranger{};
    EXPECT_EQ(ZelAPI_POST_MacDeLine(ctx, &stranger), 0);
    // One error for each of the three refusals; the successful deletion reported none.
    EXPECT_EQ(g_errors.size(), 3u);
    EXPECT_EQ(lines(m), (std::vector<std::string>{"TURRET/*", "A = 1", "C = 3", "RETURN"}));
}

TEST_F(Macros, ClosingLineIsTheMacrosLastLine) {
    ZelMacro* m = make("TOOL/*");
    ZelLine* ifLine = ZelAPI_POST_MacAlin(m->first, "IF (X = 1)");
    // A RETURN inside the IF block reads like a closing line but is not the last line of its
    // macro.
    ZelLine* early = ZelAPI_POST_MacAlin(ifLine, "   RETURN");
    ZelAPI_POST_MacAlin(early, "ENDIF");
    struct Case {
        const char* text;
        int expected;
    };
    // The first three rows pass the lines' own text pointers, not copies, so position counts: the
    // final RETURN gives 1 and the early one 0. Other texts are judged by what they say: case,
    // leading blanks and a following parenthesis do not matter, but RETURNS is another word and a
    // line starting with * is a comment.
    const Case cases[] = {{m->last->text, 1},   {early->text, 0},   {ifLine->text, 0}, {"  return(1)", 1},
                          {"RETURN (X)", 1},    {"RETURNS = 1", 0}, {"* RETURN", 0},   {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(ZelAPI_POST_IsToReturn(ctx, c.text), c.expected) << c.text;
}

TEST_F(Macros, FunctionMacrosAndFlags) {
    ZelMacro* f = make("DIST/*");
    EXPECT_EQ(ZelAPI_POST_AddMacFnc(ctx, f), 1);
    EXPECT_EQ(f->flags & ZM_FUNCTION, unsigned(ZM_FUNCTION));
    // Found by the major word alone, in either case. The last argument selects the mode, so the
    // same name is not found among the emulator functions.
    EXPECT_EQ(zel::project::FindFunction(ctx, "dist", false), f);
    EXPECT_EQ(zel::project::FindFunction(ctx, "DIST", true), nullptr);
    EXPECT_EQ(ZelAPI_POST_GetStPntm(ctx), f); // it stays in the macro list
    EXPECT_EQ(ZelAPI_POST_FreeMacFnc(ctx, f), 1);
    EXPECT_EQ(zel::project::FindFunction(ctx, "DIST", false), nullptr);
    ZelMacro stranger{};
    EXPECT_EQ(ZelAPI_POST_AddMacFnc(ctx, &stranger), 0);
    // Only the macro unknown to this context is reported. The lookups that found nothing before it
    // are ordinary results, not errors.
    EXPECT_EQ(g_errors.size(), 1u);

    // Usable for matching a call: complete, named, of the mode asked.
    EXPECT_EQ(ZelAPI_POST_IsMacrOk(f, 0), 1);
    EXPECT_EQ(ZelAPI_POST_IsMacrOk(f, 1), 0);
    // Has a head but no closing line yet, so it is not complete and must not be offered for
    // matching.
    ZelAPI_POST_MacAddStat(ctx, "OPEN/*", 1, 1, 1, 1, nullptr);
    EXPECT_EQ(ZelAPI_POST_IsMacrOk(tail(), 0), 0);
    EXPECT_EQ(ZelAPI_POST_IsMacrOk(nullptr, 0), 0);
    EXPECT_EQ(ZelAPI_POST_MSPShow(ctx, f), 1);
    f->flags |= ZM_LIBRARY | ZM_HIDDEN;
    EXPECT_EQ(ZelAPI_POST_MSPShow(ctx, f), 0);
}

TEST_F(Macros, DebuggerListsKeepTheirHeadAndGoWithTheContext) {
    // The Breakpoints dialog appends expressions and stores the list from its newest node.
    ZelStrNode* w = nullptr;
    // AddToList returns the node it added, so the variable ends up at the newest node, not at the
    // head of the list.
    for (const char* e : {"GLOBAL.X", "GLOBAL.Y", "A[1]"}) w = ZelAPI_POST_AddToList(w, e);
    ZelAPI_POST_SetWatchListPost(ctx, w);
    ZelStrNode* head = ZelAPI_POST_GetWatchListPost(ctx);
    ASSERT_NE(head, nullptr);
    // The list was stored from its last node, "A[1]", yet reading it back gives the first, so the
    // order of entry is kept.
    EXPECT_STREQ(head->text, "GLOBAL.X");
    EXPECT_EQ(ZelAPI_POST_GetWatchListTape(ctx), nullptr);
    // Closing the dialog: the caller disposes of the list and sets null.
    ZelAPI_POST_DspModl(head);
    // Between the two calls the context still holds a pointer to a disposed list. Without the null
    // it would free that list a second time when it is deleted.
    ZelAPI_POST_SetWatchListPost(ctx, nullptr);
    EXPECT_EQ(ZelAPI_POST_GetWatchListPost(ctx), nullptr);
    // Lists still held are freed with the context (AddressSanitizer reports a leak otherwise).
    ZelAPI_POST_SetWatchListTape(ctx, ZelAPI_POST_AddToList(nullptr, "TAPE.X"));
    ZelStrNode* ignore = ZelAPI_POST_AddToList(nullptr, "PROBE");
    ignore = ZelAPI_POST_AddToList(ignore, "CUTTER");
    ZelAPI_POST_SetMacdList(ctx, ignore);
    // This list was also handed over from its newest node, CUTTER, and is likewise held from its
    // first.
    EXPECT_STREQ(ctx->prj->ignoreMacros->text, "PROBE");
}

TEST_F(Macros, WorkAndTemporaryMacrosForgetUnloadedMacros) {
    ZelMacro* m = make("A/*");
    ZelAPI_POST_SetWrkPntm(ctx, m);
    ZelAPI_POST_SetTmpPntm(ctx, m);
    // Confirms that the pointer was really set; otherwise the null check after the unload would
    // prove nothing.
    EXPECT_EQ(ctx->prj->tmp, m);
    ASSERT_EQ(ZelAPI_POST_MacUnld(ctx, m), 1);
    EXPECT_EQ(ZelAPI_POST_GetWrkPntm(ctx), nullptr);
    EXPECT_EQ(ctx->prj->tmp, nullptr);
}

// A head statement holds what ParseHead reads from the head: its text, its major word and one word
// parameter per item, for plain heads and for heads with blanks, quotes, lower case or no items.
TEST(HeadStatements, HoldWhatTheHeadReads) {
    // Some literals are split in two, as in "\xe0" "b", because a hex escape takes in every hex
    // digit that follows it and would swallow the b.
    const char* heads[] = {"CMD0001/*", "goto/x,y", "A/B,,C", "A/,", "/X", "A/B/C", "cycle/drill,#,@",
                           "A/", "NOSLASH", " A / b , c ", "A/'q,r',s", "a/\"x\"", "", "A/B\t",
                           // Upper-cased eight bytes at a time: lengths about eight and sixteen, the
                           // bytes next to 'a', 'z', 'A', 'Z', and bytes with their top bit set.
                           "abcdefg/", "abcdef/g", "abcdefgh/ijklmno", "abcdefgh/ijklmnopq",
                           "`az{/@AZ[", "m\xe9tal/\xe0" "b,\xfa\xe1", "\x7f\x80\xc1\xfb/\xe1" "a"};
    for (const char* head : heads) {
        zel::project::Head h = zel::project::ParseHead(head);
        ZelStatement* s = zel::project::NewHeadStatement(head);
        ASSERT_NE(s, nullptr) << head;
        EXPECT_EQ(std::string(s->text), h.text()) << head;
        EXPECT_EQ(std::string(s->major), h.major) << head;
        // An ASSERT, because the loop below indexes h.items by the statement's own count.
        ASSERT_EQ(s->nparams, static_cast<int>(h.items.size())) << head;
        for (int k = 0; k < s->nparams; ++k) {
            // Each item is stored as a word, even # and quoted text, unlike the parameters of a
            // statement that has been parsed from a program.
            EXPECT_EQ(s->params[k].kind, 4) << head;
            EXPECT_EQ(std::string(s->params[k].text), h.items[static_cast<size_t>(k)]) << head << " item " << k;
        }
        EXPECT_EQ(s->lineNo, 1) << head;
        zel::lang::FreeStatement(s);
    }
}

} // namespace
