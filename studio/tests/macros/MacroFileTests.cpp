// The macro export file against its golden copy, and the syntax file written, read back and read
// with damaged or foreign blocks.
#include "MacroFixture.h"

#include "macros/MacroFiles.h"
#include "macros/MacroTools.h"

#include "../StudioTestFolder.h"

#include <cstdlib>

using namespace quintar;

namespace {

class MacroFiles : public MacroFixture {
protected:
    MacroFiles() {
        // The expected header shows kWhen as 14:07, which holds on each machine only with the zone
        // set to UTC; tzset makes the C library take up the new TZ.
        setenv("TZ", "UTC", 1);
        tzset();
        coolnt = Macro("COOLNT/*");
        goTo = Macro("GOTO/*");
    }
    static constexpr std::time_t kWhen = 1767622020; // Monday, January 05, 2026  (14:07) UTC
    ZelMacro* coolnt = nullptr;
    ZelMacro* goTo = nullptr;
};

TEST_F(MacroFiles, ExportMatchesTheGoldenFile) {
    const std::string text = MacroExportText("mill3x", {coolnt, goTo}, kWhen);
    EXPECT_EQ(text, StudioTestFolder::Read(GOLDEN_DIR "/export_coolnt_goto.txt"));
    // With no macros to write, the export is the bare header.
    EXPECT_EQ(MacroExportText("mill3x", {}, kWhen), MacroFileHeader("mill3x", kWhen));
    // The first 61 characters are not compared here; the rest starts with the line break after
    // them and ends in a row of 61 asterisks.
    EXPECT_EQ(MacroFileHeader("mill3x", kWhen).substr(61),
              "\r\nProject Name :  mill3x\r\nExport Date/Time : Monday, January 05, 2026  (14:07)\r\n" +
                  std::string(61, '*') + "\r\n");
}

TEST_F(MacroFiles, SyntaxExportThenImportGivesTheSameLinesAndChecks) {
    ApplySyntaxText(Context(), coolnt, "COOLNT/ON\r\nCOOLNT/OFF,[FLOOD]", true);
    ApplySyntaxText(Context(), goTo, "", false);
    const std::string text = MacroSyntaxText("mill3x", {coolnt, goTo}, kWhen);
    EXPECT_EQ(text, StudioTestFolder::Read(GOLDEN_DIR "/syntax_coolnt_goto.txt"));
    // Both macros get the opposite of what the text holds, otherwise the expectations below would
    // pass even if the import did nothing.
    ApplySyntaxText(Context(), coolnt, "OTHER/X", false);
    ApplySyntaxText(Context(), goTo, "GOTO/x,y,z", true);
    // Applying syntax marks the document as modified, so the flag is cleared to show that the
    // import sets it too.
    doc.SetModifiedFlag(false);
    const SyntaxImportResult r = ImportSyntaxText(Context(), text);
    EXPECT_EQ(r.macros, 2);
    EXPECT_TRUE(r.unknown.empty());
    EXPECT_TRUE(r.ignoredLines.empty());
    EXPECT_EQ(SyntaxTextOf(coolnt), "COOLNT/ON\r\nCOOLNT/OFF,[FLOOD]\r\n");
    EXPECT_TRUE(coolnt->flags & ZM_SYNTAX);
    EXPECT_EQ(SyntaxTextOf(goTo), "");
    EXPECT_FALSE(goTo->flags & ZM_SYNTAX);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(MacroSyntaxText("mill3x", {coolnt, goTo}, kWhen), text);
}

TEST_F(MacroFiles, ForeignBlocksLowerCaseKeysAndDamagedLines) {
    // Applied text is upper-cased, which is why X,Y,Z is expected at the end, while imported lines
    // such as coolnt/on keep their case.
    ApplySyntaxText(Context(), goTo, "GOTO/x,y,z", true);
    const std::string text = "MACRO=NOSUCH/*\r\nCHECK=1\r\nSYNTAX=NOSUCH/A\r\n"
                             "macro=COOLNT/*\r\nsyntax=COOLNT/LOWER\r\n"
                             "MACRO=COOLNT/*\r\nCHECK=00\r\nSYNTAX=coolnt/on\r\n"
                             "this line is damaged\r\n"
                             "SYNTAX=COOLNT/OFF\r\n";
    const SyntaxImportResult r = ImportSyntaxText(Context(), text);
    EXPECT_EQ(r.macros, 1);
    EXPECT_EQ(r.unknown, (std::vector<std::string>{"NOSUCH/*"}));
    EXPECT_EQ(r.ignoredLines, (std::vector<int>{4, 5}));
    EXPECT_EQ(SyntaxTextOf(coolnt), "coolnt/on\r\nCOOLNT/OFF\r\n"); // taken as they stand
    EXPECT_TRUE(coolnt->flags & ZM_SYNTAX);                         // "00" is not "0"
    EXPECT_EQ(SyntaxTextOf(goTo), "GOTO/X,Y,Z\r\n");                // not named: untouched
    const std::string summary = DescribeSyntaxImport(r);
    EXPECT_NE(summary.find("NOSUCH/*"), std::string::npos);
    EXPECT_NE(summary.find("4 5"), std::string::npos);
    EXPECT_EQ(DescribeSyntaxImport(SyntaxImportResult()), "");
}

} // namespace
