// "Machine Components" on the sample post with the vertical template machine.
#include "machine/setup/MachineComponents.h"

#include "MachineSetupFixture.h"

#include <fstream>

using namespace quintar::machine;

namespace {

// The tests edit the dialog's rows through its handlers and then look at the engine's machine,
// which changes only when OnOK accepts the rows.
class Components : public MachineSetupFixture {
protected:
    // Rows are found by name so that the tests need not rely on the order in which Open lists
    // them. A missing name fails the test and gives -1.
    int Row(COGComponent& d, const char* name) {
        for (size_t i = 0; i < d.rows.size(); ++i)
            if (d.rows[i].cells[kCompName] == name) return static_cast<int>(i);
        ADD_FAILURE() << name;
        return -1;
    }
};

} // namespace

TEST_F(Components, OpensOnTheEngineMachine) {
    COGComponent d;
    ASSERT_TRUE(d.Open());
    const int head = Row(d, "HEAD");
    ASSERT_GE(head, 0);
    EXPECT_EQ(d.rows[head].cells[kCompType], "Head");
    EXPECT_EQ(d.rows[head].cells[kCompMotion], "Z");
    EXPECT_EQ(d.rows[head].cells[kCompMount], "COLUMN");
    EXPECT_EQ(d.rows[Row(d, "TABLE")].cells[kCompMotion], "X");
}

// The match ignores case and may sit anywhere in the name: "zhead" and "SPINDLE2" both give 2.
// Blank names and names without a known word, such as "rotab", give 1.
TEST_F(Components, GuessesKindsFromNames) {
    const std::pair<const char*, int> cases[] = {{"", 1},        {"  ", 1},     {"zhead", 2}, {"SPINDLE2", 2},
                                                 {"cutter1", 3}, {"tool1", 3},  {"mypart", 5}, {"base", 1},
                                                 {"FIXTURE", 1}, {"rotab", 1}};
    for (const auto& [name, kind] : cases) EXPECT_EQ(GuessComponentKind(name), kind) << name;
}

TEST_F(Components, AddsRowsWithKindMountShapeAndDirection) {
    COGComponent d;
    // Names are trimmed and put in upper case, and the empty item between the two commas makes no
    // row. In the next call "Head1" equals the existing HEAD1 and is skipped, so five typed names
    // leave four rows.
    d.OnAddComponents("head1, zhead,,tool1");
    d.OnAddComponents("BASE, Head1");
    struct Expect {
        const char *name, *kind, *mount, *shape, *direction;
    };
    // Each new head or tool mounts on the head added before it: ZHEAD on HEAD1, then TOOL1 on
    // ZHEAD. HEAD1 has nothing to mount on, and BASE, a table, starts without a mount or
    // direction.
    const Expect rows[] = {{"HEAD1", "Head", "", "Cylinder", "(+)vertical"},
                           {"ZHEAD", "Head", "HEAD1", "Cylinder", "(+)vertical"},
                           {"TOOL1", "Tool", "ZHEAD", "Cylinder", "(+)vertical"},
                           {"BASE", "Table", "", "Cube", ""}};
    ASSERT_EQ(d.rows.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const auto& c = d.rows[i].cells;
        EXPECT_EQ(c[kCompName], rows[i].name);
        EXPECT_EQ(c[kCompType], rows[i].kind);
        EXPECT_EQ(c[kCompMount], rows[i].mount);
        EXPECT_EQ(c[kCompShape], rows[i].shape);
        EXPECT_EQ(c[kCompDirection], rows[i].direction);
        EXPECT_EQ(c[kCompDevice], "-1");
        EXPECT_EQ(c[kCompMotion], "");
    }
    // The choices for ZHEAD omit only itself. TOOL1 is offered although it hangs on ZHEAD, so a
    // loop can be chosen here and is caught later, in OnOK.
    EXPECT_EQ(d.MountChoices(1), (std::vector<std::string>{"", "HEAD1", "TOOL1", "BASE"}));
}

TEST_F(Components, AnAxisTypedIntoOneRowLeavesTheOthers) {
    COGComponent d;
    d.OnAddComponents("A,B,C");
    // Written straight into the cells, past the handler, to leave a space and lower case in them.
    // Typing "y,w" into row 1 then takes Y from both neighbours, and what remains comes back
    // tidied: "X, y" becomes "X" and "Y,z" becomes "Z".
    d.rows[0].cells[kCompMotion] = "X, y";
    d.rows[2].cells[kCompMotion] = "Y,z";
    ASSERT_TRUE(d.OnGridItemChanged(1, kCompMotion, "y,w"));
    EXPECT_EQ(d.rows[0].cells[kCompMotion], "X");
    EXPECT_EQ(d.rows[1].cells[kCompMotion], "Y,W");
    EXPECT_EQ(d.rows[2].cells[kCompMotion], "Z");
}

