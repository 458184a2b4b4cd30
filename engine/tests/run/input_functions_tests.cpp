// Reading ahead in the input (CLREAD, CLRETURN), the input and output getters and the XML
// statements and functions of a run.
#include "run_fixture.h"

#include <fstream>

namespace {

using runtest::RunFixture;
using Events = std::vector<std::string>;

// LOADTL comes first, so its macro runs with four statements still ahead of it; the two GOTO lines
// around COOLNT let a case ask for the second match of a word.
const char* const kInput = "LOADTL/1\nGOTO/1,2,3\nCOOLNT/ON\nGOTO/4,5,6\nFINI\n";

// Adds to the fixture one way to run a CLREAD case: the case's lines become the body of the LOADTL
// macro, and the returned list mixes what that macro displayed with the statements the run went
// through afterwards.
class InputFunctions : public RunFixture {
protected:
    // The input statements run ("> ..." with * when read ahead before) and the "=" displays.
    Events RunWith(const std::vector<const char*>& loadtl) {
        // Head and RETURN are put around the body here, because Macro takes its first entry as the
        // head and its last as the closing line.
        std::vector<const char*> m = {"LOADTL/*"};
        m.insert(m.end(), loadtl.begin(), loadtl.end());
        m.push_back("RETURN");
        Macro(m);
        // These macros do nothing, but without them each of the three words would raise warning
        // 26, and the check for "E:" events below would fail.
        for (const char* h : {"GOTO/*", "COOLNT/*", "FINI/*"})
            Macro({h, "RETURN"});
        Events seen;
        // The lambda holds the local list by reference, so it serves only the run started below.
        rec.onJournal = [&](const std::string& t) {
            // The read-ahead flag is asked inside the callback, so the star belongs to the
            // statement just journalled. Displays carry a leading "=" to tell them from other
            // journal lines.
            if (t.rfind("> ", 0) == 0) seen.push_back(t + (ZelAPI_GetAptLineIndexIsClread(ctx) ? " *" : ""));
            if (t.rfind("=", 0) == 0) seen.push_back(t);
        };
        Input(kInput);
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
        for (const std::string& e : rec.events)
            EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
        return seen;
    }
};

// The arguments of CLREAD are the word wanted (0 for any), which match, whether to stay there, and
// how many statements to look at (0 for no limit). With 'GOTO', 2, 0, 0 the match is GOTO/4,5,6: R
// is 1, CLREADN.1 is 4 and CLREADN.0 the count 3. Everything read up to it is starred when it runs
// later, FINI is not. Staying at COOLNT drops GOTO/1,2,3 and COOLNT/ON from the run; CLRETURN
// brings both back while CLREADM.1 still gives ON. A failed search without limit reads to the end,
// so even FINI is starred.
TEST_F(InputFunctions, ClreadReadsAheadAndTheRunResumesWhereItShould) {
    struct Case {
        const char* name;
        std::vector<const char*> body;
        Events want;
    } cases[] = {
        {"second GOTO, looking only",
         {"R = CLREAD('GOTO', 2, 0, 0)", "DISPLAY ('=' + R + ' ' + CLREADN.1 + ' ' + CLREADN.0)"},
         {"> LOADTL/1", "=1 4.000000 3", "> GOTO/1,2,3 *", "> COOLNT/ON *", "> GOTO/4,5,6 *", "> FINI"}},
        {"any statement",
         {"R = CLREAD(0, 2, 0, 0)", "DISPLAY ('=' + R + CLREADS + CLREADM.1)"},
         {"> LOADTL/1", "=1COOLNTON", "> GOTO/1,2,3 *", "> COOLNT/ON *", "> GOTO/4,5,6", "> FINI"}},
        {"staying passes over what it read",
         {"R = CLREAD('COOLNT', 1, 1, 0)", "DISPLAY ('=' + R)"},
         {"> LOADTL/1", "=1", "> GOTO/4,5,6", "> FINI"}},
        {"back again",
         {"CLREAD (COOLNT, 1, 1, 0)", "CLRETURN", "DISPLAY ('=' + CLREADM.1)"},
         {"> LOADTL/1", "=ON", "> GOTO/1,2,3 *", "> COOLNT/ON *", "> GOTO/4,5,6", "> FINI"}},
        {"not within how many",
         {"R = CLREAD('COOLNT', 1, 0, 1)", "DISPLAY ('=' + R)"},
         {"> LOADTL/1", "=0", "> GOTO/1,2,3 *", "> COOLNT/ON", "> GOTO/4,5,6", "> FINI"}},
        {"not there at all",
         {"R = CLREAD('SPINDL', 1, 0, 0)", "DISPLAY ('=' + R)"},
         {"> LOADTL/1", "=0", "> GOTO/1,2,3 *", "> COOLNT/ON *", "> GOTO/4,5,6 *", "> FINI *"}},
    };
    // The framework has called SetUp for the first case already. Later cases change the context by
    // hand, since macros of the case before would otherwise still be loaded; the framework's own
    // TearDown ends the last one.
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        EXPECT_EQ(RunWith(c.body), c.want);
    }
}

