// The settings dialogs' models on the sample project: what each reads, writes and generates.
#include "SettingsFixture.h"

#include "settings/Coolant.h"

using namespace quintar;
using namespace quintar::settings;

namespace {

class Dialogs : public SettingsFixture {};

TEST_F(Dialogs, CoolantDefaultsOnAProjectWithoutItsVariables) {
    Unload("INIT/*");
    CCoolant dlg;
    ASSERT_TRUE(dlg.Open());
    EXPECT_EQ(dlg.defaultCoolant, "MIST");
    EXPECT_EQ(dlg.outputMode, -1);
    // The refused write keeps the dialog open and leaves the check list alone.
    EXPECT_FALSE(dlg.Confirm());
    EXPECT_EQ(ZelAPI_POST_GetCheckList(Ctx()), 0u);
    EXPECT_EQ(Studio().projectModified, 0);
}

} // namespace
