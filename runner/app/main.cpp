// sundrel: with arguments it runs one job from the command line and ends without a window (no
// display is needed); without arguments it starts the window.
#include "TabControlApp.h"

#include "core/RunnerApplication.h"

#include <wx/app.h>

int main(int argc, char** argv) {
    if (argc > 1) return runner::RunCommandLineProgram(argc, argv);
    wxApp::SetInstance(new CTabControlApp);
    return wxEntry(argc, argv);
}
