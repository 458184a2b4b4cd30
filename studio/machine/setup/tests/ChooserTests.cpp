// "Select Machine" and the template table it shares with the wizard.
#include "machine/setup/MachineChooser.h"

#include "MachineSetupFixture.h"

#include "vexel/3dWorld.h"

#include <cstring>
#include <set>

using namespace quintar::machine;

namespace {

// Every test runs with the engine's machine folder setting pointed at the sample templates. The
// constructor copies the earlier text into a string before replacing it, and the destructor writes
// it back, so a test may overwrite MchDirectory without restoring it. A null setting is saved as
// empty text.
class Chooser : public MachineSetupFixture {
protected:
    Chooser() {
        ZelMfg* mfg = ZelAPI_Get_Mfg();
        saved = mfg->MchDirectory ? mfg->MchDirectory : "";
        Set(mfg->MchDirectory, std::string(SAMPLES_DIR) + "/mchfiles/");
    }
    ~Chooser() override { Set(ZelAPI_Get_Mfg()->MchDirectory, saved); }
    // The engine's own free and allocate calls are paired here because the slot belongs to an
    // engine structure. The size adds one for the terminator, which the memcpy copies too.
    static void Set(char*& slot, const std::string& text) {
        if (slot) ZelAPI_POST_Free(reinterpret_cast<void**>(&slot));
        slot = ZelAPI_POST_GetCharMalloc(static_cast<int>(text.size() + 1));
        std::memcpy(slot, text.c_str(), text.size() + 1);
    }
    std::string saved;
    MachineChoice choice;
};

// Depth first; a code of 0 marks a category, which is not collected but whose children still are.
void Leaves(const std::vector<MachineTemplateNode>& nodes, std::vector<int>& out) {
    for (const MachineTemplateNode& n : nodes) {
        if (n.code) out.push_back(n.code);
        Leaves(n.children, out);
    }
}

} // namespace

TEST_F(Chooser, EveryLeafHasOneRowAndEveryFileOneCode) {
    std::vector<int> leaves;
    Leaves(MachineTemplateTree(), leaves);
    // Equal counts, together with the lookups and the unique files below, make leaves and table
    // rows match one to one.
    EXPECT_EQ(leaves.size(), MachineTemplateTable().size());
    std::set<std::string> files;
    for (int code : leaves) {
        const MachineTemplate* t = FindMachineTemplate(code);
        ASSERT_TRUE(t) << code;
        EXPECT_TRUE(files.insert(t->file).second) << t->file; // A-on-B and B-on-A are two machines
    }
    for (int unused : {0, 2, 3, 4, 16, 18, 20, 22, 35, 37, 39, 50}) EXPECT_EQ(FindMachineTemplate(unused), nullptr);
}

TEST_F(Chooser, LeavesChooseTheirFileAndDescription) {
    const std::string folder = std::string(SAMPLES_DIR) + "/mchfiles/";
    const struct {
        int code;
        const char* file;
        const char* description;
    } cases[] = {{11, "vertical-ah.zelmdl", "4-axis vertical spindle, A head"},
                 {32, "horizontal-ah.zelmdl", "4-axis horizontal spindle, A head"},
                 {12, "vertical-bh.zelmdl", "4-axis vertical spindle, B head"},
                 {13, "vertical-atbt.zelmdl", "5-axis vertical spindle, A table on B table"},
                 {14, "vertical-btat.zelmdl", "5-axis vertical spindle, B table on A table"},
                 {1, "turning.zelmdl", "2-axis turning"}};
    // One dialog serves all cases, so each selection must replace the kind, path and description
    // left by the one before.
    CMachineLoad dialog(choice);
    for (const auto& c : cases) {
        dialog.OnSelChanged(c.code);
        EXPECT_EQ(choice.kind, c.code);
        EXPECT_EQ(choice.path, folder + c.file);
        EXPECT_EQ(choice.description, c.description);
    }
    // The last case was code 1, so the turning template must still be in place.
    dialog.OnSelChanged(0); // a category keeps the leaf
    EXPECT_EQ(choice.kind, 1);
    EXPECT_EQ(choice.path, folder + "turning.zelmdl");
}

TEST_F(Chooser, LoadsTheChosenTemplateOrReportsWhyNot) {
    CMachineLoad dialog(choice);
    EXPECT_FALSE(dialog.OnLoadMachine(doc)); // nothing chosen yet
    EXPECT_EQ(std::string(boxes.LastText().GetString()), "Field cannot be empty.");
    dialog.OnSelChanged(9); // not shipped
    // Taken before the failing load, to prove that a file that cannot be opened leaves the current
    // machine's axes alone.
    const std::vector<std::string> before = AxisNames();
    EXPECT_FALSE(dialog.OnLoadMachine(doc));
    EXPECT_EQ(std::string(boxes.LastText().GetString()), "Failed to open file");
    EXPECT_EQ(AxisNames(), before);
    dialog.OnSelChanged(15);
    // No selection is made in this second dialog; it can only load from the choice object both
    // dialogs refer to.
    CMachineLoad reopened(choice); // the path is kept between openings
    ASSERT_TRUE(reopened.OnLoadMachine(doc));
    EXPECT_EQ(AxisNames(), (std::vector<std::string>{"Y", "X", "Z", "A", "C"}));
    EXPECT_NE(doc.World()->FindObject("CTABLE"), nullptr);
}

// A set folder gains its closing slash; an empty one falls back to the home directory plus
// "/mchfiles/".
TEST_F(Chooser, TheFolderIsTheSettingOrMchfilesUnderHome) {
    ZelMfg* mfg = ZelAPI_Get_Mfg();
    Set(mfg->MchDirectory, "/opt/machines");
    EXPECT_EQ(MachineFolder(), "/opt/machines/");
    Set(mfg->MchDirectory, "");
    // The fixture restores only MchDirectory, so this test puts the home directory back itself.
    // The check in between is an EXPECT, which lets the last line run even when it fails.
    const std::string home = mfg->HomeDirectory ? mfg->HomeDirectory : "";
    Set(mfg->HomeDirectory, "/opt/quintar");
    EXPECT_EQ(MachineFolder(), "/opt/quintar/mchfiles/");
    Set(mfg->HomeDirectory, home);
}
