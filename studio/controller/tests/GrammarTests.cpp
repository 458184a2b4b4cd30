// The controller grammar rows: the type and instruction texts, and the symbols, registers and
// function codes they save into the sample projects.
#include "controller/Grammar.h"

#include "SettingsFixture.h"

#include <cstdio>
#include <cstring>

namespace qc = quintar::controller;

namespace {

// Tests of this fixture edit rows in a GrammarModel and save them into the open project. They then
// check the result through a fresh model, often after a reload from disk, or by running the
// reverse post on the saved file.
class Grammar : public SettingsFixture {
protected:
    // Load puts the saved file in place of the open project. Pointers taken from the project
    // before, such as x in the register test, are not used after this call.
    void SaveAndReload() {
        const std::string saved = folder.Path("saved.prj");
        ASSERT_TRUE(doc.SaveProject(saved.c_str()));
        Load(saved.c_str());
    }
    static bool WriteText(const std::string& path, const char* text) {
        // Binary mode keeps each line end as the single byte in text; text mode would turn it into
        // two on Windows.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return false;
        std::fputs(text, f);
        // Output is buffered, so a failed write may first show when fclose flushes it.
        return std::fclose(f) == 0;
    }
    // Saves the project under name and reverse-posts the NC file with it: the APT written.
    std::string ReversePost(const char* name, const std::string& nc) {
        // The APT name is built from the project name, so two runs in one test, such as
        // processed.ce and ignored.ce, do not overwrite each other's output.
        const std::string saved = folder.Path(name), apt = saved + ".apt";
        EXPECT_TRUE(doc.SaveProject(saved.c_str()));
        // The run has its own context and reads the project from the file just written, so edits
        // have to be in the open project before this helper is called.
        GlVar run = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(run, 0, nullptr);
        // EXPECT lets a failed run still reach the release of the context below. ASSERT would not
        // compile here, because it returns without a value from a function that returns a string.
        EXPECT_EQ(ZelAPI_RunRevPost(saved.c_str(), nc.c_str(), apt.c_str(), 4, 0, 0, run), 1);
        ZelAPI_DeleteGlobalVar(run);
        return StudioTestFolder::Read(apt);
    }
};

TEST(GrammarText, TypeAndInstructionNamesBothWays) {
    struct Type {
        unsigned first, second;
        const char* name;
    };
    // When several bits are set, one of them decides: 0x4 wins over 0x4000 and gives "Function",
    // while 0x8000 wins over 0x4 and gives "Define Variable". Some types need the second word:
    // 0x20 with 0x400 there is "Start/End String", and a mix that fits no type gives an empty
    // name.
    for (const Type& t :
         {Type{0x4 | 0x4000, 0, "Function"}, Type{0x4000, 0, "Condition"},
          Type{0x8000 | 0x4, 0, "Define Variable"}, Type{0x20, 0x400, "Start/End String"},
          Type{0x20 | 0x1000000, 0x7, ""}, Type{0x8000000, 0, "Variable Index"}, Type{0, 0x40, "Data Type"}})
        EXPECT_EQ(qc::GrammarSymbolTypeName(t.first, t.second), t.name) << std::hex << t.first;
    // The round trip also shows that the six names differ: if two codes shared a name, one of them
    // would come back as the other.
    for (int code = 0; code < 6; ++code)
        EXPECT_EQ(qc::GrammarInstructionFromName(qc::GrammarInstructionName(code)), code);
    // A code outside the six still gets a name instead of an empty text.
    EXPECT_EQ(qc::GrammarInstructionName(9), "Process");
    EXPECT_EQ(qc::GrammarInstructionFromName("macro"), 0); // exact names only
    struct Flags {
        const char* type;
        int motion;
        unsigned first;
    };
    // Motion adds 0x20 to the bits of the type, so "Condition" with motion is 0x4000 + 0x20 =
    // 0x4020. "Start/End String" adds nothing to this first word, which is why it gives the same
    // 0x20 as an empty type.
    for (const Flags& f : {Flags{"", 1, 0x20}, Flags{"Condition", 1, 0x4020}, Flags{"Loop End", 0, 0x100000},
                           Flags{"Start/End String", 1, 0x20}, Flags{"Unknown", 0, 0}})
        EXPECT_EQ(qc::GrammarSymbolFlagsFromName(nullptr, f.type, f.motion), f.first) << f.type;
    EXPECT_EQ(qc::GrammarSecondTypeBit("Close Arguments List"), 0x200u);
    // The seven fields not listed are zero-filled by the language and so read as empty. Empty
    // fields are skipped when joining, in the middle as well as at the end, so no double or
    // trailing comma appears.
    const char fields[10][32] = {"TOOL", "", "OFFSET"};
    EXPECT_EQ(qc::JoinNameFields(fields, 10), "TOOL,OFFSET");
}

TEST_F(Grammar, DisplayNamesOfRegisters) {
    // The sample has X: "X@2" shows nothing (X exists), "Q@1" shows Q, "@N" never, "A@@B" shows "A@B".
    struct Case {
        const char* name;
        const char* shown;
    };
    for (const Case& c : {Case{"X", "X"}, Case{"X@2", ""}, Case{"Q@1", "Q"}, Case{"@N", ""},
                          Case{"A@@B", "A@B"}, Case{"", ""}})
        EXPECT_EQ(qc::GrammarDisplayName(c.name, true), c.shown) << c.name;
}

TEST_F(Grammar, SyntaxRowsReplaceTheSymbolsAndKeepTheirTypes) {
    Load(SAMPLES_DIR "/mill3x_emu.ce");
    qc::GrammarModel m;
    ASSERT_TRUE(m.Load());
    // Starting from no rows makes the count after the reload meaningful: the saved rows must
    // replace the stored symbols, not join them.
    m.syntax.clear();
    m.AddSyntax();
    m.syntax[0].symbol = " IF ";
    m.syntax[0].syntax = "IF";
    m.syntax[0].type = "Condition";
    m.syntax[0].instruction = "Macro";
    m.syntax[0].macro = "ifcheck";
    m.DefaultSyntax(0);
    // The test never fills ctlSymbol itself, so this value is the work of DefaultSyntax.
    EXPECT_EQ(m.syntax[0].ctlSymbol, "IF");
    m.AddSyntax();
    m.syntax[1].symbol = "\"";
    m.syntax[1].type = "Start/End String";
    m.syntax[1].vnc = true;
    m.leftToRight = true;
    std::string error;
    ASSERT_TRUE(m.SaveSyntax(&error)) << error;
    // A save that appended would leave four rows here, and the size check after the reload expects
    // two.
    ASSERT_TRUE(m.SaveSyntax(&error)) << error; // twice is once
    EXPECT_TRUE(doc.IsModified());
    SaveAndReload();
    qc::GrammarModel again;
    ASSERT_TRUE(again.Load());
    ASSERT_EQ(again.syntax.size(), 2u);
    EXPECT_TRUE(again.leftToRight);
    EXPECT_EQ(again.syntax[0].type, "Condition");
    // motion is not set by hand above, so this pins a default that the new row was given.
    EXPECT_TRUE(again.syntax[0].motion);
    EXPECT_EQ(again.syntax[0].instruction, "Macro");
    EXPECT_EQ(again.syntax[0].macro, "ifcheck"); // as typed
    EXPECT_EQ(again.syntax[1].type, "Start/End String");
    EXPECT_TRUE(again.syntax[1].vnc);
    EXPECT_FALSE(again.syntax[1].parser);
}

TEST_F(Grammar, RegisterAndFunctionSettingsSurviveTheSavedProject) {
    ZelRegister* x = ZelAPI_POST_LookAddr(Ctx(), "X");
    ASSERT_NE(x, nullptr);
    x->gramFlags1 |= 0x10000; // a type the page's list does not offer
    qc::GrammarModel m;
    ASSERT_TRUE(m.Load());
    // The return type is spelled out because &r and nullptr would otherwise deduce two different
    // types. The pointer leads into m.registers, so writing through it edits the row that
    // SaveRegisters reads.
    auto reg = [&m](const char* name) -> qc::GrammarRegisterRow* {
        for (auto& r : m.registers)
            if (r.symbol == name) return &r;
        return nullptr;
    };
    ASSERT_NE(reg("X"), nullptr);
    EXPECT_EQ(reg("X")->type, "Variable");
    reg("X")->type = "";
    reg("X")->sort = "End of Block";
    reg("X")->motion = true;
    reg("X")->macro = "xmove";
    // The empty name between the commas is dropped, and the list reads back as "POSX,LASTX".
    reg("X")->variables = "POSX,,LASTX";
    reg("X")->empty = "Last";
    // A number is kept only with the choice "Value": this 5 is typed beside "Last" and reads back
    // as 0.000000, while the 100.5 of F below survives as 100.500000.
    reg("X")->emptyValue = "5";
    reg("X")->parser = true;
    ASSERT_NE(reg("F"), nullptr);
    reg("F")->empty = "Value";
    reg("F")->emptyValue = "100.5";
    ASSERT_FALSE(m.functions.empty());
    m.functions[0].type = "Condition";
    m.functions[0].variable = " GMODE ";
    m.functions[0].instruction = "Ignore";
    std::string error;
    ASSERT_TRUE(m.SaveRegisters(&error)) << error;
    ASSERT_TRUE(m.SaveFunctions(&error)) << error;
    EXPECT_EQ(x->gramFlags1 & 0x10000u, 0x10000u); // not a bit of the page: kept
    SaveAndReload();
    qc::GrammarModel again;
    ASSERT_TRUE(again.Load());
    const qc::GrammarRegisterRow* rx = nullptr;
    const qc::GrammarRegisterRow* rf = nullptr;
    for (const auto& r : again.registers) {
        if (r.symbol == "X") rx = &r;
        if (r.symbol == "F") rf = &r;
    }
    ASSERT_TRUE(rx && rf);
    EXPECT_EQ(rx->sort, "End of Block");
    EXPECT_TRUE(rx->motion);
    // The register page stores macro names in upper case, unlike the syntax page, which keeps them
    // as typed.
    EXPECT_EQ(rx->macro, "XMOVE");
    EXPECT_EQ(rx->variables, "POSX,LASTX");
    EXPECT_EQ(rx->empty, "Last");
    EXPECT_EQ(rx->emptyValue, "0.000000");
    EXPECT_TRUE(rx->parser);
    EXPECT_EQ(rf->emptyValue, "100.500000");
    EXPECT_EQ(again.functions[0].type, "Condition");
    EXPECT_EQ(again.functions[0].variable, "GMODE");
    EXPECT_EQ(again.functions[0].instruction, "Ignore");
}

TEST_F(Grammar, RefusedRegisterRowsChangeNothing) {
    qc::GrammarModel m;
    ASSERT_TRUE(m.Load());
    ASSERT_GE(m.registers.size(), 2u);
    const std::string before = m.registers[0].macro;
    // Row 0 is valid and changed while row 1 is the bad one. A save that wrote rows while still
    // checking them would store "CHANGED" before it met the error, so all rows have to be checked
    // first.
    m.registers[0].macro = "CHANGED";
    struct Case {
        const char* variables;
        const char* empty;
        const char* value;
        const char* says;
    };
    // The long name has 26 letters and 4 digits, 30 characters, just one over the limit of 29.
    // "1,5" fails because a comma is not a decimal point.
    for (const Case& c : {Case{"A,ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "Error", "0", "longer than 29"},
                          Case{"", "Value", "1,5", "not a number"}}) {
        m.registers[1].variables = c.variables;
        m.registers[1].empty = c.empty;
        m.registers[1].emptyValue = c.value;
        std::string error;
        EXPECT_FALSE(m.SaveRegisters(&error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Read through a new model, because m still holds the refused edit.
        qc::GrammarModel now;
        ASSERT_TRUE(now.Load());
        EXPECT_EQ(now.registers[0].macro, before);
    }
}

TEST_F(Grammar, MacroOfACellFoundOrCreatedForTheEmulator) {
    // The results seen here are 0 for a blank cell, 1 for a macro that already exists and 2 for
    // one just created.
    EXPECT_EQ(qc::PrepareGrammarMacro("  ", false), 0);
    EXPECT_EQ(qc::PrepareGrammarMacro("probe/x,1", false), 2);
    ZelMacro* made = ZelAPI_POST_GetMacPntp(ZelAPI_POST_GetStPntm(Ctx()), "PROBE/*", 0, 1);
    ASSERT_NE(made, nullptr);
    // Of the two lowest flag bits, 0x2 must be set and 0x1 must be clear.
    EXPECT_EQ(made->flags & 0x3u, 0x2u);
    EXPECT_EQ(qc::PrepareGrammarMacro("PROBE/X,1", false), 1);
    EXPECT_EQ(qc::PrepareGrammarMacro("errcheck", true), 2);
    ZelMacro* condition = ZelAPI_POST_GetMacPntp(ZelAPI_POST_GetStPntm(Ctx()), "ERRCHECK/*", 0, 1);
    ASSERT_NE(condition, nullptr);
    EXPECT_STREQ(condition->last->text, "RETURN(EXPR)");
}

// The reverse post of the saved emulator project ignores a code the Function page set to "Ignore".
TEST_F(Grammar, IgnoredFunctionCodeLeavesTheReversePostsApt) {
    Load(SAMPLES_DIR "/mill3x_emu.ce");
    ASSERT_NE(ZelAPI_POST_CrFunc(Ctx(), "M08", 1, 0, 0, 0, 0, 1, 1), nullptr);
    const std::string nc = folder.Path("in.nc");
    ASSERT_TRUE(WriteText(nc, "%\nG90 G17\nS900 M03\nM08\nG00 X5 Y5 Z20\nM09\nM30\n%\n"));
    auto reverse = [&](const char* name) { return ReversePost(name, nc); };
    const std::string before = reverse("processed.ce");
    // Without this check the later absence of the coolant words would prove nothing.
    ASSERT_NE(before.find("COOLNT/"), std::string::npos) << before;
    qc::GrammarModel m;
    ASSERT_TRUE(m.Load());
    ASSERT_EQ(m.functions.size(), 1u);
    m.functions[0].instruction = "Ignore";
    std::string error;
    ASSERT_TRUE(m.SaveFunctions(&error)) << error;
    const std::string after = reverse("ignored.ce");
    EXPECT_EQ(after.find("COOLNT/FLOOD"), std::string::npos) << after;
    // M09 still gives its statement, so the setting silences the one code M08 and not coolant as a
    // whole.
    EXPECT_NE(after.find("COOLNT/OFF"), std::string::npos) << after;
}

// The sample emulator has no registers: given some, a register the Register page sets to "Ignore"
// leaves the reverse post's APT, and the saved project keeps the setting.
TEST_F(Grammar, IgnoredRegisterLeavesTheReversePostsApt) {
    Load(SAMPLES_DIR "/mill3x_emu.ce");
    // The registers must exist before the model is loaded, since its rows are built from them.
    for (const char* name : {"G", "M", "X", "Y", "Z", "F", "S"}) ASSERT_NE(ZelAPI_POST_AddAddr(Ctx(), name), nullptr);
    const std::string nc = folder.Path("in.nc");
    ASSERT_TRUE(WriteText(nc, "%\nG90 G17\nG00 X5. Y5. Z20.\nG01 X10. F200.\nM30\n%\n"));
    auto reverse = [&](const char* name) { return ReversePost(name, nc); };
    const std::string before = reverse("processed.ce");
    ASSERT_NE(before.find("FEDRAT/200"), std::string::npos) << before;
    qc::GrammarModel m;
    ASSERT_TRUE(m.Load());
    qc::GrammarRegisterRow* feed = nullptr;
    for (auto& r : m.registers)
        if (r.symbol == "F") feed = &r;
    ASSERT_NE(feed, nullptr);
    feed->instruction = "Ignore";
    std::string error;
    ASSERT_TRUE(m.SaveRegisters(&error)) << error;
    const std::string after = reverse("ignored.ce");
    EXPECT_EQ(after.find("FEDRAT/"), std::string::npos) << after;
    // The block that carries the ignored F still moves: X becomes 10, while Y5 and Z20 carry over
    // from the block before.
    EXPECT_NE(after.find("GOTO/10,5,20"), std::string::npos) << after;
    // ReversePost left the project under this name, so the reload checks the same file that the
    // run has just used.
    Load(folder.Path("ignored.ce").c_str());
    qc::GrammarModel again;
    ASSERT_TRUE(again.Load());
    bool ignored = false;
    for (const auto& r : again.registers) ignored = ignored || (r.symbol == "F" && r.instruction == "Ignore");
    EXPECT_TRUE(ignored);
}

} // namespace
