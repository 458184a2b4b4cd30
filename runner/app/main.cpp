// sundrel_window, the window program sundrel starts: without arguments it opens the window; with
// arguments it runs one job from the command line, as sundrel does, and ends without a window.
#include "TabControlApp.h"

#include "core/RunnerApplication.h"

#include <wx/app.h>
#include <wx/log.h>

namespace {

// Until the toolkit has started, its messages go to standard error: a display that cannot be opened
// could not be reported in a box. Once it runs, its messages are shown in boxes again.
class CWindowProgramApp : public CTabControlApp {
public:
    BOOL InitInstance() override {
        delete wxLog::SetActiveTarget(nullptr);
        return CTabControlApp::InitInstance();
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) return runner::RunCommandLineProgram(argc, argv);
    wxLog::SetActiveTarget(new wxLogStderr);
    wxApp::SetInstance(new CWindowProgramApp);
    return wxEntry(argc, argv);
}
