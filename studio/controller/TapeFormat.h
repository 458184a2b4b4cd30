// The tape format editor's model: the project's tape record, the output-space setting and the three
// output limits of the start-up macro.
#pragma once

#include "zelapi.h"

#include <string>

namespace quintar::controller {

class CTapeFormModel {
public:
    std::string alignColumn; // as typed
    std::string blockStart, blockEnd, endOfBlock, startOfFile, endOfFile, continuation;
    double memory = 0;   // SYSTEM.CON_MEMORY, KBytes
    int blocks = 0;      // SYSTEM.CON_NOBLOCKS
    double toolLife = 0; // SYSTEM.CON_TOOLLIFE, 0 to 1e26
    long long lineLimit = 0; // 0 to 99999999
    bool spaces = false;

    bool Open();
    // The first field that fails its range check, empty when all pass.
    std::string Check() const;
    // Stores everything; false (nothing stored) when a check fails or a limit cannot be written.
    bool Confirm();

private:
    GlVar ctx_ = nullptr;
};

} // namespace quintar::controller
