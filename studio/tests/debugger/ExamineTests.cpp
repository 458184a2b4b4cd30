// The examine sheet's logic: its pages, the rows of a fill, the detail groups read from the engine's
// records, the name look-ups, and the listings the pages show (modes, statement values, perform
// levels, the working plane, manipulate slots, grammar tokens).
#include "DebuggerFixture.h"

#include "core/DebugCommands.h"
#include "debugger/ExamInterpreter.h"
#include "debugger/ExamineSheet.h"
#include "debugger/StatementBreakpoints.h"

#include <cstring>
#include <map>

using namespace quintar;

namespace {

// Google Test builds a new fixture object for each test, so the constructor registers the examine
// strings again before every test body on this fixture.
class Examine : public DebuggerFixture {
protected:
    Examine() { RegisterExamineStrings(); }

    static std::vector<std::string> Names(const std::vector<ExamineRow>& rows) {
        std::vector<std::string> names;
        for (const ExamineRow& r : rows)
            names.push_back(r.name);
        return names;
    }
    static std::string ValueOf(const std::vector<ExamineRow>& rows, const std::string& name) {
        for (const ExamineRow& r : rows)
            if (r.name == name) return r.value;
        return "<none>";
    }
    // Runs one command line and returns the raw entries it left in the context, each still a name
    // and value joined by a line feed and not yet split into rows. The text is copied first
    // because RunExamCommand gets a writable char pointer, which a string literal must not supply.
    std::vector<std::string> Exam(const char* command) {
        std::string text = command;
        RunExamCommand(text.data());
        return TakeExamList(Context());
    }
};

TEST(ExaminePages, NineInPostModeThirteenInEmulatorMode) {
    const auto captions = [](bool emulator) {
        std::vector<std::string> out;
        for (const ExaminePageSpec* p : ExaminePages(emulator))
            out.push_back(p->caption);
        return out;
    };
    const std::vector<std::string> post = {"Function",     "Global variables", "Hook",     "Machine",
                                           "Mode",         "Register",         "Solution", "System Variables",
                                           "Working Plane"};
    EXPECT_EQ(captions(false), post);
    // The emulator list must be the nine post pages in the same order with four more behind them,
    // so a page inserted among the first nine breaks both comparisons.
    std::vector<std::string> emulator = post;
    for (const char* c : {"Manipulate", "Perform Level", "Controller variables", "Tokenize"})
        emulator.push_back(c);
    EXPECT_EQ(captions(true), emulator);
    // Six pages have a name command besides Update.
    int lookups = 0;
    for (const ExaminePageSpec* p : ExaminePages(true)) {
        const std::vector<std::string> commands = ExaminePageModel(*p).GridCommands();
        if (p->lookup == ExamineLookup::None) {
            EXPECT_TRUE(commands.empty()) << p->caption;
            continue;
        }
        ++lookups;
        // An assertion that ends the test is needed here, as the next line indexes the second
        // command.
        ASSERT_EQ(commands.size(), 2u) << p->caption;
        EXPECT_EQ(commands[1], "Update");
    }
    EXPECT_EQ(lookups, 6);
}

TEST(ExamineEntries, SplitAtTheFirstAndSecondLineFeed) {
    // Just the first two line feeds divide an entry. In "a\nb\nc\nd" the name is a, the value is
    // b, and the rest, with its own line feed, stays together as the description. Parts that the
    // entry does not supply come out empty, and a trailing space in the name is kept.
    const struct {
        const char* entry;
        ExamineRow row;
    } cases[] = {
        {"GLOBAL.A\n1\nthe a", {"GLOBAL.A", "1", "the a"}},
        {"GLOBAL.A\n1", {"GLOBAL.A", "1", ""}},
        {"Statement: COOLNT/ON", {"Statement: COOLNT/ON", "", ""}},
        {"WORKING PLANE DEFINITION \n", {"WORKING PLANE DEFINITION ", "", ""}},
        {"a\nb\nc\nd", {"a", "b", "c\nd"}},
        {"", {"", "", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitExamineEntry(c.entry), c.row) << c.entry;
}

TEST(ExamineHitTests, ItemSpansIncludeBothEnds) {
    // The spans are offsets from the list's top, passed as 100. So y 116 is offset 16, the last of
    // item 0, and y 117 is offset 17, the first of item 1. Both 99 and 151 (offset 51) lie outside
    // the spans and give -1, as does an empty list.
    const std::vector<std::pair<int, int>> spans = {{0, 16}, {17, 33}, {34, 50}};
    const struct {
        int y;
        int item;
    } cases[] = {{99, -1}, {100, 0}, {116, 0}, {117, 1}, {150, 2}, {151, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ListItemIndexAt(spans, 100, c.y), c.item) << c.y;
    EXPECT_EQ(ListItemIndexAt({}, 0, 0), -1);
}

TEST_F(Examine, FunctionAndRegisterDetails) {
    const std::vector<ExamineRow> g01 = FunctionDetails(Context(), "G01");
    EXPECT_EQ(Names(g01), (std::vector<std::string>{"NAME", "MODE", "MODAL", "USE", "USE1", "COMPONENT",
                                                    "TECHNOLOGY", "ALONE", "END", "BCLOCK"}));
    EXPECT_EQ(ValueOf(g01, "MODE"), "MOTION.LINEAR");
    EXPECT_EQ(ValueOf(g01, "USE"), "X,Y,Z,F");
    EXPECT_EQ(ValueOf(g01, "USE1"), "");
    EXPECT_EQ(ValueOf(g01, "TECHNOLOGY"), "1");
    EXPECT_EQ(g01[1].description, "Select mode to attach to function");
    EXPECT_TRUE(FunctionDetails(Context(), "G99").empty());

    const std::vector<ExamineRow> x = RegisterDetails(Context(), "X");
    // Ends the test on a wrong count, so that back() further down is not called on an empty
    // vector.
    ASSERT_EQ(x.size(), 19u);
    EXPECT_EQ(ValueOf(x, "DIGIT"), "4.30");
    EXPECT_EQ(ValueOf(x, "DECIMAL"), "Y");
    EXPECT_EQ(ValueOf(x, "MINIMUM"), "-999.999900");
    EXPECT_EQ(ValueOf(x, "UNITO"), "MM");
    EXPECT_EQ(x.back().name, "MODAL");
    EXPECT_EQ(x.back().value, "1");
    // Changes the live register record to show that the details are read from it at each call:
    // with 5 integer and 0 decimal digits, DIGIT goes from 4.30 to 5.00.
    ZelRegister* reg = ZelAPI_POST_LookAddr(Context(), "X");
    reg->format->intDigits = 5;
    reg->format->decDigits = 0;
    EXPECT_EQ(ValueOf(RegisterDetails(Context(), "X"), "DIGIT"), "5.00");
    // A hidden register gives the same empty result as an unknown name. The flag is cleared again
    // right after, because the record belongs to the context and not to this test.
    reg->hidden = 1;
    EXPECT_TRUE(RegisterDetails(Context(), "X").empty());
    reg->hidden = 0;
    EXPECT_TRUE(RegisterDetails(Context(), "NOSUCH").empty());
}

TEST_F(Examine, AxisDetailsShowRotaryValuesInDegrees) {
    GlVar ctx = Context();
    // The test swaps the machine's axis list, so without a machine record there is nothing to hang
    // the axes on, and the skip keeps the null pointer from being followed.
    if (!ctx->mach) GTEST_SKIP() << "the project has no machine record";
    char a[] = "A", x[] = "X", expr[] = "X*2";
    ZelComponent table{};
    table.flags = 0x8;
    ZelAxis rotary{}, linear{};
    rotary.name = a;
    rotary.type = 2;
    rotary.sign = -1;
    rotary.dir[0] = 1;
    rotary.force = 1;
    // The rotary axis points to a component record and the linear one does not, which covers the
    // COMPONENT and ACTIVE rows with and without one.
    rotary.component = &table;
    linear.name = x;
    linear.type = 1;
    linear.sign = -1;
    linear.dir[2] = 1;
    linear.force = 1;
    linear.flagsB = 1u << 8;
    linear.slaveExpr = expr;
    // X is reachable only through A's next pointer, so finding it shows that the look-up walks the
    // chain. Q is on neither axis and has to come back empty.
    rotary.next = &linear;
    ZelAxis* saved = ctx->mach->axes;
    ctx->mach->axes = &rotary;
    const std::vector<ExamineRow> ra = AxisDetails(ctx, "A");
    const std::vector<ExamineRow> rx = AxisDetails(ctx, "X");
    const std::vector<ExamineRow> none = AxisDetails(ctx, "Q");
    // The axes are locals of this test, so the context must get its own list back before they go
    // out of scope. This is done ahead of the checks, and the three results are already copies.
    ctx->mach->axes = saved;
    EXPECT_EQ(ValueOf(ra, "TYPE"), "ROTARY");
    // Both axes have sign -1, but only the rotary direction is multiplied by it: 1,0,0 becomes
    // -1,-0,-0, and the negative zeros print with their sign. The linear direction 0,0,1 is shown
    // unchanged.
    EXPECT_EQ(ValueOf(ra, "DIRECTION"), "-1.000000,-0.000000,-0.000000");
    // The rotary value is held in radians: 1 * 180 / pi = 57.295780. The linear axis holds the
    // same 1 and shows it as it is.
    EXPECT_EQ(ValueOf(ra, "FORCE"), "57.295780");
    EXPECT_EQ(ValueOf(ra, "ACTIVE"), "1");
    EXPECT_EQ(ValueOf(ra, "SLAVE_EXPRESSION"), "<none>");
    EXPECT_EQ(ra.back().name, "DEVICE");
    EXPECT_EQ(ValueOf(rx, "TYPE"), "LINEAR");
    EXPECT_EQ(ValueOf(rx, "DIRECTION"), "0.000000,0.000000,1.000000");
    EXPECT_EQ(ValueOf(rx, "FORCE"), "1.000000");
    EXPECT_EQ(ValueOf(rx, "COMPONENT"), "");
    EXPECT_EQ(ValueOf(rx, "ACTIVE"), "");
    EXPECT_EQ(ValueOf(rx, "SLAVE"), "1");
    EXPECT_EQ(ValueOf(rx, "SLAVE_EXPRESSION"), "X*2");
    // The one extra row is SLAVE_EXPRESSION, which is listed just for an axis that has an
    // expression.
    EXPECT_EQ(rx.size(), ra.size() + 1);
    EXPECT_TRUE(none.empty());
}

// At a break on COOLNT's CALL line, where INIT has set the globals.
TEST_F(Examine, PageFillsAndLookUps) {
    // Finds a page by its caption among the emulator's pages, which include the post ones. An
    // unknown caption throws, so a renamed page fails the test at once.
    const auto page = [](const char* caption) {
        for (const ExaminePageSpec* p : ExaminePages(true))
            if (std::strcmp(p->caption, caption) == 0) return ExaminePageModel(*p);
        throw std::runtime_error(caption);
    };
    ExaminePageModel global = page("Global variables");
    std::vector<ExamineRow> all, cancelled, prefix, unknown, updated;
    SetStatementBreakpoint(Macro("COOLNT/*"), 4, 1, nullptr, 0);
    // The fills run inside the break, while the macro's globals hold their values. Each step
    // copies the rows because the next command replaces them, and the copies are compared after
    // the session has ended. The stop command comes last so that the run does not go on.
    DebuggerHooks().breakLoop = [&](const std::function<bool()>&) {
        global.Refresh();
        all = global.Rows();
        // A cancelled name entry leaves the rows as they were.
        global.OnGridCommand(0, [](std::string&) { return false; });
        cancelled = global.Rows();
        // The callback writes the name and returns true to accept it. COOL* is given without the
        // GLOBAL. part and still finds GLOBAL.COOLANT_DEF, so the page adds that part and takes
        // the star as a wildcard.
        global.OnGridCommand(0, [](std::string& name) {
            name = "COOL*";
            return true;
        });
        prefix = global.Rows();
        global.LookUp("NOSUCH");
        unknown = global.Rows();
        // Command 1 is Update. It asks for no name, hence the null callback, and it drops the last
        // look-up: the rows must equal the first full fill again.
        global.OnGridCommand(1, nullptr);
        updated = global.Rows();
        RunDebugCommand(ID_DEBUG_STOP, Context());
    };
    RunDebugSession();
    EXPECT_EQ(global.GroupName(), "Global variables");
    // With no rows the loop below would check nothing and pass, so an empty fill has to fail here.
    ASSERT_FALSE(all.empty());
    for (const ExamineRow& r : all)
        EXPECT_EQ(r.name.rfind("GLOBAL.", 0), 0u) << r.name;
    EXPECT_EQ(cancelled, all);
    EXPECT_EQ(Names(prefix), (std::vector<std::string>{"GLOBAL.COOLANT_DEF"}));
    EXPECT_EQ(prefix[0].value, "FLOOD");
    // An unknown global still gives one row, marked as undefined, whereas an unknown function
    // further down leaves the page without rows.
    EXPECT_EQ(unknown, (std::vector<ExamineRow>{{"GLOBAL.NOSUCH", "*** UNDEFINED ***", ""}}));
    EXPECT_EQ(updated, all);

    // These look-ups come after the session has returned, so function details can be had without a
    // break.
    ExaminePageModel function = page("Function");
    function.OnGridCommand(0, [](std::string& name) {
        name = "G01";
        return true;
    });
    EXPECT_EQ(ValueOf(function.Rows(), "MODE"), "MOTION.LINEAR");
    function.LookUp("G99");
    EXPECT_TRUE(function.Rows().empty());
    // Pages without a name command refresh for every command.
    ExaminePageModel mode = page("Mode");
    // The callback throws, so a page that asked for a name here would fail the test.
    mode.OnGridCommand(0, [](std::string&) -> bool { throw std::logic_error("no name is asked"); });
    EXPECT_EQ(Names(mode.Rows()), (std::vector<std::string>{"MODE.MOTION", "MODE.COOLNT", "MODE.SPINDL"}));
    // The fill puts the context's settings back.
    EXPECT_EQ(Context()->settings->examine, 0);
    EXPECT_EQ(Context()->settings->skipError, 0);
}

// At a break in GOTO/1,2,3: the statement's value lists and the modes.
TEST_F(Examine, StatementValueListsAndModesAtABreak) {
    SetStatementBreakpoint(Macro("GOTO/*"), 3, 1, nullptr, 0);
    std::map<std::string, std::vector<std::string>> lists;
    DebuggerHooks().breakLoop = [&](const std::function<bool()>&) {
        // The lists are collected during the break and keyed by their command, since the
        // statement's values belong to the statement being processed.
        for (const char* c :
             {"exam CLDATAN", "exam CLDATAM", "exam CLDATA", "exam CLREADN", "exam MODE", "exam MODAL"})
            lists[c] = Exam(c);
        RunDebugCommand(ID_DEBUG_STOP, Context());
    };
    RunDebugSession();
    EXPECT_EQ(lists["exam CLDATAN"],
              (std::vector<std::string>{"CLDATAN\n1.000000", "CLDATAN\n2.000000", "CLDATAN\n3.000000"}));
    EXPECT_TRUE(lists["exam CLDATAM"].empty());
    EXPECT_EQ(lists["exam CLDATA"].size(), 3u);
    EXPECT_TRUE(lists["exam CLREADN"].empty());
    // MODE and MODAL are two words for one listing. Its entries come in the order of the Mode
    // page's rows, which puts COOLNT at index 1.
    EXPECT_EQ(lists["exam MODE"], lists["exam MODAL"]);
    ASSERT_EQ(lists["exam MODE"].size(), 3u);
    EXPECT_EQ(lists["exam MODE"][1], "MODE.COOLNT\nON");
}

TEST_F(Examine, WorkingPlaneInPostModeOnly) {
    GlVar ctx = Context();
    if (!ctx->mach) GTEST_SKIP() << "the project has no machine record";
    // The plane is saved as a whole by value, while wp refers to the live record. Everything
    // written through wp is therefore seen by the exam command and undone by copying the saved
    // plane back.
    ZelWPlane saved = ctx->mach->wplane;
    ZelWPlane& wp = ctx->mach->wplane;
    wp = ZelWPlane{};
    wp.flags = 0x1 | 0x8 | 0x400;
    std::strcpy(wp.axes[0].name, "B");
    wp.axes[0].vec[1] = 1;
    wp.naxes = 7; // a count past the record's three axes reads no further
    wp.m[2][3] = 5;
    const std::vector<std::string> post = Exam("exam WPLANE");
    // The mode is shared by the whole studio, so it is set for this one command and put back
    // before the next listing is taken.
    Studio().emulatorMode = 1;
    const std::vector<std::string> emulator = Exam("exam WPLANE");
    Studio().emulatorMode = 0;
    wp.flags = 0;
    const std::vector<std::string> off = Exam("exam WPLANE");
    ctx->mach->wplane = saved;
    const std::vector<std::string> head = {"WORKING PLANE DEFINITION \n",
                                           "------------------ \n",
                                           "ACTIVE \n ON ",
                                           "MATRIX BY \n TOOL DIRECTION ",
                                           "ROTARY AXES \n DEPENDENT ",
                                           "MATRIX \n BACK ",
                                           "",
                                           "WORKING PLANE AXES \n",
                                           "------------------ \n",
                                           "B \n 0.000000,1.000000,0.000000",
                                           "",
                                           "WORKING PLANE MATRIX \n",
                                           "------------------ \n",
                                           "A[0] \n 0.000000"};
    // The head has 14 entries and ends with A[0], the first of the twelve matrix elements; the
    // other 11 make 25 in all. The count also shows that the two axes without a name add no entry.
    // It must hold before the head is cut out by iterator.
    ASSERT_EQ(post.size(), head.size() + 11);
    EXPECT_EQ(std::vector<std::string>(post.begin(), post.begin() + static_cast<long>(head.size())), head);
    EXPECT_EQ(post.back(), "C[3] \n 5.000000");
    EXPECT_TRUE(emulator.empty());
    // With the flags cleared the listing still appears, but the MATRIX BY entry is gone, so ROTARY
    // AXES moves up from index 4 to 3.
    EXPECT_EQ(off[2], "ACTIVE \n OFF");
    EXPECT_EQ(off[3], "ROTARY AXES \n DEPENDENT ");
}

TEST_F(Examine, ManipulateSlotsUnderTheirPassAndOrder) {
    GlVar ctx = Context();
    // The vector zeroes its elements, so the slots not filled below have no name, type or order
    // and must add nothing to the listing. The context gets only a pointer to the first one.
    std::vector<ZelManipSlot> slots(400);
    char origin[] = "SHIFT", turn[] = "TURN", unordered[] = "LOST", x[] = "X";
    ZelAxis axis{};
    axis.name = x;
    slots[0] = {};
    slots[0].type = 1;
    slots[0].name = origin;
    slots[0].order = 2;
    slots[0].flags = 0x1 | 0x2;
    slots[0].axis[3] = &axis;
    slots[0].a[3] = 10;
    slots[5].type = 4;
    slots[5].name = turn;
    slots[5].order = 1;
    slots[5].angle = 90;
    slots[5].rotAxes[0] = &axis;
    slots[6].type = 1;
    slots[6].name = unordered;
    slots[6].order = 0;
    ZelManipSlot* saved = ctx->work->manip;
    ctx->work->manip = slots.data();
    const std::vector<std::string> list = Exam("exam MANIPULATE");
    // A null slot table must give an empty list. The context's own pointer goes back right after,
    // before any check can end the test and leave it pointing into the local vector.
    ctx->work->manip = nullptr;
    const std::vector<std::string> none = Exam("exam MANIPULATE");
    ctx->work->manip = saved;
    EXPECT_TRUE(none.empty());
    // Gives the index of the first entry that matches exactly, or -1. A signed result lets the
    // checks below compare positions and step to neighbours, and lets an absent entry fail them.
    const auto at = [&](const std::string& entry) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == entry) return static_cast<long>(i);
        return -1L;
    };
    // The titles are compared letter by letter, so their spelling has to stay that of the listing.
    const std::string before = "All Maniplate Data apply before cutter compensation";
    const std::string after = "All Maniplate Data apply after cutter compensation";
    ASSERT_GE(at(before), 0);
    ASSERT_GT(at(after), at(before));
    // The ORIGIN slot: before, order 2; the ROTATE slot: after, order 1; the slot without an order
    // is not listed.
    const long shift = at("        NAME\nSHIFT");
    // The slot's block is checked by its distance from the NAME entry: the order title directly
    // before it, the axis value 7 entries on and the closing empty entry at 8.
    EXPECT_GT(shift, at(before));
    EXPECT_LT(shift, at(after));
    EXPECT_EQ(list[static_cast<size_t>(shift) - 1], "\t 2nd in order ");
    EXPECT_EQ(list[static_cast<size_t>(shift) + 1], "            INDEX\n1");
    EXPECT_EQ(list[static_cast<size_t>(shift) + 6], "            ON\n1");
    EXPECT_EQ(list[static_cast<size_t>(shift) + 7], std::string(20, ' ') + "X\n10.000000");
    EXPECT_EQ(list[static_cast<size_t>(shift) + 8], "");
    const long rotate = at("        NAME\nTURN");
    EXPECT_GT(rotate, at(after));
    EXPECT_EQ(list[static_cast<size_t>(rotate) - 1], "\t 1st in order ");
    EXPECT_GE(at(std::string(24, ' ') + "Angle\n90.000000"), 0);
    EXPECT_GE(at(std::string(24, ' ') + "X Axis\nX"), 0);
    EXPECT_GE(at(std::string(24, ' ') + "\n0.000000  0.000000  0.000000  0.000000"), 0);
    EXPECT_EQ(at("        NAME\nLOST"), -1);
    // Two pass titles, six order titles, two slots of 8 and 26 entries, each closed by an empty one.
    EXPECT_EQ(list.size(), 2u + 6u + (8u + 1u) + (26u + 1u));
}

TEST_F(Examine, PerformLevelsAndTokensInEmulatorModeOnly) {
    GlVar ctx = Context();
    char gCode[] = "GCODE", motion[] = "MOTION", sText[] = "S", g1[] = "1", tapeVar[] = "TAPE.S[12]",
         sValue[] = "500";
    ZelGramSym motionDef{}, sDef{}, gDef{};
    gDef.sysSymbol = gCode;
    gDef.flags1 = 0x1000000;
    motionDef.sysSymbol = motion;
    sDef.sysSymbol = sText;
    sDef.flags1 = 0x2000000 | 0x8000000;
    // Each token holds its definition, its value, its tape variable and the next token.
    ZelGramToken s{&sDef, sValue, tapeVar, nullptr};
    ZelGramToken m{&motionDef, nullptr, nullptr, &s};
    ZelGramToken g{&gDef, g1, nullptr, &m};
    ZelGramToken* saved = ctx->work->tokens;
    ctx->work->tokens = &s; // the last pass's token first: the passes, not the list, set the order
    // Turns the list round to S, MOTION, GCODE. The last link has to be cleared: GCODE still
    // points to MOTION from its initialiser, and with MOTION now pointing to GCODE a walk would
    // not end.
    s.next = &m;
    m.next = &g;
    g.next = nullptr;
    // One command can carry several subjects separated by commas. Neither of these two lists
    // anything in post mode.
    const std::vector<std::string> post = Exam("exam TOKENIZE,PERFORM");
    Studio().emulatorMode = 1;
    const std::vector<std::string> tokens = Exam("exam TOKENIZE");
    const std::vector<std::string> perform = Exam("exam PERFORM");
    Studio().emulatorMode = 0;
    ctx->work->tokens = saved;
    EXPECT_TRUE(post.empty());
    ASSERT_EQ(tokens.size(), 3u);
    // The name and the part from the line feed on are compared separately, which leaves the text
    // between them open.
    EXPECT_EQ(tokens[0].substr(0, 5), "GCODE");
    EXPECT_EQ(tokens[0].substr(tokens[0].find('\n')), "\n1");
    EXPECT_EQ(tokens[1].rfind("MOTION", 0), 0u);
    // MOTION has a null value, so its entry ends at the line feed.
    EXPECT_EQ(tokens[1].back(), '\n');
    // The tape index sits between the definition name and the user name.
    EXPECT_EQ(tokens[2].rfind("S12", 0), 0u);
    EXPECT_EQ(tokens[2].substr(tokens[2].find('\n')), "\n500");
    // Outside an emulator run there is no perform stack, or one with its first level only.
    EXPECT_LE(perform.size(), 1u);
    for (const std::string& e : perform)
        EXPECT_EQ(e.rfind("Perform \nCall : ", 0), 0u);
}

} // namespace
