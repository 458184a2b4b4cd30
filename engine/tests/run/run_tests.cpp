// Post runs: start-up and closing macros, matching, stops, damaged input, the run guard, progress,
// the undefined-macro callback, the debugger contract, user dialogs and the runner's entry.
#include "run_fixture.h"

#include <cstdio>
#include <cstring>

#include "core/settings.h"

namespace {

using runtest::RunFixture;
using Events = std::vector<std::string>;

// The macros are added in a jumbled order on purpose. Only the two INIT macros depend on it and
// run as they were added; the rest follow the fixed order INIT, INIT_CFG, statements, FINI_CFG,
// FINAL.
TEST_F(RunFixture, StartUpStatementsAndClosingInOrder) {
    Shout("FINAL/*", "final");
    Shout("INIT/*", "init a");
    Shout("GOTO/*", "goto");
    Shout("INIT_CFG/*", "init cfg");
    Shout("INIT/*", "init b");
    Shout("FINI_CFG/*", "fini cfg");
    // The comment line is not journalled and the continued GOTO appears as one statement, yet all
    // four physical lines count in the line total checked below.
    Input("GOTO/1,2,3\n$$ comment\nGOTO/4,$\n5,6\n");
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(Seen(), (Events{"init a", "init b", "init cfg", "> GOTO/1,2,3", "goto", "> GOTO/4,5,6", "goto",
                                  "fini cfg", "final"}));
    EXPECT_STREQ(ZelAPI_POST_GetDevName(ctx), (dir + "/out.nc").c_str());
    EXPECT_EQ(ZelAPI_POST_GetGlobalAptIncr(ctx), 4);
    EXPECT_EQ(ZelAPI_GetAptLineIndex(ctx), 0) << "no statement outside a run";
}

TEST_F(RunFixture, MostSpecificHeadAnswersAndTheRestIsReported) {
    Shout("COOLNT/*", "any coolant");
    Shout("COOLNT/ON", "coolant on");
    Shout("GOTO/#,#,#", "three numbers");
    Input("COOLNT/ON\ncoolnt/off\nGOTO/1,2,3\nGOTO/1,2\nSPINDL/100\n");
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(Without("> "), (Events{"coolant on", "any coolant", "three numbers",
                                     "E:|in.apt:4: GOTO/1,2: warning 26: no macro for statement GOTO/1,2",
                                     "E:|in.apt:5: SPINDL/100: warning 26: no macro for statement SPINDL/100",
                                     "E:|0 errors, 2 warnings"}));
}

// However the shapes of statements follow one another (numbers, texts, words, counts), each finds
// its most specific head; a head unloaded meanwhile answers no later statement.
TEST_F(RunFixture, EachStatementShapeFindsItsHead) {
    Shout("GOTO/*", "any");
    Shout("GOTO/#,#,#", "three");
    Shout("GOTO/#,#", "two");
    Shout("GOTO/#,@", "number word");
    Shout("FEDRAT/#", "feed");
    // The head is unloaded while GOTO/7,8,9 is being journalled, which is before its macro is
    // chosen. That statement and the later GOTO/1,2,3 therefore both get "any", while GOTO/4,5
    // keeps its own head.
    rec.onJournal = [this](const std::string& text) {
        if (text != "> GOTO/7,8,9") return;
        for (ZelMacro* m = ctx->prj->macros; m; m = m->next)
            if (m->name && m->name->text && std::strcmp(m->name->text, "GOTO/#,#,#") == 0) {
                EXPECT_EQ(ZelAPI_POST_MacUnld(ctx, m), 1);
                return;
            }
        ADD_FAILURE() << "GOTO/#,#,# not found";
    };
    Input("GOTO/1,2,3\nGOTO/1,2\nGOTO/1,'A'\nGOTO/1,A\nGOTO/1,2,3,4\nFEDRAT/5\nGOTO/4,5\nGOTO/1,2,3\n"
          "GOTO/1,B\nGOTO/7,8,9\nGOTO/1,2,3\nGOTO/4,5\n");
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(Without("> "), (Events{"three", "two", "any", "number word", "any", "feed", "two", "three",
                                     "number word", "any", "any", "two"}));
}

// Statements of one shape whose major words share their first bytes, or are each other's start,
// keep their own macros however they follow one another.
TEST_F(RunFixture, MajorWordsSharingTheirStartKeepTheirMacros) {
    // Each head displays its own word, so the expected list is simply the input's words. All six
    // appear twice, with different neighbours the second time.
    for (const char* w : {"G", "GO", "GOT", "GOTO", "GOTOX", "GOTOXY"})
        Shout((std::string(w) + "/#").c_str(), w);
    Input("GOTOXY/1\nGO/1\nGOTOX/1\nG/1\nGOT/1\nGOTO/1\nGOTOX/1\nGOTOXY/1\nGO/1\nGOT/1\nG/1\nGOTO/1\n");
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(Without("> "), (Events{"GOTOXY", "GO", "GOTOX", "G", "GOT", "GOTO", "GOTOX", "GOTOXY", "GO", "GOT",
                                     "G", "GOTO"}));
}

// The library's start-up macros carry its prefix; the setting puts the project's own before them,
// leaves them out or puts them after.
TEST_F(RunFixture, LibraryOrderOfStartUpMacros) {
    // The last argument before the two zeros of CreatImpMacLib is the order: 0 runs the project's
    // INIT before the library's, 1 leaves it out, 2 runs it after. Its FINAL runs in all three.
    struct Case {
        int order;
        Events expected;
    };
    const std::vector<Case> cases = {
        {0, {"own init", "lib init", "lib foo", "own final"}},
        {1, {"lib init", "lib foo", "own final"}},
        {2, {"lib init", "own init", "lib foo", "own final"}},
    };
    for (const Case& c : cases) {
        // Starts each case with an empty project, otherwise the macros of the case before would
        // run as well.
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        ZelAPI_POST_CreatImpMacLib(ctx, "common.lib", "MSP@", 0, 0, 0, 0, 0, c.order, 0, 0);
        Shout("INIT/*", "own init");
        Shout("MSP@INIT/*", "lib init");
        Shout("MSP@FOO/*", "lib foo");
        Shout("FINAL/*", "own final");
        // Macros added through the editing functions are the project's own, so the library mark is
        // set by hand on those with the prefix; 4 is the length of "MSP@".
        for (ZelMacro* m = ZelAPI_POST_GetStPntm(ctx); m; m = m->next)
            if (std::strncmp(m->name->text, "MSP@", 4) == 0) m->flags |= ZM_LIBRARY;
        Input("FOO/1\n");
        rec.events.clear();
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1) << c.order;
        EXPECT_EQ(Without("> "), c.expected) << c.order;
    }
    // A project macro of the same head wins over the library's.
    Shout("FOO/*", "own foo");
    // This run still has the library order of the last case, 2, which is why "lib init" comes
    // before "own init".
    rec.events.clear();
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(Without("> "), (Events{"lib init", "own init", "own foo", "own final"}));
}

