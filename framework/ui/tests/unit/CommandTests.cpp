/*
 * Checks the command registry, the numbered messages sent to an event handler, and the mapping
 * between program command ids and wx ids. Prompts and tooltips come either from the registered
 * command itself or from the shared string table, where a newline parts the prompt from the
 * tooltip.
 */
#include "ui/Commands.h"

#include "fw/StringTable.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandRegistry, PromptAndTooltipFromTheCommandString) {
    fw::StringTable::Instance().Register(0, {{34112, "Light look\nLight"}, {34113, "Only a prompt"}});
    CCommandRegistry registry;
    registry.Add({34112, "Light", "", "", 3, -1, 0x1});
    // The string of 34113 has no newline and so supplies a prompt only; the tooltip has to come
    // from the command itself.
    registry.Add({34113, "Gray", "", "Own tip", -1, -1, 0x2});
    registry.Add({34114, "Dark", "Given prompt", "", -1, -1, 0x3});

    EXPECT_EQ(registry.GetPrompt(34112), "Light look");
    EXPECT_EQ(registry.GetTooltip(34112), "Light");
    EXPECT_EQ(registry.GetPrompt(34113), "Only a prompt");
    EXPECT_EQ(registry.GetTooltip(34113), "Own tip");
    EXPECT_EQ(registry.GetPrompt(34114), "Given prompt");
    EXPECT_EQ(registry.Find(34112)->smallImage, 3);
    EXPECT_EQ(registry.Find(1), nullptr);
    EXPECT_EQ(registry.GetLabel(1), "");
    EXPECT_EQ(registry.GetIds(), (std::vector<UINT>{34112, 34113, 34114}));
    // The argument is a bit mask: 0x1 & 0x2 is 0, which drops 34112, while 0x2 and 0x3 both have
    // the bit.
    EXPECT_EQ(registry.GetIds(0x2), (std::vector<UINT>{34113, 34114}));
}

TEST(UserMessages, SentMessageReturnsTheHandlersResultAndIsNumbered) {
    wxEvtHandler frame;
    WPARAM gotW = 0;
    LPARAM gotL = 0;
    BindMessage(&frame, 0x464, [&](WPARAM w, LPARAM l) {
        gotW = w;
        gotL = l;
        return LRESULT{42};
    });
    EXPECT_EQ(SendMessage(&frame, 0x464, 2, -7), 42);
    EXPECT_EQ(gotW, 2u);
    EXPECT_EQ(gotL, -7);
    // Another number reaches no handler.
    EXPECT_EQ(SendMessage(&frame, 0x465, 1, 1), 0);
    EXPECT_EQ(gotW, 2u);
    EXPECT_EQ(SendMessage(nullptr, 0x464), 0);
}

TEST(CommandIds, ProgramCommandsMapIntoTheToolkitRangeAndBack) {
    for (UINT id :
         {0x8000u, 32859u, 34112u, 35291u, 0xDFFFu, 0xE000u, 57600u, 57616u, 57664u, 57670u, 0xE7FEu}) {
        const int wx = WxCommandId(id);
        EXPECT_GE(wx, 0x1800) << id;
        EXPECT_LT(wx, 0x7FFF) << id;
        // wxWidgets keeps 4999 to 5999 for its own stock ids, so a mapped command must not land
        // there.
        EXPECT_FALSE(wx >= 4999 && wx <= 5999) << id;
        EXPECT_EQ(CommandIdFromWx(wx), id);
    }
    // Control ids stay as they are.
    for (UINT id : {1u, 389u, 1153u, 2437u, 2900u})
        EXPECT_EQ(WxCommandId(id), static_cast<int>(id));
}

} // namespace
