// Reports at run time: the list report beside the NC output (program and page headers and footers,
// one line of list-block variables per output block) and the table reports written at the end.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/lists.h"
#include "base/streams.h"
#include "core/messages.h"
#include "core/settings.h"
#include "post/outstate.h"
#include "post/valtout.h"
#include "project/reports.h"

namespace zel::post {

namespace {

// kMsgUndefined stands in when a failed evaluation brings no message number of its own, and also
// reports a TABLE name that matches no table.
enum : int { kMsgUndefined = 40, kMsgCannotWrite = 54 };

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Keeps empty entries, because FillTemplateLine pairs names with fields by position: "A,,B" gives
// three entries, the middle one empty, and that field is left blank. An empty string gives one
// empty entry.
std::vector<std::string> SplitNames(const std::string& s) {
    std::vector<std::string> out;
    size_t p = 0;
    while (p <= s.size()) {
        size_t c = s.find(',', p);
        if (c == std::string::npos) c = s.size();
        out.push_back(Trim(s.substr(p, c - p)));
        p = c + 1;
    }
    return out;
}

// Width and decimals of a format number i.d (i integer digits, d one decimal digit).
void FormatWidth(double format, int& width, int& decimals) {
    // Anything that is no usable format counts as 0, giving width 0 and no decimals, so the value
    // prints at its natural length.
    if (!std::isfinite(format) || format < 0 || format > 999) format = 0;
    int i = static_cast<int>(std::floor(format));
    // The added 0.1 makes up for the binary fraction: 4.1 - 4 is slightly below 0.1, and floor
    // alone would give 0 decimals instead of 1. Format 8.3 gives 3 decimals and width 12, the
    // point included; no column is reserved for a sign.
    decimals = static_cast<int>(std::floor((format - i) * 10 + 0.1));
    width = decimals > 0 ? i + decimals + 1 : i;
}

void WriteLine(ZelStream* s, const std::string& text) {
    if (s) StreamWrite(s, text.data(), text.size(), "\n");
}

// Templates are evaluated as each line is written, so a section shows the variables' values of
// that moment.
void WriteSection(GlVar ctx, ZelStream* s, ZelStrNode* section) {
    for (ZelStrNode* n = ZelListHead(section); n; n = n->next) WriteLine(s, FillTemplateLine(ctx, n->text ? n->text : ""));
}

std::string SectionText(GlVar ctx, ZelStrNode* section) {
    std::string out;
    for (ZelStrNode* n = ZelListHead(section); n; n = n->next) out += FillTemplateLine(ctx, n->text ? n->text : "") + "\n";
    return out;
}

// Goes through the input once, so the ampersand of an entity it adds is not escaped again.
// Apostrophes pass unchanged, which suits the double-quoted attributes written here.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Padded(std::string s, size_t width) {
    if (s.size() < width) s.resize(width, ' ');
    return s;
}

std::string RightTrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Two passes over the rows: the first finds each column's widest title or cell, the second prints
// with those widths. They are therefore the same on every page of the table.
std::string TableText(GlVar ctx, const ZelRptTable* t, int pageRows) {
    auto rows = project::Rows(t);
    std::vector<std::string> titles;
    std::vector<size_t> widths;
    for (const ZelRptColumn* c = t->first; c; c = c->next) {
        titles.push_back(project::PlainCell(project::ColumnTitle(c)));
        widths.push_back(titles.back().size());
    }
    for (const auto& row : rows)
        for (size_t k = 0; k < row.size() && k < widths.size(); ++k)
            if (row[k]) widths[k] = std::max(widths[k], row[k]->size());
    auto line = [&](const std::vector<std::string>& cells) {
        std::string l;
        for (size_t k = 0; k < widths.size(); ++k) {
            if (k) l += ' ';
            l += Padded(k < cells.size() ? cells[k] : "", widths[k]);
        }
        return RightTrimmed(l) + "\n";
    };
    std::string out = SectionText(ctx, t->header);
    // Only table rows count towards a page, not titles or sections. With 5 rows and pageRows 2 the
    // pages start at rows 0, 2 and 4, and the short last page still gets its footer. Without a
    // page length all rows form one page; with no rows the step would be 0, but the loop body is
    // then never entered.
    size_t per = pageRows > 0 ? static_cast<size_t>(pageRows) : rows.size();
    for (size_t start = 0; start < rows.size(); start += per) {
        out += SectionText(ctx, t->pageHeader);
        out += line(titles);
        for (size_t k = start; k < rows.size() && k < start + per; ++k) {
            std::vector<std::string> cells;
            for (const auto& c : rows[k]) cells.push_back(c ? project::PlainCell(*c) : std::string());
            out += line(cells);
        }
        out += SectionText(ctx, t->pageFooter);
    }
    return out + SectionText(ctx, t->footer);
}

// Only the table's header and footer are used; the page sections belong to the text form, as this
// output has no pages.
std::string TableHtml(GlVar ctx, const ZelRptTable* t) {
    std::string out = "<html>\n<body>\n";
    for (ZelStrNode* n = ZelListHead(t->header); n; n = n->next)
        out += "<p>" + Escape(FillTemplateLine(ctx, n->text ? n->text : "")) + "</p>\n";
    out += "<table border=\"1\">\n<tr>";
    for (const ZelRptColumn* c = t->first; c; c = c->next) out += "<th>" + project::HtmlCell(project::ColumnTitle(c)) + "</th>";
    out += "</tr>\n";
    for (const auto& row : project::Rows(t)) {
        out += "<tr>";
        for (const auto& c : row) out += "<td>" + (c ? project::HtmlCell(*c) : std::string()) + "</td>";
        out += "</tr>\n";
    }
    out += "</table>\n";
    for (ZelStrNode* n = ZelListHead(t->footer); n; n = n->next)
        out += "<p>" + Escape(FillTemplateLine(ctx, n->text ? n->text : "")) + "</p>\n";
    return out + "</body>\n</html>\n";
}

std::string TableXml(GlVar ctx, const ZelRptTable* t) {
    std::vector<std::string> titles;
    for (const ZelRptColumn* c = t->first; c; c = c->next) titles.push_back(project::PlainCell(project::ColumnTitle(c)));
    std::string out = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<table name=\"" + Escape(t->name ? t->name : "") + "\">\n";
    for (ZelStrNode* n = ZelListHead(t->header); n; n = n->next)
        out += "  <header>" + Escape(FillTemplateLine(ctx, n->text ? n->text : "")) + "</header>\n";
    for (const auto& row : project::Rows(t)) {
        out += "  <row>\n";
        // Cells are matched to column titles by position; a cell beyond the last column gets an
        // empty title.
        for (size_t k = 0; k < row.size(); ++k)
            out += "    <cell title=\"" + Escape(k < titles.size() ? titles[k] : "") + "\">" +
                   (row[k] ? Escape(project::PlainCell(*row[k])) : std::string()) + "</cell>\n";
        out += "  </row>\n";
    }
    for (ZelStrNode* n = ZelListHead(t->footer); n; n = n->next)
        out += "  <footer>" + Escape(FillTemplateLine(ctx, n->text ? n->text : "")) + "</footer>\n";
    return out + "</table>\n";
}

// "<list folder><project base>_<table>" with the extension of the output type.
std::string TablePath(GlVar ctx, const ZelRptTable* t) {
    std::string folder = Mfg().LstDirectory ? Mfg().LstDirectory : "";
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    std::string project = ctx->settings->projName ? ctx->settings->projName : "";
    // The folder part goes first, so that a dot in a folder name is not taken for the extension.
    // "jobs.old/part.v2.prj" becomes "part.v2"; a name whose only dot is its first character stays
    // whole.
    size_t slash = project.find_last_of("/\\");
    if (slash != std::string::npos) project.erase(0, slash + 1);
    size_t dot = project.rfind('.');
    if (dot != std::string::npos && dot > 0) project.erase(dot);
    if (project.empty()) project = "post";
    static const char* const ext[3] = {".txt", ".html", ".xml"};
    // An unknown type falls back to .txt, in step with WriteTableReports, which writes the text
    // form for it.
    int type = t->outType >= 0 && t->outType <= 2 ? t->outType : 0;
    std::string name = t->name ? t->name : "";
    // Separators in the table name would otherwise point into another folder: "A/B" becomes "A_B".
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    return folder + project + "_" + name + ext[type];
}

}  // namespace