TEST_F(RunFixture, StopsEndTheRun) {
    // The first two stops arrive while GOTO/2 is journalled: its macro no longer runs, FINAL is
    // left out and the result is 0. STOP ends the macro before its DISPLAY and no further input is
    // read, but FINAL runs and the result is 1. A message with ZMSG_STOP ends the run like a
    // request, with result 0.
    struct Case {
        const char* name;
        std::function<void(GlVar)> atSecond;  // run when "> GOTO/2" is journalled
        const char* secondMacroLine;          // extra line of GOTO/*
        int result;
        Events expected;
    };
    ZelAPI_POST_ErrMsgAppend(ctx, 1001, "halt here", ZMSG_ERROR | ZMSG_STOP | ZMSG_FORMAT);
    const std::vector<Case> cases = {
        {"runner's quit request", [](GlVar c) { ZelAPI_POST_SetPostQuit(c, 1); }, nullptr, 0, {"> GOTO/1", "goto", "> GOTO/2"}},
        {"studio's stop request", [](GlVar c) { c->debug->stopRequest = 1; }, nullptr, 0, {"> GOTO/1", "goto", "> GOTO/2"}},
        {"STOP statement: closing macros still run", nullptr, "IF (CLDATAN.1 = 2)\nSTOP\nENDIF", 1,
         {"> GOTO/1", "goto", "> GOTO/2", "final"}},
        {"stopping message", nullptr, "IF (CLDATAN.1 = 2)\nCEERROR (1001)\nENDIF", 0,
         {"> GOTO/1", "goto", "> GOTO/2", "E:GOTO/*|in.apt:2: GOTO/2: macro GOTO/* line 3: error 1001: halt here", "E:|1 errors, 0 warnings"}},
    };
    for (const Case& c : cases) {
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        ZelAPI_POST_ErrMsgAppend(ctx, 1001, "halt here", ZMSG_ERROR | ZMSG_STOP | ZMSG_FORMAT);
        std::vector<const char*> lines = {"GOTO/*"};
        std::vector<std::string> extra;
        if (c.secondMacroLine) {
            std::stringstream ss(c.secondMacroLine);
            for (std::string l; std::getline(ss, l);) extra.push_back(l);
        }
        // Pointers are taken only after the splitting is finished; a growing vector could move the
        // strings they point into.
        for (const std::string& l : extra) lines.push_back(l.c_str());
        lines.push_back("DISPLAY ('goto')");
        lines.push_back("RETURN");
        Macro(lines);
        Shout("FINAL/*", "final");
        Input("GOTO/1\nGOTO/2\nGOTO/3\n");
        rec.events.clear();
        rec.onJournal = [&](const std::string& t) {
            if (t == "> GOTO/2" && c.atSecond) c.atSecond(ctx);
        };
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), c.result) << c.name;
        EXPECT_EQ(Seen(), c.expected) << c.name;
    }
}

// A stop asked by the progress report of a statement ends the run before the next one is read,
// whether the statement is a plain move or any other.
TEST_F(RunFixture, StopAskedByTheProgressReportEndsTheRunThere) {
    Shout("GOTO/*", "goto");
    // The first form has three plain numbers, the second only one, so both kinds of statement are
    // covered.
    for (const char* form : {"GOTO/%d,0.5,-2", "GOTO/%d"}) {
        SCOPED_TRACE(form);
        std::string in, line[3];
        for (int k = 0; k < 3; ++k) {
            char buf[32];
            std::snprintf(buf, sizeof buf, form, k + 1);
            line[k] = buf;
            in += line[k] + "\n";
        }
        Input(in);
        rec.events.clear();
        rec.onWinProg = [&](int lines) {
            if (lines == 2) ZelAPI_POST_SetPostQuit(ctx, 1);
        };
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 0);
        EXPECT_EQ(Seen(), (Events{"> " + line[0], "goto", "> " + line[1], "goto"}));
    }
}

TEST_F(RunFixture, RunnerOptionsHoldForTheNextRunOnly) {
    // The macro shows the three options as the run sees them. The second run is started without
    // setting them again and must find two empty texts and 0.
    Macro({"GOTO/*", "DISPLAY (SYSTEM.INTER_FILE + '|' + SYSTEM.USER_INTER + '|' + SYSTEM.QC_STATUS)", "RETURN"});
    Input("GOTO/1\n");
    ZelAPI_SetInterFile("inter.dat", ctx);
    ZelAPI_SetUserInter("user.ui", ctx);
    ZelAPI_SetQcStatusFlag(1, ctx);
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(Seen(), (Events{"> GOTO/1", "inter.dat|user.ui|1", "> GOTO/1", "||0"}));
}

TEST_F(RunFixture, QuitRequestOfAnEarlierCancelIsClearedAtTheStart) {
    Shout("GOTO/*", "goto");
    Input("GOTO/1\n");
    // Either request, left over from before, would end the run at its first statement if the start
    // did not reset it.
    ZelAPI_POST_SetPostQuit(ctx, 1);
    ctx->debug->stopRequest = 1;
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(Seen(), (Events{"> GOTO/1", "goto"}));
}

// Damaged or missing input: reported with its line, the run ends, the NC file that was there stays.
TEST_F(RunFixture, BadInputLeavesTheOldOutput) {
    // The message column includes the line number for the damaged statements; a missing file has
    // no line to name.
    struct Case {
        const char* name;
        std::string input;  // empty: no input file
        const char* message;
    };
    const std::vector<Case> cases = {
        {"broken statement", "GOTO/1\nGOTO/1,=2\nGOTO/3\n", "in.apt, line 2: bad parameter =2"},
        {"unterminated continuation", "GOTO/1\nGOTO/2\nGOTO/1,$\n", "in.apt, line 3: continuation without a next line"},
        {"binary garbage", std::string("GOTO/1\n\x7f\x45LF\x02\x01\x01\n", 14), "in.apt, line 2: binary data"},
        {"missing file", "", "input cannot be opened"},
    };
    Shout("GOTO/*", "goto");
    Shout("FINAL/*", "final");
    for (const Case& c : cases) {
        // Both files are put back to a known state for each case: an output that must survive, and
        // no input unless the case writes one.
        std::ofstream(dir + "/out.nc") << "GOOD\n";
        std::remove((dir + "/in.apt").c_str());
        if (!c.input.empty()) Input(c.input);
        rec.events.clear();
        // All four cases give 0. The GOTO lines ahead of the damage may already have run, but the
        // output must still hold the old text and FINAL must not have run.
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 0) << c.name;
        EXPECT_EQ(Read(dir + "/out.nc"), "GOOD\n") << c.name;
        bool reported = false;
        for (const std::string& e : rec.events) reported = reported || e.find(c.message) != std::string::npos;
        EXPECT_TRUE(reported) << c.name << ": " << ::testing::PrintToString(rec.events);
        for (const std::string& e : rec.events) EXPECT_NE(e, "final") << c.name;
    }
}

