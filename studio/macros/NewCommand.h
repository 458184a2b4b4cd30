// "New Command": a new APT command's form ("MAJOR/#,[ON,#],[OFF],#") read into one row per optional
// group and one for the fixed part; Create adds the modes, registers and the generated macro; Test
// writes one sample statement per group.
#pragma once

#include "fw/String.h"

#include "zelapi.h"

#include <string>
#include <vector>

namespace quintar {

inline constexpr unsigned IDS_MACRO_EXISTS = 33441;  // "macro already exists! The macro will not be created"
inline constexpr unsigned IDS_CANNOT_ATTACH = 33442; // "Cannot attach"
inline constexpr unsigned IDS_FUNCTION_ASSIGNED =
    33443;                                            // "Function is already assigned to another sub-group."
inline constexpr unsigned IDS_NOT_ALL_FILLED = 33446; // "Not all editboxes been filled!"

struct NewCommandRow {
    std::string minorWord;
    std::string function;
    std::vector<std::string> registers; // R cells; the first `editable` can be typed into
    int editable = 0;
    bool fixedPart = false;
};

// A generated macro line with its MacAddStat kind and place.
struct GeneratedLine {
    std::string text;
    int kind = 2, place = 0;
};

class CDesignNewMacro {
public:
    std::string command;
    int outputChoice = 0; // 0 a block of its own, 1 on the next motion block
    int registerColumns = 0;
    std::vector<NewCommandRow> rows;

    // The rows of the command; false (a message shown) when a post-processor macro of the major word exists.
    bool Apply(GlVar context);
    // Modes, registers and the macro; false (a message shown, nothing changed) when a check fails.
    bool Create(GlVar context);
    // The macro's lines as Create builds them, before they are indented.
    std::vector<GeneratedLine> MacroLines() const;
    // One sample statement per group, each followed by "\r\n".
    std::string TestStatements() const;
    // The first macro of the major word becomes the work macro; null when there is none.
    ZelMacro* ViewMacro(GlVar context) const;
    // OK and closing: the macros sorted.
    void Finish(GlVar context) const;

    std::string MajorWord() const;

private:
    struct Parsed {
        std::vector<std::string> fixed; // fixed[i] before group i; fixed.back() after the last
        std::vector<std::string> groups;
    };
    Parsed Parse() const;
};

} // namespace quintar
