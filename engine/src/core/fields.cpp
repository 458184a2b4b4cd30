/*
 * Stores and reads back run names, text lists, page sizes and the macro library setting of a
 * context. Two helpers turn an enum value into a reference to the member pointer, so setter and
 * getter share one mapping. Names and library texts are copied, while lists are held by their
 * head. Changes to project data also set the project's modified flag; names and scratch lists do
 * not.
 */
#include "core/fields.h"

#include <cstdlib>

#include "base/heap.h"
#include "base/lists.h"

namespace zel {

namespace {

char*& NameField(GlVar ctx, RunName which) {
    ZelCtxSettings* s = ctx->settings;
    switch (which) {
        case RunName::Cl: return s->clName;
        case RunName::Tape: return s->tapeName;
        case RunName::List: return s->listName;
        case RunName::Inter: return s->interFile;
        case RunName::UserInter: break;
    }
    // UserInter ends here, and so would a value outside the enum.
    return s->userInter;
}

ZelStrNode*& ListField(GlVar ctx, TextList which) {
    ZelProject* prj = ctx->prj;
    switch (which) {
        case TextList::Global: return ctx->globalList;
        case TextList::Templates: return ctx->templates;
        case TextList::ReportVars: return ctx->reportVars;
        case TextList::ProgHeader: return prj->ptHead;
        case TextList::ProgFooter: return prj->ptFoot;
        case TextList::PageHeader: return prj->ptpHead;
        case TextList::PageFooter: break;
    }
    return prj->ptpFoot;
}

// The report sections are project data; the other lists are scratch of the context.
bool IsProjectList(TextList which) {
    return which != TextList::Global && which != TextList::Templates && which != TextList::ReportVars;
}

// True means the value is acceptable, not that it changed; modified is set only by a real change.
bool SetPositive(GlVar ctx, int& field, int value) {
    if (value < 1) return false;
    if (field != value) {
        field = value;
        ctx->prj->modified = 1;
    }
    return true;
}

// Takes the pointer by reference and nulls it, so a repeated call does nothing.
void FreeMsp(ZelMsp*& msp) {
    if (!msp) return;
    std::free(msp->file);
    std::free(msp->replacement);
    std::free(msp);
    msp = nullptr;
}

}  // namespace

void SetRunName(GlVar ctx, RunName which, const char* name) { TextAssign(NameField(ctx, which), name); }

const char* GetRunName(GlVar ctx, RunName which) {
    const char* name = NameField(ctx, which);
    return name ? name : "";
}

void SetTextList(GlVar ctx, TextList which, ZelStrNode* any) {
    ZelStrNode* head = ZelListHead(any);
    ZelStrNode*& field = ListField(ctx, which);
    // Compares heads only: storing the same list again after editing its entries does not mark the
    // project modified.
    if (field == head) return;
    field = head;
    if (IsProjectList(which)) ctx->prj->modified = 1;
}

ZelStrNode* GetTextList(GlVar ctx, TextList which) { return ListField(ctx, which); }

bool SetPageColumns(GlVar ctx, int columns) { return SetPositive(ctx, ctx->prj->prCols, columns); }

bool SetPageLines(GlVar ctx, int lines) { return SetPositive(ctx, ctx->prj->prPage, lines); }

// Each kind takes two bits: pathKind from bit 4, init from 7, initCfg from 9, finiCfg from 11.
// Protect with pathKind 2, init 1 and finiCfg 2 gives 0x1 + 0x20 + 0x80 + 0x1000 = 0x10A1. The
// range check keeps a kind out of its neighbours, as pathKind 4 would set the bit of flag6; on
// refusal flags is left unwritten.
bool LibraryFlags(int protect, int hide, int save, int pathKind, int flag6, int init, int initCfg,
                  int finiCfg, unsigned* flags) {
    for (int kind : {pathKind, init, initCfg, finiCfg})
        if (kind < 0 || kind > 2) return false;
    *flags = (protect ? 0x1u : 0u) | (hide ? 0x2u : 0u) | (save ? 0x4u : 0u) |
             static_cast<unsigned>(pathKind) << 4 | (flag6 ? 0x40u : 0u) |
             static_cast<unsigned>(init) << 7 | static_cast<unsigned>(initCfg) << 9 |
             static_cast<unsigned>(finiCfg) << 11;
    return true;
}

// The new record is complete before the old one is freed, so a failed copy leaves the old setting
// in place, and file may point into the setting being replaced.
ZelMsp* SetLibrary(GlVar ctx, const char* file, const char* replacement, unsigned flags) {
    ZelMsp* msp = NewRecord<ZelMsp>();
    try {
        msp->file = TextDup(file);
        msp->replacement = TextDup(replacement ? replacement : "MSP@");
    } catch (...) {
        FreeMsp(msp);
        throw;
    }
    msp->flags = flags;
    FreeMsp(ctx->prj->msp);
    ctx->prj->msp = msp;
    ctx->prj->modified = 1;
    return msp;
}

void FreeLibrary(GlVar ctx) {
    if (!ctx->prj->msp) return;
    FreeMsp(ctx->prj->msp);
    ctx->prj->modified = 1;
}

void FreeStoredFields(GlVar ctx) {
    ZelProject* prj = ctx->prj;
    // Addresses of the members, so that nulling reaches the project record itself. The scratch
    // lists are not freed here but by the reset of the run state.
    for (ZelStrNode** list : {&prj->ptHead, &prj->ptFoot, &prj->ptpHead, &prj->ptpFoot}) {
        StrListFree(*list);
        *list = nullptr;
    }
    FreeMsp(prj->msp);
}

}  // namespace zel