TEST_F(RunFixture, SecondRunFromACallbackIsRefused) {
    Shout("GOTO/*", "goto");
    Shout("FINAL/*", "final");
    Input("GOTO/1\nGOTO/2\n");
    // A second context is used as well, to show that the guard covers the whole process and not
    // just the context that is running.
    GlVar other = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(other, 0, nullptr);
    // Starting from -1 tells a refused call (0) from a callback that was never reached.
    int nested = -1, nestedOther = -1;
    rec.onJournal = [&](const std::string& t) {
        if (t != "> GOTO/1") return;
        nested = ZelAPI_POST_PostMain(ctx, 0);
        nestedOther = ZelAPI_RunPost("none.prj", "in.apt", "", "", nullptr, 4, 0, 0, 0, other);
    };
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(nestedOther, 0);
    // The refusal in the running context carries its position and number 65 and counts as one
    // error; the other context has no position and is not in that count. The outer run still
    // finishes with 1.
    EXPECT_EQ(Seen(), (Events{"> GOTO/1", "E:|in.apt:1: GOTO/1: error 65: a run is already in progress",
                              "E:|a run is already in progress",
                                  "goto", "> GOTO/2", "goto", "final", "E:|1 errors, 0 warnings"}));
    ZelAPI_DeleteGlobalVar(other);
}

// A callback of a run, or of a model macro, must not free the project or macros that are running:
// the calls that would are refused with message 65 and the run goes on with its macros.
TEST_F(RunFixture, ReloadingTheRunningContextIsRefused) {
    // A side context saves an empty project, so the load calls have a real file and can only fail
    // because of the guard. PostSave gives 0 on success.
    std::string prj = dir + "/other.prj";
    GlVar side = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(side, 0, nullptr);
    ZelAPI_POST_SetProjna(side, prj.c_str());
    ASSERT_EQ(ZelAPI_POST_PostSave(side, 0), 0);
    ZelAPI_DeleteGlobalVar(side);
    struct Case {
        const char* name;
        // The DeleteGlobalVar entry yields 0 whatever happens, so for that case the proof is the
        // refusal message and the run going on afterwards.
        std::function<int()> call;
    };
    const std::vector<Case> cases = {
        {"Initial", [&] { return ZelAPI_POST_Initial(ctx, 0, nullptr); }},
        {"RsLoad", [&] { return ZelAPI_POST_RsLoad(ctx, prj.c_str()); }},
        {"LoadProject", [&] { return ZelAPI_LoadProject(prj.c_str(), ctx); }},
        {"DeleteGlobalVar", [&] { return ZelAPI_DeleteGlobalVar(ctx), 0; }},
    };
    const std::string refused = "a run is already in progress";
    // Each call is tried at three moments: during the compile error of BROKEN, when GOTO/1 is
    // journalled, and inside the GOTO macro. That gives three results of 0 per case.
    for (const Case& c : cases) {
        ZelAPI_POST_Initial(ctx, 0, nullptr);
        Shout("GOTO/*", "goto");
        Shout("FINAL/*", "final");
        Macro({"BROKEN/*", "   IF (", "RETURN"});  // its compile error reaches the error callback first
        Input("GOTO/1\nGOTO/2\n");
        std::vector<int> results;
        bool compiling = true, inMacro = true;
        rec.onError = [&](const std::string&) {
            // The flag is cleared before the call because a refusal is itself reported through
            // this callback; otherwise the call would start itself again without end.
            if (compiling) {
                compiling = false;
                results.push_back(c.call());
            }
        };
        rec.onJournal = [&](const std::string& t) {
            // Only the first "goto" triggers the call, again with the flag cleared beforehand, so
            // the second statement runs undisturbed.
            if (t == "> GOTO/1" || (t == "goto" && inMacro)) {
                if (t == "goto") inMacro = false;
                results.push_back(c.call());
            }
        };
        rec.events.clear();
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1) << c.name;
        // Both hooks refer to variables of this loop pass and must be gone before the next one
        // starts with Initial.
        rec.onError = nullptr;
        rec.onJournal = nullptr;
        EXPECT_EQ(results, (std::vector<int>{0, 0, 0})) << c.name;
        // The refusals with the macro running at the time; other messages left out.
        Events kept;
        for (const std::string& e : Without("> ")) {
            size_t bar = e.find('|');
            if (e.compare(0, 2, "E:") != 0)
                kept.push_back(e);
            else if (e.size() >= refused.size() && e.compare(e.size() - refused.size(), refused.size(), refused) == 0)
                kept.push_back("refused " + e.substr(2, bar - 2));
        }
        EXPECT_EQ(kept, (Events{"refused BROKEN/*", "refused ", "goto", "refused GOTO/*", "goto", "final"})) << c.name;
    }
    // A model macro's callback is refused the same way.
    ZelAPI_POST_Initial(ctx, 0, nullptr);
    ZelAPI_CreateModelMacro(1, "DOOR/*", ctx);
    ZelAPI_CreateModelMacro(0, "MIMIC(SHOW, \"DOOR\", 0)", ctx);
    ZelAPI_CreateModelMacro(2, "RETURN", ctx);
    // The mimic callback is a plain function pointer, so its lambda cannot capture anything and
    // reaches the test's variables through this static. It is emptied after the call, as it refers
    // to locals.
    static std::function<void()> onMimic;
    int fromModel = -1;
    onMimic = [&] { fromModel = ZelAPI_POST_Initial(ctx, 0, nullptr); };
    ZelAPI_LoadPostMimicCallBack([](MimicRecord*) { onMimic(); });
    rec.events.clear();
    // No post run is active here: the model macro is called directly, which shows that the guard
    // holds for it as well.
    EXPECT_EQ(ZelAPI_CallMacro("ZEL_MACHINE@DOOR/1", nullptr, ctx), 1);
    ZelAPI_LoadPostMimicCallBack(nullptr);
    onMimic = nullptr;
    EXPECT_EQ(fromModel, 0);
    EXPECT_EQ(Seen(), (Events{"E:DOOR/*|" + refused}));
    // Outside runs the same calls do their work.
    EXPECT_EQ(ZelAPI_POST_Initial(ctx, 0, nullptr), 1);
    EXPECT_EQ(ZelAPI_LoadProject(prj.c_str(), ctx), 1);
}

