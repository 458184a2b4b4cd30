// The function groups model on the sample mill project.
#include "controller/FunctionGroups.h"

#include "SettingsFixture.h"

namespace qc = quintar::controller;

namespace {

// Each test opens a model on the fixture's project, points m.group at a group by its position and
// then edits through the model. Expected lists are written as short strings, so that one
// comparison covers the members, their order, their codes and the initial mark.
class FunctionGroups : public SettingsFixture {
protected:
    std::vector<std::string> Rows(const qc::FunctionGroupsModel& m) const {
        std::vector<std::string> out;
        // A member yields one row per bound code, and still one row when it has none: "MIST:M04"
        // and "MIST:M05" for two codes, "FLOOD:" for none. The star belongs to the initial member.
        for (const auto& r : m.Members()) out.push_back(r.name + ":" + r.function + (r.initial ? "*" : ""));
        return out;
    }
    int Index(const qc::FunctionGroupsModel& m, const std::string& name) const {
        const auto g = m.Groups();
        // Both iterators must come from the one local list g. A name that is not found gives the
        // number of groups, one past the last valid index, rather than -1.
        return static_cast<int>(std::find(g.begin(), g.end(), name) - g.begin());
    }
};

TEST_F(FunctionGroups, MembersShowTheirCodesLastFirst) {
    qc::FunctionGroupsModel m;
    m.Open();
    EXPECT_EQ(m.Groups(), (std::vector<std::string>{"MOTION", "COOLNT", "SPINDL"}));
    m.group = Index(m, "COOLNT");
    EXPECT_EQ(Rows(m), (std::vector<std::string>{"OFF:M09*", "ON:M08"}));
    ASSERT_TRUE(m.AddMembers("MIST,FLOOD"));
    m.Bind("MIST", "M05", true);  // reassign from SPINDL.OFF
    // This second code goes in through the engine and not the model, yet the next Rows call shows
    // it without another Open. M04, bound after M05, is listed before it.
    ZelAPI_POST_AdMode(Ctx(), "COOLNT.MIST.M04");
    EXPECT_EQ(Rows(m), (std::vector<std::string>{"FLOOD:", "MIST:M04", "MIST:M05", "OFF:M09*", "ON:M08"}));
    m.InitialClear("ON extra");  // the name up to its blank
    EXPECT_EQ(m.InitialText(), "COOLNT.ON");
    EXPECT_EQ(Rows(m).back(), "ON:M08*");
    // Cleared so that the check below can be met only by the InitialClear that follows, not by the
    // earlier edits.
    doc.SetModifiedFlag(false);
    m.InitialClear("");
    EXPECT_EQ(m.InitialText(), "NONE");
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);
    m.InitialClear("");  // nothing to clear
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(FunctionGroups, BindingAsksBeforeTakingACodeFromAnotherMember) {
    qc::FunctionGroupsModel m;
    m.Open();
    m.group = Index(m, "COOLNT");
    EXPECT_EQ(m.FunctionChoices().front(), "None");
    // "None" counts as one of the ten choices.
    EXPECT_EQ(m.FunctionChoices().size(), 10u);
    EXPECT_EQ(m.BindQuestion("ON", "M03"), "M03 assiged to SPINDL.CLW,Do you wish to reassign?");
    // "None" takes no code from another member, so there is nothing to ask.
    EXPECT_EQ(m.BindQuestion("ON", "None"), "");
    m.Bind("ON", "M03", false);  // No: both bindings stay
    EXPECT_EQ(Rows(m), (std::vector<std::string>{"OFF:M09*", "ON:M08"}));
    m.Bind("ON", std::nullopt, true);  // the list closed without a pick
    EXPECT_EQ(Rows(m), (std::vector<std::string>{"OFF:M09*", "ON:M08"}));
    // Unlike the nullopt above, "None" removes the binding. OFF keeps its star because the initial
    // mark sits on the member and not on its code, and M09 is now free for the step with ON.
    m.Bind("OFF", "None", true);
    EXPECT_EQ(Rows(m), (std::vector<std::string>{"OFF:*", "ON:M08"}));
    m.Bind("ON", "M09", true);  // an unbound code: the member's own code goes
    EXPECT_EQ(Rows(m), (std::vector<std::string>{"OFF:*", "ON:M09"}));
    m.Bind("ON", "X99", true);  // no such code
    EXPECT_EQ(Rows(m), (std::vector<std::string>{"OFF:*", "ON:M09"}));
}

TEST_F(FunctionGroups, GroupsSavedWithTheProjectAndTheRunUsesTheBinding) {
    qc::FunctionGroupsModel m;
    m.Open();
    ASSERT_TRUE(m.AddGroup("PLANE"));
    EXPECT_EQ(m.Groups().back(), "PLANE");
    // Adding a group also selects it: with three groups before, the new index is 3, and AddMembers
    // below therefore puts XY into PLANE.
    EXPECT_EQ(m.group, 3);
    ASSERT_TRUE(m.AddMembers("XY"));
    m.InitialClear("XY");
    m.group = Index(m, "SPINDL");
    EXPECT_EQ(m.DeleteMemberQuestion("CCLW"), "Do you wish to delete  SPINDL.CCLW?");
    ASSERT_TRUE(m.DeleteMember("CCLW"));
    m.group = Index(m, "COOLNT");
    m.Bind("ON", "M09", true);  // coolant on now writes M09, coolant off has no code
    EXPECT_TRUE(doc.IsModified());

    const std::string saved = folder.Path("saved.prj");
    ASSERT_TRUE(doc.SaveProject(saved.c_str()));
    Load(saved.c_str());
    // A fresh model after the reload shows that the values come from the saved file and not from
    // state held in m.
    qc::FunctionGroupsModel again;
    again.Open();
    EXPECT_EQ(again.Groups(), (std::vector<std::string>{"MOTION", "COOLNT", "SPINDL", "PLANE"}));
    again.group = 3;
    EXPECT_EQ(again.InitialText(), "PLANE.XY");
    again.group = 2;
    EXPECT_EQ(Rows(again), (std::vector<std::string>{"OFF:M05*", "CLW:M03"}));
    const std::string nc = Post();
    EXPECT_NE(nc.find("N60 M09\n"), std::string::npos) << nc;
    EXPECT_EQ(nc.find("M08"), std::string::npos) << nc;

    again.group = Index(again, "PLANE");
    EXPECT_EQ(again.DeleteGroupQuestion(), "Do you wish to delete  PLANE?");
    ASSERT_TRUE(again.DeleteGroup());
    EXPECT_EQ(again.Groups().size(), 3u);
    // The selection returns to the first group, since index 3 no longer exists among the three
    // that remain.
    EXPECT_EQ(again.group, 0);
}

} // namespace
