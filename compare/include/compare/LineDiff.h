// Line difference of two texts (a macro's text or syntax, a description, the ISO code, a history
// entry): lines are normalised and filed in a symbol table, and the two line sequences are aligned
// with Myers' O(ND) difference (linear space, with a cost limit on very different texts as GNU diff
// has). The result rows carry the status "Unchanged", "Changed", "New", "Ignore_Spaces" or
// "Ignore_Comments".
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zelrec.h"

namespace tamrel {

inline constexpr const char* kRowUnchanged = "Unchanged";
inline constexpr const char* kRowChanged = "Changed";
inline constexpr const char* kRowNew = "New";
inline constexpr const char* kRowIgnoreSpaces = "Ignore_Spaces";
inline constexpr const char* kRowIgnoreComments = "Ignore_Comments";

// One distinct normalised line. The views point into the texts handed to LineDifference (or into
// its own store of keys), which must outlive it.
struct Line_Entry {
    std::string_view firstText; // trimmed text of the line that created the entry
    std::string_view key;       // what lines are matched by: the trimmed text, or without blanks
    int lib1Count = 0;
    int lib2Count = 0;
};

// One line of a text.
struct Point_Or_Place {
    int entry = 0;         // index of its Line_Entry
    std::string_view text; // the trimmed line
    bool comment = false;  // "Ignore Comments" on and the line begins with "*"
};

// One result row. A "New" row holds the text of the side that has the line; the other stays empty.
struct Merged_Line {
    std::string lib1Text;
    std::string lib2Text;
    std::string status;
    bool hasLib1 = false; // the row shows a lib1 line
    bool hasLib2 = false; // the row shows a lib2 line
};

// Mode 0 trims white space at both ends; mode 1 also removes every blank (32) outside quoted parts
// ('...' or "...", each closed by its own quote character; an unclosed quote runs to the end).
std::string NormaliseLine(std::string_view text, int mode);
std::string_view TrimmedLine(std::string_view text);

class LineDifference {
public:
    // The texts must outlive the object.
    LineDifference(const std::vector<std::string>& lib1, const std::vector<std::string>& lib2,
                   bool ignoreComments, bool ignoreSpaces);
    LineDifference(const LineDifference&) = delete;
    LineDifference& operator=(const LineDifference&) = delete;

    // True when the texts differ in a line that is not a comment (with "Ignore Comments") and not
    // only in blanks (with "Ignore Spaces").
    bool HasTextDifference() const;
    // The rows of both texts in order: every line of each text appears in exactly one row.
    std::vector<Merged_Line> BuildMergedLines() const;

    const std::vector<Point_Or_Place>& Lib1Lines() const { return m_lines1; }
    const std::vector<Point_Or_Place>& Lib2Lines() const { return m_lines2; }
    const Line_Entry& Entry(int index) const { return m_entries[static_cast<size_t>(index)]; }

private:
    void InsertLineSymbol(const std::vector<std::string>& text, bool lib1);
    // The entry of a key; a new one (from the line's text) when there is none.
    int FileLine(std::string_view key, std::string_view text, bool ownKey);
    std::vector<Line_Entry> m_entries;
    struct Slot {
        uint32_t hash; // high bits of the key's hash
        int entry;     // entry + 1, 0 empty
    };
    std::vector<Slot> m_slots;      // open-addressed symbol table
    std::deque<std::string> m_keys; // keys that are not views of the texts
    std::vector<Point_Or_Place> m_lines1, m_lines2;
    bool m_ignoreComments, m_ignoreSpaces;
};

// Runs the difference: the rows when the texts differ, nothing when they do not.
std::optional<std::vector<Merged_Line>> CompareTexts(const std::vector<std::string>& lib1,
                                                     const std::vector<std::string>& lib2,
                                                     bool ignoreComments, bool ignoreSpaces);

// The edit script of two sequences of symbols: for each position whether it is kept. Exact (a
// shortest script) unless the texts are so different that the cost limit cuts the search.
struct LineAlignment {
    std::vector<bool> kept1, kept2;
};
LineAlignment AlignSequences(const std::vector<int>& a, const std::vector<int>& b);

// Lines of an engine text list from its head (any node), or of a macro from its first line.
std::vector<std::string> TextLines(const ZelStrNode* anyNode,
                                   size_t maxLines = std::numeric_limits<size_t>::max());
std::vector<std::string> TextLines(const ZelLine* first,
                                   size_t maxLines = std::numeric_limits<size_t>::max());

} // namespace tamrel
