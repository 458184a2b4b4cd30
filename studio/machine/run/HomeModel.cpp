/*
 * Holds the home definitions as an editable table of texts and moves them between the engine and
 * the dialog. Load builds the axis columns and then the rows; Add, CheckPriority and Test work on
 * those texts, and only Save writes homes back to the engine. Column 0 is the name, and axis k has
 * its value in column 2k+1 and its priority in 2k+2, a layout that every method here relies on.
 * Methods that can refuse input return the message to show, or an empty string when there is none.
 */
#include "machine/run/HomeModel.h"

#include "core/Services.h"

#include "fw/StringTable.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace quintar {

namespace {

constexpr unsigned kOutputMark = 1u << 30;
constexpr unsigned kSlaveMark = 1u << 8;

CString Message(const CString& text, UINT id) {
    return text + " " + LoadStudioString(id);
}

// Returns the index shared by the home's axes, values and priorities arrays, or -1. Names must
// match exactly, including case, and null entries are passed over.
int FindEntry(const ZelHome& home, const char* axis) {
    for (int i = 0; i < home.count; ++i)
        if (home.axes[i] && std::strcmp(home.axes[i], axis) == 0) return i;
    return -1;
}

// Text without a leading number gives 0, and anything after the digits is ignored: "5x" gives 5.
int ParsePriority(const CString& text) {
    return static_cast<int>(std::strtol(text.GetString(), nullptr, 10));
}

bool Blank(const CString& text) {
    for (const char* p = text.GetString(); *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p))) return false;
    return true;
}

} // namespace

void RegisterMachineRunStrings() {
    fw::StringTable::Instance().Register(0, {{71, " Priority must be More than 0"},
                                             {33298, "Name"},
                                             {34100, "Must be a real number"},
                                             {34101, "Already exist"}});
}

// The whole text must be one finite number, with blanks allowed around it. "1.5 " passes; "1.5mm"
// fails on the rest, "inf" fails the finite test, and blank text fails because nothing was read.
bool CHomeDefinitionModel::ParseValue(const CString& text, double& value) {
    const char* s = text.GetString();
    char* end = nullptr;
    value = std::strtod(s, &end);
    if (end == s) return false;
    while (*end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    return *end == '\0' && std::isfinite(value);
}

void CHomeDefinitionModel::Load(GlVar ctx) {
    m_axes.clear();
    m_rows.clear();
    // The table is emptied before this test, so loading without a context or machine leaves it
    // empty.
    if (!ctx || !ctx->mach) return;
    std::vector<HomeAxisColumn> forward;
    for (const ZelAxis* a = ctx->mach->axes; a; a = a->next)
        if (a->name && (a->flagsA & kOutputMark) && !(a->flagsB & kSlaveMark))
            forward.push_back({a->name, a->displayValue});
    // Columns run in the reverse order of the machine's list: axes X, Y, Z there become Z, Y, X
    // here. The axes must be set before any row is made, since they determine how many cells it
    // has.
    m_axes.assign(forward.rbegin(), forward.rend());
    for (const ZelHomeItem* item = ZelAPI_POST_GetHomeList(ctx); item; item = item->next) {
        const ZelHome* home = item->home;
        if (!home) continue;
        Row row(static_cast<size_t>(ColumnCount()));
        row[0] = home->name ? home->name : "";
        for (size_t k = 0; k < m_axes.size(); ++k) {
            const int e = FindEntry(*home, m_axes[k].name.GetString());
            // An axis the home does not contain keeps both cells blank, which Save reads as not
            // part of the home.
            if (e < 0) continue;
            row[2 * k + 1].Format("%f", home->values[e]);
            row[2 * k + 2].Format("%d", home->priorities[e]);
        }
        m_rows.push_back(row);
    }
}

CString CHomeDefinitionModel::Header(int column) const {
    if (column == 0) return LoadStudioString(33298);
    // Integer division pairs the columns: 3 and 4 both give axis 1, with the odd one showing its
    // name and the even one "P(name)". A column past the last axis throws from at().
    const HomeAxisColumn& axis = m_axes.at(static_cast<size_t>((column - 1) / 2));
    return column % 2 == 1 ? axis.name : "P(" + axis.name + ")";
}

// Takes a comma-separated list and stops at the first name in use, keeping the rows already added.
// With "H1,H2" and H2 existing, H1 is added and the message for H2 is returned.
CString CHomeDefinitionModel::Add(GlVar ctx, const CString& names, int selectedRow) {
    const std::string all = names.GetString();
    size_t start = 0;
    while (start <= all.size()) {
        const size_t comma = all.find(',', start);
        const CString piece = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start).c_str();
        bool taken = ctx && ZelAPI_POST_GetHomeByName(ctx, piece.GetString()) != nullptr;
        // The table is searched as well as the engine, because new rows are unknown to the engine
        // until Save; this also catches a name given twice in one list.
        for (const Row& r : m_rows)
            taken = taken || r[0] == piece;
        if (taken) return Message(piece, 34101);
        Row row(static_cast<size_t>(ColumnCount()));
        // A selected row serves as the pattern for values and priorities, and only the name is
        // replaced. New rows go at the end, so selectedRow still means the same row for the next
        // name.
        if (selectedRow >= 0 && selectedRow < static_cast<int>(m_rows.size())) row = m_rows[static_cast<size_t>(selectedRow)];
        row[0] = piece;
        m_rows.push_back(row);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return CString();
}

CString CHomeDefinitionModel::CheckPriority(int row, int column) {
    // Only the even columns from 2 on hold priorities; other cells pass without a check.
    if (column < 2 || column % 2 != 0 || row < 0 || row >= static_cast<int>(m_rows.size())) return CString();
    CString& cell = m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
    if (ParsePriority(cell) > 0) return CString();
    // The cell is corrected as well as reported: "0", "-3" or "abc" becomes "1".
    cell = "1";
    return LoadStudioString(71);
}

// Moves the axes one by one as their texts are parsed, so a bad number can turn up after some have
// moved. Blank axes stay where they are.
CString CHomeDefinitionModel::Test(int row, const MoveAxis& move) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return CString();
    const Row& r = m_rows[static_cast<size_t>(row)];
    std::vector<size_t> moved;
    for (size_t k = 0; k < m_axes.size(); ++k) {
        const CString& text = r[2 * k + 1];
        if (Blank(text)) continue;
        double value = 0;
        if (!ParseValue(text, value)) {
            // The axes moved so far go back to the values saved by Load, the last moved first.
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
                move(m_axes[*it].name, m_axes[*it].saved);
            return Message(text, 34100);
        }
        move(m_axes[k].name, value);
        moved.push_back(k);
    }
    return CString();
}

