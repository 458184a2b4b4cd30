/*
 * Checks that CaptionTextToMarkup turns backspace characters into opening and closing bold tags in
 * turn, escapes markup characters, and closes a bold run left open.
 */
#include "ui/CaptionBar.h"

#include <gtest/gtest.h>

TEST(CaptionTextToMarkup, BoldMarkersAndEscaping) {
    const struct {
        const char* text;
        const char* markup;
    } cases[] = {
        {"Debugging \bMILL.prj\b", "Debugging <b>MILL.prj</b>"},
        {"a<b> & \"c\"", "a&lt;b&gt; &amp; &quot;c&quot;"},
        {"\bopen", "<b>open</b>"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaptionTextToMarkup(c.text), wxString::FromUTF8(c.markup)) << c.text;
}