TEST_F(RunFixture, ProgressByLinesOfAKnownTotal) {
    Shout("GOTO/*", "goto");
    Input("GOTO/1\nGOTO/2,$\n3\nGOTO/4\n");
    rec.keepProgress = true;
    ctx->progress->total = 4;
    std::vector<int> lineIndex;
    rec.onJournal = [&](const std::string& t) {
        // The line index is the line a statement starts on, so the continued one gives 2, while
        // its progress report below gives its last line, 3.
        if (t[0] == '>') lineIndex.push_back(ZelAPI_GetAptLineIndex(ctx));
    };
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(lineIndex, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(Without("> "), (Events{"W:-1", "U:0", "goto", "W:1", "U:25", "goto", "W:3", "U:75", "goto", "W:4",
                                     "U:100", "W:-3", "W:-2", "U:0"}));
}

TEST_F(RunFixture, ProgressReportsEachNewPercentageOnce) {
    std::string in;
    for (int k = 0; k < 250; ++k) in += "RAPID\n";
    Macro({"RAPID/*", "RETURN"});
    Input(in);
    rec.keepProgress = true;
    // Totals below, near and above the input's length, and ones that do not divide 100.
    for (int total : {3, 7, 200, 249, 251, 300, 333, 1000}) {
        SCOPED_TRACE(total);
        rec.events.clear();
        ctx->progress->total = total;
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
        std::vector<std::string> want{"U:0"};
        int last = 0;
        for (long line = 1; line <= 250; ++line) {
            long pct = line * 100 / total;
            int percent = static_cast<int>(pct < 1 ? 1 : pct > 100 ? 100 : pct);
            if (percent != last) want.push_back("U:" + std::to_string(percent));
            last = percent;
        }
        want.push_back("U:0");
        std::vector<std::string> got;
        for (const std::string& e : rec.events)
            if (e.compare(0, 2, "U:") == 0) got.push_back(e);
        EXPECT_EQ(got, want);
    }
}

// A command-line run's progress lines: percentages of the input's lines for the views that show
// them, nothing for the others.
TEST_F(RunFixture, CommandLineProgressLinesGivePercentages) {
    const std::string post = std::string(ZEL_TESTDATA_DIR) + "/../../samples/post/mill3x_post.prj";
    const std::string cl = std::string(ZEL_TESTDATA_DIR) + "/../../samples/post/pocket.apt";
    // The lines are for runs without progress callbacks.
    ZelAPI_LoadPostWinProgCallback(nullptr);
    // Neither callback is put back in this test; the SetUp of the next one registers them again.
    ZelAPI_LoadUpdateProgressCallback(nullptr);
    for (int view : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(view);
        // The capture is closed in each pass before anything is checked, since a second capture
        // cannot start while one is open.
        testing::internal::CaptureStderr();
        EXPECT_EQ(ZelAPI_RunPost(post.c_str(), cl.c_str(), (dir + "/pocket.nc").c_str(), "", nullptr, 4, view, 0, 0, ctx), 1);
        std::string err = testing::internal::GetCapturedStderr();
        // Views 1, 2 and 4 must start with a progress line and show a percentage, never a bare
        // count of lines. Views 0 and 3 must print no progress at all.
        if (view == 1 || view == 2 || view == 4)
            EXPECT_TRUE(err.rfind("progress: ", 0) == 0 && err.find("%\n") != std::string::npos &&
                        err.find(" lines") == std::string::npos)
                << err;
        else
            EXPECT_EQ(err.find("progress:"), std::string::npos) << err;
        // The total worked out for this run must not stay in the context, where a later run would
        // take it for its own.
        EXPECT_EQ(ctx->progress->total, 0);
    }
}

TEST_F(RunFixture, ProgressWithoutTotalEveryHundredStatements) {
    std::string in;
    for (int k = 0; k < 250; ++k) in += "RAPID\n";
    Macro({"RAPID/*", "RETURN"});
    Input(in);
    rec.keepProgress = true;
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    // 250 statements pass two full hundreds, so U:-1 is expected twice. Each statement still
    // reports its line; codes such as W:-1 are left out of that count by the test for the minus
    // sign.
    int unknown = 0, lines = 0;
    for (const std::string& e : rec.events) {
        unknown += e == "U:-1";
        lines += e.compare(0, 2, "W:") == 0 && e[2] != '-';
    }
    EXPECT_EQ(unknown, 2);
    EXPECT_EQ(lines, 250);
}

// FOO/1 is asked about, the callback adds the macro and returns 1, and the statement runs with it;
// FOO/2 then finds it without asking. BAZ is asked about and refused with 0, so it is warned
// about.
TEST_F(RunFixture, UndefinedMacroCallbackCreatesAndRuns) {
    ctx->debug->debuggerOn = 1;
    ctx->run->askUndefined = 1;
    // BAR is on this list, so it goes straight to the warning without the question.
    ZelAPI_POST_SetMacdList(ctx, ZelAPI_POST_AddToList(nullptr, "BAR"));
    rec.onUndefined = [&](const char* text) {
        if (std::strncmp(text, "FOO", 3) != 0) return 0;
        Shout("FOO/*", "new foo");
        return 1;
    };
    Input("FOO/1\nFOO/2\nBAR/1\nBAZ/1\n");
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(Seen(), (Events{"> FOO/1", "?FOO/1", "new foo", "> FOO/2", "new foo", "> BAR/1",
                                  "E:|in.apt:3: BAR/1: warning 26: no macro for statement BAR/1", "> BAZ/1", "?BAZ/1",
                                  "E:|in.apt:4: BAZ/1: warning 26: no macro for statement BAZ/1", "E:|0 errors, 2 warnings"}));
    // Without the debugger nobody is asked.
    ctx->debug->debuggerOn = 0;
    Input("QUX/1\n");
    rec.events.clear();
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(Seen(), (Events{"> QUX/1", "E:|in.apt:1: QUX/1: warning 26: no macro for statement QUX/1", "E:|0 errors, 1 warnings"}));
}

// The studio's debugger as a script: at every break it records where the run stands and answers
// with the next command.
TEST_F(RunFixture, DebuggerScriptGivesTheExactBreaks) {
    Macro({"GOTO/*", "A = 1", "CALL (SUB/1)", "OUTPUT ('B', NEWLIN)", "B = 2", "RETURN"});
    Macro({"SUB/*", "C = 3", "D = 4", "RETURN"});
    Input("GOTO/1\nGOTO/2\nGOTO/3\n");
    std::vector<std::string> script = {"in", "in", "out", "output", "over", "input", "over", "over", "stop"};
    size_t next = 0;
    Events breaks;
    // The callback comes for statements whether or not a break is due, so it returns at once
    // unless breakRequest is set.
    rec.onStatement = [&] {
        ZelDebugBlock* d = ctx->debug;
        if (!d->breakRequest) return;
        breaks.push_back(std::string(ctx->run->curMacro->name->major) + ":" + std::to_string(d->currentLine) + ":" +
                         ctx->frames->top->stmt->text);
        // Guards the script's index in case there are more breaks than commands.
        ASSERT_LT(next, script.size());
        const std::string& cmd = script[next++];
        d->stepOverRequest = cmd == "over" ? 1 : 0;
        // "out" is a mark on the macro being worked on, whereas the other commands are requests in
        // the debug block.
        if (cmd == "out") ZelAPI_POST_GetWrkPntm(ctx)->flags |= ZM_STEPOUT;
        if (cmd == "input") d->nextInputRequest = 1;
        if (cmd == "output") d->nextOutputRequest = 1;
        if (cmd == "stop") d->stopRequest = 1;
        // Only "in" and "over" leave the break request standing, so the next statement breaks
        // again. For the others it is cleared and the run goes on until its own condition is met.
        if (cmd != "in" && cmd != "over") d->breakRequest = 0;
    };
    ctx->debug->debuggerOn = 1;
    ctx->debug->breakRequest = 1;
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 0);
    EXPECT_EQ(breaks, (Events{"GOTO:2:GOTO/1", "GOTO:3:GOTO/1", "SUB:2:SUB/1", "GOTO:4:GOTO/1", "GOTO:5:GOTO/1",
                              "GOTO:6:GOTO/1", "GOTO:2:GOTO/2", "GOTO:3:GOTO/2", "GOTO:4:GOTO/2"}));
    EXPECT_EQ(next, script.size());
    for (const std::string& e : rec.events) EXPECT_NE(e, "> GOTO/3");
    EXPECT_EQ(Read(dir + "/out.nc"), "B\n") << "a stopped run keeps what it wrote";
}

