// The function definition model on the sample mill project.
#include "controller/FunctionDefinition.h"

#include "SettingsFixture.h"

namespace qc = quintar::controller;

namespace {

class FunctionDefinition : public SettingsFixture {};

// A starting row with empty texts, so a test can tell untouched fields, still "", from those set
// to " " by the code defaults.
qc::FunctionRow Start() {
    qc::FunctionRow v;
    v.member = "";
    v.use = v.axes = "";
    return v;
}

TEST_F(FunctionDefinition, CodeDefaultsByNumber) {
    struct Case {
        const char* code;
        const char* heldMember;  // a row already holding this member
        const char* member;
        const char* use;
        const char* axes;
        bool modal, alone, endBlock, bySelf;
    };
    // A member already held by another row is not given twice: with PLANE.XY taken, G17 stays
    // without a member but still gets its use and flags. M20 has no member of its own yet gets the
    // blank use, while G43.4 and G100 are left entirely as they started.
    const Case cases[] = {
        {"G1", nullptr, "MOTION.LINEAR", "F,S", "X,Y,Z", true, false, false, false},
        {"M3", nullptr, "SPINDLE.CLW", "S", "", true, true, false, true},
        {"G17", "PLANE.XY", "", " ", "", true, true, false, true},
        {"G56", nullptr, "SYSTEM.COORD3", " ", "", true, true, false, true},
        {"M0", nullptr, "MACHINE.STOP", " ", "", false, true, true, true},
        {"M20", nullptr, "", " ", "", true, true, true, true},
        {"G43.4", nullptr, "", "", "", true, true, true, true},  // a fraction: the starting values
        {"G100", nullptr, "", "", "", true, true, true, true},
    };
    for (const Case& c : cases) {
        std::vector<qc::FunctionRow> rows;
        if (c.heldMember) rows.push_back(qc::FunctionRow{"G99", c.heldMember, true, " ", " ", "", 0, true, true, true, "", ""});
        qc::FunctionRow v = Start();
        qc::ApplyCodeDefaults(c.code, v, rows);
        EXPECT_EQ(v.member, c.member) << c.code;
        EXPECT_EQ(v.use, c.use) << c.code;
        EXPECT_EQ(v.axes, c.axes) << c.code;
        EXPECT_EQ(v.modal, c.modal) << c.code;
        EXPECT_EQ(std::vector<bool>({v.alone, v.endBlock, v.bySelf}), std::vector<bool>({c.alone, c.endBlock, c.bySelf}))
            << c.code;
    }
    // One flag is written per list item, all with the given value. A blank list gives no flags,
    // and a comma inside quotes does not separate, so "A,B",C is two items.
    struct Flags { const char* list; int axis; const char* flags; };
    for (const Flags& f : {Flags{"F,S", 0, "0,0"}, Flags{"X,Y,Z", 1, "1,1,1"}, Flags{" ", 0, ""},
                           Flags{"\"A,B\",C", 1, "1,1"}})
        EXPECT_EQ(qc::BuildAxisFlags(f.list, f.axis), f.flags) << f.list;
}

TEST_F(FunctionDefinition, AddCopyRefusesHeldCodesAndCarriesTheSelection) {
    qc::FunctionDefinitionModel m;
    ASSERT_TRUE(m.Load());
    const size_t loaded = m.rows.size();
    ASSERT_EQ(m.rows[1].name, "G1");
    // The list is split at commas, trimmed and upper-cased, and the empty entry is passed over
    // without a message. G1 is refused because row 1 holds it, and the remaining codes are still
    // added.
    const auto messages = m.AddCopy("g1, m6,,g43.4", 1);
    EXPECT_EQ(messages, std::vector<std::string>{"G1 function cannot be loaded; already exists"});
    ASSERT_EQ(m.rows.size(), loaded + 2);
    EXPECT_EQ(m.rows[loaded].name, "M6");
    EXPECT_EQ(m.rows[loaded].member, "MACHINE.TOOLCHG");
    // G43.4 has no defaults: the values carried over from M6, without a member.
    EXPECT_EQ(m.rows[loaded + 1].name, "G43.4");
    EXPECT_EQ(m.rows[loaded + 1].member, "");
    EXPECT_EQ(m.rows[loaded + 1].use, " ");
}

TEST_F(FunctionDefinition, EmptyAndDuplicateCodesAreRefusedBeforeAnythingIsWritten) {
    qc::FunctionDefinitionModel m;
    ASSERT_TRUE(m.Load());
    std::string message;
    EXPECT_FALSE(m.SetCode(1, " ", &message));
    EXPECT_EQ(message, "Error: this field cannot be empty.");
    // Codes are compared without regard to case, so "g0" collides with the G0 already in the list.
    EXPECT_FALSE(m.SetCode(1, "g0", &message));
    EXPECT_EQ(m.rows[1].name, "G1");  // the cell keeps its code
    EXPECT_TRUE(m.SetCode(1, "G7", &message));

    for (const char* bad : {"", "G0"}) {
        qc::FunctionDefinitionModel dup;
        ASSERT_TRUE(dup.Load());
        // Put straight into the rows, past the checks of SetCode, so Apply has to find the empty
        // or repeated code itself.
        dup.rows.push_back(qc::FunctionRow{bad, "", true, " ", " ", "", 0, true, true, true, "", ""});
        std::string error;
        EXPECT_FALSE(dup.Apply(&error)) << bad;
        EXPECT_FALSE(error.empty());
        // Neither the engine nor the document's modified state may change when Apply refuses.
        EXPECT_EQ(ZelAPI_POST_GpFunc(Ctx(), " "), nullptr);
        EXPECT_FALSE(doc.IsModified());
    }
    int value = 0;
    // The whole text must be a number once blanks at the ends are removed; trailing letters and an
    // empty field are refused.
    EXPECT_FALSE(qc::ParseMaximum("2a", &value));
    EXPECT_FALSE(qc::ParseMaximum("", &value));
    EXPECT_TRUE(qc::ParseMaximum(" 3 ", &value));
    EXPECT_EQ(value, 3);
}

TEST_F(FunctionDefinition, ReassignAnswers) {
    qc::FunctionDefinitionModel m;
    ASSERT_TRUE(m.Load());
    // With -1 there is no selected row to copy from. The new row goes to the end, which is why m7
    // is the last index.
    m.AddCopy("M7", -1);
    const size_t m7 = m.rows.size() - 1, m8 = 4;
    ASSERT_EQ(m.rows[m8].name, "M8");
    m.rows[m7].member = "COOLNT.ON";
    EXPECT_EQ(m.ReassignQuestion(m7, false), "M8 assiged to COOLNT.ON; Do you wish to reassign?");
    // Answering no puts back the member the engine holds for the code. Answering yes, further
    // down, keeps it here and takes it from M8.
    m.AnswerReassign(m7, false, false);
    EXPECT_EQ(m.rows[m7].member, "");  // a new row has no member in the engine
    m.rows[m8].component = "SPINDLE_HEAD";
    m.rows[m7].member = "COOLNT.ON";
    // The same member may be held twice if the components differ, so there is nothing to ask.
    EXPECT_EQ(m.ReassignQuestion(m7, false), "");  // another component
    m.rows[m8].component = "";
    m.AnswerReassign(m7, false, true);
    EXPECT_EQ(m.rows[m8].member, "");
    EXPECT_EQ(m.rows[m7].member, "COOLNT.ON");
}

TEST_F(FunctionDefinition, OkStoresTheRowsTheSavedProjectAndTheNcHoldThem) {
    const std::string before = Post();
    ASSERT_NE(before.find("M08\n"), std::string::npos) << before;
    qc::FunctionDefinitionModel m;
    ASSERT_TRUE(m.Load());
    m.AddCopy("M7", -1);
    m.rows.back().member = "COOLNT.ON";
    // The answer is given while M8 is still in the list; only then is its row erased. M7 remains
    // the last row, now one index lower.
    m.AnswerReassign(m.rows.size() - 1, false, true);
    m.rows.erase(m.rows.begin() + 4);  // M8 goes
    m.maxG = 2;
    std::string error;
    ASSERT_TRUE(m.Apply(&error)) << error;
    EXPECT_TRUE(doc.IsModified());
    // A function whose row was removed must also leave the engine, not just the model.
    EXPECT_EQ(ZelAPI_POST_GpFunc(Ctx(), "M8"), nullptr);
    EXPECT_TRUE(ZelAPI_POST_GetCheckList(Ctx()) & 0x200u);

    const std::string saved = folder.Path("saved.prj");
    ASSERT_TRUE(doc.SaveProject(saved.c_str()));
    Load(saved.c_str());
    qc::FunctionDefinitionModel again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.maxG, 2);
    // Only maxG was set, so the M maximum must come back as 0 and not take over the 2.
    EXPECT_EQ(again.maxM, 0);
    ASSERT_EQ(again.rows.size(), m.rows.size());
    EXPECT_EQ(again.rows.back().name, "M7");
    EXPECT_EQ(again.rows.back().member, "COOLNT.ON");
    // G1 keeps the use stored in the project, F, and is not reset to the F,S that the code
    // defaults would give.
    EXPECT_EQ(again.rows[1].use, "F");
    EXPECT_EQ(again.rows[1].axes, "X,Y,Z");

    const std::string after = Post();
    EXPECT_EQ(after.find("M08"), std::string::npos) << after;
    EXPECT_NE(after.find("N60 M7\n"), std::string::npos) << after;  // the code as typed, formatted by the M register
}

} // namespace
