// Report definitions, the table printer, CL-data input definitions, menu-generated blocks and
// message definitions: thin wrappers.
#include <cstring>
#include <string>

#include "api/guard.h"
#include "base/heap.h"
#include "base/text.h"
#include "post/tableprinter.h"
#include "project/cldef.h"
#include "project/errfiles.h"
#include "project/menublock.h"
#include "project/reports.h"
#include "project/store.h"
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
    // This is the head of the project's own list. Do not keep it across ZelAPI_POST_dspiWash,
    // which frees the list blocks.
    return ctx->prj->listBlocks;
}

int ZelAPI_POST_LstBlock(GlVar ctx, const char* text) {
    if (!IsContext(ctx) || !text) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    // The name is saved outside the lambda because __func__ inside one names the lambda's own call
    // operator, and the message should name the API function.
    const char* fn = __func__;
    return Guard(fn, 0, [&] {
        if (project::AddListBlock(ctx, text)) return 1;
        InvalidArgument(fn);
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
    // The new table belongs to the context, which is what Table() checks later when the pointer
    // comes back. ZelAPI_POST_FrTable deletes it.
    return Guard(__func__, static_cast<ZelRptTable*>(nullptr), [&] { return project::NewReportTable(ctx, title); });
}

void ZelAPI_POST_FrTable(GlVar ctx, ZelRptTable* table) {
    // Table() tests the context, then null, then membership, so a table of another context is
    // refused before anything is deleted.
    if (!Table(ctx, table)) return BadArgument(__func__);
    project::DeleteReportTable(ctx, table);
}

void ZelAPI_POST_FrTblNam(ZelRptColumn* column) {
    // Without a context argument, membership cannot be tested as it is for tables; a null column
    // is all that is caught.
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
    const char* fn = __func__;
    return Guard(fn, 0, [&] {
        // A line that ApplyTableLine does not take is reported as an invalid argument and gives 0,
        // the same result as a null text.
        if (project::ApplyTableLine(ctx, text)) return 1;
        InvalidArgument(fn);
        return 0;
    });
}

// The unnamed text is ignored. A null columnTitle is allowed and becomes an empty title, unlike
// the title of a new table, which is required.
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
        // The row is built from the table alone, and the text argument is ignored. The result is 1
        // unless Guard catches a failure.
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
    // The format is limited to 0 and 1 before it is cast to TableFormat, so PrintTable cannot
    // receive a value outside those two. A format of 2 gives 0 and prints nothing.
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
        // A null section is let through to BuildTemplates, as just the context is checked above.
        project::BuildTemplates(ctx, section);
        return 1;
    });
}

}  // extern "C"

/* ---- menu-generated blocks ---- */

namespace {

constexpr size_t kInitBufSize = 256;  // callers pass 256-byte buffers

// Copies at most size - 1 bytes and then ends the text. With size 256, a text of 300 bytes is cut
// to 255 and a text of 10 is copied whole with buf[10] = 0. The size must be at least 1, because
// size - 1 is unsigned and would wrap at 0.
void CopyOut(const std::string& s, char* buf, size_t size) {
    size_t n = s.size() < size - 1 ? s.size() : size - 1;
    std::memcpy(buf, s.data(), n);
    buf[n] = 0;
}

}  // namespace

extern "C" {

int ZelAPI_POST_IsMarker(GlVar ctx, const char* line, const char* kind, const char* sep) {
    if (!IsContext(ctx) || !kind) return BadArgument(__func__, 0);
    // A null line simply is no marker and gives 0 without a message, whereas a null kind is a bad
    // argument.
    return line ? project::MarkerKind(line, kind, sep) : 0;
}

int ZelAPI_POST_GetInit(GlVar ctx, const char* name, char* buf, int selector) {
    if (!IsContext(ctx) || !name || !buf) return BadArgument(__func__, 0);
    // Emptied before the lookup, so a caller that ignores the result 0 finds an empty text and not
    // leftovers.
    buf[0] = 0;
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        std::string value;
        if (!project::GetInitialValue(ctx, name, selector, value)) return 0;
        CopyOut(value, buf, kInitBufSize);
        return 1;
    });
}

int ZelAPI_POST_SetInit(GlVar ctx, const char* name, const char* source, int selector) {
    if (!IsContext(ctx) || !name || !source) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] { return project::SetInitialValue(ctx, name, source, selector); });
}

