// The user dialog designer's model on the sample mill project.
#include "controller/UserDialogDesign.h"

#include "SettingsFixture.h"

namespace qc = quintar::controller;

namespace {

// Follows a user dialog from the designer model into the engine's record, through a save and back.
// Load picks the mode, 0 for post and 1 for the emulator, and each model sees the dialogs of its
// mode only. The test keeps a pointer to the record, so it can tell an update in place from a
// replacement. The mapping between type texts and codes is tested apart, without a project.
class UserDialogDesign : public SettingsFixture {};

TEST(UserDialogText, TypeMapping) {
    struct Case { const char* type; const char* varType; int code, varCode; };
    // The match is case-sensitive, so "checkbox" falls to 0 like Static, and an unknown variable
    // type falls to 3.
    for (const Case& c : {Case{"CheckBox", "Double", 1, 3}, Case{"EditBox", "Integer", 2, 1}, Case{"ListBox", "String", 3, 2},
                          Case{"Static", "Double", 0, 3}, Case{"checkbox", "", 0, 3}, Case{"EditBox", "x", 2, 3}}) {
        const int code = qc::EntityTypeCode(c.type);
        EXPECT_EQ(code, c.code) << c.type;
        EXPECT_EQ(qc::EntityVarTypeCode(code, c.varType), c.varCode) << c.type;
    }
    EXPECT_EQ(qc::EntityTypeText(7), "ListBox");
    EXPECT_EQ(qc::EntityVarTypeText(-1), "Not Used");
}

TEST_F(UserDialogDesign, DialogsOfTheModeKeepTheirRecordAndSurviveTheSave) {
    qc::UserDialogDesignModel post;
    ASSERT_TRUE(post.Load(0));
    EXPECT_EQ(post.NewDialog(""), "Field cannot be empty.");
    EXPECT_EQ(post.NewDialog("SETUP"), "");
    ZelUserDialog* record = ZelAPI_POST_GetfDlgSt(Ctx());
    ASSERT_NE(record, nullptr);
    // These two values are set on the record directly, not through the model, so they survive only
    // if SaveCurrent keeps the record.
    record->title = strdup("Set up");
    record->commandId = 4711;
    post.AddEntity();
    post.rows[0].type = "CheckBox";
    post.rows[0].variable = "coolant";
    post.rows[0].varType = "Double";
    for (int i = 0; i < 320; ++i) post.AddEntity();  // ids of their own, however many
    post.SaveCurrent();
    EXPECT_EQ(ZelAPI_POST_GetfDlgSt(Ctx()), record);  // updated in place
    EXPECT_STREQ(record->title, "Set up");
    EXPECT_EQ(record->commandId, 4711);
    ASSERT_NE(record->first, nullptr);
    EXPECT_EQ(record->first->type, 1);
    EXPECT_EQ(record->first->varType, 3);
    EXPECT_STREQ(record->first->variable, "COOLANT");
    int last = -1;
    for (ZelDlgEntity* e = record->first; e; e = e->next) last = e->id;
    // One entity plus 320 more get the ids 0 to 320.
    EXPECT_EQ(last, 320);

    // The emulator's dialog of the same name is another dialog; deleting it leaves the post one.
    qc::UserDialogDesignModel emulator;
    ASSERT_TRUE(emulator.Load(1));
    EXPECT_TRUE(emulator.Names().empty());
    EXPECT_EQ(emulator.NewDialog("SETUP"), "");
    EXPECT_EQ(emulator.DeleteQuestion(), "Do you wish to delete the user dialog SETUP?");
    emulator.DeleteDialog();
    ASSERT_EQ(ZelAPI_POST_GetfDlgSt(Ctx()), record);
    EXPECT_EQ(record->next, nullptr);

    post.Close();
    EXPECT_TRUE(doc.IsModified());
    const std::string saved = folder.Path("saved.prj");
    ASSERT_TRUE(doc.SaveProject(saved.c_str()));
    Load(saved.c_str());
    qc::UserDialogDesignModel again;
    ASSERT_TRUE(again.Load(0));
    EXPECT_EQ(again.Names(), std::vector<std::string>{"SETUP"});
    ASSERT_EQ(again.rows.size(), 321u);
    EXPECT_EQ(again.rows[0].type, "CheckBox");
    EXPECT_EQ(again.rows[0].variable, "COOLANT");
    // Double was stored as code 3, and that code reads back as "Not Used".
    EXPECT_EQ(again.rows[0].varType, "Not Used");
    EXPECT_EQ(again.rows[320].id, 320);
}

} // namespace
