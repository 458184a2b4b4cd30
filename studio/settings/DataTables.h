// The controller emulator's tool and origin tables as grids of texts: "Tool Data Table" and
// "Origin Data Table", with the empty last row for new entries, and SyncOriginDataAxes.
#pragma once

#include "settings/SettingsDialog.h"

#include <vector>

namespace quintar::settings {

// A grid of texts that always ends with one empty row (grey while its first cell is empty).
class DataGrid {
public:
    struct Row {
        std::vector<std::string> cells;
        bool readOnlyKey = false; // name and index of rows made by Default
    };
    std::vector<std::string> headers;
    std::vector<Row> rows;
    std::vector<std::string> emptyRow;

    void AddEmptyRow() { rows.push_back({emptyRow, false}); }
    // After a cell changed: a filled last row gets an empty row below it.
    void OnItemChanged(int row, int column);
    bool IsGrey(int row) const { return rows[static_cast<size_t>(row)].cells[0].empty(); }
    void DeleteRow(int row); // the empty last row stays
};

class CToolData : public SettingsDialog {
public:
    static constexpr int kTemplate = 505;
    static constexpr unsigned kCheckBit = 0x1000000;

    CToolData() : SettingsDialog(kTemplate) {}
    DataGrid grid;
    void AddToolDataRow(const ZelCeTool& tool);

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;
};

class COriginData : public SettingsDialog {
public:
    static constexpr int kTemplate = 504;
    static constexpr unsigned kCheckBit = 0x2000000;

    COriginData() : SettingsDialog(kTemplate) {}
    DataGrid grid;
    void OnReset();
    void OnDefault();

protected:
    void Read(GlVar ctx) override;
    bool Write(GlVar ctx) override;
};

// The machine axes that origins carry a value for, by key (register name, else name), in list order.
std::vector<std::string> OriginAxisKeys(GlVar ctx);
// The origin table's axes follow the machine's axes.
void SyncOriginDataAxes();

} // namespace quintar::settings
