// Report definitions of a project: list-report blocks, named report tables and their columns, the
// stored template lines of the report sections, and the rows of filled tables.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "zelrec.h"

namespace zel::project {

// Adds one list-report block from "OPTION=BLOCK,\"title\"=VARIABLE,FORMAT=i.d" (i integer digits,
// d decimals: width i + d + 1 when d > 0, else i). Null when the line does not parse.
ZelListBlock* AddListBlock(GlVar ctx, const char* line);
// Frees every list-report block.
void FreeListBlocks(GlVar ctx);

// A new empty report table named name, appended to the project's tables.
ZelRptTable* NewReportTable(GlVar ctx, const char* name);
// The project's table of that name (ASCII case ignored), or null.
ZelRptTable* FindReportTable(GlVar ctx, const char* name);
// True when t is one of the project's tables.
bool HoldsReportTable(GlVar ctx, const ZelRptTable* t);
// Unlinks t from the project's tables and frees it; false when t is not one of them.
bool DeleteReportTable(GlVar ctx, ZelRptTable* t);
// Applies one table definition line: "OPTION=TABLE,TITLE=NAME,\"title\"=VAR,FORMAT=f" appends a
// column (title parts cut at '|'), "OPTION=TABLE,TITLE=NAME,OUTTYPE=n" sets the output type (0..2).
// False when the line does not parse or names no table of the project.
bool ApplyTableLine(GlVar ctx, const char* line);
// A new column of t with a one-part title (null: no title); the caller sets width and attribute.
ZelRptColumn* AppendColumn(ZelRptTable* t, const char* title);
// Frees a column's title parts / all its texts (the record itself stays).
void FreeColumnTitle(ZelRptColumn* c);
void FreeColumnTexts(ZelRptColumn* c);

// Rows of a filled table. A row is one ZelStrNode per cell; the first cell of a row carries bit 0
// in `fields`, an absent cell bit 1 (its text is "").
enum : int { kRowStart = 0x1, kCellAbsent = 0x2 };
using Cell = std::optional<std::string>;
void AppendRow(ZelRptTable* t, const std::vector<Cell>& cells);
// Copies the texts bound to the columns into a new row and clears the bindings.
void AppendBoundRow(ZelRptTable* t);
std::vector<std::vector<Cell>> Rows(const ZelRptTable* t);
// Each column's width becomes the largest of its width, its title and its cells as printed
// (markup removed), at most kMaxColumnWidth.
constexpr int kMaxColumnWidth = 200;
void FitColumnWidths(ZelRptTable* t);
// A column's title as printed (parts joined by blanks).
std::string ColumnTitle(const ZelRptColumn* c);

// Cell texts carry the compare's highlight markup: "<FONT COLOR=#rrggbb>", "<FONT/>" and "&nbsp;".
// Plain: the markup removed, "&nbsp;" a blank. Html: every other character escaped, the colours as
// span elements (always balanced), "&nbsp;" kept.
std::string PlainCell(const std::string& text);
std::string HtmlCell(const std::string& text);

// Stored section lines ("\"template\",VAR1,VAR2") split into the context's template list (text:
// the template, fields: its field count, vars: the names or null) and report-variables list (the
// names, "" where a line has none). section null: the list report's section of ctx->reportKind.
// The lists the context held are freed first.
void BuildTemplates(GlVar ctx, ZelStrNode* section);

}  // namespace zel::project