TEST_F(Components, ADirectionCellMustBeADirectionOrVector) {
    COGComponent d;
    d.OnAddComponents("HEAD1");
    // A blank cell is allowed, but a zero vector is refused because it points nowhere. The blank
    // comes before the two refused texts, so the cell is empty when they arrive and must stay so.
    const std::pair<const char*, bool> cases[] = {{"(-)into", true}, {"(+)1,1,0", true}, {"", true}, {"abc", false},
                                                  {"(+)0,0,0", false}};
    for (const auto& [text, ok] : cases) {
        // Cleared for each case, so the count below is that of one edit: no box when accepted, one
        // when refused.
        boxes.Clear();
        EXPECT_EQ(d.OnGridItemChanged(0, kCompDirection, text), ok) << text;
        EXPECT_EQ(d.rows[0].cells[kCompDirection], ok ? text : "") << text;
        EXPECT_EQ(boxes.Boxes().size(), ok ? 0u : 1u) << text;
        if (!ok) {
            EXPECT_NE(std::string(boxes.LastText().GetString()).find("Cell must contain a direction or vector"), std::string::npos);
        }
    }
}

TEST_F(Components, OkRebuildsTheMachineAndTheSavedProjectKeepsIt) {
    COGComponent d;
    ASSERT_TRUE(d.Open());
    // No other row names Y, so emptying this cell removes the axis from the machine while SADDLE
    // itself stays, with no first axis.
    d.OnGridItemChanged(Row(d, "SADDLE"), kCompMotion, "");       // Y goes
    d.OnGridItemChanged(Row(d, "TABLE"), kCompMotion, "X,V,A");   // new on a table: negated, sign -1
    d.OnGridItemChanged(Row(d, "HEAD"), kCompMotion, "Z,W");      // new on a head: as made
    d.OnGridItemChanged(Row(d, "PART"), kCompShape, "Node");
    d.OnGridItemChanged(Row(d, "TOOL"), kCompDirection, "(-)into");
    d.OnAddComponents("fixture1");
    ASSERT_TRUE(d.OnOK());
    EXPECT_EQ(quintar::Studio().projectModified, 1);
    EXPECT_TRUE(ZelAPI_POST_GetCheckList(Ctx()) & COGComponent::kCheckBit);

    // Run once on the rebuilt machine and again after the reload, looking up each axis and
    // component by name each time. A failed ASSERT leaves only the lambda, not the test; the trace
    // tells which pass failed.
    auto check = [this](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Axis("Y"), nullptr);
        ASSERT_TRUE(Axis("V") && Axis("A") && Axis("W"));
        // A linear axis on a table is reversed through its direction, a rotary one through its
        // sign. W, on the head, keeps +1.
        EXPECT_EQ(Axis("V")->dir[0], -1);
        EXPECT_EQ(Axis("A")->sign, -1);
        EXPECT_EQ(Axis("W")->dir[0], 1);
        ASSERT_TRUE(Axis("V")->component && Axis("W")->component);
        EXPECT_STREQ(Axis("V")->component->name, "TABLE");
        EXPECT_STREQ(Axis("W")->component->name, "HEAD");
        // Shape 9 is what the "Node" cell became, and the -1 in the next line comes from
        // "(-)into".
        EXPECT_EQ(Component("PART")->shape, 9);
        EXPECT_EQ(Component("TOOL")->geo[4], -1);
        ASSERT_TRUE(Component("FIXTURE1"));
        ASSERT_TRUE(Component("FIXTURE1")->mount);
        EXPECT_EQ(Component("SADDLE")->firstAxis, nullptr);
        EXPECT_NE(ZelAPI_POST_LookAddr(Ctx(), "W"), nullptr);
    };
    check("after OK");
    const std::string saved = folder.Path("saved.prj");
    ASSERT_TRUE(doc.SaveProject(saved.c_str()));
    Load(saved.c_str());
    check("after reload");
}

// Adding, editing and deleting rows must touch only the dialog's own copy. The inner block
// destroys the dialog before the second save, so anything written on closing would show up as
// well.
TEST_F(Components, CancelLeavesTheSavedProjectAsItWas) {
    const std::string before = Saved();
    {
        COGComponent d;
        ASSERT_TRUE(d.Open());
        d.OnAddComponents("HEAD9");
        d.OnGridItemChanged(0, kCompMotion, "X,Y,Z,Q");
        d.DeleteRow(1);
    } // closed without OK
    EXPECT_EQ(Saved(), before);
}