ZelLine* ZelAPI_POST_GetMacroLine(GlVar ctx, const char* head, const char* keyword, const char* open, char* buf,
                                  const char* kind, const char* sep, int selector) {
    if (!IsContext(ctx) || !head || !keyword || !kind) return BadArgument(__func__, static_cast<ZelLine*>(nullptr));
    // The buffer is optional here. When one is given it is emptied first, so it stays empty if no
    // statement is found.
    if (buf) buf[0] = 0;
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<ZelLine*>(nullptr), [&] {
        std::string args;
        ZelLine* l = project::FindBlockStatement(ctx, head, keyword, open, kind, sep, selector != 0, args);
        // A caller that passes buf must provide 1024 bytes, more than the 256 of
        // ZelAPI_POST_GetInit. Arguments of 1500 bytes are cut to 1023.
        if (l && buf) CopyOut(args, buf, 1024);
        return l;
    });
}

int ZelAPI_POST_SetAdMaLine(GlVar ctx, const char* head, const char* key, const char* line, const char* how,
                            const char* kind, const char* sep) {
    // The how and sep texts are not checked, so both may arrive at SetBlockLine as null.
    if (!IsContext(ctx) || !head || !key || !line || !kind) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    // The closing true is the one difference from ZelAPI_POST_SetMacLine, which passes false to
    // the same function.
    return Guard(__func__, 0, [&] { return project::SetBlockLine(ctx, head, key, line, how, kind, sep, true); });
}

int ZelAPI_POST_SetMacLine(GlVar ctx, const char* macro, const char* name, const char* line, const char* how,
                           const char* kind, const char* sep) {
    if (!IsContext(ctx) || !macro || !name || !line || !kind) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] { return project::SetBlockLine(ctx, macro, name, line, how, kind, sep, false); });
}

int ZelAPI_POST_IsVarStr(GlVar ctx, const char* line, const char* name) {
    if (!IsContext(ctx) || !name) return BadArgument(__func__, 0);
    // The null third argument asks for the yes or no answer without the assigned value. A null
    // line is not refused here.
    return Guard(__func__, 0, [&] { return project::AssignedValue(line, name, nullptr) ? 1 : 0; });
}

char* ZelAPI_POST_ZelGetVar(GlVar ctx, const char* macro, const char* name) {
    if (!IsContext(ctx) || !macro || !name) return BadArgument(__func__, static_cast<char*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<char*>(nullptr), [&]() -> char* {
        std::string value;
        // The value sits in a local string, so the caller gets a duplicate. Null means that
        // BlockConstant found nothing, while an empty constant comes back as an empty text.
        return project::BlockConstant(ctx, macro, name, value) ? TextDup(value) : nullptr;
    });
}

void ZelAPI_POST_SetSysVar(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    CurrentContextScope scope(ctx);
    // Opens the system values that ZelAPI_POST_FreeSysVar ends, so the two calls belong together
    // as a pair.
    GuardVoid(__func__, [&] { project::BeginSystemValues(ctx); });
}

void ZelAPI_POST_FreeSysVar(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    CurrentContextScope scope(ctx);
    GuardVoid(__func__, [&] { project::EndSystemValues(ctx); });
}

ZelTableVar* ZelAPI_POST_InterGetTable(GlVar ctx, const char* name) {
    if (!IsContext(ctx) || !name) return BadArgument(__func__, static_cast<ZelTableVar*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<ZelTableVar*>(nullptr), [&] { return project::FindTableVariable(ctx, name); });
}

ZelParam* ZelAPI_POST_IsValidTokPtr(GlVar ctx, ZelParam* p, double* d, int* i, char** text, void*) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelParam*>(nullptr));
    // Kinds 1, 3 and 5 pass. Another kind or a null p gives null without a message and leaves the
    // outputs untouched, so a caller can use this as a plain test.
    if (!p || p->kind == 4 || (p->kind != 1 && p->kind != 3 && p->kind != 5)) return nullptr;
    // Kind 1 carries its number in d; for kinds 3 and 5 the number is read from the text by
    // GetRel.
    double v = p->kind == 1 ? p->d : GetRel(p->text);
    if (d) *d = v;
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2. The double output
    // keeps the full value.
    if (i) *i = static_cast<int>(v);
    // This points at the parameter's own text, not a copy, so it must not be used after the
    // parameter is gone.
    if (text) *text = p->text;
    return p;
}

}  // extern "C"

/* ---- CL-data input definitions and formal statements ---- */

