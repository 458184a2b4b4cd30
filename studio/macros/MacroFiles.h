// The macro export file (macro texts for reading and printing) and the macro syntax file (the
// syntax-check lines of macros, written and read back).
#pragma once

#include "fw/String.h"

#include "zelapi.h"

#include <ctime>
#include <string>
#include <vector>

namespace quintar {

// The four header lines, "\r\n" ended, with the export time as local time.
std::string MacroFileHeader(const char* projectName, std::time_t when);
// The header and one block per macro that has lines.
std::string MacroExportText(const char* projectName, const std::vector<ZelMacro*>& macros, std::time_t when);
std::string MacroSyntaxText(const char* projectName, const std::vector<ZelMacro*>& macros, std::time_t when);

struct SyntaxImportResult {
    int macros = 0;                   // macros given new syntax lines
    std::vector<std::string> unknown; // MACRO= values the current mode does not have
    std::vector<int> ignoredLines;    // 1-based numbers of lines with a key the reader does not know
};

// Reads a syntax file's text into the macros of the current mode it names; a block of an unknown
// macro changes nothing.
SyntaxImportResult ImportSyntaxText(GlVar context, const std::string& text);

// A summary for the user when something was passed over; empty when everything was read.
std::string DescribeSyntaxImport(const SyntaxImportResult& result);

} // namespace quintar
