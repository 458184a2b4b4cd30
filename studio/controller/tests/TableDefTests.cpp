// The controller table editor's model on the sample's TOOLS table: rows both ways, indexes, columns,
// new tables after an edit, and the saved project.
#include "SettingsFixture.h"

#include "controller/TableDef.h"

using namespace quintar::controller;

namespace {

class TableDefTest : public SettingsFixture {};

TEST_F(TableDefTest, RowsColumnsAndNewTablesKeepTheEdits) {
    CTableDefModel m;
    ASSERT_TRUE(m.Open());
    EXPECT_EQ(m.names, (std::vector<std::string>{"TOOLS"}));
    EXPECT_EQ(m.headers, (std::vector<std::string>{"Index", "Value1", "Value2", "Value3"}));
    ASSERT_EQ(m.rows.size(), 4u);
    EXPECT_EQ(m.rows[0], (std::vector<std::string>{"1", "10", "75", "2"}));
    EXPECT_TRUE(m.Grey(3));
    EXPECT_EQ(m.rows[3], (std::vector<std::string>{"", "0.000000", "0.000000", "0.000000"}));

    m.Edit(3, 0, "2.7");
    EXPECT_FALSE(m.Grey(3));
    ASSERT_EQ(m.rows.size(), 5u);
    m.Edit(3, 1, "abc");
    m.Edit(3, 2, "6.5");
    m.Edit(1, 0, ""); // no index: not stored
    m.AddColumn();
    EXPECT_EQ(m.headers.back(), "Value4");
    m.Edit(0, 4, "9");

    // A new table after an edit: the edit is stored first.
    m.New("spare");
    EXPECT_EQ(m.names, (std::vector<std::string>{"SPARE", "TOOLS"}));
    EXPECT_EQ(quintar::Studio().projectModified, 1);
    ZelCtlTable* tools = ZelAPI_POST_GcOnTabl(Ctx(), "TOOLS");
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->columns, 4);
    m.Switch("TOOLS");
    EXPECT_EQ(m.rows[0], (std::vector<std::string>{"1", "10", "75", "2", "9"}));
    EXPECT_EQ(m.rows[2], (std::vector<std::string>{"2", std::to_string(static_cast<int>(ZelAPI_POST_GetRel("abc"))),
                                                   "6.500000", "0", "0"}));
    EXPECT_EQ(m.rows.size(), 4u); // rows 1, 3, 2 and the empty row

    m.DeleteColumn();
    m.DeleteColumn();
    m.DeleteColumn();
    m.DeleteColumn();
    EXPECT_EQ(m.headers.size(), 2u); // the index and one value column stay
    m.Close();

    const std::string path = folder.Path("mill3x.prj");
    ASSERT_TRUE(doc.SaveProject(path.c_str()));
    Load(path.c_str());
    CTableDefModel again;
    ASSERT_TRUE(again.Open());
    again.Switch("TOOLS");
    EXPECT_EQ(again.headers.size(), 2u);
    EXPECT_EQ(again.rows[0], (std::vector<std::string>{"1", "10"}));
}

TEST_F(TableDefTest, WithoutTablesNothingIsStored) {
    CTableDefModel m;
    ASSERT_TRUE(m.Open());
    m.Delete("TOOLS");
    EXPECT_TRUE(m.names.empty());
    EXPECT_TRUE(m.headers.empty());
    m.AddColumn();
    m.Close();
    EXPECT_EQ(ZelAPI_POST_GcOnTabl(Ctx(), "TOOLS"), nullptr);
}

} // namespace
