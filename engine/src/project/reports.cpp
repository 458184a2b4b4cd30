#include "project/reports.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/heap.h"
#include "base/lists.h"
#include "base/numtext.h"
#include "base/text.h"
#include "project/store.h"

namespace zel::project {

namespace {

bool SameAscii(const char* a, const char* b) {
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b)
        if (AsciiUpper(*a) != AsciiUpper(*b)) return false;
    return *a == *b;
}

bool StartsWithAscii(const std::string& s, size_t at, const char* word) {
    size_t n = std::strlen(word);
    if (s.size() - std::min(at, s.size()) < n) return false;
    for (size_t k = 0; k < n; ++k)
        if (AsciiUpper(s[at + k]) != word[k]) return false;
    return true;
}

// "\"title\"=VARIABLE,FORMAT=f" after the lead text: title, variable and format text.
bool SplitColumnPart(const std::string& rest, std::string& title, std::string& variable, std::string& format) {
    if (rest.empty() || rest[0] != '"') return false;
    size_t close = rest.find("\"=", 1);
    if (close == std::string::npos) return false;
    size_t fmt = rest.rfind(",FORMAT=");
    if (fmt == std::string::npos || fmt < close + 2) {
        // upper-case lead word as the studio sends it; also accept other case
        for (size_t k = rest.size(); k-- > close + 2;)
            if (StartsWithAscii(rest, k, ",FORMAT=")) {
                fmt = k;
                break;
            }
        if (fmt == std::string::npos || fmt < close + 2) return false;
    }
    title = rest.substr(1, close - 1);
    variable = rest.substr(close + 2, fmt - close - 2);
    format = rest.substr(fmt + 8);
    for (char& c : variable) c = AsciiUpper(c);
    return true;
}

std::string Trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// "i.d" to width and decimals.
bool ParseBlockFormat(const std::string& text, int& width, int& decimals) {
    std::string t = Trimmed(text);
    if (t.empty() || !IsReal(t.c_str())) return false;
    size_t point = t.find('.');
    std::string ip = t.substr(0, point);
    std::string dp = point == std::string::npos ? std::string() : t.substr(point + 1);
    if (ip.empty()) ip = "0";
    if (!IsUnsignedInt(ip.c_str()) || ip.size() > 3) return false;
    if (!dp.empty() && (!IsUnsignedInt(dp.c_str()) || dp.size() > 1)) return false;
    int i = std::atoi(ip.c_str());
    decimals = dp.empty() ? 0 : std::atoi(dp.c_str());
    width = decimals > 0 ? i + decimals + 1 : i;
    return width >= 1 && width <= 999;
}

void Modified(GlVar ctx) { ctx->prj->modified = 1; }

bool IsMarkupOpen(const std::string& s, size_t at, size_t& len) {
    if (!StartsWithAscii(s, at, "<FONT COLOR=")) return false;
    size_t end = s.find('>', at + 12);
    if (end == std::string::npos || end - at > 40) return false;
    len = end - at + 1;
    return true;
}

template <class Out>
void WalkMarkup(const std::string& s, Out&& out) {
    for (size_t k = 0; k < s.size();) {
        size_t len = 0;
        if (s[k] == '<' && IsMarkupOpen(s, k, len)) {
            out.open(s.substr(k + 12, len - 13));
            k += len;
        } else if (s[k] == '<' && StartsWithAscii(s, k, "<FONT/>")) {
            out.close();
            k += 7;
        } else if (s[k] == '&' && s.compare(k, 6, "&nbsp;") == 0) {
            out.blank();
            k += 6;
        } else {
            out.chr(s[k]);
            ++k;
        }
    }
}

}  // namespace

ZelListBlock* AddListBlock(GlVar ctx, const char* line) {
    std::string s = line ? line : "";
    if (!StartsWithAscii(s, 0, "OPTION=BLOCK,")) return nullptr;
    std::string title, variable, format;
    int width = 0, decimals = 0;
    if (!SplitColumnPart(s.substr(13), title, variable, format)) return nullptr;
    if (!ParseBlockFormat(format, width, decimals)) return nullptr;
    StoreState::Of(ctx);
    ZelListBlock* b = NewRecord<ZelListBlock>();
    try {
        b->title = TextDup(title);
        b->variable = TextDup(Trimmed(variable));
    } catch (...) {
        FreeListBlock(b);
        throw;
    }
    b->width = width;
    b->decimals = decimals;
    ctx->prj->listBlocks = ZelListHead(ZelListAppend(ctx->prj->listBlocks, b));
    Modified(ctx);
    return b;
}