// Hooks run their macro, with the input statement, before or after the statements they name or in
// place of the statement's own macro, while on and their condition holds.
TEST_F(InputFunctions, HooksAroundTheInputStatements) {
    // BGOTO and AGOTO tie the hook to one word, AFTER to every statement, and INCLUDE replaces the
    // statement's own macro, which is why "=coolant" is missing there. The COOLNT macro switches
    // the AFTER hook off before its own turn comes, so SAFE runs after the first GOTO only. A
    // second HOOK with the same name keeps MACRO='SAFE' and changes just the place; names match in
    // either case ('h' finds 'H').
    struct Case {
        const char* name;
        std::vector<const char*> init;
        const char* coolant; // a line of the COOLNT macro
        Events want;
    } cases[] = {
        {"before each GOTO",
         {"HOOK (NAME='H', MACRO='SAFE', BGOTO)"},
         "",
         {"=safe GOTO", "=goto 1", "=coolant", "=safe GOTO", "=goto 4"}},
        {"once after a GOTO",
         {"HOOK (NAME='H', MACRO='SAFE', AGOTO, ONCE)"},
         "",
         {"=goto 1", "=safe GOTO", "=coolant", "=goto 4"}},
        {"in place, under a condition",
         {"HOOK (NAME='H', MACRO='SAFE', INCLUDE, CONDITION='CLDATA = \"COOLNT\"')"},
         "",
         {"=goto 1", "=safe COOLNT", "=goto 4"}},
        {"switched off on the way",
         {"HOOK (NAME='H', MACRO='SAFE', AFTER)"},
         "HOOK (NAME='h', OFF)",
         {"=goto 1", "=safe GOTO", "=coolant", "=goto 4"}},
        {"remade with another place",
         {"HOOK (NAME='H', MACRO='SAFE', AFTER)", "HOOK (NAME='H', BGOTO)"},
         "",
         {"=safe GOTO", "=goto 1", "=coolant", "=safe GOTO", "=goto 4"}},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        std::vector<const char*> init = {"INIT/*"};
        init.insert(init.end(), c.init.begin(), c.init.end());
        init.push_back("RETURN");
        Macro(init);
        // INT turns the coordinate into "1"; displayed directly it would read 1.000000.
        Macro({"GOTO/*", "DISPLAY ('=goto ' + INT(CLDATAN.1))", "RETURN"});
        Macro({"COOLNT/*", "DISPLAY ('=coolant')", c.coolant, "RETURN"});
        // CLDATA inside the hook's macro gives the word of the input statement, such as GOTO, and
        // not SAFE. The expected lines rely on this to show which statement fired the hook.
        Macro({"SAFE/*", "DISPLAY ('=safe ' + CLDATA)", "RETURN"});
        Macro({"FINI/*", "RETURN"});
        Input("GOTO/1,2,3\nCOOLNT/ON\nGOTO/4,5,6\nFINI\n");
        Events seen;
        rec.onJournal = [&](const std::string& t) {
            if (t.rfind("=", 0) == 0) seen.push_back(t);
        };
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
        for (const std::string& e : rec.events)
            EXPECT_NE(e.compare(0, 2, "E:"), 0) << e;
        EXPECT_EQ(seen, c.want);
    }
}