// A breakpoint inside the call being stepped over breaks there; stepping over again moves one line
// in that macro, and Go there runs on without breaking.
TEST_F(RunFixture, StepOverAgainAtABreakpointInsideTheCall) {
    Macro({"GOTO/*", "A = 1", "CALL (SUB/1)", "B = 2", "RETURN"});
    Macro({"SUB/*", "C = 3", "D = 4", "E = 5", "RETURN"});
    ZelMacro* sub = ctx->prj->macros;
    while (std::string(sub->name->major) != "SUB") sub = sub->next;
    sub->first->next->next->bkKind = 1;  // "D = 4"
    Input("GOTO/1\n");
    struct Case {
        std::vector<std::string> script;
        Events breaks;
    };
    const std::vector<Case> cases = {
        {{"in", "over", "over", "over", "over", "stop"}, {"GOTO:2", "GOTO:3", "SUB:3", "SUB:4", "SUB:5", "GOTO:4"}},
        {{"in", "over", "go"}, {"GOTO:2", "GOTO:3", "SUB:3"}},
    };
    for (const Case& c : cases) {
        size_t next = 0;
        Events breaks;
        rec.onStatement = [&] {
            ZelDebugBlock* d = ctx->debug;
            // A break is due either on request or on a line with a breakpoint; testing the request
            // alone would miss a breakpoint reached while running freely.
            if (!d->breakRequest && !(ctx->run->curLine && ctx->run->curLine->bkKind == 1)) return;
            d->stepOverRequest = 0;  // as the studio does on entering its break state
            breaks.push_back(std::string(ctx->run->curMacro->name->major) + ":" + std::to_string(d->currentLine));
            ASSERT_LT(next, c.script.size());
            const std::string& cmd = c.script[next++];
            if (cmd == "over") d->stepOverRequest = 1;
            if (cmd == "go") d->breakRequest = 0;
            if (cmd == "stop") d->stopRequest = 1;
        };
        ctx->debug->debuggerOn = 1;
        ctx->debug->breakRequest = 1;
        ZelAPI_POST_PostMain(ctx, 0);
        EXPECT_EQ(breaks, c.breaks);
        EXPECT_EQ(next, c.script.size());
    }
}

TEST_F(RunFixture, OperationMacrosAroundOperations) {
    Shout("START_OP/*", "start op");
    Shout("END_OP/*", "end op");
    Shout("LOADTL/*", "tool");
    Shout("OPERATION/*", "operation");
    Shout("FINAL/*", "final");
    struct Case {
        const char* input;
        Events expected;
    };
    // Without OPERATION statements each tool change opens an operation after its macro, and the
    // next tool or the end of input closes it. Once OPERATION/START and END mark them, tool
    // changes no longer do, so LOADTL/2 runs its macro only. END_OP comes before the macro of
    // OPERATION/END.
    const std::vector<Case> cases = {
        {"LOADTL/1\nLOADTL/2\n", {"tool", "start op", "end op", "tool", "start op", "end op", "final"}},
        {"OPERATION/START\nLOADTL/1\nOPERATION/END\nLOADTL/2\n",
         {"operation", "start op", "tool", "end op", "operation", "tool", "final"}},
    };
    for (const Case& c : cases) {
        Input(c.input);
        rec.events.clear();
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
        EXPECT_EQ(Without("> "), c.expected) << c.input;
    }
}

TEST_F(RunFixture, InputLineCallbackBeforeMatching) {
    // The lambda captures nothing, as a plain function pointer is needed, and reaches the record
    // through Current. The 7 it returns has no meaning beyond being found again in chainPosition.
    ZelAPI_LoadPostDbinitCallback([](ZelLine* first, ZelLine* line) {
        runtest::Current()->events.push_back(std::string("I:") + (first ? first->text : "-") + ":" +
                                             (line ? line->text : "-"));
        return 7;
    });
    Shout("GOTO/*", "goto");
    ctx->debug->debuggerOn = 1;
    Input("GOTO/1,$\n2\n");
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    ZelAPI_LoadPostDbinitCallback(nullptr);
    // The callback sees the raw first line with its continuation sign, once for the whole
    // statement, and before the joined statement is journalled.
    EXPECT_EQ(Seen(), (Events{"I:GOTO/1,$:GOTO/1,$", "> GOTO/1,2", "goto"}));
    EXPECT_EQ(ctx->debug->chainPosition, 7);
}

TEST_F(RunFixture, UserDialogAtRunTime) {
    struct Case {
        bool callback;
        int answer;
        const char* result;
    };
    ZelAPI_POST_AdNod(ctx, "ASK");
    Macro({"GOTO/*", "USER ('ASK')", "DISPLAY (SYSTEM.USER_DIALOG_RETURN)", "RETURN"});
    Input("GOTO/1\n");
    // Answer 1 gives a dialog result of 1, answer 2 gives 0. Without a callback nobody can answer,
    // so the result is 0 and no box event is expected; the answer in that case is unused.
    for (const Case& c : {Case{true, 1, "1"}, Case{true, 2, "0"}, Case{false, 0, "0"}}) {
        ZelAPI_LoadMessageBoxCallback(c.callback ? runtest::Box : nullptr);
        rec.onBox = [&](const char*, int) { return c.answer; };
        rec.events.clear();
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
        Events expected = {"> GOTO/1"};
        if (c.callback) expected.push_back("B:USER:ASK|" + std::to_string(ZEL_MB_USERDIALOG));
        expected.push_back(c.result);
        EXPECT_EQ(Seen(), expected) << c.answer;
        // The run must leave the first dialog of the project as the current one.
        EXPECT_EQ(ctx->prj->curDialog, ZelAPI_POST_GetfDlgSt(ctx));
    }
}