std::string ReportCell(GlVar ctx, const std::string& variable, int width, int decimals) {
    OutState& st = OutState::Of(ctx);
    std::string var = Trim(variable);
    // These limits also keep the number within buf: the longest double takes a sign, 309 digits, a
    // point and 15 decimals, 326 characters in all.
    if (width < 0) width = 0;
    if (width > 200) width = 200;
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    lang::Value v;
    lang::EvalError err;
    char buf[512];
    if (var.empty() || !EvaluateText(ctx, var, v, err)) {
        // A variable that keeps failing is reported once, not on each list line, since its name
        // stays in st.reported. The cell is still filled with blanks, so later columns keep their
        // place.
        if (!var.empty() && st.reported.insert(var).second) Raise(ctx, err.message ? err.message : kMsgUndefined, {err.text.empty() ? var : err.text});
        return std::string(static_cast<size_t>(width), ' ');
    }
    if (v.isNumber()) {
        std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v.number());
        return buf;
    }
    // The width is a minimum here as it is for numbers: a longer text is not cut and pushes the
    // following cells to the right.
    std::string t = lang::textForm(v);
    if (t.size() < static_cast<size_t>(width)) t.resize(static_cast<size_t>(width), ' ');
    return t;
}

// Example: "## ###.#",A,B with A = 7 and B = 12.34 has a field of width 2 and one of width 5 with
// 1 decimal, and gives " 7  12.3".
std::string FillTemplateLine(GlVar ctx, const std::string& stored) {
    std::string tmpl = stored;
    std::vector<std::string> vars;
    if (!stored.empty() && stored[0] == '"') {
        // Searching from the end lets the template contain quotes itself. If the opening quote is
        // the only one, the rest of the line is the template and there are no variables.
        size_t close = stored.rfind('"');
        if (close == 0) close = stored.size();
        tmpl = stored.substr(1, close - 1);
        std::string rest = close < stored.size() ? stored.substr(close + 1) : std::string();
        if (!rest.empty() && rest[0] == ',') vars = SplitNames(rest.substr(1));
    } else if (!stored.empty() && stored[0] == ',') {
        tmpl.clear();
        vars = SplitNames(stored.substr(1));
    }
    // Without variables the text is returned as it stands, # characters included.
    if (vars.empty()) return tmpl;
    std::string out;
    size_t field = 0;
    for (size_t k = 0; k < tmpl.size();) {
        if (tmpl[k] != '#') {
            out += tmpl[k++];
            continue;
        }
        size_t b = k;
        int decimals = -1;
        // A point belongs to the field only when it is the first one and a # follows. So "##." is
        // a field of width 2 and a literal point, and "#.#.#" is the field "#.#", a literal point
        // and the field "#".
        while (k < tmpl.size() && (tmpl[k] == '#' || (tmpl[k] == '.' && decimals < 0 && k + 1 < tmpl.size() && tmpl[k + 1] == '#'))) {
            if (tmpl[k] == '.') decimals = 0;
            else if (decimals >= 0) ++decimals;
            ++k;
        }
        int width = static_cast<int>(k - b);
        if (field < vars.size() && !vars[field].empty())
            out += ReportCell(ctx, vars[field], width, decimals < 0 ? 0 : decimals);
        else
            out += std::string(static_cast<size_t>(width), ' ');
        // Counted for blank fields too, so an empty name skips its field and the next name still
        // meets its own. Surplus names are ignored.
        ++field;
    }
    return out;
}

