// Importing macros from a second project into the sample: the overwrite question and what it keeps.
#include "core/ImportMacro.h"
#include "core/QuintarDoc.h"
#include "core/StudioState.h"
#include "core/StudioStrings.h"

#include "StudioTestFolder.h"

#include "fw/Reporter.h"

#include <gtest/gtest.h>

#include <string>

using namespace quintar;

namespace {

class ImportMacro : public testing::Test {
protected:
    ImportMacro() {
        RegisterStudioStrings();
        Studio() = StudioGlobals();
        std::string text = StudioTestFolder::Read(SAMPLES_DIR "/mill3x.prj");
        // The source's COOLNT/* differs from the project's.
        Replace(text, "|   CASE (CLDATAM)", "|   CASE (CLDATAM)\n|   ; imported");
        source = folder.Write("source.prj", text);
        doc.LoadProject(SAMPLES_DIR "/mill3x.prj", SAMPLES_DIR "/mill3x.prj");
    }
    static void Replace(std::string& text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    std::vector<ZelImpEntry*> Read() {
        EXPECT_NE(ZelAPI_POST_Import(doc.Context(), source.c_str(), 1, 0, 0, 0, 1, 0, 0, 0, 0, 0), 0);
        return ImportEntries(doc.Context());
    }
    ZelImpEntry* Entry(const std::vector<ZelImpEntry*>& entries, const char* name) {
        for (ZelImpEntry* e : entries)
            if (std::string(e->name) == name) return e;
        return nullptr;
    }
    CString MacroText(const char* name) {
        ZelMacro* m = ProjectMacroNamed(doc.Context(), name, 0);
        CString text;
        for (ZelLine* l = m ? m->first : nullptr; l; l = l->next) text += CString(l->text) + "\n";
        return text;
    }
    StudioTestFolder folder;
    fw::RecordingReporter boxes;
    CQuintarDoc doc;
    std::string source;
};

TEST_F(ImportMacro, VerifyAsksOncePerExistingMacroAndNoKeepsTheProjects) {
    const struct {
        const char* name;
        bool verify;
        bool answer;
        int questions;
        bool imported;
    } cases[] = {
        {"COOLNT/*", false, false, 0, true}, // Verify off: taken without a question
        {"COOLNT/*", true, false, 1, false},
        {"INIT/*", true, true, 1, true},    // unloaded first, then imported
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " verify " << c.verify << " answer " << c.answer);
        doc.LoadProject(SAMPLES_DIR "/mill3x.prj", SAMPLES_DIR "/mill3x.prj");
        const auto entries = Read();
        ZelImpEntry* entry = Entry(entries, c.name);
        ASSERT_NE(entry, nullptr);
        std::vector<CString> questions;
        const bool taken = CommitMacroImport(doc.Context(), source.c_str(), {entry}, c.verify, 0,
                                             [&](const CString& q) {
                                                 questions.push_back(q);
                                                 return c.answer;
                                             });
        EXPECT_EQ(taken, c.imported);
        ASSERT_EQ(questions.size(), static_cast<size_t>(c.questions));
        if (c.questions) {
            EXPECT_EQ(questions[0], CString(c.name) + "\nMacro already used.\nOverwite existing macro?");
        }
        EXPECT_EQ(MacroText(c.name).Find("; imported") != -1, c.imported && std::string(c.name) == "COOLNT/*");
        EXPECT_NE(ProjectMacroNamed(doc.Context(), c.name, 0), nullptr);
        EXPECT_TRUE(ImportEntries(doc.Context()).empty()); // released
    }
}

TEST_F(ImportMacro, TheQuestionLooksForTheExactNameInTheCurrentMode) {
    EXPECT_NE(ProjectMacroNamed(doc.Context(), "COOLNT/*", 0), nullptr);
    EXPECT_EQ(ProjectMacroNamed(doc.Context(), "coolnt/*", 0), nullptr);
    EXPECT_EQ(ProjectMacroNamed(doc.Context(), "COOLNT/*", 1), nullptr); // a post-processor macro
}

TEST_F(ImportMacro, UserDialogsOfTheModeAndTheOverwriteQuestions) {
    GlVar ctx = doc.Context();
    ZelAPI_POST_SetfDlgSt(ctx, nullptr);
    for (const char* name : {"SETUP", "PROBE", "SETUP"}) ZelAPI_POST_AdNod(ctx, name);
    ZelUserDialog* own = ZelAPI_POST_GetfDlgSt(ctx);
    ZelAPI_POST_SetfDlgSt(ctx, nullptr);
    // The file's dialogs: SETUP and TOOLS for the post-processor, JOG for the emulator.
    for (const char* name : {"SETUP", "JOG", "TOOLS"}) ZelAPI_POST_AdNod(ctx, name)->mode = std::string(name) == "JOG";
    const auto shown = ImportableUserDialogs(ctx, 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_STREQ(shown[0]->name, "SETUP");
    EXPECT_STREQ(ImportableUserDialogs(ctx, 1).at(0)->name, "JOG");

    std::vector<CString> questions;
    int taken = 0;
    own = TakeUserDialogs(ctx, own, shown, true, [&](const CString& q) {
        questions.push_back(q);
        return true;
    }, taken);
    EXPECT_EQ(taken, 2);
    ASSERT_EQ(questions.size(), 2u); // SETUP occurs twice in the project
    EXPECT_EQ(questions[0], "User dialog (SETUP)  exists.\nDo you want to overwrite?");
    std::string names;
    for (ZelUserDialog* d = own; d; d = d->next) names += std::string(d->name) + ",";
    EXPECT_EQ(names, "PROBE,SETUP,TOOLS,");
    ZelUserDialog* left = ZelAPI_POST_GetfDlgSt(ctx);
    ASSERT_NE(left, nullptr);
    EXPECT_STREQ(left->name, "JOG");
    EXPECT_EQ(left->next, nullptr);

    // No keeps the project's own and leaves the file's in the engine's list.
    ZelUserDialog* again = ZelAPI_POST_AdNod(ctx, "PROBE");
    own = TakeUserDialogs(ctx, own, {again}, true, [](const CString&) { return false; }, taken);
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(again->prev != nullptr || ZelAPI_POST_GetfDlgSt(ctx) == again, true);
    ZelAPI_POST_DelAllNode(own);
}

TEST(ImportMacroNames, SixPrefixesAreUnloadedFirst) {
    for (const char* name : {"INIT/*", "FINAL/*", "INIT_CFG/*", "FINI_CFG/*", "TBLKINIT/*", "TBLKFINI/*"})
        EXPECT_TRUE(UnloadsBeforeImport(name)) << name;
    for (const char* name : {"init/*", "INITX/*", "FINI/*", "COOLNT/*", ""}) EXPECT_FALSE(UnloadsBeforeImport(name)) << name;
}

} // namespace
