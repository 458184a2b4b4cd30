// The three run pages of the runner's window without their controls: the fields each page shows,
// its pickers and its Execute. The window's pages copy their controls into these fields before a
// handler ("take the fields") and show them again afterwards.
#pragma once

#include "core/RunnerApplication.h"

#include "fw/String.h"

#include "zelapi.h"

#include <vector>

namespace runner {

// How Execute ended.
enum class ExecuteResult {
    NotRun, // a field was empty, the user kept an existing output, or a run was on already
    Failed, // the engine's run (or one of the two runs) failed or was stopped
    Succeeded,
};

class PostProcessPage {
public:
    PostProcessPage(GlVar context, RunnerApplication& app);

    // The recent projects into the list, the first as project; the engine's type selected.
    void Init();
    void BrowseProject();
    void BrowseInput();
    void BrowseOutput();
    void BrowseList();
    void StoreInputType();
    void LoadInputType();
    void SetProject(const CString& name);
    ExecuteResult Execute();

    // Fields.
    int display = 1;
    int typeIndex = 0;
    CString projectText; // the editable "Postprocessor" list's text: the project that runs
    std::vector<CString> recentProjects;
    CString input;
    CString output;
    CString listName;
    int listFlag = 0;

    int CldataType() const { return m_type; }
    int FilterIndex() const { return m_filterIndex; }

private:
    GlVar m_ctx;
    RunnerApplication& m_app;
    int m_type = 4;
    int m_kind = 0;
    int m_filterIndex = 1;
    bool m_firstPick = true;
};

class EmulationPage {
public:
    explicit EmulationPage(GlVar context);

    void Init();
    void BrowseEmulator();
    void BrowseInput();
    void BrowseOutput();
    void StoreInputType();
    void LoadInputType();
    void SetProject(const CString& name);
    ExecuteResult Execute();

    int display = 0;
    int typeIndex = 0;
    CString project;
    CString input;
    CString output;

    int CldataType() const { return m_type; }

private:
    GlVar m_ctx;
    int m_type = 4;
    int m_kind = 0;
};

class ConversionPage {
public:
    explicit ConversionPage(GlVar context);

    void Init();
    void BrowseEmulator();
    void BrowseInput();
    void BrowsePost();
    void BrowseOutput();
    // The emulator writes general APT into a private temporary folder, the post-processor reads it;
    // the folder is removed afterwards and the post does not run when the emulator failed.
    ExecuteResult Execute();

    int display = 0;
    CString emulator;
    CString input;
    CString post;
    CString output;

    // The intermediate file of the last Execute (removed by then); empty before.
    const CString& LastIntermediate() const { return m_lastIntermediate; }

private:
    GlVar m_ctx;
    CString m_lastIntermediate;
};

// The output proposal of the conversion page: folder, input stem, "-cnv" and "." + extension.
CString ConversionOutputName(const CString& folder, const CString& pickedPath, const CString& extension);

} // namespace runner