// Three faulty hooks: one without NAME, one with a macro that does not exist, one with an unknown
// place word. Each is reported, yet the run still ends with 1.
TEST_F(InputFunctions, HooksThatCannotRunSaySo) {
    Macro({"INIT/*", "HOOK (MACRO='SAFE', BGOTO)", "HOOK (NAME='H', MACRO='NOWHERE', BGOTO)",
           "HOOK (NAME='G', BEHIND)", "RETURN"});
    Macro({"GOTO/*", "RETURN"});
    // Two GOTO lines make the hook with the absent macro due twice, which the "said once" check
    // needs.
    Input("GOTO/1,2,3\nGOTO/4,5,6\n");
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    std::string all;
    for (const std::string& e : rec.events)
        if (e.compare(0, 2, "E:") == 0) all += e + "\n";
    for (const char* part : {"HOOK: NAME", "NOWHERE", "HOOK BEHIND"})
        EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
    // First and last occurrence being the same position means exactly one, as the loop above has
    // already ruled out none.
    EXPECT_EQ(all.find("NOWHERE"), all.rfind("NOWHERE")) << "said once\n" << all;
}

// GETAPT and GETISO look along the input and the output; FEEDRATE gives the feed or an inverse-time
// number; GET_GRAMMAR the control's symbol of the grammar.
TEST_F(InputFunctions, GettersOfTheInputAndOutput) {
    // The symbol is defined as EOB and asked for as 'eob', so the lookup ignores case; 'X' is not
    // defined and gives an empty text.
    ZelAPI_POST_GramAddSymbl(ctx, "EOB", "", ";", "", "", 0, 0, 0, 0, 0);
    Macro({"GOTO/*", "OUTPUT ('X' + CLDATAN.1, NEWLIN)", "RETURN"});
    // At FINI, offset 0 is FINI itself, -1 is GOTO/4,5,6 and -3 is GOTO/1,2,3; offsets past either
    // end give empty texts. GETISO counts back from the newest block, so 2 is X1.000000 and 3 is
    // empty. FEEDRATE(50) is 250 / 50 = 5. FEEDRATE(0) is refused and its assignment does not
    // happen, so R keeps 7.
    Macro({"FINI/*", "SYSTEM.FEED = 250",
           "DISPLAY ('=' + GETAPT() + '|' + GETAPT(-1) + '|' + GETAPT(-3) + '|' + GETAPT(1) + '|' + "
           "GETAPT(-9))",
           "DISPLAY ('=' + GETISO() + '|' + GETISO(2) + '|' + GETISO(3))",
           "DISPLAY ('=' + FEEDRATE() + '|' + FEEDRATE(50) + '|' + GET_GRAMMAR('eob') + '|' + "
           "GET_GRAMMAR('X'))",
           "R = 7", "R = FEEDRATE(0)", "DISPLAY ('=' + R)", "RETURN"});
    Input("GOTO/1,2,3\nCOOLNT/ON\nGOTO/4,5,6\nFINI\n");
    Events seen;
    rec.onJournal = [&](const std::string& t) {
        if (t.rfind("=", 0) == 0) seen.push_back(t);
    };
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(seen, (Events{"=FINI|GOTO/4,5,6|GOTO/1,2,3||", "=X4.000000|X1.000000|",
                            "=250.000000|5.000000|;|", "=7"}));
    bool said = false;
    for (const std::string& e : rec.events)
        said = said || e.find("FEEDRATE") != std::string::npos;
    EXPECT_TRUE(said) << "a length of 0 is refused";
}

// GETAPT looks back on the last hundred statements run, past the records the reader used again for
// later statements (CL read ahead among them), and a second run starts with none behind it.
TEST_F(InputFunctions, GetaptLooksBackOnTheLastHundredStatements) {
    // At GOTO/120 the macro reads three GOTO statements ahead, so the look-back is also tested
    // across records filled by CLREAD.
    Macro({"GOTO/*", "IF (CLDATAN.1 == 120)", "R = CLREAD('GOTO', 3, 0, 0)", "ENDIF", "RETURN"});
    Macro({"LOADTL/*", "DISPLAY ('=' + GETAPT(-1) + '|' + GETAPT())", "RETURN"});
    // The window of a hundred includes FINI itself: -1 is GOTO/150, -20 is GOTO/131 and -99 is
    // GOTO/52, while -100 would be GOTO/51 and comes back empty.
    Macro({"FINI/*", "DISPLAY ('=' + GETAPT(-1) + '|' + GETAPT(-20) + '|' + GETAPT(-99) + '|' + GETAPT(-100) + '|')",
           "RETURN"});
    std::string input = "LOADTL/1\n";
    for (int k = 1; k <= 150; ++k) input += "GOTO/" + std::to_string(k) + ",0,0\n";
    input += "FINI\n";
    Events seen;
    rec.onJournal = [&](const std::string& t) {
        if (t.rfind("=", 0) == 0) seen.push_back(t);
    };
    // Both runs use one context. The empty text before the bar in the second "=|LOADTL/1" shows
    // that nothing of the first run is left to look back on.
    for (int run = 0; run < 2; ++run) {
        Input(input);
        EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    }
    const Events once = {"=|LOADTL/1", "=GOTO/150,0,0|GOTO/131,0,0|GOTO/52,0,0||"};
    EXPECT_EQ(seen, (Events{once[0], once[1], once[0], once[1]}));
}

