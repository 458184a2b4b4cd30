// The new command designer: rows of a command form, the refusals, the generated macro and the
// sample statements.
#include "MacroFixture.h"

#include "macros/NewCommand.h"

using namespace quintar;

namespace {

class NewCommand : public MacroFixture {
protected:
    // Stops after Apply, so a test can fill in functions and registers before it calls Create or
    // MacroLines.
    CDesignNewMacro Designed(const char* command) {
        CDesignNewMacro d;
        d.command = command;
        EXPECT_TRUE(d.Apply(Context()));
        return d;
    }
    // Drops the indent so that statements can be compared by themselves; a line of spaces only
    // becomes empty, since erasing up to npos removes everything.
    static std::vector<std::string> Trimmed(const ZelMacro* m) {
        std::vector<std::string> lines;
        for (std::string l : Lines(m)) {
            l.erase(0, l.find_first_not_of(' '));
            lines.push_back(l);
        }
        return lines;
    }
};

TEST_F(NewCommand, TheWorkedExampleLineForLine) {
    // Each bracketed group gets a row under its word, and the numbers outside the brackets share
    // the fixed DEFAULT row at the end. Here that row takes the first and the last #, so it has 2
    // editable registers, ON has 1 and OFF none. The widest row sets registerColumns, and every
    // row gets that many cells.
    CDesignNewMacro d = Designed("MAJOR/#,[ON,#],[OFF],#");
    ASSERT_EQ(d.rows.size(), 3u);
    EXPECT_EQ(d.registerColumns, 2);
    const struct {
        const char* minor;
        int editable;
        bool fixed;
    } rows[] = {{"ON", 1, false}, {"OFF", 0, false}, {"DEFAULT", 2, true}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d.rows[i].minorWord, rows[i].minor);
        EXPECT_EQ(d.rows[i].editable, rows[i].editable);
        EXPECT_EQ(d.rows[i].fixedPart, rows[i].fixed);
        EXPECT_EQ(d.rows[i].registers.size(), 2u);
    }
    // Names typed in lower case reach the macro and the engine in upper case: r1 becomes
    // REGISTER.R1 and x becomes REGISTER.X.
    d.rows[0].function = "m1";
    d.rows[0].registers[0] = "r1";
    d.rows[1].function = "M2";
    d.rows[2].registers = {"x", "y"};
    // One statement per group, with the numbers counted up from 1 in the order of the command: the
    // leading # is 1, ON's number is 2 and the trailing # is 3. Without ON's number the trailing
    // one is 2.
    EXPECT_EQ(d.TestStatements(), "MAJOR/1,ON,2,3\r\nMAJOR/1,OFF,2\r\n");
    ASSERT_TRUE(d.Create(Context()));
    ZelMacro* m = WorkMacro(Context());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(MacroCommandText(m), "MAJOR/*");
    EXPECT_TRUE(m->flags & ZM_POST);
    // The position of a fixed number depends on the group used, so the macro works it out when it
    // runs. A marks the numbers a group has taken, and B collects the first NUMOFDEF unmarked
    // ones. For MAJOR/1,ON,2,3 only A[2] is 1, so B becomes 1 and 3 and Y reads CLDATAN.3; for
    // MAJOR/1,OFF,2 nothing is marked, B is 1 and 2, and Y reads CLDATAN.2.
    EXPECT_EQ(Trimmed(m), (std::vector<std::string>{"MAJOR/*",
                                                    "I = 1",
                                                    "WHILE(I <= CLDATAN.0)",
                                                    "A[I] = 0",
                                                    "I = I + 1",
                                                    "ENDWHILE",
                                                    "CASE(CLDATAM)",
                                                    "'ON':MODE.MAJOR = 'ON'",
                                                    "A[2] = 1",
                                                    "REGISTER.R1.VALUE = CLDATAN.2",
                                                    "'OFF':MODE.MAJOR = 'OFF'",
                                                    "ENDCASE",
                                                    "COUNT = 0",
                                                    "I = 0",
                                                    "NUMOFDEF = 2",
                                                    "WHILE(I < NUMOFDEF)",
                                                    "I = I + 1",
                                                    "NFIND = 1",
                                                    "WHILE(NFIND)",
                                                    "COUNT = COUNT + 1",
                                                    "IF(A[COUNT] = 0)",
                                                    "B[I] = COUNT",
                                                    "NFIND = 0",
                                                    "ENDIF",
                                                    "ENDWHILE",
                                                    "ENDWHILE",
                                                    "REGISTER.X.VALUE = CLDATAN.[B[1]]",
                                                    "REGISTER.Y.VALUE = CLDATAN.[B[2]]",
                                                    "OUTPUT(MODE.MODAL.MAJOR,NEWLIN)",
                                                    "RETURN"}));
    // Re-indented: the loop body one level deeper than the loop.
    EXPECT_EQ(Lines(m)[2], "   WHILE(I <= CLDATAN.0)");
    EXPECT_EQ(Lines(m)[3], "      A[I] = 0");
    EXPECT_EQ(Lines(m).back(), "RETURN");
    // Create adds more than the macro: the registers it names and a mode group titled with the
    // major word are in the engine afterwards.
    EXPECT_NE(ZelAPI_POST_LookAddr(Context(), "R1"), nullptr);
    EXPECT_NE(ZelAPI_POST_LookAddr(Context(), "X"), nullptr);
    EXPECT_NE(ZelAPI_POST_ModeGtitle(Context(), "MAJOR"), nullptr);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(d.ViewMacro(Context()), m);

