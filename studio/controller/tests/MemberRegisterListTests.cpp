// Register lists of function codes: the rules on plain lists, and the engine's lists of the sample.
#include "SettingsFixture.h"

#include "controller/MemberRegisterList.h"
#include "settings/ToolChange.h"
#include "settings/protocol/MenuBlocks.h"

#include <map>

using namespace quintar::controller;

namespace {

int FakeAxes(void*, const std::string& name) {
    static const std::map<std::string, int> kinds{{"X", 1}, {"Y", 1}, {"Z", 1}, {"A", 2}, {"U", 3}};
    auto it = kinds.find(name);
    return it == kinds.end() ? 0 : (it->second == 2 ? 2 : 1);
}

TEST(RegisterListRulesTest, TakeOutAddAndTheCycleAndCircleRules) {
    const std::vector<RegisterListEntry> xyzf{{"X", true}, {"Y", true}, {"Z", true}, {"F", false}};
    struct Case {
        const char* name;
        std::vector<RegisterListEntry> list;
        const char* group;
        const char* member;
        bool previousIsFunction;
        std::vector<RegisterListEntry> previousList;
        std::vector<std::string> add, out;
        const char* names;
        const char* flags;
    } cases[] = {
        {"no previous", xyzf, nullptr, "", false, {}, {"S", " ", "None", "X", "S"}, {}, "X,Y,Z,F,S", "1,1,1,0,0"},
        {"take out first match only", {{"R", false}, {"R", false}, {"X", true}}, nullptr, "", false, {},
         {}, {"R", "", "Q"}, "R,X", "0,1"},
        {"taken out and added again", xyzf, nullptr, "", false, {}, {"F"}, {"F"}, "X,Y,Z,F", "1,1,1,0"},
        {"cycle with an axis in its own list", xyzf, "CYCLE", "DRILL", true, {}, {"R", "Q"}, {}, "X,Y,Z,F,R,Q",
         "1,1,1,0,0,0"},
        {"cycle whose axes were taken out", {{"X", true}, {"R", false}}, "CYCLE", "DRILL", true, {}, {"Q"}, {"X"},
         "R", "0"},
        {"cycle list taken over", xyzf, "CYCLE", "DRILL", false, {}, {"R"}, {}, "X,Y,Z,F", "1,1,1,0"},
        {"circle stops at the first non-linear name", {{"I", false}}, "MOTION", "CCLW", false, {},
         {"X", "U", "A", "Y"}, {}, "I,X,U", "0,1,1"},
        {"circle stops at a register", {}, "MOTION", "CLW", false, {}, {"X", "F", "Y"}, {}, "X", "1"},
        {"linear adds anything", {}, "MOTION", "LINEAR", false, {}, {"A", "F"}, {}, "A,F", "1,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterListRules rules;
        rules.previousGiven = c.group != nullptr;
        rules.previousGroup = c.group ? c.group : "";
        rules.previousMember = c.member;
        rules.previousIsFunction = c.previousIsFunction;
        rules.previousList = c.previousList;
        rules.axisKind = FakeAxes;
        const RegisterLists lists = BuildRegisterLists(c.list, rules, c.add, c.out);
        EXPECT_EQ(lists.names, c.names);
        EXPECT_EQ(lists.flags, c.flags);
    }
}

class MemberRegisterListTest : public SettingsFixture {
protected:
    ZelFunction* F(const char* code) { return ZelAPI_POST_GpFunc(Ctx(), code); }
    static std::string Names(const ZelFunction* f) {
        std::string s;
        for (const ZelUseEntry* e = f->use; e; e = e->next)
            s += std::string(s.empty() ? "" : ",") + e->name + ((e->flags & 2u) ? "*" : "") + (e->reg ? "" : "?");
        return s;
    }
};

TEST_F(MemberRegisterListTest, RebuildsTheEngineListsOfTheSample) {
    ZelAPI_POST_AddEngn(Ctx(), "X");
    EXPECT_EQ(SetMemberRegisterList(F("G01"), nullptr, {"X"}, {}), 0);

    // Own list: taken out and added, the axis flag from the machine, registers linked.
    ASSERT_EQ(SetMemberRegisterList(nullptr, F("G01"), {"S", "None", ""}, {"F", "Y"}), 1);
    EXPECT_EQ(Names(F("G01")), "X*,Z*,S");
    ASSERT_EQ(SetMemberRegisterList(F("G01"), F("G01"), {"F"}, {"S"}), 1);
    EXPECT_EQ(Names(F("G01")), "X*,Z*,F");

    // Take-over: G00 gets G01's list, G01 is left without one.
    ASSERT_EQ(SetMemberRegisterList(F("G01"), F("G00"), {"Y"}, {"Z"}), 1);
    EXPECT_EQ(Names(F("G00")), "X*,F,Y");
    EXPECT_EQ(F("G01")->use, nullptr);

    // A circle code takes a linear axis and stops at the first register that is not one.
    ZelAPI_POST_AddEngn(Ctx(), "Y");
    ASSERT_EQ(SetMemberRegisterList(F("G02"), F("G02"), {"Y", "K", "Z"}, {"I", "J", "Y"}), 1);
    EXPECT_EQ(Names(F("G02")), "X*,Z*,F,Y*");
}

TEST_F(MemberRegisterListTest, TheSettingsDialogsReachIt) {
    ConnectMemberRegisterList();
    EXPECT_EQ(quintar::settings::SetMemberRegisterList(nullptr, F("M03"), {"F"}, {"S"}), 1);
    EXPECT_EQ(Names(F("M03")), "F");
    quintar::settings::SetMemberRegisterListHandler({});
}

// The tool change dialog over the real register lists: the code carries the tool register, so the
// posted change is "M06 T<n>" as the reviewed NC has it.
TEST_F(MemberRegisterListTest, ToolChangePostsTheToolAfterItsCode) {
    using namespace quintar::settings;
    ConnectMemberRegisterList();
    CToolChange dlg;
    ASSERT_TRUE(dlg.Open());
    dlg.code = "M06";
    dlg.toolIndex = FindRegisterChoice(dlg.registers, "T");
    dlg.firstBefore = "(FIRST TOOL)";
    dlg.otherBefore = "M05";
    dlg.firstAfter = "G43";
    dlg.otherAfter = "(NEXT TOOL IN)";
    Unload("LOADTL/*");
    ASSERT_TRUE(dlg.Confirm());
    SetMemberRegisterListHandler({});
    // The first-tool mark that the run keeps: -1 until the first change is through.
    WriteVariables(Ctx(), {FixedVar("GLOBAL.FTOOL", "-1")});
    ZelMacro* first = ZelAPI_POST_GetStPntm(Ctx());
    ZelMacro* m = first ? ZelAPI_POST_GetMacPntp(first, "LOADTL/*", 0, 0) : nullptr;
    ASSERT_NE(m, nullptr);
    ZelAPI_POST_MacAlin(m->last->prev->prev, "   GLOBAL.FTOOL = GLOBAL.TOOL");
    ExpectGoldenNc(Post(), "tool-change");
}

} // namespace
