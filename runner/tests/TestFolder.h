// A private folder for one runner test, with the runner's settings store in it.
#pragma once

#include "fw/testing/ProgramTestFolder.h"

class TestFolder : public ProgramTestFolder {
public:
    TestFolder() : ProgramTestFolder("Sundrel", "runner") {}
};
