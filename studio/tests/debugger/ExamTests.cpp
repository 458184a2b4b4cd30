// The exam interpreter: its tokens, the value texts, the listings at a real break, the machine
// axes and the output listing rebuilt from the records.
#include "DebuggerFixture.h"

#include "core/DebugCommands.h"
#include "debugger/ExamInterpreter.h"
#include "debugger/StatementBreakpoints.h"

#include <map>
#include <sys/stat.h>

using namespace quintar;

namespace {

using Exam = DebuggerFixture;

// Only commas separate tokens; blanks stay inside them. A comma within quotes does not split,
// while a command with a parenthesis stays whole, even at the comma after the closing one. A
// trailing comma, or no word at all, yields an empty token.
TEST(ExamTokens, SplitTable) {
    const struct {
        const char* command;
        std::vector<std::string> tokens;
    } cases[] = {
        {"exam GLOBAL,SYSTEM", {"GLOBAL", "SYSTEM"}},
        {"exam GLOBAL SYSTEM", {"GLOBAL SYSTEM"}},
        {"exam ALL", {"ALL"}},
        {"exam", {""}},
        {"exam GLOBAL,", {"GLOBAL", ""}},
        {"exam f(a,b),GLOBAL", {"f(a,b),GLOBAL"}},
        {"exam 'a,b',X", {"'a,b'", "X"}},
        {"exam \"x\"", {"\"x\""}},
        {"exam GLOBAL.TOOL*", {"GLOBAL.TOOL*"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitExamTokens(c.command), c.tokens) << c.command;
}

TEST_F(Exam, ValueTexts) {
    ZelValue v{};
    // Changes only the kind of the shared value, so the same stored numbers are read as a point, a
    // plane or a matrix in turn.
    const auto text = [&](int kind) {
        v.kind = kind;
        return ExamValueText(Context(), &v);
    };
    // Each slot holds its own index, so the last number in a text tells how many slots that kind
    // reads: a matrix ending in 11 reads twelve.
    for (int i = 0; i < 12; ++i)
        v.u.v[i] = i;
    EXPECT_EQ(text(ZV_POINT), "0.000000,1.000000,2.000000");
    // Six numbers of eight characters with five commas between them: 9 * 6 - 1 = 53.
    EXPECT_EQ(text(ZV_LINE).size(), std::string("0.000000,").size() * 6 - 1);
    EXPECT_EQ(text(ZV_PLANE), "0.000000,1.000000,2.000000,3.000000");
    EXPECT_EQ(text(ZV_MATRIX).substr(text(ZV_MATRIX).rfind(',') + 1), "11.000000");
    // Kinds without a text of their own, and the unknown kind 99, share the fallback text, as does
    // a null value.
    for (int kind : {int(ZV_NONE), int(ZV_UNDEF), int(ZV_ARC), int(ZV_PROFILE), 99})
        EXPECT_EQ(text(kind), "*** UNDEFINED ***") << kind;
    EXPECT_EQ(ExamValueText(Context(), nullptr), "*** UNDEFINED ***");
    char word[] = "Mixed";
    v.u.s = word;
    EXPECT_EQ(text(ZV_TEXT), "Mixed");
    // A pointer value without a record still gets its prefix.
    v.u.p.rec = nullptr;
    EXPECT_EQ(text(ZV_POINTER).rfind("POINTER ", 0), 0u);
    // An output block: its words in order, each followed by a blank.
    char g[] = "G", one[] = "1", x[] = "X", ten[] = "10";
    // The second word is declared first so that the first can point to it; the back link is filled
    // in afterwards.
    ZelWord w2{x, ten, 0x6, nullptr, nullptr};
    ZelWord w1{g, one, 0x6, &w2, nullptr};
    w2.prev = &w1;
    ZelBlock block{&w1, &w2, 1};
    v.u.p.rec = &block;
    const std::string shown = text(ZV_POINTER);
    // Compares from the separator on, since the part before it is not fixed by this test. The
    // blank after the last word belongs to the expected text.
    EXPECT_EQ(shown.substr(shown.find(" : ")), " : G1 X10 ");
}

// At a break on COOLNT's CALL line.
TEST_F(Exam, CommandsAtABreak) {
    SetStatementBreakpoint(Macro("COOLNT/*"), 4, 1, nullptr, 0);
    std::map<std::string, std::vector<std::string>> lists;
    // Different start values make the size comparison at the end fail if the break is never
    // reached.
    long sizeBefore = -1, sizeAfter = -2;
    std::vector<std::string> listing;
    // The commands need the paused macro's frame, so they all run inside the hook; their results
    // are kept by command text and checked once the run has ended.
    DebuggerHooks().breakLoop = [&](const std::function<bool()>&) {
        GlVar ctx = Context();
        for (const char* c :
             {"exam GLOBAL,SYSTEM", "exam GLOBAL SYSTEM", "exam ALL", "exam all", "exam", "exam STATE,",
              "exam MAX(1,2),GLOBAL", "exam GLOBAL.COOL*", "exam DEPTH*3", "exam REGISTER"}) {
            // RunExamCommand takes a writable buffer. The copy provides one, and the check after
            // the call proves that the text comes back unchanged.
            std::string command = c;
            RunExamCommand(command.data());
            EXPECT_EQ(command, c);
            // Taken after every command so that each result is stored under its own key.
            lists[c] = TakeExamList(ctx);
        }
        struct stat st {};
        stat(ZelAPI_POST_GetTapeName(ctx), &st);
        sizeBefore = st.st_size;
        // Runs between two size readings of the output file, while the run is still paused.
        BuildOutputListing();
        listing = TakeExamList(ctx);
        stat(ZelAPI_POST_GetTapeName(ctx), &st);
        sizeAfter = st.st_size;
        RunDebugCommand(ID_DEBUG_STOP, ctx);
    };
    RunDebugSession();
    // Keeps the part of each entry before the line break, which is the name without its value.
    const auto names = [&](const char* c) {
        std::vector<std::string> out;
        for (const std::string& e : lists[c])
            out.push_back(e.substr(0, e.find('\n')));
        return out;
    };
    // GLOBAL then SYSTEM.
    const std::vector<std::string> gs = names("exam GLOBAL,SYSTEM");
    // front and back need at least one entry, so an empty list ends the test here.
    ASSERT_FALSE(gs.empty());
    EXPECT_EQ(gs.front().rfind("GLOBAL.", 0), 0u);
    EXPECT_EQ(gs.back().rfind("SYSTEM.", 0), 0u);
    EXPECT_EQ(lists["exam GLOBAL SYSTEM"], (std::vector<std::string>{"GLOBAL SYSTEM\n*** UNDEFINED ***"}));
    // ALL and no word list the statement and the frame's variables; "all" is an expression.
    ASSERT_EQ(lists["exam ALL"].size(), 3u);
    EXPECT_EQ(lists["exam ALL"][0], "Statement: COOLNT/ON");
    EXPECT_EQ(lists["exam ALL"][1], "DEPTH\n2");
    EXPECT_EQ(lists["exam ALL"][2], "STATE\nON");
    EXPECT_EQ(lists["exam"], lists["exam ALL"]);
    ASSERT_FALSE(lists["exam all"].empty());
    EXPECT_NE(lists["exam all"][0].rfind("Statement:", 0), 0u);
    // A trailing comma adds the statement's listing.
    ASSERT_EQ(lists["exam STATE,"].size(), 4u);
    EXPECT_EQ(lists["exam STATE,"][0], "STATE\nON");
    EXPECT_EQ(lists["exam STATE,"][1], "Statement: COOLNT/ON");
    ASSERT_EQ(lists["exam MAX(1,2),GLOBAL"].size(), 1u);
    // The parenthesis keeps the command in one token, so GLOBAL is not listed separately and the
    // whole text becomes the entry's name.
    EXPECT_EQ(names("exam MAX(1,2),GLOBAL")[0], "MAX(1,2),GLOBAL");
    EXPECT_EQ(names("exam GLOBAL.COOL*"), (std::vector<std::string>{"GLOBAL.COOLANT_DEF"}));
    // Here the asterisk multiplies, 2 * 3 = 6, whereas after GLOBAL.COOL it matches names.
    EXPECT_EQ(lists["exam DEPTH*3"], (std::vector<std::string>{"DEPTH*3\n6"}));
    EXPECT_FALSE(lists["exam REGISTER"].empty());
    EXPECT_EQ(names("exam REGISTER")[0].rfind("REGISTER.", 0), 0u);
    // The listing reads records only: the paused run's output file keeps its size.
    EXPECT_FALSE(listing.empty());
    EXPECT_EQ(sizeBefore, sizeAfter);
}

// Both axes hold 0.5. The rotary one is shown as 0.5 * 180 / pi = 28.647890, the linear one
// unchanged.
TEST_F(Exam, MachineAxesInDegreesForRotaryOnly) {
    GlVar ctx = Context();
    if (!ctx->mach) GTEST_SKIP() << "the project has no machine record";
    char a[] = "A", x[] = "X";
    ZelAxis rotary{}, linear{};
    rotary.name = a;
    rotary.type = 2;
    rotary.value = 0.5;
    linear.name = x;
    linear.type = 1;
    linear.value = 0.5;
    rotary.next = &linear;
    ZelAxis* saved = ctx->mach->axes;
    ctx->mach->axes = &rotary;
    std::string command = "exam MACHINE";
    RunExamCommand(command.data());
    // Put back before the checks, because the record must not keep pointing at axes that live on
    // this test's stack.
    ctx->mach->axes = saved;
    EXPECT_EQ(TakeExamList(ctx),
              (std::vector<std::string>{"MACHINE.A.VALUE\n28.647890", "MACHINE.X.VALUE\n0.500000"}));
}

// Builds one stream switch followed by blocks N1 to N10000. The listing keeps the newest
// kOutputListingBlocks of them, here 9999, so N1 drops out.
TEST_F(Exam, OutputListingOfTenThousandBlocksStartsAtTheSecond) {
    GlVar ctx = Context();
    constexpr int kBlocks = 10000;
    // All four vectors get their full size up front, because words, blocks and records hold
    // pointers into one another and growing a vector would invalidate them.
    std::vector<std::string> values(kBlocks);
    std::vector<ZelWord> words(kBlocks);
    std::vector<ZelBlock> blocks(kBlocks);
    std::vector<ZelOutRec> records(kBlocks + 1);
    char n[] = "N";
    records[0].type = 12; // a stream switch: the listing never acts on it
    for (int i = 0; i < kBlocks; ++i) {
        values[static_cast<size_t>(i)] = std::to_string(i + 1);
        words[static_cast<size_t>(i)] = {n, values[static_cast<size_t>(i)].data(), 0x6, nullptr, nullptr};
        // A block of a single word has that word as both its first and its last.
        blocks[static_cast<size_t>(i)] = {&words[static_cast<size_t>(i)], &words[static_cast<size_t>(i)],
                                          i + 1};
        records[static_cast<size_t>(i) + 1].type = 1;
        records[static_cast<size_t>(i) + 1].block = &blocks[static_cast<size_t>(i)];
    }
    // Links neighbours both ways. The outer ends stay null, which ends the chain.
    for (size_t i = 0; i + 1 < records.size(); ++i) {
        records[i].next = &records[i + 1];
        records[i + 1].prev = &records[i];
    }
    ZelOutRec* saved = ctx->output->first;
    ZelStream* stream2 = ctx->output->stream2;
    ctx->output->first = records.data();
    const std::vector<std::string> texts = OutputBlockTexts(ctx);
    // Restored before the first assertion, which may leave the test early while the records are
    // about to be destroyed.
    ctx->output->first = saved;
    ASSERT_EQ(texts.size(), static_cast<size_t>(kOutputListingBlocks));
    EXPECT_EQ(texts.front(), "N2");
    EXPECT_EQ(texts.back(), "N10000");
    // The stream pointer is unchanged, so the switch record was passed over and not carried out.
    EXPECT_EQ(ctx->output->stream2, stream2);
}

} // namespace
