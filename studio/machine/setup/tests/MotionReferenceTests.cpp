// "Machine Motion" and "Machine Reference" on the sample post with the vertical template machine.
#include "machine/setup/MachineMotion.h"
#include "machine/setup/MachineReference.h"

#include "MachineSetupFixture.h"

#include <cstring>
#include <fstream>

using namespace quintar::machine;

namespace {

// Drives the motion and reference dialogs by calling their handlers directly on a real machine
// model. Open fills the text rows from the engine, the tests edit cells through OnGridItemChanged
// or by hand, and OnOK or OnCancel ends the edit. Results are then read from the engine's axes and
// components, from the INIT macro, or from a project that has been saved and loaded again. The
// engine belongs to the fixture and outlives a dialog, so a second dialog opened on it shows what
// the first one really stored.
class Motion : public MachineSetupFixture {
protected:
    // Finds a row by its name cell, so tests do not depend on row order. A fatal assertion needs a
    // void function, so a missing name is recorded as a non-fatal failure and the caller goes on
    // with row 0; rows must therefore not be empty.
    int Row(COGMotion& d, const char* name) {
        for (size_t i = 0; i < d.rows.size(); ++i)
            if (d.rows[i].cells[kMotName] == name) return static_cast<int>(i);
        ADD_FAILURE() << name;
        return 0;
    }
};

} // namespace

TEST_F(Motion, ListsTheAxesThatMoveComponents) {
    COGMotion d;
    ASSERT_TRUE(d.Open());
    ASSERT_EQ(d.rows.size(), 3u);
    const auto& z = d.rows[Row(d, "Z")].cells;
    EXPECT_EQ(z[kMotComponent], "HEAD");
    EXPECT_EQ(z[kMotType], "LINEAR");
    EXPECT_EQ(z[kMotDirection], "(+)vertical");
    EXPECT_EQ(z[kMotMinimum], "-250.000000");
}

// Names are split at commas, trimmed and put in upper case, and a repeat is dropped: "b1, x2,w,
// B1" holds four names but gives three rows, because B1 is already there. B gives a rotary axis
// within 360 either way, X a linear one within 999, and W a linear one within 999.999. Open is not
// called, so the rows start empty.
TEST_F(Motion, AddTakesKindDirectionAndLimitsFromTheFirstLetter) {
    COGMotion d;
    d.OnAddAxes("b1, x2,w, B1");
    const struct {
        const char *name, *kind, *direction, *minimum, *maximum;
    } rows[] = {{"B1", "ROTARY", "(+)into", "-360.000000", "360.000000"},
                {"X2", "LINEAR", "(+)horizontal", "-999.000000", "999.000000"},
                {"W", "LINEAR", "(+)horizontal", "-999.999000", "999.999000"}};
    ASSERT_EQ(d.rows.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const auto& c = d.rows[i].cells;
        EXPECT_EQ(c[kMotName], rows[i].name);
        EXPECT_EQ(c[kMotComponent], " ");
        EXPECT_EQ(c[kMotType], rows[i].kind);
        EXPECT_EQ(c[kMotDirection], rows[i].direction);
        EXPECT_EQ(c[kMotMinimum], rows[i].minimum);
        EXPECT_EQ(c[kMotMaximum], rows[i].maximum);
    }
}

TEST_F(Motion, CancelAfterAddLeavesTheEngineAsItWas) {
    const std::vector<std::string> before = AxisNames();
    // The text is taken before the dialog opens. Saved writes to the same path each time, so the
    // first result has to be held as a string for the comparison.
    const std::string saved = Saved();
    {
        // The dialog lives in an inner block, so its destruction is also over when the engine is
        // compared.
        COGMotion d;
        ASSERT_TRUE(d.Open());
        d.OnAddAxes("b1,x2,w");
        d.OnGridItemChanged(Row(d, "X"), kMotMinimum, "-10");
        d.OnCancel();
    }
    EXPECT_EQ(AxisNames(), before);
    EXPECT_EQ(Saved(), saved);
}

