// Test and execute runs of the project's post-processor, and the fields of the run panes that the
// frame and the job files read.
#pragma once

#include "core/FrameModel.h"

#include "fw/String.h"

#include "zelapi.h"

#include <functional>

namespace quintar {

class CQuintarDoc;

// The run panes' fields.
struct RunPaneModel {
    // Execute pane.
    CString inputFile;
    CString outputFile;
    CString listFile;
    bool createList = false;
    bool displayOutput = false;
    int lineCount = 0;
    // Test command and test output panes.
    CString testText;
    CString testOutput;
};

// The entry of one typed test line for the engine's global list; empty when the line is skipped.
// PPRINT, PARTNO, DISPLY and INSERT get their text after the slash in double quotes.
CString NormaliseTestLine(const char* line, int emulatorMode);

// The private folder of the test run's "test.apt" and "test.nc": made once per run of the program
// with owner-only access, ending in '/'; empty when none can be made.
CString PrivateRunFolder();

class RunController {
public:
    RunPaneModel panes;
    RunState state;
    PaneToggles toggles;

    // The frame's parts of a run; unset ones do nothing.
    std::function<void()> resetProgress;
    std::function<void()> startDebugRun;      // the debugger's run (arms the engine, runs, returns)
    std::function<void()> saveSceneStates;    // before a run: the machine's object states
    std::function<void()> restoreSceneStates; // after it
    // The editor starts with an argument vector: its words and the output file.
    std::function<bool(const char* editor, const char* path)> openOutput;

    // Command 199; nothing without a project.
    void StartWithoutDebugging(CQuintarDoc* doc);
    // Command 36.
    void StartDebugging(CQuintarDoc* doc);
    // Command 198.
    void StopProcessing(CQuintarDoc* doc);

    void RunTestCommands(CQuintarDoc& doc);
    void RunExecutePane(CQuintarDoc& doc);

    // Around the close of a project by Open and New.
    void SaveRunPaneTexts();
    void RestoreRunPaneTexts();

private:
    void Start(CQuintarDoc& doc);
    CString m_rememberedInput;
    CString m_rememberedOutput;
    CString m_rememberedTest;
};

} // namespace quintar
