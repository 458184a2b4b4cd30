// Value formatting, register output names, block sorting and block numbering: thin wrappers.
#include <cstring>
#include <string>

#include "api/guard.h"
#include "base/heap.h"
#include "lang/value.h"
#include "post/output.h"
#include "post/valtout.h"
#include "zelapi.h"

using namespace zel;

extern "C" {

char* ZelAPI_POST_ValtOut(GlVar ctx, ZelValue* v, ZelFormat** formats, ZelTableLink* link, int outFlags,
                          ZelRegister* reg) {
    if (!IsContext(ctx) || !v) return BadArgument(__func__, static_cast<char*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<char*>(nullptr), [&]() -> char* {
        // A given formats array wins over the register, even when its first element is null; the
        // register's own format is used when formats itself is null. With neither, FormatValue
        // gets a null format.
        const ZelFormat* f = formats ? formats[0] : (reg ? reg->format : nullptr);
        // The mask lets just the kNoLastValue part of outFlags through; other bits are dropped
        // here.
        auto r = post::FormatValue(ctx, lang::fromRecord(v), f, link, reg, outFlags & post::kNoLastValue);
        // The result r is a local, so its text is duplicated for the caller. No result gives null.
        return r ? TextDup(r->text) : nullptr;
    });
}

// The result lives in one buffer that the next call reuses.
const char* ZelAPI_POST_FillValStr(const char* before, const char* after, int space, const char* text) {
    static std::string buffer;
    return Guard(__func__, static_cast<const char*>(nullptr), [&] {
        buffer = post::FillValue(space, before, after, text);
        return buffer.c_str();
    });
}

char* ZelAPI_POST_GetAssName(char* name) {
    if (!name) return BadArgument(__func__, static_cast<char*>(nullptr));
    std::string n = post::AddressName(name);
    std::memcpy(name, n.c_str(), n.size() + 1);  // never longer than the name
    return name;
}

void ZelAPI_POST_SortBlock(ZelBlock* block) {
    if (!block) return BadArgument(__func__);
    // The block carries no context argument, so the current context is taken if it is valid,
    // otherwise the one of the last output. With neither, the block stays unsorted and no message
    // is given.
    GlVar ctx = IsContext(CurrentContext()) ? CurrentContext() : post::LastOutputContext();
    if (!ctx) return;
    GuardVoid(__func__, [&] { post::SortRecordedBlock(ctx, block); });
}

int ZelAPI_POST_DoSeqno(GlVar ctx, int work[8]) {
    if (!IsContext(ctx) || !work) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        // The current statement must be applied first, since work reports the numbering state that
        // results from it. If it does not apply, work is left untouched.
        if (!post::ApplySeqnoStatement(ctx, ctx->prj->curStmt)) return 0;
        const ZelSeqno& sq = ctx->run->seqno;
        work[0] = static_cast<int>(sq.start);
        work[1] = static_cast<int>(sq.incr);
        work[2] = sq.on;
        work[3] = sq.space;
        work[4] = sq.addSpace;
        // Clears the three slots without a value, so after a success all eight elements are
        // defined.
        work[5] = work[6] = work[7] = 0;
        return 1;
    });
}

}  // extern "C"