TEST_F(Motion, CancelAfterMoreLeavesTheEngineAsItWas) {
    const std::string saved = Saved();
    COGMotion d;
    ASSERT_TRUE(d.Open());
    d.OnGridItemChanged(Row(d, "X"), kMotMaximum, "12");
    bool shown = false;
    // Opening the details has to put the rows into the engine first: the callback already finds
    // the maximum of 12 typed above. Cancel must then undo two changes, that early write and the
    // feed the callback sets on the axis itself.
    ASSERT_TRUE(d.OnMoreAxisData(Row(d, "X"), [&] {
        shown = true;
        EXPECT_EQ(ZelAPI_POST_GetCurEngn(Ctx())->maximum, 12); // the details see the rows
        ZelAPI_POST_GetCurEngn(Ctx())->feed = 5000;            // and edit the axis
    }));
    EXPECT_TRUE(shown);
    d.OnCancel();
    EXPECT_EQ(Axis("X")->maximum, 250);
    EXPECT_EQ(Saved(), saved);
}

// A minus is stored differently by kind. Linear Z with "(-)vertical" gets the vector 0,0,-1 and
// sign 1; rotary C9 with the same text keeps 0,0,1 and gets sign -1. A free vector is scaled to
// length one: "(-)1,1,0" is divided by the root of 2 and negated, giving -0.707107 twice, and
// reads back as "(+)" followed by the negative numbers.
TEST_F(Motion, DirectionsOfRotaryAndLinearAxesRoundTrip) {
    COGMotion d;
    ASSERT_TRUE(d.Open());
    d.OnAddAxes("C9");
    d.rows.back().cells[kMotComponent] = "";
    const struct {
        const char* axis;
        const char* text;
        double dir[3];
        int sign;
        const char* shown;
    } cases[] = {{"Z", "(-)vertical", {0, 0, -1}, 1, "(-)vertical"},
                 {"X", "(-)1,1,0", {-0.70710678, -0.70710678, 0}, 1, nullptr},
                 {"C9", "(-)vertical", {0, 0, 1}, -1, "(-)vertical"},
                 {"Y", "(+)into", {0, 1, 0}, 1, "(+)into"}};
    for (const auto& c : cases) ASSERT_TRUE(d.OnGridItemChanged(Row(d, c.axis), kMotDirection, c.text)) << c.axis;
    // C9 is not part of the template, so the lookups below depend on OK having created it in the
    // engine.
    ASSERT_TRUE(d.OnOK());
    for (const auto& c : cases) {
        ZelAxis* a = Axis(c.axis);
        ASSERT_TRUE(a) << c.axis;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(a->dir[k], c.dir[k], 1e-6) << c.axis;
        EXPECT_EQ(a->sign, c.sign) << c.axis;
    }
    COGMotion again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.rows[Row(again, "Z")].cells[kMotDirection], "(-)vertical");
    EXPECT_EQ(again.rows[Row(again, "X")].cells[kMotDirection], "(+)-0.707107,-0.707107,0.000000");
}

// A rejected number stays in its cell as typed, such as "1O" with a letter O, while a rejected
// direction is emptied. Either way the handler returns false and shows a message.
TEST_F(Motion, BadCellsAreReportedAndOkRefusesAnAxisWithoutDirection) {
    COGMotion d;
    ASSERT_TRUE(d.Open());
    const struct {
        int column;
        const char* text;
        const char* message;
        const char* kept;
    } cases[] = {{kMotMinimum, "", "Cell cannot be empty", ""},
                 {kMotMaximum, "1O", "Cell must contain a number", "1O"},
                 {kMotDirection, "abc", "Cell must contain a direction or vector", ""}};
    for (const auto& c : cases) {
        // Clearing the recorded boxes makes sure that LastText comes from this case and not from
        // the one before.
        boxes.Clear();
        EXPECT_FALSE(d.OnGridItemChanged(0, c.column, c.text));
        EXPECT_EQ(std::string(boxes.LastText().GetString()), c.message);
        EXPECT_EQ(d.rows[0].cells[c.column], c.kept);
    }
    // The cases above left bad limits in row 0. Giving both a number leaves the empty direction as
    // the reason for OK to refuse.
    d.rows[0].cells[kMotMinimum] = d.rows[0].cells[kMotMaximum] = "0";
    boxes.Clear();
    EXPECT_FALSE(d.OnOK());
    EXPECT_NE(std::string(boxes.LastText().GetString()).find(d.rows[0].cells[kMotName]), std::string::npos);
    // Each template axis points along one positive machine direction, so its three parts add up to
    // 1 whichever axis is in row 0.
    EXPECT_EQ(Axis(d.rows[0].cells[kMotName].c_str())->dir[0] + Axis(d.rows[0].cells[kMotName].c_str())->dir[1] +
                  Axis(d.rows[0].cells[kMotName].c_str())->dir[2],
              1); // untouched
}