TEST_F(RunFixture, MessageFlagsAddTheRunsPosition) {
    // ZMSG_COMMAND appends "; command:" with the input statement and ZMSG_MACRO appends "; macro:"
    // with the head, both behind the message text.
    ZelAPI_POST_ErrMsgAppend(ctx, 1002, "check", ZMSG_WARNING | ZMSG_COMMAND | ZMSG_MACRO);
    Macro({"GOTO/*", "CEERROR (1002)", "RETURN"});
    Input("GOTO/1,2\n");
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(Without("> "), (Events{"E:GOTO/*|in.apt:1: GOTO/1,2: macro GOTO/* line 2: warning 1002: check; command: GOTO/1,2; macro: GOTO/*", "E:|0 errors, 1 warnings"}));
}

TEST_F(RunFixture, MessagesToTheTapeAndTheListFile) {
    // ZMSG_FORMAT fills %s with T1, ZMSG_PPRINT puts the text into the NC file in parentheses and
    // ZMSG_LIST into the list file without them. CEERROR runs before OUTPUT, so the comment stands
    // ahead of the T1 block.
    ZelAPI_POST_ErrMsgAppend(ctx, 1003, "tool %s too long", ZMSG_WARNING | ZMSG_FORMAT | ZMSG_PPRINT | ZMSG_LIST);
    Macro({"LOADTL/*", "CEERROR (1003, 'T1')", "OUTPUT ('T1', NEWLIN)", "RETURN"});
    Input("LOADTL/1\n");
    ZelAPI_POST_SetListame(ctx, (dir + "/out.lst").c_str());
    ZelAPI_POST_SetcReateList(ctx, 1);
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(Read(dir + "/out.nc"), "(tool T1 too long)\nT1\n");
    EXPECT_NE(Read(dir + "/out.lst").find("tool T1 too long\n"), std::string::npos) << Read(dir + "/out.lst");
}

// An error raised while a macro runs names the input file and line, the statement, and the macro
// with its line (the innermost one of a CALL); start-up macros have no statement.
TEST_F(RunFixture, RunTimeErrorsSayWhereTheyHappened) {
    // The failing line is the fourth, counting the head. SPINDL/PARLEL,XAXIS has words but no
    // numbers, so CLDATAN.1 is out of range.
    Macro({"SPINDL/*", "   A = 1", "   E = 2", "   B = CLDATAN.1", "RETURN"});
    Macro({"INIT/*", "   C = UNDEF_NAME", "RETURN"});
    Macro({"GOTO/*", "   CALL (TWICE/1)", "RETURN"});
    Macro({"TWICE/*", "   D = NOPE", "RETURN"});
    std::ofstream(dir + "/pocket.apt") << "$$ pocket\n\nSPINDL/PARLEL,XAXIS\nGOTO/1\n";
    ZelAPI_POST_SetClName(ctx, (dir + "/pocket.apt").c_str());
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    // None of the three errors stops the run, so the result stays 1. The error inside the CALL
    // names TWICE, not the GOTO macro that called it, with the position of the GOTO statement.
    EXPECT_EQ(Without("> "), (Events{"E:INIT/*|macro INIT/* line 2: error 40: undefined variable UNDEF_NAME",
                                     "E:SPINDL/*|pocket.apt:3: SPINDL/PARLEL,XAXIS: macro SPINDL/* line 4: error 43: "
                                     "index out of range: CLDATAN.1",
                                     "E:TWICE/*|pocket.apt:4: GOTO/1: macro TWICE/* line 2: error 40: undefined variable NOPE",
                                     "E:|3 errors, 0 warnings"}));
}

// The runner registers no error callback: a post run that fails shows its last error, with where
// it happened, in one message box.
TEST_F(RunFixture, RunnerBoxSaysWhereTheRunFailed) {
    ZelAPI_POST_ErrMsgAppend(ctx, 1005, "no tool %s", ZMSG_ERROR | ZMSG_FORMAT | ZMSG_STOP);
    Macro({"LOADTL/*", "   CEERROR (1005, 'T9')", "RETURN"});
    const std::string prj = dir + "/p.prj";
    ZelAPI_POST_SetProjna(ctx, prj.c_str());
    ASSERT_EQ(ZelAPI_POST_PostSave(ctx, 0), 0);
    // RAPID has no macro and raises a warning first. It must not get a box of its own or take the
    // place of the error.
    std::ofstream(dir + "/job.apt") << "RAPID\nLOADTL/9\n";
    // Static because the callback below cannot capture; cleared first because a static keeps its
    // content if the test is run again in the same process.
    static Events boxes;
    boxes.clear();
    ZelAPI_LoadMessageBoxCallback([](const char* text, const char*, int, int) {
        boxes.push_back(text ? text : "");
        return 1;
    });
    ZelAPI_LoadErrorCallback(nullptr);
    // Without an error callback the messages also go to standard error; they are caught here and
    // thrown away to keep the test output readable.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZelAPI_RunPost(prj.c_str(), (dir + "/job.apt").c_str(), (dir + "/job.nc").c_str(), "", nullptr, 4, 0, 0, 0, ctx), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes, (Events{"job.apt:2: LOADTL/9: macro LOADTL/* line 2: error 1005: no tool T9"}));
}

// A message number shown more than 20 times in a run is counted from then on and summed up once
// at the end, while other numbers still show; the next run shows it again.
TEST_F(RunFixture, RepeatedMessagesAreSummedUpAtTheEnd) {
    ZelAPI_POST_ErrMsgAppend(ctx, 1001, "coolant", ZMSG_ERROR);
    Macro({"COOLNT/*", "   CEERROR (1001)", "RETURN"});
    std::string in;
    for (int k = 1; k <= 25; ++k) in += "GOTO/" + std::to_string(k) + "\n";
    Input(in + "COOLNT/ON\n");
    // The second pass repeats the first with the same context, so it fails if the counts are not
    // reset at the start of a run.
    for (int run = 0; run < 2; ++run) {
        rec.events.clear();
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
        Events errors;
        for (const std::string& e : Without("> "))
            if (e.compare(0, 2, "E:") == 0) errors.push_back(e);
        // 25 statements have no macro: 20 warnings are shown and 5 held back. With the COOLNT
        // error, the summary line and the totals that makes 20 + 1 + 1 + 1 = 23. The totals still
        // count all 25 warnings.
        ASSERT_EQ(errors.size(), 23u) << run;
        EXPECT_EQ(errors[19], "E:|in.apt:20: GOTO/20: warning 26: no macro for statement GOTO/20");
        EXPECT_EQ(errors[20], "E:COOLNT/*|in.apt:26: COOLNT/ON: macro COOLNT/* line 2: error 1001: coolant");
        EXPECT_EQ(errors[21], "E:|warning 26: 5 more not shown (25 in all), the last: no macro for statement GOTO/25");
        EXPECT_EQ(errors[22], "E:|1 errors, 25 warnings");
    }
}

