/*
 * Checks how a preference text becomes an editor command and how a program is started from a list
 * of words. SplitCommandWords cuts the text, EditorCommand puts the file behind the words as the
 * last one, and StartProgram takes such a list; only its test starts a real program.
 */
#include "fw/Process.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "TempFolder.h"
#include "fw/Diagnostics.h"
#include "fw/FileSystem.h"

using Words = std::vector<std::string>;

TEST(ProcessTest, PreferenceSplitsIntoWordsWithoutAShell) {
    // Double quotes group words and disappear, and an empty pair gives an empty word. Backslashes
    // and shell characters are ordinary text.
    const std::vector<std::pair<const char*, Words>> cases = {
        {"gedit", {"gedit"}},
        {"  code   --wait\t-n ", {"code", "--wait", "-n"}},
        {"\"/opt/My Editor/ed\" -x", {"/opt/My Editor/ed", "-x"}},
        {"ed $(rm -rf ~); `id` | tee >x", {"ed", "$(rm", "-rf", "~);", "`id`", "|", "tee", ">x"}},
        {"C:\\Tools\\ed.exe", {"C:\\Tools\\ed.exe"}},
        {"a \"\" b", {"a", "", "b"}},
        {"", {}},
    };
    for (const auto& [text, words] : cases)
        EXPECT_EQ(fw::SplitCommandWords(text), words) << text;
}

TEST(ProcessTest, EditorCommandFromPreference) {
    const char* visual = std::getenv("VISUAL");
    const char* editor = std::getenv("EDITOR");
    // Copies, because setenv may invalidate what getenv returned; the pointers are only tested for
    // null afterwards.
    const std::string savedVisual = visual ? visual : "", savedEditor = editor ? editor : "";

    setenv("VISUAL", "myvis -w", 1);
    setenv("EDITOR", "myed", 1);
    // "notepad", in either spelling, and an empty preference mean no choice: VISUAL is used, then
    // EDITOR, then xdg-open.
    EXPECT_EQ(fw::EditorCommand("notepad", "/out/a b.nc"), (Words{"myvis", "-w", "/out/a b.nc"}));
    EXPECT_EQ(fw::EditorCommand("NOTEPAD.EXE", "/x"), (Words{"myvis", "-w", "/x"}));
    EXPECT_EQ(fw::EditorCommand("", "/x"), (Words{"myvis", "-w", "/x"}));
    EXPECT_EQ(fw::EditorCommand("kate -b", "/o/x; rm -rf /.nc"), (Words{"kate", "-b", "/o/x; rm -rf /.nc"}));
    // "./" keeps the editor from taking a file name with a leading dash for an option.
    EXPECT_EQ(fw::EditorCommand("kate", "-rf.nc"), (Words{"kate", "./-rf.nc"}));
    unsetenv("VISUAL");
    EXPECT_EQ(fw::EditorCommand("notepad", "/x"), (Words{"myed", "/x"}));
    unsetenv("EDITOR");
    EXPECT_EQ(fw::EditorCommand("notepad", "/x"), (Words{"xdg-open", "/x"}));

    // A variable that was not set before needs no step, since the test has already unset it.
    if (visual) setenv("VISUAL", savedVisual.c_str(), 1);
    if (editor) setenv("EDITOR", savedEditor.c_str(), 1);
}

class StartProgramTest : public TempFolderTest {};

TEST_F(StartProgramTest, ArgumentsArriveUntouched) {
    // A shell would run the substitution and split the name; an argument vector creates this one file.
    const std::string name = Path("out $(touch injected); x.nc");
    ASSERT_TRUE(fw::StartProgram({"touch", name}));
    // The program may still be running when StartProgram returns, so this waits up to 500 x 10 ms,
    // five seconds.
    for (int i = 0; i < 500 && !fw::PathExists(name.c_str()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fw::PathExists(name.c_str()));
    EXPECT_FALSE(fw::PathExists(Path("injected").c_str()));
    EXPECT_FALSE(fw::PathExists("injected"));

    fw::DiagnosticsCapture capture;
    int err = 0;
    EXPECT_FALSE(fw::StartProgram({"no-such-program-zel83"}, &err));
    EXPECT_NE(err, 0);
    EXPECT_NE(capture.Text().find("no-such-program-zel83"), std::string::npos);
    EXPECT_FALSE(fw::StartProgram({}));
}
