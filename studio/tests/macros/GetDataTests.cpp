// The name entry per kind: new macros, groups, members, tables, texts handed back, refusals.
#include "MacroFixture.h"

#include "macros/GetData.h"

using namespace quintar;

namespace {

class GetData : public MacroFixture {
protected:
    CGetData& Open(int kind, const char* value = nullptr) {
        CGetData& get = CGetData::Instance();
        get.kind = kind;
        if (value) get.value = value;
        get.OnInitDialog();
        return get;
    }
    int MacroCount() const {
        int n = 0;
        for (ZelMacro* m = ZelAPI_POST_GetStPntm(Context()); m; m = m->next)
            ++n;
        return n;
    }
};

TEST_F(GetData, MacroKindCreatesOrFindsTheMacro) {
    const int before = MacroCount();
    const struct {
        const char* typed;
        const char* name;
        int added; // macros added by this entry
    } cases[] = {
        {"GOTO", "GOTO/*", 0},     // the sample has GOTO/*: found
        {"newcmd", "NEWCMD/*", 1}, // upper-cased, "/*" appended
        {"NEWCMD", "NEWCMD/*", 0}, // found the second time
        {"CYCLE/DRILL", "CYCLE/DRILL", 1},
        {"INIT/ANY", "INIT/ANY", 1},
        {"INIT/ANY", "INIT/ANY", 1}, // start-up macros are always new
    };
    int total = before;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CGetData& get = Open(kGetMacro, "left over");
        EXPECT_TRUE(get.value.IsEmpty());
        EXPECT_EQ(get.message2, "Enter macro name");
        doc.SetModifiedFlag(false);
        get.value = c.typed;
        EXPECT_TRUE(get.OnOkButton(Context()));
        total += c.added;
        EXPECT_EQ(MacroCount(), total);
        ZelMacro* work = WorkMacro(Context());
        ASSERT_NE(work, nullptr);
        EXPECT_EQ(MacroCommandText(work), c.name);
        EXPECT_EQ(Lines(work).back(), "RETURN");
        EXPECT_TRUE(work->flags & ZM_POST);
        EXPECT_TRUE(doc.IsModified());
    }
    EXPECT_EQ(Lines(Macro("NEWCMD/*")), (std::vector<std::string>{"NEWCMD/*", "RETURN"}));
}

TEST_F(GetData, EmptyTextsAndLongPresetNames) {
    CGetData& get = Open(kGetCondition, "");
    EXPECT_EQ(get.message2, "Enter conditional expression");
    EXPECT_EQ(get.emptyAllowed, 1);
    ZelAPI_POST_SetBuffer3("old");
    EXPECT_TRUE(get.OnOkButton(Context()));
    EXPECT_STREQ(ZelAPI_POST_GetBuffer3(), "");

    Open(kGetMacro);
    EXPECT_FALSE(get.OnOkButton(Context())); // empty: a beep, the dialog stays
    EXPECT_EQ(reporter.Beeps(), 1);

    SetGetDataResult("a pre-set condition of 33 chars.."); // kept by kinds 17 to 19
    Open(kGetSequenceName);
    ASSERT_EQ(get.value.GetLength(), 33);
    EXPECT_FALSE(get.OnOkButton(Context())); // refused whole, nothing cut
    EXPECT_EQ(get.value.GetLength(), 33);
    EXPECT_NE(std::string(reporter.LastText().GetString()).find("32"), std::string::npos);
    get.value = "Keeps Its Case";
    EXPECT_TRUE(get.OnOkButton(Context()));
    EXPECT_STREQ(ZelAPI_POST_GetBuffer3(), "Keeps Its Case");

    CGetData& question = CGetData::Instance();
    question.kind = kGetQuestion;
    question.message1 = "First line";
    question.message2 = "Second line";
    question.value = "VALUE";
    question.OnInitDialog();
    EXPECT_EQ(question.message1, "First line");
    EXPECT_EQ(question.value, "VALUE");
    EXPECT_TRUE(question.OnOkButton(Context()));
}

TEST_F(GetData, GroupsMembersAndTables) {
    Open(kGetFunctionGroup).value = "SPINDLE";
    EXPECT_TRUE(CGetData::Instance().OnOkButton(Context()));
    ZelAPI_POST_SetBuffer3("SPINDLE");
    Open(kGetFunctionMember).value = "CLW,CCLW,OFF";
    EXPECT_TRUE(CGetData::Instance().OnOkButton(Context()));
    ZelModeGroup* group = ZelAPI_POST_ModeGtitle(Context(), "SPINDLE");
    ASSERT_NE(group, nullptr);
    std::vector<std::string> members;
    for (ZelMember* m = group->first; m; m = m->next)
        members.push_back(m->name);
    EXPECT_EQ(members, (std::vector<std::string>{"CLW", "CCLW", "OFF"}));

    Open(kGetAddTables).value = "TOOLS";
    EXPECT_EQ(CGetData::Instance().message2, "Enter table name(s) to add");
    EXPECT_TRUE(CGetData::Instance().OnOkButton(Context()));
    EXPECT_NE(ZelAPI_POST_GcOnTabl(Context(), "TOOLS"), nullptr);
    Open(kGetDeleteTables).value = "TOOLS";
    EXPECT_EQ(CGetData::Instance().message2, "Enter  table name(s) to delete");
    EXPECT_TRUE(CGetData::Instance().OnOkButton(Context()));
    EXPECT_EQ(ZelAPI_POST_GcOnTabl(Context(), "TOOLS"), nullptr);
}

} // namespace
