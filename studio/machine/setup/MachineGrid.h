// What the machine setup grids share: rows of cell texts, the cell checks and their messages, the
// direction texts and the texts of this family.
#pragma once

#include "zelapi.h"

#include <string>
#include <vector>

namespace quintar::machine {

inline constexpr unsigned IDS_CELL_EMPTY = 34030;
inline constexpr unsigned IDS_CELL_NUMBER = 34031;
inline constexpr unsigned IDS_CELL_DIRECTION = 34032;
inline constexpr unsigned IDS_MOUNT_CYCLE = 34320;
inline constexpr unsigned IDS_DIRECTION_NEEDED = 34321;

void RegisterMachineSetupStrings();

// The active project's context, or null.
GlVar ActiveContext();
// Marks the active project modified (studio flag and document).
void MarkProjectModified();

// "" upper-cased; blanks trimmed at both ends.
std::string Upper(std::string text);
std::string Trim(const std::string& text);
bool SameText(const std::string& a, const std::string& b); // case-insensitive
// Pieces of a comma list, trimmed, empty pieces dropped.
std::vector<std::string> SplitList(const std::string& text);
std::string JoinList(const std::vector<std::string>& pieces);

// One of the six direction texts (code 0..5), -1 otherwise.
int DirectionTextCode(const std::string& text);
// The unit vector of a code 0..5.
void DirectionUnit(int code, double out[3]);

// One of the six texts or a vector that reads.
bool IsDirectionOrVector(const std::string& text);
// Cell checks: true when the text passes; otherwise the message was shown.
bool CheckNumberCell(const std::string& text);
bool CheckDirectionCell(const std::string& text);

// A text stored into an engine record: a copy in engine memory, the old one released; an empty
// value stores null.
void SetEngineText(char*& field, const std::string& value);

} // namespace quintar::machine
