// Report definitions, the table printer, CL-data input definitions, menu-generated blocks and
// message definitions: thin wrappers.
#include "api/guard.h"
#include "post/tableprinter.h"
#include "project/reports.h"
#include "zelapi.h"

using namespace zel;

namespace {

// The table must be one of the context's.
bool Table(GlVar ctx, ZelRptTable* t) { return IsContext(ctx) && t && project::HoldsReportTable(ctx, t); }

}  // namespace

extern "C" {

/* ---- list report and report tables ---- */

ZelListBlock* ZelAPI_POST_GetIwashPtr(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelListBlock*>(nullptr));
    return ctx->prj->listBlocks;
}

int ZelAPI_POST_LstBlock(GlVar ctx, const char* text) {
    if (!IsContext(ctx) || !text) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        if (project::AddListBlock(ctx, text)) return 1;
        InvalidArgument(__func__);
        return 0;
    });
}

void ZelAPI_POST_dspiWash(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    project::FreeListBlocks(ctx);
}

ZelRptTable* ZelAPI_POST_CrTable(GlVar ctx, const char* title) {
    if (!IsContext(ctx) || !title) return BadArgument(__func__, static_cast<ZelRptTable*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<ZelRptTable*>(nullptr), [&] { return project::NewReportTable(ctx, title); });
}

void ZelAPI_POST_FrTable(GlVar ctx, ZelRptTable* table) {
    if (!Table(ctx, table)) return BadArgument(__func__);
    project::DeleteReportTable(ctx, table);
}

void ZelAPI_POST_FrTblNam(ZelRptColumn* column) {
    if (!column) return BadArgument(__func__);
    project::FreeColumnTitle(column);
}

void ZelAPI_POST_FrTblItm(ZelRptColumn* column) {
    if (!column) return BadArgument(__func__);
    project::FreeColumnTexts(column);
}

int ZelAPI_POST_LsTable(GlVar ctx, const char* text) {
    if (!IsContext(ctx) || !text) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        if (project::ApplyTableLine(ctx, text)) return 1;
        InvalidArgument(__func__);
        return 0;
    });
}

ZelRptColumn* ZelAPI_POST_AddTableColumn(GlVar ctx, ZelRptTable* t, const char*, const char* columnTitle) {
    if (!Table(ctx, t)) return BadArgument(__func__, static_cast<ZelRptColumn*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<ZelRptColumn*>(nullptr),
                 [&] { return project::AppendColumn(t, columnTitle ? columnTitle : ""); });
}

int ZelAPI_POST_AddTableLine(GlVar ctx, ZelRptTable* t, const char*) {
    if (!Table(ctx, t)) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        project::AppendBoundRow(t);
        return 1;
    });
}

void ZelAPI_POST_SetTableLen(GlVar ctx, ZelRptTable* table) {
    if (!Table(ctx, table)) return BadArgument(__func__);
    CurrentContextScope scope(ctx);
    GuardVoid(__func__, [&] { project::FitColumnWidths(table); });
}

int ZelAPI_POST_PrintTable(GlVar ctx, ZelRptTable* t, ZelStream* s, const char* title, int format) {
    if (!Table(ctx, t) || !s || (format != 0 && format != 1)) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        return post::PrintTable(ctx, t, s, title, static_cast<post::TableFormat>(format)) ? 1 : 0;
    });
}

int ZelAPI_POST_BldTmpl(GlVar ctx, ZelStrNode* section) {
    if (!IsContext(ctx)) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        project::BuildTemplates(ctx, section);
        return 1;
    });
}

}  // extern "C"
