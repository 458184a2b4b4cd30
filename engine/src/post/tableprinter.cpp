/*
 * Turns a report table into one string, as plain text or HTML, and writes it to a stream in a
 * single call. For text, the column widths are settled first; then the header and the rows go
 * through the same wrapping and padding, so that they line up, and the row heights that result
 * decide the page breaks. HTML needs neither widths nor pages.
 */
#include "post/tableprinter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/streams.h"
#include "project/reports.h"

namespace zel::post {

namespace {

using project::Cell;

// Physical lines of one cell in a column of width w.
std::vector<std::string> Wrap(const std::string& plain, size_t w) {
    std::vector<std::string> lines;
    std::string cur;
    for (char c : plain) {
        if (c == '\n') {
            lines.push_back(cur);
            cur.clear();
            continue;
        }
        if (c == '\r') continue;
        // A full line is closed only when another character follows, so ABCD at width 2 gives AB
        // and CD with no empty line after them. w must be at least 1, which FormatText sees to.
        if (cur.size() == w) {
            lines.push_back(cur);
            cur.clear();
        }
        cur += (c == '\t') ? ' ' : c;
    }
    lines.push_back(cur);
    return lines;
}

std::string RightTrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The printed lines of one row.
std::vector<std::string> TextRow(const std::vector<std::string>& cells, const std::vector<size_t>& widths) {
    std::vector<std::vector<std::string>> wrapped;
    size_t height = 1;
    for (size_t k = 0; k < widths.size(); ++k) {
        // Each column is wrapped by itself and the tallest sets the row's height; shorter or
        // missing cells are filled with blanks so that the separators stay aligned.
        wrapped.push_back(Wrap(k < cells.size() ? cells[k] : std::string(), widths[k]));
        height = std::max(height, wrapped.back().size());
    }
    std::vector<std::string> out;
    for (size_t r = 0; r < height; ++r) {
        std::string line;
        for (size_t k = 0; k < widths.size(); ++k) {
            if (k) line += " | ";
            std::string piece = r < wrapped[k].size() ? wrapped[k][r] : std::string();
            piece.resize(widths[k], ' ');
            line += piece;
        }
        out.push_back(RightTrimmed(line));
    }
    return out;
}

std::string FormatText(const ZelRptTable* t, const std::string& title, int pageLines) {
    std::vector<size_t> widths;
    std::vector<std::string> heads;
    for (const ZelRptColumn* c = t->first; c; c = c->next) {
        heads.push_back(project::PlainCell(project::ColumnTitle(c)));
        // A width of 2.3 becomes 3. One that is not finite or not above zero gives way to the
        // title's length, at least 1.
        double w = std::isfinite(c->width) ? std::ceil(c->width) : 0;
        size_t width = w >= 1 ? static_cast<size_t>(std::min<double>(w, project::kMaxColumnWidth))
                              : std::min<size_t>(std::max<size_t>(heads.back().size(), 1), project::kMaxColumnWidth);
        widths.push_back(width);
    }
    size_t total = 0;
    // Each column after the first adds 3 for its separator: widths 5 and 8 give 16.
    for (size_t k = 0; k < widths.size(); ++k) total += widths[k] + (k ? 3 : 0);
    std::string out = title + "\n" + std::string(std::max(total, title.size()), '=') + "\n";
    if (widths.empty()) return out + "\n";
    std::vector<std::string> header = TextRow(heads, widths);
    header.push_back(std::string(total, '-'));
    auto emitHeader = [&] {
        for (const std::string& l : header) out += l + "\n";
    };
    emitHeader();
    size_t onPage = header.size(), rowsOnPage = 0;
    for (const auto& row : project::Rows(t)) {
        std::vector<std::string> cells;
        for (const Cell& c : row) cells.push_back(c ? project::PlainCell(*c) : std::string());
        std::vector<std::string> lines = TextRow(cells, widths);
        // With pageLines 10 and a header of 2 lines, eight one-line rows fit and the ninth starts
        // a new page. The test of rowsOnPage keeps a row taller than the page from leaving a
        // header without rows. The title and its rule are not counted.
        if (pageLines > 0 && rowsOnPage > 0 && onPage + lines.size() > static_cast<size_t>(pageLines)) {
            out += "\n";
            emitHeader();
            onPage = header.size();
            rowsOnPage = 0;
        }
        for (const std::string& l : lines) out += l + "\n";
        onPage += lines.size();
        ++rowsOnPage;
    }
    return out + "\n";
}

std::string FormatHtml(const ZelRptTable* t, const std::string& title) {
    std::string out = "<h3>" + project::HtmlCell(title) + "</h3>\n<table border=\"1\">\n<tr>";
    size_t columns = 0;
    for (const ZelRptColumn* c = t->first; c; c = c->next, ++columns)
        out += "<th>" + project::HtmlCell(project::ColumnTitle(c)) + "</th>";
    out += "</tr>\n";
    for (const auto& row : project::Rows(t)) {
        out += "<tr>";
        // Short rows are filled up with empty cells, and cells beyond the last column are still
        // written.
        for (size_t k = 0; k < std::max(columns, row.size()); ++k)
            out += "<td>" + (k < row.size() && row[k] ? project::HtmlCell(*row[k]) : std::string()) + "</td>";
        out += "</tr>\n";
    }
    return out + "</table>\n";
}

}  // namespace

std::string FormatTable(const ZelRptTable* t, const char* title, TableFormat format, int pageLines) {
    // Only a null title falls back to the table's name; an empty one stays empty.
    std::string name = title ? title : (t->name ? t->name : "");
    return format == TableFormat::Text ? FormatText(t, name, pageLines) : FormatHtml(t, name);
}

bool PrintTable(GlVar ctx, const ZelRptTable* t, ZelStream* s, const char* title, TableFormat format) {
    std::string text = FormatTable(t, title, format, ctx->prj->prPage);
    return StreamWrite(s, text.c_str(), text.size(), nullptr);
}

}  // namespace zel::post
