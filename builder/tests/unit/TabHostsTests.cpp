// Tab hosts over fake pages and a fake header.
#include "core/TabHosts.h"

#include <gtest/gtest.h>

namespace {

using namespace dravik;

// Kept outside the page, because the host takes ownership of the pages and the test still needs to
// read what happened to them.
struct PageLog {
    bool shown = false;
    int selected = 0, created = 0;
    TabRect rect;
    int pickStep = 0;
};

// The base is a parameter so that the same recording page can serve as a plain tab page and as a
// copy page.
template <class Base> class FakePage : public Base {
public:
    explicit FakePage(PageLog& log) : m_log(log) {}
    void CreatePageWindow() override { ++m_log.created; }
    void ShowPage(bool show) override { m_log.shown = show; }
    void MovePage(const TabRect& rect, bool) override { m_log.rect = rect; }
    // Being selected sends the page back to its first pick step, which makes an unwanted selection
    // visible as a lost pickStep.
    void OnTabSelected() override {
        ++m_log.selected;
        m_log.pickStep = 0;
    }

private:
    PageLog& m_log;
};

class FakeHeader : public CTabHeader {
public:
    explicit FakeHeader(CTabCtrl& host) : m_host(host) {}
    int focus = 0;
    int GetCurFocus() const override { return focus; }
    // As a tab control without button style: the selection follows and the owner is notified.
    void SetCurFocus(int index) override { Click(index); }
    // The focus is changed before the host is notified, because OnSelChange carries no index and
    // the host has to ask the header for it.
    void Click(int index) {
        focus = index;
        m_host.OnSelChange();
    }
    // With tabs ending at 22 and a client area of 300 by 200, pages start at (2, 23) and measure
    // 300 - 2 - 1 = 297 by 200 - 23 - 1 = 176.
    TabRect ItemRect(int) const override { return {2, 2, 60, 22}; }
    TabRect ClientRect() const override { return {0, 0, 300, 200}; }

private:
    CTabCtrl& m_host;
};

// The pages keep references into the vector, so it must not be resized and must outlive them.
std::vector<std::unique_ptr<CTabPage>> Pages(std::vector<PageLog>& logs) {
    std::vector<std::unique_ptr<CTabPage>> pages;
    for (PageLog& log : logs)
        pages.push_back(std::make_unique<FakePage<CTabPage>>(log));
    return pages;
}

TEST(TabHosts, TabClicksSwitchPagesAndRerunTheFirstPickStep) {
    std::vector<PageLog> logs(6);
    CTabAssemblyCtrl host(Pages(logs));
    EXPECT_EQ(CurrentAssemblyTabHost, &host);
    EXPECT_EQ(host.PageCount, 6);
    FakeHeader header(host);
    host.SetHeader(&header);
    host.CreatePages();
    EXPECT_EQ(host.CurrentPage, 0);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(logs[i].created, 1);
        EXPECT_EQ(logs[i].shown, i == 0);
        // Below the headers, one pixel inside the right and bottom edges.
        EXPECT_EQ(logs[i].rect, (TabRect{2, 23, 2 + 297, 23 + 176}));
    }

    // Imitates a pick that is half done; clicking the tab already shown must not throw it away.
    logs[0].pickStep = 2;
    header.Click(0); // the shown tab again
    EXPECT_EQ(logs[0].pickStep, 2);
    EXPECT_EQ(logs[0].selected, 0);

    header.Click(3);
    logs[3].pickStep = 1;
    header.Click(0);
    EXPECT_TRUE(logs[0].shown);
    EXPECT_FALSE(logs[3].shown);
    EXPECT_EQ(logs[0].selected, 1);
    // Coming back from another tab does restart the picking, so the 2 from above is gone.
    EXPECT_EQ(logs[0].pickStep, 0);
    EXPECT_EQ(logs[3].selected, 1);
}

TEST(TabHosts, SelectPageLeavesHeaderPageAndIndexInAgreement) {
    std::vector<PageLog> logs(6);
    CTabAssemblyCtrl host(Pages(logs));
    FakeHeader header(host);
    host.SetHeader(&header);
    host.CreatePages();
    host.SelectPage(4);
    EXPECT_EQ(host.CurrentPage, 4);
    EXPECT_EQ(header.focus, 4);
    EXPECT_TRUE(logs[4].shown);
    EXPECT_FALSE(logs[0].shown);
    // Moving the header also notifies the host, yet the page must be selected once and not twice.
    EXPECT_EQ(logs[4].selected, 1);
}

TEST(TabHosts, CopyHostKeepsBothPagesOnTheShownMode) {
    PageLog circleLog, matrixLog;
    auto circle = std::make_unique<FakePage<CCopyTabPage>>(circleLog);
    auto matrix = std::make_unique<FakePage<CCopyTabPage>>(matrixLog);
    CTabCobyObjCtrl host(std::move(circle), std::move(matrix));
    FakeHeader header(host);
    host.SetHeader(&header);
    host.CreatePages();
    // Mode 1 belongs to the circle page and mode 2 to the matrix page. Each switch is written to
    // both pages, so the hidden one agrees with the shown one.
    EXPECT_EQ(host.CopyPage(0).CopyMode, 1);
    header.Click(1);
    EXPECT_EQ(host.CopyPage(0).CopyMode, 2);
    EXPECT_EQ(host.CopyPage(1).CopyMode, 2);
    EXPECT_EQ(matrixLog.selected, 0); // copy pages are not sent back to a first step
    header.Click(0);
    EXPECT_EQ(host.CopyPage(0).CopyMode, 1);
    EXPECT_EQ(host.CopyPage(1).CopyMode, 1);
}

TEST(TabHosts, RegistrationsNameTheLatestHostAndClearWhenItGoes) {
    std::vector<PageLog> a(4), b(4);
    auto first = std::make_unique<CTabCalculatorCtrl>(Pages(a));
    {
        CTabCalculatorCtrl second(Pages(b));
        EXPECT_EQ(CurrentMeasureTabHost, &second);
        // The registration is cleared only by the host it names, so destroying the older host
        // while the second is registered changes nothing.
        first.reset(); // an older host going leaves the newer registration
        EXPECT_EQ(CurrentMeasureTabHost, &second);
    }
    // The second host was the registered one, and leaving its scope empties the pointer.
    EXPECT_EQ(CurrentMeasureTabHost, nullptr);
}

} // namespace
