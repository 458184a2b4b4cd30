// Field-by-field comparison of two same-keyed project records (one from lib1, one from lib2).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "compare/ReportTables.h"
#include "zelapi.h"
#include "zelrec.h"

namespace tamrel {

// One flag per field index of a record kind; set means the field differs.
using FieldFlags = std::vector<bool>;

inline bool NumbersDiffer(double a, double b) {
    return RealsDiffer(a, b);
}
inline bool TextsDiffer(const char* a, const char* b) {
    return !TextsEqual(a, b);
}
bool AnyFlag(const FieldFlags& flags, int first, int last);

// The tape format settings of a project as the tape compare reads them; absent texts stay absent.
struct TapeFormatRecord {
    int columnNumber = 0;
    int maxCharacters = 0;
    std::optional<std::string> outputAtEnd, outputAtStart, endOfBlock, startOfFile, endOfFile, continuation;
};
TapeFormatRecord MakeTapeFormatRecord(const ZelTape* tape);

// Direction class of a component shape: 0..6 direction indexes, -2 cube, -3 sphere, -4 mesh, -1 other.
struct ComponentDirection {
    int cls = -1;
    std::array<double, 3> axis{0, 0, 0};
    bool hasAxis = false;
};
ComponentDirection ClassifyComponentDirection(int shapeCode, const double* geometry);
// True when the two components differ in direction.
bool CompareComponentOrientation(const double* geometry1, const double* geometry2, int shape1, int shape2);
// Two direction vectors of index 6 or 7 point the same way when their unit vectors agree.
bool TiltedDirectionsDiffer(const double* v1, const double* v2);

// Grammar element properties of a flag-word pair, in the order the report names them.
struct ElementProperty {
    int word; // 1 first flag word, 2 second
    unsigned bit;
    const char* word_text; // report cell
};
const std::vector<ElementProperty>& PrimaryElementProperties();

// Texts and records that the comparison and the row writer share.
std::string StatementText(const ZelFuncApt* statement); // the plain APT text of a function statement
std::vector<std::string> StatementArguments(const ZelFuncApt* statement);
std::string ReportColumnTitle(const ZelRptColumn* column);  // its title parts joined by "|"
std::vector<std::string> SplitLineFields(const char* line); // comma fields, through the engine's splitter
struct FromToTexts {
    std::string from, to;
};
FromToTexts VariableFromTo(const ZelVarDef* variable);
// The context whose engine builds statement texts; a private one is used until a compare sets it.
void SetStatementTextContext(GlVar ctx);

// Sets flags[i] for every differing field of a record pair of the given kind; never clears a flag.
// The flag vector grows as needed. n and m: counts of the variable kinds; spaces: tape output-spaces.
// Every pair is accepted: a register with a format on one side only shows its format fields as
// differing. Kinds without fields (3, 4, 5, 11, 19, ...) set nothing.
bool CompareRecordFields(const void* record1, const void* record2, FieldFlags& flags, int kind, int n, int m,
                         bool spaces1, bool spaces2);

// Origin records: flag 0 the index, flag 1 + i the union column i.
bool CompareNamedValueRecords(const ZelCeOrigin* record1, const ZelCeOrigin* record2, FieldFlags& flags,
                              const std::vector<std::string>& unionNames);

} // namespace tamrel
