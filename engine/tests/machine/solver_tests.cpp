/*
 * Runs the parametric solver and the model macro store through the C entry points. A solver test
 * fills a NodeList, passes its first node to ZelAPI_Solver and reads the result blocks that the
 * solver hangs on the nodes. A solve is all or nothing: one failing node leaves every result null
 * and reports one error. Errors reach the tests through recordError and g_errors, which the
 * fixture empties before each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "zelapi.h"

namespace {

std::vector<std::string> g_errors;
void recordError(const char*, const char* message) {
    g_errors.push_back(message ? message : "");
}

// A SolverNode list as the builder builds it: copies of the texts, null results, linked both ways.
class NodeList {
public:
    // Appends a node and links it to the one before, so the list order is the order of the add
    // calls. The texts are copied with strdup because the destructor releases them with free.
    SolverNode* add(const char* name, const char* expr, int type, int flags = 0) {
        nodes_.emplace_back();
        SolverNode& n = nodes_.back();
        // Zeroing sets result, next and previous to null. The tests rely on this: a result that is
        // still null after a solve means that nothing was written.
        std::memset(&n, 0, sizeof n);
        n.name = strdup(name);
        n.expression = strdup(expr);
        n.type = type;
        n.flags = flags;
        if (nodes_.size() > 1) {
            SolverNode& p = nodes_[nodes_.size() - 2];
            p.next = &n;
            n.previous = &p;
        }
        return &n;
    }
    SolverNode* first() { return nodes_.empty() ? nullptr : &nodes_.front(); }
    SolverNode& operator[](size_t k) { return nodes_[k]; }
    size_t size() const { return nodes_.size(); }
    // The texts came from strdup and go back with free, while the result blocks come from the
    // engine and go back through its own release call. A list local to a test body is destroyed
    // before TearDown deletes the context.
    ~NodeList() {
        for (SolverNode& n : nodes_) {
            free(n.name);
            free(n.expression);
            ZelAPI_POST_Free(&n.result);
        }
    }

private:
    // The nodes point at each other, so their addresses must not change as the list grows. A deque
    // keeps elements in place when adding at the end; a vector could move them and leave next and
    // previous dangling.
    std::deque<SolverNode> nodes_;
};

class Solver : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        g_errors.clear();
        ZelAPI_LoadErrorCallback(recordError);
    }
    void TearDown() override {
        ZelAPI_LoadErrorCallback(nullptr);
        ZelAPI_DeleteGlobalVar(ctx);
    }
    GlVar ctx = nullptr;
};

// Reads the result as a double without looking at the type, so it fits only a ZSN_REAL node whose
// solve has succeeded.
double real(const SolverNode& n) {
    return *static_cast<const double*>(n.result);
}

} // namespace

TEST_F(Solver, DependencyOrderAndTypes) {
    NodeList l;
    // Parents come after children in the builder's list: entries read later entries and variables.
    l.add("BOX.ORIGIN_X", "BASE.ORIGIN_X + W/2", ZSN_REAL);
    l.add("BOX.SEGMENTS", "n*2.5", ZSN_INTEGER);
    l.add("BOX.PARENT", "\"BASE\"", ZSN_TEXT);
    l.add("BOX.LABEL", "BASE.ORIGIN_X*3", ZSN_TEXT);
    // The variable is stored as W and read as w, so lookups ignore case. The value is 25.4 * 4 =
    // 101.6, which BOX.ORIGIN_X then uses: 101.6 + 12.7 = 114.3.
    l.add("BASE.ORIGIN_X", "w * 4", ZSN_REAL);
    l.add("BASE.ROUNDED", "-2.5", ZSN_INTEGER);
    l.add("W", "25.4", ZSN_MODEL_VARIABLE, ZSN_NO_WRITE_BACK);
    l.add("N", "3", ZSN_MODEL_VARIABLE, ZSN_NO_WRITE_BACK);
    l.add("BASE.KEPT", "1", ZSN_REAL, ZSN_NO_WRITE_BACK);
    ASSERT_EQ(ZelAPI_Solver(l.first(), ctx), 1);
    EXPECT_DOUBLE_EQ(real(l[0]), 25.4 * 4 + 25.4 / 2);
    EXPECT_EQ(*static_cast<int*>(l[1].result), 8); // 7.5 rounded half away from zero
    EXPECT_STREQ(static_cast<char*>(l[2].result), "BASE");
    EXPECT_STREQ(static_cast<char*>(l[3].result), "304.8"); // %g of the real
    EXPECT_DOUBLE_EQ(real(l[4]), 101.6);
    EXPECT_EQ(*static_cast<int*>(l[5].result), -3);
    EXPECT_EQ(l[6].result, nullptr); // variables never get results
    EXPECT_EQ(l[7].result, nullptr);
    EXPECT_EQ(l[8].result, nullptr); // no write-back
    EXPECT_TRUE(g_errors.empty());
}

TEST_F(Solver, FailuresWriteNoResult) {
    struct Case {
        const char* what;
        std::vector<std::tuple<const char*, const char*, int>> nodes;
        const char* failing;
    } cases[] = {
        {"cycle", {{"A.X", "1", ZSN_REAL}, {"B.X", "C.X+1", ZSN_REAL}, {"C.X", "B.X*2", ZSN_REAL}}, "B.X"},
        {"self reference", {{"A.X", "1", ZSN_REAL}, {"B.X", "B.X", ZSN_REAL}}, "B.X"},
        {"unknown name", {{"A.X", "2", ZSN_REAL}, {"B.X", "A.X+NOPE", ZSN_REAL}}, "B.X"},
        {"division by zero", {{"A.X", "0", ZSN_MODEL_VARIABLE}, {"B.X", "1/A.X", ZSN_REAL}}, "B.X"},
        {"text for a number", {{"A.X", "'abc'", ZSN_REAL}, {"B.X", "1", ZSN_REAL}}, "A.X"},
        {"syntax error", {{"A.X", "1", ZSN_REAL}, {"B.X", "2*(3", ZSN_REAL}}, "B.X"},
        {"empty expression", {{"A.X", "1", ZSN_REAL}, {"B.X", "", ZSN_REAL}}, "B.X"},
        {"integer out of range", {{"A.X", "1", ZSN_REAL}, {"B.N", "1e12", ZSN_INTEGER}}, "B.N"},
        {"unknown type", {{"A.X", "1", 7}}, "A.X"},
    };
    // The cases share one context, so the error list is emptied for each. Most lists also hold a
    // node that could be solved alone, such as A.X = 1, and its result must stay null as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_errors.clear();
        NodeList l;
        for (auto& [name, expr, type] : c.nodes)
            l.add(name, expr, type);
        EXPECT_EQ(ZelAPI_Solver(l.first(), ctx), 0);
        for (size_t k = 0; k < l.size(); ++k)
            EXPECT_EQ(l[k].result, nullptr) << k;
        // One error per solve, naming one node. In the cycle of B.X and C.X that is B.X, the
        // earlier of the two in the list.
        ASSERT_EQ(g_errors.size(), 1u);
        EXPECT_EQ(g_errors[0], std::string("parametric solve failed at ") + c.failing);
    }
}

TEST_F(Solver, EmptyListDuplicatesAndCaseOfKeys) {
    EXPECT_EQ(ZelAPI_Solver(nullptr, ctx), 1);
    NodeList l;
    // Differs from the third node only in case, so both have the same key. B.X reads the last one
    // and gets 2 * 10 = 20, yet this node still receives its own result, 1.
    l.add("a.x", "1", ZSN_REAL);
    l.add("B.X", "A.X*10", ZSN_REAL);
    l.add("A.X", "2", ZSN_REAL); // the last node of a key wins lookups
    ASSERT_EQ(ZelAPI_Solver(l.first(), ctx), 1);
    EXPECT_DOUBLE_EQ(real(l[0]), 1);
    EXPECT_DOUBLE_EQ(real(l[1]), 20);
    EXPECT_DOUBLE_EQ(real(l[2]), 2);
    // A second solve replaces the blocks (the builder frees them between solves; either way no leak).
    ASSERT_EQ(ZelAPI_Solver(l.first(), ctx), 1);
    EXPECT_DOUBLE_EQ(real(l[1]), 20);
}

TEST_F(Solver, ModelMacrosAreStoredFirstAndUnloaded) {
    // The list head before anything is added; the new macro must link to it, and unloading must
    // bring it back.
    ZelMacro* before = ZelAPI_POST_GetStPntm(ctx);
    EXPECT_EQ(ZelAPI_CreateModelMacro(1, "probe/*", ctx), 1);
    EXPECT_EQ(ZelAPI_CreateModelMacro(0, "A=MACHINE.X+1", ctx), 1);
    EXPECT_EQ(ZelAPI_CreateModelMacro(2, "RETURN", ctx), 1);
    ZelMacro* m = ZelAPI_POST_GetStPntm(ctx);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->next, before);
    // The name is stored in capitals, while the line texts checked further down keep the case they
    // were given in.
    EXPECT_STREQ(m->name->text, "PROBE/*");
    EXPECT_STREQ(m->name->major, "PROBE");
    EXPECT_STREQ(m->headPattern, "PROBE/*"); // the major word takes part in matching
    EXPECT_EQ(m->patternCount, 1);
    EXPECT_EQ(m->flags, unsigned(ZM_EMU | ZM_MODEL));
    std::vector<std::string> lines;
    for (ZelLine* l = m->first; l; l = l->next)
        lines.push_back(l->text);
    EXPECT_EQ(lines, (std::vector<std::string>{"probe/*", "A=MACHINE.X+1", "RETURN"}));
    EXPECT_STREQ(m->last->text, "RETURN");
    // Lines after the closing line belong to no macro.
    EXPECT_EQ(ZelAPI_CreateModelMacro(0, "X=1", ctx), 0);
    EXPECT_EQ(ZelAPI_POST_MacUnld(ctx, m), 1);
    EXPECT_EQ(ZelAPI_POST_GetStPntm(ctx), before);
    // A second definition goes first again; an unknown record is refused.
    ZelAPI_CreateModelMacro(1, "A/*", ctx);
    ZelAPI_CreateModelMacro(2, "RETURN", ctx);
    ZelAPI_CreateModelMacro(1, "B/*", ctx);
    ZelAPI_CreateModelMacro(2, "RETURN", ctx);
    ZelMacro* b = ZelAPI_POST_GetStPntm(ctx);
    EXPECT_STREQ(b->name->major, "B");
    EXPECT_STREQ(b->next->name->major, "A");
    // A record that was never linked into the context's list, so unloading it must return 0 and
    // report one error.
    ZelMacro stranger{};
    g_errors.clear();
    EXPECT_EQ(ZelAPI_POST_MacUnld(ctx, &stranger), 0);
    EXPECT_EQ(g_errors.size(), 1u);
    EXPECT_EQ(ZelAPI_POST_MacUnld(ctx, b), 1);
    // Removing the head makes the next macro, A, the head again.
    EXPECT_STREQ(ZelAPI_POST_GetStPntm(ctx)->name->major, "A");
}
