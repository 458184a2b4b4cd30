#pragma once
// Tab hosts of the picking tools: a tab control that owns the tool's pages, shows one of them below the
// tab headers and switches pages on a tab click or on request. The assembly and measure hosts register
// themselves so that the view can hand picks to the page on show.

#include <memory>
#include <vector>

class C3dWorld;

namespace dravik {

struct TabRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TabRect&) const = default;
};

// One page of a host; the window side is the page's own business.
class CTabPage {
public:
    virtual ~CTabPage() = default;
    // Creates the page's window as a child of the host.
    virtual void CreatePageWindow() {}
    virtual void ShowPage(bool show) = 0;
    virtual void FocusPage() {}
    // Places the page; onTop puts it at the top of the z-order.
    virtual void MovePage(const TabRect& rect, bool onTop) = 0;
    // Puts the page back to its first pick step.
    virtual void OnTabSelected() {}
};

// The two copy pages keep which of them is on show.
class CCopyTabPage : public CTabPage {
public:
    int CopyMode = 0;
};

// The tab header: its focused item and geometry.
class CTabHeader {
public:
    virtual ~CTabHeader() = default;
    virtual int GetCurFocus() const = 0;
    // Moves the focus (and selection) to a tab; a real control then notifies the owner.
    virtual void SetCurFocus(int index) = 0;
    virtual TabRect ItemRect(int index) const = 0;
    virtual TabRect ClientRect() const = 0;
};

class CTabCtrl {
public:
    explicit CTabCtrl(std::vector<std::unique_ptr<CTabPage>> pages);
    virtual ~CTabCtrl() = default;
    CTabCtrl(const CTabCtrl&) = delete;
    CTabCtrl& operator=(const CTabCtrl&) = delete;

    void SetHeader(CTabHeader* header) { m_header = header; }
    CTabHeader* Header() const { return m_header; }

    void CreatePages();
    void PositionPages();
    void OnSelChange();

    // The page rectangle below the headers of item rectangle r in client rectangle c.
    static TabRect PageRect(const TabRect& r, const TabRect& c);

    std::vector<std::unique_ptr<CTabPage>> Pages;
    int PageCount = 0;
    int CurrentPage = 0;

protected:
    virtual void BeforeCreatePages() {}
    virtual void AfterCreatePages() {}
    virtual void PageShown() = 0;
    void ShowOnly(int index);

    CTabHeader* m_header = nullptr;
};

// Tab labels of the hosts, in page order.
extern const char* const kAssemblyTabLabels[6];
extern const char* const kCalculatorTabLabels[4];
extern const char* const kCopyTabLabels[2];

class CTabAssemblyCtrl : public CTabCtrl {
public:
    explicit CTabAssemblyCtrl(std::vector<std::unique_ptr<CTabPage>> pages);
    ~CTabAssemblyCtrl() override;
    void SelectPage(int index);

protected:
    void PageShown() override { Pages[CurrentPage]->OnTabSelected(); }
};

class CTabCalculatorCtrl : public CTabCtrl {
public:
    explicit CTabCalculatorCtrl(std::vector<std::unique_ptr<CTabPage>> pages);
    ~CTabCalculatorCtrl() override;

protected:
    void PageShown() override { Pages[CurrentPage]->OnTabSelected(); }
};

class CTabCobyObjCtrl : public CTabCtrl {
public:
    // Both pages are copy pages: "Circle", then "Matrix".
    CTabCobyObjCtrl(std::unique_ptr<CCopyTabPage> circle, std::unique_ptr<CCopyTabPage> matrix);
    // The active model's world, whose pick restriction the host lifts; may be null.
    void SetWorld(C3dWorld* world) { m_world = world; }
    CCopyTabPage& CopyPage(int index) const { return static_cast<CCopyTabPage&>(*Pages[index]); }

protected:
    void BeforeCreatePages() override;
    void AfterCreatePages() override;
    void PageShown() override;

private:
    C3dWorld* m_world = nullptr;
};

// The most recently constructed hosts; cleared when that host goes.
extern CTabAssemblyCtrl* CurrentAssemblyTabHost;
extern CTabCalculatorCtrl* CurrentMeasureTabHost;

} // namespace dravik
