// "Machine Reference": where each component sits on the component it refers to (three offsets) and
// the orientation of its reference frame. OK hands the offsets to the engine as assignments, writes
// the orientations into the component records and rebuilds the machine.
#pragma once

#include "zelapi.h"

#include <string>
#include <vector>

namespace quintar::machine {

enum ReferenceColumn { kRefFrom, kRefTo, kRefHorizontal, kRefInto, kRefVertical, kRefHorizontalDir, kRefIntoDir, kRefColumns };

struct ReferenceRow {
    std::string cells[kRefColumns];
};

class COGReference {
public:
    static constexpr int kTemplate = 251;
    static constexpr unsigned kCheckBit = 0x8000;

    // The components that refer to a target; false without a project.
    bool Open();

    std::vector<ReferenceRow> rows;
    bool reset = false;

    // The three offsets of every row become 0; the engine's placements are cleared on OK.
    void OnReset();
    // Offsets must be numbers, orientations directions or vectors; a refused text is reported and kept.
    bool OnGridItemChanged(int row, int column, const std::string& text);
    void OnOK();
    void WriteReferences(GlVar ctx);
    // The assignments handed to the engine by the last write, in order.
    std::vector<std::string> assignments;
};

} // namespace quintar::machine
