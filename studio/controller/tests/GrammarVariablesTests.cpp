// Variable definition records and the Variable page on the sample emulator project.
#include "controller/GrammarVariables.h"

#include "SettingsFixture.h"

namespace qc = quintar::controller;

namespace {

// Opens the sample emulator before the test body runs. Rows are compared through VariableRecord,
// which turns a row into one line of text, so a single comparison covers the fields, their order
// and the ones left out.
class GrammarVariables : public SettingsFixture {
protected:
    GrammarVariables() { Load(SAMPLES_DIR "/mill3x_emu.ce"); }
};

qc::VariableRow Row(const char* name) {
    qc::VariableRow r;
    r.name = name;
    return r;
}

TEST(VariableRecords, FieldsInTheirOrderAndOnlyUnderTheirCondition) {
    qc::VariableRow t = Row("T");
    // The list box brings FROM and TO, and the create box brings INITIAL. The macro needs no box;
    // it is trimmed and written in upper case, " tcheck " as TCHECK.
    t.list = true, t.from = "1", t.to = "5", t.create = true, t.initial = "0", t.macro = " tcheck ";
    qc::VariableRow all = Row("A");
    // With the boxes set but no numbers entered, the record still carries each number as a zero:
    // FROM=0, INITIAL=0.000000.
    all.list = all.local = all.create = all.hasNotExist = all.hasCondition = all.vacancy = all.string = all.share = true;
    all.macro = "m";
    qc::VariableRow values = Row("V");
    values.initial = "7", values.notExist = "8", values.condition = "9";  // boxes clear: no fields
    struct Case { qc::VariableRow row; const char* record; };
    for (const Case& c : {Case{Row("ABC"), "NAME=ABC"}, Case{t, "NAME=T,LIST=1,FROM=1,TO=5,INITIAL=0,MACRO=TCHECK"},
                          Case{all, "NAME=A,LIST=1,FROM=0,TO=0,LOCAL=1,INITIAL=0.000000,EXIST=0.000000,"
                                    "CONDITION=0.000000,VACANCY=1,MACRO=M,STRING=1,SHARE=1"},
                          Case{values, "NAME=V"}})
        EXPECT_EQ(qc::VariableRecord(c.row), c.record);

    qc::VariableRow comma = Row("X");
    // The comma separates fields in a record, so this value would read back as INITIAL=0 plus a
    // SHARE field nobody chose. The name below would add LOCAL in the same way.
    comma.create = true, comma.initial = "0,SHARE=1";
    qc::VariableRow name = Row("X,LOCAL=1");
    qc::VariableRow range = Row("L");
    range.list = true, range.from = "one";
    for (const qc::VariableRow& r : {comma, name, range}) EXPECT_FALSE(qc::VariableRowProblem(r).empty()) << r.name;
    qc::VariableRow unused = Row("U");
    unused.initial = "abc";  // not written, so not checked
    EXPECT_TRUE(qc::VariableRowProblem(unused).empty());
}

TEST_F(GrammarVariables, SavedRowsReadBackFromTheSavedProject) {
    qc::GrammarVariablesModel m;
    ASSERT_TRUE(m.Load());
    // Removes the rows that came with the sample, so the two added here are the ones expected
    // after the reload.
    m.rows.clear();
    qc::VariableRow t = Row("T");
    t.list = true, t.from = "1", t.to = "5", t.create = true, t.initial = "2.5", t.share = true;
    m.rows.push_back(t);
    m.Add();
    m.rows.back().name = "FLAG";
    m.rows.back().local = true;
    std::string error;
    ASSERT_TRUE(m.Save(&error)) << error;
    EXPECT_TRUE(doc.IsModified());

    const std::string saved = folder.Path("saved.ce");
    ASSERT_TRUE(doc.SaveProject(saved.c_str()));
    Load(saved.c_str());
    qc::GrammarVariablesModel again;
    ASSERT_TRUE(again.Load());
    ASSERT_EQ(again.rows.size(), 2u);
    // A typed number comes back with six decimals, 2.5 as 2.500000, while the range limits stay
    // whole numbers.
    EXPECT_EQ(qc::VariableRecord(again.rows[0]), "NAME=T,LIST=1,FROM=1,TO=5,INITIAL=2.500000,SHARE=1");
    EXPECT_EQ(qc::VariableRecord(again.rows[1]), "NAME=FLAG,LOCAL=1");

    again.rows[1].create = true;
    again.rows[1].initial = "0,SHARE=1";
    EXPECT_FALSE(again.Save(&error));
    // Messages count rows from 1, so rows[1] is reported as row 2.
    EXPECT_NE(error.find("row 2"), std::string::npos) << error;
    // The refused save must leave the stored definitions alone, and a new model reads those
    // instead of the edited rows in again.
    qc::GrammarVariablesModel kept;
    ASSERT_TRUE(kept.Load());
    EXPECT_EQ(kept.rows.size(), 2u);
    EXPECT_EQ(qc::VariableRecord(kept.rows[1]), "NAME=FLAG,LOCAL=1");
}

} // namespace
