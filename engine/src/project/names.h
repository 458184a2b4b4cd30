// Name helpers of the editing functions: ASCII case-insensitive comparison, trimming, splitting.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zel::project {

bool SameName(std::string_view a, std::string_view b);
std::string TrimBlanks(std::string_view s);
std::string Upper(std::string_view s);
// Pieces of text between any of the delimiter characters, blanks trimmed; quoted pieces ('...' or
// "...") are kept whole. Empty pieces are kept.
std::vector<std::string> SplitAt(std::string_view text, std::string_view delims);

}  // namespace zel::project