// Without an error callback (the runner's command line) each message is one line on standard
// error with the program's name, its kind and its number.
TEST_F(RunFixture, MessagesWithoutCallbackGoToStandardError) {
    ZelAPI_POST_ErrMsgAppend(ctx, 1004, "tool %s missing", ZMSG_ERROR | ZMSG_FORMAT);
    Macro({"LOADTL/*", "CEERROR (1004, 'T9')", "RETURN"});
    Input("LOADTL/9\nCOOLNT/ON\n");
    ZelAPI_LoadErrorCallback(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    // The prefix is the name of the test program itself, so these texts hold only while the binary
    // is called engine_run_tests. The closing totals are a message too, number 51.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "engine_run_tests: in.apt:1: LOADTL/9: macro LOADTL/* line 2: error 1004: tool T9 missing\n"
              "engine_run_tests: in.apt:2: COOLNT/ON: warning 26: no macro for statement COOLNT/ON\n"
              "engine_run_tests: message 51: 1 errors, 1 warnings\n");
}

TEST_F(RunFixture, TestLineListRun) {
    Shout("GOTO/*", "goto");
    ZelStrNode* list = ZelAPI_POST_AddToList(nullptr, "GOTO/1,$");
    // Later lines are appended behind the first, so "list" stays the head and the return values
    // are not needed.
    ZelAPI_POST_AddToList(list, "2");
    ZelAPI_POST_AddToList(list, "GOTO/3");
    ZelAPI_POST_SetGloblList(ctx, list);
    // The input name is emptied so that the statements can come from the list alone; the 1 passed
    // to PostMain selects it. Three list entries give two statements and a line count of 3.
    ZelAPI_POST_SetClName(ctx, "");
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 1), 1);
    EXPECT_EQ(Seen(), (Events{"> GOTO/1,2", "goto", "> GOTO/3", "goto"}));
    EXPECT_EQ(ZelAPI_POST_GetGlobalAptIncr(ctx), 3);
    // The context lets go of the list before it is handed to DspModl, so it is not left pointing
    // at it.
    ZelAPI_POST_SetGloblList(ctx, nullptr);
    ZelAPI_POST_DspModl(list);
}

TEST_F(RunFixture, RefusedRuns) {
    struct Case {
        const char* name;
        std::function<void(GlVar)> set;
        const char* message;
    };
    std::string missingFolder = dir + "/none/out.nc";
    const std::vector<Case> cases = {
        {"binary CL type", [](GlVar c) { ZelAPI_POST_SetCldataInp(c, 13); }, "CL data type not supported: 13"},
        {"NCI type", [](GlVar c) { ZelAPI_POST_SetCldataInp(c, 14); }, "CL data type not supported: 14"},
        {"output folder missing",
         [&](GlVar c) {
             // The cases share one context and the one before left type 14 in it. Without going
             // back to type 4 this case would be refused for its type and never get as far as the
             // output file.
             ZelAPI_POST_SetCldataInp(c, 4);
             ZelAPI_POST_SetTapeName(c, missingFolder.c_str());
         },
         "file cannot be written"},
    };
    Shout("GOTO/*", "goto");
    Input("GOTO/1\n");
    for (const Case& c : cases) {
        c.set(ctx);
        rec.events.clear();
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 0) << c.name;
        // The message has to be the very first event, so nothing of the input may be journalled
        // before the refusal.
        ASSERT_FALSE(rec.events.empty()) << c.name;
        EXPECT_NE(rec.events[0].find(c.message), std::string::npos) << c.name << ": " << rec.events[0];
    }
}

// The definition file of the CL-data type is read at the start when the context holds none.
TEST_F(RunFixture, DefinitionFileOfTheTypeAppliesToTheRun) {
    Shout("MOVE/*", "move");
    Input("GOTO/1,2,3\n");
    ZelMfg& mfg = zel::Mfg();
    // These settings are shared by the whole process, so the old pointer is kept and put back at
    // the end for the tests that follow.
    char* saved = mfg.DefDirectory;
    // The size leaves room for the closing zero. The memory comes from the engine's allocator
    // because it is released with ZelAPI_POST_Free below.
    mfg.DefDirectory = ZelAPI_POST_GetCharMalloc(static_cast<int>(dir.size()) + 2);
    std::strcpy(mfg.DefDirectory, dir.c_str());
    ZelAPI_POST_SetCldataInp(ctx, 4);
    // Type 4 leads to the name cldata04.def. Its entry turns GOTO into MOVE, so the statement is
    // journalled as MOVE/1,2,3 and answered by the MOVE macro.
    std::ofstream(dir + "/cldata04.def") << "* CL-data input definition\n1,GOTO,MOVE\n";
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(Seen(), (Events{"> MOVE/1,2,3", "move"}));
    // A damaged definition file refuses the run before anything is written.
    ZelAPI_POST_Initial(ctx, 0, nullptr);
    Shout("MOVE/*", "move");
    std::ofstream(dir + "/cldata04.def") << "* CL-data input definition\n9,NONSENSE\n";
    // The first run left an output file; it has to go, or the check that none was written would
    // say nothing.
    std::remove((dir + "/out.nc").c_str());
    rec.events.clear();
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 0);
    EXPECT_NE(access((dir + "/out.nc").c_str(), F_OK), 0);
    ASSERT_FALSE(Seen().empty());
    EXPECT_NE(Seen()[0].find("file damaged"), std::string::npos) << Seen()[0];
    // Free first, then restore: the other way round the saved setting would be the one released.
    ZelAPI_POST_Free(reinterpret_cast<void**>(&mfg.DefDirectory));
    mfg.DefDirectory = saved;
}