void FreeListBlocks(GlVar ctx) {
    ZelListBlock* b = ZelListHead(ctx->prj->listBlocks);
    ctx->prj->listBlocks = nullptr;
    while (b) {
        ZelListBlock* next = b->next;
        FreeListBlock(b);
        b = next;
    }
    Modified(ctx);
}

ZelRptTable* NewReportTable(GlVar ctx, const char* name) {
    StoreState::Of(ctx);
    ZelRptTable* t = NewRecord<ZelRptTable>();
    try {
        t->name = TextDup(name ? name : "");
    } catch (...) {
        std::free(t);
        throw;
    }
    ZelRptArea& area = ctx->prj->reports;
    area.first = ZelListHead(ZelListAppend(area.first, t));
    Modified(ctx);
    return t;
}

ZelRptTable* FindReportTable(GlVar ctx, const char* name) {
    for (ZelRptTable* t = ZelListHead(ctx->prj->reports.first); t; t = t->next)
        if (SameAscii(t->name, name)) return t;
    return nullptr;
}

bool HoldsReportTable(GlVar ctx, const ZelRptTable* t) {
    if (!t) return false;
    for (ZelRptTable* r = ZelListHead(ctx->prj->reports.first); r; r = r->next)
        if (r == t) return true;
    return false;
}

bool DeleteReportTable(GlVar ctx, ZelRptTable* t) {
    if (!HoldsReportTable(ctx, t)) return false;
    ZelRptTable* head = ZelListHead(ctx->prj->reports.first);
    ZelListUnlink(head, t);
    ctx->prj->reports.first = head;
    FreeReportTable(t);
    Modified(ctx);
    return true;
}

bool ApplyTableLine(GlVar ctx, const char* line) {
    std::string s = line ? line : "";
    if (!StartsWithAscii(s, 0, "OPTION=TABLE,TITLE=")) return false;
    std::string rest = s.substr(19);
    size_t comma = rest.find(',');
    if (comma == std::string::npos) return false;
    ZelRptTable* t = FindReportTable(ctx, Trimmed(rest.substr(0, comma)).c_str());
    if (!t) return false;
    rest = rest.substr(comma + 1);
    if (StartsWithAscii(rest, 0, "OUTTYPE=")) {
        std::string n = Trimmed(rest.substr(8));
        if (n.size() != 1 || n[0] < '0' || n[0] > '2') return false;
        t->outType = n[0] - '0';
        Modified(ctx);
        return true;
    }
    std::string title, variable, format;
    if (!SplitColumnPart(rest, title, variable, format)) return false;
    std::string f = Trimmed(format);
    double number = 0;
    if (f.empty() || ParseReal(f.c_str(), number) != f.size() || number < 0 || number > 999) return false;
    ZelRptColumn* c = NewRecord<ZelRptColumn>();
    try {
        size_t start = 0;
        while (true) {
            size_t bar = title.find('|', start);
            c->title = ZelListHead(StrListAppend(c->title, title.substr(start, bar - start).c_str()));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        c->variable = TextDup(Trimmed(variable));
    } catch (...) {
        FreeColumnTexts(c);
        std::free(c);
        throw;
    }
    c->format = number;
    if (t->last) t->last->next = c;
    else t->first = c;
    t->last = c;
    Modified(ctx);
    return true;
}

ZelRptColumn* AppendColumn(ZelRptTable* t, const char* title) {
    ZelRptColumn* c = NewRecord<ZelRptColumn>();
    if (title) {
        try {
            c->title = StrListAppend(nullptr, title);
        } catch (...) {
            std::free(c);
            throw;
        }
    }
    ZelRptColumn* last = t->first;
    while (last && last->next) last = last->next;
    if (last) last->next = c;
    else t->first = c;
    t->last = c;
    return c;
}

void FreeColumnTitle(ZelRptColumn* c) {
    StrListFree(c->title);
    c->title = nullptr;
}

void FreeColumnTexts(ZelRptColumn* c) {
    FreeColumnTitle(c);
    TextFree(c->variable);
    c->cell = nullptr;
}

void AppendRow(ZelRptTable* t, const std::vector<Cell>& cells) {
    ZelStrNode* tail = ZelListTail(t->rows);
    ZelStrNode* first = nullptr;
    try {
        for (size_t k = 0; k < cells.size(); ++k) {
            tail = StrListAppend(tail, cells[k] ? cells[k]->c_str() : "");
            tail->fields = (k == 0 ? kRowStart : 0) | (cells[k] ? 0 : kCellAbsent);
            if (!first) first = tail;
        }
    } catch (...) {
        // drop the part of the row already linked
        if (first) {
            if (first->prev) first->prev->next = nullptr;
            first->prev = nullptr;
            StrListFree(first);
        }
        throw;
    }
    if (!t->rows && first) t->rows = first;
    t->rows = ZelListHead(t->rows);
}

void AppendBoundRow(ZelRptTable* t) {
    std::vector<Cell> cells;
    for (ZelRptColumn* c = t->first; c; c = c->next) {
        cells.push_back(c->cell ? Cell(c->cell) : std::nullopt);
        c->cell = nullptr;
    }
    if (cells.empty()) cells.push_back(std::nullopt);
    AppendRow(t, cells);
}

std::vector<std::vector<Cell>> Rows(const ZelRptTable* t) {
    std::vector<std::vector<Cell>> rows;
    for (const ZelStrNode* n = ZelListHead(t->rows); n; n = n->next) {
        if ((n->fields & kRowStart) || rows.empty()) rows.emplace_back();
        rows.back().push_back((n->fields & kCellAbsent) ? std::nullopt : Cell(n->text));
    }
    return rows;
}

std::string ColumnTitle(const ZelRptColumn* c) {
    std::string out;
    for (const ZelStrNode* n = ZelListHead(c->title); n; n = n->next) out += (out.empty() ? "" : " ") + std::string(n->text);
    return out;
}

void FitColumnWidths(ZelRptTable* t) {
    std::vector<size_t> widths;
    for (ZelRptColumn* c = t->first; c; c = c->next) {
        double w = std::isfinite(c->width) && c->width > 0 ? std::ceil(c->width) : 0;
        widths.push_back(static_cast<size_t>(std::min<double>(w, kMaxColumnWidth)));
        widths.back() = std::max(widths.back(), PlainCell(ColumnTitle(c)).size());
    }
    for (const auto& row : Rows(t))
        for (size_t k = 0; k < row.size() && k < widths.size(); ++k)
            if (row[k]) widths[k] = std::max(widths[k], PlainCell(*row[k]).size());
    size_t k = 0;
    for (ZelRptColumn* c = t->first; c; c = c->next, ++k)
        c->width = static_cast<double>(std::min<size_t>(widths[k], kMaxColumnWidth));
}

std::string PlainCell(const std::string& text) {
    struct {
        std::string out;
        void open(const std::string&) {}
        void close() {}
        void blank() { out += ' '; }
        void chr(char c) { out += c; }
    } w;
    WalkMarkup(text, w);
    return w.out;
}

std::string HtmlCell(const std::string& text) {
    struct {
        std::string out;
        int depth = 0;
        void open(const std::string& colour) {
            std::string safe;
            for (char c : colour)
                if (std::isalnum(static_cast<unsigned char>(c)) || c == '#') safe += c;
            out += "<span style=\"color:" + safe + "\">";
            ++depth;
        }
        void close() {
            if (depth == 0) return;
            out += "</span>";
            --depth;
        }
        void blank() { out += "&nbsp;"; }
        void chr(char c) {
            switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
            }
        }
    } w;
    WalkMarkup(text, w);
    while (w.depth > 0) w.close();
    return w.out;
}