// The program header goes out before the first list line, so that the start-up macros can set
// the variables it shows.
void EnsureHeader(GlVar ctx, OutState& st) {
    if (st.headerDone || !st.list) return;
    // Set before the section is written: filling it evaluates variables and may raise messages,
    // and a list line written from there must not start the header again.
    st.headerDone = true;
    WriteSection(ctx, st.list, ctx->prj->ptHead);
}

// Pages open lazily: the page header waits for the first line that needs it, so a page filled
// exactly by the last line is not followed by an empty one.
void ListLine(GlVar ctx, const std::string& text) {
    OutState& st = OutState::Of(ctx);
    if (!st.list) return;
    EnsureHeader(ctx, st);
    const ZelProject* p = ctx->prj;
    if (!st.pageOpen) {
        WriteSection(ctx, st.list, p->ptpHead);
        st.pageOpen = true;
    }
    std::string line = text;
    // Only body lines are cut to the column limit; section lines go out at full length.
    if (p->prCols > 0 && line.size() > static_cast<size_t>(p->prCols)) line.resize(static_cast<size_t>(p->prCols));
    WriteLine(st.list, line);
    // With prPage 3 the third line brings the footer and the fourth opens a new page. Section
    // lines are not counted. With prPage 0 nothing is counted, and the page stays open until
    // ListPageEnd or EndListReport closes it.
    if (p->prPage > 0 && ++st.pageLines >= p->prPage) {
        WriteSection(ctx, st.list, p->ptpFoot);
        st.pageOpen = false;
        st.pageLines = 0;
    }
}