// The runner's entry: the project file is loaded, the output name derived from the input when it
// is not given, and the result is the exit code.
TEST_F(RunFixture, RunPostLoadsTheProjectAndDerivesTheOutput) {
    Shout("GOTO/*", "goto");
    std::string prj = dir + "/post.prj";
    ZelAPI_POST_SetProjna(ctx, prj.c_str());
    // The project, with its GOTO macro, has to be on disk because the runner below starts from an
    // empty context and can get the macro only from this file.
    ASSERT_EQ(ZelAPI_POST_PostSave(ctx, 0), 0);
    Input("GOTO/1\n");
    ZelMfg& mfg = zel::Mfg();
    char* savedDir = mfg.CodDirectory;
    char* savedExt = mfg.CodExtension;
    mfg.CodDirectory = ZelAPI_POST_GetCharMalloc(static_cast<int>(dir.size()) + 8);
    // The directory ends in a slash here. With input in.apt and extension tap the output name
    // becomes the directory, then in.tap.
    std::strcpy(mfg.CodDirectory, (dir + "/").c_str());
    mfg.CodExtension = ZelAPI_POST_GetCharMalloc(8);
    std::strcpy(mfg.CodExtension, "tap");
    GlVar runner = ZelAPI_CreatGlobalVar();
    ZelAPI_POST_Initial(runner, 0, nullptr);
    EXPECT_EQ(ZelAPI_RunPost(prj.c_str(), (dir + "/in.apt").c_str(), "", "", nullptr, 4, 0, 1, 0, runner), 1);
    EXPECT_STREQ(ZelAPI_POST_GetDevName(runner), (dir + "/in.tap").c_str());
    EXPECT_EQ(access((dir + "/in.tap").c_str(), F_OK), 0);
    EXPECT_EQ(Seen(), (Events{"> GOTO/1", "goto"}));
    // Without an error callback (the runner's window) a failed run shows its error in a message box.
    ZelAPI_LoadErrorCallback(nullptr);
    rec.events.clear();
    EXPECT_EQ(ZelAPI_RunPost(prj.c_str(), (dir + "/missing.apt").c_str(), "", "", nullptr, 4, 0, 1, 0, runner), 0);
    // With no error callback the message shows up only as a journal line, without an "E:" copy,
    // followed by one box with an empty caption and buttons 0.
    EXPECT_EQ(Seen(), (Events{"input cannot be opened: " + dir + "/missing.apt", "B:|0"}));
    ZelAPI_DeleteGlobalVar(runner);
    ZelAPI_POST_Free(reinterpret_cast<void**>(&mfg.CodDirectory));
    ZelAPI_POST_Free(reinterpret_cast<void**>(&mfg.CodExtension));
    mfg.CodDirectory = savedDir;
    mfg.CodExtension = savedExt;
}

// A tool change turns the chain magazine to the tool's pocket once its macro has run.
TEST_F(RunFixture, ToolChangeTurnsTheChainMagazine) {
    Shout("LOADTL/*", "load");
    Input("LOADTL/3\nLOADTL/12\nLOADTL\nLOADTL/1E12\n");
    // The lambda picks out chain records and ignores other types before it reads the payload,
    // whose type depends on that field.
    ZelAPI_LoadPostMimicCallBack([](MimicRecord* r) {
        if (r->type != ZMIM_CHAIN) return;
        auto* d = static_cast<MimicChainData*>(r->payload);
        runtest::Current()->events.push_back(std::string("M:") + d->chain + ":" + std::to_string(d->pocket));
    });
    // Without a chain the tool change moves nothing.
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(Without("> "), (Events{"load", "load", "load", "load"}));
    // The two wheels and the connection make up a small closed magazine; copiedAmount is its
    // number of pockets, 10, which decides where a tool number lands.
    ZelChain* c = ZelAPI_CreateChain(2, ctx);
    ASSERT_NE(c, nullptr);
    c->name = ZelAPI_POST_GetCharMalloc(4);
    std::strcpy(c->name, "MAG");
    c->wheels[0] = {{0, 0, 0}, 100, 1};
    c->wheels[1] = {{500, 0, 0}, 100, 1};
    c->normal[2] = 1;
    c->connection[1] = -100;
    c->copiedAmount = 10;
    rec.events.clear();
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    // Ten pockets: tool 12 sits in pocket 2; no tool number, or none a pocket can have, moves nothing.
    EXPECT_EQ(Without("> "), (Events{"load", "M:MAG:3", "load", "M:MAG:2", "load", "load"}));
    // No macro for the statement: no tool change either.
    ZelAPI_POST_Initial(ctx, 0, nullptr);
    // The chain is made again after Initial, so that a missing event can only be due to the
    // missing macro.
    c = ZelAPI_CreateChain(2, ctx);
    c->copiedAmount = 10;
    rec.events.clear();
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    for (const std::string& e : rec.events) EXPECT_NE(e.compare(0, 2, "M:"), 0) << e;
    ZelAPI_LoadPostMimicCallBack(nullptr);
}

TEST_F(RunFixture, CurrentStatementOfTheBlockNumberDialog) {
    ZelStatement* s = ZelAPI_POST_SetMallocCurStmt(ctx, "SEQNO (START=10, INCR=5, ON)");
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->major, "SEQNO");
    // Checked before the parameters are read by index. ON has no value but counts as the third
    // one.
    ASSERT_EQ(s->nparams, 3);
    EXPECT_STREQ(s->params[0].key, "START");
    EXPECT_EQ(s->params[0].d, 10);
    ZelAPI_POST_SetCurStmt(ctx, s);
    // Released through the context's own pointer; afterwards the getter must give null and not the
    // old address.
    ZelAPI_POST_FreeCurStmt(ZelAPI_POST_GetCurStmt(ctx));
    EXPECT_EQ(ZelAPI_POST_GetCurStmt(ctx), nullptr) << "the context forgets a released statement";
    EXPECT_EQ(ZelAPI_POST_SetMallocCurStmt(ctx, "* a comment"), nullptr);
}

TEST_F(RunFixture, StreamHelpersOfTheOutputListing) {
    EXPECT_STREQ(ZelAPI_POST_OutAscBin(0), "w");
    EXPECT_STREQ(ZelAPI_POST_OutAscBin(1), "wb");
    ZelStrNode* head = ZelAPI_POST_AddtList(nullptr, "N10 G0");
    ZelStrNode* second = ZelAPI_POST_AddtList(head, "N20 X1");
    // AddtList gives back the node it added, not the head of the list.
    EXPECT_EQ(head->next, second);
    ZelAPI_POST_DspModl(second);
    std::string path = dir + "/replay.nc";
    ZelStream* s = ZelAPI_POST_SiOpen(ctx, path.c_str(), "w", 20480, 2, 1);
    ASSERT_NE(s, nullptr);
    // An open stream can be found by its path, and closing it by that same path ends this.
    EXPECT_EQ(ZelAPI_POST_SioPtr(path.c_str()), s);
    ZelAPI_POST_SioClose(ctx, path.c_str());
    EXPECT_EQ(ZelAPI_POST_SioPtr(path.c_str()), nullptr);
}

// A macro unloaded by a callback in the middle of a run answers no later statement.
TEST_F(RunFixture, MacroUnloadedDuringTheRunNoLongerAnswers) {
    Shout("COOLNT/*", "any coolant");
    Shout("COOLNT/ON", "coolant on");
    Shout("GOTO/*", "goto");
    rec.onJournal = [this](const std::string& text) {
        if (text != "> GOTO/1") return;
        for (ZelMacro* m = ctx->prj->macros; m; m = m->next)
            if (m->name && m->name->text && std::strcmp(m->name->text, "COOLNT/ON") == 0) {
                EXPECT_EQ(ZelAPI_POST_MacUnld(ctx, m), 1);
                return;
            }
        // Without this the test could go on with nothing unloaded and fail only later, with a less
        // clear message.
        ADD_FAILURE() << "COOLNT/ON not found";
    };
    Input("COOLNT/ON\nGOTO/1\nCOOLNT/ON\n");
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(Without("> "), (Events{"coolant on", "goto", "any coolant"}));
}

}  // namespace
