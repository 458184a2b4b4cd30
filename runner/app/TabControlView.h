// The runner's one view: a tab window with the Postprocess, Controller Emulation and ISO
// Conversion pages, and the Batch Processing and Preferences commands.
#pragma once

#include "ui/DocView.h"

class CTabWnd;
class CPostPro;
class CPostRev;
class CPostConv;
class wxPanel;

class CRunnerDoc : public CDocBase {};

class CTabControlView : public CViewBase {
public:
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnInitialUpdate() override;
    // Batch Processing and Preferences are refused while a run is in progress.
    void OnBatchProcessing();
    void OnPreferences();
    // The unify tool's results.
    void SetProjects(const CString& post, const CString& emulator);

    CTabWnd* TabWindow() const { return m_tabs; }
    CPostPro* PostProcessPage() const { return m_postPro; }
    CPostRev* EmulationPage() const { return m_postRev; }
    CPostConv* ConversionPage() const { return m_postConv; }

protected:
    // The frame's title is the program's name alone, without the document's.
    void OnChangeFilename() override;

private:
    wxPanel* m_panel = nullptr;
    CTabWnd* m_tabs = nullptr;
    CPostPro* m_postPro = nullptr;
    CPostRev* m_postRev = nullptr;
    CPostConv* m_postConv = nullptr;
};
