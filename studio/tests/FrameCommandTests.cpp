// The enable rules of the frame's commands, with the project-held parts read from a real context.
#include "core/FrameCommands.h"
#include "core/Preferences.h"
#include "core/QuintarDoc.h"
#include "core/StudioState.h"
#include "core/StudioStrings.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <string>

using namespace quintar;

namespace {

TEST(FrameRules, EachRuleOverTheStatesItReads) {
    // loaded, run, emulator, break, machine view, machine type, CFG_AUTOMATIC -> rules "*ABCDEFGJKL"
    const struct {
        FrameRuleState state;
        const char* allowed;
    } rows[] = {
        {{0, 0, 0, 0, 0, -1, ""}, "*D"},
        {{0, 1, 0, 1, 1, -1, ""}, "*"},
        {{1, 0, 0, 0, 0, 0, ""}, "*ABDEJKL"},
        {{1, 0, 1, 0, 0, 0, ""}, "*ACDEJKL"},
        {{1, 0, 0, 0, 0, 0, "YES"}, "*ABDFJKL"},
        {{1, 0, 0, 0, 0, 1, ""}, "*ABDEGJKL"},
        {{1, 0, 1, 0, 0, 3, "1"}, "*ACDFGJKL"},
        {{1, 0, 0, 0, 0, 7, ""}, "*ABDEJKL"},
        {{1, 1, 0, 0, 0, 1, ""}, "*L"},
        {{1, 1, 0, 1, 0, 1, ""}, "*JL"},
        {{1, 1, 0, 0, 1, 1, ""}, "*KL"},
    };
    const std::string rules = "*ABCDEFGJKL";
    for (const auto& r : rows) {
        std::string allowed;
        for (char rule : rules)
            if (FrameRuleAllows(rule, r.state)) allowed += rule;
        EXPECT_EQ(allowed, r.allowed) << r.state.projectLoaded << r.state.runInProgress << r.state.emulatorMode
                                      << r.state.breakState << r.state.machineViewToggle << " type "
                                      << r.state.machineType << " cfg '" << r.state.cfgAutomatic.GetString() << "'";
    }
    EXPECT_FALSE(FrameRuleAllows('H', {1, 0, 0, 0, 0, 1, "x"}));
}

TEST(FrameRules, CommandsTakeTheirTablesLetter) {
    const FrameRuleState idle{1, 0, 0, 0, 0, 0, ""};
    const FrameRuleState running{1, 1, 0, 0, 0, 0, ""};
    EXPECT_EQ(FrameCommandRule(32919), 'E');
    EXPECT_EQ(FrameCommandRule(34237), 'F');
    EXPECT_EQ(FrameCommandRule(32902), 'G');
    EXPECT_TRUE(FrameCommandEnabled(32863, running)); // Load Job: always
    EXPECT_TRUE(FrameCommandEnabled(32864, running)); // Save Job: a project is loaded
    EXPECT_FALSE(FrameCommandEnabled(57666, running)); // Help: no run
    EXPECT_TRUE(FrameCommandEnabled(32787, idle));
    EXPECT_FALSE(FrameCommandEnabled(12345, idle));
}

TEST(FrameRules, ProjectStateComesFromTheContext) {
    RegisterStudioStrings();
    fw::RecordingReporter boxes;
    CQuintarDoc doc;
    doc.LoadProject(SAMPLES_DIR "/mill3x.prj", SAMPLES_DIR "/mill3x.prj");
    FrameRuleState state;
    state.projectLoaded = 1;
    ZelAPI_POST_SetMachType(doc.Context(), 3);
    ReadProjectRuleState(doc.Context(), state);
    EXPECT_EQ(state.machineType, 3);
    EXPECT_TRUE(state.cfgAutomatic.IsEmpty());
    EXPECT_TRUE(FrameCommandEnabled(32919, state));
    ZelAPI_POST_SetInit(doc.Context(), "GLOBAL.CFG_AUTOMATIC", "'ON'", 0);
    ReadProjectRuleState(doc.Context(), state);
    ASSERT_FALSE(state.cfgAutomatic.IsEmpty());
    EXPECT_FALSE(FrameCommandEnabled(32919, state));
    EXPECT_TRUE(FrameCommandEnabled(34235, state));
    state.projectLoaded = 0;
    ReadProjectRuleState(doc.Context(), state);
    EXPECT_EQ(state.machineType, -1);
}

TEST(FrameRules, HelpFileByMode) {
    EXPECT_EQ(HelpFilePath("/opt/zel", 0), "/opt/zel/hlpfiles/Quintar Guide.pdf");
    EXPECT_EQ(HelpFilePath("/opt/zel/", 1), "/opt/zel/hlpfiles/Voskar Emulator Guide.pdf");
}

TEST(ProjectDocDialog, GoSetsOnlyTheProjectsInputType) {
    RegisterStudioStrings();
    CQuintarDoc doc;
    const int preferences = ZelAPI_Get_Mfg()->CldataType;
    ZelAPI_POST_SetCldataInp(doc.Context(), 14);
    ZelAPI_POST_SetCldataInpNci(doc.Context(), 1);
    EXPECT_STREQ(CldataEntryText(CldataDialog::Documentation, ProjectDocInitialEntry(doc.Context())),
                 "MASTERCAM NCI TURN");
    int vx = -1;
    for (int e = 0; e < kCldataEntries; ++e)
        if (std::string(CldataEntryText(CldataDialog::Documentation, e)) == "VX") vx = e;
    ASSERT_GE(vx, 0);
    ASSERT_TRUE(ApplyProjectDocEntry(doc.Context(), vx));
    EXPECT_EQ(ZelAPI_POST_GetCldataInp(doc.Context()), 23);
    EXPECT_EQ(ZelAPI_Get_Mfg()->CldataType, preferences);
    EXPECT_FALSE(ApplyProjectDocEntry(doc.Context(), kCldataEntries)); // Cancel-like: nothing changes
    EXPECT_EQ(ZelAPI_POST_GetCldataInp(doc.Context()), 23);
}

} // namespace
