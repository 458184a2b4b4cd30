// sundrel_window, the window program sundrel starts: without arguments it opens the window; with
// arguments it runs one job from the command line, as sundrel does, and ends without a window.
#include "TabControlApp.h"

#include "core/RunnerApplication.h"

#include <wx/app.h>

int main(int argc, char** argv) {
    if (argc > 1) return runner::RunCommandLineProgram(argc, argv);
    wxApp::SetInstance(new CTabControlApp);
    return wxEntry(argc, argv);
}
