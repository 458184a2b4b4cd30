// The library page on a temporary home folder: what it lists, proposes and stores.
#include "wizard/LibraryPage.h"

#include "core/StudioStrings.h"

#include "StudioTestFolder.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace quintar;
using namespace quintar::wizard;

namespace {

// Replaces a text of the global settings. The old block goes back through ZelAPI_POST_Free and the
// new one comes from ZelAPI_POST_GetCharMalloc, so the slot must be null or hold a block of that
// allocator. The extra byte takes the closing zero.
void SetText(char*& slot, const std::string& text) {
    if (slot) ZelAPI_POST_Free(reinterpret_cast<void**>(&slot));
    slot = ZelAPI_POST_GetCharMalloc(static_cast<int>(text.size() + 1));
    std::memcpy(slot, text.c_str(), text.size() + 1);
}

// Points the process-wide home and project directories at a temporary folder for the length of one
// test, so the page's listing depends only on files the test puts there.
class LibraryPage : public testing::Test {
protected:
    LibraryPage() {
        RegisterStudioStrings();
        ZelMfg* mfg = ZelAPI_Get_Mfg();
        // A null directory is saved as "", so the destructor puts back an empty text in its place,
        // not null.
        savedHome = mfg->HomeDirectory ? mfg->HomeDirectory : "";
        savedProjects = mfg->ProjDirectory ? mfg->ProjDirectory : "";
        std::filesystem::create_directories(folder.Path("home/prjfiles"));
        std::filesystem::create_directories(folder.Path("projects"));
        SetText(mfg->HomeDirectory, folder.Path("home"));
        SetText(mfg->ProjDirectory, folder.Path("projects"));
    }
    // Runs before the members are destroyed, so the settings stop naming the temporary folder
    // while it still exists.
    ~LibraryPage() override {
        ZelMfg* mfg = ZelAPI_Get_Mfg();
        SetText(mfg->HomeDirectory, savedHome);
        SetText(mfg->ProjDirectory, savedProjects);
        ZelAPI_DeleteGlobalVar(ctx);
    }
    // The copy is a valid project under a library's name. Its folder must exist already, and
    // copy_file throws if the file does.
    void AddLibrary(const std::string& relative) {
        std::filesystem::copy_file(SAMPLES_DIR "/mill3x.prj", folder.Path(relative));
    }

    StudioTestFolder folder;
    fw::RecordingReporter boxes;
    GlVar ctx = ZelAPI_CreatGlobalVar();
    std::string savedHome, savedProjects;
};

TEST_F(LibraryPage, NoLibraryShowsOneMessageAndCloseCreatesNothing) {
    CWizardControl page;
    page.Open(ctx);
    EXPECT_TRUE(page.listingFailed);
    EXPECT_FALSE(page.nextEnabled);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.LastText(), "Reading of PP library failed.");
    NewPostWizardState wizard;
    EXPECT_TRUE(page.OnClose(wizard));
    EXPECT_EQ(wizard.result, 0);
    EXPECT_TRUE(wizard.templatePath.IsEmpty());
}

TEST_F(LibraryPage, ValidLibrariesListedAndTheChoiceStored) {
    AddLibrary("home/prjfiles/x.y.lib");
    AddLibrary("home/prjfiles/MILL.LIB");
    // The right extension with unreadable content, then the wrong extension: both must be missing
    // from the list, and neither may raise a message.
    folder.Write("home/prjfiles/broken.lib", "not a project\n");
    folder.Write("home/prjfiles/notes.txt", "x\n");
    CWizardControl page;
    page.Open(ctx);
    EXPECT_TRUE(boxes.Boxes().empty());
    ASSERT_EQ(page.items.size(), 2u);
    // Comes first although it was copied second, and its upper-case extension counts as a library.
    EXPECT_EQ(page.items[0].file, "MILL.LIB");
    EXPECT_EQ(page.items[1].file, "x.y.lib");
    EXPECT_EQ(page.libraryFolder, folder.Path("home/prjfiles/"));

    page.Select(1);
    // Each dot of the library name turns into an underscore before .prj is added: x.y.lib gives
    // x_y_lib.prj.
    EXPECT_EQ(page.newName, "x_y_lib.prj");
    NewPostWizardState wizard;
    EXPECT_TRUE(page.OnNext(wizard));
    EXPECT_EQ(wizard.result, kWizardNext);
    EXPECT_STREQ(wizard.templatePath.GetString(), folder.Path("home/prjfiles/x.y.lib").c_str());
    EXPECT_STREQ(wizard.newProjectPath.GetString(), folder.Path("projects/x_y_lib.prj").c_str());

    // A name with a folder is stored as typed, not put below the project folder as x_y_lib.prj
    // was.
    const std::string elsewhere = folder.Path("other/" + std::string(80, 'n') + ".prj"); // a folder, no limit
    page.newName = elsewhere;
    EXPECT_EQ(page.AcceptLibraryChoice(wizard), 1);
    EXPECT_STREQ(wizard.newProjectPath.GetString(), elsewhere.c_str());
}

TEST_F(LibraryPage, AnEmptyNameStaysOnThePage) {
    AddLibrary("projects/only.LiB"); // none in the home folder: the project folder is listed
    CWizardControl page;
    page.Open(ctx);
    ASSERT_EQ(page.items.size(), 1u);
    EXPECT_EQ(page.libraryFolder, folder.Path("projects/"));
    NewPostWizardState wizard;
    // Nothing is selected yet, so no name has been proposed. Next refuses, and the result keeps
    // its starting -1, which holds the wizard on the page.
    EXPECT_FALSE(page.OnNext(wizard));
    EXPECT_EQ(wizard.result, -1);
    EXPECT_EQ(boxes.LastText(), "Field cannot be empty.");
    // Selecting proposes a name, but Close must not carry it into the wizard state.
    page.Select(0);
    EXPECT_TRUE(page.OnClose(wizard));
    EXPECT_EQ(wizard.result, kWizardClose);
    EXPECT_TRUE(wizard.newProjectPath.IsEmpty());
}

} // namespace