// Frames, turns, quaternions and normal vectors as macros build them.
TEST_F(InputFunctions, MatrixQuaternionAndVectorFunctions) {
    // In the second case the X axis (0,1,0.5) is first made square to Z, giving (0,1,0), and Y
    // becomes (-1,0,0); the point is then (1,1,1) + 1*X + 2*Y + 3*Z = (-1,2,4). Vectors are turned
    // but not shifted, unlike points. Quaternions list the scalar part first. In the GETAT case,
    // 'O', an empty text, 66 for B and 0 join to O660.
    struct Case {
        const char* expr;
        const char* want;
    } cases[] = {
        {"MATRIX(1,0,0,5, 0,1,0,6, 0,0,1,7)", "1.000000,0.000000,0.000000,5.000000,0.000000,1.000000,0."
                                              "000000,6.000000,0.000000,0.000000,1.000000,7.000000"},
        {"COORDINATE(POINT(1,2,3), MATRIX(POINT(1,1,1), VECTOR(0,1,0.5), VECTOR(0,0,2)))",
         "-1.000000,2.000000,4.000000"},
        {"COORDINATE(POINT(1,0,0), MATROT(VECTOR(0,0,1), 90, POINT(1,1,0)))", "2.000000,1.000000,0.000000"},
        {"COORDINATE(POINT(2,1,0), BACKMAT(MATROT(VECTOR(0,0,1), 90, POINT(1,1,0))))",
         "1.000000,0.000000,0.000000"},
        {"COORDINATE(VECTOR(1,0,0), MATPNTVEC(POINT(1,2,3), VECTOR(0,0,5)))", "1.000000,0.000000,0.000000"},
        {"COORDINATE(POINT(0,0,0), MATPNTVEC(POINT(1,2,3), VECTOR(0,0,5)))", "1.000000,2.000000,3.000000"},
        {"QUATERNION(VECTOR(0,0,1), 180)", "0.000000,0.000000,0.000000,1.000000"},
        {"QUATERNION(MATROT(VECTOR(1,0,0), 90))", "0.707107,0.707107,0.000000,0.000000"},
        {"QUATERNION(1, 0, 0, 0)", "1.000000,0.000000,0.000000,0.000000"},
        {"PERPTO(VECTOR(1,1,0), VECTOR(0,2,0))", "1.000000,0.000000,0.000000"},
        {"VECPERVEC(VECTOR(1,0,0), VECTOR(0,1,0))", "0.000000,0.000000,1.000000"},
        {"VECPERVEC(VECTOR(0,0,1))", "1.000000,0.000000,0.000000"},
        {"VECPERVEC(VECTOR(1,0,0), VECTOR(2,0,0))", "failed"},
        {"MATROT(VECTOR(0,0,0), 10)", "failed"},
        {"MATRIX(POINT(0,0,0), VECTOR(0,0,1), VECTOR(0,0,3))", "failed"},
        {"BACKMAT(VECTOR(1,0,0))", "failed"},
        {"GETAT('TOOL', 2) + GETAT('TOOL', 5) + GETATINT('AB', 2) + GETATINT('AB', 0)", "O660"},
        {"GETAT(12, 1)", "failed"},
    };
    std::vector<std::string> lines = {"FINI/*"};
    for (const Case& c : cases) {
        // A refused expression leaves R alone, so the text set here is what gets displayed and an
        // earlier case's value cannot pass for a result.
        lines.push_back("R = 'failed'");
        lines.push_back(std::string("R = ") + c.expr);
        lines.push_back("DISPLAY ('=', R)");
    }
    lines.push_back("RETURN");
    // The pointers are collected only once all lines are in place, since a growing vector moves
    // its strings.
    std::vector<const char*> m;
    for (const std::string& l : lines)
        m.push_back(l.c_str());
    Macro(m);
    Input("FINI\n");
    Events seen;
    rec.onJournal = [&](const std::string& t) {
        if (t.rfind("=", 0) == 0) seen.push_back(t.substr(1));
    };
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    // Stops here when a display is missing or extra, because the loop below pairs results with
    // cases by position.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t k = 0; k < seen.size(); ++k)
        EXPECT_EQ(seen[k], cases[k].want) << cases[k].expr;
}