void BuildTemplates(GlVar ctx, ZelStrNode* section) {
    if (!section) {
        ZelProject* p = ctx->prj;
        switch (ctx->reportKind) {
        case 0: section = p->ptHead; break;
        case 1: section = p->ptFoot; break;
        case 2: section = p->ptpHead; break;
        case 3: section = p->ptpFoot; break;
        default: break;
        }
    }
    StrListFree(ctx->templates);
    ctx->templates = nullptr;
    StrListFree(ctx->reportVars);
    ctx->reportVars = nullptr;
    ZelStrNode* templates = nullptr;
    ZelStrNode* vars = nullptr;
    try {
        for (ZelStrNode* n = ZelListHead(section); n; n = n->next) {
            std::string line = n->text ? n->text : "";
            std::string tmpl, names;
            bool hasNames = false;
            if (!line.empty() && line[0] == '"') {
                size_t close = line.rfind('"');
                if (close == 0) close = line.size();
                tmpl = line.substr(1, close - 1);
                std::string rest = close < line.size() ? line.substr(close + 1) : std::string();
                if (!rest.empty() && rest[0] == ',') {
                    names = rest.substr(1);
                    hasNames = true;
                }
            } else if (!line.empty() && line[0] == ',') {
                names = line.substr(1);
                hasNames = true;
            } else {
                tmpl = line;
            }
            templates = StrListAppend(templates, tmpl.c_str());
            templates->fields = FldCount(tmpl.c_str());
            if (hasNames) templates->vars = TextDup(names);
            vars = StrListAppend(vars, names.c_str());
        }
    } catch (...) {
        StrListFree(templates);
        StrListFree(vars);
        throw;
    }
    ctx->templates = ZelListHead(templates);
    ctx->reportVars = ZelListHead(vars);
}

}  // namespace zel::project