TEST_F(Motion, OkWritesThePriorityRemovesDeletedAxesAndSurvivesASave) {
    COGMotion d;
    ASSERT_TRUE(d.Open());
    d.DeleteRow(Row(d, "Y"));
    d.OnGridItemChanged(Row(d, "Z"), kMotMinimum, "-100");
    d.priority = " Z, X ";
    ASSERT_TRUE(d.OnOK());
    EXPECT_TRUE(ZelAPI_POST_GetCheckList(Ctx()) & COGMotion::kCheckBit);
    EXPECT_NE(Lines("INIT/*").find("   PRIORITY(Z, X)"), std::string::npos) << Lines("INIT/*");
    const std::string path = folder.Path("motion.prj");
    ASSERT_TRUE(doc.SaveProject(path.c_str()));
    // From here on the engine holds what was read from the file, so the checks cover saving as
    // well as OK.
    Load(path.c_str());
    EXPECT_EQ(Axis("Y"), nullptr);
    ASSERT_TRUE(Axis("Z"));
    EXPECT_EQ(Axis("Z")->minimum, -100);
    COGMotion again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.priority, "Z, X");

    // An empty priority is still written, as a statement with empty brackets; the line is not
    // dropped.
    again.priority.clear();
    ASSERT_TRUE(again.OnOK());
    EXPECT_NE(Lines("INIT/*").find("   PRIORITY()"), std::string::npos) << Lines("INIT/*");
}

namespace {

class Reference : public MachineSetupFixture {
protected:
    // A reference of the component to its mount.
    void Refer(const char* name, const char* target, double h, double i, double v) {
        ZelComponent* c = Component(name);
        // A fatal assertion leaves only this helper; the test that called it carries on.
        ASSERT_TRUE(c);
        // An existing reference is reused, so a second call for a component overwrites its values.
        if (!c->ref) c->ref = reinterpret_cast<ZelReference*>(ZelAPI_POST_GetCharMalloc(sizeof(ZelReference)));
        SetEngineText(c->ref->name, std::string(target) + ".REF");
        SetEngineText(c->ref->target, target);
        c->ref->horizontal = h, c->ref->into = i, c->ref->vertical = v;
        c->ref->dirH[0] = 1, c->ref->dirI[1] = 1, c->ref->dirV[2] = 1;
    }
};

} // namespace

