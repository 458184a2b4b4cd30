/*
 * Tests the file and folder requests without a dialog. A ScriptedFileRequests object answers
 * AskFile and AskFolder for as long as it lives, taking its prepared answers in order and
 * recording the requests it gets. The tests fill a request, ask, and then read the result back
 * from that same request; filter texts are checked separately, by parsing alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/FileRequest.h"

namespace {

std::vector<std::string> Strings(const std::vector<CString>& v) {
    std::vector<std::string> out;
    for (const CString& s : v)
        out.push_back(s.str());
    return out;
}

TEST(FileRequestTest, FilterTextsInTheirThreeForms) {
    // The embedded zeros separate the fields here, and an empty field ends the list, as the
    // doubled bar does in the first case.
    const char block[] = "Object Files (*.obj)\0*.obj\0All Files (*.*)\0*.*\0\0";
    struct Case {
        const char* what;
        std::vector<fw::FileFilter> filters;
    };
    const Case cases[] = {
        {"bars", fw::ParseFilterText("Object Files (*.obj)|*.obj|All Files (*.*)|*.*||", '|')},
        {"line breaks", fw::ParseFilterText("Object Files (*.obj)\n*.obj\nAll Files (*.*)\n*.*\n\n", '\n')},
        {"no closing field", fw::ParseFilterText("Object Files (*.obj)|*.obj|All Files (*.*)|*.*", '|')},
        {"zero characters", fw::ParseFilterBlock(block)},
    };
    for (const Case& c : cases) {
        // An assertion, since the lines below index two entries.
        ASSERT_EQ(c.filters.size(), 2u) << c.what;
        EXPECT_EQ(c.filters[0].text, "Object Files (*.obj)") << c.what;
        EXPECT_EQ(c.filters[0].pattern, "*.obj") << c.what;
        EXPECT_EQ(c.filters[1].pattern, "*.*") << c.what;
    }
    EXPECT_EQ(fw::ParseFilterText("Lonely|", '|').size(), 0u) << "a text without a pattern is dropped";
    EXPECT_EQ(fw::ParseFilterText(nullptr, '|').size(), 0u);
}

TEST(FileRequestTest, SaveAppendsTheDefaultExtensionToBareNames) {
    struct Case {
        bool open;
        const char* defaultExt;
        const char* chosen;
        const char* path;
    };
    // The dot in the default extension is optional, "mill.old" keeps the ending it has, an empty
    // default adds nothing, and a request to open leaves "mill" as it is.
    const Case cases[] = {
        {false, "zelmdl", "mill", "/m/mill.zelmdl"},  {false, ".zelmdl", "mill", "/m/mill.zelmdl"},
        {false, "zelmdl", "mill.old", "/m/mill.old"}, {false, "", "BASE", "/m/BASE"},
        {true, "zelmdl", "mill", "/m/mill"},
    };
    for (const Case& c : cases) {
        // Created anew for each case, so no answer is left over for the next one.
        fw::ScriptedFileRequests answers;
        answers.Choose("/m", {c.chosen});
        fw::FileRequest request;
        request.open = c.open;
        request.defaultExt = c.defaultExt;
        ASSERT_TRUE(fw::AskFile(request)) << c.chosen;
        EXPECT_EQ(request.GetPathName(), c.path) << c.chosen;
    }
}

TEST(FileRequestTest, MultipleSelectionFilterAndChoiceComeBack) {
    fw::ScriptedFileRequests answers;
    // Three answers for four requests: the import, the single file, the cancelled one, and a last
    // request that finds the script used up. The two numbers after the names are the filter and
    // the choice that come back with the import.
    answers.Choose("/cam", {"a.stl", "b.stl"}, 1, 1).Choose("/cam", {"a.apt", "b.apt"}).Cancel();

    fw::FileRequest import;
    import.flags |= OFN_ALLOWMULTISELECT;
    import.title = "File Import";
    import.filters = fw::ParseFilterText("STL Files (*.stl)|*.stl|Zel Sor Files (*.sor)|*.sor||", '|');
    import.choiceLabel = "File Units:";
    import.choiceItems = {"MM", "INCH"};
    import.choiceOnlyForFilter = 1;
    ASSERT_TRUE(fw::AskFile(import));
    EXPECT_EQ(Strings(import.GetPathNames()), (std::vector<std::string>{"/cam/a.stl", "/cam/b.stl"}));
    EXPECT_EQ(import.filterIndex, 1);
    // The choice counts from zero, so 1 is the second item.
    EXPECT_EQ(import.choiceIndex, 1) << "INCH";
    EXPECT_TRUE(import.ShowsChoiceFor(1));
    EXPECT_FALSE(import.ShowsChoiceFor(2));
    // With several files chosen, extension and title are those of the first, "a.stl".
    EXPECT_EQ(import.GetFileExt(), "stl");
    EXPECT_EQ(import.GetFileTitle(), "a");

    fw::FileRequest single; // no multi-select: only the first name counts
    ASSERT_TRUE(fw::AskFile(single));
    // The script offers two names here too; without OFN_ALLOWMULTISELECT the second is dropped.
    EXPECT_EQ(Strings(single.GetPathNames()), (std::vector<std::string>{"/cam/a.apt"}));

    fw::FileRequest cancelled;
    EXPECT_FALSE(fw::AskFile(cancelled));
    EXPECT_EQ(cancelled.GetPathName(), "");
    fw::FileRequest unscripted;
    EXPECT_FALSE(fw::AskFile(unscripted)) << "a used-up script cancels";

    // Cancelled and unscripted requests are recorded as well.
    ASSERT_EQ(answers.FileRequests().size(), 4u);
    EXPECT_EQ(answers.FileRequests()[0].title, "File Import");
    EXPECT_TRUE(answers.FileRequests()[0].names.empty()) << "recorded before the answer";
}

TEST(FileRequestTest, FoldersAndNoHandler) {
    {
        fw::ScriptedFileRequests answers;
        answers.ChooseFolder("/out").Cancel();
        fw::FolderRequest request;
        request.title = "Select Output Folder";
        EXPECT_TRUE(fw::AskFolder(request));
        EXPECT_EQ(request.folder, "/out");
        EXPECT_FALSE(fw::AskFolder(request));
        EXPECT_EQ(request.folder, "") << "a cancelled browser empties the result";
    }
    // The inner block has ended and taken its handler with it. Were one still bound, the two
    // checks below would not show the case of having none.
    ASSERT_EQ(fw::GetFileRequestHandler(), nullptr);
    fw::FileRequest request;
    fw::FolderRequest folder;
    EXPECT_FALSE(fw::AskFile(request)) << "nobody to ask: cancelled";
    EXPECT_FALSE(fw::AskFolder(folder));
}

} // namespace
