// dravik: the machine builder; the first argument names a model to open.
#include "MyglApp.h"

#include <wx/app.h>

int main(int argc, char** argv) {
    wxApp::SetInstance(new CMyglApp);
    return wxEntry(argc, argv);
}