TEST_F(Reference, ListsReferencedComponentsAndWritesTheirOrientations) {
    Refer("PART", "TABLE", 10, 20, 30);
    Refer("HEAD", "COLUMN", 1, 2, 3);
    COGReference d;
    ASSERT_TRUE(d.Open());
    ASSERT_EQ(d.rows.size(), 2u);
    // The order of the two rows is not assumed; the PART row is looked up.
    const int part = d.rows[0].cells[kRefFrom] == "PART" ? 0 : 1;
    EXPECT_EQ(d.rows[part].cells[kRefTo], "TABLE");
    EXPECT_EQ(d.rows[part].cells[kRefHorizontal], "10.000000");
    EXPECT_EQ(d.rows[part].cells[kRefHorizontalDir], "(+)horizontal");
    // The kinds are set after Open and still decide the result, so OK reads them from the engine.
    // Both rows get the same directions below, which leaves the kind as the difference.
    Component("PART")->kind = 5;
    Component("HEAD")->kind = 2;
    for (int r = 0; r < 2; ++r) {
        EXPECT_TRUE(d.OnGridItemChanged(r, kRefHorizontalDir, "(+)vertical"));
        EXPECT_TRUE(d.OnGridItemChanged(r, kRefIntoDir, "(+)horizontal"));
    }
    d.OnOK();
    const ZelReference* p = Component("PART")->ref;
    const ZelReference* h = Component("HEAD")->ref;
    EXPECT_EQ(p->dirH[2], 1); // a part keeps what the rows say
    EXPECT_EQ(p->dirI[0], 1);
    // With horizontal 0,0,1 and into 1,0,0 the cross product is 0,1,0, hence the 1 in the middle.
    EXPECT_EQ(p->dirV[1], 1); // horizontal x into
    EXPECT_EQ(Component("PART")->m2[8 + 1], 1);
    EXPECT_EQ(h->dirH[0], 1); // any other kind is written along the machine
    EXPECT_EQ(h->dirI[1], 1);
    EXPECT_EQ(h->dirV[2], 1);
    // OK works from the last row to the first, so the first assignment belongs to the last row.
    EXPECT_EQ(d.assignments.front(), d.rows.back().cells[kRefFrom] + ".HORIZONTAL = " + d.rows.back().cells[kRefHorizontal]);
    EXPECT_EQ(p->horizontal, 10); // the engine took the assignments
    EXPECT_EQ(h->vertical, 3);
}

TEST_F(Reference, ResetZeroesOffsetsAndPlacementsOnOk) {
    Refer("PART", "TABLE", 10, 20, 30);
    // TABLE has no reference and thus no row, yet reset has to clear its placement too.
    Component("TABLE")->place[0] = 5;
    Component("TABLE")->m1[3] = 7;
    COGReference d;
    ASSERT_TRUE(d.Open());
    EXPECT_FALSE(d.OnGridItemChanged(0, kRefInto, "x"));
    EXPECT_EQ(std::string(boxes.LastText().GetString()), "Cell must contain a number");
    d.OnReset();
    EXPECT_EQ(d.rows[0].cells[kRefInto], "0");
    EXPECT_EQ(Component("PART")->ref->horizontal, 10); // not before OK
    d.OnOK();
    EXPECT_TRUE(ZelAPI_POST_GetCheckList(Ctx()) & COGReference::kCheckBit);
    EXPECT_EQ(Component("PART")->ref->horizontal, 0);
    EXPECT_EQ(Component("PART")->ref->vertical, 0);
    EXPECT_EQ(Component("TABLE")->place[0], 0);
    EXPECT_EQ(Component("TABLE")->m1[3], 0);
    EXPECT_EQ(Component("TABLE")->m1[0], 1);
    EXPECT_EQ(d.assignments, (std::vector<std::string>{"PART.HORIZONTAL = 0.000000", "PART.INTO = 0.000000",
                                                       "PART.VERTICAL = 0.000000"}));
}

TEST_F(Reference, OffsetsSurviveASaveAndCancelLeavesTheProjectAsItWas) {
    Refer("PART", "TABLE", 10, 20, 30);
    const std::string before = Saved();
    {
        // Leaving the block without OnOK counts as a cancel: neither the reset nor the typed 5 may
        // reach the project.
        COGReference d;
        ASSERT_TRUE(d.Open());
        d.OnReset();
        d.OnGridItemChanged(0, kRefHorizontal, "5");
    } // cancelled
    EXPECT_EQ(Saved(), before);

    COGReference d;
    ASSERT_TRUE(d.Open());
    d.OnGridItemChanged(0, kRefVertical, "42.5");
    d.OnOK();
    const std::string path = folder.Path("reference.prj");
    ASSERT_TRUE(doc.SaveProject(path.c_str()));
    Load(path.c_str());
    // Components are looked up again by name after the load instead of through earlier pointers.
    ASSERT_TRUE(Component("PART") && Component("PART")->ref);
    EXPECT_EQ(Component("PART")->ref->vertical, 42.5);
    EXPECT_EQ(Component("PART")->ref->horizontal, 10);
}
