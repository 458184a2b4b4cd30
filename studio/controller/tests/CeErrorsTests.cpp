// The controller emulator's error conditions on the sample emulator project.
#include "controller/CeErrors.h"

#include "SettingsFixture.h"

#include <fstream>

namespace qc = quintar::controller;

namespace {

// The emulator project is loaded in the constructor, so every test of the fixture starts from it
// unedited.
class CeErrors : public SettingsFixture {
protected:
    CeErrors() { Load(SAMPLES_DIR "/mill3x_emu.ce"); }
    // The lines of an emulator macro.
    std::string EmulatorLines(const char* head) const {
        ZelMacro* first = ZelAPI_POST_GetStPntm(Ctx());
        // A macro that is not found gives an empty text rather than a failure here, so the
        // comparison in the test reports it.
        ZelMacro* m = first ? ZelAPI_POST_GetMacPntp(first, head, 0, 1) : nullptr;
        std::string out;
        for (ZelLine* l = m ? m->first : nullptr; l; l = l->next) {
            out += std::string(l->text ? l->text : "") + "\n";
            // The walk ends at the macro's own last line and does not rely on next being null
            // there.
            if (l == m->last) break;
        }
        return out;
    }
};

TEST(CeErrorText, FlagsBothWays) {
    struct Case { const char* status; const char* report; unsigned flags; };
    // Each value joins a status bit and a report bit: ONCE with Stop is 0x100 + 0x800 = 0x900.
    // Names are matched with their case, so "on" and "error" add nothing.
    for (const Case& c : {Case{"ON", "Error", 0x280}, Case{"OFF", "Warning", 0x440}, Case{"ONCE", "Stop", 0x900},
                          Case{"on", "", 0}, Case{"", "error", 0}}) {
        EXPECT_EQ(qc::CeErrorFlags(c.status, c.report), c.flags) << c.status;
        // Flags of 0 hold no names, so "on" could not be read back from them and the way back is
        // checked only for the other rows.
        if (c.flags) {
            EXPECT_EQ(qc::CeErrorStatus(c.flags), c.status);
            EXPECT_EQ(qc::CeErrorReport(c.flags), c.report);
        }
    }
    EXPECT_EQ(qc::CeErrorStatus(0x80 | 0x40), "ON");  // the first bit that is set
}

TEST_F(CeErrors, SavedRowsReplaceTheListAndSurviveTheSavedProject) {
    qc::CeErrorsModel m;
    ASSERT_TRUE(m.Load());
    m.rows.clear();
    m.Add();
    // This row is written so that storing changes it: the id 12.9 comes back as 12 and the macro
    // name in upper case. The row from Add comes back with id 0 and no status.
    m.rows.push_back({"12.9", "Feed", "F", "F>5000", "Feed too high", "chk_feed", "ONCE", "Warning"});
    std::string error;
    ASSERT_TRUE(m.Save(&error)) << error;
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(m.CreateConditionMacro(1));
    EXPECT_FALSE(m.CreateConditionMacro(1));  // it exists now
    EXPECT_FALSE(m.CreateConditionMacro(0));  // no macro named
    EXPECT_EQ(EmulatorLines("CHK_FEED/*"),
              "CHK_FEED/*\n* Add logical expression that if to return 1 it will generate an error\n   EXPR = 1\nRETURN(EXPR)\n");

    const std::string saved = folder.Path("saved.ce");
    ASSERT_TRUE(doc.SaveProject(saved.c_str()));
    Load(saved.c_str());
    qc::CeErrorsModel again;
    ASSERT_TRUE(again.Load());
    ASSERT_EQ(again.rows.size(), 2u);
    EXPECT_EQ(again.rows[0].id, "0");
    EXPECT_EQ(again.rows[0].status, "");
    EXPECT_EQ(again.rows[1].id, "12");
    EXPECT_EQ(again.rows[1].macro, "CHK_FEED");
    EXPECT_EQ(again.rows[1].condition, "F>5000");
    EXPECT_EQ(again.rows[1].status, "ONCE");
    EXPECT_EQ(again.rows[1].report, "Warning");

    again.rows.push_back({"abc", "", "", "", "", "", "", ""});
    EXPECT_FALSE(again.Save(&error));
    // Rows are counted from 1 in the message: two were loaded and the bad one was added after
    // them.
    EXPECT_NE(error.find("row 3"), std::string::npos) << error;
    qc::CeErrorsModel kept;
    ASSERT_TRUE(kept.Load());
    EXPECT_EQ(kept.rows.size(), 2u);  // nothing replaced

    // Saving no rows is valid and clears the engine's list down to a null head.
    kept.rows.clear();
    ASSERT_TRUE(kept.Save(&error));
    EXPECT_EQ(ZelAPI_POST_GetStCEerror(Ctx()), nullptr);
}

// A Stop condition driven by M08 ends the reverse post of the saved project at that block.
TEST_F(CeErrors, StopConditionEndsTheReversePostAtItsWord) {
    const std::string nc = folder.Path("in.nc");
    {
        std::ofstream out(nc, std::ios::binary);
        out << "%\nG90 G17\nS900 M03\nM08\nG00 X5 Y5 Z20\nM30\n%\n";
    }
    // Saves the project under the given name and runs it in a separate context, so error
    // conditions take effect only if they were stored in the file. The test judges the written
    // statements, not the run's return value.
    auto reverse = [&](const char* name) {
        const std::string saved = folder.Path(name), apt = saved + ".apt";
        EXPECT_TRUE(doc.SaveProject(saved.c_str()));
        GlVar run = ZelAPI_CreatGlobalVar();
        ZelAPI_POST_Initial(run, 0, nullptr);
        ZelAPI_RunRevPost(saved.c_str(), nc.c_str(), apt.c_str(), 4, 0, 0, run);
        ZelAPI_DeleteGlobalVar(run);
        return StudioTestFolder::Read(apt);
    };
    // Baseline without the condition: the motion after M08 is reached, so its absence in the
    // second run is due to the Stop row.
    EXPECT_NE(reverse("free.ce").find("GOTO/5"), std::string::npos);
    qc::CeErrorsModel m;
    ASSERT_TRUE(m.Load());
    // The condition "1" always holds, so the word M08 alone decides where the run stops. S900 M03
    // comes before that block and must still appear, while X5 comes after it and must not.
    m.rows = {{"7", "Coolant", "M08", "1", "No coolant here", "", "ON", "Stop"}};
    std::string error;
    ASSERT_TRUE(m.Save(&error)) << error;
    const std::string text = reverse("stop.ce");
    EXPECT_NE(text.find("SPINDL/900"), std::string::npos) << text;
    EXPECT_EQ(text.find("GOTO/5"), std::string::npos) << text;
}

} // namespace
