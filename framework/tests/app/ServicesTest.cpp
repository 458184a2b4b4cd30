/*
 * Checks small Windows-style services: movable memory blocks, the tick clock, date texts, the busy
 * cursor and the clipboard. The clock and the two hooks are process-wide state, so a test that
 * replaces one puts the default back before it ends. Both hooks are local objects of their test
 * and are unbound while they still exist.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "fw/BusyCursor.h"
#include "fw/Clipboard.h"
#include "fw/Clock.h"
#include "fw/MemBlock.h"

namespace {

TEST(MemBlockTest, ReallocKeepsContentsAndZeroFillsGrowth) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, 16);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 16u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(p[i], 0) << "zero-initialised";
        p[i] = static_cast<unsigned char>(i + 1);
    }
    EXPECT_EQ(GlobalReAlloc(h, 64, GMEM_MOVEABLE | GMEM_ZEROINIT), nullptr) << "a locked block does not move";
    EXPECT_FALSE(GlobalUnlock(h)) << "no lock left";

    struct Step {
        size_t size;
        size_t kept; // leading bytes that must hold 1..kept
    };
    // The steps run on one block, so each starts from what the last one left. Growing to 4096
    // keeps the 16 bytes, shrinking to 8 drops the rest, and size 0 drops everything, so the final
    // 32 bytes must all be zero.
    for (Step s : {Step{4096, 16}, Step{8, 8}, Step{0, 0}, Step{32, 0}}) {
        ASSERT_EQ(GlobalReAlloc(h, s.size, GMEM_MOVEABLE | GMEM_ZEROINIT), h) << s.size;
        EXPECT_EQ(GlobalSize(h), s.size);
        // Locked again after each resize, because the block may have moved and the old pointer
        // would then be invalid.
        p = static_cast<unsigned char*>(GlobalLock(h));
        ASSERT_NE(p, nullptr);
        for (size_t i = 0; i < s.size; ++i)
            EXPECT_EQ(p[i], i < s.kept ? i + 1 : 0) << "size " << s.size << " byte " << i;
        GlobalUnlock(h);
    }
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalSize(nullptr), 0u);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);

    char* copy = fw::HeapStringCopy("notepad", 2);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "notepad");
    // The text ends with its zero at index 7; index 8 lies in the extra room requested by the 2.
    EXPECT_EQ(copy[8], '\0');
    std::free(copy); // the C heap's own release
    EXPECT_EQ(fw::HeapStringCopy(nullptr), nullptr);
}

TEST(ClockTest, ManualClockDrivesTicksAndSleeps) {
    {
        // 0xFFFFFFF0 plus 100 is 0x100000054, which leaves 0x54 in 32 bits; 40 more gives 0x7C.
        // The manual clock rules only while this object lives.
        fw::ManualClock clock(0xFFFFFFF0ull);
        EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
        Sleep(100);
        EXPECT_EQ(GetTickCount(), 0x54u) << "the 32-bit tick count wraps";
        clock.Advance(40);
        EXPECT_EQ(timeGetTime(), 0x7Cu);
    }
    DWORD a = GetTickCount();
    Sleep(2);
    EXPECT_GE(GetTickCount() - a, 2u) << "the steady clock is back";
}

TEST(ClockTest, LocalTimeTextsAreEnglishInAnyLocale) {
    const char* oldTz = std::getenv("TZ");
    // Copied, because setenv may invalidate the text that getenv returned.
    std::string saved = oldTz ? oldTz : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    struct Case {
        std::time_t t;
        const char* longText;
        const char* asc;
    };
    const Case cases[] = {
        {1741356309, "Friday, March 07, 2025  (14:05)", "Fri Mar  7 14:05:09 2025\n"},
        {0, "Thursday, January 01, 1970  (00:00)", "Thu Jan  1 00:00:00 1970\n"},
        {1703980800 + 86399, "Sunday, December 31, 2023  (23:59)", "Sun Dec 31 23:59:59 2023\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fw::FormatLongLocalTime(c.t), c.longText);
        EXPECT_EQ(fw::AscTime(c.t), c.asc);
    }
    if (oldTz)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(BusyCursorTest, OnlyTheOutermostScopeSwitches) {
    struct Hook : fw::BusyCursorHook {
        std::vector<bool> calls;
        void ShowBusyCursor(bool busy) override { calls.push_back(busy); }
    } hook;
    fw::SetBusyCursorHook(&hook);
    {
        CWaitCursor outer;
        {
            CWaitCursor inner;
            EXPECT_EQ(fw::BusyDepth(), 2);
            inner.Restore();
        }
        EXPECT_EQ(fw::BusyDepth(), 1);
    }
    fw::EndBusy(); // unbalanced: ignored
    EXPECT_EQ(fw::BusyDepth(), 0);
    fw::RestoreBusyCursor(); // not busy: nothing
    fw::ShowArrowCursor();
    fw::SetBusyCursorHook(nullptr);
    // In order: outer starts, Restore shows the busy cursor again, outer ends, ShowArrowCursor.
    // The start and end of inner add nothing.
    EXPECT_EQ(hook.calls, (std::vector<bool>{true, true, false, false}));
    CWaitCursor unbound; // without a hook nothing happens
}

TEST(ClipboardTest, TextGoesThroughTheBoundHook) {
    CString text;
    // An empty text counts as no text, so this also clears whatever was stored before.
    fw::SetClipboardText("");
    EXPECT_FALSE(fw::ClipboardHasText());
    EXPECT_TRUE(fw::SetClipboardText("G01 X10"));
    EXPECT_TRUE(fw::ClipboardHasText());
    EXPECT_TRUE(fw::GetClipboardText(text));
    EXPECT_EQ(text, "G01 X10");

    struct Hook : fw::ClipboardHook {
        CString held;
        bool HasText() override { return !held.IsEmpty(); }
        // The comma expression assigns t only when something is held, so a failed call leaves the
        // caller's text alone.
        bool GetText(CString& t) override { return !held.IsEmpty() && (t = held, true); }
        bool SetText(const CString& t) override { return held = t, true; }
    } hook;
    fw::SetClipboardHook(&hook);
    EXPECT_FALSE(fw::ClipboardHasText()) << "the bound clipboard is asked";
    fw::SetClipboardText("M30");
    EXPECT_EQ(hook.held, "M30");
    fw::SetClipboardHook(nullptr);
    // The text stored before binding is still there, since M30 went to the hook alone.
    EXPECT_TRUE(fw::GetClipboardText(text));
    EXPECT_EQ(text, "G01 X10");
}

} // namespace
