// The system and user message definitions of the project as the error definition sheet's rows, put
// back into the engine's message list, and the two error definition files "system.err" and
// "user.err" written from the list.
#pragma once

#include "fw/String.h"

#include "zelapi.h"

#include <array>
#include <string>
#include <vector>

namespace quintar {

inline constexpr int kErrorFlagCount = 13;
inline constexpr int kErrorColumnCount = 15;
inline constexpr unsigned IDS_ERROR_FILE_FAILED =
    34321; // "The error definition file %s could not be written."

struct ErrorMessageRow {
    int id = -1;
    std::string text;
    std::array<bool, kErrorFlagCount> flags{}; // error, warning, stop, line, ... dialog

    unsigned FlagWord() const;
    bool operator==(const ErrorMessageRow&) const = default;
};

// The column titles, "Id", "Message", "Error" ... "Dialog".
const std::vector<CString>& ErrorColumnTitles();

// Rows of the system or user messages, the most recent record first.
std::vector<ErrorMessageRow> ErrorMessageRows(GlVar context, bool system);
// Replaces the messages of that kind by the rows (the first row becomes the most recent record).
void ApplyErrorMessageRows(GlVar context, bool system, const std::vector<ErrorMessageRow>& rows);

// The 20 header lines both files begin with, each ended by "\n".
std::string ErrorFileHeader();
std::string FormatErrorRecord(int id, const char* text, unsigned flags);
// The two files' texts from the list.
std::string SystemErrorFileText(GlVar context);
std::string UserErrorFileText(GlVar context);

// Writes both files into the folder (made when missing); false, with the reason in `error`, when a
// file could not be written; a file that was written stays written.
bool WriteErrorDefinitionFiles(GlVar context, const std::string& folder, std::string* error);

} // namespace quintar
