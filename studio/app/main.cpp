// quintar: the post-processor studio.
#include "QuintarApp.h"

#include <wx/app.h>

int main(int argc, char** argv) {
    wxApp::SetInstance(new CQuintarApp);
    return wxEntry(argc, argv);
}
