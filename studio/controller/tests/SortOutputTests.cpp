// The block word order editor's model on the sample: lists, moves, the statement written into the
// start-up block, read back, and the order of the posted words.
#include "SettingsFixture.h"

#include "controller/SortOutput.h"

using namespace quintar::controller;

namespace {

class SortOutputTest : public SettingsFixture {
protected:
    static std::string Texts(const std::vector<SortItem>& items) {
        std::string s;
        for (const SortItem& i : items)
            s += (s.empty() ? "" : ",") + i.text;
        return s;
    }
    // A missing text gives items.size(), so comparing with size() tests absence. The match is
    // case-sensitive: "x" does not find "X".
    static size_t Index(const std::vector<SortItem>& items, const char* text) {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].text == text) return i;
        return items.size();
    }
};

TEST_F(SortOutputTest, ListsMovesAndStatement) {
    CSortOutModel m;
    ASSERT_TRUE(m.Open());
    EXPECT_EQ(Texts(m.registers), "F,G,I,J,M,N,S,T,X,Y,Z");
    EXPECT_EQ(m.functions.size(), 9u);
    EXPECT_TRUE(m.order.empty());
    m.LoadSortItems("SORT(N,x,G01,EOB,Z)");
    EXPECT_EQ(Texts(m.order), "N,x,G01,EOB,Z");
    // The item keeps its lower-case text but is bound to register X, which therefore leaves the
    // list of available registers.
    EXPECT_EQ(m.order[1].reg, ZelAPI_POST_LookAddr(Ctx(), "X"));
    EXPECT_EQ(m.order[3].reg, nullptr);
    EXPECT_EQ(Index(m.registers, "X"), m.registers.size());

    m.orderSelection = {1, 3};
    m.MoveUp(); // a scattered selection is gathered one above its first item
    EXPECT_EQ(Texts(m.order), "x,EOB,N,G01,Z");
    EXPECT_EQ(m.orderSelection, (std::set<size_t>{0, 1}));
    m.MoveUp();
    EXPECT_EQ(Texts(m.order), "x,EOB,N,G01,Z");
    m.orderSelection = {2, 3};
    m.MoveDown();
    EXPECT_EQ(Texts(m.order), "x,EOB,Z,N,G01");
    // Reverse touches the selected positions only: x, Z and G01 at 0, 2 and 4 change ends, while
    // EOB and N stay at 1 and 3.
    m.orderSelection = {0, 2, 4};
    m.Reverse();
    EXPECT_EQ(Texts(m.order), "G01,EOB,Z,N,x");
    // With EOB already in the order, "eob" adds nothing, and neither does the blank text; only
    // 'TXT' is appended.
    m.AddString("eob");
    m.AddString("  ");
    m.AddString("'TXT'");
    EXPECT_EQ(Texts(m.order), "G01,EOB,Z,N,x,'TXT'");

    m.orderSelection = {0, 1, 4};
    m.Remove(); // x returns under the item's text, G01 under its code, EOB is dropped
    EXPECT_EQ(Texts(m.order), "Z,N,'TXT'");
    EXPECT_NE(Index(m.registers, "x"), m.registers.size());
    EXPECT_NE(Index(m.functions, "G01"), m.functions.size());
    m.OrderDoubleClick(0);
    EXPECT_NE(Index(m.registers, "Z"), m.registers.size());
    // Registers are appended before functions, and the new items become the selection: F and M03
    // land at 2 and 3.
    m.Add({Index(m.registers, "F")}, {Index(m.functions, "M03")});
    EXPECT_EQ(Texts(m.order), "N,'TXT',F,M03");
    EXPECT_EQ(m.orderSelection, (std::set<size_t>{2, 3}));
    EXPECT_EQ(m.Statement(), "   SORT(N,'TXT',F,M03)");
}

TEST_F(SortOutputTest, WrittenReadBackPostedAndRemoved) {
    CSortOutModel m;
    ASSERT_TRUE(m.Open());
    for (const char* name : {"N", "F", "X", "Y", "Z", "G"})
        m.RegisterDoubleClick(Index(m.registers, name));
    m.Confirm();
    EXPECT_EQ(ZelAPI_POST_GetCheckList(Ctx()) & kSortCheckBit, kSortCheckBit);
    EXPECT_EQ(quintar::Studio().projectModified, 1);
    EXPECT_NE(Lines("INIT_CFG/*").find("   SORT(N,F,X,Y,Z,G)\n"), std::string::npos) << Lines("INIT_CFG/*");
    const std::string nc = Post();
    // F is in the SORT but not in this block, and it leaves no gap.
    EXPECT_NE(nc.find("N70 X0. Y0. Z50. G00\n"), std::string::npos) << nc.substr(0, 300);

    CSortOutModel again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(Texts(again.order), "N,F,X,Y,Z,G");
    again.orderSelection = {0, 1, 2, 3, 4, 5};
    again.Remove();
    again.Confirm();
    EXPECT_EQ(Lines("INIT_CFG/*").find("SORT"), std::string::npos);
    EXPECT_NE(Lines("INIT_CFG/*").find("* Menu-generated code start"), std::string::npos);
}

TEST_F(SortOutputTest, EmptyStatementWithoutAMacroCreatesAnEmptyBlock) {
    CSortOutModel m;
    ASSERT_TRUE(m.Open());
    m.Confirm();
    EXPECT_EQ(Lines("INIT_CFG/*"),
              "INIT_CFG/*\n* Menu-generated code start (do not remove this line)\n"
              "* Menu-generated code end (do not remove this line)\nRETURN\n");
}

} // namespace
