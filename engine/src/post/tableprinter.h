// The table printer: a filled report table as TEXT or HTML into an engine stream.
#pragma once

#include <string>

#include "zelrec.h"

namespace zel::post {

enum class TableFormat { Html = 0, Text = 1 };

// The printed form of t. TEXT: the title, a rule of '=', then pages of pageLines lines (0 or too
// few for a row: one page), each headed by the column titles and a rule of '-'; cells padded to the
// column widths and wrapped inside them, markup removed. HTML: <h3> title, a <table> with <th> and
// <td>, every text escaped and the highlight markup as span elements.
std::string FormatTable(const ZelRptTable* t, const char* title, TableFormat format, int pageLines);

// Writes the printed form into s; false when the stream cannot be written.
bool PrintTable(GlVar ctx, const ZelRptTable* t, ZelStream* s, const char* title, TableFormat format);

}  // namespace zel::post
