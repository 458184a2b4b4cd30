// The run-time user dialog's model: layout, values of each kind, the writes of each mode, and a post
// run whose USER statement the test answers.
#include "SettingsFixture.h"

#include "controller/UserDialog.h"

using namespace quintar::controller;

namespace {

// Checks CUserDialogModel without showing a window. A dialog is built node by node through the
// ZelAPI calls and made current in the context; Open takes no dialog argument, so Dialog and Add
// have to run before it. Open lays out the controls and fills their values, and Confirm writes
// them as assignment lines into the macro the nodes name, where the tests read them back. The last
// test runs the same model from a callback inside a post run.
const UserDialogUnits kUnits{25, 8, 40, 30};

class UserDialogTest : public SettingsFixture {
protected:
    // Mode 0 lets Confirm write its lines, mode 1 is the test display that writes nothing. The
    // check is an EXPECT because the ASSERT macros need a function returning void.
    ZelUserDialog* Dialog(int mode) {
        ZelUserDialog* d = ZelAPI_POST_AdNod(Ctx(), "SETUP");
        EXPECT_TRUE(d);
        ZelAPI_POST_SetcDlgSt(Ctx(), d);
        ZelAPI_POST_SetglUserDlgTest(Ctx(), mode);
        return d;
    }
    static void Add(ZelUserDialog* d, int type, int row, int column, int size, const char* variable, int varType,
                    const char* value, const char* label) {
        ZelAPI_POST_AddEntityNode(d, 0, type, row, column, size, "INIT/*", variable, varType, value, label);
    }
};

TEST_F(UserDialogTest, LaysOutTheElementsOnTheGrid) {
    ZelUserDialog* d = Dialog(0);
    Add(d, kUdLabel, 0, 0, 10, "", 2, "", "Name");
    Add(d, kUdEdit, 0, 12, 8, "GLOBAL.NAME", 2, "", "");
    Add(d, kUdCheck, 1, 0, 5, "GLOBAL.FLAG", 1, "1", "Flag");
    CUserDialogModel m;
    ASSERT_TRUE(m.Open(kUnits));
    ASSERT_EQ(m.controls.size(), 3u);
    EXPECT_EQ(m.controls[0].controlId, 1515);
    EXPECT_EQ(m.controls[1].controlId, 1328);
    EXPECT_EQ(m.controls[2].controlId, 1514);
    EXPECT_EQ(m.controls[1].x - m.controls[0].x, 12 * 8);
    EXPECT_EQ(m.controls[1].width, 8 * 8);
    EXPECT_EQ(m.controls[2].y, 25);
    // Row 0 is the widest: the edit starts at column 12 and takes 8, so 20 columns of 8 make 160,
    // and the five percent margin gives 168.
    EXPECT_EQ(m.width, static_cast<int>(1.05 * 20 * 8));
    EXPECT_EQ(m.okY, 3 * 25);
    EXPECT_EQ(m.cancelX, m.okX + 40);
    EXPECT_EQ(m.height, 5 * 25 + 30);
    EXPECT_EQ(m.controls[2].check, 1); // no value yet: the default
    EXPECT_EQ(m.tabOrder, (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(m.controls[1].tip, "Macro : INIT/*\nGLOBAL.NAME");

    UserDialogUnits wideButtons = kUnits;
    // Three button widths, 300, now exceed the 160 of the columns, so the buttons set the width:
    // 1.05 * 300 = 315.
    wideButtons.buttonWidth = 100;
    ASSERT_TRUE(m.Open(wideButtons));
    EXPECT_EQ(m.width, static_cast<int>(1.05 * 300));
    // Edit ids do not form one unbroken run: index 24 gives 1358, thirty above the 1328 of the
    // first edit, so ids have to come from ControlId and not from adding an index.
    EXPECT_EQ(CUserDialogModel::ControlId(kUdEdit, 24), 1358);
    EXPECT_EQ(CUserDialogModel::ControlId(kUdLabel, 11), 1526);
    EXPECT_EQ(CUserDialogModel::ControlId(kUdCheck, 11), 1546);
}

TEST_F(UserDialogTest, ValuesOfEachKindAndTheirLines) {
    struct Case {
        const char* name;
        int type, varType;
        const char* value;
        const char* label;
        const char* edit; // typed into an edit, or null
        const char* shown;
        const char* line;
    } cases[] = {
        {"list by index", kUdList, 0, "2", "A,B,C", nullptr, "C", "2"},
        {"list by text", kUdList, 2, "B", "A,B,C", nullptr, "B", "\"B\""},
        {"whole number", kUdEdit, 1, "", "", "12", "12", "12"},
        {"not a whole number", kUdEdit, 1, "", "", "1.5", "1.5", "\"1.5\""},
        {"real", kUdEdit, 0, "", "", "2.5", "2.5", "2.5"},
        {"quotes and backslash", kUdEdit, 2, "", "", "a\"b'c\\", "a\"b'c\\", "\"a\\\"b'c\\\\\""},
        {"check off", kUdCheck, 1, "0", "On", nullptr, "On", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(SAMPLES_DIR "/mill3x.prj");
        ZelUserDialog* d = Dialog(0);
        Add(d, c.type, 0, 0, 10, "GLOBAL.V", c.varType, c.value, c.label);
        CUserDialogModel m;
        ASSERT_TRUE(m.Open(kUnits));
        ASSERT_EQ(m.controls.size(), 1u);
        if (c.edit) m.controls[0].text = c.edit;
        EXPECT_EQ(m.controls[0].text, c.shown);
        EXPECT_EQ(m.ValueText(m.controls[0]), c.line);
        m.Confirm();
        // The closing newline is part of the search, so a value that merely begins with the
        // expected text does not match.
        EXPECT_NE(Lines("INIT/*").find(std::string("   GLOBAL.V = ") + c.line + "\n"), std::string::npos)
            << Lines("INIT/*");
        // Read back on the next opening.
        CUserDialogModel again;
        ASSERT_TRUE(again.Open(kUnits));
        EXPECT_EQ(again.controls[0].text, c.shown);
    }
}

TEST_F(UserDialogTest, TestModeWritesNothingAndOverflowWarnsOnce) {
    ZelUserDialog* d = Dialog(1);
    for (int i = 0; i < 31; ++i)
        Add(d, kUdEdit, i, 0, 5, "GLOBAL.V", 2, "x", "");
    const std::string before = Lines("INIT/*");
    CUserDialogModel m;
    ASSERT_TRUE(m.Open(kUnits));
    EXPECT_FALSE(m.okShown);
    EXPECT_EQ(m.cancelCaption, "Close");
    EXPECT_TRUE(m.overflow);
    EXPECT_EQ(m.controls.size(), 30u);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.LastText().Find("Maximum of 30"), -1);
    // Gives Confirm a changed value to write, so an unchanged macro shows the effect of the mode.
    m.controls[0].text = "changed";
    m.Confirm();
    EXPECT_EQ(Lines("INIT/*"), before);
}

TEST_F(UserDialogTest, RunModeReadsOnlyPlainVariables) {
    EXPECT_TRUE(IsPlainVariableName("GLOBAL.PART_2"));
    for (const char* bad : {"", "1A", "GLOBAL.A + 1", "F(1)", "A;B"})
        EXPECT_FALSE(IsPlainVariableName(bad)) << bad;
}

int AnswerWithHello(GlVar, ZelUserDialog*) {
    CUserDialogModel m;
    if (!m.Open(kUnits) || m.controls.empty()) return 2;
    m.controls[0].text = "HELLO";
    m.Confirm();
    return 1;
}

TEST_F(UserDialogTest, AUserStatementOfAPostRunIsAnswered) {
    ZelUserDialog* d = Dialog(0);
    Add(d, kUdEdit, 0, 0, 10, "GLOBAL.TXT", 2, "", "");
    // NONE is assigned before USER and the output comes after it, so HELLO in the result shows
    // that the answer took effect between the two statements.
    SetBody("INIT/*", {"   GLOBAL.SPINDLE_RPM = 1000", "   GLOBAL.TXT = \"NONE\"", "   USER(\"SETUP\")", "   OUTPUT ('(' + GLOBAL.TXT + ')', NEWLIN)"});
    SetUserDialogShower(AnswerWithHello);
    ZelAPI_LoadMessageBoxCallback(UserDialogMessageBox);
    const std::string nc = Post();
    // Neither hook is tied to a context, so both are cleared before the check.
    ZelAPI_LoadMessageBoxCallback(nullptr);
    SetUserDialogShower(nullptr);
    EXPECT_NE(nc.find("(HELLO)"), std::string::npos) << nc.substr(0, 300);
}

} // namespace
