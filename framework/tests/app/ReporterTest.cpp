/*
 * Tests message boxes, status and progress output, and the string table that supplies their texts.
 * A RecordingReporter binds itself when created, answers from its script and keeps what it was
 * shown; with none bound, the console reporter steps in. The string table tests cover splitting,
 * languages and version numbers. The table is one shared instance, so texts registered and a
 * language chosen in one test are still there for the next in the same process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fw/Reporter.h"
#include "fw/StringTable.h"

namespace {

TEST(ReporterTest, RecorderAnswersAsScriptedThenDefaults) {
    // Language 0 holds the base texts. The title registered here is what boxes without a caption
    // show below.
    fw::StringTable::Instance().Register(0, {{AFX_IDS_APP_TITLE, "Quintar"}, {183, "Save engine?"}});
    fw::RecordingReporter rec;
    // Answers are used in this order; the last one also sets the check box.
    rec.Answer(IDNO).Answer(IDCANCEL).Answer(IDOK, true);

    EXPECT_EQ(AppMessageBox("Overwrite?", nullptr, MB_YESNO, MB_ICONQUESTION), IDNO);
    EXPECT_EQ(AfxMessageBox(183, MB_YESNOCANCEL | MB_ICONWARNING), IDCANCEL);
    // Starts false, so a true afterwards must come from the script.
    bool all = false;
    EXPECT_EQ(fw::MessageBoxWithCheck("Do you want to delete object 'A' ?\n", "Dravik",
                                      MB_OKCANCEL | MB_ICONQUESTION, "Delete all selected items?", all),
              IDOK);
    EXPECT_TRUE(all) << "the scripted check state comes back";
    // Script used up: each box answers its first button and counts as unscripted.
    EXPECT_EQ(AfxMessageBox("Done", MB_OK | MB_ICONINFORMATION), IDOK);
    EXPECT_EQ(AppMessageBox("Keep?", "", MB_YESNO, 0), IDYES);
    EXPECT_EQ(rec.Unscripted(), 2);

    ASSERT_EQ(rec.Boxes().size(), 5u);
    const auto& b = rec.Boxes();
    EXPECT_EQ(b[0].request.caption, "Quintar") << "no caption: the program title";
    // The button set and the icon reach the box as separate arguments or joined in one value; the
    // request takes them apart again either way.
    EXPECT_EQ(b[0].request.Buttons(), MB_YESNO);
    EXPECT_EQ(b[0].request.Icon(), MB_ICONQUESTION);
    EXPECT_EQ(b[1].request.text, "Save engine?") << "string ids are loaded";
    // MB_ICONWARNING and MB_ICONEXCLAMATION are two names for the same value.
    EXPECT_EQ(b[1].request.Icon(), MB_ICONEXCLAMATION);
    EXPECT_EQ(b[2].request.caption, "Dravik");
    EXPECT_EQ(b[2].request.checkBoxText, "Delete all selected items?");
    EXPECT_FALSE(b[2].request.checked) << "recorded as shown";
    // An empty caption is treated like a null one.
    EXPECT_EQ(b[4].request.caption, "Quintar");
}

TEST(ReporterTest, DefaultsAndAnswerSets) {
    struct Case {
        UINT type;
        int defaultAnswer;
        std::vector<int> answers;
    };
    const Case cases[] = {
        {MB_OK, IDOK, {IDOK}},
        {MB_OKCANCEL, IDOK, {IDOK, IDCANCEL}},
        {MB_YESNO, IDYES, {IDYES, IDNO}},
        {MB_YESNOCANCEL, IDYES, {IDYES, IDNO, IDCANCEL}},
    };
    for (const Case& c : cases) {
        // The icon bit is added to show that only the button bits decide the default.
        EXPECT_EQ(fw::DefaultAnswer(c.type | MB_ICONSTOP), c.defaultAnswer);
        for (int answer : {IDOK, IDCANCEL, IDYES, IDNO}) {
            // All four answers are tried on each box, so answers it must refuse are covered too:
            // IDCANCEL is none for MB_YESNO.
            bool expected = std::find(c.answers.begin(), c.answers.end(), answer) != c.answers.end();
            EXPECT_EQ(fw::IsAnswerOf(c.type, answer), expected) << c.type << " " << answer;
        }
    }
    EXPECT_EQ(MB_ICONERROR, 16u);
    EXPECT_EQ(MB_ICONWARNING, 48u);
    EXPECT_EQ(MB_ICONINFORMATION, 64u);
}

TEST(ReporterTest, ConsoleReporterWritesToStderrAndAnswersTheDefault) {
    // SetReporter returns the reporter bound before. Null proves that the recorders of earlier
    // tests have unbound themselves; otherwise one of them would answer instead of the console.
    ASSERT_EQ(fw::SetReporter(nullptr), nullptr) << "nothing bound: the console reporter answers";
    ::testing::internal::CaptureStderr();
    int answer = AppMessageBox("Sundrel Input Specifications", "Sundrel", MB_YESNO, MB_ICONINFORMATION);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IDYES);
    EXPECT_EQ(err, "Sundrel: Sundrel Input Specifications\n");
}

TEST(ReporterTest, StatusProgressAndBellAreRecorded) {
    fw::RecordingReporter rec;
    fw::SetStatusText("Pick A Point");
    // Reaches the recorder as an ordinary status text, "Ready".
    fw::SetStatusReady();
    fw::ReportProgress("Initializing objects..", 3, 1, 3, 0);
    // A null text is recorded as no text at all, and the last argument comes back as done.
    fw::ReportProgress(nullptr, 0, 0, 0, 1);
    MessageBeep(0xFFFFFFFF);
    ASSERT_EQ(rec.StatusTexts().size(), 2u);
    EXPECT_EQ(rec.StatusTexts()[0], "Pick A Point");
    EXPECT_EQ(rec.StatusTexts()[1], "Ready");
    ASSERT_EQ(rec.ProgressCalls().size(), 2u);
    EXPECT_EQ(rec.ProgressCalls()[0].text, "Initializing objects..");
    EXPECT_EQ(rec.ProgressCalls()[0].position, 1u);
    EXPECT_FALSE(rec.ProgressCalls()[1].hasText);
    EXPECT_EQ(rec.ProgressCalls()[1].done, 1);
    EXPECT_EQ(rec.Beeps(), 1);
    {
        fw::RecordingReporter inner; // nests: binds itself, then gives the outer one back
        fw::SetStatusText("inner");
        EXPECT_EQ(inner.StatusTexts().size(), 1u);
    }
    fw::SetStatusText("outer");
    // The two texts from the start and "outer"; "inner" went to the nested recorder alone.
    EXPECT_EQ(rec.StatusTexts().size(), 3u);
}

TEST(StringTableTest, CommandStringsSplitAtTheLineBreak) {
    struct Case {
        const char* text;
        const char* prompt;
        const char* tooltip;
    };
    // The first line is the prompt, the second the tooltip, and further lines are ignored. A
    // missing part must come back empty.
    const Case cases[] = {
        {"Create a new Dravik\nNew", "Create a new Dravik", "New"},
        {"Create a new wire object\nNew Wire ", "Create a new wire object", "New Wire "},
        {"Set parametric variables", "Set parametric variables", ""},
        {"\nTooltip only", "", "Tooltip only"},
        {"a\nb\nc", "a", "b"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // Both start as "x", so a part that is left unwritten would show.
        CString prompt = "x", tooltip = "x";
        fw::SplitCommandString(c.text, prompt, tooltip);
        EXPECT_EQ(prompt, c.prompt) << c.text;
        EXPECT_EQ(tooltip, c.tooltip) << c.text;
    }
    CString field;
    // Fields count from zero and the empty one before the first break is number 0, which makes
    // ".zelmdl" number 4.
    EXPECT_TRUE(AfxExtractSubString(field, "\nDefault\nMyglView\nzelmdl Files (.zelmdl)\n.zelmdl", 4));
    EXPECT_EQ(field, ".zelmdl");
    // "a\nb" has only the fields 0 and 1.
    EXPECT_FALSE(AfxExtractSubString(field, "a\nb", 2));
}

TEST(StringTableTest, LanguagesFallBackToTheBaseTexts) {
    fw::StringTable& table = fw::StringTable::Instance();
    table.Register(0, {{34034, "OK"}, {34036, "Cancel"}, {35250, "Internal Error"}});
    // The catalogue holds two texts only, so the lookups below meet both a translated id and one
    // that falls back.
    fw::StringCatalogue french(1, fw::ProductVersion{8, 3, 0, 7});
    french.Add({{34036, "Annuler"}, {57345, "Prêt"}});
    table.Register(french);

    CString text;
    EXPECT_TRUE(text.LoadString(57345)) << "CString::LoadString goes through the table";
    EXPECT_EQ(text, "Ready");
    EXPECT_FALSE(table.SetLanguage(3)) << "no Russian catalogue";
    ASSERT_TRUE(table.SetLanguage(1));
    EXPECT_EQ(table.Load(34036), "Annuler");
    EXPECT_EQ(table.Load(57345), "Prêt");
    EXPECT_EQ(table.Load(34034), "OK") << "missing in French: the base text";
    // An unknown id gives an empty text from Load, whereas LoadString reports failure and leaves
    // its string alone.
    EXPECT_EQ(table.Load(99999), "");
    text = "unchanged";
    EXPECT_FALSE(text.LoadString(99999));
    EXPECT_EQ(text, "unchanged");
    CString prompt, tooltip;
    EXPECT_FALSE(fw::LoadCommandStrings(99999, prompt, tooltip));
    // Back to the base language, for the checks below and for later tests that use the same table.
    table.SetLanguage(0);
    EXPECT_EQ(table.Load(34036), "Cancel");
    EXPECT_NE(table.Load(AFX_IDP_PARSE_REAL).Find("enter a number"), -1);

    fw::StringCatalogue got;
    ASSERT_TRUE(table.GetCatalogue(1, got));
    EXPECT_TRUE(got.GetVersion().SameRelease(fw::ProductVersion{8, 3, 0, 9}));
    EXPECT_FALSE(got.GetVersion().SameRelease(fw::ProductVersion{8, 3, 1, 7}));
}

TEST(StringTableTest, ProductVersionText) {
    struct Case {
        const char* text;
        bool ok;
        fw::ProductVersion version;
    };
    // One to four numbers are accepted and missing ones become zero. A fifth number, an empty
    // part, a letter, an empty text and a number that is too large are refused.
    const Case cases[] = {
        {"8.3.0.9", true, {8, 3, 0, 9}},
        {"8.3", true, {8, 3, 0, 0}},
        {"10", true, {10, 0, 0, 0}},
        {"8.3.0.9.1", false, {}},
        {"8..3", false, {}},
        {"8.3a", false, {}},
        {"", false, {}},
        {"99999999", false, {}},
    };
    for (const Case& c : cases) {
        // Starts with ones, so the zeros expected for "8.3" must have been written by Parse.
        fw::ProductVersion v{1, 1, 1, 1};
        EXPECT_EQ(fw::ProductVersion::Parse(c.text, v), c.ok) << c.text;
        // After a refusal only the result is checked, not what v holds.
        if (c.ok) {
            EXPECT_EQ(v, c.version) << c.text;
        }
    }
    EXPECT_EQ(fw::ProductVersion({8, 3, 0, 9}).ToString(), "8.3.0.9");
}

} // namespace
