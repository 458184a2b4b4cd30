// The CL-data input definition of the active project: the word replacements, string words and
// statement conversions of its CL-data type, edited as rows and written to the definition file.
#pragma once

#include "zelapi.h"

#include <string>
#include <vector>

namespace quintar::controller {

// Arguments of a form text for one marker ('#' numbers, '@' minor words): the non-empty pieces the
// marker cuts the text into (GOTO/#,#,# has 3 for '#'; a text without the marker has 1).
int CountFormArguments(const std::string& text, char marker);
// The default expression of the k-th argument: "CLDATAN.k" for '#', "CLDATAM.k" for '@'.
std::string DefaultArgument(char marker, int k);

// The lines of the definition file for the context's word and conversion lists, upper-cased but
// for the header.
std::vector<std::string> DefinitionLines(GlVar ctx);
// Writes the lines through the engine's streams into a sibling file that then replaces the path,
// so a failed write leaves the old file as it was. False with the reason in error.
bool WriteDefinitionFile(GlVar ctx, const std::string& path, const std::vector<std::string>& lines,
                         std::string* error);

struct AptWordRow {
    std::string name, replacement;
};
struct AptStringRow {
    std::string name;
    bool asString = true;  // "STRING", else "WOARD"
};
struct AptCommandRow {
    std::string input, output;       // plain form texts
    std::vector<std::string> numbers; // expression of each '#' argument of the output
    std::vector<std::string> words;   // expression of each '@' argument of the output
};

// The "Apt Definition Commands" sheet without its window: the pages' rows are a copy of the engine
// lists; nothing reaches the engine or the file before Apply.
class AptDefinitionModel {
public:
    // Loads the definition of the active project's CL-data type and fills the rows; false without
    // a project.
    bool Load();

    // The argument expressions of a row for one marker, one per argument of its output text; the
    // missing ones get their defaults.
    std::vector<std::string> Arguments(size_t row, char marker) const;
    // Stores the expressions of a Variable Definition edit; false for a row without input or output.
    bool SetArguments(size_t row, char marker, const std::vector<std::string>& values);

    // The first problem of the rows, empty when they can be saved.
    std::string Validate() const;
    // Puts the rows into the engine's lists and writes the file. On a refused row or a file that
    // cannot be written, false with the message in error (the sheet stays open).
    bool Apply(std::string* error);

    std::string Path() const;

    std::vector<AptWordRow> major, minor;
    std::vector<AptStringRow> strings;
    std::vector<AptCommandRow> commands;

private:
    GlVar Context() const;
    int CldataType() const;
};

} // namespace quintar::controller
