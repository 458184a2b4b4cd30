// The home definition's grid without a window: one row per named home position, a value and a
// priority column per output axis, adding and copying rows, trying a row on the machine view and
// writing the rows back. Every cell is checked before anything is written.
#pragma once

#include "fw/String.h"

#include "zelapi.h"
#include "zelrec.h"

#include <functional>
#include <vector>

namespace quintar {

// The strings the machine windows show.
void RegisterMachineRunStrings();

struct HomeAxisColumn {
    CString name;
    double saved = 0; // the axis value when the window opened
};

class CHomeDefinitionModel {
public:
    using Row = std::vector<CString>; // Name, then value and priority per axis

    // The output axes that are not slaves, in the reverse of the engine's list order, and the homes.
    void Load(GlVar ctx);
    const std::vector<HomeAxisColumn>& Axes() const { return m_axes; }
    int ColumnCount() const { return 2 * static_cast<int>(m_axes.size()) + 1; }
    CString Header(int column) const;
    std::vector<Row>& Rows() { return m_rows; }
    const std::vector<Row>& Rows() const { return m_rows; }

    // Adds a row per comma-separated name (as typed), copying the selected row's cells (-1: none).
    // A name that the engine or a row already has stops there: the message, else empty.
    CString Add(GlVar ctx, const CString& names, int selectedRow);
    // A priority cell not above 0 becomes 1: the message, else empty.
    CString CheckPriority(int row, int column);

    // Moves the machine view's axes to the row's values (empty cells leave the axis); a value that is
    // not a number moves the axes back, last first, and answers the message.
    using MoveAxis = std::function<void(const CString& axis, double value)>;
    CString Test(int row, const MoveAxis& move) const;
    void ResetAxes(const MoveAxis& move) const;

    // Checks every value cell, then writes the rows into the engine's homes and deletes the homes
    // that no row names. A bad cell answers its message and writes nothing.
    CString Save(GlVar ctx) const;

    // A cell text as a value: true for a number (surrounding blanks allowed).
    static bool ParseValue(const CString& text, double& value);

private:
    std::vector<HomeAxisColumn> m_axes;
    std::vector<Row> m_rows;
};

} // namespace quintar
