/*
 * Checks the settings that colour macro text in the editor and the map from marker types to marker
 * numbers. An XML document supplies delimiters, keyword groups, blocks and link prefixes;
 * ColourLine then splits a line into coloured runs with them, and asks an owner callback about
 * words such as variable names. A document that fails to load must leave the earlier settings in
 * force.
 */
#include "ui/EditSettings.h"

#include <gtest/gtest.h>

namespace {

const char* kSettings = R"(<?xml version="1.0"?>
<!-- macro colouring -->
<EditorSettings>
  <WordDelimiters> &#9;&#10;,/?;:"'{}~`%^*()-+=!</WordDelimiters>
  <Keywords colour="0000ff" caseSensitive="true">IF ELSE ENDIF OUTPUT</Keywords>
  <Keywords colour="e00000">GLOBAL SYSTEM</Keywords>
  <Keywords colour="green" caseSensitive="false">abs</Keywords>
  <Block start="&quot;" end="&quot;" colour="darkcyan"/>
  <Hyperlinks colour="0000ff">http:// mailto:</Hyperlinks>
</EditorSettings>)";

TEST(EditSettings, LoadsGroupsBlocksAndLinks) {
    CEditSettings s;
    ASSERT_TRUE(s.LoadXMLSettingsFromBuffer(kSettings));
    ASSERT_EQ(s.GetKeywordGroups().size(), 3u);
    EXPECT_EQ(s.GetKeywordGroups()[0].colour, RGB(0, 0, 255));
    EXPECT_EQ(s.FindKeywordGroup("IF"), 0);
    EXPECT_EQ(s.FindKeywordGroup("if"), -1); // case sensitive
    // The third group is marked as not case sensitive, so "ABS" finds its "abs".
    EXPECT_EQ(s.FindKeywordGroup("ABS"), 2);
    EXPECT_TRUE(s.IsDelimiter('\t'));
    EXPECT_TRUE(s.IsDelimiter('"'));
    // Because the dot is no delimiter, GLOBAL.X stays one word below and reaches the owner whole,
    // instead of matching the keyword GLOBAL.
    EXPECT_FALSE(s.IsDelimiter('.'));
    ASSERT_EQ(s.GetBlocks().size(), 1u);
    EXPECT_EQ(s.GetBlocks()[0].colour, RGB(0, 139, 139));

    // Comment lines and variable names are the owner's; keywords inside the string block are not coloured.
    const std::string line = "IF (GLOBAL.X) OUTPUT \"IF ELSE\" http://x.org/a";
    // The owner answers true and sets the colour to claim a word; on false the keyword groups
    // decide, as for IF and OUTPUT.
    auto owner = [](const std::string& word, int, COLORREF& c) {
        if (word.rfind("GLOBAL.", 0) == 0) {
            c = RGB(192, 0, 0);
            return true;
        }
        return false;
    };
    const auto runs = s.ColourLine(line, owner);
    std::vector<std::string> coloured;
    for (const CEditColourRun& r : runs)
        coloured.push_back(line.substr(static_cast<size_t>(r.start), static_cast<size_t>(r.length)));
    // The runs are not sorted by position: the block comes first, then the link, then the words
    // from left to right. The indexes 1 and 3 used below rely on this order.
    EXPECT_EQ(coloured,
              (std::vector<std::string>{"\"IF ELSE\"", "http://x.org/a", "IF", "GLOBAL.X", "OUTPUT"}));
    EXPECT_TRUE(runs[1].hyperlink);
    EXPECT_EQ(runs[3].colour, RGB(192, 0, 0));
}

TEST(EditSettings, DamagedDocumentsLeaveSettingsUnchanged) {
    CEditSettings s;
    // Gives the settings three groups to lose, so that a partly applied bad document would show in
    // the count.
    ASSERT_TRUE(s.LoadXMLSettingsFromBuffer(kSettings));
    const char* bad[] = {
        "",
        "<EditorSettings><Keywords colour=\"zz\">IF</Keywords></EditorSettings>",
        "<EditorSettings><Keywords>IF</Keyword></EditorSettings>",
        "<EditorSettings><Block start=\"a\"/></EditorSettings>",
        "<Other/>",
        "<EditorSettings>&bogus;</EditorSettings>",
        "<EditorSettings>",
    };
    for (const char* text : bad) {
        CString error;
        EXPECT_FALSE(s.LoadXMLSettingsFromBuffer(text, &error)) << text;
        EXPECT_FALSE(error.IsEmpty()) << text;
        EXPECT_EQ(s.GetKeywordGroups().size(), 3u) << text;
    }
}

TEST(EditMarkerMap, TypesAndDataWordsToMarkerNumbers) {
    CEditMarkerMap map;
    const int enabled = map.MarkerNumber(EDIT_MARKER_BREAKPOINT, 1);
    const int disabled = map.MarkerNumber(EDIT_MARKER_BREAKPOINT, 0);
    const int current = map.MarkerNumber(EDIT_MARKER_CURRENT, 0);
    EXPECT_NE(enabled, disabled);
    // No marker is registered for this type yet. The Register call at the end gives it number 4,
    // the first one free after the four in the mask 0xF.
    EXPECT_EQ(map.MarkerNumber(0x20000, 0), -1);
    EXPECT_EQ(map.MarkerMask(0x30000), (1u << enabled) | (1u << disabled));
    EXPECT_EQ(map.MarkerMask(EDIT_MARKER_ALL), 0xFu);
    const auto pairs = map.Decode((1u << disabled) | (1u << current));
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0], std::make_pair(EDIT_MARKER_BREAKPOINT, DWORD(0)));
    EXPECT_EQ(pairs[1].first, EDIT_MARKER_CURRENT);
    // Registering a known pair again answers its existing number and uses up no new one.
    EXPECT_EQ(map.Register(EDIT_MARKER_BREAKPOINT, 1), enabled);
    EXPECT_EQ(map.Register(0x20000, 5), 4);
}

} // namespace