// OnOK has to find the loop before it writes anything: component order, BASE's mount, the check
// list bit and the modified flag all keep their earlier state, and a single box names BASE.
TEST_F(Components, MountLoopsAreRefusedAndNothingIsWritten) {
    COGComponent d;
    ASSERT_TRUE(d.Open());
    const std::vector<std::string> order = ComponentOrder();
    d.OnGridItemChanged(Row(d, "BASE"), kCompMount, "TOOL"); // TOOL is on HEAD, on COLUMN, on BASE
    EXPECT_FALSE(d.OnOK());
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(std::string(boxes.LastText().GetString()).find("BASE"), std::string::npos);
    EXPECT_EQ(ComponentOrder(), order);
    EXPECT_EQ(Component("BASE")->mount, nullptr);
    EXPECT_FALSE(ZelAPI_POST_GetCheckList(Ctx()) & COGComponent::kCheckBit);
    EXPECT_EQ(quintar::Studio().projectModified, 0);
}

TEST_F(Components, SortsSiblingsPartTableHeadEachFollowedByItsOwn) {
    COGComponent d;
    // Open is not called, so these five rows become the whole machine. The edits below replace the
    // mounts given on adding, leaving HEAD1, TABLE1 and PART1 as top level siblings.
    d.OnAddComponents("HEAD1,TABLE1,PART1,TOOL1,FIX");
    d.OnGridItemChanged(2, kCompMount, "");       // PART1 top level too
    d.OnGridItemChanged(3, kCompMount, "HEAD1");
    d.OnGridItemChanged(4, kCompMount, "TABLE1"); // the fixture on the table
    ASSERT_EQ(d.rows[1].cells[kCompMount], "");
    ASSERT_TRUE(d.OnOK());
    // The siblings sort as PART1, TABLE1, HEAD1, with FIX directly behind its table and TOOL1
    // behind its head. The first of them becomes the machine's top.
    EXPECT_EQ(ComponentOrder(), (std::vector<std::string>{"PART1", "TABLE1", "FIX", "HEAD1", "TOOL1"}));
    EXPECT_EQ(Ctx()->mach->top, Component("PART1"));
    EXPECT_EQ(Component("HEAD1")->firstChild, Component("TOOL1"));
}

// More output axes than the register list of old had room for.
TEST_F(Components, EveryOutputAxisOfTheRowsGetsItsRegister) {
    COGComponent d;
    ASSERT_TRUE(d.Open());
    std::string many = "X";
    for (int i = 1; i <= 45; ++i) many += ",U" + std::to_string(i);
    d.OnGridItemChanged(Row(d, "TABLE"), kCompMotion, many);
    ASSERT_TRUE(d.OnOK());
    // Each of U1 to U45 must exist both as an axis and as an address, since one could be made
    // without the other.
    for (int i = 1; i <= 45; ++i) {
        const std::string name = "U" + std::to_string(i);
        EXPECT_NE(Axis(name.c_str()), nullptr) << name;
        EXPECT_NE(ZelAPI_POST_LookAddr(Ctx(), name.c_str()), nullptr) << name;
    }
}

// A reference names its mount first: it stays while the mount does, and goes when the mount changes.
TEST_F(Components, AReferenceGoesWithItsMount) {
    // Gives both components a reference to their present mount, for TOOL the name "HEAD.REF" with
    // target "HEAD". Only PART is then moved, so TOOL shows that OnOK carries an untouched
    // reference through the rebuild.
    for (const char* name : {"PART", "TOOL"}) {
        ZelComponent* c = Component(name);
        ASSERT_TRUE(c);
        c->ref = reinterpret_cast<ZelReference*>(ZelAPI_POST_GetCharMalloc(sizeof(ZelReference)));
        SetEngineText(c->ref->name, std::string(c->mount->name) + ".REF");
        SetEngineText(c->ref->target, c->mount->name);
    }
    COGComponent d;
    ASSERT_TRUE(d.Open());
    d.OnGridItemChanged(Row(d, "PART"), kCompMount, "SADDLE");
    ASSERT_TRUE(d.OnOK());
    EXPECT_EQ(Component("PART")->ref, nullptr);
    ASSERT_NE(Component("TOOL")->ref, nullptr);
    EXPECT_STREQ(Component("TOOL")->ref->target, "HEAD");
}
