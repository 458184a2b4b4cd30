// The list report editor's model: the list blocks (one a column of the list file) and the page size.
#pragma once

#include "zelapi.h"

#include <array>
#include <string>
#include <vector>

namespace quintar::controller {

using ListBlockRow = std::array<std::string, 3>; // title, attached variable, field format

class CReportListModel {
public:
    std::vector<ListBlockRow> blocks;
    int columns = 0;       // characters per line, 10 to 999
    int lines = 0;         // lines per page, 1 to 999
    bool blocksOpened = false, sizeOpened = false;

    // The block page and the page size page; only opened pages store.
    bool OpenBlocks();
    bool OpenPageSize();
    void Add() { blocks.push_back({"", "", "0.0"}); }
    // The format a stored block shows: width 8 with 3 decimals shows 4.3.
    static std::string FormatNumber(int width, int decimals);
    // OPTION=BLOCK,"title"=VARIABLE,FORMAT=w.d; empty when the title cannot be written.
    static std::string BlockLine(const ListBlockRow& row);
    // Stores the opened pages; a title the definition line cannot hold is reported and left out.
    void Confirm();

private:
    GlVar ctx_ = nullptr;
    bool Context();
};

} // namespace quintar::controller