// XML documents: read, walked by handles, grown and written back (the old file intact until the
// new one is complete), with the wrong handles refused.
TEST_F(InputFunctions, XmlDocumentsReadWalkedAndWritten) {
    std::ofstream(dir + "/tools.xml") << "<tools unit=\"mm\" count=\"2\"><tool id=\"1\">drill</tool>"
                                         "<tool id=\"2\">mill</tool><holder/></tools>";
    std::string open = "XML (OPEN, '" + dir + "/tools.xml')";
    std::string save = "XML (SAVE, 'tools', '" + dir + "/out.xml')";
    // R is the root and T its second child, the "mill" tool. The first display joins the name
    // tools, 3 children, 2 attributes, the second attribute's name and the unit. The second joins
    // T's value, its id, the neighbours on both sides, 1 for "parent is R" and the document title.
    // The third shows that a missing child and a missing next element both give handle 0.
    Macro(
        {"FINI/*", open.c_str(), "R = XML_GET_HOLDER_TAG('tools')", "T = XML_GET_CHILD_BY_PLACE(R, 2)",
         "DISPLAY ('=' + XML_GET_TAG_NAME(R) + XML_GET_TAG_CHILD_AMOUNT(R) + XML_GET_TAG_ATTRIB_AMOUNT(R) + "
         "XML_GET_ATTRIB_NAME(R, 2) + XML_GET_ATTRIB_VAL(R, 'unit'))",
         "DISPLAY ('=' + XML_GET_TAG_VAL(T) + XML_GET_ATTRIB_VAL(T, 1) + XML_GET_TAG_VAL(XML_GET_PRV_TAG(T)) "
         "+ "
         "XML_GET_TAG_NAME(XML_GET_NEXT_TAG(T)) + (XML_GET_TAG_PARENT(T) = R) + "
         "XML_GET_HOLDER_FILE_TITLE(T))",
         "DISPLAY ('=' + XML_GET_CHILD_BY_NAME(R, 'holder') + '|' + XML_GET_CHILD_BY_NAME(R, 'none') + '|' + "
         "XML_GET_NEXT_TAG(XML_GET_CHILD_BY_NAME(R, 'holder')))",
         "N = XML_ADD_TAG(R, 'tool', 'tap')", "P = XML_ADD_PRV_TAG(T, 'tool', 'reamer')",
         "Q = XML_ADD_NXT_TAG(T, 'spare')", save.c_str(), "X = XML_GET_TAG_NAME(99)", "RETURN"});
    Input("FINI\n");
    Events seen;
    rec.onJournal = [&](const std::string& t) {
        if (t.rfind("=", 0) == 0) seen.push_back(t);
    };
    EXPECT_EQ(ZelAPI_POST_PostMain(ctx, 0), 1);
    EXPECT_EQ(seen, (Events{"=tools32countmm", "=mill2drillholder1tools", "=3|0|0"}));
    std::string out = runtest::ReadFile(dir + "/out.xml");
    for (const char* part : {"<tool id=\"1\">drill</tool>", "<tool>reamer</tool>",
                             "<tool id=\"2\">mill</tool>", "<spare />", "<holder />", "<tool>tap</tool>"})
        EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
    // Order in the file proves where each element went: reamer before T, spare after T, and tap
    // behind the last child.
    EXPECT_LT(out.find("reamer"), out.find("mill"));
    EXPECT_LT(out.find("mill"), out.find("spare"));
    EXPECT_LT(out.find("holder"), out.find("tap"));
    // The call with handle 99 comes after SAVE in the macro, and its message names the function
    // that refused.
    bool refused = false;
    for (const std::string& e : rec.events)
        refused = refused || e.find("XML_GET_TAG_NAME") != std::string::npos;
    EXPECT_TRUE(refused) << "handle 99 does not exist";
}

} // namespace
