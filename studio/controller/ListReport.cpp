/*
 * Edits the list blocks and the page size of the active project as plain values. Each open call
 * fetches the context, fills its part and marks it as opened. Confirm writes the marked parts back
 * through the context kept from the last open call, so without one it does nothing.
 */
#include "controller/ListReport.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace quintar::controller {

bool CReportListModel::Context() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    ctx_ = doc ? doc->Context() : nullptr;
    return ctx_ != nullptr;
}

// The width counts the whole field with its decimal point, so width 8 with 3 decimals leaves 8 - 3
// - 1 = 4 leading digits and gives 4 + 0.3 = "4.3". Without decimals there is no point to
// subtract: width 8 gives "8.0".
std::string CReportListModel::FormatNumber(int width, int decimals) {
    const double number = decimals > 0 ? decimals / 10.0 + (width - decimals - 1) : decimals / 10.0 + width;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", number);
    return buf;
}

bool CReportListModel::OpenBlocks() {
    if (!Context()) return false;
    blocks.clear();
    for (ZelListBlock* b = ZelAPI_POST_GetIwashPtr(ctx_); b; b = b->next)
        blocks.push_back({b->title ? b->title : "", b->variable ? b->variable : "", FormatNumber(b->width, b->decimals)});
    blocksOpened = true;
    return true;
}

bool CReportListModel::OpenPageSize() {
    if (!Context()) return false;
    columns = ZelAPI_POST_GetPrCols(ctx_);
    lines = ZelAPI_POST_GetPrPage(ctx_);
    sizeOpened = true;
    return true;
}

// A row of Tool, abc and 4.3 gives OPTION=BLOCK,"Tool"=ABC,FORMAT=4.3. Confirm takes an empty
// result as a refusal.
std::string CReportListModel::BlockLine(const ListBlockRow& row) {
    // The title ends at its closing quote: a title holding one cannot be written.
    if (row[0].find('"') != std::string::npos) return "";
    std::string variable = row[1];
    std::transform(variable.begin(), variable.end(), variable.begin(), [](unsigned char c) { return std::toupper(c); });
    return "OPTION=BLOCK,\"" + row[0] + "\"=" + variable + ",FORMAT=" + row[2];
}

void CReportListModel::Confirm() {
    if (!ctx_) return;
    if (blocksOpened) {
        ZelAPI_POST_dspiWash(ctx_);
        for (const ListBlockRow& row : blocks) {
            const std::string line = BlockLine(row);
            if (line.empty()) {
                const std::string text = "A column title cannot hold a double quote: " + row[0];
                AppMessageBox(text.c_str(), nullptr, 0, 0x30);
                // Only this row is left out; the rows after it are still stored.
                continue;
            }
            ZelAPI_POST_LstBlock(ctx_, line.c_str());
        }
    }
    if (sizeOpened) {
        // The two values are stored together or not at all: 80 columns with 0 lines changes
        // neither.
        if (columns >= 10 && columns <= 999 && lines >= 1 && lines <= 999) {
            ZelAPI_POST_SetPrCols(ctx_, columns);
            ZelAPI_POST_SetPrPage(ctx_, lines);
        } else {
            AppMessageBox("Enter an integer between 10 and 999 characters and 1 and 999 lines.", nullptr, 0, 0x30);
        }
    }
}

} // namespace quintar::controller
