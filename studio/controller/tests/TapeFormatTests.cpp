// The tape format editor's model on the sample: fields both ways, the limits of the start-up macro,
// the refused tool life, and the texts in the posted NC.
#include "SettingsFixture.h"

#include "controller/TapeFormat.h"

using namespace quintar::controller;

namespace {

// Covers CTapeFormModel from the opening values of the sample, through a refused and an accepted
// Confirm, to the posted NC and a reload. The order matters: the refused attempt comes first, so
// the unchanged macro and the clear modified flag can still be checked.
class TapeFormatTest : public SettingsFixture {};

TEST_F(TapeFormatTest, FieldsLimitsAndTheNc) {
    CTapeFormModel m;
    ASSERT_TRUE(m.Open());
    EXPECT_EQ(m.lineLimit, 80);
    EXPECT_EQ(m.startOfFile, "%");
    EXPECT_EQ(m.alignColumn, "0");
    EXPECT_EQ(m.memory, 0);
    EXPECT_EQ(m.blocks, 0);
    EXPECT_TRUE(m.spaces);

    // One value out of range refuses the whole form: a single box appears and no field is written.
    m.toolLife = 1e27;
    const std::string before = Lines("INIT/*");
    EXPECT_FALSE(m.Confirm());
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(Lines("INIT/*"), before);
    EXPECT_EQ(quintar::Studio().projectModified, 0);

    m.toolLife = 0;
    m.alignColumn = "";
    m.blockStart = "";
    m.blockEnd = " ;";
    m.startOfFile = "%START";
    m.endOfFile = "";
    ASSERT_TRUE(m.Confirm());
    EXPECT_EQ(quintar::Studio().projectModified, 1);
    for (const char* line : {"   SYSTEM.CON_MEMORY = 0.000000", "   SYSTEM.CON_NOBLOCKS = 0",
                             "   SYSTEM.CON_TOOLLIFE = 0.000000"})
        EXPECT_NE(Lines("INIT/*").find(std::string(line) + "\n"), std::string::npos) << line;
    ZelTape* tape = ZelAPI_POST_GeTapeBlk(Ctx());
    // An empty block start is stored as null, but an empty end of file as an empty string.
    EXPECT_EQ(tape->blockStart, nullptr);
    ASSERT_NE(tape->endOfFile, nullptr);
    EXPECT_STREQ(tape->endOfFile, "");
    const std::string nc = Post();
    EXPECT_EQ(nc.rfind("%START\n", 0), 0u) << nc.substr(0, 200);
    // The space before the semicolon comes from the block end text itself.
    EXPECT_NE(nc.find("N70 G00 X0. Y0. Z50. ;\n"), std::string::npos) << nc.substr(0, 300);

    const std::string path = folder.Path("mill3x.prj");
    ASSERT_TRUE(doc.SaveProject(path.c_str()));
    Load(path.c_str());
    CTapeFormModel again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.blockEnd, " ;");
    EXPECT_EQ(again.startOfFile, "%START");
}

} // namespace
