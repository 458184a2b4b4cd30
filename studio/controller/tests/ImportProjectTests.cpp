// Importing parts of another project file: the chooser's answers, macros and user dialogs, and a file
// the engine cannot read.
#include "SettingsFixture.h"

#include "controller/ImportProject.h"
#include "core/ImportMacro.h"

using namespace quintar::controller;

namespace {

// The tests drive ImportFromProjectFile through an ImportHost whose chooser answers at once with a
// fixed path. The review callbacks are added by the tests that get that far.
class ImportProjectTest : public SettingsFixture {
protected:
    ImportHost Host(const std::string& file) {
        ImportHost host;
        // file is copied into the lambda because the reference ends with this call while the host
        // lives on. The captured this means that the host must not outlive the fixture.
        host.chooseFile = [this, file](const std::string& filter, const std::string&, const std::string&,
                                       const std::string&) {
            filters.push_back(filter);
            return file;
        };
        return host;
    }
    // Returns the whole project as file text, so a change to any saved setting shows up in one
    // comparison.
    std::string Saved() {
        const std::string path = folder.Path("mill3x.prj");
        EXPECT_TRUE(doc.SaveProject(path.c_str()));
        return StudioTestFolder::Read(path);
    }
    std::vector<std::string> filters;
};

TEST_F(ImportProjectTest, FiltersByKind) {
    // The line breaks around the pattern make it match as a whole entry and not as part of a
    // longer one.
    EXPECT_NE(ImportFilter(kImportController).find("\n*.con\n"), std::string::npos);
    EXPECT_NE(ImportFilter(kImportMacros).find("\n*.mac\n"), std::string::npos);
    EXPECT_EQ(ImportFilter(kImportMachine), ImportFilter(kImportUserDialogs));
    EXPECT_EQ(ImportFilter(kImportMachine).find("*.con"), std::string::npos);
    EXPECT_EQ(ImportFilter(5), "");
}

TEST_F(ImportProjectTest, CancelledOrDamagedChangesNothing) {
    const std::string original = StudioTestFolder::Read(SAMPLES_DIR "/mill3x.prj");
    // The section header has no closing bracket, which makes the file unreadable for the engine.
    const std::string damaged = folder.Write("damaged.prj", "#ZELPROJECT 1.0\n[register \"X\"\nformat.1 = ~~~\n");
    struct Case {
        const char* name;
        int kind;
        std::string file;
        // Tells whether the user gets a message. Cancelling is silent, and so is the unknown kind
        // 7, even though it is given the same damaged file that is reported for the known kinds.
        bool reported;
    } cases[] = {{"cancelled", kImportController, "", false},
                 {"damaged controller", kImportController, damaged, true},
                 {"damaged macros", kImportMacros, damaged, true},
                 {"missing", kImportUserDialogs, folder.Path("none.prj"), true},
                 {"other kind", 7, damaged, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh project and an emptied box list for each case keep one case from affecting the
        // next.
        Load(SAMPLES_DIR "/mill3x.prj");
        boxes.Clear();
        EXPECT_FALSE(ImportFromProjectFile(c.kind, Host(c.file)));
        EXPECT_EQ(quintar::Studio().projectModified, 0);
        EXPECT_EQ(boxes.Boxes().size(), c.reported ? 1u : 0u);
        // Comparing inside EXPECT_TRUE keeps a failure from printing both project files in full.
        EXPECT_TRUE(Saved() == original);
    }
}

TEST_F(ImportProjectTest, MacrosOfAnotherProjectAreReviewedAndTaken) {
    // The macro is taken out first, so finding it afterwards proves that the import brought it.
    Unload("RAPID/*");
    ImportHost host = Host(SAMPLES_DIR "/mill3x_rev.prj");
    int reviews = 0;
    host.reviewMacros = [&](GlVar ctx, const std::string& file) {
        ++reviews;
        // Taking the macros is the callback's job: it commits the entries found in the context it
        // is given, and the last argument answers yes to each question.
        quintar::CommitMacroImport(ctx, file.c_str(), quintar::ImportEntries(ctx), false, 0,
                                   [](const CString&) { return true; });
    };
    ASSERT_TRUE(ImportFromProjectFile(kImportMacros, host));
    EXPECT_EQ(reviews, 1);
    EXPECT_NE(Macro("RAPID/*"), nullptr);
    EXPECT_EQ(quintar::Studio().projectModified, 1);
}

TEST_F(ImportProjectTest, UserDialogsFromAFileWithoutAnyKeepTheProjectsList) {
    ZelUserDialog* own = ZelAPI_POST_AdNod(Ctx(), "SETUP");
    ASSERT_TRUE(own);
    ZelAPI_POST_SetcDlgSt(Ctx(), own);
    ImportHost host = Host(SAMPLES_DIR "/mill3x_rev.prj");
    // A non-null marker that is never dereferenced. Finding null at the end then proves both that
    // the callback ran and that the file offered no dialogs.
    ZelUserDialog* offered = reinterpret_cast<ZelUserDialog*>(1);
    host.reviewUserDialogs = [&](GlVar ctx, const std::string&, ZelUserDialog* list) {
        // During the review the context holds the dialogs of the chosen file, while the project's
        // own list arrives as the argument. The list returned from here is the one the project has
        // afterwards.
        offered = ZelAPI_POST_GetfDlgSt(ctx);
        EXPECT_EQ(list, own);
        return list;
    };
    ASSERT_TRUE(ImportFromProjectFile(kImportUserDialogs, host));
    EXPECT_EQ(offered, nullptr);
    EXPECT_EQ(ZelAPI_POST_GetfDlgSt(Ctx()), own);
    // The current dialog has to point into the kept list again, not just the head of the list.
    EXPECT_EQ(Ctx()->prj->curDialog, own);
    EXPECT_EQ(std::string(own->name), "SETUP");
}

} // namespace