// Restores every axis column, whether Test moved it or not.
void CHomeDefinitionModel::ResetAxes(const MoveAxis& move) const {
    for (const HomeAxisColumn& axis : m_axes)
        move(axis.name, axis.saved);
}

CString CHomeDefinitionModel::Save(GlVar ctx) const {
    if (!ctx) return CString();
    // All values are checked before the first write, so a bad number returns its message with the
    // engine's homes unchanged.
    for (const Row& r : m_rows)
        for (size_t k = 0; k < m_axes.size(); ++k) {
            double value = 0;
            if (!Blank(r[2 * k + 1]) && !ParseValue(r[2 * k + 1], value)) return Message(r[2 * k + 1], 34100);
        }
    for (const Row& r : m_rows) {
        const char* name = r[0].GetString();
        ZelHome* home = ZelAPI_POST_GetHomeByName(ctx, name);
        if (!home) home = ZelAPI_POST_NewHome(ctx, name);
        if (!home) continue;
        for (size_t k = 0; k < m_axes.size(); ++k) {
            const char* axis = m_axes[k].name.GetString();
            double value = 0;
            // After the check above only a blank text can fail here, and it means the axis is to
            // leave the home.
            if (!ParseValue(r[2 * k + 1], value)) {
                if (FindEntry(*home, axis) >= 0) ZelAPI_POST_DeleteEngFromHome(ctx, name, axis);
                // The home is fetched again after each call that changes its axes, so that no
                // pointer from before the change is used.
                home = ZelAPI_POST_GetHomeByName(ctx, name);
                if (!home) break;
                continue;
            }
            const int priority = ParsePriority(r[2 * k + 2]);
            const int e = FindEntry(*home, axis);
            // An axis already in the home is updated in place; a new one is added through the
            // engine.
            if (e >= 0) {
                home->values[e] = value;
                home->priorities[e] = priority;
            } else {
                ZelAPI_POST_AddEngineToHome(ctx, name, axis, value, priority);
                home = ZelAPI_POST_GetHomeByName(ctx, name);
                if (!home) break;
            }
        }
    }
    // Homes without a row are gathered first and deleted afterwards, so the engine's list is not
    // altered while it is being walked. A row removed from the table thereby removes its home.
    std::vector<CString> gone;
    for (const ZelHomeItem* item = ZelAPI_POST_GetHomeList(ctx); item; item = item->next) {
        if (!item->home || !item->home->name) continue;
        bool kept = false;
        for (const Row& r : m_rows)
            kept = kept || r[0] == item->home->name;
        if (!kept) gone.push_back(item->home->name);
    }
    for (const CString& name : gone)
        ZelAPI_POST_DeleteHome(ctx, name.GetString());
    return CString();
}

} // namespace quintar