    // The major word is taken now.
    reporter.Clear();
    CDesignNewMacro again;
    // The major word is compared without regard to case, and Apply already refuses it, before any
    // row is filled in.
    again.command = "major/#";
    EXPECT_FALSE(again.Apply(Context()));
    EXPECT_EQ(reporter.LastText(), "MAJOR macro already exists! The macro will not be created");
}

TEST_F(NewCommand, OptionalGroupsPlainCommandsAndOutputOnTheMotionBlock) {
    CDesignNewMacro opt = Designed("PROBE/[ON],[#,#]");
    ASSERT_EQ(opt.rows.size(), 3u); // the comma between the groups is a fixed part without numbers
    // A group that holds only numbers has no word of its own and is listed as OPTIONAL.
    EXPECT_EQ(opt.rows[1].minorWord, "OPTIONAL");
    EXPECT_EQ(opt.rows[2].editable, 0);
    opt.rows[0].function = "M50";
    opt.rows[1].registers = {"I", "J"};
    // This choice replaces the closing OUTPUT statement with a USE1SET call that names the motion
    // commands.
    opt.outputChoice = 1;
    const auto lines = opt.MacroLines();
    std::vector<std::string> texts;
    for (const auto& l : lines)
        texts.push_back(l.text);
    // OPTIONAL has no word for the CASE to test, so its registers are set when the other group's
    // word is absent, CLDATAM.ON = 0. The fixed part has no numbers, so neither the loop that
    // clears A nor the search for unmarked numbers is written.
    EXPECT_EQ(
        texts,
        (std::vector<std::string>{
            "PROBE/*", "CASE(CLDATAM)", "'ON':MODE.PROBE = 'ON'", "ENDCASE", "IF((CLDATAM.ON = 0))",
            "A[1] = 1", "REGISTER.I.VALUE = CLDATAN.1", "A[2] = 1", "REGISTER.J.VALUE = CLDATAN.2", "ENDIF",
            "CALL(USE1SET/\"MODE.MODAL.PROBE\",LINEAR,POSITION,NURBS,CLW,CCLW,CYCLE)", "RETURN"}));
    EXPECT_EQ(lines.front().kind, 1);
    EXPECT_EQ(lines.back().place, 2);
    EXPECT_EQ(opt.TestStatements(), "PROBE/ON\r\nPROBE/1,2\r\n");

    CDesignNewMacro plain = Designed("DWELL/#,[");
    ASSERT_EQ(plain.rows.size(), 1u); // an unclosed "[" is fixed text
    plain.rows[0].registers[0] = "P";
    ASSERT_TRUE(plain.Create(Context()));
    // Without groups a number's position cannot shift, so the register reads CLDATAN.1 directly
    // and no A or B is needed.
    EXPECT_EQ(Trimmed(WorkMacro(Context())),
              (std::vector<std::string>{"DWELL/*", "REGISTER.P.VALUE = CLDATAN.1",
                                        "OUTPUT(MODE.MODAL.DWELL,NEWLIN)", "RETURN"}));
    // Sample statements are built from the groups, so a command with only a fixed part has none.
    EXPECT_EQ(plain.TestStatements(), "");
}

TEST_F(NewCommand, CreateRefusesAndChangesNothing) {
    // Counts the macros of the mode beforehand, so that one left behind by a refused Create would
    // show up in the total below.
    const int before = [&] {
        int n = 0;
        for (ZelMacro* m = ZelAPI_POST_GetStPntm(Context()); m; m = m->next)
            ++n;
        return n;
    }();
    // The same function stands in the first and the third row, in different case, so the check has
    // to look past neighbouring rows and ignore case.
    CDesignNewMacro same = Designed("SAME/[A],[B],[C]");
    same.rows[0].function = "m7";
    same.rows[2].function = "M7";
    EXPECT_FALSE(same.Create(Context()));
    EXPECT_EQ(reporter.LastText(), "Cannot attach M7, Function is already assigned to another sub-group.");

    // Every register cell of a wide grid is checked, not only a few columns.
    CDesignNewMacro wide = Designed("WIDE/#,#,#,#,#,#,#,#,#,[ON,#]");
    EXPECT_EQ(wide.registerColumns, 9);
    // The fixed part comes after the groups, so rows[1] is the DEFAULT row; its nine cells are all
    // filled, R0 to R8.
    for (int c = 0; c < 9; ++c)
        wide.rows[1].registers[static_cast<size_t>(c)] = "R" + std::to_string(c);
    EXPECT_FALSE(wide.Create(Context())); // ON's register is empty
    EXPECT_EQ(reporter.LastText(), "Not all editboxes been filled!");
    // The register was the only thing missing: ON still has no function name, and Create accepts
    // that.
    wide.rows[0].registers[0] = "Q";
    EXPECT_TRUE(wide.Create(Context()));

    int after = 0;
    for (ZelMacro* m = ZelAPI_POST_GetStPntm(Context()); m; m = m->next)
        ++after;
    EXPECT_EQ(after, before + 1); // only WIDE/*
    // The refused command has left no mode group behind either.
    EXPECT_EQ(ZelAPI_POST_ModeGtitle(Context(), "SAME"), nullptr);
}

} // namespace
