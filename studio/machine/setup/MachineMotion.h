// "Machine Motion": the axes that move machine components (kind, direction, limits) and the PRIORITY
// statement of the start-up macro. The engine is written on OK; what "More..." had to write for the
// axis details is put back when the dialog is cancelled.
#pragma once

#include "zelapi.h"

#include <functional>
#include <string>
#include <vector>

namespace quintar::machine {

enum MotionColumn { kMotName, kMotComponent, kMotType, kMotDirection, kMotMinimum, kMotMaximum, kMotColumns };

struct MotionRow {
    std::string cells[kMotColumns];
    bool curve() const { return cells[kMotType] == "CURVE"; }
};

class COGMotion {
public:
    static constexpr int kTemplate = 249;
    static constexpr int kCommand = 32796;
    static constexpr unsigned kCheckBit = 0x2000;

    COGMotion();
    ~COGMotion();
    COGMotion(const COGMotion&) = delete;
    COGMotion& operator=(const COGMotion&) = delete;

    // Fills the rows and the priority from the active project; false without a project.
    bool Open();

    std::vector<MotionRow> rows;
    std::string priority;

    void AddAxisRow(const std::string& name, const std::string& component, int kind, int directionCode, double minimum,
                    double maximum, const double* vector = nullptr, int sign = 1);
    // The names of the comma list as rows, kind, direction and limits by their first letter.
    void OnAddAxes(const std::string& text);
    // Minimum, maximum and direction cells; false when the text was refused (message shown; a bad
    // direction is emptied, a bad limit kept).
    bool OnGridItemChanged(int row, int column, const std::string& text);
    void DeleteRow(int row);
    // The axis details of a row: the rows are written so that the detail dialog edits the axis as
    // shown, showDetails runs, the rows are filled again. False when the row has no engine axis.
    bool OnMoreAxisData(int row, const std::function<void()>& showDetails);

    // Refuses a linear or rotary row without a direction (message, nothing written); otherwise writes
    // everything, removes the axes whose rows were deleted, sets the check-list bit.
    bool OnOK();
    // Puts back what the axis details made the dialog write.
    void OnCancel();

    void WriteAxisRows(GlVar ctx);
    void ApplyToEngine(GlVar ctx, bool deleteMissing);

private:
    struct Kept;
    void Keep(GlVar ctx);
    std::vector<Kept>* m_kept = nullptr;
};

} // namespace quintar::machine
