// Interface languages of the programs. A language's texts come from a data catalogue file
// ("SundrelResourceFRA.strings", "QuintarResourceFRA.strings" ...) beside the program or in its home
// folder; no code is loaded.
//
// File form, one entry a line; blank lines and lines starting with '#' are skipped:
//   version = 1.0.0.0
//   34034 = "OK"
// Texts are quoted with the escapes \\ \" \n \t. The version comes first; the catalogue fits the
// program when the first three parts equal the program's.
#pragma once

#include "fw/String.h"
#include "fw/StringTable.h"

namespace fw {

enum Language { kEnglish = 0, kFrench, kJapanese, kRussian, kGerman, kItalian, kChinese };

// "FRA" ... for 1 to 6, null for English and unknown numbers.
const char* LanguageSuffix(int language);
// product + "Resource" + suffix + ".strings"; empty for English and unknown numbers.
CString LanguageCatalogueName(const char* product, int language);

enum class CatalogueResult {
    Loaded,
    Unreadable, // no file, or no version line in front
    Damaged,    // a version, then a line that is no entry; error names the line
};

CatalogueResult ReadLanguageCatalogue(const char* path, int language, StringCatalogue& catalogue,
                                      CString& error);

} // namespace fw
