// The settings dialogs' models on the sample project: what each reads, writes and generates, and the
// NC that the sample posts after each.
#include "SettingsFixture.h"

#include "settings/Coolant.h"

using namespace quintar;
using namespace quintar::settings;

namespace {

class Dialogs : public SettingsFixture {
protected:
    const std::string baseline = StudioTestFolder::Read(ENGINE_TESTDATA "/run/sample_mill3x.nc");
    bool Has(const char* macro, const std::string& line) { return Lines(macro).find(line + "\n") != std::string::npos; }
};

TEST_F(Dialogs, CoolantReadsDefaultsAndRefusesToCloseOnARefusedWrite) {
    DeleteMenuVariableLine(Ctx(), "GLOBAL.COOLANT_DEF", 0);
    CCoolant dlg;
    dlg.outputMode = 4;
    ASSERT_TRUE(dlg.Open());
    EXPECT_EQ(dlg.defaultCoolant, "MIST");
    EXPECT_EQ(dlg.outputMode, -1);
    EXPECT_EQ(dlg.Code("OFF").code, "M09");
    EXPECT_EQ(dlg.Code("MIST").code, "");

    Unload("INIT/*");
    EXPECT_FALSE(dlg.Confirm());
    EXPECT_EQ(ZelAPI_POST_GetCheckList(Ctx()), 0u);
    EXPECT_EQ(Studio().projectModified, 0);
    EXPECT_NE(boxes.LastText().Find("GLOBAL.COOLANT_DEF"), -1);
}

TEST_F(Dialogs, CoolantWritesItsVariablesModesAndBlock) {
    CCoolant dlg;
    ASSERT_TRUE(dlg.Open());
    EXPECT_EQ(dlg.defaultCoolant, "FLOOD");
    dlg.Code("FLOOD").code = "M08";
    dlg.Code("MIST").code = "M07";
    dlg.outputMode = 0;
    boxes.Answer(IDYES);
    ASSERT_TRUE(dlg.Confirm());
    EXPECT_EQ(dlg.lastOutcome, BlockOutcome::Inserted);
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.COOLANT_DEF = 'FLOOD'"));
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.COOLANT_BLOCK = 0"));
    EXPECT_EQ(ZelAPI_POST_GetCheckList(Ctx()), CCoolant::kCheckBit);
    EXPECT_EQ(Studio().projectModified, 1);
    for (const std::string& line : CCoolant::GeneratedLines()) EXPECT_TRUE(Has("COOLNT/*", line)) << line;

    // A second confirmation finds the block and writes nothing more.
    const std::string lines = Lines("COOLNT/*");
    CCoolant again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.Code("MIST").code, "M07");
    Studio().projectModified = 0;
    ASSERT_TRUE(again.Confirm());
    EXPECT_EQ(again.lastOutcome, BlockOutcome::Present);
    EXPECT_EQ(Lines("COOLNT/*"), lines);
    EXPECT_EQ(Studio().projectModified, 0);
}

TEST_F(Dialogs, CoolantInEmulatorModeLeavesTheMacroAlone) {
    Studio().emulatorMode = 1;
    CCoolant dlg;
    ASSERT_TRUE(dlg.Open());
    dlg.Code("MIST").code = "M07";
    const std::string lines = Lines("COOLNT/*");
    ASSERT_TRUE(dlg.Confirm());
    EXPECT_EQ(Lines("COOLNT/*"), lines);
    EXPECT_TRUE(Has("INIT/*", "   GLOBAL.COOLANT_BLOCK = -1"));
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Each case: the dialog's model OK'd on the sample (or a changed copy), the sample posted, the NC
// compared with its reviewed golden file.
TEST_F(Dialogs, CoolantNcCases) {
    const struct {
        const char* name;
        bool withoutMacro;
        int answer;
    } cases[] = {{"coolant-no", false, IDNO}, {"coolant-yes", false, IDYES}, {"coolant-new-macro", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(SAMPLES_DIR "/mill3x.prj");
        if (c.withoutMacro) Unload("COOLNT/*");
        CCoolant dlg;
        ASSERT_TRUE(dlg.Open());
        dlg.Code("FLOOD").code = "M07";
        dlg.outputMode = 0;
        boxes.Clear();
        if (c.answer) boxes.Answer(c.answer);
        ASSERT_TRUE(dlg.Confirm());
        const std::string nc = Post();
        if (c.answer == IDNO)
            EXPECT_EQ(nc, baseline);
        else
            ExpectGoldenNc(nc, c.name);
    }
}

} // namespace