extern "C" {

ZelFormal* ZelAPI_POST_GetFormal(GlVar ctx, const char* text) {
    if (!IsContext(ctx) || !text) return BadArgument(__func__, static_cast<ZelFormal*>(nullptr));
    CurrentContextScope scope(ctx);
    // The caller gives the parsed statement back through ZelAPI_POST_EnvDispFormal.
    return Guard(__func__, static_cast<ZelFormal*>(nullptr), [&] { return project::ParseFormal(text); });
}

void ZelAPI_POST_EnvDispFormal(ZelFormal* formal) { project::FreeFormal(formal); }

const char* ZelAPI_POST_BuildApt(GlVar ctx, ZelFormal* stmt, int mode) {
    static std::string buffer;  // reused by the next call
    if (!IsContext(ctx) || !stmt) return BadArgument(__func__, static_cast<const char*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<const char*>(nullptr), [&] {
        // The text is kept in the static buffer, so the returned pointer does not depend on stmt
        // staying alive. It is shared by all contexts: a call for another one overwrites it too.
        buffer = project::FormalText(stmt, mode);
        return buffer.c_str();
    });
}

char* ZelAPI_POST_AptDefOutSt(const char* form, int k, const char* expression, const char* marker) {
    // The expression may be null and k is not limited here; both go on to FormWithExpression as
    // they are.
    if (!form || !marker) return BadArgument(__func__, static_cast<char*>(nullptr));
    return Guard(__func__, static_cast<char*>(nullptr),
                 [&] { return TextDup(project::FormWithExpression(form, k, expression, marker)); });
}

ZelAptConv* ZelAPI_POST_AptDeForm(GlVar ctx, ZelFormal* in, ZelFormal* out) {
    if (!IsContext(ctx) || !in || !out) return BadArgument(__func__, static_cast<ZelAptConv*>(nullptr));
    CurrentContextScope scope(ctx);
    // Appends to the context's conversions, whose first element ZelAPI_POST_GetaPtForm returns.
    return Guard(__func__, static_cast<ZelAptConv*>(nullptr), [&] { return project::AppendConversion(ctx, in, out); });
}

ZelAptWord* ZelAPI_POST_AptDefLaod(GlVar ctx, const char* name, const char* replacement, int kind) {
    // The kind is one of three capital letters, and a small 'j' is refused. The name and
    // replacement are not checked, so a null in either reaches EnterWord.
    if (!IsContext(ctx) || (kind != 'J' && kind != 'I' && kind != 'S'))
        return BadArgument(__func__, static_cast<ZelAptWord*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<ZelAptWord*>(nullptr),
                 [&] { return project::EnterWord(ctx, name, replacement, kind); });
}

void ZelAPI_POST_reBuild_aPtRes(GlVar ctx, int which) {
    // Values other than 1 and 2 are refused before DropWords runs, so no words are dropped for
    // them.
    if (!IsContext(ctx) || (which != 1 && which != 2)) return BadArgument(__func__);
    project::DropWords(ctx, which);
}

ZelAptConv* ZelAPI_POST_GetaPtForm(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelAptConv*>(nullptr));
    return ctx->prj->aptConvs;
}

const char* ZelAPI_POST_GetAptdefName(GlVar ctx, int cldataType) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<const char*>(nullptr));
    // The pointer comes straight from DefinitionPathText and is not duplicated, so it is not the
    // caller's to free.
    return Guard(__func__, static_cast<const char*>(nullptr), [&] { return project::DefinitionPathText(ctx, cldataType); });
}

int ZelAPI_POST_AptDeFile(GlVar ctx, int cldataType) {
    if (!IsContext(ctx)) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    // The type is first turned into a path and that file is then loaded into ctx. A file that does
    // not load gives 0.
    return Guard(__func__, 0, [&] { return project::LoadDefinitionFile(ctx, project::DefinitionPath(cldataType)) ? 1 : 0; });
}

/* ---- message definitions ---- */

ZelMessage* ZelAPI_POST_ErrMsgAppend(GlVar ctx, int id, const char* text, unsigned flags) {
    if (!IsContext(ctx)) return BadArgument(__func__, static_cast<ZelMessage*>(nullptr));
    CurrentContextScope scope(ctx);
    // The id, text and flags go on unchecked; the context is the one argument tested here.
    return Guard(__func__, static_cast<ZelMessage*>(nullptr), [&] { return project::AppendMessage(ctx, id, text, flags); });
}

}  // extern "C"
