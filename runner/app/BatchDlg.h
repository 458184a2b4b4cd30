// The batch dialog: many APT/CL files, one post-processor project, an output folder and the input
// type; Start posts them and can write the batch script.
#pragma once

#include "core/RunnerApplication.h"

#include "ui/DialogBase.h"

#include <vector>

inline constexpr int IDC_BATCH_FILES = 1040;
inline constexpr int IDC_BATCH_SELECT = 1041;
inline constexpr int IDC_BATCH_OUTPUT_FOLDER = 1017;
inline constexpr int IDC_BATCH_BROWSE_FOLDER = 1003;
inline constexpr int IDC_BATCH_POST = 1018;
inline constexpr int IDC_BATCH_BROWSE_POST = 1029;
inline constexpr int IDC_BATCH_TYPE = 1020;
inline constexpr int IDC_BATCH_RUN = 1031;
inline constexpr int IDC_BATCH_SCRIPT = 1032;
inline constexpr int IDC_BATCH_PROGRESS = 1033;
inline constexpr int IDC_BATCH_DISPLAY = 1039;

class CMyOpenDlg : public CDialogBase {
public:
    CMyOpenDlg(wxWindow* parent, runner::RunnerApplication& app);

    // The files chosen, kept while the program runs.
    static std::vector<CString>& Selection();
    void SelectFiles();
    void OnSelectOutputFolder();
    void OnBrowseProject();
    // Start: true keeps the dialog open.
    bool OnFileNameOK();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void ShowSelection();
    runner::RunnerApplication& m_app;
};
