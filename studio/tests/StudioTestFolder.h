// A private folder for one studio test, with the studio's settings store in it.
#pragma once

#include "fw/testing/ProgramTestFolder.h"

class StudioTestFolder : public ProgramTestFolder {
public:
    StudioTestFolder() : ProgramTestFolder("Quintar", "quintar-test") {}
};
