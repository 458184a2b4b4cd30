// The three run pages of the tab view: controls over the page models of the core. Every handler
// takes the fields into the model, runs the model's handler and shows the values again.
#pragma once

#include "core/RunPages.h"

#include "ui/AnchoredPanel.h"

class wxCommandEvent;

// Ids shared by the page templates.
inline constexpr int IDC_PROJECT = 1000;
inline constexpr int IDC_INPUT = 1001;
inline constexpr int IDC_OUTPUT = 1002;
inline constexpr int IDC_BROWSE_PROJECT = 1003;
inline constexpr int IDC_BROWSE_INPUT = 1004;
inline constexpr int IDC_BROWSE_OUTPUT = 1005;
inline constexpr int IDC_DISPLAY = 1009;
inline constexpr int IDC_EXECUTE = 1010;
inline constexpr int IDC_CANCEL = 1011;
inline constexpr int IDC_LIST_NAME = 1012;
inline constexpr int IDC_BROWSE_LIST = 1013;
inline constexpr int IDC_INPUT_TYPE = 1019;
inline constexpr int IDC_LIST_FLAG = 1020;
inline constexpr int IDC_POSTPROCESSOR = 1021;
inline constexpr int IDC_CNV_POST = 1012;
inline constexpr int IDC_CNV_BROWSE_POST = 1013;
inline constexpr int IDC_CNV_OUTPUT = 1015;
inline constexpr int IDC_CNV_BROWSE_OUTPUT = 1016;
inline constexpr int IDC_CNV_DISPLAY = 1017;

// Execute and Cancel, with the page's Execute disabled during a run.
class CRunPageWnd : public CAnchoredPanel {
public:
    CRunPageWnd(wxWindow* parent, GlVar context);

protected:
    void AddRunButtons(int top);
    virtual void TakeFields() = 0;
    virtual void ShowValues() = 0;
    virtual void Execute() = 0;
    // Runs the handler between taking the fields and showing the values.
    void Handle(const std::function<void()>& handler);

    GlVar m_ctx;
};

class CPostPro : public CRunPageWnd {
public:
    CPostPro(wxWindow* parent, GlVar context, runner::RunnerApplication& app);
    void SetProject(const CString& name);
    runner::PostProcessPage& Model() { return m_page; }

private:
    void TakeFields() override;
    void ShowValues() override;
    void Execute() override;
    runner::PostProcessPage m_page;
};

class CPostRev : public CRunPageWnd {
public:
    CPostRev(wxWindow* parent, GlVar context);
    void SetProject(const CString& name);
    runner::EmulationPage& Model() { return m_page; }

private:
    void TakeFields() override;
    void ShowValues() override;
    void Execute() override;
    runner::EmulationPage m_page;
};

class CPostConv : public CRunPageWnd {
public:
    CPostConv(wxWindow* parent, GlVar context);
    runner::ConversionPage& Model() { return m_page; }

private:
    void TakeFields() override;
    void ShowValues() override;
    void Execute() override;
    runner::ConversionPage m_page;
};
