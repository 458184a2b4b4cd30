/*
 * Edits one report section as plain text while its variables stay in a separate list, paired with
 * the template lines by position. Open has the engine split the stored lines into templates and
 * variables; Save parses the text again, compares the counts and joins each pair into a new stored
 * line. The context's template and variable lists serve as scratch space in between, and the model
 * owns the attached list.
 */
#include "controller/ReportLines.h"

#include "core/QuintarDoc.h"
#include "core/Services.h"

#include <vector>

namespace quintar::controller {
namespace {

// The lines of a text; a break at the end adds no line, two breaks in a row keep an empty one.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as one break, and so does a CR or LF standing alone.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Accepts null and any node of the list.
ZelStrNode* Head(ZelStrNode* node) {
    while (node && node->prev)
        node = node->prev;
    return node;
}

// Takes the pointer by reference and clears it, so a second call on the same variable does
// nothing.
void Dispose(ZelStrNode*& list) {
    if (list) ZelAPI_POST_DspModl(list);
    list = nullptr;
}

} // namespace

std::string ReportStoredLine(const std::string& templateText, const char* variables) {
    // Template "N #" with variables "A" gives "N #",A with the quotes included; without variables
    // no comma is added.
    std::string line = "\"" + templateText + "\"";
    if (variables && *variables) line += std::string(",") + variables;
    return line;
}

CReportLineModel::CReportLineModel(int kind, bool tablePage, ZelRptTable* table)
    : kind_(kind), tablePage_(tablePage), table_(table) {}

CReportLineModel::~CReportLineModel() {
    Dispose(attached_);
}

// Returns the table's own pointer by reference, so that Save can replace the list through it.
// table_ must not be null; callers test it first.
ZelStrNode*& CReportLineModel::TableLines() const {
    switch (kind_) {
    case kReportFooter: return table_->footer;
    case kReportPageHeader: return table_->pageHeader;
    case kReportPageFooter: return table_->pageFooter;
    default: return table_->header;
    }
}

bool CReportLineModel::Open() {
    CQuintarDoc* doc = GetActiveProjectDoc();
    ctx_ = doc ? doc->Context() : nullptr;
    if (!ctx_) return false;
    opened_ = true;
    Load(0);
    return true;
}

// With 0 the section is rebuilt from the engine and text is replaced. With a line number only that
// line is reported, and the user's text stays as typed.
void CReportLineModel::Load(int errorLine) {
    if (errorLine == 0) {
        ZelStrNode* templates = ZelAPI_POST_GetemPlat1(ctx_);
        Dispose(templates);
        ZelAPI_POST_SetemPlat1(ctx_, nullptr);
        ZelStrNode* vars = ctx_->reportVars;
        Dispose(vars);
        ZelAPI_POST_SetVars(ctx_, nullptr);
        Dispose(attached_);
        ctx_->reportKind = kind_;
        if (!tablePage_)
            ZelAPI_POST_BldTmpl(ctx_, nullptr);
        else if (table_ && TableLines())
            ZelAPI_POST_BldTmpl(ctx_, TableLines());
        // The variable list passes from the context to the model; clearing the context's pointer
        // keeps it from being freed through both.
        attached_ = ctx_->reportVars;
        ZelAPI_POST_SetVars(ctx_, nullptr);
    }
    std::string shown;
    int number = 0;
    for (ZelStrNode* t = ZelAPI_POST_GetemPlat1(ctx_); t; t = t->next) {
        const std::string line = t->text ? t->text : "";
        shown += line + "\r\n";
        if (errorLine != 0 && ++number == errorLine) {
            const std::string message = "Invalid format for line :\n" + line;
            AppMessageBox(message.c_str(), nullptr, 0, 0x40);
        }
    }
    if (errorLine == 0) text = shown;
}

void CReportLineModel::ParseTemplateText() {
    ZelStrNode* templates = ZelAPI_POST_GetemPlat1(ctx_);
    Dispose(templates);
    ZelStrNode* list = nullptr;
    for (const std::string& line : SplitLines(text))
        list = ZelAPI_POST_AddToList(list, line.c_str());
    // The context is given the head of the list, found by walking back from the node last
    // returned.
    ZelAPI_POST_SetemPlat1(ctx_, Head(list));
}

int CReportLineModel::Validate() {
    if (!ctx_) return 0;
    ParseTemplateText();
    int number = 0, bad = 0;
    // Both lists advance in step. A template line with no variable entry left counts as having 0
    // names, so it passes only if it has no fields.
    ZelStrNode* vars = attached_;
    for (ZelStrNode* t = ZelAPI_POST_GetemPlat1(ctx_); t && !bad; t = t->next) {
        ++number;
        const int fields = ZelAPI_POST_FldCount(t->text);
        const int names = vars ? ZelAPI_POST_VarCount(vars->text) : 0;
        if (fields != names) bad = number;
        if (vars) vars = vars->next;
    }
    ctx_->reportKind = kind_;
    return bad;
}

void CReportLineModel::ShowVariables(const VariablesDialog& dialog) {
    if (!ctx_ || !dialog) return;
    ParseTemplateText();
    // The former list is not disposed of here, because the dialog received it and may return the
    // same nodes.
    attached_ = Head(dialog(attached_));
}

bool CReportLineModel::Save() {
    if (!ctx_ || !opened_) return false;
    // The check comes before any stored list is touched, so a bad line leaves the section
    // unchanged.
    if (const int bad = Validate()) {
        Load(bad);
        return false;
    }
    ZelStrNode* lines = nullptr;
    ZelStrNode* vars = attached_;
    for (ZelStrNode* t = ZelAPI_POST_GetemPlat1(ctx_); t; t = t->next) {
        lines = ZelAPI_POST_AddToList(lines, ReportStoredLine(t->text ? t->text : "", vars ? vars->text : nullptr).c_str());
        if (vars) vars = vars->next;
    }
    lines = Head(lines);
    bool stored = true;
    if (!tablePage_) {
        ZelStrNode* old = nullptr;
        switch (kind_) {
        case kReportHeader: old = ZelAPI_POST_GetPtHeadf(ctx_); ZelAPI_POST_SetPtHeadf(ctx_, lines); break;
        case kReportFooter: old = ZelAPI_POST_GetPtFootf(ctx_); ZelAPI_POST_SetPtFootf(ctx_, lines); break;
        case kReportPageHeader: old = ZelAPI_POST_GetPtpHeadf(ctx_); ZelAPI_POST_SetPtpHeadf(ctx_, lines); break;
        default: old = ZelAPI_POST_GetPtpFootf(ctx_); ZelAPI_POST_SetPtpFootf(ctx_, lines); break;
        }
        // Guards against freeing the list just stored if the getter returned that same one.
        if (old != lines) Dispose(old);
    } else if (table_) {
        ZelStrNode*& slot = TableLines();
        ZelStrNode* old = slot;
        slot = lines;
        Dispose(old);
        ctx_->prj->modified = 1;
    } else {
        // A table page without a table has nowhere to store the new lines, so they are freed and
        // the result is false.
        Dispose(lines);
        stored = false;
    }
    ZelStrNode* templates = ZelAPI_POST_GetemPlat1(ctx_);
    Dispose(templates);
    ZelAPI_POST_SetemPlat1(ctx_, nullptr);
    ZelStrNode* scratch = ctx_->reportVars;
    Dispose(scratch);
    ZelAPI_POST_SetVars(ctx_, nullptr);
    Dispose(attached_);
    // The list page is read back at once, so text and variables match what was stored.
    if (!tablePage_) Load(0);
    return stored;
}

} // namespace quintar::controller
