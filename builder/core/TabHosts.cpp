/*
 * Runs a set of tab pages of which one is on show, and keeps CurrentPage in step with the header.
 * A page change comes either from a tab click through OnSelChange or from code through SelectPage.
 * Subclasses hook into page creation and into the moment after a click has shown a page. The
 * assembly and measure hosts also publish themselves in global pointers while they exist.
 */
#include "core/TabHosts.h"

#include "vexel/3dWorld.h"

namespace dravik {

CTabAssemblyCtrl* CurrentAssemblyTabHost = nullptr;
CTabCalculatorCtrl* CurrentMeasureTabHost = nullptr;

const char* const kAssemblyTabLabels[6] = {"Face & Point", "3 Points", "2 Points", "Part / Tool", "Chid & Parent",
                                           "Wire"};
const char* const kCalculatorTabLabels[4] = {"Distance", "Circle", "Sphere", "Plane"};
const char* const kCopyTabLabels[2] = {"Circle", "Matrix"};

// PageCount reads the member Pages, not the parameter that was moved from. This relies on Pages
// being declared before PageCount.
CTabCtrl::CTabCtrl(std::vector<std::unique_ptr<CTabPage>> pages)
    : Pages(std::move(pages)), PageCount(static_cast<int>(Pages.size())) {}

TabRect CTabCtrl::PageRect(const TabRect& r, const TabRect& c) {
    TabRect out;
    out.left = r.left;
    out.top = r.bottom + 1;
    // The right and bottom edges end up one short of the client area. An item (2, 2, 60, 20) in a
    // client area (0, 0, 300, 200) gives the page (2, 21, 299, 199).
    out.right = out.left + (c.right - r.left - 1);
    out.bottom = out.top + (c.bottom - out.top - 1);
    return out;
}

void CTabCtrl::ShowOnly(int index) {
    for (int i = 0; i < PageCount; ++i)
        Pages[i]->ShowPage(i == index);
}

// The windows must exist before they are shown and placed. Without a header the first page is
// still shown, but none is positioned.
void CTabCtrl::CreatePages() {
    BeforeCreatePages();
    CurrentPage = 0;
    for (auto& page : Pages)
        page->CreatePageWindow();
    AfterCreatePages();
    ShowOnly(0);
    PositionPages();
}

void CTabCtrl::PositionPages() {
    if (!m_header || PageCount == 0)
        return;
    const TabRect rect = PageRect(m_header->ItemRect(0), m_header->ClientRect());
    for (int i = 0; i < PageCount; ++i) {
        Pages[i]->MovePage(rect, i == CurrentPage);
        Pages[i]->ShowPage(i == CurrentPage);
    }
}

void CTabCtrl::OnSelChange() {
    if (!m_header)
        return;
    const int focused = m_header->GetCurFocus();
    // Besides rejecting bad indexes, this stops a notification for the page already on show from
    // resetting its pick steps.
    if (focused == CurrentPage || focused < 0 || focused >= PageCount)
        return;
    Pages[CurrentPage]->ShowPage(false);
    CurrentPage = focused;
    Pages[CurrentPage]->ShowPage(true);
    Pages[CurrentPage]->FocusPage();
    PageShown();
}

CTabAssemblyCtrl::CTabAssemblyCtrl(std::vector<std::unique_ptr<CTabPage>> pages) : CTabCtrl(std::move(pages)) {
    CurrentAssemblyTabHost = this;
}

CTabAssemblyCtrl::~CTabAssemblyCtrl() {
    // A newer host may have registered since; in that case its pointer must survive the end of
    // this one.
    if (CurrentAssemblyTabHost == this)
        CurrentAssemblyTabHost = nullptr;
}

void CTabAssemblyCtrl::SelectPage(int index) {
    if (index < 0 || index >= PageCount)
        return;
    // Unlike a click, selecting the page already on show is carried out and puts it back to its
    // first pick step.
    Pages[CurrentPage]->ShowPage(false);
    // CurrentPage has to change before SetCurFocus, or the notification it causes would switch the
    // page a second time.
    CurrentPage = index;
    Pages[CurrentPage]->ShowPage(true);
    Pages[CurrentPage]->OnTabSelected();
    // The control's notification then reaches OnSelChange, which finds nothing left to do.
    if (m_header)
        m_header->SetCurFocus(index);
}

CTabCalculatorCtrl::CTabCalculatorCtrl(std::vector<std::unique_ptr<CTabPage>> pages) : CTabCtrl(std::move(pages)) {
    CurrentMeasureTabHost = this;
}

CTabCalculatorCtrl::~CTabCalculatorCtrl() {
    if (CurrentMeasureTabHost == this)
        CurrentMeasureTabHost = nullptr;
}

static std::vector<std::unique_ptr<CTabPage>> TwoPages(std::unique_ptr<CCopyTabPage> a,
                                                       std::unique_ptr<CCopyTabPage> b) {
    // The pages are pushed one by one because an initializer list would have to copy the
    // unique_ptrs.
    std::vector<std::unique_ptr<CTabPage>> pages;
    pages.push_back(std::move(a));
    pages.push_back(std::move(b));
    return pages;
}

// Accepting only copy pages is what makes the static_cast in CopyPage valid.
CTabCobyObjCtrl::CTabCobyObjCtrl(std::unique_ptr<CCopyTabPage> circle, std::unique_ptr<CCopyTabPage> matrix)
    : CTabCtrl(TwoPages(std::move(circle), std::move(matrix))) {}

void CTabCobyObjCtrl::BeforeCreatePages() {
    if (m_world)
        m_world->SetOldSeletedObj(nullptr);
}

void CTabCobyObjCtrl::AfterCreatePages() { CopyPage(0).CopyMode = 1; }

void CTabCobyObjCtrl::PageShown() {
    // Mode 1 stands for the circle page and 2 for the matrix page. Both pages get the same value,
    // so either can tell which one is on show.
    const int mode = CurrentPage == 0 ? 1 : 2;
    CopyPage(0).CopyMode = mode;
    CopyPage(1).CopyMode = mode;
}

} // namespace dravik
