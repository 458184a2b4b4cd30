// Stand-in until the STEP reader is built: the import says so and adds nothing.
#include "StepImport.h"

#include "fw/Reporter.h"

bool ImportStepFile(const char* path, C3dWorld* world) {
    (void)path, (void)world;
    AfxMessageBox("STEP import is not available yet.", MB_OK | MB_ICONINFORMATION);
    return false;
}
