// "Machine Components": the components of the project's machine as grid rows (name, kind, mount,
// the axes that move it, shape, shape direction, device number). Nothing reaches the engine before
// OK, which rebuilds the machine from the rows.
#pragma once

#include "zelapi.h"

#include <string>
#include <vector>

namespace quintar::machine {

enum ComponentColumn { kCompName, kCompType, kCompMount, kCompMotion, kCompShape, kCompDirection, kCompDevice, kCompColumns };

// Kind texts in the order the Type choice offers them, and the shape texts in code order (1..9).
const std::vector<std::string>& ComponentKindChoices();
const std::vector<std::string>& ComponentShapeChoices();
std::string ComponentKindText(int kind);
int ComponentKindFromText(const std::string& text);
std::string ComponentShapeText(int shape);
int ComponentShapeFromText(const std::string& text);

struct ComponentRow {
    ZelComponent* record = nullptr; // the component it was made from; none for an added row
    std::string cells[kCompColumns];
};

// What a row means (ReadComponentRow).
struct ComponentValues {
    std::string name, mount, motion;
    int kind = 1, shape = 1, directionCode = -1, device = -1;
    double vector[3] = {1, 0, 0};
};

// Table 1, Head 2, Tool 3 or Part 5 from the words in the name.
int GuessComponentKind(const std::string& name);

class COGComponent {
public:
    static constexpr int kTemplate = 250;
    static constexpr int kCommand = 32797;
    static constexpr unsigned kCheckBit = 0x4000;

    // Fills the rows from the active project's machine; false without a project.
    bool Open();

    std::vector<ComponentRow> rows;

    void AddComponentRow(ZelComponent* record, const std::string& name, int kind, const std::string& mount,
                         const std::string& motion, int shape, int directionCode, int device,
                         const double* vector = nullptr);
    ComponentValues ReadComponentRow(int row) const;
    // The names of the comma list as new rows (upper case; names already listed are skipped).
    void OnAddComponents(const std::string& text);
    // The Name of the lowest row a new component of the kind fits on; empty when none.
    std::string DefaultMount(int kind) const;
    // An empty text, then the other rows' names in row order.
    std::vector<std::string> MountChoices(int row) const;
    // A cell typed by the user; false when the text was refused (message shown, cell emptied).
    bool OnGridItemChanged(int row, int column, const std::string& text);
    void TakeAxesFromOtherRows(int row);
    void DeleteRow(int row);

    // Refuses components mounted on each other (the names are reported); then RebuildMachine and the
    // check-list bit. False keeps the dialog open with nothing written.
    bool OnOK();
    void RebuildMachine(GlVar ctx);

    // The components that mount each other through the rows' Mount cells; empty when none.
    std::vector<std::string> MountCycle() const;
};

// Orders the engine's component list as a depth-first walk of the mount tree: siblings kind by kind
// (Part, Table, Fixture, Design, Tool, Head, Static), each followed by what is mounted on it.
void SortMachineComponents(GlVar ctx);

} // namespace quintar::machine
