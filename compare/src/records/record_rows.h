// The "lib1," and "lib2," rows of a differing record pair: a cell shows its record's value where the
// field's flag is set and "-," elsewhere.
#pragma once

#include <string>

#include "compare/ReportTables.h"
#include "record_compare.h"

namespace tamrel {

// Writes the pair's two rows into the table (which sets its rows-written flag). keyUnique: kinds 6
// and 7 show the cells that tell same-named records apart when it is false. columnCount: kind 14 the
// value columns, kinds 15, 17, 18 the table's columns, kind 23 the fields after the first. title:
// the row title (empty: the table's own). number1/number2: kind 14 the value counts of the two
// tables, kind 15 the output-spaces settings, kinds 17 and 23 number1 is the line number.
void WriteRecordRows(const void* record1, const void* record2, const FieldFlags& flags, int kind,
                     ReportTable& table, bool keyUnique, int columnCount, const std::string& title,
                     int number1, int number2);

// Word cells of the row layouts (each ends with ",").
std::string YesNoWord(bool value);
std::string FormatCodeWord(char code);
std::string LeadTrailWord(char code);
std::string BlockPositionWord(unsigned flags1);
std::string InstructionWord(int code);
std::string ElementTypeWord(unsigned flags1, unsigned flags2);
std::string ComponentTypeWord(int kind);
std::string ShapeWord(int shape);

} // namespace tamrel