void BeginListReport(GlVar ctx) {
    OutState::Of(ctx).headerDone = false;
    OutState::Of(ctx).listOff = false;
}

void ListBlockLine(GlVar ctx) {
    if (!OutState::Of(ctx).listOff) ListReportLine(ctx);
}

void ListPageEnd(GlVar ctx) {
    OutState& st = OutState::Of(ctx);
    // With no page open there is nothing to end, so repeated calls write one footer. The next
    // ListLine starts a new page.
    if (!st.list || !st.pageOpen) return;
    WriteSection(ctx, st.list, ctx->prj->ptpFoot);
    st.pageOpen = false;
    st.pageLines = 0;
}

void ListReportLine(GlVar ctx) {
    OutState& st = OutState::Of(ctx);
    if (!st.list || !ctx->prj->listBlocks) return;
    std::string line;
    for (const ZelListBlock* b = ZelListHead(ctx->prj->listBlocks); b; b = b->next) {
        if (!line.empty()) line += ' ';
        line += ReportCell(ctx, b->variable ? b->variable : "", b->width, b->decimals);
    }
    ListLine(ctx, line);
}

void EndListReport(GlVar ctx) {
    OutState& st = OutState::Of(ctx);
    if (!st.list) return;
    // A run that wrote no list line still gets its program header here, ahead of the program
    // footer.
    EnsureHeader(ctx, st);
    if (st.pageOpen) WriteSection(ctx, st.list, ctx->prj->ptpFoot);
    st.pageOpen = false;
    WriteSection(ctx, st.list, ctx->prj->ptFoot);
}

void ResetTableRows(GlVar ctx) {
    for (ZelRptTable* t = ctx->prj->reports.first; t; t = t->next) {
        StrListFree(t->rows);
        // The null matters as much as the freeing: WriteTableReports takes it as "no rows" and
        // skips the table.
        t->rows = nullptr;
    }
}

// Adds one row holding the column variables' values of this moment; later changes do not alter it.
// The file itself is written by WriteTableReports. An unknown table is handed back through err and
// adds nothing.
bool TableStatement(GlVar ctx, const std::string& name, lang::EvalError& err) {
    ZelRptTable* t = project::FindReportTable(ctx, name.c_str());
    if (!t) {
        err = {kMsgUndefined, "TABLE(" + name + ")"};
        return false;
    }
    std::vector<project::Cell> cells;
    for (const ZelRptColumn* c = t->first; c; c = c->next) {
        int width = 0, decimals = 0;
        FormatWidth(c->format, width, decimals);
        // The padding is taken off again because TableText sets the widths once all rows are
        // known: 12.5 in format 8.3 is stored as "12.500". A variable that cannot be evaluated
        // gives an empty cell, and the row is still added.
        cells.push_back(Trim(ReportCell(ctx, c->variable ? c->variable : "", width, decimals)));
    }
    project::AppendRow(t, cells);
    return true;
}

void WriteTableReports(GlVar ctx) {
    for (ZelRptTable* t = ctx->prj->reports.first; t; t = t->next) {
        // A table without rows writes no file at all, not even its header and footer.
        if (!t->rows) continue;
        std::string text = t->outType == 1 ? TableHtml(ctx, t) : t->outType == 2 ? TableXml(ctx, t)
                                                                                  : TableText(ctx, t, ctx->prj->prPage);
        std::string path = TablePath(ctx, t);
        AtomicFile f;
        // The steps stop at the first that fails, so Commit is reached only after the whole text
        // has been written.
        if (!f.Open(path) || !f.Write(text) || !f.Commit()) Raise(ctx, kMsgCannotWrite, {path});
    }
}

}  // namespace zel::post
