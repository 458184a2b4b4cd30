// The shape repetition page's model: the GET_REPEAT statement of the start-up block and
// SYSTEM.BUFFER_APT.
#pragma once

#include "zelapi.h"

#include <string>

namespace quintar::controller {

class CShapeRepeatModel {
public:
    int type = 0; // 0 none, 1 same location, 2 other location
    bool rotX = false, rotY = false, rotZ = false, rotComb = false, scale = false, comb = false;
    bool cycle = false, ignoreAll = false, includeCmd = false, excludeCmd = false;
    std::string include, exclude; // one command a line, CR LF between lines
    double distance = 0.001, angle = 0.001;
    int points = 7;
    std::string from, to;
    int fromCount = 1, toCount = 1;
    bool active = false;

    bool Open();
    // The fields from the statement's flag word.
    void SetFlags(unsigned flags);
    // The first field outside its range, empty when all pass.
    std::string Check() const;
    std::string Statement() const;
    // Writes SYSTEM.BUFFER_APT and the statement; false when a field fails its check.
    bool Confirm();

private:
    GlVar ctx_ = nullptr;
};

} // namespace quintar::controller
